#pragma once
// The vector argument and result types of script commands: components read in order x, y, z, w
// with one separator character between two (a slash by convention), written joined by "/".
#include <string>

#include "Engine/Math/Vector.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

template <>
struct ConsoleType<Vec2> {
    static constexpr const char* name = "Vec2";
    static void parse(const std::string& text, Vec2& value);
    static std::string format(const Vec2& value);
};
template <>
struct ConsoleType<Vec3> {
    static constexpr const char* name = "Vec3";
    static void parse(const std::string& text, Vec3& value);
    static std::string format(const Vec3& value);
};
// A position: read and written as a Vec3.
template <>
struct ConsoleType<Pos3> {
    static constexpr const char* name = "Pos3";
    static void parse(const std::string& text, Pos3& value);
    static std::string format(const Pos3& value);
};
template <>
struct ConsoleType<Vec4> {
    static constexpr const char* name = "Vec4";
    static void parse(const std::string& text, Vec4& value);
    static std::string format(const Vec4& value);
};

}  // namespace vosk::zarn
