// The transport server's connection table: ids a datagram cannot name are refused, a taken slot is
// not overwritten, and walks (the whole table or from an id, as the receive cursor does) visit the
// connections in id order across empty slots, up to the highest id taken as it rises and falls.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Engine/IoNetworkProtocolNew/ConnectionTable.h"

using vosk::zarn::io::ConnectionTable;
using vosk::zarn::io::SWConnection;

namespace {

std::vector<int> idsFrom(const ConnectionTable& table, int from) {
    std::vector<int> ids;
    for (auto it = table.from(from); it != table.end(); ++it) ids.push_back((*it).first);
    return ids;
}

}  // namespace

TEST(ConnectionTable, RefusesIdsOutOfRangeAndWalksInIdOrder) {
    // Stand-ins: the table only keeps the pointers.
    SWConnection* const a = reinterpret_cast<SWConnection*>(0x10);
    SWConnection* const b = reinterpret_cast<SWConnection*>(0x20);
    ConnectionTable table;
    struct Insert {
        int id;
        SWConnection* connection;
        bool taken;
    };
    const Insert inserts[] = {{-1, a, false},     {ConnectionTable::kSlots, a, false},
                              {200, a, true},     {3, b, true},
                              {255, a, true},     {3, a, false},  // taken already
                              {0, nullptr, false}};
    for (const Insert& i : inserts) EXPECT_EQ(table.insert(i.id, i.connection), i.taken) << i.id;
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.find(3), b);
    EXPECT_EQ(table.find(-1), nullptr);
    EXPECT_EQ(table.find(ConnectionTable::kSlots), nullptr);

    std::vector<std::pair<int, SWConnection*>> walked;
    for (auto [id, c] : table) walked.emplace_back(id, c);
    EXPECT_EQ(walked, (std::vector<std::pair<int, SWConnection*>>{{3, b}, {200, a}, {255, a}}));
    const std::pair<int, std::vector<int>> froms[] = {
        {-5, {3, 200, 255}}, {4, {200, 255}}, {200, {200, 255}}, {256, {}}, {1000, {}}};
    for (const auto& [from, ids] : froms) EXPECT_EQ(idsFrom(table, from), ids) << from;

    EXPECT_EQ(table.erase(200), a);
    EXPECT_EQ(table.erase(200), nullptr);
    EXPECT_EQ(idsFrom(table, 0), (std::vector<int>{3, 255}));
    // The highest id given up: walks end at the one below it, and a new highest one is walked again.
    EXPECT_EQ(table.erase(255), a);
    EXPECT_EQ(idsFrom(table, 0), (std::vector<int>{3}));
    EXPECT_EQ(idsFrom(table, 100), (std::vector<int>{}));
    EXPECT_TRUE(table.insert(100, a));
    EXPECT_EQ(idsFrom(table, 4), (std::vector<int>{100}));
    EXPECT_EQ(table.size(), 2u);
}
