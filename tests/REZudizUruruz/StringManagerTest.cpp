/*
 * Drives pairs of string managers against each other: one queues text lines and writes them as a
 * section of a bit stream, the other reads that section back into events. The tests check the
 * exact bit cost of a message, what a text, target or sender loses on the way, how many lines go
 * into one packet, which line is given up when the queue is full, and how damaged sections are
 * rejected. Adding a line needs the process-wide event pool, so the tests other than the first
 * call setUpTestEvents() before they queue anything. Console output is captured and compared as
 * well, because warnings are part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/StringManager.h"
#include "StringSection.h"
#include "TestEvents.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::zarn::io::BitStream;

namespace {

using StringManagerPtr = ManagerPtr<StringManager>;

StringManagerPtr newStringManager() { return StringManagerPtr(new StringManager()); }

}  // namespace

TEST(StringManagerEvents, TextBeforeThePoolIsRefused) {
    // The pool is made once per process and stays, so this case can only be observed while no
    // earlier test has called setUpTestEvents().
    if (GameEvent::hasMemory()) GTEST_SKIP() << "the pool was made by an earlier test of this process";
    Capture capture;
    StringManagerPtr m = newStringManager();
    EXPECT_FALSE(m->say("hello", SayAll));
    EXPECT_EQ(m->getOutgoingCount(), 0);
    EXPECT_EQ(capture.text(), "\nSTREAM_ERROR: mem err");
}

TEST(StringManagerEvents, FieldsBitCostsAndRoundTrips) {
    setUpTestEvents();
    Capture capture;
    // Every combination of target, sender and flags, with texts of 1 and 63 characters.
    const std::string longest(63, 'x');
    for (int target : {0, 1})
        for (int sender : {-1, 0, 7, 255})
            for (int flags = 0; flags < 4; ++flags)
                for (const std::string& text : {std::string("a"), longest}) {
                    StringManagerPtr a = newStringManager(), b = newStringManager();
                    const TextMessage sent{text, target, sender, (flags & 1) != 0, (flags & 2) != 0};
                    ASSERT_TRUE(
                        a->addStringMsg(text, static_cast<SayTarget>(target), sender, sent.serverFlag, sent.extraFlag));
                    BitStream out(1400);
                    // Starts the section off a byte boundary, so the manager cannot rely on
                    // aligned data; the reader has to skip the same 3 bits.
                    out.skipBits(3);
                    PacketStatus status;
                    a->transmit(out, status, 0);
                    // The fixed 10 bits are 1 for the target, 6 for the length and 3 single-bit
                    // flags, one of which tells whether an 8-bit sender follows. Text "a" from
                    // sender 7 costs 10 + 8 + 8 = 26 bits; without a sender it costs 18. The 5
                    // added in the checks below is the message count that opens the section.
                    const uint32_t cost = 10 + 8 * static_cast<uint32_t>(text.size()) + (sender == -1 ? 0 : 8);
                    EXPECT_EQ(out.getBitSize(), 3 + 5 + cost) << sent;
                    BitStream in(1400);
                    in.loadReceived(out.getData(), out.getByteSize());
                    in.skipBits(3);
                    ASSERT_TRUE(b->processReceivedPacket(in)) << sent;
                    // Counts from where the section begins: the 3 skipped bits are not included.
                    EXPECT_EQ(b->getBitsRead(), static_cast<int>(5 + cost)) << sent;
                    GameEvent* e = b->getNextRcvdEvent();
                    ASSERT_NE(e, nullptr);
                    EXPECT_EQ(messageOf(e), sent);
                    // A text line carries no type number on the wire, which is why the bit cost
                    // above has no part for one.
                    EXPECT_EQ(e->getType(), GENone);
                    // An event taken from the manager belongs to the caller.
                    delete e;
                    EXPECT_EQ(b->getNextRcvdEvent(), nullptr);
                }

    // What changes on the way: long texts are cut, target values other than 1 become 0, a sender
    // id keeps its low 8 bits.
    struct Case {
        std::string text;
        int target, sender;
        TextMessage arrives;
    };
    const std::string hundred(100, 'h');
    // The length field has 6 bits, so 63 characters is the longest text. Sender 300 is 256 + 44
    // and arrives as 44. A text ends at its first zero byte, so the 8 characters given in the last
    // case arrive as "cut".
    const std::vector<Case> cases = {
        {hundred, 1, -1, {hundred.substr(0, 63), 1, -1, false, false}},
        {"team", 0, 3, {"team", 0, 3, false, false}},
        {"odd target", 2, 3, {"odd target", 0, 3, false, false}},
        {"negative target", -1, 3, {"negative target", 0, 3, false, false}},
        {"big sender", 1, 300, {"big sender", 1, 44, false, false}},
        {std::string("cut\0here", 8), 1, -1, {"cut", 1, -1, false, false}},
    };
    for (const Case& c : cases) {
        StringManagerPtr a = newStringManager(), b = newStringManager();
        ASSERT_TRUE(a->addStringMsg(c.text, static_cast<SayTarget>(c.target), c.sender, false, false));
        std::vector<TextMessage> got;
        EXPECT_EQ(passSection(*a, *b, got), 1);
        EXPECT_EQ(got, std::vector<TextMessage>{c.arrives});
    }

    // An empty text is refused.
    StringManagerPtr a = newStringManager();
    EXPECT_FALSE(a->say("", SayAll));
    // Four characters long, but the leading zero byte makes it count as empty.
    EXPECT_FALSE(a->addStringMsg(std::string("\0abc", 4), SayAll, 1, false, false));
    EXPECT_EQ(a->getOutgoingCount(), 0);
    EXPECT_EQ(capture.text(), "");
}

TEST(StringManagerStream, QueuedMessagesLeaveAsTheLoopAllows) {
    setUpTestEvents();
    Capture capture;
    StringManagerPtr a = newStringManager(), b = newStringManager();
    std::vector<TextMessage> got;
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(a->say("line " + std::to_string(i), SayAll));
    // The counts match half of the waiting lines, rounded up: 5 waiting send 3, the 2 left send 1,
    // the last one sends 1.
    EXPECT_EQ(passSection(*a, *b, got), 3);
    EXPECT_EQ(passSection(*a, *b, got), 1);
    EXPECT_EQ(passSection(*a, *b, got), 1);
    EXPECT_EQ(passSection(*a, *b, got), 0) << "nothing left: no section";
    ASSERT_EQ(got.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i].text, "line " + std::to_string(i + 1));

    // Never more than 16 in one packet.
    for (int i = 0; i < 40; ++i) a->say("m", SayTeam);
    // Half of 40 would be 20, so here the limit of 16 decides.
    EXPECT_EQ(passSection(*a, *b, got), 16);

    // A packet without room for the count, or for the first message, is left as it was.
    StringManagerPtr c = newStringManager();
    c->say("seven c", SayAll);  // 10 + 56 bits
    // The 500 byte limit is 4000 bits. The offsets leave 0 bits, 4 bits (the count needs 5) and 60
    // bits (the count fits, but the 55 left are too few for the 66-bit message).
    for (uint32_t offset : {4000u, 3996u, 3940u}) {
        BitStream out(1400);
        out.setByteLimit(500);
        out.skipBits(offset);
        // A copy of the whole buffer, so that a count written and then taken back would show if it
        // left bits behind.
        std::vector<unsigned char> before(out.getData(), out.getData() + 500);
        PacketStatus status;
        EXPECT_EQ(c->transmit(out, status, 0), 0) << offset;
        EXPECT_EQ(out.getBitSize(), offset);
        EXPECT_EQ(out.getWritePos(), offset);
        EXPECT_FALSE(out.hasError());
        EXPECT_EQ(std::vector<unsigned char>(out.getData(), out.getData() + 500), before);
    }
    EXPECT_EQ(c->getOutgoingCount(), 1) << "the message waits for a later packet";
    got.clear();
    // 3929 + 5 + 66 = 4000, the last bit of the limit.
    EXPECT_EQ(passSection(*c, *b, got, 3929, 500), 1) << "room for exactly 5 + 66 bits";
    EXPECT_EQ(capture.text(), "");
}

// Lines that come faster than the connection sends them do not pile up without end. With the
// queue full, a line of the sender with the most lines waiting goes (its newest one, or the new
// line when it is that sender's, a tie counting as it), with one warning each time the queue
// fills up; the others' lines and the order of what stays are kept.
TEST(StringManagerStream, AFullQueueDropsALineOfItsBusiestSender) {
    setUpTestEvents();
    Capture capture;
    StringManagerPtr a = newStringManager(), b = newStringManager();
    for (int i = 1; i <= 120; ++i) ASSERT_TRUE(a->addStringMsg("flood " + std::to_string(i), SayAll, 1, false, false));
    for (int i = 1; i <= 8; ++i) ASSERT_TRUE(a->say("server " + std::to_string(i), SayAll));
    // 120 + 8 lines fill the queue exactly; the warning comes only with the line after that.
    EXPECT_EQ(capture.text(), "");
    EXPECT_FALSE(a->addStringMsg("flood 121", SayAll, 1, false, false));
    // Sender 1 has the most lines waiting, so "flood 120" makes room for this line and "flood 119"
    // for the next. Both calls succeed, while "flood 121" was itself the line to go.
    EXPECT_TRUE(a->addStringMsg("honest 1", SayTeam, 3, false, false));
    EXPECT_TRUE(a->say("server 9", SayAll));
    EXPECT_EQ(a->getOutgoingCount(), StringManager::kMaxOutgoing);
    const std::string warning =
        "\nFORMAT_WARNING: StringManager: 128 lines wait to be sent, a line of the sender with the most waiting is "
        "dropped for each further one";
    EXPECT_EQ(capture.text(), warning);

    std::vector<TextMessage> got;
    // A failed read returns -1 and ends the loop too; the size check below then catches it.
    while (passSection(*a, *b, got) > 0) {
    }
    ASSERT_EQ(got.size(), 128u);
    std::vector<std::string> texts;
    for (const TextMessage& m : got) texts.push_back(m.text);
    EXPECT_EQ(texts[0], "flood 1");
    EXPECT_EQ(texts[117], "flood 118");
    EXPECT_EQ(texts[118], "server 1");
    EXPECT_EQ(texts[125], "server 8");
    EXPECT_EQ(texts[126], "honest 1");
    EXPECT_EQ(texts[127], "server 9");
    EXPECT_EQ(got[126].sender, 3);

    // One sender alone: the new line goes. Room again; once full again, warned again.
    for (int i = 0; i < StringManager::kMaxOutgoing; ++i) ASSERT_TRUE(a->say("more", SayAll));
    EXPECT_FALSE(a->say("dropped", SayAll));
    EXPECT_EQ(capture.text(), warning + warning);
}

TEST(StringManagerStream, MalformedSectionsFail) {
    setUpTestEvents();
    // Hand-made sections: count, then messages given as (target, length, text bytes written,
    // sender present).
    struct Message {
        uint32_t length;
        uint32_t bytesWritten;
    };
    struct Case {
        const char* name;
        // 99 means that no count is written at all; it cannot be a real count, since 5 bits hold
        // at most 31.
        uint32_t count;
        std::vector<Message> messages;
        int kept;  // messages received before the failure
        std::string output;
    };
    const std::string failed = "\nFORMAT_WARNING: Failed to deSerialize event";
    // In "count beyond the messages" the one good message ends at bit 23 of 24. The second message
    // takes the spare bit as its target, and its 6-bit length then runs out of data. With no count
    // the failure comes before any message is read, so the deSerialize warning is absent.
    const std::vector<Case> cases = {
        {"length 0", 1, {{0, 0}}, 0, failed},
        {"length 0 after a good message", 2, {{2, 2}, {0, 0}}, 1, failed},
        {"text cut short", 1, {{40, 3}}, 0, "\nFORMAT_ERROR: Buffer underrun numBits 320" + failed},
        {"count beyond the messages", 3, {{1, 1}}, 1, "\nFORMAT_ERROR: Buffer underrun numBits 6" + failed},
        {"no count", 99, {}, 0, "\nFORMAT_ERROR: Buffer underrun numBits 5"},
    };
    for (const Case& c : cases) {
        Capture capture;
        BitStream s(256);
        if (c.count != 99) s.writeUInt(c.count, 5);
        for (const Message& m : c.messages) {
            s.writeBool(true);
            s.writeUInt(m.length, 6);
            for (uint32_t i = 0; i < m.bytesWritten; ++i) s.writeUInt('q', 8);
            // Only a complete text gets its three closing flags (no sender, both others off); a
            // shortened one has to end inside the text.
            if (m.bytesWritten == m.length && m.length > 0) {
                s.writeBool(false);
                s.writeBool(false);
                s.writeBool(false);
            }
        }
        BitStream in(256);
        in.loadReceived(s.getData(), s.getByteSize());
        StringManagerPtr m = newStringManager();
        EXPECT_FALSE(m->processReceivedPacket(in)) << c.name;
        EXPECT_EQ(m->getError(), SMErrBadSection) << c.name;
        // The manager reports the failure through its own error and leaves the stream's error flag
        // cleared.
        EXPECT_FALSE(in.hasError()) << c.name;
        EXPECT_EQ(m->getReceivedCount(), c.kept) << c.name;
        EXPECT_EQ(capture.text(), c.output) << c.name;
    }
}
