/*
 * Carries chat lines between server and client as a counted section of a packet. Lines are queued
 * by addStringMsg, written by transmit until the attempts or the queue run out, and deleted once
 * written; processReceivedPacket reads a section into a second queue. Each event writes and reads
 * its own fields, so serialize and deSerialize must keep the same order and widths. The queues own
 * their events.
 */
#include "REZudizUruruz/StringManager.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"

namespace vosk::qv {

using zarn::io::BitStream;

// ---- StringManagerEvent ------------------------------------------------------------------------

bool StringManagerEvent::set(const std::string& text, SayTarget target, int sender, bool serverFlag, bool extraFlag) {
    // The length stops at the first zero character, even inside the string, and at kMaxLength;
    // longer text is cut. An empty result returns before any field is changed.
    const size_t length = std::min(std::strlen(text.c_str()), size_t(kMaxLength));
    if (length == 0) return false;
    std::memcpy(mText, text.data(), length);
    mText[length] = '\0';
    mLength = static_cast<int>(length);
    mTarget = target;
    mSender = sender;
    mServerFlag = serverFlag;
    mExtraFlag = extraFlag;
    return true;
}

bool StringManagerEvent::serialize(BitStream* stream) {
    stream->beginMarkedWrite();
    // The clamp keeps the length within the text buffer whatever mLength holds.
    const uint32_t length = static_cast<uint32_t>(std::clamp(mLength, 0, kMaxLength));
    stream->writeBool(mTarget == SayAll);
    stream->writeUInt(length, kLengthBits);
    stream->writeBits(mText, length * 8);
    // A line without a sender (-1) costs this one bit; any other adds kSenderBits.
    stream->writeBool(mSender != -1);
    if (mSender != -1) stream->writeUInt(static_cast<uint32_t>(mSender), kSenderBits);
    stream->writeBool(mServerFlag);
    stream->writeBool(mExtraFlag);
    if (stream->hasError()) {
        // A message that does not fit is taken back whole, and the error is cleared so that the
        // messages already written can still be sent.
        stream->clearError();
        stream->cancelMarkedWrite();
        return false;
    }
    stream->endMarkedWrite();
    return true;
}

bool StringManagerEvent::deSerialize(BitStream* stream) {
    mTarget = stream->readBool() ? SayAll : SayTeam;
    const uint32_t length = stream->readUInt(kLengthBits);
    // An empty line is refused, as set() never makes one.
    if (stream->hasError() || length == 0) {
        stream->clearError();
        return false;
    }
    // The text field holds 63 characters and the terminator; a 6-bit length never exceeds it.
    if (uint64_t(stream->getReadPos()) + length * 8 > stream->getBitSize()) {
        // Tested before any text is copied: 10 characters need 80 bits, so with 79 left the
        // message is refused.
        zarn::formatError("Buffer underrun numBits %d", static_cast<int>(length * 8));
        return false;
    }
    stream->readBits(mText, length * 8);
    mText[length] = '\0';
    mLength = static_cast<int>(length);
    mSender = stream->readBool() ? static_cast<int>(stream->readUInt(kSenderBits)) : -1;
    mServerFlag = stream->readBool();
    mExtraFlag = stream->readBool();
    return endStreaming(stream);
}

// ---- StringManager -----------------------------------------------------------------------------

StringManager::~StringManager() {
    mReceivedStrings.destroyAll();
    mOutgoingStrings.destroyAll();
}

bool StringManager::addStringMsg(const std::string& text, SayTarget target, int sender, bool serverFlag,
                                 bool extraFlag) {
    if (text.empty() || text[0] == '\0') return false;  // nothing to say: nothing is dropped for it
    if (mOutgoingStrings.size() >= kMaxOutgoing) {
        if (!mFullWarned)
            zarn::formatWarning(
                "StringManager: %d lines wait to be sent, a line of the sender with the most "
                "waiting is dropped for each further one",
                kMaxOutgoing);
        // One warning covers a whole spell of a full queue; it is armed again when a line arrives
        // and finds room.
        mFullWarned = true;
        // False when the new line's own sender has the most waiting: then the new line is the one
        // dropped.
        if (!makeRoomFor(sender)) return false;
    } else {
        mFullWarned = false;
    }
    auto* message = new StringManagerEvent();
    if (message == nullptr) return false;
    if (!message->set(text, target, sender, serverFlag, extraFlag)) {
        delete message;
        return false;
    }
    // The queue owns the message from here on.
    mOutgoingStrings.append(message);
    return true;
}

// Keeps one sender from crowding out the others by dropping from whoever has the most lines
// waiting.
bool StringManager::makeRoomFor(int sender) {
    std::map<int, int> waiting;
    for (GameEvent* e = mOutgoingStrings.front(); e != nullptr; e = e->getNext())
        ++waiting[static_cast<StringManagerEvent*>(e)->getSender()];
    // The new line is counted for its sender. If he has 3 waiting he stands at 4: another with 4
    // does not exceed that and the new line is refused, while another with 5 loses one.
    int most = sender, mostWaiting = waiting[sender] + 1;
    for (const auto& [who, count] : waiting)
        if (count > mostWaiting) {
            most = who;
            mostWaiting = count;
        }
    if (most == sender) return false;
    // Lines are appended at the end, so the last match is that sender's newest and his older ones
    // keep their turn.
    GameEvent* newest = nullptr;
    for (GameEvent* e = mOutgoingStrings.front(); e != nullptr; e = e->getNext())
        if (static_cast<StringManagerEvent*>(e)->getSender() == most) newest = e;
    mOutgoingStrings.remove(newest);
    delete newest;
    return true;
}

int StringManager::transmit(BitStream& stream, PacketStatus&, uint32_t byteBudget) {
    if (mOutgoingStrings.size() == 0 && emptySectionLeavesStream(stream)) return 0;
    StreamByteBudget budget(stream, byteBudget);
    SectionStart start;
    // The count comes before the messages but is known only after them, so its bits are reserved
    // here and filled in at the end.
    if (!start.reserve(stream, kCountBits)) return 0;

    // At most 16 attempts, and no more than the messages still queued at each turn: with every
    // message fitting, five queued messages leave in three packets as 3, 1 and 1.
    uint32_t sent = 0;
    for (int attempts = 0; attempts < std::min(kMaxAttempts, mOutgoingStrings.size()); ++attempts) {
        auto* message = static_cast<StringManagerEvent*>(mOutgoingStrings.front());
        if (!message->serialize(&stream)) continue;  // stays at the head for a later try
        // Nothing is kept for sending again, and the packet's status goes unused.
        delete mOutgoingStrings.pop();
        ++sent;
    }
    if (sent == 0) {
        // Takes back the reserved count, so no section with zero messages is left behind.
        start.rewind(stream);
        return 0;
    }
    fillIn(stream, start.position, sent, kCountBits);
    return budget.bytesAdded();
}

bool StringManager::processReceivedPacket(BitStream& stream) {
    const uint32_t startPos = stream.getReadPos();
    const uint32_t count = stream.readUInt(kCountBits);
    if (stream.hasError()) {
        stream.clearError();
        mError = SMErrBadSection;
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        auto* message = new StringManagerEvent();
        if (message == nullptr) {
            if (peerLineAllowed()) zarn::formatWarning("Failed to create event");
            mError = SMErrBadSection;
            return false;
        }
        // One bad message ends the section, since where the next would begin is unknown. Messages
        // read before it stay queued, and mBitsRead is not updated.
        if (!message->deSerialize(&stream)) {
            if (peerLineAllowed()) zarn::formatWarning("Failed to deSerialize event");
            delete message;
            mError = SMErrBadSection;
            return false;
        }
        mReceivedStrings.append(message);
    }
    mBitsRead = static_cast<int>(stream.getReadPos() - startPos);
    return true;
}

}  // namespace vosk::qv
