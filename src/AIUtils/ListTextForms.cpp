#include "AIUtils/ListTextForms.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace vosk::qv::ai {

namespace {

// After an element: true when another one follows, its separator taken. The end of the stream (or
// a failed stream, whose look-ahead is the end) and a blank end the list.
bool takeListSeparator(std::istream& in) {
    const auto next = in.peek();
    if (next == std::istream::traits_type::eof() || next == ' ') return false;
    char separator = 0;
    in >> separator;
    return true;
}

// Both readers' loops. With `sound` given, it is cleared (and the reading stops) at the first number
// that cannot be read, an unsigned number's sign, a coordinate that is no finite number, or an
// element beyond kMaxListArgElements; without it the reading follows the stream alone.
bool readUnsigned(std::istream& in, unsigned& value, bool* sound) {
    value = 0;
    if (sound != nullptr) {
        in >> std::ws;
        const auto next = in.peek();
        if (next == '-' || next == '+') return *sound = false;
    }
    in >> value;
    return sound == nullptr || (*sound = !in.fail());
}

bool readCoordinate(std::istream& in, float& value, bool* sound) {
    value = 0.0f;
    in >> value;
    return sound == nullptr || (*sound = !in.fail() && std::isfinite(value));
}

bool roomForMore(size_t count, bool* sound) {
    return sound == nullptr || count < kMaxListArgElements || (*sound = false);
}

void readUnsignedList(std::istream& in, std::vector<unsigned>& values, bool* sound) {
    values.clear();
    do {
        unsigned value = 0;
        const bool read = readUnsigned(in, value, sound);
        values.push_back(value);
        if (!read) return;
    } while (takeListSeparator(in) && roomForMore(values.size(), sound));
}

void readPointList(std::istream& in, std::list<zarn::Vec2>& points, bool* sound) {
    points.clear();
    do {
        float x = 0.0f;
        float y = 0.0f;
        bool read = readCoordinate(in, x, sound);
        if (read) {
            char separator = 0;
            in >> separator;
            read = readCoordinate(in, y, sound);
        }
        points.emplace_back(x, y);
        if (!read) return;
    } while (takeListSeparator(in) && roomForMore(points.size(), sound));
}

}  // namespace

std::istream& operator>>(std::istream& in, std::vector<unsigned>& values) {
    readUnsignedList(in, values, nullptr);
    return in;
}

std::ostream& operator<<(std::ostream& out, const std::vector<unsigned>& values) {
    const char* separator = "";
    for (const unsigned value : values) {
        out << separator << value;
        separator = "/";
    }
    return out;
}

std::istream& operator>>(std::istream& in, std::list<zarn::Vec2>& points) {
    readPointList(in, points, nullptr);
    return in;
}

std::ostream& operator<<(std::ostream& out, const std::list<zarn::Vec2>& points) {
    const char* separator = "";
    for (const zarn::Vec2& point : points) {
        out << separator << double(point.x) << '/' << double(point.y);
        separator = ",";
    }
    return out;
}

bool readListArg(const std::string& text, std::vector<unsigned>& values) {
    std::istringstream in(text);
    bool sound = true;
    readUnsignedList(in, values, &sound);
    return sound;
}

bool readListArg(const std::string& text, std::list<zarn::Vec2>& points) {
    std::istringstream in(text);
    bool sound = true;
    readPointList(in, points, &sound);
    return sound;
}

}  // namespace vosk::qv::ai
