/*
 * Exercises the path of a player action from control values to the receiving player's queue:
 * quantising input into 12-bit axes and button bits, writing the newest held actions as a packet
 * section, reading it back, and queueing the new ticks. Most stream tests join two managers
 * through BitStreams, while hand-written sections supply counts, ticks and truncations that the
 * sender is not asked to produce. Expected log text is compared as well as values, so the point at
 * which a Capture is created relative to players and buffers matters. The last tests cover the
 * queue on its own and the bot that feeds it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/IoNetwork/BitStream.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "RERiruVodOrez/Players/PlayerAction.h"
#include "REZudizUruruz/PlayerActionManager.h"
#include "REZudizUruruz/StreamLogLimit.h"
#include "TestEvents.h"
#include "TestPlayer.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::zarn::io::BitStream;
using vosk::zarn::io::PlayerInput;

namespace {

// The message ends with a space because the rejected value is printed straight after it, as in
// "...clipped(-16, 16) 20".
const char* const kClipLine = "\nSTREAM_DEBUG: float value out of range, value clipped(-16, 16) ";
const char* const kCommunicationLine =
    "\nSTREAM_ERROR: playeraction, input out of range, only supports 32:buttons at the momemnt. bit:40";

// Axis 5 mirrors axis 0, so a section whose fields are shifted or swapped does not compare equal.
// firstAxis must not exceed 4095, or the subtraction leaves the 12-bit range that the stream
// carries.
PlayerAction actionWith(int32_t tick, uint16_t firstAxis, uint32_t buttons) {
    PlayerAction a = PlayerAction::neutral();
    a.tick = tick;
    a.axes[0] = firstAxis;
    a.axes[5] = static_cast<uint16_t>(4095 - firstAxis);
    a.buttons = buttons;
    return a;
}

// A manager on the sending side (with a player, so that it transmits) and one on the receiving
// side whose player's buffer gets the actions; both released at the end.
struct ActionPair {
    // Declared before the managers, so destroyed after them: the managers are handed the addresses
    // of these players.
    TestPlayer sendingPlayer, receivingPlayer;
    ManagerPtr<PlayerActionManager> sender{new PlayerActionManager()};
    ManagerPtr<PlayerActionManager> receiver{new PlayerActionManager()};
    ActionPair() {
        sender->setPlayer(&sendingPlayer);
        receiver->setPlayer(&receivingPlayer);
    }

    // The sender's section, written after `offset` bits already in the packet.
    int transmit(BitStream& out, uint32_t offset = 0) {
        // Stands in for earlier packet content, so the section can start in the middle of a byte.
        out.skipBits(offset);
        PacketStatus status;
        return sender->transmit(out, status, 0);
    }
    // Writes the sender's section and has the receiver read it.
    bool deliver() {
        // Sending does not use up the held actions, so calling this twice without an add in
        // between delivers the same section again.
        BitStream out(64);
        transmit(out);
        BitStream in(64);
        in.loadReceived(out.getData(), out.getByteSize());
        return receiver->processReceivedPacket(in);
    }
};

// A hand-made received section: the count, then (when `withTick`) the first tick's sign and
// magnitude, then `actions` actions whose first axis is their index.
BitStream* handSection(uint32_t count, bool negative, uint32_t magnitude, uint32_t actions, bool withTick = true) {
    // The caller owns the returned stream and has to delete it. The count is written as given and
    // need not match the actions that follow, which is how cut and oversized sections are made.
    auto* s = new BitStream(128);
    s->writeUInt(count, 4);
    if (withTick) {
        s->writeBool(negative);
        s->writeUInt(magnitude, 31);
    }
    for (uint32_t i = 0; i < actions; ++i) {
        for (int k = 0; k < 6; ++k) s->writeUInt(k == 0 ? i : 2047, 12);
        // The highest and lowest button bits are both set, so each end of the 32-bit field carries
        // a one. With six 12-bit axes this makes 104 bits per action, after a 36-bit head of
        // count, sign and magnitude.
        s->writeUInt(0x80000001u, 32);
    }
    return s;
}

}  // namespace

// An axis maps -16..16 onto 0..4095 and drops the fraction: 8 gives 24 / 32 * 4095 = 3071.25,
// stored as 3071, and 0 gives 2047.5, stored as 2047. A button control from 8 to 33 becomes bit id
// - 8, pressed only above 0.5, so control 33 sets bit 25.
TEST(PlayerActionEncoding, AxesButtonsAndTheirMessages) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Control {
        int id;
        float value;
        // When false, the value is stored without marking the control as present, and encoding has
        // to ignore it however large it is.
        bool present;
    };
    struct Case {
        const char* name;
        std::vector<Control> controls;
        std::vector<uint16_t> axes;
        // buttonsHigh holds bits 32 and up. Control 48 gives bit 48 - 8 = 40, which is bit 8 here,
        // while the other button controls in the table stay within the low word.
        uint32_t buttons, buttonsHigh;
        std::string output;
    };
    const std::vector<uint16_t> neutral(6, 2047);
    const std::vector<Case> cases = {
        {"empty input", {}, neutral, 0, 0, ""},
        {"in range",
         {{0, -0.5f, true}, {1, -16, true}, {2, 16, true}, {3, 8, true}, {4, 0, true}},
         {1983, 0, 4095, 3071, 2047, 2047},
         0,
         0,
         ""},
        {"above the range", {{0, 20, true}}, {4095, 2047, 2047, 2047, 2047, 2047}, 0, 0, std::string(kClipLine) + "20"},
        {"below the range",
         {{5, -16.5f, true}},
         {2047, 2047, 2047, 2047, 2047, 0},
         0,
         0,
         std::string(kClipLine) + "-16.5"},
        {"a value without its presence bit", {{0, 12, false}, {8, 1, false}}, neutral, 0, 0, ""},
        {"buttons: the first and last carried, 0.5 is not pressed, 0.51 is",
         {{8, 1, true}, {33, 0.51f, true}, {20, 0.5f, true}, {13, 0.75f, true}},
         neutral,
         1u | 1u << 25 | 1u << 5,
         0,
         ""},
        {"controls that are not carried",
         {{6, 1, true}, {7, 1, true}, {34, 1, true}, {49, 1, true}, {51, 1, true}},
         neutral,
         0,
         0,
         ""},
        {"the communication control", {{48, 1, true}, {9, 1, true}}, neutral, 2, 1u << 8, kCommunicationLine},
    };
    for (const Case& c : cases) {
        // A new Capture for each case, so the comparison below sees the lines of this encoding
        // alone.
        Capture capture;
        PlayerInput input;
        for (const Control& k : c.controls) {
            if (k.present)
                input.set(k.id, k.value);
            else
                input.mValues[k.id] = k.value;
        }
        PlayerAction a(input);
        EXPECT_EQ(std::vector<uint16_t>(a.axes, a.axes + 6), c.axes) << c.name;
        EXPECT_EQ(a.buttons, c.buttons) << c.name;
        EXPECT_EQ(a.buttonsHigh, c.buttonsHigh) << c.name;
        EXPECT_EQ(a.tick, 0) << c.name;
        EXPECT_EQ(capture.text(), c.output) << c.name;
    }

    // A value that is no number is never clipped or converted: the control counts as absent.
    for (float bad : {nan, inf, -inf}) {
        Capture capture;
        PlayerInput input;
        input.set(2, bad);
        // Starts from an action with an extreme axis and all buttons set, to show that
        // setFromInput overwrites axes and buttons instead of merging into them. Only the tick
        // survives.
        PlayerAction a = actionWith(33, 0, 0xFFFFFFFFu);
        a.setFromInput(input);
        EXPECT_EQ(a.axes[2], 2047) << bad;
        EXPECT_EQ(a.buttons, 0u) << bad;
        EXPECT_EQ(a.tick, 33) << "the tick is the caller's";
        EXPECT_EQ(capture.text().find(kClipLine), std::string::npos) << bad;
        // rfind with position 0 can match only at the start, so this is a prefix test. The rest of
        // the line is left open because the way a non-finite value prints may vary.
        EXPECT_EQ(capture.text().rfind("\nSTREAM_DEBUG: playeraction, axis 2 ", 0), 0u) << capture.text();
        EXPECT_EQ(capture.text().find('\n', 1), std::string::npos) << "one line: " << capture.text();
    }
}

TEST(PlayerActionEncoding, NeutralZeroAndPrint) {
    // A default action is not a resting one: axis value 0 means full deflection at -16, while
    // neutral is 2047. Code that needs an idle action has to start from neutral().
    PlayerAction zero;
    for (uint16_t axis : zero.axes) EXPECT_EQ(axis, 0);
    EXPECT_EQ(PlayerAction::neutral(), PlayerAction(PlayerInput()));

    Capture capture;
    PlayerAction a = PlayerAction::neutral();
    a.tick = -5;
    a.axes[1] = 0;
    a.axes[4] = 4095;
    a.buttons = 17;
    a.buttonsHigh = 256;
    a.print();
    // The flag is two numbers printed with nothing between them, buttonsHigh 256 and then buttons
    // 17. It cannot be read as a single value.
    EXPECT_EQ(capture.text(), "\nSTREAM_DEBUG: pa -5: , 2047, 0, 2047, 2047, 4095, 2047, flag 25617");
}

// Each packet repeats up to three actions, so one lost packet need not lose a tick. Only the
// oldest tick is written and the others follow by counting up, which requires the held actions to
// have consecutive ticks.
TEST(PlayerActionStream, SenderKeepsTheNewestThreeAndWritesThemAll) {
    ActionPair pair;
    Capture capture;
    BitStream nothing(64);
    EXPECT_EQ(pair.transmit(nothing), 0) << "no action yet";
    EXPECT_EQ(nothing.getBitSize(), 0u);

    for (int n = 1; n <= 5; ++n) {
        // Axis 0 and the top four button bits both carry n, so the first and last fields of every
        // action identify it. n has to stay below 16 to survive the shift by 28.
        ASSERT_TRUE(pair.sender->add(actionWith(100 + n, static_cast<uint16_t>(n), uint32_t(n) << 28)));
        const int held = n < 3 ? n : 3;
        ASSERT_EQ(pair.sender->getNumSentActions(), held);
        BitStream out(64);
        const int bytes = pair.transmit(out, 3);
        EXPECT_EQ(out.getBitSize(), 3u + 36u + 104u * held) << n;
        // For n = 1 the packet has 3 + 36 + 104 = 143 bits, which fill 18 bytes, and 17 is
        // returned.
        EXPECT_EQ(bytes, static_cast<int>((3 + 36 + 104 * held + 7) / 8) - 1) << n << ": whole bytes beyond the first";
        BitStream in(64);
        in.loadReceived(out.getData(), out.getByteSize());
        in.skipBits(3);
        EXPECT_EQ(in.readUInt(4), uint32_t(held));
        EXPECT_FALSE(in.readBool());
        // After the fifth add the sender holds 103, 104 and 105, so the section starts at 105 - 3
        // + 1 = 103.
        EXPECT_EQ(in.readUInt(31), uint32_t(100 + n - held + 1)) << "the oldest held action's tick";
        for (int i = 0; i < held; ++i) {
            const int number = n - held + 1 + i;
            EXPECT_EQ(in.readUInt(12), uint32_t(number));
            for (int k = 1; k < 5; ++k) EXPECT_EQ(in.readUInt(12), 2047u);
            EXPECT_EQ(in.readUInt(12), uint32_t(4095 - number));
            EXPECT_EQ(in.readUInt(32), uint32_t(number) << 28);
        }
    }

    // Without a player nothing is written, whatever is held.
    pair.sender->setPlayer(nullptr);
    // Five bits are already in the packet, so the size check shows that a sender without a player
    // leaves earlier content as it was and adds no empty count.
    BitStream out(64);
    out.skipBits(5);
    EXPECT_EQ(pair.transmit(out), 0);
    EXPECT_EQ(out.getBitSize(), 5u);
    EXPECT_EQ(capture.text(), "");
}

TEST(PlayerActionStream, RoundTripsOfOneToThreeActionsAndANegativeTick) {
    // -5 with up to three actions ends at -3, still below the receiver's starting mark of -1,
    // while 7 lies wholly above it. The two values cover decoding without handover and decoding
    // with it.
    for (int32_t firstTick : {-5, 7}) {
        for (int count = 1; count <= 3; ++count) {
            ActionPair pair;
            std::vector<PlayerAction> sent;
            for (int i = 0; i < count; ++i) {
                PlayerAction a =
                    actionWith(firstTick + i, static_cast<uint16_t>(1000 * i + 7), 0xA5A5A5A5u ^ uint32_t(i));
                for (int k = 1; k < 5; ++k) a.axes[k] = static_cast<uint16_t>(k * 800 + i);
                pair.sender->add(a);
                sent.push_back(a);
            }
            BitStream out(64);
            pair.transmit(out);
            if (firstTick == -5) {
                // Fields are packed from the low bit up: the count takes bits 0 to 3 of the first
                // byte and the sign takes bit 4. The magnitude begins in bits 5 to 7 and goes on
                // in the next byte, hence the shift by 3 below.
                EXPECT_EQ(out.getData()[0] & 0x1F, count | 0x10) << "count, then the sign bit of -5";
                EXPECT_EQ((out.getData()[0] >> 5) | (out.getData()[1] << 3), 5) << "magnitude 5";
            }

            BitStream in(64);
            in.loadReceived(out.getData(), out.getByteSize());
            ASSERT_TRUE(pair.receiver->processReceivedPacket(in));
            EXPECT_EQ(pair.receiver->getBitsRead(), static_cast<int>(36 + 104 * count));
            std::vector<PlayerAction> decoded, handed;
            // Received actions stay readable by index whether or not they were handed over, so
            // decoding is checked separately from the player's buffer.
            for (int i = 0; i < count; ++i) decoded.push_back(pair.receiver->getReceivedAction(i));
            for (const ActionBufferEntry& e : pair.receivingPlayer.buffer.getActions()) handed.push_back(e.action);
            EXPECT_EQ(decoded, sent) << firstTick << " " << count;
            if (firstTick < 0) {
                // Only ticks above the last one handed over (-1 at first) are handed over.
                EXPECT_TRUE(pair.receivingPlayer.ticks().empty()) << count;
                EXPECT_EQ(pair.receiver->getLastReceivedTick(), -1);
            } else {
                EXPECT_EQ(handed, sent) << count;
                EXPECT_EQ(pair.receiver->getLastReceivedTick(), firstTick + count - 1);
                // The next index equals the last pushed tick, not that tick plus one: ticks 7, 8
                // and 9 leave it at 9.
                EXPECT_EQ(pair.receivingPlayer.buffer.getNextIndex(), firstTick + count - 1);
            }
        }
    }
}

// A section of three actions reads the same at every bit offset, whether it ends well inside the
// receive buffer (read a word per field) or within its last eight bytes (read field by field).
TEST(PlayerActionStream, ASectionReadsTheSameWhereverItEndsInTheBuffer) {
    // 348 bits. At offset 0 they take 44 bytes, and from offset 5 on they need 45, so the loops
    // also vary how many padding bits follow the last field.
    constexpr uint32_t kSectionBits = 36 + 3 * 104;
    for (uint32_t offset = 0; offset < 8; ++offset) {
        for (uint32_t spare = 0; spare <= 9; ++spare) {
            ActionPair pair;
            std::vector<PlayerAction> sent;
            for (int i = 0; i < 3; ++i) {
                PlayerAction a = actionWith(40 + i, static_cast<uint16_t>(4095 - 977 * i), 0xC3A55A3Cu >> i);
                for (int k = 1; k < 5; ++k) a.axes[k] = static_cast<uint16_t>(k * 819 + 13 * i);
                pair.sender->add(a);
                sent.push_back(a);
            }
            BitStream out(64);
            // The leading bits are ones, so a read that ignored the offset would get a wrong count
            // instead of harmless zeros.
            for (uint32_t b = 0; b < offset; ++b) out.writeBool(true);
            pair.transmit(out);
            const uint32_t bytes = out.getByteSize();
            // The buffer is sized to the packet plus the spare bytes, which sets the distance
            // between the section's end and the buffer's end.
            BitStream in(bytes + spare);
            in.loadReceived(out.getData(), bytes);
            in.skipBits(offset);
            ASSERT_TRUE(pair.receiver->processReceivedPacket(in)) << offset << " " << spare;
            EXPECT_FALSE(in.hasError());
            EXPECT_EQ(in.getReadPos(), offset + kSectionBits);
            std::vector<PlayerAction> decoded;
            for (int i = 0; i < 3; ++i) decoded.push_back(pair.receiver->getReceivedAction(i));
            EXPECT_EQ(decoded, sent) << offset << " " << spare;
        }
    }
}

TEST(PlayerActionStream, RepeatedTicksAreHandedOverOnce) {
    ActionPair pair;
    // Created after the pair, because constructing an ActionBuffer prints a clear line that would
    // otherwise spoil the exact comparison near the end of the test.
    Capture capture;
    for (int tick : {9, 10, 11}) pair.sender->add(actionWith(tick, 1, 0));
    ASSERT_TRUE(pair.deliver());
    EXPECT_EQ(pair.receivingPlayer.ticks(), (std::vector<int32_t>{9, 10, 11}));
    pair.sender->add(actionWith(12, 1, 0));  // the packet repeats 10 and 11
    ASSERT_TRUE(pair.deliver());
    EXPECT_EQ(pair.receivingPlayer.ticks(), (std::vector<int32_t>{9, 10, 11, 12}));
    ASSERT_TRUE(pair.deliver());  // the same packet again hands nothing over
    EXPECT_EQ(pair.receivingPlayer.buffer.size(), 4);

    // The communication bit never reaches the peer; the other buttons do.
    PlayerInput input;
    input.set(PlayerAction::kCommunicationControl, 1);
    input.set(8, 1);
    PlayerAction communicating(input);
    communicating.tick = 13;
    pair.sender->add(communicating);
    ASSERT_TRUE(pair.deliver());
    // The sender now holds 11, 12 and 13, and only 13 is new to the receiver, so it is the last
    // entry in the buffer.
    const PlayerAction& last = pair.receivingPlayer.buffer.getActions().back().action;
    EXPECT_EQ(last.tick, 13);
    EXPECT_EQ(last.buttons, 1u);
    // Only the low 32 button bits are on the wire, so buttonsHigh is zero after reading although
    // the sent action had bit 8 set there.
    EXPECT_EQ(last.buttonsHigh, 0u);
    EXPECT_EQ(capture.text(), kCommunicationLine);

    // Without a player the actions are dropped.
    pair.receiver->setPlayer(nullptr);
    pair.sender->add(actionWith(14, 1, 0));
    ASSERT_TRUE(pair.deliver());
    EXPECT_EQ(pair.receivingPlayer.buffer.size(), 5);
    EXPECT_FALSE(pair.receiver->processRcvdPlayerActions(0));
}

// One receiver takes sections that repeat the ticks from 40 on with other values each time, read
// a word at a time (room to spare) or field by field (a buffer of the section's own size, or cut
// short): the actions show the latest values whichever way each section was read, and those a
// section did not reach (it was cut, or it had fewer actions) stay as the sections before gave
// them; each tick is handed over once. The actions are looked at only after some of the sections:
// looking decodes what a read held.
TEST(PlayerActionStream, RepeatedSectionsReadEitherWayShowTheLatestValues) {
    ActionPair pair;
    Capture capture;
    // Builds each section with its own sender, so no action from an earlier variant is still held
    // and sent along. The pair is gone when the lambda returns, and the stream outlives it through
    // the unique_ptr.
    const auto sectionOf = [](int variant, int count) {
        ActionPair source;
        std::vector<PlayerAction> actions;
        for (int i = 0; i < count; ++i) {
            PlayerAction a =
                actionWith(40 + i, static_cast<uint16_t>(100 * variant + i), 0x01010101u * uint32_t(variant));
            for (int k = 1; k < 5; ++k) a.axes[k] = static_cast<uint16_t>(variant * 300 + k * 7 + i);
            source.sender->add(a);
            actions.push_back(a);
        }
        auto out = std::make_unique<BitStream>(64);
        source.transmit(*out);
        return std::make_pair(std::move(out), actions);
    };
    struct Case {
        int variant;
        const char* read;  // "word", "field" or "cut"
        int count;
        bool look;
    };
    // A model of what the receiver should show per index, carried over from one section to the
    // next. known is false where a partial read leaves no agreed value to compare.
    std::vector<PlayerAction> expected(3);
    std::vector<bool> known(3, false);
    // The unlooked sections are placed so that a later read covers them only in part. Variant 5
    // must still supply the third action after the cut variant 6, and variant 8 the second and
    // third after variant 9, which carries one action.
    for (const Case& c :
         {Case{1, "word", 3, true}, Case{2, "word", 3, false}, Case{3, "field", 3, true}, Case{4, "word", 3, false},
          Case{5, "word", 3, false}, Case{6, "cut", 3, true}, Case{7, "field", 3, true}, Case{8, "word", 3, false},
          Case{9, "word", 1, true}, Case{10, "field", 2, true}}) {
        auto [out, sent] = sectionOf(c.variant, c.count);
        const std::string read = c.read;
        // Cut inside the second action's axes: its first action whole, the third not reached.
        const uint32_t length = read == "cut" ? (36 + 104 + 30) / 8 : out->getByteSize();
        // The cut length is 170 / 8 = 21 bytes, or 168 bits. The first action ends at bit 140,
        // which leaves 28 bits: two axes of the second action and part of a third. For "word", 64
        // bytes leave at least 20 beyond a full section of 44.
        BitStream in(read == "word" ? 64 : length);
        in.loadReceived(out->getData(), length);
        EXPECT_EQ(pair.receiver->processReceivedPacket(in), read != "cut") << c.variant;
        // The cut section updates the model for two actions only, so the third keeps its earlier
        // value. The second is marked unknown because it was read in part, and variant 7 makes it
        // known again.
        for (int i = 0; i < (read == "cut" ? 2 : c.count); ++i) {
            expected[size_t(i)] = sent[size_t(i)];
            known[size_t(i)] = !(read == "cut" && i == 1);
        }
        if (!c.look) continue;
        for (int i = 0; i < 3; ++i) {
            if (known[size_t(i)]) {
                EXPECT_EQ(pair.receiver->getReceivedAction(i), expected[size_t(i)]) << c.variant << " " << i;
            }
        }
    }
    EXPECT_EQ(pair.receivingPlayer.ticks(), (std::vector<int32_t>{40, 41, 42}));
    // A search instead of an exact comparison, since the pairs built in the lambda print their
    // buffers' clear lines into this capture too.
    EXPECT_NE(capture.text().find("Failed to read playerActions"), std::string::npos);
}

TEST(PlayerActionStream, ReceivedSectionsGoodAndHostile) {
    // The largest value of the 31-bit magnitude and also the largest int32_t. A section is refused
    // when its last tick would pass it: 2147483646 with three actions would end at 2147483648.
    const uint32_t maxMagnitude = 0x7FFFFFFFu;
    struct Case {
        std::string name;
        BitStream* section;
        bool ok;
        std::vector<int32_t> ticks;
        int bitsRead;
        std::string output;
    };
    // Follows an underrun line whose bit count names the field that failed. One action of 140 bits
    // fills 18 bytes, so 4 padding bits remain and the next axis fails on 12. With the count
    // alone, the sign is still read from the padding and the magnitude fails on 31.
    const std::string shortLines =
        "\nFORMAT_WARNING: Error reading action from stream\nFORMAT_WARNING: Failed to read playerActions";
    std::vector<Case> cases = {
        {"count 0: the count alone, nothing handed over", handSection(0, false, 0, 0, false), true, {}, 4, ""},
        {"six actions, the most that are held",
         handSection(6, false, 40, 6),
         true,
         {40, 41, 42, 43, 44, 45},
         36 + 6 * 104,
         ""},
        {"negative zero", handSection(1, true, 0, 1), true, {0}, 140, ""},
        {"the last tick at the top of the range",
         handSection(3, false, maxMagnitude - 2, 3),
         true,
         {int32_t(maxMagnitude - 2), int32_t(maxMagnitude - 1), int32_t(maxMagnitude)},
         36 + 3 * 104,
         ""},
        {"the lowest tick",
         handSection(2, true, maxMagnitude, 2),
         true,
         {-int32_t(maxMagnitude), -int32_t(maxMagnitude) + 1},
         36 + 2 * 104,
         ""},
        {"the last tick beyond the range",
         handSection(3, false, maxMagnitude - 1, 3),
         false,
         {},
         0,
         "\nFORMAT_WARNING: Conn 0: player-action ticks from 2147483646 leave the tick range"
         "\nFORMAT_WARNING: Failed to read playerActions"},
        {"an action cut short",
         handSection(2, false, 3, 1),
         false,
         {},
         0,
         "\nFORMAT_ERROR: Buffer underrun numBits 12" + shortLines},
        {"no tick",
         handSection(1, false, 0, 0, false),
         false,
         {},
         0,
         "\nFORMAT_ERROR: Buffer underrun numBits 31" + shortLines},
        {"no count",
         new BitStream(8),
         false,
         {},
         0,
         "\nFORMAT_ERROR: Buffer underrun numBits 4\nFORMAT_WARNING: Failed to read playerActions"},
    };
    // The count field has 4 bits, so 7 to 15 are all the values above the limit of six.
    for (uint32_t count = 7; count <= 15; ++count)
        cases.push_back({"count " + std::to_string(count),
                         handSection(count, false, 1, count),
                         false,
                         {},
                         0,
                         "\nFORMAT_WARNING: Conn 0: player-action section with " + std::to_string(count) +
                             " actions, at most 6 are read\nFORMAT_WARNING: Failed to read playerActions"});
    for (Case& c : cases) {
        // Player and receiver are new for each case because the last received tick persists: after
        // the case near the top of the range, the lower ticks of later cases would not be handed
        // over.
        TestPlayer player;
        Capture capture;
        ManagerPtr<PlayerActionManager> receiver(new PlayerActionManager());
        receiver->setPlayer(&player);
        BitStream in(128);
        in.loadReceived(c.section->getData(), c.section->getByteSize());
        // The bytes have been loaded into the other stream, and the table's raw pointer is not
        // used after this, so each case can run only once.
        delete c.section;
        EXPECT_EQ(receiver->processReceivedPacket(in), c.ok) << c.name;
        EXPECT_EQ(receiver->getError(), c.ok ? 0 : SMErrBadSection) << c.name;
        // A refused section is reported through the receiver's result and error code, and the
        // stream's own error flag is clear afterwards even when the read ran past the end.
        EXPECT_FALSE(in.hasError()) << c.name;
        // The decoded ticks; those above -1 are handed over.
        std::vector<int32_t> decoded, handed;
        for (size_t i = 0; c.ok && i < c.ticks.size(); ++i) decoded.push_back(receiver->getReceivedAction(int(i)).tick);
        for (int32_t t : c.ticks)
            if (t > -1) handed.push_back(t);
        EXPECT_EQ(decoded, c.ticks) << c.name;
        EXPECT_EQ(player.ticks(), handed) << c.name;
        if (c.ok) {
            EXPECT_EQ(receiver->getBitsRead(), c.bitsRead) << c.name;
        }
        EXPECT_EQ(capture.text(), c.output) << c.name;
    }
}

// The read errors are lines about what the peer sent: they pass the connection's line budget.
TEST(PlayerActionStream, ReadErrorsPassTheConnectionsLineBudget) {
    StreamLogLimit limit;
    ManagerPtr<PlayerActionManager> receiver(new PlayerActionManager());
    receiver->setLogLimit(&limit);
    // Uses up the budget first, so that the refusal below has no lines left to print.
    while (limit.allow(0)) {
    }
    Capture capture;
    BitStream* section = handSection(9, false, 1, 9);
    BitStream in(256);
    in.loadReceived(section->getData(), section->getByteSize());
    delete section;
    EXPECT_FALSE(receiver->processReceivedPacket(in));
    // The limit silences the text only. The section is still refused and the error code is still
    // set.
    EXPECT_EQ(receiver->getError(), SMErrBadSection);
    EXPECT_EQ(capture.text(), "");
}

TEST(PlayerActionDecoding, AxesToHundredthsAndButtonsAsOnesAndZeros) {
    // Decoding rounds to two decimals, which hides the quantising step: 2050 * 32 / 4095 - 16 is
    // about 0.0195 and becomes 0.02.
    const std::vector<std::pair<uint16_t, float>> axes = {{2047, 0.0f}, {4095, 16.0f}, {0, -16.0f},  {1983, -0.5f},
                                                          {3071, 8.0f}, {2048, 0.0f},  {2050, 0.02f}};
    for (const auto& [axis, value] : axes) {
        const float got = PlayerAction::decodeAxis(axis);
        EXPECT_EQ(got, value) << axis;
        // 2047 lies slightly below the middle, at about -0.004, and plain rounding would give
        // -0.0. That compares equal to 0.0, so the sign bit has to be checked separately.
        EXPECT_FALSE(std::signbit(got) && got == 0.0f) << "no negative zero for " << axis;
    }

    PlayerAction a = PlayerAction::neutral();
    a.axes[1] = 0;
    a.buttons = 1u | 1u << 21 | 1u << 25;
    a.buttonsHigh = 1u << 8;
    PlayerInput input;
    a.toInput(input);
    // Released buttons are marked present with the value 0, so the decoded input states every
    // carried control, not just the pressed ones.
    EXPECT_EQ(input.mMappedSet, 0x3FFFFFF3Full | uint64_t(1) << 48) << "axes 0-5, controls 8-33 and 48";
    EXPECT_EQ(input.mValues[1], -16.0f);
    EXPECT_EQ(input.mValues[8], 1.0f);
    EXPECT_EQ(input.mValues[9], 0.0f);
    EXPECT_EQ(input.mValues[29], 1.0f);
    EXPECT_EQ(input.mValues[33], 1.0f);
    EXPECT_EQ(input.mValues[48], 1.0f);
    // Encoding what was decoded gives the action back.
    Capture capture;
    // This holds for the axis values used here but not for every one: 2048 decodes to 0.0, which
    // encodes as 2047. The capture above takes the message that control 48 causes.
    PlayerAction again(input);
    EXPECT_EQ(std::vector<uint16_t>(again.axes, again.axes + 6), std::vector<uint16_t>(a.axes, a.axes + 6));
    EXPECT_EQ(again.buttons, a.buttons);
}

namespace {

std::vector<int32_t> ticksOf(const ActionBuffer& b) {
    std::vector<int32_t> out;
    for (const ActionBufferEntry& e : b.getActions()) out.push_back(e.action.tick);
    return out;
}

}  // namespace

// add() stamps its copy with the next index and then advances that index, while pushBack() keeps
// the action's own tick and makes it the next index.
TEST(ActionBufferQueue, AddPushBackAndTheDebugLinesOfItsLife) {
    Capture capture;
    {
        ActionBuffer b;
        EXPECT_EQ(capture.text(), "\nSTREAM_DEBUG: actionbuffer clear 0");
        EXPECT_EQ(b.size(), 0);
        EXPECT_EQ(b.getNextIndex(), 0);
        EXPECT_EQ(b.getLastAction().tick, -1);
        EXPECT_EQ(std::vector<uint16_t>(b.getLastAction().axes, b.getLastAction().axes + 6),
                  std::vector<uint16_t>(6, 2047));

        PlayerAction source = actionWith(55, 100, 3);
        PlayerAction& first = b.add(source);
        EXPECT_EQ(first.tick, 0);
        EXPECT_EQ(first.buttons, 3u);
        EXPECT_EQ(b.add(source).tick, 1);
        EXPECT_EQ(source.tick, 55) << "the caller's action is not touched";

        EXPECT_TRUE(b.pushBack(actionWith(10, 5, 0)));
        EXPECT_EQ(b.getNextIndex(), 10);
        // A duplicate tick is therefore possible after a push: the buffer neither skips nor
        // rejects it, and both entries with tick 10 stay in the queue.
        EXPECT_EQ(b.add(source).tick, 10) << "the pushed tick, not the tick plus one";
        EXPECT_EQ(ticksOf(b), (std::vector<int32_t>{0, 1, 10, 10}));

        // Consuming removes the oldest entry and keeps it as the last action, so its axes can
        // still be read after it has left the queue.
        EXPECT_TRUE(b.consumeFront());
        EXPECT_EQ(b.getLastConsumedIndex(), 0);
        EXPECT_EQ(b.getLastAction().axes[0], 100);
        EXPECT_EQ(b.size(), 3);
    }
    // The first line comes from construction and the second from destruction, which is why the
    // buffer lives in an inner block. The second also shows 0, whatever the next index had become.
    EXPECT_EQ(capture.text(), "\nSTREAM_DEBUG: actionbuffer clear 0\nSTREAM_DEBUG: actionbuffer clear 0");
}

TEST(ActionBufferQueue, RemoveOlderThanIndexAndClear) {
    Capture capture;
    struct Case {
        int index;
        std::vector<int32_t> left;
    };
    // The entry whose tick equals the index stays: 6 leaves 6 and 7. An index below the oldest
    // tick removes nothing, and one above the newest empties the queue.
    for (const Case& c : std::vector<Case>{{6, {6, 7}}, {4, {5, 6, 7}}, {5, {5, 6, 7}}, {7, {7}}, {9, {}}}) {
        ActionBuffer b;
        for (int32_t t : {5, 6, 7}) b.pushBack(actionWith(t, 0, 0));
        b.removeOlderThanIndex(c.index);
        EXPECT_EQ(ticksOf(b), c.left) << c.index;
    }
    ActionBuffer empty;
    empty.removeOlderThanIndex(3);
    EXPECT_EQ(empty.size(), 0);

    ActionBuffer b;
    for (int32_t t : {5, 6, 7}) b.pushBack(actionWith(t, 9, 1));
    b.consumeFront();
    // Drops the lines printed by the buffers constructed so far, leaving only what clear(7)
    // prints.
    capture.clear();
    b.clear(7);
    EXPECT_EQ(capture.text(), "\nSTREAM_DEBUG: actionbuffer clear 7");
    EXPECT_EQ(b.size(), 0);
    EXPECT_EQ(b.getNextIndex(), 7);
    EXPECT_EQ(b.getLastConsumedIndex(), 7);
    // Clearing also replaces the last action, here the consumed tick 5 with axis 0 at 9, by a
    // neutral one stamped with the given index.
    EXPECT_EQ(b.getLastAction(), [] {
        PlayerAction n = PlayerAction::neutral();
        n.tick = 7;
        return n;
    }());
}

TEST(ActionBufferQueue, ABotsInputIsPushedWithTickZero) {
    TestPlayer player;
    Capture capture;
    // Two adds move the next index to 2, so the check below can show that the bot's push sets it
    // back to 0.
    player.buffer.add(actionWith(0, 1, 0));
    player.buffer.add(actionWith(0, 1, 0));
    PlayerInput input;
    input.set(0, 16.0f);
    input.set(PlayerAction::kFirstButtonControl, 1.0f);
    vosk::qv::ai::AIPlayer bot(&player);
    bot.addInput(input);
    EXPECT_EQ(player.ticks(), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(player.buffer.getActions().back().action.axes[0], 4095);
    EXPECT_EQ(player.buffer.getActions().back().action.buttons, 1u);
    EXPECT_EQ(player.buffer.getNextIndex(), 0) << "pushBack takes the pushed tick";
    // A bot without a player accepts input and drops it, printing nothing.
    vosk::qv::ai::AIPlayer nobody;
    nobody.addInput(input);
    EXPECT_EQ(capture.text(), "");
}
