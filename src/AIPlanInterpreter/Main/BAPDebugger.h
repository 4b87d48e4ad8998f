#pragma once
// The plan debugger of one bot. Statements registered before or after their run print their own
// description at the smallest of the notice's, their registration's and the debugger's level, for
// the bot they were registered for (-1: any bot). The stack holds the path of statements being run,
// innermost last: a statement already on it is not pushed again, and popping one removes it with
// everything above it, so a long-running plan keeps one entry per statement of its path. The maps
// hold plain pointers: registering owns nothing.
#include <list>
#include <map>
#include <utility>

#include "AIPlanInterpreter/BotScriptDebugger.h"

namespace vosk::qv::ai {

class BAPStatement;

class BAPDebugger final : public BotScriptDebugger {
public:
    void debug(DebugLevel level, BotScript* statement, DebugPlace place, int botId) override;
    void clear() override;
    int getImplementation() const override { return BotScriptDebugger::BAPDebugger; }

    void setDebugLevel(DebugLevel level) { mDebugLevel = level; }
    DebugLevel getDebugLevel() const { return mDebugLevel; }
    void addDebugStatement(DebugLevel level, BAPStatement* statement, DebugPlace place, int botId);
    void pushStatement(BAPStatement* statement);
    // False when the statement is not on the stack.
    bool popStatement(BAPStatement* statement);
    void clearDebugStatement();
    void clearStack() { mStack.clear(); }
    const std::list<BAPStatement*>& getStack() const { return mStack; }

private:
    using Registrations = std::map<BAPStatement*, std::pair<DebugLevel, int>>;
    Registrations* registrations(DebugPlace place);

    Registrations mBefore;
    Registrations mAfter;
    std::list<BAPStatement*> mStack;
    DebugLevel mDebugLevel = DLAssert;
};

}  // namespace vosk::qv::ai
