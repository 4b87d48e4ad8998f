#pragma once
// Stream manager 3 of every connection: short text messages (chat lines and server messages) in
// both directions. The stream is unreliable: a message in a lost packet is gone; nothing is
// resent.
#include <cstdint>
#include <string>

#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/BlockStreamManager.h"
#include "REZudizUruruz/IStreamManager.h"

namespace vosk::qv {

// Who a text message is for.
enum SayTarget : int {
    SayTeam = 0,  // the sender's team
    SayAll = 1,   // all players
};

// One text message. It comes from the event pool but carries no type number on the wire:
// target (1 bit), length (6 bits), the characters (8 bits each, no terminator), whether a sender
// is present (1 bit) and then its id (8 bits), the server flag and the extra flag (1 bit each).
class StringManagerEvent : public StreamableEvent {
public:
    static constexpr int kMaxLength = 63;
    static constexpr uint32_t kLengthBits = 6;
    static constexpr uint32_t kSenderBits = 8;

    GameEventType getType() const override { return GENone; }
    bool deSerialize(zarn::io::BitStream* stream) override;
    bool serialize(zarn::io::BitStream* stream) override;

    // Takes the text up to its first NUL, at most 63 characters; false, changing nothing, for an
    // empty text.
    bool set(const std::string& text, SayTarget target, int sender, bool serverFlag, bool extraFlag);

    SayTarget getTarget() const { return mTarget; }
    const char* getText() const { return mText; }
    int getLength() const { return mLength; }
    int getSender() const { return mSender; }  // -1: no sending player
    bool getServerFlag() const { return mServerFlag; }
    bool getExtraFlag() const { return mExtraFlag; }

private:
    SayTarget mTarget = SayTeam;
    char mText[kMaxLength + 1] = {};
    int mLength = 0;
    int mSender = -1;
    bool mServerFlag = false;  // set on messages the server originates without a sending player
    bool mExtraFlag = false;
};

static_assert(sizeof(StringManagerEvent) <= GameEvent::kBlockSize, "an event must fit its pool block");

class StringManager final : public StreamManagerBase {
public:
    static constexpr uint32_t kCountBits = 5;
    static constexpr int kMaxAttempts = 16;
    // The lines waiting to be sent are bounded: clients that talk faster than a connection sends
    // would otherwise grow the server's memory without end. The stream is unreliable anyway; with
    // the queue full, a line of the sender with the most lines waiting is dropped (its newest, or
    // the new line when it is that sender's), as a lost packet would drop it: one talkative sender
    // does not crowd out the others.
    static constexpr int kMaxOutgoing = 128;

    StringManager() = default;

    // Section: the message count (5 bits), then the messages. A message that cannot be read
    // fails the section; the messages before it stay received.
    bool processReceivedPacket(zarn::io::BitStream& stream) override;
    void handlePacketStatus(PacketStatus&, bool&) override {}
    // Writes queued messages oldest first; one that does not fit waits at the head for a later
    // packet.
    int transmit(zarn::io::BitStream& stream, PacketStatus& status, uint32_t byteBudget) override;

    bool say(const std::string& text, SayTarget target) { return addStringMsg(text, target, -1, false, false); }
    // Queues a message; false for an empty text, without the event pool or when the queue is full
    // and the sender has the most lines waiting (a warning the first time the queue is found full,
    // again after it had room).
    bool addStringMsg(const std::string& text, SayTarget target, int sender, bool serverFlag, bool extraFlag);
    // The oldest received message, or null; the caller owns it.
    GameEvent* getNextRcvdEvent() { return mReceivedStrings.pop(); }

    int getOutgoingCount() const { return mOutgoingStrings.size(); }
    int getReceivedCount() const { return mReceivedStrings.size(); }

private:
    ~StringManager() override;
    // With the queue full: drops the newest waiting line of the sender with the most lines
    // waiting, unless that is `sender` (a tie counts as it); whether there is room now.
    bool makeRoomFor(int sender);

    GameEventList mReceivedStrings;
    GameEventList mOutgoingStrings;
    bool mFullWarned = false;
};

}  // namespace vosk::qv
