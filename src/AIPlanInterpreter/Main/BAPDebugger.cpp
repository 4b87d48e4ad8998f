/*
 * Prints the descriptions of chosen statements around their run and keeps the path of statements a
 * bot is running. A statement run goes through pushStatement, debug, the run itself, debug again
 * and, once it ends, popStatement. Registrations and stack are independent, so a statement can be
 * on the path without printing anything.
 */
#include "AIPlanInterpreter/Main/BAPDebugger.h"

#include <algorithm>
#include <string>

#include "AIBotActionPlan/BAPStatement.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

BAPDebugger::Registrations* BAPDebugger::registrations(DebugPlace place) {
    if (place == DPBefore) return &mBefore;
    if (place == DPAfter) return &mAfter;
    zarn::streamDebug() << "Unknown debug place.";
    return nullptr;
}

void BAPDebugger::addDebugStatement(DebugLevel level, BAPStatement* statement, DebugPlace place, int botId) {
    // Registering a statement again at the same place replaces its level and bot id.
    if (Registrations* map = registrations(place)) (*map)[statement] = {level, botId};
}

void BAPDebugger::debug(DebugLevel level, BotScript* script, DebugPlace place, int botId) {
    Registrations* map = registrations(place);
    if (map == nullptr) return;
    auto* statement = cachedCast<BAPStatement>(script);
    auto found = statement != nullptr ? map->find(statement) : map->end();
    if (found == map->end()) return;
    if (found->second.second != -1 && found->second.second != botId) return;
    // The minimum is taken over the enumerators' integer values, so each of the three can lower
    // the level but none can raise it.
    const int effective = std::min({int(level), int(found->second.first), int(mDebugLevel)});
    std::string text;
    statement->debug(static_cast<DebugLevel>(effective), text);
    switch (effective) {
        case DLSilent: break;
        case DLDebug: zarn::streamDebug() << text; break;
        case DLError: zarn::streamError() << text; break;
        case DLAssert: reportAIAssertion("AIPlanInterpreter/BAPDebugger", 253, "false", text.c_str()); break;
        default: zarn::streamDebug() << "Unknown debug level."; break;
    }
}

void BAPDebugger::pushStatement(BAPStatement* statement) {
    if (std::find(mStack.begin(), mStack.end(), statement) == mStack.end()) mStack.push_back(statement);
}

bool BAPDebugger::popStatement(BAPStatement* statement) {
    auto found = std::find(mStack.begin(), mStack.end(), statement);
    if (found == mStack.end()) return false;
    // With A, B and C on the stack, popping B leaves A alone, so C needs no pop of its own.
    mStack.erase(found, mStack.end());
    return true;
}

void BAPDebugger::clearDebugStatement() {
    mBefore.clear();
    mAfter.clear();
}

// The debug level survives a clear.
void BAPDebugger::clear() {
    clearDebugStatement();
    clearStack();
}

}  // namespace vosk::qv::ai
