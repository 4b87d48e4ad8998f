#pragma once
// The per-bot tables of a behaviour or plan generator: one entry per bot the AI settings allow,
// sized once when the owner is made (a count below 0 gives none). A bot id outside the tables is
// reported once per owner and the caller answers neutrally.
#include <cstddef>
#include <new>
#include <vector>

namespace vosk::qv::ai {

class Bot;

class BotSlots {
public:
    // The owner's kind ("behaviour", "plan generator") and id name it in the report.
    BotSlots(const char* ownerKind, int ownerId);

    size_t size() const { return mSize; }
    // The bot's index in the tables, or -1 (no bot, or an id outside them).
    int index(const Bot* bot) const;
    // The same for a bot id given as a number.
    int indexOfId(long long id) const;
    // A table of the owner's size with every entry at the value.
    template <class T>
    std::vector<T> table(const T& value) const {
        return std::vector<T>(mSize, value);
    }
    // The same, or an empty table after "AI::Allocation failed" when it cannot be had: every bot
    // is then outside it.
    template <class T>
    std::vector<T> tableOrNone(const T& value) const {
        try {
            return std::vector<T>(mSize, value);
        } catch (const std::bad_alloc&) {
            reportAllocationFailed();
            return {};
        }
    }
    // The bot's entry of a table made by the owner, or null (no bot, an id outside the owner's
    // bots, or a table that could not be had).
    template <class T>
    T* entry(std::vector<T>& table, const Bot* bot) const {
        const int i = index(bot);
        return i >= 0 && size_t(i) < table.size() ? &table[size_t(i)] : nullptr;
    }
    template <class T>
    const T* entry(const std::vector<T>& table, const Bot* bot) const {
        const int i = index(bot);
        return i >= 0 && size_t(i) < table.size() ? &table[size_t(i)] : nullptr;
    }
    void setOwnerId(int id) { mOwnerId = id; }
    static void reportAllocationFailed();

private:
    size_t mSize;
    const char* mOwnerKind;
    int mOwnerId;
    mutable bool mReported = false;
};

}  // namespace vosk::qv::ai
