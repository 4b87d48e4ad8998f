/*
 * Builds bot scripts step by step from single calls, keeps them and their subroutines by name, and
 * has them run. createScript makes a script active; statement, variable and updater calls then
 * work on it until endScript hands it the finished tree as its root. Meanwhile m_compileStack
 * holds the open statements, outermost first, and m_outermost the tree set aside when that stack
 * runs empty. runScript starts an instance, and updateRunningScripts makes one pass over those
 * running. The calls that return text give m_message by reference, so a later operation changes
 * what the caller sees through it.
 */
#include "AIScripting/Script/AIScriptManager.h"

#include <strings.h>

#include <algorithm>
#include <new>

#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIScripting/Script/AIScript.h"
#include "AIScripting/Script/AIScriptExecuter.h"
#include "AIScripting/Script/AIScriptSubroutine.h"
#include "AIScripting/Script/AIScriptVariable.h"
#include "AIScripting/Script/BotUpdaters.h"
#include "AIScripting/Script/SVUComparer.h"
#include "AIScripting/Script/ScriptCommands.h"
#include "AIScripting/Script/ScriptFlows.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kManagerPath = "AIScripting/AIScriptManager";
// Start of the names given to variables created without one; the running count is appended, so the
// first is this text followed by 0 and the next by 1.
constexpr const char* kInternalVariableBase = "____Internal_variable__#__";

// Gives null both for a type outside the cases and for a failed allocation. createScriptFlow tests
// the range beforehand, so it can treat null as the latter.
IAIScriptFlow* newFlow(ScriptFlowType type) {
    switch (type) {
        case SFTCall: return new (std::nothrow) SFCallSubroutine();
        case SFTIf: return new (std::nothrow) SFIf();
        case SFTParallel: return new (std::nothrow) SFParallel();
        case SFTSerial: return new (std::nothrow) SFSerial();
        case SFTWhen: return new (std::nothrow) SFWhen();
        case SFTWhile: return new (std::nothrow) SFWhile();
        default: return nullptr;
    }
}

// The enum value is the index into the table, so the order of the names must follow the enum: 4
// gives "MedicSupport". Index 5 has no name and gives null like a value outside 0 to 7, which
// createScriptCommand refuses as unknown.
const char* behaviourName(ScriptCommandType type) {
    static const char* const kNames[] = {"Avoid",        "Change", "Fire",  "Idle",
                                         "MedicSupport", nullptr,  "Scout", "TakeCover"};
    return type >= 0 && type < 8 ? kNames[type] : nullptr;
}

// The objects here are made with nothrow new, so a failure arrives as null instead of an
// exception; each place tests for it, logs through this and backs out.
void allocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

}  // namespace

// A manager without an executer stays usable for building: runScript, updateRunningScripts and
// executeSubroutine each test the pointer before they use it.
AIScriptManager::AIScriptManager() : m_executer(new (std::nothrow) AIScriptExecuter()) {
    if (m_executer == nullptr) allocationFailed();
}

AIScriptManager::~AIScriptManager() {
    // clear() also makes a fresh executer for further use, hence the separate delete after it.
    clear();
    delete m_executer;
    // Another manager may have become the instance by now; its pointer must survive the end of
    // this one.
    if (m_instance == this) m_instance = nullptr;
}

// Returns the manager to its state after construction, apart from m_message, which keeps its last
// text. Pointers to scripts, subroutines, variables or statements obtained before are dangling
// afterwards.
void AIScriptManager::clear() {
    // The running instances first: they point into the scripts.
    delete m_executer;
    m_executer = new (std::nothrow) AIScriptExecuter();
    if (m_executer == nullptr) allocationFailed();
    // Subroutines hold a pointer to their script, so they go before the scripts do.
    for (auto& [name, subroutine] : m_subroutines) delete subroutine;
    m_subroutines.clear();
    for (auto& [name, script] : m_scripts) delete script;
    m_scripts.clear();
    // A tree that no script took yet: its outermost statement has no parent.
    if (!m_compileStack.empty() && m_compileStack.front() != m_outermost) delete m_compileStack.front();
    // Holds a tree only when its last open statement was popped before endScript; otherwise it is
    // null and the delete does nothing.
    delete m_outermost;
    m_outermost = nullptr;
    m_compileStack.clear();
    // The active script was one of those just destroyed in m_scripts, so only the pointer needs
    // clearing.
    m_activeScript = nullptr;
    m_activeBot = nullptr;
    m_activeBool = false;
    m_activeFloat = 0.0f;
    m_activeInt = 0;
    m_activeVec3 = zarn::Vec3(0, 0, 0);
    // Numbering can restart at 0 because the variables that carried the earlier numbers went with
    // their scripts.
    m_internalVariableCount = 0;
}

// Common exit for a refused operation: the text is both the answer to the caller and the message
// of the assertion. It is stored first so that the assertion reads it from the member.
const std::string& AIScriptManager::refuse(const std::string& text) {
    m_message = text;
    reportAIAssertion(kManagerPath, __LINE__, "false", m_message.c_str());
    return m_message;
}

// The refused statement belongs to nobody yet, so it is destroyed here; a caller must not touch it
// after handing it to createScriptStatement, whatever the outcome.
const std::string& AIScriptManager::refuseStatement(IAIScriptStatement* statement, const std::string& text) {
    delete statement;
    return refuse(text);
}

// The innermost open statement, the one a new statement would be tried on first; null before the
// first statement and after the outermost one has been popped.
IAIScriptStatement* AIScriptManager::getActiveStatement() const {
    return m_compileStack.empty() ? nullptr : m_compileStack.back();
}

IAIScript* AIScriptManager::getActiveScript() const { return m_activeScript; }

// ---- Building ----------------------------------------------------------------------------------

const std::string& AIScriptManager::createScript(const std::string& name) {
    auto* script = new (std::nothrow) AIScript(name);
    if (script == nullptr) {
        allocationFailed();
        return m_message;
    }
    // emplace leaves an existing entry alone, so a script of that name survives with everything
    // pointing to it, and only the new object has to go.
    if (!m_scripts.emplace(name, script).second) {
        // No script stays active after a duplicate name. The statement and variable calls meant
        // for the refused script are then refused too, instead of landing in the script that was
        // active before.
        m_activeScript = nullptr;
        delete script;
        return refuse("ERROR: Script " + name + " already exists! \n No new script created.");
    }
    m_activeScript = script;
    m_message = "Script " + name + " successfully created.";
    return m_message;
}

// Finds the innermost open statement that accepts a child, popping finished ones on the way, and
// puts the new statement under it and on the stack. It takes ownership of `statement` in every
// case. `name` only serves the texts.
const std::string& AIScriptManager::createScriptStatement(IAIScriptStatement* statement, const std::string& name) {
    if (m_activeScript == nullptr)
        return refuseStatement(statement, "ERROR: Could not create updater for variable " + name +
                                              ". \nThere is no script set as active.");
    // The loop below appends a line for each statement it pops, so the text of the previous
    // operation has to go first.
    m_message.clear();
    // Example: with a serial flow at the bottom and a finished command above it, the command
    // cannot take a child and is popped, the serial flow can, and the new statement becomes the
    // command's sibling. Statements popped before a refusal stay popped.
    while (!m_compileStack.empty()) {
        IAIScriptStatement* top = m_compileStack.back();
        if (top->canAddStatement()) break;
        if (top->isClosed())
            m_message += "Previous statement already closed.\n";
        else if (top->isCloseable())
            m_message += "Previous statement was closeable.\n";
        else
            return refuseStatement(statement, "ERROR: Previous statement was not ready to be closed.");
        // Popping does not destroy: a statement with a parent is owned through the tree, and only
        // the stack forgets it.
        m_compileStack.pop_back();
        // The popped statement was the outermost, which has no parent to own it. It is set aside
        // for endScript, and the new statement is refused because no open statement is left to
        // hold it.
        if (m_compileStack.empty()) {
            m_outermost = top;
            return refuseStatement(statement, "ERROR: Compile stack under flow. Statement not added.");
        }
    }
    // Tested after the pops, so finished statements do not count towards the limit; a stack
    // already holding kMaxOpenStatements takes no more.
    if (m_compileStack.size() >= kMaxOpenStatements)
        return refuseStatement(statement, "ERROR: Too many open statements. Statement not added.");
    if (!m_compileStack.empty()) {
        // The loop stopped at a top that can take a statement, so the add needs no further test.
        // From here the parent's tree owns the new statement.
        m_compileStack.back()->addStatement(statement);
    } else if (m_outermost != nullptr) {
        // A script has one outermost statement: a second one replaces the one set aside.
        delete m_outermost;
        // Cleared at once, since endScript would otherwise take the destroyed tree for the
        // script's root when it finds the stack empty.
        m_outermost = nullptr;
    }
    // Statements that take no children are pushed as well; the loop above removes them on the next
    // call, provided they are closed or closeable by then.
    m_compileStack.push_back(statement);
    m_message += "New " + name + " created and added to previous statement.";
    return m_message;
}

const std::string& AIScriptManager::createScriptFlow(ScriptFlowType type) {
    // A value outside the range is refused here, which leaves a null from newFlow to mean that
    // memory ran out.
    if (type < SFTCall || type > SFTWhile) return refuse("ERROR: Unknown flow type.");
    IAIScriptFlow* flow = newFlow(type);
    if (flow == nullptr) {
        allocationFailed();
        return m_message;
    }
    return createScriptStatement(flow, std::to_string(int(type)));
}

const std::string& AIScriptManager::createScriptCommand(ScriptCommandType type) {
    // A move also needs its SCMoveType, which this call has no parameter for, so it is sent to its
    // own method before the name lookup.
    if (type == SCTMove) return refuse("ERROR: Move command needs to use \"createMoveCommand\".");
    const char* behaviour = behaviourName(type);
    if (behaviour == nullptr) return refuse("ERROR: Unknown command type.");
    auto* command = new (std::nothrow) SCStandard(behaviour);
    if (command == nullptr) {
        allocationFailed();
        return m_message;
    }
    return createScriptStatement(command, std::to_string(int(type)));
}

const std::string& AIScriptManager::createMoveCommand(SCMoveType type) {
    // SCMove is given the type as it stands, so the range is tested before one is built.
    if (type < SCMTFollow || type > SCMTPatrol) return refuse("ERROR: Unknown move command type.");
    auto* command = new (std::nothrow) SCMove(type);
    if (command == nullptr) {
        allocationFailed();
        return m_message;
    }
    return createScriptStatement(command, std::to_string(int(type)));
}

// Ends the innermost open statement, so that the next one is added to its parent. A statement that
// is not closeable stays on the stack and can still be completed.
const std::string& AIScriptManager::close() {
    if (m_activeScript == nullptr) return refuse("ERROR: There is no script set as active.");
    if (m_compileStack.empty()) return refuse("ERROR: No flow on stack.");
    IAIScriptStatement* top = m_compileStack.back();
    if (!top->isCloseable())
        return refuse("ERROR: Flow of type " + std::to_string(top->getStatementType()) +
                      " is not yet ready to be closed.");
    m_compileStack.pop_back();
    // No parent owns the outermost statement, and the stack was the last to know it; endScript
    // picks it up from m_outermost.
    if (m_compileStack.empty()) m_outermost = top;
    m_message = "Statement closed.";
    return m_message;
}

// Closes what is still open, from the innermost outwards, and gives the outermost statement to the
// active script as its root. On failure the script stays active, so the open statement can be
// completed and the call repeated.
const std::string& AIScriptManager::endScript() {
    if (m_activeScript == nullptr) return refuse("ERROR: Could not end script. There is no script set as active.");
    IAIScriptStatement* last = nullptr;
    // Each turn overwrites `last`, so it ends as the bottom of the stack: with a serial flow
    // holding an open if flow, first the if flow, then the serial flow, which becomes the root.
    while (!m_compileStack.empty() && m_compileStack.back()->isCloseable()) {
        last = m_compileStack.back();
        m_compileStack.pop_back();
    }
    // Statements popped above are not lost: they are still children of the ones left, which the
    // text counts.
    if (!m_compileStack.empty()) {
        m_message = "ERROR: " + std::to_string(m_compileStack.size()) + " statements left on the compile stack.";
        return m_message;
    }
    if (last == nullptr) last = m_outermost;  // closed or set aside before: still the script's
    // The script owns the tree from the next step on; keeping the pointer would make clear() or a
    // new outermost statement destroy it a second time.
    m_outermost = nullptr;
    m_activeBot = nullptr;
    // A script ended without any statement keeps a null root; runScript refuses to start it.
    if (last != nullptr) m_activeScript->setStatement(last);
    m_activeScript = nullptr;
    m_message = "Active script is closed.";
    return m_message;
}

// ---- Running -----------------------------------------------------------------------------------

const std::string& AIScriptManager::runScript(const std::string& name) {
    const auto found = m_scripts.find(name);
    if (found == m_scripts.end()) {
        m_message = "Failed to find script: " + name;
        return m_message;
    }
    // The executer ignores a script without a root silently, so the test is made here as well,
    // where the caller can be told.
    if (found->second->getStatement() == nullptr) {
        m_message = "ERROR: Script " + name + " has no statement to run.";
        return m_message;
    }
    if (m_executer != nullptr) m_executer->execute(found->second);
    return m_message;
}

void AIScriptManager::updateRunningScripts() {
    if (m_executer == nullptr) return;
    bool ok = true, allFinished = true;
    // The report of the pass replaces m_message; it is empty when no instance runs, and then
    // nothing is written to the debug stream. The two flags are not used further.
    m_executer->update(ok, allFinished, m_message);
    if (!m_message.empty()) zarn::streamDebug() << m_message;
}

// ---- Subroutines -------------------------------------------------------------------------------

const std::string& AIScriptManager::createSubroutine(const std::string& name, const std::string& scriptName) {
    // The script has to exist first, because the subroutine keeps a pointer to it rather than its
    // name.
    const auto script = m_scripts.find(scriptName);
    if (script == m_scripts.end())
        return refuse("ERROR: Script " + scriptName + " does not exist, subroutine " + name + " not created.");
    auto* subroutine = new (std::nothrow) AIScriptSubroutine(name, script->second);
    if (subroutine == nullptr) {
        allocationFailed();
        return m_message;
    }
    // The earlier subroutine keeps the name, since flows may already refer to it; the new object
    // was never stored and is destroyed.
    if (!m_subroutines.emplace(name, subroutine).second) {
        delete subroutine;
        return refuse("ERROR: Subroutine with name " + name + " does already exist.");
    }
    m_message = "Subroutine " + name + " created.";
    return m_message;
}

// Null for an unknown name; executeSubroutine accepts that null and turns it into a failed call.
AIScriptSubroutine* AIScriptManager::getSubroutine(const std::string& name) {
    const auto found = m_subroutines.find(name);
    return found != m_subroutines.end() ? found->second : nullptr;
}

const std::string& AIScriptManager::setSubroutine(const std::string& name) {
    if (auto* call = getScriptFlowPointer<SFCallSubroutine>(SFTCall)) call->setSubroutine(name, m_message);
    return m_message;
}

void AIScriptManager::executeSubroutine(AIScriptSubroutine* subroutine, std::vector<IAIScriptStatement*>& callStack,
                                        bool& finished, bool& stop, bool& ok, float time, std::string& report) {
    if (m_executer != nullptr && subroutine != nullptr) {
        m_executer->updateSubroutine(subroutine->getScript(), callStack, finished, stop, ok, time, report);
        return;
    }
    // Nothing can be executed, so the call is declared over, with ok false to mark the error.
    // Without these values the caller would act on whatever its flags held before. `callStack` and
    // `report` stay as they were.
    finished = stop = true;
    ok = false;
}

// ---- Variables and current values ---------------------------------------------------------------

IAIScriptVariable* AIScriptManager::makeVariable(ScriptVariableType type, const std::string& name,
                                                 const char* existsText) {
    if (m_activeScript == nullptr) {
        refuse("ERROR: Could not create variable " + name + ". \nThere is no script set as active.");
        return nullptr;
    }
    // Must come before the creation: addVariable destroys a variable whose name is taken without
    // telling, and this method would then return a dangling pointer.
    if (m_activeScript->getVariable(name) != nullptr) {
        refuse("ERROR: Variable: " + name + existsText);
        return nullptr;
    }
    IAIScriptVariable* variable = nullptr;
    // `type` picks the instantiation and is stored in the variable as well; typedVariable relies
    // on the two agreeing. The start value is the current one of that type at this moment, so a
    // later change of, say, m_activeFloat does not reach variables already made.
    switch (type) {
        case VTBool: variable = new (std::nothrow) AIScriptVariable<bool>(m_activeBool, type, name); break;
        case VTBot: variable = new (std::nothrow) AIScriptVariable<Bot*>(m_activeBot, type, name); break;
        case VTFloat: variable = new (std::nothrow) AIScriptVariable<float>(m_activeFloat, type, name); break;
        case VTInformation:
            // There is no current value for this type; such a variable starts at the largest
            // 32-bit unsigned number.
            variable = new (std::nothrow) AIScriptVariable<unsigned int>(4294967295u, type, name);
            break;
        case VTInt: variable = new (std::nothrow) AIScriptVariable<int>(m_activeInt, type, name); break;
        case VTVec3: variable = new (std::nothrow) AIScriptVariable<zarn::Vec3>(m_activeVec3, type, name); break;
        default: refuse("ERROR: Unknown variable type of variable: " + name + "."); return nullptr;
    }
    if (variable == nullptr) {
        allocationFailed();
        return nullptr;
    }
    m_activeScript->addVariable(name, variable);
    m_message = "Variable " + name + " sucessfully created.";
    return variable;
}

const std::string& AIScriptManager::createScriptVariable(ScriptVariableType type, const std::string& name) {
    makeVariable(type, name, " already exists.");
    return m_message;
}

IAIScriptVariable* AIScriptManager::createScriptVariable(ScriptVariableType type) {
    IAIScriptVariable* variable = makeVariable(type, kInternalVariableBase + std::to_string(m_internalVariableCount),
                                               " already exists. Please name your variables differently.");
    // Only a variable really made uses up a number, so a refusal leaves no gap in the names.
    if (variable != nullptr) ++m_internalVariableCount;
    return variable;
}

// A failed lookup clears the active bot instead of keeping the previous one, so bot variables made
// afterwards start at null. A negative id is converted to unsigned: -1 is looked up as 4294967295.
const std::string& AIScriptManager::setActiveBot(int id) {
    m_activeBot = IBotManager::instance != nullptr ? IBotManager::instance->getBotFromId(unsigned(id)) : nullptr;
    if (m_activeBot == nullptr) return refuse("Bot with id: " + std::to_string(id) + " could not be found.");
    m_message = "Bot " + m_activeBot->getName() + "(" + std::to_string(id) + ") is active.";
    return m_message;
}

// Same rule as for the id: a name that is not found leaves no bot active.
const std::string& AIScriptManager::setActiveBot(const std::string& name) {
    m_activeBot = IBotManager::instance != nullptr ? IBotManager::instance->getBotFromName(name) : nullptr;
    if (m_activeBot == nullptr) return refuse("Bot with name: " + name + " could not be found.");
    m_message = "Bot " + name + "(" + std::to_string(m_activeBot->getBotId()) + ") is active.";
    return m_message;
}

// ---- Updaters ----------------------------------------------------------------------------------

namespace {

// Assigns `text` to `message`, raises it as an assertion and gives no updater.
IAIScriptVariableUpdater* refuseUpdaterInto(std::string& message, const std::string& text) {
    message = text;
    reportAIAssertion(kManagerPath, __LINE__, "false", message.c_str());
    return nullptr;
}

std::string cannotCreateFor(const std::string& variable) {
    return "ERROR: Could not create updater for variable " + variable;
}

// The variable as the instantiation of its type (every variable of a script is made by the
// manager for its type).
template <class T>
AIScriptVariable<T>* typedVariable(IAIScriptVariable* variable) {
    // The cast is unchecked, so the caller has to compare getType() first; a wrong T would read
    // and write the value as another type.
    return static_cast<AIScriptVariable<T>*>(variable);
}

// The four bot updater kinds, matched in this order ignoring letter case.
struct BotUpdaterKind {
    const char* word;
    // The type the target variable must have; it also selects the updater class in newBotUpdater.
    ScriptVariableType variableType;
    const char* typeText;
};
// The whole word has to match: "HEALTH" finds the second entry, "Position" finds none. The types
// must differ between entries, as newBotUpdater tells the kinds apart by type alone.
constexpr BotUpdaterKind kBotUpdaterKinds[] = {{"Exists", VTBool, "bool"},
                                               {"Health", VTFloat, "float"},
                                               {"Pos", VTVec3, "Vec3"},
                                               {"Vehicle", VTInformation, "Information"}};

// Null only when the allocation fails.
IAIScriptVariableUpdater* newBotUpdater(ScriptVariableType type, Bot* bot, IAIScriptVariable* variable) {
    switch (type) {
        case VTBool: return new (std::nothrow) SVUBotExists(bot, typedVariable<bool>(variable));
        case VTFloat: return new (std::nothrow) SVUBotHealth(bot, typedVariable<float>(variable));
        case VTVec3: return new (std::nothrow) SVUBotPos(bot, typedVariable<zarn::Vec3>(variable));
        // Stands for VTInformation, the one type of kBotUpdaterKinds without a case of its own; a
        // new entry in that table needs a case here too.
        default: return new (std::nothrow) SVUBotVehicle(bot, typedVariable<unsigned int>(variable));
    }
}

// Both operands are cast to T, so the caller must have found them to be of the same type, and of
// the one T stands for.
template <class T>
IAIScriptVariableUpdater* newComparer(SVUCompareType type, IAIScriptVariable* first, IAIScriptVariable* second,
                                      AIScriptVariable<bool>* result) {
    return new (std::nothrow) SVUComparer<T>(type, typedVariable<T>(first), typedVariable<T>(second), result);
}

}  // namespace

const std::string& AIScriptManager::refuseUpdater(const std::string& variable) {
    return refuse(cannotCreateFor(variable) + ". \nThere is no script set as active.");
}

// No kind builds an updater here: each input is refused, and the reason named.
IAIScriptVariableUpdater* AIScriptManager::createScriptVariableUpdaterInternal(ScriptVariableUpdaterType type,
                                                                               const std::string& name,
                                                                               std::string& message) {
    const std::string failed = cannotCreateFor(name);
    if (m_activeScript == nullptr) return refuseUpdaterInto(message, failed + ". \nThere is no script set as active.");
    IAIScriptVariable* target = m_activeScript->getVariable(name);
    if (target == nullptr) return refuseUpdaterInto(message, failed + ". \nThe variable does not exist.");
    const std::string notFloat =
        failed + ". \nVariable is of type " + std::to_string(int(target->getType())) + ", not of 2.";
    // The tests only decide which reason is named: a case that passes its own tests leaves the
    // switch and gets the general refusal at the end.
    switch (type) {
        case SVUTBotHealth: {
            if (target->getType() != VTFloat) return refuseUpdaterInto(message, notFloat);
            if (m_activeBot == nullptr) return refuseUpdaterInto(message, failed + ". \nNo active bot set.");
            const Information* equipment = informationOf(m_activeBot->getCurrentEquipment());
            if (equipment == nullptr || equipment->isPhysical())
                return refuseUpdaterInto(message, failed + ". \n Bot " + m_activeBot->getName());
            break;
        }
        case SVUTTime:
            if (target->getType() != VTFloat) return refuseUpdaterInto(message, notFloat);
            break;
        case SVUTPlayerExists:
        case SVUTPlayerDistance:
        case SVUTPlayerPosition:
            return refuseUpdaterInto(message, failed + ". \nUpdaters for player is not yet implemented.");
        default: break;
    }
    // Left unsaid, the console would show the previous operation's text, often a success.
    return refuseUpdaterInto(message, failed + ". \nNo updater of this kind can be created.");
}

const std::string& AIScriptManager::createScriptVariableUpdater(ScriptVariableUpdaterType type,
                                                                const std::string& variable) {
    if (m_activeScript == nullptr) return refuseUpdater(variable);
    createScriptVariableUpdaterInternal(type, variable, m_message);
    return m_message;
}

const std::string& AIScriptManager::createGlobalScriptVariableUpdater(ScriptVariableUpdaterType type,
                                                                      const std::string& variable) {
    return createScriptVariableUpdater(type, variable);
}

// Needs an active script, which the callers test. On success the updater belongs to nobody yet,
// and the caller must give it to the statement tree or to the script's global updaters.
IAIScriptVariableUpdater* AIScriptManager::createBotUpdaterInternal(const std::string& kind, const std::string& botName,
                                                                    const std::string& variableName,
                                                                    std::string& message) {
    const std::string failed = cannotCreateFor(variableName);
    IAIScriptVariable* variable = m_activeScript->getVariable(variableName);
    if (variable == nullptr) return refuseUpdaterInto(message, failed + ". \nThe variable does not exist.");
    Bot* bot = IBotManager::instance != nullptr ? IBotManager::instance->getBotFromName(botName) : nullptr;
    if (bot == nullptr) return refuseUpdaterInto(message, "Bot with name: " + botName + " could not be found.");
    const BotUpdaterKind* matched = nullptr;
    for (const BotUpdaterKind& k : kBotUpdaterKinds)
        if (strcasecmp(kind.c_str(), k.word) == 0) {
            matched = &k;
            break;
        }
    // Left to the creation text, a word of no kind would read as an updater made.
    if (matched == nullptr) return refuseUpdaterInto(message, failed + ". \nUnknown bot updater type " + kind + ".");
    // Keeps the cast in newBotUpdater valid: "Pos" with a float variable, for example, is refused
    // here rather than writing a Vec3 into it.
    if (variable->getType() != matched->variableType)
        return refuseUpdaterInto(message, failed + ". \nThe variable is not of type " + matched->typeText + ".");
    IAIScriptVariableUpdater* updater = newBotUpdater(matched->variableType, bot, variable);
    if (updater == nullptr) {
        allocationFailed();
        return nullptr;
    }
    message = "Bot updater of type " + kind + " created for variable " + variableName;
    return updater;
}

const std::string& AIScriptManager::createBotUpdater(const std::string& kind, const std::string& bot,
                                                     const std::string& variable) {
    if (m_activeScript == nullptr) return refuseUpdater(variable);
    IAIScriptVariableUpdater* updater = createBotUpdaterInternal(kind, bot, variable, m_message);
    if (updater == nullptr) return m_message;
    // createScriptStatement replaces the creation text with its own, and destroys the updater if
    // it cannot be placed.
    return createScriptStatement(updater, "bot updater for " + variable);
}

const std::string& AIScriptManager::createGlobalBotUpdater(const std::string& kind, const std::string& bot,
                                                           const std::string& variable) {
    if (m_activeScript == nullptr) return refuseUpdater(variable);
    // A global updater bypasses the compile stack: the script owns it directly, and the executer
    // runs it before the statements in each pass over the script.
    if (IAIScriptVariableUpdater* updater = createBotUpdaterInternal(kind, bot, variable, m_message))
        m_activeScript->addGlobalUpdater(updater);
    return m_message;
}

// Looks up both operands and the result in the active script, which the callers have tested for,
// and builds the comparer for the operands' common type. As with the bot updaters, the caller has
// to find an owner for it.
IAIScriptVariableUpdater* AIScriptManager::createComparerUpdaterInternal(SVUCompareType type, const std::string& first,
                                                                         const std::string& second,
                                                                         const std::string& result,
                                                                         std::string& message) {
    const std::string failed = cannotCreateFor(result);
    IAIScriptVariable* a = m_activeScript->getVariable(first);
    if (a == nullptr) return refuseUpdaterInto(message, failed + ". \nThe variable " + first + " does not exist.");
    IAIScriptVariable* b = m_activeScript->getVariable(second);
    if (b == nullptr) return refuseUpdaterInto(message, failed + ". \nThe variable " + second + " does not exist.");
    // One instantiation serves both operands, so an int cannot be compared with a float, for
    // instance; no conversion is made.
    if (a->getType() != b->getType())
        return refuseUpdaterInto(message,
                                 failed + ". \nThe variables " + first + " and " + second + " are of different types.");
    IAIScriptVariable* r = m_activeScript->getVariable(result);
    if (r == nullptr) return refuseUpdaterInto(message, failed + ". \nThe variable does not exist.");
    if (r->getType() != VTBool) return refuseUpdaterInto(message, failed + ". \nThe variables must be of type bool.");
    AIScriptVariable<bool>* written = typedVariable<bool>(r);
    IAIScriptVariableUpdater* comparer = nullptr;
    // Both operands have this type by now, and `written` is known to be a bool, so each cast in
    // newComparer matches its variable.
    switch (a->getType()) {
        case VTVec3:
            return refuseUpdaterInto(
                message, "ERROR: Creating a comparer for Vec3 variables cannot be done: No comparer created for " +
                             result + ".");
        case VTBool: comparer = newComparer<bool>(type, a, b, written); break;
        case VTBot: comparer = newComparer<Bot*>(type, a, b, written); break;
        case VTFloat: comparer = newComparer<float>(type, a, b, written); break;
        case VTInformation: comparer = newComparer<unsigned int>(type, a, b, written); break;
        case VTInt: comparer = newComparer<int>(type, a, b, written); break;
        default: return refuseUpdaterInto(message, "ERROR: Unknown variable type of variable: " + first + ".");
    }
    if (comparer == nullptr) {
        allocationFailed();
        return nullptr;
    }
    message = "Updater for variable " + result + " successfully created.";
    return comparer;
}

const std::string& AIScriptManager::createComparerUpdater(SVUCompareType type, const std::string& first,
                                                          const std::string& second, const std::string& result) {
    if (m_activeScript == nullptr) return refuseUpdater(result);
    IAIScriptVariableUpdater* comparer = createComparerUpdaterInternal(type, first, second, result, m_message);
    if (comparer == nullptr) return m_message;
    // From here the comparer is a statement like any other: it is executed when the run reaches
    // its place in the tree, not in every pass as a global one is.
    return createScriptStatement(comparer, "compare updater for " + result);
}

const std::string& AIScriptManager::createGlobalComparerUpdater(SVUCompareType type, const std::string& first,
                                                                const std::string& second, const std::string& result) {
    if (m_activeScript == nullptr) return refuseUpdater(result);
    // On refusal the reason is already in m_message; on success the text of the creation stays
    // there, since adding to the script writes none.
    if (IAIScriptVariableUpdater* comparer = createComparerUpdaterInternal(type, first, second, result, m_message))
        m_activeScript->addGlobalUpdater(comparer);
    return m_message;
}

}  // namespace vosk::qv::ai
