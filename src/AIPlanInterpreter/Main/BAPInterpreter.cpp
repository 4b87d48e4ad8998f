/*
 * Dispatches a statement to the handler chosen by its kind and the bot's level of detail. The
 * table and the level masks change together in addEntry and removeEntry, while activateEntry sets
 * mask bits alone; a slot that holds an entry therefore has its bit set. execute relies on this:
 * it tests the bit first, then uses the entry or, for an empty slot, the statement itself.
 */
#include "AIPlanInterpreter/Main/BAPInterpreter.h"

#include <algorithm>
#include <sstream>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPStatement.h"
#include "AIPlanInterpreter/Main/BAPDebugger.h"
#include "AIPlanInterpreter/BAPEntry.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kInterpreterPath = "AIPlanInterpreter/BAPInterpreter";
// The masks are 32 bits wide: no more rows than that.
constexpr int kMaxRows = 32;

std::string typeText(int type) {
    const char* name = statementTypeName(type);
    return name != nullptr ? name : std::to_string(type);
}

std::string levelText(int level) {
    const char* name = botLodLevelName(level);
    return name != nullptr ? name : std::to_string(level);
}
}  // namespace

// The table is sized from the clamped row count, which works because mRows is declared before
// mTable. Asking for 40 rows gives 32 rows and 96 slots; a negative count gives an empty table.
BAPInterpreter::BAPInterpreter(int rows)
    : mRows(std::clamp(rows, 0, kMaxRows)), mTable(size_t(mRows) * kLevels, nullptr) {}

// Entries are not deleted here, so whoever adds one keeps ownership and must keep it alive while
// it is registered.
BAPInterpreter::~BAPInterpreter() { std::fill(mTable.begin(), mTable.end(), nullptr); }

BAPEntry* BAPInterpreter::getEntry(int type, int level) const {
    return typeKnown(type) && levelKnown(level) ? mTable[size_t(type) * kLevels + size_t(level)] : nullptr;
}

bool BAPInterpreter::canInterpret(int type, int level) const {
    return typeKnown(type) && levelKnown(level) && (mMasks[level] >> type & 1u) != 0;
}

bool BAPInterpreter::addEntry(BAPEntry* entry) { return addEntry(BLLFull, entry); }

bool BAPInterpreter::addEntry(BotLodLevel level, BAPEntry* entry) {
    if (entry == nullptr || !levelKnown(level)) return false;
    const int type = entry->getTargetId();
    // Only an occupied slot refuses. A kind activated without an entry has an empty slot, so an
    // entry added later takes over from the statement's own execute.
    if (!typeKnown(type) || slot(type, level) != nullptr) return false;
    // With another entry already at light, one added at full takes full and medium and stops
    // there.
    for (int l = level; l < kLevels && slot(type, l) == nullptr; ++l) {
        slot(type, l) = entry;
        mMasks[l] |= 1u << type;
    }
    return true;
}

bool BAPInterpreter::removeEntry(BotLodLevel level, BAPEntry* entry) {
    if (entry == nullptr || !levelKnown(level)) return false;
    const int type = entry->getTargetId();
    if (!typeKnown(type)) return false;
    // The walk does not stop at a different entry, so copies beyond it go too. The cleared bit
    // means the kind no longer runs at that level, even if it was activated before the entry came.
    // The result is true even when no slot matched.
    for (int l = level; l < kLevels; ++l)
        if (slot(type, l) == entry) {
            slot(type, l) = nullptr;
            mMasks[l] &= ~(1u << type);
        }
    return true;
}

bool BAPInterpreter::activateEntry(BAPStatementType type, BotLodLevel level) {
    if (!typeKnown(type) || !levelKnown(level) || slot(type, level) != nullptr) return false;
    for (int l = level; l < kLevels; ++l) {
        mMasks[l] |= 1u << type;
        if (l + 1 < kLevels && slot(type, l + 1) != nullptr) break;
    }
    return true;
}

bool BAPInterpreter::execute(BotScript* script, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kInterpreterPath, 115);
    auto* statement = cachedCast<BAPStatement>(script);
    if (statement == nullptr || bot == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    // This return comes before the debugger is touched, so a waiting statement is neither pushed
    // nor printed.
    if (bot->isJustSpawned()) {
        finished = false;
        success = true;
        return true;
    }
    const int type = statement->getId();
    BAPDebugger* debugger = nullptr;
    if (BotScriptDebugger* any = bot->getDebugger()) {
        if (any->getImplementation() != BotScriptDebugger::BAPDebugger)
            reportAIAssertion(kInterpreterPath, 131,
                              "!pBot->getDebugger() || pBot->getDebugger()->getImplementation() == "
                              "BotScriptDebugger::BAPDebugger",
                              "Unknown debugger.");
        // The cast is null for a debugger of another class, and the statement then runs without
        // debugging.
        debugger = dynamic_cast<BAPDebugger*>(any);
        if (debugger != nullptr) {
            debugger->pushStatement(statement);
            debugger->debug(debugger->getDebugLevel(), statement, BotScriptDebugger::DPBefore, int(bot->getBotId()));
        }
    }
    const int level = bot->getLodLevel();
    bool result = false;
    // slot does no range check of its own; canInterpret has to pass first.
    if (canInterpret(type, level)) {
        if (BAPEntry* entry = slot(type, level))
            result = entry->execute(statement, bot, success, finished);
        else
            result = statement->execute(bot, success, finished);
    } else {
        std::ostringstream text;
        text << bot->getName() << ' ' << bot->getBotId() << " lod level " << levelText(level) << " cannot interpret \n"
             << " (" << typeText(type) << ") " << typeText(type) << ".";
        reportAIAssertion(kInterpreterPath, 144, "false", text.str().c_str());
        finished = true;
        success = false;
        result = false;
    }
    if (debugger != nullptr) {
        debugger->debug(debugger->getDebugLevel(), statement, BotScriptDebugger::DPAfter, int(bot->getBotId()));
        // A statement that goes on successfully stays on the stack for its next step; one that
        // ended or failed leaves it, along with whatever ran beneath it.
        if (finished || !success || !result) debugger->popStatement(statement);
    }
    return result;
}

}  // namespace vosk::qv::ai
