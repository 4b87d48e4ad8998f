#pragma once
// The object assembler's modes. Move and rotate edit the children of a composite object in their
// parent's frame and record each change as template script lines on the main console
// ("ObjectTemplate.setPosition", "ObjectTemplate.setRotation", then
// "objectAssembler.addModifiedTemplate" with the parent's template). Select picks by ray or by a
// screen box; the test mode only keeps the pointer position. Their event operations do nothing
// (the test mode's pointer position aside): what they do lies in the operations below.
#include <array>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/ToolObjectAssembler/Assembler/StateModifier.h"

namespace vosk::zarn::tool {

// Vertex-block handles of a mode's handles; they start empty, and only those set are released.
template <size_t N>
struct VertexBlocks {
    std::array<IBase*, N> blocks{};
    void release() {
        for (IBase*& b : blocks)
            if (b != nullptr) {
                b->release();
                b = nullptr;
            }
    }
};

class RelativePositionModifier final : public QuietModifier {
public:
    void create() override;
    void destroy() override;
    void reset() override;
    void setSensitivity(float sensitivity) override { mSensitivity = sensitivity; }
    const char* name() override { return "Move"; }
    int hotKey() override { return 50; }

    // Picks a handle of the object under the ray: an arrow head (a cone from 0.8 L to L along an
    // axis, L = 0.3 of the object's view depth) or the centre sphere (radius 0.1 L), the sphere
    // winning. A miss keeps the previous pick.
    void getPositionAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object, rend::IRenderView* view);
    // Moves each selected child by one step along the axis in its parent's frame: +step for a
    // negative amount, -step for a positive one, none for 0. An object without a parent stops the
    // walk.
    void moveSelection(const Vec3& axis, float amount, Selection& selection);
    void freeMoveSelection(ObjectEditor2::Modifier, Selection&, rend::IRenderView*) {}

    int grabbedPart() const { return mGrabbedPart; }
    bool axisGrabbed() const { return mAxisGrabbed; }
    bool centreGrabbed() const { return mCentreGrabbed; }
    const Vec3& grabbedAxis() const { return mGrabbedAxis; }
    float step() const { return mStepSizes.at(size_t(mStepIndex)); }

private:
    VertexBlocks<7> mHandleBlocks, mHeadBlocks;
    float mHeadRadiusFactor = 0.1f;
    float mLengthFactor = 0.3f;
    float mHeadLengthFactor = 0.2f;
    int mGrabbedPart = -1;
    bool mAxisGrabbed = false;
    bool mCentreGrabbed = false;
    Vec3 mGrabbedAxis{0, 0, 0};
    int mStepIndex = 3;
    float mSensitivity = 1.0f;
    std::vector<float> mStepSizes;
};

class RelativeRotationModifier final : public QuietModifier {
public:
    void create() override;
    void destroy() override;
    void reset() override;
    void setSensitivity(float sensitivity) override { mSensitivity = sensitivity; }
    const char* name() override { return "Rotate"; }
    int hotKey() override { return 51; }

    // Picks the ring nearest the ray among the rings about the object's three axes and the ring in
    // the screen plane (radius 0.3 of the view depth), within 0.5.
    void getRotationAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object, rend::IRenderView* view);
    // Rotates the first selected child by whole degrees about the axis in its parent's frame.
    void rotateSelection(const Vec3& axis, float degrees, Selection& selection);

    int grabbedRing() const { return mGrabbedRing; }
    bool ringGrabbed() const { return mRingGrabbed; }
    const Vec3& grabbedAxis() const { return mGrabbedAxis; }

private:
    VertexBlocks<4> mRingBlocks, mScreenRingBlocks;
    int mGrabbedRing = -1;
    bool mRingGrabbed = false;
    float mToleranceUnit = 0.1f;
    float mRingRadiusFactor = 0.3f;
    Vec3 mGrabbedAxis{0, 0, 0};
    float mSensitivity = 1.0f;
};

class SelectionModifier2 final : public QuietModifier {
public:
    void create() override { reset(); }
    void destroy() override { mBoxBlock.release(); }
    void reset() override { mBoxing = false; }
    const char* name() override { return "Select"; }
    int hotKey() override { return 49; }

    // The root objects of the view's frustum inside the screen box between the two corners, more
    // than 2.0 away from the camera, in frustum order.
    void getBoxSelection(Selection& selection, rend::IRenderView* view);
    // The object under the ray (also a child) becomes the selection; with Ctrl it is toggled.
    void updateSelection(const Vec3& rayStart, const Vec3& rayEnd, ObjectEditor2::Modifier modifiers,
                         Selection& selection, rend::IRenderView* view);
    void setBox(const ObjectEditor2::MousePosArgument& first, const ObjectEditor2::MousePosArgument& second) {
        mCorner0 = first;
        mCorner1 = second;
    }

private:
    VertexBlocks<1> mBoxBlock;
    ObjectEditor2::MousePosArgument mCorner0, mCorner1;
    bool mBoxing = false;
};

class TestModifier final : public PointerModifier {
public:
    const char* name() override { return "Test"; }
    int hotKey() override { return 52; }
};

}  // namespace vosk::zarn::tool
