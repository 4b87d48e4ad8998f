/*
 * Checks the game event pool, the registry of makers by event type, the text names of the types
 * and the bit form of a generic event. Events are made by a maker, either the static one of an
 * event class or the one the registry holds for a type, and go back to the pool with delete. Log
 * and error text is caught by a Capture and compared whole, so its wording and leading newlines
 * count. Pool and registry are shared by the whole process: the pool test needs to come before the
 * pool is made, and the registry and wire tests call setUpTestEvents first.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/GameEventMaker.h"
#include "TestEvents.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::zarn::io::BitStream;

// Run on its own (as CTest does), this process has no event pool yet.
TEST(GameEventPool, EventsBeforeThePoolAreRefusedAndASecondInitKeepsThePool) {
    // The refusal can be seen just once per process, before initMemory; after that the test has
    // nothing to observe, so it skips instead of failing.
    if (GameEvent::hasMemory()) GTEST_SKIP() << "the pool was made by an earlier test of this process";
    Capture capture;
    EXPECT_EQ(GameEventMakerMaker<NumberEvent>::m_registerThis.createEvent(), nullptr);
    EXPECT_EQ(capture.text(), "\nSTREAM_ERROR: mem err");

    GameEvent::initMemory();
    NumberEvent* held = static_cast<NumberEvent*>(GameEventMakerMaker<NumberEvent>::m_registerThis.createEvent());
    ASSERT_NE(held, nullptr);
    held->value = 77;
    GameEvent::initEvents();  // the pool stays: the block of `held` goes back to it
    // A rebuilt pool could hand out the block of `held` a second time. The different address and
    // the intact 77 show that initEvents left the blocks in use alone.
    NumberEvent* other = static_cast<NumberEvent*>(GameEventMakerMaker<NumberEvent>::m_registerThis.createEvent());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, held);
    EXPECT_EQ(held->value, 77u);
    delete held;
    // `other` is still in use, so the block just freed is the one to come back. After the delete
    // `held` serves as an address to compare and must not be dereferenced.
    NumberEvent* reused = static_cast<NumberEvent*>(GameEventMakerMaker<NumberEvent>::m_registerThis.createEvent());
    EXPECT_EQ(static_cast<void*>(reused), static_cast<void*>(held));  // last freed block first
    delete reused;
    delete other;
}

TEST(GameEventCatalogue, TextNamesBothWays) {
    // Numbers missing from this table, such as 0, 14 and 63, have to print as GENone. A type that
    // gains a name needs a row here, or the loop below fails for it.
    const std::map<int, std::string> named = {{2, "GEAckEvent"},
                                              {3, "GEDebugEvent"},
                                              {4, "GESimulation"},
                                              {5, "GECreateMultipleObjects"},
                                              {6, "GEDestroyObject"},
                                              {7, "GECreateObject"},
                                              {8, "GECreatePlayer"},
                                              {9, "GESetDefaultVehicle"},
                                              {10, "GESetVehicle"},
                                              {11, "GEExitVehicle"},
                                              {12, "GEDestroyPlayer"},
                                              {13, "GESetPlayerName"},
                                              {15, "GEConnectionType"},
                                              {16, "GEUpdateRate"},
                                              {17, "GECreatePlayerAck"},
                                              {18, "GEVote"},
                                              {19, "GEMap"},
                                              {20, "GEModEdition"},
                                              {21, "GEClientCheckSums"},
                                              {25, "GECheckSumEvent"},
                                              {26, "GEServerInfoEvent"},
                                              {30, "GEFlagHolder"},
                                              {35, "GEHandlePickup"},
                                              {36, "GEGameStatus"},
                                              {37, "GEControlPointCaptured"},
                                              {42, "GEScoreMsg"},
                                              {47, "GESpawnRequest"},
                                              {48, "GEStatsKills"},
                                              {49, "GEStatsShots"},
                                              {50, "GEStatsHits"},
                                              {51, "GESuicide"},
                                              {52, "GEDatabaseComplete"},
                                              {53, "GEDatabaseCompleteAck"},
                                              {54, "GESetLevel"},
                                              {57, "GESetTeam"},
                                              {58, "GERadioMessage"},
                                              {59, "GETriggerObjectSpawner"},
                                              {60, "GEHitFromPos"},
                                              {61, "GERemoteCommand"}};
    for (int type = 0; type <= 63; ++type) {
        std::ostringstream out;
        out << static_cast<GameEventType>(type);
        auto it = named.find(type);
        std::string expected = it == named.end() ? "GENone" : it->second;
        EXPECT_EQ(out.str(), expected) << type;
        // An unnamed type has no way back from its text: 14 prints as GENone, and that word reads
        // as 63.
        if (it == named.end()) continue;
        std::istringstream in(it->second);
        GameEventType back = GENone;
        in >> back;
        EXPECT_EQ(back, type) << it->second;
    }
    struct Case {
        const char* text;
        int type;
    };
    // Reading takes one word, skipping blanks before it and stopping at the next, so "  GEMap
    // tail" gives 19. The word must match in full and in case: the shorter GEScore and the longer
    // GEScoreMsgX both give 63.
    for (const Case& c : {Case{"GEScoreMsg", 42}, Case{"gescoremsg", 63}, Case{"GEScoreMsgX", 63}, Case{"GEScore", 63},
                          Case{"GENone", 63}, Case{"  GEMap tail", 19}, Case{"", 63}}) {
        std::istringstream in(c.text);
        // Starts from a real type, so a reader that left the variable untouched on unknown or
        // empty text would show up as 2 instead of 63.
        GameEventType t = GEAckEvent;
        in >> t;
        EXPECT_EQ(t, c.type) << c.text;
    }
}

TEST(GameEventCatalogue, FirstRegistrationWinsAndClonesCopyEveryField) {
    setUpTestEvents();
    Capture capture;
    GameEventMaker* first = GameEvent::getEventMaker(kNumberType);
    ASSERT_NE(first, nullptr);
    // The answer is true even though the second maker is turned away, so the return value does not
    // tell whose maker is in place; the lookup below does.
    EXPECT_TRUE(GameEvent::registerEventMaker(kNumberType, &GameEventMakerMaker<RangedEvent>::m_registerThis));
    EXPECT_EQ(capture.text(), "\nSTREAM_ERROR: attempting to register an already registred type");
    EXPECT_EQ(GameEvent::getEventMaker(kNumberType), first);
    EXPECT_EQ(GameEvent::getEventMaker(kUnregisteredType), nullptr);

    NumberEvent* source = makeNumber(0xDEADBEEF);
    source->setSerial(1234);
    NumberEvent* neighbour = makeNumber(1);
    // The link is copied as a plain pointer: source and clone both point at `neighbour`, which
    // neither owns. That is why the three events are deleted one by one at the end.
    source->setNext(neighbour);
    auto* clone = static_cast<NumberEvent*>(first->createEvent(*source));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, source);
    EXPECT_EQ(clone->value, 0xDEADBEEFu);
    EXPECT_EQ(clone->getSerial(), 1234);
    EXPECT_EQ(clone->getNext(), neighbour);
    // A source of another class is refused.
    RangedEvent ranged;  // on the stack: never deleted through the pool
    EXPECT_EQ(first->createEvent(ranged), nullptr);
    delete clone;
    delete neighbour;
    delete source;
}

TEST(GameEventCatalogue, LogLineAndGenericEventWireForm) {
    setUpTestEvents();
    Capture capture;
    GameEventManagerEvent e;
    // A null payload is accepted together with size 0; the event then carries just its type.
    e.set(GEScoreMsg, nullptr, 0);
    e.setSerial(17);
    // The flag chooses S_GE or R_GE, the second argument becomes the conn number, and the 17 after
    // the tag is the serial.
    e.logInfo(true, 3);
    e.logInfo(false, 0);
    EXPECT_EQ(capture.text(), "\nSTREAM_LOG: conn:3 S_GE:17 GEScoreMsg\nSTREAM_LOG: conn:0 R_GE:17 GEScoreMsg");

    // One byte more than the 64 an event can hold. Since 7 and 256 share no factor, the 65 values
    // all differ, and a shifted or swapped byte would be noticed.
    unsigned char payload[65];
    for (int i = 0; i < 65; ++i) payload[i] = static_cast<unsigned char>(i * 7 + 1);
    capture.clear();
    EXPECT_FALSE(e.set(GEMap, payload, 65));
    EXPECT_EQ(capture.text(), "\nFORMAT_ERROR: Game event to big");
    EXPECT_EQ(e.getType(), GEScoreMsg);  // unchanged

    for (uint16_t size : {0, 1, 64}) {
        GameEventManagerEvent out;
        ASSERT_TRUE(out.set(GEMap, payload, size));
        BitStream s(128);
        ASSERT_TRUE(out.serialize(&s));
        // Seven bits of type and seven of size come before the payload: sizes 0, 1 and 64 make 14,
        // 22 and 526 bits.
        EXPECT_EQ(s.getBitSize(), 14u + 8u * size);
        s.setMode(BitStream::ReadMode);
        GameEventManagerEvent in;
        // The reader takes the type off the stream itself, because deSerialize begins at the size.
        // The type is stored with set beforehand and has to survive the read.
        auto type = static_cast<GameEventType>(s.readUInt(7));
        in.set(type, nullptr, 0);
        ASSERT_TRUE(in.deSerialize(&s)) << size;
        EXPECT_EQ(in.getType(), GEMap);
        ASSERT_EQ(in.getPayloadSize(), size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.getPayload()), size),
                  std::string(reinterpret_cast<const char*>(payload), size));
    }
    // A truncated payload, and a size no event can hold, fail the read with the stream usable.
    BitStream s(16);
    // Two bytes are announced and one follows, 15 bits in all. The read must be refused before it
    // runs past the end, or the stream's error flag would be set.
    s.writeUInt(2, 7);
    s.writeUInt(0xAB, 8);
    s.setMode(BitStream::ReadMode);
    GameEventManagerEvent in;
    EXPECT_FALSE(in.deSerialize(&s));
    EXPECT_FALSE(s.hasError());
    BitStream big(16);
    // 100 fits the seven-bit size field, which reaches 127, but not the 64-byte limit, so the size
    // needs a check of its own.
    big.writeUInt(100, 7);
    big.setMode(BitStream::ReadMode);
    EXPECT_FALSE(in.deSerialize(&big));
}
