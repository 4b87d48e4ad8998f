#pragma once
// Level-of-detail objects: a bundle whose children are the levels, chosen by a selector.
#include <cstdint>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IObject;

inline constexpr uint32_t IID_ILodObject = 50400;
inline constexpr uint32_t CID_LodObjectTemplate = 38055;
inline constexpr uint32_t CID_DistCompareLodSelector = 38065;

class ILodObject : public IBase {
public:
    // The selector choosing the level; its class id tells the kind.
    virtual IPersist* getLodSelector() = 0;
    // The level children, in level order.
    virtual const std::vector<IObject*>& getLodChilds() = 0;

protected:
    ~ILodObject() = default;
};

// A level-of-detail selector; its class id tells the kind.
class ILodSelector : public IPersist {
public:
    // The value a comparison selector compares with its thresholds.
    virtual void setLodSelectorCompareValue(float value) = 0;

protected:
    ~ILodSelector() = default;
};

class DistCompareLodSelector2 {
public:
    // While 1, the distance-comparison selector yields its comparison level.
    inline static int m_comparisonLodSelectorValue = 0;
};

class LodObject {
public:
    // While set, a level-of-detail object's getChild answers its highest level.
    inline static bool m_forceHighestLod = false;
    // The level the object's selector chooses now: the highest level (the first child) until
    // selectors choose levels by themselves. Null when the object has no levels.
    static IObject* getChild(ILodObject* lod) {
        if (lod == nullptr || lod->getLodChilds().empty()) return nullptr;
        return lod->getLodChilds().front();
    }
};

}  // namespace vosk::zarn::world
