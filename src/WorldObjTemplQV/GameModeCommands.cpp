// The commands of the capture-the-flag and area kinds, in their registration order: the flag
// template's two settings, the flag base template's four, the area object template's two, and the
// area object's command that adds a corner at the camera's position.
#include <string>

#include "WorldObjTemplQV/AreaObject.h"
#include "engine/console/ConsoleMathTypes.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/GameTemplates.h"

namespace vosk::zarn::world {

// These lists must stand above the commands: objects in one source file are constructed in the
// order they are defined, and each command is handed its list on construction. gameObjectCommands
// copies the lists once, at its first call, so a command added after that would not be registered.
GameBindingList areaObjectObjectCommands;
GameBindingList flagTemplateCommands;
GameBindingList flagBaseTemplateCommands;
GameBindingList areaObjectTemplateCommands;

namespace {

using OnFlag = TemplateCommandsOf<FlagTemplate, CID_FlagTemplate>;
using OnFlagBase = TemplateCommandsOf<FlagBaseTemplate, CID_FlagBaseTemplate>;
using OnArea = TemplateCommandsOf<AreaObjectTemplate, CID_AreaObjectTemplate>;

// ---- Object ----
SetConsoleClassDefaults sAreaObjectDefaults("Object", c_fullAccess);
ConsoleMethod<void()> sAddAbsolutePoint(
    areaObjectObjectCommands, "addAbsolutePoint",
    [] {
        // The active object is looked up at each call, and without an active area object the
        // command does nothing.
        if (AreaObject* area = activeObjectOf<AreaObject, CID_AreaObjectTemplate>()) area->addAbsolutePoint();
    },
    kOnObjectOf<CID_AreaObjectTemplate>);

// ---- ObjectTemplate ----
SetConsoleClassDefaults sGameModeTemplateDefaults("ObjectTemplate", c_fullAccess);

// The flag base has a "radius" too; the kind of the active template decides which of the two
// answers.
ConsoleProperty<float> sFlagRadius =
    OnFlag::property<float, &FlagTemplate::getRadius, &FlagTemplate::setRadius>(flagTemplateCommands, "radius");
ConsoleProperty<float> sTimeToReSpawn =
    OnFlag::property<float, &FlagTemplate::getTimeToReSpawn, &FlagTemplate::setTimeToReSpawn>(flagTemplateCommands,
                                                                                              "timeToReSpawn");

// Only the name is stored. The base looks it up when it makes its flag, so the flag template may
// be defined later than this command runs.
ConsoleProperty<std::string> sFlagTemplate =
    OnFlagBase::property<std::string, &FlagBaseTemplate::getFlagTemplate, &FlagBaseTemplate::setFlagTemplate>(
        flagBaseTemplateCommands, "flagTemplate");
// Left at its default of 0 nobody counts as within reach, so the flag can neither be taken from
// the base nor captured there.
ConsoleProperty<float> sFlagBaseRadius =
    OnFlagBase::property<float, &FlagBaseTemplate::getRadius, &FlagBaseTemplate::setRadius>(flagBaseTemplateCommands,
                                                                                            "radius");
// The base reads this at every step, but a flag copies it when made, so a later change does not
// reach an existing flag.
ConsoleProperty<int> sFlagBaseTeam =
    OnFlagBase::property<int, &FlagBaseTemplate::getTeam, &FlagBaseTemplate::setTeam>(flagBaseTemplateCommands, "team");
ConsoleMethod<void(Vec3, Vec3)> sSetFlagLocation(
    flagBaseTemplateCommands, "setFlagLocation",
    [](Vec3 offset, Vec3 rotation) {
        // The rotation's x, y and z are used as yaw, pitch and roll. New values show when the flag
        // is next placed.
        if (FlagBaseTemplate* t = activeTemplateOf<FlagBaseTemplate, CID_FlagBaseTemplate>())
            t->setFlagLocation(offset, rotation);
    },
    kOnTemplateOf<CID_FlagBaseTemplate>);

ConsoleMethod<void(Vec2)> sAddLinePoint =
    OnArea::setter<Vec2, &AreaObjectTemplate::addLinePoint>(areaObjectTemplateCommands, "addLinePoint");
ConsoleProperty<float> sTriggerRadius =
    OnArea::property<float, &AreaObjectTemplate::getTriggerRadius, &AreaObjectTemplate::setTriggerRadius>(
        areaObjectTemplateCommands, "triggerRadius");

}  // namespace

}  // namespace vosk::zarn::world
