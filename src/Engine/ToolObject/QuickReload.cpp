// The quick reload of one template from its content folder, the folder lookup and script runner,
// and the pruning of member templates.
#include "Engine/ToolObject/QuickReload.h"

#include <algorithm>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Io/File.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/ToolObjectAssembler/RayTests/RayTests.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/IBundleTemplate.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/EmitterTemplate.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/PcoTreeWalks.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "engine/console/Console.h"

namespace vosk::zarn::tool {

using world::objectManager;
using world::objectTemplateManager;

namespace {

// The template as a simple-object template (its own class or one it is built on), or null.
const world::SimpleObjectTemplate* asSimpleTemplate(const IObjectTemplate* t) {
    // The cast drops const only because queryImplementation is not callable on a const template;
    // the result is handed out as const again.
    if (t == nullptr) return nullptr;
    return static_cast<const world::SimpleObjectTemplate*>(
        const_cast<IObjectTemplate*>(t)->queryImplementation(world::CID_SimpleObjectTemplate));
}

bool hasMobilePhysics(const IObjectTemplate* t) {
    const world::SimpleObjectTemplate* simple = asSimpleTemplate(t);
    return simple != nullptr && simple->getHasMobilePhysics();
}

// A folder counts as a template's content folder if its Objects.con can be opened for reading. The
// folder must end in "/", since the file name is appended directly.
bool markerExists(const std::string& folder) {
    io::File file;
    if (!file.open(folder + "Objects.con", io::Open, io::Read, 0)) return false;
    file.close();
    return true;
}

// The member list of a bundle template; with `lodToo`, also the bundle part of a
// level-of-detail template.
world::IBundleTemplate* membersOf(const IObjectTemplate* t, bool lodToo) {
    // The interface is tried first, so the level-of-detail case below applies only to templates
    // that do not offer it.
    if (auto* bundle = static_cast<world::IBundleTemplate*>(t->queryInterface(world::IID_IBundleTemplate)))
        return bundle;
    if (lodToo && t->getClassID() == world::CID_LodObjectTemplate)
        return static_cast<world::BundleTemplate*>(
            const_cast<IObjectTemplate*>(t)->queryImplementation(world::CID_BundleTemplate));
    return nullptr;
}

// The depth-first walk shared by the two pruning functions. The templates on the current path
// are never deleted below themselves, so a list that leads back to one of them ends there.
class Pruner {
public:
    // The verbose flag does more than log: prune also passes it to membersOf, so only a verbose
    // walk enters level-of-detail templates.
    Pruner(bool (*deletable)(const IObjectTemplate*), bool verbose) : mDeletable(deletable), mVerbose(verbose) {}

    // Handles the members of t, never t itself; deleting the root is left to the caller.
    void prune(const IObjectTemplate* t) {
        if (mVerbose) streamDebug() << t->getName();
        world::IBundleTemplate* members = membersOf(t, mVerbose);
        if (members == nullptr) {
            if (mVerbose) streamDebug() << t->getName() << " didn't pass";
            return;
        }
        mPath.push_back(t);
        // The list has no count here: an empty name marks its end. A name without a template is
        // merely skipped, as it may have been deleted in another branch.
        for (int i = 0;; ++i) {
            // A copy, since it is still logged and looked up while templates are being deleted.
            const std::string name = members->getTemplate(i);
            if (name.empty()) break;
            const IObjectTemplate* member = objectTemplateManager->getTemplate(name);
            if (member == nullptr) continue;
            // Example: A lists B and B lists A. While B is walked the path is A, B, so A is found
            // on it and skipped; without this test the recursion would not end.
            if (std::find(mPath.begin(), mPath.end(), member) != mPath.end()) {
                streamWarning() << "The members of template \"" << t->getName() << "\" lead back to \"" << name
                                << "\", which is being pruned; that branch is left";
                continue;
            }
            // Goes down before deciding on the member, because its member list can be read only
            // while it exists. A member that is kept has therefore still had its own members
            // pruned.
            prune(member);
            // Templates saved in a separate file are kept whatever the predicate says.
            if ((member->getFlags() & world::OTFSaveInSeparateFile) == 0 && mDeletable(member)) {
                streamDebug() << "Removed template: " << name;
                // Goes through the administrator, which also destroys the objects made from the
                // member first.
                objectTemplateAdm.deleteTemplate(member);
            }
        }
        // Taken off again so that a template shared by two sibling branches is not mistaken for a
        // loop.
        mPath.pop_back();
    }

private:
    bool (*mDeletable)(const IObjectTemplate*);
    bool mVerbose;
    // The templates from the root down to the one being walked, in that order.
    std::vector<const IObjectTemplate*> mPath;
};

// Lets the game carry out the destruction when there is one, and asks the object itself otherwise.
void destroyThroughGame(IObject* object) {
    if (qv::game != nullptr)
        qv::game->destroyObject(object);
    else
        object->destroy();
}

}  // namespace

// Fills in the folder, ending in "/", only when it returns true; after a failure the string may
// hold a bare prefix and must not be used.
bool findObjectFile(std::string* path, const IObjectTemplate* objectTemplate) {
    const std::string& name = objectTemplate->getName();
    // An empty shortened name would probe the prefix folder itself.
    const std::string shortened = name.size() > 3 ? name.substr(0, name.size() - 3) : std::string();
    for (const char* prefix : ObjectFolderPrefixes) {
        *path = prefix;
        // The full name goes before the one cut by three characters, so Tank_v2 tries Tank_v2/ and
        // then Tank/. Both are tried under one prefix before the next, so a shortened match under
        // an earlier prefix beats a full match under a later one.
        for (const std::string* probe : {&name, &shortened}) {
            if (probe->empty()) continue;
            streamDebug() << "Testing path " << prefix << *probe << "/";
            if (markerExists(prefix + *probe + "/")) {
                *path += *probe + "/";
                streamDebug() << "Found coresponding Object-file";
                return true;
            }
        }
    }
    streamDebug() << "Didn't find path";
    return false;
}

// The path must end in "/": for a folder F/ each script S becomes the line "run F/S".
void runConFilesFromPath(const std::string& path, const std::string&) {
    for (const char* script : CategoryScripts) {
        const std::string line = "run " + path + script + "\n";
        streamDebug() << "Running: " << line;
        if (io::mainConsole == nullptr) continue;
        std::string result;
        io::mainConsole->executeLine(line, result, false, false, false, false, false);
    }
}

// Replaces a template by the one its scripts create and puts new objects where the old ones stood.
// With keepPositions they return to the exact spots; otherwise those with mobile physics are set
// down on the terrain.
void quickReload(const IObjectTemplate* objectTemplate, bool keepPositions) {
    if (objectTemplate == nullptr) {
        streamDebug() << "Quick reload failed: no active objecttemplate";
        streamDebug() << "Failed reload";
        return;
    }
    streamDebug() << "Quick reload: " << objectTemplate->getName();
    std::string folder;
    // The look-up and the manager test come before any destruction, so a template without a
    // content folder keeps its objects and stays loaded.
    if (!findObjectFile(&folder, objectTemplate)) return;
    if (objectManager == nullptr || objectTemplateManager == nullptr) return;

    // Record and destroy; the destruction is deferred, so the grid map stays as it is meanwhile.
    std::vector<Pos3> positions;
    // Positions are recorded only for templates built on the simple-object class. Others are
    // reloaded too, but their objects are not replaced.
    if (asSimpleTemplate(objectTemplate) != nullptr) {
        const bool ground = !keepPositions && hasMobilePhysics(objectTemplate);
        for (const auto& [id, object] : objectManager->getAllObjectsFromGrid()) {
            if (object->getTemplate() != objectTemplate) continue;
            Pos3 position = object->getAbsolutePosition();
            Vec3 hit;
            // The ray starts 1000 above the object and runs 2000 down: from y = 50 it covers 1050
            // to -950. A hit at y = 20 places the replacement at 24. Without a hit the old
            // position is kept.
            if (ground && getTerrainCollision(Vec3(position) + Vec3(0, 1000, 0), Vec3(0, -2000, 0), hit))
                position = Pos3(hit.x, hit.y + 4, hit.z);
            positions.push_back(position);
            streamDebug() << "Deleted object";
            destroyThroughGame(object);
        }
    }
    // Carries out the deferred destruction before the templates are deleted, since objects do not
    // keep their template alive.
    objectManager->destroyObjects();

    // Copied because the template is deleted below, and the name is needed afterwards to find its
    // successor.
    const std::string name = objectTemplate->getName();
    // Must precede the deletion of the template, whose member list the walk reads.
    deleteAllTemplateChildren(objectTemplate);
    objectTemplateManager->setActiveObjectTemplate(nullptr);
    // Also destroys what is left of the template's objects (children, objects outside the grid).
    objectTemplateAdm.deleteTemplate(objectTemplate);

    runConFilesFromPath(folder, name);
    // The old pointer is dead by now, so the new template is found by name. If the scripts did not
    // create it, no replacements are made.
    const IObjectTemplate* fresh = objectTemplateManager->getTemplate(name);
    if (fresh == nullptr) return;
    bool simpleMade = false;
    for (const Pos3& position : positions) {
        // Spawned at the origin without rotation and then moved. Only positions were recorded, so
        // the old orientation is not restored.
        IObject* object = qv::game != nullptr ? qv::game->spawnObject(fresh, Pos3(0, 0, 0), Vec3(0, 0, 0)) : nullptr;
        if (object == nullptr) {
            streamDebug() << "Couldn't create replacement";
            continue;
        }
        object->setAbsolutePosition(position);
        const IObjectTemplate* own = object->getTemplate();
        if (asSimpleTemplate(own) != nullptr) {
            // Applies only to objects that were to be set on the ground, not to those returned to
            // their exact places.
            if (!keepPositions && hasMobilePhysics(own))
                world::setPhysicsApart(
                    static_cast<world::IPlayerObject*>(object->queryInterface(world::IID_IPlayerObject)), true, true);
            // Each replacement sets this again, so the last one's template ends up active; if none
            // was made, the line after the loop leaves no template active.
            objectTemplateManager->setActiveObjectTemplate(own);
            simpleMade = true;
        }
    }
    if (!simpleMade) objectTemplateManager->setActiveObjectTemplate(nullptr);
}

void deleteAllTemplateChildren(const IObjectTemplate* objectTemplate) {
    if (objectTemplate == nullptr || objectTemplateManager == nullptr) return;
    // Uses the wider predicate and enters level-of-detail templates, so that as little as possible
    // of the old hierarchy remains before its scripts run again.
    Pruner(&isTemplateDeletable2, true).prune(objectTemplate);
}

void deleteTemplateChildren(const IObjectTemplate* objectTemplate, std::list<std::string>) {
    if (objectTemplate == nullptr || objectTemplateManager == nullptr) return;
    // The narrower variant: level-of-detail templates are not entered, and the classes listed in
    // isTemplateDeletable are kept.
    Pruner(&isTemplateDeletable, false).prune(objectTemplate);
}

// Removes only the entry in the member list; the member template itself is not deleted. A template
// that is not a bundle is left unchanged.
void deleteChildTemplate(const IObjectTemplate* objectTemplate, unsigned index) {
    if (objectTemplate == nullptr) return;
    if (world::IBundleTemplate* members = membersOf(objectTemplate, false))
        members->removeTemplate(static_cast<int>(index));
}

// Names the classes to keep and lets every other one go, so a newly added template class is
// deletable until it is listed here.
bool isTemplateDeletable(const IObjectTemplate* objectTemplate) {
    if (objectTemplate == nullptr) return false;
    switch (objectTemplate->getClassID()) {
        case world::CID_FireArmsTemplate:
        case world::CID_FireArmsBundleTemplate:
        case world::CID_SpringTemplate:
        case world::CID_EngineTemplate:
        case world::CID_ProjectileTemplate:
        case world::CID_EffectBundleTemplate:
        case world::CID_EmitterTemplate:
        case world::CID_WingTemplate:
        case world::CID_LodObjectTemplate: return false;
        default: return true;
    }
}

// Keeps just two classes. Springs, engines and wings, which isTemplateDeletable protects, are
// deletable here, while a plain simple-object template is kept here but not there.
bool isTemplateDeletable2(const IObjectTemplate* objectTemplate) {
    if (objectTemplate == nullptr) return false;
    const uint32_t id = objectTemplate->getClassID();
    return id != world::CID_SimpleObjectTemplate && id != world::CID_EmitterTemplate;
}

// True when the exact name, including its case, is in the list; an empty list gives false.
bool isTemplateModified(const std::string& name, std::list<std::string> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ---- The administrator's entry points ----

void ObjectTemplateAdm::quickReloadTemplate(const IObjectTemplate* objectTemplate) {
    // Passing true keeps the recorded positions, so the terrain probe is not used on this path.
    quickReload(objectTemplate, true);
}

void ObjectTemplateAdm::quickReloadActiveTemplate(const IObjectTemplate* objectTemplate) {
    quickReload(objectTemplate, true);
}

}  // namespace vosk::zarn::tool
