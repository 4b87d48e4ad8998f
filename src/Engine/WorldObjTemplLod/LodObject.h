#pragma once
// Level-of-detail objects and their template. The object keeps its children in a list of its own
// instead of the child and sibling chain, and hands out as its child the one its selector picks
// at that moment: child 0 is the most detailed.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObject/ILodObject.h"

namespace vosk::zarn::world {

class LodObjectTemplate;

class LodObject final : public Bundle, public ILodObject, public LodObjectSwitches {
public:
    explicit LodObject(const LodObjectTemplate* objectTemplate);

    static void setDistanceLodFactor(float factor) { m_distanceLodFactor = factor; }
    static float getDistanceLodFactor() { return m_distanceLodFactor; }

    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const { return CID_LodObject; }

    ILodSelector* getLodSelector() override { return m_lodSelector; }
    const std::vector<ICompositeObject*>& getLodChilds() override { return m_lodChilds; }

    // The first child when forced or without a selector, else the child at the selector's level
    // (the last child when the level is past the list); null without children.
    ICompositeObject* getChild() const override;
    void addChild(ICompositeObject* child) override;
    void removeChild(ICompositeObject* child) override;
    void immediateDestroy() override;
    void resetCachedRootParents() override;
    void setInputId(int8_t id) override;
    void updateFlagsRecursive(uint32_t set, uint32_t clear) override;

    // A selector made by the selector template of that name; one set earlier is released.
    bool setLodSelector(const std::string& templateName);
    // The selector its template names; a warning when none can be made.
    void initLodObject(const LodObjectTemplate* objectTemplate);

protected:
    // Releases the selector.
    ~LodObject() override;

private:
    const LodObjectTemplate* getLodTemplate() const;
    // The dirty marks of the response components of this object and of the child.
    void markResponses(ICompositeObject* child);

    std::vector<ICompositeObject*> m_lodChilds;
    ILodSelector* m_lodSelector = nullptr;
};

class LodObjectTemplate final : public BundleTemplate, public ILodObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    int32_t addRef() override { return BundleTemplate::addRef(); }
    int32_t release() override { return BundleTemplate::release(); }
    // Not the bundle template interface: the children sit at the object itself.
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_LodObjectTemplate; }
    void* queryImplementation(uint32_t classId) override;
    // A new object with its children in record order and its selector; null after "mem err".
    IObject* createObject() const override;
    // The bundle template's lines, then the selector line.
    bool makeScript(io::IStream* stream) override;
    // Nothing: the children are made once the object is complete, so that its own addChild is used.
    void addBundleChilds(IPlayerObject*) const override {}

    void setLodSelector(const std::string& name) override { m_lodSelectorName = name; }
    std::string getLodSelector() const override { return m_lodSelectorName; }
    int getChildTemplateCount() const override { return getNoTemplates(); }
    int getChildTemplateInputId(unsigned index) const override { return getInputId(static_cast<int>(index)); }

private:
    std::string m_lodSelectorName;
};

}  // namespace vosk::zarn::world
