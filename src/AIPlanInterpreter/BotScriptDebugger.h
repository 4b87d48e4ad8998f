#pragma once
// A bot's plan debugger as the plans and the bot see it: the interpreter tells it of every
// statement before and after it runs, and it prints the descriptions of the statements registered
// with it, each at the smaller of its own and their level.
namespace vosk::qv::ai {

class BotScript;

class BotScriptDebugger {
public:
    // How much a notice prints: nothing, a debug line, an error line, an assertion.
    enum DebugLevel : int { DLSilent = 0, DLDebug = 1, DLError = 2, DLAssert = 3 };
    // Where the interpreter stands: before the statement runs, after it ran.
    enum DebugPlace : int { DPBefore = 0, DPAfter = 1 };
    // The implementation number of the one debugger there is.
    static constexpr int BAPDebugger = 1;

    virtual ~BotScriptDebugger() = default;
    virtual void debug(DebugLevel level, BotScript* statement, DebugPlace place, int botId) = 0;
    virtual void clear() = 0;
    virtual int getImplementation() const { return 0; }
};

}  // namespace vosk::qv::ai
