/*
 * Does the arithmetic on colours, rectangles and quads, and streams colours, coordinates and
 * rectangles field by field. A quad is four vertices indexed by corner slot, and its methods move
 * them in place. The order of calls matters there: stretching goes by slot, while flipping changes
 * which vertex a slot holds. The stream methods chain with &&, so the first field that fails ends
 * the run with false.
 */
#include "menuframework/Types.h"

#include <cmath>
#include <utility>

#include "menuframework/Stream.h"

namespace vosk::mosk {

// t is not clamped: 0 gives this colour, 1 the given one, and values outside that range
// extrapolate. Each component is read before it is written, so out may be this colour itself.
void Color::fadeTo(Color& out, float t, float r, float g, float b, float a) const {
    out.red = t * r + (1 - t) * red;
    out.green = t * g + (1 - t) * green;
    out.blue = t * b + (1 - t) * blue;
    out.alpha = t * a + (1 - t) * alpha;
}

bool Color::stream(Stream& s) {
    return s.streamFloat(red, "Red") && s.streamFloat(green, "Green") && s.streamFloat(blue, "Blue") &&
           s.streamFloat(alpha, "Alpha");
}

bool Coordinate2::stream(Stream& s, const char* xLabel, const char* yLabel) {
    return s.streamFloat(x, xLabel) && s.streamFloat(y, yLabel);
}

// The depth is not streamed and keeps its value.
bool Rectangle::stream(Stream& s) { return position.stream(s, "X", "Y") && size.stream(s, "Width", "Height"); }

bool Rectangle::clipTo(const Rectangle& other) {
    float& x = position.x;
    float& y = position.y;
    float& width = size.x;
    float& height = size.y;
    const float ox = other.position.x, oy = other.position.y;
    const float ow = other.size.x, oh = other.size.y;
    // The comparisons are strict, so rectangles that only touch pass and leave a width or height
    // of 0.
    if (ox > x + width || oy > y + height || ox + ow < x || y > oy + oh) return false;
    // Moving the left edge keeps the right edge in place, which the trimming below relies on. With
    // x 0 and width 10 against 4 to 7, this gives x 4 and width 6, then the right side loses 3 and
    // width 3 remains.
    if (ox > x) {
        width -= ox - x;
        x = ox;
    }
    if (oy > y) {
        height -= oy - y;
        y = oy;
    }
    if (x + width > ox + ow) width -= x + width - (ox + ow);
    if (y + height > oy + oh) height -= y + height - (oy + oh);
    return true;
}

void Vertex::calculateClip(const Vertex& a, const Vertex& b, float t) {
    position.x = a.position.x + t * (b.position.x - a.position.x);
    position.y = a.position.y + t * (b.position.y - a.position.y);
    position.z = a.position.z + t * (b.position.z - a.position.z);
    color.red = a.color.red + t * (b.color.red - a.color.red);
    color.green = a.color.green + t * (b.color.green - a.color.green);
    color.blue = a.color.blue + t * (b.color.blue - a.color.blue);
    color.alpha = a.color.alpha + t * (b.color.alpha - a.color.alpha);
}

const char* PaintData::blendFuncName(int value) {
    static const char* const names[] = {"ERROR",
                                        "Zero",
                                        "One",
                                        "Source color",
                                        "One minus source color",
                                        "Dest color",
                                        "One minus dest color",
                                        "Source alpha",
                                        "One minus source alpha",
                                        "Dest alpha",
                                        "One minus dest alpha",
                                        "Source alpha saturate"};
    // The bound comes from the table, so a name added at its end is accepted without a change
    // here.
    if (value < 0 || value >= static_cast<int>(sizeof(names) / sizeof(names[0]))) return nullptr;
    return names[value];
}

void PaintData::averageCoordinate(Coordinate3& out) const {
    // Cleared before the vertices are read, so out must not be the position of one of them.
    out = Coordinate3();
    for (const Vertex& v : vertices) {
        out.x += v.position.x;
        out.y += v.position.y;
        out.z += v.position.z;
    }
    out.x *= 0.25f;
    out.y *= 0.25f;
    out.z *= 0.25f;
}

void PaintData::rotateZ(const Coordinate2& centre, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    for (Vertex& v : vertices) {
        // Both offsets are taken before either coordinate is overwritten, since the new y also
        // needs the old x. The angle is in radians; a quarter turn takes the offset (1, 0) to (0,
        // -1).
        const float dx = v.position.x - centre.x, dy = v.position.y - centre.y;
        v.position.x = c * dx + s * dy + centre.x;
        v.position.y = -s * dx + c * dy + centre.y;
    }
}

void PaintData::stretchZ(const Coordinate2& amount) {
    // One row per corner slot, pointing away from the middle. The amount is added on each side, so
    // a quad from 0 to 10 stretched by 2 runs from -2 to 12.
    static constexpr float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].position.x += signs[i][0] * amount.x;
        vertices[i].position.y += signs[i][1] * amount.y;
    }
}

// Whole vertices trade slots, so colours travel with their positions and the outline stays. A
// later stretchZ with a positive x would then narrow the quad, because its signs go by slot.
void PaintData::flipHorizontal() {
    std::swap(vertices[TopLeft], vertices[TopRight]);
    std::swap(vertices[BottomRight], vertices[BottomLeft]);
}

void PaintData::flipVertical() {
    std::swap(vertices[TopLeft], vertices[BottomLeft]);
    std::swap(vertices[TopRight], vertices[BottomRight]);
}

}  // namespace vosk::mosk
