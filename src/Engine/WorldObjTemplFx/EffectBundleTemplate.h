#pragma once
// Effect bundles and their templates: bundles of emitters and lights started and stopped together.
// Each member record carries two masks of the events that start and stop it (the fire, action and use
// inputs, and the messages a player getting in or out sends); a bundle whose template has a band
// under the water surface is driven by its depth instead. The template keeps the bundle's
// level-of-detail distance, its life and the materials it works on; effect bundles come from a pool
// of their own.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/GeomBase/Distributions.h"
#include "Engine/WorldObject/EffectBundleCollision.h"
#include "Engine/WorldObject/EffectBundleLod.h"

namespace vosk::zarn {
class IMemoryPool;
}
namespace vosk::zarn::io {
struct PlayerInput;
}

namespace vosk::zarn::world {

// The events of a member's start and stop masks.
enum EffectEvents : uint32_t {
    EEFire = 1,      // the player's fire input is pressed
    EEAction = 2,    // the action input
    EEUse = 4,       // the use input
    EEMessage2 = 8,  // template messages 2 to 5 (a player getting in: 2 then 4; out: 5 then 3)
    EEMessage3 = 16,
    EEMessage4 = 32,
    EEMessage5 = 64,
};

class EffectBundleTemplate : public BundleTemplate {
public:
    // A member record with the events that start and stop the member.
    struct EffectInfo : TemplateInfo {
        uint32_t mStartOnEffects = 0;
        uint32_t mStopOnEffects = 0;
    };

    // Pre-cached by the template manager (flag 64), which does nothing for it.
    EffectBundleTemplate();
    static IBase* create(uint32_t iid, IBase* outer);
    ~EffectBundleTemplate() override;
    uint32_t getClassID() const override { return CID_EffectBundleTemplate; }
    // Its own class id, then the bundle template's answer.
    void* queryImplementation(uint32_t classId) override;
    // A new effect bundle from the effect bundles' pool; null after "mem err".
    IObject* createObject() const override;
    void preCache() const override {}
    // The bundle template's lines, each member's followed by its masks and the bundle's life, then
    // the band and the materials; one write each.
    bool makeScript(io::IStream* stream) override;
    bool makeMemberScript(const TemplateInfo* record, io::IStream* stream) override;

    // The masks of a member; an index out of range changes nothing, and reads 0.
    void setStartOnEffects(uint32_t mask, int index);
    void setStopOnEffects(uint32_t mask, int index);
    int getStartOnEffects(int index) const;
    int getStopOnEffects(int index) const;
    // The member record, or null for an index out of range.
    const EffectInfo* getEffectInfo(int index) const;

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

    std::unique_ptr<TemplateInfo> makeRecord() const override { return std::make_unique<EffectInfo>(); }
};

class EffectBundle : public Bundle, public EffectBundleCollision {
public:
    // The bundle with its members, then its life drawn from the template's: a bundle with life left
    // or a band under the water joins the update list, any other is left out of the updates (flag
    // 1) until a member emitter starts.
    explicit EffectBundle(const EffectBundleTemplate* objectTemplate);

    // A block of the effect bundles' pool, or null after "mem err".
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    // The pool, made once, its blocks sized for an effect bundle.
    static void initMemory();
    static void closeMemory();

    inline static IMemoryPool* mMemoryPool = nullptr;

    // The simple object's; a bundle without parent and with a negative life gets half a second;
    // a member emitter that starts at creation starts the bundle, and the largest distance of the
    // member emitters becomes the template's level-of-detail distance.
    void init() override;
    // Life counted down (the bundle destroys itself when it runs out), then the band: crossing into
    // it starts every member, crossing out stops them.
    void handleUpdate(float timeStep, unsigned int updateMask) override;
    // Each member started or stopped by the first of its input rules that holds.
    void handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float time) override;
    // Messages 2 to 5 start or stop the members whose masks name them; then the bundle's handling.
    // Nothing while particles are off or when the template has a band.
    void handleMessage(TemplateMessage message, IPlayer* player) override;

    // A member emitter started: the first start brings the bundle into the updates; a parent
    // effect bundle counts it too. Nothing with a band.
    void addNumEmittersPlaying();
    // A looping member emitter stopped: nothing to do.
    void decNumEmittersPlaying() {}

    const std::list<int>& getWorkOnMaterials() const;
    const EffectBundleTemplate* getEffectBundleTemplate() const;
    bool getInBand() const { return mInBand; }
    int getNumEmittersPlaying() const { return mNumEmittersPlaying; }
    float getTimeLeft() const { return mTimeLeft; }

protected:
    ~EffectBundle() override = default;

private:
    // Calls `visit(child, record)` for each member child in order, stopping at the first child that is
    // no player object; `record` is null for a child whose id names no record.
    template <class Visit>
    void forEachMember(Visit visit);

    bool mInBand = false;
    int32_t mNumEmittersPlaying = 0;
    float mTimeLeft = 0.0f;
};

}  // namespace vosk::zarn::world
