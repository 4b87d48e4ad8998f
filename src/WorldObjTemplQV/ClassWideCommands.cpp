// The two class-wide game object commands: the area objects' outline switch and the soldiers'
// collision latency. Always active; they act on no template or object.
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/GameTemplates.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace vosk::zarn::world {

GameBindingList classWideObjectCommands;
GameBindingList classWideAdminCommands;

namespace {

SetConsoleClassDefaults sClassWideObjectDefaults("Object", c_fullAccess);
ConsoleProperty<bool> sRenderLines(classWideObjectCommands, "renderLines", &AreaObject::getRenderLines,
                                   &AreaObject::setRenderLines);

SetConsoleClassDefaults sClassWideAdminDefaults("Admin", c_fullAccess);
// A text without a number sets 0, which turns the look-back off.
ConsoleProperty<float> sCollisionLatency(classWideAdminCommands, "collisionLatency", &QVSoldierTemplate::getLatency,
                                         &QVSoldierTemplate::setLatency);

}  // namespace

}  // namespace vosk::zarn::world
