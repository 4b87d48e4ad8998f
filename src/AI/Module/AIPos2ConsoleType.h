#pragma once
// A ground position (x, z) on the AI's area and landing-zone commands: read and written as a Vec2.
#include <string>

#include "Engine/Math/Vector.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn {

template <>
struct ConsoleType<Pos2> {
    static constexpr const char* name = "zarn::Pos2";
    static void parse(const std::string& text, Pos2& value) {
        Vec2 v;
        ConsoleType<Vec2>::parse(text, v);
        value = Pos2(v.x, v.y);
    }
    static std::string format(const Pos2& value) { return ConsoleType<Vec2>::format(Vec2(value.x, value.y)); }
};

}  // namespace vosk::zarn
