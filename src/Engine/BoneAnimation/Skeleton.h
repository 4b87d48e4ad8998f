#pragma once
// A character's skeleton: one contiguous array of bones, every parent before its children, each
// bone with its transform relative to its parent (local) and in the skeleton's own space
// (absolute). `transform` computes the absolute transforms in one forward pass and bends two-bone
// chains toward their IK targets on the way. The bones that make up the character's hit volume
// (its collision bones) are listed in the order declared.
//
// Bones are named by the indexes of the process-wide bone name registry (BoneManager). Skeleton
// objects and their bone arrays come from three pools made by initMemory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {
class IMemoryPool;
namespace io {
class IStream;
}
}  // namespace vosk::zarn

namespace vosk::anim {

using zarn::Mat4;
using zarn::Vec3;

class Skeleton {
public:
    // The most bones a skeleton holds (a block of the large pool), and the most a block of the
    // small pool holds.
    static constexpr int kMaxBones = 80;
    static constexpr int kSmallBlockBones = 10;
    // The longest bone name field of a skeleton file.
    static constexpr int kMaxNameBytes = 256;
    // The parent field of a bone without parent.
    static constexpr uint16_t kNoParent = 0xFFFF;

    struct Bone {
        int16_t nameIndex = 0;                      // in the bone name registry
        Bone* parent = nullptr;                     // a bone of the same array, or null
        Mat4 localMatrix = Mat4::getIdentity();     // relative to the parent
        Mat4 absoluteMatrix = Mat4::getIdentity();  // in skeleton space; row 3 the position
        Mat4* postAbsoluteMatrix = nullptr;         // &postAbsoluteStorage while one is set
        Mat4 postAbsoluteStorage = Mat4::getIdentity();
        int32_t depth = 0;                // number of ancestors
        float collisionExtension = 0.0f;  // fraction of the bone's length added at both ends
        float collisionRadius = -1.0f;    // compared with the squared distance of a shot
        int32_t collisionPartNumber = 0;  // what a hit on this bone reports
        int32_t disabledTreeSource = -1;  // the bone whose absolute transform this one copies
        int32_t ikHandle = -1;            // position in the IK handle list
        bool largePool = false;           // first bone only: the array is a large-pool block
    };

    // One bone's IK target: where its end should be and how it should turn (rotation rows only).
    struct IkHandle {
        Vec3 target{0.0f, 0.0f, 0.0f};
        Mat4 orientation = Mat4::getIdentity();
        int32_t bone = -1;
    };

    // The three pools: skeleton objects 256 a chunk, small bone arrays 1024 a chunk, large bone
    // arrays 256 a chunk. initMemory keeps pools that exist; closeMemory releases each pool none
    // of whose blocks is out (skeletons still alive keep theirs).
    static void initMemory();
    static void closeMemory();
    // The blocks of each pool that are out: skeleton objects, small and large bone arrays.
    static int skeletonBlocksOut();
    static int smallBoneBlocksOut();
    static int largeBoneBlocksOut();
    static bool hasMemory();

    // Skeleton objects made with new come from the skeleton pool; null (after "mem err" on the
    // error channel) while it does not exist.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);

    Skeleton() = default;
    // Loads a skeleton file from `stream`, or, when that is null, from the file `fileName`.
    // *ok (when given) is true only when the file was read whole and sound.
    Skeleton(const std::string& fileName, bool* ok, zarn::io::IStream* stream);
    // The copy an object animates: bones with their parents re-linked into the copy's own array,
    // collision bones, name and disabled branch. IK targets are not copied.
    Skeleton(const Skeleton& other);
    Skeleton& operator=(const Skeleton&) = delete;
    ~Skeleton();

    int getBoneCount() const { return mBoneCount; }
    Bone* getBones() { return mBones; }
    Bone& getBone(int position) { return mBones[position]; }
    const Bone& getBone(int position) const { return mBones[position]; }
    // The position of the first bone with that name index, or -1.
    int32_t getBoneIndex(int16_t nameIndex) const;
    const std::string& getName() const;

    // Absolute transforms from the local ones, parents first. With `root` the root bones are placed
    // by it; with a depth limit of 0 or more, deeper bones only follow their parent's position.
    void transform(const Mat4* root, int32_t depthLimit);

    // Gives the bone at `position` an IK target (its first call makes the handle); a position
    // outside the skeleton is ignored. Handles on positions 0 and 1 have no chain and do nothing.
    void applyIk(int32_t position, const Vec3& target, const Mat4& orientation);
    void clearAllIk();
    const std::vector<IkHandle>& getIkHandles() const { return mIkHandles; }
    // Bends the chain ending at `position` (its two bones before it) so that it reaches `target`.
    void applyIK2BoneSolver(const Vec3& target, int32_t position);

    // Makes every bone below the named one copy its absolute transform; one branch at a time.
    void disableBoneTree(int16_t nameIndex);
    void resetDisableBoneTree();
    int32_t getDisabledBoneTree() const { return mDisabledTreeRoot; }

    // A transform applied after the bone's absolute one (a child keeps its own translation). A
    // position outside the skeleton is ignored.
    void setPostAbsoluteBoneTransform(int32_t position, const Mat4& transform);
    void removeAllPostAbsoluteBoneTransforms();

    // When the named bone exists and has a parent: stores the three values in it and appends its
    // position to the collision bones (again on a second call); otherwise nothing.
    void setSkeletonCollisionBone(int16_t nameIndex, float radius, float extension, int32_t partNumber);
    const std::vector<int32_t>& getCollisionBones() const { return mCollisionBones; }

    // Hit points are not kept on the server.
    void addHitPoint(int32_t, const Vec3&) {}

private:
    // A bone array for `count` bones from the pool the count chooses, every bone with its defaults;
    // null (after "mem err") when that pool does not exist.
    static Bone* allocateBones(int count);
    void releaseBones();
    // Reads the file's body after its version; false, with the reason, when it is not sound.
    bool readBones(zarn::io::IStream* stream, std::string& reason);

    Bone* mBones = nullptr;
    int32_t mBoneCount = 0;
    std::vector<IkHandle> mIkHandles;
    std::vector<int32_t> mCollisionBones;
    std::shared_ptr<const std::string> mName;  // shared by the copies: copying allocates no text
    int32_t mDisabledTreeRoot = -1;
};

// The process-wide bone name registry: a name's position in the list is its name index. Names are
// compared without regard to case and never removed.
class BoneManager {
public:
    // The most names the registry holds: their indexes are signed 16-bit.
    static constexpr int kMaxNames = 32768;

    static BoneManager& getInstance();
    // A bone name as skeleton and animation files hold it (a field of `length` bytes): the text up
    // to the first zero byte, without trailing blanks (the first character is never removed), in
    // lower case.
    static std::string nameFromFile(const char* field, size_t length);

    BoneManager() = default;
    BoneManager(const BoneManager&) = delete;
    BoneManager& operator=(const BoneManager&) = delete;

    // The name's index, registering it first when it is new; -1, with an error, when the registry
    // is full.
    int16_t addBoneName(const std::string& name);
    // The name's index, or -1.
    int16_t getBoneNameIndex(const std::string& name) const;
    // The name, or "Invalid bone name index".
    const std::string& getBoneName(int16_t index) const;
    int getNameCount() const { return static_cast<int>(mNames.size()); }
    // One line per name on the debug channel: index = "name".
    void debugInfo() const;

private:
    std::vector<std::string> mNames;
    std::unordered_map<std::string, int16_t> mIndexOfLowerCase;  // finds a name's index at once
};

}  // namespace vosk::anim
