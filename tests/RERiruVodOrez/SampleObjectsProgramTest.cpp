// The sample game's object templates and the tiny level's static objects on the real server: the
// level loads without an unknown command or an error line, and the object grid's box is the one the
// static objects with collision span.
#include <gtest/gtest.h>

#include <string>

#include "ServerProcess.h"

using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

TEST(SampleObjectsProgram, TinyPlacesItsStaticObjects) {
    ServerProcess server;
    RunResult r = server.run("", "ObjectGrid.getMinMaxObject\nquit\n");
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_FALSE(contains(r.out, "Unknown object or method!")) << r.out;
    EXPECT_FALSE(contains(r.out, "ERROR")) << r.out;
    for (const char* name : {"AmmoCrate", "Barrel", "Jeep", "JeepEntry", "JeepTurret", "MultiPlayerFreeCamera"})
        EXPECT_TRUE(contains(r.out, std::string(" named ") + name + "\n")) << name << r.out;
    // StaticObjects.con puts the crate at 250/13/240, the barrel at 253.5/13.25/238 and the jeep at
    // 262/14.5/255; the level's own crates have no collision and stay out of the box.
    EXPECT_TRUE(contains(r.out, "\n250/13/238 262/14.5/255*** Game will exit! ***")) << r.out;
}

}  // namespace
