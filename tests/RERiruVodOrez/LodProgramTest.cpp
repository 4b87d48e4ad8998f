// Level-of-detail selector templates on the real server: the example lines on standard input and
// the sample game's templates saved back byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ServerProcess.h"

using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

// Binary mode keeps each carriage return and line feed as stored, which a byte for byte comparison
// needs. A file that is missing or empty gives an empty string, so callers have to rule that out
// themselves.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LodProgram, AnswersTheSelectorTemplateCommandsOnStandardInput) {
    ServerProcess server;
    RunResult r = server.run("",
                             "LodSelectorTemplate.create DistanceSelector near\n"
                             "lodSelectorTemplate.addLodDistance 50\n"
                             "lodSelectorTemplate.addLodDistance 10\n"
                             "lodSelectorTemplate.addLodDistance 30\n"
                             "lodSelectorTemplate.getLodLevelCount\n"
                             "lodSelectorTemplate.getLodDistance 1\n"
                             "LodSelectorTemplate.printScript\n"
                             "LodSelectorTemplate.create DistanceSelector NEAR\n"
                             "LodSelectorTemplate.create distanceselector far\n"
                             "LodSelectorTemplate.create Distance other\n"
                             "Renderer.lodObjectDistanceLodFactor\n"
                             "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The answers run together without separators. "near" is the created name, 4 is the level
    // count (three distances make four levels) and 30 is distance 1, counted from 0 in the sorted
    // order 10, 30, 50 and not in the order added. After the script, NEAR is refused because it
    // differs from near only in case, "distanceselector" still finds its type and makes far, and
    // the unknown type Distance is refused. The last 1 is the renderer's factor.
    EXPECT_TRUE(contains(r.out,
                         "near430LodSelectorTemplate.create DistanceSelector near\r\n"
                         "LodSelectorTemplate.addLodDistance 10\r\nLodSelectorTemplate.addLodDistance 30\r\n"
                         "LodSelectorTemplate.addLodDistance 50\r\n"
                         "No lod selector templatefarNo lod selector template1*** Game will exit! ***"))
        << r.out;
    EXPECT_TRUE(contains(r.out,
                         "Singleton \"LodSelectorTemplateManager\" was created using class: "
                         "\"vosk.zarn.world.LodObjectTemplateManager.Standard\""))
        << r.out;
}

TEST(LodProgram, SavesTheSampleTemplatesAsTheyWereRead) {
    ServerProcess server;
    RunResult r = server.run("", "LodSelectorTemplate.saveAll Saved.con\nquit\n");
    EXPECT_TRUE(contains(r.out, "1*** Game will exit! ***")) << r.out;
    const std::string sample = readBytes(server.dir() / "objects" / "LodSelectorTemplates.con");
    // Without this check, two unreadable files would both read as empty and the comparison below
    // would pass.
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(readBytes(server.dir() / "Saved.con"), sample);
    // The watchtower template names its selector template and the object template commands take it.
    EXPECT_FALSE(contains(r.out, "Watchtower.con")) << r.out;
}

}  // namespace
