// The menu controller's notices of game-mode events: what happened to a flag and who did it, and a
// control point's new owner, each a line of the game-info list with its debug line and, where the
// controller holds the sound handle, its sound.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "QvMenu/QvMenu.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"

namespace vosk::qv {

namespace {

// One flag event: its debug name, the side its label names (the acting player's), its lexicon key
// and its capture-the-flag sound (-1 none).
struct FlagEvent {
    const char* name;
    bool axisLabel;
    const char* key;
    int sound;
};

const FlagEvent kFlagEvents[] = {
    {"CTFMAxisStole", true, "STOLE_THE_FLAG", 0},
    {"CTFMAlliedStole", false, "STOLE_THE_FLAG", 1},
    {"CTFMAxisCaptured", true, "CAPTURED_THE_FLAG", 2},
    {"CTFMAlliedCaptured", false, "CAPTURED_THE_FLAG", 3},
    {"CTFMAxisReturned", true, "RETURNED_THE_FLAG", 4},
    {"CTFMAlliedReturned", false, "RETURNED_THE_FLAG", 5},
    // A drop is reported with the flag dropped: the Axis flag by an Allied player and so on.
    {"CTFMAxisDropped", false, "DROPPED_THE_FLAG", -1},
    {"CTFMAlliedDropped", true, "DROPPED_THE_FLAG", -1},
};
constexpr int kFlagEventCount = static_cast<int>(sizeof kFlagEvents / sizeof kFlagEvents[0]);

std::u16string lexiconText(const std::string& key) { return zarn::locale.getWideLocale(key); }

}  // namespace

void QvMenu::captureTheFlag(CTFMessage message, zarn::world::IPlayer* player) {
    if (player == nullptr) return;
    // A player's name is a text of his own choosing: it goes into the notice as it is.
    const std::u16string name = stringToWideString(player->getName());
    const std::u16string axisLabel = u" [" + lexiconText("TEAM_CHAT_AXIS") + u"]: ";
    const std::u16string alliedLabel = u" [" + lexiconText("TEAM_CHAT_ALLIES") + u"]: ";
    const int value = static_cast<int>(message);
    std::u16string text;
    int sound = -1;
    if (value >= 0 && value < kFlagEventCount) {
        const FlagEvent& event = kFlagEvents[value];
        const bool drop = value == CTFMAxisDropped || value == CTFMAlliedDropped;
        const zarn::world::IGamePlayer* record = zarn::world::gamePlayerOf(player);
        // A drop is told only of a dead carrier; a player the game keeps no record of counts as
        // living.
        if (!drop || (record != nullptr && !record->getIsAlive())) {
            zarn::streamWarning() << event.name;
            sound = event.sound;
            text = (event.axisLabel ? axisLabel : alliedLabel) + name + u" " + lexiconText(event.key);
        }
    }
    // Before the notice's own output: the first notice of a run finds the HUD not yet set up.
    MenuSoundHandle* flagSounds = mSoundHandles[MSKFlag];
    if (sound >= 0 && mHudInitialised && flagSounds != nullptr) {
        if (MenuSoundChannel* channel = flagSounds->channel(0)) {
            zarn::streamWarning() << "Playing sound: " << sound << " for message: " << value;
            channel->play(sound);
        }
    }
    if (!text.empty()) outputGameInfoMessage(std::u16string(text), 0);
}

void QvMenu::controlPointChange(int previousOwner, int newOwner, int controlPointId) {
    zarn::world::IPlayer* local = getLocalPlayer();
    if (zarn::world::objectManager == nullptr) return;
    const zarn::world::ControlPoint* point = nullptr;
    for (zarn::world::IObject* object : zarn::world::objectManager->getControlPointVector()) {
        const zarn::world::ControlPoint* candidate = zarn::world::ControlPoint::of(object);
        if (candidate != nullptr && candidate->getCPId() == controlPointId) {
            point = candidate;
            break;
        }
    }
    if (point == nullptr) return;
    const zarn::world::ControlPointTemplate* t = point->getControlPointTemplate();
    // The point's name is a lexicon key from the level's scripts.
    const std::u16string prefix = u"[" + lexiconText(t != nullptr ? t->getControlPointName() : std::string()) + u"] ";
    if (newOwner == 1) {
        outputGameInfoMessage(prefix + lexiconText("AXIS_CAPTURED") + u" ", 1);
        zarn::streamDebug() << "New Axis controlpoint";
    } else if (newOwner == 2) {
        outputGameInfoMessage(prefix + lexiconText("ALLIES_CAPTURED") + u" ", 2);
        zarn::streamDebug() << "New Allies controlpoint";
    }
    if (local == nullptr) return;
    const zarn::world::IGamePlayer* record = zarn::world::gamePlayerOf(local);
    const int team = record != nullptr ? record->getTeam() : 0;
    int sound = -1;
    if (team == newOwner) {
        zarn::streamDebug() << "Controlpoint won!";
        sound = 0;
    } else if (team == previousOwner) {
        zarn::streamDebug() << "Controlpoint lost!";
        sound = 1;
    }
    if (sound >= 0 && mHudInitialised) playOnChannel0(MSKGamePlay, sound);
}

}  // namespace vosk::qv
