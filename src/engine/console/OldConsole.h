#pragma once
// The console the server uses: histories, echo settings, script context, access level, a stack
// of ten levels with their variables, constants and block state, and the alias table.
#include <deque>
#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/ScriptInterpreter.h"

namespace vosk::zarn::io {

class OldConsole : public Console, public ScriptInterpreter {
public:
    static constexpr int MaxLineLength = 1022;   // longest script line executed
    static constexpr int MaxInputLine = 255;     // longest line being typed
    static constexpr int MaxScriptNesting = 32;  // run/include calls active at once

    OldConsole();
    ~OldConsole() override;

    // ---- Console interface ----
    void executeLine(const std::string& text, std::string& result, bool echoInput, bool showResult, bool addToHistory,
                     bool ignoreEchoFlags, bool fromScript) override;
    void executeLines(const std::list<std::string>& lines, std::list<std::string>& results, bool echoInput,
                      bool showResult, bool addToHistory) override;
    void output(const std::string& text) override;
    void updateAsciiKey(char key) override;
    void updateGameInput(const GameInput& input) override;
    void updateKeyMacros(const GameInput& input) override;
    void getLines(int count, std::vector<std::string>& lines) const override;
    bool run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
             const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
             const std::string& a8, std::string& result) override;
    bool include(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
                 const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
                 const std::string& a8, std::string& result) override;
    bool bindKeyToConsoleScript(int key, const std::string& fileName) override;
    void setExitCallBack(void (*callBack)()) override { mExitCallBack = callBack; }
    void update(char key, std::string& line, std::vector<std::string>& newLines) override;
    bool addVariable(const std::string& name, const std::string& value) override;
    bool addConstant(const std::string& name, const std::string& value) override;
    std::string listVariables(const std::string& prefix) override;
    std::string listConstants(const std::string& prefix) override;
    void setEchoErrors(bool on) override { mEchoErrors = on; }
    bool getEchoErrors() const override { return mEchoErrors; }
    void setEcho(bool on) override { mEcho = on; }
    bool getEcho() const override { return mEcho; }
    void setMaxLineSize(int size) override { mMaxLineSize = size; }
    int getMaxLineSize() const override { return mMaxLineSize; }
    void setMaxHistorySize(int size) override;
    int getMaxHistorySize() const override { return mMaxHistorySize; }
    void setMaxCommandHistorySize(int size) override;
    int getMaxCommandHistorySize() const override { return mMaxCommandHistorySize; }
    void setUseRelativePaths(bool on) override { mUseRelativePaths = on; }
    bool getUseRelativePaths() const override { return mUseRelativePaths; }
    const std::string& getWorkingPath() const override { return mWorkingPath; }
    void setWorkingPath(const std::string& path) override { mWorkingPath = path; }
    const std::string& getWorkingFile() const override { return mWorkingFile; }
    void setAccess(int access) override { mAccess = access; }
    int getAccess() const override { return mAccess; }
    void setCurrentLine(std::string& line) override;

    // ---- Line editor ----
    // The prompt becomes the text followed by one blank.
    void setPrompt(const std::string& prompt);
    // Tab: completes the first word of the input line as an object or method name.
    void autoCompletion();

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
    const std::deque<std::string>& getHistory() const { return mHistory; }
    const std::deque<std::string>& getCommandHistory() const { return mCommandHistory; }
    int getNewLineCount() const { return mNewLineCount; }
    const std::string& getInputLine() const { return mInputLine; }
    const std::string& getCurrentFile() const { return mCurrentFile; }
    int getLineNumber() const { return mLineNumber; }
    bool getScriptFromArchive() const { return mScriptFromArchive; }
    const std::map<std::string, std::string, NoCaseStringCompare>& getAliases() const { return mAliases; }
    const std::string& getKeyMacroScript(int slot) const { return mKeyMacroScripts[slot]; }
    void clearHistory() { mHistory.clear(); mNewLineCount = 0; }

private:
    int handleOtherWord(const std::string& word, std::string* args, std::string* rawArgs, int count,
                        std::string& result, AccessType access) override;
    void runLoopLine(const std::string& line) override;
    int commandPath(const std::string& firstWord, std::string* args, std::string* rawArgs, int count,
                    std::string& result, AccessType access);
    bool runScript(bool isRun, const std::string& fileName, const std::string* scriptArgs, std::string& result);
    void storeHistoryLine(const std::string& line);

    std::deque<std::string> mHistory;
    int mMaxHistorySize = 1024;
    int mNewLineCount = 0;
    std::deque<std::string> mCommandHistory;
    int mMaxCommandHistorySize = 10;
    std::string mInputLine;  // at most MaxInputLine characters
    int mMaxLineSize = 77;
    int mInputLength = 0;
    std::string mPrompt = "> ";
    int mLinesPerPage = 8;
    int mScrollPage = 0;
    int mHistoryIndex = 0;
    bool mUseRelativePaths = false;
    std::string mWorkingPath;
    std::string mWorkingFile;
    int mAccess = 2;
    std::string mKeyMacroScripts[5];
    int mLastTabLength = 10000;
    bool mCompletingObjectNames = false;
    int mTabCount = 0;
    bool mExtendedKeyPending = false;
    bool mEchoErrors = true;
    bool mEcho = true;
    std::string mCurrentFile;
    int mLineNumber = 0;
    bool mScriptFromArchive = false;
    std::map<std::string, std::string, NoCaseStringCompare> mAliases;
    int mAliasDepth = 0;
    int mScriptNesting = 0;
};

}  // namespace vosk::zarn::io
