// The script commands of the AI's template registries: "AITemplate", "AITemplatePlugIn",
// "weaponTemplate" and "kitTemplate". "create" and "active" act while the registry exists; every
// other command edits the active template and acts only while one (of its kind) is active.
#include <sstream>

#include "AI/IAISettings.h"
#include "AI/Module/AIConsoleTypes.h"
#include "AI/Module/AIModule.h"
#include "AI/Module/AITemplateManagers.h"
#include "AI/Module/CombatStrengthTypeText.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleStreamed.h"

namespace vosk::qv::ai {

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;
using zarn::ConsoleReadOnlyProperty;
using Text = const std::string&;

// ---- "AITemplate" -------------------------------------------------------------------------------

bool hasTemplates() { return AITemplateManager::m_instance != nullptr; }
// Tests the registry before asking it for the active template, because the second half
// dereferences m_instance. Either pointer being null makes the commands under kTemplate inactive.
bool hasTemplate() { return hasTemplates() && AITemplateManager::m_instance->getActiveTemplate() != nullptr; }
// Does not test the pointer. It relies on hasTemplates(), which both option sets below check,
// directly or through hasTemplate().
AITemplateManager& templates() { return *AITemplateManager::m_instance; }
// Valid only under hasTemplate(), which covers both pointers followed here. The template is looked
// up on each call, so a change of the active one takes effect with the next command.
AITemplate& activeTemplate() { return *templates().getActiveTemplate(); }

// Two levels of activity: kTemplates asks for the registry alone, kTemplate for an active template
// too. A command whose body calls activeTemplate() must use the second.
constexpr zarn::ConsoleBindingOptions kTemplates{.active = &hasTemplates};
constexpr zarn::ConsoleBindingOptions kTemplate{.active = &hasTemplate};

// Defined ahead of the commands of its class, and objects of one source file are initialised in
// that order. The other three classes in here follow the same pattern.
zarn::SetConsoleClassDefaults sTemplateDefaults("AITemplate", zarn::c_fullAccess);
// The manager's text is returned as the command's answer. It cannot require an active template,
// since this is how the first one comes about.
ConsoleMethod<std::string(Text)> sTemplateCreate(
    aiTemplateCommands(), "create", [](Text name) { return templates().create(name); }, kTemplates);
// Reading gives the active template's name and writing selects another by name. The setter takes
// its string by value, matching the property's type.
ConsoleProperty<std::string> sTemplateActive(
    aiTemplateCommands(), "active", [] { return templates().getActive(); },
    [](std::string name) { templates().setActive(name); }, kTemplates);
// The whole bit mask as one number. Writing it replaces all bits, while addType below adds one:
// after types is set to 0, adding kinds 1 and 3 leaves 2 + 8 = 10.
ConsoleProperty<int> sTemplateTypes(
    aiTemplateCommands(), "types", [] { return activeTemplate().types; },
    [](int types) { activeTemplate().types = types; }, kTemplate);
// This and the next properties read and write a plain field of the active template. No range is
// checked here, so whatever the script gives is stored.
ConsoleProperty<float> sTemplateDegeneration(
    aiTemplateCommands(), "degeneration", [] { return activeTemplate().degeneration; },
    [](float value) { activeTemplate().degeneration = value; }, kTemplate);
ConsoleProperty<float> sTemplateAllowedTimeDiff(
    aiTemplateCommands(), "allowedTimeDiff", [] { return activeTemplate().allowedTimeDiff; },
    [](float value) { activeTemplate().allowedTimeDiff = value; }, kTemplate);
ConsoleProperty<float> sTemplateBasicTemp(
    aiTemplateCommands(), "basicTemp", [] { return activeTemplate().basicTemp; },
    [](float value) { activeTemplate().basicTemp = value; }, kTemplate);
ConsoleProperty<bool> sTemplateCommonKnowledge(
    aiTemplateCommands(), "commonKnowledge", [] { return activeTemplate().commonKnowledge; },
    [](bool on) { activeTemplate().commonKnowledge = on; }, kTemplate);
ConsoleProperty<bool> sTemplateSecondary(
    aiTemplateCommands(), "secondary", [] { return activeTemplate().secondary; },
    [](bool on) { activeTemplate().secondary = on; }, kTemplate);
// A kind of 0 or more sets its bit (the shift taken modulo 32); an unknown kind (-1) nothing.
ConsoleMethod<void(InformationType)> sTemplateAddType(
    aiTemplateCommands(), "addType",
    [](InformationType type) {
        // Kind 3 gives 1u << 3 = 8, and kind 35 gives the same bit because 35 % 32 = 3. The
        // remainder is needed since shifting a 32-bit value by 32 or more is undefined in C++, and
        // the shift is done unsigned so that bit 31 can be formed. The |= keeps kinds added
        // earlier, and adding one twice changes nothing.
        if (type >= 0) activeTemplate().types |= static_cast<int>(1u << (static_cast<unsigned>(type) % 32u));
    },
    kTemplate);
// Bound with kTemplates, so it also runs while no template is active. The name goes to the
// manager, whose text is the answer.
ConsoleMethod<std::string(Text)> sTemplateAddPlugIn(
    aiTemplateCommands(), "addPlugIn", [](Text name) { return templates().addPlugIn(name); }, kTemplates);

// ---- "AITemplatePlugIn" -------------------------------------------------------------------------

bool hasPlugIns() { return AITemplatePlugInManager::m_instance != nullptr; }
// Needs the registry to exist, which kPlugIns tests. The commands that edit a plug-in go through
// activePlugIn() instead.
AITemplatePlugInManager& plugIns() { return *AITemplatePlugInManager::m_instance; }
// Gives null both when there is no registry and when the registry has no active plug-in, so
// callers need a single test.
AITemplatePlugIn* activePlugIn() {
    return hasPlugIns() ? AITemplatePlugInManager::m_instance->getActiveTemplatePlugIn() : nullptr;
}
// A predicate must be a plain function without arguments, so the wanted id and kind are template
// parameters and each combination becomes a function of its own. The default kind of -1 means that
// the kind does not matter.
template <int Id, int TemplateKind = -1>
bool plugInActive() {
    // The null test comes first because the later parts dereference the pointer. For
    // <AOKControlInfo> the test TemplateKind < 0 is true and getTemplateKind() is not asked; for
    // <AOKControlInfo, 1> the plug-in must also report kind 1.
    AITemplatePlugIn* active = activePlugIn();
    return active != nullptr && active->getId() == Id &&
           (TemplateKind < 0 || active->getTemplateKind() == TemplateKind);
}
// The active plug-in as its class; the binding's activity makes sure it is one.
template <class T>
T& plugIn() {
    // A static_cast checks nothing at run time, so T has to fit the id in the binding's options:
    // AITemplateCover with kCover, AITemplateMobile with kMobile and so on. A mismatched pair
    // would compile and then treat the object as the wrong class.
    return *static_cast<T*>(activePlugIn());
}

// A vehicle number or equipment type indexes the AI settings' vehicle types: once their count is
// set, a value outside it is refused where it is set, with a warning naming the command.
bool isVehicleTypeIndex(const char* command, int value) {
    // Without settings the count becomes -1, the same as a count not yet set, so both cases take
    // the early return.
    const IAISettings* settings = IAISettings::instance;
    const int count = settings != nullptr ? settings->getNVehiclesTypes() : -1;
    // With a count of 40, values 0 to 39 pass while 40 and -1 are refused. A count of 0 refuses
    // every value, whereas a negative count accepts every value because there is nothing to
    // compare with.
    if (count < 0 || (value >= 0 && value < count)) return true;
    zarn::streamWarning() << "AITemplatePlugIn." << command << ": " << value << " is outside the " << count
                          << " vehicle types; nothing is set";
    // The callers assign only on true, so after a refusal the field keeps its earlier value.
    return false;
}

// Enough for creating and selecting plug-ins, which must work before one is active.
constexpr zarn::ConsoleBindingOptions kPlugIns{.active = &hasPlugIns};
// From here on each option set admits one id, so a command is inactive while a plug-in of another
// id is selected, even though the registry has an active one.
constexpr zarn::ConsoleBindingOptions kCover{.active = &plugInActive<AOKCover>};
constexpr zarn::ConsoleBindingOptions kMobile{.active = &plugInActive<AOKMobile>};
constexpr zarn::ConsoleBindingOptions kPhysical{.active = &plugInActive<AOKPhysical>};
constexpr zarn::ConsoleBindingOptions kUnit{.active = &plugInActive<AOKUnit>};
constexpr zarn::ConsoleBindingOptions kArmament{.active = &plugInActive<AOKArmament>};
// Admits control information of any kind, so a plug-in of kind 1 passes this test as well as
// kControl3d's. The shared properties and the extra ones can then be set on the same plug-in.
constexpr zarn::ConsoleBindingOptions kControl{.active = &plugInActive<AOKControlInfo>};
// Must guard each use of AITemplateControlInfo3d. Under kControl the cast to that class could be
// applied to a plug-in of another kind.
constexpr zarn::ConsoleBindingOptions kControl3d{.active = &plugInActive<AOKControlInfo, 1>};

// Placed before the bindings of "AITemplatePlugIn", including those that the macros below expand
// to, so that it is initialised first.
zarn::SetConsoleClassDefaults sPlugInDefaults("AITemplatePlugIn", zarn::c_fullAccess);
// The control information's tuning and inputs, one property each.
#define KORRIN_CONTROL_FLOAT(field)                                                               \
    ConsoleProperty<float> sControl_##field(                                                      \
        aiTemplatePlugInCommands(), #field, [] { return plugIn<AITemplateControlInfo>().field; }, \
        [](float value) { plugIn<AITemplateControlInfo>().field = value; }, kControl);
// The field's name serves three times: as the member, as the script's command through #field, and
// as part of the object's name through ##. Renaming the member therefore renames the command. The
// getter casts the stored value to PlayerInputMap so that the console handles it as an input.
#define KORRIN_CONTROL_INPUT(field)                                                                  \
    ConsoleProperty<zarn::io::PlayerInputMap> sControl_##field(                                      \
        aiTemplatePlugInCommands(), #field,                                                          \
        [] { return static_cast<zarn::io::PlayerInputMap>(plugIn<AITemplateControlInfo>().field); }, \
        [](zarn::io::PlayerInputMap value) { plugIn<AITemplateControlInfo>().field = value; }, kControl);
// Differs from the macro above in the class it casts to and in using kControl3d. The two must
// change together, because that predicate is what makes the cast valid.
#define KORRIN_CONTROL3D_INPUT(field)                                                                  \
    ConsoleProperty<zarn::io::PlayerInputMap> sControl3d_##field(                                      \
        aiTemplatePlugInCommands(), #field,                                                            \
        [] { return static_cast<zarn::io::PlayerInputMap>(plugIn<AITemplateControlInfo3d>().field); }, \
        [](zarn::io::PlayerInputMap value) { plugIn<AITemplateControlInfo3d>().field = value; }, kControl3d);
// The kind, then the name.
ConsoleMethod<std::string(Text, Text)> sPlugInCreate(
    aiTemplatePlugInCommands(), "create", [](Text kind, Text name) { return plugIns().create(kind, name); }, kPlugIns);
// Selecting a plug-in also decides which of the commands below are active, since their predicates
// look at the id of the active one.
ConsoleProperty<std::string> sPlugInActive(
    aiTemplatePlugInCommands(), "active", [] { return plugIns().getActive(); },
    [](std::string name) { plugIns().setActive(name); }, kPlugIns);
// Belongs to plug-ins with the id AOKCover, as transparency does; with another kind selected the
// lambdas do not run.
ConsoleProperty<float> sCoverValue(
    aiTemplatePlugInCommands(), "coverValue", [] { return plugIn<AITemplateCover>().coverValue; },
    [](float value) { plugIn<AITemplateCover>().coverValue = value; }, kCover);
ConsoleProperty<float> sTransparency(
    aiTemplatePlugInCommands(), "transparency", [] { return plugIn<AITemplateCover>().transparency; },
    [](float value) { plugIn<AITemplateCover>().transparency = value; }, kCover);
// Written with a check in the setter, unlike the other AITemplateMobile properties, because the
// value is used as an index and not as a quantity.
ConsoleProperty<int> sVehicleNumber(
    aiTemplatePlugInCommands(), "vehicleNumber", [] { return plugIn<AITemplateMobile>().vehicleNumber; },
    [](int value) {
        // The string is only for the warning, so it should stay equal to the registered command
        // name.
        if (isVehicleTypeIndex("vehicleNumber", value)) plugIn<AITemplateMobile>().vehicleNumber = value;
    },
    kMobile);
ConsoleProperty<float> sMaxSpeed(
    aiTemplatePlugInCommands(), "maxSpeed", [] { return plugIn<AITemplateMobile>().maxSpeed; },
    [](float value) { plugIn<AITemplateMobile>().maxSpeed = value; }, kMobile);
ConsoleProperty<float> sLodHeight(
    aiTemplatePlugInCommands(), "lodHeight", [] { return plugIn<AITemplateMobile>().lodHeight; },
    [](float value) { plugIn<AITemplateMobile>().lodHeight = value; }, kMobile);
ConsoleProperty<float> sTurnRadius(
    aiTemplatePlugInCommands(), "turnRadius", [] { return plugIn<AITemplateMobile>().turnRadius; },
    [](float value) { plugIn<AITemplateMobile>().turnRadius = value; }, kMobile);
ConsoleProperty<float> sCoverSearchRadius(
    aiTemplatePlugInCommands(), "coverSearchRadius", [] { return plugIn<AITemplateMobile>().coverSearchRadius; },
    [](float value) { plugIn<AITemplateMobile>().coverSearchRadius = value; }, kMobile);
ConsoleProperty<float> sAvoidCollisionLookAhead(
    aiTemplatePlugInCommands(), "avoidCollisionLookAhead",
    [] { return plugIn<AITemplateMobile>().avoidCollisionLookAhead; },
    [](float value) { plugIn<AITemplateMobile>().avoidCollisionLookAhead = value; }, kMobile);
// Goes through accessors where its neighbours touch the field directly, so a change to how the
// flag is kept stays within AITemplateMobile.
ConsoleProperty<bool> sIsTurnable(
    aiTemplatePlugInCommands(), "isTurnable", [] { return plugIn<AITemplateMobile>().getIsTurnable(); },
    [](bool value) { plugIn<AITemplateMobile>().setIsTurnable(value); }, kMobile);
ConsoleMethod<void(float, float)> sSetSoundSphereRadius(
    aiTemplatePlugInCommands(), "setSoundSphereRadius",
    [](float low, float high) {
        // One command sets both ends: the first argument becomes the minimum, the second the
        // maximum. Arguments of 5 and 20 give a range from 5 to 20.
        plugIn<AITemplateMobile>().soundSphereRadiusMin = low;
        plugIn<AITemplateMobile>().soundSphereRadiusMax = high;
    },
    kMobile);
ConsoleMethod<void(float, float)> sSetHearingProbability(
    aiTemplatePlugInCommands(), "setHearingProbability",
    [](float low, float high) {
        // The same argument order as for the sound radii, lower end first. Both values are stored
        // as given.
        plugIn<AITemplateMobile>().hearingProbabilityMin = low;
        plugIn<AITemplateMobile>().hearingProbabilityMax = high;
    },
    kMobile);
// The class as a plain number.
ConsoleMethod<int()> sGetStrType(
    aiTemplatePlugInCommands(), "getStrType", [] { return plugIn<AITemplatePhysical>().strengthType; }, kPhysical);
// Takes the class as a CombatStrengthType, while getStrType answers an int. A script thus reads
// back the number of the class it has set.
ConsoleMethod<void(CombatStrengthType)> sSetStrType(
    aiTemplatePlugInCommands(), "setStrType",
    [](CombatStrengthType type) { plugIn<AITemplatePhysical>().strengthType = type; }, kPhysical);
// Edits the armament plug-in, so it needs kArmament although it stands between commands for other
// ids.
ConsoleMethod<void(bool)> sSetIsAntiAircraft(
    aiTemplatePlugInCommands(), "setIsAntiAircraft", [](bool on) { plugIn<AITemplateArmament>().isAntiAircraft = on; },
    kArmament);
// Sits on the unit plug-in, whereas vehicleNumber sits on the mobile one. Both pass the same range
// check against the settings' vehicle types.
ConsoleProperty<int> sEquipmentType(
    aiTemplatePlugInCommands(), "equipmentType", [] { return plugIn<AITemplateUnit>().equipmentType; },
    [](int value) {
        // A refused value leaves equipmentType unchanged, and the warning names this command.
        if (isVehicleTypeIndex("equipmentType", value)) plugIn<AITemplateUnit>().equipmentType = value;
    },
    kUnit);
// The index comes as a plain int, followed by the value to store for it. "kitTemplate" has a
// command of the same name whose first argument is a CombatStrengthType.
ConsoleMethod<void(int, int)> sUnitSetBattleStrength(
    aiTemplatePlugInCommands(), "setBattleStrength",
    [](int index, int value) { plugIn<AITemplateUnit>().setBattleStrength(index, value); }, kUnit);
ConsoleMethod<void(int, int)> sUnitSetStrategicStrength(
    aiTemplatePlugInCommands(), "setStrategicStrength",
    [](int index, int value) { plugIn<AITemplateUnit>().setStrategicStrength(index, value); }, kUnit);
// The field is cast to PlayerInputMap for reading, the same pattern as in KORRIN_CONTROL_INPUT,
// but for the unit plug-in and under kUnit.
ConsoleProperty<zarn::io::PlayerInputMap> sSelectKey(
    aiTemplatePlugInCommands(), "selectKey",
    [] { return static_cast<zarn::io::PlayerInputMap>(plugIn<AITemplateUnit>().selectKey); },
    [](zarn::io::PlayerInputMap key) { plugIn<AITemplateUnit>().selectKey = key; }, kUnit);
// The unit flags from here on have a set command only, so a script cannot read them back through
// this class.
ConsoleMethod<void(bool)> sSetUseNoPathfindingToGetToObject(
    aiTemplatePlugInCommands(), "setUseNoPathfindingToGetToObject",
    [](bool on) { plugIn<AITemplateUnit>().useNoPathfindingToGetToObject = on; }, kUnit);
ConsoleMethod<void(bool)> sSetHasExposedSoldier(
    aiTemplatePlugInCommands(), "setHasExposedSoldier",
    [](bool on) { plugIn<AITemplateUnit>().hasExposedSoldier = on; }, kUnit);
// Bots that attack the unit aim at the soldier who occupies it.
ConsoleMethod<void(bool)> sSetAlwaysTargetSoldier(
    aiTemplatePlugInCommands(), "setAlwaysTargetSoldier",
    [](bool on) { plugIn<AITemplateUnit>().alwaysTargetSoldier = on; }, kUnit);
// The inputs each group of controls uses, one bit per input: its number modulo 32, so "PINone"
// (52) is bit 20 and an unset input (-1) bit 31; two controls on one input give one bit.
ConsoleReadOnlyProperty<int> sDriveControls(
    aiTemplatePlugInCommands(), "driveControls", [] { return plugIn<AITemplateControlInfo>().getDriveControls(); },
    kControl);
// As the number is reduced modulo 32, a mask does not always identify its inputs: 3 and 35 both
// show as bit 3. Controls on inputs 3 and 5 would give 8 + 32 = 40.
ConsoleReadOnlyProperty<int> sAimControls(
    aiTemplatePlugInCommands(), "aimControls", [] { return plugIn<AITemplateControlInfo>().getAimControls(); },
    kControl);
ConsoleReadOnlyProperty<int> sLookControls(
    aiTemplatePlugInCommands(), "lookControls", [] { return plugIn<AITemplateControlInfo>().getLookControls(); },
    kControl);
// Each line defines one static property, here sControl_throttleSensitivity under the script name
// "throttleSensitivity". The macros already end in a semicolon, so the uses carry none. Adding a
// tuning value takes the field in AITemplateControlInfo and one line in this list.
KORRIN_CONTROL_FLOAT(throttleSensitivity)
KORRIN_CONTROL_FLOAT(pitchSensitivity)
KORRIN_CONTROL_FLOAT(rollSensitivity)
KORRIN_CONTROL_FLOAT(yawSensitivity)
KORRIN_CONTROL_FLOAT(throttleLookAhead)
KORRIN_CONTROL_FLOAT(pitchLookAhead)
KORRIN_CONTROL_FLOAT(rollLookAhead)
KORRIN_CONTROL_FLOAT(yawLookAhead)
KORRIN_CONTROL_FLOAT(throttleScale)
KORRIN_CONTROL_FLOAT(pitchScale)
KORRIN_CONTROL_FLOAT(rollScale)
KORRIN_CONTROL_FLOAT(yawScale)
KORRIN_CONTROL_FLOAT(lookVerticalSensitivity)
KORRIN_CONTROL_FLOAT(lookHorizontalSensitivity)
KORRIN_CONTROL_FLOAT(lookVerticalLookAhead)
KORRIN_CONTROL_FLOAT(lookHorizontalLookAhead)
KORRIN_CONTROL_FLOAT(lookVerticalScale)
KORRIN_CONTROL_FLOAT(lookHorizontalScale)
KORRIN_CONTROL_FLOAT(maxSpeedBumpinessFallOff)
KORRIN_CONTROL_INPUT(driveThrottleControl)
KORRIN_CONTROL_INPUT(driveTurnControl)
KORRIN_CONTROL_INPUT(aimVerticalControl)
KORRIN_CONTROL_INPUT(aimHorizontalControl)
KORRIN_CONTROL_INPUT(lookVerticalControl)
KORRIN_CONTROL_INPUT(lookHorizontalControl)
// The camera's limits relative to its mount, in degrees.
ConsoleMethod<void(ZarnVec3)> sSetCameraRelativeMinRotationDeg(
    aiTemplatePlugInCommands(), "setCameraRelativeMinRotationDeg",
    [](ZarnVec3 degrees) { plugIn<AITemplateControlInfo>().setCameraRelativeMinRotationDeg(degrees); }, kControl);
// Takes three angles as one vector, like the minimum above. The conversion, if one is needed, is
// left to AITemplateControlInfo, so the binding passes the degrees on untouched.
ConsoleMethod<void(ZarnVec3)> sSetCameraRelativeMaxRotationDeg(
    aiTemplatePlugInCommands(), "setCameraRelativeMaxRotationDeg",
    [](ZarnVec3 degrees) { plugIn<AITemplateControlInfo>().setCameraRelativeMaxRotationDeg(degrees); }, kControl);
// Exists only for control information of kind 1, because the field is read through
// AITemplateControlInfo3d. With any other kind active the command is inactive.
ConsoleProperty<float> sMaxClimbAngle(
    aiTemplatePlugInCommands(), "maxClimbAngle", [] { return plugIn<AITemplateControlInfo3d>().maxClimbAngle; },
    [](float value) { plugIn<AITemplateControlInfo3d>().maxClimbAngle = value; }, kControl3d);
ConsoleProperty<float> sMaxRollAngle(
    aiTemplatePlugInCommands(), "maxRollAngle", [] { return plugIn<AITemplateControlInfo3d>().maxRollAngle; },
    [](float value) { plugIn<AITemplateControlInfo3d>().maxRollAngle = value; }, kControl3d);
// The aircraft's roll and pitch inputs.
ConsoleProperty<zarn::io::PlayerInputMap> sDriveRollControl(
    aiTemplatePlugInCommands(), "driveRollControl",
    [] { return static_cast<zarn::io::PlayerInputMap>(plugIn<AITemplateControlInfo3d>().driveRollControl); },
    [](zarn::io::PlayerInputMap value) { plugIn<AITemplateControlInfo3d>().driveRollControl = value; }, kControl3d);
// Has the same body as a KORRIN_CONTROL3D_INPUT line would give; only the object's name differs,
// lacking the sControl3d_ prefix.
ConsoleProperty<zarn::io::PlayerInputMap> sDrivePitchControl(
    aiTemplatePlugInCommands(), "drivePitchControl",
    [] { return static_cast<zarn::io::PlayerInputMap>(plugIn<AITemplateControlInfo3d>().drivePitchControl); },
    [](zarn::io::PlayerInputMap value) { plugIn<AITemplateControlInfo3d>().drivePitchControl = value; }, kControl3d);
// The throttle and roll inputs used while aiming.
KORRIN_CONTROL3D_INPUT(aimThrottleControl)
KORRIN_CONTROL3D_INPUT(aimRollControl)
#undef KORRIN_CONTROL3D_INPUT
#undef KORRIN_CONTROL_FLOAT
#undef KORRIN_CONTROL_INPUT

// ---- "weaponTemplate" ---------------------------------------------------------------------------

bool hasWeapons() { return WeaponTemplateManager::m_instance != nullptr; }
// The same two-step test as hasTemplate(), for the weapon registry. The registry must be tested
// first, as the active template is asked of it.
bool hasWeapon() { return hasWeapons() && WeaponTemplateManager::m_instance->getActiveTemplate() != nullptr; }
// Unchecked, so it may be used only under kWeapons or kWeapon.
WeaponTemplateManager& weapons() { return *WeaponTemplateManager::m_instance; }
// Returns a reference to the registry's current template, valid under kWeapon. Do not keep it
// beyond one command, since the script may select another template in between.
WeaponTemplate& activeWeapon() { return *weapons().getActiveTemplate(); }

// kWeapons serves create and active; the remaining weapon commands touch a template's fields and
// use kWeapon.
constexpr zarn::ConsoleBindingOptions kWeapons{.active = &hasWeapons};
constexpr zarn::ConsoleBindingOptions kWeapon{.active = &hasWeapon};

zarn::SetConsoleClassDefaults sWeaponDefaults("weaponTemplate", zarn::c_fullAccess);
// Independent of "AITemplate": the registries are separate objects, so a template active in one
// does not make the commands of another active.
ConsoleMethod<std::string(Text)> sWeaponCreate(
    weaponTemplateCommands(), "create", [](Text name) { return weapons().create(name); }, kWeapons);
// The name written here picks the template that the following "weaponTemplate" lines of a script
// edit.
ConsoleProperty<std::string> sWeaponActive(
    weaponTemplateCommands(), "active", [] { return weapons().getActive(); },
    [](std::string name) { weapons().setActive(name); }, kWeapons);
// The active template's settings, in the order the commands are registered.
#define KORRIN_WEAPON_PROPERTY(type, field)                                    \
    ConsoleProperty<type> sWeapon_##field(                                     \
        weaponTemplateCommands(), #field, [] { return activeWeapon().field; }, \
        [](type value) { activeWeapon().field = value; }, kWeapon);
// The weapon's inputs show their type as "zarn::io::PlayerInputMap".
#define KORRIN_WEAPON_INPUT(field)                                                                 \
    ConsoleProperty<ZarnPlayerInputMap> sWeapon_##field(                                           \
        weaponTemplateCommands(), #field, [] { return ZarnPlayerInputMap(activeWeapon().field); }, \
        [](ZarnPlayerInputMap value) { activeWeapon().field = int(value); }, kWeapon);
// The type argument is both the property's type and the setter's parameter, so it should match the
// field; a different one would convert the value on the way in and out.
KORRIN_WEAPON_PROPERTY(bool, burst)
KORRIN_WEAPON_PROPERTY(float, deviation)
// Setting the time also sets its reciprocal (0 for a time of 0).
ConsoleProperty<float> sWeaponDeviationCorrectionTime(
    weaponTemplateCommands(), "deviationCorrectionTime", [] { return activeWeapon().getDeviationCorrectionTime(); },
    [](float value) { activeWeapon().setDeviationCorrectionTime(value); }, kWeapon);
// A plain field, so the macro fits. The deviation correction time, healing and isThrown go through
// accessors and are therefore written out in place, which keeps the order of registration.
KORRIN_WEAPON_PROPERTY(bool, indirect)
ConsoleProperty<bool> sWeaponHealing(
    weaponTemplateCommands(), "healing", [] { return activeWeapon().getHealing(); },
    [](bool value) { activeWeapon().setHealing(value); }, kWeapon);
// The ranges are independent properties, and neither setter compares its value with the other. The
// two inputs use their own macro because their value must be cast to and from ZarnPlayerInputMap.
KORRIN_WEAPON_PROPERTY(bool, useAimerOnly)
KORRIN_WEAPON_PROPERTY(float, drag)
KORRIN_WEAPON_PROPERTY(float, minRange)
KORRIN_WEAPON_PROPERTY(float, maxRange)
KORRIN_WEAPON_INPUT(weaponActivate)
KORRIN_WEAPON_INPUT(weaponFire)
ConsoleProperty<bool> sWeaponIsThrown(
    weaponTemplateCommands(), "isThrown", [] { return activeWeapon().getIsThrown(); },
    [](bool value) { activeWeapon().setIsThrown(value); }, kWeapon);
KORRIN_WEAPON_PROPERTY(float, soundSphereRadius)
KORRIN_WEAPON_PROPERTY(float, exitVelocity)
#undef KORRIN_WEAPON_PROPERTY
#undef KORRIN_WEAPON_INPUT
// The getters read what the setters stored; a class or entry outside the table reads 0.
ConsoleMethod<int(CombatStrengthType)> sWeaponGetStrength(
    weaponTemplateCommands(), "getStrength",
    [](CombatStrengthType type) {
        // Bound once as a const reference so that the size check and the read below refer to the
        // same template.
        const WeaponTemplate& weapon = activeWeapon();
        // The table's size is asked of the weapon itself, unlike the kit getters below, which use
        // constants. The check precedes the read, and for a class outside the table getStrength()
        // is not called.
        return isTableIndex("weaponTemplate.getStrength", type, size_t(weapon.getNStrengths()))
                   ? weapon.getStrength(type)
                   : 0;
    },
    kWeapon);
// Hands class and value to the template's own setter and answers nothing, so a script that wants
// to see the result has to call getStrength.
ConsoleMethod<void(CombatStrengthType, int)> sWeaponSetStrength(
    weaponTemplateCommands(), "setStrength",
    [](CombatStrengthType type, int value) { activeWeapon().setStrength(type, value); }, kWeapon);

// ---- "kitTemplate" ------------------------------------------------------------------------------

bool hasKits() { return KitTemplateManager::m_instance != nullptr; }
// Follows hasTemplate() and hasWeapon(): first the registry, then its active template.
bool hasKit() { return hasKits() && KitTemplateManager::m_instance->getActiveTemplate() != nullptr; }
// There is no shorthand for the active kit, so the commands below write
// kits().getActiveTemplate()-> themselves. That pointer is non-null only under kKit.
KitTemplateManager& kits() { return *KitTemplateManager::m_instance; }

// Creating and selecting kits needs the registry alone; reading or changing a kit needs kKit.
constexpr zarn::ConsoleBindingOptions kKits{.active = &hasKits};
constexpr zarn::ConsoleBindingOptions kKit{.active = &hasKit};

zarn::SetConsoleClassDefaults sKitDefaults("kitTemplate", zarn::c_fullAccess);
// The name comes first and the type second, the reverse of "AITemplatePlugIn.create", which takes
// the kind before the name. No command in this class changes the type later.
ConsoleMethod<std::string(Text, KitType)> sKitCreate(
    kitTemplateCommands(), "create", [](Text name, KitType type) { return kits().create(name, type); }, kKits);
// Selects the kit that the strength commands below read and write, and whose type getType answers.
ConsoleProperty<std::string> sKitActive(
    kitTemplateCommands(), "active", [] { return kits().getActive(); },
    [](std::string name) { kits().setActive(name); }, kKits);
ConsoleMethod<int(int)> sKitGetStrategicStrength(
    kitTemplateCommands(), "getStrategicStrength",
    [](int index) {
        // Tests the index against the fixed table size before the kit is asked, and answers 0 when
        // it lies outside. The command's full name is passed along for the check to use.
        return isTableIndex("kitTemplate.getStrategicStrength", index, KitTemplate::kStrategicStrengths)
                   ? kits().getActiveTemplate()->getStrategicStrength(index)
                   : 0;
    },
    kKit);
// The index is a plain int here, while the battle strengths below are keyed by CombatStrengthType.
// The two tables are separate.
ConsoleMethod<void(int, int)> sKitSetStrategicStrength(
    kitTemplateCommands(), "setStrategicStrength",
    [](int index, int value) { kits().getActiveTemplate()->setStrategicStrength(index, value); }, kKit);
ConsoleMethod<int(CombatStrengthType)> sKitGetBattleStrength(
    kitTemplateCommands(), "getBattleStrength",
    [](CombatStrengthType type) {
        // CSTNumberOfTypes is the bound, so a valid class is below it; a class outside yields 0
        // without a call to getBattleStrength().
        return isTableIndex("kitTemplate.getBattleStrength", type, CSTNumberOfTypes)
                   ? kits().getActiveTemplate()->getBattleStrength(type)
                   : 0;
    },
    kKit);
// Takes its arguments in the same order as the strategic setter, key first and value second.
ConsoleMethod<void(CombatStrengthType, int)> sKitSetBattleStrength(
    kitTemplateCommands(), "setBattleStrength",
    [](CombatStrengthType type, int value) { kits().getActiveTemplate()->setBattleStrength(type, value); }, kKit);
// The result is a KitType, the same type that create accepts, so the binding converts it for the
// script in both directions.
ConsoleMethod<KitType()> sKitGetType(
    kitTemplateCommands(), "getType", [] { return kits().getActiveTemplate()->getType(); }, kKit);

}  // namespace

}  // namespace vosk::qv::ai
