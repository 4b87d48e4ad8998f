#pragma once
// The four selector template kinds and the manager that keeps them by name. Each kind keeps its
// values ascending, writes itself as console script and makes its own kind of selector.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/WorldObjTemplLod/ILodSelectorTemplate.h"

namespace vosk::zarn::world {

class PathLodSelector;

// What every kind shares: the selectors it has made, which it lists without holding a reference.
// A selector leaves the list when it goes; a template that goes first lets its selectors forget it.
class LodSelectorTemplateBase {
public:
    // Erases the first occurrence; the selector itself is untouched.
    void remove(const ILodSelector* selector);
    const std::vector<PathLodSelector*>& getSelectors() const { return mSelectors; }

protected:
    LodSelectorTemplateBase() = default;
    ~LodSelectorTemplateBase();
    LodSelectorTemplateBase(const LodSelectorTemplateBase&) = delete;
    LodSelectorTemplateBase& operator=(const LodSelectorTemplateBase&) = delete;
    // Lists a newly made selector (null after "mem err") and hands it out.
    ILodSelector* adopt(PathLodSelector* selector);

    std::vector<PathLodSelector*> mSelectors;
};

// The interface plumbing of one kind: I is its interface, answered for `KindIid`.
template <class I, uint32_t KindIid, uint32_t ClassId>
class LodSelectorTemplateOf : public I, public io::IConsoleSaveable, public RefCounted, public LodSelectorTemplateBase {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<LodSelectorTemplateOf*>(this);
        if (iid == IID_IBase || iid == IID_IPersist || iid == IID_ILodSelectorTemplate ||
            iid == IID_IPathLodSelectorTemplate || iid == KindIid)
            return static_cast<I*>(self);
        if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
        return nullptr;
    }
    uint32_t getClassID() const override { return ClassId; }
    void setName(const std::string& name) override { m_name = name; }
    std::string getName() const override { return m_name; }
    void setPath(const std::string& path) override { m_path = path; }
    std::string getPath() const override { return m_path; }

protected:
    std::string m_name;
    std::string m_path;
};

class DistLodSelectorTemplate final
    : public LodSelectorTemplateOf<IDistLodSelectorTemplate, IID_IDistLodSelectorTemplate,
                                   CID_DistLodSelectorTemplate> {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    ILodSelector* createLodSelector() override;
    void addLodDistance(float distance) override;
    float getLodDistance(unsigned index) const override;
    int getLodLevelCount() const override { return static_cast<int>(m_lodDistances.size()) + 1; }
    bool makeScript(io::IStream* stream) override;

private:
    std::vector<float> m_lodDistances;
};

class CompareLodSelectorTemplate final
    : public LodSelectorTemplateOf<ICompareLodSelectorTemplate, IID_ICompareLodSelectorTemplate,
                                   CID_CompareLodSelectorTemplate> {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    ILodSelector* createLodSelector() override;
    void addLodComparison(float comparison) override;
    float getLodComparison(unsigned index) const override;
    int getLodLevelCount() const override { return static_cast<int>(m_lodComparisons.size()) + 1; }
    bool makeScript(io::IStream* stream) override;

private:
    std::vector<float> m_lodComparisons;
};

class DistCompareLodSelectorTemplate final
    : public LodSelectorTemplateOf<IDistCompareLodSelectorTemplate, IID_IDistCompareLodSelectorTemplate,
                                   CID_DistCompareLodSelectorTemplate> {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    ILodSelector* createLodSelector() override;
    void addLodComparison(float comparison) override;
    void addLodDistance(float distance) override { m_lodDistance = distance; }
    float getLodComparison(unsigned index) const override;
    int getLodLevelCount() const override { return static_cast<int>(m_lodComparisons.size()) + 1; }
    float getLodDistance() const { return m_lodDistance; }
    bool makeScript(io::IStream* stream) override;

private:
    std::vector<float> m_lodComparisons;
    float m_lodDistance = 0.0f;
};

class DistCompareLodSelectorTemplate2 final
    : public LodSelectorTemplateOf<IDistCompareLodSelectorTemplate2, IID_IDistCompareLodSelectorTemplate2,
                                   CID_DistCompareLodSelectorTemplate2> {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    ILodSelector* createLodSelector() override;
    void addLodComparison(float comparison) override { m_lodComparison = comparison; }
    void addLodDistance(float distance) override;
    float getLodDistance(unsigned index) const override;
    int getLodLevelCount() const override { return static_cast<int>(m_lodDistances.size()) + 1; }
    void setHasDestroyedLod(bool on) override { m_hasDestroyedLod = on; }
    bool getHasDestroyedLod() const override { return m_hasDestroyedLod; }
    bool makeScript(io::IStream* stream) override;

private:
    std::vector<float> m_lodDistances;
    float m_lodComparison = 0.0f;
    bool m_hasDestroyedLod = false;
};

class LodSelectorTemplateManager final : public ILodSelectorTemplateManager,
                                         public io::IConsoleSaveable,
                                         public RefCounted {
public:
    LodSelectorTemplateManager() = default;
    ~LodSelectorTemplateManager() override;

    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void addTemplate(ILodSelectorTemplate* selectorTemplate, const std::string& name) override;
    ILodSelectorTemplate* createTemplate(uint32_t classId, const std::string& name) override;
    ILodSelectorTemplate* getTemplate(const std::string& name) override;
    void setActive(ILodSelectorTemplate* selectorTemplate) override;
    ILodSelectorTemplate* getActive() override { return mActive; }
    void deleteAll() override;
    // A template of the kind (its class named "vosk.zarn.world.LodSelectorTemplate." + kind) named
    // after the kind; null when no class has that name.
    ILodSelectorTemplate* createTemplate(const std::string& kind);
    // For each template in name order: a three-line header naming it, then its own lines. Always
    // true.
    bool makeScript(io::IStream* stream) override;

private:
    using TemplatePtr = SmartItf<ILodSelectorTemplate, &IID_ILodSelectorTemplate>;
    std::map<std::string, TemplatePtr, LessIgnoreCase> mTemplates;
    ILodSelectorTemplate* mActive = nullptr;
};

// The class id of the selector template kind of that name (ignoring case); false when none.
bool lodSelectorTemplateClassOf(const std::string& kind, uint32_t& classId);

}  // namespace vosk::zarn::world
