#include "engine/console/ConsoleMathTypes.h"

#include <istream>
#include <sstream>

namespace vosk::zarn {

namespace {

// Reads up to `count` components; one that cannot be read (and every one after it) is 0. The
// stream is kept from text to text (making one costs more than reading a vector) and starts each
// text as a new one would.
void readComponents(const std::string& text, float* out, int count) {
    thread_local std::istringstream in;
    in.clear();
    in.str(text);
    for (int i = 0; i < count; ++i) out[i] = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            char separator;
            if (!(in >> separator)) return;
        }
        float component = 0.0f;
        in >> std::ws;
        if (in.good() &&
            isNonFiniteWord(text.data() + static_cast<std::streamoff>(in.tellg()), text.data() + text.size()))
            noteNonFiniteArg();
        if (!(in >> component)) return;
        out[i] = component;
    }
}

std::string joinComponents(const float* values, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '/';
        text += ConsoleType<float>::format(values[i]);
    }
    return text;
}

}  // namespace

void ConsoleType<Vec2>::parse(const std::string& text, Vec2& value) {
    float c[2];
    readComponents(text, c, 2);
    value = Vec2(c[0], c[1]);
}
std::string ConsoleType<Vec2>::format(const Vec2& value) {
    const float c[2] = {value.x, value.y};
    return joinComponents(c, 2);
}

void ConsoleType<Vec3>::parse(const std::string& text, Vec3& value) {
    float c[3];
    readComponents(text, c, 3);
    value = Vec3(c[0], c[1], c[2]);
}
std::string ConsoleType<Vec3>::format(const Vec3& value) {
    const float c[3] = {value.x, value.y, value.z};
    return joinComponents(c, 3);
}

void ConsoleType<Pos3>::parse(const std::string& text, Pos3& value) {
    float c[3];
    readComponents(text, c, 3);
    value = Pos3(c[0], c[1], c[2]);
}
std::string ConsoleType<Pos3>::format(const Pos3& value) {
    const float c[3] = {value.x, value.y, value.z};
    return joinComponents(c, 3);
}

void ConsoleType<Vec4>::parse(const std::string& text, Vec4& value) {
    float c[4];
    readComponents(text, c, 4);
    value = Vec4(c[0], c[1], c[2], c[3]);
}
std::string ConsoleType<Vec4>::format(const Vec4& value) {
    const float c[4] = {value.x, value.y, value.z, value.w};
    return joinComponents(c, 4);
}

KORRIN_CONSOLE_VECTOR_BINDINGS()

}  // namespace vosk::zarn
