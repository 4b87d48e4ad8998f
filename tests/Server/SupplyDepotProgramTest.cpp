// The supply depots of the sample's Tiny on the play harness: a team-1 soldier hurt by 30 in his
// base's depot heals by a point every half second (2 a second), while a team-2 soldier spawned
// beside him stays hurt; the debug lines command prints each depot's dump,
// and a fresh depot template prints its one health line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "tools/playharness/PlayServer.h"

namespace supply_depot_program {

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::occurrences;
using korrin_test::PlayServer;

void replaceInFile(const fs::path& file, const std::string& from, const std::string& to, int times = 1) {
    std::string text = readFile(file);
    for (int i = 0; i < times; ++i) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    std::ofstream(file, std::ios::trunc) << text;
}

// The sample's depot of the first side moved among that side's spawn points, and the second side's
// spawn point beside it. Soldiers keep still where they spawn (their collision with the ground is
// not built).
void prepareDepots(const fs::path& dir) {
    korrin::test::quickRounds(dir);
    replaceInFile(dir / "objects/Soldiers/Soldiers.con", "ObjectTemplate.hasMobilePhysics 1\n",
                  "ObjectTemplate.hasMobilePhysics 0\n", 2);
    const fs::path placements = dir / "korrin/levels/Tiny/StaticObjects.con";
    replaceInFile(placements, "Object.create SpawnPointBase2\nObject.absolutePosition 224/6.99140625/264\n",
                  "Object.create SpawnPointBase2\nObject.absolutePosition 246/7.03125/236\n");
    replaceInFile(placements, "Object.create NorthDepot\nObject.absolutePosition 240/7.03125/240\n",
                  "Object.create NorthDepot\nObject.absolutePosition 246/7.03125/234\n");
}

std::string sideOptions(int team, const std::string& name, const std::string& skin, const fs::path& dir) {
    return "--team " + std::to_string(team) + " --spawn-group " + std::to_string(team) + " --kit 1 --levelcheck " +
           kTinyLevelCheck + " --name " + name + " --content '" + dir.string() + "' --soldier " + skin;
}

// The hit points the client last read of its soldier; -1 when it read none.
int soldierHitPoints(const ClientLine& c) {
    unsigned id = 0;
    float x = 0, y = 0, z = 0;
    int hitPoints = -1;
    if (std::sscanf(c.field("soldier").c_str(), "%u %f/%f/%f hp%d", &id, &x, &y, &z, &hitPoints) != 5) return -1;
    return hitPoints;
}

TEST(SupplyDepotProgram, TheBaseDepotHealsItsOwnSideOnlyAndPrintsItsDump) {
    PlayServer server(prepareDepots);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin::test::quickWaves(server);
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    korrin_test::PlayClients& north = server.join(sideOptions(1, "Spawner", "NorthUniform", server.dir()));
    korrin_test::PlayClients& south = server.join(sideOptions(2, "Raider", "SouthUniform", server.dir()));
    ASSERT_TRUE(north.started() && south.started()) << north.error() << south.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle SouthUniform")) << server.out();
    server.run(1);
    server.send(
        "Object.active Spawner0NorthUniform\nObject.handleDamage 30\n"
        "Object.active Raider0SouthUniform\nObject.handleDamage 30\necho [hit]\n");
    ASSERT_TRUE(server.waitForOutput("[hit]")) << server.out();
    // Five seconds: ten points back for the team-1 soldier, one more when a half second's point
    // falls at the start.
    server.run(5);
    server.send(
        "game.clearDebugLines\necho [dump]\n"
        "ObjectTemplate.create SupplyDepot freshDepot\nObjectTemplate.printScript freshDepot\necho [fresh]\n");
    ASSERT_TRUE(server.waitForOutput("[fresh]")) << server.out();
    const ClientLine healed = korrin_test::clientLines(north.stop())[0];
    const ClientLine hurt = korrin_test::clientLines(south.stop())[0];

    const int northHp = soldierHitPoints(healed);
    EXPECT_GE(northHp, 80) << healed.text;
    EXPECT_LE(northHp, 81) << healed.text;
    EXPECT_EQ(soldierHitPoints(hurt), 70) << hurt.text;

    const std::string out = server.out();
    const std::string dump = out.substr(out.find("[hit]"), out.find("[dump]") - out.find("[hit]"));
    // Each depot: its time stamp and its one ammunition kind, each after a long separator.
    EXPECT_EQ(occurrences(dump, "\nSTREAM_WARNING: SDP: m_timeStamp "), 2) << dump;
    EXPECT_EQ(occurrences(dump, "\nSTREAM_WARNING: SDP: ====================================\n"), 4) << dump;
    EXPECT_TRUE(contains(dump, "\nSTREAM_WARNING: SDP: m_templ->m_ammoType 0\n")) << dump;
    EXPECT_TRUE(contains(dump, "\nSTREAM_WARNING: SDP: m_templ->m_ammoMaxStored 300\n")) << dump;
    EXPECT_TRUE(contains(dump, "\nSTREAM_WARNING: SDP: m_templ->m_hpMaxStored 100\n")) << dump;
    EXPECT_TRUE(contains(out, "ObjectTemplate.create SupplyDepot freshDepot\nObjectTemplate.setHealth -1 0.5 0.25\n"))
        << out.substr(out.find("[dump]"));
}

}  // namespace supply_depot_program
