#pragma once
// The byte budget of a query port. An answer to a server-browser query is many times the size of the
// query, and the sender of a datagram can be forged, so an unlimited query port would let anyone
// flood a third party through it. A query is answered only while both the budget of its sending
// IPv4 address and the budget of all senders are above zero; the bytes of its reply are then taken
// from both. Budgets refill at a steady rate up to their size. At most `maxAddresses` addresses are
// kept; the one unseen the longest makes room for a new one. Times are monotonic milliseconds
// (unsigned 32-bit, wrapping).
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace vosk::matchmaking {

class ReplyBudget {
public:
    struct Limits {
        int64_t perAddress = 16384;
        int64_t perAddressPerSecond = 8192;
        int64_t global = 262144;
        int64_t globalPerSecond = 131072;
        size_t maxAddresses = 4096;
    };

    ReplyBudget() : ReplyBudget(Limits{}) {}
    explicit ReplyBudget(const Limits& limits) : mLimits(limits), mGlobal(limits.global) {}

    // Whether a query from `address` (host byte order) may be answered now; a refusal is counted.
    bool allow(uint32_t address, uint32_t nowMs) {
        refill(mGlobal, mGlobalMs, mLimits.global, mLimits.globalPerSecond, nowMs);
        Entry& entry = touch(address, nowMs);
        refill(entry.bytes, entry.ms, mLimits.perAddress, mLimits.perAddressPerSecond, nowMs);
        if (entry.bytes > 0 && mGlobal > 0) return true;
        ++mRefused;
        return false;
    }

    // Takes the bytes of a reply to `address` from its budget and the global one.
    void charge(uint32_t address, size_t bytes) {
        mGlobal -= static_cast<int64_t>(bytes);
        auto found = mEntries.find(address);
        if (found != mEntries.end()) found->second.bytes -= static_cast<int64_t>(bytes);
    }

    // The number of queries refused since the last report, when there are some and a minute has
    // passed since that report (or none was made yet); 0 otherwise.
    uint64_t takeRefusalReport(uint32_t nowMs) {
        if (mRefused == 0 || (mReported && nowMs - mReportMs < 60000u)) return 0;
        uint64_t count = mRefused;
        mRefused = 0;
        mReported = true;
        mReportMs = nowMs;
        return count;
    }

    size_t addressCount() const { return mEntries.size(); }

private:
    struct Entry {
        int64_t bytes;
        uint32_t ms;
        std::list<uint32_t>::iterator age;
    };

    static void refill(int64_t& bytes, uint32_t& lastMs, int64_t size, int64_t perSecond, uint32_t nowMs) {
        uint32_t elapsed = nowMs - lastMs;
        if (bytes >= size) {
            lastMs = nowMs;
            return;
        }
        // Less than a byte is left for a later call, so that frequent calls still refill.
        int64_t added = static_cast<int64_t>(elapsed) * perSecond / 1000;
        if (added == 0) return;
        lastMs = nowMs;
        bytes = bytes + added >= size ? size : bytes + added;
    }

    Entry& touch(uint32_t address, uint32_t nowMs) {
        auto found = mEntries.find(address);
        if (found != mEntries.end()) {
            mAge.splice(mAge.end(), mAge, found->second.age);
            return found->second;
        }
        if (mLimits.maxAddresses > 0 && mEntries.size() >= mLimits.maxAddresses) {
            mEntries.erase(mAge.front());
            mAge.pop_front();
        }
        mAge.push_back(address);
        return mEntries.emplace(address, Entry{mLimits.perAddress, nowMs, std::prev(mAge.end())}).first->second;
    }

    Limits mLimits;
    int64_t mGlobal;
    uint32_t mGlobalMs = 0;
    std::unordered_map<uint32_t, Entry> mEntries;
    std::list<uint32_t> mAge;  // the addresses, the one unseen the longest first
    uint64_t mRefused = 0;
    bool mReported = false;
    uint32_t mReportMs = 0;
};

}  // namespace vosk::matchmaking
