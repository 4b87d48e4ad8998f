/*
 * Runs a placed spawner through its life on the server and writes spawners and their templates
 * back as script. The constructor copies the template's settings and looks up the team and effect
 * templates; init() registers the spawner and obtains the id that spawned objects are later given.
 * From then on handleFrameUpdate() drives the work: it frees slots, counts the delay down, calls
 * spawnObject() and then holdStep(), which share the slots, the last spawned id and the spawn
 * timer. Objects are kept by id and looked up afresh on each use, so one that has vanished simply
 * reads as null.
 */
#include "WorldObjTemplQV/ObjectSpawner.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplVehicle/Engine.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

namespace vosk::zarn::world {

namespace {

constexpr int kPreGameStatus = 3;
constexpr float kRadiansToDegrees = 57.2957763671875f;
constexpr float kUnitTolerance = 1.0f / 8388608.0f;  // 2^-23

IArmor* armorOf(const IObject* object) {
    return object != nullptr ? static_cast<IArmor*>(object->queryComponent(IID_IArmor, IID_IArmor)) : nullptr;
}

bool isWreck(const IObject* object) {
    const IArmor* armor = armorOf(object);
    return armor != nullptr && armor->isDestroyed();
}

// The object of the id in either grid (objects without collision are filed apart), or null.
IObject* objectWithId(int id) {
    // -1 marks an empty slot or no last object; without this test it would be looked up as id
    // 4294967295.
    if (id == -1 || objectManager == nullptr) return nullptr;
    IObject* object = objectManager->getObjectFromGrid(unsigned(id));
    return object != nullptr ? object : objectManager->getObjectFromNoCollisionGrid(unsigned(id));
}

float distance(const Pos3& a, const Pos3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The nearest player-control object from the object up its parents.
IPlayerControlObject* controlUpwards(IObject* object) {
    for (IObject* at = object; at != nullptr; at = at->getParent())
        if (auto* control = static_cast<IPlayerControlObject*>(at->queryInterface(IID_IPlayerControlObject)))
            return control;
    return nullptr;
}

IPlayerControlObject* controlOf(IObject* object) {
    return object != nullptr ? static_cast<IPlayerControlObject*>(object->queryInterface(IID_IPlayerControlObject))
                             : nullptr;
}

// A vector near unit length is kept, a near-zero one becomes zero, any other is made unit length.
Vec3 normalised(Vec3 v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    // Tests the squared length, so a vector that is already unit length needs no square root. For
    // example (3, 0, 4) has the square 25 and becomes (0.6, 0, 0.8).
    if (std::fabs(squared - 1.0f) < kUnitTolerance) return v;
    if (squared < kUnitTolerance) return Vec3(0.0f, 0.0f, 0.0f);
    const float length = std::sqrt(squared);
    return Vec3(v.x / length, v.y / length, v.z / length);
}

// Rounding can carry a dot product of unit vectors just past 1, where acos gives NaN; clamped,
// 1.0000001 yields 0 degrees.
float acosDegrees(float value) { return std::acos(std::clamp(value, -1.0f, 1.0f)) * kRadiansToDegrees; }
float asinDegrees(float value) { return std::asin(std::clamp(value, -1.0f, 1.0f)) * kRadiansToDegrees; }

void setMenuTeam(IObject* object, unsigned char team) {
    if (auto* simple = dynamic_cast<SimpleObject*>(object)) simple->setMenuVisibleForTeam(team);
}

}  // namespace

// ---- Construction and registration ----

ObjectSpawner::ObjectSpawner(const ObjectSpawnerTemplate* objectTemplate)
    : SimpleObject(objectTemplate), mSpawnerTemplate(objectTemplate) {
    // The early returns leave members that can still be used: without a host there are no slots
    // and no team templates, so handleFrameUpdate() has nothing to work on.
    if (objectTemplate == nullptr) return;
    mActive = objectTemplate->getActiveOnStart();
    mTeam = mTeamOnStart = int(objectTemplate->getTeam());
    mObjectsLeftToSpawn = objectTemplate->getNrOfObjectToSpawn();
    mSpawnOffset = objectTemplate->getSpawnOffset();
    mHoldObject = objectTemplate->getHoldObject();
    GameObjectHost* host = serverHost();
    if (host == nullptr) return;
    if (objectTemplateManager != nullptr && !objectTemplate->getEffectOnSpawn().empty())
        mEffectTemplate = objectTemplateManager->getTemplate(objectTemplate->getEffectOnSpawn());
    resetSlots();
    if (objectTemplateManager != nullptr)
        for (const auto& [team, name] : objectTemplate->getTeamTemplates())
            if (const IObjectTemplate* found = objectTemplateManager->getTemplate(name))
                mTeamTemplates.emplace(int(team), found);
    updateFlags(OFHasUpdate | OFHasFrameUpdate, OFIsVisible);
    if (mActive) startTimer();
    if (host->getShowDummy()) {
        streamDebug() << "getShowDummy va true";
        world::setGeometry(this, host->getOSDummyGeometry());
    }
}

ObjectSpawner::~ObjectSpawner() { unregister(); }

void ObjectSpawner::init() {
    SimpleObject::init();
    // The simple object's init shows the object: a spawner stays unseen unless the dummies are.
    GameObjectHost* host = serverHost();
    if (host != nullptr && !host->getShowDummy()) updateFlags(0, OFIsVisible);
    if (objectManager != nullptr) {
        mObjectSpawnerId = uint8_t(objectManager->addObjectSpawner(this));
        mRegistered = true;
    }
}

// Out of both managers' lists; the kept objects wake up.
void ObjectSpawner::unregister() {
    // destroy() and the destructor both come here; the flag keeps the object manager from being
    // asked twice to remove the spawner.
    if (mRegistered && objectManager != nullptr) objectManager->removeObjectSpawner(this);
    mRegistered = false;
    if (mGroupId != -1)
        if (GameObjectHost* host = GameObjectHost::get()) host->removeObjectSpawner(this);
    for (int id : mSlots)
        if (IObject* object = objectWithId(id))
            if (IPhysicsNode* node = object->getPhysicsNode()) node->setIsAwake();
}

void ObjectSpawner::destroy() {
    unregister();
    if (IPlayerControlObject* control = controlUpwards(objectWithId(mLastSpawned)))
        control->setObjectSpawnerHolding(false);
    SimpleObject::destroy();
}

// Forgets the objects in the slots without destroying them: after a reset they live on but no
// longer count against the slot number.
void ObjectSpawner::resetSlots() {
    const size_t slots = mSpawnerTemplate->getMaxNrOfObjectSpawned();
    mSlots.assign(slots, -1);
    mSlotTimesToLive.assign(slots, mSpawnerTemplate->getTimeToLive());
}

// -1 stands for spawning at once: any value not above 0 lets handleFrameUpdate() spawn, and
// setActive() recognises exactly -1 and leaves it alone.
void ObjectSpawner::startTimer() {
    if (mSpawnerTemplate->getSpawnDelayAtStart())
        calcSpawnDelay();
    else
        mSpawnTimer = -1.0f;
}

void ObjectSpawner::reset() {
    if (mSpawnerTemplate == nullptr) return;
    mActive = mSpawnerTemplate->getActiveOnStart();
    mLastSpawned = -1;
    mObjectsLeftToSpawn = mSpawnerTemplate->getNrOfObjectToSpawn();
    mHoldObject = mSpawnerTemplate->getHoldObject();
    mTeam = mTeamOnStart;
    if (!mSlots.empty() || serverHost() != nullptr) resetSlots();
    if (mActive) startTimer();
}

// ---- Settings ----

void ObjectSpawner::calcSpawnDelay() {
    const float players = playerManager != nullptr ? float(playerManager->getNumberOfPlayers()) : 0.0f;
    GameObjectHost* host = GameObjectHost::get();
    const float most = host != nullptr ? float(host->getMaxNrOfPlayers()) : 0.0f;
    // Without a maximum every seat counts as free: the longest delay.
    const float share = most > 0.0f ? players / most : 0.0f;
    // Linear between the two delays. With 30 and 60 and 16 of 64 players the share is 0.25 and the
    // timer becomes 30 + 0.75 * 30 = 52.5.
    const float least = mSpawnerTemplate->getMinSpawnDelay();
    mSpawnTimer = least + (1.0f - share) * (mSpawnerTemplate->getMaxSpawnDelay() - least);
}

void ObjectSpawner::setActive(bool active) {
    mActive = active;
    // Restarts the full delay when switched on or off, unless an immediate spawn is pending.
    if (mSpawnTimer != -1.0f && mSpawnerTemplate != nullptr) calcSpawnDelay();
}

void ObjectSpawner::setTeam(int team) {
    mTeam = team;
    GameObjectHost* host = GameObjectHost::get();
    if (host != nullptr && host->getGameStatus() == kPreGameStatus) {
        mSpawnTimer = -1.0f;
        mTeamOnStart = team;
    }
}

void ObjectSpawner::setOSId(int id) {
    if (id > 0)
        if (GameObjectHost* host = GameObjectHost::get()) host->addObjectSpawner(id, this);
    mGroupId = id;
}

float ObjectSpawner::getUseButtonRadius() const {
    return mSpawnerTemplate != nullptr ? mSpawnerTemplate->getUseButtonRadius() : 0.0f;
}

void ObjectSpawner::playEffectOnObjectSpawner() {
    if (mEffectTemplate == nullptr) return;
    if (GameObjectHost* host = GameObjectHost::get())
        host->playEffect(getAbsolutePosition(), mEffectTemplate, Vec3(0.0f, 1.0f, 0.0f));
}

// ---- The frame update ----

void ObjectSpawner::handleFrameUpdate(float frameTime) {
    // A count that has reached 0 stops the spawner until reset(). A start value of -1 never gets
    // there, as spawnObject() only lowers counts above 0, and so means no limit.
    if (serverHost() == nullptr || !mActive || mObjectsLeftToSpawn == 0 || mSpawnerTemplate == nullptr) return;
    const float radius = mSpawnerTemplate->getRadius();
    bool worked = false;
    // At most one free slot is worked on in a frame, since all slots share one timer; the loop
    // still goes on to check the later filled ones. With slots {-1, 12, -1} the first gets the
    // timer step or the spawn, 12 is checked and the last waits.
    for (int& slot : mSlots) {
        if (slot != -1) {
            // A slot found free here is worked on from the next frame on.
            IObject* object = objectWithId(slot);
            if (object == nullptr || isWreck(object)) slot = -1;
            continue;
        }
        if (worked) continue;
        worked = true;
        IObject* last = objectWithId(mLastSpawned);
        // The delay stands still while the last object is intact and within the radius, so a
        // vehicle parked at the spawner holds up the next one.
        if (mSpawnTimer > 0.0f) {
            if (mLastSpawned != -1 && last == nullptr) mLastSpawned = -1;
            if (last == nullptr || isWreck(last) ||
                distance(last->getAbsolutePosition(), getAbsolutePosition()) > radius)
                mSpawnTimer -= frameTime;
        } else {
            // Clears the last object's wreck off the spot before a new object is put there; a
            // wreck outside the radius is left alone.
            if (last != nullptr && isWreck(last) &&
                distance(last->getAbsolutePosition(), getAbsolutePosition()) < radius)
                if (GameObjectHost* host = GameObjectHost::get()) host->destroyObject(last);
            if (!getHasUseButton() || mButtonPressed) {
                // A failed spawn returns -1, which leaves the slot free, and does not touch the
                // timer, so the next frame can try again.
                const int id = spawnObject();
                slot = id;
                mLastSpawned = id;
            }
        }
    }
    // Comes after the slots, so that an object made in this frame is placed and given the
    // carrier's speed at once.
    if (mHoldObject) holdStep();
    // A press counts for this update only: one that comes while the delay still runs is lost, not
    // saved up.
    mButtonPressed = false;
}

// Turns the matrix into three angles: a from the heading of the forward row, b from its rise, c
// from the tilt of the right row against a level vector. The identity gives (0, 0, 0). Forward
// (-1, 0, 0) with right (0, 0, 1) makes a first 90, then 270 and in the end -90, with b and c at
// 0.
Vec3 ObjectSpawner::spawnRotation(const Mat4& m) {
    const Vec3 right(m[0], m[1], m[2]), up(m[4], m[5], m[6]), forward(m[8], m[9], m[10]);
    const Vec3 v = normalised(Vec3(-forward.z, 0.0f, forward.x));
    float c = 180.0f - acosDegrees(right.x * v.x + right.y * v.y + right.z * v.z);
    if (right.y < 0.0f) c = -c;
    const float b = -asinDegrees(forward.y);
    Vec3 w;
    float a = 0.0f;
    // Near the vertical (0.95 is a pitch of about 72 degrees) the forward row has little level
    // part left to take a heading from, so the up row is used.
    if (std::fabs(forward.y) < 0.95f) {
        w = normalised(Vec3(forward.x, 0.0f, forward.z));
        a = acosDegrees(w.z);
    } else {
        w = normalised(Vec3(up.x, 0.0f, up.z));
        a = acosDegrees(w.z);
        // Looking up, b is negative and the up row leans backwards, so its heading is half a turn
        // off.
        if (b < 0.0f) a += 180.0f;
    }
    if (w.x < 0.0f) a = 360.0f - a;
    if (a > 180.0f)
        a -= 360.0f;
    else if (a < -180.0f)
        a += 360.0f;
    return Vec3(a, b, c);
}

int ObjectSpawner::spawnObject() {
    int result = -1;
    GameObjectHost* host = GameObjectHost::get();
    const auto entry = mTeamTemplates.find(mTeam);
    if (entry != mTeamTemplates.end() && host != nullptr) {
        const Vec3 rotation = spawnRotation(getAbsoluteTransformation());
        const Pos3& at = getAbsolutePosition();
        // The offset is added along the world axes and does not turn with the spawner.
        const Pos3 position(at.x + mSpawnOffset.x, at.y + mSpawnOffset.y, at.z + mSpawnOffset.z);
        if (IObject* made = host->spawnObject(entry->second, position, rotation)) {
            if (mObjectsLeftToSpawn > 0) --mObjectsLeftToSpawn;
            result = int(made->getId());
            calcSpawnDelay();
            if (IPlayerControlObject* control = controlUpwards(made)) {
                control->setObjectSpawnerId(mObjectSpawnerId);
                control->setTimeToLiveUnused(mSpawnerTemplate->getTimeToLive());
                if (mSpawnerTemplate->getTeamOnVehicle()) control->setTeam(mTeam);
                if (mSpawnerTemplate->getHoldObject()) {
                    control->setObjectSpawnerHolding(true);
                    // While held on a carrier, the object's menu follows the carrier's team;
                    // letGo() sets it back to 0.
                    if (IPlayerControlObject* carrier = controlOf(getRootParent(this)))
                        setMenuTeam(made, static_cast<unsigned char>(carrier->getTeam()));
                }
            }
            if (getHasUseButton() && host->isServer()) host->triggerObjectSpawner(mObjectSpawnerId);
        }
    }
    // Set afresh after each attempt, since letting the previous object go has cleared it and the
    // new one may have to be held again.
    mHoldObject = mSpawnerTemplate->getHoldObject();
    return result;
}

// ---- Holding ----

Vec3 ObjectSpawner::carrierSpeed(IObject* held) const {
    IObject* root = getRootParent(this);
    IPhysicsNode* node = root != nullptr ? root->getPhysicsNode() : nullptr;
    // Taken at the held object's position, because on a turning carrier different points move at
    // different speeds.
    return node != nullptr ? node->getTangentSpeed(held->getAbsolutePosition()) : Vec3(0.0f, 0.0f, 0.0f);
}

void ObjectSpawner::holdStep() {
    IObject* held = objectWithId(mLastSpawned);
    if (held == nullptr) return;
    bool hold = true;
    IArmor* armor = nullptr;
    for (IObject* at = held; at != nullptr && armor == nullptr; at = at->getParent()) armor = armorOf(at);
    if (armor != nullptr && armor->isDestroyed()) {
        hold = false;
    } else {
        ICompositeObject* engine = nullptr;
        getEngineFromChildsAndSiblings(static_cast<ICompositeObject*>(held), engine);
        const auto* physics = engine != nullptr ? dynamic_cast<PhysicsEngine*>(engine->getPhysicsNode()) : nullptr;
        // Holding needs a resting engine: 0.05 of the maximum RPM is still held, 0.1 in either
        // direction lets go, and so does an object with no physics engine to ask.
        if (physics == nullptr || std::fabs(physics->getPartOfMaxRPM()) >= 0.1f) {
            hold = false;
        } else {
            // Repeated each frame: the object gets the carrier's speed and is put back in its
            // place, so that its own physics cannot make it drift off.
            const Vec3 speed = carrierSpeed(held);
            if (IPhysicsNode* node = held->getPhysicsNode()) {
                node->reset();
                node->setPositionalSpeed(speed);
            }
            Mat4 placed = getAbsoluteTransformation();
            // Elements 12 to 14 hold the position. The offset is added as in spawnObject(), so the
            // object is held exactly where it was made.
            placed[12] += mSpawnOffset.x;
            placed[13] += mSpawnOffset.y;
            placed[14] += mSpawnOffset.z;
            held->setAbsoluteTransformation(placed);
            if (IPlayerControlObject* carrier = controlOf(getRootParent(this)))
                setMenuTeam(held, static_cast<unsigned char>(carrier->getTeam()));
        }
    }
    if (!hold) {
        mHoldObject = false;
        letGo(held);
    }
}

void ObjectSpawner::letGo(IObject* held) {
    const Vec3 speed = carrierSpeed(held);
    if (IPhysicsNode* node = held->getPhysicsNode()) {
        node->setSleepiness(0);
        node->setPositionalSpeed(speed);
    }
    if (IPlayerControlObject* control = controlUpwards(held)) {
        control->setObjectSpawnerHolding(false);
        setMenuTeam(held, 0);
    }
}

// Each sibling is searched with all that hangs below it before the walk goes down to the child of
// `at`. The caller must pass `engine` as null: after a sibling search, a value already in it would
// be taken for a find and end the walk.
void getEngineFromChildsAndSiblings(ICompositeObject* node, ICompositeObject*& engine) {
    for (ICompositeObject* at = node; at != nullptr; at = at->getChild()) {
        const IObjectTemplate* t = at->getTemplate();
        if (t != nullptr && t->getClassID() == CID_EngineTemplate) {
            engine = at;
            return;
        }
        if (ICompositeObject* sibling = at->getNextSibling()) {
            getEngineFromChildsAndSiblings(sibling, engine);
            if (engine != nullptr) return;
        }
    }
}

// ---- Script form ----

bool ObjectSpawner::makeScript(io::IStream* stream) {
    if (!SimpleObject::makeScript(stream)) return false;
    std::ostringstream out;
    if (mGroupId != -1) out << "Object.setOSId " << mGroupId << "\n";
    // Written as the signed number the command reads.
    if (mTeam != 0) out << "Object.setTeam " << mTeamOnStart << "\n";
    writeScriptText(stream, out.str());
    return true;
}

// ---- The template ----

void* ObjectSpawnerTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_ObjectSpawnerTemplate || classId == CID_SimpleObjectTemplate || classId == CID_ObjectTemplate
               ? this
               : nullptr;
}

IObject* ObjectSpawnerTemplate::createObject() const { return new ObjectSpawner(this); }

// Only a name that passes the word check is stored, because makeScript() writes it as a bare word.
void ObjectSpawnerTemplate::setObjectTemplate(uint32_t team, const std::string& name) {
    if (acceptsScriptWord("ObjectTemplate.setObjectTemplate", name)) mTeamTemplates.emplace(team, name);
}

std::string ObjectSpawnerTemplate::getObjectTemplate() const {
    std::string names;
    for (const auto& [team, name] : mTeamTemplates) names += name + "\n";
    return names;
}

void ObjectSpawnerTemplate::setMaxNrOfObjectSpawned(uint32_t count) {
    // Refused, not cut down to the limit: the earlier count stays. Each slot costs an entry in two
    // lists of a server's spawner.
    if (count > kMaxSlots) {
        formatWarning("ObjectTemplate.maxNrOfObjectSpawned %u refused on %s: at most %u slots", count,
                      getName().c_str(), kMaxSlots);
        return;
    }
    mMaxNrOfObjectSpawned = count;
}

bool ObjectSpawnerTemplate::makeScript(io::IStream* stream) {
    if (!SimpleObjectTemplate::makeScript(stream)) return false;
    std::ostringstream out;
    // The command reads its team as a signed number: a key above 2^31 - 1 (from a negative team) is
    // written as that negative number, which reads back to the same key.
    for (const auto& [team, name] : mTeamTemplates)
        out << "ObjectTemplate.setObjectTemplate " << int32_t(team) << " " << name << "\n";
    // Values equal to the number tested are left out, so these numbers must match what a fresh
    // template starts with; otherwise a setting would be lost on reading back.
    if (mMinSpawnDelay != 30.0f) out << "ObjectTemplate.minSpawnDelay " << mMinSpawnDelay << "\n";
    if (mMaxSpawnDelay != 60.0f) out << "ObjectTemplate.maxSpawnDelay " << mMaxSpawnDelay << "\n";
    if (mSpawnDelayAtStart) out << "ObjectTemplate.spawnDelayAtStart 1\n";
    if (mTimeToLive != 30.0f) out << "ObjectTemplate.TimeToLive " << mTimeToLive << "\n";
    if (mDistance != 100.0f) out << "ObjectTemplate.Distance " << mDistance << "\n";
    // The damage an abandoned vehicle takes a second is written too, so that a saved template keeps it.
    if (mDamageWhenLost != 1.0f) out << "ObjectTemplate.damageWhenLost " << mDamageWhenLost << "\n";
    if (mNrOfObjectToSpawn != -1) out << "ObjectTemplate.nrOfObjectToSpawn " << mNrOfObjectToSpawn << "\n";
    if (mMaxNrOfObjectSpawned != 1) out << "ObjectTemplate.maxNrOfObjectSpawned " << mMaxNrOfObjectSpawned << "\n";
    if (mRadius != 5.0f) out << "ObjectTemplate.radius " << mRadius << "\n";
    if (mUseButtonRadius != 0.0f) out << "ObjectTemplate.useButtonRadius " << mUseButtonRadius << "\n";
    if (mSpawnOffset.x != 0.0f || mSpawnOffset.y != 0.0f || mSpawnOffset.z != 0.0f)
        out << "ObjectTemplate.spawnOffset " << mSpawnOffset.x << "/" << mSpawnOffset.y << "/" << mSpawnOffset.z
            << "\n";
    if (mTeam != 0) out << "ObjectTemplate.team " << mTeam << "\n";
    if (mHoldObject) out << "ObjectTemplate.holdObject 1\n";
    if (mTeamOnVehicle) out << "ObjectTemplate.teamOnVehicle 1\n";
    return writeScriptText(stream, out.str());
}

}  // namespace vosk::zarn::world
