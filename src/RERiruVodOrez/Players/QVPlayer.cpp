/*
 * Carries out the work behind a game player's record: its creation and destruction, entering and
 * leaving vehicles, the routing of input, and the text forms of its statistics and setup.
 * QVPlayerRecord's virtual operations are thin forwards to protected QVPlayer methods such as
 * switchVehicle, passInput and writeStats, while queueInput and leaveGame do their work in place.
 * A vehicle change decides which objects carry the player's id and which camera later governs the
 * filtering of input. Actions wait in the record's own ActionBuffer, whereas handleInput passes
 * input straight to the current vehicle. Vehicles, cameras and listed objects are plain pointers
 * that the record does not release.
 */
#include "RERiruVodOrez/Players/QVPlayer.h"

#include <cstring>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Io/Stream.h"
#include "Engine/Io/System.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVScoreSystem/IScoreManager.h"
#include "RERiruVodOrez/GameClassIds.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/IPlayerRecordsServer.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "RERiruVodOrez/Players/PlayerAction.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

namespace vosk::qv {

namespace world = zarn::world;
using zarn::IBase;

namespace {
// The messages a vehicle gets when its player leaves and when one enters, in sending order.
constexpr world::TemplateMessage kLeaveMessages[] = {5, 3};
constexpr world::TemplateMessage kEnterMessages[] = {2, 4};
}  // namespace

// Allocation does not throw: on failure the record lives on without a queue, so users of
// getActionBuffer must test for null, as queueInput does.
QVPlayer::QVPlayer() {
    m_actionBuffer.reset(new (std::nothrow) ActionBuffer());
    if (!m_actionBuffer) zarn::formatError("Failed to create actionBuffer");
    makeHistory();  // what init does; a constructor reaches no override
}

// Defined here because the header merely declares ActionBuffer, and deleting it needs the complete
// type.
void QVPlayer::ActionBufferDeleter::operator()(ActionBuffer* buffer) const { delete buffer; }

// The count starts at 1 for the creator. It is copied to a local because the member is gone once
// destroy has run, so nothing of the record may be touched after that call.
int32_t QVPlayerRecord::release() {
    const int32_t count = --m_refCount;
    if (count == 0) destroy(this);
    return count;
}
void QVPlayerRecord::setName(const std::string& name) { rename(name); }
void QVPlayerRecord::handleInput(const zarn::io::PlayerInput& input, float dt) { passInput(input, dt); }
bool QVPlayerRecord::setVehicle(world::IObject* vehicle, int inputId) { return switchVehicle(vehicle, inputId); }
// The action carries tick 0, and pushBack takes an entry's own tick as the buffer's next index, so
// queueing here also sets that index to 0. Entries are told apart by their place in the queue, not
// by tick.
void QVPlayerRecord::queueInput(const zarn::io::PlayerInput& input) {
    ActionBuffer* buffer = getActionBuffer();
    if (buffer == nullptr) return;
    PlayerAction action(input);
    action.tick = 0;
    buffer->pushBack(action);
}
// The order matters: the vehicle is left and the default camera destroyed while the record is
// still registered with the server. destroyPlayer comes last because the record may not outlive
// it. Without a records server nothing at all is done, not even leaving the vehicle.
void QVPlayerRecord::leaveGame() {
    IPlayerRecordsServer* server = playerRecordsServerOf(game);
    if (server == nullptr) return;
    game->exitVehicle(this);
    if (zarn::world::IObject* camera = getDefaultCamera()) game->destroyObject(camera);
    server->destroyPlayer(this);
}
void QVPlayerRecord::saveStats(const std::string& folder, int number, const std::string& name) {
    writeStats(folder, number, name);
}
bool QVPlayerRecord::makeScript(zarn::io::IStream* stream) { return writeScript(stream); }
bool QVPlayerRecord::init(void*) { return makeHistory(); }
void QVPlayerRecord::updateStateMask(unsigned int* mask) { sampleState(mask); }
bool QVPlayerRecord::getNetUpdate(zarn::io::BitStream& stream, zarn::io::BaseLineData*, unsigned int mask, int) {
    return writeState(stream, mask);
}
void QVPlayerRecord::setNetUpdate(zarn::io::BitStream& stream, float time, bool reset, zarn::io::BaseLineData*) {
    readState(stream, time, reset);
}

// Runs from the destructor. The shared pointer is compared before the owned view is released, so
// m_renderView cannot be left pointing at a released view. A view given through setRenderView is
// borrowed and gets no release.
void QVPlayer::dropParts() {
    if (m_renderView == m_ownedRenderView) m_renderView = nullptr;
    if (m_ownedRenderView != nullptr) m_ownedRenderView->release();
    m_ownedRenderView = nullptr;
    m_actionBuffer.reset();
    m_stateHistory.reset();
    m_objectList.clear();
}

IBase* QVPlayer::create(uint32_t iid, IBase* outer) {
    if (outer != nullptr) return nullptr;
    bool fromPool = false;
    void* block = world::takeComponentBlock(sizeof(QVPlayer), fromPool);
    if (block == nullptr) return nullptr;
    // The block is measured by QVPlayer but holds a QVPlayerRecord, so the derived class must add
    // no data of its own. A field added there would need the size above changed too.
    QVPlayer* record = new (block) QVPlayerRecord();
    record->mFromPool = fromPool;
    IBase* itf = record->queryInterface(iid);
    // queryInterface adds no reference, so on success the caller owns the initial count of 1. On
    // failure this release takes it to 0, which destroys the record and gives its block back.
    if (itf == nullptr) record->release();
    return itf;
}

void QVPlayer::destroy(QVPlayer* record) {
    // The storage is that of the whole object, which a record made by create is.
    void* block = dynamic_cast<void*>(record);
    // Read before the destructor ends the member's life; the block must go back to the source it
    // was taken from.
    const bool fromPool = record->mFromPool;
    record->~QVPlayer();
    world::giveComponentBlock(block, fromPool);
}

// With a player manager, a name it already finds is refused silently, and the caller sees that
// only by reading the name back. The manager is told first, while getName still gives the old
// name. Without a manager the name is stored unchecked.
void QVPlayer::rename(const std::string& name) {
    if (world::playerManager) {
        if (world::playerManager->getPlayerFromName(name) != nullptr) return;
        world::playerManager->renamePlayer(this, name);
    }
    m_name = name;
}

// The result is true on every path, so it does not tell whether the vehicle was entered. With no
// vehicle before or after, the call returns early and the input id stays: setVehicle(nullptr, 3)
// on a player without one does not store 3. A vehicle without a control object or without cameras
// leaves the player with neither vehicle nor camera.
bool QVPlayer::switchVehicle(world::IObject* vehicle, int inputId) {
    if (vehicle == m_vehicle && inputId == m_inputId) return true;
    if (vehicle == nullptr && m_vehicle == nullptr) return true;
    world::IPlayerControlObject* control = vehicle ? world::findPlayerControlObject(vehicle) : nullptr;
    if (control == nullptr || control->getCameras().empty()) {
        m_vehicle = nullptr;
        m_camera = nullptr;
    } else {
        // The old vehicle hears of the departure while getVehicle and getInputId still give the
        // old values. The new one gets its messages after both have changed, but before the camera
        // has.
        if (m_vehicle)
            for (world::TemplateMessage m : kLeaveMessages) m_vehicle->handleMessage(m, this);
        m_inputId = inputId;
        // This is null when the object is no player object; then no enter messages go out and no
        // object list is built, though the camera is still taken from the control object.
        m_vehicle = static_cast<world::IObject*>(vehicle->queryInterface(world::IID_IPlayerObject));
        if (m_vehicle)
            for (world::TemplateMessage m : kEnterMessages) m_vehicle->handleMessage(m, this);
        m_camera = control->getCameras().front();
    }
    m_inputId = inputId;
    // Clearing must come before building: it sets the id of the listed objects to -1, so in the
    // other order an object present in both lists would lose the id just given to it.
    clearObjectList();
    if (m_vehicle) buildObjectList(m_vehicle, inputId);
    return true;
}

// Marks the object and the accepted objects below it with the player's id and lists them, so that
// clearObjectList can undo the marking. An object without a networkable is not listed, but its
// children are still walked.
void QVPlayer::buildObjectList(world::IObject* object, int inputId) {
    if (zarn::io::INetworkable* networkable = object->getNetworkable()) {
        if (auto* link = static_cast<zarn::io::INetworkableObject*>(
                networkable->queryInterface(zarn::io::IID_INetworkableObject)))
            link->setControllingPlayerId(m_id);
        m_objectList.push_back(object);
    }
    for (world::IObject* child = object->getChild(); child != nullptr; child = child->getNextSibling()) {
        auto* playerObject = static_cast<world::IObject*>(child->queryInterface(world::IID_IPlayerObject));
        if (playerObject == nullptr) break;
        const world::IObjectTemplate* t = playerObject->getTemplate();
        const uint32_t classId = t ? t->getClassID() : 0;
        const bool controlObject = playerObject->queryInterface(world::IID_IPlayerControlObject) != nullptr;
        // Soldiers are followed in any case, flags just when they are not control objects
        // themselves. A child turned down here is skipped together with everything beneath it.
        if (classId == world::CID_QVSoldierTemplate || (classId == world::CID_FlagTemplate && !controlObject))
            buildObjectList(playerObject, inputId);
    }
}

// Walks the stored list rather than the object tree, so objects detached since the list was built
// are reset too. The pointers must therefore still be valid when this runs.
void QVPlayer::clearObjectList() {
    for (world::IObject* object : m_objectList) {
        zarn::io::INetworkable* networkable = object->getNetworkable();
        if (networkable == nullptr) continue;
        if (auto* link = static_cast<zarn::io::INetworkableObject*>(
                networkable->queryInterface(zarn::io::IID_INetworkableObject)))
            link->setControllingPlayerId(-1);
    }
    m_objectList.clear();
}

void QVPlayer::passInput(const zarn::io::PlayerInput& input, float dt) {
    if (m_vehicle == nullptr) return;
    // Input goes through unchanged for the player's default vehicle, without a camera, or when the
    // camera does not toggle mouse look.
    if (m_vehicle == m_defaultVehicle || m_camera == nullptr || !m_camera->getToggleMouseLook()) {
        m_vehicle->handlePlayerInput(this, input, dt);
        return;
    }
    using namespace zarn::io;
    PlayerInput filtered = input;
    // Writes the value directly and skips absent controls, so a control that was not present does
    // not become present with value 0.
    auto zero = [&filtered](int control) {
        if (filtered.isPresent(control)) filtered.mValues[control] = 0.0f;
    };
    // The mouse drives either the view or the steering: with mouse look held, pitch, roll and yaw
    // are zeroed; otherwise the two look axes are.
    if (filtered.isPressed(PIMouseLook)) {
        zero(PIPitch), zero(PIRoll), zero(PIYaw);
    } else {
        zero(PIMouseLookX), zero(PIMouseLookY);
    }
    m_vehicle->handlePlayerInput(this, filtered, dt);
}

// Switching off works unconditionally. Switching on needs a menu, a player manager and a local
// game record of the same team; if one is lacking, flag and time keep their earlier values.
// Repeating an accepted call restamps its time.
void QVPlayer::setCallFor(bool on, bool& flag, double& time) {
    if (!on) {
        time = 0.0;
        flag = false;
        return;
    }
    // A call is switched on only for the menu controller's local player's team.
    if (gameServerHost == nullptr || gameServerHost->getMenu() == nullptr || world::playerManager == nullptr) return;
    const QVPlayer* local = getQVPlayer(world::playerManager->getLocalHumanPlayer());
    if (local == nullptr || local->getTeam() != getTeam()) return;
    time = zarn::WorldPref::mWorldTime;
    flag = true;
}

void QVPlayer::setCallForMedic(bool on) { setCallFor(on, m_callForMedic, m_callForMedicTime); }
void QVPlayer::setCallForEngineer(bool on) { setCallFor(on, m_callForEngineer, m_callForEngineerTime); }

void QVPlayer::setVehicleHp(float hp) {
    if (m_vehicle == nullptr) return;
    if (auto* armour = static_cast<world::IArmor*>(m_vehicle->queryComponent(world::IID_IArmor, world::IID_IArmor)))
        armour->setHitPoints(hp);
}

float QVPlayer::getVehicleHp() const {
    if (m_vehicle == nullptr) return -1.0f;
    auto* armour = static_cast<world::IArmor*>(m_vehicle->queryComponent(world::IID_IArmor, world::IID_IArmor));
    return armour ? armour->getHitPoints() : -1.0f;
}

namespace {

// "playerStats.<command> [<text> ]<value>" and a line end.
std::string statsLine(const char* command, int value, const std::string* text = nullptr) {
    // For example, "setKills" with 5 gives "playerStats.setKills 5", and "setBulletsFired" with
    // 120 and the text "Rifle" gives "playerStats.setBulletsFired Rifle 120".
    std::string line = std::string("playerStats.") + command + " ";
    if (text) line += *text + " ";
    return line + std::to_string(value) + "\n";
}

// The name of the template with that id, or null when it no longer exists.
const std::string* templateName(uint32_t id) {
    // The result points at the template's own string, so it is to be used at once and not kept
    // beyond the template's life.
    if (world::objectTemplateManager == nullptr) return nullptr;
    const world::IObjectTemplate* t = world::objectTemplateManager->getTemplate(id);
    return t ? &t->getName() : nullptr;
}

}  // namespace

void QVPlayer::writeStats(const std::string& folder, int number, const std::string& name) {
    // A profile or level name must not lead the statistics file elsewhere.
    if (!zarn::isSettingsName(folder) || !zarn::isPlainFileName(name)) {
        zarn::streamWarning() << "Player statistics not saved: \"" << folder << "\" and \"" << name
                              << "\" must each be one plain file name, the first of at most "
                              << zarn::kMaxSettingsNameLength << " characters";
        return;
    }
    // Folder "custom", number 2 and name "level" give "save/custom/2/level.con". Without
    // settingsFolders this relative path is opened as it stands.
    const std::string relative = "save/" + folder + "/" + std::to_string(number) + "/" + name + ".con";
    const std::string path =
        settingsFolders ? settingsFolders->getValidSaveSettingsDir(relative) : std::string(relative);
    zarn::io::File file;
    if (!file.open(path, zarn::io::FileMode::Create, zarn::io::FileAccess::Write, 0)) return;
    std::string text;
    IPlayerRecordsServer* server = playerRecordsServerOf(game);
    if (server != nullptr) {
        text += "playerStats.setCurrentLevel " + (gameServerHost ? gameServerHost->getCurrentLevel() : std::string()) +
                "\n";
        text += statsLine("setCampaignScores", server->getCampaignScores());
        text += statsLine("setMissionNr", static_cast<int>(server->getMissionNr()));
        // The cast to uint8_t keeps the low eight bits, and the value is then passed on as an int,
        // so it is written as digits from 0 to 255 and not as a character.
        text += statsLine("setVictoryType", world::scoreManager ? uint8_t(world::scoreManager->getVictoryType()) : 0);
        text += statsLine("setWinner", world::scoreManager ? uint8_t(world::scoreManager->getWinner()) : 0);
    }
    for (auto [command, value] : {std::pair{"setDeaths", m_deaths},
                                  {"setKills", m_kills},
                                  {"setCaptures", m_captures},
                                  {"setDefences", m_defences},
                                  {"setAttacks", m_attacks},
                                  {"setTKs", m_TKs},
                                  {"setScore", m_score}})
        text += statsLine(command, value);
    // One line for each template id in the three current maps. Ids whose template can no longer be
    // found are left out, since the line needs the name.
    for (auto [command, map] : {std::pair{"setVehicleDestroyed", &m_vehicleDestroyed},
                                {"setBulletsFired", &m_bulletsFired},
                                {"setBulletsGivingDamage", &m_bulletsGivingDamage}})
        for (const auto& [id, count] : *map)
            if (const std::string* n = templateName(id)) text += statsLine(command, count, n);
    file.write(text.data(), static_cast<uint32_t>(text.size()));
    file.close();  // a file not saved whole is warned about by the file layer, the old one kept
}

void QVPlayer::debugStats() {
    auto line = []() -> std::ostream& { return zarn::streamWarning() << "QMR: "; };
    line() << "Player Name = " << m_name;
    for (const auto& [id, count] : m_vehicleDestroyed)
        if (const std::string* n = templateName(id)) line() << *n << " " << count;
    line() << std::string(42, '=');
    // Prints shots fired, then hits: 120 fired and 30 giving damage reads "Rifle 120 : 30". The
    // lookup uses find because indexing the map would add an empty entry that later statistics
    // would contain.
    for (const auto& [id, count] : m_bulletsFired) {
        const std::string* n = templateName(id);
        if (n == nullptr) continue;
        auto hit = m_bulletsGivingDamage.find(id);
        line() << *n << " " << count << " : " << (hit == m_bulletsGivingDamage.end() ? 0 : hit->second);
    }
}

bool QVPlayer::writeScript(zarn::io::IStream* stream) {
    static const std::string unknown;
    const std::string& className =
        world::playerManager ? world::playerManager->getClassNameFromPlayerClassID(getClassID()) : unknown;
    // The create line comes first, and the flag lines follow just for flags that are set, so a
    // player with neither gets the single create line.
    std::string text = "QVPlayer.create " + className + " " + m_name + "\n";
    if (testFlags(world::PFIsAi)) text += "QVPlayer.isAi 1\n";
    if (testFlags(world::PFIsNetwork)) text += "QVPlayer.isNetwork 1\n";
    const auto size = static_cast<uint32_t>(text.size());
    // A short write counts as failure, as does a null stream.
    return stream != nullptr && stream->write(text.data(), size) == size;
}

}  // namespace vosk::qv
