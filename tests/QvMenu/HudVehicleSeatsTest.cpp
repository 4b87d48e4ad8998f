// The vehicle HUD: seats beyond what the page holds, weapon runs on two bars, the submarine's angles,
// oxygen and depth display, the spawn menu on the map, and stepping through the scout cameras (the
// fixture: HudFixture.h).
#include <gtest/gtest.h>

#include "HudFixture.h"

namespace hud_pages::vehicle_hud {

using vosk::zarn::world::FireArms;
using vosk::zarn::world::FireArmsTemplate;

using vosk::zarn::world::IPlayer;
using vosk::zarn::world::PlayerControlObject;
using vosk::zarn::world::PlayerControlObjectTemplate;

using korrin_test::TeamPlayer;

// The start-up object with its menu controller.
class MenuHost final : public korrin_test::ServerHost {
public:
    vosk::qv::QvMenu* getMenu() const override { return menu; }
    vosk::qv::QvMenu* menu = nullptr;
};

// A position whose rider the test chooses.
class Seat final : public PlayerControlObject {
public:
    using PlayerControlObject::PlayerControlObject;
    IPlayer* getOccupingPlayer() const override { return rider; }
    bool isOccupied() const override { return occupied; }
    IPlayer* rider = nullptr;
    bool occupied = false;
};

// A vehicle of seats (position ids 0 up) whose dots and riders a row describes, its players on
// teams 1 and 2 and, unless told otherwise, the first of them the local human player.
class VehicleSeats : public Hud {
protected:
    enum Rider { Free, Local, Mate, Enemy, Nobody, NoTemplate };
    struct SeatRow {
        Rider rider;
        float x, y;
    };
    void SetUp() override {
        Hud::SetUp();
        make();
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        const struct {
            const char* name;
            int team;
        } who[] = {{"Ann", 1}, {"Bo", 1}, {"Cy", 2}};
        for (const auto& w : who) {
            auto* p = new TeamPlayer();
            p->setName(w.name);
            p->setTeam(w.team);
            players->addPlayer(p);
            people.push_back(p);
        }
        players->setLocalHumanPlayer(people[0]);
        vehicle = hud->getVehicle();
    }
    void TearDown() override {
        for (Seat* s : seats) s->release();
        vosk::zarn::world::playerManager = nullptr;
        for (TeamPlayer* p : people) {
            players->removePlayer(p);
            p->release();
        }
        players->release();
        Hud::TearDown();
    }
    // The root is the first seat.
    Seat* build(const std::vector<SeatRow>& rows) {
        for (const SeatRow& row : rows) {
            PlayerControlObjectTemplate* t = nullptr;
            if (row.rider != NoTemplate) {
                t = &templates.emplace_back();
                t->setVehicleIconPos({row.x, row.y});
            }
            Seat* seat = seats.emplace_back(new Seat(t));
            seat->occupied = row.rider != Free && row.rider != NoTemplate;
            seat->rider = row.rider == Local   ? people[0]
                          : row.rider == Mate  ? people[1]
                          : row.rider == Enemy ? people[2]
                                               : nullptr;
        }
        for (size_t i = 0; i < seats.size(); ++i) seats[0]->getPcos()[int(i)] = seats[i];
        return seats[0];
    }
    std::vector<int> states(int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(vehicle->getOccupiedData()->getState(i));
        return out;
    }

    std::list<PlayerControlObjectTemplate> templates;
    std::vector<Seat*> seats;
    std::vector<TeamPlayer*> people;
    vosk::zarn::world::PlayerManager* players = nullptr;
    vosk::qv::menu::Vehicle* vehicle = nullptr;
    korrin_test::ObjectMemory memory;
};

// States 1 local, 2 free, 3 teammate, 4 other team; a dot at (0, 0) after truncation and an
// occupant without a player or without a local player show 0; a seat without a template keeps its
// state and ends the pass. Riders' texts name the seat from 1; two named seats show the riders.
TEST_F(VehicleSeats, StatesPositionsAndTexts) {
    const struct {
        const char* what;
        std::vector<SeatRow> rows;
        bool local;
        std::vector<int> states;
        std::vector<std::string> texts;
        bool riders;
    } cases[] = {
        {"every kind",
         {{Local, 10, 20}, {Free, 11, 21}, {Mate, 12, 22}, {Enemy, 13.9f, 23.9f}, {Nobody, 14, 24}},
         true,
         {1, 2, 3, 4, 0, 0},
         {"(1) Ann", "", "(3) Bo", "(4) Cy", ""},
         true},
        {"dot at (0.4, 0.7)", {{Local, 0.4f, 0.7f}, {Free, 0, 0}}, true, {0, 0}, {"(1) Ann", ""}, false},
        {"one named seat", {{Mate, 5, 5}, {Free, 6, 6}}, true, {3, 2}, {"(1) Bo", ""}, false},
        {"no local player", {{Free, 5, 5}, {Enemy, 6, 6}}, false, {2, 0}, {"", "(2) Cy"}, false},
        {"no template ends it", {{Free, 5, 5}, {NoTemplate, 0, 0}, {Free, 7, 7}}, true, {2, 2, 0}, {"", "", ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Seat* s : seats) s->release();
        seats.clear();
        templates.clear();
        vehicle->disable();
        players->setLocalHumanPlayer(c.local ? people[0] : nullptr);
        Seat* root = build(c.rows);
        vehicle->enterVehicle(root, true);
        EXPECT_EQ(states(int(c.states.size())), c.states);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(vehicle->getSeatText(int(i)), c.texts[i]) << i;
            const std::string path = "Vehicle/VehiclePlayers/VehiclePlayersText" + std::to_string(i + 1);
            EXPECT_EQ(text(path.c_str()), c.texts[i]) << i;
        }
        EXPECT_EQ(vehicle->getShowVehiclePlayers(), c.riders);
    }
    // The truncated dot reaches the menu data; a later pass with one rider keeps the riders shown.
    EXPECT_EQ(value("Vehicle/VehiclePos/VehiclePosX1"), 5.0f);
    EXPECT_EQ(value("Vehicle/VehiclePos/VehiclePosY1"), 5.0f);
    EXPECT_EQ(vehicle->getSeatX(3), 13);
    EXPECT_EQ(vehicle->getSeatY(3), 23);
}

// Twelve seats: texts for the first seven, states and dots for the first ten, nothing beyond.
TEST_F(VehicleSeats, MoreSeatsThanThePageHolds) {
    std::vector<SeatRow> rows;
    for (int i = 0; i < 12; ++i) rows.push_back({i % 2 == 0 ? Enemy : Mate, float(i + 1), 1});
    Seat* root = build(rows);
    vehicle->exitVehicle(root, false);
    EXPECT_EQ(vehicle->getSeatText(6), "(7) Cy");
    EXPECT_EQ(states(12), (std::vector<int>{4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 0, 0}));
    EXPECT_EQ(vehicle->getSeatX(9), 10);
    EXPECT_TRUE(vehicle->getShowVehiclePlayers());
}

// Leaving the vehicle HUD in the page's order of effects; entering starts the displays at 0.
TEST_F(VehicleSeats, EnableAndDisable) {
    // The controller makes its own HUD manager; the page under test stays the global one.
    vosk::qv::QvMenu menu;
    vosk::qv::menu::hudManager = hud.get();
    MenuHost host;
    host.menu = &menu;
    vosk::qv::gameServerHost = &host;
    auto* bar = vehicle->getDirectionBar();
    bar->show();
    menu.getMapNode()->setSonarAngle(1.5f);
    menu.setTimer(u"t", 5);
    menu.setCameraTimer(u"c", 7);
    hud->getCrossHair()->setScopeIndex(2);
    vehicle->getReloadBar()->setReloadTime(0.5f);
    vehicle->disable();
    EXPECT_FALSE(vehicle->getShowVehicleIcon());
    EXPECT_TRUE(vehicle->getVehicleAmmo()->getRedrawPrimaryAmmo());
    EXPECT_EQ(hud->getCrossHair()->getScopeIndex(), 0);
    EXPECT_EQ(vehicle->getReloadBar()->getReloadTime(), 0.0f);
    EXPECT_EQ(value("Weapon/ShowWeaponIcon"), 1.0f);
    EXPECT_EQ(menu.getCountdown(vosk::qv::QvMenu::CTimer).value, 0);
    EXPECT_EQ(menu.getCountdown(vosk::qv::QvMenu::CCamera).value, 0);
    EXPECT_FALSE(bar->getShowDirectionBar());
    EXPECT_EQ(bar->getOldDirectioBarX(), 999.0f);
    EXPECT_EQ(bar->getOldDirectioBarY(), 999.0f);
    EXPECT_EQ(menu.getMapNode()->getSonarAngle(), 0.0f);

    hud->getCrossHair()->setScopeIndex(1);
    hud->setShowRecover(2);
    vehicle->enable();
    EXPECT_TRUE(vehicle->getShowVehicleIcon());
    EXPECT_EQ(hud->getCrossHair()->getScopeIndex(), 0);
    EXPECT_EQ(value("Recover/ShowRecover"), 0.0f);
    menu.setShowParachute(true);
    vehicle->enterVehicle(build({{Free, 1, 1}}), true);
    EXPECT_FALSE(menu.getShowParachute());
    vosk::qv::gameServerHost = nullptr;
}

// The weapons of the position: a run of equal template names counts once, and only two reach
// the displays (bar 1 the primary, bar 2 the secondary); a null entry is passed over.
TEST_F(VehicleSeats, WeaponRunsDriveTwoBars) {
    const struct {
        std::vector<const char*> names;  // the magazine of weapon i holds i + 5 rounds
        int primary, secondary;
    } cases[] = {
        {{"gun", "gun", "cannon"}, 5, 7},
        {{"gun", "cannon", "rocket"}, 5, 6},
        {{nullptr, "gun"}, 6, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.primary * 10 + c.secondary);
        std::list<FireArmsTemplate> named;  // outlives the firearms
        Firearms arms;
        Seat* root = build({{Free, 1, 1}});
        for (size_t i = 0; i < c.names.size(); ++i) {
            if (c.names[i] == nullptr) {
                root->getWeapons().push_back(nullptr);
                continue;
            }
            FireArmsTemplate* t = &named.emplace_back();
            t->setName(c.names[i]);
            root->getWeapons().push_back(arms.make(40, 1, {int(i) + 5}, t));
        }
        auto* ammo = vehicle->getVehicleAmmo();
        ammo->setSecondaryAmmo(-1, -1, -1, false);
        vehicle->update(static_cast<vosk::zarn::world::IObject*>(root));
        EXPECT_EQ(ammo->getPrimaryAmmoText(), c.primary);
        EXPECT_EQ(ammo->getSecondaryAmmoText(), c.secondary);
        root->getWeapons().clear();
        seats.clear();
        root->release();
    }
    // Not a player-control object: nothing.
    vehicle->update(nullptr);
}

// The used part of a bar: the reload's above 0.1 s left, else the firing pause's above 0.1 s,
// else none; bar 2 shows only full or empty, another bar nothing.
TEST_F(VehicleSeats, ReloadBarThresholds) {
    const struct {
        float reloadLeft, fireLeft;
        int bar;
        float primary;
        int secondary;
    } cases[] = {
        {0.5f, 0.0f, 1, 0.75f, -7}, {0.1f, 0.5f, 1, 0.5f, -7}, {0.1f, 0.1f, 1, 1.0f, -7},
        {0.1f, 0.1f, 2, -7.0f, 1},  {0.5f, 0.0f, 2, -7.0f, 0}, {0.5f, 0.0f, 3, -7.0f, -7},
    };
    Firearms arms;
    FireArms* weapon = arms.make(10, 1, {10});
    auto* bars = vehicle->getReloadBar();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reloadLeft << " " << c.fireLeft << " bar " << c.bar);
        bars->setReloadTime(-7.0f);
        bars->setReloadTimeSecondary(-7);
        vehicle->updateAmmoBar(weapon, c.reloadLeft, c.fireLeft, 2.0f, 1.0f, c.bar);
        EXPECT_EQ(bars->getReloadTime(), c.primary);
        EXPECT_EQ(bars->getReloadTimeSecondary(), c.secondary);
    }
}

// A submarine whose depth and oxygen the test sets.
class Boat final : public PlayerControlObject {
public:
    using PlayerControlObject::PlayerControlObject;
    float getSubmarineCurrentDepth() override { return depth; }
    float getSubmarineCurrentOxygenLevel() const override { return oxygen; }
    float depth = 0.0f;
    float oxygen = 0.5f;
};

// The submarine display from a boat of maximum depth 50, periscope limit 5, depth modifier 2 and
// direction modifier 0.25, on ground of height 10.
class SubmarineDisplay : public VehicleSeats {
protected:
    void SetUp() override {
        VehicleSeats::SetUp();
        savedTerrain = vosk::zarn::geom::terrainBase;
        vosk::zarn::geom::terrainBase = &ground;
        boatTemplate.submarineData(0, 0, 0, 1.0f, 5.0f, 50.0f, 0);
        boatTemplate.setSubmarineHudDepthModifier(2.0f);
        boatTemplate.setSubmarineHudDirModifier(0.25f);
        boat = new Boat(&boatTemplate);
        sub = vehicle->getSubmarine();
        vosk::qv::gameServerHost = &host;
        host.menu = &menu;
        vosk::qv::menu::hudManager = hud.get();
    }
    void TearDown() override {
        vosk::qv::gameServerHost = nullptr;
        boat->release();
        vosk::zarn::geom::terrainBase = savedTerrain;
        VehicleSeats::TearDown();
    }
    void place(float fx, float fy, float fz) {
        vosk::zarn::Mat4 m = {};
        m(0, 0) = 1.0f;
        m(1, 1) = 1.0f;
        m(2, 0) = fx;
        m(2, 1) = fy;
        m(2, 2) = fz;
        m(3, 3) = 1.0f;
        boat->setAbsoluteTransformation(m);
    }
    void at(float depth) {
        boat->depth = depth;
        sub->updateSubmarineData(boat, {0.0f, 0.0f, 1.0f});
    }

    vosk::zarn::geom::ITerrain* savedTerrain = nullptr;
    vosk::zarn::geom::NullTerrain ground;
    PlayerControlObjectTemplate boatTemplate;
    Boat* boat = nullptr;
    vosk::qv::menu::Submarine* sub = nullptr;
    vosk::qv::QvMenu menu;
    MenuHost host;
};

// Dive angle from the forward axis: level 0, F.y 0.5 over 0.75 gives asin(2/3); beyond the range
// the ratio is held at 1. The direction loses its modifier, the oxygen is in hundredths.
TEST_F(SubmarineDisplay, AnglesAndOxygen) {
    ground.setWaterLevel(40.0f);
    const struct {
        float fx, fy, fz, dive;
    } cases[] = {{0, 0, 1, 0.0f}, {0, 0.5f, std::sqrt(0.75f), 0.7297f}, {0, -0.5f, 0.1f, -1.5708f}};
    for (const auto& c : cases) {
        place(c.fx, c.fy, c.fz);
        at(3.0f);
        EXPECT_NEAR(sub->getDiveAngle(), c.dive, 1e-4f) << c.fy;
    }
    EXPECT_NEAR(sub->getDirectionAngle(), -0.25f, 1e-6f);
    EXPECT_EQ(sub->getOxygen(), 50);
    EXPECT_TRUE(sub->getShowSubmarine());
    EXPECT_EQ(value("Submarine/Oxygen"), 50.0f);
}

// In 30 of water (truncated) the boat's 50 is beyond the water: 9999 less the modifier; the
// floating part's wanted depth is held at 0.75 of the water. Above the water line the depth is 0.
TEST_F(SubmarineDisplay, DepthsAndTheWater) {
    place(0, 0, 1);
    vosk::zarn::world::FloatingBundleTemplate floatTemplate;
    auto* floating = new vosk::zarn::world::FloatingBundle(&floatTemplate);
    floatTemplate.setPhysicsNodeComponent(floating);
    auto* node = dynamic_cast<vosk::zarn::world::PhysicsFloatingBundle*>(floating->getPhysicsNode());
    ASSERT_NE(node, nullptr);
    node->setWantedDepth(-28.0f);
    boat->addChild(floating);
    const struct {
        float water, depth;
        int maximumDepth;
        float maxDepth, wanted, shown;
    } cases[] = {
        {40.7f, 3.0f, 30, 9997.0f, 22.5f, 1.0f},
        {70.0f, 3.0f, 60, 48.0f, 28.0f, 1.0f},
        {40.0f, -4.0f, 30, 9997.0f, 22.5f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.water);
        ground.setWaterLevel(c.water);
        at(c.depth);
        EXPECT_EQ(sub->getMaximumDepth(), c.maximumDepth);
        EXPECT_NEAR(sub->getWaterDepth(), c.water - 10.0f, 1e-5f);
        EXPECT_EQ(sub->getMaxDepth(), c.maxDepth);
        EXPECT_EQ(sub->getWantedDepth(), c.wanted);
        EXPECT_EQ(sub->getDepth(), c.shown);
    }
    // A boat of unlimited depth shows the water's depth.
    boatTemplate.submarineData(0, 0, 0, 1.0f, 5.0f, -1.0f, 0);
    at(3.0f);
    EXPECT_EQ(sub->getMaxDepth(), 28.0f);
    boat->removeChild(floating);
    floating->release();
}

// The depth display comes below the periscope limit and goes only once the boat has risen above
// the limit by more than 0.5 from where it came, switching the full-screen map off.
TEST_F(SubmarineDisplay, DepthDisplayHysteresis) {
    ground.setWaterLevel(100.0f);
    place(0, 0, 1);
    const struct {
        float depth;
        bool periscope, display, map;
    } steps[] = {
        {4.0f, true, false, true}, {5.5f, false, true, true},   {6.0f, false, true, true},
        {5.0f, true, true, true},  {4.75f, true, false, false}, {5.25f, false, true, false},
    };
    menu.setFullscreenMap(true);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.depth);
        at(s.depth);
        EXPECT_EQ(sub->getShowPeriscope(), s.periscope);
        EXPECT_EQ(sub->getShowDepthHud(), s.display);
        EXPECT_EQ(menu.isFullscreenMap(), s.map);
    }
    auto* done = static_cast<vosk::mosk::Function*>(system.findNamedObject("Submarine/ShowDepthHudDone"));
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->call(system));
    EXPECT_TRUE(menu.isFullscreenMap());
    // Not a player-control object: nothing changes; leaving the vehicle HUD hides the display.
    at(9.0f);
    sub->updateSubmarineData(nullptr, {0, 0, 1});
    vehicle->disable();
    EXPECT_FALSE(sub->getShowSubmarine());
    EXPECT_FALSE(sub->getShowDepthHud());
    EXPECT_FALSE(sub->getShowPeriscope());
}

// The kit templates' class, for a template manager of the test's own.
class KitKind final : public vosk::zarn::ModuleBase {
public:
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override {
        classes.push_back({vosk::zarn::world::CID_KitTemplate, "Kit", &vosk::zarn::world::KitTemplate::create});
    }
};

// The game the spawn menu asks, recording what it sends.
struct RecordingHudGame final : vosk::qv::menu::HudGame {
    bool networked = true;
    bool kitRoute = true;
    std::vector<std::string> sent;
    bool hasGame() override { return true; }
    int getGamePlayMode() override { return 2; }
    int getGameStatus() override { return 1; }
    int getNumberOfTickets(unsigned) override { return 100; }
    std::string getTeamSkin(int) override { return std::string(); }
    void setCallForMedic(IPlayer*, bool) override {}
    void setCallForEngineer(IPlayer*, bool) override {}
    void playVoice(vosk::zarn::world::IObject*, int) override {}
    void speakLine(vosk::zarn::world::IObject*, int, const std::string&) override {}
    bool isNetworked() override { return networked; }
    void setTeam(int team) override { sent.push_back("team " + std::to_string(team)); }
    void suicide(int id) override { sent.push_back("suicide " + std::to_string(id)); }
    bool changeKit(IPlayer* player, int kit) override {
        if (!kitRoute) return false;
        sent.push_back("kit " + (player != nullptr ? player->getName() : std::string("-")) + " " + std::to_string(kit));
        return true;
    }
};

// The team change is refused for the own team and counted otherwise, sent only in a networked
// game with the spawn choice cleared; suicide and the kit go to the game; a kit may change within
// a reloading depot's radius (inclusive) or in an armoured personnel carrier.
TEST_F(VehicleSeats, TeamSuicideAndKitRequestsAndWhereAKitMayChange) {
    RecordingHudGame game;
    vosk::qv::menu::hudGame = &game;
    std::ostringstream lines;
    vosk::zarn::setChannelStream(&lines);
    auto taken = [&] {
        vosk::zarn::channelStream().flush();
        std::string text = lines.str();
        lines.str("");
        return text;
    };
    vosk::qv::menu::SpawnInterface& spawn = *hud->getSpawnInterface();
    auto setValue = [&](const char* path, float v) { find({"ChangeTeam", path})->set(system, v); };
    spawn.setRequestedSpawnPoint(7);
    spawn.setChosenSpawnPoint(3);
    setValue("NewTeam", 1.0f);  // Ann's own team
    EXPECT_FALSE(spawn.changeTeam());
    EXPECT_EQ(spawn.getAllowTeamChange(), 0);
    setValue("NewTeam", 2.0f);
    taken();
    EXPECT_TRUE(spawn.changeTeam());
    EXPECT_EQ(spawn.getAllowTeamChange(), 1);
    EXPECT_EQ(game.sent, std::vector<std::string>{"team 2"});
    EXPECT_NE(taken().find("\nSTREAM_DEBUG: <Client> Setting team: 2"), std::string::npos);
    EXPECT_EQ(spawn.getRequestedSpawnPoint(), 0);
    EXPECT_EQ(spawn.getChosenSpawnPoint(), 0);
    game.networked = false;
    EXPECT_TRUE(spawn.changeTeam());  // counted, not sent
    EXPECT_EQ(spawn.getAllowTeamChange(), 2);
    EXPECT_EQ(game.sent.size(), 1u);
    game.networked = true;
    players->setLocalHumanPlayer(nullptr);
    setValue("NewTeam", 1.0f);
    EXPECT_TRUE(spawn.changeTeam());  // without a local player always sent
    EXPECT_EQ(game.sent.back(), "team 1");
    EXPECT_FALSE(spawn.allowKitChange());
    players->setLocalHumanPlayer(people[0]);

    game.sent.clear();
    EXPECT_TRUE(spawn.suicide());
    EXPECT_NE(taken().find("\nSTREAM_WARNING: Suicide"), std::string::npos);
    spawn.enableKitChange();
    spawn.setSelectedKit(3);
    EXPECT_TRUE(spawn.changeKit());
    EXPECT_FALSE(spawn.getShowChangeKit());
    EXPECT_EQ(game.sent, (std::vector<std::string>{"suicide -1", "kit Ann 3"}));
    game.kitRoute = false;
    spawn.enableKitChange();
    EXPECT_TRUE(spawn.changeKit());  // nothing sent, the kit menu closed all the same
    EXPECT_FALSE(spawn.getShowChangeKit());

    // Where the kit may change: a seat of the local player at distances from a reloading depot.
    Seat* ride = build({{Local, 0.0f, 0.0f}});
    people[0]->ridden = ride;
    vosk::zarn::world::SupplyDepotTemplate depotKind;
    depotKind.setRadius(5.0f);
    depotKind.addAmmoType(3, -1, 5.0f, 0.0f);
    auto* depot = static_cast<vosk::zarn::world::SupplyDepot*>(depotKind.createObject());
    depot->init();
    depot->setAbsolutePosition(vosk::zarn::Pos3(10, 0, 10));
    for (const auto& [x, allowed] : std::vector<std::pair<float, bool>>{{15.0f, true}, {15.01f, false}}) {
        ride->setAbsolutePosition(vosk::zarn::Pos3(x, 0, 10));
        EXPECT_EQ(spawn.allowKitChange(), allowed) << x;
    }
    templates.front().setVehicleType(vosk::zarn::world::VTApc);
    EXPECT_TRUE(spawn.allowKitChange());
    templates.front().setVehicleType(vosk::zarn::world::VTScoutCar);
    EXPECT_FALSE(spawn.allowKitChange());
    people[0]->ridden = nullptr;
    depot->destroy();
    vosk::zarn::world::objectManager->destroyObjects();
    vosk::qv::menu::hudGame = nullptr;
    vosk::zarn::setChannelStream(nullptr);
}

// The player's record as the spawn text reads it: only his spawn group.
struct SpawnGroupGame final : vosk::qv::menu::MapGame {
    int group = 0;
    vosk::zarn::world::IObject* getDefaultVehicle(IPlayer*) override { return nullptr; }
    bool getFlagHolder(IPlayer*) override { return false; }
    bool getCall(IPlayer*, bool, double&) override { return false; }
    void endCall(IPlayer*, bool) override {}
    float getTimeOutSideWorld(IPlayer*) override { return 0.0f; }
    float getViewDistance(IPlayer*) override { return 0.0f; }
    bool isCaptureTheFlag() override { return false; }
    uint8_t getTimeAllowedOutSideWorld() override { return 0; }
    void setKit(IPlayer*, int) override {}
    void setSpawnGroup(IPlayer*, int) override {}
    int getSpawnGroup(IPlayer*) override { return group; }
};

// The spawn text tells whether a spawn point is chosen (the player's group and a request), and
// shows while no lost spawn point is shown.
TEST_F(VehicleSeats, TheSpawnTextFollowsTheChoice) {
    SpawnGroupGame records;
    vosk::qv::menu::mapGame = &records;
    vosk::qv::menu::SpawnInterface& spawn = *hud->getSpawnInterface();
    const struct {
        int group, requested;
        const char* text;
    } cases[] = {{0, 0, "RESPAWN_SPAWN_POINT_NOT_SELECTED"},
                 {3, 0, "RESPAWN_SPAWN_POINT_NOT_SELECTED"},
                 {0, 5, "RESPAWN_SPAWN_POINT_NOT_SELECTED"},
                 {3, 5, "RESPAWN_SPAWN_POINT_SELECTED"}};
    for (const auto& c : cases) {
        records.group = c.group;
        spawn.setRequestedSpawnPoint(c.requested);
        spawn.updateSpawnText(people[0], 0.0f);
        const std::u16string text = spawn.getSpawnText();
        EXPECT_EQ(std::string(text.begin(), text.end()), c.text) << c.group << c.requested;
        EXPECT_TRUE(spawn.getShowSpawnText());
    }
    find({"", "ShowLostSpawnPoint"})->set(system, 1.0f);
    spawn.updateSpawnText(people[0], 0.0f);
    EXPECT_FALSE(spawn.getShowSpawnText());
    vosk::qv::menu::mapGame = nullptr;
}

// The spawn menu on the full-screen map and closed, for the local player Ann of team 1; the game's
// kit table names a kit template for team 1's scout and one the template manager does not know.
TEST_F(VehicleSeats, SpawnMenuOnTheMapAndClosed) {
    vosk::qv::QvMenu controller;
    MenuHost host;
    host.menu = &controller;
    vosk::qv::gameServerHost = &host;
    vosk::qv::menu::hudManager = hud.get();  // the controller made its own
    korrin_test::SoldierHost objects;
    const std::map<int32_t, std::string> kits = {{256, "ScoutKit"}, {257, "Unknown"}, {512, "OtherScout"}};
    objects.kits = &kits;
    objects.soldier = build({{Free, 0.0f, 0.0f}});
    vosk::zarn::world::GameObjectHost::install(&objects);
    auto* kind = new KitKind();
    vosk::zarn::classManager->registerServer(kind);
    auto* manager = new vosk::zarn::world::ObjectTemplateManager();
    vosk::zarn::world::IObjectTemplateManager* saved = vosk::zarn::world::objectTemplateManager;
    vosk::zarn::world::objectTemplateManager = manager;
    for (const char* name : {"ScoutKit", "OtherScout"}) {
        auto* kit = dynamic_cast<vosk::zarn::world::KitTemplate*>(const_cast<vosk::zarn::world::IObjectTemplate*>(
            manager->createTemplate(vosk::zarn::world::CID_KitTemplate, name)));
        ASSERT_NE(kit, nullptr);
        kit->setKitIcon(0, std::string(name) + ".tga");
        kit->setKitName(0, std::string(name) + " name");
        kit->setKitActiveName(0, std::string(name) + " active");
    }

    vosk::qv::menu::SpawnInterface* spawn = hud->getSpawnInterface();
    hud->getSoldier()->show();
    spawn->activateSpawnMenu(true);
    const struct {
        float crossFactor;
        bool onMap;
    } cases[] = {{0.8f, false}, {0.81f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crossFactor);
        controller.getMapNode()->setFullscreenCrossFactor(c.crossFactor);
        controller.setShowIngameChat(!c.onMap);
        spawn->update(nullptr);
        EXPECT_EQ(controller.getShowIngameChat(), !c.onMap);
        EXPECT_EQ(value("Kit/ShowKit"), c.onMap ? 1.0f : 0.0f);
        EXPECT_EQ(value("ChangeTeam/ShowChangeTeam"), c.onMap ? 1.0f : 0.0f);
        EXPECT_EQ(value("Soldier/ShowSoldierIcon"), c.onMap ? 0.0f : 1.0f);
    }
    EXPECT_EQ(text("Kit/Icons/KitIcon1"), "ScoutKit.tga");
    EXPECT_EQ(text("Kit/Strings/KitName1"), "ScoutKit name");
    EXPECT_EQ(text("Kit/Strings/ActiveKitName1"), "ScoutKit active");
    EXPECT_EQ(spawn->getKitIcon(1), "");  // "Unknown" is no template
    for (int k = 0; k < 5; ++k) EXPECT_EQ(spawn->getKitCount(k), 0) << k;

    // Closed: no team; the living local player sits in no vehicle, which is not his default
    // vehicle: the vehicle page and the soldier page come back.
    spawn->activateSpawnMenu(false);
    controller.setShowIngameChat(false);
    spawn->update(nullptr);
    EXPECT_EQ(value("Kit/ShowKit"), 0.0f);
    EXPECT_TRUE(controller.getShowIngameChat());
    EXPECT_EQ(value("Soldier/ShowSoldierIcon"), 1.0f);
    EXPECT_TRUE(vehicle->getShowVehicleIcon());

    vosk::zarn::world::objectTemplateManager = saved;
    manager->deleteAll();
    manager->release();
    vosk::zarn::classManager->unregisterServer(kind);
    kind->release();
    vosk::zarn::world::GameObjectHost::install(nullptr);
    vosk::qv::gameServerHost = nullptr;
}

}  // namespace hud_pages::vehicle_hud

namespace hud_pages::scout_cameras {

using vehicle_hud::MenuHost;
using vehicle_hud::TeamPlayer;
using vosk::zarn::world::IObject;
using vosk::zarn::world::Projectile;

// A camera's template, owned by the test.
class ProjectileTemplate final : public vosk::zarn::world::ProjectileTemplate {
public:
    ~ProjectileTemplate() override = default;
};

// The game's list of placed cameras and the views it is asked for.
class ScoutGame final : public korrin_test::MenuGame {
public:
    void toggleScoutCamera(uint32_t id) override { views.push_back(id); }
    std::vector<uint32_t> views;
};

// Players 1 (Ann, local, team 1, in an artillery position with a camera), 2 (Bo, team 1) and 3 (Cy,
// team 2); cameras, each of a placing player and a time value, named by their place in the list
// from 1 (0 none).
class ScoutCameras : public ::testing::Test {
protected:
    void SetUp() override {
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        const char* names[] = {"Ann", "Bo", "Cy"};
        for (int i = 0; i < 3; ++i) {
            auto* p = new TeamPlayer();
            p->setName(names[i]);
            p->setTeam(i < 2 ? 1 : 2);
            p->setId(i + 1);
            players->addPlayer(p);
            people.push_back(p);
        }
        players->setLocalHumanPlayer(people[0]);
        vosk::qv::game = &scoutGame;
        Projectile::initMemory();
    }
    void TearDown() override {
        vosk::qv::game = nullptr;
        clear();
        vosk::zarn::world::playerManager = nullptr;
        for (TeamPlayer* p : people) {
            players->removePlayer(p);
            p->release();
        }
        players->release();
    }
    void clear() {
        for (Projectile* c : cameras) c->release();
        cameras.clear();
        scoutGame.getScoutCameraList().clear();
    }
    // Cameras placed by the given players (1 to 3), each with the time value.
    void place(std::vector<std::pair<int, float>> placed) {
        for (auto [player, time] : placed) {
            ProjectileTemplate* t = &templates.emplace_back();
            t->setTimeToLive({vosk::zarn::CRD_NONE, time, 0.0f, false});
            auto* camera = new Projectile(t);
            camera->setPlayerId(player);
            camera->setTeam(player < 3 ? 1 : 2);
            cameras.push_back(camera);
            scoutGame.getScoutCameraList().push_back(camera);
        }
    }
    unsigned id(unsigned place) const { return place == 0 ? 0u : cameras[place - 1]->getId(); }

    std::list<ProjectileTemplate> templates;  // outlive the object memory's objects
    ScoutGame scoutGame;
    std::vector<Projectile*> cameras;
    std::vector<TeamPlayer*> people;
    vosk::zarn::world::PlayerManager* players = nullptr;
    vosk::qv::QvMenu menu;
    korrin_test::ObjectMemory memory;
};

// Stepping both ways wraps; a single camera stays; from no selection a camera of the other team
// is not taken; a camera placed by the other team is selected but not shown.
TEST_F(ScoutCameras, SteppingThroughTheCameras) {
    vosk::qv::MenuMapNode* node = menu.getMapNode();
    const struct {
        const char* what;
        std::vector<std::pair<int, float>> placed;
        unsigned from;
        bool forward;
        unsigned to;
        bool selecting;
    } cases[] = {
        {"last wraps to first", {{1, 5}, {2, 5}}, 2, true, 1, true},
        {"first wraps to last", {{1, 5}, {2, 5}}, 1, false, 2, true},
        {"none: the first", {{2, 5}, {1, 5}}, 0, true, 1, true},
        {"none: the last", {{2, 5}, {1, 5}}, 0, false, 2, true},
        {"single camera stays", {{1, 5}}, 1, true, 1, false},
        {"other team's first is not taken", {{3, 5}, {1, 5}}, 0, true, 0, false},
        {"the last instead", {{3, 5}, {1, 5}}, 0, false, 2, true},
        {"onto the other team's camera", {{1, 5}, {3, 5}}, 1, true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        place(c.placed);
        node->setSelectedCamera(id(c.from));
        node->setSelecting(false);
        if (c.forward)
            menu.nextCamera();
        else
            menu.previousCamera();
        EXPECT_EQ(node->getSelectedCamera(), id(c.to));
        EXPECT_EQ(node->getSelecting(), c.selecting);
        EXPECT_EQ(menu.getCameraFade(), 1);
    }
}

// A time value of 0 shows 0 seconds; below 0 deselects; the toggle switches an active view off.
TEST_F(ScoutCameras, SelectingShowsTheTimerAndDeselects) {
    vosk::qv::MenuMapNode* node = menu.getMapNode();
    place({{2, 0.0f}, {1, -0.5f}, {1, 7.9f}});
    node->setSelectedCamera(id(1));
    EXPECT_TRUE(node->selectCamera(false));
    EXPECT_TRUE(menu.getSelecting());
    EXPECT_EQ(menu.getCountdown(vosk::qv::QvMenu::CCamera).value, 0);
    EXPECT_EQ(menu.getCountdown(vosk::qv::QvMenu::CCamera).text, vosk::zarn::locale.getWideLocale("SCOUT") + u" Bo: ");
    node->setSelectedCamera(id(3));
    EXPECT_TRUE(node->selectCamera(false));
    EXPECT_EQ(menu.getCountdown(vosk::qv::QvMenu::CCamera).value, 7);
    EXPECT_FALSE(menu.selectCamera());  // an active view toggles off
    EXPECT_EQ(node->getSelectedCamera(), 0u);
    EXPECT_FALSE(menu.getSelecting());
    node->setSelectedCamera(id(2));
    EXPECT_FALSE(node->selectCamera(false));
    EXPECT_EQ(node->getSelectedCamera(), 0u);
    node->setSelectedCamera(id(3) + 100);  // gone
    EXPECT_FALSE(node->selectCamera(false));
    EXPECT_EQ(node->getSelectedCamera(), 0u);
    // Without a position that views through a camera the game is not asked.
    EXPECT_TRUE(scoutGame.views.empty());
    menu.setSelecting(true);
    menu.disableSelecting();
    EXPECT_FALSE(node->getSelecting());
}

TEST(MapNode, CloseToPos) {
    using vosk::zarn::Vec3;
    const float nan = std::nanf("");
    const struct {
        Vec3 b;
        float distance;
        bool close;
    } cases[] = {{{3, 4, 0}, 5.0f, true}, {{3, 4, 0}, 4.99f, false}, {{0, 0, 0}, 0.0f, true}, {{1, 0, 0}, nan, false}};
    for (const auto& c : cases)
        EXPECT_EQ(vosk::qv::MenuMapNode::closeToPos({0, 0, 0}, c.b, c.distance), c.close) << c.distance;
}

}  // namespace hud_pages::scout_cameras
