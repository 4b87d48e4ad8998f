#pragma once
// The value types of layout and painting.
#include "menuframework/Memory.h"

namespace vosk::mosk {

class Stream;

class Color : public Memory {
public:
    Color() = default;
    Color(float r, float g, float b, float a) : red(r), green(g), blue(b), alpha(a) {}
    void set(const Color& other) { *this = other; }
    // out = t * given + (1 - t) * this, per component.
    void fadeTo(Color& out, float t, float r, float g, float b, float a) const;
    bool stream(Stream& stream);

    float red = 0, green = 0, blue = 0, alpha = 0;
};

class Coordinate2 : public Memory {
public:
    Coordinate2() = default;
    Coordinate2(float px, float py) : x(px), y(py) {}
    bool stream(Stream& stream, const char* xLabel, const char* yLabel);

    float x = 0, y = 0;
};

class Coordinate3 : public Memory {
public:
    Coordinate3() = default;
    Coordinate3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    float x = 0, y = 0, z = 0;
};

// Covers x to x + width and y to y + height; depth is the z of the quads painted in it.
class Rectangle : public Memory {
public:
    Rectangle() = default;
    Rectangle(float x, float y, float width, float height) : position(x, y), size(width, height) {}
    bool stream(Stream& stream);
    // Cuts this rectangle to its overlap with other; false, unchanged, when they do not overlap
    // (touching edges overlap).
    bool clipTo(const Rectangle& other);

    Coordinate2 position;
    Coordinate2 size;
    float depth = 0;
};

class Vertex : public Memory {
public:
    // This vertex becomes a + t (b - a), position and colour.
    void calculateClip(const Vertex& a, const Vertex& b, float t);

    Coordinate3 position;
    Color color;
};

// The record System::charMetrics fills for one character.
struct CharacterMetrics {
    float reserved = 0, before = 0, width = 0, after = 0, height = 0, baseline = 0;
};

// One quad to paint.
class PaintData : public Memory {
public:
    enum Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

    // The name of a blend factor (0 "ERROR", 1 "Zero" ... 11 "Source alpha saturate"); null for
    // any other value.
    static const char* blendFuncName(int value);
    void averageCoordinate(Coordinate3& out) const;
    void rotateZ(const Coordinate2& centre, float angle);
    void stretchZ(const Coordinate2& amount);
    void flipHorizontal();
    void flipVertical();

    Rectangle* clip = nullptr;
    int enabled = 1;
    int sourceBlend = 7;
    int destinationBlend = 8;
    int reserved0 = -1;
    int reserved1 = -1;
    int reserved2 = 0;
    Vertex vertices[4];
};

}  // namespace vosk::mosk
