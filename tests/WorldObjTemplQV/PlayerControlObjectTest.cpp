// Vehicles as player-control objects: the template's settings and script form, the commands that
// set them, a vehicle's tree of positions with their ids, cameras and weapons, the team claims, the
// root's half-second checks (abandonment, playing area, submarine), the destroyed message, and the
// entry-point search.
#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "ObjectTreePath.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/WorldPhysics/PhysicsComponentBase.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/GameTemplates.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/ObjectSpawner.h"
#include "WorldObjTemplQV/PcoTreeWalks.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/QVfindEntryPoint.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::childAt;
using korrin_test::runLine;

namespace {

// The game as the objects see it: server or client, the damages given and the objects removed,
// the cameras handed to players and an optional combat area.
class RecordingHost final : public GameObjectHost {
public:
    struct Damage {
        IObject* target;
        float amount;
    };
    bool isServer() override { return server; }
    void giveDamage(IObject* target, float amount, const Pos3&) override { damages.push_back({target, amount}); }
    void destroyObject(IObject* object) override { destroyed.push_back(object); }
    void setCamera(IPlayer* player, ICameraObject* camera) override { cameras[player] = camera; }
    int getTeam(IPlayer*) override { return team; }
    bool getIsAlive(IPlayer*) override { return true; }
    bool getActiveCombatArea(float& x, float& z, float& width, float& depth) override {
        x = 0, z = 0, width = 100, depth = 100;
        return true;
    }
    int getMaterialToGiveDamage() override { return -5; }
    bool setPositionNetworkable(IObject*) override { return false; }
    // An object of the template placed and initialised, as the game server spawns one.
    IObject* spawnObject(const IObjectTemplate* t, const Pos3& at, const Vec3&) override {
        IObject* made = t->createObject();
        if (made == nullptr) return nullptr;
        made->setAbsolutePosition(at);
        made->init();
        return made;
    }

    bool server = true;
    int team = 2;
    std::vector<Damage> damages;
    std::vector<IObject*> destroyed;
    std::map<IPlayer*, ICameraObject*> cameras;
};

// A player whose vehicle is whatever it is given (refused while `refuse` is set).
class Rider final : public Player {
public:
    bool setVehicle(IObject* object, int inputId) override {
        if (refuse) return false;
        vehicle = object;
        input = inputId;
        return true;
    }
    IObject* getVehicle() override { return vehicle; }
    int getInputId() override { return input; }
    IObject* vehicle = nullptr;
    int input = -1;
    bool refuse = false;
};

// A physics node that reports a depth under water.
class DepthNode final : public PhysicsNodeBase<DepthNode> {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    float getUnderWater() const override { return depth; }
    float depth = 0.0f;
};

// The objects a search of the grid yields, in the order the test gives them.
class ListedGrid final : public ObjectManager {
public:
    void getObjectsFromGrid(const Pos3&, float, std::vector<IObject*>& out, ObjectPredicator* predicate) override {
        out.clear();
        for (IObject* o : listed)
            if (predicate == nullptr || predicate->predicate(o)) out.push_back(o);
    }
    std::vector<IObject*> listed;
};

// A line test that hits `wall` (when the filter takes it) on every line ending at a blocked point,
// and records the lines' end points.
class WalledGrid final : public ObjectManager {
public:
    bool intersectLine(IObject*& hit, Vec3&, Vec3&, int&, const Pos3& start, const Vec3& ray,
                       ObjectPredicator* predicate) override {
        const Pos3 end(start.x + ray.x, start.y + ray.y, start.z + ray.z);
        ends.push_back(end);
        hit = nullptr;
        for (const Pos3& b : blocked)
            if (std::fabs(b.x - end.x) + std::fabs(b.y - end.y) + std::fabs(b.z - end.z) < 1e-4f &&
                (predicate == nullptr || predicate->predicate(wall)))
                hit = wall;
        return hit != nullptr;
    }
    IObject* wall = nullptr;
    std::vector<Pos3> blocked, ends;
};

struct Vehicles : ::testing::Test {
    Vehicles() {
        static const bool registered = mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        (void)registered;
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        module->init();
        GameObjectHost::install(&host);
        world.takeChannel();
    }
    ~Vehicles() override {
        world.manager->deleteAllRegisteredObjects();
        GameObjectHost::install(nullptr);
        module->release();
    }
    PlayerControlObjectTemplate* pcoTemplate(const std::string& name) {
        return world.createTemplate<PlayerControlObjectTemplate>("PlayerControlObject", name);
    }
    // A root position made and initialised, as a level places it.
    PlayerControlObject* build(const PlayerControlObjectTemplate* t) {
        auto* root = dynamic_cast<PlayerControlObject*>(t->createObject());
        if (root != nullptr) root->init();
        return root;
    }
    static PlayerControlObject* positionOf(IObject* o) { return dynamic_cast<PlayerControlObject*>(o); }
    std::string channelText() { return korrin_test::takeChannelText(world.channel); }

    simple_world::SimpleWorld world;
    ObjTemplQVModule* module = nullptr;
    RecordingHost host;
};

// ---- The template ---------------------------------------------------------------------------------

TEST_F(Vehicles, AFreshTemplateWritesFourLinesAndWarnsOfItsTypeWithoutAWord) {
    EXPECT_EQ(runLine("ObjectTemplate.create PlayerControlObject p1"), "p1");
    auto* t =
        static_cast<PlayerControlObjectTemplate*>(const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("p1"))
                                                      ->queryImplementation(CID_PlayerControlObjectTemplate));
    ASSERT_NE(t, nullptr);
    channelText();
    const std::string script = simple_world::scriptText(t);
    const std::string tail =
        "ObjectTemplate.setSoldierExitLocation 0/0/0 0/0/0\nObjectTemplate.GUIIndex 0\n"
        "ObjectTemplate.setVehicleCategory VCLand\nObjectTemplate.disableSpawnPointsOnEnter 0\n";
    ASSERT_GE(script.size(), tail.size());
    EXPECT_EQ(script.substr(script.size() - tail.size()), tail);
    EXPECT_EQ(script.find("Pco"), std::string::npos);
    EXPECT_EQ(channelText(), "\nSTREAM_WARNING: Error: 20 is an unknown VehicleType");
    // The defaults the commands report.
    const std::pair<const char*, const char*> reported[] = {
        {"pcoId", "-1"},
        {"pcoFlags", "0"},
        {"crossHairIcon", "hk.tga"},
        {"dirBarXScale", "100"},
        {"dirBarYScaleBelow", "100"},
        {"dirBarYScaleMax", "0"},
        {"exitSpeedMod", "1"},
        {"damageForBeingOutSideWorld", "999999"},
        {"vehicleIconPos", "0/0"},
        {"nameTagOffset", "0/0/0"},
        {"disableSpawnPointsOnEnter", "0"},
        {"dontClearTeamOnExit", "0"},
    };
    for (const auto& [command, answer] : reported)
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + command), answer) << command;
    EXPECT_EQ(t->getVehicleType(), VTUnknown);
    EXPECT_EQ(t->getToolTipType(), TTUnknown);
    EXPECT_EQ(t->getMinimapIcon(), "Minimap/minimap_icon_common_16x16.tga");
    EXPECT_EQ(t->getMinimapIconSize(), 16);
    EXPECT_FLOAT_EQ(t->getRidingWithDistMod(), 1.0f);
}

TEST_F(Vehicles, SettingsWrittenBackReadBackToTheSameScript) {
    const char* lines[] = {
        "ObjectTemplate.create PlayerControlObject tank",
        "ObjectTemplate.pcoId 2",
        "ObjectTemplate.pcoFlags 1",
        "ObjectTemplate.pcoFlags 4",
        "ObjectTemplate.pcoFlags 0",
        "ObjectTemplate.addPcoPosId 3",
        "ObjectTemplate.addPcoPosId 3",
        "ObjectTemplate.artPos 1",
        "ObjectTemplate.sonarPos 1",
        "ObjectTemplate.setSoldierExitLocation 1.5/0/-2 90/0/0",
        "ObjectTemplate.setSoldierExitLocation 7/7/7",  // one vector: nothing
        "ObjectTemplate.GUIIndex 3",
        "ObjectTemplate.setVehicleCategory Sea",
        "ObjectTemplate.setVehicleCategory sea",  // unknown: kept, it would not read back
        "ObjectTemplate.setVehicleType VTApc",
        "ObjectTemplate.submarineData 1 2 3 4 5 30 7",
        "ObjectTemplate.submarineData 1 2 3 4 5 6",  // six values: nothing
        "ObjectTemplate.disableSpawnPointsOnEnter 1",
    };
    for (const char* line : lines) runLine(line);
    EXPECT_EQ(runLine("ObjectTemplate.pcoFlags"), "5");
    auto* t = static_cast<PlayerControlObjectTemplate*>(
        const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("tank"))
            ->queryImplementation(CID_PlayerControlObjectTemplate));
    const std::string script = simple_world::scriptText(t);
    const std::string tail =
        "ObjectTemplate.setPcoId 2\nObjectTemplate.addPcoPosId 3\nObjectTemplate.addPcoPosId 3\n"
        "ObjectTemplate.artPos 1\nObjectTemplate.sonarPos 1\n"
        "ObjectTemplate.setSoldierExitLocation 1.5/0/-2 90/0/0\nObjectTemplate.GUIIndex 3\n"
        "ObjectTemplate.setVehicleCategory VCSea\nObjectTemplate.setVehicleType VTApc\n"
        "rem *** <oxygenUsagerate> <oxygenFillrate> <oxygenDamageRate> <periscopeMinDepth> <periscopeMaxDepth> "
        "<maxDepth> <maxDepthDamageRate>\nObjectTemplate.submarineData 1 2 3 4 5 30 7\n"
        "ObjectTemplate.disableSpawnPointsOnEnter 1\n";
    ASSERT_GE(script.size(), tail.size());
    EXPECT_EQ(script.substr(script.size() - tail.size()), tail);
    // Read back under another name: the same text.
    std::string again = script;
    again.replace(again.find(" tank\n"), 6, " tank2\n");
    for (size_t start = 0; start < again.size();) {
        const size_t end = again.find('\n', start);
        const std::string line = again.substr(start, end - start);
        EXPECT_NE(runLine(line), "Unknown object or method!") << line;
        start = end + 1;
    }
    auto* copy = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("tank2"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(simple_world::scriptText(static_cast<PlayerControlObjectTemplate*>(
                  copy->queryImplementation(CID_PlayerControlObjectTemplate))),
              again);
    // Another maximum depth than -1 is written; -1 is not, whatever the other values.
    t->submarineData(1, 2, 3, 4, 5, -1, 7);
    EXPECT_EQ(simple_world::scriptText(t).find("submarineData"), std::string::npos);
    t->setDisableSpawnPointsOnEnter(0.5f);
    EXPECT_EQ(t->getDisableSpawnPointsOnEnter(), 1.0f);
}

// ---- The tree of positions ------------------------------------------------------------------------

// A tank: the root (id 1 from its template) with the cameras 3 and 1, two seats without ids, and a
// hull part holding a turret position (with its own camera and a gun) and a gun of the root's.
TEST_F(Vehicles, TheRootNumbersItsPositionsAndFillsTheirCamerasAndWeapons) {
    auto* cam3 = world.createTemplate<CameraTemplate>("Camera", "cam3");
    cam3->setCameraId(3);
    auto* cam1 = world.createTemplate<CameraTemplate>("Camera", "cam1");
    cam1->setCameraId(1);
    world.createTemplate<CameraTemplate>("Camera", "turretCam")->setCameraId(5);
    world.createTemplate<FireArmsTemplate>("FireArms", "gun");
    PlayerControlObjectTemplate* turret = pcoTemplate("turret");
    turret->addTemplate("turretCam");
    turret->addTemplate("gun");
    auto* hull = world.createTemplate<BundleTemplate>("Bundle", "hull");
    hull->addTemplate("turret");
    hull->addTemplate("gun");
    PlayerControlObjectTemplate* seat = pcoTemplate("seat");
    (void)seat;
    PlayerControlObjectTemplate* tank = pcoTemplate("tank");
    tank->setPcoId(1);
    tank->addTemplate("cam3");
    tank->addTemplate("seat");
    tank->addTemplate("hull");
    tank->addTemplate("seat");
    tank->addTemplate("cam1");
    PlayerControlObject* root = build(tank);
    ASSERT_NE(root, nullptr);
    PlayerControlObject* firstSeat = positionOf(childAt(root, {1}));
    PlayerControlObject* top = positionOf(childAt(root, {2, 0}));
    PlayerControlObject* secondSeat = positionOf(childAt(root, {3}));
    ASSERT_TRUE(firstSeat && top && secondSeat);
    // Breadth first from the root (1): the two seats, then the turret below the hull.
    EXPECT_EQ(root->getPcoId(), 1);
    EXPECT_EQ(firstSeat->getPcoId(), 0);
    EXPECT_EQ(secondSeat->getPcoId(), 2);
    EXPECT_EQ(top->getPcoId(), 3);
    top->setPcoId(5);
    EXPECT_EQ(top->getPcoId(), 3);
    EXPECT_EQ(root->getPcos().size(), 4u);
    EXPECT_EQ(root->getPcos()[3], static_cast<IPlayerControlObject*>(top));
    EXPECT_TRUE(firstSeat->getPcos().empty());
    // The root's cameras (found 3 then 1) in camera-id order; the turret's camera is its own.
    ASSERT_EQ(root->getCameras().size(), 2u);
    EXPECT_EQ(root->getCameras().front()->getCameraId(), 1);
    EXPECT_EQ(root->getCameras().back()->getCameraId(), 3);
    ASSERT_EQ(top->getCameras().size(), 1u);
    EXPECT_EQ(top->getCameras().front()->getCameraId(), 5);
    // The gun below the turret is the turret's; the one beside it in the hull is the root's.
    ASSERT_EQ(top->getNWeapons(), 1);
    EXPECT_EQ(top->getWeapon(0), childAt(root, {2, 0, 1}));
    ASSERT_EQ(root->getNWeapons(), 1);
    EXPECT_EQ(root->getWeapon(0), childAt(root, {2, 1}));
    channelText();
    EXPECT_EQ(root->getWeapon(-1), nullptr);
    EXPECT_EQ(root->getWeapon(1), nullptr);
    EXPECT_EQ(channelText(),
              "\nSTREAM_ERROR: getWeapon out of range, -1 size:1\nSTREAM_ERROR: getWeapon out of range, 1 size:1");
    // The cameras take the occupant's input; the turret's are not the root's.
    EXPECT_EQ(root->getPlayerInputObjects().size(), 2u);
    EXPECT_EQ(world.manager->getPcoMap().size(), 4u);
}

TEST_F(Vehicles, OneCameraIsHandedOverWhateverTheIndexAndAnIndexOutsideMoreHandsNone) {
    world.createTemplate<CameraTemplate>("Camera", "cam")->setCameraId(0);
    PlayerControlObjectTemplate* single = pcoTemplate("single");
    single->addTemplate("cam");
    PlayerControlObjectTemplate* triple = pcoTemplate("triple");
    for (int i = 0; i < 3; ++i) triple->addTemplate("cam");
    PlayerControlObject* one = build(single);
    PlayerControlObject* three = build(triple);
    Rider rider;
    one->enter(&rider);
    one->setCurrentCamera(3);
    EXPECT_EQ(host.cameras[&rider], one->getCameras().front());
    one->nextCamera();
    EXPECT_EQ(one->getActiveCamera(), one->getCameras().front());
    one->exit();
    Rider other;
    three->enter(&other);
    three->setCurrentCamera(2);
    EXPECT_EQ(host.cameras[&other], three->getCameras().back());
    three->nextCamera();  // wraps to 0
    EXPECT_EQ(three->getCurrentCamera(), 0);
    EXPECT_EQ(host.cameras[&other], three->getCameras().front());
    three->setCurrentCamera(7);
    EXPECT_EQ(host.cameras[&other], three->getCameras().front());
    EXPECT_EQ(three->getActiveCamera(), nullptr);
}

// ---- Team claims ------------------------------------------------------------------------------------

TEST_F(Vehicles, TeamClaimsClearTheTeamOnlyFromExactlyOne) {
    struct Step {
        char op;  // 's' setTeam, 'c' clearTeam
        int team;
        int expected;
    };
    struct Case {
        const char* name;
        bool keep;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"two claims, two releases", false, {{'s', 2, 2}, {'s', 2, 2}, {'c', 0, 2}, {'c', 0, 0}}},
        {"kept team", true, {{'s', 2, 2}, {'s', 2, 2}, {'c', 0, 2}, {'c', 0, 2}}},
        {"release without a claim", false, {{'c', 0, 0}, {'s', 3, 3}, {'c', 0, 3}, {'s', 1, 1}, {'c', 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerControlObjectTemplate* t = pcoTemplate(std::string("v") + c.name);
        t->setDontClearTeamOnExit(c.keep);
        PlayerControlObject* v = build(t);
        for (const Step& s : c.steps) {
            if (s.op == 's')
                v->setTeam(s.team);
            else
                v->clearTeam();
            EXPECT_EQ(v->getTeam(), s.expected);
        }
    }
}

TEST_F(Vehicles, EnteringClaimsTheRootForTheTeamAndLeavingReleasesIt) {
    PlayerControlObjectTemplate* turret = pcoTemplate("turret");
    (void)turret;
    PlayerControlObjectTemplate* jeep = pcoTemplate("jeep");
    jeep->addTemplate("turret");
    PlayerControlObject* root = build(jeep);
    PlayerControlObject* gunner = positionOf(root->getChild());
    SimpleObject* body = world.createObject(world.createTemplate("SimpleObject", "body"));
    Rider rider;
    rider.vehicle = body;
    rider.refuse = true;
    gunner->enter(&rider);
    EXPECT_FALSE(gunner->isOccupied());
    EXPECT_EQ(gunner->getOccupingPlayer(), nullptr);
    rider.refuse = false;
    gunner->enter(&rider);
    EXPECT_TRUE(gunner->isOccupied());
    EXPECT_EQ(gunner->getOccupingObject(), body);
    EXPECT_EQ(rider.vehicle, gunner);
    EXPECT_EQ(rider.input, gunner->getPcoId());
    EXPECT_EQ(root->getTeam(), 2);
    EXPECT_EQ(gunner->getTeam(), 0);
    EXPECT_EQ(gunner->exitPlayer(), body);
    EXPECT_EQ(root->getTeam(), 0);
    EXPECT_FALSE(gunner->isOccupied());
}

// A car at (10, 0, 0) whose exit lies 2 to its right and 1 up, the soldier turned by 90 degrees.
// A restricted exit probes the line to the exit raised by 0.5, then the mirrored place; the
// soldier is put at the place chosen, without the 0.5 (an alternative the probe made holds it).
TEST_F(Vehicles, ARestrictedExitProbesTheWayOutThenItsMirrorAndTheSoldierLeavesByTheFreeOne) {
    const struct {
        const char* what;
        bool restricted;
        Vec3 templateAlt;
        std::vector<Pos3> blocked;
        bool allowed;
        size_t probes;
        Vec3 alt;   // the position's alternative exit afterwards
        Pos3 left;  // where exit puts the soldier
    } cases[] = {
        {"unrestricted", false, Vec3(0, 0, 0), {Pos3(12, 1.5f, 0)}, true, 0, Vec3(0, 0, 0), Pos3(12, 1, 0)},
        {"free line", true, Vec3(0, 0, 0), {}, true, 1, Vec3(0, 0, 0), Pos3(12, 1, 0)},
        {"blocked, mirror free",
         true,
         Vec3(0, 0, 0),
         {Pos3(12, 1.5f, 0)},
         true,
         2,
         Vec3(-2, 1.5f, 0),
         Pos3(8, 1.5f, 0)},
        {"both blocked",
         true,
         Vec3(0, 0, 0),
         {Pos3(12, 1.5f, 0), Pos3(8, 1.5f, 0)},
         false,
         2,
         Vec3(-2, 1.5f, 0),
         Pos3(12, 1, 0)},
        {"the template's alternative",
         true,
         Vec3(0, 0, 5),
         {Pos3(12, 1.5f, 0)},
         true,
         2,
         Vec3(0, 0, 5),
         Pos3(10, 0, 5)},
    };
    SimpleObjectTemplate* wallTemplate = world.createTemplate("SimpleObject", "wall");
    SimpleObject* wall = world.createObject(wallTemplate);
    wall->updateFlags(0x200, 0);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerControlObjectTemplate* t = pcoTemplate("car" + std::to_string(n++));
        t->setSoldierExitLocation(Vec3(2, 1, 0), Vec3(90, 0, 0));
        t->setHasRestrictedExit(c.restricted);
        t->setAltSoldierExitPosition(c.templateAlt);
        PlayerControlObject* car = build(t);
        car->setAbsolutePosition(Pos3(10, 0, 0));
        WalledGrid grid;
        grid.wall = wall;
        grid.blocked = c.blocked;
        IObjectManager* real = objectManager;
        objectManager = &grid;
        const bool allowed = car->isAllowedToExit();
        objectManager = real;
        EXPECT_EQ(allowed, c.allowed);
        ASSERT_EQ(grid.ends.size(), c.probes);
        if (c.probes > 0) {
            EXPECT_FLOAT_EQ(grid.ends[0].y, 1.5f);
        }
        EXPECT_EQ(car->getAltSoldierExitPosition(), c.alt);
        EXPECT_EQ(channelText().find("Has no alt pos") != std::string::npos,
                  c.probes == 2 && c.templateAlt == Vec3(0, 0, 0));

        SimpleObject* body = world.createObject(world.createTemplate("SimpleObject", "body" + std::to_string(n)));
        Rider rider;
        rider.vehicle = body;
        car->enter(&rider);
        ASSERT_TRUE(car->isOccupied());
        EXPECT_TRUE(body->getFlags() & OFIsDisabled) << "hidden while it rides";
        car->exit();
        EXPECT_FALSE(car->isOccupied());
        EXPECT_FALSE(car->getUseAltExit()) << "exit clears the choice";
        EXPECT_FALSE(body->getFlags() & OFIsDisabled);
        EXPECT_EQ(rider.vehicle, body) << "the player controls his own body again";
        const Pos3& at = body->getAbsolutePosition();
        EXPECT_NEAR(at.x, c.left.x, 1e-5f);
        EXPECT_NEAR(at.y, c.left.y, 1e-5f);
        EXPECT_NEAR(at.z, c.left.z, 1e-5f);
        // Turned by 90 degrees: its forward axis points along x.
        const Mat4& m = body->getAbsoluteTransformation();
        EXPECT_NEAR(m(2, 0), 1.0f, 1e-5f);
        EXPECT_NEAR(m(2, 2), 0.0f, 1e-5f);
    }
    // A free position: exit places nothing and claims nothing back.
    PlayerControlObject* free = build(pcoTemplate("free"));
    free->exit();
    EXPECT_FALSE(free->isOccupied());
    EXPECT_EQ(free->getTeam(), 0);
}

// A submarine's crew may leave only where the exit point, raised by 0.5, is above the water: at
// (12, 1.5, 0) for a boat at the origin of the water's height (the exit 2 to the side, 1 up).
TEST_F(Vehicles, ASubmarinesCrewLeavesOnlyAboveTheWater) {
    struct Sea : standin::Terrain {
        float level = 0.0f;
        float getWaterLevel(float, float) const override { return level; }
    } sea;
    const struct {
        const char* what;
        bool submarine;
        float water;
        bool allowed;
    } cases[] = {
        {"surfaced", true, 1.0f, true},
        {"the water just under the exit", true, 1.49f, true},
        {"the water above the exit", true, 1.51f, false},
        {"no submarine", false, 3.0f, true},
    };
    vosk::zarn::geom::ITerrain* ground = vosk::zarn::geom::terrainBase;
    vosk::zarn::geom::terrainBase = &sea;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerControlObjectTemplate* t = pcoTemplate("sub" + std::to_string(n++));
        t->setSoldierExitLocation(Vec3(2, 1, 0), Vec3(0, 0, 0));
        t->setSubPos(c.submarine);
        PlayerControlObject* boat = build(t);
        boat->setAbsolutePosition(Pos3(10, 0, 0));
        sea.level = c.water;
        EXPECT_EQ(boat->isAllowedToExit(), c.allowed);
    }
    vosk::zarn::geom::terrainBase = ground;
}

// ---- The root's checks -----------------------------------------------------------------------------

TEST_F(Vehicles, AnAbandonedVehicleRunsDownItsTimeThenTakesDamage) {
    PlayerControlObjectTemplate* t = pcoTemplate("jeep");
    PlayerControlObject* v = build(t);
    v->setAbsolutePosition(Pos3(50, 0, 50));
    // Frames of 0.2 s: a check every third frame, with the sum as its step.
    v->setTimeToLiveUnused(0.9f);
    for (int frame = 1; frame <= 3; ++frame) {
        v->handleFrameUpdate(0.2f);
        EXPECT_FLOAT_EQ(v->getTimeToLiveUnused(), frame < 3 ? 0.9f : 0.3f) << frame;
    }
    // 0.3 s left: the next check leaves 0 without damage, the one after damages by its step.
    v->handleFrameUpdate(0.5f);
    EXPECT_EQ(v->getTimeToLiveUnused(), 0.0f);
    EXPECT_TRUE(host.damages.empty());
    v->handleFrameUpdate(0.5f);
    ASSERT_EQ(host.damages.size(), 1u);
    EXPECT_EQ(host.damages[0].target, static_cast<IObject*>(static_cast<Bundle*>(v)));
    EXPECT_FLOAT_EQ(host.damages[0].amount, 0.5f);
    // A client neither counts down nor damages.
    host.server = false;
    host.damages.clear();
    v->setTimeToLiveUnused(0.2f);
    v->handleFrameUpdate(0.5f);
    EXPECT_FLOAT_EQ(v->getTimeToLiveUnused(), 0.2f);
    EXPECT_TRUE(host.damages.empty());
}

// A jeep that a placed spawner made keeps its full time within the spawner's distance (the spawner
// found by the number the spawner hands it), runs it down beyond, keeps it while occupied, and at 0
// takes the spawner's damage when lost per second.
TEST_F(Vehicles, NearItsSpawnerOrOccupiedTheTimeStaysFull) {
    PlayerControlObjectTemplate* turret = pcoTemplate("turret");
    (void)turret;
    PlayerControlObjectTemplate* t = pcoTemplate("jeep");
    t->addTemplate("turret");
    for (const char* line : {"ObjectTemplate.create ObjectSpawner spawner", "ObjectTemplate.setObjectTemplate 1 jeep",
                             "ObjectTemplate.team 1", "ObjectTemplate.distance 10", "ObjectTemplate.timeToLive 5",
                             "ObjectTemplate.damageWhenLost 3"})
        runLine(line);
    const IObjectTemplate* spawnerTemplate = objectTemplateManager->getTemplate("spawner");
    ASSERT_NE(spawnerTemplate, nullptr);
    // Objects placed before the spawner: its object id is not its number.
    build(t);
    build(t);
    auto* spawner = dynamic_cast<ObjectSpawner*>(spawnerTemplate->createObject());
    ASSERT_NE(spawner, nullptr);
    spawner->setAbsolutePosition(Pos3(0, 0, 0));
    spawner->init();
    ASSERT_NE(spawner->getId(), unsigned(spawner->getObjectSpawnerId()));
    const int made = spawner->spawnObject();
    ASSERT_NE(made, -1);
    const auto& objects = world.manager->getAllRegisteredObjects();
    const auto entry = objects.find(unsigned(made));
    PlayerControlObject* v = positionOf(entry != objects.end() ? entry->second : nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getTimeToLiveUnused(), 5.0f);
    v->setAbsolutePosition(Pos3(10, 0, 0));  // exactly at the distance
    v->handleFrameUpdate(1);
    EXPECT_EQ(v->getTimeToLiveUnused(), 5.0f);
    v->setAbsolutePosition(Pos3(10.5f, 0, 0));
    v->handleFrameUpdate(1);
    EXPECT_EQ(v->getTimeToLiveUnused(), 4.0f);
    Rider rider;
    positionOf(v->getChild())->enter(&rider);
    v->handleFrameUpdate(1);
    EXPECT_EQ(v->getTimeToLiveUnused(), 5.0f);
    // Beyond the spawner and empty again: the spawner's damage when lost per second at 0.
    positionOf(v->getChild())->exit();
    v->setTimeToLiveUnused(0);
    v->handleFrameUpdate(2);
    ASSERT_EQ(host.damages.size(), 1u);
    EXPECT_FLOAT_EQ(host.damages[0].amount, 6.0f);
}

TEST_F(Vehicles, OutsideThePlayingAreaAVehicleTakesDamageTheEdgeIsInside) {
    struct Case {
        Pos3 at;
        float ttl;
        bool damaged;
    };
    const Case cases[] = {
        {Pos3(100, 0, 50), 10, false},  // on the edge
        {Pos3(0, 0, 0), 10, false},     {Pos3(100.5f, 0, 50), 10, true},
        {Pos3(50, 0, -0.5f), 10, true}, {Pos3(150, 0, 50), -1, false},  // the check is off
    };
    PlayerControlObjectTemplate* t = pcoTemplate("jeep");
    t->setDamageForBeingOutSideWorld(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        host.damages.clear();
        PlayerControlObject* v = build(t);
        v->setAbsolutePosition(c.at);
        v->setTimeToLiveUnused(c.ttl);
        v->handleFrameUpdate(0.5f);
        ASSERT_EQ(host.damages.size(), c.damaged ? 1u : 0u);
        if (c.damaged) {
            EXPECT_FLOAT_EQ(host.damages[0].amount, 2.0f);
        }
    }
}

TEST_F(Vehicles, ASubmarineUsesItsOxygenBelowPeriscopeDepthAndHurtsItsCrewWithout) {
    world.createTemplate("QVSoldier", "sailor");
    PlayerControlObjectTemplate* t = pcoTemplate("sub");
    t->submarineData(0.5f, 1.0f, 3.0f, 2.0f, 5.0f, 40.0f, 8.0f);
    t->addTemplate("sailor");
    PlayerControlObject* sub = build(t);
    DepthNode node;
    sub->setComponent(IID_IPhysicsNode, &node);
    EXPECT_EQ(sub->getSubmarineCurrentOxygenLevel(), 1.0f);
    node.depth = 5;  // at periscope depth: refills
    sub->handleFrameUpdate(0.5f);
    EXPECT_EQ(sub->getSubmarineCurrentOxygenLevel(), 1.0f);
    node.depth = 20;
    sub->handleFrameUpdate(1);
    EXPECT_EQ(sub->getSubmarineCurrentOxygenLevel(), 0.5f);
    sub->handleFrameUpdate(1);  // exactly 0: no damage yet
    EXPECT_EQ(sub->getSubmarineCurrentOxygenLevel(), 0.0f);
    EXPECT_TRUE(host.damages.empty());
    sub->handleFrameUpdate(1);  // below 0: the sailor
    ASSERT_EQ(host.damages.size(), 1u);
    EXPECT_EQ(host.damages[0].target, sub->getChild());
    EXPECT_FLOAT_EQ(host.damages[0].amount, 3.0f);
    node.depth = 41;  // deeper than the maximum: the hull too
    host.damages.clear();
    sub->handleFrameUpdate(1);
    ASSERT_EQ(host.damages.size(), 2u);
    EXPECT_FLOAT_EQ(host.damages[0].amount, 8.0f);
    EXPECT_FLOAT_EQ(sub->getSubmarineCurrentDepth(), 41.0f);
    // On a client the crew takes nothing.
    host.server = false;
    host.damages.clear();
    damageAllAttachedSoldiers(sub, 5);
    EXPECT_TRUE(host.damages.empty());
    sub->setComponent(IID_IPhysicsNode, nullptr);
    // Not a submarine: the level reads 1.
    EXPECT_EQ(build(pcoTemplate("boat"))->getSubmarineCurrentOxygenLevel(), 1.0f);
}

TEST_F(Vehicles, MessagesOfAnotherInputAreDroppedAndTheDestroyedOnePutsTheOccupantOut) {
    PlayerControlObject* v = build(pcoTemplate("jeep"));
    v->setPcoId(0);
    SimpleObject* body = world.createObject(world.createTemplate("SimpleObject", "body"));
    Rider rider;
    rider.vehicle = body;
    v->enter(&rider);
    rider.input = 4;
    v->handleMessage(20, &rider);
    EXPECT_FALSE(v->isOccupied());
    ASSERT_EQ(host.destroyed.size(), 1u);
    EXPECT_EQ(host.destroyed[0], body);
    EXPECT_EQ(rider.vehicle, body);
    // Material 99 destroys the vehicle on the server only.
    v->handleCollision(nullptr, Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 0), 0, 99);
    host.server = false;
    v->handleCollision(nullptr, Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 0), 0, 99);
    ASSERT_EQ(host.damages.size(), 1u);
    EXPECT_FLOAT_EQ(host.damages[0].amount, 1.0e10f);
}

// ---- Entry points ---------------------------------------------------------------------------------

struct EntryWorld : Vehicles {
    EntryWorld() {
        world.createTemplate<EntryPointTemplate>("EntryPoint", "door")->setEntryRadius(2);
        grid = new ListedGrid();
    }
    ~EntryWorld() override { delete grid; }
    // A vehicle of its own template (flags given), armoured, with a door at the position; its
    // door is listed for the grid.
    PlayerControlObject* vehicle(const Pos3& at, int team, unsigned flags = 0) {
        PlayerControlObjectTemplate* t = pcoTemplate("v" + std::to_string(++count));
        t->addTemplate("door");
        t->setHasArmor(true);
        t->setMaxHitPoints(100);
        t->setHitPoints(100);
        t->updateFlags(flags, 0);
        PlayerControlObject* v = build(t);
        v->setAbsolutePosition(at);
        v->setTeam(team);
        IObject* door = v->getChild();
        door->handleUpdate(0, 0);  // links the door to its position
        grid->listed.push_back(door);
        return v;
    }
    IPlayerControlObject* find(float radius, int team, bool useEntryRadius, IPlayerControlObject** occupied = nullptr) {
        IObjectManager* real = objectManager;
        objectManager = grid;
        IPlayerControlObject* found = QVfindEntryPoint(Pos3(0, 0, 0), radius, team, useEntryRadius, occupied, false);
        objectManager = real;
        return found;
    }
    ListedGrid* grid = nullptr;
    int count = 0;
};

TEST_F(EntryWorld, DistancesCutToTwoDecimalsAndTheLaterEqualOneWinsUnlessTheBestIsFlagged) {
    PlayerControlObject* a = vehicle(Pos3(1.234f, 0, 0), 0);
    PlayerControlObject* b = vehicle(Pos3(1.239f, 0, 0), 0);
    EXPECT_EQ(find(3, 1, false), b);
    grid->listed.clear();
    PlayerControlObject* flagged = vehicle(Pos3(1.234f, 0, 0), 0, 1);
    vehicle(Pos3(1.239f, 0, 0), 0);
    EXPECT_EQ(find(3, 1, false), flagged);
    (void)a;
}

TEST_F(EntryWorld, RadiusTeamArmourAndOccupiedPositions) {
    PlayerControlObject* near = vehicle(Pos3(0.3f, 0, 0), 0);
    // With the entry radius the search radius still bounds d by its square: 0.3 > 0.25.
    EXPECT_EQ(find(0.5f, 1, true), nullptr);
    EXPECT_EQ(find(0.6f, 1, true), near);
    // Exactly at the search radius: not taken.
    EXPECT_EQ(find(0.3f, 1, false), nullptr);
    grid->listed.clear();
    PlayerControlObject* theirs = vehicle(Pos3(1, 0, 0), 2);
    EXPECT_EQ(find(3, 1, false), nullptr);
    EXPECT_EQ(find(3, 2, false), theirs);
    // Occupied: reported whatever its team, never offered.
    Rider rider;
    rider.vehicle = world.createObject(world.createTemplate("SimpleObject", "body"));
    theirs->enter(&rider);
    IPlayerControlObject* occupied = nullptr;
    EXPECT_EQ(find(3, 1, false, &occupied), nullptr);
    EXPECT_EQ(occupied, theirs);
    // A destroyed armour: never offered.
    grid->listed.clear();
    PlayerControlObject* wreck = vehicle(Pos3(1, 0, 0), 0);
    EXPECT_EQ(find(3, 1, false), wreck);
    wreck->handleDamage(1000);
    EXPECT_EQ(find(3, 1, false), nullptr);
    // validateQVEntryPoint: the radius inclusive; a null object is an assertion.
    grid->listed.clear();
    PlayerControlObject* free = vehicle(Pos3(2, 0, 0), 0);
    EXPECT_EQ(validateQVEntryPoint(free->getChild(), Pos3(0, 0, 0), 2, false), free);
    EXPECT_EQ(validateQVEntryPoint(free->getChild(), Pos3(0, 0, 0), 1.9f, false), nullptr);
    EXPECT_EQ(validateQVEntryPoint(free->getChild(), Pos3(0, 0, 0), 0, true), free);  // the door's radius 2
    korrin_test::AssertCapture asserts;
    EXPECT_EQ(validateQVEntryPoint(nullptr, Pos3(0, 0, 0), 2, false), nullptr);
    ASSERT_EQ(asserts.get().size(), 1u);
    EXPECT_EQ(asserts.get()[0].expression, "object");
    EXPECT_EQ(asserts.get()[0].path, "WorldObjTemplQV/PlayerControlObjectUtils");
    EXPECT_EQ(asserts.get()[0].line, 91);
}

}  // namespace
