/*
 * Runs one position of a vehicle, from reading and writing its template's settings to seating a
 * player and putting him out again. A vehicle is a tree of such positions: init() lets the root
 * number them and list them in mPcos, and the root alone makes the half-second checks for
 * abandonment and depth. enter() ties a player and his soldier to the position and claims the team
 * on the root; exit() undoes this in an order that keeps the occupant's pointers until the last
 * step. isAllowedToExit() comes before exit(), because it chooses which exit place exit() then
 * uses. Damage goes through the server host and is dropped where there is none.
 */
#include "WorldObjTemplQV/PlayerControlObject.h"

#include <sstream>

#include "AIKnowledge/IAIObject.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/GameTemplates.h"
#include "WorldObjTemplQV/PcoTreeWalks.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/QVfindEntryPoint.h"
#include "WorldObjTemplQV/SeatObject.h"
#include "Engine/Math/Matrix.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/ISpawnPoint.h"
#include "Engine/WorldObject/Object.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/AngleRotation.h"
#include "WorldObjTemplQV/FireArms.h"
#include "Engine/WorldObject/LodSearch.h"
#include "WorldObjTemplQV/QVSoldier.h"

namespace vosk::zarn::world {

static const zarn::world::WorldObjectBlockReservation sPlayerControlObjectBlock(sizeof(PlayerControlObject));

namespace {

// The material that destroys what touches it at once.
constexpr int kDeadlyMaterial = 99;
// This message passes the player filter in handleMessage() whoever sends it, and puts the occupant
// out before the bundle sees it.
constexpr TemplateMessage kDestroyedMessage = 20;
// Distance counted when the vehicle has no object spawner.
constexpr float kNoSpawnerDistance = 999999.0f;
// The half-second checks of the root.
constexpr float kCheckInterval = 0.5f;

// Left squared so that a caller can compare it with radius * radius and spare the root;
// checkAbandoned() takes the root only for the spawner, whose limit is a plain distance.
float squaredDistance(const Pos3& a, const Pos3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// ---- Template ------------------------------------------------------------------------------------

IBase* PlayerControlObjectTemplate::queryInterface(uint32_t iid) const {
    if (iid == IID_IPlayerControlObjectTemplate)
        return static_cast<IPlayerControlObjectTemplate*>(const_cast<PlayerControlObjectTemplate*>(this));
    return BundleTemplate::queryInterface(iid);
}

// The cast goes through Bundle so that the IObject handed out is the one of the bundle base.
IObject* PlayerControlObjectTemplate::createObject() const {
    PlayerControlObject* object = new PlayerControlObject(this);
    return object != nullptr ? static_cast<IObject*>(static_cast<Bundle*>(object)) : nullptr;
}

// The seven values come in the same order in which makeScript() writes them, so a change here has
// to be made there as well. The max depth doubles as the switch: checkSubmarine() does nothing
// unless it is above 0.
void PlayerControlObjectTemplate::submarineData(float oxygenUsageRate, float oxygenFillRate, float oxygenDamageRate,
                                                float periscopeMinDepth, float periscopeMaxDepth, float maxDepth,
                                                float maxDepthDamageRate) {
    mOxygenUsageRate = oxygenUsageRate;
    mOxygenFillRate = oxygenFillRate;
    mOxygenDamageRate = oxygenDamageRate;
    mPeriscopeMinDepth = periscopeMinDepth;
    mPeriscopeMaxDepth = periscopeMaxDepth;
    mMaxDepth = maxDepth;
    mMaxDepthDamageRate = maxDepthDamageRate;
}

// The bundle's lines come first and their failure ends the writing. An id of -1 and position flags
// that are off get no line, while the exit location, the GUI index and the spawn point switch are
// written whatever they hold. An exit at (1.5, 0, -2) without rotation gives "1.5/0/-2 0/0/0".
bool PlayerControlObjectTemplate::makeScript(io::IStream* stream) {
    if (!BundleTemplate::makeScript(stream)) return false;
    std::ostringstream out;
    const auto vec = [&out](const Vec3& v) { out << v.x << "/" << v.y << "/" << v.z; };
    if (mPcoId != -1) out << "ObjectTemplate.setPcoId " << mPcoId << "\n";
    for (int id : mPcoPosIds) out << "ObjectTemplate.addPcoPosId " << id << "\n";
    if (mArtPos) out << "ObjectTemplate.artPos 1\n";
    if (mSubPos) out << "ObjectTemplate.subPos 1\n";
    if (mSonarPos) out << "ObjectTemplate.sonarPos 1\n";
    out << "ObjectTemplate.setSoldierExitLocation ";
    vec(mSoldierExitPosition);
    out << " ";
    vec(mSoldierExitRotation);
    out << "\n";
    out << "ObjectTemplate.GUIIndex " << mGuiIndex << "\n";
    // A category or type without a word (the writer warns) would leave a command without its
    // argument, which reads back as a different value or not at all: such a line is left out.
    std::ostringstream word;
    word << mVehicleCategory;
    if (!word.str().empty()) out << "ObjectTemplate.setVehicleCategory " << word.str() << "\n";
    // The stream is used twice, so it is emptied here; otherwise the type's line would carry the
    // category's word in front of its own.
    word.str("");
    word << mVehicleType;
    if (!word.str().empty()) out << "ObjectTemplate.setVehicleType " << word.str() << "\n";
    // A max depth of exactly -1 leaves out the remark and the command. A value of 0 is still
    // written, although checkSubmarine() treats it as no submarine.
    if (mMaxDepth != -1.0f) {
        out << "rem *** <oxygenUsagerate> <oxygenFillrate> <oxygenDamageRate> <periscopeMinDepth> "
               "<periscopeMaxDepth> <maxDepth> <maxDepthDamageRate>\n";
        out << "ObjectTemplate.submarineData " << mOxygenUsageRate << " " << mOxygenFillRate << " " << mOxygenDamageRate
            << " " << mPeriscopeMinDepth << " " << mPeriscopeMaxDepth << " " << mMaxDepth << " " << mMaxDepthDamageRate
            << "\n";
    }
    out << "ObjectTemplate.disableSpawnPointsOnEnter " << (mDisableSpawnPointsOnEnter ? 1 : 0) << "\n";
    return writeScriptText(stream, out.str());
}

// Gives null for a null object, for one without a template and for a template that does not answer
// this class id. The cast from the untyped pointer holds only because the id asked for belongs to
// the type cast to.
PlayerControlObjectTemplate* PlayerControlObjectTemplate::of(const IObject* object) {
    IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr
               ? static_cast<PlayerControlObjectTemplate*>(t->queryImplementation(CID_PlayerControlObjectTemplate))
               : nullptr;
}

// ---- Object: construction, interfaces ------------------------------------------------------------

PlayerControlObject::PlayerControlObject(const PlayerControlObjectTemplate* objectTemplate)
    : Bundle(objectTemplate), mPcoTemplate(objectTemplate) {
    // Both values are copied because they can change for the single object: the root's init() may
    // replace an id of -1, and isAllowedToExit() may fill in the alternative exit. The template
    // keeps its own.
    if (objectTemplate != nullptr) {
        mPcoId = const_cast<PlayerControlObjectTemplate*>(objectTemplate)->getPcoId();
        mAltSoldierExitPosition = objectTemplate->getAltSoldierExitPosition();
    }
    // The first argument holds the flags to set and the second those to clear, as the pairs in
    // enter() and exit() show.
    updateFlags(OFHasUpdate | OFHasFrameUpdate, 0);
}

// destroy() makes the same call, so an object that goes through both is taken off the manager's
// list twice. This call covers an object deleted without destroy().
PlayerControlObject::~PlayerControlObject() {
    if (objectManager != nullptr) objectManager->removePco(this);
}

// Makes nothing; positions come from the template's createObject().
IBase* PlayerControlObject::create(uint32_t, IBase*) { return nullptr; }

IBase* PlayerControlObject::queryInterface(uint32_t iid) const {
    if (iid == IID_IPlayerControlObject)
        return static_cast<IPlayerControlObject*>(const_cast<PlayerControlObject*>(this));
    return Bundle::queryInterface(iid);
}

// ---- Object: life cycle -------------------------------------------------------------------------

void PlayerControlObject::init() {
    // The walks below need the parts of the tree, so the bundle is initialised first. Ids are
    // given out before mPcos is filled, because its entries pair an id with a position.
    Bundle::init();
    if (getParent() == nullptr) {
        postInitPcoId(this);
        postInitCameras(this);
        findPlayerControlObjects(this, mPcos);
        findSpawnPoints(this, mSpawnPoints);
    }
    // From here on the steps run for each position, not for the root alone. The input walk stops
    // at nested positions, so a gunner's input does not reach the parts of the driver. The manager
    // hears of the object last, when its lists are filled.
    collectWeapons(this);
    findPlayerInputObjects(this, mPlayerInputObjects);
    if (qv::ai::IAIObject* ai = getAIObject()) ai->init();
    if (objectManager != nullptr) objectManager->addPco(this);
}

// The object leaves the manager's list before the bundle is torn down, so that the list does not
// hold a half-destroyed position.
void PlayerControlObject::destroy() {
    if (objectManager != nullptr) objectManager->removePco(this);
    Bundle::destroy();
}

// An object with id 0 below another position may be that position's occupant, attached by enter().
// The nearest control object above is made to exit() first, since it would otherwise keep
// mOccupingObject pointing at something destroyed.
void PlayerControlObject::immediateDestroy() {
    if (mPcoId == 0 && getParent() != nullptr) {
        for (IObject* above = getParent(); above != nullptr; above = above->getParent()) {
            auto* asObject = static_cast<IObject*>(above->queryInterface(IID_IObject));
            auto* control = asObject != nullptr
                                ? static_cast<IPlayerControlObject*>(asObject->queryInterface(IID_IPlayerControlObject))
                                : nullptr;
            if (control != nullptr) {
                control->exit();
                // Only the nearest one lets go; positions further up keep their occupants.
                break;
            }
        }
    }
    Bundle::immediateDestroy();
}

// The root is networked as a whole bundle. A position below it gets a networkable of its own only
// if its template names networkable info, and a missing host or a refusal is logged without
// stopping the initialisation.
void PlayerControlObject::initNetworkableComp() {
    if (getParent() == nullptr) {
        Bundle::initNetworkableComp();
        return;
    }
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    GameObjectHost* host = GameObjectHost::get();
    if (host == nullptr || !host->setPositionNetworkable(this))
        formatDebug("%s", "Failed to create PlayerControlObjectNetworkable");
}

// ---- Object: the root's checks ------------------------------------------------------------------

void PlayerControlObject::handleFrameUpdate(float time) {
    // The checks cover the whole vehicle, so positions below the root leave them to it; otherwise
    // the damage would be dealt once per position.
    if (getParent() != nullptr) return;
    mAccumulatedFrameTime += time;
    if (mAccumulatedFrameTime < kCheckInterval) return;
    // The step is the time really gathered, not the fixed interval, which keeps the rates per
    // second true at any frame rate. With frames of 0.2 s the third one reaches 0.6, and a rate of
    // 10 then deals 6.
    const float step = mAccumulatedFrameTime;
    checkAbandoned(step);
    checkSubmarine(step);
    mAccumulatedFrameTime = 0.0f;
}

void PlayerControlObject::damageVehicle(float amount, const Pos3& at) {
    if (GameObjectHost* server = serverHost()) server->giveDamage(this, amount, at);
}

// A remaining time of -1 turns off all that follows, the playing area test included. Each of the
// three early returns below winds the time back to its initial value and also skips that test, so
// only a vehicle left alone gets as far as the damage.
void PlayerControlObject::checkAbandoned(float step) {
    if (serverHost() == nullptr || mTimeToLiveUnused == -1.0f) return;
    const Pos3& here = getAbsolutePosition();
    IObject* spawner = objectManager != nullptr ? objectManager->getObjectSpawner(mObjectSpawnerId) : nullptr;
    // The template is taken only from an object whose template class is exactly the spawner's. A
    // template found therefore also means that the spawner itself is there, which the distance
    // below relies on.
    const ObjectSpawnerTemplate* spawnerTemplate =
        templateClassOf(spawner) == CID_ObjectSpawnerTemplate
            ? static_cast<const ObjectSpawnerTemplate*>(
                  spawner->getTemplate()->queryImplementation(CID_ObjectSpawnerTemplate))
            : nullptr;
    const float distance = spawnerTemplate != nullptr ? std::sqrt(squaredDistance(here, spawner->getAbsolutePosition()))
                                                      : kNoSpawnerDistance;
    // Near its own spawner a vehicle does not age. With the spawner template's default of 100, one
    // parked 80 away has its time wound back at each check.
    if (spawnerTemplate != nullptr && distance <= spawnerTemplate->getDistance()) {
        mTimeToLiveUnused = mInitialTimeToLiveUnused;
        return;
    }
    const float radius = getBoundingRadius();
    if (playerManager != nullptr)
        for (IPlayer* player : playerManager->getPlayers()) {
            IObject* body = player->getVehicle();
            // A living player whose vehicle is a soldier is on foot; one who rides has a position
            // as his vehicle, set by enter(), and is found by the loop over mPcos instead.
            if (!serverHost()->getIsAlive(player) || templateClassOf(body) != CID_QVSoldierTemplate) continue;
            // Strictly inside the bounding radius counts as near. With a radius of 4 a soldier at
            // 3 gives 9 < 16 and winds the time back, while one at exactly 4 does not.
            if (squaredDistance(body->getAbsolutePosition(), here) < radius * radius) {
                mTimeToLiveUnused = mInitialTimeToLiveUnused;
                return;
            }
        }
    // One occupied position anywhere in the tree keeps the whole vehicle from ageing.
    for (const auto& [id, position] : mPcos)
        if (position != nullptr && position->isOccupied()) {
            mTimeToLiveUnused = mInitialTimeToLiveUnused;
            return;
        }
    // The time first runs down to 0, and damage starts at the check after that. With 1.2 left and
    // steps of 0.5 it goes 0.7, 0.2, 0, and the fourth check deals the spawner's damage times 0.5.
    // Without a spawner template the rate is 1 per second.
    if (mTimeToLiveUnused == 0.0f) {
        damageVehicle(spawnerTemplate != nullptr ? spawnerTemplate->getDamageWhenLost() * step : step, Pos3(0, 0, 0));
    } else {
        mTimeToLiveUnused -= step;
        // The clamp makes the comparison with 0 above exact. It also keeps a long step from
        // landing on -1, which would turn the check off: 0.2 less a step of 1.2 would do so.
        if (mTimeToLiveUnused < 0.0f) mTimeToLiveUnused = 0.0f;
    }
    // The playing area: the active combat area, or the terrain.
    const geom::ITerrain* terrain = geom::terrainBase;
    float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
    float width = 0.0f, depth = 0.0f;
    // The combat area comes as a corner and a size and is turned into two corners: a corner of 100
    // and a width of 50 give 100 to 150. It takes precedence over the terrain's extent.
    if (serverHost()->getActiveCombatArea(x0, z0, width, depth)) {
        x1 = x0 + width;
        z1 = z0 + depth;
    } else if (terrain != nullptr) {
        x1 = terrain->getSizeX();
        z1 = terrain->getSizeZ();
    }
    // The edges belong to the area, so in that example an x of 150 is still inside.
    const bool outside = here.x < x0 || here.x > x1 || here.z < z0 || here.z > z1;
    // The ground is looked up only for a place inside the area, so a vehicle gets this damage for
    // one of the two reasons, not for both at once.
    const bool deadlyGround = !outside && terrain != nullptr && serverHost() != nullptr &&
                              terrain->getMaterial(here.x, here.z) == serverHost()->getMaterialToGiveDamage();
    if ((outside || deadlyGround) && mPcoTemplate != nullptr)
        damageVehicle(mPcoTemplate->getDamageForBeingOutSideWorld() * step, Pos3(0, 0, 0));
}

// The negated comparison stops at 0, at -1 and at a value that is not a number. The hull and the
// air are two separate effects, and a vehicle that is too deep can suffer both in one check.
void PlayerControlObject::checkSubmarine(float step) {
    if (mPcoTemplate == nullptr || !(mPcoTemplate->getMaxDepth() > 0.0f)) return;
    IPhysicsNode* node = getPhysicsNode();
    if (node == nullptr) return;
    const float depth = node->getUnderWater();
    if (depth > mPcoTemplate->getMaxDepth() && serverHost() != nullptr)
        damageVehicle(mPcoTemplate->getMaxDepthDamageRate() * step, getAbsolutePosition());
    // At or above the lowest periscope depth the air refills, up to 1 for full. With a fill rate
    // of 0.1 and a step of 0.5 a level of 0.5 rises to 0.55.
    if (depth <= mPcoTemplate->getPeriscopeMaxDepth()) {
        mOxygenLevel += step * mPcoTemplate->getOxygenFillRate();
        if (mOxygenLevel > 1.0f) mOxygenLevel = 1.0f;
        return;
    }
    mOxygenLevel -= step * mPcoTemplate->getOxygenUsageRate();
    // Soldiers are hurt only when a step asks for more air than is left; a level of exactly 0 does
    // not hurt yet. Set back to 0, the level falls below it again at the next check, so with a
    // usage rate above 0 the damage goes on until the vehicle rises.
    if (mOxygenLevel < 0.0f) {
        mOxygenLevel = 0.0f;
        damageAllAttachedSoldiers(this, mPcoTemplate->getOxygenDamageRate() * step);
    }
}

// Without a physics node the depth reads 0, the same as for a vehicle that is not under water.
float PlayerControlObject::getSubmarineCurrentDepth() {
    IPhysicsNode* node = getPhysicsNode();
    return node != nullptr ? node->getUnderWater() : 0.0f;
}

float PlayerControlObject::getSubmarineMaxDepth() {
    return mPcoTemplate != nullptr ? mPcoTemplate->getMaxDepth() : -1.0f;
}

// Either pointer may be null. Without a template neither value is written, so the caller has to
// set them beforehand.
void PlayerControlObject::getSubmarinePeriscopeDepth(float* min, float* max) {
    if (mPcoTemplate == nullptr) return;
    if (min != nullptr) *min = mPcoTemplate->getPeriscopeMinDepth();
    if (max != nullptr) *max = mPcoTemplate->getPeriscopeMaxDepth();
}

// ---- Object: input, messages, collisions --------------------------------------------------------

void PlayerControlObject::handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float time) {
    // The occupant's own object gets the input even when the vehicle is in its destroyed state;
    // only the vehicle's parts stop answering.
    if (mOccupingObject != nullptr) mOccupingObject->handlePlayerInput(player, input, time);
    if (mDestroyedState) return;
    for (IPlayerObject* object : mPlayerInputObjects) object->handlePlayerInput(player, input, time);
}

void PlayerControlObject::handleMessage(TemplateMessage message, IPlayer* player) {
    // A message with a player is meant for the position whose id equals his input id: one from a
    // player with input id 1 is dropped by position 0. A message without a player reaches each
    // position.
    if (player != nullptr && player->getInputId() != mPcoId && message != kDestroyedMessage) return;
    if (message == kDestroyedMessage && mOccupingObject != nullptr && serverHost() != nullptr) {
        // exit() clears mOccupingObject, so the soldier is kept in a local. He has to be detached
        // before he is destroyed, or the position would still hold him.
        IObject* soldier = mOccupingObject;
        exit();
        serverHost()->destroyObject(soldier);
    }
    Bundle::handleMessage(message, player);
}

bool PlayerControlObject::handleCollision(IObject* other, const Vec3& speed, const Vec3& secondVector,
                                          const Vec3& relativePosition, int ownMaterial, int otherMaterial) {
    // The contact answers true with or without a server host, but the damage is dealt only with
    // one.
    if (otherMaterial == kDeadlyMaterial) {
        if (serverHost() != nullptr) damageVehicle(1.0e10f, Pos3(0, 0, 0));
        return true;
    }
    // The same reaction as the obstacle's own to a contact that is no soldier: message 0 to the
    // obstacle, no collision response, and the bundle's handling left out.
    if (templateClassOf(other) == CID_ObstacleTemplate) {
        other->handleMessage(0, nullptr);
        return false;
    }
    return Bundle::handleCollision(other, speed, secondVector, relativePosition, ownMaterial, otherMaterial);
}

// ---- Player control ----------------------------------------------------------------------------

void PlayerControlObject::setCurrentCamera(int index) {
    // The index is kept even when there is no camera or no player, so getActiveCamera() can use it
    // later. A lone camera is taken for any index; with several, an index out of range leaves the
    // player's view as it was.
    mCurrentCamera = index;
    if (mCameras.empty() || mOccupingPlayer == nullptr) return;
    ICameraObject* camera = nullptr;
    if (mCameras.size() == 1) {
        camera = mCameras.front();
    } else if (index >= 0 && size_t(index) < mCameras.size()) {
        auto at = mCameras.begin();
        std::advance(at, index);
        camera = *at;
    }
    if (camera == nullptr) return;
    if (GameObjectHost* host = GameObjectHost::get()) host->setCamera(mOccupingPlayer, camera);
}

void PlayerControlObject::nextCamera() {
    // Wraps round at the end: with three cameras the indices go 0, 1, 2, 0. Without cameras the
    // index becomes 0.
    setCurrentCamera(mCurrentCamera + 1 < int(mCameras.size()) ? mCurrentCamera + 1 : 0);
}

// Follows the same choice as setCurrentCamera(), so the two have to be changed together; an index
// out of range among several cameras gives null.
ICameraObject* PlayerControlObject::getActiveCamera() {
    if (mCameras.empty()) return nullptr;
    if (mCameras.size() == 1) return mCameras.front();
    if (mCurrentCamera < 0 || size_t(mCurrentCamera) >= mCameras.size()) return nullptr;
    auto at = mCameras.begin();
    std::advance(at, mCurrentCamera);
    return *at;
}

// The fallback list is shared by all objects without a template and is emptied at each call, as a
// caller may have written to it. With a template the reference leads into the template, so a write
// reaches each object made from it.
std::vector<int>& PlayerControlObject::getPcoPosId() {
    static std::vector<int> none;
    if (mPcoTemplate == nullptr) {
        none.clear();
        return none;
    }
    return const_cast<std::vector<int>&>(mPcoTemplate->getPcoPosIds());
}

IObject* PlayerControlObject::getWeapon(int index) {
    if (index < 0 || index >= int(mWeapons.size())) {
        streamError() << "getWeapon out of range, " << index << " size:" << mWeapons.size();
        return nullptr;
    }
    return mWeapons[size_t(index)];
}

bool PlayerControlObject::getSubPos() {
    return mPcoTemplate != nullptr && const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getSubPos();
}
bool PlayerControlObject::getSonarPos() {
    return mPcoTemplate != nullptr && const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getSonarPos();
}
bool PlayerControlObject::getArtPos() {
    return mPcoTemplate != nullptr && const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getArtPos();
}

// The team is counted by claims, one per rider, and enter() makes them on the root. Each setTeam()
// needs one clearTeam() to match it.
void PlayerControlObject::setTeam(int team) {
    mTeam = team;
    ++mTeamClaims;
}

void PlayerControlObject::clearTeam() {
    // The old count decides. With a driver and a gunner there are two claims: the first to leave
    // finds 2 and the team stays, the second finds 1 and the team falls to 0, unless the template
    // keeps it.
    const int before = mTeamClaims--;
    if (before == 1 && (mPcoTemplate == nullptr || !mPcoTemplate->getDontClearTeamOnExit())) mTeam = 0;
}

// A part already listed is not added again, since it would then get the same input twice in one
// call of handlePlayerInput().
void PlayerControlObject::addPlayerInputObject(IPlayerObject* object) {
    for (IPlayerObject* each : mPlayerInputObjects)
        if (each == object) return;
    mPlayerInputObjects.push_back(object);
}

void PlayerControlObject::removePlayerInputObject(IPlayerObject* object) {
    for (auto at = mPlayerInputObjects.begin(); at != mPlayerInputObjects.end(); ++at)
        if (*at == object) {
            // The iterator is dead after the erase, hence the immediate return. A part must not be
            // removed while its own handlePlayerInput() runs, because the loop there still stands
            // on its element.
            mPlayerInputObjects.erase(at);
            return;
        }
}

Vec3& PlayerControlObject::getNameTagOffset() {
    static Vec3 none(0.0f, 0.0f, 0.0f);
    return mPcoTemplate != nullptr ? const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getNameTagOffset() : none;
}

Vec3& PlayerControlObject::getRidingWithOffset() {
    static Vec3 none(0.0f, 0.0f, 0.0f);
    return mPcoTemplate != nullptr ? const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getRidingWithOffset()
                                   : none;
}

float PlayerControlObject::getRidingWithDistMod() {
    return mPcoTemplate != nullptr ? const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getRidingWithDistMod()
                                   : 1.0f;
}

// ---- Entering and leaving -----------------------------------------------------------------------
// The occupant's soldier stays in the world while he rides: the child of the position's seat, or
// the hidden child of the position itself, with its physics off; leaving puts it at the exit place.

namespace {

// The flags an object must carry to block the way out.
constexpr uint32_t kExitBlockerFlags = 0x200;
// The exit probes aim this much above the exit place.
constexpr float kExitProbeRise = 0.5f;

// The first object of the class below the position (from its first child), not inside other
// positions.
IObject* pcoChildOfClass(PlayerControlObject* position, uint32_t classId) {
    // Starting at the first child leaves the position itself out of the search.
    return internalFindFirstChildOfCID(position->getChild(), classId, CID_PlayerControlObjectTemplate);
}

// The interior level of detail below the position on (1) or off (0).
void switchInteriorLod(PlayerControlObject* position, float value) {
    // A position without such a level of detail object, or whose object has no selector, is left
    // as it is.
    IObject* lodObject = internalFindChildOfLodSelectorCID(position->getChild(), CID_LodObjectTemplate,
                                                           CID_DistCompareLodSelector, CID_PlayerControlObjectTemplate);
    auto* lod = lodObject != nullptr ? static_cast<ILodObject*>(lodObject->queryInterface(IID_ILodObject)) : nullptr;
    if (ILodSelector* selector = lod != nullptr ? lod->getLodSelector() : nullptr)
        selector->setLodSelectorCompareValue(value);
}

// The point `offset` of the position's own coordinates in the world.
Pos3 pcoPointInWorld(const Mat4& m, const Vec3& offset) {
    // Vectors are rows here, so the translation sits in row 3. For an unrotated position at (100,
    // 20, 50) the offset (-2, 0.5, 0) gives (98, 20.5, 50).
    return Pos3(offset.x * m(0, 0) + offset.y * m(1, 0) + offset.z * m(2, 0) + m(3, 0),
                offset.x * m(0, 1) + offset.y * m(1, 1) + offset.z * m(2, 1) + m(3, 1),
                offset.x * m(0, 2) + offset.y * m(1, 2) + offset.z * m(2, 2) + m(3, 2));
}

}  // namespace

void PlayerControlObject::switchSpawnPoints(bool on) {
    if (mPcoTemplate == nullptr || mPcoTemplate->getDisableSpawnPointsOnEnter() == 0.0f) return;
    for (IObject* point : mSpawnPoints)
        if (auto* spawnPoint =
                point != nullptr ? static_cast<ISpawnPoint*>(point->queryInterface(IID_ISpawnPoint)) : nullptr)
            spawnPoint->setActive(on);
}

// Looks only at the direct children and turns the floating bundles among them back to zero
// rotation once the position is left, so the last occupant's steering does not stay in them.
void PlayerControlObject::resetSubmarineHulls() {
    if (!getSubPos() || serverHost() == nullptr) return;
    for (ICompositeObject* child = getChild(); child != nullptr; child = child->getNextSibling()) {
        auto* object = static_cast<IObject*>(child->queryInterface(IID_IObject));
        if (templateClassOf(object) != CID_FloatingBundleTemplate) continue;
        if (auto* hull = dynamic_cast<RotationalBundle*>(object)) hull->setCurrentRotation(Vec3(0.0f, 0.0f, 0.0f));
    }
}

Vec3 PlayerControlObject::exitOffset() const {
    // The alternative place needs both the template's restricted exit and the choice made by
    // isAllowedToExit().
    const bool alternative = mPcoTemplate != nullptr && mPcoTemplate->getHasRestrictedExit() && mUseAltExit;
    if (alternative) return mAltSoldierExitPosition;
    return mPcoTemplate != nullptr ? mPcoTemplate->getSoldierExitPosition() : Vec3(0.0f, 0.0f, 0.0f);
}

Mat4 PlayerControlObject::exitTransformation() const {
    Mat4 local =
        rotationOfAngles(mPcoTemplate != nullptr ? mPcoTemplate->getSoldierExitRotation() : Vec3(0.0f, 0.0f, 0.0f));
    const Vec3 offset = exitOffset();
    // The offset goes into row 3 of the local matrix before the product, so it is turned and moved
    // together with the vehicle.
    local(3, 0) = offset.x, local(3, 1) = offset.y, local(3, 2) = offset.z;
    Mat4 place;
    affineProduct(local, getAbsoluteTransformation(), place);
    return place;
}

// Tests the straight line from the position's origin to the given point. The vehicle's root is
// handed to the filter so that its own parts do not block the way, and without an object manager
// the way counts as free.
bool PlayerControlObject::exitLineIsFree(const Vec3& testOffset) {
    if (objectManager == nullptr) return true;
    const Pos3 from = getAbsolutePosition();
    const Pos3 to = pcoPointInWorld(getAbsoluteTransformation(), testOffset);
    IObject* root = getRootParent(this);
    PCOPredicator filter(
        root != nullptr ? static_cast<ICompositeObject*>(root->queryInterface(IID_ICompositeObject)) : nullptr,
        kExitBlockerFlags);
    IObject* hit = nullptr;
    Vec3 hitPosition, hitNormal;
    int value = 0;
    // The line is passed as a start and a displacement, not as two points.
    objectManager->intersectLine(hit, hitPosition, hitNormal, value, from,
                                 Vec3(to.x - from.x, to.y - from.y, to.z - from.z), &filter);
    return hit == nullptr;
}

void PlayerControlObject::enter(IPlayer* player) {
    // An occupied position turns a second player away before anything is changed.
    if (player == nullptr || mOccupied) return;
    mOccupingPlayer = player;
    // Read before setVehicle() below, after which the player's vehicle is this position and no
    // longer his soldier.
    mOccupingObject = player->getVehicle();
    if (ISeatObject* seat = findSeatObject(this)) {
        seat->enter(player);
    } else if (mOccupingObject != nullptr) {
        // Once only: an entry the player refused left the soldier here already.
        auto* child = static_cast<ICompositeObject*>(mOccupingObject->queryInterface(IID_ICompositeObject));
        if (child != nullptr && child->getParent() != static_cast<ICompositeObject*>(this)) addChild(child);
        mOccupingObject->updateFlags(OFIsDisabled, 0);
        // A position without a seat gives a soldier no seat states.
        if (auto* soldier = dynamic_cast<QVSoldier*>(mOccupingObject)) soldier->setUseSeat(0, "", "");
    }
    streamDebug() << "Enter PCO just before lodObj" << getName();
    // The interior is switched only for a player at this machine; a remote one's entry leaves the
    // local view alone.
    if (!player->getIsRemote()) switchInteriorLod(this, 1.0f);
    if (IObject* sonar = pcoChildOfClass(this, CID_SonarObjectTemplate)) sonar->updateFlags(OFHasUpdate, 0);
    // A refusal ends the entry before the position counts as occupied, before the soldier's
    // physics goes off and before a team is claimed.
    if (!player->setVehicle(this, mPcoId)) {
        mOccupingPlayer = nullptr;
        return;
    }
    mOccupied = true;
    if (mOccupingObject != nullptr)
        disablePhysicsOnSoldier(static_cast<IPlayerObject*>(mOccupingObject->queryInterface(IID_IPlayerObject)));
    GameObjectHost* host = GameObjectHost::get();
    const int team = host != nullptr ? host->getTeam(player) : 0;
    IObject* root = getRootParent(this);
    if (qv::ai::IAIObject* ai = root != nullptr ? root->getAIObject() : nullptr) {
        ai->setSide(team);
        // The vehicle may have gone to sleep while it stood empty and has to move for its new
        // occupant.
        if (IPhysicsNode* node = getPhysicsNode(); node != nullptr && node->isSleeping()) node->setIsAwake();
    }
    // While he rides, the soldier is out of the AI grid; exit() puts him back.
    if (mOccupingObject != nullptr)
        if (qv::ai::IAIObject* ai = mOccupingObject->getAIObject()) ai->removeFromGrid();
    // The claim goes to the root, not to this position, so that all riders share one count. exit()
    // repeats the test that the root is itself a control object, which keeps claims and releases
    // in pairs.
    if (IPlayerControlObject* vehicle = findPlayerControlObject(root);
        vehicle != nullptr && root != nullptr && root->queryInterface(IID_IPlayerControlObject) != nullptr)
        vehicle->setTeam(team);
    else
        streamError() << "Enter: the vehicle's root is no player-control object, no team claimed";
    switchSpawnPoints(false);
    // Clears the fake fire a former occupant may have left on the position's firearms.
    for (IObject* weapon : mWeapons)
        if (auto* firearm = dynamic_cast<FireArms*>(weapon)) firearm->setFakeFire(false);
}

void PlayerControlObject::exit() {
    // The player gets his soldier back as his vehicle first, under the id of the soldier's own
    // control object, or 0 if he has none.
    if (mOccupingPlayer != nullptr && mOccupingObject != nullptr) {
        IPlayerControlObject* own = findPlayerControlObject(mOccupingObject);
        mOccupingPlayer->setVehicle(mOccupingObject, own != nullptr ? own->getPcoId() : 0);
    }
    ISeatObject* seat = findSeatObject(this);
    if (seat != nullptr) {
        seat->exit();
    } else if (mOccupingObject != nullptr) {
        if (auto* child = static_cast<ICompositeObject*>(mOccupingObject->queryInterface(IID_ICompositeObject)))
            if (child->getParent() == static_cast<ICompositeObject*>(this)) removeChild(child);
        mOccupingObject->updateFlags(0, OFIsDisabled);
    }
    if (mOccupingPlayer != nullptr && !mOccupingPlayer->getIsRemote()) switchInteriorLod(this, 0.0f);
    if (IObject* sonar = pcoChildOfClass(this, CID_SonarObjectTemplate)) sonar->updateFlags(0, OFHasUpdate);
    // The place has to be worked out before mUseAltExit is cleared, because exitOffset() reads it.
    // Clearing it makes the next exit start from the normal place again.
    const Mat4 place = exitTransformation();
    mUseAltExit = false;
    if (mOccupingObject != nullptr) {
        // Placed after he is detached and before his physics comes back on, so that it does not
        // resume at the seat inside the vehicle.
        mOccupingObject->setAbsoluteTransformation(place);
        reenablePhysicsOnSoldier(static_cast<IPlayerObject*>(mOccupingObject->queryInterface(IID_IPlayerObject)));
        IObject* soldierRoot = getRootParent(mOccupingObject);
        if (qv::ai::IAIObject* ai = soldierRoot != nullptr ? soldierRoot->getAIObject() : nullptr) ai->reInsertInGrid();
    }
    // The team is released only if there was a player, as enter() claimed it only for one.
    if (mOccupingPlayer != nullptr) {
        IObject* root = getRootParent(this);
        if (root != nullptr && root->queryInterface(IID_IPlayerControlObject) != nullptr)
            if (IPlayerControlObject* vehicle = findPlayerControlObject(root)) vehicle->clearTeam();
        // The player then takes over the soldier's own control object. The test against this
        // position keeps exit() from entering the place it is just leaving.
        if (IPlayerControlObject* own = findPlayerControlObject(mOccupingObject); own != nullptr && own != this)
            own->enter(mOccupingPlayer);
        mOccupingPlayer = nullptr;
    }
    if (templateClassOf(mOccupingObject) == CID_QVSoldierTemplate) {
        if (auto* soldier = dynamic_cast<QVSoldier*>(mOccupingObject))
            soldier->setExitedFromVehicle(getRootParent(this));
        // The first armour found on the soldier or above him takes the height of the exit place as
        // its last collision height, in place of one from before the ride.
        for (const IObject* o = mOccupingObject; o != nullptr; o = o->getParent())
            if (IBase* armour = o->queryComponent(IID_IArmor, IID_IArmor)) {
                static_cast<IArmor*>(armour)->setLastCollisionHeight(place(3, 1));
                break;
            }
    }
    // Cleared only now, since the steps above still read the occupant.
    mOccupingObject = nullptr;
    mOccupied = false;
    switchSpawnPoints(true);
    resetSubmarineHulls();
}

// Takes the player off and leaves the soldier where he is: he is neither detached nor moved, and
// he is returned to the caller. Without a player nothing changes.
IObject* PlayerControlObject::exitPlayer() {
    IObject* occupant = mOccupingObject;
    if (mOccupingPlayer == nullptr) return occupant;
    if (!mOccupingPlayer->getIsRemote()) switchInteriorLod(this, 0.0f);
    // The soldier's own control object gives up the player too, and the test against this position
    // prevents an endless recursion.
    if (IPlayerControlObject* own = findPlayerControlObject(mOccupingObject); own != nullptr && own != this)
        own->exitPlayer();
    mOccupingPlayer = nullptr;
    mOccupied = false;
    IObject* root = getRootParent(this);
    // Releases the claim enter() made, so this counts as the matching exit for the team.
    if (root != nullptr && root->queryInterface(IID_IPlayerControlObject) != nullptr)
        if (IPlayerControlObject* vehicle = findPlayerControlObject(root)) vehicle->clearTeam();
    if (mOccupingObject != nullptr) mOccupingObject->setUpdateFrequencyType(UpdateFreqencyType(0));
    switchSpawnPoints(true);
    resetSubmarineHulls();
    return occupant;
}

bool PlayerControlObject::isAllowedToExit() {
    const Vec3 exitPosition = mPcoTemplate != nullptr ? mPcoTemplate->getSoldierExitPosition() : Vec3(0.0f, 0.0f, 0.0f);
    // A submarine can be left only when the probe point is not under water. Unrotated at height 10
    // with the exit 3 above it, the probe lies at 13.5: a water level of 14 refuses, one of 13
    // goes on to the next test.
    if (getSubPos() && geom::terrainBase != nullptr) {
        const Pos3 test = pcoPointInWorld(getAbsoluteTransformation(),
                                          Vec3(exitPosition.x, exitPosition.y + kExitProbeRise, exitPosition.z));
        if (geom::terrainBase->getWaterLevel(getAbsolutePosition().x, getAbsolutePosition().z) > test.y) return false;
    }
    // Without a restricted exit no line is tested and the player may leave even into something
    // solid.
    if (mPcoTemplate == nullptr || !mPcoTemplate->getHasRestrictedExit()) return true;
    if (exitLineIsFree(Vec3(exitPosition.x, exitPosition.y + kExitProbeRise, exitPosition.z))) return true;
    // The other side of the vehicle, with x turned round: an exit at (2, 0, 1) is probed at (-2,
    // 0.5, 1).
    Vec3 mirrored(-exitPosition.x, exitPosition.y + kExitProbeRise, exitPosition.z);
    if (mAltSoldierExitPosition.x == 0.0f && mAltSoldierExitPosition.y == 0.0f && mAltSoldierExitPosition.z == 0.0f) {
        streamWarning() << "Has no alt pos";
        mAltSoldierExitPosition = mirrored;
    }
    if (!exitLineIsFree(mirrored)) return false;
    // Remembered until exit() uses and clears it; the question and the exit have to follow each
    // other on the same position.
    mUseAltExit = true;
    return true;
}

}  // namespace vosk::zarn::world
