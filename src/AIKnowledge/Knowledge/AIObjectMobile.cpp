// The mobile capability: the object plug-in that follows the live mover (its physics node, the
// position path finding last accepted, its portal passings) and the information plug-ins of each
// side's record.
#include <cmath>
#include <new>
#include <sstream>
#include <string>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPhysics.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kMobilePath = "AIKnowledge/AIObjectMobile";

// Looked up at each call rather than stored, because the world object or its node may go away
// while the plug-in lives.
const zarn::world::IPhysicsNode* moverNodeOf(const AIObject* owner) {
    zarn::world::IObject* world = owner != nullptr ? owner->getObject() : nullptr;
    return world != nullptr ? world->getPhysicsNode() : nullptr;
}

float moverGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

float lengthOf(const zarn::Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

// ---- The object plug-in ------------------------------------------------------------------------

AIObjectMobile::AIObjectMobile(AIObject* owner, std::shared_ptr<AITemplatePlugIn> templatePlugIn)
    : AIObjectPlugIn(owner, std::move(templatePlugIn)), mPortalCallback(new (std::nothrow) PortalEventCallback(this)) {
    // Without the callback the plug-in still works, but subscribe does nothing and no portal
    // passings arrive.
    if (mPortalCallback == nullptr) zarn::streamError() << "AI::Allocation failed";
}

// The manager holds a plain pointer to the callback, so the subscription has to end here, before
// the members are destroyed.
AIObjectMobile::~AIObjectMobile() { subscribe(false); }

zarn::world::IPortalPassing* AIObjectMobile::portalPassing() const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    return world != nullptr ? static_cast<zarn::world::IPortalPassing*>(world->queryComponent(
                                  zarn::world::IID_IPortalPassing, zarn::world::IID_IPortalPassing))
                            : nullptr;
}

// Asking for the state already in force does nothing, so init may run again and the destructor may
// call this without a subscription.
void AIObjectMobile::subscribe(bool on) {
    zarn::world::IPortalManager* manager = zarn::world::portalManager;
    if (manager == nullptr || mPortalCallback == nullptr || on == mSubscribed) return;
    // The manager finds the object by its address only, so letting go needs nothing of the world
    // object, which may be on its way out.
    zarn::world::IObject* world = mOwner->getObject();
    // Counts from PETEnter to PETExit, so these must stay in this order, and any event type placed
    // between them would be subscribed too.
    for (int type = zarn::world::PETEnter; type <= zarn::world::PETExit; ++type) {
        const auto event = static_cast<zarn::world::PortalEventType>(type);
        if (on)
            manager->subscribePortalPassingObjectEvents(event, world, mPortalCallback.get());
        else
            manager->unSubscribePortalPassingObjectEvents(event, world, mPortalCallback.get());
    }
    mSubscribed = on;
}

bool AIObjectMobile::acceptsPosition(const zarn::Pos3& position) const {
    // Without the service, and for a vehicle the level has no maps for (or none at all, reported
    // when the plug-in was made), the mover is held nowhere: as on a level without maps, every
    // position passes.
    const IAIPathfinding* pathfinding = IAIPathfinding::instance;
    // The vehicle number is checked against the range before isVehicleUsed is asked with it.
    const int vehicle = getVehicleNumber();
    if (pathfinding == nullptr || vehicle < 0 || vehicle >= pathfinding->getNVehicles() ||
        !pathfinding->isVehicleUsed(vehicle))
        return true;
    // The maps are flat: x and z are passed and the height y is dropped, so (10, 50, 20) is looked
    // up as (10, 20).
    return pathfinding->isValidPosition(vehicle, zarn::Pos2(position.x, position.z));
}

// Needs an owner, as the position is read from it without a check. Subscription depends on the
// portal component; a missing physics node is reported, but the rest still runs.
void AIObjectMobile::init() {
    if (portalPassing() != nullptr) subscribe(true);
    if (moverNodeOf(mOwner) == nullptr)
        reportAIAssertion(kMobilePath, 70, "physicsNode",
                          "Mobile plugin can only be used on object with IPhysicsNode component");
    const zarn::Pos3 position = mOwner->getPosition();
    // Stored even if path finding refuses it. The flag on the next line tells whether it counts,
    // and getValidPosition hands nothing out while it is false.
    mLastValidPosition = position;
    mHasValidPosition = acceptsPosition(position);
    if (mHasValidPosition) return;
    std::ostringstream line;
    line << mOwner->getName() << "(" << mOwner->getAIName() << ")"
         << " is spawn on a invalid pathfinding position " << position.x << "/" << position.y << "/" << position.z;
    // The assertion is raised only with path finding present and its debug level above or below 0;
    // the debug line is written in either case.
    if (IAIPathfinding::instance != nullptr && IAIPathfinding::instance->getDebugLevel() != 0)
        reportAIAssertion(kMobilePath, 84, "IAIPathfinding::getInstance()->getDebugLevel() == 0", line.str().c_str());
    zarn::streamDebug() << line.str();
}

// A refused position leaves the last accepted one in place. After a move from an accepted A to a
// refused B, getValidPosition still gives A.
void AIObjectMobile::positionChanged() {
    const zarn::Pos3 position = mOwner->getPosition();
    if (!acceptsPosition(position)) return;
    mLastValidPosition = position;
    mHasValidPosition = true;
}

// On false the output is left untouched, so the caller must test the result before using it.
bool AIObjectMobile::getValidPosition(zarn::Pos3& out) const {
    if (!mHasValidPosition) return false;
    out = mLastValidPosition;
    return true;
}

// A mover without a node, or one whose object is gone, counts as standing still.
zarn::Vec3 AIObjectMobile::getSpeed() const {
    const zarn::world::IPhysicsNode* node = moverNodeOf(mOwner);
    return node != nullptr ? node->getPositionalSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

zarn::Vec3 AIObjectMobile::getRotationalSpeed() const {
    const zarn::world::IPhysicsNode* node = moverNodeOf(mOwner);
    return node != nullptr ? node->getRotationalSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

float AIObjectMobile::getSpeedMagnitude() const { return lengthOf(getSpeed()); }

float AIObjectMobile::getSoundSphereRadius() const {
    const zarn::world::IPhysicsNode* node = moverNodeOf(mOwner);
    if (node == nullptr) return getSoundSphereRadiusMin();
    const float s = lengthOf(node->getPositionalSpeed());
    const float v = getMaxSpeed();
    // Below top speed the radius runs evenly from minimum to maximum: speed 5 of 20 with radii 10
    // and 100 gives 0.25 * 100 + 0.75 * 10 = 32.5. At or above top speed it is the maximum. As s
    // is not negative, v > s also rules out dividing by zero. A NaN speed takes this branch and
    // comes out as NaN.
    if (v > s || std::isnan(s) || std::isnan(v)) {
        const float r = s / v;
        return r * getSoundSphereRadiusMax() + (1.0f - r) * getSoundSphereRadiusMin();
    }
    return getSoundSphereRadiusMax();
}

// Null covers several cases: no portal component, no sector at present, or a sector without an AI
// object.
AIObject* AIObjectMobile::getSector() const {
    zarn::world::IPortalPassing* passing = portalPassing();
    zarn::world::IObject* sector = passing != nullptr ? passing->getSector() : nullptr;
    return sector != nullptr ? cachedCast<AIObject>(sector->getAIObject()) : nullptr;
}

void AIObjectMobile::PortalEventCallback::handleEvent(zarn::world::PortalEvent* event) {
    const int type = event != nullptr ? static_cast<int>(event->getType()) : -1;
    // Entering stores the portal's id and leaving sets -1 whichever portal it was, so the value is
    // an id only between the two events. A null event has type -1 and is logged as unwanted,
    // provided no event type has that value.
    if (type == zarn::world::PETEnter)
        mOwner->mLastPassedPortal = static_cast<int>(event->getPortalId());
    else if (type == zarn::world::PETExit)
        mOwner->mLastPassedPortal = -1;
    else
        zarn::streamError() << "Unwanted event sent to callback";
}

InformationPlugIn* AIObjectMobile::createInformationPlugIn(Information* information, bool real) {
    // Both kinds receive the template, so speed limits, radii and the like can still be answered
    // when the live object is gone.
    InformationPlugIn* made =
        real ? static_cast<InformationPlugIn*>(new (std::nothrow) IPIMobileReal(information, mTemplate))
             : new (std::nothrow) IPIMobileKnown(information, mTemplate);
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

// ---- The information plug-ins ------------------------------------------------------------------

void IPIMobile::setTime() { setTime(moverGameTime()); }

// The cast is unchecked and relies on the plug-in under AOKMobile being an AIObjectMobile. Null
// means the object or its plug-in is gone, and the callers each have their own fallback.
AIObjectMobile* IPIMobile::objectPlugIn() const {
    AIObject* object = mInformation->getAIObject();
    return object != nullptr ? static_cast<AIObjectMobile*>(object->getPlugIn(AOKMobile)) : nullptr;
}

const AITemplateMobile* IPIMobile::mobileTemplate() const { return cachedCast<const AITemplateMobile>(mSource.get()); }

zarn::Vec3 IPIMobile::getSpeed() const {
    const AIObjectMobile* mobile = objectPlugIn();
    return mobile != nullptr ? mobile->getSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

zarn::Vec3 IPIMobile::getRotationalSpeed() const {
    const AIObjectMobile* mobile = objectPlugIn();
    return mobile != nullptr ? mobile->getRotationalSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

// Goes through getSpeed, so a missing object gives 0.
float IPIMobile::getSpeedMagnitude() const { return lengthOf(getSpeed()); }

bool IPIMobile::getValidPosition(zarn::Pos3& position) const {
    const AIObjectMobile* mobile = objectPlugIn();
    return mobile != nullptr && mobile->getValidPosition(position);
}

// With the object gone, the minimum radius is still answered from the template.
float IPIMobile::getSoundSphereRadius() const {
    const AIObjectMobile* mobile = objectPlugIn();
    return mobile != nullptr ? mobile->getSoundSphereRadius() : getSoundSphereRadiusMin();
}

void IPIMobile::getPositionEstimate(zarn::Pos3& out) const { out = mInformation->getPosition(); }

// Extends the position in a straight line from now. At game time 100, asking for 102 with a speed
// of 3 along x adds 6 to x; a time in the past gives a negative step and goes backward.
void IPIMobile::getPositionEstimate(float time, zarn::Pos3& out) const {
    const float ahead = time - moverGameTime();
    const zarn::Vec3 speed = getSpeed();
    out = mInformation->getPosition();
    out = zarn::Pos3(out.x + speed.x * ahead, out.y + speed.y * ahead, out.z + speed.z * ahead);
}

// Resolved from the live object at each call; kNoInformation stands for no object, no plug-in or
// no sector.
uint32_t IPIMobile::liveSector() const {
    const AIObjectMobile* mobile = objectPlugIn();
    AIObject* sector = mobile != nullptr ? mobile->getSector() : nullptr;
    // The side that holds the record reads the handle: a known record names the sector as its
    // side knows it, never the sector's own side's live record.
    return sector != nullptr ? sector->getInformation(mInformation->getKnowingSide()) : kNoInformation;
}

uint32_t IPIMobile::getSector() const { return liveSector(); }

int IPIMobile::getLastPassedPortal() const {
    const AIObjectMobile* mobile = objectPlugIn();
    return mobile != nullptr ? mobile->getLastPassedPortal() : -1;
}

// The template getters from here on answer with a fixed value if there is no template of the right
// class; -1 is a number that no vehicle has.
int IPIMobile::getVehicleNumber() const {
    const AITemplateMobile* mobile = mobileTemplate();
    return mobile != nullptr ? mobile->vehicleNumber : -1;
}

float IPIMobile::getMaxSpeed() const {
    const AITemplateMobile* mobile = mobileTemplate();
    return mobile != nullptr ? mobile->maxSpeed : 0.0f;
}

// Without a template the radii are 100 and 10, so the minimum stays below the maximum. The hearing
// probabilities likewise fall back to 0.1 and 0.01.
float IPIMobile::getSoundSphereRadiusMax() const {
    const AITemplateMobile* mobile = mobileTemplate();
    return mobile != nullptr ? mobile->soundSphereRadiusMax : 100.0f;
}

float IPIMobile::getSoundSphereRadiusMin() const {
    const AITemplateMobile* mobile = mobileTemplate();
    return mobile != nullptr ? mobile->soundSphereRadiusMin : 10.0f;
}

float IPIMobile::getHearingProbabilityMin() const {
    const AITemplateMobile* mobile = mobileTemplate();
    return mobile != nullptr ? mobile->hearingProbabilityMin : 0.01f;
}

float IPIMobile::getHearingProbabilityMax() const {
    const AITemplateMobile* mobile = mobileTemplate();
    return mobile != nullptr ? mobile->hearingProbabilityMax : 0.1f;
}

float IPIMobile::getCoverSearchRadius() const {
    const AITemplateMobile* mobile = mobileTemplate();
    return mobile != nullptr ? mobile->coverSearchRadius : 0.0f;
}

bool IPIMobile::isTurnable() const {
    const AITemplateMobile* mobile = mobileTemplate();
    return mobile != nullptr && mobile->isTurnable();
}

// A known record does not follow the object between calls: it takes over speed, sector, portal and
// valid position here and answers from these copies.
void IPIMobileKnown::setTime(float time) {
    InformationPlugIn::setTime(time);
    // Set before the object is looked up, so the refresh time moves on even when the object is
    // gone and the old values stay.
    mRefreshTime = time;
    // An object that is gone keeps what was last seen of it.
    const AIObjectMobile* mobile = objectPlugIn();
    if (mobile == nullptr) return;
    mSpeed = mobile->getSpeed();
    mRotationalSpeed = mobile->getRotationalSpeed();
    // Stored as the handle that the knowing side has for the sector at this moment.
    mSector = liveSector();
    mLastPassedPortal = mobile->getLastPassedPortal();
    // If the mover has no valid position, mValidPosition keeps its former value, but the flag
    // turns false and stops the getter from giving it out.
    mHasValidPosition = mobile->getValidPosition(mValidPosition);
}

float IPIMobileKnown::getSpeedMagnitude() const { return lengthOf(mSpeed); }

bool IPIMobileKnown::getValidPosition(zarn::Pos3& position) const {
    if (mHasValidPosition) position = mValidPosition;
    return mHasValidPosition;
}

// Without a time, a known record estimates up to the present, whereas the base class returns the
// record's position as it stands.
void IPIMobileKnown::getPositionEstimate(zarn::Pos3& out) const { getPositionEstimate(moverGameTime(), out); }

void IPIMobileKnown::getPositionEstimate(float time, zarn::Pos3& out) const {
    // The step counts from the last refresh and shrinks with the record's security at that time.
    // Security 0.5, 4 seconds since the refresh and a speed of 2 along x move the estimate by 4
    // instead of 8; at security 0 it stays at the recorded position.
    const float ahead = mInformation->getSecurity(time) * (time - mRefreshTime);
    out = mInformation->getPosition();
    out = zarn::Pos3(out.x + ahead * mSpeed.x, out.y + ahead * mSpeed.y, out.z + ahead * mSpeed.z);
}

float IPIMobileDummy::getSpeedMagnitude() const { return lengthOf(mSpeed); }

// Gives the record's position without any extension, even when a speed is set.
void IPIMobileDummy::getPositionEstimate(zarn::Pos3& out) const { out = mInformation->getPosition(); }

void IPIMobileDummy::getPositionEstimate(float time, zarn::Pos3& out) const {
    // Uses the speed held in this plug-in and counts from the present, not from a refresh time,
    // with no weighting by security. Asking for the current time therefore gives the recorded
    // position itself.
    const float ahead = time - moverGameTime();
    out = mInformation->getPosition();
    out = zarn::Pos3(out.x + mSpeed.x * ahead, out.y + mSpeed.y * ahead, out.z + mSpeed.z * ahead);
}

}  // namespace vosk::qv::ai
