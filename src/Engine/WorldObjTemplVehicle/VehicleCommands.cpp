// The vehicle parts module's script commands, in registration order: the "ObjectTemplate"
// settings of the engine, spring, floating bundle, landing gear and wing templates, then the
// "Sound" switch that keeps engine sounds playing. Each template command is active only while the
// active template is of its kind.
#include <string>

#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplVehicle/Engine.h"
#include "Engine/WorldObjTemplVehicle/FloatingBundle.h"
#include "Engine/WorldObjTemplVehicle/LandingGear.h"
#include "Engine/WorldObjTemplVehicle/ObjTemplVehicleModule.h"
#include "Engine/WorldObjTemplVehicle/Spring.h"
#include "Engine/WorldObjTemplVehicle/Wing.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

// The list is a function-local static, built on the first call, so console objects constructed
// during static initialisation find it ready whichever source file is initialised first. Later
// calls return the same list.
std::list<ConsoleObject*>& objTemplVehicleCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

// Objects in one source file are initialised from top to bottom, so this reference must stay above
// the commands, which take it as their first argument.
std::list<ConsoleObject*>& list = objTemplVehicleCommandList();

// The result is dereferenced without a null check and cast on the strength of the class id alone,
// so it may be called only while the active template is of that class. The options below give each
// command that condition.
template <class Kind, uint32_t ClassId>
Kind& active() {
    return *static_cast<Kind*>(getActiveTemplate(ClassId));
}
EngineTemplate& engine() { return active<EngineTemplate, CID_EngineTemplate>(); }
SpringTemplate& spring() { return active<SpringTemplate, CID_SpringTemplate>(); }
FloatingBundleTemplate& hull() { return active<FloatingBundleTemplate, CID_FloatingBundleTemplate>(); }
LandingGearTemplate& gear() { return active<LandingGearTemplate, CID_LandingGearTemplate>(); }
WingTemplate& wing() { return active<WingTemplate, CID_WingTemplate>(); }

// A command must pair its accessor with the options of the same class: engine() goes with
// kOnEngine. A mixed pair would let the command run while the cast in active() does not fit.
constexpr ConsoleBindingOptions kOnEngine{.active = &isActiveTemplateOf<CID_EngineTemplate>};
constexpr ConsoleBindingOptions kOnSpring{.active = &isActiveTemplateOf<CID_SpringTemplate>};
constexpr ConsoleBindingOptions kOnHull{.active = &isActiveTemplateOf<CID_FloatingBundleTemplate>};
constexpr ConsoleBindingOptions kOnGear{.active = &isActiveTemplateOf<CID_LandingGearTemplate>};
constexpr ConsoleBindingOptions kOnWing{.active = &isActiveTemplateOf<CID_WingTemplate>};

// A property reading get<Name> and storing through set<Name> of the active template of the kind.
#define KORRIN_PART_PROPERTY(Type, command, kind, Name, options) \
    ConsoleProperty<Type> s##Name(                               \
        list, command, [] { return Type(kind().get##Name()); }, [](Type v) { kind().set##Name(v); }, options)
// A method storing its one argument through set<Name>.
#define KORRIN_PART_SETTER(Type, kind, Name, options) \
    ConsoleMethod<void(Type)> s##Name(                \
        list, "set" #Name, [](Type v) { kind().set##Name(v); }, options)

// The commands below name no class themselves, so this line has to stay ahead of them, just as the
// "Sound" defaults stand ahead of the sound switch.
SetConsoleClassDefaults sObjectTemplateDefaults("ObjectTemplate", c_fullAccess);

// Expands to an object sEngineType that reads engine().getEngineType() and stores through
// engine().setEngineType(v). The fourth argument must therefore match the accessor names exactly,
// while the script name is free.
KORRIN_PART_PROPERTY(int, "engineType", engine, EngineType, kOnEngine);
KORRIN_PART_PROPERTY(float, "torque", engine, Torque, kOnEngine);
KORRIN_PART_PROPERTY(float, "differential", engine, Differential, kOnEngine);
KORRIN_PART_PROPERTY(int, "numberOfGears", engine, NumberOfGears, kOnEngine);
KORRIN_PART_PROPERTY(float, "gearUp", engine, GearUp, kOnEngine);
KORRIN_PART_PROPERTY(float, "gearDown", engine, GearDown, kOnEngine);
KORRIN_PART_PROPERTY(float, "gearChangeTime", engine, GearChangeTime, kOnEngine);
KORRIN_PART_PROPERTY(float, "noPropellerEffectAtSpeed", engine, NoPropellerEffectAtSpeed, kOnEngine);

// The script name is made from the argument, here "setPositionalFixation". These commands only
// store; the value cannot be read back through them.
KORRIN_PART_SETTER(MathVec3, spring, PositionalFixation, kOnSpring);
KORRIN_PART_SETTER(MathVec3, spring, AxisFixation, kOnSpring);
KORRIN_PART_PROPERTY(float, "strength", spring, Strength, kOnSpring);
KORRIN_PART_PROPERTY(float, "damping", spring, Damping, kOnSpring);

KORRIN_PART_SETTER(float, hull, WaterHeight, kOnHull);
KORRIN_PART_SETTER(float, hull, DragModifier, kOnHull);
KORRIN_PART_SETTER(float, hull, HullHeight, kOnHull);
KORRIN_PART_SETTER(float, hull, FloatMaxLift, kOnHull);
KORRIN_PART_SETTER(float, hull, FloatMinLift, kOnHull);

KORRIN_PART_PROPERTY(float, "gearDownHeight", gear, GearDownHeight, kOnGear);
KORRIN_PART_PROPERTY(float, "gearUpHeight", gear, GearUpHeight, kOnGear);
KORRIN_PART_PROPERTY(float, "gearDownEngineInput", gear, GearDownEngineInput, kOnGear);
KORRIN_PART_PROPERTY(float, "gearUpEngineInput", gear, GearUpEngineInput, kOnGear);

ConsoleMethod<std::string()> sListTemplates(
    list, "listTemplates", [] { return wing().listTemplates(); }, kOnWing);
// WingTemplate::makeScript writes these command names as literal text, such as
// "ObjectTemplate.setPitchOffset", so a renamed setter needs the same change there or saved
// scripts no longer match.
KORRIN_PART_SETTER(float, wing, PitchOffset, kOnWing);
KORRIN_PART_SETTER(MathVec3, wing, PositionOffset, kOnWing);
KORRIN_PART_SETTER(float, wing, WingLift, kOnWing);
KORRIN_PART_SETTER(float, wing, FlapLift, kOnWing);
// Storing the target also switches the template's regulator on; the ratio command after it changes
// only the number.
KORRIN_PART_SETTER(float, wing, RegulateToLift, kOnWing);
KORRIN_PART_SETTER(float, wing, WingToRegulatorRatio, kOnWing);

#undef KORRIN_PART_PROPERTY
#undef KORRIN_PART_SETTER

SetConsoleClassDefaults sSoundDefaults("Sound", c_fullAccess);
// No active condition is passed and no template is looked up, so this switch does not depend on
// which template is active.
ConsoleProperty<bool> sStartEngines(list, "startEngines", &EngineTemplate::getAlwaysPlaySound,
                                    &EngineTemplate::setAlwaysPlaySound);

}  // namespace

}  // namespace vosk::zarn::world
