// The soldier's commands, in their registration order: the six on the active object while it is a
// soldier, then the 32 on the active template while it is a soldier template.
#include <string>

#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

// Both lists are defined ahead of the bindings that take them as first argument. Namespace-scope
// objects in one source file are initialised from top to bottom, so a binding placed above its
// list could be handed one whose constructor has not run yet.
GameBindingList soldierObjectCommands;
GameBindingList soldierTemplateCommands;

namespace {

// The same template class id is passed for the active object and for the active template, so a
// change here moves both halves of the commands at once.
constexpr uint32_t kSoldierClass = CID_QVSoldierTemplate;

// ---- Object ----

QVSoldier* activeSoldier() { return activeObjectOf<QVSoldier, kSoldierClass>(); }
constexpr const ConsoleBindingOptions& kOnSoldier = kOnObjectOf<kSoldierClass>;

// Static initialisation follows the order in the source, so this stands before the object bindings
// and the "ObjectTemplate" defaults stand after them. A binding moved across either line would be
// constructed under the other defaults.
SetConsoleClassDefaults sSoldierObjectDefaults("Object", c_fullAccess);
// The lambda looks the soldier up when the command runs, not when it is registered: at static
// initialisation there is no active object yet. If the lookup gives null, the command does
// nothing. The other object commands follow the same pattern.
ConsoleMethod<void(float)> sSoldierHandleDamage(
    soldierObjectCommands, "handleDamage",
    [](float amount) {
        if (QVSoldier* s = activeSoldier()) s->handleDamage(amount);
    },
    kOnSoldier);
ConsoleMethod<void(bool)> sSoldierSetFirstPerson(
    soldierObjectCommands, "setFirstPerson",
    [](bool on) {
        if (QVSoldier* s = activeSoldier()) s->setFirstPerson(on);
    },
    kOnSoldier);
ConsoleMethod<void(std::string, int)> sSoldierAddItem(
    soldierObjectCommands, "addItem",
    [](std::string templateName, int slot) {
        if (QVSoldier* s = activeSoldier()) s->addItem(templateName, slot);
    },
    kOnSoldier);
ConsoleMethod<void(std::string)> sSoldierAddKitByName(
    soldierObjectCommands, "addKitByName",
    [](std::string templateName) {
        if (QVSoldier* s = activeSoldier()) s->addKitByName(templateName);
    },
    kOnSoldier);
// The third argument is fixed to true here, so a script cannot choose it. The part number goes on
// as typed, without a range check at this level.
ConsoleMethod<void(int, std::string)> sSoldierSetAnimationState(
    soldierObjectCommands, "setAnimationState",
    [](int part, std::string state) {
        if (QVSoldier* s = activeSoldier()) s->setAnimationState(part, state, true);
    },
    kOnSoldier);
ConsoleMethod<void()> sSoldierShowAnimationStateInfo(
    soldierObjectCommands, "showAnimationStateInfo",
    [] {
        if (QVSoldier* s = activeSoldier()) s->showAnimationStateInfo();
    },
    kOnSoldier);

// ---- ObjectTemplate ----

using Soldier = QVSoldierTemplate;
constexpr const ConsoleBindingOptions& kOnSoldierTemplate = kOnTemplateOf<kSoldierClass>;
// For the hand-written bindings and the two-float macro. The lookup is repeated on each call, so a
// command acts on the template active at that moment, and callers must test the result for null.
Soldier* activeSoldierTemplate() { return activeTemplateOf<Soldier, kSoldierClass>(); }

// A setting queried with no argument and set with one.
#define KORRIN_SOLDIER_PROPERTY(Type, command, Get, Set)                                                      \
    ConsoleProperty<Type> sSoldier_##command(                                                                 \
        soldierTemplateCommands, #command, &getOfActiveTemplate<Soldier, kSoldierClass, Type, &Soldier::Get>, \
        &setOnActiveTemplate<Soldier, kSoldierClass, Type, &Soldier::Set>, kOnSoldierTemplate)
// A one-argument setting without a query form.
#define KORRIN_SOLDIER_SETTER(Type, command, Set)                                                                   \
    ConsoleMethod<void(Type)> sSoldier_##command(soldierTemplateCommands, #command,                                 \
                                                 &setOnActiveTemplate<Soldier, kSoldierClass, Type, &Soldier::Set>, \
                                                 kOnSoldierTemplate)
// A setting of two floats without a query form.
#define KORRIN_SOLDIER_PAIR(command, Set)                                    \
    ConsoleMethod<void(float, float)> sSoldier_##command(                    \
        soldierTemplateCommands, #command,                                   \
        [](float first, float second) {                                      \
            if (Soldier* t = activeSoldierTemplate()) t->Set(first, second); \
        },                                                                   \
        kOnSoldierTemplate)

SetConsoleClassDefaults sSoldierTemplateDefaults("ObjectTemplate", c_fullAccess);

// The macro's second argument gives both the command text and the variable name, the last one the
// method: this line makes sSoldier_createSkeleton, the command "createSkeleton" and a call of
// Soldier::createSkeleton. Renaming the second argument therefore changes what scripts must write.
KORRIN_SOLDIER_SETTER(std::string, createSkeleton, createSkeleton);
// Written out because the macros cover only one argument or two floats. The lambda's parameter
// order is the order in which a script gives the values.
ConsoleMethod<void(std::string, int)> sSoldier_bindToSkeletonPart(
    soldierTemplateCommands, "bindToSkeletonPart",
    [](std::string bone, int boneCount) {
        if (Soldier* t = activeSoldierTemplate()) t->bindToSkeletonPart(bone, boneCount);
    },
    kOnSoldierTemplate);
ConsoleMethod<void(int, Vec3)> sSoldier_setPoseCameraPos(
    soldierTemplateCommands, "setPoseCameraPos",
    [](int pose, Vec3 position) {
        if (Soldier* t = activeSoldierTemplate()) t->setPoseCameraPos(pose, position);
    },
    kOnSoldierTemplate);
ConsoleMethod<void(std::string, float, float, int)> sSoldier_setSkeletonCollisionBone(
    soldierTemplateCommands, "setSkeletonCollisionBone",
    [](std::string bone, float radius, float extension, int partNumber) {
        if (Soldier* t = activeSoldierTemplate()) t->setSkeletonCollisionBone(bone, radius, extension, partNumber);
    },
    kOnSoldierTemplate);
// Passed as an int, not a bool, so numbers other than 0 and 1 reach the template unchanged.
KORRIN_SOLDIER_SETTER(int, setIsFirstPersonPart, setIsFirstPersonPart);
KORRIN_SOLDIER_SETTER(float, setLodDistance, setLodDistance);
KORRIN_SOLDIER_SETTER(float, setLodValue, setLodValue);
// The object command of the same name is a separate binding in the other list, with a third
// argument for its method. The underscore in the variable name keeps the two definitions from
// colliding.
ConsoleMethod<void(int, std::string)> sSoldier_setAnimationState(
    soldierTemplateCommands, "setAnimationState",
    [](int index, std::string state) {
        if (Soldier* t = activeSoldierTemplate()) t->setAnimationState(index, state);
    },
    kOnSoldierTemplate);
KORRIN_SOLDIER_PAIR(setTurnLeftRightAngle, setTurnLeftRightAngle);
KORRIN_SOLDIER_PAIR(setPointUpDownAngle, setPointUpDownAngle);
KORRIN_SOLDIER_PAIR(setLiePointUpDownAngle, setLiePointUpDownAngle);
KORRIN_SOLDIER_SETTER(float, setCharacterHeight, setCharacterHeight);
// A property names a getter and a setter, and both must fit the one Type given first, here
// MathVec3, because that type is used to instantiate both access helpers.
KORRIN_SOLDIER_PROPERTY(MathVec3, center1pHands, getCenter1pHands, setCenter1pHands);
KORRIN_SOLDIER_SETTER(float, set1pFov, set1pFov);
KORRIN_SOLDIER_SETTER(float, setParachuteDrag, setParachuteDrag);
KORRIN_SOLDIER_SETTER(float, setParachuteSpeed, setParachuteSpeed);
KORRIN_SOLDIER_PROPERTY(float, healFactor, getHealFactor, setHealFactor);
KORRIN_SOLDIER_PROPERTY(float, selfHealFactor, getSelfHealFactor, setSelfHealFactor);
KORRIN_SOLDIER_PROPERTY(float, repairFactor, getRepairFactor, setRepairFactor);
KORRIN_SOLDIER_PROPERTY(float, repairDistance, getRepairDistance, setRepairDistance);
KORRIN_SOLDIER_PROPERTY(float, disarmMinesDistance, getDisarmMinesDistance, setDisarmMinesDistance);
KORRIN_SOLDIER_PROPERTY(float, healDistance, getHealDistance, setHealDistance);
// The number stored in the template only: the template manager's index by number stays.
ConsoleProperty<int> sSoldier_id(
    soldierTemplateCommands, "id",
    [] {
        // Written out for the conversion between the unsigned id and the console's int. The answer
        // 0 can mean an id of 0 or that no soldier template was found.
        Soldier* t = activeSoldierTemplate();
        return t != nullptr ? static_cast<int>(t->getId()) : 0;
    },
    [](int id) {
        // A negative number wraps when made unsigned: -1 is passed on as 4294967295, and the query
        // form's cast turns that back into -1.
        if (Soldier* t = activeSoldierTemplate()) t->setId(static_cast<uint32_t>(id));
    },
    kOnSoldierTemplate);
KORRIN_SOLDIER_PROPERTY(std::string, soldierStandingIcon, getSoldierStandingIcon, setSoldierStandingIcon);
KORRIN_SOLDIER_PROPERTY(std::string, soldierCrouchIcon, getSoldierCrouchIcon, setSoldierCrouchIcon);
KORRIN_SOLDIER_PROPERTY(std::string, soldierProneIcon, getSoldierProneIcon, setSoldierProneIcon);
KORRIN_SOLDIER_PROPERTY(std::string, controlPointIcon, getControlPointIcon, setControlPointIcon);
KORRIN_SOLDIER_PROPERTY(std::string, minimapIcon, getMinimapIcon, setMinimapIcon);
KORRIN_SOLDIER_PROPERTY(std::string, ticketIcon, getTicketIcon, setTicketIcon);
KORRIN_SOLDIER_PROPERTY(std::string, teamFlagIcon, getTeamFlagIcon, setTeamFlagIcon);
KORRIN_SOLDIER_PROPERTY(std::string, radioLanguage, getRadioLanguage, setRadioLanguage);
KORRIN_SOLDIER_PROPERTY(float, slowDownMod, getSlowDownMod, setSlowDownMod);

#undef KORRIN_SOLDIER_PROPERTY
#undef KORRIN_SOLDIER_SETTER
#undef KORRIN_SOLDIER_PAIR

}  // namespace

}  // namespace vosk::zarn::world
