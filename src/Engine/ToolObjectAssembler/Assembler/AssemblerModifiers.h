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

// The move handles both object tools draw about an object: three arrows along its axes (L = 0.3
// of its view depth, heads from 0.8 L to L with a radius of 0.1 L at the base) and a centre sphere
// of radius 0.1 L. The mode decides which axis it keeps for a picked arrow.
class ArrowHandles : public QuietModifier {
public:
    void create() override;
    void destroy() override;
    void reset() override;
    void setSensitivity(float sensitivity) override { mSensitivity = sensitivity; }
    const char* name() override { return "Move"; }
    int hotKey() override { return 50; }

    int pickedIndex() const { return mPicked; }
    bool arrowPicked() const { return mArrowPicked; }
    bool centrePicked() const { return mCentrePicked; }
    const Vec3& pickedAxis() const { return mPickedAxis; }
    float sensitivity() const { return mSensitivity; }

protected:
    ~ArrowHandles() = default;
    // The arrow head under the ray (0, 1, 2; -1 for none; the first axis wins) and the centre,
    // which wins over it: the picked index becomes 3 for the centre, else the arrow's axis; with
    // neither the pick stays. Answers the arrow's axis; null object: -1, nothing changed.
    int pickHandle(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object, rend::IRenderView* view);

    VertexBlocks<7> mArrowBlocks, mHighlightBlocks;
    float mHeadRadiusFactor = 0.1f;
    float mLengthFactor = 0.3f;
    float mHeadLengthFactor = 0.2f;
    int mPicked = -1;
    bool mArrowPicked = false;
    bool mCentrePicked = false;
    Vec3 mPickedAxis{0, 0, 0};
    float mSensitivity = 1.0f;
    bool mDragging = false, mDragged = false;
};

// The rotate handles both object tools draw about an object: rings about its three axes and one in
// the screen plane, of radius 0.3 of its view depth, picked within 0.5.
class RingHandles : public QuietModifier {
public:
    void create() override;
    void destroy() override;
    void reset() override;
    void setSensitivity(float sensitivity) override { mSensitivity = sensitivity; }
    const char* name() override { return "Rotate"; }
    int hotKey() override { return 51; }

    // The ring nearest the ray (the first of equal errors); above the tolerance the pick stays.
    void getRotationAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object, rend::IRenderView* view);

    int pickedRing() const { return mPicked; }
    bool ringPicked() const { return mRingPicked; }
    const Vec3& pickedAxis() const { return mPickedAxis; }
    float sensitivity() const { return mSensitivity; }

protected:
    ~RingHandles() = default;
    VertexBlocks<4> mRingBlocks, mHighlightBlocks;
    int mPicked = -1;
    bool mRingPicked = false;
    float mToleranceUnit = 0.1f;
    float mRingRadiusFactor = 0.3f;
    Vec3 mPickedAxis{0, 0, 0};
    float mSensitivity = 1.0f;
    bool mDragging = false, mDragged = false;
};

class RelativePositionModifier final : public ArrowHandles {
public:
    void create() override;

    // Picks a handle of the object under the ray; a picked arrow keeps its axis in the object's
    // own frame, a miss keeps the previous pick.
    void getPositionAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object, rend::IRenderView* view);
    // Moves each selected child by one step along the axis in its parent's frame: +step for a
    // negative amount, -step for a positive one, none for 0. An object without a parent stops the
    // walk.
    void moveSelection(const Vec3& axis, float amount, Selection& selection);
    void freeMoveSelection(ObjectEditor2::Modifier, Selection&, rend::IRenderView*) {}

    float step() const { return mStepSizes.at(size_t(mStepIndex)); }

private:
    int mStepIndex = 3;
    std::vector<float> mStepSizes;
};

class RelativeRotationModifier final : public RingHandles {
public:
    // Rotates the first selected child by whole degrees about the axis in its parent's frame.
    void rotateSelection(const Vec3& axis, float degrees, Selection& selection);
};

// The select mode of both object tools: a click on an object, or a box on the screen between two
// corners (the pointer positions get3DPos takes, (0, 0) until set).
class BoxSelectModifier : public QuietModifier {
public:
    void create() override { reset(); }
    void destroy() override { mBoxBlock.release(); }
    void reset() override { mDragState = 0; }
    const char* name() override { return "Select"; }
    int hotKey() override { return 49; }

    void setBox(const ObjectEditor2::MousePosArgument& first, const ObjectEditor2::MousePosArgument& second) {
        mCorner0 = first;
        mCorner1 = second;
    }

protected:
    ~BoxSelectModifier() = default;
    VertexBlocks<1> mBoxBlock;
    ObjectEditor2::MousePosArgument mCorner0, mCorner1;
    int mDragState = 0;
};

class SelectionModifier2 final : public BoxSelectModifier {
public:
    // The root objects of the view's frustum inside the screen box between the two corners, more
    // than 2.0 away from the camera, in frustum order.
    void getBoxSelection(Selection& selection, rend::IRenderView* view);
    // The object under the ray (also a child) becomes the selection; with Ctrl it is toggled.
    void updateSelection(const Vec3& rayStart, const Vec3& rayEnd, ObjectEditor2::Modifier modifiers,
                         Selection& selection, rend::IRenderView* view);
};

class TestModifier final : public PointerModifier {
public:
    const char* name() override { return "Test"; }
    int hotKey() override { return 52; }
};

}  // namespace vosk::zarn::tool
