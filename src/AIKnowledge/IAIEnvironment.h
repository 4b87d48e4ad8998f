#pragma once
// The service that answers the world queries of bots and strategic AIs. Its queries come with the
// AI's knowledge of the world.
#include "AIUtils/AISingleton.h"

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

    static IAIEnvironment* getInstance() { return instance; }
    // The environment; null until the AI main object is initialised.
    inline static IAIEnvironment* instance = nullptr;
};

}  // namespace vosk::qv::ai
