#pragma once
// Effect bundles and their templates: bundles of emitters and lights started and stopped together.
// The template keeps the bundle's level-of-detail distance, its life, the band under the water
// surface it works in and the materials it works on; effect bundles come from a pool of their own.
#include <cstddef>
#include <cstdint>
#include <list>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplFx/Distributions.h"
#include "Engine/WorldObjTemplFx/EffectBundle.h"
#include "Engine/WorldObjTemplFx/EffectBundleLod.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::world {

class EffectBundleTemplate : public BundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    ~EffectBundleTemplate() override;
    uint32_t getClassID() const override { return CID_EffectBundleTemplate; }
    // Its own class id, then the bundle template's answer.
    void* queryImplementation(uint32_t classId) override;
    // A new effect bundle from the effect bundles' pool; null after "mem err".
    IObject* createObject() const override;

    // Effect bundles farther than this from the camera are culled.
    float getLodDistance() const { return mLodDistance; }
    void setLodDistance(float distance) { mLodDistance = distance; }
    const RandomDistribution& getTimeToLive() const { return mTimeToLive; }
    void setTimeToLive(const RandomDistribution& value) { mTimeToLive = value; }
    // A negative depth switches the band under the water surface off.
    float getMinDistanceUnderWaterSurface() const { return mMinDistanceUnderWaterSurface; }
    void setMinDistanceUnderWaterSurface(float value) { mMinDistanceUnderWaterSurface = value; }
    float getMaxDistanceUnderWaterSurface() const { return mMaxDistanceUnderWaterSurface; }
    void setMaxDistanceUnderWaterSurface(float value) { mMaxDistanceUnderWaterSurface = value; }
    void addWorkOnMaterial(int material) { mWorkOnMaterials.push_back(material); }
    const std::list<int>& getWorkOnMaterials() const { return mWorkOnMaterials; }

private:
    float mMinDistanceUnderWaterSurface = -1.0f;
    float mMaxDistanceUnderWaterSurface = -1.0f;
    RandomDistribution mTimeToLive{CRD_NONE, 1.0f, 0.0f, false};
    float mLodDistance = 501.0f;
    std::list<int> mWorkOnMaterials;
};

class EffectBundle : public Bundle, public EffectBundleCollision {
public:
    explicit EffectBundle(const EffectBundleTemplate* objectTemplate) : Bundle(objectTemplate) {}

    // A block of the effect bundles' pool, or null after "mem err".
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    // The pool, made once, its blocks sized for an effect bundle.
    static void initMemory();
    static void closeMemory();

    inline static IMemoryPool* mMemoryPool = nullptr;

protected:
    ~EffectBundle() override = default;
};

}  // namespace vosk::zarn::world
