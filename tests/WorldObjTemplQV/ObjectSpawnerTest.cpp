// Object spawners in a world of their own: the template's commands and script form (read back to
// the same text), the delay from the player count, the frame update's slots, count-down, wrecks,
// use key and limit, the team and activity switches, holding, the spawn rotation, the placed
// spawner's commands and script lines. The game is a host that places objects of the template.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "GameModuleSetUp.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "TemplateScriptText.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/ObjectSpawner.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::runLine;

namespace {

// The game as a spawner sees it: it places objects of the template where it is told, keeps count
// of players and of what the spawners asked.
class SpawnHost final : public GameObjectHost {
public:
    bool isServer() override { return server; }
    void giveDamage(IObject*, float, const Pos3&) override {}
    void destroyObject(IObject* object) override {
        destroyed.push_back(object->getId());
        object->destroy();
    }
    void setCamera(IPlayer*, ICameraObject*) override {}
    int getTeam(IPlayer*) override { return 0; }
    bool getIsAlive(IPlayer*) override { return false; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }
    int getGameStatus() override { return status; }
    int getMaxNrOfPlayers() override { return maxPlayers; }
    IObject* spawnObject(const IObjectTemplate* t, const Pos3& at, const Vec3& rotation) override {
        ++spawnCalls;
        IObject* made = t->createObject();
        if (made == nullptr) return nullptr;
        made->setAbsolutePosition(at);
        made->init();
        rotations.push_back(rotation);
        return made;
    }
    void triggerObjectSpawner(unsigned id) override { triggered.push_back(id); }
    void addObjectSpawner(int id, IObjectSpawner* spawner) override {
        groups.push_back({id, spawner});
        lists[id].push_back(spawner);
    }
    std::list<IObjectSpawner*>* getObjectSpawners(int id) override {
        auto it = lists.find(id);
        return it != lists.end() ? &it->second : nullptr;
    }
    void removeObjectSpawner(IObjectSpawner*) override { ++removals; }
    bool getShowDummy() override { return showDummy; }
    std::string getOSDummyGeometry() override { return "vehicle_spawn"; }

    bool server = true;
    bool showDummy = false;
    int status = 1;
    int maxPlayers = 32;
    int spawnCalls = 0;
    int removals = 0;
    std::vector<unsigned> destroyed;
    std::vector<Vec3> rotations;
    std::vector<unsigned> triggered;
    std::vector<std::pair<int, IObjectSpawner*>> groups;
    std::map<int, std::list<IObjectSpawner*>> lists;
};

struct ObjectSpawners : ::testing::Test {
    ObjectSpawners() {
        EXPECT_TRUE(game.ok);
        GameObjectHost::install(&host);
        players = new PlayerManager();
        playerManager = players;
        jeep = world.createTemplate<SimpleObjectTemplate>("SimpleObject", "jeep");
        jeep->setHasArmor(true);
        world.createTemplate<SimpleObjectTemplate>("SimpleObject", "boat");
        world.takeChannel();
    }
    ~ObjectSpawners() override {
        objectTemplateManager->setActiveObjectTemplate(nullptr);
        world.manager->deleteAllRegisteredObjects();
        playerManager = nullptr;
        clearPlayers();
        players->release();
        GameObjectHost::install(nullptr);
    }
    void clearPlayers() {
        for (IPlayer* p : std::list<IPlayer*>(players->getPlayers())) {
            players->removePlayer(p);
            p->release();
        }
    }
    void addPlayers(int count) {
        for (int i = 0; i < count; ++i) {
            auto* p = new Player();
            p->setId(int(players->getNumberOfPlayers()) + 1);
            p->setName("p" + std::to_string(p->getId()));
            players->addPlayer(p);
        }
    }
    // A spawner template making jeeps for team 1 and boats for team 2, with the settings lines.
    ObjectSpawnerTemplate* spawnerTemplate(const std::string& name, const std::string& lines = "") {
        EXPECT_EQ(runLine("ObjectTemplate.create ObjectSpawner " + name), name);
        runLine("ObjectTemplate.setObjectTemplate 1 jeep");
        runLine("ObjectTemplate.setObjectTemplate 2 boat");
        runLine("ObjectTemplate.team 1");
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) EXPECT_EQ(runLine(line), "") << line;
        return static_cast<ObjectSpawnerTemplate*>(getActiveTemplate(CID_ObjectSpawnerTemplate));
    }
    ObjectSpawner* place(const ObjectSpawnerTemplate* t, const Pos3& at = Pos3(100, 0, 100)) {
        auto* spawner = world.createObject<ObjectSpawner>(t);
        spawner->setAbsolutePosition(at);
        spawner->init();
        return spawner;
    }
    static IObject* objectOf(int id) {
        if (id == -1) return nullptr;
        IObject* object = objectManager->getObjectFromGrid(unsigned(id));
        return object != nullptr ? object : objectManager->getObjectFromNoCollisionGrid(unsigned(id));
    }
    static void wreck(int id) { static_cast<SimpleObject*>(objectOf(id))->findArmor()->setHitPoints(0.0f); }

    simple_world::SimpleWorld world;
    korrin_test::GameModuleSetUp game;  // after the world, whose class manager it registers with
    SpawnHost host;
    PlayerManager* players = nullptr;
    SimpleObjectTemplate* jeep = nullptr;
};

TEST_F(ObjectSpawners, TheTemplateSavesWhatDiffersAndReadsBackToTheSameText) {
    EXPECT_EQ(runLine("ObjectTemplate.create ObjectSpawner fresh"), "fresh");
    const std::string base = korrin_test::templateScriptOf("fresh");
    EXPECT_EQ(base, "ObjectTemplate.create ObjectSpawner fresh\n");
    struct Step {
        const char* line;
        const char* answer;
    };
    const Step defaults[] = {
        {"ObjectTemplate.minSpawnDelay", "30"},
        {"ObjectTemplate.maxSpawnDelay", "60"},
        {"ObjectTemplate.timeToLive", "30"},
        {"ObjectTemplate.distance", "100"},
        {"ObjectTemplate.radius", "5"},
        {"ObjectTemplate.useButtonRadius", "0"},
        {"ObjectTemplate.nrOfObjectToSpawn", "-1"},
        {"ObjectTemplate.maxNrOfObjectSpawned", "1"},
        {"ObjectTemplate.damageWhenLost", "1"},
        {"ObjectTemplate.team", "0"},
        {"ObjectTemplate.spawnOffset", "0/0/0"},
        {"ObjectTemplate.objectTemplate", ""},
    };
    for (const Step& s : defaults) EXPECT_EQ(runLine(s.line), s.answer) << s.line;
    auto* fresh = static_cast<ObjectSpawnerTemplate*>(getActiveTemplate(CID_ObjectSpawnerTemplate));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->getActiveOnStart());
    for (uint32_t id : {CID_ObjectSpawnerTemplate, CID_SimpleObjectTemplate, CID_ObjectTemplate})
        EXPECT_EQ(fresh->queryImplementation(id), fresh) << id;
    EXPECT_EQ(fresh->queryImplementation(38044u), nullptr);

    EXPECT_EQ(runLine("ObjectTemplate.create ObjectSpawner full"), "full");
    const Step steps[] = {
        {"ObjectTemplate.setObjectTemplate 2 boat", ""},
        {"ObjectTemplate.setObjectTemplate 1 jeep", ""},
        {"ObjectTemplate.setObjectTemplate 1 other", ""},  // the first name of a team stays
        {"ObjectTemplate.setObjectTemplate 3 \"\"", ""},   // refused: its line would not read back
        {"ObjectTemplate.objectTemplate", "jeep\nboat\n"},
        {"ObjectTemplate.spawnDelay 20", ""},
        {"ObjectTemplate.minSpawnDelay", "20"},
        {"ObjectTemplate.maxSpawnDelay", "20"},
        {"ObjectTemplate.spawnOffset 0/2.5/0", ""},
        {"ObjectTemplate.damageWhenLost 5", ""},
        {"ObjectTemplate.nrOfObjectToSpawn 0", ""},
        {"ObjectTemplate.spawnDelayAtStart 1", ""},
        {"ObjectTemplate.timeToLive 12", ""},
        {"ObjectTemplate.distance 40", ""},
        {"ObjectTemplate.maxNrOfObjectSpawned 2", ""},
        {"ObjectTemplate.radius 7.5", ""},
        {"ObjectTemplate.useButtonRadius 9", ""},
        {"ObjectTemplate.team 2", ""},
        {"ObjectTemplate.holdObject 1", ""},
        {"ObjectTemplate.teamOnVehicle 1", ""},
        {"ObjectTemplate.effectOnSpawn spark", ""},
    };
    for (const Step& s : steps) EXPECT_EQ(runLine(s.line), s.answer) << s.line;
    const std::string saved = korrin_test::templateScriptOf("full");
    EXPECT_EQ(saved,
              "ObjectTemplate.create ObjectSpawner full\n"
              "ObjectTemplate.setObjectTemplate 1 jeep\nObjectTemplate.setObjectTemplate 2 boat\n"
              "ObjectTemplate.minSpawnDelay 20\nObjectTemplate.maxSpawnDelay 20\nObjectTemplate.spawnDelayAtStart 1\n"
              "ObjectTemplate.TimeToLive 12\nObjectTemplate.Distance 40\nObjectTemplate.damageWhenLost 5\n"
              "ObjectTemplate.nrOfObjectToSpawn 0\n"
              "ObjectTemplate.maxNrOfObjectSpawned 2\nObjectTemplate.radius 7.5\nObjectTemplate.useButtonRadius 9\n"
              "ObjectTemplate.spawnOffset 0/2.5/0\nObjectTemplate.team 2\nObjectTemplate.holdObject 1\n"
              "ObjectTemplate.teamOnVehicle 1\n");

    EXPECT_NE(
        world.takeChannel().find("\nSTREAM_WARNING: ObjectTemplate.setObjectTemplate: \"\" refused: an empty name"),
        std::string::npos);

    // Read back on its own: the same text, and the same damage when lost.
    objectTemplateManager->deleteAll();
    std::istringstream in(saved);
    for (std::string line; std::getline(in, line);) EXPECT_EQ(runLine(line).find("Unknown"), std::string::npos) << line;
    EXPECT_EQ(korrin_test::templateScriptOf("full"), saved);
    EXPECT_EQ(runLine("ObjectTemplate.damageWhenLost"), "5");
    EXPECT_EQ(world.takeChannel(), "");

    // A negative team is the key 2^32 plus it, after every other team, and reads back to it.
    runLine("ObjectTemplate.setObjectTemplate -1 last");
    EXPECT_EQ(runLine("ObjectTemplate.objectTemplate"), "jeep\nboat\nlast\n");
    const std::string withLast = korrin_test::templateScriptOf("full");
    EXPECT_NE(withLast.find("ObjectTemplate.setObjectTemplate 2 boat\nObjectTemplate.setObjectTemplate -1 last\n"),
              std::string::npos)
        << withLast;
    objectTemplateManager->deleteAll();
    std::istringstream again(withLast);
    for (std::string line; std::getline(again, line);) runLine(line);
    EXPECT_EQ(korrin_test::templateScriptOf("full"), withLast);

    // A name that could not read back is refused; a slot count beyond the maximum is refused with
    // a warning naming the command and the value, and the template keeps its count.
    runLine("ObjectTemplate.setObjectTemplate 3 a\"b");
    EXPECT_NE(world.takeChannel().find("refused"), std::string::npos);
    EXPECT_EQ(runLine("ObjectTemplate.objectTemplate"), "jeep\nboat\nlast\n");
    for (const char* tooMany : {"1025", "4294967295"}) {
        const std::string line = std::string("ObjectTemplate.maxNrOfObjectSpawned ") + tooMany;
        runLine(line);
        EXPECT_EQ(runLine("ObjectTemplate.maxNrOfObjectSpawned"), "2") << tooMany;
        const std::string warning = world.takeChannel();
        EXPECT_NE(warning.find(line), std::string::npos) << warning;
    }
    runLine("ObjectTemplate.maxNrOfObjectSpawned 1024");
    EXPECT_EQ(runLine("ObjectTemplate.maxNrOfObjectSpawned"), "1024");
    EXPECT_EQ(world.takeChannel(), "");
}

TEST_F(ObjectSpawners, TheDelayShrinksAsTheServerFills) {
    const ObjectSpawnerTemplate* t = spawnerTemplate("delays");
    ObjectSpawner* spawner = place(t);
    struct Case {
        int players;
        float delay;
    };
    for (const Case& c : {Case{16, 45.0f}, Case{0, 60.0f}, Case{32, 30.0f}}) {
        clearPlayers();
        addPlayers(c.players);
        spawner->calcSpawnDelay();
        EXPECT_FLOAT_EQ(spawner->getSpawnTimer(), c.delay) << c.players;
    }
}

TEST_F(ObjectSpawners, ASpawnerMakesItsTeamsObjectAndWaitsWhileTheLastStandsWithinTheRadius) {
    addPlayers(16);
    const ObjectSpawnerTemplate* t = spawnerTemplate("one");
    ObjectSpawner* spawner = place(t);
    EXPECT_EQ(spawner->getSpawnTimer(), -1.0f);
    EXPECT_NE(spawner->getFlags() & OFHasFrameUpdate, 0u);
    EXPECT_EQ(spawner->getFlags() & OFIsVisible, 0u);
    spawner->handleFrameUpdate(0.0f);
    const int first = spawner->getLastSpawned();
    ASSERT_NE(objectOf(first), nullptr);
    EXPECT_EQ(objectOf(first)->getTemplate(), jeep);
    EXPECT_EQ(spawner->getSlots(), std::vector<int>{first});
    EXPECT_FLOAT_EQ(spawner->getSpawnTimer(), 45.0f);
    // The object stays in its slot; a free slot is needed for the delay to run at all, also once the
    // object is driven far from the spawner: with one slot the next comes only once it is gone.
    spawner->handleFrameUpdate(10.0f);
    EXPECT_FLOAT_EQ(spawner->getSpawnTimer(), 45.0f);
    objectOf(first)->setAbsolutePosition(Pos3(150, 0, 100));
    spawner->handleFrameUpdate(100.0f);
    EXPECT_FLOAT_EQ(spawner->getSpawnTimer(), 45.0f);
    EXPECT_EQ(host.spawnCalls, 1);

    // Gone: the slot is free from the next frame, and the timer runs while the last is away.
    objectOf(first)->setAbsolutePosition(Pos3(105, 0, 100));  // exactly the radius
    objectOf(first)->destroy();
    world.manager->destroyObjects();
    spawner->handleFrameUpdate(1.0f);
    EXPECT_EQ(spawner->getSlots(), std::vector<int>{-1});
    EXPECT_FLOAT_EQ(spawner->getSpawnTimer(), 45.0f);
    spawner->handleFrameUpdate(1.0f);
    EXPECT_EQ(spawner->getLastSpawned(), -1);
    EXPECT_FLOAT_EQ(spawner->getSpawnTimer(), 44.0f);
    EXPECT_EQ(host.spawnCalls, 1);
}

TEST_F(ObjectSpawners, TheCountDownStandsAtTheRadiusAndTheWreckCloseByIsRemoved) {
    struct Case {
        float away;
        bool wrecked;
        float timerAfter;  // after one second with a free slot
        bool removed;      // at the next spawn
    };
    const Case cases[] = {
        {5.0f, false, 30.0f, false},    // intact exactly at the radius: stands still
        {5.001f, false, 29.0f, false},  // farther: runs
        {5.0f, true, 29.0f, false},     // a wreck runs it; one at the radius stays
        {4.9f, true, 29.0f, true},      // one closer is removed
    };
    int index = 0;
    for (const Case& c : cases) {
        const ObjectSpawnerTemplate* t = spawnerTemplate(
            "r" + std::to_string(index++), "ObjectTemplate.maxNrOfObjectSpawned 2\nObjectTemplate.spawnDelay 30");
        ObjectSpawner* spawner = place(t);
        spawner->handleFrameUpdate(0.0f);  // slot 0
        const int last = spawner->getLastSpawned();
        objectOf(last)->setAbsolutePosition(Pos3(100.0f + c.away, 0, 100));
        if (c.wrecked) wreck(last);
        spawner->handleFrameUpdate(1.0f);  // slot 0 is found wrecked only for a wreck; slot 1 counts down
        EXPECT_FLOAT_EQ(spawner->getSpawnTimer(), c.timerAfter) << c.away << c.wrecked;
        host.destroyed.clear();
        spawner->handleFrameUpdate(40.0f);
        spawner->handleFrameUpdate(0.0f);
        EXPECT_EQ(!host.destroyed.empty() && host.destroyed[0] == unsigned(last), c.removed) << c.away << c.wrecked;
        if (c.away > 5.0f || c.wrecked) {
            EXPECT_NE(spawner->getLastSpawned(), last);
        }
    }
}

TEST_F(ObjectSpawners, SlotsInIndexOrderAndTheLimitHoldsUntilReset) {
    const ObjectSpawnerTemplate* t = spawnerTemplate(
        "two", "ObjectTemplate.maxNrOfObjectSpawned 3\nObjectTemplate.nrOfObjectToSpawn 2\nObjectTemplate.radius 0");
    ObjectSpawner* spawner = place(t);
    spawner->handleFrameUpdate(0.0f);
    const int a = spawner->getSlots()[0];
    EXPECT_EQ(spawner->getSlots(), (std::vector<int>{a, -1, -1}));
    objectOf(a)->setAbsolutePosition(Pos3(0, 0, 0));
    spawner->handleFrameUpdate(100.0f);  // slot 1 counts the timer out
    spawner->handleFrameUpdate(0.0f);    // and spawns
    const int b = spawner->getSlots()[1];
    EXPECT_NE(b, -1);
    EXPECT_EQ(spawner->getSlots()[2], -1);
    EXPECT_EQ(spawner->getObjectsLeftToSpawn(), 0);
    objectOf(b)->setAbsolutePosition(Pos3(0, 0, 0));
    for (int i = 0; i < 5; ++i) spawner->handleFrameUpdate(100.0f);
    EXPECT_EQ(spawner->getSlots()[2], -1);
    EXPECT_EQ(host.spawnCalls, 2);
    spawner->reset();
    EXPECT_EQ(spawner->getSlots(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(spawner->getSpawnTimer(), -1.0f);
    spawner->handleFrameUpdate(0.0f);
    EXPECT_EQ(host.spawnCalls, 3);

    // nrOfObjectToSpawn 0: never.
    ObjectSpawner* none = place(spawnerTemplate("none", "ObjectTemplate.nrOfObjectToSpawn 0"));
    for (int i = 0; i < 3; ++i) none->handleFrameUpdate(100.0f);
    EXPECT_EQ(none->getLastSpawned(), -1);
    EXPECT_EQ(host.spawnCalls, 3);
}

TEST_F(ObjectSpawners, TheUseKeyCountsOnlyWhenTheSpawnIsDue) {
    ObjectSpawner* spawner =
        place(spawnerTemplate("key", "ObjectTemplate.useButtonRadius 4\nObjectTemplate.spawnDelayAtStart 1"));
    EXPECT_FLOAT_EQ(spawner->getSpawnTimer(), 60.0f);
    spawner->setButtonPressed();
    spawner->handleFrameUpdate(59.0f);  // during the count-down: lost
    EXPECT_FALSE(spawner->getButtonPressed());
    spawner->handleFrameUpdate(2.0f);
    spawner->handleFrameUpdate(0.0f);  // due, but no key
    EXPECT_EQ(host.spawnCalls, 0);
    spawner->setActive(false);
    spawner->setButtonPressed();
    spawner->handleFrameUpdate(0.0f);  // inactive: kept
    EXPECT_TRUE(spawner->getButtonPressed());
    spawner->setActive(true);  // the timer ran out to exactly -1: it stays
    EXPECT_EQ(spawner->getSpawnTimer(), -1.0f);
    spawner->handleFrameUpdate(0.0f);  // the kept press spawns
    EXPECT_EQ(host.spawnCalls, 1);
    EXPECT_EQ(host.triggered, std::vector<unsigned>{spawner->getObjectSpawnerId()});
}

TEST_F(ObjectSpawners, TeamAndActivitySwitches) {
    ObjectSpawner* spawner = place(spawnerTemplate("teams", "ObjectTemplate.spawnDelayAtStart 1"));
    // setActive(true) on -1 keeps -1; any other value is recomputed.
    ObjectSpawner* atOnce = place(spawnerTemplate("atOnce"));
    atOnce->setActive(true);
    EXPECT_EQ(atOnce->getSpawnTimer(), -1.0f);
    spawner->handleFrameUpdate(20.0f);
    spawner->setActive(true);
    EXPECT_FLOAT_EQ(spawner->getSpawnTimer(), 60.0f);

    // While playing only the team changes.
    host.status = 1;
    spawner->setTeam(2);
    EXPECT_EQ(spawner->getTeam(), 2);
    EXPECT_EQ(spawner->getTeamOnStart(), 1);
    EXPECT_FLOAT_EQ(spawner->getSpawnTimer(), 60.0f);
    // In the pre-game the next spawn is at once and the team is the team on start.
    host.status = 3;
    spawner->setTeam(2);
    EXPECT_EQ(spawner->getTeamOnStart(), 2);
    EXPECT_EQ(spawner->getSpawnTimer(), -1.0f);
    spawner->handleFrameUpdate(0.0f);
    EXPECT_EQ(objectOf(spawner->getLastSpawned())->getTemplate()->getName(), "boat");

    // A team without a template tries in every frame; a team with one then spawns at once.
    ObjectSpawner* lost = place(spawnerTemplate("lost"));
    lost->setTeam(7);
    const int before = host.spawnCalls;
    for (int i = 0; i < 3; ++i) lost->handleFrameUpdate(1.0f);
    EXPECT_EQ(lost->getLastSpawned(), -1);
    EXPECT_EQ(lost->getSpawnTimer(), -1.0f);
    EXPECT_EQ(host.spawnCalls, before);
    host.status = 1;
    lost->setTeam(1);
    lost->handleFrameUpdate(1.0f);
    EXPECT_NE(lost->getLastSpawned(), -1);

    // A point of the spawner's group taken by team 1 gives it team 1 and makes it active; lost
    // again, the point's team 0 and inactive.
    ObjectSpawner* grouped = place(spawnerTemplate("grouped"));
    grouped->setOSId(4);
    grouped->setTeam(2);
    grouped->setActive(false);
    EXPECT_EQ(runLine("ObjectTemplate.create ControlPoint flagPoint"), "flagPoint");
    runLine("ObjectTemplate.objectSpawnerId 4");
    auto* pointTemplate = static_cast<ControlPointTemplate*>(getActiveTemplate(CID_ControlPointTemplate));
    ControlPoint* point = world.createObject<ControlPoint>(pointTemplate);
    point->init();
    point->setTeam(1);
    point->CPEnable();
    EXPECT_EQ(grouped->getTeam(), 1);
    EXPECT_TRUE(grouped->getActive());
    point->setTeam(0);
    point->CPDisable();
    EXPECT_EQ(grouped->getTeam(), 0);
    EXPECT_FALSE(grouped->getActive());
}

TEST_F(ObjectSpawners, AHeldObjectWithoutAnEngineIsLetGoAtOnce) {
    auto* vehicle = world.createTemplate<SimpleObjectTemplate>("SimpleObject", "car");
    (void)vehicle;
    ObjectSpawner* spawner = place(spawnerTemplate("hold", "ObjectTemplate.holdObject 1"));
    EXPECT_TRUE(spawner->getHoldObject());
    spawner->handleFrameUpdate(0.0f);
    EXPECT_NE(spawner->getLastSpawned(), -1);
    EXPECT_FALSE(spawner->getHoldObject());
    EXPECT_EQ(spawner->getHoldObjectId(), uint32_t(-1));
    spawner->reset();
    EXPECT_TRUE(spawner->getHoldObject());
    EXPECT_EQ(spawner->getLastSpawned(), -1);
}

TEST_F(ObjectSpawners, TheSpawnRotationFollowsTheSpawnersAxes) {
    struct Case {
        float right[3], up[3], forward[3];
        float a, b, c;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 0, 0},                          // identity
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, 90, 0, 0},                        // turned a quarter to the right
        {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, -90, 0, 0},                       // a quarter to the left
        {{1, 0, 0}, {0, 0.866025f, 0.5f}, {0, -0.5f, 0.866025f}, 0, 30, 0},  // pitched down
        // Forward straight up or down: the heading comes from the up axis, half a turn more
        // upwards; the right axis meets the zero vector.
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0, -90, 90},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 0, 90, 90},
    };
    for (const Case& c : cases) {
        Mat4 m = Mat4::getIdentity();
        for (int i = 0; i < 3; ++i) {
            m[i] = c.right[i];
            m[4 + i] = c.up[i];
            m[8 + i] = c.forward[i];
        }
        const Vec3 r = ObjectSpawner::spawnRotation(m);
        EXPECT_NEAR(r.x, c.a, 1e-3) << c.a << " " << c.b;
        EXPECT_NEAR(r.y, c.b, 1e-3) << c.a << " " << c.b;
        EXPECT_NEAR(r.z, c.c, 1e-3) << c.a << " " << c.b;
    }
}

TEST_F(ObjectSpawners, ThePlacedSpawnersCommandsAndScriptLines) {
    ObjectSpawner* spawner = place(spawnerTemplate("placed"));
    objectManager->setActiveObject(spawner);
    struct Step {
        const char* line;
        const char* answer;
    };
    const Step steps[] = {
        {"Object.getOSId", "-1"},
        {"Object.setOSId 0", ""},
        {"Object.getOSId", "0"},
        {"Object.setOSId 3", ""},
        {"Object.getOSId", "3"},
        {"Object.team 2", ""},
        {"Object.setTeam 3", ""},
        {"Object.team", "2"},
        {"Object.spawnOffset 1/2/3", ""},
        {"Object.spawnOffset", "1/2/3"},
        {"ObjectTemplate.spawnOffset", "0/0/0"},
        {"Object.setActive 0", ""},
    };
    for (const Step& s : steps) EXPECT_EQ(runLine(s.line), s.answer) << s.line;
    EXPECT_EQ(host.groups.size(), 1u);  // id 0 is not listed
    EXPECT_EQ(spawner->getTeam(), 3);
    EXPECT_FALSE(spawner->getActive());
    const std::string text = simple_world::scriptText(spawner);
    const std::string tail = "Object.setOSId 3\nObject.setTeam 2\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    spawner->setTeam(0);
    EXPECT_EQ(simple_world::scriptText(spawner).find("Object.setTeam"), std::string::npos);
    ObjectSpawner* bare = place(spawnerTemplate("bare"));
    bare->setTeamOnStart(0);
    const std::string bareText = simple_world::scriptText(bare);
    EXPECT_EQ(bareText.find("Object.set"), std::string::npos) << bareText;
    // A negative team is written as the signed number the command reads back.
    objectManager->setActiveObject(bare);
    runLine("Object.team -1");
    const std::string negative = simple_world::scriptText(bare);
    EXPECT_NE(negative.find("Object.setTeam -1\n"), std::string::npos) << negative;

    // The commands answer a spawner only.
    SimpleObject* other = world.createObject(jeep);
    objectManager->setActiveObject(other);
    EXPECT_EQ(runLine("Object.getOSId"), "Unknown object or method!");
    objectManager->setActiveObject(nullptr);
    spawner->destroy();
    EXPECT_EQ(host.removals, 1);
}

TEST_F(ObjectSpawners, WithTheDummiesShownASpawnerSaysSoAndStaysVisible) {
    host.showDummy = true;
    ObjectSpawner* spawner = place(spawnerTemplate("shown"));
    EXPECT_NE(world.takeChannel().find("\nSTREAM_DEBUG: getShowDummy va true"), std::string::npos);
    EXPECT_NE(spawner->getFlags() & OFIsVisible, 0u);
}

TEST_F(ObjectSpawners, OnAClientASpawnerHasNoSlotsAndNeverSpawns) {
    host.server = false;
    ObjectSpawner* spawner = place(spawnerTemplate("client"));
    EXPECT_TRUE(spawner->getSlots().empty());
    spawner->handleFrameUpdate(0.0f);
    EXPECT_EQ(host.spawnCalls, 0);
}

}  // namespace
