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

// The same vectors under the type names some commands show, "Math::Vec3" and "Math::Pos3": read
// and written like "Vec3".
struct MathVec3 : Vec3 {
    MathVec3() : Vec3(0.0f, 0.0f, 0.0f) {}
    MathVec3(const Vec3& v) : Vec3(v) {}
};
struct MathPos3 : Pos3 {
    MathPos3() : Pos3(0.0f, 0.0f, 0.0f) {}
    MathPos3(const Pos3& p) : Pos3(p) {}
};
template <>
struct ConsoleType<MathVec3> {
    static constexpr const char* name = "Math::Vec3";
    static void parse(const std::string& text, MathVec3& value) { ConsoleType<Vec3>::parse(text, value); }
    static std::string format(const MathVec3& value) { return ConsoleType<Vec3>::format(value); }
};
template <>
struct ConsoleType<MathPos3> {
    static constexpr const char* name = "Math::Pos3";
    static void parse(const std::string& text, MathPos3& value) { ConsoleType<Pos3>::parse(text, value); }
    static std::string format(const MathPos3& value) { return ConsoleType<Pos3>::format(value); }
};

// The vector bindings many libraries declare commands of, compiled once in ConsoleMathTypes.cpp.
#define KORRIN_CONSOLE_VECTOR_BINDINGS(EXTERN)           \
    EXTERN template class ConsoleMethod<void(Vec3)>;     \
    EXTERN template class ConsoleMethod<void(MathVec3)>; \
    EXTERN template class ConsoleProperty<Vec2>;         \
    EXTERN template class ConsoleProperty<Vec3>;         \
    EXTERN template class ConsoleProperty<MathVec3>;
KORRIN_CONSOLE_VECTOR_BINDINGS(extern)

}  // namespace vosk::zarn
