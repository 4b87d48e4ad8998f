#pragma once
// The console the server uses: histories, echo settings, script context, access level, a stack
// of ten levels with their variables, constants and block state, and the alias table.
#include <deque>
#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/console/EditingConsole.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/ScriptInterpreter.h"

namespace vosk::zarn::io {

class OldConsole : public EditingConsole, public ScriptInterpreter {
public:
    static constexpr int MaxLineLength = 1022;   // longest script line executed
    static constexpr int MaxScriptNesting = 32;  // run/include calls active at once
    // Runs of a script already running (directly or through others) that one outermost run may
    // make in all: a script that runs itself several times a pass would otherwise run
    // exponentially often within the nesting depth.
    static constexpr int MaxRecursiveRuns = 1024;

    OldConsole();
    ~OldConsole() override;

    // ---- Console interface ----
    using EditingConsole::executeLine;
    using EditingConsole::executeLines;
    void updateGameInput(const GameInput& input) override;
    void updateKeyMacros(const GameInput& input) override;
    bool run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
             const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
             const std::string& a8, std::string& result) override;
    bool include(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
                 const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
                 const std::string& a8, std::string& result) override;
    void setExitCallBack(void (*callBack)()) override { mExitCallBack = callBack; }
    bool addVariable(const std::string& name, const std::string& value) override;
    bool addConstant(const std::string& name, const std::string& value) override;
    std::string listVariables(const std::string& prefix) override;
    std::string listConstants(const std::string& prefix) override;
    void setUseRelativePaths(bool on) override { mUseRelativePaths = on; }
    bool getUseRelativePaths() const override { return mUseRelativePaths; }
    const std::string& getWorkingPath() const override { return mWorkingPath; }
    void setWorkingPath(const std::string& path) override { mWorkingPath = path; }
    const std::string& getWorkingFile() const override { return mWorkingFile; }
    void setAccess(int access) override { mAccess = access; }
    int getAccess() const override { return mAccess; }
    void setCurrentLine(std::string& line) override;

    // Tab: completes the first word of the input line as an object or method name.
    void autoCompletion() override;

    // ---- Conveniences: results thrown away, all switches off ----
    void executeLine(const std::string& text);
    void executeLines(const std::list<std::string>& lines);
    bool run(const std::string& fileName, const std::string& a1 = "", const std::string& a2 = "",
             const std::string& a3 = "", const std::string& a4 = "", const std::string& a5 = "",
             const std::string& a6 = "", const std::string& a7 = "", const std::string& a8 = "");
    bool include(const std::string& fileName, const std::string& a1 = "", const std::string& a2 = "",
                 const std::string& a3 = "", const std::string& a4 = "", const std::string& a5 = "",
                 const std::string& a6 = "", const std::string& a7 = "", const std::string& a8 = "");

    // ---- The line interpreter ----
    // One line: returns the status (LineStatus) and sets the value, echo text or message.
    int handleCommand(const std::string& line, std::string& result, AccessType access);

    // ---- Aliases ----
    int addAlias(std::string& name, std::string& expansion, std::string& result);

    // ---- Read access for the console commands and tests ----
    const std::string& getCurrentFile() const { return mCurrentFile; }
    int getLineNumber() const { return mLineNumber; }
    bool getScriptFromArchive() const { return mScriptFromArchive; }
    const std::map<std::string, std::string, NoCaseStringCompare>& getAliases() const { return mAliases; }

private:
    int executeOneLine(const std::string& line, std::string& result, bool fromScript) override;
    void scriptPosition(std::string& file, int& line, bool& toStandardOutput) const override;
    void advanceScriptLine() override { ++mLineNumber; }
    int handleOtherWord(const std::string& word, std::string* args, std::string* rawArgs, int count,
                        std::string& result, AccessType access) override;
    void runLoopLine(const std::string& line) override;
    int commandPath(const std::string& firstWord, std::string* args, std::string* rawArgs, int count,
                    std::string& result, AccessType access);
    bool runScript(bool isRun, const std::string& fileName, const std::string* scriptArgs, std::string& result);

    bool mUseRelativePaths = false;
    std::string mWorkingPath;
    std::string mWorkingFile;
    int mAccess = 2;
    bool mCompletingObjectNames = false;
    std::string mCurrentFile;
    int mLineNumber = 0;
    bool mScriptFromArchive = false;
    std::map<std::string, std::string, NoCaseStringCompare> mAliases;
    int mAliasDepth = 0;
    int mScriptNesting = 0;
    std::vector<std::string> mActiveScripts;  // the scripts running now, outermost first
    int mRecursiveRuns = 0;                   // within the current outermost run
};

}  // namespace vosk::zarn::io
