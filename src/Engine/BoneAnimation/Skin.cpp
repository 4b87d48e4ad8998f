#include "Engine/BoneAnimation/Skin.h"

#include "Engine/Io/FileManager.h"

namespace vosk::anim {

Skin::Skin(const std::string& fileName, bool* ok, zarn::io::IStream* stream) : mFileName(fileName) {
    bool loaded = stream != nullptr;
    if (!loaded && !fileName.empty() && zarn::io::fileManager != nullptr) {
        if (zarn::io::IStream* file = zarn::io::fileManager->open(fileName, zarn::io::Open, zarn::io::Read, 0)) {
            loaded = true;
            file->release();
        }
    }
    if (ok != nullptr) *ok = loaded;
}

}  // namespace vosk::anim
