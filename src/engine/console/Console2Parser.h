#pragma once
// The line interpreter of the second console model. Its language is the console language with
// fewer statements: no aliases, no no-execution blocks, no run or include statements, and
// commands are found in the second model's manager and run without access, activity or count
// checks. Loop bodies and script lines go straight to handleCommand: nothing reports them.
#include <string>

#include "engine/console/ScriptInterpreter.h"

namespace vosk::zarn::console {

class Manager;

class Parser : public io::ScriptInterpreter {
public:
    static constexpr int MaxScriptLine = 127;    // longest line of a script file executed
    static constexpr int MaxScriptNesting = 32;  // run calls active at once

    // Commands are looked up in `objects`, or in the global manager when it is null.
    explicit Parser(const Manager* objects = nullptr);
    ~Parser() override;
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // One line; the access is not used. Returns the line status (io::LineStatus).
    int handleCommand(const std::string& line, std::string& result, AccessType access);
    // Runs a script file on a new level (".con" added to a name without "."); the result text
    // becomes the script's "v_result". False when the file cannot be opened or read.
    bool run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
             const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
             const std::string& a8, std::string& result);

    // A name already defined on the current level keeps its value (false).
    bool addVariable(const std::string& name, const std::string& value) override;
    std::string listVariables(const std::string& prefix) const { return listTable(true, prefix); }
    std::string listConstants(const std::string& prefix) const { return listTable(false, prefix); }

    void setExitCallBack(void (*callBack)()) { mExitCallBack = callBack; }
    const std::string& getCurrentFile() const { return mCurrentFile; }
    int getLineNumber() const { return mLineNumber; }
    void advanceLineNumber() { ++mLineNumber; }
    // The manager commands are looked up in.
    const Manager& objects() const;

private:
    int handleOtherWord(const std::string& word, std::string* args, std::string* rawArgs, int count,
                        std::string& result, AccessType access) override;
    void runLoopLine(const std::string& line) override;

    std::string mCurrentFile;
    int mLineNumber = 0;
    const Manager* mObjects;
    int mScriptNesting = 0;
};

// The parser whose handleCommand ran last.
extern Parser* currentParser;

}  // namespace vosk::zarn::console
