// The marks of changed network ids reach exactly the ghosts of those ids, whether the marks' words
// are filled from their bytes 32 or 16 at a time: ghosts at both ends of every word of ghost ids
// and on several pages of network ids, ids without a ghost (also on a page no ghost has), an id
// given twice, an odd and an even count; a later marking starts from no marks (the bytes were
// cleared), and a ghost marked otherwise keeps its mark.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "REZudizUruruz/GhostManager.h"

namespace {

using vosk::qv::GhostObject;
using vosk::qv::GhostTable;

// The ghost ids the walk visits, each mark taken back.
std::set<uint16_t> visitMarked(GhostTable& table) {
    std::set<uint16_t> visited;
    table.forEachMarkedAfterReset([](GhostObject*) {},
                                  [&](GhostObject* ghost) {
                                      if (ghost == nullptr)
                                          ADD_FAILURE() << "a mark without a ghost";
                                      else
                                          visited.insert(ghost->ghostId);
                                      return false;
                                  });
    return visited;
}

TEST(GhostTableMarks, TheMarksOfNetworkIdsReachTheirGhostsAloneInEitherWidth) {
    // Ghost id, network id.
    const std::vector<std::pair<uint16_t, uint16_t>> placed = {{0, 5},    {1, 300},   {63, 301},     {64, 0xFFFF},
                                                               {127, 12}, {128, 513}, {500, 40000},  {959, 960},
                                                               {960, 7},  {1021, 1},  {1022, 0x1234}};
    std::vector<GhostObject> ghosts(placed.size());
    GhostTable table;
    for (size_t i = 0; i < placed.size(); ++i) {
        ghosts[i].ghostId = placed[i].first;
        ghosts[i].networkableId = placed[i].second;
        table.insert(&ghosts[i]);
    }
    struct Case {
        std::vector<uint16_t> ids;
        std::set<uint16_t> marked;  // ghost ids
    };
    const std::vector<Case> cases = {
        {{5, 0xFFFF, 1}, {0, 64, 1021}},
        {{0x1234, 300, 301, 12}, {1022, 1, 63, 127}},
        // Without a ghost: on a page of ghosts, on a page of none, the highest id and 0.
        {{6, 2000, 0xFFFE, 0}, {}},
        {{513, 513, 40000, 960, 7, 9}, {128, 500, 959, 960}},
        {{}, {}},
    };
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(GhostTable::useWideMarkBytes(wide) ? "32 bytes at a time" : "16 bytes at a time");
        for (const Case& c : cases) {
            table.markNetworkIds(c.ids.data(), c.ids.size());
            EXPECT_EQ(visitMarked(table), c.marked) << c.ids.size() << " ids";
        }
        // A ghost marked by itself between two markings keeps its mark beside theirs.
        table.mark(&ghosts[6]);
        const std::vector<uint16_t> ids = {5};
        table.markNetworkIds(ids.data(), ids.size());
        EXPECT_EQ(visitMarked(table), (std::set<uint16_t>{0, 500}));
    }
    GhostTable::useWideMarkBytes(true);
}

}  // namespace
