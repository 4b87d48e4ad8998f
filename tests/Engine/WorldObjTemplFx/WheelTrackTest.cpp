// Wheel tracks: the "skidMark" commands on a database that was never started (the server's case),
// and a started database making, extending, closing and limiting its tracks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "EffectModuleFixture.h"
#include "Engine/GeomBase/SkidMark.h"
#include "Engine/WorldObjTemplFx/WheelTrack.h"
#include "Engine/WorldObject/ObjectMemory.h"

using effect_test::EffectModule;
using korrin_test::runLine;
using namespace simple_world;

namespace {

// The database as the server has it, put back after each case.
class WheelTracks : public EffectModule {
protected:
    ~WheelTracks() override {
        gWheelTrackDB.close();
        gWheelTrackDB.setEnable(1);
        WheelTrackDB::setNumSkidMarks(20);
        for (uint32_t m = 0; m < WheelTrackDB::NumMaterials; ++m)
            gWheelTrackDB.setMaterialTrigLevels(m, 0.75f, 0.25f, 0.75f, 0.5f);
    }
    static std::string levels(uint32_t material) {
        const float* l = gWheelTrackDB.getMaterialTrigLevels(material).levels;
        return ConsoleType<Vec4>::format(Vec4(l[0], l[1], l[2], l[3]));
    }
    // A started database whose skid-mark template makes marks.
    static void start() {
        gWheelTrackDB.init();
        gWheelTrackDB.getSkidMarkTemplate()->setNumSkidMarks(8);
    }
    static WheelTrack* track(float x) {
        Vec3 position(x, 0.0f, 0.0f), second(x, 0.0f, 1.0f);
        return gWheelTrackDB.initWheelTrack(position, second, 1, 1.0f);
    }
    static void close(WheelTrack* t) {
        Vec3 a(0, 0, 0), b(0, 0, 0);
        gWheelTrackDB.closeWheelTrack(a, b, 0, 0.0f, t);
    }
    static std::string listed() {
        std::string names;
        for (WheelTrack* t : gWheelTrackDB.getTracks())
            names += ConsoleType<float>::format(t->getLastPosition().x) + (t->isClosed() ? "c " : " ");
        return names;
    }
};

TEST_F(WheelTracks, CommandsReachADatabaseThatWasNeverStarted) {
    EXPECT_EQ(runLine("skidMark.enable"), "1");
    EXPECT_EQ(runLine("skidMark.enable 1"), "");
    EXPECT_FALSE(gWheelTrackDB.isEnabled());
    EXPECT_EQ(runLine("skidMark.enable 0"), "");
    EXPECT_EQ(runLine("skidMark.enable"), "0");
    EXPECT_EQ(runLine("skidMark.numSkidMarks"), "20");
    EXPECT_EQ(runLine("skidMark.numSkidMarks 7"), "");
    EXPECT_EQ(runLine("skidMark.numSkidMarks"), "7");
    // Without a skid-mark template: a new template's answers, and the setters change nothing.
    for (const char* line :
         {"skidMark.patchSize 3", "skidMark.numPatches 9", "skidMark.showBump 0", "skidMark.setTexture \"a b\"",
          "skidMark.setBumpTexture a", "skidMark.setMaterialSkidMarkExtraWidth 2.9 0.5"})
        EXPECT_EQ(runLine(line), "") << line;
    EXPECT_EQ(runLine("skidMark.patchSize"), "0.5");
    EXPECT_EQ(runLine("skidMark.numPatches"), "50");
    EXPECT_EQ(runLine("skidMark.showBump"), "1");

    // Trigger levels: only the named material's entry; 32 or more is ignored.
    EXPECT_EQ(runLine("skidMark.setMaterialTrigLevels 3 0.9 0.1 0.8 0.4"), "");
    EXPECT_EQ(runLine("skidMark.setMaterialTrigLevels 40 0.9 0.1 0.8 0.4"), "");
    EXPECT_EQ(runLine("skidMark.setMaterialTrigLevels 4 0.9"), "Too few arguments, the min no of arguments is 5!");
    for (uint32_t m = 0; m < 34; ++m) EXPECT_EQ(levels(m), m == 3 ? "0.9/0.1/0.8/0.4" : "0.75/0.25/0.75/0.5") << m;
}

TEST_F(WheelTracks, AStartedDatabaseForwardsToItsSkidMarkTemplate) {
    start();
    EXPECT_TRUE(gWheelTrackDB.isEnabled());
    geom::SkidMarkTemplate* skid = gWheelTrackDB.getSkidMarkTemplate();
    WheelTrackTemplate* t = gWheelTrackDB.getWheelTrackTemplate();
    ASSERT_NE(skid, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getClassID(), 38021u);
    for (uint32_t id : {38021u, 38014u, 37999u}) EXPECT_EQ(t->queryImplementation(id), static_cast<void*>(t)) << id;
    EXPECT_EQ(t->queryImplementation(38009u), nullptr);
    EXPECT_EQ(t->getFlags() & 0x20u, 0x20u);
    EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName("WheelTrack"), 0u);

    runLine("skidMark.patchSize 2");
    runLine("skidMark.numPatches 9");
    runLine("skidMark.showBump 0");
    EXPECT_FLOAT_EQ(skid->getPatchSize(), 2.0f);
    EXPECT_EQ(skid->getNumPatches(), 9u);
    EXPECT_FALSE(skid->getShowBump());
    EXPECT_EQ(runLine("skidMark.patchSize"), "2");
    runLine("skidMark.setMaterialSkidMarkExtraWidth 2.9 0.5");
    runLine("skidMark.setMaterialSkidMarkExtraWidth 3");
    runLine("skidMark.setMaterialSkidMarkExtraWidth 33 1");
    EXPECT_FLOAT_EQ(skid->getExtraWidth(2), 0.5f);
    EXPECT_FLOAT_EQ(skid->getExtraWidth(3), 0.0f);
    EXPECT_EQ(world.takeChannel(), "");

    // Disabled on request; enabled again while both templates exist; close drops them.
    runLine("skidMark.enable 0");
    EXPECT_FALSE(gWheelTrackDB.isEnabled());
    EXPECT_EQ(track(1.0f), nullptr);
    runLine("skidMark.enable 1");
    EXPECT_TRUE(gWheelTrackDB.isEnabled());
    gWheelTrackDB.close();
    EXPECT_FALSE(gWheelTrackDB.isEnabled());
    EXPECT_EQ(gWheelTrackDB.getSkidMarkTemplate(), nullptr);
    EXPECT_TRUE(gWheelTrackDB.getEnable());
}

TEST_F(WheelTracks, TracksCarryTheirSkidMarkAndCloseOnRequest) {
    start();
    WheelTrack* t = track(3.0f);
    ASSERT_NE(t, nullptr);
    geom::SkidMark* mark = t->getSkidMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(t->getGeometry(), static_cast<geom::IGeometry*>(mark));
    EXPECT_EQ(t->getAbsoluteTransformation()[12], 3.0f);
    EXPECT_EQ(ConsoleType<Vec3>::format(t->getLastPosition()), "3/0/0");
    EXPECT_NE(t->getFlags() & OFIsDynamic, 0u);
    EXPECT_FALSE(world.inUpdateList(t));
    EXPECT_EQ(mark->getVertexCount(), 2u);  // begun with its first pair
    EXPECT_FLOAT_EQ(t->getBoundingRadius(), mark->getRadius());
    Vec3 next(3.0f, 0.0f, 5.0f), side(4.0f, 0.0f, 5.0f);
    EXPECT_TRUE(gWheelTrackDB.continousWheelTrack(next, side, 1, 1.0f, t));
    EXPECT_EQ(mark->getVertexCount(), 4u);
    EXPECT_TRUE(gWheelTrackDB.continousWheelTrack(next, side, 1, 1.0f, nullptr));
    close(nullptr);
    EXPECT_FALSE(t->isClosed());
    close(t);
    EXPECT_TRUE(t->isClosed());

    // A skid-mark template that makes no marks yet: a track without geometry, radius 0, and its
    // continuation fails.
    gWheelTrackDB.close();
    gWheelTrackDB.init();
    WheelTrack* bare = track(1.0f);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getSkidMark(), nullptr);
    EXPECT_EQ(bare->getGeometry(), nullptr);
    EXPECT_FLOAT_EQ(bare->getBoundingRadius(), 0.0f);
    EXPECT_FALSE(gWheelTrackDB.continousWheelTrack(next, side, 1, 1.0f, bare));
    world.takeChannel();

    // Without the world pool no track is made.
    IMemoryPool* pool = mObjectMemoryPool;
    mObjectMemoryPool = nullptr;
    EXPECT_EQ(track(2.0f), nullptr);
    mObjectMemoryPool = pool;
    Debug::flushPending();
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: mem err");
}

// Each case: the limit, the tracks made (closed ones marked), then the list after one more.
TEST_F(WheelTracks, TheLimitDestroysTheOldestClosedTracks) {
    const struct {
        uint32_t limit;
        std::vector<bool> closed;
        const char* after;
    } cases[] = {
        {2, {false, true}, "1 3 "},
        {2, {false, false}, "1 2 3 "},
        {2, {true, true}, "2c 3 "},
        {5, {true, false, true, true, true, false, true}, "2 5c 6 7c 8 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        start();
        WheelTrackDB::setNumSkidMarks(20);
        std::vector<WheelTrack*> made;
        for (size_t i = 0; i < c.closed.size(); ++i) {
            made.push_back(track(float(i + 1)));
            if (c.closed[i]) close(made.back());
        }
        WheelTrackDB::setNumSkidMarks(c.limit);
        track(float(c.closed.size() + 1));
        EXPECT_EQ(listed(), c.after);
        // The destroyed ones leave the world at the next pass.
        world.manager->destroyObjects();
        EXPECT_EQ(world.manager->getAllRegisteredObjects().size(), gWheelTrackDB.getTracks().size());
        gWheelTrackDB.close();
        EXPECT_TRUE(gWheelTrackDB.getTracks().empty());
        world.manager->destroyObjects();
        EXPECT_TRUE(world.manager->getAllRegisteredObjects().empty());
    }
}

// The object manager may take the tracks with the world: the list still reaches them safely.
TEST_F(WheelTracks, TracksTheWorldDestroyedLeaveTheListSafe) {
    start();
    WheelTrack* open = track(1.0f);
    close(track(2.0f));
    ASSERT_NE(open, nullptr);
    world.manager->deleteAllRegisteredObjects();
    EXPECT_EQ(gWheelTrackDB.getTracks().size(), 2u);
    WheelTrackDB::setNumSkidMarks(1);
    EXPECT_NE(track(3.0f), nullptr);
    EXPECT_EQ(listed(), "1 3 ");
    gWheelTrackDB.reset();
    EXPECT_TRUE(gWheelTrackDB.getTracks().empty());
}

}  // namespace
