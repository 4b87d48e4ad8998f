#pragma once
// The server's debug renderer: it keeps nothing and draws nothing, so the AI's debug drawing
// costs only the call.
#include <list>
#include <string>

#include "AI/IAIDebugRenderer.h"

namespace vosk::zarn::rend {
class IFont;
}

namespace vosk::qv::ai {

class AIDebugRenderer : public IAIDebugRenderer {
public:
    struct DebugLine {
        zarn::Vec3 from, to;
        unsigned int colour = 0;
        float width = 0.0f;
    };
    struct DebugAreaLineStrip {
        std::list<zarn::Pos3> points;
        unsigned int colour = 0;
        float width = 0.0f, height = 0.0f;
    };
    struct DebugSphereOutline {
        zarn::Vec3 centre;
        float radius = 0.0f;
        unsigned int colour = 0;
        float width = 0.0f;
    };
    struct DebugText {
        zarn::Vec3 position;
        std::string text;
        unsigned int colour = 0;
        float size = 0.0f;
    };

    AIDebugRenderer() = default;
    ~AIDebugRenderer() override;

    void renderLine(const zarn::Vec3&, const zarn::Vec3&, unsigned int, float) override {}
    void renderSphereOutline(const zarn::Vec3&, float, unsigned int, float) override {}
    void renderAreaLineStrip(const std::list<zarn::Pos3>&, unsigned int, float, float) override {}
    void renderText(const zarn::Vec3&, const std::string&, unsigned int, float) override {}
    bool reset() override;

    virtual void render(zarn::rend::IFont*, zarn::rend::IFont*) {}
    virtual void draw() {}
    virtual void update() {}

    // Switching an enabled renderer off resets it first.
    void setEnable(bool on);
    bool isEnabled() const { return mEnabled; }
    // How many records of all kinds it keeps: none on the server.
    size_t getRecordCount() const {
        return mLines.size() + mAreaLineStrips.size() + mSphereOutlines.size() + mTexts.size();
    }

private:
    bool mEnabled = true;
    std::list<DebugLine> mLines;
    std::list<DebugAreaLineStrip> mAreaLineStrips;
    std::list<DebugSphereOutline> mSphereOutlines;
    std::list<DebugText> mTexts;
};

}  // namespace vosk::qv::ai
