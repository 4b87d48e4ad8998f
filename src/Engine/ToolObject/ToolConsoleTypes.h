#pragma once
// Object and template references as the object administration's commands name their types
// ("world::IObject*", "world::IObjectTemplate*", "const world::IObjectTemplate*"): read and written
// like the world module's references (a name, or "id" and the number; "NoObject" and
// "NoObjectTemplate" for none).
#include <string>

#include "Engine/ToolObject/ObjectEditor.h"
#include "Engine/WorldObject/WorldConsoleTypes.h"

namespace vosk::zarn::tool {

template <class Pointer, int Kind>
struct ToolRef {
    Pointer pointer = nullptr;
    ToolRef() = default;
    ToolRef(Pointer p) : pointer(p) {}  // NOLINT: converts both ways on purpose
    operator Pointer() const { return pointer; }
};

using ObjectRef = ToolRef<world::IObject*, 0>;
using TemplateRef = ToolRef<const world::IObjectTemplate*, 1>;       // "world::IObjectTemplate*"
using ConstTemplateRef = ToolRef<const world::IObjectTemplate*, 2>;  // "const world::IObjectTemplate*"

}  // namespace vosk::zarn::tool

namespace vosk::zarn {

namespace detail {
template <class Ref, class Plain>
struct ToolRefType {
    static void parse(const std::string& text, Ref& value) {
        Plain plain = nullptr;
        ConsoleType<Plain>::parse(text, plain);
        value = Ref(plain);
    }
    static std::string format(Ref value) { return ConsoleType<Plain>::format(value.pointer); }
};
}  // namespace detail

template <>
struct ConsoleType<tool::ObjectRef> : detail::ToolRefType<tool::ObjectRef, world::IObject*> {
    static constexpr const char* name = "world::IObject*";
};
template <>
struct ConsoleType<tool::TemplateRef> : detail::ToolRefType<tool::TemplateRef, const world::IObjectTemplate*> {
    static constexpr const char* name = "world::IObjectTemplate*";
};
template <>
struct ConsoleType<tool::ConstTemplateRef>
    : detail::ToolRefType<tool::ConstTemplateRef, const world::IObjectTemplate*> {
    static constexpr const char* name = "const world::IObjectTemplate*";
};

// The object editor's state: "SELECT", "MOVE", "ROTATE", "SCALE"; any other word reads as select.
template <>
struct ConsoleType<tool::ObjectEditorState> {
    static constexpr const char* name = "ObjectEditorState";
    static void parse(const std::string& text, tool::ObjectEditorState& value) {
        std::istringstream in(text);
        using tool::operator>>;
        in >> value;
    }
    static std::string format(tool::ObjectEditorState value) {
        std::ostringstream out;
        using tool::operator<<;
        out << value;
        return out.str();
    }
};

}  // namespace vosk::zarn
