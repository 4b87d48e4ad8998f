#include "engine/console/ScriptInterpreter.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "engine/console/Console.h"
#include "engine/console/Expression.h"
#include "engine/console/ScriptWords.h"

namespace vosk::zarn::io {

namespace {

bool hasPrefix(const std::string& word, const char* prefix) { return strncasecmp(word.c_str(), prefix, 2) == 0; }

using words::fail;
using words::is;

}  // namespace

ScriptInterpreter::~ScriptInterpreter() = default;

// ---- Levels -------------------------------------------------------------------------------

bool ScriptInterpreter::incDepth() {
    if (mDepth >= LevelCount - 1) return false;
    ++mDepth;
    mLevels[mDepth].reset();
    mCurrentLevel = &mLevels[mDepth];
    return true;
}

bool ScriptInterpreter::decDepth() {
    if (mDepth <= 0) return false;
    mCurrentLevel->reset();
    --mDepth;
    mCurrentLevel = &mLevels[mDepth];
    return true;
}

// ---- Variables and constants --------------------------------------------------------------

bool ScriptInterpreter::addConstant(const std::string& name, const std::string& value) {
    return mCurrentLevel->mConstants.insert({name, value}).second;
}

const std::string* ScriptInterpreter::findDefinition(bool variable, const std::string& name) const {
    for (int d = mDepth; d >= 0; --d) {
        const Level::Table& table = variable ? mLevels[d].mVariables : mLevels[d].mConstants;
        auto it = table.find(name);
        if (it != table.end()) return &it->second;
    }
    return nullptr;
}

bool ScriptInterpreter::setVariable(const std::string& name, const std::string& value) {
    const std::string* stored = findDefinition(true, name);
    if (stored == nullptr) return false;
    *const_cast<std::string*>(stored) = value;  // this interpreter is not const here
    return true;
}

bool ScriptInterpreter::exchangeVariable(const std::string& name, std::string& out) const {
    const std::string* stored = findDefinition(true, name);
    if (stored != nullptr) out = *stored;
    return stored != nullptr;
}

bool ScriptInterpreter::exchangeConstant(const std::string& name, std::string& out) const {
    const std::string* stored = findDefinition(false, name);
    if (stored != nullptr) out = *stored;
    return stored != nullptr;
}

bool ScriptInterpreter::exchangeVarsAndConsts(const std::string& word, std::string& out, std::string& error) const {
    if (strncasecmp(word.c_str(), "v_", 2) == 0) {
        if (exchangeVariable(word, out)) return true;
        error = "Unknown variable " + word + "!";
        return false;
    }
    if (strncasecmp(word.c_str(), "c_", 2) == 0) {
        if (exchangeConstant(word, out)) return true;
        error = "Unknown constant " + word + "!";
        return false;
    }
    out = word;
    exchangeConstant(word, out);
    return true;
}

std::string ScriptInterpreter::listTable(bool variables, const std::string& prefix) const {
    std::string text;
    for (int d = 0; d <= mDepth; ++d) {
        const Level::Table& table = variables ? mLevels[d].mVariables : mLevels[d].mConstants;
        for (const auto& [name, value] : table) {
            if (strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) != 0) continue;
            text += name;
            text += ' ';
            text += value;
            if (d > 0) text += " (" + std::to_string(d) + ")";
            text += '\n';
        }
    }
    return text;
}

int ScriptInterpreter::getArgs(std::istringstream& in, std::string* args, std::string* rawArgs, int maxArgs,
                               std::string& error, int firstSubstituted) const {
    if (maxArgs < 1) return 0;
    // The words are cut from the rest of the line in place; the stream is left after the last word
    // read, at its end (with the end-of-file state) when the line ran out.
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return 0;
    }
    std::streambuf& buf = *in.rdbuf();
    const std::streamoff start = buf.pubseekoff(0, std::ios::cur, std::ios::in);
    const std::string_view all = in.view();
    const std::string_view rest = start >= 0 && static_cast<size_t>(start) <= all.size()
                                      ? all.substr(static_cast<size_t>(start))
                                      : std::string_view();
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto leaveAt = [&](size_t at) {
        buf.pubseekoff(start + static_cast<std::streamoff>(at), std::ios::beg, std::ios::in);
    };
    size_t at = 0;
    int i = 0;
    for (;;) {
        while (at < rest.size() && space(rest[at])) ++at;
        if (at == rest.size()) {
            leaveAt(at);
            in.setstate(std::ios::eofbit);
            return i;
        }
        if (rest[at] == '"') {
            const size_t close = rest.find('"', at + 1);
            if (close == std::string_view::npos) {
                rawArgs[i].append(rest.substr(at + 1));
                leaveAt(rest.size());
                in.setstate(std::ios::eofbit | std::ios::failbit);
                error = "no closing '\"'!";
                return -1;
            }
            rawArgs[i].append(rest.substr(at + 1, close - at - 1));
            at = close + 1;
            args[i] = rawArgs[i];
            if (i < firstSubstituted) {
                leaveAt(at);
                error = "'\"' not allowed in arg " + std::to_string(i) + "!";
                return -1;
            }
        } else {
            const size_t begin = at;
            while (at < rest.size() && !space(rest[at])) ++at;
            rawArgs[i].append(rest.substr(begin, at - begin));
            args[i] = rawArgs[i];
            if (i >= firstSubstituted && !exchangeVarsAndConsts(rawArgs[i], args[i], error)) {
                leaveAt(at);
                return -1;
            }
        }
        ++i;
        if (i >= maxArgs) {
            leaveAt(at);
            return i;
        }
    }
}

bool ScriptInterpreter::calcBooleanExpr(const std::string& first, const std::string& op, const std::string& second,
                                        bool& value, std::string& error) const {
    error.clear();
    value = console_expr(first, op, second, error);
    return error.empty();
}

// ---- Statements ---------------------------------------------------------------------------

// The word set of the line being handled: the next free one of the interpreter, emptied of what
// the line that used it before left in it.
class ScriptInterpreter::LineArgsLease {
public:
    explicit LineArgsLease(ScriptInterpreter& interpreter) : mInterpreter(interpreter) {
        auto& sets = interpreter.mLineArgs;
        if (interpreter.mLineArgsInUse == sets.size()) sets.push_back(std::make_unique<LineArgs>());
        mSet = sets[interpreter.mLineArgsInUse++].get();
        for (int i = 0; i < mSet->used; ++i) {
            mSet->args[i].clear();
            mSet->rawArgs[i].clear();
        }
        mSet->used = MaxArgs;  // until the words are read
    }
    ~LineArgsLease() { --mInterpreter.mLineArgsInUse; }
    LineArgsLease(const LineArgsLease&) = delete;
    LineArgsLease& operator=(const LineArgsLease&) = delete;

    std::string* args() { return mSet->args; }
    std::string* rawArgs() { return mSet->rawArgs; }
    // The entries from `count` on hold no text (MaxArgs after a reading error, which may leave a
    // word half read).
    void setUsed(int count) { mSet->used = count; }

private:
    ScriptInterpreter& mInterpreter;
    LineArgs* mSet;
};

int ScriptInterpreter::handleStatements(const std::string& line, std::istringstream& in, const std::string& word,
                                        std::string& result, AccessType access) {
    if (const int status = handleUnreadLine(line, word, result); status != NotMine) return status;
    const Level& level = *mCurrentLevel;

    // The arguments, as written and substituted.
    LineArgsLease lineArgs(*this);
    std::string* const args = lineArgs.args();
    std::string* const rawArgs = lineArgs.rawArgs();
    std::string error;
    const bool isDefinition = is(word, "var") || is(word, "const");
    int firstSubstituted = (isDefinition ? 1 : 0) + (level.mRecordingWhile ? 10 : 0);
    int count = getArgs(in, args, rawArgs, MaxArgs, error, firstSubstituted);
    lineArgs.setUsed(count < 0 ? MaxArgs : count);
    if (count < 0) return fail(result, error);

    if (const int status = handleBlockStatement(word, args, rawArgs, count, result); status != NotMine) return status;
    if (const int status = handleDefinition(word, args, rawArgs, count, result); status != NotMine) return status;
    return handleOtherWord(word, args, rawArgs, count, result, access);
}

int ScriptInterpreter::handleUnreadLine(const std::string& line, const std::string& word, std::string& result) {
    Level& level = *mCurrentLevel;
    const bool highest = mDepth == 0;
    // A returned level ignores the rest of its lines.
    if (level.mReturned) return LSNothing;
    // Comments and comment blocks.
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
    // Blocks that are checked but not carried out.
    if (mNoExecutionBlocks && is(word, "beginNoExecution")) {
        if (highest) return fail(result, "\"beginNoExecution\" not allowed on the highest level!");
        if (level.mNoExecutionDepth >= 10) return fail(result, "\"beginNoExecution\" max depth has been reached!");
        ++level.mNoExecutionDepth;
        return LSNothing;
    }
    if (mNoExecutionBlocks && is(word, "endNoExecution")) {
        if (level.mNoExecutionDepth <= 0)
            return fail(result, "Can not have a \"endNoExecution\" without a \"beginNoExecution\"!");
        --level.mNoExecutionDepth;
        return LSNothing;
    }
    const bool closesBlock = is(word, "elseIf") || is(word, "else") || is(word, "endIf");
    // Skipping a branch that is not carried out.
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
    // Recording a loop body.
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
    // return, quit and exit.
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
    return NotMine;
}

int ScriptInterpreter::handleBlockStatement(const std::string& word, std::string* args, std::string* rawArgs, int count,
                                            std::string& result) {
    Level& level = *mCurrentLevel;
    const bool highest = mDepth == 0;
    std::string error;
    // Loops.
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
    // Definitions.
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
    // Conditional blocks.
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
    return NotMine;
}

int ScriptInterpreter::handleDefinition(const std::string& word, std::string* args, std::string* rawArgs, int count,
                                        std::string& result) {
    std::string error;
    // Showing and assigning variables, showing constants.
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
    return NotMine;
}

int ScriptInterpreter::runWhileLoop(std::string& result) {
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
        for (const std::string& bodyLine : body) runLoopLine(bodyLine + "\n");
        decDepth();
    }
    return fail(result, "Number of loops in while loop exceeded 1000, breaking!!");
}

int ScriptInterpreter::findCapture(const std::string* rawArgs, int& count, std::string& captureName,
                                   std::string& result) {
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
    return -1;
}

void ScriptInterpreter::storeCapture(const std::string& name, const std::string& value) {
    if (!setVariable(name, value)) addVariable(name, value);
}

int ScriptInterpreter::echoStatement(const std::string* args, int count, const std::string& captureName,
                                     std::string& result) {
    result.clear();
    for (int i = 0; i < count; ++i) result += args[i];
    if (captureName.empty()) return LSEcho;
    storeCapture(captureName, result);
    return LSExecuted;
}

// ---- Script files -------------------------------------------------------------------------

ScriptInterpreter::ScriptRead ScriptInterpreter::readScriptText(const std::string& name, std::string& text,
                                                                std::string& result) {
    File file;
    if (fileManager == nullptr || !file.open(name, Open, Read, 0)) {
        result = "Could not open file: " + name + "!";
        streamWarning() << "Couldn't open console script \"" << name << "\"";
        return SRNotOpened;
    }
    int32_t size = file.getSize();
    if (size <= 0) return SREmpty;
    text.reserve(static_cast<size_t>(size) + 1);  // room for the line feed added below
    text.assign(static_cast<size_t>(size), '\0');
    if (file.read(text.data(), static_cast<uint32_t>(size)) < static_cast<uint32_t>(size)) {
        result = "Could not read file: " + name + "!";
        streamWarning() << "Couldn't read console script \"" << name << "\"";
        return SRNotRead;
    }
    file.close();
    // The text ends at a zero byte, which is reported with the line that holds it; without one, a
    // last line without a line feed is executed too.
    size_t zero = text.find('\0');
    if (zero != std::string::npos) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(zero), '\n');
        streamWarning() << "Console script \"" << escapeForLog(name) << "\" holds a zero byte in line " << line
                        << "; the script ends there and the rest of the file is not executed";
        text.resize(zero);
    } else {
        text += '\n';
    }
    return SRRead;
}

void ScriptInterpreter::addScriptArguments(const std::string* scriptArgs) {
    int lastGiven = 0;
    for (int i = 0; i < 8; ++i)
        if (!scriptArgs[i].empty()) lastGiven = i + 1;
    // Every script run defines them: the names are made once.
    static const std::string noArg = "v_noArg";
    static const std::string argNames[8] = {"v_arg1", "v_arg2", "v_arg3", "v_arg4",
                                            "v_arg5", "v_arg6", "v_arg7", "v_arg8"};
    static const std::string resultName = "v_result";
    addVariable(noArg, std::to_string(lastGiven));
    for (int i = 0; i < 8; ++i) addVariable(argNames[i], scriptArgs[i]);
    addVariable(resultName, std::string());
}

}  // namespace vosk::zarn::io
