#pragma once
// The per-bot tables of a behaviour or plan generator: one entry per bot the AI settings allow,
// sized once when the owner is made (a count below 0 gives none). A bot id outside the tables is
// reported once per owner and the caller answers neutrally.
#include <cstddef>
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
    void setOwnerId(int id) { mOwnerId = id; }

private:
    size_t mSize;
    const char* mOwnerKind;
    int mOwnerId;
    mutable bool mReported = false;
};

}  // namespace vosk::qv::ai
