// The line interpreter: aliases, statements, and the command path through the registry.
#include <strings.h>

#include "Engine/Core/Profiler.h"
#include "Engine/Core/StringUtils.h"
#include "engine/console/OldConsole.h"

namespace vosk::zarn::io {

namespace {

bool is(const std::string& word, const char* keyword) { return strcasecmp(word.c_str(), keyword) == 0; }
bool hasPrefix(const std::string& word, const char* prefix) { return strncasecmp(word.c_str(), prefix, 2) == 0; }

int fail(std::string& result, const std::string& message) {
    result = message;
    return LSError;
}

}  // namespace

int OldConsole::handleCommand(const std::string& line, std::string& result, AccessType access) {
    std::istringstream in(line);
    std::string word;
    // 1. The first word.
    if (!(in >> word)) return LSNothing;

    // 2. Alias expansion, one level deep.
    auto alias = mAliases.find(word);
    if (alias != mAliases.end()) {
        if (mAliasDepth != 0) {
            mAliasDepth = 0;
            return fail(result, "Alias Error: Max alias depth has been reached!");
        }
        std::string expanded = alias->second;
        if (line.size() > word.size()) expanded += " " + line.substr(word.size() + 1, 256);
        mAliasDepth = 1;
        output(expanded);
        int status = handleCommand(expanded, result, access);
        mAliasDepth = 0;
        return status;
    }

    Level& level = *mCurrentLevel;
    const bool highest = mDepth == 0;

    // 3. A returned level ignores the rest of its lines.
    if (level.mReturned) return LSNothing;
    // 4-7. Comments and comment blocks.
    if (is(word, "rem")) return LSNothing;
    if (is(word, "beginRem")) {
        if (highest) return fail(result, "\"beginRem\" not allowed on the highest level!");
        if (level.mRemDepth >= 10) return fail(result, "\"beginRem\" max depth has been reached!");
        ++level.mRemDepth;
        return LSNothing;
    }
    if (is(word, "endRem")) {
        if (level.mRemDepth <= 0) return fail(result, "Can not have a \"endRem\" without a \"beginRem\"!");
        --level.mRemDepth;
        return LSNothing;
    }
    if (level.mRemDepth > 0) return LSNothing;
    // 8-9. Blocks that are checked but not carried out.
    if (is(word, "beginNoExecution")) {
        if (highest) return fail(result, "\"beginNoExecution\" not allowed on the highest level!");
        if (level.mNoExecutionDepth >= 10) return fail(result, "\"beginNoExecution\" max depth has been reached!");
        ++level.mNoExecutionDepth;
        return LSNothing;
    }
    if (is(word, "endNoExecution")) {
        if (level.mNoExecutionDepth <= 0)
            return fail(result, "Can not have a \"endNoExecution\" without a \"beginNoExecution\"!");
        --level.mNoExecutionDepth;
        return LSNothing;
    }
    const bool closesBlock = is(word, "elseIf") || is(word, "else") || is(word, "endIf");
    // 10. Skipping a branch that is not carried out.
    if (level.mInIf && !level.mBranchActive) {
        if (is(word, "if")) {
            ++level.mSkippedIfNesting;
            return LSNothing;
        }
        if (!closesBlock) return LSNothing;
        if (level.mSkippedIfNesting > 0) {
            --level.mSkippedIfNesting;
            return LSNothing;
        }
    }
    // 11. Recording a loop body.
    if (level.mRecordingWhile) {
        level.mWhileLines.push_back(line);
        if (is(word, "while")) {
            ++level.mWhileNesting;
            return LSNothing;
        }
        if (!is(word, "endWhile")) return LSNothing;
        if (level.mWhileNesting > 0) {
            --level.mWhileNesting;
            return LSNothing;
        }
    }
    // 12-13. return, quit and exit.
    if (is(word, "return")) {
        if (highest) return fail(result, "\"return\" not allowed on the highest level!");
        level.mReturned = true;
        return LSNothing;
    }
    if (is(word, "quit") || is(word, "exit")) {
        if (mExitCallBack != nullptr) mExitCallBack();
        result = "*** Game will exit! ***";
        return LSExecuted;
    }

    // 14. The arguments, as written and substituted.
    std::string args[MaxArgs];
    std::string rawArgs[MaxArgs];
    std::string error;
    const bool isDefinition = is(word, "var") || is(word, "const");
    int firstSubstituted = (isDefinition ? 1 : 0) + (level.mRecordingWhile ? 10 : 0);
    int count = getArgs(in, args, rawArgs, MaxArgs, error, firstSubstituted);
    if (count < 0) return fail(result, error);

    // 15-16. Loops.
    if (is(word, "while")) {
        if (highest) return fail(result, "\"while\" not allowed on the highest level!");
        if (count == 0) return fail(result, "\"while\" requires a expression!");
        if (count > 3) return fail(result, "Syntax error in boolean expression!");
        bool value = false;
        if (!calcBooleanExpr(rawArgs[0], rawArgs[1], rawArgs[2], value, error)) return fail(result, error);
        level.mWhileFirst = rawArgs[0];
        level.mWhileOperator = rawArgs[1];
        level.mWhileSecond = rawArgs[2];
        level.mWhileLines.clear();
        level.mWhileNesting = 0;
        level.mRecordingWhile = true;
        return LSNothing;
    }
    if (is(word, "endWhile")) {
        if (count > 0) return fail(result, "\"endWhile\" takes no arguments!");
        if (!level.mRecordingWhile) return fail(result, "Can not have a \"endWhile\" without a \"while\"!");
        return runWhileLoop(result);
    }
    // 17-18. Definitions.
    if (is(word, "var")) {
        if (!(count == 1 || (count == 3 && rawArgs[1] == "=")))
            return fail(result, "\"var\" syntax: (variableName [= initValue])!");
        if (!hasPrefix(rawArgs[0], "v_")) return fail(result, "The variable name must begin with \"v_\"!");
        if (!addVariable(rawArgs[0], count == 3 ? args[2] : std::string()))
            return fail(result, "Variable redefinition \"" + rawArgs[0] + "\"!");
        return LSNothing;
    }
    if (is(word, "const")) {
        if (!(count == 3 && rawArgs[1] == "=")) return fail(result, "\"const\" syntax: (constName = value)!");
        if (!hasPrefix(rawArgs[0], "c_")) return fail(result, "The constant name must begin with \"c_\"!");
        if (!addConstant(rawArgs[0], args[2])) return fail(result, "Constant redefinition \"" + rawArgs[0] + "\"!");
        return LSNothing;
    }
    // 19-22. Conditional blocks.
    if (is(word, "if")) {
        if (highest) return fail(result, "\"if\" not allowed on the highest level!");
        if (count == 0) return fail(result, "\"if\" requires a expression!");
        if (count > 3) return fail(result, "Syntax error in boolean expression!");
        bool value = false;
        if (!calcBooleanExpr(args[0], args[1], args[2], value, error)) return fail(result, error);
        // All ten levels in use: the block cannot get a level of its own.
        if (!incDepth()) return fail(result, "\"if\" max depth has been reached!");
        mCurrentLevel->mBranchActive = value;
        mCurrentLevel->mBranchTaken = value;
        mCurrentLevel->mInIf = true;
        return LSNothing;
    }
    if (is(word, "endIf")) {
        if (count > 0) return fail(result, "\"endIf\" takes no arguments!");
        if (!level.mInIf) return fail(result, "Can not have an \"endIf\" without an \"if\"!");
        decDepth();
        return LSNothing;
    }
    if (is(word, "else")) {
        if (count > 0) return fail(result, "\"else\" takes no arguments!");
        if (!level.mInIf) return fail(result, "Can not have an \"else\" without an \"if\"!");
        if (level.mElseSeen) return fail(result, "Can not have an \"else\" after an \"else\"!");
        level.mBranchActive = !level.mBranchTaken;
        level.mElseSeen = true;
        return LSNothing;
    }
    if (is(word, "elseIf")) {
        if (!level.mInIf) return fail(result, "Can not have an \"elseIf\" without an \"if\"!");
        if (level.mElseSeen) return fail(result, "Can not have an \"elseIf\" after an \"else\"!");
        if (count == 0) return fail(result, "\"elseIf\" requires a expression!");
        if (count > 3) return fail(result, "Syntax error in boolean expression!");
        if (level.mBranchTaken) {
            level.mBranchActive = false;
            return LSNothing;
        }
        bool value = false;
        if (!calcBooleanExpr(args[0], args[1], args[2], value, error)) return fail(result, error);
        level.mBranchActive = value;
        level.mBranchTaken = value;
        return LSNothing;
    }
    // 23-24. Showing and assigning variables, showing constants.
    if (hasPrefix(word, "v_")) {
        if (!exchangeVarsAndConsts(word, result, error)) return fail(result, error);
        if (count == 0) return LSExecuted;
        if (count == 2 && rawArgs[0] == "=") {
            setVariable(word, args[1]);
            return LSNothing;
        }
        return fail(result, "Wrong syntax!");
    }
    if (hasPrefix(word, "c_")) {
        if (count > 0) return fail(result, "Wrong syntax!");
        if (!exchangeVarsAndConsts(word, result, error)) return fail(result, error);
        return LSExecuted;
    }
    // 25. Alias statements.
    if (is(word, "alias")) {
        if (count == 2) return addAlias(args[0], args[1], result);
        if (count != 1) return fail(result, "Wrong syntax!: most have 2 arg.");
        auto it = mAliases.find(args[0]);
        if (it == mAliases.end()) return LSNothing;
        result = "Alias: " + it->first + " = \"" + it->second + "\"";
        return LSExecuted;
    }
    if (is(word, "listalias")) {
        if (count != 0) return fail(result, "Wrong syntax!");
        for (const auto& [name, expansion] : mAliases) output("Alias: " + name + " = \"" + expansion + "\"");
        return LSNothing;
    }
    if (is(word, "unalias")) {
        if (count != 1) return fail(result, "Wrong syntax!: most have 1 arg.");
        mAliases.erase(args[0]);
        return LSNothing;
    }
    // 26. run needs full access.
    if (is(word, "run") && (access & c_fullAccess) == 0) return LSNothing;
    // 27-30. Commands, and echo, run and include.
    return commandPath(word, args, rawArgs, count, result, access);
}

int OldConsole::commandPath(const std::string& firstWord, std::string* args, std::string* rawArgs, int count,
                            std::string& result, AccessType access) {
    const bool isEcho = is(firstWord, "echo");
    const bool isRun = is(firstWord, "run");
    const bool isInclude = is(firstWord, "include");
    const bool isStatement = isEcho || isRun || isInclude;

    // 1. Object and method name.
    size_t dot = firstWord.find('.');
    if (dot == std::string::npos && !isStatement) return fail(result, "Wrong syntax!");

    // 2. Result capture.
    std::string captureName;
    for (int i = 0; i < count; ++i) {
        if (!is(rawArgs[i], "->")) continue;
        if (i + 1 == count) return fail(result, "A variable is required after \"->\"!");
        if (i + 2 < count) return fail(result, "There can only be one variable after \"->\"!");
        if (!hasPrefix(rawArgs[i + 1], "v_"))
            return fail(result, "The variable after \"->\" must have a name that begins with \"v_\"!");
        captureName = rawArgs[i + 1];
        count = i;
        break;
    }

    if (isStatement) {
        if (mCurrentLevel->mNoExecutionDepth > 0) return LSNothing;
        if (isEcho) {
            result.clear();
            for (int i = 0; i < count; ++i) result += args[i];
            if (captureName.empty()) return LSEcho;
        } else {
            if (count == 0)
                return fail(result,
                            "\"run/include\" requires atleast 1 argument (filename [arg1 arg2 arg3 arg4])!");
            if (count > 9) return LSError;
            std::string scriptArgs[8];
            for (int i = 1; i < count; ++i) scriptArgs[i - 1] = args[i];
            bool ok = runScript(isRun, args[0], scriptArgs, result);
            if (!ok) return LSError;
        }
    } else {
        std::string objectName = firstWord.substr(0, dot);
        std::string methodName = firstWord.substr(dot + 1);
        // 3-7. Lookup and checks.
        ConsoleObject* binding = mainConsoleObjects.getConsoleObject(objectName, methodName);
        if (binding == nullptr) return fail(result, "Unknown object or method!");
        if (!binding->isActive()) return fail(result, "Method is not active!");
        unsigned int mask = binding->getAccess();
        bool allowed = (mask & c_archiveRestrictedAccess) != 0 ? !(mScriptFromArchive && (access & c_fullAccess) == 0)
                                                              : (mask & access) != 0;
        if (!allowed) return fail(result, "Unauthorised method!");
        int type = binding->getType();
        if (type == CTReadOnlyProperty && count >= 1) return fail(result, "Property is only readable!");
        if (type == CTSetOnlyProperty && count == 0) return fail(result, "Property is only setable!");
        if ((type == CTProperty || type == CTSetOnlyProperty) && count > 1)
            return fail(result, "Properties only takes one argument!");
        if (count < binding->getMinNoArgs())
            return fail(result,
                        "Too few arguments, the min no of arguments is " + std::to_string(binding->getMinNoArgs()) + "!");
        if (count > binding->getMaxNoArgs())
            return fail(result, "Too many arguments, the max no of arguments is " +
                                    std::to_string(binding->getMaxNoArgs()) + "!");
        // 8. Checked but not carried out.
        if (mCurrentLevel->mNoExecutionDepth > 0) return LSNothing;
        // 9. Invoke.
        static unsigned int timerId = Profiler::NoTimer;
        const bool timed = profiler != nullptr && profiler->isEnabled();
        if (timed) profiler->startTimer(timerId, "OldConsole_execute");
        activeMethodConsole = this;
        result = binding->execute(args, count);
        if (timed) profiler->stopTimer(timerId);
    }

    // 10. Store the result in the capture variable.
    if (!captureName.empty() && !setVariable(captureName, result)) addVariable(captureName, result);
    return LSExecuted;
}

int OldConsole::runWhileLoop(std::string& result) {
    Level& level = *mCurrentLevel;
    level.mWhileLines.pop_back();
    level.mRecordingWhile = false;
    // The body and condition are copied: the body's own lines may record or run other loops.
    const std::list<std::string> body = level.mWhileLines;
    const std::string first = level.mWhileFirst;
    const std::string op = level.mWhileOperator;
    const std::string second = level.mWhileSecond;
    static constexpr int MaxRuns = 1000;
    for (int runs = 0; runs < MaxRuns;) {
        std::string a, b, c, error;
        if (!exchangeVarsAndConsts(first, a, error) || !exchangeVarsAndConsts(op, b, error) ||
            !exchangeVarsAndConsts(second, c, error))
            return fail(result, error);
        bool value = false;
        if (!calcBooleanExpr(a, b, c, value, error)) return fail(result, error);
        if (!value) return LSNothing;
        // All ten levels in use: the body cannot get a level of its own.
        if (!incDepth()) return fail(result, "\"while\" max depth has been reached!");
        ++runs;
        for (const std::string& bodyLine : body) {
            std::string scratch;
            executeLine(bodyLine + "\n", scratch, false, false, false, false, false);
        }
        decDepth();
    }
    return fail(result, "Number of loops in while loop exceeded 1000, breaking!!");
}

int OldConsole::addAlias(std::string& name, std::string& expansion, std::string& result) {
    setLowerCase(name);
    static const char* const reserved[] = {"exit", "quit", "run", "include", "alias", "unalias", "listalias"};
    for (const char* word : reserved)
        if (compareIgnoreCase(name, word) == 0)
            return fail(result, std::string("Wrong syntax!: \"") + word + "\" not allowed as alias.");
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return fail(result, "Wrong syntax!: \"" + name + "\" not allowed as alias.");
    mAliases.insert({name, expansion});
    return LSNothing;
}

}  // namespace vosk::zarn::io
