#pragma once
// The light sampler a mesh instance hands to the light-sampling tools. Its blocks and samples come
// from the mesh it samples; until it is given one it has no blocks.
#include "Engine/GeomPatchTerrain/LightSampling.h"

namespace vosk::zarn::geom {

class StandardMeshLightSampling : public ILightSampling2, public RefCounted {
public:
    StandardMeshLightSampling() = default;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_ILightSampling2)
            return static_cast<IBase*>(const_cast<StandardMeshLightSampling*>(this));
        return nullptr;
    }

    uint32_t getNumBlocks() override { return 0; }
    LightSampleBlock getBlock(uint32_t) override { return LightSampleBlock{}; }
    uint32_t getSamples(uint32_t, uint32_t, LightSample*) override { return 0; }
    bool updateSamples() override { return false; }
};

}  // namespace vosk::zarn::geom
