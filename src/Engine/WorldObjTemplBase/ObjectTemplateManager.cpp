/*
 * Creates templates through the class manager and files each one by id, by name and in creation
 * order, holding one reference to it until it is deleted. The id map, the name index and the
 * creation list describe the same set, so createTemplate fills them together and the delete
 * methods empty them together. Name lookups use the name given at creation, since renaming a
 * template does not touch the index. Class names from scripts are resolved to class ids here as
 * well, and two searches walk an object tree for a given input id.
 */
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"

#include <strings.h>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "engine/console/Console.h"

namespace vosk::zarn::world {

namespace {

const std::string& noText() {
    static const std::string empty;
    return empty;
}

// Takes a Console getter as a member pointer. Without a main console the text is empty, which
// createTemplate reads as no file to record.
std::string workingText(const std::string& (io::Console::*get)() const) {
    return io::mainConsole != nullptr ? (io::mainConsole->*get)() : std::string();
}

// The id is narrowed to a signed byte before it is compared, so one whose low byte is 255 matches
// -1, and a wanted id outside -128 to 127 matches nothing.
int inputIdOf(const IObject* object) { return static_cast<int8_t>(object->getInputId()); }

}  // namespace

IBase* ObjectTemplateManager::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<ObjectTemplateManager>(iid, outer);
}

IBase* ObjectTemplateManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IObjectTemplateManager)
        return static_cast<IObjectTemplateManager*>(const_cast<ObjectTemplateManager*>(this));
    return nullptr;
}

void ObjectTemplateManager::registerTemplateClass(uint32_t classId, const std::string& className) {
    // Keeps each name, ignoring case, under a single class id. With "Camera" under 5, registering
    // "camera" under 9 drops the entry of 5 and leaves only 9. Since names are unique before the
    // call, one erase is enough, and the loop must stop there because the erased iterator cannot
    // be advanced.
    for (auto it = mTemplateClasses.begin(); it != mTemplateClasses.end(); ++it) {
        if (strcasecmp(it->second.c_str(), className.c_str()) == 0) {
            mTemplateClasses.erase(it);
            break;
        }
    }
    // An id that is registered again takes the new name and loses its old one.
    mTemplateClasses[classId] = className;
}

void ObjectTemplateManager::getTemplateClasses(std::list<std::pair<uint32_t, std::string>>& classes) {
    for (const auto& [classId, name] : mTemplateClasses) classes.emplace_back(classId, name);
}

const std::string& ObjectTemplateManager::getClassNameFromTemplateClassID(uint32_t classId) {
    static const std::string unknown = "UnknownTemplateClass";
    auto it = mTemplateClasses.find(classId);
    return it != mTemplateClasses.end() ? it->second : unknown;
}

// With "BundleExtra" under 3 and "Bundle" under 7, the text "Bundle" gives 3, because the map is
// walked by rising id and an exact match has no priority. An empty text compares no characters and
// so gives the lowest registered id.
uint32_t ObjectTemplateManager::getClassIDFromTemplateClassName(const std::string& text) {
    // Any leading part of a class name selects it; the lowest class id wins. A name shorter than
    // the text ends before it, so it does not match.
    for (const auto& [classId, name] : mTemplateClasses)
        if (strncasecmp(name.c_str(), text.c_str(), text.size()) == 0) return classId;
    // Zero stands for no match; createTemplate by class name passes it on to the class manager
    // unchanged.
    return 0;
}

const IObjectTemplate* ObjectTemplateManager::getTemplate(const std::string& name) {
    if (name.empty()) return nullptr;
    IObjectTemplate* const* found = mNameIndex.get(name);
    return found != nullptr ? *found : nullptr;
}

// The class id must be equal: a template of a kind built on classId gives null, as in the object
// and template overloads below.
const IObjectTemplate* ObjectTemplateManager::getTemplate(const std::string& name, uint32_t classId) {
    const IObjectTemplate* t = getTemplate(name);
    return t != nullptr && t->getClassID() == classId ? t : nullptr;
}

const IObjectTemplate* ObjectTemplateManager::getTemplate(const IObject* object, uint32_t classId) {
    const IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr && t->getClassID() == classId ? t : nullptr;
}

const IObjectTemplate* ObjectTemplateManager::getTemplate(const IObjectTemplate* objectTemplate, uint32_t classId) {
    return objectTemplate != nullptr && objectTemplate->getClassID() == classId ? objectTemplate : nullptr;
}

const IObjectTemplate* ObjectTemplateManager::getTemplate(uint32_t id) {
    auto it = mTemplates.find(id);
    return it != mTemplates.end() ? it->second : nullptr;
}

// The id counter is left alone, so templates made afterwards continue the numbering.
void ObjectTemplateManager::deleteAll() {
    // Each template's entry goes by its name, so the index is emptied without walking all its
    // buckets; only the entries of templates renamed since their creation are left to the clear.
    for (IObjectTemplate* t : mTemplateList) {
        IObjectTemplate* const* byName = mNameIndex.get(t->getName());
        // The value is compared as well as the name, because a renamed template may now bear the
        // name under which another one is filed. Its name is read before the release, which may
        // destroy it.
        if (byName != nullptr && *byName == t) mNameIndex.remove(t->getName());
        t->release();
    }
    mNameIndex.clear();
    mTemplateList.clear();
    mTemplates.clear();
    mCreationFiles.clear();
    mActiveTemplate = nullptr;
}

void ObjectTemplateManager::deleteAllAndRestartIds() {
    deleteAll();
    // Numbering may restart only once the id map is empty; otherwise a new template would take
    // over the entry of a live one.
    mNextTemplateId = 0;
}

void ObjectTemplateManager::deleteTemplate(const std::string& name) { deleteTemplate(getTemplate(name)); }

void ObjectTemplateManager::deleteTemplate(const IObjectTemplate* objectTemplate) {
    if (objectTemplate == nullptr) return;
    // The index keeps the name given at creation; should the template have been renamed since,
    // its entry is found by its value, so no other template's entry goes and none is left behind.
    IObjectTemplate* const* byName = mNameIndex.get(objectTemplate->getName());
    if (byName != nullptr && *byName == objectTemplate) {
        mNameIndex.remove(objectTemplate->getName());
    } else {
        std::string key;
        bool found = false;
        // The key is copied out and removed after the walk, so the index is not changed while it
        // is being traversed.
        mNameIndex.forEach([&](const std::string& k, IObjectTemplate* v) {
            if (!found && v == objectTemplate) {
                key = k;
                found = true;
            }
        });
        if (found) mNameIndex.remove(key);
    }
    mTemplateList.remove_if([&](const IObjectTemplate* t) { return t == objectTemplate; });
    // Only a template this manager holds is released; any other pointer is left alone.
    auto it = mTemplates.find(objectTemplate->getId());
    if (it == mTemplates.end() || it->second != objectTemplate) return;
    IObjectTemplate* owned = it->second;
    // The file entry goes first because its key is read through the iterator that the next line
    // invalidates. The release comes last, as it may destroy the template.
    mCreationFiles.erase(it->first);
    mTemplates.erase(it);
    owned->release();
}

// The object itself is tested before its children. The walk over the children ends at the first
// one that does not answer IID_IPlayerObject, so siblings after it are not searched. Each child
// goes back through the public search, which repeats the null and player object tests for it.
template <class Match>
IObject* ObjectTemplateManager::findInTree(IObject* object, Match matches) {
    if (object == nullptr || object->queryInterface(IID_IPlayerObject) == nullptr) return nullptr;
    if (matches(object)) return object;
    for (IObject* child = object->getChild(); child != nullptr && child->queryInterface(IID_IPlayerObject) != nullptr;
         child = child->getNextSibling()) {
        IObject* found = matches.recurse(child);
        if (found != nullptr && found->queryInterface(IID_IPlayerObject) != nullptr) return found;
    }
    return nullptr;
}

IObject* ObjectTemplateManager::getObjectOfCIDAndInputId(IObject* object, uint32_t classId, int inputId) {
    struct Match {
        IObjectTemplateManager* manager;
        uint32_t classId;
        int inputId;
        bool operator()(IObject* o) const {
            const IObjectTemplate* t = o->getTemplate();
            // An object without a template never matches, but its children are still searched.
            return t != nullptr && t->getClassID() == classId && inputIdOf(o) == inputId;
        }
        IObject* recurse(IObject* child) const { return manager->getObjectOfCIDAndInputId(child, classId, inputId); }
    };
    return findInTree(object, Match{this, classId, inputId});
}

IObject* ObjectTemplateManager::getObjectOfIIDAndInputId(IObject* object, uint32_t interfaceId, int inputId) {
    struct Match {
        IObjectTemplateManager* manager;
        uint32_t interfaceId;
        int inputId;
        bool operator()(IObject* o) const {
            return o->queryInterface(interfaceId) != nullptr && inputIdOf(o) == inputId;
        }
        IObject* recurse(IObject* child) const {
            return manager->getObjectOfIIDAndInputId(child, interfaceId, inputId);
        }
    };
    return findInTree(object, Match{this, interfaceId, inputId});
}

const IObjectTemplate* ObjectTemplateManager::createTemplate(uint32_t classId, const std::string& name) {
    // A name already in the index is refused rather than replaced. Both failure paths clear the
    // active template, so commands that follow do not act on the one selected before.
    if (mNameIndex.exists(name)) {
        streamWarning() << "------------- objecttemplate:" << name << " found. create fails. "
                        << workingText(&io::Console::getWorkingPath);
        mActiveTemplate = nullptr;
        return nullptr;
    }
    IBase* created =
        classManager != nullptr ? classManager->createInstance(classId, IID_IObjectTemplate, nullptr) : nullptr;
    if (created == nullptr) {
        mActiveTemplate = nullptr;
        return nullptr;
    }
    // The reference the template was created with becomes the manager's.
    auto* t = static_cast<IObjectTemplate*>(created);
    // The number is taken only after the instance exists, so a failed creation leaves no gap in
    // the ids.
    const uint32_t id = mNextTemplateId++;
    t->setName(name);
    t->setId(id);
    std::string file = workingText(&io::Console::getWorkingFile);
    if (!file.empty()) mCreationFiles[id] = std::move(file);
    mTemplates[id] = t;
    mNameIndex.add(name, t);
    mTemplateList.push_back(t);
    mActiveTemplate = t;
    return t;
}

const IObjectTemplate* ObjectTemplateManager::createTemplate(const std::string& className, const std::string& name) {
    IObjectTemplateManager* self = this;
    return self->createTemplate(self->getClassIDFromTemplateClassName(className), name);
}

// An unknown name and a template created with no working file both give the empty text. Otherwise
// the reference points into mCreationFiles and ends with the template's entry.
const std::string& ObjectTemplateManager::getWorkingFolderAndFile(const std::string& name) {
    const IObjectTemplate* t = getTemplate(name);
    if (t == nullptr) return noText();
    auto it = mCreationFiles.find(t->getId());
    return it != mCreationFiles.end() ? it->second : noText();
}

void ObjectTemplateManager::getAllUsedTemplates(std::vector<const IObjectTemplate*>& templates) {
    for (IObjectTemplate* t : mTemplateList)
        if ((t->getFlags() & OTFTemplateHasBeenUsed) != 0) templates.push_back(t);
}

void ObjectTemplateManager::preCacheObjects() {
    for (IObjectTemplate* t : mTemplateList) {
        const uint32_t flags = t->getFlags();
        // Templates already used are skipped, so a repeated call reaches only flagged templates
        // that still have no use recorded.
        if ((flags & OTFPreCacheObject) == 0 || (flags & OTFTemplateHasBeenUsed) != 0) continue;
        streamDebug() << "PreCaching template: " << t->getName();
        t->preCache();
    }
}

}  // namespace vosk::zarn::world
