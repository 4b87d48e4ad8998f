#pragma once
// The game objects' enumerations as command arguments and results: read and written by their word
// readers and writers, under the names the console shows for them. The kit type's, which the game
// layer shares, is the game base's (qv::QualifiedKitType shows as "qv::KitType").
#include <sstream>
#include <string>

#include "RERiruVodOrez/GameEnumConsoleTypes.h"
#include "Engine/WorldObject/ObjectEnums.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

namespace detail {
template <class E>
struct ObjectEnumType {
    static void parse(const std::string& text, E& value) {
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(E value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};
}  // namespace detail

template <>
struct ConsoleType<world::AmmoType> : detail::ObjectEnumType<world::AmmoType> {
    static constexpr const char* name = "vosk::zarn::world::AmmoType";
};
template <>
struct ConsoleType<world::AmmoBar> : detail::ObjectEnumType<world::AmmoBar> {
    static constexpr const char* name = "vosk::zarn::world::AmmoBar";
};
template <>
struct ConsoleType<world::CrossHairType> : detail::ObjectEnumType<world::CrossHairType> {
    static constexpr const char* name = "vosk::zarn::world::CrossHairType";
};
template <>
struct ConsoleType<world::VehicleCategory> : detail::ObjectEnumType<world::VehicleCategory> {
    static constexpr const char* name = "vosk::zarn::world::VehicleCategory";
};
template <>
struct ConsoleType<world::VehicleType> : detail::ObjectEnumType<world::VehicleType> {
    static constexpr const char* name = "vosk::zarn::world::VehicleType";
};
template <>
struct ConsoleType<world::ToolTipType> : detail::ObjectEnumType<world::ToolTipType> {
    static constexpr const char* name = "vosk::zarn::world::ToolTipType";
};

}  // namespace vosk::zarn
