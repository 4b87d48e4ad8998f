#pragma once
// The plan interpreter of one vehicle type: for each level of detail, the entries that execute
// each kind of plan statement, and the one active per kind. Adding, removing and activating act
// from the given level down to the light one. Running a plan hands its root statement to the
// active entry of the statement's kind at the bot's level of detail.
#include <algorithm>
#include <vector>

#include "AI/BotLodLevel.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIPlanInterpreter/BAPStatementType.h"

namespace vosk::qv::ai {

// The executor of one kind of plan statement for one kind of vehicle or soldier. Entries keep no
// state of any bot, so one entry serves any number of interpreters and levels at once.
class BAPEntry {
public:
    // An entry class names its kind through getTargetId; the kind given here serves entries that
    // are no class of their own.
    BAPEntry() = default;
    explicit BAPEntry(BAPStatementType type) : mType(type) {}
    virtual ~BAPEntry() = default;
    // Carries out the statement for the bot for one step: success and finished report how it went.
    // The base carries out nothing: it fails and ends.
    virtual bool execute(BotScript* /*statement*/, Bot* /*bot*/, bool& success, bool& finished) {
        success = false;
        finished = true;
        return false;
    }
    virtual BAPStatementType getTargetId() const { return mType; }
    BAPStatementType getType() const { return getTargetId(); }

private:
    BAPStatementType mType = static_cast<BAPStatementType>(kBAPStatementTypeCount);
};

class BAPInterpreter {
public:
    static constexpr int kLevels = BLLLight + 1;

    explicit BAPInterpreter(int statementTypeCount)
        : mTypeCount(std::max(statementTypeCount, 0)), mEntries(size_t(mTypeCount) * kLevels),
          mActive(size_t(mTypeCount) * kLevels, nullptr) {}
    virtual ~BAPInterpreter() = default;
    BAPInterpreter(const BAPInterpreter&) = delete;
    BAPInterpreter& operator=(const BAPInterpreter&) = delete;

    void addEntry(BAPEntry* entry) { addEntry(BLLFull, entry); }
    // An entry of an unknown kind, or a level outside full to light, changes nothing.
    void addEntry(BotLodLevel lod, BAPEntry* entry) {
        if (entry == nullptr || !known(entry->getType(), lod)) return;
        for (int l = lod; l < kLevels; ++l) {
            std::vector<BAPEntry*>& list = mEntries[slot(entry->getType(), l)];
            if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
        }
    }
    void removeEntry(BotLodLevel lod, BAPEntry* entry) {
        if (entry == nullptr || !known(entry->getType(), lod)) return;
        for (int l = lod; l < kLevels; ++l) {
            const size_t s = slot(entry->getType(), l);
            std::erase(mEntries[s], entry);
            if (mActive[s] == entry) mActive[s] = nullptr;
        }
    }
    // The first entry of the kind becomes the active one.
    void activateEntry(BAPStatementType type, BotLodLevel lod) {
        if (!known(type, lod)) return;
        for (int l = lod; l < kLevels; ++l) {
            const size_t s = slot(type, l);
            mActive[s] = mEntries[s].empty() ? nullptr : mEntries[s].front();
        }
    }

    // Runs the plan for one step for the bot through the active entry of the plan's kind at the
    // bot's level of detail (a level below light counts as light). A plan that no entry serves
    // fails and ends at once, and so does a missing plan or bot.
    bool execute(BotScript* plan, Bot* bot, bool& success, bool& finished) {
        BAPEntry* entry = nullptr;
        if (plan != nullptr && bot != nullptr) {
            const int lod = std::min(int(bot->getLodLevel()), kLevels - 1);
            entry = getActiveEntry(plan->getId(), static_cast<BotLodLevel>(std::max(lod, 0)));
        }
        if (entry == nullptr) {
            success = false;
            finished = true;
            return false;
        }
        return entry->execute(plan, bot, success, finished);
    }

    int getStatementTypeCount() const { return mTypeCount; }
    // Null for an unknown kind or level.
    const std::vector<BAPEntry*>* getEntries(BAPStatementType type, BotLodLevel lod) const {
        return known(type, lod) ? &mEntries[slot(type, lod)] : nullptr;
    }
    BAPEntry* getActiveEntry(BAPStatementType type, BotLodLevel lod) const {
        return known(type, lod) ? mActive[slot(type, lod)] : nullptr;
    }

private:
    bool known(int type, int lod) const { return type >= 0 && type < mTypeCount && lod >= 0 && lod < kLevels; }
    size_t slot(int type, int lod) const { return size_t(lod) * size_t(mTypeCount) + size_t(type); }

    int mTypeCount;
    std::vector<std::vector<BAPEntry*>> mEntries;
    std::vector<BAPEntry*> mActive;
};

}  // namespace vosk::qv::ai
