// The administrator's look-ups, active template and object, deletion, update and script text.
#include "Engine/ToolObject/ObjectTemplateAdm.h"

#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Io/Stream.h"
#include "Engine/ToolObject/ObjectEditor.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/ISpawnPoint.h"
#include "engine/console/Console.h"

namespace vosk::zarn::tool {

using world::objectManager;
using world::objectTemplateManager;

// The id -1 lies outside the slots 0 to 127, so no layer is active at start, although the
// constructor already names slot 0.
std::string ObjectTemplateAdm::mActiveLayer = "None";
int32_t ObjectTemplateAdm::mActiveLayerId = -1;
std::string ObjectTemplateAdm::mDefaultSaveObjectFile = "level/Objects.con";
std::string ObjectTemplateAdm::mDefaultSaveObjectTemplateFile = "object/ObjectTemplates.con";

// Defined after the static strings above: within one source file that order makes them exist
// before this object is constructed and outlive its destruction.
ObjectTemplateAdm objectTemplateAdm;

// ---- Predicates and script text -----------------------------------------------------------------

namespace {

// The class id of the object's template, or 0 when there is no object or no template, so callers
// can compare without further null checks.
uint32_t templateClassOf(IObject* object) {
    const IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr ? t->getClassID() : 0;
}

}  // namespace

bool isSpawnPoint(IObject* object) {
    // Asks the object for its interface instead of comparing template classes, so an object counts
    // by what it implements. The two predicates below go by the class id of the template.
    return object != nullptr && object->queryInterface(world::IID_ISpawnPoint) != nullptr;
}
bool isControlPoint(IObject* object) {
    return object != nullptr && templateClassOf(object) == CID_ControlPointTemplate;
}
bool isObjectSpawner(IObject* object) {
    return object != nullptr && templateClassOf(object) == CID_ObjectSpawnerTemplate;
}
bool isSpawnPointTemplate(const IObjectTemplate* t) {
    // Two template classes count as spawn points, the game's own and the engine's.
    return t != nullptr &&
           (t->getClassID() == CID_QVSpawnPointTemplate || t->getClassID() == world::CID_SpawnPointTemplate);
}
bool isControlPointTemplate(const IObjectTemplate* t) {
    return t != nullptr && t->getClassID() == CID_ControlPointTemplate;
}
bool isObjectSpawnerTemplate(const IObjectTemplate* t) {
    return t != nullptr && t->getClassID() == CID_ObjectSpawnerTemplate;
}

bool makeConsoleScript(const IBase* thing, io::IStream* out) {
    if (thing == nullptr || out == nullptr) return false;
    // A thing that does not offer the script interface yields false, and nothing is written to the
    // stream.
    auto* saveable = static_cast<io::IConsoleSaveable*>(thing->queryInterface(io::IID_IConsoleSaveable));
    return saveable != nullptr && saveable->makeScript(out);
}

std::string getAsString(io::IMemStream* stream) {
    if (stream == nullptr || stream->getSize() == 0) return std::string();
    // The length is passed explicitly, so the stream's bytes need no terminating zero.
    return std::string(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
}

// ---- The administrator ----------------------------------------------------------------------------

ObjectTemplateAdm::ObjectTemplateAdm() { mLayers[0] = Layer{DefaultLayer, false}; }

ObjectTemplateAdm::~ObjectTemplateAdm() {
    // Gives back the reference obtained in initMemStream; the stream is null if no script was ever
    // printed.
    if (mMemStream != nullptr) mMemStream->release();
}

// Makes the one shared stream ready and empty. It is created on first use and only cleared later,
// so text of an earlier print never leads the next one. Without the class manager it stays null,
// and the print functions then return empty text.
void ObjectTemplateAdm::initMemStream() {
    if (mMemStream != nullptr) {
        mMemStream->clear();
        return;
    }
    if (classManager == nullptr) return;
    mMemStream =
        static_cast<io::IMemStream*>(classManager->createInstance(io::CID_MemStream, io::IID_IMemStream, nullptr));
}

std::string ObjectTemplateAdm::printTemplateCreationScript(const IObjectTemplate* t) {
    initMemStream();
    makeConsoleScript(t, mMemStream);
    return getAsString(mMemStream);
}

std::string ObjectTemplateAdm::printObjectCreationScript(IObject* object) {
    initMemStream();
    makeConsoleScript(object, mMemStream);
    return getAsString(mMemStream);
}

IObject* ObjectTemplateAdm::getObjectFromName(const std::string& name) {
    if (objectManager == nullptr) return nullptr;
    return name.empty() ? objectManager->getActiveObject() : objectManager->getObjectFromNameHash(name);
}

const IObjectTemplate* ObjectTemplateAdm::getTemplateFromName(const std::string& name) {
    if (objectTemplateManager == nullptr) return nullptr;
    return name.empty() ? objectTemplateManager->getActiveObjectTemplate() : objectTemplateManager->getTemplate(name);
}

// Sets the template in two places, the manager and the editor, so that the editor creates from the
// same one. The return value is read back from the manager and is null without it.
const IObjectTemplate* ObjectTemplateAdm::setActiveObjectTemplate(const IObjectTemplate* t) {
    if (objectTemplateManager != nullptr) objectTemplateManager->setActiveObjectTemplate(t);
    getObjectEditor()->mCreationTemplate = t;
    return objectTemplateManager != nullptr ? objectTemplateManager->getActiveObjectTemplate() : nullptr;
}

bool ObjectTemplateAdm::activateObject(IObject* object, bool toggle) {
    // Null passes this test on purpose: it is the request to deactivate.
    if (object != nullptr && object->getTemplate() == nullptr) return false;
    // Without a manager nothing can be active, so deactivating succeeds and activating fails.
    if (objectManager == nullptr) return object == nullptr;
    if (toggle && object != nullptr && objectManager->getActiveObject() == object) {
        objectManager->setActiveObject(nullptr);
        return true;
    }
    objectManager->setActiveObject(object);
    // Activating an object also selects its template. Deactivating leaves the active template
    // alone, and the editor's creation template is changed in neither case.
    if (object != nullptr && objectTemplateManager != nullptr)
        objectTemplateManager->setActiveObjectTemplate(object->getTemplate());
    return true;
}

void ObjectTemplateAdm::start(IObject* object) {
    if (object != nullptr && object->queryInterface(world::IID_IPlayerObject) != nullptr)
        object->handleMessage(0, nullptr);
}

void ObjectTemplateAdm::stop(IObject* object) {
    if (object != nullptr && object->queryInterface(world::IID_IPlayerObject) != nullptr)
        object->handleMessage(1, nullptr);
}

void ObjectTemplateAdm::deleteObject(IObject* object) {
    static unsigned int timer = Profiler::NoTimer;
    ScopedProfilerTimer timed(timer, "deleteObject");
    if (object == nullptr) return;
    // Asked before the editor calls, which may change the active object; the editor's selection is
    // dropped only if the object was the active one.
    const bool active = objectManager != nullptr && objectManager->getActiveObject() == object;
    if (active) getObjectEditor()->deactivateAllObjects();
    getObjectEditor()->deactivateTabObject();
    object->destroy();
    // Checked again after the destruction, so the manager is not left pointing at the destroyed
    // object.
    if (objectManager != nullptr && objectManager->getActiveObject() == object) objectManager->setActiveObject(nullptr);
}

void ObjectTemplateAdm::deleteAllObjects() {
    setActiveObject(nullptr);
    getObjectEditor()->deactivateAllObjects();
    getObjectEditor()->deactivateTabObject();
    if (objectManager == nullptr) return;
    world::ObjectMap& grid = objectManager->getAllObjectsFromGrid();
    for (auto it = grid.begin(); it != grid.end();) {
        IObject* object = it->second;
        // Steps on before destroying, so the loop never advances from an entry whose object has
        // just been destroyed.
        ++it;
        object->destroy();
    }
}

// With anyTemplate the argument t is ignored and every object that has a template is taken; those
// without one stay.
void ObjectTemplateAdm::destroyObjectsOf(const IObjectTemplate* t, bool anyTemplate) {
    if (objectManager == nullptr) return;
    // Collected first, so that the registry is not changed while it is being walked.
    std::vector<IObject*> doomed;
    for (const auto& [id, object] : objectManager->getAllRegisteredObjects()) {
        const IObjectTemplate* own = object->getTemplate();
        if (own != nullptr && (anyTemplate || own == t)) doomed.push_back(object);
    }
    // With nothing to destroy, the editor's selection is left as it is.
    if (doomed.empty()) return;
    getObjectEditor()->deactivateAllObjects();
    getObjectEditor()->deactivateTabObject();
    for (IObject* object : doomed) {
        if (objectManager->getActiveObject() == object) objectManager->setActiveObject(nullptr);
        object->destroy();
    }
    // Destruction is deferred; running it here means that the objects are gone before the caller
    // releases their template.
    objectManager->destroyObjects();
}

void ObjectTemplateAdm::deleteTemplate(const IObjectTemplate* t) {
    if (t == nullptr || objectTemplateManager == nullptr) return;
    // Read before the deletion, while t still names a live template. A different active template
    // stays active.
    const bool wasActive = objectTemplateManager->getActiveObjectTemplate() == t;
    destroyObjectsOf(t, false);
    objectTemplateManager->deleteTemplate(t);
    if (wasActive) objectTemplateManager->setActiveObjectTemplate(nullptr);
}

void ObjectTemplateAdm::deleteAllTemplates() {
    if (objectTemplateManager == nullptr) return;
    destroyObjectsOf(nullptr, true);
    objectTemplateManager->deleteAll();
    objectTemplateManager->setActiveObjectTemplate(nullptr);
}

void ObjectTemplateAdm::runCreationScript(IObject* object) {
    initMemStream();
    makeConsoleScript(object, mMemStream);
    // A copy, taken before the script runs: commands in it may print scripts themselves and so
    // refill the shared stream.
    const std::string text = getAsString(mMemStream);
    if (io::mainConsole == nullptr || text.empty()) return;
    std::string result;
    io::mainConsole->executeLine(text, result, false, false, false, false, false);
}

void ObjectTemplateAdm::updateTemplate(const IObjectTemplate* t) {
    if (t == nullptr || objectManager == nullptr) return;
    // Running the scripts creates new objects. The list fixes the set beforehand, so the new twins
    // are not run in turn and the grid is not walked while it grows.
    std::vector<IObject*> objects;
    for (const auto& [id, object] : objectManager->getAllObjectsFromGrid())
        if (object->getTemplate() == t) objects.push_back(object);
    for (IObject* object : objects) runCreationScript(object);
    // The scripts may leave one of the new objects active; this clears it.
    activateObject(nullptr, false);
}

void ObjectTemplateAdm::updateAllTemplates() {
    if (objectManager == nullptr) return;
    std::vector<IObject*> objects;
    // Takes only composites that have a parent, the very ones saveAllObjects passes over.
    for (const auto& [id, object] : objectManager->getAllObjectsFromGrid())
        if (object->getTemplate() != nullptr && object->queryInterface(world::IID_ICompositeObject) != nullptr &&
            object->getParent() != nullptr)
            objects.push_back(object);
    for (IObject* object : objects) runCreationScript(object);
    activateObject(nullptr, false);
}

}  // namespace vosk::zarn::tool
