#pragma once
// The AI's clock, a view of the AI main object.
#include "AIUtils/AISingleton.h"

namespace vosk::qv::ai {

class IAITimer {
public:
    IAITimer() { registerSingleton(instance, this, "AI/IAITimer", __LINE__, "!instance", "Singleton already created"); }
    virtual ~IAITimer() { instance = nullptr; }
    IAITimer(const IAITimer&) = delete;
    IAITimer& operator=(const IAITimer&) = delete;
    // Seconds of AI game time: the sum of the steps ticked.
    virtual float getGameTime() const = 0;
    // The step of the last tick.
    virtual float getTimeIncrease() const = 0;
    // Wall-clock seconds since the current AI frame began.
    virtual double getUpdateTime() const = 0;
    // The AI main object's reset.
    virtual bool reset() { return true; }

    static IAITimer* getInstance() { return instance; }
    // The implementing object's IAITimer part; null while none exists.
    inline static IAITimer* instance = nullptr;
};

}  // namespace vosk::qv::ai
