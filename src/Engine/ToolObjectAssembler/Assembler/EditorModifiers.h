#pragma once
// The second object editor's own modes: select (click with Ctrl toggling, screen box), move
// (arrows, centre, free move on the view-depth plane or the terrain), rotate (rings, the selection
// turned as one rigid group), scale (boxes, each object or the group about the first) and replace
// (the clicked object by one of the active template). Their event operations do nothing on the
// server (the replace mode's pointer and click aside): what they do lies in the operations below.
#include "Engine/ToolObjectAssembler/Assembler/AssemblerModifiers.h"

namespace vosk::zarn::world {
class IObjectTemplate;
}

namespace vosk::zarn::tool {

class SelectionModifier final : public BoxSelectModifier {
public:
    // The root of the object under the ray becomes the selection; with Ctrl it is toggled. One
    // selected object after an insertion becomes the object manager's active object.
    void updateSelection(const Vec3& rayStart, const Vec3& rayEnd, ObjectEditor2::Modifier keys, Selection& selection,
                         rend::IRenderView* view);
    // The root objects with and without collision in the screen box between the corners.
    void getBoxSelection(Selection& selection, rend::IRenderView* view);
};

class PositionModifier final : public ArrowHandles {
public:
    void create() override;

    // An arrow head of the object's axes or the centre sphere under the ray, the centre winning;
    // the picked axis is the object's axis in the world, (0, 0, 0) without an arrow.
    void getPositionAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object, rend::IRenderView* view);
    // Adds direction x distance to every selected object's position.
    void moveSelection(const Vec3& direction, float distance, Selection& selection);
    // The first selected object to where the pointer ray meets its view-depth plane (or, in
    // terrain mode, the terrain), the others keeping their offsets (in terrain mode each set on the
    // terrain below it). A ray along the plane, or one that misses the terrain, moves nothing.
    void freeMoveSelection(ObjectEditor2::Modifier, Selection& selection, rend::IRenderView* view);

    void setMousePosition(const ObjectEditor2::MousePosArgument& position) { mMouse = position; }
    void setTerrainMode(bool on) { mTerrainMode = on; }

private:
    ObjectEditor2::MousePosArgument mMouse;
    bool mTerrainMode = false;
};

class OrientationModifier final : public RingHandles {
public:
    // The selection turned as one rigid group by the degrees about the axis through the first
    // selected object. A zero-length axis turns nothing.
    void rotateSelection(const Vec3& axis, float degrees, Selection& selection);
};

class ScaleModifier final : public QuietModifier {
public:
    void create() override;
    void destroy() override;
    void reset() override;
    void setSensitivity(float sensitivity) override { mSensitivity = sensitivity; }
    const char* name() override { return mGroup ? "Scale (group)" : "Scale (individual)"; }
    int hotKey() override { return 52; }

    // The boxes at the ends of the object's axes and at its centre; every box is tested and the
    // last hit wins.
    void getScaleAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object, rend::IRenderView* view);
    // The factor (S0 + axis x amount) / S0 of the first object's scale S0, each component at
    // least 0.05 (1 where S0's component is 0), on every scaleable selected object; in a group
    // also their offsets from the first object.
    void scaleSelection(const Vec3& axis, float amount, Selection& selection, bool group);

    void setGroupMode(bool on) { mGroup = on; }
    bool groupMode() const { return mGroup; }
    int pickedIndex() const { return mPicked; }
    bool boxPicked() const { return mBoxPicked; }
    const Vec3& pickedAxis() const { return mPickedAxis; }

private:
    VertexBlocks<7> mBoxBlocks, mHighlightBlocks;
    int mPicked = -1;
    bool mBoxPicked = false;
    float mBoxSize = 0.1f;
    float mSizeFactor = 0.3f;
    Vec3 mPickedAxis{0, 0, 0};
    float mSensitivity = 1.0f;
    bool mDragging = false, mDragged = false;
    bool mGroup = true;
};

class TemplateModifier final : public PointerModifier {
public:
    void onMouseLeft(ObjectEditor2::MouseButtonArgument button, RandParameters& rand, Selection& selection,
                     rend::IRenderView* view) override;
    const char* name() override { return "Replace"; }
    int hotKey() override { return 55; }

    // The object under the ray replaced by a new object of the active template with its
    // transformation and scale; the new object goes in front of the selection, the old one leaves
    // it and is destroyed.
    void replaceObject(const Vec3& rayStart, const Vec3& rayEnd, Selection& selection, rend::IRenderView* view);
};

// An object of the template made in the place of the source: its scale (when both have
// scaleable geometry) and transformation, flagged as placed by the editor and initialised; null
// when the template makes none.
world::IObject* placeCopy(const world::IObjectTemplate* objectTemplate, world::IObject* source);

}  // namespace vosk::zarn::tool
