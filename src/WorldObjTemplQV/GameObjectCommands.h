#pragma once
// The game object module's script commands. Each file of commands fills the list of its run and
// opens with the SetConsoleClassDefaults of its console object ("Object", "ObjectTemplate" or
// "Admin", access 2); the module registers the runs as one list, in the order of the registration
// table in GameObjectCommands.cpp. A run whose commands are not written yet is an empty list defined
// there; the file that fills a run defines its list itself, above its commands, and takes it out of
// GameObjectCommands.cpp. A command is registered in one run only.
//
// Template commands act on the active template while it is of their kind or of a kind built on it
// (isActiveTemplateOf); object commands on the active object while its template is of their kind
// exactly (isActiveObjectOf); the two class-wide commands are always active. An operation fetches
// its target again at every call and does nothing (a get gives the type's default) when it is gone.
#include <cstdint>
#include <list>

#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/TemplateCommands.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn::world {

using GameBindingList = std::list<ConsoleObject*>;

// ---- The runs, in registration order (console object, the target, the commands' rows) ----
// Object, access 2.
extern GameBindingList objectSpawnerObjectCommands;  // object spawner objects, 1-6
extern GameBindingList soldierObjectCommands;        // soldier objects, 7-12
extern GameBindingList areaObjectObjectCommands;     // area objects, 13
extern GameBindingList classWideObjectCommands;      // Object.renderLines, 14
// ObjectTemplate, access 2.
extern GameBindingList soldierTemplateCommands;              // 15-46
extern GameBindingList animatedBundleTemplateCommands;       // 47-57
extern GameBindingList itemTemplateCommands;                 // 58-61
extern GameBindingList handFireArmsTemplateCommands;         // 62-68
extern GameBindingList fireArmsTemplateCommands;             // 69-135
extern GameBindingList fireArmsBundleTemplateCommands;       // 136-141
extern GameBindingList projectileTemplateCommands;           // 142-173
extern GameBindingList objectSpawnerTemplateCommands;        // 174-192
extern GameBindingList flagTemplateCommands;                 // 193-194
extern GameBindingList flagBaseTemplateCommands;             // 195-198
extern GameBindingList playerControlObjectTemplateCommands;  // 199-237
extern GameBindingList seatObjectTemplateCommands;           // 238-240
extern GameBindingList kitPartTemplateCommands;              // 241-243
extern GameBindingList kitTemplateCommands;                  // 244-252
extern GameBindingList supplyDepotTemplateCommands;          // 253-259
extern GameBindingList sonarObjectTemplateCommands;          // 260-261
extern GameBindingList obstacleTemplateCommands;             // 262
extern GameBindingList areaObjectTemplateCommands;           // 263-264
extern GameBindingList controlPointTemplateCommands;         // 265-294
// Admin, access 2.
extern GameBindingList classWideAdminCommands;  // Admin.collisionLatency, 295

// Every command of the module in registration order.
const GameBindingList& gameObjectCommands();

// What the command files share (the activity tests as binding options, the active template of a
// kind and the halves of a property on it) is TemplateCommands.h; the object commands find the
// active object of their kind with activeObjectOf.

// The active object, when its template is of class `ClassId` exactly, as `Kind`; null otherwise.
template <class Kind, uint32_t ClassId>
Kind* activeObjectOf() {
    return dynamic_cast<Kind*>(getActiveObjectOfTemplate(ClassId));
}

}  // namespace vosk::zarn::world
