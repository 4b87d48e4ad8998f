// The object administration's script commands: "Object", "ObjectTemplate" and the "Editor"
// commands that drive the administrator. The records are built during static initialisation,
// group by group in registration order; the module's init hands the list to the main console.
// A command with one optional object or template works on the active one when the argument is
// left out; a name that matches nothing reaches the operation as null.
#include <string>

#include "Engine/ToolObject/ObjectModule.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/ToolObject/ToolConsoleTypes.h"
#include "Engine/WorldObjTemplBase/IObjectTemplateManager.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::tool {

std::list<ConsoleObject*>& objectModuleCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

bool ObjectModule::init() {
    mainConsoleObjects.registerConsoleObjects(objectModuleCommandList());
    return true;
}

bool ObjectModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(objectModuleCommandList());
    return true;
}

namespace {

using Text = std::string;
ObjectTemplateAdm& adm() { return objectTemplateAdm; }
std::list<ConsoleObject*>& commands() { return objectModuleCommandList(); }

constexpr ConsoleBindingOptions Optional{.minArgs = 0};

bool argumentGiven() { return ConsoleBindingBase::callArgCount() > 0; }

IObject* activeObject() { return world::objectManager != nullptr ? world::objectManager->getActiveObject() : nullptr; }
const IObjectTemplate* activeTemplate() {
    return world::objectTemplateManager != nullptr ? world::objectTemplateManager->getActiveObjectTemplate() : nullptr;
}
// The given object, or the active one when the argument was left out.
IObject* objectOrActive(IObject* given) { return argumentGiven() ? given : activeObject(); }
const IObjectTemplate* templateOrActive(const IObjectTemplate* given) {
    return argumentGiven() ? given : activeTemplate();
}
Text textOr(const Text& given, const Text& fallback) { return argumentGiven() ? given : fallback; }

// ---- Object --------------------------------------------------------------------------------------

SetConsoleClassDefaults sObjectDefaults("Object", c_fullAccess);

ObjectRef createObjectCommand(ConstTemplateRef t, Pos3 position, Vec3 rotation) {
    switch (ConsoleBindingBase::callArgCount()) {
        case 0: return adm().createObject(activeTemplate());
        case 1: return adm().createObject(t);
        case 2: return adm().createObject(t, position);
        default: return adm().createObject(t, position, rotation);
    }
}

ConsoleMethod<ObjectRef(ConstTemplateRef, Pos3, Vec3)> sObjectCreate(commands(), "create", &createObjectCommand, Optional);
ConsoleProperty<ObjectRef> sObjectActive(
    commands(), "active", [] { return ObjectRef(activeObject()); }, [](ObjectRef o) { adm().setActiveObject(o); });
ConsoleMethod<void(ObjectRef)> sObjectDelete(
    commands(), "delete", [](ObjectRef o) { adm().deleteObject(objectOrActive(o)); }, Optional);
ConsoleMethod<void()> sObjectDeleteAll(commands(), "deleteAll", [] { adm().deleteAllObjects(); });
ConsoleMethod<Text(ObjectRef)> sObjectPrintScript(
    commands(), "printScript", [](ObjectRef o) { return adm().printObjectCreationScript(objectOrActive(o)); },
    Optional);
ConsoleMethod<void(ObjectRef)> sObjectStart(
    commands(), "start", [](ObjectRef o) { adm().start(objectOrActive(o)); }, Optional);
ConsoleMethod<void(ObjectRef)> sObjectStop(
    commands(), "stop", [](ObjectRef o) { adm().stop(objectOrActive(o)); }, Optional);
ConsoleMethod<bool(Text)> sObjectLoadAll(
    commands(), "loadAll", [](Text file) { return adm().loadAllObjects(textOr(file, "Objects.con"), "level/"); },
    Optional);
ConsoleMethod<Vec3(ObjectRef)> sObjectSetObjectToGround(commands(), "setObjectToGround",
                                                        [](ObjectRef o) { return adm().setObjectToGround(o); });
ConsoleMethod<Vec3(Vec3)> sObjectGetGroundPos(commands(), "getGroundPos",
                                              [](Vec3 p) { return adm().getGroundPos(p); });
ConsoleProperty<Text> sObjectDefaultSaveFile(
    commands(), "defaultSaveFile", [] { return ObjectTemplateAdm::mDefaultSaveObjectFile; },
    [](Text file) { ObjectTemplateAdm::mDefaultSaveObjectFile = file; });

// ---- ObjectTemplate ------------------------------------------------------------------------------

SetConsoleClassDefaults sTemplateDefaults("ObjectTemplate", c_fullAccess);

ConsoleProperty<ConstTemplateRef> sTemplateActive(
    commands(), "active", [] { return ConstTemplateRef(activeTemplate()); },
    [](ConstTemplateRef t) { adm().setActiveObjectTemplate(t); });
ConsoleMethod<void(TemplateRef)> sTemplateDelete(
    commands(), "delete", [](TemplateRef t) { adm().deleteTemplate(templateOrActive(t)); }, Optional);
ConsoleMethod<void(TemplateRef)> sTemplateUpdate(
    commands(), "update", [](TemplateRef t) { adm().updateTemplate(templateOrActive(t)); }, Optional);
ConsoleMethod<void()> sTemplateUpdateAll(commands(), "updateAll", [] { adm().updateAllTemplates(); });
ConsoleMethod<Text(TemplateRef)> sTemplatePrintScript(
    commands(), "printScript", [](TemplateRef t) { return adm().printTemplateCreationScript(templateOrActive(t)); },
    Optional);
ConsoleMethod<bool(ConstTemplateRef)> sTemplateSave(
    commands(), "save",
    [](ConstTemplateRef t) {
        adm().saveTemplate(templateOrActive(t), "object/");
        return false;
    },
    Optional);
ConsoleMethod<bool()> sTemplateLoadAll(commands(), "loadAll",
                                      [] { return adm().loadAllTemplates("ObjectTemplates.con", "object/"); });
ConsoleProperty<Text> sTemplateDefaultSaveFile(
    commands(), "defaultSaveFile", [] { return ObjectTemplateAdm::mDefaultSaveObjectTemplateFile; },
    [](Text file) { ObjectTemplateAdm::mDefaultSaveObjectTemplateFile = file; });

// ---- Editor: the administrator -------------------------------------------------------------------

SetConsoleClassDefaults sEditorDefaults("Editor", c_fullAccess);

ConsoleMethod<void()> sEditorDeleteAllObjects(commands(), "deleteAllObjects", [] { adm().deleteAllObjects(); });
ConsoleMethod<ConstTemplateRef()> sEditorGetActiveObjectTemplate(commands(), "getActiveObjectTemplate",
                                                                 [] { return ConstTemplateRef(activeTemplate()); });
ConsoleMethod<ObjectRef()> sEditorGetActiveObject(commands(), "getActiveObject",
                                                  [] { return ObjectRef(activeObject()); });
ConsoleMethod<bool(Text)> sEditorLoadAllObjects(
    commands(), "loadAllObjects",
    [](Text file) { return adm().loadAllObjects(textOr(file, "Objects.con"), "level/"); }, Optional);
ConsoleMethod<bool()> sEditorLoadAllTemplatesAndObjects(commands(), "loadAllTemplatesAndObjects", [] {
    return adm().loadAllTemplatesAndObjects("Objects.con", "level/", "ObjectTemplates.con", "object/");
});
ConsoleMethod<void()> sEditorUpdateAllTemplates(commands(), "updateAllTemplates", [] { adm().updateAllTemplates(); });
ConsoleMethod<void(ObjectRef)> sEditorSetActiveObject(
    commands(), "setActiveObject", [](ObjectRef o) { adm().setActiveObject(objectOrActive(o)); }, Optional);
ConsoleMethod<ConstTemplateRef(TemplateRef)> sEditorSetActiveObjectTemplate(
    commands(), "setActiveObjectTemplate",
    [](TemplateRef t) { return ConstTemplateRef(adm().setActiveObjectTemplate(templateOrActive(t))); }, Optional);
ConsoleMethod<void()> sEditorMoveActiveObjectToCamera(commands(), "moveActiveObjectToCamera",
                                                      [] { adm().moveActiveObjectToCamera(); });
ConsoleMethod<void()> sEditorMoveCameraToActiveObject(commands(), "moveCameraToActiveObject",
                                                      [] { adm().moveCameraToActiveObject(); });
ConsoleMethod<void(TemplateRef)> sEditorDeleteTemplate(
    commands(), "deleteTemplate", [](TemplateRef t) { adm().deleteTemplate(templateOrActive(t)); }, Optional);
ConsoleMethod<void(TemplateRef)> sEditorUpdateTemplate(
    commands(), "updateTemplate", [](TemplateRef t) { adm().updateTemplate(templateOrActive(t)); }, Optional);
ConsoleMethod<void(ObjectRef)> sEditorDeleteObject(
    commands(), "deleteObject", [](ObjectRef o) { adm().deleteObject(objectOrActive(o)); }, Optional);
ConsoleMethod<Text(TemplateRef)> sEditorPrintTemplateCreationScript(
    commands(), "printTemplateCreationScript",
    [](TemplateRef t) { return adm().printTemplateCreationScript(templateOrActive(t)); }, Optional);
ConsoleMethod<Text(ObjectRef)> sEditorPrintObjectCreationScript(
    commands(), "printObjectCreationScript",
    [](ObjectRef o) { return adm().printObjectCreationScript(objectOrActive(o)); }, Optional);
ConsoleMethod<void(ObjectRef)> sEditorStart(
    commands(), "start", [](ObjectRef o) { adm().start(objectOrActive(o)); }, Optional);
ConsoleMethod<void(ObjectRef)> sEditorStop(
    commands(), "stop", [](ObjectRef o) { adm().stop(objectOrActive(o)); }, Optional);
ConsoleMethod<void(ConstTemplateRef)> sEditorQuickReloadTemplate(
    commands(), "quickReloadTemplate", [](ConstTemplateRef t) { adm().quickReloadTemplate(t); });
ConsoleMethod<void()> sEditorQuickReloadActiveTemplate(commands(), "quickReloadActiveTemplate",
                                                       [] { adm().quickReloadActiveTemplate(activeTemplate()); });
ConsoleMethod<int(Text, bool, bool)> sEditorSaveFolderToArchive(
    commands(), "saveFolderToArchive",
    [](Text folder, bool first, bool second) { return adm().saveFolderToArchive(folder, first, second); });
ConsoleProperty<bool> sEditorSaveVehicles(
    commands(), "saveVehicles", [] { return adm().getSaveVehicles(); }, [](bool on) { adm().setSaveVehicles(on); });
ConsoleMethod<void()> sEditorDeleteAllLayers(commands(), "deleteAllLayers", [] { adm().deleteAllLayers(); });
ConsoleMethod<Text()> sEditorGetActiveLayer(commands(), "getActiveLayer", [] { return ObjectTemplateAdm::mActiveLayer; });
ConsoleMethod<int()> sEditorGetActiveLayerId(commands(), "getActiveLayerId",
                                             [] { return int(ObjectTemplateAdm::mActiveLayerId); });
ConsoleMethod<Text()> sEditorListLayers(commands(), "listLayers", [] { return adm().listLayers(); });
ConsoleMethod<void(Text)> sEditorSetActiveLayer(
    commands(), "setActiveLayer", [](Text name) { adm().setActiveLayer(textOr(name, DefaultLayer)); }, Optional);
ConsoleMethod<void(int)> sEditorSetActiveLayerId(
    commands(), "setActiveLayerId", [](int slot) { adm().setActiveLayerId(argumentGiven() ? slot : 0); }, Optional);
ConsoleMethod<void(Text)> sEditorRemoveLayer(
    commands(), "removeLayer", [](Text name) { adm().removeLayer(textOr(name, ObjectTemplateAdm::mActiveLayer)); },
    Optional);
ConsoleMethod<void(Text)> sEditorHideLayer(
    commands(), "hideLayer", [](Text name) { adm().hideLayer(textOr(name, ObjectTemplateAdm::mActiveLayer)); },
    Optional);
ConsoleMethod<void(Text)> sEditorShowLayer(
    commands(), "showLayer", [](Text name) { adm().showLayer(textOr(name, ObjectTemplateAdm::mActiveLayer)); },
    Optional);
ConsoleMethod<void(Text, Text)> sEditorRenameLayer(
    commands(), "renameLayer",
    [](Text newName, Text oldName) {
        adm().renameLayer(newName, ConsoleBindingBase::callArgCount() >= 2 ? oldName : ObjectTemplateAdm::mActiveLayer);
    },
    {.minArgs = 1});
ConsoleMethod<void(Text)> sEditorCreateNewLayer(commands(), "createNewLayer",
                                                [](Text name) { adm().createNewLayer(name); });
ConsoleProperty<bool> sEditorShowEntryPoints(
    commands(), "ShowEntryPoints", [] { return adm().getShowEntryPoints(); },
    [](bool show) { adm().setShowEntryPoints(show); });

}  // namespace

}  // namespace vosk::zarn::tool
