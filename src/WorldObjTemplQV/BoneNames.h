#pragma once
// What the templates with skeletons share: bone names as their scripts write them (every '_'
// stands for a blank), the skeleton file a template loads, and the bone a script line binds a part
// to.
#include <string>

namespace vosk::anim {
class Skeleton;
}

namespace vosk::zarn::world {

std::string boneNameFromScript(std::string name);

// The bone's index in the skeleton, -1 when the registry or the skeleton lacks the name.
int boneIndexOf(const anim::Skeleton& skeleton, const std::string& name);

// A skeleton loaded from the file, or null after "Skeleton <name> not found" on the warning
// channel (or "mem err" without the skeleton pools).
anim::Skeleton* loadTemplateSkeleton(const std::string& fileName);

// The index of the bone a bindToSkeletonPart line names, the name as the script wrote it; -1
// after "Skeleton not loaded" without skeleton, or after the part warning for a bone it lacks.
int boundBoneIndex(const anim::Skeleton* skeleton, const std::string& boneName);

}  // namespace vosk::zarn::world
