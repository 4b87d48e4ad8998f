/*
 * Simulates suspension by letting a part be pushed off its rest place, measuring the offset and
 * answering with an acceleration on the vehicle's root. The object's init records the rest place
 * in the node, so it has to run before the first physics step. Collisions only note the touched
 * material, and the next object update switches the ground effects to suit. Messages record
 * occupancy, which the node reads to choose the grip, and destruction weakens the node.
 */
#include "Engine/WorldObjTemplVehicle/Spring.h"

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplVehicle/VehiclePartSupport.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/TransformMath.h"
#include "QVMaterialSystem/IArmor.h"

namespace vosk::zarn::world {

static_assert(sizeof(PhysicsSpring) <= PhysicsNodeBlockSize, "a spring node must fit the physics node pool");
static const zarn::world::WorldObjectBlockReservation sSpringBlock(sizeof(Spring));

namespace {

constexpr uint32_t kSpringCollisionGroup = 8;
// Multiplied by gravity, so a negative gravity gives a positive spring factor: -10 with strength 1
// gives 1.01833.
constexpr float kSpringStiffness = -0.101833f;
// Applied to damping and strength alike: the defaults 0.5 and 1 become 0.125 and 0.25.
constexpr float kDestroyedSpringFactor = 0.25f;

bool listsMaterial(const std::list<int>& materials, int material) {
    return std::find(materials.begin(), materials.end(), material) != materials.end();
}

}  // namespace

// ---- Template ------------------------------------------------------------------------------------

SpringTemplate::SpringTemplate() { addToCollisionGroup(kSpringCollisionGroup); }

IBase* SpringTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<SpringTemplate>(iid, outer); }

void* SpringTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_SpringTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* SpringTemplate::createObject() const { return new Spring(this); }

// The node copies damping and strength in its constructor, so weakening one spring leaves the
// template and the other springs as they were.
void SpringTemplate::setPhysicsNodeComponent(ICompositeObject* object) const {
    if (object == nullptr) return;
    attachPartNode(new PhysicsSpring(this, object), object);
}

void SpringTemplate::removePhysicsNodeComponent(ICompositeObject* object) const { detachPartNode(object); }

bool SpringTemplate::makeScript(io::IStream* stream) {
    ScriptLines own;
    // Only x and y decide whether a fixation is written.
    if (mPositionalFixation.x != 0.0f || mPositionalFixation.y != 0.0f)
        own.line("ObjectTemplate.setPositionalFixation ", mPositionalFixation);
    if (mAxisFixation.x != 0.0f || mAxisFixation.y != 1.0f) own.line("ObjectTemplate.setAxisFixation ", mAxisFixation);
    // These literals have to match the header's defaults, since a value equal to them is not
    // written.
    if (mStrength != 1.0f) own.line("ObjectTemplate.setStrength ", mStrength);
    if (mDamping != 0.5f) own.line("ObjectTemplate.setDamping ", mDamping);
    return writePartScript(
        stream, [this](io::IStream* buffer) { return BundleTemplate::makeScript(buffer); }, own);
}

// ---- Node ----------------------------------------------------------------------------------------

PhysicsSpring::PhysicsSpring(const SpringTemplate* t, ICompositeObject* spring)
    : mDamping(t->getDamping()), mStrength(t->getStrength()) {
    setCompositeObject(spring);
    mIsFixedToParent = false;
}

void PhysicsSpring::updatePhysics(float dt) {
    ICompositeObject* o = getCompositeObject();
    if (o == nullptr) {
        streamError() << "Child not composite object in spring.";
        return;
    }
    if (o->queryInterface(IID_ICompositeObject) == nullptr) {
        streamError() << "Child in suspension not composite object.";
        return;
    }
    if (IResponsePhysics* response = o->getResponsePhysics()) {
        if ((response->getPermanentGrip() & PGFRollGripWhenOccupied) != 0) {
            const bool occupied = templateClassOf(o) == CID_SpringTemplate && static_cast<Spring*>(o)->getIsOccupied();
            // The flag is written back along with the chosen grip. Without it the test above would
            // fail in the next step and the grip would stop following occupancy.
            response->setPermanentGrip(PGFRollGripWhenOccupied | (occupied ? PGFRollGrip : PGFContactGrip));
        }
    }
    IPhysicsNode* root = getRootNode();
    const ICompositeObject* parent = o->getParent();
    if (root == nullptr || parent == nullptr) return;
    if (!root->getIsMobile())
        streamError() << "Root parent not mobile in spring. This warning can be removed and a return instead.";

    const Vec3 previous = mDisplacement;
    // Turns the rest place with the parent. Below, rel is that place measured from the root, which
    // is also the point where the push is applied.
    const Vec3 r = rotatedBy(mRelationToParentPosition, parent->getAbsoluteTransformation());
    const Vec3 a(root->getAbsolutePosition());
    const Vec3 rel = r + (Vec3(parent->getAbsolutePosition()) - a);
    // Rest place minus actual place: a part due at height 5 but pushed up to 5.2 has a
    // displacement of -0.2 in y. This is kept up to date during sleep too, so the first damping
    // after waking covers one step and not the whole sleep.
    mDisplacement = (rel + a) - Vec3(getAbsolutePosition());

    setSleepiness(root->getSleepiness());
    if (isSleeping()) return;

    // Puts the part back at its rest place without any rotation against the parent. It has to
    // follow the measurement, which would otherwise lose the offset.
    Mat4 rest = Mat4::getIdentity();
    rest.m[12] = mRelationToParentPosition.x;
    rest.m[13] = mRelationToParentPosition.y;
    rest.m[14] = mRelationToParentPosition.z;
    o->setRelativeTransformation(rest);

    Vec3 force = scaled(mDisplacement, currentGravity() * kSpringStiffness * mStrength);
    // A step of no length has no speed of change to damp.
    if (dt != 0.0f) force += scaled(mDisplacement - previous, mDamping / dt);
    // The sign is reversed because the displacement points from the part back to its rest place. A
    // part pushed up thus pushes the root up when the spring factor is positive.
    root->addAccelerationAtRelativePosition(rel, scaled(force, -1.0f));
}

// ---- Object --------------------------------------------------------------------------------------

Spring::Spring(const SpringTemplate* t) : Bundle(t) { updateFlags(OFHasUpdate, 0); }

// Until this runs, the node's rest place is zero and a physics step would move the part to its
// parent's origin. The class check guards the cast of the node.
void Spring::init() {
    SimpleObject::init();
    if (auto* node = static_cast<PhysicsSpring*>(getPhysicsNode());
        node != nullptr && templateClassOf(this) == CID_SpringTemplate)
        node->setRelationToParentPosition(getRelativePosition());
    sendToChildrenOfClass(this, CID_EffectBundleTemplate, MessageStopEffects);
}

bool Spring::handleCollision(IObject* other, const Vec3& speed, const Vec3& normal, const Vec3& relativePosition,
                             int ownMaterial, int otherMaterial) {
    // With several collisions between two updates, the last material wins.
    mCollided = true;
    mLastContactMaterial = otherMaterial;
    return SimpleObject::handleCollision(other, speed, normal, relativePosition, ownMaterial, otherMaterial);
}

void Spring::handleUpdate(float, unsigned int) {
    if (getChild() == nullptr) return;
    if (mCollided) {
        // A material of -1 means none, so such a contact leaves the running effects alone. Contact
        // with the current material needs no messages either.
        if (mLastContactMaterial != -1 && mLastContactMaterial != mCurrentEffectMaterial) {
            for (IObject* child = getChild(); child != nullptr; child = child->getNextSibling()) {
                if (templateClassOf(child) != CID_EffectBundleTemplate) continue;
                auto* effect = static_cast<const EffectBundleTemplate*>(
                    child->getTemplate()->queryImplementation(CID_EffectBundleTemplate));
                const std::list<int>& materials = effect->getWorkOnMaterials();
                const bool listsNew = listsMaterial(materials, mLastContactMaterial);
                const bool listsCurrent = listsMaterial(materials, mCurrentEffectMaterial);
                // Messages go only to effects whose state changes. Going from material 3 to 7, an
                // effect listing only 7 starts, one listing only 3 stops, and one listing both
                // runs on without a restart.
                if (listsNew && !listsCurrent) child->handleMessage(MessageStartEffects, nullptr);
                if (listsCurrent && !listsNew) child->handleMessage(MessageStopEffects, nullptr);
            }
            mCurrentEffectMaterial = mLastContactMaterial;
        }
        // Cleared so that the next update needs a fresh collision; an update without one stops the
        // effects and forgets the material.
        mCollided = false;
    } else if (mCurrentEffectMaterial != -1) {
        sendToChildrenOfClass(this, CID_EffectBundleTemplate, MessageStopEffects);
        mCurrentEffectMaterial = -1;
    }
}

void Spring::handleMessage(TemplateMessage message, IPlayer* player) {
    // The destroyed message ends here and does not reach the bundle's handling, even when the
    // armour does not confirm it. Entering and leaving are recorded and then passed on.
    if (message == MessageDestroyed) {
        IArmor* armor = findArmor();
        if (armor != nullptr && armor->isSendingMessage()) {
            mDestroyedState = true;
            if (templateClassOf(this) == CID_SpringTemplate)
                if (auto* node = static_cast<PhysicsSpring*>(getPhysicsNode())) node->weaken(kDestroyedSpringFactor);
        }
        return;
    }
    if (message == MessageEntered) mIsOccupied = true;
    if (message == MessageLeft) mIsOccupied = false;
    Bundle::handleMessage(message, player);
}

void Spring::initNetworkableComp() {
    // A template without network information leaves the spring without a network component. A
    // failed creation is only logged.
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_SpringNetworkable)) formatDebug("%s", "Failed to create SpringNetworkable");
}

}  // namespace vosk::zarn::world
