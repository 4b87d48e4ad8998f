// Spawn groups and the spawn-point manager: averages, activity, the even choice of a point, sides,
// listings, lines, dummies, the area test and the replication of the groups to a client's manager.
#include <gtest/gtest.h>

#include <map>

#include "support/ConsoleLine.h"
#include "Engine/IoNetwork/BitStream.h"
#include "SpawnWorld.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"

using namespace spawn_world;
using vosk::zarn::io::BitStream;

namespace {

// Builds groups with known positions for the tests and remembers the points in the order of their
// placing. The pointers in placed own nothing and must not be used after the world's objects have
// been deleted.
class SpawnGroups : public ::testing::Test {
protected:
    // A group of the team with points at the positions (none for an empty list).
    QVSpawnGroup* group(int id, int team, std::initializer_list<Pos3> points) {
        QVSpawnPointTemplate* t = w.spawnTemplate("sp_group" + std::to_string(id), id);
        // setGroup makes the group if it is not there yet, so an empty list of points still gives
        // a group and not a null pointer.
        w.manager->setGroup(static_cast<uint32_t>(id));
        // Points are appended, so placed[4][2] is the third point of group 4. A group without
        // points gets no entry in the map.
        for (const Pos3& p : points) placed[id].push_back(w.place(t, p));
        QVSpawnGroup* g = w.manager->getSpawnGroup(id);
        g->setTeam(team);
        return g;
    }
    SpawnWorld w;
    std::map<int, std::vector<QVSpawnPoint*>> placed;
};

// The average is taken for each axis: for group 3 it is (0+30+60)/3 = 30, (0+3+0)/3 = 1 and
// (0+6+3)/3 = 3. A group without points gives the origin, with no division by zero.
TEST_F(SpawnGroups, AveragePositionOfNoneOneAndThreePoints) {
    const struct {
        int id;
        std::initializer_list<Pos3> points;
        Pos3 average;
    } cases[] = {
        {1, {}, Pos3(0, 0, 0)},
        {2, {Pos3(10, 2, -4)}, Pos3(10, 2, -4)},
        {3, {Pos3(0, 0, 0), Pos3(30, 3, 6), Pos3(60, 0, 3)}, Pos3(30, 1, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(group(c.id, 1, c.points)->getPos(), c.average);
    }
    // A client never recomputes: it keeps what it was told.
    QVSpawnGroup* three = w.manager->getSpawnGroup(3);
    three->setPos(Pos3(5, 5, 5));
    // The mark asks for a new average, but only a server acts on it. Reading the position as a
    // client leaves the mark in place, so the first read as a server gives the average again.
    three->makePosDirty();
    w.world.game.server = false;
    EXPECT_EQ(three->getPos(), Pos3(5, 5, 5));
    w.world.game.server = true;
    EXPECT_EQ(three->getPos(), Pos3(30, 1, 3));
}

// On a server a group is active for someone if its flag is on, it has an active point and it is
// not reserved for the other kind of player. With both reservations set, nobody can use it. On a
// client the group's flag alone decides.
TEST_F(SpawnGroups, ActivityForHumansAndBots) {
    QVSpawnGroup* g = group(1, 1, {Pos3(0, 0, 0)});
    QVSpawnPoint* only = placed[1][0];
    const struct {
        bool pointActive, groupActive, onlyAI, onlyHuman, server;
        bool forHumans, forBots;
    } cases[] = {
        {true, true, false, false, true, true, true},
        {false, true, false, false, true, false, false},  // its only point is inactive
        {true, false, false, false, true, false, false},  // the group is switched off
        {true, true, true, false, true, false, true},
        {true, true, false, true, true, true, false},
        {true, true, true, true, true, false, false},
        {false, true, true, true, false, true, true},  // a client knows only the flag
        {true, false, false, false, false, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        // The same group and point serve all rows, so each row sets every switch anew and nothing
        // is left over from the row before.
        only->setActive(c.pointActive);
        g->setActive(c.groupActive);
        g->setOnlyForAI(c.onlyAI);
        g->setOnlyForHuman(c.onlyHuman);
        w.world.game.server = c.server;
        EXPECT_EQ(g->getActive(false), c.forHumans);
        EXPECT_EQ(g->getActive(true), c.forBots);
    }
    w.world.game.server = false;
    // The same empty group would be inactive on a server, as it has no active point.
    EXPECT_TRUE(group(2, 1, {})->getActive(false));  // on a client, even without points
}

// The point at index 2 is switched off, so 3000 draws should give about 1000 to each of the other
// three. A choice among all four that moved on from the inactive one would give the last point
// about 1500 and fail.
TEST_F(SpawnGroups, EachActivePointIsChosenEvenly) {
    QVSpawnGroup* g = group(4, 2, {Pos3(0, 0, 0), Pos3(10, 0, 0), Pos3(20, 0, 0), Pos3(30, 0, 0)});
    placed[4][2]->setActive(false);
    std::map<ISpawnPoint*, int> chosen;
    for (int i = 0; i < 3000; ++i) ++chosen[g->getSpawnPoint(false)];
    // A null result would be counted as a key of its own, so the size also shows that every draw
    // found a point.
    ASSERT_EQ(chosen.size(), 3u);
    // The map is keyed by the interface pointer, hence the conversion. count is used because the
    // index operator would add the missing key.
    EXPECT_EQ(chosen.count(w.face(placed[4][2])), 0u);
    for (const auto& [point, count] : chosen) {
        EXPECT_NE(point, nullptr);
        // With independent draws the standard deviation is about 26, the root of 3000 * 1/3 * 2/3.
        // The margin of 150 is more than five times that, so a fair choice practically never fails
        // here.
        EXPECT_NEAR(count, 1000, 150);
    }
    // With no active point left, or no points at all, the answer is null, which callers have to
    // expect.
    for (QVSpawnPoint* p : placed[4]) p->setActive(false);
    EXPECT_EQ(g->getSpawnPoint(false), nullptr);
    EXPECT_EQ(group(5, 2, {})->getSpawnPoint(true), nullptr);
}

TEST_F(SpawnGroups, SidesAndGroupsATeamCouldTake) {
    group(3, 1, {Pos3(0, 0, 0)});
    group(1, 1, {Pos3(0, 0, 0)})->setActive(false);  // inactive groups are listed
    group(2, 1, {});                                 // groups without points are not
    group(7, 2, {Pos3(0, 0, 0)});
    // Group 3 was made before group 1, but the list comes in the order of the ids. A side without
    // groups gets an empty list.
    EXPECT_EQ(w.manager->getGroupsForTeam(1), (std::vector<int>{1, 3}));
    EXPECT_EQ(w.manager->getGroupsForTeam(2), (std::vector<int>{7}));
    EXPECT_TRUE(w.manager->getGroupsForTeam(5).empty());

    EXPECT_TRUE(w.manager->canTeamGetAnySpawnGroup(1));  // group 7 may change sides
    // From here on team 1 has nothing to gain. Its own groups 1 and 3 do not count, as the
    // question is about groups a team could still take. Team 2 can, since those two are not
    // locked.
    w.manager->getSpawnGroup(7)->setEnableToChangeTeam(false);
    EXPECT_FALSE(w.manager->canTeamGetAnySpawnGroup(1));  // group 2 has no points
    EXPECT_TRUE(w.manager->canTeamGetAnySpawnGroup(2));
}

TEST_F(SpawnGroups, GroupsPointsAndTheirRemoval) {
    // An id out of range is reported but not refused: the group is made and becomes the current
    // one.
    w.manager->setGroup(200);
    EXPECT_NE(w.world.takeChannel().find("\nSTREAM_ERROR: group nr out of range!"), std::string::npos);
    EXPECT_NE(w.manager->getSpawnGroup(200), nullptr);
    EXPECT_EQ(w.manager->getGroup(), 200u);
    w.manager->setGroup(5);
    // takeChannel empties the channel as it reads, so the earlier error is gone and an id in range
    // adds no text.
    EXPECT_EQ(w.world.takeChannel(), "");

    // A null point, a point that is no world object and a missing current group are refused.
    class Bare final : public ISpawnPoint {
    public:
        int32_t addRef() override { return 1; }
        int32_t release() override { return 1; }
        IBase* queryInterface(uint32_t) const override { return nullptr; }
        uint32_t getSpawnId() const override { return 0; }
        bool spawn(IObject*, float) override { return false; }
        bool isOccupied(float) override { return false; }
    } bare;
    EXPECT_FALSE(w.manager->add(nullptr));
    EXPECT_FALSE(w.manager->add(&bare));
    QVSpawnPoint* a = w.place(w.spawnTemplate("sp_a", 6), Pos3(0, 0, 0));
    QVSpawnPoint* b = w.place(w.spawnTemplate("sp_b", 6), Pos3(0, 0, 0));
    // Removing a group takes away neither its points nor their place in the manager's own list.
    // The refused add below leaves that list at two entries as well.
    w.manager->removeGroup(6);
    EXPECT_FALSE(w.manager->add(w.face(a)));
    EXPECT_EQ(w.manager->getSpawnPoints().size(), 2u);
    EXPECT_EQ(w.manager->listSpawnPoints(),
              "id" + std::to_string(a->getId()) + "\nid" + std::to_string(b->getId()) + "\n");

    // A point whose template moved it to another group still leaves the group it joined.
    QVSpawnPointTemplate* t = w.spawnTemplate("sp_moved", 8);
    QVSpawnPoint* moved = w.place(t, Pos3(0, 0, 0));
    // The template now says 9 while the point still sits in group 8. If remove trusted the
    // template, group 8 would keep a pointer to a point that had left.
    t->setGroup(9);
    w.manager->remove(w.face(moved));
    EXPECT_TRUE(w.manager->getSpawnGroup(8)->getSpawnPoints().empty());
    // The point is no longer registered, so a second removal finds nothing and returns null.
    EXPECT_EQ(w.manager->remove(w.face(moved)), nullptr);

    // Only the groups go. The manager still lists a and b, but the current id has no group any
    // more, so getGroupPtr gives null.
    w.manager->removeAll();
    EXPECT_TRUE(w.manager->getGroups().empty());
    EXPECT_EQ(w.manager->getSpawnPoints().size(), 2u);
    EXPECT_EQ(w.manager->getGroupPtr(), nullptr);
}

TEST_F(SpawnGroups, ListingsLinesDummiesAndTheAreaTest) {
    // The vehicle starts about 700 units from the place of the area test further down, so it
    // cannot disturb the first answer there.
    SideVehicle* jeep = w.vehicle(Pos3(-300, 0, -300), 1);
    // With nothing to list the text is empty, without a heading, even though the vehicle is
    // already in the world.
    EXPECT_EQ(w.manager->listSpawnPoints(), "");
    EXPECT_EQ(w.manager->listControlPoints(), "");
    EXPECT_EQ(w.manager->listObjectSpawners(), "");
    // Fill ids up to 6, so that the two points are objects 7 and 9.
    const IObjectTemplate* filler = w.world.createTemplate("SimpleObject", "filler");
    // The condition does the work: it creates objects until one has the id 6, so the next object
    // gets 7.
    while (w.world.createObject(filler)->getId() < 6) {  // the jeep and its door are 1 and 2
    }
    group(2, 1, {Pos3(10, 0, 0)});
    // This object takes id 8. The gap shows that the listing prints real object ids and not a
    // running number.
    w.world.createObject(filler);
    QVSpawnPoint* second = w.place(w.spawnTemplate("sp_second", 2), Pos3(20, 0, 0));
    ASSERT_EQ(placed[2][0]->getId(), 7u);
    ASSERT_EQ(second->getId(), 9u);
    EXPECT_EQ(w.manager->listSpawnPoints(), "id7\nid9\n");

    auto* cpTemplate = new ControlPointTemplate();
    cpTemplate->setName("cp");
    // This number ties the control point to group 2, and createLines follows it to the two points.
    cpTemplate->setSpawnGroupId(2);
    SimpleObject* cp = w.world.createObject(cpTemplate);
    // The first argument of updateFlags sets flags and the second clears them.
    cp->updateFlags(OFHasCollision, 0);
    cp->setAbsolutePosition(Pos3(0, 5, 0));
    cp->init();
    w.world.manager->updateObjectsInGrid();
    EXPECT_EQ(w.manager->listControlPoints(), "id" + std::to_string(cp->getId()) + "\n");
    w.manager->createLines();
    w.manager->createLines();  // lines add up
    // One line runs from the control point to each of the two points, and two calls make four. A
    // caller that repeats createLines gets the same lines again, not a fresh set.
    ASSERT_EQ(w.manager->getLines().size(), 4u);
    EXPECT_EQ(w.manager->getLines()[1].start, Pos3(0, 5, 0));
    EXPECT_EQ(w.manager->getLines()[1].end, Pos3(20, 0, 0));
    EXPECT_EQ(w.manager->getLines()[1].colour, 0xff0000u);
    EXPECT_TRUE(w.manager->getLinesCreated());

    w.manager->showDummy(true);
    EXPECT_NE(w.world.takeChannel().find("\nSTREAM_DEBUG: Setting geometry to spawnpoint"), std::string::npos);
    EXPECT_TRUE(w.manager->getShowDummy());
    // The dummies are shown and hidden through the visible flag of the points themselves.
    EXPECT_NE(second->getFlags() & OFIsVisible, 0u);
    w.manager->showDummy(false);
    EXPECT_EQ(second->getFlags() & OFIsVisible, 0u);
    EXPECT_EQ(w.manager->getSPDummyGeometry(), "soldier_spawn");
    EXPECT_EQ(w.manager->getOSDummyGeometry(), "vehicle_spawn");

    EXPECT_TRUE(w.manager->isAreaClear(Pos3(200, 0, 200), 10));
    // At 3 units from the centre the vehicle is within the radius of 10. From x = 250 it is 47
    // away, so that area is clear.
    w.move(jeep, Pos3(203, 0, 200));
    EXPECT_FALSE(w.manager->isAreaClear(Pos3(200, 0, 200), 10));
    EXPECT_TRUE(w.manager->isAreaClear(Pos3(250, 0, 200), 10));
    // The objects go before the template they were made from; the last line then gives back the
    // test's own reference to it.
    w.world.manager->deleteAllRegisteredObjects();
    cpTemplate->release();
}

TEST_F(SpawnGroups, ObjectSpawnerRegistryDummiesAndListing) {
    // Just enough of a spawner to register: it reports a world-object id and the id it is
    // registered under. Two spawners may share the second id.
    struct Spawner final : vosk::zarn::world::IObjectSpawner {
        Spawner(uint32_t object, uint32_t spawnerId) : objectId(object), osId(spawnerId) {}
        uint32_t getHoldObjectId() const override { return 0; }
        uint32_t getWorldObjectId() const override { return objectId; }
        uint32_t getOSId() const override { return osId; }
        uint32_t objectId, osId;
    };
    Spawner a(10, 4), b(11, 4), c(12, 6), twinOfA(10, 4), stranger(13, 9);
    for (Spawner* s : {&a, &b, &c}) w.manager->addObjectSpawner(s->osId, s);
    ASSERT_NE(w.manager->getObjectSpawner(4), nullptr);
    EXPECT_EQ(w.manager->getObjectSpawner(4)->size(), 2u);
    EXPECT_EQ(w.manager->getObjectSpawner(5), nullptr);
    // The entry with the same world-object id goes; the list stays, even when empty.
    w.manager->removeObjectSpawner(&twinOfA);
    EXPECT_EQ(*w.manager->getObjectSpawner(4), (std::list<vosk::zarn::world::IObjectSpawner*>{&b}));
    w.manager->removeObjectSpawner(&c);
    ASSERT_NE(w.manager->getObjectSpawner(6), nullptr);
    EXPECT_TRUE(w.manager->getObjectSpawner(6)->empty());
    // An id that was never registered and a null pointer are both ignored. Neither makes a new
    // list, so the two for 4 and 6 remain.
    w.manager->removeObjectSpawner(&stranger);
    w.manager->removeObjectSpawner(nullptr);
    EXPECT_EQ(w.manager->getObjectSpawners().size(), 2u);

    // Spawner objects (no collision) are listed and shown as dummies; other objects are not.
    class SpawnerTemplate final : public SimpleObjectTemplate {
    public:
        uint32_t getClassID() const override { return vosk::zarn::world::CID_ObjectSpawnerTemplate; }
    };
    auto* kind = new SpawnerTemplate();
    kind->setName("vehicle_spawner");
    SimpleObject* spawner = w.world.createObject(kind);
    spawner->init();
    SimpleObject* other = w.world.createObject(w.world.createTemplate("SimpleObject", "rock"));
    other->init();
    EXPECT_EQ(w.manager->listObjectSpawners(), "id" + std::to_string(spawner->getId()) + "\n");
    // Both objects are hidden first, so a visible flag seen afterwards must come from
    // showObjectSpawner.
    spawner->updateFlags(0, OFIsVisible);
    other->updateFlags(0, OFIsVisible);
    w.manager->showObjectSpawner(true);
    EXPECT_NE(spawner->getFlags() & OFIsVisible, 0u);
    EXPECT_EQ(other->getFlags() & OFIsVisible, 0u);
    // Showing spawners writes no geometry message, unlike showDummy for the spawn points.
    EXPECT_EQ(w.world.takeChannel().find("Setting geometry"), std::string::npos);
    w.manager->showObjectSpawner(false);
    EXPECT_EQ(spawner->getFlags() & OFIsVisible, 0u);
    w.world.manager->deleteAllRegisteredObjects();
    kind->release();
}

// ---- Replication ------------------------------------------------------------------------------------

class Replication : public SpawnGroups {
protected:
    // The client is ready before a test starts. The server's init is left to each test, because it
    // has to come after the groups are made.
    Replication() { client->init(nullptr); }
    // The client is released here, while the base fixture and its world are still alive.
    ~Replication() override { client->release(); }
    // One pass: the server's changes into a packet of `bytes`, read by the client; the bits written.
    uint32_t pass(uint32_t bytes = 64) {
        // The mask starts empty, so it names just the groups that changed since the previous pass.
        unsigned mask = 0;
        w.manager->updateStateMask(&mask);
        BitStream packet(bytes);
        EXPECT_TRUE(w.manager->getNetUpdate(packet, nullptr, mask, 0));
        BitStream in(bytes);
        in.loadReceived(packet.getData(), packet.getByteSize());
        client->setNetUpdate(in, 0.0f, false, nullptr);
        // The write position counts bits, so a test can compare it with the exact size of an
        // update.
        return packet.getWritePos();
    }
    QVSpawnPointManager* client = makeManager();
};

TEST_F(Replication, ChangedGroupsTravelWithTheirSideActivityAndPlace) {
    for (int id = 0; id < 4; ++id) {
        group(id, 1, {Pos3(100, 0, 100)});
        // An update carries no group ids, so the client needs the same groups beforehand. These
        // have no points of their own.
        client->setGroup(static_cast<uint32_t>(id));
    }
    // init takes the present state as the baseline, which is why the first pass finds no change
    // although four groups were just built.
    ASSERT_TRUE(w.manager->init(nullptr));
    EXPECT_EQ(pass(), 4u);  // nothing changed: only the mask

    w.manager->getSpawnGroup(0)->setTeam(-1);
    // Moving the point shifts its group's average, and this alone marks the group as changed.
    placed[2][0]->setAbsolutePosition(Pos3(512, 0, -0.5f));
    // Two groups of 21 bits each: 4 for the side, 1 for the active flag and 8 each for the x and z
    // of the place. The height is not sent.
    EXPECT_EQ(pass(), 4u + 42u);
    const QVSpawnGroup* zero = client->getSpawnGroup(0);
    EXPECT_EQ(zero->getTeam(), 15);  // -1 travels in 4 bits
    QVSpawnGroup* two = client->getSpawnGroup(2);
    // Read as a server, the client's group would be recomputed from its own points, and it has
    // none. The flag has to be back on before the next pass.
    w.world.game.server = false;                // the client's own reading
    EXPECT_EQ(two->getPos(), Pos3(512, 0, 0));  // 255 is the full size
    w.world.game.server = true;
    EXPECT_EQ(two->getTeam(), 1);
    EXPECT_TRUE(two->getActiveFlag());

    // A group that may not change sides keeps its team but takes the rest.
    client->getSpawnGroup(1)->setEnableToChangeTeam(false);
    // The lock does not stop setTeam itself. It takes effect when an update is read, so the client
    // can be given a different side here.
    client->getSpawnGroup(1)->setTeam(2);
    // Group 1 is on side 1 already, so this changes nothing; the switched-off flag alone sends all
    // 21 bits of the group.
    w.manager->getSpawnGroup(1)->setTeam(1);
    w.manager->getSpawnGroup(1)->setActive(false);
    EXPECT_EQ(pass(), 4u + 21u);
    EXPECT_EQ(client->getSpawnGroup(1)->getTeam(), 2);
    EXPECT_FALSE(client->getSpawnGroup(1)->getActiveFlag());
    // The sum of the three passes: 4 + 46 + 25 = 75. Reading a counter clears it, so the last line
    // gets 0.
    EXPECT_EQ(QVSpawnPointManager::getBitsWrittenThisFrame(), 4 + 46 + 25);
    EXPECT_EQ(QVSpawnPointManager::getBitsReadThisFrame(), 4 + 46 + 25);
    EXPECT_EQ(QVSpawnPointManager::getBitsWrittenThisFrame(), 0);
}

// The result is value * 255 / size, cut down to a whole number and held within 0 to 255. So 256 of
// 512 is 127.5 and gives 127, 511.9 gives 254, and 255 needs the full size. A size of zero or less
// would spoil the division and a NaN has no integer value, so both give 0.
TEST_F(Replication, QuantisedPlaces) {
    const struct {
        float value, size;
        int byte;
    } cases[] = {{0, 512, 0},        {512, 512, 255}, {600, 512, 255}, {-0.5f, 512, 0}, {256, 512, 127},
                 {511.9f, 512, 254}, {5, 0, 0},       {5, -1, 0},      {NAN, 512, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(QVSpawnPointManager::quantise(c.value, c.size), c.byte) << c.value << " of " << c.size;
}

TEST_F(Replication, NoRoomCutOffUpdatesAndTooManyGroups) {
    for (int id = 0; id < 4; ++id) {
        group(id, 1, {Pos3(10, 0, 10)});
        client->setGroup(static_cast<uint32_t>(id));
    }
    ASSERT_TRUE(w.manager->init(nullptr));
    unsigned mask = 0;
    w.manager->getSpawnGroup(3)->setTeam(2);
    w.manager->updateStateMask(&mask);
    // Bit 3 stands for group 3, the only one that changed.
    EXPECT_EQ(mask, 8u);
    BitStream small(3);  // 24 bits: less than 4 + 21
    EXPECT_FALSE(w.manager->getNetUpdate(small, nullptr, mask, 0));
    // The update is refused as a whole, so the same mask can be used again with a larger stream,
    // as the next step does.
    EXPECT_EQ(small.getWritePos(), 0u);

    // A cut-off update is reported and leaves the client as it was.
    BitStream packet(8);
    ASSERT_TRUE(w.manager->getNetUpdate(packet, nullptr, mask, 0));
    BitStream in(8);
    // Only 16 of the 25 bits arrive: the mask and 12 of the group's 21. The client applies nothing
    // from an incomplete update, so the side stays at its starting value of -1.
    in.loadReceived(packet.getData(), 2);
    client->setNetUpdate(in, 0.0f, false, nullptr);
    const std::string out = w.world.takeChannel();
    EXPECT_NE(out.find("\nFORMAT_WARNING: read error"), std::string::npos) << out;
    EXPECT_EQ(client->getSpawnGroup(3)->getTeam(), -1);
    EXPECT_FALSE(in.hasError());

    // Beyond 32 groups: a warning when the level is loaded, and only the first 32 travel.
    for (int id = 4; id < 40; ++id) group(id, 1, {});
    ASSERT_TRUE(w.manager->init(nullptr));
    EXPECT_NE(w.world.takeChannel().find(
                  "\nFORMAT_WARNING: The level has 40 spawn groups; only the first 32 reach the clients"),
              std::string::npos);
    mask = 0;
    // All 40 change, but the mask has room for the first 32, and these fill it completely.
    for (int id = 0; id < 40; ++id) w.manager->getSpawnGroup(id)->setTeam(3);
    w.manager->updateStateMask(&mask);
    EXPECT_EQ(mask, 0xFFFFFFFFu);
    BitStream big(256);
    ASSERT_TRUE(w.manager->getNetUpdate(big, nullptr, mask, 0));
    // The mask has grown from 4 to 32 bits with the number of groups. The total of 32 + 672 = 704
    // bits takes 88 bytes of the 256.
    EXPECT_EQ(big.getWritePos(), 32u + 32u * 21u);
}

// ---- The commands -------------------------------------------------------------------------------------

TEST_F(SpawnGroups, ManagerCommands) {
    using korrin_test::runLine;
    // No group under the current id yet: the group commands are refused, `group` is not.
    w.manager->setGroup(50);
    w.manager->removeGroup(50);
    EXPECT_EQ(runLine("SpawnPointManager.groupTeam"), "Unknown object or method!");
    EXPECT_EQ(runLine("SpawnPointManager.listSpawnPoints"), "");
    // This makes group 3 and selects it, so the commands that follow have something to act on.
    runLine("SpawnPointManager.group 3");
    runLine("SpawnPointManager.groupTeam 2");
    EXPECT_EQ(runLine("SpawnPointManager.group"), "3");
    EXPECT_EQ(w.manager->getSpawnGroup(3)->getTeam(), 2);
    // The side had to be set before the lock. Afterwards groupTeam 1 is accepted as a command but
    // leaves the side at 2.
    runLine("SpawnPointManager.groupEnableToChangeTeam 0");
    runLine("SpawnPointManager.groupTeam 1");
    EXPECT_EQ(runLine("SpawnPointManager.groupTeam"), "2");
    EXPECT_EQ(runLine("SpawnPointManager.groupEnableToChangeTeam"), "0");

    const struct {
        const char* line;
        const char* answer;
    } lines[] = {
        {"SpawnPointManager.groupIcon flag_blue", ""},
        {"SpawnPointManager.groupIcon", "flag_blue"},
        {"SpawnPointManager.onlyForAI 1", ""},
        {"SpawnPointManager.onlyForAI", "1"},
        {"SpawnPointManager.onlyForHuman", "0"},
        {"SpawnPointManager.groupActive", "0"},  // no active point
        {"SpawnPointManager.showDummy", "Too few arguments, the min no of arguments is 1!"},
        {"SpawnPointManager.createLines", ""},
        {"SpawnPointManager.listObjectSpawners", ""},
    };
    // The lines run in order and build on each other: a command with an argument stores the value
    // that the same command prints without one.
    for (const auto& l : lines) EXPECT_EQ(runLine(l.line), l.answer) << l.line;
    EXPECT_EQ(w.manager->getSpawnGroup(3)->getIcon(), "flag_blue");
    // The place as it was set (an unreadable number is 0), until a server recomputes it.
    runLine("SpawnPointManager.groupPos 1.5/2/x");
    // The group has no points, so a server would answer with the empty average and hide the place
    // just set. As a client it returns the stored one.
    w.world.game.server = false;
    EXPECT_EQ(runLine("SpawnPointManager.groupPos"), "1.5/2/0");
    w.world.game.server = true;
    EXPECT_EQ(runLine("SpawnPointManager.groupPos"), "0/0/0");  // no points
    runLine("SpawnPointManager.groupActive 0");
    // The command already printed 0 for lack of an active point, so the stored flag has to be read
    // directly to see that it was switched off.
    EXPECT_FALSE(w.manager->getSpawnGroup(3)->getActiveFlag());

    QVSpawnPoint* point = w.place(w.spawnTemplate("sp_cmd", 3), Pos3(4, 0, 4));
    EXPECT_EQ(runLine("SpawnPointManager.listSpawnPoints"), "id" + std::to_string(point->getId()) + "\n");

    // Without the game's manager every command is refused.
    spawnPointManager = nullptr;
    EXPECT_EQ(runLine("SpawnPointManager.group"), "Unknown object or method!");
    EXPECT_EQ(runLine("SpawnPointManager.listSpawnPoints"), "Unknown object or method!");
    // The global is put back because the fixture set it up. The checks in between do not end the
    // test when they fail, so this line is reached.
    spawnPointManager = w.manager;
}

TEST_F(SpawnGroups, TemplateCommandsActOnlyOnSpawnPointTemplates) {
    using korrin_test::runLine;
    QVSpawnPointTemplate* t = w.spawnTemplate("sp_script", 4);
    // The ObjectTemplate commands carry no name of a template; they act on whichever one is
    // active.
    objectTemplateManager->setActiveObjectTemplate(t);
    const char* const lines[] = {
        "ObjectTemplate.setSpawnRotation 90/0/x",
        "ObjectTemplate.setSpawnPositionOffset 1/2/3",
        "ObjectTemplate.setSpawnPreventionDelay 2.5",
        "ObjectTemplate.setSpawnId 77",
        "ObjectTemplate.setGroup 6",
        "ObjectTemplate.setSpawnAsParaTroper 1",
        "ObjectTemplate.setAIEnterOnSpawn 1",
        "ObjectTemplate.setEnterOnSpawn 1",
    };
    for (const char* line : lines) EXPECT_EQ(runLine(line), "") << line;
    // An unreadable part of the rotation becomes 0, as with the group position.
    EXPECT_EQ(t->getSpawnRotation(), Vec3(90, 0, 0));
    EXPECT_EQ(t->getSpawnPositionOffset(), Pos3(1, 2, 3));
    EXPECT_EQ(t->getSpawnPreventionDelay(), 2.5f);
    EXPECT_TRUE(t->getSpawnAsParaTroper() && t->getAIEnterOnSpawn() && t->getEnterOnSpawn());
    EXPECT_EQ(runLine("ObjectTemplate.getSpawnId"), "77");
    EXPECT_EQ(runLine("ObjectTemplate.getGroup"), "6");
    // Here setting and reading are separate commands, so a set command without its argument is an
    // error and does not print the value.
    EXPECT_EQ(runLine("ObjectTemplate.setGroup"), "Too few arguments, the min no of arguments is 1!");

    // Another kind active: refused.
    objectTemplateManager->setActiveObjectTemplate(w.world.createTemplate("SimpleObject", "not_a_spawn_point"));
    EXPECT_EQ(runLine("ObjectTemplate.setGroup 9"), "Unknown object or method!");
    EXPECT_EQ(runLine("ObjectTemplate.getGroup"), "Unknown object or method!");
    // The refused command with 9 must not reach the template that was active before, so its group
    // is still 6.
    EXPECT_EQ(t->getGroup(), 6);
}

}  // namespace
