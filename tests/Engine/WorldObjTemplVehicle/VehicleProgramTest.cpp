// The vehicle parts on the real program: the sample level builds its jeep, boat and plane with
// their parts and runs them without a missing node, the boat floats on the tiny level's lake, and
// a script using every vehicle-part command is saved by the template writer and, run again, saves
// the same lines.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "EveryPartCommand.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextPattern.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using vehicle_world::kEveryCommand;

namespace {

TEST(VehicleProgram, SampleVehiclesRunAndTheBoatFloatsOnTheLake) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    // Some seconds of frames: engines, springs, the hull and the wings update and push.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    server.send(
        "ObjectTemplate.active Jeep\nObjectTemplate.listTemplates\necho |\n"
        "ObjectTemplate.active Boat\nObjectTemplate.listTemplates\necho |\n"
        "ObjectTemplate.active PlaneEngine\nObjectTemplate.getEngineType\necho |\n"
        "Object.active boat1\nObject.absolutePosition\necho |\nquit\n");
    EXPECT_NE(server.waitForExit(), -1);
    const std::string out = server.out();
    EXPECT_FALSE(contains(out, "No physicsNodeComp!")) << out;
    EXPECT_FALSE(contains(out, "ERROR")) << out;
    EXPECT_FALSE(contains(out, "Unknown object or method!")) << out;
    EXPECT_TRUE(
        contains(out,
                 "0 JeepEntry\n1 JeepDriverCamera\n2 JeepGunner\n3 JeepEngine\n4 JeepWheel\n5 JeepWheel\n"
                 "6 JeepDriverSeat\n|"
                 "0 BoatEntry\n1 BoatDriverCamera\n2 BoatHull\n3 BoatEngine\n4 BoatDriverSeat\n5 BoatRudder\n|1|"))
        << out;
    // The boat rides on the lake whose surface lies at 4.
    const std::vector<std::string> m = korrin_test::firstMatch(out, R"(\|464/([-0-9.e]+)/448\|)");
    ASSERT_FALSE(m.empty()) << out;
    const float y = std::stof(m[1]);
    EXPECT_GT(y, 3.5f);
    EXPECT_LT(y, 6.0f);
}

// The blocks of the saved templates file whose template names begin with "all", by name.
std::map<std::string, std::string> partBlocks(const std::string& saved) {
    std::map<std::string, std::string> blocks;
    const std::string head = "rem\nrem *** ";
    for (size_t at = saved.find(head); at != std::string::npos;) {
        const size_t next = saved.find(head, at + head.size());
        const std::string block = saved.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const std::string name = block.substr(head.size(), block.find(" ***", head.size()) - head.size());
        if (name.rfind("all", 0) == 0) blocks[name] = block;
        at = next;
    }
    return blocks;
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(VehicleProgram, EveryPartCommandSavesTheSameLinesAgain) {
    ServerProcess first;
    writeFile(first.dir() / "objects/Parts/AllParts.con", kEveryCommand);
    const auto r = first.run("", "ObjectTemplate.saveAll\nquit\n");
    EXPECT_FALSE(contains(r.out, "Unknown object or method!")) << r.out;
    const std::map<std::string, std::string> saved = partBlocks(readFile(first.dir() / "object/ObjectTemplates.con"));
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_TRUE(contains(saved.at("allEngine"),
                         "\nObjectTemplate.setEngineType c_ETTorpedo\nObjectTemplate.setTorque 75.5\n"
                         "ObjectTemplate.setDifferential 12\nObjectTemplate.setNumberOfGears 4\n"))
        << saved.at("allEngine");
    EXPECT_TRUE(contains(saved.at("allSpring"), "\nObjectTemplate.setPositionalFixation 1/2/3\n"))
        << saved.at("allSpring");
    EXPECT_TRUE(contains(saved.at("allWing"), "\nObjectTemplate.setWingToRegulatorRatio 0.5\n")) << saved.at("allWing");

    std::string again;
    for (const auto& [name, block] : saved) again += block;
    ServerProcess second;
    writeFile(second.dir() / "objects/Parts/AllParts.con", again);
    second.run("", "ObjectTemplate.saveAll\nquit\n");
    EXPECT_EQ(partBlocks(readFile(second.dir() / "object/ObjectTemplates.con")), saved);
}

}  // namespace
