#pragma once
// Named level-of-detail selector templates, written in console script, and the manager that keeps
// them by name. A template makes the selectors of the level-of-detail objects that name it.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/ILodObject.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_ILodSelectorTemplate = 50403;
inline constexpr uint32_t IID_ILodSelectorTemplateManager = 50404;
inline constexpr uint32_t IID_IDistLodSelectorTemplate = 50405;
inline constexpr uint32_t IID_IPathLodSelectorTemplate = 50407;
inline constexpr uint32_t IID_ICompareLodSelectorTemplate = 50408;
inline constexpr uint32_t IID_IDistCompareLodSelectorTemplate = 50409;
inline constexpr uint32_t IID_IDistCompareLodSelectorTemplate2 = 50410;
inline constexpr uint32_t CID_LodSelectorTemplateManager = 38056;
inline constexpr uint32_t CID_DistLodSelectorTemplate = 38058;
inline constexpr uint32_t CID_CompareLodSelectorTemplate = 38060;
inline constexpr uint32_t CID_DistCompareLodSelectorTemplate = 38061;
inline constexpr uint32_t CID_DistCompareLodSelectorTemplate2 = 38064;

class ILodSelectorTemplate : public IPersist {
public:
    virtual void setName(const std::string& name) = 0;
    virtual std::string getName() const = 0;
    // A new selector initialised from the template (the caller holds its one reference), or null.
    virtual ILodSelector* createLodSelector() = 0;
    virtual void setPath(const std::string& path) = 0;
    virtual std::string getPath() const = 0;

protected:
    ~ILodSelectorTemplate() = default;
};

class IPathLodSelectorTemplate : public ILodSelectorTemplate {
protected:
    ~IPathLodSelectorTemplate() = default;
};

// Values are kept ascending; a read past the list answers 0 with a warning. A template of n values
// gives n + 1 levels (getLodLevelCount).
class IDistLodSelectorTemplate : public IPathLodSelectorTemplate {
public:
    virtual void addLodDistance(float distance) = 0;
    virtual float getLodDistance(unsigned index) const = 0;
    virtual int getLodLevelCount() const = 0;

protected:
    ~IDistLodSelectorTemplate() = default;
};

class ICompareLodSelectorTemplate : public IPathLodSelectorTemplate {
public:
    virtual void addLodComparison(float comparison) = 0;
    virtual float getLodComparison(unsigned index) const = 0;
    virtual int getLodLevelCount() const = 0;

protected:
    ~ICompareLodSelectorTemplate() = default;
};

// Comparisons in a list and one distance beyond which the level is 0.
class IDistCompareLodSelectorTemplate : public IPathLodSelectorTemplate {
public:
    virtual void addLodComparison(float comparison) = 0;
    // Replaces the single distance.
    virtual void addLodDistance(float distance) = 0;
    virtual float getLodComparison(unsigned index) const = 0;
    virtual int getLodLevelCount() const = 0;

protected:
    ~IDistCompareLodSelectorTemplate() = default;
};

// Distances in a list, plus an optional destroyed level past the last one.
class IDistCompareLodSelectorTemplate2 : public IPathLodSelectorTemplate {
public:
    // Replaces the single comparison (kept and saved, not used by the selector).
    virtual void addLodComparison(float comparison) = 0;
    virtual void addLodDistance(float distance) = 0;
    virtual float getLodDistance(unsigned index) const = 0;
    virtual int getLodLevelCount() const = 0;
    virtual void setHasDestroyedLod(bool on) = 0;
    virtual bool getHasDestroyedLod() const = 0;

protected:
    ~IDistCompareLodSelectorTemplate2() = default;
};

class ILodSelectorTemplateManager : public IBase {
public:
    // Stores the template under the name (replacing one stored there), names it and makes it active.
    virtual void addTemplate(ILodSelectorTemplate* selectorTemplate, const std::string& name) = 0;
    // Null, with no active template left, when the name is in use or the class makes nothing.
    virtual ILodSelectorTemplate* createTemplate(uint32_t classId, const std::string& name) = 0;
    // The template of that name (ignoring case); failing that, a new empty one when the name is a
    // kind's name ("DistanceSelector", ...).
    virtual ILodSelectorTemplate* getTemplate(const std::string& name) = 0;
    virtual void setActive(ILodSelectorTemplate* selectorTemplate) = 0;
    virtual ILodSelectorTemplate* getActive() = 0;
    virtual void deleteAll() = 0;

protected:
    ~ILodSelectorTemplateManager() = default;
};

// The singleton "LodSelectorTemplateManager".
inline ILodSelectorTemplateManager* lodSelectorTemplateManager = nullptr;

}  // namespace vosk::zarn::world
