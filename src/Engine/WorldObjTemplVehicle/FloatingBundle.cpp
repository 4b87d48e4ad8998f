/*
 * Keeps hulls afloat by splitting the work between an object update and a physics node, both built
 * by the template. The object update turns the bundle's y rotation into a wanted depth for the
 * node, and a damage message can give the node a sinking speed. The node's physics step compares
 * the hull with the water level and gives the parent one vertical acceleration. The object reaches
 * its node by an unchecked cast, so the node has to be the kind the template attaches.
 */
#include "Engine/WorldObjTemplVehicle/FloatingBundle.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObjTemplVehicle/VehiclePartSupport.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "QVMaterialSystem/IArmor.h"

namespace vosk::zarn::world {

static_assert(sizeof(PhysicsFloatingBundle) <= PhysicsNodeBlockSize, "a hull node must fit the physics node pool");
static const zarn::world::WorldObjectBlockReservation sFloatingBundleBlock(sizeof(FloatingBundle));

// ---- Template ------------------------------------------------------------------------------------

IBase* FloatingBundleTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<FloatingBundleTemplate>(iid, outer);
}

void* FloatingBundleTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_FloatingBundleTemplate ? this : RotationalBundleTemplate::queryImplementation(classId);
}

IObject* FloatingBundleTemplate::createObject() const { return new FloatingBundle(this); }

// New nodes start with lifts of 0, so they are copied in before attaching. Later lift changes on
// the template do not reach existing nodes, whereas the hull height is read from the template in
// each awake step.
void FloatingBundleTemplate::setPhysicsNodeComponent(ICompositeObject* object) const {
    if (object == nullptr) return;
    auto* node = new PhysicsFloatingBundle(this, object);
    node->setFloatMaxLift(mFloatMaxLift);
    node->setFloatMinLift(mFloatMinLift);
    attachPartNode(node, object);
}

void FloatingBundleTemplate::removePhysicsNodeComponent(ICompositeObject* object) const { detachPartNode(object); }

bool FloatingBundleTemplate::makeScript(io::IStream* stream) {
    ScriptLines own;
    // The literals repeat the header's initialisers. A default has to change in both places, or a
    // value equal to the old default would be left out of the script.
    if (mWaterHeight != 0.0f) own.line("ObjectTemplate.setWaterHeight ", mWaterHeight);
    if (mHullHeight != 1.0f) own.line("ObjectTemplate.setHullHeight ", mHullHeight);
    if (mFloatMaxLift != 10.0f) own.line("ObjectTemplate.setFloatMaxLift ", mFloatMaxLift);
    if (mFloatMinLift != 10.0f) own.line("ObjectTemplate.setFloatMinLift ", mFloatMinLift);
    if (mDragModifier != 400.0f) own.line("ObjectTemplate.setDragModifier ", mDragModifier);
    return writePartScript(
        stream, [this](io::IStream* buffer) { return RotationalBundleTemplate::makeScript(buffer); }, own);
}

// ---- Node ----------------------------------------------------------------------------------------

PhysicsFloatingBundle::PhysicsFloatingBundle(const FloatingBundleTemplate* t, ICompositeObject* hull) : mTemplate(t) {
    setCompositeObject(hull);
}

void PhysicsFloatingBundle::updatePhysics(float) {
    IPhysicsNode* parent = getParent();
    if (mWantedDepth != 0.0f && parent != nullptr) parent->setIsAwake();
    // Sinking comes before the sleep check, so the depth grows even in a call that returns early.
    // The speed is a depth per call: 0.03 adds 3 units in 100 calls.
    if (mSinkingSpeed != 0.0f) {
        mSunkDepth += mSinkingSpeed;
        if (parent != nullptr) parent->setIsAwake();
    }
    if (IPhysicsNode* root = getRootNode()) setSleepiness(root->getSleepiness());
    if (isSleeping()) return;

    const float h = mTemplate->getHullHeight();
    if (h == 0.0f) {
        if (!mTemplate->mWarnedZeroHull) {
            mTemplate->mWarnedZeroHull = true;
            streamWarning() << "Floating bundle template " << mTemplate->getName() << " has hull height 0: no buoyancy";
        }
        return;
    }
    const Pos3 p = getAbsolutePosition();
    // Negative e means that the hull reaches into the water. With h = 2, the part 1 above the
    // surface and nothing sunk, e = -1 and d = -0.5. A sunk depth of 0.4 turns these into -0.6 and
    // -0.3, which reduces the lift.
    const float e = p.y - h - waterLevelAt(p.x, p.z) + mSunkDepth;
    float d = e / h;
    // Blends the two lifts: t is 0 while e is at or above the wanted depth and 1 from one unit
    // below it. With a wanted depth of -2, e = -2.5 and lifts of 10 and 4, t is 0.5 and the lift
    // 7.
    const float t = clampValue(mWantedDepth - e, 0.0f, 1.0f);
    if (d >= 0.0f) return;
    if (d < -1.0f) d = -1.0f;
    const float lift = t * mFloatMaxLift + (1.0f - t) * mFloatMinLift;
    const float buoyancy = -d * lift * gravityScale();

    if (parent == nullptr) return;
    geom::IGeometry* geometry = getDragGeometry(parent->getCompositeObject());
    if (geometry == nullptr) {
        streamError() << "No geometry for parent in floatingBundle.";
        return;
    }
    const LocalBoundingBox& box = geometry->getBoundingBox();
    const float area = (box.max.x - box.min.x) * (box.max.z - box.min.z);
    const Vec3 v = parent->getTangentSpeed(p);
    const float mass = parent->getMass();
    // Without mass there is nothing to damp.
    const float damping =
        mass != 0.0f ? ((1.0f - d) + 25.0f * d) * 100.0f * area * parent->getDrag() / mass * v.y : 0.0f;
    parent->addAccelerationAtAbsolutePosition(p, Vec3(0.0f, damping + buoyancy, 0.0f));
}

// ---- Object --------------------------------------------------------------------------------------

FloatingBundle::FloatingBundle(const FloatingBundleTemplate* t) : RotationalBundle(t) { updateFlags(OFHasUpdate, 0); }

const FloatingBundleTemplate* FloatingBundle::getFloatingTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const FloatingBundleTemplate*>(t->queryImplementation(CID_FloatingBundleTemplate))
                        : nullptr;
}

void FloatingBundle::handleUpdate(float dt, unsigned int) {
    auto* node = static_cast<PhysicsFloatingBundle*>(getPhysicsNode());
    const FloatingBundleTemplate* t = getFloatingTemplate();
    if (node == nullptr || t == nullptr) {
        streamError() << "No physicsNodeComp!";
        return;
    }
    if (getParent() != nullptr && t->getMaxRotation().y > 0.0f) {
        calculateAndClipAngle(t, 1, dt);
        // A rotation of 3 becomes a wanted depth of -3, so the node uses its minimum lift until e
        // drops below -3.
        mWantedDepth = -getCurrentRotation().y;
    }
    node->setWantedDepth(mWantedDepth);
}

void FloatingBundle::handleMessage(TemplateMessage message, IPlayer*) {
    auto* node = static_cast<PhysicsFloatingBundle*>(getPhysicsNode());
    const FloatingBundleTemplate* t = getFloatingTemplate();
    if (node == nullptr || t == nullptr) {
        streamError() << "No pshyicsNodeComp!";
        return;
    }
    if (message < 18 || message > 20) return;
    IArmor* armor = findArmor();
    if (armor == nullptr || !armor->isSendingMessage()) return;
    if (message == 18) {
        mCriticalState = false;
    } else if (message == 19) {
        mCriticalState = true;
        IObject* root = getRootParent(this);
        // A missing root leaves r at 0, which skips the block that dereferences it and keeps f at
        // 0.5.
        const float r = root != nullptr ? root->getBoundingRadius() : 0.0f;
        float f = 0.5f;
        if (r != 0.0f) {
            const Pos3& own = getAbsolutePosition();
            const Pos3& centre = root->getAbsolutePosition();
            // Maps the x and z offsets from the root to 0 to 1, so hulls of one vehicle can sink
            // at different speeds: offsets of -r and -r give 0, the centre 0.5, r and r give 1.
            f = clampValue(((own.x - centre.x) + (own.z - centre.z) + 2.0f * r) / (4.0f * r), 0.0f, 1.0f);
        }
        // The added 0.1 keeps a hull with f = 0 sinking. With a modifier of 1 the speed runs from
        // 0.005 to 0.055.
        node->setSinkingSpeed((f + 0.1f) * 0.05f * t->getSinkingSpeedMod());
    } else {
        mDestroyedState = true;
    }
}

}  // namespace vosk::zarn::world
