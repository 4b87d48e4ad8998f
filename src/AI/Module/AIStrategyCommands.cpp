// The script commands of the strategic AI's vocabulary ("aiStrategy"). The strategy manager's own
// commands act while it exists; the others edit its active strategy or condition and act only
// while there is one. The commands that take one of the strategic AI's enumerations follow with
// those enumerations' words.
#include "AI/Module/AIConsole.h"
#include "AI/Module/AIConsoleTypes.h"
#include "AI/Module/AIModule.h"
#include "AI/Module/StrategyManager.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategic/StrategyCondition.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleNoValue.h"

namespace vosk::qv::ai {

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;
using Node = TemperatureTreeNode;
using ObjectType = AIStrategicObject::StrategicObjectType;
using Status = StatusMap::Status;
using CompareType = StrategyCondition::CompareType;
using Compare = StrategyCondition::Compare;
using Side = StrategyCondition::ConditionSide;
using Conditional = StrategyCondition::Conditional;
using Strength = StrategyCondition::ConditionStrength;

// Dereferences the instance without testing it, so a command body may call this only when its
// binding's predicate has already found a manager. Each call asks getInstance() again, so no
// pointer is kept from one command to the next.
StrategyManager& strategies() { return *StrategyManager::getInstance(); }
// The whole test behind kManager, and the first half of the two predicates below, where it guards
// their use of strategies().
bool hasStrategyManager() { return StrategyManager::getInstance() != nullptr; }
// The order of the && matters: strategies() dereferences the manager, so the null test has to come
// first. With no manager the answer is false and getActiveStrategy() is not called.
bool hasActiveStrategy() { return hasStrategyManager() && strategies().getActiveStrategy() != nullptr; }
bool hasActiveCondition() { return hasStrategyManager() && strategies().getActiveCondition() != nullptr; }
// Follows two pointers, the manager and then its active strategy. hasActiveStrategy() tests both,
// so call this only from commands bound with that predicate.
Strategy& activeStrategy() { return *strategies().getActiveStrategy(); }
// Needs hasActiveCondition() to hold. An active strategy says nothing about an active condition,
// so kStrategy is not enough for a command that calls this.
StrategyCondition& activeCondition() { return *strategies().getActiveCondition(); }

// Namespace-scope objects of one source file are initialised in the order of their definitions, so
// this one is constructed before the "aiStrategy" commands below. Keep it ahead of them.
zarn::SetConsoleClassDefaults sStrategyDefaults("aiStrategy", zarn::c_fullAccess);
// The options hold the predicate's address, not its result. The bindings are constructed at
// program start, so a result taken there could not follow a manager that is created or destroyed
// later.
constexpr zarn::ConsoleBindingOptions kManager{.active = &hasStrategyManager};
constexpr zarn::ConsoleBindingOptions kStrategy{.active = &hasActiveStrategy};
constexpr zarn::ConsoleBindingOptions kCondition{.active = &hasActiveCondition};

// The commands that create, select or list strategies go to the manager and need no active
// strategy. Bound with kStrategy, this one could not make the first strategy of a level.
ConsoleMethod<void(const std::string&)> sCreateStrategy(
    aiStrategyCommands(), "createStrategy", [](const std::string& name) { strategies().createStrategy(name); },
    kManager);
// Decides which strategy the kStrategy commands edit. A script therefore selects first and sets
// values afterwards.
ConsoleMethod<void(const std::string&)> sSetActiveStrategy(
    aiStrategyCommands(), "setActiveStrategy", [](const std::string& name) { strategies().setActiveStrategy(name); },
    kManager);
ConsoleMethod<std::string()> sGetActiveStrategyName(
    aiStrategyCommands(), "getActiveStrategyName", [] { return strategies().getActiveStrategyName(); }, kManager);
// A property pairs a getter and a setter under one script name and one predicate. Both bodies look
// up the active strategy when they run, so after setActiveStrategy the same name reads and writes
// another strategy.
ConsoleProperty<float> sAggression(
    aiStrategyCommands(), "aggression", [] { return activeStrategy().getAggression(); },
    [](float value) { activeStrategy().setAggression(value); }, kStrategy);
ConsoleProperty<float> sTimeLimit(
    aiStrategyCommands(), "timeLimit", [] { return activeStrategy().getTimeLimit(); },
    [](float seconds) { activeStrategy().setTimeLimit(seconds); }, kStrategy);
// The weight is exposed as a separate get and set command, not as a property like timeLimit, so
// scripts use two names for it.
ConsoleMethod<float()> sGetPrerequisiteWeight(
    aiStrategyCommands(), "getPrerequisiteWeight", [] { return activeStrategy().getPrerequisiteWeight(); }, kStrategy);
ConsoleMethod<void(float)> sSetPrerequisiteWeight(
    aiStrategyCommands(), "setPrerequisiteWeight", [](float weight) { activeStrategy().setPrerequisiteWeight(weight); },
    kStrategy);
ConsoleMethod<std::string()> sListStrategies(
    aiStrategyCommands(), "listStrategies", [] { return strategies().listStrategies(); }, kManager);
// Registered with a float result that they never give: they answer the empty text.
ConsoleMethod<zarn::NoValue<float>(Node, float)> sSetTreeModifier(
    aiStrategyCommands(), "setTreeModifier",
    [](Node node, float modifier) {
        // The modifier belongs to one node of the active strategy's tree. The lambda must return
        // NoValue<float>, since that is the result type in the binding's signature.
        activeStrategy().setTreeModifier(node, modifier);
        return zarn::NoValue<float>{};
    },
    kStrategy);
ConsoleMethod<float(Node)> sGetTreeModifier(
    aiStrategyCommands(), "getTreeModifier", [](Node node) { return activeStrategy().getTreeModifier(node); },
    kStrategy);
ConsoleMethod<zarn::NoValue<float>(Node, CombatStrengthType, float)> sSetTreeModifierCombatStrength(
    aiStrategyCommands(), "setTreeModifierCombatStrength",
    [](Node node, CombatStrengthType type, float modifier) {
        // Keyed by node and combat strength type together, unlike setTreeModifier, which takes the
        // node alone. The getter below needs the same pair to read the value back.
        activeStrategy().setTreeModifierCombatStrength(node, type, modifier);
        return zarn::NoValue<float>{};
    },
    kStrategy);
ConsoleMethod<float(Node, CombatStrengthType)> sGetTreeModifierCombatStrength(
    aiStrategyCommands(), "getTreeModifierCombatStrength",
    [](Node node, CombatStrengthType type) { return activeStrategy().getTreeModifierCombatStrength(node, type); },
    kStrategy);
// The script sees an int while the strategy takes an unsigned count, hence a cast in each
// direction. For example, 3 goes in as 3u and is read back as 3.
ConsoleProperty<int> sNumberOfAttacks(
    aiStrategyCommands(), "numberOfAttacks", [] { return int(activeStrategy().getNumberOfAttacks()); },
    [](int n) { activeStrategy().setNumberOfAttacks(unsigned(n)); }, kStrategy);
ConsoleProperty<int> sNumberOfDefences(
    aiStrategyCommands(), "numberOfDefences", [] { return int(activeStrategy().getNumberOfDefences()); },
    [](int n) { activeStrategy().setNumberOfDefences(unsigned(n)); }, kStrategy);
// Goes through the manager, which is handed the prerequisite's name. Since kManager tests only for
// the manager, this also runs while no strategy is active.
ConsoleMethod<void(const std::string&)> sSetPrerequisite(
    aiStrategyCommands(), "setPrerequisite", [](const std::string& name) { strategies().setPrerequisite(name); },
    kManager);
// The manager's bool is passed on as the command's answer, so a script can see the outcome. The
// same holds for the prohibited counterpart below.
ConsoleMethod<bool(const std::string&)> sAddRequiredPrecedingStrategy(
    aiStrategyCommands(), "addRequiredPrecedingStrategy",
    [](const std::string& name) { return strategies().addRequiredPrecedingStrategy(name); }, kManager);
ConsoleMethod<bool(const std::string&)> sAddProhibitedPrecedingStrategy(
    aiStrategyCommands(), "addProhibitedPrecedingStrategy",
    [](const std::string& name) { return strategies().addProhibitedPrecedingStrategy(name); }, kManager);
// Without the status for the type as a whole: every status is set, the mean of them read.
ConsoleMethod<void(ObjectType, float, Status)> sSetStrategicObjectsModifier(
    aiStrategyCommands(), "setStrategicObjectsModifier",
    [](ObjectType type, float modifier, Status status) {
        // The lambda has a status parameter even when the script wrote none, so the argument count
        // is what tells the two forms apart. A type and 0.5 make 2 arguments, 2 < 3, and the
        // overload without a status runs; a third argument selects the single status. The minArgs
        // of 2 below lets the short form through.
        if (zarn::ConsoleBindingBase::callArgCount() < 3)
            activeStrategy().setStrategicObjectsModifier(type, modifier);
        else
            activeStrategy().setStrategicObjectsModifier(type, modifier, status);
    },
    {.minArgs = 2, .active = &hasActiveStrategy});
ConsoleMethod<float(ObjectType, Status)> sGetStrategicObjectsModifier(
    aiStrategyCommands(), "getStrategicObjectsModifier",
    [](ObjectType type, Status status) {
        // The same choice with one argument fewer, as there is no modifier: a type alone counts 1,
        // and 1 < 2 takes the overload for the type as a whole.
        if (zarn::ConsoleBindingBase::callArgCount() < 2) return activeStrategy().getStrategicObjectsModifier(type);
        return activeStrategy().getStrategicObjectsModifier(type, status);
    },
    {.minArgs = 1, .active = &hasActiveStrategy});
ConsoleMethod<void()> sClearAllStrategicObjectsModifiers(
    aiStrategyCommands(), "clearAllStrategicObjectsModifiers",
    [] { activeStrategy().clearAllStrategicObjectsModifiers(); }, kStrategy);
// Takes the object by name and goes through the manager, whereas the modifiers above are set by
// object type directly on the active strategy.
ConsoleMethod<bool(const std::string&, float)> sAddSpecificObjectModifier(
    aiStrategyCommands(), "addSpecificObjectModifier",
    [](const std::string& object, float modifier) { return strategies().addSpecificObjectModifier(object, modifier); },
    kManager);
ConsoleMethod<void()> sCompleteStrategies(
    aiStrategyCommands(), "completeStrategies", [] { strategies().completeStrategies(); }, kManager);

// Prerequisites have their own create, select, name and list commands, parallel to those of
// strategies. All four need the manager only.
ConsoleMethod<void(const std::string&)> sCreatePrerequisite(
    aiStrategyCommands(), "createPrerequisite", [](const std::string& name) { strategies().createPrerequisite(name); },
    kManager);
ConsoleMethod<void(const std::string&)> sSetActivePrerequisite(
    aiStrategyCommands(), "setActivePrerequisite",
    [](const std::string& name) { strategies().setActivePrerequisite(name); }, kManager);
ConsoleMethod<std::string()> sGetActivePrerequisiteName(
    aiStrategyCommands(), "getActivePrerequisiteName", [] { return strategies().getActivePrerequisiteName(); },
    kManager);
ConsoleMethod<std::string()> sListPrerequisites(
    aiStrategyCommands(), "listPrerequisites", [] { return strategies().listPrerequisites(); }, kManager);
// Without the weight the condition weighs 1.0.
ConsoleMethod<void(const std::string&, float)> sAddCondition(aiStrategyCommands(), "addCondition",
                                                             [](const std::string& name, float weight) {
                                                                 // With the name alone the count is 1, so the
                                                                 // overload without a weight is called and the
                                                                 // lambda's weight parameter is not used. With two
                                                                 // arguments the script's weight is passed on, even
                                                                 // when it is 0.
                                                                 if (zarn::ConsoleBindingBase::callArgCount() < 2)
                                                                     strategies().addCondition(name);
                                                                 else
                                                                     strategies().addCondition(name, weight);
                                                             },
                                                             {.minArgs = 1, .active = &hasStrategyManager});
// Decides which condition the kCondition commands further down edit, namely strength, abort flag
// and target value.
ConsoleMethod<void(const std::string&)> sSetActiveCondition(
    aiStrategyCommands(), "setActiveCondition", [](const std::string& name) { strategies().setActiveCondition(name); },
    kManager);
ConsoleMethod<std::string()> sGetActiveConditionName(
    aiStrategyCommands(), "getActiveConditionName", [] { return strategies().getActiveConditionName(); }, kManager);
ConsoleMethod<std::string()> sListConditions(
    aiStrategyCommands(), "listConditions", [] { return strategies().listConditions(); }, kManager);
// The create commands for conditions pass their arguments to the manager in the order the script
// gives them and answer its bool. This form ends with a number as the value, where the next two
// have none.
ConsoleMethod<bool(const std::string&, CompareType, Compare, Side, Conditional, float)> sCreateConstantCondition(
    aiStrategyCommands(), "createConstantCondition",
    [](const std::string& name, CompareType compareType, Compare compare, Side side, Conditional conditional,
       float value) {
        return strategies().createConstantCondition(name, compareType, compare, side, conditional, value);
    },
    kManager);
ConsoleMethod<bool(const std::string&, CompareType, Compare, Side, Conditional)> sCreateHomogenousCondition(
    aiStrategyCommands(), "createHomogenousCondition",
    [](const std::string& name, CompareType compareType, Compare compare, Side side, Conditional conditional) {
        return strategies().createHomogenousCondition(name, compareType, compare, side, conditional);
    },
    kManager);
// Takes two conditionals of the same type, so the compiler cannot catch a swap. Keep the order in
// the signature, the lambda and the call alike.
ConsoleMethod<bool(const std::string&, CompareType, Compare, Side, Conditional, Conditional)>
    sCreateHeterogeneousCondition(
        aiStrategyCommands(), "createHeterogeneousCondition",
        [](const std::string& name, CompareType compareType, Compare compare, Side side, Conditional conditional,
           Conditional conditional2) {
            return strategies().createHeterogeneousCondition(name, compareType, compare, side, conditional,
                                                             conditional2);
        },
        kManager);
// Names an area and a status instead of a comparison, so none of the compare, side or conditional
// words apply here.
ConsoleMethod<bool(const std::string&, const std::string&, Status)> sCreateAreaCondition(
    aiStrategyCommands(), "createAreaCondition",
    [](const std::string& name, const std::string& area, Status status) {
        return strategies().createAreaCondition(name, area, status);
    },
    kManager);
// Acts on the active condition itself, so the binding uses kCondition; under kManager alone
// activeCondition() could dereference null.
ConsoleMethod<void(Strength)> sSetConditionStrength(
    aiStrategyCommands(), "setConditionStrength",
    [](Strength strength) { activeCondition().setConditionStrength(strength); }, kCondition);
ConsoleMethod<Strength()> sGetConditionStrength(
    aiStrategyCommands(), "getConditionStrength", [] { return activeCondition().getConditionStrength(); }, kCondition);
ConsoleMethod<void(bool)> sSetIsAbortCondition(
    aiStrategyCommands(), "setIsAbortCondition", [](bool on) { activeCondition().setIsAbortCondition(on); },
    kCondition);
ConsoleMethod<bool()> sIsAbortCondition(
    aiStrategyCommands(), "isAbortCondition", [] { return activeCondition().isAbortCondition(); }, kCondition);
ConsoleMethod<void()> sCompleteConditions(
    aiStrategyCommands(), "completeConditions", [] { strategies().completeConditions(); }, kManager);
ConsoleProperty<float> sTargetValue(
    aiStrategyCommands(), "targetValue", [] { return activeCondition().getTargetValue(); },
    [](float value) { activeCondition().setTargetValue(value); }, kCondition);
// The side is a plain int, not one of the enumerations, and is passed to the manager as given. The
// manager's text becomes the answer.
ConsoleMethod<std::string(const std::string&, int)> sForceStrategy(
    aiStrategyCommands(), "forceStrategy",
    [](const std::string& name, int side) { return strategies().forceStrategy(name, side); }, kManager);
ConsoleProperty<bool> sEnableDebug(
    aiStrategyCommands(), "enableDebug", [] { return strategies().getEnableDebug(); },
    [](bool on) { strategies().setEnableDebug(on); }, kManager);
// Both sides' strategic maps, through the console: it warns when the AI or a side is missing.
bool strategyConsoleExists() { return AIConsole::m_instance != nullptr; }
// Uses AIConsole's instance instead of the strategy manager, so it needs its own predicate. With
// kManager the lambdas could run while m_instance is null.
ConsoleProperty<float> sThresholdSpeed(
    aiStrategyCommands(), "thresholdSpeed", [] { return AIConsole::m_instance->getFastThreshold(); },
    [](float value) { AIConsole::m_instance->setFastThreshold(value); }, {.active = &strategyConsoleExists});

}  // namespace

}  // namespace vosk::qv::ai
