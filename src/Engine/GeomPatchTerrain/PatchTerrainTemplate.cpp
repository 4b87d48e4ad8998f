/*
 * Builds the patch terrain from the template's properties and writes most of those properties out
 * again as script lines. A successful createGeometry records its terrain in a global, and
 * mergeLightmaps works on that global rather than on a terrain of its own template. The global
 * takes no reference, so it must be cleared before the terrain it points to is gone.
 */
#include "Engine/GeomPatchTerrain/PatchTerrainTemplate.h"

#include <algorithm>
#include <sstream>

#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrainLightSampling.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Io/Stream.h"

namespace vosk::zarn::geom {

PatchTerrain* lastCreatedPatchTerrain = nullptr;

PatchTerrainTemplate::PatchTerrainTemplate() : TerrainTemplateValues("materialmap", 4, "Texture/Water") {}

PatchTerrainTemplate::~PatchTerrainTemplate() {
    // Clears the global even if another template built that terrain; mergeLightmaps then does
    // nothing until the next successful createGeometry.
    lastCreatedPatchTerrain = nullptr;
    if (mShaderBuilder != nullptr) mShaderBuilder->release();
}

IBase* PatchTerrainTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<PatchTerrainTemplate>(iid, outer);
}

IBase* PatchTerrainTemplate::queryInterface(uint32_t iid) const {
    auto* self = const_cast<PatchTerrainTemplate*>(this);
    // Each base has its own face within the object, so the casts choose which pointer the caller
    // gets. IID_IBase shares the ITerrainTemplate face, as the object has more than one path to
    // choose from. No reference is added here.
    if (iid == IID_IBase || iid == IID_IGeometryTemplate || iid == IID_ITerrainTemplate)
        return static_cast<ITerrainTemplate*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

IGeometry* PatchTerrainTemplate::createGeometry() {
    static unsigned int timer = Profiler::NoTimer;
    ScopedProfilerTimer timing(timer, "PatchTerrainTemplate_createGeometry");
    auto* terrain = new PatchTerrain(*this);
    if (!terrain->init()) {
        // The terrain is reference counted, so a failed one is released, not deleted. The global
        // is set only after this test and never points to a failed terrain.
        terrain->release();
        return nullptr;
    }
    lastCreatedPatchTerrain = terrain;
    return static_cast<IGeometry*>(terrain);
}

void PatchTerrainTemplate::mergeLightmaps(float first, float second) {
    if (lastCreatedPatchTerrain == nullptr) return;
    // The sampler's init is not called, since merging needs no block list. It is reference counted
    // too, so release ends its use.
    auto* sampler = new PatchTerrainLightSampling(*lastCreatedPatchTerrain);
    sampler->mergeLightmaps(first, second);
    sampler->release();
}

void PatchTerrainTemplate::setLodDistance(float distance) { mLodDistance = std::max(distance, kMinLodDistance); }

std::string PatchTerrainTemplate::scriptText() {
    std::ostringstream out;
    auto line = [&out](const char* property) -> std::ostream& { return out << "GeometryTemplate." << property << ' '; };
    // Values print with the stream's default six significant digits, so 0.1234567 is written as
    // 0.123457.
    auto real = [](float value) { return static_cast<double>(value); };
    // The create line comes first because the lines after it set properties on the template it
    // makes.
    line("create") << "PatchTerrain " << getName() << '\n';
    line("file") << mFile << '\n';
    line("materialMap") << mMaterialMap << '\n';
    line("materialSize") << mMaterialSize << '\n';
    line("texBaseName") << mTexBaseName << '\n';
    line("detailTexName") << mDetailTexName << '\n';
    line("detailTexScale") << real(mDetailTexScale) << '\n';
    line("texOffsetX") << mTexOffsetX << '\n';
    line("texOffsetY") << mTexOffsetY << '\n';
    line("targetTriCount") << mTargetTriCount << '\n';
    line("worldSize") << real(mWorldSize) << '\n';
    line("yScale") << real(mYScale) << '\n';
    line("waterLevel") << real(mWaterLevel) << '\n';
    line("waveHeight") << real(mWaveHeight) << '\n';
    line("waterTexName") << mWaterTexName << '\n';
    // The three parts are joined by slashes into one script argument, such as 1/2/3.
    line("waterTexScale") << real(mWaterTexScale.x) << '/' << real(mWaterTexScale.y) << '/' << real(mWaterTexScale.z)
                          << '\n';
    line("seaFloorLevel") << real(mSeaFloorLevel) << '\n';
    return out.str();
}

bool PatchTerrainTemplate::makeScript(io::IStream* stream) {
    const std::string text = scriptText();
    // A null stream gives false, and so does a write that takes only part of the text.
    return stream != nullptr && stream->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

}  // namespace vosk::zarn::geom
