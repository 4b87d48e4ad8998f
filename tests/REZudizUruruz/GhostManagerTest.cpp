// The ghost stream between a server-side and a client-side manager, each over its own network
// manager with stand-in networkables: scoping, the queue, the bits of the section, the reader's
// rules, loss repair and the controlled object's baselines.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/Core/MemoryPool.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObject/Player.h"
#include "GhostParts.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GhostManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "TestEvents.h"
#include "support/TestGame.h"
#include "support/TestPaths.h"
#include "Engine/WorldObject/WorldPref.h"
#include "REZudizUruruz/IGameClient.h"
#include "engine/world-networkable/NetworkableInfo.h"
#include "support/NullGameServer.h"

using namespace vosk::qv;
using namespace vosk::zarn;
using namespace vosk::zarn::io;
using korrintest::Capture;
using korrintest::GhostPair;
using korrintest::GhostStream;

namespace {

using korrintest::ControlPlayer;

std::vector<NetworkableDescriptor> bareDescriptors(int n) {
    std::vector<NetworkableDescriptor> ds(n);
    for (int i = 0; i < n; ++i) ds[i].mId = static_cast<uint16_t>(600 + i);
    return ds;
}

TEST(GhostPools, AGhostBeforeThePoolsIsRefusedAndASecondInitKeepsThem) {
    if (GhostObject::mMemoryPool != nullptr) GTEST_SKIP() << "the pools were made by an earlier test of this process";
    Capture capture;
    GhostManager m(GhostManager::ServerSide);
    NetworkableDescriptor d;
    d.mId = 5;
    m.ghostObject(&d, 1.0f, false);
    EXPECT_EQ(m.findGhost(5), nullptr);
    EXPECT_NE(capture.text().find("\nSTREAM_ERROR: mem err"), std::string::npos);

    GhostManager::initMemoryPools();
    m.ghostObject(&d, 1.0f, false);
    ASSERT_NE(m.findGhost(5), nullptr);
    const std::vector<const void*> pools = {GhostObject::mMemoryPool, GhostManager::GhostSaveBufferEntry::mMemoryPool,
                                            GhostManager::SaveListEntry::mMemoryPool};
    GhostManager::initMemoryPools();  // the ghost's block stays in the pool it came from
    EXPECT_EQ(pools,
              (std::vector<const void*>{GhostObject::mMemoryPool, GhostManager::GhostSaveBufferEntry::mMemoryPool,
                                        GhostManager::SaveListEntry::mMemoryPool}));
    auto* blocks = static_cast<MemoryPool*>(GhostObject::mMemoryPool);
    EXPECT_GE(blocks->blockSize(), sizeof(GhostObject));
    EXPECT_EQ(blocks->maxNumAllocs(), 65536);
    EXPECT_EQ(static_cast<MemoryPool*>(GhostManager::SaveListEntry::mMemoryPool)->maxNumAllocs(), 2048);
    EXPECT_EQ(static_cast<MemoryPool*>(GhostManager::GhostSaveBufferEntry::mMemoryPool)->maxNumAllocs(), 65536);
    EXPECT_EQ(blocks->allocationCount(), 1);
}

TEST_F(GhostStream, GhostIdsRunTo1022AndAreReusedOldestFreedFirst) {
    Capture capture;
    std::vector<NetworkableDescriptor> ds = bareDescriptors(1026);
    for (int i = 0; i < 1024; ++i) server.ghostObject(&ds[i], 1.0f, false);
    ASSERT_NE(server.findGhost(ds[1022].mId), nullptr);
    EXPECT_EQ(server.findGhost(ds[1022].mId)->ghostId, 1022);
    EXPECT_EQ(server.findGhost(ds[1023].mId), nullptr);
    EXPECT_EQ(server.getGhostCount(), 1023u);
    EXPECT_NE(capture.text().find("\nFORMAT_ERROR: Out of ghost ids"), std::string::npos);

    // Id 700 is freed before id 300: the next two new ghosts take them in that order.
    server.removeGhostObject(&ds[700]);
    server.removeOldGhosts(true);
    server.removeGhostObject(&ds[300]);
    server.removeOldGhosts(true);
    server.ghostObject(&ds[1024], 1.0f, false);
    server.ghostObject(&ds[1025], 1.0f, false);
    EXPECT_EQ(server.findGhost(ds[1024].mId)->ghostId, 700);
    EXPECT_EQ(server.findGhost(ds[1025].mId)->ghostId, 300);
}

TEST_F(GhostStream, ANewGhostStartsAtTopPriorityWithEveryStateBitDirty) {
    Capture capture;
    std::vector<NetworkableDescriptor> ds = bareDescriptors(2);
    ds[0].mProperties.resize(3);
    ds[1].mProperties.resize(13);
    server.ghostObject(&ds[0], 0.2f, false);
    server.ghostObject(&ds[1], -1.0f, false);
    const GhostObject* g = server.findGhost(ds[0].mId);
    EXPECT_EQ(g->priority, 10000.0f);
    EXPECT_EQ(g->accumulatedPriority, 0.0f);
    EXPECT_EQ(g->action, GAUpdate);
    EXPECT_FALSE(g->isStatic);
    EXPECT_EQ(g->dirtyMask.count, 3);
    for (uint32_t m : g->dirtyMask.masks) EXPECT_EQ(m, 0xFFFFFFFFu);
    // More groups than a record tracks: clamped to twelve.
    const GhostObject* big = server.findGhost(ds[1].mId);
    EXPECT_TRUE(big->isStatic);
    EXPECT_EQ(big->dirtyMask.count, 12);
    EXPECT_EQ(capture.text(), "\nSTREAM_ERROR: To many statemasks");

    // A scoping pass: the static ghost keeps its action at 255, the other is marked for removal
    // (each takes the reset when it is next used: here when it is found).
    server.resetGhostStates();
    EXPECT_EQ(server.findGhost(ds[0].mId), g);
    EXPECT_EQ(server.findGhost(ds[1].mId), big);
    EXPECT_EQ(g->action, GARemove);
    EXPECT_EQ(g->priority, 10000.0f);
    EXPECT_EQ(big->action, GAUpdate);
    EXPECT_EQ(big->priority, 255.0f);
}

// An id that goes to another object while the old one's removal waits: the ghost stands for the
// new object with its whole state to send.
TEST_F(GhostStream, AGhostWhoseIdWentToAnotherObjectSendsTheNewObjectWhole) {
    std::vector<NetworkableDescriptor> ds = bareDescriptors(2);
    ds[1].mId = ds[0].mId;
    ds[1].mProperties.resize(2);
    server.ghostObject(&ds[0], 0.2f, false);
    GhostObject* g = const_cast<GhostObject*>(server.findGhost(ds[0].mId));
    std::fill(std::begin(g->dirtyMask.masks), std::end(g->dirtyMask.masks), 0u);
    server.removeGhostObject(&ds[0]);
    server.ghostObject(&ds[1], 0.5f, false);
    ASSERT_EQ(server.findGhost(ds[0].mId), g);
    EXPECT_EQ(g->descriptor, &ds[1]);
    EXPECT_EQ(g->action, GAUpdate);
    EXPECT_EQ(g->dirtyMask.count, 2);
    for (uint32_t m : g->dirtyMask.masks) EXPECT_EQ(m, 0xFFFFFFFFu);
}

TEST_F(GhostStream, KeepHigherKeepsAWaitingPriorityAboveTheGivenOneBelowTopPriority) {
    const struct {
        float current, given;
        bool keepHigher;
        float expected;
    } cases[] = {
        {10000.0f, 0.03f, true, 0.03f}, {0.5f, 0.03f, true, 0.5f}, {0.5f, 0.03f, false, 0.03f},
        {0.03f, 0.5f, true, 0.5f},      {0.5f, 0.5f, true, 0.5f},  {10000.0f, 20000.0f, true, 20000.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.given << " " << c.keepHigher);
        GhostManager m(GhostManager::ServerSide);
        NetworkableDescriptor d;
        d.mId = 42;
        m.ghostObject(&d, 1.0f, false);  // new: 10000
        // A scoping pass: every ghost at 10000 and marked for removal, then the object's own
        // priority, then that of a player the client may see.
        m.resetGhostStates();
        if (c.current != 10000.0f) m.ghostObject(&d, c.current, false);
        m.ghostObject(&d, c.given, c.keepHigher);
        EXPECT_EQ(m.findGhost(42)->priority, c.expected);
        EXPECT_EQ(m.findGhost(42)->action, GAUpdate);
    }
}

TEST_F(GhostStream, OnlyChangedOrRemovedGhostsAreQueuedAndKeysAccumulate) {
    GhostPair& a = add(520);
    GhostPair& b = add(521);
    server.ghostObject(a.serverDescriptor, 1.0f, false);
    server.ghostObject(b.serverDescriptor, 1.0f, false);
    EXPECT_EQ(frame(), 41u + 2 * 47u);  // both new: every bit dirty
    EXPECT_EQ(ghostCount, 2);
    server.ghostObject(a.serverDescriptor, 0.5f, false);
    server.ghostObject(b.serverDescriptor, 0.25f, false);

    // Nothing changed: nothing queued, nothing written.
    server.update(2);
    EXPECT_EQ(server.getQueuedGhostCount(), 0u);
    EXPECT_EQ(transmit(), 0u);
    EXPECT_EQ(server.getSaveListCount(), 1u);

    // b changes and waits in a packet with room for nothing: its key grows update by update.
    server.updateStateMasks(changed(b, 1));
    server.update(3);
    EXPECT_EQ(server.getQueuedGhostCount(), 1u);
    EXPECT_EQ(transmit(5), 0u);
    server.update(4);
    EXPECT_EQ(server.findGhost(521)->accumulatedPriority, 0.5f);
    EXPECT_EQ(transmit(), 41u + 47u);
    EXPECT_EQ(server.findGhost(521)->accumulatedPriority, 0.0f);

    // a goes out of scope: queued although unchanged, sent as an 18-bit removal, then forgotten.
    server.resetGhostStates();
    server.ghostObject(b.serverDescriptor, 0.25f, false);
    EXPECT_EQ(frame(5), 41u + 18u);
    EXPECT_EQ(fields({32, 8, 1, 2, 16}), (std::vector<uint32_t>{5, 1, 0, GARemove, 520}));
    EXPECT_EQ(server.findGhost(520), nullptr);
    EXPECT_NE(server.findGhost(521), nullptr);
}

// A connection that sends seldom is given every change since its last send: the ghosts changed in
// the frames it skipped are queued (and only they) with each change's bits, however many frames it
// skipped, also more than the frames whose changed ids are kept.
TEST_F(GhostStream, ASeldomSendingConnectionQueuesEveryChangeSinceItsLastSend) {
    GhostPair& a = add(530);
    GhostPair& b = add(531);
    GhostPair& still = add(532);
    for (GhostPair* p : {&a, &b, &still}) server.ghostObject(p->serverDescriptor, 1.0f, false);
    uint32_t tick = 1;
    frame(tick);
    outcome(true);
    constexpr uint32_t kept = GhostManager::kKeptChangeSerials;
    for (const uint32_t frames : {1u, 2u, kept - 1, kept, kept + 1, 3 * kept}) {
        SCOPED_TRACE(testing::Message() << frames << " frames");
        server.update(++tick);  // everything sent: nothing waits
        ASSERT_EQ(server.getQueuedGhostCount(), 0u);
        server.updateStateMasks(changed(a, 0x1));  // in the first frame
        for (uint32_t f = 2; f < frames; ++f) server.updateStateMasks({});
        if (frames > 1) server.updateStateMasks(changed(b, 0x6));  // in the last
        server.update(++tick);
        EXPECT_EQ(server.getQueuedGhostCount(), frames > 1 ? 2u : 1u);
        EXPECT_EQ(server.findGhost(530)->dirtyMask.masks[0], 0x1u);
        EXPECT_EQ(server.findGhost(531)->dirtyMask.masks[0], frames > 1 ? 0x6u : 0u);
        EXPECT_EQ(server.findGhost(532)->dirtyMask.masks[0], 0u);
        transmit();
        outcome(true);
    }
}

// Network ids over the whole 16-bit range (the first and last of a page of 256 among them) and
// ghost ids beyond the first 64: each id finds its own ghost, and after everything was sent only
// what changes afterwards is queued again, however many ghosts stand still; a changed id without a
// ghost (in a page of ids with ghosts, or in one without any) marks none.
TEST_F(GhostStream, GhostsAreFoundByEitherIdAndOnlyTheChangedOnesOfManyAreQueued) {
    std::vector<uint16_t> ids = {255, 256, 65535};
    for (int i = 0; i < 200; ++i) ids.push_back(static_cast<uint16_t>(1 + (i * 331) % 65535));
    for (uint16_t id : ids) server.ghostObject(add(id).serverDescriptor, 1.0f, false);
    ASSERT_EQ(server.getGhostCount(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_NE(server.findGhost(ids[i]), nullptr) << ids[i];
        EXPECT_EQ(server.findGhost(ids[i])->networkableId, ids[i]);
        EXPECT_EQ(server.findGhost(ids[i])->ghostId, i);
    }
    EXPECT_EQ(server.findGhost(257), nullptr);
    EXPECT_EQ(server.findGhost(0), nullptr);
    for (uint32_t tick = 1; tick <= 6; ++tick) {
        frame(tick);
        outcome(true);
    }
    server.update(7);
    EXPECT_EQ(server.getQueuedGhostCount(), 0u);

    // Ghosts of three words of ids change; then they are sent and nothing waits.
    const std::vector<size_t> changing = {1, 70, 202};
    for (size_t k : changing) server.updateStateMasks(changed(*pairs[k], 1));
    uint16_t emptyPage = 1;
    while (std::any_of(ids.begin(), ids.end(), [&](uint16_t id) { return id >> 8 == emptyPage; })) ++emptyPage;
    std::vector<NetworkableDescriptor> unghosted(2);
    unghosted[0].mId = 257;
    unghosted[1].mId = static_cast<uint16_t>(emptyPage << 8 | 0xFF);
    NetworkableStateMask bit;
    bit.masks[0] = 1;
    bit.count = 1;
    server.updateStateMasks({{&unghosted[0], bit}, {&unghosted[1], bit}});
    server.update(8);
    EXPECT_EQ(server.getQueuedGhostCount(), 3u);
    transmit();
    EXPECT_EQ(ghostCount, 3);
    outcome(true);
    server.update(9);
    EXPECT_EQ(server.getQueuedGhostCount(), 0u);

    // The ghost of 256 goes; 255 of its neighbouring page and the rest stay.
    server.removeGhostObject(pairs[1]->serverDescriptor);
    frame(10);
    EXPECT_EQ(ghostCount, 1);
    EXPECT_EQ(server.findGhost(256), nullptr);
    ASSERT_NE(server.findGhost(255), nullptr);
    EXPECT_EQ(server.findGhost(255)->ghostId, 0);
    EXPECT_EQ(server.getGhostCount(), ids.size() - 1);
    server.update(11);
    EXPECT_EQ(server.getQueuedGhostCount(), 0u);
}

// A ghost whose object changes, leaves scope, comes back or is removed between two frames: each
// frame sends what the client must get exactly once (U an update, R a removal, - nothing), and
// nothing is sent again afterwards (a ghost made and left out again before any frame still
// sends its removal, and so does one that frames found unchanged, or that one pass offered and
// the next left out). Steps: c the object changes, o the scoping leaves it out,
// i the scoping offers it, r it is removed (destroyed), f a frame whose packet is delivered.
TEST_F(GhostStream, AChangeIsSentOnceWhateverTheGhostGoesThroughBeforeTheFrame) {
    struct Case {
        const char* steps;
        const char* records;  // one per frame
    } cases[] = {
        {"cff", "U-"},       {"ccff", "U-"},    {"oiff", "--"},  {"coiff", "U-"},    {"cofiff", "RU-"},
        {"ofcfiff", "R-U-"}, {"crfcf", "R-"},   {"rcff", "R-"},  {"cfcoiff", "UU-"}, {"ofiofiff", "RRU-"},
        {"ooiff", "--"},     {"ocff", "R-"},    {"oicff", "U-"}, {"oiocff", "R-"},   {"oifcoiff", "-U-"},
        {"fof", "-R"},       {"fooiff", "---"},
    };
    uint16_t id = 540;
    uint32_t tick = 0;
    for (const Case& c : cases) {
        GhostPair& a = add(++id);
        server.ghostObject(a.serverDescriptor, 1.0f, false);
        frame(++tick);
        ASSERT_EQ(ghostCount, 1) << c.steps;
        ASSERT_TRUE(deliver());
        outcome(true);
        const char* expected = c.records;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
                case 'c': server.updateStateMasks(changed(a, 1)); break;
                case 'o': server.resetGhostStates(); break;
                case 'i': server.ghostObject(a.serverDescriptor, 1.0f, false); break;
                case 'r': server.removeGhostObject(a.serverDescriptor); break;
                case 'f': {
                    const uint32_t bits = frame(++tick);
                    const char want = *expected++;
                    const int at = static_cast<int>(expected - c.records);
                    if (want == '-') {
                        EXPECT_EQ(bits, 0u) << c.steps << ", frame " << at;
                        EXPECT_EQ(ghostCount, 0) << c.steps << ", frame " << at;
                    } else {
                        ASSERT_EQ(ghostCount, 1) << c.steps << ", frame " << at;
                        EXPECT_EQ(fields({32, 8, 1, 2, 16}),
                                  (std::vector<uint32_t>{tick, 1, 0,
                                                         want == 'U' ? uint32_t(GAUpdate) : uint32_t(GARemove), id}))
                            << c.steps << ", frame " << at;
                        EXPECT_TRUE(deliver()) << c.steps;
                    }
                    outcome(true);
                    // A removal sent and confirmed leaves no ghost behind.
                    if (want == 'R') {
                        EXPECT_EQ(server.findGhost(id), nullptr) << c.steps << ", frame " << at;
                    }
                    break;
                }
            }
        }
        ASSERT_EQ(*expected, '\0') << c.steps;
        server.removeGhostObject(a.serverDescriptor);  // out of the way of the next case
        frame(++tick);
        outcome(true);
    }
}

TEST_F(GhostStream, AnUnsendableWorldObjectIsHeldBackAndLeavesScopeWithoutARecord) {
    GhostPair& held = add(530, 1, true);
    GhostPair& forced = add(531, 1, true);
    world::NetworkableInfo force;
    force.setForceNetworkableId(true);
    forced.server[0]->setNetworkableInfo(&force);
    server.ghostObject(held.serverDescriptor, 1.0f, false);
    server.ghostObject(forced.serverDescriptor, 1.0f, false);
    EXPECT_FALSE(server.findGhost(530)->sendable);
    EXPECT_TRUE(server.findGhost(531)->sendable);
    EXPECT_EQ(frame(), 41u + 47u);  // the forced one only

    server.resetGhostStates();
    server.ghostObject(forced.serverDescriptor, 1.0f, false);
    EXPECT_EQ(frame(), 0u);  // no removal record for the held-back ghost
    EXPECT_EQ(server.findGhost(530), nullptr);

    // Confirmed to the client: sendable from then on, also once the client may no longer receive it.
    server.ghostObject(held.serverDescriptor, 1.0f, false);
    server.addGhostable(530);
    EXPECT_TRUE(server.findGhost(530)->sendable);
    server.removeGhostable(530);
    EXPECT_EQ(frame(), 41u + 47u);
}

TEST_F(GhostStream, RecordsAreTheirBitsAndTheClientAppliesThem) {
    GhostPair& p = add(540, 2, true);
    p.server[0]->value = 0xBEEF;
    p.server[1]->value = 0x1234;
    p.clientObject->updateFlags(1, 0);  // disabled until ghosted
    server.ghostObject(p.serverDescriptor, 1.0f, false);
    server.addGhostable(540);
    EXPECT_EQ(frame(90), 41u + 30u + 2 * 17u);
    EXPECT_EQ(fields({32, 8, 1, 2, 16, 1, 11}), (std::vector<uint32_t>{90, 1, 0, GAUpdate, 540, 0, 34}));
    EXPECT_EQ(p.server[0]->lastPrecision, StatePrecisionGhost);
    EXPECT_EQ(p.server[0]->lastMask, 0xFFFFFFFFu);

    ASSERT_TRUE(deliver());
    EXPECT_EQ(client.getBitsRead(), 41 + 30 + 34);
    EXPECT_EQ(client.getTick(), 90u);
    EXPECT_EQ(p.client[0]->value, 0xBEEFu);
    EXPECT_EQ(p.client[1]->value, 0x1234u);
    EXPECT_TRUE(p.client[0]->lastFirst);  // not yet ghosted: a first, complete update
    EXPECT_EQ(p.client[0]->lastTime, 3000.0f);
    EXPECT_TRUE(p.client[0]->getGhosted());
    EXPECT_EQ(p.clientObject->getFlags() & 1u, 0u);

    p.server[1]->value = 7;
    NetworkableStateMask m;
    m.masks[1] = 1;
    server.updateStateMasks({{p.serverDescriptor, m}});
    EXPECT_EQ(frame(91), 41u + 30u + 1 + 17);
    ASSERT_TRUE(deliver());
    EXPECT_FALSE(p.client[0]->lastFirst);
    EXPECT_EQ(p.client[0]->value, 0xBEEFu);
    EXPECT_EQ(p.client[1]->value, 7u);

    server.removeGhostObject(p.serverDescriptor);
    frame(92);
    ASSERT_TRUE(deliver());
    EXPECT_FALSE(p.client[0]->getGhosted());
    EXPECT_EQ(p.clientObject->getFlags() & 1u, 1u);
}

// Sections written by hand into the client: what each one leaves.
TEST_F(GhostStream, TheReaderTakesOrRefusesEachKindOfRecord) {
    GhostPair& known = add(550);
    struct Record {
        uint32_t action, id, flag, length, payloadBits, payload;
    };
    const struct {
        const char* name;
        std::vector<Record> records;
        bool ok;
        int bitsRead;
        const char* message;
    } cases[] = {
        {"empty section", {}, true, 41, ""},
        {"action 0 takes 18 bits", {{0, 9, 0, 0, 0, 0}, {1, 550, 0, 17, 17, 0x1FFFF}}, true, 41 + 18 + 47, ""},
        {"action 2 fails", {{2, 9, 0, 0, 0, 0}}, false, -1, "\nSTREAM_WARNING: should not get here"},
        {"unknown id skipped", {{1, 77, 0, 20, 20, 0xFFFFF}, {1, 550, 0, 17, 17, 0x1FFFF}}, true, 41 + 50 + 47, ""},
        {"unknown id of length 0", {{1, 77, 0, 0, 0, 0}}, false, -1, "\nFORMAT_WARNING: Failed to skip requested bits"},
        {"length past the end", {{1, 77, 0, 900, 0, 0}}, false, -1, "Failed to skip requested bits"},
        {"length differs", {{1, 550, 0, 16, 17, 0x1FFFF}}, false, -1, "Invalid size read for object of id550"},
        {"count beyond the records",
         {{3, 550, 0, 0, 0, 0}, {3, 550, 0, 0, 0, 0}, {9, 0, 0, 0, 0, 0}},
         false,
         -1,
         "Buffer underrun"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Capture capture;
        GhostManager reader(GhostManager::ClientSide);
        reader.setNetworkManager(&clientNet);
        known.client[0]->setGhosted(false);
        BitStream s(256);
        s.writeUInt(12, 32);
        s.writeUInt(static_cast<uint32_t>(c.records.size()), 8);
        s.writeBool(false);
        for (const Record& r : c.records) {
            if (r.action > 3) continue;  // counted but missing
            s.writeUInt(r.action, 2);
            s.writeUInt(r.id, 16);
            if (r.action != GAUpdate) continue;
            s.writeUInt(r.flag, 1);
            s.writeUInt(r.length, 11);
            s.writeUInt(r.payload, r.payloadBits);
        }
        BitStream in(256);
        in.loadReceived(s.getData(), s.getByteSize());
        EXPECT_EQ(reader.processReceivedPacket(in), c.ok) << capture.text();
        EXPECT_EQ(reader.getError(), c.ok ? 0 : SMErrBadSection);
        if (c.ok) {
            EXPECT_EQ(reader.getBitsRead(), c.bitsRead);
        }
        if (*c.message) {
            EXPECT_NE(capture.text().find(c.message), std::string::npos) << capture.text();
        }
        if (c.ok && !capture.text().empty()) ADD_FAILURE() << capture.text();
    }
    EXPECT_EQ(known.client[0]->value, 0xFFFFu);  // the records for 550 were applied
}

// The fuzz target's seeds are sections as a server writes them (or refused ones): each packet of
// each seed gives the answer it was made for, over the same stand-ins.
TEST_F(GhostStream, TheFuzzSeedsReadAsIntended) {
    Capture capture;
    add(520);
    add(521);
    add(522, 3);
    const struct {
        const char* seed;
        std::vector<bool> answers;
    } cases[] = {
        {"empty", {true}},
        {"update_then_remove", {true, true}},
        {"unknown_and_empty_records", {true}},
        {"baseline_then_delta", {true, true}},
        {"control_of_unknown_object", {true}},
        {"action_two", {false}},
        {"length_past_end", {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        std::ifstream file(korrin_test::sourceDir() + "/fuzz/corpus/ghost_client_fuzz/" + c.seed, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        GhostManager reader(GhostManager::ClientSide);
        reader.setNetworkManager(&clientNet);
        std::vector<bool> answers;
        for (size_t pos = 0; pos < bytes.size();) {
            const size_t length = static_cast<unsigned char>(bytes[pos++]);
            ASSERT_LE(length, bytes.size() - pos);
            BitStream in(256);
            in.loadReceived(reinterpret_cast<const unsigned char*>(bytes.data() + pos), static_cast<uint32_t>(length));
            pos += length;
            answers.push_back(reader.processReceivedPacket(in));
            if (answers.back()) {
                EXPECT_EQ(static_cast<uint32_t>(reader.getBitsRead()), in.getReadPos());
            }
        }
        EXPECT_EQ(answers, c.answers) << capture.text();
    }
    EXPECT_EQ(pairs[1]->client[0]->value, 0x56u);  // the delta of "baseline_then_delta"
}

TEST_F(GhostStream, FortyGhostsAPacketAndARecordThatDoesNotFitMakesRoomForASmallerOne) {
    std::vector<GhostPair*> pairs;
    for (uint16_t id = 600; id < 645; ++id) {
        pairs.push_back(&add(id));
        server.ghostObject(pairs.back()->serverDescriptor, 1.0f, false);
    }
    EXPECT_EQ(frame(), 41u + 40 * 47u);
    EXPECT_EQ(ghostCount, 40);
    EXPECT_EQ(frame(), 41u + 5 * 47u);  // the five that waited

    // A big state first in the queue that does not fit: the small one after it still goes.
    GhostPair& big = add(700);
    GhostPair& small = add(701);
    big.server[0]->padding = 400;
    server.ghostObject(big.serverDescriptor, 1.0f, false);
    server.ghostObject(small.serverDescriptor, 0.5f, false);
    server.update(1);  // both 10000 (new)
    server.ghostObject(small.serverDescriptor, 0.5f, false);
    server.update(2);  // big 20000, small 10000.5
    EXPECT_EQ(transmit(20), 41u + 47u);
    EXPECT_EQ(fields({32, 8, 1, 2, 16}), (std::vector<uint32_t>{2, 1, 0, GAUpdate, 701}));
    EXPECT_EQ(server.findGhost(700)->dirtyMask.masks[0], 0xFFFFFFFFu);  // kept for the next packet
    EXPECT_GT(server.findGhost(700)->accumulatedPriority, 0.0f);
}

TEST_F(GhostStream, AStateBeyondTheElevenBitLengthIsNotWrittenAndIsReported) {
    Capture capture;
    GhostPair& huge = add(710);
    GhostPair& fine = add(711);
    huge.server[0]->padding = 2100;
    server.ghostObject(huge.serverDescriptor, 1.0f, false);
    server.ghostObject(fine.serverDescriptor, 1.0f, false);
    EXPECT_EQ(frame(), 41u + 47u);
    EXPECT_NE(capture.text().find("\nSTREAM_ERROR: State of object 710 is 2117 bits, more than a ghost record carries"),
              std::string::npos)
        << capture.text();
    EXPECT_EQ(server.findGhost(710)->dirtyMask.masks[0], 0u);
}

TEST_F(GhostStream, ALostUpdateIsMarkedAgainExceptWhatALaterPacketCarried) {
    const struct {
        uint32_t firstMask, laterMask, expected;
    } cases[] = {
        {0xFFFFFFFFu, 0x1u, 0xFFFFFFFEu},  // the rest of the lost bits come back
        {0x1u, 0x1u, 0u},                  // resent already: only the priority rises
        {0x6u, 0x0u, 0x6u},                // no later packet carried the ghost
    };
    GhostPair& p = add(720);
    GhostPair& other = add(721);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.firstMask << " " << c.laterMask);
        GhostManager m(GhostManager::ServerSide);
        m.setNetworkManager(&serverNet);
        PacketStatus status;
        bool delivered = true, lost = false;
        auto send = [&](uint32_t tick) {
            m.update(tick);
            out.reset();
            m.transmit(out, status, 0);
        };
        m.ghostObject(p.serverDescriptor, 1.0f, false);
        m.ghostObject(other.serverDescriptor, 1.0f, false);
        send(1);  // both new
        m.handlePacketStatus(status, delivered);
        NetworkableStateMask first, later;
        first.masks[0] = c.firstMask;
        later.masks[0] = c.laterMask;
        m.updateStateMasks({{p.serverDescriptor, first}});
        send(2);  // carries firstMask: to be lost
        m.ghostObject(p.serverDescriptor, 0.5f, false);
        if (c.laterMask != 0) m.updateStateMasks({{p.serverDescriptor, later}});
        m.updateStateMasks({{other.serverDescriptor, first}});  // a later packet in any case
        send(3);
        ASSERT_EQ(m.getSaveListCount(), 2u);
        m.handlePacketStatus(status, lost);
        EXPECT_EQ(m.findGhost(720)->dirtyMask.masks[0], c.expected);
        EXPECT_EQ(m.findGhost(720)->priority, 10000.0f);
        EXPECT_EQ(m.getSaveListCount(), 1u);
    }
}

TEST_F(GhostStream, ALostRemovalLeadsTheNextPacketAndWaitsWhenItDoesNotFit) {
    GhostPair& gone = add(730);
    GhostPair& stays = add(731);
    server.ghostObject(gone.serverDescriptor, 1.0f, false);
    server.ghostObject(stays.serverDescriptor, 1.0f, false);
    frame();
    outcome(true);
    server.removeGhostObject(gone.serverDescriptor);
    EXPECT_EQ(frame(), 41u + 18u);
    EXPECT_EQ(server.findGhost(730), nullptr);
    outcome(false);
    EXPECT_EQ(server.getResendQueueSize(), 1u);

    // No room for it: it stays queued rather than being dropped.
    server.updateStateMasks(changed(stays, 1));
    server.update(2);
    EXPECT_EQ(transmit(7), 0u);
    EXPECT_EQ(server.getResendQueueSize(), 1u);

    server.update(3);
    EXPECT_EQ(transmit(), 41u + 18u + 47u);
    EXPECT_EQ(fields({32, 8, 1, 2, 16, 2, 16}), (std::vector<uint32_t>{3, 2, 0, GARemove, 730, GAUpdate, 731}));
    EXPECT_EQ(server.getResendQueueSize(), 0u);
    // Lost again: it comes back again, by its networkable id.
    outcome(false);
    EXPECT_EQ(server.getResendQueueSize(), 1u);
}

TEST_F(GhostStream, ASectionNeverHoldsMoreThan255Records) {
    // 300 removals sent 40 a packet, all lost: 255 lead the next section, the rest wait.
    std::vector<NetworkableDescriptor> ds = bareDescriptors(300);
    for (auto& d : ds) server.ghostObject(&d, 1.0f, false);
    server.resetGhostStates();
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_EQ(server.getGhostCount(), 0u);
    for (int i = 0; i < 8; ++i) outcome(false);
    ASSERT_EQ(server.getResendQueueSize(), 300u);
    EXPECT_EQ(frame(), 41u + 255 * 18u);
    EXPECT_EQ(ghostCount, 255);
    EXPECT_EQ(fields({32, 8}), (std::vector<uint32_t>{1, 255}));
    EXPECT_EQ(server.getResendQueueSize(), 45u);
    // The client takes all 255 records.
    EXPECT_TRUE(deliver());
    EXPECT_EQ(client.getBitsRead(), 41 + 255 * 18);
}

TEST_F(GhostStream, TheServersManagerRefusesEverySectionAClientSends) {
    Capture capture;
    GhostPair& p = add(740, 1, true);
    BitStream s(64);
    s.writeUInt(1, 32);
    s.writeUInt(1, 8);
    s.writeBool(false);
    s.writeUInt(GARemove, 2);
    s.writeUInt(740, 16);
    GhostManager& refusing = server;
    refusing.setNetworkManager(&clientNet);  // even with the objects at hand
    p.client[0]->setGhosted(true);
    BitStream in(64);
    in.loadReceived(s.getData(), s.getByteSize());
    EXPECT_FALSE(refusing.processReceivedPacket(in));
    EXPECT_EQ(refusing.getError(), SMErrBadSection);
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: conn 3: ghost section refused: clients send no ghosts"),
              std::string::npos);
    EXPECT_TRUE(p.client[0]->getGhosted());
    EXPECT_EQ(p.clientObject->getFlags() & 1u, 0u);
    EXPECT_EQ(p.client[0]->reads, 0);

    // The connection of a game server carries that manager at position 2.
    ClientConnection connection;
    ASSERT_NE(connection.getGhostManager(), nullptr);
    EXPECT_EQ(connection.getGhostManager()->getSide(), GhostManager::ServerSide);
    EXPECT_EQ(connection.getGhostManager()->getStreamManagerId(), SMGhosts);
}

TEST_F(GhostStream, ThePriorityListHoldsTheScopedGhostsHighestFirst) {
    std::vector<NetworkableDescriptor> ds = bareDescriptors(4);
    server.ghostObject(&ds[0], 1.0f, false);
    server.ghostObject(&ds[1], 1.0f, false);
    server.ghostObject(&ds[2], -1.0f, false);  // static
    server.ghostObject(&ds[3], 1.0f, false);
    server.ghostObject(&ds[0], 0.2f, false);
    server.ghostObject(&ds[1], 3.0f, false);
    server.removeGhostObject(&ds[3]);
    GhostPrioInfoQueue& q = server.getGhostPrioVec();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q.top().priority, 3.0f);
    EXPECT_EQ(q.top().templateName, "");
    q.pop();
    EXPECT_EQ(q.top().priority, 0.2f);
}

// ---- The controlled object ----------------------------------------------------------------------

struct ControlStream : GhostStream {
    ControlStream() {
        vehicle = &add(800, 1, true);
        other = &add(801, 1, true);
        vehicle->serverObject->setAbsolutePosition(Pos3(10.0f, 20.0f, 30.0f));
        vehicle->server[0]->value = 0xABCD;
        player.drive(vehicle->serverObject.get());
        server.addGhostable(800);
        server.addGhostable(801);
        setNetworkable(*vehicle->serverObject, vehicle->server[0].get());
        setNetworkable(*other->serverObject, other->server[0].get());
    }
    static void setNetworkable(korrintest::GhostObjectStandIn& o, INetworkable* n) { o.setNetworkable(n); }
    // A packet with the player's next action index.
    uint32_t controlFrame() {
        player.buffer.clear(++index);
        server.updatePlayerControlObject(&player, 1);
        server.update(static_cast<uint32_t>(index));
        return transmit();
    }
    // Slot of the last control state: -1 for a delta.
    int sentSlot() { return server.getSentBaseLine(); }

    ControlPlayer player;
    GhostPair* vehicle = nullptr;
    GhostPair* other = nullptr;
    int index = 0;
};

TEST_F(ControlStream, TheStateIsSizedFromTheSignBitAndTheClientReadsIt) {
    Capture capture;
    const uint32_t bits = controlFrame();
    // 41 + 12 + (1 + 31 + 1 + 98 + 16 + 1 + 3 + 17) = 221
    EXPECT_EQ(bits, 41u + 12 + 168);
    EXPECT_EQ(fields({32, 8, 1, 12, 1, 31, 1, 2}), (std::vector<uint32_t>{1, 0, 1, 168, 0, 1, 0, 0}));
    EXPECT_EQ(vehicle->server[0]->lastPrecision, StatePrecisionFull);
    ASSERT_TRUE(deliver()) << capture.text();
    EXPECT_EQ(vehicle->client[0]->value, 0xABCDu);
    EXPECT_EQ(vehicle->client[0]->baseLines, 1);  // the baseline is stored in its slot
    EXPECT_EQ(client.getBitsRead(), 221);

    // The same index is not sent twice.
    server.updatePlayerControlObject(&player, 1);
    server.update(2);
    EXPECT_EQ(transmit(), 0u);
    EXPECT_EQ(capture.text().find("ERROR"), std::string::npos) << capture.text();
}

// The header of the state field by field, behind the section's 41 bits and the 12-bit size: the
// action index as a sign and a 31-bit magnitude, the hit confirmation, the position's class and
// full vector, the object id, the delta bit and the slot, for indices of either sign and at the
// ends of their range, a baseline and then a delta.
TEST_F(ControlStream, TheHeaderFieldsLieInTheirPlacesForEveryActionIndex) {
    struct Case {
        int32_t index;
        uint32_t sign, magnitude;
        bool hit;
    };
    const Case cases[] = {{7, 0, 7, false},
                          {-7, 1, 7, true},
                          {0x7FFFFFFF, 0, 0x7FFFFFFFu, true},
                          {-0x7FFFFFFF - 1, 1, 0, false}};  // 2^31 keeps none of its 31 low bits
    const std::vector<uint32_t> widths{32, 8, 1, 12, 1, 31, 1, 2, 32, 32, 32, 16, 1, 3};
    auto floatBits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (bool delta : {false, true}) {
        if (delta) {  // a baseline the client confirms: deltas against its slot follow
            player.buffer.clear(1);
            server.updatePlayerControlObject(&player, 1);
            server.update(1);
            ASSERT_GT(transmit(), 0u);
            outcome(true);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.index << (delta ? " delta" : " baseline"));
            player.buffer.clear(c.index);
            server.setShowHitConfirmation(c.hit);
            server.updatePlayerControlObject(&player, 1);
            server.update(1);
            ASSERT_GT(transmit(), 0u);
            std::vector<uint32_t> v = fields(widths);
            v.erase(v.begin() + 3);  // the size, checked by the other cases
            EXPECT_EQ(v,
                      (std::vector<uint32_t>{1, 0, 1, c.sign, c.magnitude, c.hit ? 1u : 0u, 0, floatBits(10.0f),
                                             floatBits(20.0f), floatBits(30.0f), 800, delta ? 1u : 0u,
                                             static_cast<uint32_t>(delta ? server.getAckedBaseLine() : sentSlot())}));
            EXPECT_EQ(sentSlot(), delta ? -1 : static_cast<int>(&c - cases) + 1);
            EXPECT_FALSE(server.getShowHitConfirmation());  // taken by the state it went with
            outcome(delta);
        }
    }
}

// In a packet buffer without eight bytes to spare past the state's head, the head is written with
// each write's own checks: the same fields in the same places, and the client reads the state.
TEST_F(ControlStream, AHeadNearTheBuffersEndLiesInTheSamePlaces) {
    BitStream small(30);  // 240 bits: the whole state fits, the head's end leaves fewer than 64 past it
    player.buffer.clear(-7);
    server.setShowHitConfirmation(true);
    server.updatePlayerControlObject(&player, 1);
    server.update(1);
    PacketStatus status;
    server.transmit(small, status, 0);
    ASSERT_EQ(small.getBitSize(), 41u + 12 + 168);
    BitStream in(1400);
    in.loadReceived(small.getData(), small.getByteSize());
    std::vector<uint32_t> v;
    for (uint32_t width : {32, 8, 1, 12, 1, 31, 1, 2, 32, 32, 32, 16, 1, 3}) v.push_back(in.readUInt(width));
    auto floatBits = [](float f) { return std::bit_cast<uint32_t>(f); };
    EXPECT_EQ(v, (std::vector<uint32_t>{1, 0, 1, 168, 1, 7, 1, 0, floatBits(10.0f), floatBits(20.0f), floatBits(30.0f),
                                        800, 0, 1}));
    ASSERT_TRUE(readSection(small));
    EXPECT_EQ(vehicle->client[0]->value, 0xABCDu);
}

TEST_F(ControlStream, BaselinesRunThroughTheSlotsUntilOneIsConfirmedThenFiveDeltasFollow) {
    std::vector<int> slots;
    for (int i = 0; i < 9; ++i) {
        controlFrame();
        slots.push_back(sentSlot());
        outcome(false);
    }
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));

    // Confirmed: five deltas against slot 2, then a baseline in the next slot.
    controlFrame();
    EXPECT_EQ(sentSlot(), 2);
    outcome(true);
    EXPECT_EQ(server.getAckedBaseLine(), 2);
    slots.clear();
    for (int i = 0; i < 6; ++i) {
        controlFrame();
        slots.push_back(sentSlot());
        EXPECT_EQ(vehicle->server[0]->lastWriteAgainstBaseLine, sentSlot() == -1);
        outcome(true);
    }
    EXPECT_EQ(slots, (std::vector<int>{-1, -1, -1, -1, -1, 3}));
    EXPECT_EQ(server.getAckedBaseLine(), 3);

    // A new controlled object: its first state is a baseline.
    player.drive(other->serverObject.get());
    controlFrame();
    EXPECT_EQ(sentSlot(), 4);
    EXPECT_EQ(server.getControlObjectId(), 801);
    // A confirmation of a packet that carried the old object's baseline moves nothing.
}

TEST_F(ControlStream, ADeltaIsReadAgainstTheClientsSlotAndAnUnknownObjectIsSkippedBySize) {
    Capture capture;
    controlFrame();
    ASSERT_TRUE(deliver());
    outcome(true);
    vehicle->server[0]->value = 0x1111;
    NetworkableStateMask m;
    m.masks[0] = 1;
    server.updateStateMasks({{other->serverDescriptor, m}});
    other->server[0]->value = 0x2222;
    server.ghostObject(other->serverDescriptor, 1.0f, false);
    controlFrame();
    EXPECT_EQ(sentSlot(), -1);
    ASSERT_TRUE(deliver()) << capture.text();
    EXPECT_TRUE(vehicle->client[0]->lastReadAgainstBaseLine);
    EXPECT_EQ(vehicle->client[0]->value, 0x1111u);
    EXPECT_EQ(other->client[0]->value, 0x2222u);

    // A client that does not hold the controlled object passes its state over by its size and
    // reads the record after it.
    GhostSides bare;
    GhostPair& onlyOther = bare.add(801);
    bare.client.setNetworkManager(&bare.clientNet);
    BitStream in(1400);
    in.loadReceived(out.getData(), out.getByteSize());
    EXPECT_TRUE(bare.client.processReceivedPacket(in));
    EXPECT_EQ(onlyOther.client[0]->value, 0x2222u);
    EXPECT_NE(capture.text().find("\nFORMAT_ERROR: Control object not found!!! id 800"), std::string::npos);
}

TEST_F(ControlStream, NoStateForAnObjectTheClientMayNotReceiveOrOneWithoutADescriptor) {
    Capture capture;
    server.removeGhostable(800);
    EXPECT_EQ(controlFrame(), 0u);
    server.addGhostable(800);
    korrintest::GhostObjectStandIn loose;
    korrintest::GhostPart part;
    part.setNetworkId(900);
    loose.setNetworkable(&part);
    server.addGhostable(900);
    player.drive(&loose);
    EXPECT_EQ(controlFrame(), 0u);
    EXPECT_NE(capture.text().find("\nSTREAM_ERROR: Control object not found"), std::string::npos);
    EXPECT_EQ(server.getSaveListCount(), 0u);
}

// A client game that takes the corrections and may move the world time or refuse them.
class CorrectingGame : public korrin_test::TestGame, public NullGameClient, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    std::string getGameLevelPath() const override { return std::string(); }
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<CorrectingGame*>(this);
        if (iid == IID_IGame) return static_cast<IGame*>(self);
        if (iid == IID_IGameClient || iid == IID_IGameNetworked) return static_cast<IGameClient*>(self);
        return nullptr;
    }
    bool handleCorrection(BitStream* stream, uint16_t objectId, int actionIndex, uint32_t tick,
                          float frameTime) override {
        calls.push_back({objectId, actionIndex, tick, frameTime, stream != nullptr});
        WorldPref::mWorldTime += timeStep;
        return answer;
    }
    struct Call {
        uint16_t objectId;
        int actionIndex;
        uint32_t tick;
        float frameTime;
        bool stream;
    };
    std::vector<Call> calls;
    double timeStep = 0.0;
    bool answer = true;
};

TEST_F(ControlStream, TheCorrectionGoesToTheClientGameWhoseRefusalDoesNotStopTheSection) {
    Capture capture;
    CorrectingGame correcting;
    IGame* saved = game;
    game = &correcting;
    WorldPref::mWorldTime = 2.0;
    controlFrame();
    ASSERT_TRUE(deliver());
    ASSERT_EQ(correcting.calls.size(), 1u);
    EXPECT_EQ(correcting.calls[0].objectId, 800);
    EXPECT_EQ(correcting.calls[0].actionIndex, 1);
    EXPECT_EQ(correcting.calls[0].tick, 1u);
    EXPECT_FLOAT_EQ(correcting.calls[0].frameTime, 1.0f / 30.0f);
    EXPECT_TRUE(correcting.calls[0].stream);
    EXPECT_EQ(capture.text().find("Corrected time differs"), std::string::npos);

    // The world time moved during the correction: reported.
    correcting.timeStep = 0.5;
    controlFrame();
    ASSERT_TRUE(deliver());
    EXPECT_NE(capture.text().find("\nFORMAT_WARNING: Corrected time differs 2.000000 2.500000 delta 0.500000"),
              std::string::npos)
        << capture.text();

    // Refused: the record after the state is still read.
    correcting.answer = false;
    other->server[0]->value = 0x3333;
    server.ghostObject(other->serverDescriptor, 1.0f, false);
    controlFrame();
    ASSERT_TRUE(deliver());
    EXPECT_EQ(correcting.calls.size(), 3u);
    EXPECT_EQ(other->client[0]->value, 0x3333u);
    game = saved;
    WorldPref::mWorldTime = 0.0;
}

}  // namespace
