// The script commands of the bot-script vocabulary ("aiScript"): enableScripts makes the script
// manager; every other command but setInformationGridDimension needs it, and the commands that edit
// the open statement act only while one of their kind is open. Most answer the manager's report.
#include <sstream>

#include "AI/IAISettingsModifier.h"
#include "AI/Module/AIConsoleTypes.h"
#include "AI/Module/AIModule.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIScripting/Script/ModuleScriptTools.h"
#include "AIScripting/Script/ScriptCommands.h"
#include "AIScripting/Script/ScriptFlows.h"
#include "AIScripting/Script/ScriptTypeText.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleStrictTypes.h"

namespace vosk::qv::ai {

namespace {
// A namespace of its own: the unity batch holds the other vocabularies' helpers too.
namespace script_vocabulary {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;
using Tools = ModuleScriptTools;

// Dereferences without a null test, so the rows that call it need a predicate that implies a
// manager. kService tests the manager itself; kCall and kScript test a manager pointer that is
// null unless a call flow or a script is active.
AIScriptManager& scripts() { return *Tools::getManager(); }

bool hasScriptManager() { return Tools::getManager() != nullptr; }
bool hasActiveScript() { return Tools::getManagerIfScriptActive() != nullptr; }
bool hasOpenStatement() { return Tools::getActiveStatement() != nullptr; }
bool hasOpenCommand() { return activeScriptCommand() != nullptr; }
bool hasOpenCall() { return Tools::getManagerIfFlowActive(SFTCall) != nullptr; }
// Asks the same lookup that openFlow dereferences, so a row that passes this predicate has a flow
// to work on. The same pairing holds for the when and while predicates.
bool hasOpenIf() { return getScriptFlowPointer<SFIf>(SFTIf) != nullptr; }
bool hasOpenWhen() { return getScriptFlowPointer<SFWhen>(SFTWhen) != nullptr; }
bool hasOpenWhile() { return getScriptFlowPointer<SFWhile>(SFTWhile) != nullptr; }
// Tests the move command separately from hasOpenCommand, because addWaypoint and setMinDistance
// are called on what activeMoveCommand returns and setWeight on what activeScriptCommand returns.
bool hasOpenMove() { return activeMoveCommand() != nullptr; }
bool hasSettings() { return IAISettingsModifier::instance != nullptr; }

// Valid just under the predicate for the same flow type. The class and the type are separate
// template arguments and must be given as a matching pair, SFIf with SFTIf for example, since the
// lookup by type is what yields the pointer.
template <class Flow, ScriptFlowType Type>
Flow& openFlow() {
    return *getScriptFlowPointer<Flow>(Type);
}

// Namespace-scope objects in one source file are built from top to bottom, so this stands before
// the rows. The options below give no object name of their own, unlike those of the path-finding
// commands.
zarn::SetConsoleClassDefaults sScriptDefaults("aiScript", zarn::c_fullAccess);
// One set of options for each state a command can depend on. They hold the predicate's address, so
// the state is looked up while the program runs, and opening or closing a statement changes which
// rows are active without any new registration.
constexpr zarn::ConsoleBindingOptions kService{.active = &hasScriptManager};
constexpr zarn::ConsoleBindingOptions kScript{.active = &hasActiveScript};
constexpr zarn::ConsoleBindingOptions kStatement{.active = &hasOpenStatement};
constexpr zarn::ConsoleBindingOptions kCommand{.active = &hasOpenCommand};
constexpr zarn::ConsoleBindingOptions kCall{.active = &hasOpenCall};
constexpr zarn::ConsoleBindingOptions kIf{.active = &hasOpenIf};
constexpr zarn::ConsoleBindingOptions kWhen{.active = &hasOpenWhen};
constexpr zarn::ConsoleBindingOptions kWhile{.active = &hasOpenWhile};
constexpr zarn::ConsoleBindingOptions kMove{.active = &hasOpenMove};
constexpr zarn::ConsoleBindingOptions kSettings{.active = &hasSettings};
// The one-word commands are the module's own (plain name, not dynamic) but still need the service.
constexpr zarn::ConsoleBindingOptions kServiceWord{.active = &hasScriptManager, .plainName = true};

using Text = std::string;
using Name = const std::string&;

// Has no active predicate because it makes the manager that the kService rows wait for; under
// kService it could not be run when it is needed.
ConsoleMethod<bool()> sEnableScripts(aiCommandList(), "enableScripts", &Tools::enableScripts);
// The return type is spelled out here and in the rows below so that the lambda matches the row's
// Text signature, whatever string type the manager's method returns.
ConsoleMethod<Text(Name)> sRunScript(
    aiCommandList(), "runScript", [](Name n) -> Text { return scripts().runScript(n); }, kService);
ConsoleMethod<Text(Name)> sCreateScript(
    aiCommandList(), "createScript", [](Name n) -> Text { return scripts().createScript(n); }, kService);
ConsoleMethod<Text()> sEndScript(
    aiCommandList(), "endScript", []() -> Text { return scripts().endScript(); }, kService);
// The parameter is the enumeration itself, so the text is turned into a flow type by the console's
// type conversion before the manager is called. Commands and moves below work the same way with
// their own enumerations.
ConsoleMethod<Text(ScriptFlowType)> sCreateScriptFlow(
    aiCommandList(), "createScriptFlow", [](ScriptFlowType t) -> Text { return scripts().createScriptFlow(t); },
    kService);
ConsoleMethod<Text(ScriptCommandType)> sCreateScriptCommand(
    aiCommandList(), "createScriptCommand",
    [](ScriptCommandType t) -> Text { return scripts().createScriptCommand(t); }, kService);
ConsoleMethod<Text(SCMoveType)> sCreateMoveCommand(
    aiCommandList(), "createMoveCommand", [](SCMoveType t) -> Text { return scripts().createMoveCommand(t); },
    kService);
ConsoleMethod<Text(Name)> sCreateScriptAgain(
    aiCommandList(), "createScript", [](Name n) -> Text { return scripts().createScript(n); }, kService);
ConsoleMethod<Text()> sClose(
    aiCommandList(), "close", []() -> Text { return scripts().close(); }, kService);
ConsoleMethod<Text(ScriptVariableType, Name)> sCreateScriptVariable(
    aiCommandList(), "createScriptVariable",
    [](ScriptVariableType t, Name n) -> Text { return scripts().createScriptVariable(t, n); }, kService);
ConsoleMethod<Text(Name, Name, Name)> sCreateGlobalBotUpdater(
    aiCommandList(), "createGlobalBotUpdater",
    [](Name k, Name b, Name v) -> Text { return scripts().createGlobalBotUpdater(k, b, v); }, kService);
ConsoleMethod<Text(Name, Name, Name)> sCreateBotUpdater(
    aiCommandList(), "createBotUpdater",
    [](Name k, Name b, Name v) -> Text { return scripts().createBotUpdater(k, b, v); }, kService);
// Both halves look the statement up again at the time of the call. Keeping the pointer would be
// wrong, since the active statement changes as a script is written.
ConsoleProperty<bool> sHasBreakPoint(
    aiCommandList(), "hasBreakPoint", [] { return Tools::getActiveStatement()->hasBreakPoint(); },
    [](bool mark) { Tools::getActiveStatement()->setHasBreakPoint(mark); }, kStatement);
// Goes to the settings modifier and not to the manager, hence kSettings, whose predicate tests the
// very pointer that is dereferenced here.
ConsoleMethod<void(int)> sSetInformationGridDimension(
    aiCommandList(), "setInformationGridDimension",
    [](int d) { IAISettingsModifier::instance->setInformationGridDimension(d); }, kSettings);
// Active while a call flow is open, but the name goes to the manager and not to the flow, unlike
// the conditionals below, which are set on the flow object directly.
ConsoleMethod<Text(Name)> sSetSubroutine(
    aiCommandList(), "setSubroutine", [](Name n) -> Text { return scripts().setSubroutine(n); }, kCall);
// Bound to the if flow alone; the when and while flows have no such row.
ConsoleMethod<void()> sNegate(
    aiCommandList(), "negate", [] { openFlow<SFIf, SFTIf>().negate(); }, kIf);
// Three rows share the name setConditional, one for each flow type, and differ in their predicate
// and in the flow they write to. Another kind of flow with a conditional needs its own predicate,
// options and row; pairing a row with the wrong options could dereference a null flow.
ConsoleMethod<void(Name)> sSetIfConditional(
    aiCommandList(), "setConditional", [](Name n) { openFlow<SFIf, SFTIf>().setConditional(n); }, kIf);
ConsoleMethod<void(Name)> sSetWhenConditional(
    aiCommandList(), "setConditional", [](Name n) { openFlow<SFWhen, SFTWhen>().setConditional(n); }, kWhen);
ConsoleMethod<void(Name)> sSetWhileConditional(
    aiCommandList(), "setConditional", [](Name n) { openFlow<SFWhile, SFTWhile>().setConditional(n); }, kWhile);
// The predicate and the body both call activeMoveCommand, so the pointer used here is the one that
// was tested, as long as nothing closes the move in between.
ConsoleMethod<void(Name)> sAddWaypoint(
    aiCommandList(), "addWaypoint", [](Name n) { activeMoveCommand()->addWaypoint(n); }, kMove);
ConsoleMethod<void(float)> sSetMinDistance(
    aiCommandList(), "setMinDistance", [](float d) { activeMoveCommand()->setMinDistance(d); }, kMove);
// Uses kCommand and not kMove, since the weight is set on the active script command of whatever
// type.
ConsoleMethod<void(float)> sSetWeight(
    aiCommandList(), "setWeight", [](float w) { activeScriptCommand()->setWeight(w); }, kCommand);
ConsoleMethod<Text(Name)> sAddBot(aiCommandList(), "addBot",
                                  [](Name n) -> Text {
                                      // The predicate hasOpenCommand has tested this pointer, so
                                      // it is used without a further test.
                                      ScriptCommandBase* command = activeScriptCommand();
                                      // The argument count chooses the overload, because a name
                                      // left out cannot be told from its value in n. minArgs of 0
                                      // is what lets the call through without a name.
                                      return zarn::ConsoleBindingBase::callArgCount() == 0 ? command->addBot()
                                                                                           : command->addBot(n);
                                  },
                                  {.minArgs = 0, .active = &hasOpenCommand});
ConsoleMethod<Text(ScriptVariableType, Name)> sCreateScriptVariableInScript(
    aiCommandList(), "createScriptVariable",
    [](ScriptVariableType t, Name n) -> Text { return scripts().createScriptVariable(t, n); }, kScript);
// The short word goes to the manager's own Var and not to createScriptVariable. Upd and GUpd below
// are likewise bound to methods of their own, so a change to a long form's row does not reach the
// short one.
ConsoleMethod<Text(ScriptVariableType, Name)> sVar(
    aiCommandList(), "Var", [](ScriptVariableType t, Name n) -> Text { return scripts().Var(t, n); }, kScript);
ConsoleMethod<Text(ScriptVariableUpdaterType, Name)> sCreateScriptVariableUpdater(
    aiCommandList(), "createScriptVariableUpdater",
    [](ScriptVariableUpdaterType t, Name n) -> Text { return scripts().createScriptVariableUpdater(t, n); }, kScript);
ConsoleMethod<Text(ScriptVariableUpdaterType, Name)> sUpd(
    aiCommandList(), "Upd", [](ScriptVariableUpdaterType t, Name n) -> Text { return scripts().Upd(t, n); }, kScript);
ConsoleMethod<Text(ScriptVariableUpdaterType, Name)> sCreateGlobalScriptVariableUpdater(
    aiCommandList(), "createGlobalScriptVariableUpdater",
    [](ScriptVariableUpdaterType t, Name n) -> Text { return scripts().createGlobalScriptVariableUpdater(t, n); },
    kScript);
ConsoleMethod<Text(ScriptVariableUpdaterType, Name)> sGUpd(
    aiCommandList(), "GUpd", [](ScriptVariableUpdaterType t, Name n) -> Text { return scripts().GUpd(t, n); }, kScript);
// Needs the manager but no open script, so it stands under kService, unlike the variable and
// updater rows just above.
ConsoleMethod<Text(Name)> sSetActiveBot(
    aiCommandList(), "setActiveBot", [](Name n) -> Text { return scripts().setActiveBot(n); }, kService);
// These words are bound straight to static functions of ModuleScriptTools, so their signatures
// must match the row's exactly. They do not pass through scripts(), yet kServiceWord still keeps
// them inactive until a manager exists.
ConsoleMethod<Text()> sAvoid(aiCommandList(), "Avoid", &Tools::Avoid, kServiceWord);
ConsoleMethod<Text()> sChange(aiCommandList(), "Change", &Tools::Change, kServiceWord);
ConsoleMethod<Text()> sFire(aiCommandList(), "Fire", &Tools::Fire, kServiceWord);
ConsoleMethod<Text()> sIdle(aiCommandList(), "Idle", &Tools::Idle, kServiceWord);
ConsoleMethod<Text()> sMedicSupport(aiCommandList(), "MedicSupport", &Tools::MedicSupport, kServiceWord);
// Takes the move type as its argument, whereas the other statement words take none.
ConsoleMethod<Text(SCMoveType)> sMove(aiCommandList(), "Move", &Tools::Move, kServiceWord);
ConsoleMethod<Text()> sScout(aiCommandList(), "Scout", &Tools::Scout, kServiceWord);
ConsoleMethod<Text()> sTakeCover(aiCommandList(), "TakeCover", &Tools::TakeCover, kServiceWord);
ConsoleMethod<Text()> sIf(aiCommandList(), "If", &Tools::If, kServiceWord);
ConsoleMethod<Text()> sParallel(aiCommandList(), "Parallel", &Tools::Parallel, kServiceWord);
ConsoleMethod<Text()> sSerial(aiCommandList(), "Serial", &Tools::Serial, kServiceWord);
ConsoleMethod<Text()> sWhen(aiCommandList(), "When", &Tools::When, kServiceWord);
ConsoleMethod<Text()> sWhile(aiCommandList(), "While", &Tools::While, kServiceWord);
// A bot id that is not a whole number is refused: no bot becomes the active one.
ConsoleMethod<Text(zarn::WholeNumber)> sSetBotActiveById(
    aiCommandList(), "setBotActiveById", [](zarn::WholeNumber id) { return Tools::setBotActiveById(id.value); },
    kServiceWord);
// WholeNumber is the strict console type also used by setBotActiveById; the lambda is there to
// unwrap its value for the function.
ConsoleMethod<Text(zarn::WholeNumber)> sBotId(
    aiCommandList(), "botId", [](zarn::WholeNumber id) { return Tools::botId(id.value); }, kServiceWord);
ConsoleMethod<Text(Name)> sBot(aiCommandList(), "bot", &Tools::bot, kServiceWord);
// The four value words answer nothing, unlike the statement words, which return a text.
ConsoleMethod<void(bool)> sBool(aiCommandList(), "Bool", &Tools::Bool, kServiceWord);
ConsoleMethod<void(float)> sFloat(aiCommandList(), "Float", &Tools::Float, kServiceWord);
ConsoleMethod<void(int)> sInt(aiCommandList(), "Int", &Tools::Int, kServiceWord);
// Vec3 is called through a lambda, which passes the console's vector on to the function's own
// parameter and drops any result, where Bool, Float and Int can be bound directly.
ConsoleMethod<void(const ZarnVec3&)> sVec3(
    aiCommandList(), "Vec3", [](const ZarnVec3& v) { Tools::Vec3(v); }, kServiceWord);

}  // namespace script_vocabulary
}  // namespace

}  // namespace vosk::qv::ai
