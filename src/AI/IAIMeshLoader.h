#pragma once
// The loader of the AI's meshes as the rest of the AI reaches it. Its operations come with the loader.
#include "AIUtils/AISingleton.h"

namespace vosk::qv::ai {

class IAIMeshLoader {
public:
    IAIMeshLoader() { registerSingleton(instance, this, "AI/IAIMeshLoader", __LINE__, "instance == 0", "IAIMeshLoader is already instanced"); }
    virtual ~IAIMeshLoader() { instance = nullptr; }
    IAIMeshLoader(const IAIMeshLoader&) = delete;
    IAIMeshLoader& operator=(const IAIMeshLoader&) = delete;

    static IAIMeshLoader* getInstance() { return instance; }
    // The implementing object's IAIMeshLoader part; null while none exists.
    inline static IAIMeshLoader* instance = nullptr;
};

}  // namespace vosk::qv::ai
