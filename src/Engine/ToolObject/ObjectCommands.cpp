// The object administration's script commands: "Object", "ObjectTemplate" and the "Editor"
// commands that drive the administrator. The records are built during static initialisation,
// group by group in registration order; the module's init hands the list to the main console.
// A command with one optional object or template works on the active one when the argument is
// left out; a name that matches nothing reaches the operation as null.
#include <string>

#include "Engine/ToolObject/ObjectModule.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/ToolObject/ToolConsoleTypes.h"
#include "Engine/ToolObject/ObjectEditor.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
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

// A save run by the command: the paths it writes are checked as the command's.
template <class Save>
auto saveAs(const char* command, Save save) {
    SaveCommandScope scope(command);
    return save();
}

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

ConsoleMethod<ObjectRef(ConstTemplateRef, Pos3, Vec3)> sObjectCreate(commands(), "create", &createObjectCommand,
                                                                     Optional);
ConsoleProperty<ObjectRef> sObjectActive(
    commands(), "active", [] { return ObjectRef(activeObject()); }, [](ObjectRef o) { adm().setActiveObject(o); });
ConsoleMethod<Text(ObjectRef)> sObjectInfo(
    commands(), "info", [](ObjectRef o) { return adm().getObjectInfo(objectOrActive(o)); }, Optional);
ConsoleMethod<void(ObjectRef)> sObjectDelete(
    commands(), "delete", [](ObjectRef o) { adm().deleteObject(objectOrActive(o)); }, Optional);
ConsoleMethod<void()> sObjectDeleteAll(commands(), "deleteAll", [] { adm().deleteAllObjects(); });
ConsoleMethod<Text()> sObjectList(commands(), "list", [] { return adm().listObjects(); });
ConsoleMethod<Text(ObjectRef)> sObjectPrintScript(
    commands(), "printScript", [](ObjectRef o) { return adm().printObjectCreationScript(objectOrActive(o)); },
    Optional);
ConsoleMethod<Text(TemplateRef)> sObjectListObjectsOfTemplate(
    commands(), "listObjectsOfTemplate", [](TemplateRef t) { return adm().listObjectsOfTemplate(templateOrActive(t)); },
    Optional);
ConsoleMethod<void(ObjectRef)> sObjectStart(
    commands(), "start", [](ObjectRef o) { adm().start(objectOrActive(o)); }, Optional);
ConsoleMethod<void(ObjectRef)> sObjectStop(
    commands(), "stop", [](ObjectRef o) { adm().stop(objectOrActive(o)); }, Optional);
ConsoleMethod<bool(Text)> sObjectSaveAll(
    commands(), "saveAll",
    [](Text file) {
        const Text chosen = textOr(file, ObjectTemplateAdm::mDefaultSaveObjectFile);
        return saveAs("Object.saveAll", [&] { return adm().saveAllObjects(chosen, false, false, false); });
    },
    Optional);
ConsoleMethod<bool(Text)> sObjectLoadAll(
    commands(), "loadAll", [](Text file) { return adm().loadAllObjects(textOr(file, "Objects.con"), "level/"); },
    Optional);
ConsoleMethod<Vec3(ObjectRef)> sObjectSetObjectToGround(commands(), "setObjectToGround",
                                                        [](ObjectRef o) { return adm().setObjectToGround(o); });
ConsoleMethod<Vec3(Vec3)> sObjectGetGroundPos(commands(), "getGroundPos", [](Vec3 p) { return adm().getGroundPos(p); });
ConsoleProperty<Text> sObjectDefaultSaveFile(
    commands(), "defaultSaveFile", [] { return ObjectTemplateAdm::mDefaultSaveObjectFile; },
    [](Text file) { ObjectTemplateAdm::mDefaultSaveObjectFile = file; });

// ---- ObjectTemplate ------------------------------------------------------------------------------

SetConsoleClassDefaults sTemplateDefaults("ObjectTemplate", c_fullAccess);

ConsoleProperty<ConstTemplateRef> sTemplateActive(
    commands(), "active", [] { return ConstTemplateRef(activeTemplate()); },
    [](ConstTemplateRef t) { adm().setActiveObjectTemplate(t); });
ConsoleMethod<Text(TemplateRef)> sTemplateInfo(
    commands(), "info", [](TemplateRef t) { return adm().getObjectTemplateInfo(templateOrActive(t)); }, Optional);
ConsoleMethod<void(TemplateRef)> sTemplateDelete(
    commands(), "delete", [](TemplateRef t) { adm().deleteTemplate(templateOrActive(t)); }, Optional);
ConsoleMethod<void(TemplateRef)> sTemplateUpdate(
    commands(), "update", [](TemplateRef t) { adm().updateTemplate(templateOrActive(t)); }, Optional);
ConsoleMethod<void()> sTemplateUpdateAll(commands(), "updateAll", [] { adm().updateAllTemplates(); });
ConsoleMethod<Text(Text)> sTemplateList(
    commands(), "list", [](Text prefix) { return adm().listTemplates(textOr(prefix, Text())); }, Optional);
ConsoleMethod<Text(TemplateRef)> sTemplatePrintScript(
    commands(), "printScript", [](TemplateRef t) { return adm().printTemplateCreationScript(templateOrActive(t)); },
    Optional);
ConsoleMethod<bool()> sTemplateSaveAll(commands(), "saveAll", [] {
    return saveAs("ObjectTemplate.saveAll",
                  [] { return adm().saveAllTemplates(ObjectTemplateAdm::mDefaultSaveObjectTemplateFile); });
});
ConsoleMethod<bool(ConstTemplateRef)> sTemplateSave(
    commands(), "save", [](ConstTemplateRef t) { return adm().saveTemplate(templateOrActive(t), "object/"); },
    Optional);
ConsoleMethod<bool()> sTemplateLoadAll(commands(), "loadAll",
                                       [] { return adm().loadAllTemplates("ObjectTemplates.con", "object/"); });
ConsoleMethod<Text(TemplateRef)> sTemplateType(
    commands(), "type", [](TemplateRef t) { return adm().getTemplateType(templateOrActive(t)); }, Optional);
ConsoleProperty<Text> sTemplateDefaultSaveFile(
    commands(), "defaultSaveFile", [] { return ObjectTemplateAdm::mDefaultSaveObjectTemplateFile; },
    [](Text file) { ObjectTemplateAdm::mDefaultSaveObjectTemplateFile = file; });

// ---- Editor: the administrator -------------------------------------------------------------------

SetConsoleClassDefaults sEditorDefaults("Editor", c_fullAccess);

ConsoleMethod<bool(Text)> sEditorSaveAllUsedTemplates(commands(), "saveAllUsedTemplates", [](Text file) {
    return saveAs("Editor.saveAllUsedTemplates", [&] { return adm().saveAllUsedTemplates(file); });
});
ConsoleMethod<void()> sEditorDeleteAllObjects(commands(), "deleteAllObjects", [] { adm().deleteAllObjects(); });
ConsoleMethod<Text()> sEditorListObjects(commands(), "listObjects", [] { return adm().listObjects(); });
ConsoleMethod<ConstTemplateRef()> sEditorGetActiveObjectTemplate(commands(), "getActiveObjectTemplate",
                                                                 [] { return ConstTemplateRef(activeTemplate()); });
ConsoleMethod<ObjectRef()> sEditorGetActiveObject(commands(), "getActiveObject",
                                                  [] { return ObjectRef(activeObject()); });
ConsoleMethod<bool()> sEditorSaveAllTemplates(commands(), "saveAllTemplates", [] {
    return saveAs("Editor.saveAllTemplates",
                  [] { return adm().saveAllTemplates(ObjectTemplateAdm::mDefaultSaveObjectTemplateFile); });
});
ConsoleMethod<bool(Text)> sEditorSaveAllObjects(
    commands(), "saveAllObjects",
    [](Text file) {
        const Text chosen = textOr(file, ObjectTemplateAdm::mDefaultSaveObjectFile);
        return saveAs("Editor.saveAllObjects", [&] { return adm().saveAllObjects(chosen, false, false, false); });
    },
    Optional);
ConsoleMethod<bool()> sEditorSaveAllSpawners(commands(), "saveAllSpawners", [] {
    return saveAs("Editor.saveAllSpawners", [] { return adm().saveAllSpawners(); });
});
ConsoleMethod<void(bool, bool, bool)> sEditorSaveSpawners(
    commands(), "saveSpawners", [](bool spawnPoints, bool objectSpawners, bool controlPoints) {
        SaveCommandScope scope("Editor.saveSpawners");
        adm().saveSpawners(spawnPoints, objectSpawners, controlPoints);
    });
ConsoleMethod<bool()> sEditorSaveAllTemplatesAndObjects(commands(), "saveAllTemplatesAndObjects", [] {
    return saveAs("Editor.saveAllTemplatesAndObjects", [] {
        return adm().saveAllTemplatesAndObjects(ObjectTemplateAdm::mDefaultSaveObjectFile,
                                                ObjectTemplateAdm::mDefaultSaveObjectTemplateFile);
    });
});
ConsoleMethod<bool(Text)> sEditorLoadAllObjects(
    commands(), "loadAllObjects", [](Text file) { return adm().loadAllObjects(textOr(file, "Objects.con"), "level/"); },
    Optional);
ConsoleMethod<bool()> sEditorLoadAllTemplatesAndObjects(commands(), "loadAllTemplatesAndObjects", [] {
    return adm().loadAllTemplatesAndObjects("Objects.con", "level/", "ObjectTemplates.con", "object/");
});
ConsoleMethod<Text()> sEditorListAllVehicles(commands(), "listAllVehicles", [] { return adm().listAllVehicles(); });
ConsoleMethod<void()> sEditorUpdateAllTemplates(commands(), "updateAllTemplates", [] { adm().updateAllTemplates(); });
ConsoleMethod<Text(Text)> sEditorListTemplates(
    commands(), "listTemplates", [](Text prefix) { return adm().listTemplates(textOr(prefix, Text())); }, Optional);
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
ConsoleMethod<Text(TemplateRef)> sEditorListObjectsOfTemplate(
    commands(), "listObjectsOfTemplate", [](TemplateRef t) { return adm().listObjectsOfTemplate(templateOrActive(t)); },
    Optional);
ConsoleMethod<void(ObjectRef)> sEditorStart(
    commands(), "start", [](ObjectRef o) { adm().start(objectOrActive(o)); }, Optional);
ConsoleMethod<void(ObjectRef)> sEditorStop(
    commands(), "stop", [](ObjectRef o) { adm().stop(objectOrActive(o)); }, Optional);
ConsoleMethod<void(ConstTemplateRef)> sEditorQuickReloadTemplate(commands(), "quickReloadTemplate",
                                                                 [](ConstTemplateRef t) {
                                                                     adm().quickReloadTemplate(t);
                                                                 });
ConsoleMethod<void()> sEditorQuickReloadActiveTemplate(commands(), "quickReloadActiveTemplate",
                                                       [] { adm().quickReloadActiveTemplate(activeTemplate()); });
ConsoleMethod<bool(Text, Text)> sEditorSaveTemplateToFile(commands(), "saveTemplateToFile", [](Text name, Text second) {
    return saveAs("Editor.saveTemplateToFile", [&] { return adm().saveTemplateToFile(name, second); });
});
ConsoleMethod<void()> sEditorSaveAllEffects(commands(), "saveAllEffects", [] { adm().saveAllEffects(); });
ConsoleMethod<int(Text, bool, bool)> sEditorSaveFolderToArchive(commands(), "saveFolderToArchive",
                                                                [](Text folder, bool first, bool second) {
                                                                    return adm().saveFolderToArchive(folder, first,
                                                                                                     second);
                                                                });
ConsoleProperty<bool> sEditorSaveVehicles(
    commands(), "saveVehicles", [] { return adm().getSaveVehicles(); }, [](bool on) { adm().setSaveVehicles(on); });
ConsoleMethod<Text()> sEditorListMeshes(commands(), "listMeshes", [] { return adm().listMeshes(); });
ConsoleMethod<Text()> sEditorListTextures(commands(), "listTextures", [] { return adm().listTextures(); });
ConsoleMethod<void()> sEditorDeleteAllLayers(commands(), "deleteAllLayers", [] { adm().deleteAllLayers(); });
ConsoleMethod<Text()> sEditorGetActiveLayer(commands(), "getActiveLayer",
                                            [] { return ObjectTemplateAdm::mActiveLayer; });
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

// ---- editor: the object editor -------------------------------------------------------------------

// Active while there is an editor, and the one editor always exists.
bool hasObjectEditor() { return getObjectEditor() != nullptr; }
ObjectEditor& ed() { return *getObjectEditor(); }
constexpr ConsoleBindingOptions WithEditor{.active = &hasObjectEditor};
constexpr ConsoleBindingOptions WithEditorOptional{.minArgs = 0, .active = &hasObjectEditor};

ConsoleProperty<bool> sEdFixToGround(
    commands(), "fixToGround", [] { return ed().getFixToGround(); }, [](bool on) { ed().setFixToGround(on); },
    WithEditor);
ConsoleProperty<float> sEdFixToGroundHeight(
    commands(), "fixToGroundHeight", [] { return ed().getFixToGroundHeight(); },
    [](float height) { ed().setFixToGroundHeight(height); }, WithEditor);
ConsoleMethod<bool()> sEdIsStrafing(
    commands(), "isStrafing", [] { return ed().isStrafing(); }, WithEditor);
ConsoleMethod<void()> sEdEnable(
    commands(), "enable", [] { ed().enable(); }, WithEditor);
ConsoleMethod<void()> sEdDisable(
    commands(), "disable", [] { ed().disable(); }, WithEditor);
ConsoleMethod<void()> sEdEnableChildEditing(
    commands(), "enableChildEditing", [] { ed().enableChildEditing(); }, WithEditor);
ConsoleMethod<void()> sEdDisableChildEditing(
    commands(), "disableChildEditing", [] { ed().disableChildEditing(); }, WithEditor);
ConsoleMethod<void(bool)> sEdSetStrafing(
    commands(), "setStrafing", [](bool on) { ed().setStrafing(on); }, WithEditor);
ConsoleMethod<void(bool)> sEdSetForceCameraToGround(
    commands(), "setForceCameraToGround", [](bool on) { ed().setForceCameraToGround(on); }, WithEditor);
ConsoleMethod<void(float)> sEdSetCameraHeight(
    commands(), "setCameraHeight", [](float height) { ed().setCameraHeight(height); }, WithEditor);
ConsoleMethod<void(bool)> sEdShowObjectEditorObjects(
    commands(), "showObjectEditorObjects", [](bool show) { ed().showObjectEditorObjects(show); }, WithEditor);
ConsoleMethod<void(Text, Text)> sEdViewMesh(
    commands(), "viewMesh", [](Text first, Text second) { ed().viewMesh(first, second); }, WithEditor);
ConsoleMethod<void(bool, bool, bool)> sEdSetRotatingAxisYPR(
    commands(), "setRotatingAxisYPR",
    [](bool yaw, bool pitch, bool roll) { ed().setRotatingAxisYPR(yaw, pitch, roll); }, WithEditor);
ConsoleMethod<void(bool, bool, bool)> sEdSetPositionAxisDUR(
    commands(), "setPositionAxisDUR", [](bool down, bool up, bool right) { ed().setPositionAxisDUR(down, up, right); },
    WithEditor);
ConsoleMethod<Text()> sEdGetRotatingAxisYPR(
    commands(), "getRotatingAxisYPR", [] { return ed().getRotatingAxisYPR(); }, WithEditor);
ConsoleMethod<Text()> sEdGetPositionAxisDUR(
    commands(), "getPositionAxisDUR", [] { return ed().getPositionAxisDUR(); }, WithEditor);
ConsoleMethod<void(ObjectEditorState)> sEdSetState(
    commands(), "setState", [](ObjectEditorState state) { ed().setState(state); }, WithEditor);
ConsoleMethod<ObjectEditorState()> sEdGetState(
    commands(), "getState", [] { return ed().getState(); }, WithEditor);
ConsoleMethod<void(Vec3)> sEdSetCameraPosition(
    commands(), "setCameraPosition",
    [](Vec3 position) {
        ed().mCameraPosition = position;
        ed().mCameraPositionSet = true;
    },
    WithEditor);
ConsoleMethod<void(Vec3)> sEdMoveAllObjects(
    commands(), "moveAllObjects", [](Vec3 offset) { ed().moveAllObjects(offset); }, WithEditor);

// The editor's settings that these properties read and write as they are.
template <auto Member>
auto editorSetting() {
    return ed().*Member;
}
template <auto Member, class T>
void setEditorSetting(T value) {
    ed().*Member = value;
}
#define KORRIN_EDITOR_SETTING(T, var, name, member)                                 \
    ConsoleProperty<T> var(commands(), name, &editorSetting<&ObjectEditor::member>, \
                           &setEditorSetting<&ObjectEditor::member, T>, WithEditor)
KORRIN_EDITOR_SETTING(bool, sEdEnableRandScale, "enableRandScale", enableRandScale);
KORRIN_EDITOR_SETTING(bool, sEdEnableRandRotation, "enableRandRotation", enableRandRotation);
KORRIN_EDITOR_SETTING(bool, sEdEnableRandPosition, "enableRandPosition", enableRandPosition);
KORRIN_EDITOR_SETTING(bool, sEdEnableRandOffset, "enableRandOffset", enableRandOffset);
KORRIN_EDITOR_SETTING(bool, sEdEnableRandTilt, "enableRandTilt", enableRandTilt);
KORRIN_EDITOR_SETTING(bool, sEdEnableRandColor, "enableRandColor", enableRandColor);
KORRIN_EDITOR_SETTING(Vec2, sEdRandScaleHeight, "randScaleHeight", randScaleHeight);
KORRIN_EDITOR_SETTING(Vec2, sEdRandScaleWidth, "randScaleWidth", randScaleWidth);
KORRIN_EDITOR_SETTING(float, sEdRandPosVariance, "randPosVariance", randPosVariance);
KORRIN_EDITOR_SETTING(float, sEdRandTilt, "randTilt", randTilt);
KORRIN_EDITOR_SETTING(float, sEdRandOffset, "randOffset", randOffset);
KORRIN_EDITOR_SETTING(Vec3, sEdRandColorMin, "randColorMin", randColorMin);
KORRIN_EDITOR_SETTING(Vec3, sEdRandColorMax, "randColorMax", randColorMax);
#undef KORRIN_EDITOR_SETTING

ConsoleMethod<void(ConstTemplateRef)> sEdRandAllObjectsOfTemplate(
    commands(), "randAllObjectsOfTemplate",
    [](ConstTemplateRef t) { ed().randAllObjectsOfTemplate(templateOrActive(t)); }, WithEditorOptional);

}  // namespace

}  // namespace vosk::zarn::tool
