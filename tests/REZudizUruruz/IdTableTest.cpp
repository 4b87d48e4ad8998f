// The game server's client table (IdTable) against the std::map it replaced: the same inserts,
// erases and walks (erase-and-continue, erasing another id, adding ahead of and behind the walk
// with the walk's end taken before) visit the same ids in the same order and leave the same
// entries; entries are destroyed highest id first, as the map's clear() does; a slot comes back
// empty; ids outside the table are refused. What the map cannot do is checked on the table alone:
// a walk goes on after its own entry was erased by id, as a handler that closes its own
// connection does.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "REZudizUruruz/IdTable.h"

namespace {

using vosk::qv::IdTable;
using Table = IdTable<int, 16>;
using Map = std::map<int, int>;

int& put(Map& map, int id) { return map[id]; }
int& put(Table& table, int id) { return *table.take(id); }

// What a walk does at each id it visits: "next" moves on, "erase" erases the visited entry and
// continues with what erase gives, a number erases that id (a later one: the map allows no other),
// "+N" adds id N with value N.
using Step = std::function<std::string(int id)>;

struct WalkCase {
    const char* what;
    std::vector<int> ids;  // inserted in this order, each with its id as its value
    Step step;
};

template <typename Container>
std::vector<int> walk(Container& c, const Step& step) {
    std::vector<int> visited;
    const auto end = c.end();  // taken once, as a range-for does
    for (auto it = c.begin(); it != end;) {
        visited.push_back(it->first);
        EXPECT_EQ(it->second, it->first);
        const std::string action = step(it->first);
        if (action == "erase") {
            it = c.erase(it);
        } else if (!action.empty() && action[0] == '+') {
            put(c, std::stoi(action.substr(1))) = std::stoi(action.substr(1));
            ++it;
        } else if (action != "next") {
            c.erase(std::stoi(action));
            ++it;
        } else {
            ++it;
        }
    }
    return visited;
}

template <typename Container>
std::vector<int> contents(const Container& c) {
    std::vector<int> ids;
    for (const auto& [id, value] : c) ids.push_back(id);
    return ids;
}

TEST(IdTable, WalksEraseAndAddAsTheMapDoes) {
    const auto next = [](int) { return std::string("next"); };
    const WalkCase cases[] = {
        {"ascending ids whatever the insertion order", {9, 0, 15, 4, 3}, next},
        {"erase-and-continue on every odd id",
         {1, 2, 3, 4, 5, 6, 7},
         [](int id) { return std::string(id % 2 != 0 ? "erase" : "next"); }},
        {"erase-and-continue on every id", {0, 5, 10, 15}, [](int) { return std::string("erase"); }},
        {"erase the highest entry first", {2, 8, 14}, [](int id) { return std::string(id == 2 ? "14" : "next"); }},
        {"erase a later id, the walk skips it",
         {1, 3, 5, 7},
         [](int id) { return std::string(id == 1 ? "5" : "next"); }},
        {"add ahead of the highest id, past the walk's end",
         {1, 4},
         [](int id) { return std::string(id == 4 ? "+12" : "next"); }},
        {"add in a gap ahead of the walk, then behind it",
         {2, 9},
         [](int id) {
             return std::string(id == 2 ? "+5" : id == 5 ? "+0" : "next");
         }},
        {"an empty table", {}, next},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        Map map;
        Table table;
        for (int id : c.ids) put(map, id) = put(table, id) = id;
        EXPECT_EQ(table.size(), map.size());
        EXPECT_EQ(walk(table, c.step), walk(map, c.step));
        EXPECT_EQ(contents(table), contents(map));
        EXPECT_EQ(table.size(), map.size());
        EXPECT_EQ(table.empty(), map.empty());
        for (int id = -1; id <= Table::kCapacity; ++id) {
            EXPECT_EQ(table.count(id), map.count(id)) << id;
            EXPECT_EQ(table.find(id) == table.end(), map.find(id) == map.end()) << id;
        }
    }
}

// Records its id in `log` when destroyed.
struct Noted {
    std::vector<int>* log = nullptr;
    int id = -1;
    ~Noted() {
        if (log != nullptr) log->push_back(id);
    }
};

TEST(IdTable, EntriesAreDestroyedAsTheMapDestroysThem) {
    const std::vector<int> ids = {7, 0, 12, 3};
    std::vector<int> fromMap, fromTable, erased;
    {
        std::map<int, Noted> map;
        IdTable<Noted, 16> table;
        for (int id : ids) {
            map[id] = Noted{&fromMap, id};
            *table.take(id) = Noted{&fromTable, id};
        }
        fromMap.clear();  // what the assigned temporaries' destructors wrote
        fromTable.clear();
        // Erased by id: gone from the table by the time it is destroyed.
        table.get(3)->log = &erased;
        EXPECT_EQ(table.erase(3), 1u);
        EXPECT_EQ(erased, std::vector<int>{3});
        EXPECT_EQ(table.erase(3), 0u);
        map.erase(3);
        fromMap.clear();
        map.clear();
        table.clear();
        EXPECT_TRUE(table.empty());
        // A slot taken again comes back value-initialised.
        EXPECT_EQ(table.take(7)->log, nullptr);
    }
    EXPECT_EQ(fromTable, fromMap);
    EXPECT_EQ(fromTable, (std::vector<int>{12, 7, 0}));
}

TEST(IdTable, AWalkGoesOnAfterItsOwnEntryIsErased) {
    Table table;
    for (int id : {1, 2, 6, 9}) put(table, id) = id;
    std::vector<int> visited;
    for (auto& [id, value] : table) {
        visited.push_back(id);
        if (id == 2 || id == 9) table.erase(id);  // a handler closing the connection it serves
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 6, 9}));
    EXPECT_EQ(contents(table), (std::vector<int>{1, 6}));
    // Ids outside the table: no slot is taken, none is found.
    EXPECT_EQ(table.take(-1), nullptr);
    EXPECT_EQ(table.take(Table::kCapacity), nullptr);
    EXPECT_EQ(table.get(Table::kCapacity), nullptr);
    EXPECT_EQ(table.size(), 2u);
}

}  // namespace
