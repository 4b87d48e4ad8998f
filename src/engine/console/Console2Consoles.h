#pragma once
// The consoles of the second model. A console::Console executes lines and completes names; the
// local console does so with a parser of its own. The interactive console is the editor, the
// histories and the line handling of an interactive console around such a console: every line it
// executes, every completion and every variable or script operation goes to the wrapped console
// and its parser. It leaves the include operation, paths, access and the current line to a
// derived class.
#include <list>
#include <string>
#include <utility>

#include "engine/console/Console2Parser.h"
#include "engine/console/EditingConsole.h"

namespace vosk::zarn::console {

class Console {
public:
    // The status values of Parser::handleCommand.
    enum ResultType : int { RTDone = 0, RTNothing = 1, RTError = 2, RTEcho = 3 };
    using OutputFunction = void (*)(const std::string& text);

    virtual ~Console() = default;
    virtual bool connect(const std::string& address, int port, OutputFunction output) = 0;
    virtual bool disconnect() = 0;
    virtual bool isConnected() = 0;
    virtual ResultType executeLine(const std::string& line, std::string& result) = 0;
    virtual ResultType executeLine(const std::string& line) = 0;
    virtual bool executeLines(const std::list<std::string>& lines,
                              std::list<std::pair<ResultType, std::string>>& results) = 0;
    virtual bool executeLines(const std::list<std::string>& lines) = 0;
    // Appends the names of the objects's commands that begin with `text` (ignoring case) and
    // returns the length of their common prefix; -1 when nothing matches.
    virtual int autoComplete(const char* text, const char* objectName, std::list<std::string>& candidates) = 0;
    virtual Parser& getParser() = 0;
};

// Always connected; each line goes unchanged to its parser with full access.
class LocalConsole : public Console {
public:
    // Commands come from `objects`, or from the global manager when it is null.
    explicit LocalConsole(const Manager* objects = nullptr) : mParser(objects) {}

    bool connect(const std::string&, int, OutputFunction) override { return true; }
    bool disconnect() override { return true; }
    bool isConnected() override { return true; }
    ResultType executeLine(const std::string& line, std::string& result) override;
    ResultType executeLine(const std::string& line) override;
    bool executeLines(const std::list<std::string>& lines,
                      std::list<std::pair<ResultType, std::string>>& results) override;
    bool executeLines(const std::list<std::string>& lines) override;
    int autoComplete(const char* text, const char* objectName, std::list<std::string>& candidates) override;
    Parser& getParser() override { return mParser; }

private:
    Parser mParser;
};

class InteractiveConsole : public io::EditingConsole {
public:
    // Takes ownership of `console`.
    explicit InteractiveConsole(console::Console* console);
    ~InteractiveConsole() override;
    InteractiveConsole(const InteractiveConsole&) = delete;
    InteractiveConsole& operator=(const InteractiveConsole&) = delete;

    // Script keys can be bound but are never run.
    void updateGameInput(const io::GameInput&) override {}
    void updateKeyMacros(const io::GameInput&) override {}
    bool run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
             const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
             const std::string& a8, std::string& result) override {
        return mParser->run(fileName, a1, a2, a3, a4, a5, a6, a7, a8, result);
    }
    void setExitCallBack(void (*callBack)()) override { mParser->setExitCallBack(callBack); }
    bool addVariable(const std::string& name, const std::string& value) override {
        return mParser->addVariable(name, value);
    }
    bool addConstant(const std::string& name, const std::string& value) override {
        return mParser->addConstant(name, value);
    }
    std::string listVariables(const std::string& prefix) override { return mParser->listVariables(prefix); }
    std::string listConstants(const std::string& prefix) override { return mParser->listConstants(prefix); }
    bool exchangeVariable(const std::string& name, std::string& out) const {
        return mParser->exchangeVariable(name, out);
    }
    bool exchangeConstant(const std::string& name, std::string& out) const {
        return mParser->exchangeConstant(name, out);
    }
    bool setVariable(const std::string& name, const std::string& value) { return mParser->setVariable(name, value); }
    // The access is not used: the wrapped console runs the line.
    int handleCommand(const std::string& line, std::string& result, AccessType) {
        return mConsole->executeLine(line, result);
    }
    // Tab: completes the first word of the input line through the wrapped console.
    void autoCompletion() override;

protected:
    int executeOneLine(const std::string& line, std::string& result, bool) override {
        return mConsole->executeLine(line, result);
    }
    void scriptPosition(std::string& file, int& line, bool& toStandardOutput) const override;
    void advanceScriptLine() override { mParser->advanceLineNumber(); }

private:
    console::Console* mConsole;  // owned
    Parser* mParser;             // the wrapped console's
};

}  // namespace vosk::zarn::console
