#pragma once
// A template manager with one plain template kind (class 992, "test.NamedTemplate") registered,
// made the global template manager for one scope: templates with names and ids, nothing more.
#include "Engine/Core/ClassManager.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"

#include <vector>

namespace korrin_test {

class NamedTemplate : public vosk::zarn::world::ObjectTemplate, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static vosk::zarn::IBase* create(uint32_t iid, vosk::zarn::IBase* outer) {
        return vosk::zarn::createInstanceOf<NamedTemplate>(iid, outer);
    }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override { return queryTemplateInterface(iid); }
    vosk::zarn::world::IObject* createObject() const override { return nullptr; }
};

class NamedKind : public vosk::zarn::ModuleBase {
public:
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override {
        classes.push_back({992, "test.NamedTemplate", &NamedTemplate::create});
    }
};

// A template manager with the named template kind registered, for one scope.
struct Templates {
    NamedKind* kind = new NamedKind();
    vosk::zarn::world::ObjectTemplateManager* manager = new vosk::zarn::world::ObjectTemplateManager();
    vosk::zarn::world::IObjectTemplateManager* saved = vosk::zarn::world::objectTemplateManager;
    Templates() {
        vosk::zarn::classManager->registerServer(kind);
        vosk::zarn::world::objectTemplateManager = manager;
    }
    ~Templates() {
        vosk::zarn::world::objectTemplateManager = saved;
        manager->deleteAll();
        manager->release();
        vosk::zarn::classManager->unregisterServer(kind);
        kind->release();
    }
};

}  // namespace korrin_test
