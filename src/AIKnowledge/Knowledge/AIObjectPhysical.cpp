// The physical capability: the template learnt from its first object, the object plug-in that
// reads the live body, and the information plug-ins of each side's record.
#include "AIKnowledge/Knowledge/AIObjectPhysical.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVMaterialSystem/IArmor.h"

namespace vosk::qv::ai {

namespace {

// Answers what an AI object is as a body: its health, size, mass, sleep state and contact with the
// ground. A template learns its fixed figures once, from the first object initialised with it, and
// the object plug-in reads the rest from the world object on demand. The information plug-ins
// reach that object plug-in through the record they describe, so they cope with an object that is
// gone and with a template that has learnt nothing yet. The real kind refreshes its modifier
// whenever it is asked, while the known kind keeps what it saw at its last setTime.
constexpr const char* kPhysicalPath = "AIKnowledge/AIObjectPhysical";

zarn::world::IObject* worldOfPlugIn(const AIObject* owner) { return owner != nullptr ? owner->getObject() : nullptr; }

zarn::world::IPhysicsNode* physicsNodeOf(const AIObject* owner) {
    zarn::world::IObject* world = worldOfPlugIn(owner);
    return world != nullptr ? world->getPhysicsNode() : nullptr;
}

// Null stands for both no world object and no armour. Callers choose their own fallback: 0 for
// current hit points, 1000000 for the maximum.
const zarn::world::IArmor* armourOf(zarn::world::IObject* world) {
    return world != nullptr ? static_cast<const zarn::world::IArmor*>(
                                  world->queryComponent(zarn::world::IID_IArmor, zarn::world::IID_IArmor))
                            : nullptr;
}

std::string templateNameOf(zarn::world::IObject* world) {
    const zarn::world::IObjectTemplate* t = world != nullptr ? world->getTemplate() : nullptr;
    return t != nullptr ? t->getName() : std::string();
}

// A static, so that functions returning a reference have something lasting to refer to. It is a
// box of no size at the origin.
const zarn::LocalBoundingBox& noBox() {
    static const zarn::LocalBoundingBox none(zarn::Vec3(0.0f, 0.0f, 0.0f), zarn::Vec3(0.0f, 0.0f, 0.0f));
    return none;
}

// Sides from -1 to 3 have their centre at (-1 + 3) * 0.5 = 1.
zarn::Vec3 centreOf(const zarn::LocalBoundingBox& box) {
    return zarn::Vec3((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f);
}

// The radius of the sphere around the box's centre that passes through its corners. Sides of 2, 3
// and 6 give 0.5 * sqrt(4 + 9 + 36) = 3.5.
float halfDiagonalOf(const zarn::LocalBoundingBox& box) {
    const zarn::Vec3 d = box.max - box.min;
    return 0.5f * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float physicalGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

}  // namespace

// ---- The template ------------------------------------------------------------------------------

AITemplatePhysical::AITemplatePhysical(float maxHealth, float mass, float volume, float bestArmour, int type)
    : strengthType(type), mMaxHealth(maxHealth), mMass(mass), mVolume(volume), mBestArmour(bestArmour) {}

// Runs its body once per template, so later objects of the same template share the first one's
// figures. The strength type and best armour given to the constructor are not touched. An object
// without a physics node leaves the mass as the constructor set it, after a warning.
void AITemplatePhysical::initFromObject(AIObject* object) {
    if (mInitiatedFromObject) return;
    zarn::world::IObject* world = worldOfPlugIn(object);
    const zarn::world::IArmor* armour = armourOf(world);
    // A new object's armour is whole: its hit points are its maximum.
    mMaxHealth = armour != nullptr ? armour->getMaxHitPoints() : 1000000.0f;
    if (const zarn::world::IPhysicsNode* node = world != nullptr ? world->getPhysicsNode() : nullptr)
        mMass = node->getMass();
    else
        zarn::streamWarning() << "IPhysicsNode not available for object of template: " << templateNameOf(world);
    // Volume and radius need a geometry. Without one they keep the values they had, while health
    // and mass above have already been learnt.
    zarn::geom::IGeometry* geometry = world != nullptr ? IAIEnvironment::firstGeometry(world) : nullptr;
    if (geometry == nullptr) {
        const std::string name =
            object != nullptr && object->getTemplate() != nullptr ? object->getAIName() : std::string();
        reportAIAssertion("AIKnowledge/AITemplatePhysical", 53, "pGeometry != __null",
                          noValidGeometryText(name).c_str());
        // Set on this path too: the template counts as learnt from here on, and init does not come
        // back here for its next object.
        mInitiatedFromObject = true;
        return;
    }
    const zarn::LocalBoundingBox& box = geometry->getBoundingBox();
    // The volume of the enclosing box, not of the shape inside it: sides of 2, 3 and 4 give 24.
    mVolume = (box.max.x - box.min.x) * (box.max.y - box.min.y) * (box.max.z - box.min.z);
    mRadius = geometry->getRadius();
    mInitiatedFromObject = true;
}

// ---- The object plug-in ------------------------------------------------------------------------

AIObjectPhysical::~AIObjectPhysical() {
    // Only a body this plug-in holds asleep is looked at: an AI object may outlive its world object
    // elsewhere than in the world object's own destruction, which releases the AI first.
    if (!mHeldAsleep) return;
    const zarn::world::IPhysicsNode* node = physicsNodeOf(mOwner);
    // A node that was found implies an owner, so the owner can be used here. Passing the owner's
    // own side gets past the side test in enablePhysics. A body that something else has woken in
    // the meantime is left alone.
    if (node != nullptr && node->isSleeping()) enablePhysics(mOwner->getSide());
}

// A real record gets the plug-in that works from the live body, a known record the one that stores
// what was last seen. The plug-in belongs to the caller, and null comes back after the error is
// logged.
InformationPlugIn* AIObjectPhysical::createInformationPlugIn(Information* information, bool real) {
    InformationPlugIn* made =
        real ? static_cast<InformationPlugIn*>(new (std::nothrow) IPIPhysicalReal(information, mTemplate))
             : new (std::nothrow) IPIPhysicalKnown(information, mTemplate);
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

// The template is filled by the first object only, but the geometry test below runs for each
// object. A first object without a geometry is therefore reported twice, once for the template and
// once for itself.
void AIObjectPhysical::init() {
    if (!source().isInitiatedFromObject()) source().initFromObject(mOwner);
    zarn::world::IObject* world = worldOfPlugIn(mOwner);
    if (world != nullptr && IAIEnvironment::firstGeometry(world) == nullptr) {
        const std::string text = templateNameOf(world) + " does not have a geometry.";
        reportAIAssertion(kPhysicalPath, 46, "IAIEnvironment::getInstance()->getFirstGeometry(mpObject->getObject())",
                          text.c_str());
    }
}

float AIObjectPhysical::getHealth() const {
    const zarn::world::IArmor* armour = armourOf(worldOfPlugIn(mOwner));
    return armour != nullptr ? armour->getHitPoints() : 0.0f;
}

float AIObjectPhysical::getCriticalDamage() const {
    const zarn::world::IArmor* armour = armourOf(worldOfPlugIn(mOwner));
    // A negative level counts as no critical level, so getCriticalHealth never turns negative
    // through it.
    return armour != nullptr ? std::max(0.0f, armour->getCriticalDamage()) : 0.0f;
}

// The reference leads to the shared empty box, to the geometry's own box or to mRadiusBox,
// depending on the object. A caller that needs the corners for longer should copy them.
const zarn::LocalBoundingBox& AIObjectPhysical::getLocalBoundingBox() const {
    zarn::world::IObject* world = worldOfPlugIn(mOwner);
    if (world == nullptr) return noBox();
    if (zarn::geom::IGeometry* geometry = IAIEnvironment::firstGeometry(world)) return geometry->getBoundingBox();
    // An object without any geometry (reported at init) is taken as the cube of its bounding radius.
    const float r = world->getBoundingRadius();
    // Built again at each call, so it follows the present bounding radius. A radius of 2 gives a
    // cube from -2 to 2 on each axis. The member is mutable because a const getter fills it.
    mRadiusBox = zarn::LocalBoundingBox(zarn::Vec3(-r, -r, -r), zarn::Vec3(r, r, r));
    return mRadiusBox;
}

bool AIObjectPhysical::getLocalBoundingBox(zarn::Vec3& minimum, zarn::Vec3& maximum) const {
    // Tested first because the other overload answers a missing world object with an empty box,
    // which a caller could not tell from a real one.
    if (worldOfPlugIn(mOwner) == nullptr) return false;
    const zarn::LocalBoundingBox& box = getLocalBoundingBox();
    minimum = box.min;
    maximum = box.max;
    return true;
}

zarn::Vec3 AIObjectPhysical::getSphereLocalOffset() const { return centreOf(getLocalBoundingBox()); }

const zarn::world::IObject* AIObjectPhysical::sphereOnly() const {
    zarn::world::IObject* world = worldOfPlugIn(mOwner);
    return world != nullptr && IAIEnvironment::firstGeometry(world) == nullptr ? world : nullptr;
}

float AIObjectPhysical::getSmallestRadius() const {
    // A bare sphere answers with its bounding radius itself. Half the diagonal of its cube would
    // be too large: about 3.46 for a radius of 2.
    if (const zarn::world::IObject* sphere = sphereOnly()) return sphere->getBoundingRadius();
    return halfDiagonalOf(getLocalBoundingBox());
}

// Puts the local box through the given transformation. The result is null when the allocation
// fails, so callers test it, as IPIPhysical::getBoundingBox does.
std::unique_ptr<zarn::BoundingBox> AIObjectPhysical::getBoundingBox(const zarn::Mat4& transformation) const {
    std::unique_ptr<zarn::BoundingBox> box(new (std::nothrow) zarn::BoundingBox);
    if (box == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return box;
    }
    box->initWithLocalBoundingBox(getLocalBoundingBox());
    box->transform(transformation);
    return box;
}

std::unique_ptr<zarn::BoundingBox> AIObjectPhysical::getCurrentBoundingBox() const {
    zarn::world::IObject* world = worldOfPlugIn(mOwner);
    return getBoundingBox(world != nullptr ? world->getAbsoluteTransformation() : zarn::Mat4::getIdentity());
}

int AIObjectPhysical::getMaterial() const {
    const auto* simple = cachedCast<const zarn::world::SimpleObject>(worldOfPlugIn(mOwner));
    return simple != nullptr ? simple->getMaterial() : 0;
}

// Covers the footprint with circles for flat distance tests. It adds to the vector without
// clearing it, so a caller that reuses one empties it first. The returned value serves as the
// circles' radius, whether a row or a single circle was added.
float AIObjectPhysical::getSubSpheres2d(std::vector<zarn::Pos2>& centres) const {
    if (const zarn::world::IObject* sphere = sphereOnly()) {
        centres.emplace_back(0.0f, 0.0f);
        return sphere->getBoundingRadius();
    }
    const zarn::LocalBoundingBox& box = getLocalBoundingBox();
    const float dx = box.max.x - box.min.x;
    const float dz = box.max.z - box.min.z;
    // The test for a zero side keeps the division below defined. A footprint without width falls
    // through to the single circle.
    if (dz > dx && dx != 0.0f) {
        // A box 2 wide and 7 long gives 7 / 2 = 3 circles, and the step becomes 7 / 4 = 1.75.
        // Their centres lie 1.75, 3.5 and 5.25 from the near end, half way across the width.
        const int n = static_cast<int>(dz / dx);
        if (n > 1) {
            // Dividing by n + 1 leaves one step free at both ends, so circles with the step as
            // radius reach exactly to the ends of the box.
            const float step = dz / static_cast<float>(n + 1);
            for (int i = 1; i <= n; ++i)
                centres.emplace_back(box.min.x + dx * 0.5f, box.min.z + static_cast<float>(i) * step);
            return step;
        }
    } else if (dx > dz && dz != 0.0f) {
        // The same row, laid along x when that is the longer side.
        const int n = static_cast<int>(dx / dz);
        if (n > 1) {
            const float step = dx / static_cast<float>(n + 1);
            for (int i = 1; i <= n; ++i)
                centres.emplace_back(box.min.x + static_cast<float>(i) * step, box.min.z + dz * 0.5f);
            return step;
        }
    }
    // Reached by a square footprint, by one whose sides have a ratio below 2 (1.9 is cut to 1) and
    // by one with a side of zero.
    const zarn::Vec3 centre = centreOf(box);
    centres.emplace_back(centre.x, centre.z);
    return getSmallestRadius();
}

bool AIObjectPhysical::hasPhysicsEnabled() const {
    const zarn::world::IPhysicsNode* node = physicsNodeOf(mOwner);
    return node != nullptr && !node->isSleeping();
}

void AIObjectPhysical::enablePhysics(int side) {
    zarn::world::IPhysicsNode* node = physicsNodeOf(mOwner);
    // The node is tested first: a node implies an owner, so getSide is reached only with one. A
    // call from another side changes nothing, and mHeldAsleep stays as it was.
    if (node == nullptr || mOwner->getSide() != side) return;
    node->setIsAwake();
    // The destructor has nothing left to undo once the body is awake.
    mHeldAsleep = false;
}

bool AIObjectPhysical::disablePhysics(int side) {
    zarn::world::IPhysicsNode* node = physicsNodeOf(mOwner);
    if (node == nullptr || mOwner->getSide() != side) return false;
    node->setSleepiness(-1);
    // Remembers who put the body to sleep. The destructor wakes it only while this is set, so a
    // body that fell asleep by itself is not disturbed.
    mHeldAsleep = true;
    return true;
}

// Running physics is asked first, and only that branch passes `normal` on. On the other path the
// caller's vector stays as it was.
bool AIObjectPhysical::isTouchingLand(zarn::Vec3& normal) const {
    if (hasPhysicsEnabled()) {
        // hasPhysicsEnabled is true only with a node, and a node is found only through a world
        // object, so the pointer needs no test.
        const zarn::world::IResponsePhysics* response = worldOfPlugIn(mOwner)->getResponsePhysics();
        return response != nullptr && response->getIsIntersectingTerrain(normal);
    }
    const auto* mobile = mOwner != nullptr ? static_cast<const AIObjectMobile*>(mOwner->getPlugIn(AOKMobile)) : nullptr;
    if (mobile == nullptr) return true;
    // Without path finding there is nothing to refuse the position, and the answer is false.
    return IAIPathfinding::instance != nullptr && !mobile->acceptsPosition(mOwner->getPosition());
}

// ---- The information plug-ins ------------------------------------------------------------------

void IPIPhysical::setTime() { setTime(physicalGameTime()); }

// The way from a record to the live body. described() can lead to another record than the one
// holding this plug-in: a part's physical plug-in is pointed at its primary's record, so the
// answers are then the primary's. Null once the AI object is gone.
AIObjectPhysical* IPIPhysical::objectPlugIn() const {
    AIObject* object = described()->getAIObject();
    return object != nullptr ? static_cast<AIObjectPhysical*>(object->getPlugIn(AOKPhysical)) : nullptr;
}

const AITemplatePhysical* IPIPhysical::physicalTemplate() const {
    return cachedCast<const AITemplatePhysical>(mSource.get());
}

zarn::world::IObject* IPIPhysical::describedWorld() const {
    AIObject* object = described()->getAIObject();
    return object != nullptr ? object->getObject() : nullptr;
}

// Decides between the template and the described object itself for maximum health, radius and
// mass. Until the template has learnt, it still holds its constructor's values.
bool IPIPhysical::learnt() const {
    const AITemplatePhysical* t = physicalTemplate();
    return t != nullptr && t->isInitiatedFromObject();
}

// Maps the curve's value onto a half that is always there and a half that is earned: 0 gives 0.5,
// 0.4 gives 0.7 and 1 gives 1.
float IPIPhysical::modifierOf(float health) { return 0.5f + 0.5f * SCurve::calculate(health); }

// Health as a fraction of the maximum: 30 of 120 hit points give 0.25. It is 0 when the object is
// gone.
float IPIPhysical::liveHealth() const {
    const AIObjectPhysical* physical = objectPlugIn();
    const float max = getMaxHealth();
    // An object whose armour started empty has nothing to be a fraction of.
    if (physical == nullptr || !(max > 0.0f)) return 0.0f;
    return physical->getHealth() / max;
}

// On the same scale as liveHealth, so the two can be compared: a level of 20 with a maximum of 100
// gives 0.2. A level above the maximum is cut to 1.
float IPIPhysical::getCriticalHealth() const {
    const AIObjectPhysical* physical = objectPlugIn();
    const float max = getMaxHealth();
    if (physical == nullptr || !(max > 0.0f)) return 0.0f;
    return std::min(1.0f, physical->getCriticalDamage() / max);
}

float IPIPhysical::getMaxHealth() const {
    if (learnt()) return physicalTemplate()->getMaxHealth();
    // Until an object of the template is initialised, the described object's own armour.
    zarn::world::IObject* world = describedWorld();
    // A maximum of 0 makes liveHealth and getCriticalHealth answer 0 without dividing.
    if (world == nullptr) return 0.0f;
    const zarn::world::IArmor* armour = armourOf(world);
    return armour != nullptr ? armour->getMaxHitPoints() : 1000000.0f;
}

zarn::BoundingBox IPIPhysical::getBoundingBox() const {
    const AIObjectPhysical* physical = objectPlugIn();
    std::unique_ptr<zarn::BoundingBox> box = physical != nullptr ? physical->getCurrentBoundingBox() : nullptr;
    // Hands out a copy, since the box itself is freed on return. A failed allocation ends in the
    // same empty box as a missing object.
    if (box != nullptr) return *box;
    zarn::BoundingBox none;
    none.initWithLocalBoundingBox(noBox());
    return none;
}

// Returned by value because the object plug-in may answer with a reference to its own mRadiusBox,
// which a later call fills again.
zarn::LocalBoundingBox IPIPhysical::getLocalBoundingBox() const {
    const AIObjectPhysical* physical = objectPlugIn();
    return physical != nullptr ? physical->getLocalBoundingBox() : noBox();
}

bool IPIPhysical::getLocalBoundingBox(zarn::Vec3& minimum, zarn::Vec3& maximum) const {
    const AIObjectPhysical* physical = objectPlugIn();
    return physical != nullptr && physical->getLocalBoundingBox(minimum, maximum);
}

// The template's radius is that of the first object's geometry. Before that is known, the
// described object's bounding radius stands in for it.
float IPIPhysical::getRadius() const {
    if (learnt()) return physicalTemplate()->getRadius();
    zarn::world::IObject* world = describedWorld();
    return world != nullptr ? world->getBoundingRadius() : 0.0f;
}

zarn::Vec3 IPIPhysical::getSphereLocalOffset() const {
    const AIObjectPhysical* physical = objectPlugIn();
    return physical != nullptr ? physical->getSphereLocalOffset() : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

float IPIPhysical::getSmallestRadius() const {
    const AIObjectPhysical* physical = objectPlugIn();
    return physical != nullptr ? physical->getSmallestRadius() : 0.0f;
}

float IPIPhysical::getSubSpheres2d(std::vector<zarn::Pos2>& centres) const {
    const AIObjectPhysical* physical = objectPlugIn();
    return physical != nullptr ? physical->getSubSpheres2d(centres) : 0.0f;
}

float IPIPhysical::getBestArmour() const {
    // A template given no best armour: the armour of every place (1) is the best there is, so that
    // the quotient of an armour and the best one stays a number.
    const AITemplatePhysical* t = physicalTemplate();
    return t != nullptr && t->getBestArmour() != 0.0f ? t->getBestArmour() : 1.0f;
}

int IPIPhysical::getStrengthType() const {
    const AITemplatePhysical* t = physicalTemplate();
    return t != nullptr ? t->getStrType() : CSTInfantry;
}

// Does not wait for the template to learn: until then it is the volume the constructor was given.
float IPIPhysical::getVolume() const {
    const AITemplatePhysical* t = physicalTemplate();
    return t != nullptr ? t->getVolume() : 0.0f;
}

float IPIPhysical::getMass() const {
    if (learnt()) return physicalTemplate()->getMass();
    zarn::world::IObject* world = describedWorld();
    const zarn::world::IPhysicsNode* node = world != nullptr ? world->getPhysicsNode() : nullptr;
    return node != nullptr ? node->getMass() : 0.0f;
}

int IPIPhysical::getMaterial() const {
    const AIObjectPhysical* physical = objectPlugIn();
    return physical != nullptr ? physical->getMaterial() : 0;
}

// Asks the record that holds this plug-in, not the described one. Without a mobile plug-in there,
// the object counts as standing still.
zarn::Vec3 IPIPhysical::getVelocity() const {
    const auto* mobile = static_cast<const IPIMobile*>(mInformation->getPlugIn(IPTMobile));
    return mobile != nullptr ? mobile->getSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

void IPIPhysicalReal::setTime(float time) {
    InformationPlugIn::setTime(time);
    mMod = modifierOf(liveHealth());
}

// Refreshes first, so the modifier follows the body's present health. That also moves the
// plug-in's time on, which is why the method is not const.
float IPIPhysicalReal::getMod() {
    setTime();
    return mMod;
}

// False once the object is gone, with `normal` left untouched.
bool IPIPhysicalReal::isTouchingLand(zarn::Vec3& normal) const {
    const AIObjectPhysical* physical = objectPlugIn();
    return physical != nullptr && physical->isTouchingLand(normal);
}

// Takes the snapshot that the getters answer from until the next call. For an object that is gone,
// health becomes 0 and the modifier follows it.
void IPIPhysicalKnown::setTime(float time) {
    InformationPlugIn::setTime(time);
    mHealth = liveHealth();
    mMod = modifierOf(mHealth);
    // An object that is gone keeps what was last seen of its contact.
    if (const AIObjectPhysical* physical = objectPlugIn()) mTouchingLand = physical->isTouchingLand(mLandNormal);
}

// Writes `normal` even when there was no contact. It then holds the last normal that was stored.
bool IPIPhysicalKnown::isTouchingLand(zarn::Vec3& normal) const {
    normal = mLandNormal;
    return mTouchingLand;
}

// Has no template, since the base gets null; its figures are the ones handed in. Health goes to
// modifierOf as it is, so it has to be a fraction of the maximum and not hit points.
IPIPhysicalDummy::IPIPhysicalDummy(Information* information, float health, const zarn::BoundingBox& box,
                                   const zarn::LocalBoundingBox& localBox, float radius, float armour, float bestArmour,
                                   int strengthType, float volume, float mass, bool touchingLand, int material)
    : IPIPhysical(information, nullptr), mHealth(health), mBox(box), mLocalBox(localBox), mRadius(radius),
      mArmour(armour), mBestArmour(bestArmour), mStrengthType(strengthType), mVolume(volume), mMass(mass),
      mTouchingLand(touchingLand), mMaterial(material) {}

void IPIPhysicalDummy::setTime(float time) {
    InformationPlugIn::setTime(time);
    mMod = modifierOf(mHealth);
}

zarn::Vec3 IPIPhysicalDummy::getSphereLocalOffset() const { return centreOf(mLocalBox); }

// Works from the given box alone, without the bounding-radius case that a live object has.
float IPIPhysicalDummy::getSmallestRadius() const { return halfDiagonalOf(mLocalBox); }

}  // namespace vosk::qv::ai
