#include "REZudizUruruz/PlayerActionManager.h"

#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "AI/IBotManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"

namespace vosk::qv {

using zarn::io::BitStream;

namespace {

void writePlayerAction(BitStream& stream, const PlayerAction& action) {
    for (uint16_t axis : action.axes) stream.writeUInt(axis, PlayerActionManager::kAxisBits);
    stream.writeUInt(action.buttons, PlayerActionManager::kButtonBits);
}

// Stops at the first field that runs short, so that a cut section reports one underrun.
void readPlayerAction(BitStream& stream, PlayerAction& action) {
    for (uint16_t& axis : action.axes) {
        axis = static_cast<uint16_t>(stream.readUInt(PlayerActionManager::kAxisBits));
        if (stream.hasError()) return;
    }
    action.buttons = stream.readUInt(PlayerActionManager::kButtonBits);
    action.buttonsHigh = 0;
}

// A section that lies whole inside the stream's data is read a window at a time: each window is
// one eight-byte load (so the section ends at least eight bytes before the buffer does).
class WordReader {
public:
    // What one load holds from any bit position.
    static constexpr uint32_t kWindowBits = 64 - 7;

    // Whether `bits` from the stream's read position can be read this way.
    static bool fits(const BitStream& stream, uint32_t bits) {
        const uint64_t end = uint64_t(stream.getReadPos()) + bits;
        return std::endian::native == std::endian::little && stream.getMode() == BitStream::ReadMode &&
               end <= stream.getBitSize() && end / 8 + 8 <= stream.getBufferSize();
    }
};

// An action in two windows: the first axes in one, the other axes and the buttons in the next.
constexpr int kFirstWindowAxes = 4;
constexpr uint32_t kAxisMask = (1u << PlayerActionManager::kAxisBits) - 1;
static_assert(kFirstWindowAxes * PlayerActionManager::kAxisBits <= WordReader::kWindowBits);
static_assert((PlayerAction::kNumAxes - kFirstWindowAxes) * PlayerActionManager::kAxisBits +
                  PlayerActionManager::kButtonBits <=
              WordReader::kWindowBits);

// The windows of one action: the first axes, then the other axes and the buttons.
constexpr uint32_t kFirstWindowBits = kFirstWindowAxes * PlayerActionManager::kAxisBits;
constexpr uint32_t kSecondWindowBits =
    (PlayerAction::kNumAxes - kFirstWindowAxes) * PlayerActionManager::kAxisBits + PlayerActionManager::kButtonBits;

}  // namespace

PlayerActionManager::PlayerActionManager() {
    for (PlayerAction& a : mSentActions) a = PlayerAction::neutral();
}

bool PlayerActionManager::add(const PlayerAction& action) {
    if (mNumSentActions < kMaxSentActions) {
        mSentActions[mNumSentActions++] = action;
        return true;
    }
    for (int i = 1; i < kMaxSentActions; ++i) mSentActions[i - 1] = mSentActions[i];
    mSentActions[kMaxSentActions - 1] = action;
    return true;
}

int PlayerActionManager::transmit(BitStream& stream, PacketStatus&, uint32_t byteBudget) {
    if (mPlayer == nullptr || (mNumSentActions <= 0 && emptySectionLeavesStream(stream))) return 0;
    StreamByteBudget budget(stream, byteBudget);
    SectionStart start;
    if (!start.reserve(stream, kCountBits)) return 0;

    int written = 0;
    if (mNumSentActions > 0) {
        const int32_t first = mSentActions[0].tick;
        const uint32_t magnitude = first < 0 ? 0u - static_cast<uint32_t>(first) : static_cast<uint32_t>(first);
        stream.writeBool(first < 0);
        stream.writeUInt(magnitude, kTickMagnitudeBits);
        for (int i = 0; i < mNumSentActions; ++i) {
            writePlayerAction(stream, mSentActions[i]);
            if (stream.hasError()) {
                stream.clearError();
                zarn::formatWarning("Error writing action to stream");
                zarn::formatError("PlayerActionManager failed to write stream size %d numNewActions %d",
                                  static_cast<int>(stream.getByteSize()), written);
                mError = SMErrBadSection;
                start.rewind(stream);
                return 0;
            }
            ++written;
        }
    }
    if (written == 0) {
        start.rewind(stream);
        return 0;
    }
    fillIn(stream, start.position, static_cast<uint32_t>(written), kCountBits);
    return budget.bytesAdded();
}

// The tick and the bytes of a section of `count` actions (1 to kMaxReceivedActions) that fits
// whole: the values the stream's own reads give, with no check left to fail.
int64_t PlayerActionManager::holdWholeSection(BitStream& stream, uint32_t count) {
    // Actions still held from the section before and not replaced by this one are decoded first.
    if (mUndecoded >> count) decodeHeldActions();
    const uint32_t start = stream.getReadPos();
    const uint32_t from = start >> 3;
    // Read through the stream's const face: handing its bytes out for writing would make its next
    // reset clear the whole buffer.
    const unsigned char* bytes = std::as_const(stream).getData() + from;
    // The whole room at once where the buffer has it (the bytes past the section are never read).
    if (uint64_t(from) + kHeldSectionBytes <= stream.getBufferSize())
        std::memcpy(mHeldSection, bytes, kHeldSectionBytes);
    else
        std::memcpy(mHeldSection, bytes, stream.getBufferSize() - from);
    const uint32_t first = start & 7;
    const uint64_t tick = heldBits(first, 1 + kTickMagnitudeBits);
    mHeldFirstAction = first + 1 + kTickMagnitudeBits;
    mUndecoded |= (1u << count) - 1;
    stream.skipBits(1 + kTickMagnitudeBits + count * kActionBits);
    const uint32_t magnitude = uint32_t(tick >> 1);
    return (tick & 1u) != 0 ? -int64_t(magnitude) : int64_t(magnitude);
}

void PlayerActionManager::decodeAction(int i) const {
    PlayerAction& action = mReceivedActions[i];
    const uint32_t at = mHeldFirstAction + uint32_t(i) * kActionBits;
    const uint64_t first = heldBits(at, kFirstWindowBits), second = heldBits(at + kFirstWindowBits, kSecondWindowBits);
    for (int k = 0; k < kFirstWindowAxes; ++k) action.axes[k] = uint16_t(first >> (k * kAxisBits) & kAxisMask);
    for (int k = kFirstWindowAxes; k < PlayerAction::kNumAxes; ++k)
        action.axes[k] = uint16_t(second >> ((k - kFirstWindowAxes) * kAxisBits) & kAxisMask);
    action.buttons = uint32_t(second >> ((PlayerAction::kNumAxes - kFirstWindowAxes) * kAxisBits));
    action.buttonsHigh = 0;
    mUndecoded &= ~(1u << i);
}

void PlayerActionManager::decodeHeldActions() const {
    for (int i = 0; i < kMaxReceivedActions; ++i)
        if (mUndecoded >> i & 1u) decodeAction(i);
}

bool PlayerActionManager::failRead() {
    mError = SMErrBadSection;
    return false;
}

bool PlayerActionManager::processReceivedPacket(BitStream& stream) {
    const uint32_t startPos = stream.getReadPos();
    const uint32_t count = stream.readUInt(kCountBits);
    if (stream.hasError()) {
        stream.clearError();
        if (peerLineAllowed()) zarn::formatWarning("Failed to read playerActions");
        return failRead();
    }
    // The received actions are held in six places; a larger count is no conforming sender's.
    if (count > kMaxReceivedActions) {
        if (peerLineAllowed()) {
            zarn::formatWarning("Conn %d: player-action section with %u actions, at most %d are read", mConnectionId,
                                count, kMaxReceivedActions);
            zarn::formatWarning("Failed to read playerActions");
        }
        return failRead();
    }
    int64_t firstTick = 0;
    if (count > 0 && WordReader::fits(stream, kHeaderBits - kCountBits + count * kActionBits)) {
        firstTick = holdWholeSection(stream, count);
    } else {
        // Near the end of the data: field by field, so that a cut section fails where it is cut
        // (over the fields as they were).
        decodeHeldActions();
        if (count > 0) {
            const bool negative = stream.readBool();
            const uint32_t magnitude = stream.readUInt(kTickMagnitudeBits);
            firstTick = negative ? -int64_t(magnitude) : int64_t(magnitude);
        }
        for (uint32_t i = 0; i < count && !stream.hasError(); ++i) readPlayerAction(stream, mReceivedActions[i]);
    }
    if (stream.hasError()) {
        stream.clearError();
        if (peerLineAllowed()) {
            zarn::formatWarning("Error reading action from stream");
            zarn::formatWarning("Failed to read playerActions");
        }
        return failRead();
    }
    if (count > 0 && firstTick + (count - 1) > std::numeric_limits<int32_t>::max()) {
        if (peerLineAllowed()) {
            zarn::formatWarning("Conn %d: player-action ticks from %lld leave the tick range", mConnectionId,
                                static_cast<long long>(firstTick));
            zarn::formatWarning("Failed to read playerActions");
        }
        return failRead();
    }
    for (uint32_t i = 0; i < count; ++i) mReceivedActions[i].tick = static_cast<int32_t>(firstTick + i);
    processRcvdPlayerActions(static_cast<int>(count));
    mBitsRead = static_cast<int>(stream.getReadPos() - startPos);
    return true;
}

bool PlayerActionManager::processRcvdPlayerActions(int count) {
    if (count <= 0) return false;
    if (count > kMaxReceivedActions) count = kMaxReceivedActions;
    const int lastBefore = mLastReceivedTick;
    ActionBuffer* buffer = mPlayer ? mPlayer->getActionBuffer() : nullptr;
    // A client's player that a bot serves (an administrator made it one) plays the bot's actions
    // alone: queued beside the client's, every other step would undo what the bot does. The
    // client's actions are still taken in order.
    if (buffer != nullptr && ai::IBotManager::instance != nullptr &&
        ai::IBotManager::instance->getBotFromPlayerId(mPlayer->getId()) != nullptr)
        buffer = nullptr;
    for (int i = 0; i < count; ++i) {
        const PlayerAction& action = mReceivedActions[i];
        if (action.tick <= lastBefore) continue;
        if (mUndecoded >> i & 1u) decodeAction(i);
        if (buffer) buffer->pushBack(action);
        if (mDebug) action.print();
        mLastReceivedTick = action.tick;
    }
    return true;
}

}  // namespace vosk::qv
