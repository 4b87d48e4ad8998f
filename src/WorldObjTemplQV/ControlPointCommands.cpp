// The control point template's commands, in their registration order: its nineteen settings on the
// active template while it is a control point template, then the animated bundle template's eleven
// commands once more for this kind (the animated bundle's own bindings of these names come first
// in the table and act on the same fields).
#include <string>

#include "WorldObjTemplQV/AnimatedBundleCommandSet.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::zarn::world {

GameBindingList controlPointTemplateCommands;

namespace {

using Point = ControlPointTemplate;
constexpr uint32_t kPoint = CID_ControlPointTemplate;
using OnPoint = TemplateCommandsOf<Point, kPoint>;
constexpr const ConsoleBindingOptions& kOnPoint = kOnTemplateOf<kPoint>;
GameBindingList& pointRun = controlPointTemplateCommands;

Point* activePoint() { return activeTemplateOf<Point, kPoint>(); }

// A U32 property of the active control point template.
template <uint32_t (Point::*Get)() const, void (Point::*Set)(uint32_t)>
ConsoleProperty<U32> unsignedProperty(const char* name) {
    return ConsoleProperty<U32>(
        pointRun, name,
        [] {
            const Point* t = activePoint();
            return U32(t != nullptr ? (t->*Get)() : 0u);
        },
        [](U32 value) {
            if (Point* t = activePoint()) (t->*Set)(uint32_t(value));
        },
        kOnPoint);
}
// A U32 method of one argument.
template <void (Point::*Set)(uint32_t)>
ConsoleMethod<void(U32)> unsignedSetter(const char* name) {
    return ConsoleMethod<void(U32)>(
        pointRun, name,
        [](U32 value) {
            if (Point* t = activePoint()) (t->*Set)(uint32_t(value));
        },
        kOnPoint);
}

SetConsoleClassDefaults sControlPointTemplateDefaults("ObjectTemplate", c_fullAccess);

// ---- The control point's settings ----
ConsoleProperty<float> sPointRadius =
    OnPoint::property<float, &Point::getRadius, &Point::setRadius>(pointRun, "radius");
ConsoleProperty<int> sPointTeam = OnPoint::property<int, &Point::getTeam, &Point::setTeam>(pointRun, "team");
ConsoleProperty<float> sTimeToGetControl =
    OnPoint::property<float, &Point::getTimeToGetControl, &Point::setTimeToGetControl>(pointRun, "timeToGetControl");
ConsoleProperty<float> sTimeToLoseControl =
    OnPoint::property<float, &Point::getTimeToLoseControl, &Point::setTimeToLoseControl>(pointRun, "timeToLoseControl");
ConsoleProperty<bool> sDisableIfEnemyInsideRadius =
    OnPoint::property<bool, &Point::getDisableIfEnemyInsideRadius, &Point::setDisableIfEnemyInsideRadius>(
        pointRun, "disableIfEnemyInsideRadius");
ConsoleProperty<bool> sDisableWhenLosingControl =
    OnPoint::property<bool, &Point::getDisableWhenLosingControl, &Point::setDisableWhenLosingControl>(
        pointRun, "disableWhenLosingControl");
ConsoleProperty<bool> sLoseControlWhenEnemyClose =
    OnPoint::property<bool, &Point::getLoseControlWhenEnemyClose, &Point::setLoseControlWhenEnemyClose>(
        pointRun, "loseControlWhenEnemyClose");
ConsoleProperty<bool> sLoseControlWhenNotClose =
    OnPoint::property<bool, &Point::getLoseControlWhenNotClose, &Point::setLoseControlWhenNotClose>(
        pointRun, "loseControlWhenNotClose");
ConsoleProperty<int> sPointSpawnGroupId =
    OnPoint::property<int, &Point::getSpawnGroupId, &Point::setSpawnGroupId>(pointRun, "spawnGroupId");
ConsoleProperty<int> sObjectSpawnerId =
    OnPoint::property<int, &Point::getObjectSpawnerId, &Point::setObjectSpawnerId>(pointRun, "objectSpawnerId");
ConsoleProperty<U32> sAreaValueTeam1 =
    unsignedProperty<&Point::getAreaValueTeam1, &Point::setAreaValueTeam1>("areaValueTeam1");
ConsoleProperty<U32> sAreaValueTeam2 =
    unsignedProperty<&Point::getAreaValueTeam2, &Point::setAreaValueTeam2>("areaValueTeam2");
ConsoleMethod<void(U32)> sSetAreaValue = unsignedSetter<&Point::setAreaValue>("setAreaValue");
ConsoleMethod<void(U32)> sAreaValue = unsignedSetter<&Point::areaValue>("areaValue");
ConsoleProperty<bool> sUnableToChangeTeam =
    OnPoint::property<bool, &Point::getUnableToChangeTeam, &Point::setUnableToChangeTeam>(pointRun,
                                                                                          "unableToChangeTeam");
ConsoleProperty<U32> sOnlyTakeableByTeam =
    unsignedProperty<&Point::getOnlyTakeableByTeam, &Point::setOnlyTakeableByTeam>("onlyTakeableByTeam");
ConsoleProperty<U32> sMinNrToTakeControl =
    unsignedProperty<&Point::getMinNrToTakeControl, &Point::setMinNrToTakeControl>("minNrToTakeControl");
ConsoleProperty<std::string> sControlPointName =
    OnPoint::property<std::string, &Point::getControlPointName, &Point::setControlPointName>(pointRun,
                                                                                             "controlPointName");
// The script form writes the geometry names back: a text that could not read back is refused.
ConsoleMethod<void(int, std::string)> sPointSetTeamGeometry(
    pointRun, "setTeamGeometry",
    [](int team, std::string geometry) {
        if (Point* t = activePoint()) t->setTeamGeometry(team, geometry);
    },
    kOnTemplateOfScriptText<kPoint>);

// ---- The animated bundle template's commands on this kind ----
AnimatedBundleCommandSet<Point, kPoint> sPointAnimatedBundleCommands(pointRun);

}  // namespace

}  // namespace vosk::zarn::world
