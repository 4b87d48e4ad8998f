/*
 * Resolves script bone names in two lookups, from name to registry index and from there to the
 * skeleton's bone, and loads the skeletons that are searched.
 */
#include "WorldObjTemplQV/BoneNames.h"

#include <algorithm>
#include <cstdint>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"

namespace vosk::zarn::world {

std::string boneNameFromScript(std::string name) {
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

int boneIndexOf(const anim::Skeleton& skeleton, const std::string& name) {
    const int16_t nameIndex = anim::BoneManager::getInstance().getBoneNameIndex(name);
    return nameIndex < 0 ? -1 : skeleton.getBoneIndex(nameIndex);
}

anim::Skeleton* loadTemplateSkeleton(const std::string& fileName) {
    bool ok = false;
    auto* skeleton = new anim::Skeleton(fileName, &ok, nullptr);
    // The constructor reports failure through ok, so a skeleton that failed to load is deleted
    // here; a loaded one goes to the caller.
    if (skeleton == nullptr || ok) return skeleton;
    streamWarning() << "Skeleton " << fileName << " not found\n";
    delete skeleton;
    return nullptr;
}

int boundBoneIndex(const anim::Skeleton* skeleton, const std::string& boneName) {
    if (skeleton == nullptr) {
        formatWarning("%s", "Skeleton not loaded");
        return -1;
    }
    // The lookup takes the name with blanks, left_hand as "left hand", while the warning shows the
    // script's spelling.
    const int bone = boneIndexOf(*skeleton, boneNameFromScript(boneName));
    if (bone == -1) streamWarning() << "Skeleton part \"" << boneName << "\" not found";
    return bone;
}

}  // namespace vosk::zarn::world
