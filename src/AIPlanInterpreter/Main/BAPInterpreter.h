#pragma once
// The plan interpreter of one vehicle type. For each statement kind (a row) and each of the levels
// of detail full, medium and light (a column) it may hold one entry; each level also has the mask
// of the kinds it can run. A kind in the mask whose slot is empty runs its statement's own
// execute. Running a statement is two look-ups and a bit test.
//
// Adding an entry at a level fills that level and the coarser ones up to the first that holds an
// entry already; an occupied slot refuses. Removing takes the very entry out of every level from the
// given one on. Activating the default switches the kind on from the level up to the first slot
// that holds an entry. A level outside full to light, or a kind outside the rows, changes nothing.
#include <vector>

#include "AIBotActionPlan/BAPStatementType.h"
#include "AI/BotLodLevel.h"
#include "AIPlanInterpreter/PlanInterpreter.h"

namespace vosk::qv::ai {

class BAPEntry;

class BAPInterpreter final : public PlanInterpreter {
public:
    static constexpr int kLevels = 3;

    explicit BAPInterpreter(int rows);
    ~BAPInterpreter() override;
    BAPInterpreter(const BAPInterpreter&) = delete;
    BAPInterpreter& operator=(const BAPInterpreter&) = delete;

    bool addEntry(BAPEntry* entry);
    bool addEntry(BotLodLevel level, BAPEntry* entry);
    bool removeEntry(BotLodLevel level, BAPEntry* entry);
    bool activateEntry(BAPStatementType type, BotLodLevel level);

    // Runs one statement for the bot for one step: nothing while the bot is just spawned; the
    // entry of the statement's kind at the bot's level, or the statement's own execute; a kind
    // the level cannot run fails and ends, and so does a bot at a level outside full to light. A
    // plan debugger of the bot hears of the statement before and after.
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override;

    int getRowCount() const { return mRows; }
    // The entry in a slot and whether a level can run a kind; null and false outside the table.
    BAPEntry* getEntry(int type, int level) const;
    bool canInterpret(int type, int level) const;
    unsigned getLevelMask(int level) const { return levelKnown(level) ? mMasks[level] : 0u; }

private:
    bool typeKnown(int type) const { return type >= 0 && type < mRows; }
    static bool levelKnown(int level) { return level >= 0 && level < kLevels; }
    BAPEntry*& slot(int type, int level) { return mTable[size_t(type) * kLevels + size_t(level)]; }

    int mRows;
    unsigned mMasks[kLevels] = {0u, 0u, 0u};
    std::vector<BAPEntry*> mTable;
};

}  // namespace vosk::qv::ai
