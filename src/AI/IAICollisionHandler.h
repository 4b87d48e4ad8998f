#pragma once
// The AI's collision handler as the rest of the AI reaches it. Its operations come with the handler.
#include "AIUtils/AISingleton.h"

namespace vosk::qv::ai {

class IAICollisionHandler {
public:
    IAICollisionHandler() { registerSingleton(instance, this, "AI/IAICollisionHandler", __LINE__, "!instance", "Singleton already created"); }
    virtual ~IAICollisionHandler() { instance = nullptr; }
    IAICollisionHandler(const IAICollisionHandler&) = delete;
    IAICollisionHandler& operator=(const IAICollisionHandler&) = delete;

    static IAICollisionHandler* getInstance() { return instance; }
    // The implementing object's IAICollisionHandler part; null while none exists.
    inline static IAICollisionHandler* instance = nullptr;
};

}  // namespace vosk::qv::ai
