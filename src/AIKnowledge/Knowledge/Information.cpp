// The information records: the own side's live record, another side's aging knowledge and the
// records of no object, with what they share.
#include "AIKnowledge/Knowledge/Information.h"

#include <cmath>
#include <limits>

#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {

float recordsGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

// a / b where a division by 0 counts as 0 for a of 0 and as an infinity of a's sign otherwise.
float quotientOrInfinity(float a, float b) {
    if (b != 0.0f) return a / b;
    if (a == 0.0f) return 0.0f;
    return a > 0.0f ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

}  // namespace

// ---- What every record shares ------------------------------------------------------------------

Information::Information(AIObject* object, int side, uint32_t types, float basicTemp, float time, float allowedTimeDiff)
    : mTypes(types), mAllowedTimeDiff(allowedTimeDiff), mTemperature(basicTemp), mBasicTemperature(basicTemp),
      mTime(time), mObject(object), mSide(side) {}

// The record owns its plug-ins: whatever addPlugIn accepted and removePlugIn has not deleted is
// destroyed here.
Information::~Information() {
    for (InformationPlugIn*& plugIn : mPlugIns) {
        delete plugIn;
        plugIn = nullptr;
    }
}

// Takes ownership only when it returns true; after false the plug-in still belongs to the caller.
// Each type has one slot, so a second plug-in of a type is refused until removePlugIn has freed
// the slot. Dummy records accept none.
bool Information::addPlugIn(InformationPlugIn* plugIn) {
    if (plugIn == nullptr || getInformationSort() == Dummy) return false;
    const int type = plugIn->getType();
    if (type < 0 || type >= IPTNumberOfTypes || mPlugIns[static_cast<size_t>(type)] != nullptr) return false;
    mPlugIns[static_cast<size_t>(type)] = plugIn;
    // The flags mirror the slots, one bit per type: type 3 sets 0x8. Both must change together,
    // here and in removePlugIn.
    mPlugInFlags |= 1u << type;
    return true;
}

// Deletes the plug-in as well as detaching it, so pointers obtained from getPlugIn for this type
// are dangling afterwards.
bool Information::removePlugIn(int type) {
    if (type < 0 || type >= IPTNumberOfTypes || mPlugIns[static_cast<size_t>(type)] == nullptr) return false;
    delete mPlugIns[static_cast<size_t>(type)];
    mPlugIns[static_cast<size_t>(type)] = nullptr;
    mPlugInFlags &= ~(1u << type);
    return true;
}

void Information::refreshPlugIns(float t) {
    // In type order: the physical knowledge is current before the unit reads its health.
    for (InformationPlugIn* plugIn : mPlugIns)
        if (plugIn != nullptr) plugIn->setTime(t);
}

// The clearance is the smaller of the height above the ground and the height above the water. At y
// 12 with an altitude of 2 and a water level of 4 it is min(2, 8) = 2; below either surface it is
// negative.
float Information::clearanceAt(const zarn::Pos3& p) {
    zarn::geom::ITerrain* terrain = zarn::geom::terrainBase;
    if (terrain == nullptr) {
        // Without a terrain the environment's ground (height 0, no water).
        IAIEnvironment* environment = IAIEnvironment::instance;
        if (environment == nullptr) return p.y;
        // The base environment reports its missing water as the lowest float, which makes the
        // second term huge and leaves the altitude to decide.
        return std::min(environment->getAltitude(p), p.y - environment->getWaterLevel(p.x, p.z));
    }
    return std::min(terrain->getAltitude(p), p.y - terrain->getWaterLevel(p.x, p.z));
}

float Information::clearanceAlong(const zarn::Pos3& from, const zarn::Vec3& v, int steps) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const float n = static_cast<float>(steps);
    const zarn::Vec3 step(v.x / n, v.y / n, v.z / n);
    zarn::Pos3 p = from;
    float result = clearanceAt(p);
    p = zarn::Pos3(p.x + step.x, p.y + step.y, p.z + step.z);
    float travelled = length / n;
    // With one step, or a v of length 0, `travelled` is not below the length and the clearance at
    // the start is the whole answer. Written as a negation, the test also returns here when zero
    // steps and a zero length make `travelled` NaN.
    if (!(travelled < length)) return result;
    do {
        p = zarn::Pos3(p.x + step.x, p.y + step.y, p.z + step.z);
        result = std::min(result, clearanceAt(p));
        travelled += length / n;
    } while (travelled < length);
    return result;
}

std::string Information::getName() const {
    if (const InformationDummy* dummy = asDummy()) return dummy->getDummyName();
    return mObject != nullptr ? mObject->getName() : std::string();
}

std::string Information::getAIName() const {
    if (const InformationDummy* dummy = asDummy()) return dummy->getDummyName();
    return mObject != nullptr ? mObject->getAIName() : std::string();
}

std::string Information::getObjectTypeName() const {
    if (const InformationDummy* dummy = asDummy()) return dummy->getDummyName();
    return mObject != nullptr ? mObject->getObjectTypeName() : std::string();
}

bool Information::isPrimary() const { return mObject == nullptr || mObject->isPrimary(); }

// The record does not store its handle; the object looks it up from the record's address.
uint32_t Information::getHandle() const { return mObject != nullptr ? mObject->getHandle(this) : kNoInformation; }

bool Information::getObjectSpawnerHolding() const { return mObject != nullptr && mObject->getObjectSpawnerHolding(); }

// The side selects whose record of the primary object is returned, which need not be the side that
// owns this record.
uint32_t Information::getPrimaryObject(int side) const {
    AIObject* primary = mObject != nullptr ? mObject->getPrimaryObject() : nullptr;
    return primary != nullptr ? primary->getInformation(side) : kNoInformation;
}

uint32_t Information::getObjectSpawner(int side) const {
    AIObject* spawner = mObject != nullptr ? mObject->getObjectSpawner() : nullptr;
    return spawner != nullptr ? spawner->getInformation(side) : kNoInformation;
}

// The iterator carries the walk from call to call, starting with getFirstSecondaryObject. It
// becomes -1 when no object is left, and a negative iterator yields nothing, so a finished walk
// stays finished. Callers should end on the iterator and not on the returned handle.
uint32_t Information::getSecondaryObject(int& iterator, int side) const {
    AIObject* secondary = mObject != nullptr && iterator >= 0 ? mObject->getSecondaryObject(iterator) : nullptr;
    if (secondary == nullptr) {
        iterator = -1;
        return kNoInformation;
    }
    return secondary->getInformation(side);
}

uint32_t Information::getFirstSecondaryObject(int& iterator, int side) const {
    AIObject* secondary = mObject != nullptr ? mObject->getFirstSecondaryObject(iterator) : nullptr;
    if (secondary == nullptr) {
        iterator = -1;
        return kNoInformation;
    }
    return secondary->getInformation(side);
}

// ---- The own side's record ---------------------------------------------------------------------

InformationReal::InformationReal(AIObject* object, uint32_t types, float basicTemp, double time, float allowedTimeDiff)
    : Information(object, object != nullptr ? object->getSide() : 0, types, basicTemp,
                  static_cast<float>(time) - 2.0f * allowedTimeDiff, allowedTimeDiff),
      mObjectSide(object != nullptr ? object->getSide() : 0) {}

// The constructor sets mTime two allowances before the creation time, so a new record already
// counts as stale: created at 10 with an allowance of 0.5 it starts at 9, and 9.5 < 10 refreshes
// the plug-ins at once.
void InformationReal::setTime(float t) {
    if (mTime + mAllowedTimeDiff < t) refreshPlugIns(t);
}

// Reads the world object on every call and keeps the result, so the last position remains
// available when there is no world object. The reference points at the member, which a later call
// overwrites.
const zarn::Pos3& InformationReal::getPosition() {
    if (zarn::world::IObject* world = mObject != nullptr ? mObject->getObject() : nullptr)
        mPosition = world->getAbsolutePosition();
    return mPosition;
}

const zarn::Mat4& InformationReal::getTransformation() {
    if (zarn::world::IObject* world = mObject != nullptr ? mObject->getObject() : nullptr)
        mTransformation = world->getAbsoluteTransformation();
    return mTransformation;
}

zarn::Vec3 InformationReal::getFaceing() {
    const zarn::Mat4& m = getTransformation();
    // Elements 8 to 10 are the matrix's facing row, the same ones dummyFacing fills with (1, 0,
    // 0).
    return zarn::Vec3(m[8], m[9], m[10]);
}

int InformationReal::getSide() const {
    // The side is refreshed from the object even in this const method, and the last value read is
    // kept for when there is no object.
    if (mObject != nullptr) mObjectSide = mObject->getSide();
    return mObjectSide;
}

// ---- Another side's knowledge ------------------------------------------------------------------

InformationKnown::InformationKnown(AIObject* object, uint32_t types, double time, float degeneration, float basicTemp,
                                   float allowedTimeDiff, int ownerSide)
    : Information(object, ownerSide, types, basicTemp, -1.0f, allowedTimeDiff), mSightingTime(static_cast<float>(time)),
      mDegeneration(degeneration), mObjectSide(object != nullptr ? object->getSide() : ownerSide) {}

void InformationKnown::setTime(float t) {
    // Copying the world's state is limited by the allowance: with mTime 10 and an allowance of 2,
    // a call at 11 leaves position and plug-ins as they are, and one at 12.5 renews them.
    if (mTime + mAllowedTimeDiff < t) {
        if (mObject != nullptr) {
            if (zarn::world::IObject* world = mObject->getObject()) {
                mPosition = world->getAbsolutePosition();
                mTransformation = world->getAbsoluteTransformation();
            }
            mObjectSide = mObject->getSide();
        }
        // The plug-ins are refreshed after position, transformation and side, so those that read
        // the record see the new values. The grid comes last for the same reason, and only primary
        // objects are filed in it.
        refreshPlugIns(t);
        mTime = t;
        if (mObject != nullptr && mObject->isPrimary())
            if (IAIEnvironment* environment = IAIEnvironment::instance)
                if (IAIInformationGrid* grid = environment->getInformationGrid(getOwnerSide(), isUnit()))
                    grid->addAndUpdatePosition(mObject->getHandle(this));
    }
    // A sighting counts even when the refresh was skipped, so security recovers at once while the
    // stored position may be up to one allowance old.
    mSightingTime = t;
}

void InformationKnown::setTime() { setTime(recordsGameTime()); }

void InformationKnown::setTime(float t, float security) {
    security = std::clamp(security, 0.0f, 1.0f);
    // A report can only raise what is known: one no more secure than the present knowledge changes
    // nothing.
    if (!(security > getSecurity())) return;
    setTime(t);
    if (security == 0.0f) {
        mSightingTime = 0.0f;
        return;
    }
    // The call above has just made the record current. Setting mTime to -1 makes it stale again,
    // so the backdated call can refresh the plug-ins with the earlier time too, instead of moving
    // only the sighting time. At t 100, security 0.5 and degeneration 4, the sighting is put at
    // 100 - 1 / 2 = 99.5.
    mTime = -1.0f;
    // With no degeneration the sighting lies infinitely far back: no refresh, and no security
    // once any time has passed.
    setTime(t - quotientOrInfinity(1.0f, security * mDegeneration));
}

// Security falls as the curve rises over the sighting's age divided by the degeneration: seen at
// 90 and read at 100 with a degeneration of 40, it is 1 minus the curve at 0.25. With a
// degeneration of 0, an age of 0 counts as 0 instead of giving NaN.
float InformationKnown::getSecurity(float t) const {
    return 1.0f - SCurve::calculate(quotientOrInfinity(t - mSightingTime, mDegeneration));
}

float InformationKnown::getSecurity() const { return getSecurity(recordsGameTime()); }

// ---- Records of no object ----------------------------------------------------------------------

namespace {
// Builds a turned frame that faces along +x with y up, and puts the position into elements 12 to
// 14.
zarn::Mat4 dummyFacing(const zarn::Pos3& position) {
    zarn::Mat4 m = zarn::Mat4::getIdentity();
    m[0] = 0.0f, m[1] = 0.0f, m[2] = 1.0f;
    m[4] = 0.0f, m[5] = 1.0f, m[6] = 0.0f;
    m[8] = 1.0f, m[9] = 0.0f, m[10] = 0.0f;
    m[12] = position.x, m[13] = position.y, m[14] = position.z;
    return m;
}
}  // namespace

// With no object behind it, the record has no handle, counts as primary and keeps the side given
// here.
InformationDummy::InformationDummy(const zarn::Pos3& position, int side, uint32_t types)
    : Information(nullptr, side, types, 0.0f, -1.0f, 0.0f), mPosition(position), mTransformation(dummyFacing(position)),
      mDummySide(side) {}

// The matrix is stored as given and its translation is not taken from `position`, so the caller
// has to pass two that agree.
InformationDummy::InformationDummy(const zarn::Pos3& position, const zarn::Mat4& transformation, int side,
                                   uint32_t types)
    : Information(nullptr, side, types, 0.0f, -1.0f, 0.0f), mPosition(position), mTransformation(transformation),
      mDummySide(side), mName("DummyInformation") {}

}  // namespace vosk::qv::ai
