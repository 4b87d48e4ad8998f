#pragma once
// Stream manager 0 of every connection: the player's input, one action per simulation tick. The
// sender keeps the newest three actions and puts all of them into every packet; nothing is
// acknowledged or resent, since any one of the next two packets carries a lost packet's actions.
// The receiver hands each action newer than the last one handed over to the player's action
// buffer, so a repeated action is delivered once.
#include <cstdint>

#include "REZudizUruruz/IStreamManager.h"
#include "RERiruVodOrez/Players/PlayerAction.h"

namespace vosk::qv {

class QVPlayer;

class PlayerActionManager final : public StreamManagerBase {
public:
    static constexpr int kMaxSentActions = 3;
    // What a received section may hold: a 4-bit count could say 15, a conforming sender sends 3.
    static constexpr int kMaxReceivedActions = 6;
    static constexpr uint32_t kCountBits = 4;
    static constexpr uint32_t kTickMagnitudeBits = 31;
    static constexpr uint32_t kAxisBits = 12;
    static constexpr uint32_t kButtonBits = 32;
    static constexpr uint32_t kHeaderBits = kCountBits + 1 + kTickMagnitudeBits;               // 36
    static constexpr uint32_t kActionBits = PlayerAction::kNumAxes * kAxisBits + kButtonBits;  // 104

    PlayerActionManager();

    // Section: count (4 bits); when it is above 0 the first tick's sign (1 bit) and magnitude (31
    // bits); then per action, oldest first, six 12-bit axes and the 32 button bits 0..31. Action i
    // belongs to the first tick plus i. A section with more actions than can be held, or whose
    // last tick would leave the 32-bit range, cannot be read.
    bool processReceivedPacket(zarn::io::BitStream& stream) override;
    void handlePacketStatus(PacketStatus&, bool&) override {}
    // Writes the held actions; nothing without a player or without actions. A section that does
    // not fit sets error 2.
    int transmit(zarn::io::BitStream& stream, PacketStatus& status, uint32_t byteBudget) override;

    void setPlayer(QVPlayer* player) { mPlayer = player; }
    QVPlayer* getPlayer() const { return mPlayer; }
    // Takes in the newest action; the oldest of three held is dropped. Always true.
    bool add(const PlayerAction& action);
    // Hands the first `count` received actions whose ticks are above the last tick handed over
    // (as it was before the call) to the player's action buffer; false for a count of 0. Without
    // a player or buffer, or while a bot serves the player, the actions are dropped.
    bool processRcvdPlayerActions(int count);

    int getNumSentActions() const { return mNumSentActions; }
    const PlayerAction& getSentAction(int i) const { return mSentActions[i]; }
    const PlayerAction& getReceivedAction(int i) const {
        if (mUndecoded >> i & 1u) decodeAction(i);
        return mReceivedActions[i];
    }
    int getLastReceivedTick() const { return mLastReceivedTick; }

private:
    ~PlayerActionManager() override = default;
    bool failRead();
    // Puts the received action's held windows into its fields (all but the tick).
    void decodeAction(int i) const;
    void decodeHeldActions() const;
    // The section read a word at a time: its bytes are held as they came, and an action is
    // decoded only when it is handed over or asked for.
    int64_t holdWholeSection(zarn::io::BitStream& stream, uint32_t count);
    // The held section's `bits` (at most 57) from bit `at` on, the first of them lowest.
    uint64_t heldBits(uint32_t at, uint32_t bits) const {
        uint64_t word;
        __builtin_memcpy(&word, mHeldSection + (at >> 3), 8);
        return (word >> (at & 7)) & ((uint64_t(1) << bits) - 1);
    }

    PlayerAction mSentActions[kMaxSentActions];
    int mNumSentActions = 0;
    int mLastReceivedTick = -1;
    bool mDebug = false;  // prints each action handed over; nothing turns it on
    QVPlayer* mPlayer = nullptr;
    mutable PlayerAction mReceivedActions[kMaxReceivedActions];
    // The bytes of the last section read a word at a time, from the one its tick begins in on,
    // with eight to spare for the loads of its last action; its first action begins at bit
    // mHeldFirstAction.
    static constexpr uint32_t kHeldSectionBytes =
        (7 + kHeaderBits - kCountBits + kMaxReceivedActions * kActionBits) / 8 + 9;
    unsigned char mHeldSection[kHeldSectionBytes] = {};
    uint32_t mHeldFirstAction = 0;
    mutable uint32_t mUndecoded = 0;  // bit i: action i's fields are still in the held section
};

}  // namespace vosk::qv
