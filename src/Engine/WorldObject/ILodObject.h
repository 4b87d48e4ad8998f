#pragma once
// Level-of-detail objects: a bundle whose children are alternative versions of one thing, of which
// exactly one (the one its selector picks for the current camera) is handed out as its child.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class ICompositeObject;
class IPathLodSelectorTemplate;

inline constexpr uint32_t IID_ILodObject = 50400;
inline constexpr uint32_t IID_ILodObjectTemplate = 50401;
inline constexpr uint32_t IID_ILodSelector = 50402;
inline constexpr uint32_t IID_IPathLodSelector = 50406;
inline constexpr uint32_t CID_LodObject = 38054;
inline constexpr uint32_t CID_LodObjectTemplate = 38055;
inline constexpr uint32_t CID_DistLodSelector = 38057;
inline constexpr uint32_t CID_CompareLodSelector = 38059;
inline constexpr uint32_t CID_DistCompareLodSelector = 38065;
inline constexpr uint32_t CID_DistCompareLodSelector2 = 38066;

class ILodObject;

// The class-wide values of level-of-detail objects, reached as LodObject::m_... ; held here so that
// code that only walks object trees needs no more than this header.
struct LodObjectSwitches {
    // Multiplies every squared camera distance; the script property Renderer.lodObjectDistanceLodFactor.
    inline static float m_distanceLodFactor = 1.0f;
    // While set, every level-of-detail object's getChild answers its first child. Callers raise it
    // around one call.
    inline static bool m_forceHighestLod = false;
    // While 0 every comparison selector of the second kind answers level 0; raised around the simple
    // object's fade. Reached as DistCompareLodSelector2::m_comparisonLodSelectorValue.
    inline static int m_comparisonLodSelectorValue = 0;
};

// Turns a level-of-detail object and the current camera into a level index; level 0 is the most
// detailed. The class id tells the kind.
class ILodSelector : public IPersist {
public:
    // Walks the selector's path from the object and rates the object found there.
    virtual int getLodLevel(const ILodObject* lodObject) const = 0;
    // The value a comparison selector compares with its thresholds; the other kinds ignore it.
    virtual void setLodSelectorCompareValue(float value) = 0;
    virtual float getLodSelectorCompareValue() const = 0;
    // The kind's own rule for the object measured.
    virtual int getLodLevelRelative(const ICompositeObject* object) const = 0;
    // Selects the destroyed level (true) or the normal levels; only kinds with a destroyed level
    // take it.
    virtual void setUseDestroyedLod(bool) {}

protected:
    ~ILodSelector() = default;
};

// A selector that measures the object its path leads to from the level-of-detail object.
class IPathLodSelector : public ILodSelector {
public:
    virtual void init(IPathLodSelectorTemplate* selectorTemplate) = 0;

protected:
    ~IPathLodSelector() = default;
};

class ILodObject : public IBase {
public:
    // The selector choosing the level, or null.
    virtual ILodSelector* getLodSelector() = 0;
    // The level children, in level order.
    virtual const std::vector<ICompositeObject*>& getLodChilds() = 0;

protected:
    ~ILodObject() = default;
};

class ILodObjectTemplate : public IBase {
public:
    virtual void setLodSelector(const std::string& name) = 0;
    virtual std::string getLodSelector() const = 0;
    virtual int getChildTemplateCount() const = 0;
    // The input id recorded with child template i; -1 when it has none or i is out of range.
    virtual int getChildTemplateInputId(unsigned index) const = 0;

protected:
    ~ILodObjectTemplate() = default;
};

}  // namespace vosk::zarn::world
