// The radio's catalogue: what each radio and local message shows, sounds and speaks for the local
// player.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "QvMenu/HudGame.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/LipSync.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"

namespace vosk::qv::menu {

namespace {

// One team message: the id that travels, the locale key of its text and the number handed to
// playRadio.
struct RadioRow {
    int id;
    const char* key;
    int sound;
};

// The radio messages' text keys and radio sounds; 22 to 28 name a control point instead.
constexpr RadioRow kRadioRows[] = {
    {1, "RADIO_ROGER", 0},
    {2, "RADIO_NEGATIVE", 1},
    {8, "RADIO_PICKUP", 6},
    {9, "RADIO_REINFORCEMENT", 7},
    {10, "RADIO_ANTITANK_SUPPORT", 8},
    {11, "RADIO_NAVAL_SUPPORT", 9},
    {12, "RADIO_AIR_SUPPORT", 10},
    {13, "RADIO_ARTILLERY_READY", 11},
    {14, "RADIO_APC_SUPPORT", 13},
    {15, "RADIO_ARMOR_SPOTTED", 14},
    {16, "RADIO_INFANTRY_SPOTTED", 15},
    {17, "RADIO_UNIT_SPOTTED", 16},
    {18, "RADIO_SHIP_SPOTTED", 17},
    {19, "RADIO_SUBMARINE_SPOTTED", 18},
    {20, "RADIO_AIRPLANE_SPOTTED", 19},
    {21, "RADIO_SCOUT_SPOTTED", 20},
    {55, "RADIO_LOCAL_GO_FOR_ENEMY_FLAG", 2},
    {56, "RADIO_LOCAL_PROTECT_FLAG", 3},
    {57, "RADIO_LOCAL_GET_FLAG_BACK", 5},
    {58, "RADIO_LOCAL_PROTECT_FLAGCARRIER", 4},
    {59, "RADIO_ARTILLERY_SUPPORT", 12},
};
// These bounds mirror the 22 + index that translateRadioMessage and messageOfKey produce. The
// seven ids match kNamedControlPoints, so a change to one needs the others changed as well.
constexpr int kFirstControlPointMessage = 22;
constexpr int kLastControlPointMessage = 28;
constexpr int kAttackSound = 21;
constexpr int kDefendSound = 22;

enum CallForHelp : int { CFHNone = 0, CFHMedic, CFHEngineer };

// One local message. The voice goes to playVoice and the hand sign to speakLine, while help
// selects the kit that gets a marker for the sender.
struct LocalRow {
    int id;
    const char* key;
    int voice;
    int handSign;
    CallForHelp help;
};

// The local messages' text keys, the sender's voice and hand sign (-1 none), and the calls for help.
constexpr LocalRow kLocalRows[] = {
    {29, "RADIO_LOCAL_DEFENDING", 0, -1, CFHNone},     {30, "RADIO_LOCAL_ATTACKING", 1, -1, CFHNone},
    {31, "RADIO_LOCAL_ROGER", 3, 5, CFHNone},          {32, "RADIO_LOCAL_NEGATIVE", 2, 6, CFHNone},
    {36, "RADIO_LOCAL_WAIT", 4, 0, CFHNone},           {37, "RADIO_LOCAL_FIRE", 19, -1, CFHNone},
    {38, "RADIO_LOCAL_HOLD_FIRE", 18, 0, CFHNone},     {39, "RADIO_LOCAL_FIRE_IN_HOLE", 9, 3, CFHNone},
    {40, "RADIO_LOCAL_MEDIC", 20, 2, CFHMedic},        {41, "RADIO_LOCAL_TAKE_COVER", 10, -1, CFHNone},
    {42, "RADIO_LOCAL_BAIL_OUT", 12, -1, CFHNone},     {43, "RADIO_LOCAL_COVER_ME", 14, -1, CFHNone},
    {44, "RADIO_LOCAL_HOLD_POSITION", 15, 4, CFHNone}, {45, "RADIO_LOCAL_GO_FOR_ENEMY_FLAG", 16, -1, CFHNone},
    {46, "RADIO_LOCAL_FALL_BACK", 17, -1, CFHNone},    {47, "RADIO_LOCAL_STICK_TOGETHER", 7, -1, CFHNone},
    {48, "RADIO_LOCAL_FOLLOW_ME", 6, 1, CFHNone},      {49, "RADIO_LOCAL_GO", 5, -1, CFHNone},
    {51, "RADIO_LOCAL_GET_IN", 8, -1, CFHNone},        {52, "RADIO_LOCAL_CHECK_YOUR_SIX", 11, -1, CFHNone},
    {53, "RADIO_LOCAL_ABANDON_SHIP", 13, -1, CFHNone}, {54, "RADIO_LOCAL_NEED_REPAIRS", 21, -1, CFHEngineer},
};
// The kits that hear the calls for help: the medic's and the engineer's.
constexpr int kMedicKit = 3;
constexpr int kEngineerKit = 4;

// Searches from the start and returns the first row with the id, or null. The ids have gaps, so
// they cannot serve as array indices; the result points into the table itself.
template <typename Row, size_t N>
const Row* rowOf(const Row (&rows)[N], int id) {
    for (const Row& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}

QvMenu* outputMenu() { return gameServerHost != nullptr ? gameServerHost->getMenu() : nullptr; }

// A function installed by the game takes precedence over the menu's own grid. With neither, the
// text is empty and the radio line begins with empty brackets.
std::u16string coordinateText(const zarn::Pos3& position) {
    if (radioCoordinateText != nullptr) return radioCoordinateText(position);
    const QvMenu* menu = outputMenu();
    return menu != nullptr ? QvMenu::stringToWideString(menu->getCoordinate(position).full) : std::u16string();
}

// Who hears a message of the sender: the guards both outputs share.
struct RadioListeners {
    // These pointers may be used only after take has returned true; a refused sender can leave
    // some of them null.
    QvMenu* menu = nullptr;
    zarn::world::IPlayer* local = nullptr;
    zarn::world::GameObjectHost* host = nullptr;

    // Fills the pointers while checking, each before its first use. The order matters: host must
    // be known before either player's life is asked, and local before flash compares it with the
    // sender.
    bool take(zarn::world::IPlayer* sender, int namedControlPoints) {
        menu = outputMenu();
        host = zarn::world::GameObjectHost::get();
        if (sender == nullptr || menu == nullptr || host == nullptr || !host->getIsAlive(sender)) return false;
        // -1 is the state before initControlPointCoordinates has run. A level with 0 named points
        // passes, so its other messages are still output.
        if (namedControlPoints == -1) return false;
        local = zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
        if (local == nullptr || !host->getIsAlive(local)) return false;
        return !menu->isInIgnoreList(sender->getId());
    }
    // Every sender but the local player flashes on the map.
    void flash(zarn::world::IPlayer* sender) const {
        if (sender != local) menu->getMapNode()->addPlayerToFlashList(sender->getId(), menu->getRadioFlashTime());
    }
};

}  // namespace

// Builds one line for either kind of radio message, then shows, flashes and sounds it. The
// sender's team is passed on with the text and not compared with the local player's here, unlike
// in outputLocalMessage.
void Radio::outputRadioMessage(zarn::world::IPlayer* sender, int id) {
    RadioListeners listeners;
    if (!listeners.take(sender, mNumberOfControlPoints)) return;
    QvMenu& menu = *listeners.menu;
    const int team = listeners.host->getTeam(sender);
    zarn::Pos3 position;
    std::u16string body;
    int sound = 0;
    if (id >= kFirstControlPointMessage && id <= kLastControlPointMessage) {
        // A point the list does not hold names nothing: the message is dropped.
        const size_t index = static_cast<size_t>(id - kFirstControlPointMessage);
        const std::vector<zarn::world::IObject*>& points = menu.getRadioControlPoints();
        zarn::world::ControlPoint* point =
            index < points.size() ? zarn::world::ControlPoint::of(points[index]) : nullptr;
        const zarn::world::ControlPointTemplate* t = point != nullptr ? point->getControlPointTemplate() : nullptr;
        if (t == nullptr) return;
        // Whether the call is to attack or defend is decided when it is output, from who holds the
        // point at that moment. Id 24 for a point of the sender's own team gives RADIO_DEFEND and
        // sound 22; held by any other team value, the same id gives RADIO_ATTACK and sound 21.
        const bool defend = point->getTeam() == team;
        // The line's coordinate is that of the named point, not of the sender; the other messages
        // use the sender's vehicle.
        position = point->getAbsolutePosition();
        body = u" [" + zarn::locale.getWideLocale(t->getControlPointName()) + u"] " +
               zarn::locale.getWideLocale(defend ? "RADIO_DEFEND" : "RADIO_ATTACK");
        sound = defend ? kDefendSound : kAttackSound;
    } else {
        // An id without a row is no message of the catalogue: nothing is shown or sounded.
        const RadioRow* row = rowOf(kRadioRows, id);
        // On foot the soldier itself is the player's vehicle, so this gives a position there as
        // well.
        zarn::world::IObject* vehicle = sender->getVehicle();
        if (row == nullptr || vehicle == nullptr) return;
        position = vehicle->getAbsolutePosition();
        body = zarn::locale.getWideLocale(row->key);
        sound = row->sound;
    }
    const std::u16string text =
        u"[" + coordinateText(position) + u"] " + QvMenu::stringToWideString(sender->getName()) + u": " + body + u"!";
    // Text and audio have separate switches, and the flash on the map between them depends on
    // neither.
    if (!menu.getIgnoreRadioText()) menu.outputRadioMessage(text, team);
    listeners.flash(sender);
    if (!menu.getIgnoreRadioAudio()) menu.playRadio(sound);
}

// Shows the text, marks a call for help, flashes the sender and lets his soldier speak. The parts
// have different conditions: the text needs the same team, and the voice and marker need a running
// HUD game. A call of 40 on foot gives voice 20 and hand sign 2; sent from a vehicle it arrives as
// 54, with voice 21 and no sign.
void Radio::outputLocalMessage(zarn::world::IPlayer* sender, int id) {
    RadioListeners listeners;
    if (!listeners.take(sender, mNumberOfControlPoints)) return;
    const LocalRow* row = rowOf(kLocalRows, id);
    // Reached only after the shared guards, so an unknown id from a dead or ignored sender is
    // dropped without a warning.
    if (row == nullptr) {
        zarn::streamWarning() << "Unknown local message!";
        return;
    }
    QvMenu& menu = *listeners.menu;
    zarn::world::GameObjectHost& host = *listeners.host;
    zarn::world::IPlayer* local = listeners.local;
    // May be null. The text and the flash still happen then, but the call for help and the speech
    // are skipped.
    HudGame* game = runningHudGame();
    const int team = host.getTeam(sender);
    const std::u16string text =
        QvMenu::stringToWideString(sender->getName()) + u": " + zarn::locale.getWideLocale(row->key);

    // A call for help marks the sender for a medic or an engineer on foot who hears it.
    if (row->help != CFHNone && game != nullptr && local != sender) {
        // This is the listener's soldier, not the sender's. Its template must be a soldier
        // template of this game before the kit is looked at, and the kit comes from the spawn
        // interface's selection.
        zarn::world::IObject* soldier = host.getDefaultVehicle(local);
        const zarn::world::IObjectTemplate* t = soldier != nullptr ? soldier->getTemplate() : nullptr;
        SpawnInterface* spawn = hudManager != nullptr ? hudManager->getSpawnInterface() : nullptr;
        if (t != nullptr && t->getClassID() == zarn::world::CID_QVSoldierTemplate && spawn != nullptr) {
            if (row->help == CFHMedic && spawn->getSelectedKit() == kMedicKit) game->setCallForMedic(sender, true);
            if (row->help == CFHEngineer && spawn->getSelectedKit() == kEngineerKit)
                game->setCallForEngineer(sender, true);
        }
    }
    // Only the text is limited to the sender's team; the flash and the voice below do not ask for
    // the team.
    if (team == host.getTeam(local) && !menu.getIgnoreRadioText()) menu.outputRadioMessage(text, team);
    listeners.flash(sender);

    // On foot the soldier speaks and signs, also when radio sounds are off; in a vehicle it is
    // only heard.
    zarn::world::IObject* soldier = host.getDefaultVehicle(sender);
    if (game == nullptr || soldier == nullptr) return;
    // The audio switch silences the voice alone.
    if (!menu.getIgnoreRadioAudio()) game->playVoice(soldier, row->voice);
    // The player's current vehicle equals his soldier only on foot. The lip movement is looked up
    // by team skin and message id, not by the row's voice number, so a new row needs an entry
    // there under its id to move the lips.
    if (sender->getVehicle() == soldier)
        game->speakLine(soldier, row->handSign, getLipSync(game->getTeamSkin(team), id));
}

}  // namespace vosk::qv::menu
