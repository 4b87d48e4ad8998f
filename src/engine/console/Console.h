#pragma once
// The console interface through which every part of the system executes script text, and the
// two consoles that exist for the whole run.
#include <list>
#include <string>
#include <vector>

namespace vosk::zarn::io {

struct GameInput;

// Line status of the interpreter.
enum LineStatus : int {
    LSExecuted = 0,  // the result text holds the value
    LSNothing = 1,
    LSError = 2,  // the result text holds the message
    LSEcho = 3,   // the result text holds the text to show
};

class Console {
public:
    virtual ~Console() {}
    virtual void executeLine(const std::string& line, std::string& result, bool echoInput, bool showResult,
                             bool addToHistory, bool ignoreEchoFlags, bool fromScript) = 0;
    virtual void executeLines(const std::list<std::string>& lines, std::list<std::string>& results, bool echoInput,
                              bool showResult, bool addToHistory) = 0;
    virtual void output(const std::string& text) = 0;
    virtual void updateAsciiKey(char key) = 0;
    virtual void updateGameInput(const GameInput& input) = 0;
    virtual void updateKeyMacros(const GameInput& input) = 0;
    virtual void getLines(int count, std::vector<std::string>& lines) const = 0;
    virtual bool run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
                     const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
                     const std::string& a8, std::string& result) = 0;
    virtual bool include(const std::string& fileName, const std::string& a1, const std::string& a2,
                         const std::string& a3, const std::string& a4, const std::string& a5, const std::string& a6,
                         const std::string& a7, const std::string& a8, std::string& result) = 0;
    virtual bool bindKeyToConsoleScript(int key, const std::string& fileName) = 0;
    virtual void setExitCallBack(void (*callBack)()) = 0;
    virtual void update(char key, std::string& line, std::vector<std::string>& newLines) = 0;
    virtual bool addVariable(const std::string& name, const std::string& value) = 0;
    virtual bool addConstant(const std::string& name, const std::string& value) = 0;
    virtual std::string listVariables(const std::string& prefix) = 0;
    virtual std::string listConstants(const std::string& prefix) = 0;
    virtual void setEchoErrors(bool on) = 0;
    virtual bool getEchoErrors() const = 0;
    virtual void setEcho(bool on) = 0;
    virtual bool getEcho() const = 0;
    virtual void setMaxLineSize(int size) = 0;
    virtual int getMaxLineSize() const = 0;
    virtual void setMaxHistorySize(int size) = 0;
    virtual int getMaxHistorySize() const = 0;
    virtual void setMaxCommandHistorySize(int size) = 0;
    virtual int getMaxCommandHistorySize() const = 0;
    virtual void setUseRelativePaths(bool on) = 0;
    virtual bool getUseRelativePaths() const = 0;
    virtual const std::string& getWorkingPath() const = 0;
    virtual void setWorkingPath(const std::string& path) = 0;
    virtual const std::string& getWorkingFile() const = 0;
    virtual void setAccess(int access) = 0;
    virtual int getAccess() const = 0;
    virtual void setCurrentLine(std::string& line) = 0;
};

// Created before main and never destroyed.
extern Console* mainConsole;
extern Console* remoteConsole;
// The console whose command is being (or was last) invoked.
extern Console* activeMethodConsole;

// The file that `run` (isRun) or `include` of the console opens for a script name: ".con",
// respectively ".inc", added to a name without a dot, then, when the console uses relative paths,
// a leading separator removed or the working path put in front; "/" separators.
std::string resolveScriptName(const Console& console, const std::string& fileName, bool isRun);

// Adds a "c_" constant to the main and the remote console; false for any other name, or when
// either console already has it.
bool addConstantToAllConsoles(const std::string& name, const std::string& value);

}  // namespace vosk::zarn::io
