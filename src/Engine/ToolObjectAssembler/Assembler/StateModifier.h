#pragma once
// The editing modes of the object tools. A tool hands its mouse and key input to a list of state
// modifiers, one per mode (select, move, rotate, create, delete, link, reload, ...), together with
// the selection it owns: the objects in selection order, held without references. A modifier
// that destroys an object removes every entry for it first. Modifiers are made with new, prepared
// by create, torn down by destroy and then deleted; the base has no virtual destructor.
#include <cstdint>
#include <iosfwd>
#include <list>
#include <string>

#include "Engine/Math/Vector.h"
#include "Engine/ToolObjectAssembler/Assembler/ObjectEditor2.h"

namespace vosk::zarn::world {
class IObject;
class ICompositeObject;
}  // namespace vosk::zarn::world
namespace vosk::zarn::rend {
class IRenderView;
}
namespace vosk::zarn::fx {
class IFont;
}

namespace vosk::zarn::tool {

// "Alt", "Ctrl" or "Shift" for exactly one of those bits, "None" for anything else (0 and every
// combination).
std::ostream& operator<<(std::ostream& out, const ObjectEditor2::Modifier& modifier);
// Reads one word; "Alt", "Ctrl", "Shift" and "None" (case counts) store 1, 2, 4 or 0. Any other
// word leaves the target unchanged and the stream good.
std::istream& operator>>(std::istream& in, ObjectEditor2::Modifier& modifier);

class StateModifier {
public:
    virtual void create() = 0;
    virtual void destroy() = 0;
    virtual void reset() = 0;
    virtual void render(Selection& selection, fx::IFont* font, rend::IRenderView* view) = 0;
    virtual void onMousePos(ObjectEditor2::MousePosArgument position, Selection& selection,
                            rend::IRenderView* view) = 0;
    virtual void onMouseLeft(ObjectEditor2::MouseButtonArgument button, RandParameters& rand, Selection& selection,
                             rend::IRenderView* view) = 0;
    virtual void onMouseRight(ObjectEditor2::MouseButtonArgument button, RandParameters& rand, Selection& selection,
                              rend::IRenderView* view) = 0;
    virtual void onKeyUp(unsigned key, Selection& selection, rend::IRenderView* view) = 0;
    virtual void setSensitivity(float sensitivity) = 0;
    // The mode's display name.
    virtual const char* name() = 0;
    // The character code of the digit key that selects the mode.
    virtual int hotKey() = 0;

protected:
    StateModifier() = default;
    ~StateModifier() = default;
};

// A modifier whose event operations, reset, destroy and sensitivity do nothing; a mode overrides
// what it uses.
class QuietModifier : public StateModifier {
public:
    void create() override {}
    void destroy() override {}
    void reset() override {}
    void render(Selection&, fx::IFont*, rend::IRenderView*) override {}
    void onMousePos(ObjectEditor2::MousePosArgument, Selection&, rend::IRenderView*) override {}
    void onMouseLeft(ObjectEditor2::MouseButtonArgument, RandParameters&, Selection&, rend::IRenderView*) override {}
    void onMouseRight(ObjectEditor2::MouseButtonArgument, RandParameters&, Selection&, rend::IRenderView*) override {}
    void onKeyUp(unsigned, Selection&, rend::IRenderView*) override {}
    void setSensitivity(float) override {}

protected:
    ~QuietModifier() = default;
};

// A mode that keeps the last pointer position (from (0, 0) on create).
class PointerModifier : public QuietModifier {
public:
    void create() override { mPosition = {}; }
    void onMousePos(ObjectEditor2::MousePosArgument position, Selection&, rend::IRenderView*) override {
        mPosition = position;
    }
    const ObjectEditor2::MousePosArgument& position() const { return mPosition; }

protected:
    ~PointerModifier() = default;
    ObjectEditor2::MousePosArgument mPosition;
};

// A modifier made with new and the way to delete it as what it was made as (the base has no
// virtual destructor).
struct OwnedModifier {
    StateModifier* modifier = nullptr;
    void (*free)(StateModifier*) = nullptr;
};
template <class T>
OwnedModifier makeModifier() {
    return {new T(), [](StateModifier* m) { delete static_cast<T*>(m); }};
}

// The world segment under the pointer: from the camera (the view matrix's rigid inverse applied to
// the view's origin) to get3DPos(x, y, view) taken into the world the same way.
void pickRay(float x, float y, rend::IRenderView* view, Vec3& start, Vec3& end);

// Removes every entry of the object; true when there was one.
bool removeFromSelection(Selection& selection, world::IObject* object);

// The object as a composite object; null for null and without the interface.
world::ICompositeObject* compositeOf(world::IObject* object);

// Runs a line on the main console as a script line would (no echo, no result shown, no history);
// the result is dropped.
void runEditorLine(const std::string& line);

}  // namespace vosk::zarn::tool
