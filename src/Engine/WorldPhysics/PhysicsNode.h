#pragma once
// The rigid-body physics node: linear and angular motion of an object integrated once per step
// with gravity and air or water drag. In an object tree only the root's node integrates; the
// nodes of fixed child objects hand what they receive on to their parent's node and mirror the
// root's sleep. The vehicle-part nodes derive from it and share its pool.
#include <cstddef>

#include "Engine/WorldPhysics/WarningPace.h"
#include "Engine/WorldPhysics/PhysicsComponentBase.h"

namespace vosk::zarn::geom {
class IGeometry;
}

namespace vosk::zarn::world {

// The inertias per unit mass about the local z, y and x axes of a box of the extents of the
// geometry's bounding box.
void getGeometryInertia(geom::IGeometry* geometry, float& izz, float& iyy, float& ixx);

// The geometry whose bounding box gives a node its drag areas and inertia: the object's own, else
// the most detailed level of its level-of-detail child; null when there is none.
geom::IGeometry* getDragGeometry(IObject* object);

class PhysicsNode;

// The pool of PhysicsNode also serves the nodes derived from it; its block size is below.
template <>
struct PhysicsPoolBlock<PhysicsNode> {
    static constexpr size_t size();
};

class PhysicsNode : public MobilePhysicsNode<PhysicsNode> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(PhysicsNode)
    PhysicsNode() : MobilePhysicsNode(0.1f) {}

    // Squared lengths below which a root step counts as quiet.
    static constexpr float SleepAccelerationSqr = 2.5f;
    static constexpr float SleepSpeedSqr = 0.25f;
    static constexpr float SleepRotationSqr = 0.25f;

    void setAbsoluteTransformation(const Mat4& transformation) override;
    void setAbsolutePosition(const Pos3& position) override;
    const Vec3& getPositionalSpeed() const override;
    const Vec3& getRotationalSpeed() const override;
    void setRotationalSpeed(const Vec3& speed) override { mRotationalSpeed = speed; }
    void addRotationalSpeed(const Vec3& speed) override { mRotationalSpeed += speed; }
    void setRotationalAcceleration(const Vec3& a) override { mRotationalAcceleration = a; }
    const Vec3& getRotationalAcceleration() const override { return mRotationalAcceleration; }
    void setRotationalFriction(const Vec3& f) override { m_rotationalFriction = f; }
    const Vec3& getRotationalFriction() const override { return m_rotationalFriction; }
    void addSpeedAtAbsolutePosition(const Pos3& position, const Vec3& speed) override;
    void addSpeedAtRelativePosition(const Vec3& offset, const Vec3& speed) override;
    void addAccelerationAtAbsolutePosition(const Pos3& position, const Vec3& acceleration) override;
    void addAccelerationAtRelativePosition(const Vec3& offset, const Vec3& acceleration) override;
    void addFrictionAtAbsolutePosition(const Pos3& position, const Vec3& friction) override;
    Vec3 getTangentSpeed(const Pos3& position) override;
    void setDragOffset(const Vec3& offset) override { mDragOffset = offset; }
    const Vec3& getDragOffset() const override { return mDragOffset; }
    void updatePhysics(float time) override;
    void setCenterOfMassOffset(const Vec3& offset) override { mCenterOfMassOffset = offset; }
    const Vec3& getCenterOfMassOffset() const override { return mCenterOfMassOffset; }
    void setInertiaModifier(const Vec3& modifier) override { mInertiaModifier = modifier; }
    const Vec3& getInertiaModifier() const override { return mInertiaModifier; }
    void reset() override;

    // The topmost node that forces given to this node reach: the parent chain is followed while
    // this node is fixed to its parent.
    IPhysicsNode* getTopFixParent();
    bool getIsFixedToParent() const { return mIsFixedToParent; }

    // The drag of one step: simple (a sphere of radius `radius`, linear in speed) or advanced (per
    // local axis, with the areas facing x, y and z, quadratic in speed); `density` is the factor
    // of the medium on the speed.
    void calcSimplePositionalDrag(float radius, float density);
    void calcAdvancedPositionalDrag(float areaZ, float areaY, float areaX, float density);
    void calcAdvancedRotationalDrag(float areaZ, float areaY, float areaX, float density);
    // The two halves of the integration.
    void updatePositionalPhysics(float time);
    void updateRotationalPhysics(float time);

protected:
    // The node that a force given to this node lands on when it is not this node: the parent's,
    // when there is a parent and this node is fixed to it.
    IPhysicsNode* forwardTarget() const { return mIsFixedToParent ? getParent() : nullptr; }
    void clearMotion();
    // The setters' answers to a transformation or a position that is not finite (a warning now
    // and then), out of the setters' way.
    [[gnu::noinline, gnu::cold]] void refuseTransformation();
    [[gnu::noinline, gnu::cold]] void refusePosition();
    // A warning about this node may be written now: at most one a second, so that a node in
    // trouble at every step does not fill the output.
    bool mayWarn();
    // The node's speeds and its object's transformation hold only finite numbers.
    bool stateIsFinite() const;

    Vec3 mRotationalSpeed{0, 0, 0};
    Vec3 mRotationalAcceleration{0, 0, 0};
    Vec3 m_rotationalFriction{0, 0, 0};
    Vec3 mDragOffset{0, 0, 0};
    float mFrictionSamples = 0.0f;
    Vec3 mCenterOfMassOffset{0, 0, 0};
    Vec3 mInertiaModifier{1, 1, 1};
    // Cleared only by the spring node, whose forces stay its own.
    bool mIsFixedToParent = true;
    WarningPace mWarnings;
    // The object's transformation after its last step that left it finite.
    bool mHasFiniteTransformation = false;
    Mat4 mLastFiniteTransformation;
};

// The block size of the pool of PhysicsNode and of the nodes derived from it: the largest of
// their sizes. A derived node checks with static_assert that it fits, and raises
// PhysicsNodeDerivedSize when it does not. The vehicle-part nodes keep at most 80 bytes of their
// own (the wing node: its lifting plane and two links).
inline constexpr size_t PhysicsNodeDerivedSize = sizeof(PhysicsNode) + 80;
inline constexpr size_t PhysicsNodeBlockSize = sizeof(PhysicsNode) > PhysicsNodeDerivedSize ? sizeof(PhysicsNode)
                                                                                            : PhysicsNodeDerivedSize;

constexpr size_t PhysicsPoolBlock<PhysicsNode>::size() { return PhysicsNodeBlockSize; }

}  // namespace vosk::zarn::world
