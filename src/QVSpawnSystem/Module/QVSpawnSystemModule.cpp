/*
 * Binds script commands to the spawn-point manager, to its current group and to the active
 * spawn-point template, and offers both classes to the class registry. The bindings are static
 * objects that take the shared list while they are constructed; init later hands that list to the
 * console and close withdraws it. The command bodies look their target up anew on each call and
 * dereference it unchecked, so the predicate in a binding's options has to hold before the body
 * runs. For the group commands this means that a script selects a group first.
 */
#include "QVSpawnSystem/Module/QVSpawnSystemModule.h"

#include <string>

#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "QVSpawnSystem/Module/QVSpawnPoint.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::qv {

using namespace zarn;
using zarn::world::isActiveTemplateOf;

// The list is a function-local static, so it is constructed on first use, even when that use comes
// from the constructor of another static object.
std::list<ConsoleObject*>& spawnSystemCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

// Must stand above the bindings: static objects of one source file are constructed in the order of
// their definition, and the bindings below take this reference.
std::list<ConsoleObject*>& list = spawnSystemCommandList();

// The manager commands need the game's manager; the group commands its current group too.
bool hasManager() { return getQVSpawnPointManager() != nullptr; }
// The manager test comes first and short-circuits, so getGroupPtr is not called through a null
// manager.
bool hasGroup() { return hasManager() && getQVSpawnPointManager()->getGroupPtr() != nullptr; }
// No null test here: a new command that calls this needs kOnManager, and one that calls group()
// needs kOnGroup.
QVSpawnPointManager& manager() { return *getQVSpawnPointManager(); }
QVSpawnGroup& group() { return *manager().getGroupPtr(); }

constexpr ConsoleBindingOptions kOnManager{.active = &hasManager};
constexpr ConsoleBindingOptions kOnGroup{.active = &hasGroup};

// Stands before the manager bindings because they name no script class themselves; the same holds
// for the "ObjectTemplate" defaults before the template bindings.
SetConsoleClassDefaults sManagerDefaults("SpawnPointManager", c_fullAccess);

// Writing the id also creates a missing group and makes it current, which is what brings the group
// commands below to life. The manager starts with current id 0, whether or not a group 0 exists.
ConsoleProperty<UnsignedInt> sGroup(
    list, "group", [] { return UnsignedInt(manager().getGroup()); },
    [](UnsignedInt id) { manager().setGroup(static_cast<uint32_t>(id)); }, kOnManager);
ConsoleProperty<int> sGroupTeam(
    list, "groupTeam", [] { return group().getTeam(); },
    [](int team) {
        // A write to a locked group is dropped silently. A script that sets
        // groupEnableToChangeTeam to 0 therefore has to set groupTeam before it.
        if (group().getEnableToChangeTeam()) group().setTeam(team);
    },
    kOnGroup);
ConsoleProperty<MathVec3> sGroupPos(
    list, "groupPos",
    [] {
        // On a server this read recomputes a dirty position first, so a position written through
        // groupPos lasts only until the next recomputation.
        const Pos3& p = group().getPos();
        return MathVec3(Vec3(p.x, p.y, p.z));
    },
    [](MathVec3 p) { group().setPos(Pos3(p.x, p.y, p.z)); }, kOnGroup);
ConsoleProperty<std::string> sGroupIcon(
    list, "groupIcon", [] { return group().getIcon(); }, [](std::string icon) { group().setIcon(icon); }, kOnGroup);
// Reading and writing are not symmetrical: the read asks whether human players may spawn in the
// group now, while the write sets only the active flag.
ConsoleProperty<bool> sGroupActive(
    list, "groupActive", [] { return group().getActive(false); }, [](bool on) { group().setActive(on); }, kOnGroup);
ConsoleProperty<bool> sGroupEnableToChangeTeam(
    list, "groupEnableToChangeTeam", [] { return group().getEnableToChangeTeam(); },
    [](bool on) { group().setEnableToChangeTeam(on); }, kOnGroup);
ConsoleProperty<bool> sOnlyForAI(
    list, "onlyForAI", [] { return group().getOnlyForAI(); }, [](bool on) { group().setOnlyForAI(on); }, kOnGroup);
ConsoleProperty<bool> sOnlyForHuman(
    list, "onlyForHuman", [] { return group().getOnlyForHuman(); }, [](bool on) { group().setOnlyForHuman(on); },
    kOnGroup);
ConsoleMethod<void(bool)> sShowDummy(
    list, "showDummy", [](bool show) { manager().showDummy(show); }, kOnManager);
ConsoleMethod<void()> sCreateLines(
    list, "createLines", [] { manager().createLines(); }, kOnManager);
ConsoleMethod<std::string()> sListSpawnPoints(
    list, "listSpawnPoints", [] { return manager().listSpawnPoints(); }, kOnManager);
ConsoleMethod<std::string()> sListControlPoints(
    list, "listControlPoints", [] { return manager().listControlPoints(); }, kOnManager);
ConsoleMethod<std::string()> sListObjectSpawners(
    list, "listObjectSpawners", [] { return manager().listObjectSpawners(); }, kOnManager);

// The spawn-point template commands act on the active template while it is a spawn-point template.
QVSpawnPointTemplate& spawnTemplate() {
    // The cast is unchecked and relies on kOnTemplate having found a spawn-point template active.
    return *static_cast<QVSpawnPointTemplate*>(zarn::world::getActiveTemplate(CID_QVSpawnPointTemplate));
}
constexpr ConsoleBindingOptions kOnTemplate{.active = &isActiveTemplateOf<CID_QVSpawnPointTemplate>};

SetConsoleClassDefaults sTemplateDefaults("ObjectTemplate", c_fullAccess);

ConsoleMethod<void(MathVec3)> sSetSpawnRotation(
    list, "setSpawnRotation", [](MathVec3 rotation) { spawnTemplate().setSpawnRotation(rotation); }, kOnTemplate);
ConsoleMethod<void(MathPos3)> sSetSpawnPositionOffset(
    list, "setSpawnPositionOffset", [](MathPos3 offset) { spawnTemplate().setSpawnPositionOffset(offset); },
    kOnTemplate);
ConsoleMethod<void(float)> sSetSpawnPreventionDelay(
    list, "setSpawnPreventionDelay", [](float seconds) { spawnTemplate().setSpawnPreventionDelay(seconds); },
    kOnTemplate);
ConsoleMethod<void(UnsignedInt)> sSetSpawnId(
    list, "setSpawnId", [](UnsignedInt id) { spawnTemplate().setSpawnId(static_cast<uint32_t>(id)); }, kOnTemplate);
// Stores the id in the template only; the manager's current group is changed by the "group"
// property instead.
ConsoleMethod<void(int)> sSetGroup(
    list, "setGroup", [](int id) { spawnTemplate().setGroup(id); }, kOnTemplate);
ConsoleMethod<UnsignedInt()> sGetSpawnId(
    list, "getSpawnId", [] { return UnsignedInt(spawnTemplate().getSpawnId()); }, kOnTemplate);
ConsoleMethod<int()> sGetGroup(
    list, "getGroup", [] { return spawnTemplate().getGroup(); }, kOnTemplate);
ConsoleMethod<void(bool)> sSetSpawnAsParaTroper(
    list, "setSpawnAsParaTroper", [](bool on) { spawnTemplate().setSpawnAsParaTroper(on); }, kOnTemplate);
ConsoleMethod<void(bool)> sSetAIEnterOnSpawn(
    list, "setAIEnterOnSpawn", [](bool on) { spawnTemplate().setAIEnterOnSpawn(on); }, kOnTemplate);
ConsoleMethod<void(bool)> sSetEnterOnSpawn(
    list, "setEnterOnSpawn", [](bool on) { spawnTemplate().setEnterOnSpawn(on); }, kOnTemplate);

}  // namespace

// Appends to the caller's vector and leaves the entries of other modules in place.
void QVSpawnSystemModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_QVSpawnPointTemplate, "vosk.qv.QVSpawnPoint", &QVSpawnPointTemplate::create});
    classes.push_back({CID_QVSpawnPointManager, "vosk.qv.QVSpawnPointManager", &QVSpawnPointManager::create});
}

// Without a template manager the kind "SpawnPoint" is left out, yet init still succeeds and the
// commands are registered.
bool QVSpawnSystemModule::init() {
    mainConsoleObjects.registerConsoleObjects(spawnSystemCommandList());
    if (zarn::world::objectTemplateManager != nullptr)
        zarn::world::objectTemplateManager->registerTemplateClass(CID_QVSpawnPointTemplate, "SpawnPoint");
    return true;
}

// The bindings leave the registry again, so that a restart's init registers them once.
bool QVSpawnSystemModule::close() {
    // Only the registration ends here. The bindings are static and stay in the list, so a later
    // init can hand over the same list again.
    mainConsoleObjects.unregisterConsoleObjects(spawnSystemCommandList());
    return true;
}

}  // namespace vosk::qv
