// The template base module's script commands, in registration order: the free-camera switch, the
// two sound switches, then the "ObjectTemplate" settings of the active template. Each template
// command names the template class it acts on and is active only while the active template is of
// that class or built on it; several names are registered again by later modules for other kinds,
// and the first active binding under a name answers.
#include <string>

#include "Engine/Core/StringUtils.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObjTemplBase/SpawnPoint.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::zarn::world {

// Defined with the commands, so that linking the module links them too.
std::list<ConsoleObject*>& objTemplBaseCommandList() {
    // Made at the first call, so a binding in another file may register during static
    // initialisation whichever file is initialised first. A list at namespace scope could still be
    // unbuilt at that point.
    static std::list<ConsoleObject*> list;
    return list;
}

// The choice depends on how many arguments the call had, not on the value of `given`, so an index
// of 0 is taken as written. For setPosition the index is argument 2: a call with one argument
// tests 1 >= 2, which is false, and the active record is used; a call with two tests 2 >= 2 and
// `given` is used. The count is not passed in but describes the console call in progress.
int bundleRecordIndex(int given, int position) {
    return ConsoleBindingBase::callArgCount() >= position ? given : BundleTemplate::getActiveMemberId();
}

namespace {

using Text = std::string;
// Initialised before the bindings below, because objects in one file are built in the order of
// their definition. The binding constructors take it, so it has to stay above them.
std::list<ConsoleObject*>& list = objTemplBaseCommandList();

// The active template as the implementation of class `ClassId`; the commands run only while it
// exists.
template <class Kind, uint32_t ClassId>
Kind& active() {
    // There is no null test here. Two rules keep this valid: Kind and ClassId must name the same
    // class, and a binding that calls an accessor must carry the options with that accessor's
    // class id. Pairing camera() with kOnSimple, for instance, would dereference null as soon as
    // the active template is a simple object that is no camera.
    return *static_cast<Kind*>(getActiveTemplate(ClassId));
}
// These accessors look the template up at every call, so no command holds on to a template that
// may since have been replaced. They also answer for kinds built on the named class: with a spawn
// point template active both simple() and spawnPoint() work, because
// SpawnPointTemplate::queryImplementation passes other class ids to its base.
ObjectTemplate& anyKind() { return active<ObjectTemplate, CID_ObjectTemplate>(); }
SimpleObjectTemplate& simple() { return active<SimpleObjectTemplate, CID_SimpleObjectTemplate>(); }
BundleTemplate& bundle() { return active<BundleTemplate, CID_BundleTemplate>(); }
RotationalBundleTemplate& rotational() { return active<RotationalBundleTemplate, CID_RotationalBundleTemplate>(); }
CameraTemplate& camera() { return active<CameraTemplate, CID_CameraTemplate>(); }
EntryPointTemplate& entryPoint() { return active<EntryPointTemplate, CID_EntryPointTemplate>(); }
SpawnPointTemplate& spawnPoint() { return active<SpawnPointTemplate, CID_SpawnPointTemplate>(); }

// The test is stored as a function pointer, so it is made when a command is used and not when it
// is registered. Options that leave minArgs out require all of a command's arguments.
constexpr ConsoleBindingOptions kOnAnyKind{.active = &isActiveTemplateOf<CID_ObjectTemplate>};
constexpr ConsoleBindingOptions kOnSimple{.active = &isActiveTemplateOf<CID_SimpleObjectTemplate>};
// A text the template's script form writes back unquoted.
constexpr ConsoleBindingOptions kOnSimpleScriptText{.active = &isActiveTemplateOf<CID_SimpleObjectTemplate>,
                                                    .scriptSafeText = true};
constexpr ConsoleBindingOptions kOnBundle{.active = &isActiveTemplateOf<CID_BundleTemplate>};
constexpr ConsoleBindingOptions kOnRotational{.active = &isActiveTemplateOf<CID_RotationalBundleTemplate>};
constexpr ConsoleBindingOptions kOnCamera{.active = &isActiveTemplateOf<CID_CameraTemplate>};
constexpr ConsoleBindingOptions kOnEntryPoint{.active = &isActiveTemplateOf<CID_EntryPointTemplate>};
constexpr ConsoleBindingOptions kOnSpawnPoint{.active = &isActiveTemplateOf<CID_SpawnPointTemplate>};
// A bundle record command whose record index may be left out.
constexpr ConsoleBindingOptions kOnBundleIndexOptional{.minArgs = 1, .active = &isActiveTemplateOf<CID_BundleTemplate>};
// For commands whose only argument is the record index: with none given the call is still valid
// and the active record answers.
constexpr ConsoleBindingOptions kOnBundleNoIndex{.minArgs = 0, .active = &isActiveTemplateOf<CID_BundleTemplate>};

int recordIndex(int given, int position) { return bundleRecordIndex(given, position); }

// A property reading get<Name> and storing through set<Name> of the target.
#define KORRIN_PROPERTY(Type, command, target, Name, options) \
    ConsoleProperty<Type> s##Name##options(                   \
        list, command, [] { return Type(target().get##Name()); }, [](Type v) { target().set##Name(v); }, options)

// ---- Switches -----------------------------------------------------------------------------------

SetConsoleClassDefaults sGameDefaults("Game", c_endUserAccess);
// No class name is passed here; it comes from the defaults object defined just before, which makes
// this Game.EnableFreeCamera. Definition order therefore matters: a binding moved below another
// SetConsoleClassDefaults changes its class and its access level. Having no options, the command
// does not depend on an active template.
ConsoleProperty<bool> sEnableFreeCamera(list, "EnableFreeCamera", &FreeCamera::getEnableFreeCamera,
                                        &FreeCamera::setEnableFreeCamera);

SetConsoleClassDefaults sSoundDefaults("Sound", c_fullAccess);
// Both sound switches are static members of SimpleObject, so they hold for the whole program and
// not for one template.
ConsoleProperty<bool> sReloadSoundScript(list, "reloadSoundScript", &SimpleObject::getReloadSoundScript,
                                         &SimpleObject::setReloadSoundScript);
ConsoleProperty<bool> sDisableSoundScript(list, "disableSoundScript", &SimpleObject::getDisableSoundScript,
                                          &SimpleObject::setDisableSoundScript);

// ---- ObjectTemplate: networking, culling, geometry ---------------------------------------------

SetConsoleClassDefaults sObjectTemplateDefaults("ObjectTemplate", c_fullAccess);

// Registered twice: for every kind, and again (never reached, the first answers) for simple
// object kinds.
KORRIN_PROPERTY(Text, "networkableInfo", anyKind, NetworkableInfo, kOnAnyKind);
// The macro builds the variable name from the property and the options, here
// sCullRadiusScalekOnAnyKind, so one property can be registered under two option sets without a
// name clash. For the same reason the options argument must be a plain identifier and not an
// expression. The lambdas capture nothing, so the target has to be a function visible at namespace
// scope, such as anyKind.
KORRIN_PROPERTY(float, "cullRadiusScale", anyKind, CullRadiusScale, kOnAnyKind);
ConsoleProperty<Text> sNetworkableInfoOfSimpleKinds(
    list, "networkableInfo", [] { return simple().getNetworkableInfo(); },
    [](Text name) { simple().setNetworkableInfo(name); }, kOnSimple);

// The set form goes through the kind's own setGeometry.
KORRIN_PROPERTY(Text, "geometry", simple, Geometry, kOnSimple);
KORRIN_PROPERTY(Text, "mesh", simple, Mesh, kOnSimple);
// Carries the script-text option because the template writes this name into its script without
// quotes, where a text with a space would come back as two arguments.
KORRIN_PROPERTY(Text, "aiTemplate", simple, AITemplate, kOnSimpleScriptText);
KORRIN_PROPERTY(bool, "hasDynamicShadow", simple, HasDynamicShadow, kOnSimple);
KORRIN_PROPERTY(bool, "hasDecalEmitter", simple, HasDecalEmitter, kOnSimple);

// ---- Physics --------------------------------------------------------------------------------------

KORRIN_PROPERTY(bool, "hasMobilePhysics", simple, HasMobilePhysics, kOnSimple);
KORRIN_PROPERTY(bool, "hasCollisionPhysics", simple, HasCollisionPhysics, kOnSimple);
KORRIN_PROPERTY(bool, "hasPointPhysics", simple, HasPointPhysics, kOnSimple);
KORRIN_PROPERTY(bool, "hasResponsePhysics", simple, HasResponsePhysics, kOnSimple);
KORRIN_PROPERTY(bool, "isBundable", simple, IsBundable, kOnSimple);
// A method and not a property, so the name has no query form and the groups cannot be read back
// through it.
ConsoleMethod<void(U32)> sAddToCollisionGroup(
    list, "addToCollisionGroup", [](U32 bits) { simple().addToCollisionGroup(static_cast<uint32_t>(bits)); },
    kOnSimple);
KORRIN_PROPERTY(int, "physicsFrequency", simple, PhysicsFrequency, kOnSimple);
KORRIN_PROPERTY(float, "drag", simple, Drag, kOnSimple);
KORRIN_PROPERTY(Vec3, "dragOffset", simple, DragOffset, kOnSimple);
KORRIN_PROPERTY(float, "mass", simple, Mass, kOnSimple);
KORRIN_PROPERTY(Vec3, "centerOfMassOffset", simple, CenterOfMassOffset, kOnSimple);
KORRIN_PROPERTY(Vec3, "inertiaModifier", simple, InertiaModifier, kOnSimple);
// The low 8 bits are kept.
KORRIN_PROPERTY(int, "grip", simple, Grip, kOnSimple);

// ---- Armour and damage ---------------------------------------------------------------------------

KORRIN_PROPERTY(bool, "hasArmor", simple, HasArmor, kOnSimple);
KORRIN_PROPERTY(int, "material", simple, Material, kOnSimple);
// Rounded up to a whole number.
KORRIN_PROPERTY(float, "hitPoints", simple, HitPoints, kOnSimple);
KORRIN_PROPERTY(float, "maxHitPoints", simple, MaxHitPoints, kOnSimple);
KORRIN_PROPERTY(float, "damageMod", simple, DamageMod, kOnSimple);
KORRIN_PROPERTY(float, "speedMod", simple, SpeedMod, kOnSimple);
KORRIN_PROPERTY(float, "angleMod", simple, AngleMod, kOnSimple);
// All three arguments are required, in this order; the offset counts as one argument, not three.
ConsoleMethod<void(int, Text, Vec3)> sAddArmorEffect(
    list, "addArmorEffect", [](int level, Text name, Vec3 offset) { simple().addArmorEffect(level, name, offset); },
    kOnSimple);
KORRIN_PROPERTY(float, "criticalDamage", simple, CriticalDamage, kOnSimple);
KORRIN_PROPERTY(float, "hpLostWhileCriticalDamage", simple, HpLostWhileCriticalDamage, kOnSimple);
KORRIN_PROPERTY(float, "hpLostWhileUpSideDown", simple, HpLostWhileUpSideDown, kOnSimple);

// ---- Death and destruction -----------------------------------------------------------------------

KORRIN_PROPERTY(float, "timeToLiveAfterDeath", simple, TimeToLiveAfterDeath, kOnSimple);
// timeToStartFadeAfterDeath switches the fade on as a side effect, so a script that sets a start
// time but wants no fade must write this command after it with false.
KORRIN_PROPERTY(bool, "fadeAtTimeToLiveAfterDeath", simple, FadeAtTimeToLiveAfterDeath, kOnSimple);
// Also switches the fade on.
KORRIN_PROPERTY(float, "timeToStartFadeAfterDeath", simple, TimeToStartFadeAfterDeath, kOnSimple);
// On also lets the object be repaired.
KORRIN_PROPERTY(bool, "resetWhenRemoved", simple, ResetWhenRemoved, kOnSimple);
KORRIN_PROPERTY(float, "sinkInToLandAfterDeathSpeed", simple, SinkInToLandAfterDeathSpeed, kOnSimple);
KORRIN_PROPERTY(bool, "destroyed", simple, Destroyed, kOnSimple);
KORRIN_PROPERTY(bool, "noCollisionAsDestroyed", simple, NoCollisionAsDestroyed, kOnSimple);
KORRIN_PROPERTY(bool, "canBeRepairedAndDestroyed", simple, CanBeRepairedAndDestroyed, kOnSimple);
KORRIN_PROPERTY(bool, "stayAsDestroyed", simple, StayAsDestroyed, kOnSimple);

// ---- Water ----------------------------------------------------------------------------------------

KORRIN_PROPERTY(bool, "damageFromWater", simple, DamageFromWater, kOnSimple);
KORRIN_PROPERTY(float, "waterDamageDelay", simple, WaterDamageDelay, kOnSimple);
KORRIN_PROPERTY(float, "hpLostWhileDamageFromWater", simple, HpLostWhileDamageFromWater, kOnSimple);
KORRIN_PROPERTY(bool, "damageFromDeepWater", simple, DamageFromDeepWater, kOnSimple);
KORRIN_PROPERTY(float, "deepWaterDamageDelay", simple, DeepWaterDamageDelay, kOnSimple);
KORRIN_PROPERTY(float, "deepWaterLevel", simple, DeepWaterLevel, kOnSimple);
KORRIN_PROPERTY(float, "hpLostWhileDamageFromDeepWater", simple, HpLostWhileDamageFromDeepWater, kOnSimple);

// ---- Explosion ------------------------------------------------------------------------------------

KORRIN_PROPERTY(float, "explosionRadius", simple, ExplosionRadius, kOnSimple);
KORRIN_PROPERTY(float, "explosionDamage", simple, ExplosionDamage, kOnSimple);
KORRIN_PROPERTY(int, "explosionMaterial", simple, ExplosionMaterial, kOnSimple);
KORRIN_PROPERTY(float, "explosionForce", simple, ExplosionForce, kOnSimple);
KORRIN_PROPERTY(float, "explosionForceMod", simple, ExplosionForceMod, kOnSimple);
KORRIN_PROPERTY(float, "explosionForceMax", simple, ExplosionForceMax, kOnSimple);

// ---- Sound and portals ----------------------------------------------------------------------------

// The server loads no sound script.
ConsoleMethod<void(Text)> sLoadSoundScript(
    list, "loadSoundScript", [](Text name) { simple().loadSoundScript(name); }, kOnSimple);
KORRIN_PROPERTY(bool, "attachToListener", simple, AttachToListener, kOnSimple);
KORRIN_PROPERTY(bool, "isPortalPassing", simple, IsPortalPassing, kOnSimple);
KORRIN_PROPERTY(Vec3, "portalPassingPosition", simple, PortalPassingPosition, kOnSimple);

// ---- Bundle child records -------------------------------------------------------------------------

ConsoleMethod<Text()> sListTemplates(
    list, "listTemplates", [] { return bundle().listTemplates(); }, kOnBundle);
ConsoleMethod<void()> sClearTemplateList(
    list, "clearTemplateList", [] { bundle().clearTemplateList(); }, kOnBundle);
// The add, remove and read of a record go through the bundle face, so a kind that replaces them
// answers with its own.
ConsoleMethod<Text(int)> sGetTemplate(
    list, "getTemplate",
    [](int index) { return static_cast<IBundleTemplate&>(bundle()).getTemplate(recordIndex(index, 1)); },
    kOnBundleNoIndex);
// A member's name is written back as a word: like a record past the limit, one that could not
// read back adds nothing, and the record commands that follow change no other record.
ConsoleMethod<void(Text)> sAddTemplate(
    list, "addTemplate",
    [](Text name) {
        // Say a script adds record A, then a name the test refuses, then calls setPosition without
        // an index. Clearing the active record keeps that position from landing on A, whose index
        // recordIndex would otherwise still return.
        if (acceptsScriptWord("ObjectTemplate.addTemplate", name))
            static_cast<IBundleTemplate&>(bundle()).addTemplate(name);
        else
            BundleTemplate::clearActiveMember();
    },
    kOnBundle);
// The index is required and used as given, without recordIndex, so a removal never falls back on
// the active record.
ConsoleMethod<void(int)> sRemoveTemplate(
    list, "removeTemplate", [](int index) { static_cast<IBundleTemplate&>(bundle()).removeTemplate(index); },
    kOnBundle);
ConsoleMethod<void(int)> sSetActiveTemplate(
    list, "setActiveTemplate", [](int index) { bundle().setActiveTemplate(index); }, kOnBundle);
// The 2 passed to recordIndex is the place of the index parameter, counted from 1, and must follow
// any change in the parameters. "setRandomGeometries 3" acts on the active record,
// "setRandomGeometries 3 0" on record 0.
ConsoleMethod<void(int, int)> sSetRandomGeometries(
    list, "setRandomGeometries",
    [](int count, int index) { bundle().setRandomGeometries(count, recordIndex(index, 2)); }, kOnBundleIndexOptional);
// The vector counts as a single argument, which makes the index argument 2 and not argument 4.
ConsoleMethod<void(MathVec3, int)> sSetPosition(
    list, "setPosition", [](MathVec3 position, int index) { bundle().setPosition(position, recordIndex(index, 2)); },
    kOnBundleIndexOptional);
ConsoleMethod<void(MathVec3, int)> sSetRotation(
    list, "setRotation", [](MathVec3 angles, int index) { bundle().setRotation(angles, recordIndex(index, 2)); },
    kOnBundleIndexOptional);
// Here the index is the first and only parameter, hence the 1. Passing 2 would make a given index
// go unnoticed: one argument tests 1 >= 2, which is false, and the active record would answer
// instead.
ConsoleMethod<MathVec3(int)> sGetPosition(
    list, "getPosition", [](int index) { return MathVec3(bundle().getPosition(recordIndex(index, 1))); },
    kOnBundleNoIndex);
// Without an argument this reads the record that setRotation without an index would write.
ConsoleMethod<MathVec3(int)> sGetRotation(
    list, "getRotation", [](int index) { return MathVec3(bundle().getRotation(recordIndex(index, 1))); },
    kOnBundleNoIndex);
ConsoleMethod<void(bool)> sSetExplodePartAtDestroy(
    list, "setExplodePartAtDestroy", [](bool on) { bundle().setExplodePartAtDestroy(on); }, kOnBundle);

// ---- Rotational bundles ---------------------------------------------------------------------------

KORRIN_PROPERTY(MathVec3, "minRotation", rotational, MinRotation, kOnRotational);
KORRIN_PROPERTY(MathVec3, "maxRotation", rotational, MaxRotation, kOnRotational);
KORRIN_PROPERTY(MathVec3, "PivotPosition", rotational, PivotPosition, kOnRotational);
KORRIN_PROPERTY(MathVec3, "maxSpeed", rotational, MaxSpeed, kOnRotational);
KORRIN_PROPERTY(MathVec3, "acceleration", rotational, Acceleration, kOnRotational);
// The macro pastes the accessor names from its Name argument, so the spelling there has to match
// the template's getContinousRotationSpeed and setContinousRotationSpeed. The command string is
// independent of it and is what scripts write, so renaming one does not rename the other.
KORRIN_PROPERTY(MathVec3, "continousRotationSpeed", rotational, ContinousRotationSpeed, kOnRotational);
KORRIN_PROPERTY(int, "inputToYaw", rotational, InputToYaw, kOnRotational);
KORRIN_PROPERTY(int, "inputToPitch", rotational, InputToPitch, kOnRotational);
KORRIN_PROPERTY(int, "inputToRoll", rotational, InputToRoll, kOnRotational);
KORRIN_PROPERTY(bool, "automaticReset", rotational, AutomaticReset, kOnRotational);
KORRIN_PROPERTY(bool, "rememberExcessInput", rotational, RememberExcessInput, kOnRotational);
// 0 or below changes nothing.
KORRIN_PROPERTY(float, "lesserYawAtSpeed", rotational, LesserYawAtSpeed, kOnRotational);
KORRIN_PROPERTY(bool, "automaticYawStabilization", rotational, AutomaticYawStabilization, kOnRotational);
KORRIN_PROPERTY(bool, "automaticPitchStabilization", rotational, AutomaticPitchStabilization, kOnRotational);

// ---- Cameras --------------------------------------------------------------------------------------

ConsoleMethod<void(bool)> sSetHasTarget(
    list, "setHasTarget", [](bool on) { camera().setHasTarget(on); }, kOnCamera);
KORRIN_PROPERTY(int, "pcoId", camera, PcoId, kOnCamera);
KORRIN_PROPERTY(int, "cameraId", camera, CameraId, kOnCamera);
// Six separate CVM switches start here. The bindings do not make them exclusive: turning one on
// sends nothing to the other five.
KORRIN_PROPERTY(bool, "CVMInside", camera, CVMInside, kOnCamera);
KORRIN_PROPERTY(bool, "CVMChase", camera, CVMChase, kOnCamera);
KORRIN_PROPERTY(bool, "CVMFrontChase", camera, CVMFrontChase, kOnCamera);
KORRIN_PROPERTY(bool, "CVMFlyBy", camera, CVMFlyBy, kOnCamera);
KORRIN_PROPERTY(bool, "CVMTrace", camera, CVMTrace, kOnCamera);
KORRIN_PROPERTY(bool, "CVMExternTrace", camera, CVMExternTrace, kOnCamera);
KORRIN_PROPERTY(bool, "toggleMouseLook", camera, ToggleMouseLook, kOnCamera);
KORRIN_PROPERTY(Vec3, "outsideHudOffset", camera, OutsideHudOffset, kOnCamera);

// ---- Entry and spawn points -----------------------------------------------------------------------

ConsoleMethod<void(float)> sSetEntryRadius(
    list, "setEntryRadius", [](float radius) { entryPoint().setEntryRadius(radius); }, kOnEntryPoint);

// This and the next three commands are the ones SpawnPointTemplate::makeScript writes, so a name
// changed here must change there too, or written scripts no longer load the setting. A new value
// reaches only spawn points created afterwards, as the SpawnPoint constructor copies it.
ConsoleMethod<void(MathVec3)> sSetSpawnRotation(
    list, "setSpawnRotation", [](MathVec3 rotation) { spawnPoint().setSpawnRotation(rotation); }, kOnSpawnPoint);
// makeScript prints the offset through ConsoleType<Vec3> while it is read here as MathPos3, so
// those two text forms have to stay compatible.
ConsoleMethod<void(MathPos3)> sSetSpawnPositionOffset(
    list, "setSpawnPositionOffset", [](MathPos3 offset) { spawnPoint().setSpawnPositionOffset(offset); },
    kOnSpawnPoint);
// Counted in the unit of the time passed to SpawnPoint::spawn. At the default of 0 a point turns
// no object away on account of time, as long as the time does not run backwards.
ConsoleMethod<void(float)> sSetSpawnPreventionDelay(
    list, "setSpawnPreventionDelay", [](float seconds) { spawnPoint().setSpawnPreventionDelay(seconds); },
    kOnSpawnPoint);
// Taken as unsigned because the template stores and prints the id as uint32_t: 3000000000, for
// example, is a possible id but exceeds the 2147483647 a 32-bit int can hold.
ConsoleMethod<void(UnsignedInt)> sSetSpawnId(
    list, "setSpawnId", [](UnsignedInt id) { spawnPoint().setSpawnId(static_cast<uint32_t>(id)); }, kOnSpawnPoint);

// ---- A record's input id --------------------------------------------------------------------------

// Bundle scripts write "ObjectTemplate.setInputId" with each record that has its own input id; this
// reads it back.
ConsoleMethod<void(int, int)> sSetInputId(
    list, "setInputId", [](int inputId, int index) { bundle().setInputId(inputId, recordIndex(index, 2)); },
    kOnBundleIndexOptional);

#undef KORRIN_PROPERTY

}  // namespace

}  // namespace vosk::zarn::world
