/*
 * Loads the levels of a skinned mesh template together with its skin, rewrites static vertex
 * buffers into two-bone shader vertices, and creates the instances that carry a skeleton. The skin
 * is read once a level has been loaded and kept by the template. Skinning matches each buffer
 * vertex to a skin blend by position through a hash table, and collects the bones in use in one
 * palette per level, which the packed bone indexes refer to. Instances take their memory from a
 * shared pool and accept only skeletons of matching bone count.
 */
#include "Engine/GeomBase/AnimatedMesh.h"
#include "Engine/Core/Debug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/GeomBase/StandardMesh.h"
#include "Engine/GeomBase/VertexHashTable.h"

namespace vosk::zarn::geom {

bool AnimatedMeshTemplate::m_forceSwSkinning = false;
Vec3 AnimatedMeshTemplate::mGlobalAmbientColor{0.3f, 0.3f, 0.3f};

namespace {

constexpr uint32_t kSourceVertexBytes = 32;  // position, normal, texture coordinates
// Compared with a squared distance, so two positions count as one vertex when less than about
// 0.0001 apart.
constexpr float kSameVertexDistanceSqr = 9.999999e-09f;

// A float of a vertex buffer, in the machine's byte order (the buffer holds them as written).
float vertexFloatAt(const uint8_t* p) {
    float value;
    // Copying the bytes avoids an unaligned or wrongly typed read from the raw buffer.
    std::memcpy(&value, p, 4);
    return value;
}

// Skin coordinates to mesh coordinates: diag(-1, 1, -1) and then the rotation about x by the
// cosine and sine of -1.5707964, applied to a row vector.
Vec3 skinToMesh(const Vec3& v) {
    // The cosine is nearly 0 and the sine nearly -1, so the result is about (-x, z, y): (1, 2, 3)
    // becomes (-1, 3, 2).
    const float c = std::cos(-1.5707964f);
    const float s = std::sin(-1.5707964f);
    const Vec3 flipped(-v.x, v.y, -v.z);
    return Vec3(flipped.x, flipped.y * c + flipped.z * s, -flipped.y * s + flipped.z * c);
}

// Truncated toward zero, held inside +-2^30 so that three of them add up without overflow.
int64_t tenths(float value) {
    const float scaled = value * 10.0f;
    // The negated test also catches NaN, which becomes 0; casting NaN or an out-of-range float to
    // an integer would be undefined.
    if (!(scaled > -1073741824.0f)) return scaled != scaled ? 0 : -1073741824;
    if (scaled >= 1073741824.0f) return 1073741824;
    return static_cast<int64_t>(scaled);
}

// Adds the truncated tenths of the coordinates: (1.25, 0.5, -0.32) gives 12 + 5 - 3 = 14 before
// the mask. The mask keeps negative sums in range too, but spreads over the whole table only while
// NumBuckets is a power of two. A tiny shift of one coordinate can change the sum by one, so
// lookups must also try the neighbouring buckets.
uint32_t bucketOf(const Vec3& p) {
    return static_cast<uint32_t>((tenths(p.x) + tenths(p.y) + tenths(p.z)) & (VertexHashTable::NumBuckets - 1));
}

// Returns the first entry that is close enough, not the nearest, so among blends at one position
// the one inserted first wins.
const VertexHashEntry* findIn(const VertexHashTable::Bucket& bucket, const Vec3& p) {
    for (const VertexHashEntry& e : bucket) {
        const float dx = e.position[0] - p.x;
        const float dy = e.position[1] - p.y;
        const float dz = e.position[2] - p.z;
        if (dx * dx + dy * dy + dz * dz < kSameVertexDistanceSqr) return &e;
    }
    return nullptr;
}

}  // namespace

// ---- Template -----------------------------------------------------------------------------------

IBase* AnimatedMeshTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<AnimatedMeshTemplate>(iid, outer);
}

IBase* AnimatedMeshTemplate::queryInterface(uint32_t iid) const {
    if (iid == IID_IAnimatedMeshTemplate)
        return static_cast<IAnimatedMeshTemplate*>(const_cast<AnimatedMeshTemplate*>(this));
    return answerTemplateFaces(iid);
}

bool AnimatedMeshTemplate::loadLods(io::IStream* stream) {
    printStub("Might be important", kAnimatedMeshSource, 669);
    return skipLodSections(stream, mFile) || refused("the level section does not fit the file");
}

// The result tells only whether the blocks loaded; a missing skin is reported but does not fail
// the level. While mSkin stays null, each further level tries to load the skin again.
bool AnimatedMeshTemplate::loadLod(io::IStream* stream, std::vector<AnimatedMeshBlock>& blocks, uint32_t lod) {
    const bool loaded = BStandardMeshTemplate::loadLod(stream, blocks, lod);
    if (mSkin == nullptr) {
        if (mSkinName.empty()) streamError() << "setSkin not used on geometrytemplate " << mName;
        bool ok = false;
        auto skin = std::make_unique<anim::Skin>(mSkinName, &ok, nullptr);
        if (ok)
            mSkin = std::move(skin);
        else
            streamWarning() << "Skin file \"" << mSkinName << "\" not found";
    }
    return loaded;
}

// The class's operator new is noexcept, so if it returns null the constructor is skipped and the
// caller gets null.
AnimatedMesh* AnimatedMeshTemplate::createInstance() { return new AnimatedMesh(*this); }

// Appends the positions of every block of every level to out without clearing it. Refuses
// templates with a skin. If a later buffer cannot be locked, the positions already appended stay
// in out.
bool AnimatedMeshTemplate::getVertexData(std::vector<Vec3>& out) {
    if (!mSkipBuild && !build()) return false;
    if (mSkin != nullptr) return false;
    for (std::vector<AnimatedMeshBlock>& level : mLods) {
        for (AnimatedMeshBlock& block : level) {
            rend::IVertexBlock* buffer = block.vertexBlock.get();
            // The division drops an incomplete vertex at the end: 100 bytes give 3 vertices.
            const uint32_t count = buffer != nullptr ? buffer->getSizeBytes() / kSourceVertexBytes : 0;
            void* data = nullptr;
            if (buffer == nullptr || !buffer->lock(&data, 0, count * kSourceVertexBytes)) {
                streamError() << "lock vertexbuffer fails 1";
                return false;
            }
            if (data == nullptr) {
                streamError() << "lock vertexbuffer fails 2";
                buffer->unlock(false);
                return false;
            }
            const auto* bytes = static_cast<const uint8_t*>(data);
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t* v = bytes + size_t(i) * kSourceVertexBytes;
                out.emplace_back(vertexFloatAt(v), vertexFloatAt(v + 4), vertexFloatAt(v + 8));
            }
            buffer->unlock(false);
        }
    }
    if (!out.empty()) return true;
    streamError() << "getVertexData sz=0 " << mName << " m_lodBlocks.size()=" << mLods.size();
    return false;
}

// Finds the bone's place in the level's palette, adding it on first use: bones 7, 3, 7 get indexes
// 0, 1, 0. The level is not checked here, so the caller must keep it below kPaletteLods.
uint32_t AnimatedMeshTemplate::paletteIndex(uint32_t lod, uint32_t bone) {
    uint32_t& used = mPaletteCount[lod];
    for (uint32_t i = 0; i < used; ++i)
        if (mPalette[lod][i] == bone) return i;
    if (used >= kMaxPaletteBones) {
        // The palette is full: the bone is reported and gets the index past its end.
        streamError() << "lod = " << lod << " :" << used + 1
                      << " is not supported in vertex shader! max is = " << kMaxPaletteBones;
        return kMaxPaletteBones;
    }
    mPalette[lod][used] = bone;
    return used++;
}

std::vector<uint32_t> AnimatedMeshTemplate::getPalette(uint32_t lod) const {
    if (lod >= kPaletteLods) return {};
    return std::vector<uint32_t>(mPalette[lod], mPalette[lod] + mPaletteCount[lod]);
}

// Fills the block's skinned buffer from its static one and then puts it in the static one's place.
// The value passed as out is replaced by the locked memory. matched and box are added to, not
// reset, so they can accumulate over several blocks.
void AnimatedMeshTemplate::fillHwSkinnedBlock(VertexShader2BoneVertex* out, AnimatedMeshBlock& block,
                                              const std::vector<anim::Skin::VerBlend>& blends, unsigned& matched,
                                              unsigned lod, unsigned bonesPerVertex, LocalBoundingBox& box) {
    if (lod >= kPaletteLods) return;  // no palette for such a level
    rend::IVertexBlock* target = block.skinnedVertexBlock.get();
    rend::IVertexBlock* source = block.vertexBlock.get();
    const uint32_t count = source != nullptr ? source->getSizeBytes() / kSourceVertexBytes : 0;
    void* written = nullptr;
    void* read = nullptr;
    const bool targetLocked =
        target != nullptr && target->lock(&written, 0, count * uint32_t(sizeof(VertexShader2BoneVertex)));
    // The source is locked only after the target, and the two flags let the failure path unlock
    // just what was locked.
    const bool sourceLocked = targetLocked && source != nullptr && source->lock(&read, 0, count * kSourceVertexBytes);
    if (!targetLocked || !sourceLocked || written == nullptr || read == nullptr) {
        streamDebug() << "failed to lock skinned vblock in anim mesh!";
        if (sourceLocked) source->unlock(false);
        if (targetLocked) target->unlock(false);
        return;
    }
    out = static_cast<VertexShader2BoneVertex*>(written);

    VertexHashTable hash;
    for (size_t i = 0; i < blends.size(); ++i) {
        const Vec3& p = blends[i].position;
        hash.bucket(bucketOf(p)).push_back(VertexHashEntry{{p.x, p.y, p.z}, uint32_t(i)});
    }

    const auto* bytes = static_cast<const uint8_t*>(read);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* src = bytes + size_t(i) * kSourceVertexBytes;
        const Vec3 position(vertexFloatAt(src), vertexFloatAt(src + 4), vertexFloatAt(src + 8));
        const Vec3 normal(vertexFloatAt(src + 12), vertexFloatAt(src + 16), vertexFloatAt(src + 20));
        const uint32_t k = bucketOf(position);
        const VertexHashEntry* found = findIn(hash.bucket(k), position);
        // Adding NumBuckets - 1 steps back one bucket without going below zero: bucket 0 wraps to
        // the last one.
        if (found == nullptr)
            found = findIn(hash.bucket((k + VertexHashTable::NumBuckets - 1) % VertexHashTable::NumBuckets), position);
        if (found == nullptr) found = findIn(hash.bucket((k + 1) % VertexHashTable::NumBuckets), position);

        VertexShader2BoneVertex& v = out[i];
        v.u = vertexFloatAt(src + 24);
        v.v = vertexFloatAt(src + 28);
        v.normal = skinToMesh(normal);
        v.offset[1] = Vec3(0.0f, 0.0f, 0.0f);
        // A vertex without a blend keeps its source position at full weight. Its bone word 0
        // differs from the first palette entry, which packs as 3.
        if (found == nullptr) {
            v.weight[0] = 1.0f;
            v.weight[1] = 0.0f;
            v.weight[2] = 0.0f;
            v.bones = 0;
            v.offset[0] = position;
        } else {
            ++matched;
            v.weight[0] = v.weight[1] = v.weight[2] = 0.0f;
            v.offset[0] = Vec3(0.0f, 0.0f, 0.0f);
            uint32_t bones = 0;
            const std::vector<anim::Skin::BoneInfluense>& influences = blends[found->index].influences;
            // At most four influences are used, since the bone word has one byte for each. The
            // vertex stores three weights and two offsets, so later influences add only what still
            // has room.
            const size_t n = std::min<size_t>(std::min<size_t>(influences.size(), bonesPerVertex), 4);
            for (size_t j = 0; j < n; ++j) {
                if (j < 3) v.weight[j] = influences[j].weight;
                if (j < 2) v.offset[j] = influences[j].offset;
                const uint32_t index = paletteIndex(lod, influences[j].bone);
                // Each palette index becomes 3 * index + 3 in its own byte: indexes 0 and 2 give 3
                // and 9, packed as 0x0903.
                bones |= ((3 * index + 3) & 0xFFu) << (8 * j);
            }
            v.bones = bones;
        }
        // The box is grown in mesh coordinates, matching the turned normals, whether or not a
        // blend was found.
        const Vec3 placed = skinToMesh(position);
        box.min = Vec3(std::min(box.min.x, placed.x), std::min(box.min.y, placed.y), std::min(box.min.z, placed.z));
        box.max = Vec3(std::max(box.max.x, placed.x), std::max(box.max.y, placed.y), std::max(box.max.z, placed.z));
    }
    box.calcRadius();

    if (!source->unlock(false)) streamDebug() << "Failed to unlock skinned vblock in anim mesh.";
    if (!target->unlock(false)) streamDebug() << "Failed to unlock skinned vblock in anim mesh.";
    // Both holders briefly refer to the target, so it needs a second reference before
    // skinnedVertexBlock lets go of its own. Afterwards the block has no skinned buffer, and
    // another call for it ends at the lock check.
    target->addRef();
    block.vertexBlock.reset(target);
    block.skinnedVertexBlock.reset(nullptr);
}

void AnimatedMeshTemplate::buildHwSkinMatching(std::vector<AnimatedMeshBlock>&, unsigned, anim::Skeleton*, unsigned&,
                                               LocalBoundingBox&) {
    printStub("important?", kAnimatedMeshSource, 937);
}

void AnimatedMeshTemplate::buildSwSkinMatching(std::vector<AnimatedMeshBlock>&, unsigned, unsigned&) {
    printStub("important?", kAnimatedMeshSource, 1123);
}

// ---- Instance -----------------------------------------------------------------------------------

IMemoryPool* AnimatedMesh::mMemoryPool = nullptr;

void AnimatedMesh::initMemory() {
    // Repeated calls keep the existing pool, whose blocks are sized for exactly this class.
    if (mMemoryPool == nullptr) mMemoryPool = createInstancePool(sizeof(AnimatedMesh), kAnimatedMeshesPerChunk);
}

void AnimatedMesh::closeMemory() { closeInstancePool(mMemoryPool); }

void* AnimatedMesh::operator new(size_t size) noexcept { return allocInstance(mMemoryPool, size); }

void AnimatedMesh::operator delete(void* block) { freeInstance(mMemoryPool, block); }

// The memory record names a standard mesh instance, as the standard mesh's does.
AnimatedMesh::AnimatedMesh(AnimatedMeshTemplate& from) : BStandardMesh(from, unsigned(sizeof(StandardMesh))) {}

AnimatedMesh::~AnimatedMesh() { leave(this); }

IBase* AnimatedMesh::queryInterface(uint32_t iid) const {
    if (IBase* face = answerMeshFaces(iid)) return face;
    if (iid == IID_IAnimatedMesh) return static_cast<IAnimatedMesh*>(const_cast<AnimatedMesh*>(this));
    return nullptr;
}

// Null is ignored, so a skeleton once set cannot be cleared here. The first one is taken with any
// bone count; a replacement must have the same count, so after one of 40 bones one of 38 is
// silently ignored.
void AnimatedMesh::setSkeleton(anim::Skeleton* skeleton) {
    if (skeleton == nullptr || skeleton == mSkeleton) return;
    if (mSkeleton != nullptr && skeleton->getBoneCount() != mSkeleton->getBoneCount()) return;
    mSkeleton = skeleton;
}

}  // namespace vosk::zarn::geom
