#pragma once
// The animation module. Its init makes the skeleton memory pools and its close releases them; its
// classes, commands and script constants are not registered yet.
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/IBase.h"

namespace vosk::zarn::animationTools {

class AnimModule : public ModuleBase {
public:
    bool init() override {
        anim::Skeleton::initMemory();
        return true;
    }
    bool close() override {
        anim::Skeleton::closeMemory();
        return true;
    }
};

}  // namespace vosk::zarn::animationTools
