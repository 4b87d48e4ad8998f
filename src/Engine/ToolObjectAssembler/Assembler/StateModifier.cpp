/*
 * Shared helpers for the editing modes: modifier keys as text, picking, selection upkeep, an
 * interface query and running console lines. They keep no state of their own beyond a constant
 * word table, and work on the selection, view or object the caller passes in. A mode typically
 * turns a pointer position into a world segment with pickRay.
 */
#include "Engine/ToolObjectAssembler/Assembler/StateModifier.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>

#include "Engine/Math/RigidTransform.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/WorldObject/IObject.h"
#include "engine/console/Console.h"

namespace vosk::zarn::tool {

std::ostream& operator<<(std::ostream& out, const ObjectEditor2::Modifier& modifier) {
    // The whole value is compared, not its bits, so Alt with Ctrl (3) matches no case and falls to
    // the default.
    switch (modifier) {
        case ObjectEditor2::Alt: return out << "Alt";
        case ObjectEditor2::Ctrl: return out << "Ctrl";
        case ObjectEditor2::Shift: return out << "Shift";
        default: return out << "None";
    }
}

std::istream& operator>>(std::istream& in, ObjectEditor2::Modifier& modifier) {
    std::string word;
    in >> word;
    static const std::pair<const char*, ObjectEditor2::Modifier> words[] = {{"Alt", ObjectEditor2::Alt},
                                                                            {"Ctrl", ObjectEditor2::Ctrl},
                                                                            {"Shift", ObjectEditor2::Shift},
                                                                            {"None", ObjectEditor2::None}};
    for (const auto& [text, value] : words)
        if (word == text) modifier = value;
    return in;
}

// The view is dereferenced unchecked, so callers need a real one.
void pickRay(float x, float y, rend::IRenderView* view, Vec3& start, Vec3& end) {
    // The view matrix maps world to view; its rigid inverse maps the view's points back.
    const Mat4& v = view->getViewMatrix();
    start = pointIntoRigid(v, Vec3(0, 0, 0));
    end = pointIntoRigid(v, get3DPos(x, y, view));
}

// Compares addresses only and does not touch the object. From A, B, A, removing A leaves B and
// returns true.
bool removeFromSelection(Selection& selection, world::IObject* object) { return std::erase(selection, object) != 0; }

world::ICompositeObject* compositeOf(world::IObject* object) {
    return object != nullptr
               ? static_cast<world::ICompositeObject*>(object->queryInterface(world::IID_ICompositeObject))
               : nullptr;
}

void runEditorLine(const std::string& line) {
    std::string result;
    // Without a main console the line is silently dropped.
    if (io::mainConsole != nullptr) io::mainConsole->executeLine(line, result, false, false, false, false, false);
}

}  // namespace vosk::zarn::tool
