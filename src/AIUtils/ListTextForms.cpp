#include "AIUtils/ListTextForms.h"

#include <istream>
#include <ostream>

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

}  // namespace

std::istream& operator>>(std::istream& in, std::vector<unsigned>& values) {
    values.clear();
    do {
        unsigned value = 0;
        in >> value;
        values.push_back(value);
    } while (takeListSeparator(in));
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
    points.clear();
    do {
        float x = 0.0f;
        in >> x;
        char separator = 0;
        in >> separator;
        float y = 0.0f;
        in >> y;
        points.emplace_back(x, y);
    } while (takeListSeparator(in));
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

}  // namespace vosk::qv::ai
