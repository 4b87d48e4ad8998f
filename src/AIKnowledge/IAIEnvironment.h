#pragma once
// The service that answers the world queries of bots and strategic AIs. Its queries come with the
// AI's knowledge of the world.
#include "AIUtils/AISingleton.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class IAIEnvironment {
public:
    IAIEnvironment() {
        registerSingleton(instance, this, "AIKnowledge/IAIEnvironment", __LINE__, "!instance",
                          "Singleton already created");
    }
    virtual ~IAIEnvironment() { instance = nullptr; }
    IAIEnvironment(const IAIEnvironment&) = delete;
    IAIEnvironment& operator=(const IAIEnvironment&) = delete;

    // The height of the position above the ground beneath it; without a terrain the ground lies
    // at height 0.
    virtual float getAltitude(const zarn::Pos3& position) const { return position.y; }

    static IAIEnvironment* getInstance() { return instance; }
    // The environment; null until the AI main object is initialised.
    inline static IAIEnvironment* instance = nullptr;
};

}  // namespace vosk::qv::ai
