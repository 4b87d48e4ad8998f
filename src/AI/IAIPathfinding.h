#pragma once
// The AI's path-finding service as the bots reach it. Its operations come with the service.
#include "AIUtils/AISingleton.h"

namespace vosk::qv::ai {

class IAIPathfinding {
public:
    IAIPathfinding() { registerSingleton(instance, this, "AI/IAIPathfinding", __LINE__, "!instance", "Singleton already created"); }
    virtual ~IAIPathfinding() { instance = nullptr; }
    IAIPathfinding(const IAIPathfinding&) = delete;
    IAIPathfinding& operator=(const IAIPathfinding&) = delete;
    // Forgets every search; true.
    virtual bool reset() = 0;
    // Takes a free A* search resource and stores its index in the handle; false when none is free.
    virtual bool requireAStar(int& handle) = 0;
    // Gives the handle's resource back to the free ones and sets the handle to -1; a handle that
    // names no held resource is reported.
    virtual void releaseAStar(int& handle) = 0;

    static IAIPathfinding* getInstance() { return instance; }
    // The implementing object's IAIPathfinding part; null while none exists.
    inline static IAIPathfinding* instance = nullptr;
};

}  // namespace vosk::qv::ai
