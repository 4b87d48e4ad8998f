// The world module's script commands: the active object ("Object"), the object grid
// ("ObjectGrid"), the active template ("ObjectTemplate"), the players ("Player") and the physics
// system ("Physics"). The command list is built during static initialisation, group by group in
// registration order; the module's init hands it to the main console.
#include <algorithm>
#include <string>

#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldObject/WorldConsoleTypes.h"
#include "Engine/WorldObject/WorldModule.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

// The list is a function-local static, so the first caller constructs it, whatever order the
// program's static objects are initialised in. It is complete before the first command that
// receives it finishes construction, and is therefore destroyed after that command at exit.
std::list<ConsoleObject*>& worldModuleCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

using Text = const std::string&;

std::list<ConsoleObject*>& worldCommands() { return worldModuleCommandList(); }

// ---- The active object --------------------------------------------------------------------------

IObject* activeObject() { return objectManager != nullptr ? objectManager->getActiveObject() : nullptr; }
// The object commands name this as their active condition because their accessors dereference
// activeObject() without a null test of their own. A new command on the active object needs the
// same condition.
bool hasActiveObject() { return activeObject() != nullptr; }
// For commands that go to the manager itself: they need no active object, just an existing
// manager.
bool hasWorldObjectManager() { return objectManager != nullptr; }

// The mask is a template argument, so each instantiation is a plain function whose address serves
// as a property's getter. With a mask of several bits, one set bit is enough for true.
template <uint32_t Mask>
bool objectFlag() {
    return (activeObject()->getFlags() & Mask) != 0;
}
// updateFlags takes the bits to set first and the bits to clear second. Exactly one of the two is
// zero here, so the object's other flags stay as they are.
template <uint32_t Mask>
void setObjectFlag(bool on) {
    if (on)
        activeObject()->updateFlags(Mask, 0);
    else
        activeObject()->updateFlags(0, Mask);
}
// Same argument order as setObjectFlag, but the change starts at the active object and is carried
// on by updateFlagsRecursive. It is bound as a method, with no getter beside it.
template <uint32_t Mask>
void setObjectFlagRecursive(bool on) {
    if (on)
        updateFlagsRecursive(activeObject(), Mask, 0);
    else
        updateFlagsRecursive(activeObject(), 0, Mask);
}

// A child turns relative to its parent, a root in the world.
Vec3 objectRotation() {
    // The choice between relative and absolute must match the one in setObjectRotation; otherwise
    // writing back a rotation just read would turn a child that sits under a rotated parent.
    IObject* object = activeObject();
    return getYawPitchRoll(object->getParent() != nullptr ? object->getRelativeTransformation()
                                                          : object->getAbsoluteTransformation());
}

// The rotation part is rebuilt from the identity: any scale the object had is dropped, the
// position stays.
void setObjectRotation(Vec3 angles) {
    IObject* object = activeObject();
    // Decided once, so the matrix is written back in the space it was read from. Mixing them would
    // move the object: a child at relative x = 1 under an unrotated parent at x = 100 has absolute
    // x = 101, and storing that as relative would put it at 201.
    const bool child = object->getParent() != nullptr;
    Mat4 m = child ? object->getRelativeTransformation() : object->getAbsoluteTransformation();
    // Works on a local copy; the object changes when the finished matrix goes through its setter
    // below, not element by element.
    setRotationFromYawPitchRoll(m, angles.x, angles.y, angles.z);
    if (child)
        object->setRelativeTransformation(m);
    else
        object->setAbsoluteTransformation(m);
}

// The commands that follow carry no class name of their own and take this one, with its access,
// until the next defaults object. Objects in one file are initialised in the order of their
// definition, so moving a command across such a line changes the script class it belongs to. Names
// such as "name" and "create" occur in several groups and depend on this.
SetConsoleClassDefaults sWorldObjectDefaults("Object", c_fullAccess);
ConsoleReadOnlyProperty<const IObjectTemplate*> sObjectTemplate(
    worldCommands(), "template", [] { return static_cast<const IObjectTemplate*>(activeObject()->getTemplate()); },
    {.active = &hasActiveObject});
ConsoleProperty<std::string> sObjectName(
    worldCommands(), "name", [] { return activeObject()->getName(); },
    [](std::string name) { activeObject()->setName(name); }, {.active = &hasActiveObject, .scriptSafeText = true});
// World space for a child as well, unlike rotation, which is relative to the parent when there is
// one.
ConsoleProperty<Pos3> sObjectAbsolutePosition(
    worldCommands(), "absolutePosition", [] { return activeObject()->getAbsolutePosition(); },
    [](Pos3 position) { activeObject()->setAbsolutePosition(position); }, {.active = &hasActiveObject});
ConsoleMethod<void(bool)> sObjectSetIsInTweakModeRecursive(worldCommands(), "setIsInTweakModeRecursive",
                                                           &setObjectFlagRecursive<OFIsInTweakMode>,
                                                           {.active = &hasActiveObject});
ConsoleProperty<Vec3> sObjectRotation(worldCommands(), "rotation", &objectRotation, &setObjectRotation,
                                      {.active = &hasActiveObject});
// Belongs to the "Object" group but acts on the manager, so it works with no object active. The
// two Vec2 are the x and z of the grid's corners; autoInitGrid shows the use of the Vec3: lowest
// height, highest height, and a height above that.
ConsoleMethod<void(Vec2, Vec2, int, Vec3)> sObjectInitGrid(worldCommands(), "initGrid",
                                                           [](Vec2 min, Vec2 max, int count, Vec3 vector) {
                                                               objectManager->initGrid(min, max, count, vector);
                                                           },
                                                           {.active = &hasWorldObjectManager});
// In this and the following flag properties the getter and the setter must be instantiated with
// the same mask, or a script would read one flag and change another.
ConsoleProperty<bool> sObjectIsVisible(worldCommands(), "isVisible", &objectFlag<OFIsVisible>,
                                       &setObjectFlag<OFIsVisible>, {.active = &hasActiveObject});
ConsoleProperty<bool> sObjectIsInTweakMode(worldCommands(), "isInTweakMode", &objectFlag<OFIsInTweakMode>,
                                           &setObjectFlag<OFIsInTweakMode>, {.active = &hasActiveObject});
ConsoleProperty<bool> sObjectHasUpdate(worldCommands(), "hasUpdate", &objectFlag<OFHasUpdate>,
                                       &setObjectFlag<OFHasUpdate>, {.active = &hasActiveObject});
ConsoleProperty<bool> sObjectHasCollision(worldCommands(), "hasCollision", &objectFlag<OFHasCollision>,
                                          &setObjectFlag<OFHasCollision>, {.active = &hasActiveObject});
ConsoleProperty<bool> sObjectIsInGrid(worldCommands(), "isInGrid", &objectFlag<OFIsInGrid>, &setObjectFlag<OFIsInGrid>,
                                      {.active = &hasActiveObject});
ConsoleProperty<bool> sObjectHasDynamicShadow(worldCommands(), "hasDynamicShadow", &objectFlag<OFHasDynamicShadow>,
                                              &setObjectFlag<OFHasDynamicShadow>, {.active = &hasActiveObject});
// This flag also decides which objects saveableObjectsBox counts, so changing it can alter the
// area a later ObjectGrid.autoInit covers.
ConsoleProperty<bool> sObjectIsSaveable(worldCommands(), "isSaveable", &objectFlag<OFIsSaveable>,
                                        &setObjectFlag<OFIsSaveable>, {.active = &hasActiveObject});
ConsoleProperty<bool> sObjectIsVisibleInEditor(worldCommands(), "isVisibleInEditor", &objectFlag<OFIsVisibleInEditor>,
                                               &setObjectFlag<OFIsVisibleInEditor>, {.active = &hasActiveObject});
ConsoleMethod<void(bool)> sObjectSetIsVisibleRecursive(worldCommands(), "setIsVisibleRecursive",
                                                       &setObjectFlagRecursive<OFIsVisible>,
                                                       {.active = &hasActiveObject});
ConsoleMethod<void(bool)> sObjectSetIsSaveableRecursive(worldCommands(), "setIsSaveableRecursive",
                                                        &setObjectFlagRecursive<OFIsSaveable>,
                                                        {.active = &hasActiveObject});
// The disabled flag has no plain property in this group: a script sets it for the object and what
// lies below it, and cannot read it back here.
ConsoleMethod<void(bool)> sObjectSetIsDisabledRecursive(worldCommands(), "setIsDisabledRecursive",
                                                        &setObjectFlagRecursive<OFIsDisabled>,
                                                        {.active = &hasActiveObject});

// ---- Templates ----------------------------------------------------------------------------------

// The active template; the manager owns it, the flag commands change it.
IObjectTemplate* activeTemplate() {
    return objectTemplateManager != nullptr
               ? const_cast<IObjectTemplate*>(objectTemplateManager->getActiveObjectTemplate())
               : nullptr;
}
// False both when the manager does not exist and when no template is active; the accessors below
// rely on it before they dereference activeTemplate().
bool hasActiveTemplate() { return activeTemplate() != nullptr; }

// Template flags are given as bare bits, one power of two for each command. With flags 5 (1 + 4),
// saveInSeparateFile and createInvisible read true, while createNotInGrid reads false because 5 &
// 2 is 0.
template <uint32_t Mask>
bool templateFlag() {
    return (activeTemplate()->getFlags() & Mask) != 0;
}
// Sets or clears just the given bit. A new template flag needs a bit that no other command uses,
// or the two would switch together.
template <uint32_t Mask>
void setTemplateFlag(bool on) {
    if (on)
        activeTemplate()->updateFlags(Mask, 0);
    else
        activeTemplate()->updateFlags(0, Mask);
}

// A failed create leaves no active template (the manager clears it). The name begins the
// template's saved script: one that could not read back from it is refused.
IObjectTemplate* createObjectTemplate(Text className, Text name) {
    // Tested before the name, since refusing a name also calls the manager.
    if (objectTemplateManager == nullptr) return nullptr;
    if (!acceptsScriptWord("ObjectTemplate.create", name)) {
        // A script usually goes on with lines that configure the template it has just created.
        // Without this reset, after a refused name those lines would change the template that was
        // active before; with none active, hasActiveTemplate is false for them.
        objectTemplateManager->setActiveObjectTemplate(nullptr);
        return nullptr;
    }
    return const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate(className, name));
}

SetConsoleClassDefaults sWorldTemplateDefaults("ObjectTemplate", c_fullAccess);
ConsoleReadOnlyProperty<std::string> sTemplateName(worldCommands(), "name", [] { return activeTemplate()->getName(); },
                                                   {.active = &hasActiveTemplate});
// Has no active condition: it must work while no template is active, and createObjectTemplate
// deals with a missing manager itself.
ConsoleMethod<IObjectTemplate*(Text, Text)> sTemplateCreate(worldCommands(), "create", &createObjectTemplate);
ConsoleMethod<std::string()> sTemplateListTemplateClasses(worldCommands(), "listTemplateClasses",
                                                          &objectTemplateManager_listTemplateClasses);
ConsoleProperty<bool> sTemplateSaveInSeparateFile(worldCommands(), "saveInSeparateFile", &templateFlag<1>,
                                                  &setTemplateFlag<1>, {.active = &hasActiveTemplate});
ConsoleProperty<bool> sTemplateCreateNotInGrid(worldCommands(), "createNotInGrid", &templateFlag<2>,
                                               &setTemplateFlag<2>, {.active = &hasActiveTemplate});
ConsoleProperty<bool> sTemplateCreateInvisible(worldCommands(), "createInvisible", &templateFlag<4>,
                                               &setTemplateFlag<4>, {.active = &hasActiveTemplate});
ConsoleProperty<bool> sTemplateCreateVisibleInEditor(worldCommands(), "createVisibleInEditor", &templateFlag<8>,
                                                     &setTemplateFlag<8>, {.active = &hasActiveTemplate});
ConsoleProperty<bool> sTemplateIsNotSaveable(worldCommands(), "isNotSaveable", &templateFlag<16>, &setTemplateFlag<16>,
                                             {.active = &hasActiveTemplate});
ConsoleProperty<bool> sTemplateHasBeenUsed(worldCommands(), "templateHasBeenUsed", &templateFlag<32>,
                                           &setTemplateFlag<32>, {.active = &hasActiveTemplate});
ConsoleProperty<bool> sTemplatePreCacheObject(worldCommands(), "preCacheObject", &templateFlag<64>,
                                              &setTemplateFlag<64>, {.active = &hasActiveTemplate});

// ---- Players ------------------------------------------------------------------------------------

IPlayer* activePlayer() { return playerManager != nullptr ? playerManager->getActivePlayer() : nullptr; }
// Guards the flag, name and vehicle commands, which dereference activePlayer() directly.
bool hasActivePlayer() { return activePlayer() != nullptr; }

// PFIsAi and PFIsNetwork are made during static initialisation of the player unit; they are read
// when a command runs, never while this list is built.
template <const Flag32Bits* Flag>
bool playerFlag() {
    return activePlayer()->testFlags(*Flag);
}
// Takes the flag by address, so the value is fetched at the call.
template <const Flag32Bits* Flag>
void setPlayerFlag(bool on) {
    // Switching off swaps the two halves: the bits the flag would set become the bits to clear,
    // and the reverse. A flag with set = 4 and clear = 0 is thus passed as set = 0 and clear = 4,
    // leaving the player's other bits alone.
    activePlayer()->setFlags(on ? *Flag : Flag32Bits(Flag->clear, Flag->set));
}

// Needs no active player. Without a manager the result is null, which the console writes as
// "NoPlayer".
IPlayer* createWorldPlayer(Text className, Text name) {
    return playerManager != nullptr ? playerManager->createPlayer(className, name, -1) : nullptr;
}

// The file named by a remote user must stay inside the game folder.
bool saveAllPlayers(Text fileName) {
    // The default is filled in before the path check, so the default and a given name take the
    // same way through it.
    const std::string file = fileName.empty() ? std::string("level/players.con") : fileName;
    // A refused path returns before the manager is touched. The caller sees the same false as for
    // a missing manager or a failed save.
    if (!io::checkRemotePath("Player.saveAll", file)) return false;
    return playerManager != nullptr && playerManager->saveAllPlayers(file);
}

SetConsoleClassDefaults sWorldPlayerDefaults("Player", c_fullAccess);
ConsoleMethod<IPlayer*(Text, Text)> sPlayerCreate(worldCommands(), "create", &createWorldPlayer);
// Without an active condition, because assigning here is how a script makes a player active when
// none is. The getter may return null, and a null player is handed to the manager as it is.
ConsoleProperty<IPlayer*> sPlayerActive(worldCommands(), "active", &activePlayer, [](IPlayer* player) {
    if (playerManager != nullptr) playerManager->setActivePlayer(player);
});
ConsoleMethod<std::string()> sPlayerListPlayerClasses(worldCommands(), "listPlayerClasses",
                                                      &playerManager_listTemplateClasses);
ConsoleMethod<std::string()> sPlayerList(worldCommands(), "list", &playerManager_list);
// minArgs = 0 allows the call without a file name; saveAllPlayers then chooses the default for the
// empty text.
ConsoleMethod<bool(Text)> sPlayerSaveAll(worldCommands(), "saveAll", &saveAllPlayers, {.minArgs = 0});
ConsoleProperty<bool> sPlayerIsAi(worldCommands(), "isAi", &playerFlag<&PFIsAi>, &setPlayerFlag<&PFIsAi>,
                                  {.active = &hasActivePlayer});
ConsoleProperty<bool> sPlayerIsNetwork(worldCommands(), "isNetwork", &playerFlag<&PFIsNetwork>,
                                       &setPlayerFlag<&PFIsNetwork>, {.active = &hasActivePlayer});
ConsoleReadOnlyProperty<std::string> sPlayerName(worldCommands(), "name", [] { return activePlayer()->getName(); },
                                                 {.active = &hasActivePlayer});
// Plain assignment passes -1 as the input id and drops setVehicle's result. A script that needs to
// choose the id, or to know whether the change succeeded, uses setVehicleWithInputId.
ConsoleProperty<IObject*> sPlayerVehicle(
    worldCommands(), "vehicle", [] { return activePlayer()->getVehicle(); },
    [](IObject* object) { activePlayer()->setVehicle(object, -1); }, {.active = &hasActivePlayer});
ConsoleMethod<bool(IObject*, int)> sPlayerSetVehicleWithInputId(worldCommands(), "setVehicleWithInputId",
                                                                [](IObject* object, int inputId) {
                                                                    return activePlayer()->setVehicle(object, inputId);
                                                                },
                                                                {.active = &hasActivePlayer});

// ---- Physics ------------------------------------------------------------------------------------

bool hasPhysicsSystem() { return basicPhysicsSystem != nullptr; }

SetConsoleClassDefaults sWorldPhysicsDefaults("Physics", c_fullAccess);
// The accessors read the global pointer at each call, so they reach whichever physics system is in
// place at that moment; hasPhysicsSystem covers the time when there is none.
ConsoleProperty<float> sPhysicsGravity(
    worldCommands(), "gravity", [] { return basicPhysicsSystem->getGravity(); },
    [](float gravity) { basicPhysicsSystem->setGravity(gravity); }, {.active = &hasPhysicsSystem});
ConsoleProperty<Vec3> sPhysicsWind(
    worldCommands(), "wind", [] { return basicPhysicsSystem->getWind(); },
    [](Vec3 wind) { basicPhysicsSystem->setWind(wind); }, {.active = &hasPhysicsSystem});
ConsoleProperty<float> sPhysicsAirDensityZeroAtHeight(
    worldCommands(), "airDensityZeroAtHeight", [] { return basicPhysicsSystem->getAirDensityZeroAtHeight(); },
    [](float height) { basicPhysicsSystem->setAirDensityZeroAtHeight(height); }, {.active = &hasPhysicsSystem});
ConsoleMethod<std::string()> sPhysicsListProperties(worldCommands(), "listProperties",
                                                    [] { return basicPhysicsSystem->listProperties(); },
                                                    {.active = &hasPhysicsSystem});

// ---- The object grid ------------------------------------------------------------------------------

struct Box {
    // Starts inside out, so the first point widened in sets both corners: with x = 10, min(100000,
    // 10) and max(-100000, 10) both give 10. This holds for coordinates within ±100000. A box that
    // nothing has widened keeps min above max.
    Vec3 min{100000.0f, 100000.0f, 100000.0f};
    Vec3 max{-100000.0f, -100000.0f, -100000.0f};

    // Grows the box axis by axis and never shrinks it. A single point is passed as both low and
    // high; another box passes its two corners.
    void widen(const Vec3& low, const Vec3& high) {
        min = Vec3(std::min(min.x, low.x), std::min(min.y, low.y), std::min(min.z, low.z));
        max = Vec3(std::max(max.x, high.x), std::max(max.y, high.y), std::max(max.z, high.z));
    }
    // Both corners in the console's own Vec3 form, min first, so a script can split the text at
    // the space and use the parts as Vec3 arguments.
    std::string text() const { return ConsoleType<Vec3>::format(min) + " " + ConsoleType<Vec3>::format(max); }
};

// The positions of the saveable objects of the grid.
Box saveableObjectsBox() {
    Box box;
    // Without a manager the caller gets the untouched starting box, the same result as for a grid
    // with no saveable objects.
    if (objectManager == nullptr) return box;
    for (const auto& [id, object] : objectManager->getAllObjectsFromGrid()) {
        if ((object->getFlags() & OFIsSaveable) == 0) continue;
        // An object counts as the point it stands at, whatever its size: one at x = 100 that is 20
        // wide extends the box to 100, not 110.
        const Vec3 p(object->getAbsolutePosition());
        box.widen(p, p);
    }
    return box;
}

// The object named "track" with its geometry's bounding box; false when there is no such object
// or it has no geometry to measure.
bool trackBox(Box& box) {
    IObject* track = objectManager != nullptr ? objectManager->getObjectFromNameHash("track") : nullptr;
    // The geometry is looked up only for a track that was found, so one null test below covers no
    // manager, no track and no geometry.
    geom::IGeometry* geometry = track != nullptr ? getGeometry(track, nullptr) : nullptr;
    // Returns before box is written, so on false the caller's box is unchanged and must not be
    // taken for a measurement.
    if (geometry == nullptr) return false;
    const LocalBoundingBox& bounds = geometry->getBoundingBox();
    const Vec3 p(track->getAbsolutePosition());
    // The bounds are relative to the object and are shifted by its position alone: with the track
    // at x = 1000 and bounds.min.x = -512, min.x becomes 488. Both corners are overwritten, not
    // widened, so a box already in use must not be passed in.
    box.min = Vec3(p.x + bounds.min.x, p.y + bounds.min.y, p.z + bounds.min.z);
    box.max = Vec3(p.x + bounds.max.x, p.y + bounds.max.y, p.z + bounds.max.z);
    return true;
}

// The fixed text lets a script tell a missing track from six numbers.
std::string minMaxTrack() {
    Box box;
    return trackBox(box) ? box.text() : std::string("No Track");
}

// Looks at every object of the grid, saveable or not, so it can list objects that getMinMaxObject
// left out of its box.
std::string objectsOutsideMinMax(Vec3 lo, Vec3 hi) {
    std::string text;
    if (objectManager == nullptr) return text;
    for (const auto& [id, object] : objectManager->getAllObjectsFromGrid()) {
        const Pos3& p = object->getAbsolutePosition();
        // The limits themselves count as inside. With lo = (0, 0, 0) and hi = (100, 100, 100), an
        // object at (100, 50, 0) is not listed, but one at (100, 50, -1) is. Being outside on
        // several axes still gives one line.
        if (p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z)
            text += ConsoleType<IObject*>::format(object) + "\n";
    }
    return text;
}

void autoInitGrid(int count) {
    // Asks how many arguments the running command received instead of testing the value, so a 0
    // the script wrote is kept and only an omitted count becomes 5. The function therefore depends
    // on being called by the console.
    if (ConsoleBindingBase::callArgCount() == 0) count = 5;
    if (objectManager == nullptr) return;
    Box box = saveableObjectsBox();
    // A box of its own, since trackBox overwrites what it is given and would discard the extent of
    // the objects.
    Box track;
    if (trackBox(track)) box.widen(track.min, track.max);
    // The grid lies in the x-z plane and y is height. A box from (-512, 10, -256) to (512, 90,
    // 256) gives the corners (-512, -256) and (512, 256) and the vector (10, 90, 590).
    objectManager->initGrid(Vec2(box.min.x, box.min.z), Vec2(box.max.x, box.max.z), count,
                            Vec3(box.min.y, box.max.y, box.max.y + 500.0f));
}

SetConsoleClassDefaults sWorldGridDefaults("ObjectGrid", c_fullAccess);
// The grid commands have no active condition; the functions behind them test the manager and
// return a plain result without it.
ConsoleMethod<std::string()> sGridGetMinMaxObject(worldCommands(), "getMinMaxObject",
                                                  [] { return saveableObjectsBox().text(); });
ConsoleMethod<std::string()> sGridGetMinMaxTrack(worldCommands(), "getMinMaxTrack", &minMaxTrack);
ConsoleMethod<std::string(Vec3, Vec3)> sGridListObjectsOutsideMinMax(worldCommands(), "listObjectsOutsideMinMax",
                                                                     &objectsOutsideMinMax);
// minArgs = 0 belongs with the argument count test in autoInitGrid: one allows the omitted count,
// the other supplies it.
ConsoleMethod<void(int)> sGridAutoInit(worldCommands(), "autoInit", &autoInitGrid, {.minArgs = 0});

}  // namespace

}  // namespace vosk::zarn::world
