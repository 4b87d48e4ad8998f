/*
 * Connects the base object templates to the engine: it supplies the factories by class id, the
 * short kind names for the object template manager, and the module's start and stop steps. The
 * class list only appends to the caller's vector, while init acts on global state: the camera
 * memory, the console objects, the network manager's comparison of rotational bundles and the
 * template manager. Two helpers for objects complete it. One looks up the active object by
 * template class, the other builds a networkable component and hands it to its object.
 */
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldObjTemplBase/SpawnPoint.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::world {

void ObjTemplBaseModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back(
        {CID_ObjectTemplateManager, "vosk.zarn.world.ObjectTemplateManager.Standard", &ObjectTemplateManager::create});
    classes.push_back({CID_BundleTemplate, "vosk.zarn.world.ObjectTemplate.Bundle", &BundleTemplate::create});
    classes.push_back({CID_CameraTemplate, "vosk.zarn.world.ObjectTemplate.Camera", &CameraTemplate::create});
    classes.push_back(
        {CID_EntryPointTemplate, "vosk.zarn.world.ObjectTemplate.EntryPoint", &EntryPointTemplate::create});
    classes.push_back({CID_RotationalBundleTemplate, "vosk.zarn.world.ObjectTemplate.RotationalBundle",
                       &RotationalBundleTemplate::create});
    classes.push_back(
        {CID_SimpleObjectTemplate, "vosk.zarn.world.ObjectTemplate.SimpleObject", &SimpleObjectTemplate::create});
    classes.push_back(
        {CID_SpawnPointTemplate, "vosk.zarn.world.ObjectTemplate.SpawnPoint", &SpawnPointTemplate::create});
    classes.push_back(
        {CID_FreeCameraTemplate, "vosk.zarn.world.ObjectTemplate.FreeCamera", &FreeCameraTemplate::create});
}

// The names here are the short kind names, separate from the dotted class names in the class list.
// The template manager is in that list but not here, since it is not itself a kind of template.
void registerBaseTemplateClasses(IObjectTemplateManager& manager) {
    static const struct {
        uint32_t classId;
        const char* name;
    } baseKinds[] = {
        {CID_BundleTemplate, "Bundle"},
        {CID_CameraTemplate, "Camera"},
        {CID_EntryPointTemplate, "EntryPoint"},
        {CID_RotationalBundleTemplate, "RotationalBundle"},
        {CID_SimpleObjectTemplate, "SimpleObject"},
        {CID_SpawnPointTemplate, "SpawnPoint"},
        {CID_FreeCameraTemplate, "FreeCamera"},
    };
    for (const auto& kind : baseKinds) manager.registerTemplateClass(kind.classId, kind.name);
}

bool ObjTemplBaseModule::init() {
    Camera::initMemory();
    mainConsoleObjects.registerConsoleObjects(objTemplBaseCommandList());
    io::NetworkManager::setRotationalBundlesAlike(&RotationalBundleTemplate::networkedAlike);
    // Without a template manager the kinds are skipped and init still succeeds, so the manager
    // must exist before this runs for the names to be registered.
    if (objectTemplateManager != nullptr) registerBaseTemplateClasses(*objectTemplateManager);
    return true;
}

bool ObjTemplBaseModule::close() {
    Camera::closeMemory();
    mainConsoleObjects.unregisterConsoleObjects(objTemplBaseCommandList());
    return true;
}

// The class id must match exactly, with no regard to inheritance: while a free camera is active,
// asking for CID_BundleTemplate gives null although its template derives from BundleTemplate. Null
// also when there is no manager, active object or template.
IObject* getActiveObjectOfTemplate(uint32_t classId) {
    IObject* object = objectManager != nullptr ? objectManager->getActiveObject() : nullptr;
    const IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr && t->getClassID() == classId ? object : nullptr;
}

// True means that nothing was left undone: either the component was attached, or none was wanted
// because the object, its template or the info name is missing. False means that a named info
// could not be honoured; the object is then given no component.
bool setNetworkableComp(IObject* object, uint32_t networkableClassId) {
    const IObjectTemplate* objectTemplate = object != nullptr ? object->getTemplate() : nullptr;
    if (objectTemplate == nullptr) return true;
    const std::string& infoName = objectTemplate->getNetworkableInfo();
    if (infoName.empty()) return true;
    // Tested before anything is created, so this exit has no component to release.
    if (io::networkableInfoManager == nullptr) return false;
    IBase* created = classManager != nullptr
                         ? classManager->createInstance(networkableClassId, io::IID_INetworkable, nullptr)
                         : nullptr;
    // Covers both a missing class manager and a class that could not be instantiated.
    if (created == nullptr) {
        formatWarning("%s", "Failed to create networkable");
        return false;
    }
    auto* networkable = static_cast<io::INetworkable*>(created);
    // A component that could not be bound (it has no sample ring) would be driven without one.
    if (!networkable->init(object)) {
        formatWarning("%s", "Failed to create networkable");
        // From here on this function holds the creation reference, so each exit must release it
        // exactly once.
        networkable->release();
        return false;
    }
    const io::INetworkableInfo* info = io::networkableInfoManager->getInfo(infoName);
    if (info == nullptr) {
        streamWarning() << "networkable info " << infoName << " not found!";
        networkable->setNetworkableInfo(nullptr);
        networkable->release();
        return false;
    }
    // The info and its base priority are set before the object receives the component, so it is
    // never attached half configured.
    networkable->setNetworkableInfo(info);
    networkable->setBasePriority(info->getBasePriority());
    // The object takes a reference of its own; the one made with the component is dropped.
    object->setComponent(io::IID_INetworkable, networkable);
    networkable->release();
    return true;
}

}  // namespace vosk::zarn::world
