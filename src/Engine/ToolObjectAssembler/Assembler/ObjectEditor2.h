#pragma once
// The second object editor: an editor tool that keeps a selection of world objects and eight
// modes (select, move, rotate, scale, link, delete, create, replace), one of them current, and
// works on the whole selection: destroy, clone in place, randomise, save and restore the objects'
// transformations and scales. Its input, frame and drawing operations do nothing on the server,
// where nothing creates or activates one; while one is active, the "objectEditor" commands work
// on it. An owner calls create once before use and destroy before the last release.
#include <cstdint>
#include <list>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/ToolObject/ObjectRandomisation.h"
#include "Engine/ToolObjectAssembler/ITool.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::zarn::tool {

class StateModifier;
struct OwnedModifier;
// The objects in selection order, held without references; the front is the pivot of the group
// operations.
using Selection = std::list<world::IObject*>;

inline constexpr uint32_t CID_ObjectEditor2 = 241001;

class ObjectEditor2 final : public ITool, public RefCounted {
public:
    // The keyboard modifier keys held during an input event, as bits.
    enum Modifier : uint32_t { None = 0, Alt = 1, Ctrl = 2, Shift = 4 };

    // A pointer position in the units get3DPos takes.
    struct MousePosArgument {
        float x = 0.0f;
        float y = 0.0f;
    };
    // A button event: whether the button went down (nonzero), and a second word that no mode
    // reads, kept 0.
    struct MouseButtonArgument {
        uint32_t pressed = 0;
        uint32_t reserved = 0;
    };
    static_assert(sizeof(MouseButtonArgument) == 8);

    // A saved placement; the id tells a live object from one destroyed since.
    struct ObjectState {
        world::IObject* object = nullptr;
        uint32_t id = 0;
        Mat4 transformation;
        Vec3 scale;
    };

    ObjectEditor2();

    // Refuses an outer object; does not call create.
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_ObjectEditor2; }

    void setOperator(world::IPlayer* player) override { mOperator = player; }
    // Sets the flag; true makes this the active editor, false leaves none active.
    void setActive(bool active) override;
    void updateInput(float, io::GameInput&, io::PlayerInput&, rend::IRenderView*) override {}
    void update(float) override {}
    void draw(fx::IFont*, rend::IRenderView*) override {}

    // The settings after construction, the eight modes made and prepared, Select current.
    void create();
    // Each mode torn down and deleted.
    void destroy();

    void addMousePos(float, float, Modifier, rend::IRenderView*) {}
    void addMouseLeft(bool, Modifier, rend::IRenderView*) {}
    void addMouseRight(bool, Modifier, rend::IRenderView*) {}
    void addKeyDown(unsigned, Modifier, rend::IRenderView*) {}
    void addKeyUp(unsigned, Modifier, rend::IRenderView*) {}
    void setLimits(float, float, float) {}

    void setMouseSensitivity(float v) { mMouseSensitivity = v; }
    void setMouseSensitivityFast(float v) { mMouseSensitivityFast = v; }
    void setMouseSensitivitySlow(float v) { mMouseSensitivitySlow = v; }
    // To the current mode; nothing before create.
    void setToolSensitivity(float v);
    void invertMouse() { mInvertMouse = !mInvertMouse; }

    void setRandMinScale(const Vec3& v) { mRand.randMinScale = v; }
    void setRandMaxScale(const Vec3& v) { mRand.randMaxScale = v; }
    void setRandMinColor(const Vec3& v) { mRand.randMinColor = v; }
    void setRandMaxColor(const Vec3& v) { mRand.randMaxColor = v; }
    void setRandMaxTilt(float v) { mRand.randMaxTilt = v; }
    void setEnableRandScale(bool on) { mRand.enableRandScale = on; }
    void setEnableRandRotation(bool on) { mRand.enableRandRotation = on; }
    void setEnableRandTilt(bool on) { mRand.enableRandTilt = on; }
    void setEnableRandColor(bool on) { mRand.enableRandColor = on; }
    bool getEnableRandScale() const { return mRand.enableRandScale; }
    bool getEnableRandRotation() const { return mRand.enableRandRotation; }
    bool getEnableRandTilt() const { return mRand.enableRandTilt; }
    bool getEnableRandColor() const { return mRand.enableRandColor; }

    // Destroys each selected object unless another selected entry is its ancestor, then clears
    // the selection.
    void destroySelection();
    // A new object of each selected object's template in its place, with its scale, flagged as
    // placed by the editor and initialised; the selection keeps the sources.
    void cloneSelection();
    void randomizeSelection();
    // The placements of the selected objects with scaleable geometry.
    void saveState();
    // Puts the saved placements back on the objects that still live, then forgets them.
    void restoreState();

    Selection& getSelection() { return mSelection; }
    const std::list<ObjectState>& getSavedStates() const { return mSavedStates; }
    const std::vector<OwnedModifier>& getModifiers() const { return mModifiers; }
    StateModifier* getCurrentModifier() const { return mCurrent; }
    world::IPlayer* getOperator() const { return mOperator; }
    float getMouseSensitivity() const { return mMouseSensitivity; }
    float getMouseSensitivityFast() const { return mMouseSensitivityFast; }
    float getMouseSensitivitySlow() const { return mMouseSensitivitySlow; }
    bool isMouseInverted() const { return mInvertMouse; }
    bool isActive() const { return mActive; }
    RandParameters& getRandParameters() { return mRand; }

private:
    // An owner that never called destroy does not leak the modes.
    ~ObjectEditor2() override;

    Selection mSelection;
    std::list<ObjectState> mSavedStates;
    std::vector<OwnedModifier> mModifiers;
    StateModifier* mCurrent = nullptr;
    world::IPlayer* mOperator = nullptr;
    float mMouseSensitivity = 0.0f;
    float mMouseSensitivityFast = 0.0f;
    float mMouseSensitivitySlow = 0.0f;
    bool mActive = false;
    bool mInvertMouse = false;
    RandParameters mRand;
};

// The active editor, which the "objectEditor" commands work on; written only by setActive.
extern ObjectEditor2* objectEditor;

}  // namespace vosk::zarn::tool
