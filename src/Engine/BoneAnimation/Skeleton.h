#pragma once
// A character's skeleton: its bones, each with its parent and its matrix in model space, and the
// bones that make up the character's hit volume (its collision bones), in the order declared.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "Engine/Math/Matrix.h"

namespace vosk::anim {

using zarn::Mat4;

struct Bone {
    int16_t id = 0;                 // the bone's id in the skeleton file
    Bone* parent = nullptr;         // null for the root
    Mat4 absoluteMatrix = Mat4::getIdentity();  // model space; row 0 the x axis, row 3 the position
    // Collision values, set by setSkeletonCollisionBone.
    float collisionThreshold = 0.0f;  // squared radius of the bone's capsule
    float collisionShift = 0.0f;      // fraction of the bone's length both ends move by
    int32_t collisionTag = 0;
};

class Skeleton {
public:
    // Appends a bone and returns its number; parentNumber -1 (or a number of no bone) makes a root.
    int addBone(int16_t id, int parentNumber, const Mat4& absoluteMatrix);

    // The number of the bone with this id, or -1.
    int getBoneNumber(int16_t id) const;
    int getBoneCount() const { return static_cast<int>(mBones.size()); }
    Bone& getBone(int number) { return mBones[static_cast<size_t>(number)]; }
    const Bone& getBone(int number) const { return mBones[static_cast<size_t>(number)]; }

    // When the bone exists and has a parent: stores the three values in it and appends its number
    // to the collision bones (again on a second call); otherwise nothing.
    void setSkeletonCollisionBone(int16_t boneId, float threshold, float shift, int tag);
    const std::vector<int32_t>& getCollisionBones() const { return mCollisionBones; }

private:
    std::deque<Bone> mBones;  // a deque, so that parent pointers stay valid as bones are added
    std::vector<int32_t> mCollisionBones;
};

}  // namespace vosk::anim
