#pragma once
// Object, template and player references as script command arguments and results: read as one
// word with the world's extraction operators (a name, or "id" and the number for an object) and
// written with its insertion operators ("NoObject", "NoObjectTemplate", "NoPlayer" for none).
#include <sstream>
#include <string>

#include "Engine/WorldObject/ObjectUtils.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

namespace detail {
template <class Ref>
struct WorldReferenceType {
    static void parse(const std::string& text, Ref& value) {
        std::istringstream in(text);
        using world::operator>>;
        in >> value;
    }
    static std::string format(Ref value) {
        std::ostringstream out;
        using world::operator<<;
        out << value;
        return out.str();
    }
};
}  // namespace detail

template <>
struct ConsoleType<world::IObject*> : detail::WorldReferenceType<world::IObject*> {
    static constexpr const char* name = "IObject*";
};
template <>
struct ConsoleType<const world::IObjectTemplate*> : detail::WorldReferenceType<const world::IObjectTemplate*> {
    static constexpr const char* name = "const IObjectTemplate*";
    // Every template a script creates comes back through here: the text is made without a stream.
    static std::string format(const world::IObjectTemplate* value) { return world::referenceText(value); }
};
template <>
struct ConsoleType<world::IPlayer*> : detail::WorldReferenceType<world::IPlayer*> {
    static constexpr const char* name = "IPlayer*";
};
// A template made or changed by the command: written like the const form.
template <>
struct ConsoleType<world::IObjectTemplate*> {
    static constexpr const char* name = "IObjectTemplate*";
    static void parse(const std::string& text, world::IObjectTemplate*& value) {
        const world::IObjectTemplate* found = nullptr;
        ConsoleType<const world::IObjectTemplate*>::parse(text, found);
        value = const_cast<world::IObjectTemplate*>(found);
    }
    static std::string format(world::IObjectTemplate* value) {
        return ConsoleType<const world::IObjectTemplate*>::format(value);
    }
};

}  // namespace vosk::zarn
