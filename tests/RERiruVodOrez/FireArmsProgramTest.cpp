// Firearms in the real server on a copy of the sample game: a firearm template's script from
// standard input, read back by a second server to the same text, and the pool of the jeep's gun,
// made when the level loads and created on a joining client.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ClientReport.h"
#include "ServerProcess.h"
#include "support/TextCount.h"
#include "support/TextPattern.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::ServerProcess;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::runClients;
using korrin_test::ServedGame;

namespace {

using korrin_test::textBetween;

// Four lines at a time, each batch answered by a mark before the next goes: standard input takes a
// limited amount at once and tosses the rest.
void sendLines(BackgroundServer& server, const std::string& text) {
    std::istringstream in(text);
    std::string batch;
    int lines = 0;
    static int marks = 0;
    auto flush = [&] {
        const std::string mark = "~mark" + std::to_string(++marks) + "~";
        server.send(batch + "echo " + mark + "\n");
        EXPECT_TRUE(server.waitForOutput(mark)) << server.out();
        batch.clear();
        lines = 0;
    };
    for (std::string line; std::getline(in, line);) {
        batch += line + "\n";
        if (++lines == 4) flush();
    }
    if (lines > 0) flush();
}

TEST(FireArmsProgram, ATemplateScriptReadsBackOnAFreshServer) {
    ServerProcess game;
    std::string printed;
    {
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
        // A fresh template writes its magazines, velocity and time to not allow change.
        server.send("echo [fresh\nObjectTemplate.create FireArms g\nObjectTemplate.printScript g\necho fresh]\n");
        ASSERT_TRUE(server.waitForOutput("fresh]")) << server.out();
        EXPECT_EQ(textBetween(server.out(), "[fresh", "fresh]"),
                  "gObjectTemplate.create FireArms g\nObjectTemplate.magSize 30\nObjectTemplate.numOfMag 3\n"
                  "ObjectTemplate.velocity 200\nObjectTemplate.timeToNotAllowChange -1\n");
        // Set and asked again: the cool-down per second, the un-zoom switch, the type under both
        // names; the type of a projectile template is the administration's.
        const struct {
            const char* lines;
            const char* answer;
        } queries[] = {
            {"ObjectTemplate.coolDownPerSec 15\necho <\nObjectTemplate.coolDownPerSec\necho >\n", "<15>"},
            {"ObjectTemplate.unZoomBetweenFireTime 0.3\necho <\nObjectTemplate.unZoomBetweenFireTime\necho >\n", "<1>"},
            {"ObjectTemplate.magType 2\necho <\nObjectTemplate.type\necho >\n", "<2>"},
            {"ObjectTemplate.active RifleBullet\necho <\nObjectTemplate.type\necho >\n", "<Projectile>"},
        };
        for (const auto& q : queries) {
            server.send(q.lines);
            EXPECT_TRUE(server.waitForOutput(q.answer)) << q.lines << server.out();
        }
        // A template with a projectile and two barrels.
        sendLines(server,
                  "ObjectTemplate.active g\nObjectTemplate.setFireDev 3 0.5 0.1\nObjectTemplate.projectileTemplate "
                  "RifleBullet\nObjectTemplate.addFireArmsPosition 0.5/0/1 0/2/0\n"
                  "ObjectTemplate.addFireArmsPosition -0.5/0/1 0/-2/0\nObjectTemplate.setHasRecoilForce 1\n");
        server.send("echo [gun\nObjectTemplate.printScript g\necho gun]\n");
        ASSERT_TRUE(server.waitForOutput("gun]")) << server.out();
        printed = textBetween(server.out(), "[gun", "gun]");
        for (const char* line : {"ObjectTemplate.coolDownPerSec 15\n", "ObjectTemplate.UnZoomBetweenFireTime 0.3\n",
                                 "ObjectTemplate.magType 2\n", "ObjectTemplate.setFireDev 3 0.5 0.1\n",
                                 "ObjectTemplate.projectileTemplate RifleBullet\nObjectTemplate.projectilePosition "
                                 "0/0/0\nObjectTemplate.addFireArmsPosition 0.5/0/1 0/2/0\n"
                                 "ObjectTemplate.addFireArmsPosition -0.5/0/1 0/-2/0\n"})
            EXPECT_TRUE(contains(printed, line)) << line << printed;
        server.send("quit\n");
        EXPECT_NE(server.waitForExit(), -1);
        EXPECT_FALSE(contains(server.out(), "Unknown object or method!")) << server.out();
    }
    const std::string& script = printed;
    ASSERT_EQ(script.rfind("ObjectTemplate.create FireArms g\n", 0), 0u) << script;
    ServerProcess fresh;
    BackgroundServer second(fresh.dir());
    ASSERT_TRUE(second.waitForOutput("\nSTREAM_LOG: Level:")) << second.out() << second.err();
    sendLines(second, script);
    second.send("echo [again\nObjectTemplate.printScript g\necho again]\n");
    ASSERT_TRUE(second.waitForOutput("again]")) << second.out();
    EXPECT_EQ(textBetween(second.out(), "[again", "again]"), script) << second.out();
    second.send("quit\n");
    EXPECT_NE(second.waitForExit(), -1);
    EXPECT_FALSE(contains(second.out(), "Unknown object or method!")) << second.out();
}

// The jeep's gun fires bullets of 2 s at 10 rounds a second from one magazine of 30: its pool of
// 22 is made with the jeep, which its spawner makes in the game's first frame, and a client that
// joins is sent every one of them. The level's four kits are made once at load and removed again,
// each with its rifle's pool of 12 of the same bullets, which no client is sent.
TEST(FireArmsProgram, TheJeepGunsPoolIsMadeWithTheLevelAndSentToClients) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    ASSERT_TRUE(game.server->waitForOutput("\nSTREAM_LOG: Level:")) << game.server->out();
    ASSERT_TRUE(game.server->waitForOutput("Adding descriptor for object of templateRifleBullet ", 22 + 4 * 12))
        << game.server->out();
    const std::string loaded = game.server->out();
    const std::vector<std::string> id = korrin_test::firstMatch(loaded, "Template id: ([0-9]+) named RifleBullet\n");
    ASSERT_FALSE(id.empty()) << loaded;
    EXPECT_EQ(korrin_test::occurrences(loaded, "Adding descriptor for object of templateRifleBullet "), 22 + 4 * 12)
        << loaded;
    const std::vector<ClientLine> lines =
        runClients(game.port, std::string("--seconds 6 --levelcheck ") + kTinyLevelCheck + " --name Gunner");
    ASSERT_EQ(lines.size(), 1u);
    const std::string created = " " + lines[0].field("created") + " ";
    int bullets = 0;
    for (size_t at = created.find(":" + id[1] + " "); at != std::string::npos;
         at = created.find(":" + id[1] + " ", at + 1))
        ++bullets;
    EXPECT_EQ(bullets, 22) << lines[0].text;
    const std::string out = game.server->out();
    EXPECT_FALSE(contains(out, "Failed to spawn projectile")) << out;
    EXPECT_FALSE(contains(out, "Indefinitive timeToliveParam")) << out;
}

}  // namespace
