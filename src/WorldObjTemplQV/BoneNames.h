#pragma once
// Bone names as the template scripts write them: every '_' stands for a blank.
#include <algorithm>
#include <cstdint>
#include <string>

#include "Engine/BoneAnimation/Skeleton.h"

namespace vosk::zarn::world {

inline std::string boneNameFromScript(std::string name) {
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// The bone's index in the skeleton, -1 when the registry or the skeleton lacks the name.
inline int boneIndexOf(const anim::Skeleton& skeleton, const std::string& name) {
    const int16_t nameIndex = anim::BoneManager::getInstance().getBoneNameIndex(name);
    return nameIndex < 0 ? -1 : skeleton.getBoneIndex(nameIndex);
}

}  // namespace vosk::zarn::world
