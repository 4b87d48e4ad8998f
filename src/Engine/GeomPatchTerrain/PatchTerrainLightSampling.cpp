/*
 * Lists one lightmap block per tiled patch for the base sampler, and separately rewrites the
 * terrain's shadow-bits file from the patches in memory. The sampling side builds its blocks in
 * init, and its pass hooks switch the terrain's normals and place samples on its surface.
 * mergeLightmaps uses none of those blocks: it loads the palette, checks the path and the
 * terrain's state, saves the patches to a side file and then swaps that in. Both sides read the
 * grid through mTerrain, a plain reference, so the terrain must outlive the sampler.
 */
#include "Engine/GeomPatchTerrain/PatchTerrainLightSampling.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/GeomPatchTerrain/Patch.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrainTemplate.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/WorldObject/IWorldGame.h"

namespace vosk::zarn::geom {

float palette[256][4] = {};

namespace {

constexpr const char* kSamplingSource = "Engine/GeomPatchTerrain/PatchTerrainLightSampling";
constexpr uint32_t kPalBytes = 1048;  // a 24-byte header, then red, green, blue and flags per entry
constexpr uint32_t kPalHeader = 24;
constexpr uint32_t kActBytes = 768;  // red, green and blue per entry

// Reads exactly `size` bytes of the file through the file manager; false when it cannot be
// opened or holds fewer.
bool readWhole(const std::string& name, uint8_t* buffer, uint32_t size) {
    io::File file;
    if (!file.open(name, io::Open, io::Read, 0)) return false;
    // A read may deliver fewer bytes than asked, so the loop goes on until the buffer is full or a
    // read returns 0. Bytes past `size` are ignored. After a false return the buffer may be partly
    // filled and must not be used.
    uint32_t done = 0;
    while (done < size) {
        const uint32_t n = file.read(buffer + done, size - done);
        if (n == 0) break;
        done += n;
    }
    return done == size;
}

}  // namespace

PatchTerrainLightSampling::PatchTerrainLightSampling(PatchTerrain& terrain)
    : LightmapBlockSampler("Patchterrain", kSamplingSource, __LINE__), mTerrain(terrain) {}

PatchTerrainLightSampling::~PatchTerrainLightSampling() = default;

bool PatchTerrainLightSampling::init() {
    createLightmapList();
    return true;
}

void PatchTerrainLightSampling::createLightmapList() {
    // Clearing first makes a second call rebuild the list instead of appending to it.
    clearBlocks();
    const uint32_t perSide = mTerrain.getPatchesPerSide();
    const LocalBoundingBox& box = mTerrain.getBoundingBox();
    const Vec3 extent = box.max - box.min;
    // A terrain without patches divides by 1 instead of 0; the loops below then add no block.
    const float side = perSide != 0 ? float(perSide) : 1.0f;
    const Vec3 step(extent.x / side, extent.y / side, extent.z / side);
    streamWarning() << "Patchterrain. " << perSide << " lightmap:" << step.x;

    const float precision = mTerrain.getOwner().getShadowPrecision();
    for (uint32_t i = 0; i < perSide; ++i)
        for (uint32_t j = 0; j < perSide; ++j) {
            int64_t tx, tz;
            // Cells without a tile add no block, so an index into mLightmaps is not in general i *
            // perSide + j.
            if (!mTerrain.getTile(i, j, tx, tz)) continue;
            Block block;
            block.min = Vec3(box.min.x + float(i) * step.x, box.min.y, box.min.z + float(j) * step.z);
            block.max = Vec3(block.min.x + step.x, block.min.y + step.y, block.min.z + step.z);
            // Texels follow the world size: a patch 256 units wide at a precision of 4 asks for
            // 256 * 4 = 1024. Width runs along x and height along z, and both are then brought to
            // a power of two.
            block.width = texelCount((block.max.x - block.min.x) * precision);
            block.height = texelCount((block.max.z - block.min.z) * precision);
            clampNearestPow2(block.width);
            clampNearestPow2(block.height);
            block.tx = int32_t(tx);
            block.tz = int32_t(tz);
            mLightmaps.push_back(block);
        }
    listed();
}

void PatchTerrainLightSampling::initLightmap(int index) {
    leaveBlock();
    selectBlock(index);
}

void PatchTerrainLightSampling::beginPass() { mTerrain.setPhongNormals(true); }

void PatchTerrainLightSampling::endPass() { mTerrain.setPhongNormals(false); }

void PatchTerrainLightSampling::placeSample(LightSample& sample) {
    // x and z are the input and stay as they are; the height found there becomes y.
    sample.position.y = mTerrain.getHeightAndNormal(sample.position.x, sample.position.z, sample.normal);
}

void PatchTerrainLightSampling::mergeLightmap(const std::string&, Patch&, float, float) {}

void PatchTerrainLightSampling::loadPalette() {
    const std::string level = world::currentGame != nullptr ? world::currentGame->getGameLevelPath() : std::string();
    const std::string base = level + "Textures/TerrainPalette";
    // Sized for the larger format. The second attempt reuses it and overwrites whatever a short
    // first read left behind.
    uint8_t bytes[kPalBytes];
    if (readWhole(base + ".pal", bytes, kPalBytes)) {
        for (int k = 0; k < 256; ++k) {
            const uint8_t* group = bytes + kPalHeader + 4 * k;
            // The file stores red first and the palette blue first, so 2 - c reverses the colours,
            // while the fourth byte keeps its place. Bytes 255, 51, 0, 0 become 0, 0.2, 1, 0.
            for (int c = 0; c < 4; ++c) palette[k][c] = float(group[c < 3 ? 2 - c : 3]) / 255.0f;
        }
        return;
    }
    if (readWhole(base + ".act", bytes, kActBytes)) {
        for (int k = 0; k < 256; ++k) {
            const uint8_t* group = bytes + 3 * k;
            for (int c = 0; c < 3; ++c) palette[k][c] = float(group[2 - c]) / 255.0f;
            palette[k][3] = 1.0f;
        }
        return;
    }
    for (int k = 0; k < 256; ++k) {
        palette[k][0] = palette[k][1] = 0.0f;
        palette[k][2] = float(k) / 255.0f;
        palette[k][3] = 1.0f;
    }
}

bool PatchTerrainLightSampling::mergeLightmaps(float a, float b) {
    // Comes before the checks, so the palette is refreshed even when the merge then returns false.
    loadPalette();
    // A terrain that is not laid out (its init failed) has no records to write.
    if (mTerrain.getPatchesPerSide() == 0) return false;
    const std::string path = mTerrain.getShadowBitsPath();
    if (!io::checkRemotePath("GeometryTemplate.mergeLightmaps", path)) return false;
    if (mTerrain.getShadowBitsState() == PatchTerrain::ShadowBitsState::Damaged) {
        streamWarning() << "mergeLightmaps: the terrain could not read every record of \"" << escapeForLog(path)
                        << "\"; the file is left as it is";
        return false;
    }
    // The records go to a file beside the old one, which it replaces only once written whole.
    const std::string fresh = path + ".new";
    io::IStream* out = io::fileManager != nullptr ? io::fileManager->open(fresh, io::Create, io::Write, 0) : nullptr;
    if (out == nullptr) streamDebug() << "Failed to create lightmapbits file!";
    // Without an output stream the loop still visits and merges the patches, but saves nothing,
    // and the call returns false after it.
    bool whole = out != nullptr;

    const uint32_t perSide = mTerrain.getPatchesPerSide();
    // Here x runs fastest, unlike in createLightmapList, so the records are written row by row
    // along z.
    for (uint32_t z = 0; z < perSide; ++z)
        for (uint32_t x = 0; x < perSide; ++x) {
            int64_t tx, tz;
            if (!mTerrain.getTile(x, z, tx, tz)) continue;
            Patch* patch = mTerrain.getPatch(mTerrain.getPatchNoWrap(x, z));
            if (patch == nullptr) continue;
            const std::string name = mTerrain.getTileName(tx, tz);
            mergeLightmap(name, *patch, a, b);
            // save stands left of && so that later patches are still saved after a failure; once
            // false, `whole` stays false.
            if (out != nullptr) whole = patch->save(out, name) && whole;
            streamDebug() << "Save: x,y = " << x << " " << z;
        }
    if (out == nullptr) return false;
    // The stream is let go before the move or the delete, so neither acts on a file this method
    // still holds.
    out->release();
    // The move is tried only for a complete file. An incomplete one and a failed move both fall
    // through to deleting the side file.
    if (whole && io::fileManager->moveFile(fresh, path)) return true;
    io::fileManager->deleteFile(fresh);
    streamWarning() << "mergeLightmaps: \"" << escapeForLog(path)
                    << "\" could not be written whole; the previous file is kept";
    return false;
}

}  // namespace vosk::zarn::geom
