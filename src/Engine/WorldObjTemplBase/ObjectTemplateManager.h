#pragma once
// The object template manager: creates templates by class id or class name, numbers them, files
// them by id and by name (ignoring case), keeps them in creation order and holds the active
// template. It also keeps the script names of the template classes.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Hash.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"

namespace vosk::zarn::world {

class ObjectTemplateManager : public IObjectTemplateManager, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    ObjectTemplateManager() = default;
    // Frees the indexes; the templates are released only by deleteAll.
    ~ObjectTemplateManager() override = default;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void registerTemplateClass(uint32_t classId, const std::string& className) override;
    void getTemplateClasses(std::list<std::pair<uint32_t, std::string>>& classes) override;
    const std::string& getClassNameFromTemplateClassID(uint32_t classId) override;
    uint32_t getClassIDFromTemplateClassName(const std::string& text) override;
    const IObjectTemplate* getTemplate(const std::string& name) override;
    const IObjectTemplate* getTemplate(const std::string& name, uint32_t classId) override;
    const IObjectTemplate* getTemplate(const IObject* object, uint32_t classId) override;
    const IObjectTemplate* getTemplate(const IObjectTemplate* objectTemplate, uint32_t classId) override;
    void deleteAll() override;
    // Deletes every template, as deleteAll does, and numbers the next template made 0 again: the
    // manager is then as a new one, with the template classes it has registered.
    void deleteAllAndRestartIds();
    void deleteTemplate(const std::string& name) override;
    void deleteTemplate(const IObjectTemplate* objectTemplate) override;
    IObject* getObjectOfCIDAndInputId(IObject* object, uint32_t classId, int inputId) override;
    IObject* getObjectOfIIDAndInputId(IObject* object, uint32_t interfaceId, int inputId) override;
    const IObjectTemplate* getActiveObjectTemplate() override { return mActiveTemplate; }
    void setActiveObjectTemplate(const IObjectTemplate* objectTemplate) override { mActiveTemplate = objectTemplate; }
    const IObjectTemplate* createTemplate(uint32_t classId, const std::string& name) override;
    const IObjectTemplate* createTemplate(const std::string& className, const std::string& name) override;
    const IObjectTemplate* getTemplate(uint32_t id) override;
    const std::string& getWorkingFolderAndFile(const std::string& name) override;
    void getAllUsedTemplates(std::vector<const IObjectTemplate*>& templates) override;
    void preCacheObjects() override;
    uint32_t getClassID() override { return CID_ObjectTemplateManager; }

    static constexpr size_t NameBuckets = 3011;

    // Every live template in creation order; the template administration walks it to list and
    // save all templates.
    std::list<IObjectTemplate*> mTemplateList;

private:
    // The walk shared by the two tree searches: the object when `matches` accepts it, else the
    // first match in its children's subtrees, depth first.
    template <class Match>
    IObject* findInTree(IObject* object, Match matches);

    std::map<uint32_t, IObjectTemplate*> mTemplates;
    std::map<uint32_t, std::string> mCreationFiles;
    uint32_t mNextTemplateId = 0;
    std::map<uint32_t, std::string> mTemplateClasses;
    StringHashNoCase<IObjectTemplate*> mNameIndex{StringHashNoCaseFunc(), NameBuckets};
    const IObjectTemplate* mActiveTemplate = nullptr;
};

}  // namespace vosk::zarn::world
