// Spawn-point templates and spawn points: defaults and script, creation reports, activity with
// vehicles and armour, the vehicle to enter, and the group membership a point keeps up.
#include <gtest/gtest.h>

#include "Engine/WorldObject/WorldPref.h"
#include "QVMaterialSystem/IArmor.h"
#include "SpawnWorld.h"

using namespace spawn_world;

namespace {

// Each test gets its own fixture object and with it a newly built SpawnWorld, whose constructor
// points the global spawnPointManager and geom::terrainBase at its own objects and whose
// destructor takes them back. Counts of groups and points therefore start from nothing in every
// test. The tests make a template, place or mount a point from it, and read the outcome from the
// point, its group and the manager.
class SpawnPoints : public ::testing::Test {
protected:
    SpawnWorld w;
};

TEST_F(SpawnPoints, TemplateDefaultsScriptAndAnswers) {
    QVSpawnPointTemplate* t = w.spawnTemplate("sp_default", -1);
    ASSERT_NE(t, nullptr);
    // Compared with the end of the script, so whatever lines the base template writes first may
    // change freely, while the order and the text of these eight may not. The group of -1 comes
    // from the call above, the other values from the template itself.
    const std::string eight =
        "ObjectTemplate.setSpawnRotation 0/0/0\n"
        "ObjectTemplate.setSpawnPositionOffset 0/0/0\n"
        "ObjectTemplate.setSpawnPreventionDelay 0\n"
        "ObjectTemplate.setSpawnId 0\n"
        "ObjectTemplate.setGroup -1\n"
        "ObjectTemplate.setEnterOnSpawn 0\n"
        "ObjectTemplate.setAIEnterOnSpawn 0\n"
        "ObjectTemplate.setSpawnAsParaTroper 0\n";
    std::string script = scriptText(static_cast<io::IConsoleSaveable*>(t));
    ASSERT_GT(script.size(), eight.size());
    EXPECT_EQ(script.substr(script.size() - eight.size()), eight);
    EXPECT_NE(script.find("ObjectTemplate.create SpawnPoint sp_default\n"), std::string::npos) << script;
    // The active flag has no script line, so a template switched off in code does not carry that
    // into its saved script.
    EXPECT_EQ(script.find("Active"), std::string::npos);

    t->setSpawnRotation(Vec3(90, 0, -1.5f));
    t->setSpawnPositionOffset(Pos3(0.25f, 1, 2));
    t->setSpawnPreventionDelay(2.5f);
    // Larger than a signed 32-bit number can hold (2147483647), so the id has to stay unsigned on
    // its way through the script and getSpawnId.
    t->setSpawnId(4000000000u);
    t->setGroup(12);
    t->setEnterOnSpawn(true);
    t->setSpawnAsParaTroper(true);
    t->setActive(false);
    script = scriptText(static_cast<io::IConsoleSaveable*>(t));
    // The literals join into one search text, so the eight lines must follow each other without a
    // gap. setAIEnterOnSpawn was not touched and still reads 0.
    EXPECT_NE(script.find("ObjectTemplate.setSpawnRotation 90/0/-1.5\n"
                          "ObjectTemplate.setSpawnPositionOffset 0.25/1/2\n"
                          "ObjectTemplate.setSpawnPreventionDelay 2.5\n"
                          "ObjectTemplate.setSpawnId 4000000000\n"
                          "ObjectTemplate.setGroup 12\n"
                          "ObjectTemplate.setEnterOnSpawn 1\n"
                          "ObjectTemplate.setAIEnterOnSpawn 0\n"
                          "ObjectTemplate.setSpawnAsParaTroper 1\n"),
              std::string::npos)
        << script;

    // The template does not answer to CID_SpawnPointTemplate: a caller that looks for it by that
    // id gets null.
    const struct {
        uint32_t classId;
        bool answers;
    } kinds[] = {{38045, true},
                 {CID_SimpleObjectTemplate, true},
                 {CID_ObjectTemplate, true},
                 {CID_SpawnPointTemplate, false},
                 {CID_EntryPointTemplate, false}};
    for (const auto& kind : kinds)
        EXPECT_EQ(t->queryImplementation(kind.classId) != nullptr, kind.answers) << kind.classId;
    EXPECT_NE(t->queryInterface(IID_IObjectTemplate), nullptr);
    EXPECT_NE(t->queryInterface(io::IID_IConsoleSaveable), nullptr);

    QVSpawnPoint* point = w.place(t, Pos3(1, 2, 3));
    ASSERT_NE(point, nullptr);
    // The expected address is formed by way of the very interface that was asked for, because a
    // conversion through another base could give a different address for the same object.
    EXPECT_EQ(point->queryInterface(IID_ISpawnPoint), static_cast<IBase*>(w.face(point)));
    EXPECT_EQ(point->queryInterface(IID_IObject), static_cast<IBase*>(static_cast<IObject*>(point)));
    EXPECT_EQ(vosk::qv::getQVSpawnPoint(w.face(point)), point);
    EXPECT_EQ(vosk::qv::getQVSpawnPoint(static_cast<ISpawnPoint*>(nullptr)), nullptr);
    EXPECT_EQ(w.face(point)->getSpawnId(), 4000000000u);
    EXPECT_FALSE(point->getActive(false, 1));  // its template said inactive
    // After creation the flag belongs to the point: setting it here overrides what the point took
    // from its template.
    point->setActive(true);
    EXPECT_TRUE(point->getActiveFlag());
}

TEST_F(SpawnPoints, CreationReportsAndStillMakesThePoint) {
    // 127 is the highest group that passes without a report; 128 and -1 are reported, each with
    // its own text.
    const struct {
        const char* name;
        int group;
        const char* report;
    } cases[] = {
        {"sp_none", -1, "\nSTREAM_ERROR: No SpawnGroup set"},
        {"sp_big", 128, "\nSTREAM_ERROR: Spawngroup to big sp_big"},
        {"sp_fine", 127, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVSpawnPoint* point = w.place(w.spawnTemplate(c.name, c.group), Pos3(0, 0, 0));
        ASSERT_NE(point, nullptr);
        // The last case depends on each take emptying the channel, since the errors of the first
        // two would otherwise still be found in it.
        const std::string out = w.world.takeChannel();
        if (c.report != nullptr)
            EXPECT_NE(out.find(c.report), std::string::npos) << out;
        else
            EXPECT_EQ(out.find("STREAM_ERROR"), std::string::npos) << out;
        // Every point joins its group, even one out of range (-1 becomes the id with all bits set).
        const QVSpawnGroup* group = w.manager->getSpawnGroup(c.group);
        ASSERT_NE(group, nullptr);
        // Each case uses a group of its own, so exactly one member is expected, whatever the
        // earlier rounds placed.
        ASSERT_EQ(group->getSpawnPoints().size(), 1u);
        EXPECT_EQ(group->getSpawnPoints()[0], w.face(point));
        // The manager's own group is the one of the point just placed. It is compared unsigned, so
        // -1 reads as 4294967295.
        EXPECT_EQ(w.manager->getGroup(), static_cast<uint32_t>(c.group));
    }
    EXPECT_NE(w.manager->getSpawnGroup(-1), nullptr);
    EXPECT_EQ(w.manager->getSpawnPoints().size(), 3u);
}

TEST_F(SpawnPoints, ActivityNeedsAVehicleOnlyWhenAFlagAsksForOne) {
    // Made before any point, as SpawnWorld::vehicle asks for the sake of the grid. The one vehicle
    // is then moved and given a side anew in each round.
    SideVehicle* jeep = w.vehicle(Pos3(100, 0, 0), 1);
    const struct {
        bool enter, aiEnter, forAI;
        float vehicleDistance;  // from the point along x
        int vehicleTeam;
        bool active;
    } cases[] = {
        {false, false, false, 200, 1, true},                                       // no vehicle needed
        {false, false, true, 200, 1, true},  {true, false, false, 4.5f, 1, true},  // a human needs one within 5
        {true, false, false, 6, 1, false},   {true, false, true, 14.5f, 1, true},  // a bot within 15
        {true, false, true, 16, 1, false},   {false, true, false, 200, 1, true},   // only for bots: a human needs none
        {false, true, true, 14.5f, 1, true}, {false, true, true, 16, 1, false},
        {true, false, false, 3, 2, false},  // a vehicle of the other side does not count
        {true, false, false, 3, 0, true},   // one of no side does
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        // The number goes up only after SCOPED_TRACE has taken it, so a failure's trace number is
        // also the number in the template's name.
        QVSpawnPointTemplate* t = w.spawnTemplate("sp_case" + std::to_string(n++), 1);
        t->setEnterOnSpawn(c.enter);
        t->setAIEnterOnSpawn(c.aiEnter);
        QVSpawnPoint* point = w.place(t, Pos3(0, 0, 0));
        jeep->team = c.vehicleTeam;
        w.move(jeep, Pos3(c.vehicleDistance, 0, 0));
        EXPECT_EQ(point->getActive(c.forAI, 1), c.active);
        // Being active and having a vehicle to enter are separate answers. With only the AI flag
        // set and a human asking, the point is active with the jeep 200 away, and the object to
        // enter is null.
        const bool wantsVehicle = c.enter || (c.aiEnter && c.forAI);
        EXPECT_EQ(point->getObjectToEnter(c.forAI, 1),
                  wantsVehicle && c.active ? static_cast<IObject*>(jeep) : nullptr);
        // The point's own switch outranks the vehicle rules: even a row that needs no vehicle is
        // inactive once it is off.
        point->setActive(false);
        EXPECT_FALSE(point->getActive(c.forAI, 1));
    }
    // An occupied vehicle is no vehicle to enter.
    QVSpawnPointTemplate* t = w.spawnTemplate("sp_occupied", 1);
    t->setEnterOnSpawn(true);
    QVSpawnPoint* point = w.place(t, Pos3(0, 0, 0));
    // The last row left the jeep on side 0, so its side is set again. At distance 2 it lies within
    // a human's reach of 5.
    jeep->team = 1;
    w.move(jeep, Pos3(2, 0, 0));
    // Asked before the jeep is occupied, so that the change of answer below can come from the
    // occupancy alone.
    EXPECT_TRUE(point->getActive(false, 1));
    jeep->occupied = true;
    EXPECT_FALSE(point->getActive(false, 1));
}

TEST_F(SpawnPoints, ACriticallyDamagedCarrierClosesThePoint) {
    SideVehicle* carrier = w.vehicle(Pos3(50, 0, 50), 1, true);
    SimpleObject* plain = w.world.createObject(w.world.createTemplate("SimpleObject", "crate"));
    QVSpawnPointTemplate* t = w.spawnTemplate("sp_mounted", 1);
    QVSpawnPoint* mounted = w.world.createObject<QVSpawnPoint>(t);
    QVSpawnPoint* onCrate = w.world.createObject<QVSpawnPoint>(t);
    // The points join their parents before init, which w.place could not do: it initialises a
    // point that stands alone.
    carrier->addChild(mounted);
    plain->addChild(onCrate);
    mounted->init();
    onCrate->init();
    auto* armor = static_cast<IArmor*>(carrier->queryComponent(IID_IArmor, IID_IArmor));
    ASSERT_NE(armor, nullptr);
    EXPECT_TRUE(mounted->getActive(false, 1));
    // Takes 80 of the 100 hit points that SpawnWorld::vehicle gives. The remaining 20 lie under
    // its critical limit of 30.
    armor->damage(80);
    ASSERT_TRUE(armor->isCriticalDamaged());
    EXPECT_FALSE(mounted->getActive(false, 1));
    // The closing holds for a bot of another side as well, so neither the asker's kind nor side
    // gets round it.
    EXPECT_FALSE(mounted->getActive(true, 2));
    EXPECT_TRUE(onCrate->getActive(false, 1));
    // The group of the two follows: one active point is enough.
    EXPECT_TRUE(w.manager->getSpawnGroup(1)->getActive(false));
    // With this one off, only the point on the damaged carrier is left. Its own flag is still on,
    // yet it does not count as active for the group.
    onCrate->setActive(false);
    EXPECT_FALSE(w.manager->getSpawnGroup(1)->getActive(false));
}

TEST_F(SpawnPoints, SpawnOccupancyMovesAndDestruction) {
    QVSpawnPointTemplate* t = w.spawnTemplate("sp_move", 3);
    t->setSpawnPreventionDelay(5);
    QVSpawnPoint* point = w.place(t, Pos3(10, 1, 20));
    QVSpawnGroup* group = w.manager->getSpawnGroup(3);
    // A group of one point stands where that point stands. Reading the position also settles it,
    // which is why the dirty flag is down on the next line.
    EXPECT_EQ(group->getPos(), Pos3(10, 1, 20));
    EXPECT_FALSE(group->getPosDirty());
    point->setAbsolutePosition(Pos3(30, 1, 20));
    EXPECT_TRUE(group->getPosDirty());
    // The new position is worked out on this read, not by the move, which only marked the group
    // dirty.
    EXPECT_EQ(group->getPos(), Pos3(30, 1, 20));
    // A change of the point's flags marks the group as well, without any move.
    point->updateFlags(0, OFIsVisible);
    EXPECT_TRUE(group->getPosDirty());

    SimpleObject* soldier = w.world.createObject(w.world.createTemplate("SimpleObject", "soldier"));
    // A null object is refused with false, not treated as an error.
    EXPECT_FALSE(w.face(point)->spawn(nullptr, 0));
    EXPECT_TRUE(w.face(point)->spawn(soldier, 0));
    // The template's position offset is still 0/0/0, so the soldier lands exactly on the point.
    EXPECT_EQ(soldier->getAbsolutePosition(), Pos3(30, 1, 20));
    // Free from world time 0 on: the last spawn time starts at minus the delay and stays there.
    const double savedTime = WorldPref::mWorldTime;
    // With a delay of 5 the last spawn time is -5, and the point is taken until -5 + 5 = 0. At
    // -0.5 it is occupied, at 0 it is free. The arguments 100 and -100 would say the opposite, so
    // the world time decides and not the argument.
    WorldPref::mWorldTime = -0.5;
    EXPECT_TRUE(w.face(point)->isOccupied(100));
    WorldPref::mWorldTime = 0;
    EXPECT_FALSE(w.face(point)->isOccupied(-100));
    // The world time is a global that outlives the fixture, so it is put back for whatever test
    // runs next.
    WorldPref::mWorldTime = savedTime;

    // The point leaves both its group's list and the manager's as it is destroyed, and must not be
    // used after this. The group itself remains, and without members its position falls back to
    // the origin.
    point->immediateDestroy();
    EXPECT_TRUE(group->getSpawnPoints().empty());
    EXPECT_TRUE(w.manager->getSpawnPoints().empty());
    EXPECT_EQ(group->getPos(), Pos3(0, 0, 0));
}

}  // namespace
