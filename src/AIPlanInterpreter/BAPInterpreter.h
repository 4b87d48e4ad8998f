#pragma once
// The plan interpreter of one vehicle type: for each level of detail, the entries that execute
// each kind of plan statement, and the one active per kind. Adding, removing and activating act
// from the given level down to the light one. Running plans comes with the plan statements.
#include <algorithm>
#include <vector>

#include "AI/BotLodLevel.h"
#include "AIPlanInterpreter/BAPStatementType.h"

namespace vosk::qv::ai {

// The executor of one kind of plan statement.
class BAPEntry {
public:
    explicit BAPEntry(BAPStatementType type) : mType(type) {}
    virtual ~BAPEntry() = default;
    BAPStatementType getType() const { return mType; }

private:
    BAPStatementType mType;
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
