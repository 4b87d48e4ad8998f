// Which objects' changes a frame records: only those that some connection ghosts, on the ghost
// stream between a server-side and a client-side manager.
#include <gtest/gtest.h>

#include "GhostParts.h"
#include "REZudizUruruz/GhostManager.h"

using korrintest::GhostPair;
using korrintest::GhostStream;
using vosk::qv::GhostManager;

namespace {

// A change is recorded only for an object that some connection ghosts: one that none ghosts
// keeps no record (a frame of 5,000 changed objects of which a connection ghosts 1,023 paid for
// every one), one that two connections ghost keeps its record while either still does, and an
// object ghosted again after changes it did not record sends its whole state, then only what
// changes afterwards.
TEST_F(GhostStream, OnlyTheObjectsAConnectionGhostsRecordTheirChanges) {
    GhostPair& a = add(560);
    GhostPair& b = add(561);
    GhostManager other(GhostManager::ServerSide);
    server.ghostObject(a.serverDescriptor, 1.0f, false);
    other.ghostObject(a.serverDescriptor, 1.0f, false);
    const auto lastSerial = [](const GhostPair& p) { return p.serverDescriptor->mChanges.lastSerial(); };
    GhostManager::StateMaskList both = changed(a, 1);
    both.push_back(changed(b, 1)[0]);
    server.updateStateMasks(both);
    const uint32_t first = GhostManager::getChangeSerial();
    EXPECT_EQ(lastSerial(a), first);
    EXPECT_EQ(lastSerial(b), 0u);

    // The first connection lets a go: the other still ghosts it.
    server.removeGhostObject(a.serverDescriptor);
    server.removeOldGhosts(true);
    ASSERT_EQ(server.findGhost(560), nullptr);
    server.updateStateMasks(both);
    EXPECT_EQ(lastSerial(a), first + 1);
    // Neither does: nothing is recorded any more.
    other.removeGhostObject(a.serverDescriptor);
    other.removeOldGhosts(true);
    server.updateStateMasks(both);
    EXPECT_EQ(lastSerial(a), first + 1);
    EXPECT_EQ(lastSerial(b), 0u);

    // Ghosted again: the whole state goes out once, afterwards only a new change.
    server.ghostObject(b.serverDescriptor, 1.0f, false);
    server.update(1);
    EXPECT_EQ(server.getQueuedGhostCount(), 1u);
    EXPECT_EQ(server.findGhost(561)->dirtyMask.masks[0], 0xFFFFFFFFu);
    transmit();
    EXPECT_EQ(ghostCount, 1);
    outcome(true);
    server.update(2);
    EXPECT_EQ(server.getQueuedGhostCount(), 0u);
    server.updateStateMasks(changed(b, 0x4));
    EXPECT_EQ(lastSerial(b), first + 3);
    server.update(3);
    EXPECT_EQ(server.getQueuedGhostCount(), 1u);
    EXPECT_EQ(server.findGhost(561)->dirtyMask.masks[0], 0x4u);
}

}  // namespace
