#include "Engine/BoneAnimation/Skeleton.h"

namespace vosk::anim {

int Skeleton::addBone(int16_t id, int parentNumber, const Mat4& absoluteMatrix) {
    Bone bone;
    bone.id = id;
    if (parentNumber >= 0 && parentNumber < getBoneCount()) bone.parent = &mBones[static_cast<size_t>(parentNumber)];
    bone.absoluteMatrix = absoluteMatrix;
    mBones.push_back(bone);
    return getBoneCount() - 1;
}

int Skeleton::getBoneNumber(int16_t id) const {
    for (size_t i = 0; i < mBones.size(); ++i)
        if (mBones[i].id == id) return static_cast<int>(i);
    return -1;
}

void Skeleton::setSkeletonCollisionBone(int16_t boneId, float threshold, float shift, int tag) {
    const int number = getBoneNumber(boneId);
    if (number < 0) return;
    Bone& bone = mBones[static_cast<size_t>(number)];
    if (bone.parent == nullptr) return;
    bone.collisionThreshold = threshold;
    bone.collisionShift = shift;
    bone.collisionTag = tag;
    mCollisionBones.push_back(number);
}

}  // namespace vosk::anim
