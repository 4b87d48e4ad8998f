/*
 * Holds the parts of mesh loading and instance allocation that depend on no template parameter.
 * The pool functions work on a pointer the caller owns, so each mesh class can keep its own pool.
 * The skip functions nest: the level count, then each level's headers, then its bodies. A false
 * from them can leave the stream in the middle of a section, so the load has to be given up.
 */
#include "Engine/GeomBase/StandardMeshBase.h"

#include <cmath>
#include <cstdio>

#include "Engine/Core/MemoryPool.h"
#include "Engine/WorldObject/IWorldGame.h"

namespace vosk::zarn::geom {

IMemoryPool* createInstancePool(size_t blockBytes, int perChunk) {
    const int block = static_cast<int>(blockBytes);
    // The chunk is counted in the pool's own (aligned) blocks, so that it holds exactly perChunk.
    const int chunk = static_cast<int>(alignedBlockSize(blockBytes, sizeof(void*))) * perChunk;
    IMemoryPool* pool = createMemoryPool(block, chunk, false, 0);
    if (pool == nullptr) {
        auto* standard = new MemoryPool();
        standard->init(block, chunk, false);
        pool = standard;
    }
    return pool;
}

void* allocInstance(IMemoryPool* pool, size_t size) {
    if (pool == nullptr) {
        streamError() << "mem err";
        return nullptr;
    }
    return pool->alloc(size);
}

void freeInstance(IMemoryPool* pool, void* block) {
    // Tested before the pool, so deleting null stays silent even when no pool exists.
    if (block == nullptr) return;
    if (pool == nullptr) {
        streamError() << "mem err";
        return;
    }
    pool->free(block);
}

// Takes the pointer by reference to null it: a late free is then reported instead of reaching the
// released pool, and the pool can be created again.
void closeInstancePool(IMemoryPool*& pool) {
    if (pool == nullptr) return;
    pool->release();
    pool = nullptr;
}

bool isMeshFileClass(uint32_t classId, uint32_t iid) {
    bool known = false;
    if (iid == IID_IVectorCollider)
        known = classId == CID_SimpleCollisionMesh || classId == CID_GridCollisionMesh;
    else if (iid == IID_IPortalMesh)
        known = classId == CID_PortalMesh;
    std::string name;
    // The name is discarded; the lookup only tells whether the class is registered. True also
    // implies a non-null classManager, which callers dereference right after.
    return known && classManager != nullptr && classManager->getClassName(classId, name);
}

bool usableMeshScale(const Vec3& scale, const std::string& meshName) {
    const float parts[3] = {scale.x, scale.y, scale.z};
    for (float part : parts) {
        // NaN compares unequal to 0, so isfinite has to catch it. Negative components pass.
        if (part == 0.0f || !std::isfinite(part)) {
            streamWarning() << "Refused scale " << scale.x << "/" << scale.y << "/" << scale.z << " of mesh "
                            << meshName;
            return false;
        }
    }
    return true;
}

bool skipBytes(io::IStream* stream, uint64_t n) {
    if (n == 0) return true;
    if (n > stream->getAvailableBytes()) return false;
    return stream->skip(static_cast<uint32_t>(n));
}

bool skipLodSection(io::IStream* stream, const std::string& file) {
    uint32_t blockCount = 0;
    if (!io::safeRead(stream, blockCount)) return false;
    if (blockCount >= kMaxLodBlocks) {
        Debug::constdebug(DTAssert, kStandardMeshBaseSource, __LINE__, "blockCount < 10000")
            << "Invalid StandardMesh file \"" << file << "\", blockCount: " << blockCount;
        return false;
    }
    // Every block header holds at least its material's length, 12 bytes, a value, four words and
    // its flags: a count the bytes left cannot hold is refused before anything is made for it.
    constexpr uint32_t kLeastBlockHeader = 4 + 12 + 4 + 4 * 4 + 4;
    // The least header is 40 bytes, so 100 bytes left admit at most 2 blocks.
    if (blockCount > stream->getAvailableBytes() / kLeastBlockHeader) return false;
    std::vector<BlockInfo> infos(blockCount);
    // Material, extra, value and flags are read only to advance the stream; the sizes in info are
    // needed once all headers are past.
    for (BlockInfo& info : infos) {
        std::string material;
        uint8_t extra[12];
        int32_t value = 0;
        uint32_t flags = 0;
        if (!io::safeRead(stream, material) || !io::safeRead(stream, extra, sizeof extra) ||
            !io::safeRead(stream, value) || !io::safeRead(stream, info.w0) || !io::safeRead(stream, info.w1) ||
            !io::safeRead(stream, info.w2) || !io::safeRead(stream, info.w3) || !io::safeRead(stream, flags))
            return false;
    }
    for (const BlockInfo& info : infos) {
        // Widened before multiplying: 65536 * 65536 would wrap to 0 in 32 bits and pass as an
        // empty body.
        if (!skipBytes(stream, uint64_t(info.w1) * info.w2)) return false;
        if (!skipBytes(stream, uint64_t(info.w3) * 2)) return false;
    }
    return true;
}

namespace {

// Truncated toward zero, held inside the range of int.
int wholeUnits(float value) {
    // The negated test also catches NaN, which gives 0. Casting an out-of-range float to int is
    // undefined, hence both limits; -3.7 gives -3.
    if (!(value > -2147483648.0f)) return value != value ? 0 : -2147483647 - 1;
    if (value >= 2147483648.0f) return 2147483647;
    return static_cast<int>(value);
}

}  // namespace

bool skipLodSections(io::IStream* stream, const std::string& file) {
    uint32_t count = 0;
    if (!io::safeRead(stream, count)) return false;
    if (count > stream->getAvailableBytes() / 4) return false;  // every level has its block count
    for (uint32_t lod = 0; lod < count; ++lod)
        if (!skipLodSection(stream, file)) return false;
    return true;
}

// Without a current game the name starts at "ObjectLightmaps/".
std::string meshLightmapName(const std::string& templateName, const Mat4& transformation) {
    const std::string levelPath =
        world::currentGame != nullptr ? world::currentGame->getGameLevelPath() : std::string();
    char position[64];
    // Elements 12 to 14 are the position: 12.9, -3.2, 100 gives "_12--3-100.tga". Meshes of one
    // template whose positions truncate alike share a name. The longest result is 40 characters,
    // so the buffer suffices.
    std::snprintf(position, sizeof position, "_%d-%d-%d.tga", wholeUnits(transformation[12]),
                  wholeUnits(transformation[13]), wholeUnits(transformation[14]));
    return levelPath + "ObjectLightmaps/" + templateName + position;
}

}  // namespace vosk::zarn::geom
