// The game base: defaults, the life cycle and the operations whose behaviour both games share.
#include "RERiruVodOrez/Base/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AI/IAIMain.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Secrets.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/WorldObject/EffectBundleCollision.h"
#include "Engine/WorldObject/EffectBundleLod.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObjTemplPortal/IPortalManager.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "engine/console/Console.h"
#include "engine/console/SecretLines.h"

namespace vosk::qv {

namespace {

using zarn::Vec3;
using zarn::world::IObject;
using zarn::world::IPlayerObject;

// Objects placed by the game carry this flag.
constexpr uint32_t kSpawnedObjectFlag = 0x40000;
// Attempts at a random bot name before the ordered pass.
constexpr int kRandomNameDraws = 20;

// Without a player manager every name counts as free, which also lets the searches below end at
// their first try.
bool nameIsFree(const std::string& name) {
    return zarn::world::playerManager == nullptr || zarn::world::playerManager->getPlayerFromName(name) == nullptr;
}

// The first free name of the text followed by 1, 2, 3 ... (from `first`).
std::string firstFreeNumbered(const std::string& text, int first) {
    // The loop has no upper limit; it ends because a finite number of players can hold only
    // finitely many names. With "Player" and 2 it tries Player2, Player3 and so on.
    for (int n = first;; ++n)
        if (std::string name = text + std::to_string(n); nameIsFree(name)) return name;
}

bool isZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Rows 0 to 2 of a transformation hold the object's x, y and z axes and row 3 its position; the
// placement code below relies on this layout.
Vec3 row(const zarn::Mat4& m, int r) { return Vec3(m(r, 0), m(r, 1), m(r, 2)); }

void setRow(zarn::Mat4& m, int r, const Vec3& v) {
    m(r, 0) = v.x;
    m(r, 1) = v.y;
    m(r, 2) = v.z;
}

// An object's transformation as its placement reads and writes it: relative to its parent when
// it has one.
zarn::Mat4 placementTransformation(const IObject* object) {
    // The choice between relative and absolute must stay the same as in
    // setPlacementTransformation, or a matrix read in one space would be written back in the
    // other.
    return object->getParent() != nullptr ? object->getRelativeTransformation() : object->getAbsoluteTransformation();
}

void setPlacementTransformation(IObject* object, const zarn::Mat4& m) {
    if (object->getParent() != nullptr)
        object->setRelativeTransformation(m);
    else
        object->setAbsoluteTransformation(m);
}

IPlayerObject* asPlayerObject(IObject* object) {
    return static_cast<IPlayerObject*>(object->queryInterface(zarn::world::IID_IPlayerObject));
}

// Accepts null and passes it on, so callers need a single test for both a missing object and one
// that is no item.
zarn::world::IItemObject* itemOf(IPlayerObject* object) {
    return object ? static_cast<zarn::world::IItemObject*>(object->queryInterface(zarn::world::IID_IItemObject))
                  : nullptr;
}

}  // namespace

Game::Game() { zarn::streamWarning() << "called Game() constructor"; }

// The map owns the inputs: they are the heap copies made by addPlayerInput, and they are freed
// here.
Game::~Game() {
    for (auto& [id, inputs] : m_playerInputs)
        for (zarn::io::PlayerInput* input : inputs) delete input;
}

// std::rand gives no negative value, so getRandomNameForTeam can cast the result to size_t before
// taking the remainder.
int Game::nextRandom() { return std::rand(); }

bool Game::init() {
    if (gameServerHost) gameServerHost->loadAdminSettings();
    return true;
}

bool Game::unload() {
    if (zarn::world::playerManager == nullptr) return true;
    // Takes every player out of its vehicle, so that no player still refers to one after the
    // unload.
    for (zarn::world::IPlayer* player : zarn::world::playerManager->getPlayers()) player->setVehicle(nullptr, -1);
    return true;
}

// ---- Players, kits, teams and names ----

int Game::createPlayer(const std::string&, int, zarn::rend::IRenderView*, const zarn::Pos3&, bool) {
    // The base creates no player; it logs the call and returns -1 in place of a player id.
    zarn::streamError() << "createPlayer in Game are not in use any more, use client or Server version!";
    return -1;
}

int Game::createAIPlayer(const std::string&, int, KitType, const zarn::Pos3&) {
    zarn::streamError() << "This function is outdated, look in GameServer instead.";
    return -1;
}

int Game::createUnspawnedAIPlayer(const std::string&, int) {
    zarn::streamError() << "This function is outdated, look in GameServer instead.";
    return -1;
}

void Game::update(int, float) { zarn::streamError() << "Game::update should NOT be called!"; }

bool Game::simulateFrame(float) {
    zarn::streamError() << "simulateFram in Game are not in use any more, use client or Server version!";
    return true;
}

bool Game::updatePlayers() {
    zarn::streamError() << "updatePlayer in Game are not in use any more, use client or Server version!";
    return false;
}

bool Game::spawnPlayer(QVPlayer*) {
    zarn::streamError() << "spawnPlayer in Game are not in use any more, use client or Server version!";
    return false;
}

void Game::killPlayer(QVPlayer*) {
    zarn::streamError() << "killPlayer in Game are not in use any more, use client or Server version!";
}

void Game::toggleScoutCamera(uint32_t) { zarn::streamError() << "toggleScoutCamera in Game is not in use any more"; }

void Game::changeKit(QVPlayer*, uint8_t) { zarn::streamError() << "changeKit is not in use in this game"; }

// Stores a copy, so the caller's input may go away afterwards. An id without an entry in
// m_playerInputs is ignored, and no entry is made for it.
void Game::addPlayerInput(int id, zarn::io::PlayerInput& input) {
    auto it = m_playerInputs.find(id);
    if (it != m_playerInputs.end()) it->second.push_back(new zarn::io::PlayerInput(input));
}

// True means that the id belongs to a player. The result of the overload that does the spawning is
// not passed on.
bool Game::spawnPlayer(int id) {
    QVPlayer* player = getPlayer(id);
    if (player == nullptr) return false;
    spawnPlayer(player);
    return true;
}

void Game::setTeamSkin(int team, const std::string& skin) { m_teamSkins.emplace(team, skin); }

// An unknown team gives an empty string and a warning, so a caller cannot tell it from a team
// whose skin was set to an empty name.
std::string Game::getTeamSkin(int team) {
    auto it = m_teamSkins.find(team);
    if (it == m_teamSkins.end()) {
        zarn::streamWarning() << "getTeamSkin - couldn't find team!";
        return std::string();
    }
    zarn::streamDebug() << "getTeamSkin - returning: " << it->second;
    return it->second;
}

void Game::setKit(int team, int kit, const std::string& templateName) {
    // The name is recorded before the template is looked up, so the kit is kept even when there is
    // no template manager or the template is not known yet. Loading ahead through preCache is an
    // extra that such a kit goes without.
    m_kits.emplace(kitKey(team, kit), templateName);
    if (zarn::world::objectTemplateManager == nullptr) return;
    if (const zarn::world::IObjectTemplate* t = zarn::world::objectTemplateManager->getTemplate(templateName))
        t->preCache();
}

void Game::placeScoutCamera(IObject* camera) {
    // Removing first keeps a camera in the list at most once: placing it again moves it to the
    // end. If it was listed, this also runs the check for the local player's view.
    removeScoutCamera(camera);
    m_scoutCameras.push_back(camera);
}

void Game::removeScoutCamera(IObject* camera) {
    auto it = std::find(m_scoutCameras.begin(), m_scoutCameras.end(), camera);
    if (it == m_scoutCameras.end()) return;
    // The camera leaves the list before the check, so a toggle started by the check already finds
    // it gone.
    m_scoutCameras.erase(it);
    checkIfLocalPlayersArtCameraIsRemoved(camera != nullptr ? static_cast<int>(camera->getId()) : -1);
}

// Switches the scout view off when the camera being removed is the one the local player looks
// through. That takes a local player in a vehicle, at a control object whose getArtPos holds, with
// a camera in scout view mode; if one of these is missing, nothing happens.
void Game::checkIfLocalPlayersArtCameraIsRemoved(int objectId) {
    if (zarn::world::playerManager == nullptr) return;
    zarn::world::IPlayer* local = zarn::world::playerManager->getLocalHumanPlayer();
    if (local == nullptr || local->getVehicle() == nullptr) return;
    zarn::world::IPlayerControlObject* control = zarn::world::findPlayerControlObject(local->getVehicle());
    if (control == nullptr || !control->getArtPos()) return;
    zarn::world::ICameraObject* camera = local->getCamera();
    if (camera == nullptr || camera->getViewMode() != kScoutCameraViewMode) return;
    if (objectId == m_viewedScoutCameraId) toggleScoutCamera(static_cast<uint32_t>(-1));
}

std::string Game::listPlayers() const {
    std::string text;
    if (zarn::world::playerManager == nullptr) return text;
    for (zarn::world::IPlayer* player : zarn::world::playerManager->getPlayers()) {
        text += "id:" + std::to_string(player->getId()) + " " + player->getName();
        // Both parts bring their own blanks, so a remote AI player with id 3 named Bot gives "id:3
        // Bot is remote  is ai " with two blanks in the middle. Code that parses this text has to
        // allow for that.
        text += player->getIsRemote() ? " is remote " : " is local ";
        if (player->getIsAIPlayer()) text += " is ai ";
        text += "\n";
    }
    return text;
}

// Numbers the maps from 0 in the order of the host's list, one per line, as in "Map:0 " followed
// by the level name. Without a host the text is empty.
std::string Game::listMaps() const {
    std::string text;
    if (gameServerHost == nullptr) return text;
    int index = 0;
    for (const std::string& level : gameServerHost->getMapList())
        text += "Map:" + std::to_string(index++) + " " + level + "\n";
    return text;
}

bool Game::enableRemoteAdmin(const std::string& password) {
    // An empty password would let any client in.
    if (password.empty() || password.size() > kMaxRemoteAdminPassword) {
        zarn::streamWarning() << "enableRemoteAdmin refused: the password must have 1 to " << kMaxRemoteAdminPassword
                              << " characters";
        return false;
    }
    // The admin settings keep it too; a password their script could not hold is refused whole.
    if (gameServerHost && !gameServerHost->setRemoteAdmin(true, password)) return false;
    // Both members change after the last possible refusal, so a failed call leaves an earlier
    // password and switch in force.
    m_remoteConsolePassword = password;
    m_remoteConsoleActive = true;
    return true;
}

// The password stays in m_remoteConsolePassword. That does not let commands through, because
// runRemoteCommand tests the active switch before it looks at the password.
void Game::disableRemoteAdmin() {
    if (gameServerHost) gameServerHost->setRemoteAdmin(false, std::string());
    m_remoteConsoleActive = false;
}

// The checks run from the switch over the password to the text, so the reasons that concern the
// command line are given just to a caller who knew the password. WrongPassword is kept apart from
// Refused, which covers all the other rejections.
RemoteCommandResult Game::runRemoteCommand(const std::string& password, const std::string& commandLine) {
    if (!m_remoteConsoleActive) {
        zarn::streamWarning() << "remoteconsole is not active";
        return RemoteCommandResult::Refused;
    }
    if (m_remoteConsolePassword.empty()) {  // never enabled so, but an empty password would let anyone in
        zarn::streamWarning() << "remote command refused: remote admin has no password";
        return RemoteCommandResult::Refused;
    }
    // enableRemoteAdmin accepts at most kMaxRemoteAdminPassword characters, so a longer text
    // cannot match and is turned down before the comparison.
    if (password.size() > kMaxRemoteAdminPassword || !zarn::sameSecret(password, m_remoteConsolePassword)) {
        zarn::streamWarning() << "remote command refused: the password did not match";
        return RemoteCommandResult::WrongPassword;
    }
    if (commandLine.size() > kMaxRemoteCommandLine) {
        zarn::streamWarning() << "remote command refused: longer than " << kMaxRemoteCommandLine << " characters";
        return RemoteCommandResult::Refused;
    }
    // One command line: a line feed (or any control character) would let the text run a second,
    // unlogged command.
    if (std::any_of(commandLine.begin(), commandLine.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        zarn::streamWarning() << "remote command refused: it holds a control character";
        return RemoteCommandResult::Refused;
    }
    std::string line = commandLine;
    // Underscores stand for blanks in the command text, so "a_b_c" runs as "a b c". An argument
    // that needs a real underscore cannot be sent this way.
    std::replace(line.begin(), line.end(), '_', ' ');
    // Logged after the replacement, so the entry shows the words as they will run. Masking needs
    // the command name split from its arguments, which an underscore between them would prevent.
    zarn::streamWarning() << "Executing remote command: " << zarn::io::lineWithoutSecrets(line);
    // With the remote console's access, a remote user's paths checked.
    zarn::io::RemoteRequestScope remote;
    // The scope object above lives until the function returns, so it covers the whole execution.
    // Without a console nothing is executed, yet the result is still Ran.
    if (zarn::io::remoteConsole != nullptr) {
        std::string output;
        zarn::io::remoteConsole->executeLine(line + "\n", output, false, false, false, false, false);
        // The event carries nothing back to the client: the answer goes to the server's output, as
        // a line from standard input's does.
        if (!output.empty()) std::printf("\n%s\n", zarn::io::answerWithoutSecrets(line, output).c_str());
    }
    return RemoteCommandResult::Ran;
}

// Teams 1 and 2 use the list entries 0 and 1; a name for another team number is dropped without a
// message.
void Game::addFirstNameOnTeam(uint32_t team, std::string name) {
    if (team == 1 || team == 2) m_firstNames[team - 1].push_back(std::move(name));
}

void Game::addSecondNameOnTeam(uint32_t team, std::string name) {
    if (team == 1 || team == 2) m_secondNames[team - 1].push_back(std::move(name));
}

// Tries random draws first, then the pairs in order, then a number added to the end, so it returns
// a free name even when all the listed ones are taken. A team without both lists, or an unknown
// team, gets Player, Player2, Player3 and so on.
std::string Game::getRandomNameForTeam(uint32_t team) {
    if ((team != 1 && team != 2) || m_firstNames[team - 1].empty() || m_secondNames[team - 1].empty())
        return nameIsFree("Player") ? std::string("Player") : firstFreeNumbered("Player", 2);
    const std::vector<std::string>& first = m_firstNames[team - 1];
    const std::vector<std::string>& second = m_secondNames[team - 1];
    // In paired mode a first name goes with the second name at the same index, so the shorter list
    // sets the limit: with 5 first and 3 second names the last two first names are not used.
    // Neither list is empty here, so the remainders below do not divide by zero.
    const size_t paired = std::min(first.size(), second.size());
    if (!m_randomNames && first.size() != second.size())
        zarn::streamWarning() << "QMR: Not equal amout of first and second names on team " << team;
    std::string candidate;
    for (int draw = 0; draw < kRandomNameDraws; ++draw) {
        size_t i = 0, j = 0;
        if (m_randomNames) {
            // Two separate draws let any first name meet any second name: lists of 5 and 3 give 15
            // combinations.
            i = static_cast<size_t>(nextRandom()) % first.size();
            j = static_cast<size_t>(nextRandom()) % second.size();
        } else {
            i = j = static_cast<size_t>(nextRandom()) % paired;
        }
        candidate = first[i] + " " + second[j];
        if (nameIsFree(candidate)) return candidate;
    }
    // Random draws can miss a free pair, so each pair is tried once in order. With independent
    // names this pass is left out and a number is added at once.
    if (!m_randomNames)
        for (size_t k = 0; k < paired; ++k)
            if (std::string name = first[k] + " " + second[k]; nameIsFree(name)) return name;
    // The candidate is the last one drawn; the draw loop runs at least once, so it is not empty. A
    // taken "Ann Lee" becomes "Ann Lee1", then "Ann Lee2".
    return firstFreeNumbered(candidate, 1);
}

// ---- Objects and effects ----

void Game::handleCollisionForProjectile(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int, int) {
    zarn::formatError("old handleCollision");
}

void Game::handleCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int, int) {
    zarn::formatError("old handleCollision");
}

bool Game::destroyObject(IObject*) {
    zarn::formatError("game::destroyObjects Should never get here ");
    return false;
}

// An object that does not offer the item interface, or a null one, is passed over silently.
void Game::handlePickup(IPlayerObject* item, zarn::world::IPlayer* player, IPlayerObject* picker, bool) {
    if (zarn::world::IItemObject* i = itemOf(item)) i->handlePickup(player, picker);
}

void Game::handleDrop(IPlayerObject* item, zarn::world::IPlayer* player, IPlayerObject* dropper, bool) {
    if (zarn::world::IItemObject* i = itemOf(item)) i->handleDrop(player, dropper);
}

// Creates nothing in the base. The returned reference is to a member, so the caller holds the same
// list that the next call clears.
std::vector<IObject*>& Game::spawnMultipleObjects(const zarn::world::IObjectTemplate*, int) {
    m_spawnedObjects.clear();
    return m_spawnedObjects;
}

bool Game::spawnObject(const std::string& templateName, zarn::Pos3 position, Vec3 rotation) {
    const zarn::world::IObjectTemplate* t =
        zarn::world::objectTemplateManager ? zarn::world::objectTemplateManager->getTemplate(templateName) : nullptr;
    // A name without a template goes on as null. The result is also false when the object was
    // created but is no player object, since the overload returns null then.
    return spawnObject(t, position, rotation) != nullptr;
}

// Multiplies roll, pitch and yaw in that order, which for row vectors turns by roll first and yaw
// last. With degrees (90, 0, 0) the x axis row becomes (0, 0, -1) and the z axis row (1, 0, 0),
// while y stays. Changing the order of the products changes the result as soon as two angles are
// not zero.
zarn::Mat4 Game::rotationFromAngles(const Vec3& degrees) {
    // The limit applies to radians, so it is reached at about 57296 degrees; smaller angles are
    // not wrapped, as sine and cosine repeat by themselves.
    auto radians = [](float d) { return std::clamp(d * 0.017453292f, -1000.0f, 1000.0f); };
    const float yaw = radians(degrees.x), pitch = radians(degrees.y), roll = radians(degrees.z);
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    const float cr = std::cos(roll), sr = std::sin(roll);
    const float ry[3][3] = {{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}};
    const float rx[3][3] = {{1, 0, 0}, {0, cp, sp}, {0, -sp, cp}};
    const float rz[3][3] = {{cr, sr, 0}, {-sr, cr, 0}, {0, 0, 1}};
    float zx[3][3] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) zx[r][c] += rz[r][k] * rx[k][c];
    // Just the upper 3 by 3 part is filled below; the identity supplies the rest, with a zero
    // position.
    zarn::Mat4 m = zarn::Mat4::getIdentity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            float v = 0;
            for (int k = 0; k < 3; ++k) v += zx[r][k] * ry[k][c];
            m(r, c) = v;
        }
    return m;
}

// Sets the position, then the axes in the object's own placement space, then the complete absolute
// transformation. The last step settles the result in world space, also for an object with a
// parent, whose relative axes would otherwise be turned by that parent.
void Game::placeObject(IObject* object, const zarn::Pos3& position, const Vec3& rotation) {
    object->setAbsolutePosition(position);
    const zarn::Mat4 r = rotationFromAngles(rotation);
    zarn::Mat4 m = placementTransformation(object);
    // Replaces the three axes and leaves row 3, so the position set above survives.
    for (int i = 0; i < 3; ++i) setRow(m, i, row(r, i));
    setPlacementTransformation(object, m);
    zarn::Mat4 absolute = r;
    setRow(absolute, 3, Vec3(position.x, position.y, position.z));
    object->setAbsoluteTransformation(absolute);
}

IPlayerObject* Game::spawnObject(const zarn::world::IObjectTemplate* objectTemplate, zarn::Pos3 position,
                                 Vec3 rotation) {
    auto* templates = zarn::world::objectTemplateManager;
    if (templates == nullptr) return nullptr;
    // The template stays the manager's active one after the call, so a caller that depends on the
    // earlier active template has to set it again.
    templates->setActiveObjectTemplate(objectTemplate);
    const zarn::world::IObjectTemplate* active = templates->getActiveObjectTemplate();
    if (active == nullptr) return nullptr;
    IObject* object = active->createObject();
    if (object == nullptr) return nullptr;
    // Placement and flag come before init, so the object's own start-up code already sees its
    // final position and axes.
    placeObject(object, position, rotation);
    object->updateFlags(kSpawnedObjectFlag, 0);
    object->init();
    return asPlayerObject(object);
}

IPlayerObject* Game::playEffect(zarn::Pos3 position, const zarn::world::IObjectTemplate* effect, Vec3 direction) {
    return placeEffect(position, effect, direction, nullptr);
}

IPlayerObject* Game::playCollisionEffect(zarn::Pos3 position, const zarn::world::IObjectTemplate* effect,
                                         Vec3 direction, float angle, float speed) {
    // Lives on the stack of this call; placeEffect reads it before returning and does not keep the
    // pointer.
    const CollisionParameters collision{angle, speed};
    return placeEffect(position, effect, direction, &collision);
}

IPlayerObject* Game::placeEffect(zarn::Pos3 position, const zarn::world::IObjectTemplate* effect, Vec3 direction,
                                 const CollisionParameters* collision) {
    // A dedicated server shows no effects, so callers must expect null there as well as for a
    // missing template.
    if (gameServerHost && gameServerHost->isDedicatedServer()) return nullptr;
    if (effect == nullptr) return nullptr;
    IObject* object = effect->createObject();
    if (object == nullptr) return nullptr;
    IPlayerObject* playerObject = asPlayerObject(object);
    if (playerObject == nullptr) return nullptr;
    object->setAbsolutePosition(position);
    zarn::Mat4 m = placementTransformation(object);
    // The y axis along the direction, x and z made square to it; a zero axis ends the turning.
    Vec3 y = zarn::normalisedByEngineRule(direction);
    setRow(m, 1, y);
    if (!isZero(y)) {
        // The template's own z axis decides how the effect is turned about the direction. For
        // direction (1, 0, 0) and z (0, 0, 1), x becomes (0, -1, 0), and the two last products
        // give back z (0, 0, 1) and y (1, 0, 0).
        Vec3 z = zarn::normalisedByEngineRule(row(m, 2));
        setRow(m, 2, z);
        if (!isZero(z)) {
            Vec3 x = zarn::normalisedByEngineRule(zarn::crossProduct(y, z));
            setRow(m, 0, x);
            if (!isZero(x)) {
                // The first z need not be at a right angle to y, so it is rebuilt from x and y; y
                // then follows from the new z and x, which leaves three axes square to each other.
                z = zarn::normalisedByEngineRule(zarn::crossProduct(x, y));
                y = zarn::normalisedByEngineRule(zarn::crossProduct(z, x));
                setRow(m, 2, z);
                setRow(m, 1, y);
            }
        }
    }
    setPlacementTransformation(object, m);
    object->init();
    // Angle and speed matter just to effect bundles of the collision kind. The class id is
    // compared first, so other templates skip the cast, and a bundle of another kind fails the
    // cast and stays as it is.
    if (collision != nullptr && object->mTemplate != nullptr &&
        object->mTemplate->getClassID() == zarn::world::CID_EffectBundleTemplate) {
        if (auto* bundle = dynamic_cast<zarn::world::EffectBundleCollision*>(object)) {
            bundle->setCollisionAngle(collision->angle);
            bundle->setCollisionSpeed(collision->speed);
        }
    }
    // Sent last, when placement, init and collision values are all in place, so the handler can
    // use them.
    object->handleMessage(0, nullptr);
    return playerObject;
}

// ---- World updates ----

void Game::updateWorld(float dt) {
    // Objects are updated before the physics nodes, so the physics step works with what the
    // objects set in this frame. Each manager may be missing on its own.
    if (zarn::world::objectManager != nullptr) {
        zarn::world::objectManager->updateTweakingObjects();
        zarn::world::objectManager->updateObjects(dt, 0, 3);
    }
    if (zarn::world::physicsNodeManager != nullptr) zarn::world::physicsNodeManager->update(dt, 0, nullptr);
}

void Game::updateWorldCollision(float dt) {
    {
        // Static, so the timer handle is kept from one call to the next. The inner block ends this
        // measurement before the second timer starts, which keeps the two times apart.
        static unsigned int timer = zarn::Profiler::NoTimer;
        zarn::ScopedProfilerTimer timed(timer, "updateObjectsInGrid");
        if (zarn::world::objectManager != nullptr) zarn::world::objectManager->updateObjectsInGrid();
    }
    static unsigned int timer = zarn::Profiler::NoTimer;
    zarn::ScopedProfilerTimer timed(timer, "responsePhysicsManagerUpdate");
    if (zarn::world::responsePhysicsManager != nullptr) {
        // The reset comes before the update so that responses left from the previous step are not
        // handled again.
        zarn::world::responsePhysicsManager->reset();
        zarn::world::responsePhysicsManager->update(dt, nullptr);
    }
}

bool Game::updateAI(float dt) {
    ai::IAIMain* main = ai::IAIMain::instance;
    // A missing or not yet initialised AI gives false without a tick; otherwise the result is that
    // of action, run after the tick for the same frame.
    if (main == nullptr || !main->isInitialised()) return false;
    main->tick(dt);
    return main->action();
}

// On a miss, or with no collider, hitPosition keeps the caller's value. The normal, material and
// distances that the collider also reports are dropped.
bool vectorCollider(const zarn::Mat4& transformation, const zarn::geom::IVectorCollider* collider, const Vec3& origin,
                    const Vec3& vector, Vec3& hitPosition) {
    if (collider == nullptr) return false;
    Vec3 normal, hit;
    float normalMovement = 0, planeDistance = 0, travel = 0;
    int material = 0;
    if (!collider->getDistanceToGeometry(false, transformation, origin, vector, normal, hit, normalMovement,
                                         planeDistance, travel, &material))
        return false;
    hitPosition = hit;
    return true;
}

// ---- Settings ----

void Game::setActiveCombatArea(float a, float b, float c, float d) {
    // Storing an area also switches its use on, so a caller needs no second step. The four numbers
    // are kept in the given order and are not checked.
    m_activeCombatArea = {a, b, c, d};
    m_useActiveCombatArea = true;
}

void Game::getActiveCombatArea(float* a, float* b, float* c, float* d) {
    *a = m_activeCombatArea[0];
    *b = m_activeCombatArea[1];
    *c = m_activeCombatArea[2];
    *d = m_activeCombatArea[3];
}

void Game::updatePortals(float dt) {
    // Portals are updated just while the AI is initialised, so in a game without AI this call does
    // nothing even if a portal manager exists.
    if (ai::IAIMain::instance != nullptr && ai::IAIMain::instance->isInitialised() &&
        zarn::world::portalManager != nullptr)
        zarn::world::portalManager->update(dt);
}

}  // namespace vosk::qv
