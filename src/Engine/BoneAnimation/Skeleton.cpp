/*
 * Loads skeletons from a stream, copies them for animated objects and turns local bone matrices
 * into absolute ones. Bone arrays come from two counted pools, chosen by bone count, and the
 * array's first bone remembers which one, so initMemory has to run before the first skeleton is
 * made. Loading refuses a bone whose parent does not come earlier in the array; the depths, the
 * posing pass and the branch marking each rely on that order to finish in one forward loop. IK
 * targets, post-absolute matrices and a disabled branch are only recorded by their setters and
 * take effect at the next transform. Bone names are shared through one registry and compared in
 * lower case.
 */
#include "Engine/BoneAnimation/Skeleton.h"

#include <new>

#include "Engine/BoneAnimation/IkSolver.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Io/File.h"
#include "Engine/Io/StreamUtil.h"

namespace vosk::anim {

namespace {

// Counts of blocks, not bytes: create multiplies them by the aligned block size to get the chunk
// size.
constexpr int kSkeletonsPerChunk = 256;
constexpr int kSmallBlocksPerChunk = 1024;
constexpr int kLargeBlocksPerChunk = 256;

// A pool and the number of its blocks that are out.
struct CountedPool {
    zarn::IMemoryPool* pool = nullptr;
    // Raised for each block handed out and lowered for each one returned; close refuses to release
    // the pool until it is back at 0.
    int out = 0;

    // An existing pool is kept, so calling this again neither leaks it nor strands the blocks that
    // are out.
    void create(size_t blockBytes, int perChunk) {
        if (pool != nullptr) return;
        const int block = static_cast<int>(blockBytes);
        // The chunk is counted in the pool's own (aligned) blocks, so that it holds exactly perChunk.
        const int chunk = static_cast<int>(zarn::alignedBlockSize(blockBytes, sizeof(void*))) * perChunk;
        pool = zarn::createMemoryPoolOrStandard(block, chunk, false);
    }
    // Does nothing while blocks are out. A later call, made after the last block has come back,
    // releases the pool.
    void close() {
        if (pool == nullptr || out != 0) return;
        pool->release();
        pool = nullptr;
    }
    void* alloc(size_t size) {
        if (pool == nullptr) {
            zarn::streamError() << "mem err";
            return nullptr;
        }
        void* block = pool->alloc(size);
        // A failed allocation is not counted; otherwise out could never return to 0 and the pool
        // could never be closed.
        if (block != nullptr) ++out;
        return block;
    }
    // A pool with blocks out is never released, so a block always finds its pool.
    void free(void* block) {
        if (block == nullptr || pool == nullptr) return;
        pool->free(block);
        --out;
    }
};

CountedPool m_skeletonMemoryPool;
CountedPool m_skeletonSmallBoneMemoryPool;
CountedPool m_skeletonLargeBoneMemoryPool;

// Elements 12 to 14 are row 3: matrices here act on row vectors, so in a product the left factor
// is applied first.
Vec3 translationOf(const Mat4& m) { return Vec3(m[12], m[13], m[14]); }
void setTranslation(Mat4& m, const Vec3& t) {
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
}

// The translation of a x b (the affine product): a's translation placed by b, with the product's
// own order of operations.
Vec3 placedTranslation(const Mat4& a, const Mat4& b) {
    // Example: a's translation (1, 0, 0) under a b whose row 0 is (0, 1, 0) and whose translation
    // is (5, 0, 0) gives (5, 1, 0).
    float t[3];
    for (int c = 0; c < 3; ++c) t[c] = a.m[12] * b.m[c] + a.m[13] * b.m[4 + c] + a.m[14] * b.m[8 + c] + b.m[12 + c];
    return Vec3(t[0], t[1], t[2]);
}

// a's 3x3 rotation times b's, into out's rotation; out's translation and fourth column stay.
void rotationProduct(const Mat4& a, const Mat4& b, Mat4& out) {
    // The product is gathered here first because callers pass the same matrix as a and out;
    // writing straight into out would change factors still to be read.
    float r[9];
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) r[3 * row + c] = a(row, 0) * b(0, c) + a(row, 1) * b(1, c) + a(row, 2) * b(2, c);
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) out(row, c) = r[3 * row + c];
}

Vec3 rowOf(const Mat4& m, int row) { return Vec3(m(row, 0), m(row, 1), m(row, 2)); }
void setRow(Mat4& m, int row, const Vec3& v) {
    m(row, 0) = v.x;
    m(row, 1) = v.y;
    m(row, 2) = v.z;
}

// The engine's normalisation (2^-23 tolerances); false when the vector became zero.
bool normaliseRow(Mat4& m, int row) {
    const Vec3 v = zarn::normalisedByEngineRule(rowOf(m, row));
    setRow(m, row, v);
    return !(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f);
}

// Changes the ASCII letters A to Z only, whatever the locale; other bytes, such as accented
// letters, stay and so still compare by exact value.
std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return text;
}

}  // namespace

// ---- Pools --------------------------------------------------------------------------------------

void Skeleton::initMemory() {
    // The bone pools deal in whole blocks of kSmallBlockBones or kMaxBones bones, whatever number
    // a skeleton really has.
    m_skeletonMemoryPool.create(sizeof(Skeleton), kSkeletonsPerChunk);
    m_skeletonSmallBoneMemoryPool.create(sizeof(Bone) * kSmallBlockBones, kSmallBlocksPerChunk);
    m_skeletonLargeBoneMemoryPool.create(sizeof(Bone) * kMaxBones, kLargeBlocksPerChunk);
}

void Skeleton::closeMemory() {
    m_skeletonMemoryPool.close();
    m_skeletonSmallBoneMemoryPool.close();
    m_skeletonLargeBoneMemoryPool.close();
}

int Skeleton::skeletonBlocksOut() { return m_skeletonMemoryPool.out; }
int Skeleton::smallBoneBlocksOut() { return m_skeletonSmallBoneMemoryPool.out; }
int Skeleton::largeBoneBlocksOut() { return m_skeletonLargeBoneMemoryPool.out; }
bool Skeleton::hasMemory() {
    return m_skeletonMemoryPool.pool != nullptr && m_skeletonSmallBoneMemoryPool.pool != nullptr &&
           m_skeletonLargeBoneMemoryPool.pool != nullptr;
}

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, so callers of new have to test the pointer.
void* Skeleton::operator new(size_t size) noexcept { return m_skeletonMemoryPool.alloc(size); }
void Skeleton::operator delete(void* block) { m_skeletonMemoryPool.free(block); }

// Needs a count from 1 to kMaxBones: bone 0 is written below, and both callers leave earlier when
// there are no bones. A count of 10 still fits a small block, 11 takes a large one.
Skeleton::Bone* Skeleton::allocateBones(int count) {
    const bool large = count > kSmallBlockBones;
    CountedPool& pool = large ? m_skeletonLargeBoneMemoryPool : m_skeletonSmallBoneMemoryPool;
    void* block = pool.alloc(sizeof(Bone) * static_cast<size_t>(large ? kMaxBones : kSmallBlockBones));
    if (block == nullptr) return nullptr;
    auto* bones = static_cast<Bone*>(block);
    // Only the first count bones are constructed; the rest of the block stays raw memory. With 11
    // bones in a large block, 69 places are never to be read.
    for (int i = 0; i < count; ++i) new (&bones[i]) Bone();
    bones[0].largePool = large;
    return bones;
}

void Skeleton::releaseBones() {
    if (mBones == nullptr) return;
    // The flag lies inside the block, so it is read before the block is freed. No bone destructors
    // run, which means a Bone must not gain a member that owns memory.
    CountedPool& pool = mBones[0].largePool ? m_skeletonLargeBoneMemoryPool : m_skeletonSmallBoneMemoryPool;
    pool.free(mBones);
    // Makes a second call harmless: after a failed load the constructor has already released the
    // bones, and the destructor comes here again.
    mBones = nullptr;
    mBoneCount = 0;
}

// ---- Construction -------------------------------------------------------------------------------

Skeleton::Skeleton(const std::string& fileName, bool* ok, zarn::io::IStream* stream) {
    // Set first, so that each early return below reports failure without further code.
    if (ok != nullptr) *ok = false;
    // Declared at this level so that the file outlives the reading: the stream taken from it is
    // used until the constructor ends.
    zarn::io::File file;
    if (stream == nullptr) {
        if (!file.open(fileName, zarn::io::Open, zarn::io::Read, 0)) {
            zarn::streamWarning() << "Skeleton (.SKE) file not found " << '"' << fileName << '"';
            return;
        }
        stream = file.getStream();
    }
    mName = std::make_shared<const std::string>(fileName);
    uint32_t version = 0;
    std::string reason;
    if (!zarn::io::safeRead(stream, version)) {
        reason = "the file ends before its version";
    } else if (version != 1) {
        zarn::streamWarning() << "Skeleton file " << fileName << " wrong file version " << version << "\n";
        return;
    } else if (readBones(stream, reason)) {
        // A parent's depth is final before its children ask for it, as parents come first: a root
        // gets 0, its child 1, the grandchild 2.
        for (int i = 0; i < mBoneCount; ++i)
            mBones[i].depth = mBones[i].parent == nullptr ? 0 : mBones[i].parent->depth + 1;
        // Gives the absolute matrices their unposed values at once, with no root matrix and,
        // through -1, no depth limit.
        transform(nullptr, -1);
        if (ok != nullptr) *ok = true;
        return;
    }
    // Reached only on failure. Bones read so far go back to their pool, leaving a skeleton with no
    // bones but with its name.
    releaseBones();
    if (!reason.empty()) zarn::streamError() << "Skeleton file " << fileName << " refused: " << reason;
}

bool Skeleton::readBones(zarn::io::IStream* stream, std::string& reason) {
    int32_t count = 0;
    if (!zarn::io::safeRead(stream, count)) {
        reason = "the file ends before its bone count";
        return false;
    }
    if (count < 0 || count > kMaxBones) {
        reason = "bone count " + std::to_string(count) + " is not between 0 and " + std::to_string(kMaxBones);
        return false;
    }
    // An empty skeleton is valid: it takes no block from a bone pool, and mBones stays null.
    if (count == 0) return true;
    mBones = allocateBones(count);
    if (mBones == nullptr) {
        reason = "no memory for its bones";
        return false;
    }
    mBoneCount = count;
    for (int i = 0; i < count; ++i) {
        Bone& bone = mBones[i];
        const std::string at = "bone " + std::to_string(i) + ": ";
        uint16_t length = 0;
        if (!zarn::io::safeRead(stream, length)) {
            reason = at + "the file ends before its name";
            return false;
        }
        // A name of exactly kMaxNameBytes fills the buffer. No terminating zero is needed, since
        // nameFromFile is given the length.
        if (length > kMaxNameBytes) {
            reason =
                at + "name of " + std::to_string(length) + " bytes is longer than " + std::to_string(kMaxNameBytes);
            return false;
        }
        char buffer[kMaxNameBytes];
        if (!zarn::io::safeRead(stream, buffer, length)) {
            reason = at + "the file ends inside its name";
            return false;
        }
        const std::string name = BoneManager::nameFromFile(buffer, length);
        // The name enters the process-wide registry at once and stays there even if a later bone
        // makes the file fail.
        const int16_t nameIndex = BoneManager::getInstance().addBoneName(name);
        if (nameIndex < 0) {
            reason = at + "its name \"" + name + "\" cannot be registered";
            return false;
        }
        bone.nameIndex = nameIndex;
        uint16_t parent = 0;
        if (!zarn::io::safeRead(stream, parent)) {
            reason = at + "the file ends before its parent";
            return false;
        }
        // The no-parent mark is tested first, as its value would otherwise fail the order check.
        // Bone 3 may name parents 0 to 2; bone 0 can only be a root. This also rules out cycles
        // and a bone that is its own parent.
        if (parent != kNoParent) {
            if (parent >= i) {
                reason = at + "parent " + std::to_string(parent) + " does not come before it";
                return false;
            }
            bone.parent = &mBones[parent];
        }
        float f[12];
        for (float& value : f) {
            if (!zarn::io::safeRead(stream, value)) {
                reason = at + "the file ends inside its matrix";
                return false;
            }
        }
        // One bad number would spread through the matrix products to every bone below this one, so
        // the file is refused here.
        if (!zarn::allFinite(f, 12)) {
            reason = at + "its matrix holds a value that is not a finite number";
            return false;
        }
        // The file holds the 3x4 transpose: f0..f3 are the first column with the translation's x.
        Mat4& m = bone.localMatrix;
        // Example: f[1] goes to m(1, 0), f[4] to m(0, 1), and f[3], f[7] and f[11] become the
        // translation in row 3. The fourth column is not in the file and is filled in as 0, 0, 0,
        // 1.
        for (int row = 0; row < 4; ++row) {
            for (int c = 0; c < 3; ++c) m(row, c) = f[4 * c + row];
            m(row, 3) = row == 3 ? 1.0f : 0.0f;
        }
    }
    return true;
}

Skeleton::Skeleton(const Skeleton& other)
    : mCollisionBones(other.mCollisionBones), mName(other.mName), mDisabledTreeRoot(other.mDisabledTreeRoot) {
    if (other.mBoneCount == 0) return;
    mBones = allocateBones(other.mBoneCount);
    if (mBones == nullptr) {
        // Without bones, the collision positions and the branch root copied above would point at
        // nothing, so they are dropped; the copy is an empty skeleton with a name.
        mCollisionBones.clear();
        mDisabledTreeRoot = -1;
        return;
    }
    mBoneCount = other.mBoneCount;
    const bool large = mBones[0].largePool;
    for (int i = 0; i < mBoneCount; ++i) {
        Bone& bone = mBones[i];
        bone = other.mBones[i];
        // The assignment copied a pointer into the other array. Its distance from that array's
        // start is the parent's position, which is the same here: other.mBones + 3 becomes mBones
        // + 3.
        if (bone.parent != nullptr) bone.parent = mBones + (bone.parent - other.mBones);
        // Likewise aimed at this bone's own storage; the source's matrix may change or be freed
        // while the copy lives.
        if (bone.postAbsoluteMatrix != nullptr) bone.postAbsoluteMatrix = &bone.postAbsoluteStorage;
        // The handle list is not copied, and transform would use a kept number as an index into
        // the copy's empty list.
        bone.ikHandle = -1;
    }
    // The loop overwrote bone 0's flag with the source's. The one belonging to this block is put
    // back, because releaseBones chooses the pool by it.
    mBones[0].largePool = large;
}

Skeleton::~Skeleton() { releaseBones(); }

const std::string& Skeleton::getName() const {
    static const std::string none;
    return mName != nullptr ? *mName : none;
}

int32_t Skeleton::getBoneIndex(int16_t nameIndex) const {
    for (int i = 0; i < mBoneCount; ++i)
        if (mBones[i].nameIndex == nameIndex) return i;
    return -1;
}

// ---- Posing -------------------------------------------------------------------------------------

void Skeleton::transform(const Mat4* root, int32_t depthLimit) {
    for (int i = 0; i < mBoneCount; ++i) {
        Bone& bone = mBones[i];
        // The source stands earlier in the array, so its matrix is already this pass's. A bone
        // that copies skips the depth limit, its IK handle and its post-absolute transform.
        if (bone.disabledTreeSource >= 0) {
            bone.absoluteMatrix = mBones[bone.disabledTreeSource].absoluteMatrix;
            continue;
        }
        // With a limit of 1, bones of depth 2 take the position of their depth-1 parent, and
        // deeper ones take it in turn from them, so the branch collapses to one point. Their
        // rotations keep their earlier values.
        if (depthLimit >= 0 && bone.depth > depthLimit) {
            if (bone.parent != nullptr) setTranslation(bone.absoluteMatrix, translationOf(bone.parent->absoluteMatrix));
            continue;
        }
        const IkHandle* handle =
            bone.ikHandle >= 0 && i >= 2 ? &mIkHandles[static_cast<size_t>(bone.ikHandle)] : nullptr;
        // Solved before this bone gets its own matrix, since it turns the two bones before it and
        // the translation below has to come from the turned parent.
        if (handle != nullptr) applyIK2BoneSolver(handle->target, i);
        if (bone.parent == nullptr) {
            if (root == nullptr)
                bone.absoluteMatrix = bone.localMatrix;
            else
                zarn::affineProduct(bone.localMatrix, *root, bone.absoluteMatrix);
            // A root takes the whole post-absolute product, translation included; the child branch
            // below multiplies the rotation alone.
            if (bone.postAbsoluteMatrix != nullptr)
                zarn::affineProduct(bone.absoluteMatrix, *bone.postAbsoluteMatrix, bone.absoluteMatrix);
        } else if (handle != nullptr) {
            // The handle's orientation replaces the rotation: only the translation is computed.
            setTranslation(bone.absoluteMatrix, placedTranslation(bone.localMatrix, bone.parent->absoluteMatrix));
            // No full product runs in this branch, so the fourth column is written by hand.
            for (int row = 0; row < 3; ++row) bone.absoluteMatrix(row, 3) = 0.0f;
            bone.absoluteMatrix(3, 3) = 1.0f;
        } else {
            zarn::affineProduct(bone.localMatrix, bone.parent->absoluteMatrix, bone.absoluteMatrix);
            if (bone.postAbsoluteMatrix != nullptr)
                rotationProduct(bone.absoluteMatrix, *bone.postAbsoluteMatrix, bone.absoluteMatrix);
        }
        // Comes last, so that the handle's orientation also overrides the rotation computed above
        // for a root bone.
        if (handle != nullptr)
            for (int row = 0; row < 3; ++row) setRow(bone.absoluteMatrix, row, rowOf(handle->orientation, row));
    }
}

void Skeleton::applyIk(int32_t position, const Vec3& target, const Mat4& orientation) {
    if (position < 0 || position >= mBoneCount) return;
    Bone& bone = mBones[position];
    if (bone.ikHandle < 0) {
        IkHandle handle;
        handle.bone = position;
        // The handle's index is the list size before the push. An index is kept rather than a
        // pointer because the list may move when it grows.
        bone.ikHandle = static_cast<int32_t>(mIkHandles.size());
        mIkHandles.push_back(handle);
    }
    IkHandle& handle = mIkHandles[static_cast<size_t>(bone.ikHandle)];
    handle.target = target;
    handle.orientation = orientation;
}

void Skeleton::clearAllIk() {
    // The bones are found through the handles, so they have to be reset before the list is
    // emptied.
    for (const IkHandle& handle : mIkHandles) mBones[handle.bone].ikHandle = -1;
    mIkHandles.clear();
}

void Skeleton::applyIK2BoneSolver(const Vec3& target, int32_t position) {
    if (position < 2 || position >= mBoneCount) return;
    // The chain is taken by array position, not by parent links: for position 5, start is bone 3
    // and middle is bone 4. Their absolute matrices must be computed already.
    Bone& start = mBones[position - 2];
    Bone& middle = mBones[position - 1];
    // Only the translation of the end bone's absolute transform is used.
    const Vec3 end = placedTranslation(mBones[position].localMatrix, middle.absoluteMatrix);
    Mat4 startRotation, middleRotation;
    if (!maya::applyIK2BoneSolver(Vec3(0.0f, 0.0f, 0.0f), translationOf(start.absoluteMatrix),
                                  translationOf(middle.absoluteMatrix), end, target, startRotation, middleRotation))
        return;  // a bone of no length: the chain stays as it is
    // Multiplied on the right, so it turns the bone in skeleton space; the translation is left
    // alone, which keeps the start joint in place.
    rotationProduct(start.absoluteMatrix, startRotation, start.absoluteMatrix);
    // The middle joint where the turned start bone carries it.
    setTranslation(middle.absoluteMatrix, placedTranslation(middle.localMatrix, start.absoluteMatrix));
    // The middle bone's first axis toward the target, its rows rebuilt in place.
    Mat4& m = middle.absoluteMatrix;
    setRow(m, 0, target - translationOf(m));
    // A provisional second axis, needed only to find the third; it is replaced two steps below.
    setRow(m, 1, Vec3(0.0f, -1.0f, 0.0f));  // of unit length: normalising leaves it as it is
    if (!normaliseRow(m, 0)) return;
    // Example: with row 0 at (0.6, 0.8, 0) the product is (0, 0, -0.6), normalised to (0, 0, -1).
    // Row 1 then becomes (0.8, -0.6, 0), at right angles to both.
    setRow(m, 2, zarn::crossProduct(rowOf(m, 0), rowOf(m, 1)));
    if (!normaliseRow(m, 2)) return;
    setRow(m, 1, zarn::crossProduct(rowOf(m, 2), rowOf(m, 0)));
    normaliseRow(m, 1);
    setRow(m, 0, zarn::crossProduct(rowOf(m, 1), rowOf(m, 2)));
    normaliseRow(m, 0);
}

// ---- Branches, post-absolute transforms, collision bones ----------------------------------------

void Skeleton::disableBoneTree(int16_t nameIndex) {
    if (mDisabledTreeRoot >= 0) return;
    const int32_t p = getBoneIndex(nameIndex);
    if (p < 0) return;
    mDisabledTreeRoot = p;
    // The branch root is marked as its own source for the moment, so that the loop can hand the
    // mark down from parent to child in one pass. With root 4, bone 5 under 4 and bone 6 under 5
    // both get 4, while bone 7 under 2 stays at -1.
    mBones[p].disabledTreeSource = p;
    for (int i = 0; i < mBoneCount; ++i) {
        const Bone* parent = mBones[i].parent;
        if (parent != nullptr && parent->disabledTreeSource >= 0)
            mBones[i].disabledTreeSource = parent->disabledTreeSource;
    }
    // The root itself has to go on being posed; with the mark left on, it would copy its own old
    // matrix and the branch would freeze.
    mBones[p].disabledTreeSource = -1;
}

void Skeleton::resetDisableBoneTree() {
    if (mDisabledTreeRoot < 0) return;
    mDisabledTreeRoot = -1;
    for (int i = 0; i < mBoneCount; ++i) mBones[i].disabledTreeSource = -1;
}

void Skeleton::setPostAbsoluteBoneTransform(int32_t position, const Mat4& transform) {
    if (position < 0 || position >= mBoneCount) return;
    Bone& bone = mBones[position];
    // The matrix is copied into the bone, so the caller's need not outlive the call.
    bone.postAbsoluteStorage = transform;
    bone.postAbsoluteMatrix = &bone.postAbsoluteStorage;
}

void Skeleton::removeAllPostAbsoluteBoneTransforms() {
    // A null pointer alone means that none is set; the stored values stay but are not read.
    for (int i = 0; i < mBoneCount; ++i) mBones[i].postAbsoluteMatrix = nullptr;
}

void Skeleton::setSkeletonCollisionBone(int16_t nameIndex, float radius, float extension, int32_t partNumber) {
    const int32_t position = getBoneIndex(nameIndex);
    if (position < 0) return;
    Bone& bone = mBones[position];
    // Root bones are passed over, so each listed collision bone has a parent.
    if (bone.parent == nullptr) return;
    bone.collisionRadius = radius;
    bone.collisionExtension = extension;
    bone.collisionPartNumber = partNumber;
    mCollisionBones.push_back(position);
}

// ---- Bone names ---------------------------------------------------------------------------------

BoneManager& BoneManager::getInstance() {
    static BoneManager instance;
    return instance;
}

std::string BoneManager::nameFromFile(const char* field, size_t length) {
    // Example: the 7 bytes "Arm ", a zero byte and "xx" give "arm". A field of blanks only keeps
    // one blank.
    size_t end = 0;
    while (end < length && field[end] != '\0') ++end;
    std::string name(field, end);
    while (name.size() > 1 && name.back() == ' ') name.pop_back();
    return lowerCase(name);
}

int16_t BoneManager::addBoneName(const std::string& name) {
    const std::string key = lowerCase(name);
    const auto found = mIndexOfLowerCase.find(key);
    if (found != mIndexOfLowerCase.end()) return found->second;
    // 32768 names use the indexes 0 to 32767, the largest an int16_t holds, so the cast below
    // cannot overflow. A known name is still found when the registry is full.
    if (getNameCount() >= kMaxNames) {
        zarn::streamError() << "Bone name \"" << name << "\" not registered: the registry holds " << kMaxNames
                            << " names";
        return -1;
    }
    const auto index = static_cast<int16_t>(mNames.size());
    // The list keeps the spelling of the first registration and the map the lower-case key. Both
    // grow together, so the list size before the push is the new index.
    mNames.push_back(name);
    mIndexOfLowerCase.emplace(key, index);
    return index;
}

int16_t BoneManager::getBoneNameIndex(const std::string& name) const {
    const auto found = mIndexOfLowerCase.find(lowerCase(name));
    return found == mIndexOfLowerCase.end() ? int16_t(-1) : found->second;
}

const std::string& BoneManager::getBoneName(int16_t index) const {
    static const std::string invalid = "Invalid bone name index";
    // The reference returned below points into the list and may be invalidated when a later
    // addBoneName makes the list grow.
    if (index < 0 || index >= getNameCount()) return invalid;
    return mNames[static_cast<size_t>(index)];
}

void BoneManager::debugInfo() const {
    for (size_t i = 0; i < mNames.size(); ++i) zarn::streamDebug() << i << " = \"" << mNames[i] << '"';
}

}  // namespace vosk::anim
