#pragma once
// The level-of-detail selectors. Each turns the object its path leads to from a level-of-detail
// object into a level: by the squared distance from the camera, by a compare value set from
// outside, or by both. They are made only by their templates, from a pool of their own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/WorldObject/ILodObject.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::world {

class IDistLodSelectorTemplate;
class ICompareLodSelectorTemplate;
class IDistCompareLodSelectorTemplate;
class IDistCompareLodSelectorTemplate2;
class IPathLodSelectorTemplate;
class LodSelectorTemplateBase;

// The index of the first threshold not less than the value: a value on a threshold takes the more
// detailed level, one past the last threshold gives the threshold count.
int lodThresholdLevel(const std::vector<float>& ascending, float value);

// The base of every selector: the path from the level-of-detail object to the object measured,
// made of steps to the parent (".."), the first child ("child"), the next sibling ("sibling") and
// a child named by its template (any other token, compared ignoring case).
class PathLodSelector : public IPathLodSelector {
public:
    enum Step : uint8_t { StepParent = 0, StepFirstChild = 1, StepNextSibling = 2, StepNamedChild = 3 };
    // Blocks per chunk of the selector pool.
    static constexpr int kPoolBlocksPerChunk = 1024;

    // A block of the selector pool, or null after "mem err" when the pool does not exist.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    // Made by the module's init; stays until the process ends.
    static void createMemoryPool();
    static IMemoryPool* mMemoryPool;

    int32_t addRef() override { return ++mRefCount; }
    // At 0 the selector leaves its template's list and goes back to the pool.
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;
    // The level of the object found at the end of the path; 0 when the path reaches no object.
    int getLodLevel(const ILodObject* lodObject) const override;
    void setLodSelectorCompareValue(float) override {}
    float getLodSelectorCompareValue() const override { return 0.0f; }
    void init(IPathLodSelectorTemplate* selectorTemplate) override;

    // The template that made the selector; it lists the selector until either goes.
    void setOwner(LodSelectorTemplateBase* owner) { mOwner = owner; }
    void forgetOwner() { mOwner = nullptr; }
    const std::vector<Step>& getSteps() const { return mSteps; }
    const std::vector<std::string>& getStepNames() const { return mStepNames; }

protected:
    PathLodSelector() = default;
    virtual ~PathLodSelector();

    // The squared distance from the object manager's camera to the point (0 without a camera).
    static float cameraDistanceSquared(float x, float y, float z);
    // A squared distance times the distance factor and, with a render view, its field of view
    // squared.
    static float scaleDistance(float squared);
    // Both for the object's absolute position.
    static float scaledCameraDistanceSquared(const ICompositeObject* object);

    int32_t mRefCount = 1;
    std::vector<Step> mSteps;
    std::vector<std::string> mStepNames;
    LodSelectorTemplateBase* mOwner = nullptr;
};

class DistLodSelector final : public PathLodSelector {
public:
    using PathLodSelector::init;
    uint32_t getClassID() const override { return CID_DistLodSelector; }
    int getLodLevelRelative(const ICompositeObject* object) const override;
    void init(IDistLodSelectorTemplate* selectorTemplate);
    const std::vector<float>& getLodValues() const { return m_lodValues; }

private:
    std::vector<float> m_lodValues;
};

class CompareLodSelector final : public PathLodSelector {
public:
    using PathLodSelector::init;
    uint32_t getClassID() const override { return CID_CompareLodSelector; }
    int getLodLevelRelative(const ICompositeObject* object) const override;
    void setLodSelectorCompareValue(float value) override { m_compareValue = value; }
    float getLodSelectorCompareValue() const override { return m_compareValue; }
    void init(ICompareLodSelectorTemplate* selectorTemplate);

private:
    std::vector<float> m_lodValues;
    float m_compareValue = 0.0f;
};

class DistCompareLodSelector final : public PathLodSelector {
public:
    using PathLodSelector::init;
    uint32_t getClassID() const override { return CID_DistCompareLodSelector; }
    int getLodLevelRelative(const ICompositeObject* object) const override;
    void setLodSelectorCompareValue(float value) override { m_compareValue = value; }
    float getLodSelectorCompareValue() const override { return m_compareValue; }
    void init(IDistCompareLodSelectorTemplate* selectorTemplate, float lodDistance);

private:
    std::vector<float> m_lodValues;
    float m_compareValue = 0.0f;
    float m_lodDistance = 0.0f;
};

// Its switch m_comparisonLodSelectorValue is one of the level-of-detail switches.
class DistCompareLodSelector2 final : public PathLodSelector, public LodObjectSwitches {
public:
    using PathLodSelector::init;
    uint32_t getClassID() const override { return CID_DistCompareLodSelector2; }
    int getLodLevelRelative(const ICompositeObject* object) const override;
    void init(IDistCompareLodSelectorTemplate2* selectorTemplate);
    void setUseDestroyedLod(bool on) override { m_useDestroyedLod = on; }
    bool getUseDestroyedLod() const { return m_useDestroyedLod; }

private:
    std::vector<float> m_lodValues;
    bool m_useDestroyedLod = false;
    bool m_hasDestroyedLod = false;
};

// The block size of the selector pool: the largest selector.
inline constexpr size_t LodSelectorPoolBlockSize =
    std::max({sizeof(DistLodSelector), sizeof(CompareLodSelector), sizeof(DistCompareLodSelector),
              sizeof(DistCompareLodSelector2)});

}  // namespace vosk::zarn::world
