#pragma once
// Effect bundle templates: what the object manager's frustum query reads of them.
#include <cstdint>

namespace vosk::zarn::world {

inline constexpr uint32_t CID_EffectBundleTemplate = 38004;

// The implementation an effect bundle template answers for CID_EffectBundleTemplate.
class EffectBundleTemplate {
public:
    // Effect bundles farther than this from the camera are culled.
    float getLodDistance() const { return mLodDistance; }
    void setLodDistance(float distance) { mLodDistance = distance; }

private:
    float mLodDistance = 0.0f;
};

}  // namespace vosk::zarn::world
