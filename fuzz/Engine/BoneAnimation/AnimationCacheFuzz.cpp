// Arbitrary bytes as the animation cache file: a damaged cache is refused whole; a cache that loads
// is saved again and the saved file is the part of the input that was read, and reads back to the
// same names.
#include <cstdint>
#include <cstring>
#include <string>

#include "../IoFile/FileFuzzSupport.h"
#include "Engine/BoneAnimation/AnimationManager.h"
#include "Engine/Io/FileManager.h"

using vosk::anim::AnimationManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrin_fuzz::setUpFileModule();
    static auto* folder = new korrin_fuzz::MemoryFolder();
    static auto* files = [] {
        auto* manager = new vosk::zarn::io::FileManager();
        manager->setBaseSystem(folder);
        return manager;
    }();
    vosk::zarn::io::fileManager = files;
    folder->clear();
    folder->put(vosk::anim::cacheFileName, data, size);
    AnimationManager store;
    store.loadCache();
    store.saveCache();
    const std::string saved = folder->content(vosk::anim::cacheFileName);
    if (store.getNumAnimations() > 0 && (saved.size() > size || std::memcmp(saved.data(), data, saved.size()) != 0))
        __builtin_trap();
    AnimationManager again;
    again.loadCache();
    if (again.getNumAnimations() != store.getNumAnimations()) __builtin_trap();
    for (int i = 0; i < store.getNumAnimations(); ++i)
        if (again.getAnimationAt(i)->mName != store.getAnimationAt(i)->mName) __builtin_trap();
    vosk::zarn::io::fileManager = nullptr;
    vosk::zarn::Debug::flushPending();
    return 0;
}
