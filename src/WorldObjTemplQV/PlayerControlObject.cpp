#include "WorldObjTemplQV/PlayerControlObject.h"

#include <sstream>

#include "AIKnowledge/IAIObject.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/ObjectBlock.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/GameTemplates.h"
#include "WorldObjTemplQV/PcoTreeWalks.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/QVfindEntryPoint.h"
#include "WorldObjTemplQV/SeatObject.h"

namespace vosk::zarn::world {

static_assert(sizeof(PlayerControlObject) <= WorldObjectBlockSize, "a vehicle position must fit the world object pool");

namespace {

// The material that destroys what touches it at once.
constexpr int kDeadlyMaterial = 99;
constexpr TemplateMessage kDestroyedMessage = 20;
// Distance counted when the vehicle has no object spawner.
constexpr float kNoSpawnerDistance = 999999.0f;
// The half-second checks of the root.
constexpr float kCheckInterval = 0.5f;

uint32_t pcoTemplateClass(const IObject* object) {
    return object != nullptr && object->mTemplate != nullptr ? object->mTemplate->getClassID() : 0;
}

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

IObject* PlayerControlObjectTemplate::createObject() const {
    PlayerControlObject* object = new PlayerControlObject(this);
    return object != nullptr ? static_cast<IObject*>(static_cast<Bundle*>(object)) : nullptr;
}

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
    word.str("");
    word << mVehicleType;
    if (!word.str().empty()) out << "ObjectTemplate.setVehicleType " << word.str() << "\n";
    if (mMaxDepth != -1.0f) {
        out << "rem *** <oxygenUsagerate> <oxygenFillrate> <oxygenDamageRate> <periscopeMinDepth> "
               "<periscopeMaxDepth> <maxDepth> <maxDepthDamageRate>\n";
        out << "ObjectTemplate.submarineData " << mOxygenUsageRate << " " << mOxygenFillRate << " "
            << mOxygenDamageRate << " " << mPeriscopeMinDepth << " " << mPeriscopeMaxDepth << " " << mMaxDepth
            << " " << mMaxDepthDamageRate << "\n";
    }
    out << "ObjectTemplate.disableSpawnPointsOnEnter " << (mDisableSpawnPointsOnEnter ? 1 : 0) << "\n";
    return writeScriptText(stream, out.str());
}

PlayerControlObjectTemplate* PlayerControlObjectTemplate::of(const IObject* object) {
    IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr ? static_cast<PlayerControlObjectTemplate*>(t->queryImplementation(CID_PlayerControlObjectTemplate))
                        : nullptr;
}

// ---- Object: construction, interfaces ------------------------------------------------------------

PlayerControlObject::PlayerControlObject(const PlayerControlObjectTemplate* objectTemplate)
    : Bundle(objectTemplate), mPcoTemplate(objectTemplate) {
    if (objectTemplate != nullptr) {
        mPcoId = const_cast<PlayerControlObjectTemplate*>(objectTemplate)->getPcoId();
        mAltSoldierExitPosition = objectTemplate->getAltSoldierExitPosition();
    }
    updateFlags(OFHasUpdate | OFHasFrameUpdate, 0);
}

PlayerControlObject::~PlayerControlObject() {
    if (objectManager != nullptr) objectManager->removePco(this);
}

IBase* PlayerControlObject::create(uint32_t, IBase*) { return nullptr; }

IBase* PlayerControlObject::queryInterface(uint32_t iid) const {
    if (iid == IID_IPlayerControlObject)
        return static_cast<IPlayerControlObject*>(const_cast<PlayerControlObject*>(this));
    return Bundle::queryInterface(iid);
}

// ---- Object: life cycle -------------------------------------------------------------------------

void PlayerControlObject::init() {
    Bundle::init();
    if (getParent() == nullptr) {
        postInitPcoId(this);
        postInitCameras(this);
        findPlayerControlObjects(this, mPcos);
        findSpawnPoints(this, mSpawnPoints);
    }
    collectWeapons(this);
    findPlayerInputObjects(this, mPlayerInputObjects);
    if (qv::ai::IAIObject* ai = getAIObject()) ai->init();
    if (objectManager != nullptr) objectManager->addPco(this);
}

void PlayerControlObject::destroy() {
    if (objectManager != nullptr) objectManager->removePco(this);
    Bundle::destroy();
}

void PlayerControlObject::immediateDestroy() {
    if (mPcoId == 0 && getParent() != nullptr) {
        for (IObject* above = getParent(); above != nullptr; above = above->getParent()) {
            auto* asObject = static_cast<IObject*>(above->queryInterface(IID_IObject));
            auto* control = asObject != nullptr ? static_cast<IPlayerControlObject*>(
                                                      asObject->queryInterface(IID_IPlayerControlObject))
                                                : nullptr;
            if (control != nullptr) {
                control->exit();
                break;
            }
        }
    }
    Bundle::immediateDestroy();
}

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
    if (getParent() != nullptr) return;
    mAccumulatedFrameTime += time;
    if (mAccumulatedFrameTime < kCheckInterval) return;
    const float step = mAccumulatedFrameTime;
    checkAbandoned(step);
    checkSubmarine(step);
    mAccumulatedFrameTime = 0.0f;
}

void PlayerControlObject::damageVehicle(float amount, const Pos3& at) {
    if (GameObjectHost* server = serverHost()) server->giveDamage(this, amount, at);
}

void PlayerControlObject::checkAbandoned(float step) {
    if (serverHost() == nullptr || mTimeToLiveUnused == -1.0f) return;
    const Pos3& here = getAbsolutePosition();
    IObject* spawner = objectManager != nullptr ? objectManager->getObjectSpawner(mObjectSpawnerId) : nullptr;
    const ObjectSpawnerTemplate* spawnerTemplate =
        pcoTemplateClass(spawner) == CID_ObjectSpawnerTemplate
            ? static_cast<const ObjectSpawnerTemplate*>(spawner->getTemplate()->queryImplementation(CID_ObjectSpawnerTemplate))
            : nullptr;
    const float distance = spawnerTemplate != nullptr ? std::sqrt(squaredDistance(here, spawner->getAbsolutePosition()))
                                                      : kNoSpawnerDistance;
    if (spawnerTemplate != nullptr && distance <= spawnerTemplate->getDistance()) {
        mTimeToLiveUnused = mInitialTimeToLiveUnused;
        return;
    }
    const float radius = getBoundingRadius();
    if (playerManager != nullptr)
        for (IPlayer* player : playerManager->getPlayers()) {
            IObject* body = player->getVehicle();
            if (!serverHost()->getIsAlive(player) || pcoTemplateClass(body) != CID_QVSoldierTemplate) continue;
            if (squaredDistance(body->getAbsolutePosition(), here) < radius * radius) {
                mTimeToLiveUnused = mInitialTimeToLiveUnused;
                return;
            }
        }
    for (const auto& [id, position] : mPcos)
        if (position != nullptr && position->isOccupied()) {
            mTimeToLiveUnused = mInitialTimeToLiveUnused;
            return;
        }
    if (mTimeToLiveUnused == 0.0f) {
        damageVehicle(spawnerTemplate != nullptr ? spawnerTemplate->getDamageWhenLost() * step : step, Pos3(0, 0, 0));
    } else {
        mTimeToLiveUnused -= step;
        if (mTimeToLiveUnused < 0.0f) mTimeToLiveUnused = 0.0f;
    }
    // The playing area: the active combat area, or the terrain.
    const geom::ITerrain* terrain = geom::terrainBase;
    float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
    float width = 0.0f, depth = 0.0f;
    if (serverHost()->getActiveCombatArea(x0, z0, width, depth)) {
        x1 = x0 + width;
        z1 = z0 + depth;
    } else if (terrain != nullptr) {
        x1 = terrain->getSizeX();
        z1 = terrain->getSizeZ();
    }
    const bool outside = here.x < x0 || here.x > x1 || here.z < z0 || here.z > z1;
    const bool deadlyGround = !outside && terrain != nullptr && serverHost() != nullptr &&
                              terrain->getMaterial(here.x, here.z) == serverHost()->getMaterialToGiveDamage();
    if ((outside || deadlyGround) && mPcoTemplate != nullptr)
        damageVehicle(mPcoTemplate->getDamageForBeingOutSideWorld() * step, Pos3(0, 0, 0));
}

void PlayerControlObject::checkSubmarine(float step) {
    if (mPcoTemplate == nullptr || !(mPcoTemplate->getMaxDepth() > 0.0f)) return;
    IPhysicsNode* node = getPhysicsNode();
    if (node == nullptr) return;
    const float depth = node->getUnderWater();
    if (depth > mPcoTemplate->getMaxDepth() && serverHost() != nullptr)
        damageVehicle(mPcoTemplate->getMaxDepthDamageRate() * step, getAbsolutePosition());
    if (depth <= mPcoTemplate->getPeriscopeMaxDepth()) {
        mOxygenLevel += step * mPcoTemplate->getOxygenFillRate();
        if (mOxygenLevel > 1.0f) mOxygenLevel = 1.0f;
        return;
    }
    mOxygenLevel -= step * mPcoTemplate->getOxygenUsageRate();
    if (mOxygenLevel < 0.0f) {
        mOxygenLevel = 0.0f;
        damageAllAttachedSoldiers(this, mPcoTemplate->getOxygenDamageRate() * step);
    }
}

float PlayerControlObject::getSubmarineCurrentDepth() {
    IPhysicsNode* node = getPhysicsNode();
    return node != nullptr ? node->getUnderWater() : 0.0f;
}

float PlayerControlObject::getSubmarineMaxDepth() { return mPcoTemplate != nullptr ? mPcoTemplate->getMaxDepth() : -1.0f; }

void PlayerControlObject::getSubmarinePeriscopeDepth(float* min, float* max) {
    if (mPcoTemplate == nullptr) return;
    if (min != nullptr) *min = mPcoTemplate->getPeriscopeMinDepth();
    if (max != nullptr) *max = mPcoTemplate->getPeriscopeMaxDepth();
}

// ---- Object: input, messages, collisions --------------------------------------------------------

void PlayerControlObject::handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float time) {
    if (mOccupingObject != nullptr) mOccupingObject->handlePlayerInput(player, input, time);
    if (mDestroyedState) return;
    for (IPlayerObject* object : mPlayerInputObjects) object->handlePlayerInput(player, input, time);
}

void PlayerControlObject::handleMessage(TemplateMessage message, IPlayer* player) {
    if (player != nullptr && player->getInputId() != mPcoId && message != kDestroyedMessage) return;
    if (message == kDestroyedMessage && mOccupingObject != nullptr && serverHost() != nullptr) {
        IObject* soldier = mOccupingObject;
        exit();
        serverHost()->destroyObject(soldier);
    }
    Bundle::handleMessage(message, player);
}

bool PlayerControlObject::handleCollision(IObject* other, const Vec3& speed, const Vec3& secondVector,
                                          const Vec3& relativePosition, int ownMaterial, int otherMaterial) {
    if (otherMaterial == kDeadlyMaterial) {
        if (serverHost() != nullptr) damageVehicle(1.0e10f, Pos3(0, 0, 0));
        return true;
    }
    if (pcoTemplateClass(other) == CID_ObstacleTemplate) {
        other->handleMessage(0, nullptr);
        return false;
    }
    return Bundle::handleCollision(other, speed, secondVector, relativePosition, ownMaterial, otherMaterial);
}

// ---- Player control ----------------------------------------------------------------------------

void PlayerControlObject::setCurrentCamera(int index) {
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
    setCurrentCamera(mCurrentCamera + 1 < int(mCameras.size()) ? mCurrentCamera + 1 : 0);
}

ICameraObject* PlayerControlObject::getActiveCamera() {
    if (mCameras.empty()) return nullptr;
    if (mCameras.size() == 1) return mCameras.front();
    if (mCurrentCamera < 0 || size_t(mCurrentCamera) >= mCameras.size()) return nullptr;
    auto at = mCameras.begin();
    std::advance(at, mCurrentCamera);
    return *at;
}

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

bool PlayerControlObject::getSubPos() { return mPcoTemplate != nullptr && const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getSubPos(); }
bool PlayerControlObject::getSonarPos() { return mPcoTemplate != nullptr && const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getSonarPos(); }
bool PlayerControlObject::getArtPos() { return mPcoTemplate != nullptr && const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getArtPos(); }

void PlayerControlObject::setTeam(int team) {
    mTeam = team;
    ++mTeamClaims;
}

void PlayerControlObject::clearTeam() {
    const int before = mTeamClaims--;
    if (before == 1 && (mPcoTemplate == nullptr || !mPcoTemplate->getDontClearTeamOnExit())) mTeam = 0;
}

void PlayerControlObject::addPlayerInputObject(IPlayerObject* object) {
    for (IPlayerObject* each : mPlayerInputObjects)
        if (each == object) return;
    mPlayerInputObjects.push_back(object);
}

void PlayerControlObject::removePlayerInputObject(IPlayerObject* object) {
    for (auto at = mPlayerInputObjects.begin(); at != mPlayerInputObjects.end(); ++at)
        if (*at == object) {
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
    return mPcoTemplate != nullptr ? const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getRidingWithOffset() : none;
}

float PlayerControlObject::getRidingWithDistMod() {
    return mPcoTemplate != nullptr ? const_cast<PlayerControlObjectTemplate*>(mPcoTemplate)->getRidingWithDistMod() : 1.0f;
}

// ---- Entering and leaving -----------------------------------------------------------------------
// The least form: the occupant, his soldier in the position's seat or as its hidden child, the
// player's vehicle, the soldier's collision groups while it rides and the vehicle's team claim. The
// soldier's seated pose, the interior level of detail, sonar, spawn points and the checked exit come
// with the full entering and leaving.

void PlayerControlObject::enter(IPlayer* player) {
    if (player == nullptr || mOccupied) return;
    mOccupingPlayer = player;
    mOccupingObject = player->getVehicle();
    if (ISeatObject* seat = findSeatObject(this)) {
        seat->enter(player);
    } else if (mOccupingObject != nullptr) {
        // Once only: an entry the player refused left the soldier here already.
        auto* child = static_cast<ICompositeObject*>(mOccupingObject->queryInterface(IID_ICompositeObject));
        if (child != nullptr && child->getParent() != static_cast<ICompositeObject*>(this)) addChild(child);
        mOccupingObject->updateFlags(OFIsDisabled, 0);
    }
    if (!player->setVehicle(this, mPcoId)) {
        mOccupingPlayer = nullptr;
        return;
    }
    mOccupied = true;
    if (mOccupingObject != nullptr)
        disablePhysicsOnSoldier(static_cast<IPlayerObject*>(mOccupingObject->queryInterface(IID_IPlayerObject)));
    IPlayerControlObject* root = findPlayerControlObject(getRootParent(this));
    if (root != nullptr) {
        GameObjectHost* host = GameObjectHost::get();
        root->setTeam(host != nullptr ? host->getTeam(player) : 0);
    } else {
        streamError() << "Enter: the vehicle's root is no player-control object";
    }
}

void PlayerControlObject::exit() {
    if (mOccupingPlayer != nullptr && mOccupingObject != nullptr) {
        IPlayerControlObject* own = findPlayerControlObject(mOccupingObject);
        mOccupingPlayer->setVehicle(mOccupingObject, own != nullptr ? own->getPcoId() : 0);
    }
    ISeatObject* seat = findSeatObject(this);
    if (seat != nullptr) seat->exit();
    if (mOccupingObject != nullptr) {
        if (seat == nullptr) {
            if (auto* child = static_cast<ICompositeObject*>(mOccupingObject->queryInterface(IID_ICompositeObject)))
                if (child->getParent() == static_cast<ICompositeObject*>(this)) removeChild(child);
            mOccupingObject->updateFlags(0, OFIsDisabled);
        }
        const Vec3 offset = mPcoTemplate != nullptr ? mPcoTemplate->getSoldierExitPosition() : Vec3(0, 0, 0);
        Mat4 place = getAbsoluteTransformation();
        const Pos3& at = getAbsolutePosition();
        place.m[12] = at.x + offset.x * place.m[0] + offset.y * place.m[4] + offset.z * place.m[8];
        place.m[13] = at.y + offset.x * place.m[1] + offset.y * place.m[5] + offset.z * place.m[9];
        place.m[14] = at.z + offset.x * place.m[2] + offset.y * place.m[6] + offset.z * place.m[10];
        mOccupingObject->setAbsoluteTransformation(place);
        reenablePhysicsOnSoldier(static_cast<IPlayerObject*>(mOccupingObject->queryInterface(IID_IPlayerObject)));
    }
    mUseAltExit = false;
    if (mOccupingPlayer != nullptr) {
        if (IPlayerControlObject* root = findPlayerControlObject(getRootParent(this))) root->clearTeam();
        if (IPlayerControlObject* own = findPlayerControlObject(mOccupingObject); own != nullptr && own != this)
            own->enter(mOccupingPlayer);
        mOccupingPlayer = nullptr;
    }
    mOccupingObject = nullptr;
    mOccupied = false;
}

IObject* PlayerControlObject::exitPlayer() {
    IObject* occupant = mOccupingObject;
    if (mOccupingPlayer == nullptr) return occupant;
    if (IPlayerControlObject* own = findPlayerControlObject(mOccupingObject); own != nullptr && own != this)
        own->exitPlayer();
    mOccupingPlayer = nullptr;
    mOccupied = false;
    if (IPlayerControlObject* root = findPlayerControlObject(getRootParent(this))) root->clearTeam();
    if (mOccupingObject != nullptr) mOccupingObject->setUpdateFrequencyType(UpdateFreqencyType(0));
    return occupant;
}

bool PlayerControlObject::isAllowedToExit() { return true; }

}  // namespace vosk::zarn::world
