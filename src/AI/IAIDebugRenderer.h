#pragma once
// Where the AI sends its debug drawing: lines, sphere and area outlines and texts at world
// positions. Colours are 0xRRGGBB.
#include <list>
#include <string>

#include "AIUtils/AISingleton.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class IAIDebugRenderer {
public:
    IAIDebugRenderer() {
        registerSingleton(instance, this, "AI/IAIDebugRenderer", __LINE__, "!instance", "Singleton already created");
    }
    virtual ~IAIDebugRenderer() { instance = nullptr; }
    IAIDebugRenderer(const IAIDebugRenderer&) = delete;
    IAIDebugRenderer& operator=(const IAIDebugRenderer&) = delete;

    virtual void renderLine(const zarn::Vec3& from, const zarn::Vec3& to, unsigned int colour, float width) = 0;
    virtual void renderSphereOutline(const zarn::Vec3& centre, float radius, unsigned int colour, float width) = 0;
    virtual void renderAreaLineStrip(const std::list<zarn::Pos3>& points, unsigned int colour, float width,
                                     float height) = 0;
    virtual void renderText(const zarn::Vec3& position, const std::string& text, unsigned int colour, float size) = 0;
    // Forgets what was sent; true.
    virtual bool reset() = 0;

    static IAIDebugRenderer* getInstance() { return instance; }
    // The renderer; null while the AI main object does not exist.
    inline static IAIDebugRenderer* instance = nullptr;
};

}  // namespace vosk::qv::ai
