#pragma once
// A menu system that keeps every quad painted through it, with its picture or character, so that
// tests compare quads rather than pixels; its font gives every character the same advance, and it
// logs the sounds played.
#include <vector>

#include "menuframework/Types.h"
#include "tests/menuframework/MenuTestSystem.h"

namespace menutest {

struct PaintedQuad {
    int picture = 0;    // 0 for a character or a plain quad
    int character = 0;  // 0 for a picture quad
    int font = 0;
    vosk::mosk::PaintData quad;

    float x() const { return quad.vertices[0].position.x; }
    float y() const { return quad.vertices[0].position.y; }
    float width() const { return quad.vertices[1].position.x - quad.vertices[0].position.x; }
    float height() const { return quad.vertices[3].position.y - quad.vertices[0].position.y; }
    const vosk::mosk::Color& color() const { return quad.vertices[0].color; }
};

class RecordingSystem : public FileSystem {
public:
    bool charMetrics(int, int, vosk::mosk::CharacterMetrics& metrics) override {
        metrics = vosk::mosk::CharacterMetrics();
        metrics.width = advance;
        metrics.height = 10;
        metrics.baseline = 8;
        return true;
    }
    float fontHeight(int) override { return 10; }
    bool charPaint(int character, int font, vosk::mosk::PaintData& quad) override {
        painted.push_back({0, character, font, quad});
        return true;
    }
    bool picturePaint(int picture, vosk::mosk::PaintData& quad) override {
        painted.push_back({picture, 0, 0, quad});
        return true;
    }
    bool soundPlay(int sound, float) override {
        sounds.push_back(sound);
        return true;
    }
    // The characters painted, in order.
    std::string text() const {
        std::string out;
        for (const PaintedQuad& q : painted)
            if (q.character != 0) out.push_back(static_cast<char>(q.character));
        return out;
    }

    float advance = 10;
    std::vector<PaintedQuad> painted;
    std::vector<int> sounds;
};

}  // namespace menutest
