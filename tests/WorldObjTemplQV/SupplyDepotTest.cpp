// Supply depots and sonars in a small world with real soldiers, rifles and vehicles: the templates'
// commands and script forms, what a depot charges its stores for healing, rearming and repairing,
// whom it serves, when it works, its dump and reset; the sonar's sensing, scan and search.
#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/ConsoleLine.h"
#include "GameModuleSetUp.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/SonarObject.h"
#include "WorldObjTemplQV/SupplyDepot.h"
#include "engine/world-networkable/ObjectWorld.h"

using namespace object_world;
using korrin_test::runLine;

namespace {

// A player whose current object the test sets.
class DepotRider final : public Player {
public:
    IObject* getVehicle() override { return current; }
    IObject* current = nullptr;
};

// The game's players as a depot sees them: team, life and soldier of each.
class DepotHost final : public GameObjectHost {
public:
    // The host looks records up with operator[], so a player who was not entered reads as these
    // defaults: team 0, alive, without a soldier.
    struct Record {
        int team = 0;
        bool alive = true;
        IObject* soldier = nullptr;
    };
    // Reads the flag at the moment of the call, so a test can make one depot as the server and the
    // next as a client by flipping it between the two.
    bool isServer() override { return server; }
    void giveDamage(IObject*, float, const Pos3&) override {}
    void destroyObject(IObject*) override {}
    void setCamera(IPlayer*, ICameraObject*) override {}
    int getTeam(IPlayer* p) override { return records[p].team; }
    bool getIsAlive(IPlayer* p) override { return records[p].alive; }
    IObject* getDefaultVehicle(IPlayer* p) override { return records[p].soldier; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }

    bool server = true;
    std::map<IPlayer*, Record> records;
};

// Fixture for a game with depots. The constructor swaps in the test's host and player manager and
// creates the soldier and rifle templates; the helpers then build depots and soldiers from
// templates by name. The host, the player manager, the template manager and the world clock are
// globals, so the destructor has to put them back or clear them for the next test.
struct Depots : ::testing::Test {
    Depots() {
        // A fatal assertion returns from its function, which a constructor does not allow, so a
        // failed set-up is only reported here and the test body still runs.
        EXPECT_TRUE(game.ok);
        previousHost = GameObjectHost::get();
        GameObjectHost::install(&host);
        playerManager = players;
        // The ObjectTemplate lines act on the template created last, so each setting has to follow
        // its own create line.
        runLine("ObjectTemplate.create QVSoldier trooper");
        runLine("ObjectTemplate.setInventorySize 4");
        armour("trooper", 100);
        runLine("ObjectTemplate.create FireArms rifle");
        runLine("ObjectTemplate.ammoType 1");
        runLine("ObjectTemplate.magSize 30");
        // One magazine of 30 is all the rifle holds: a new one has no room for supplies until
        // rounds have been fired.
        runLine("ObjectTemplate.numOfMag 1");
        WorldPref::mWorldTime = 0.0;
        // Drops what the set-up printed, so tests that read the channel find only their own
        // output.
        w.world.channel.str("");
    }
    ~Depots() override {
        // The manager was given plain pointers, and the riders are freed with the members after
        // this body ends, so they have to be taken out of it first.
        for (auto& player : people) players->removePlayer(player.get());
        playerManager = nullptr;
        players->release();
        // Objects go before the templates they were made from, and the host stays installed until
        // both are gone.
        w.world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
        GameObjectHost::install(previousHost);
        WorldPref::mWorldTime = 0.0;
    }
    // Gives the named template armour, with current and maximum points alike so that what is made
    // from it starts whole. The assertion leaves only this helper on an unknown name; the calling
    // test goes on.
    static void armour(const std::string& name, float hitPoints) {
        auto* t = const_cast<SimpleObjectTemplate*>(
            dynamic_cast<const SimpleObjectTemplate*>(objectTemplateManager->getTemplate(name)));
        ASSERT_NE(t, nullptr);
        t->setHasArmor(true);
        t->setMaxHitPoints(hitPoints);
        t->setHitPoints(hitPoints);
    }
    // A depot template made by its script lines (each without "ObjectTemplate.").
    SupplyDepotTemplate* depotTemplate(const std::string& name, const std::vector<std::string>& settings) {
        // A successful create answers with the template's name, so an unknown class or a refused
        // name shows up here.
        EXPECT_EQ(runLine("ObjectTemplate.create SupplyDepot " + name), name);
        // The order of the lines counts: each addAmmoType or addVehicleType appends an entry, and
        // tests address the stores by that index.
        for (const std::string& line : settings) runLine("ObjectTemplate." + line);
        return const_cast<SupplyDepotTemplate*>(
            dynamic_cast<const SupplyDepotTemplate*>(objectTemplateManager->getTemplate(name)));
    }
    // Every call makes a template of its own, depot1, depot2 and so on, so several depots in one
    // test can have different settings.
    SupplyDepot* depot(const std::vector<std::string>& settings, const Pos3& at = Pos3(0, 0, 0)) {
        SupplyDepotTemplate* t = depotTemplate("depot" + std::to_string(++mDepots), settings);
        auto* d = dynamic_cast<SupplyDepot*>(t->createObject());
        d->init();
        d->setAbsolutePosition(at);
        return d;
    }
    // A living soldier of the team at the position, with his rifle, and his player.
    QVSoldier* soldier(int team, const Pos3& at, float hitPoints = 100.0f) {
        auto* s = dynamic_cast<QVSoldier*>(objectTemplateManager->getTemplate("trooper")->createObject());
        s->init();
        s->setAbsolutePosition(at);
        auto* rifle = dynamic_cast<FireArms*>(objectTemplateManager->getTemplate("rifle")->createObject());
        rifle->init();
        // The rifle goes into the soldier's inventory and, below, into his object tree as well.
        EXPECT_TRUE(s->setItem(1, rifle));
        s->addChild(rifle);
        // The trooper template already gives 100 points, so only a lower value is set; passing
        // more than 100 has no effect.
        if (hitPoints < 100.0f) s->findArmor()->setHitPoints(hitPoints);
        // Each rider is allocated on its own, so his address stays valid as the list grows; the
        // manager and the host's records both hold it. Tests reach the player of the soldier made
        // last through people.back().
        people.push_back(std::make_unique<DepotRider>());
        players->addPlayer(people.back().get());
        host.records[people.back().get()] = {team, true, s};
        return s;
    }
    // Needs a soldier who carries a weapon, since front() of an empty list is undefined; those
    // made by soldier() do.
    static FireArms* rifleOf(QVSoldier* s) { return dynamic_cast<FireArms*>(s->getWeapons().front()); }
    // The casts and the armour are not checked: the object must be a SimpleObject whose template
    // was given armour.
    static float hitPoints(IObject* o) {
        return static_cast<SimpleObject*>(static_cast<IPlayerObject*>(o))->findArmor()->getHitPoints();
    }

    // Members are destroyed in reverse order, so the world is built before the game module and
    // outlives it.
    ObjectWorld w;
    korrin_test::GameModuleSetUp game;
    DepotHost host;
    GameObjectHost* previousHost = nullptr;
    // Given back with release() in the destructor, so it is not held in a smart pointer.
    PlayerManager* players = new PlayerManager();
    std::vector<std::unique_ptr<DepotRider>> people;
    int mDepots = 0;
};

// ---- Templates -----------------------------------------------------------------------------------

TEST_F(Depots, TheDepotTemplateWritesOnlyWhatDiffersAndAlwaysItsHealthLine) {
    depotTemplate("plain", {});
    EXPECT_EQ(korrin_test::templateScriptOf("plain"),
              "ObjectTemplate.create SupplyDepot plain\nObjectTemplate.setHealth -1 0.5 0.25\n");
    // A property line without an argument answers with the current value, here the defaults that
    // the script left out.
    EXPECT_EQ(runLine("ObjectTemplate.radius"), "2");
    EXPECT_EQ(runLine("ObjectTemplate.workOnSoldiers"), "1");
    EXPECT_EQ(runLine("ObjectTemplate.workOnVehicles"), "0");
    // Three arguments are too few for addAmmoType, two for setHealth: nothing changes.
    runLine("ObjectTemplate.addAmmoType 3 100 2");
    runLine("ObjectTemplate.setHealth 100 2");
    EXPECT_EQ(korrin_test::templateScriptOf("plain"),
              "ObjectTemplate.create SupplyDepot plain\nObjectTemplate.setHealth -1 0.5 0.25\n");

    // Entries of the same ammo type are appended, not merged: type 3 takes indices 0 and 1 and
    // type 7 index 2. The tank is vehicle entry 1. The checks below read by these indices.
    SupplyDepotTemplate* t = depotTemplate(
        "full", {"radius 4.5", "team -1", "workOnSoldiers 0", "workOnVehicles 1", "addAmmoType 3 -1 5 0",
                 "addAmmoType 3 100 2 0.5", "addAmmoType 7 1500000 1 1", "addVehicleType jeep 200 15 10",
                 "addVehicleType tank 2000000 15 10", "addVehicleType \"\" 5 1 1", "setHealth 2000000 2 1"});
    // A vehicle type without a name would write a line that does not read back: refused.
    EXPECT_NE(
        w.world.channel.str().find("\nSTREAM_WARNING: ObjectTemplate.addVehicleType: \"\" refused: an empty name"),
        std::string::npos)
        << w.world.channel.str();
    // Stores of millions are written whole: read back, "1.5e+06" would be a store of 1.
    const std::string full =
        "ObjectTemplate.create SupplyDepot full\nObjectTemplate.radius 4.5\nObjectTemplate.team -1\n"
        "ObjectTemplate.workOnSoldiers 0\nObjectTemplate.workOnVehicles 1\nObjectTemplate.addAmmoType 3 -1 5 0\n"
        "ObjectTemplate.addAmmoType 3 100 2 0.5\nObjectTemplate.addAmmoType 7 1500000 1 1\n"
        "ObjectTemplate.addVehicleType jeep 200 15 10\nObjectTemplate.addVehicleType tank 2000000 15 10\n"
        "ObjectTemplate.setHealth 2000000 2 1\n";
    EXPECT_EQ(korrin_test::templateScriptOf("full"), full);
    EXPECT_EQ(t->m_hpMaxStored, 2000000.0f);
    // The rate is kept inverted, as seconds per round: 2 rounds a second become 1 / 2 = 0.5.
    EXPECT_EQ(t->m_ammoPerSecInv[1], 0.5f);
    EXPECT_TRUE(t->hasAmmoType(3));
    EXPECT_FALSE(t->hasAmmoType(1));
    for (uint32_t id : {CID_SupplyDepotTemplate, 38014u, 37999u}) EXPECT_NE(t->queryImplementation(id), nullptr) << id;
    EXPECT_EQ(t->queryImplementation(38001), nullptr);
    // The lines read back to the same template.
    objectTemplateManager->deleteAll();
    // Runs the text line by line. Only text ended by a newline is run, which covers the whole
    // script because its last line ends with one.
    for (size_t from = 0, to; (to = full.find('\n', from)) != std::string::npos; from = to + 1)
        runLine(full.substr(from, to - from));
    EXPECT_EQ(korrin_test::templateScriptOf("full"), full);
    const auto* back = dynamic_cast<const SupplyDepotTemplate*>(objectTemplateManager->getTemplate("full"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_ammoMaxStored[2], 1500000.0f);
    EXPECT_EQ(back->m_armorMaxStored[1], 2000000.0f);
    EXPECT_EQ(back->m_hpMaxStored, 2000000.0f);
}

TEST_F(Depots, TheSonarTemplateKeepsItsSettingsOutOfItsScript) {
    EXPECT_EQ(runLine("ObjectTemplate.create SonarObject ears"), "ears");
    EXPECT_EQ(runLine("ObjectTemplate.detectionRadius"), "50");
    EXPECT_EQ(runLine("ObjectTemplate.scanForEnemySonars"), "0");
    // Taken before any setting is changed, so the later comparison shows that neither setting
    // reaches the script.
    const std::string fresh = korrin_test::templateScriptOf("ears");
    runLine("ObjectTemplate.detectionRadius 80");
    runLine("ObjectTemplate.scanForEnemySonars 1");
    // The depot's radius is not the sonar's.
    runLine("ObjectTemplate.radius 9");
    // Still 80 after the radius line above, which therefore left the sonar's own setting alone.
    EXPECT_EQ(runLine("ObjectTemplate.detectionRadius"), "80");
    EXPECT_EQ(korrin_test::templateScriptOf("ears"), fresh);
    // A saved and read back template has the default radius.
    objectTemplateManager->deleteAll();
    for (size_t from = 0, to; (to = fresh.find('\n', from)) != std::string::npos; from = to + 1)
        runLine(fresh.substr(from, to - from));
    EXPECT_EQ(runLine("ObjectTemplate.detectionRadius"), "50");
}

// The charge in each case is the least of amount, missing points and store, cut to a whole number
// and not below 0. The function works on its arguments alone, so no fixture is needed.
TEST(SupplyCharge, OnlyWholeLackingPointsAreCharged) {
    struct Case {
        float amount, missing, store, charged;
    };
    const Case cases[] = {
        {10, 40, 10, 10},                      // the store gives all it has to one missing more
        {10, 4, 10, 4},                        // only the four points lacking
        {25, 40, 100, 25},                     // a larger store: the whole amount
        {0.25f, 30, 100, 0},                   // less than a point per update never charges
        {2.5f, 1, 100, 1},   {15, 0, 200, 0},  // nothing lacking
        {15, -5, 200, 0},                      // more than whole is no refill of the store
    };
    for (const Case& c : cases)
        EXPECT_EQ(supplyCharge(c.amount, c.missing, c.store), c.charged)
            << c.amount << " for " << c.missing << " from " << c.store;
}

// ---- Depot ---------------------------------------------------------------------------------------

TEST_F(Depots, OnTheServerADepotIsUpdatedUndrawnWithAPhaseAndItsVehicleIdsByName) {
    runLine("ObjectTemplate.create PlayerControlObject jeep");
    // No template is called "nothing". Its entry gets the id -1 instead of being dropped, which
    // keeps the ids in step with the template's list of vehicle types.
    SupplyDepotTemplate* t = depotTemplate("made", {"addVehicleType jeep 200 15 10", "addVehicleType nothing 5 1 1"});
    auto* d = dynamic_cast<SupplyDepot*>(t->createObject());
    // One comparison checks both bits: the update bit has to be set and the visible bit clear.
    EXPECT_EQ(d->getFlags() & (OFHasUpdate | OFIsVisible), OFHasUpdate);
    // From here to the line that restores it, the host answers as a client: the depot made now
    // gets no update bit and its time stamp starts at 0.
    host.server = false;
    auto* client = dynamic_cast<SupplyDepot*>(t->createObject());
    EXPECT_EQ(client->getFlags() & OFHasUpdate, 0u);
    EXPECT_EQ(client->getTimeStamp(), 0.0f);
    client->init();
    host.server = true;
    d->init();
    // The server's depot starts at a phase from 0 up to, but not including, 1 second, so depots
    // made together need not all work at the same moment.
    EXPECT_GE(d->getTimeStamp(), 0.0f);
    EXPECT_LT(d->getTimeStamp(), 1.0f);
    const int jeep = int(objectTemplateManager->getTemplate("jeep")->getId());
    EXPECT_EQ(d->getVehicleTemplateIds(), (std::vector<int>{jeep, -1}));
    EXPECT_TRUE(d->hasVehicleType(unsigned(jeep)));
    EXPECT_EQ(d->getHpStored(), SupplyDepot::kUnlimitedHealth);
    EXPECT_EQ(SupplyDepot::of(d), d);
    bool inMap = false;
    // The comparison binds tighter than |=, so one match anywhere in the map makes the flag true
    // and later entries cannot clear it.
    for (const auto& [id, object] : objectManager->getSupplyDepotMap()) inMap |= object == d;
    EXPECT_TRUE(inMap);
    d->destroy();
    // Has to be cleared by hand, because |= alone would keep the earlier true.
    inMap = false;
    for (const auto& [id, object] : objectManager->getSupplyDepotMap()) inMap |= object == d;
    EXPECT_FALSE(inMap);
}

TEST_F(Depots, ItHealsLivingSoldiersOfItsTeamWithinItsRadiusAndChargesItsStore) {
    SupplyDepot* d = depot({"team 1", "radius 3", "setHealth 100 2 1"});
    // The depot is at the origin with radius 3, so this distance is the last one served; the
    // soldier at 3.01 is already outside.
    QVSoldier* hurt = soldier(1, Pos3(0, 0, 3), 70);  // exactly at the radius
    QVSoldier* enemy = soldier(2, Pos3(1, 0, 0), 70);
    QVSoldier* far = soldier(1, Pos3(0, 0, 3.01f), 70);
    QVSoldier* dead = soldier(1, Pos3(0, 0, 1), 70);
    // Has to follow the creation of the dead soldier directly, as people.back() is his player only
    // until the next soldier is made.
    host.records[people.back().get()].alive = false;
    // The health rate is per second: 2 points over half a second heal 1 point.
    d->update(0.5f);
    EXPECT_EQ(hitPoints(hurt), 71.0f);
    EXPECT_EQ(hitPoints(enemy), 70.0f);
    EXPECT_EQ(hitPoints(far), 70.0f);
    EXPECT_EQ(hitPoints(dead), 70.0f);
    // The store refilled by 0.5 (truncated away), then lost the healed point.
    EXPECT_EQ(d->getHpStored(), 99u);
    // Whole again after 29 more updates.
    for (int i = 0; i < 29; ++i) d->update(0.5f);
    // He stood at 71 after the first update, and 29 updates of 1 point each bring him to exactly
    // 100.
    EXPECT_EQ(hitPoints(hurt), 100.0f);
}

TEST_F(Depots, HealthStoresAndRatesAsTheUpdateMeetsThem) {
    // Unlimited by default: 0.25 per half second, the store untouched.
    SupplyDepot* open = depot({});
    QVSoldier* a = soldier(0, Pos3(0, 0, 1), 50);
    open->update(0.5f);
    EXPECT_FLOAT_EQ(hitPoints(a), 50.25f);
    EXPECT_EQ(open->getHpStored(), SupplyDepot::kUnlimitedHealth);
    // A finite store refilling 0.25 a second never grows; a heal below a point never charges it.
    SupplyDepot* slow = depot({"setHealth 100 0.5 0.25"});
    // Well below the limit of 100, so a store that fails to grow is not being held back by its
    // maximum.
    slow->setHpStored(10);
    // Each update adds 0.25 * 0.5 = 0.125, and 10.125 is cut back to 10, so the fractions do not
    // add up over the updates. The hurt soldier is still within the default radius of 2 and takes
    // 0.25 each time, which charges 0.
    for (int i = 0; i < 4; ++i) slow->update(0.5f);
    EXPECT_EQ(slow->getHpStored(), 10u);
    // A store of 10 against 25 for a soldier missing 40 gives 10 and is empty; missing 4 heals by
    // the whole 10 and charges 4.
    struct Case {
        float hitPoints;
        float expectedHitPoints;
        uint32_t left;
    };
    for (const Case& c : {Case{60, 70, 0}, Case{96, 100, 6}}) {
        SupplyDepot* d = depot({"setHealth 100 50 0"});
        QVSoldier* s = soldier(0, Pos3(50, 0, 0), c.hitPoints);
        d->setAbsolutePosition(Pos3(50, 0, 0));
        d->setHpStored(10);
        // healSoldier is called directly, without the update that would work out the amount, so
        // the test sets it: 50 a second over half a second is 25.
        d->setHealAmount(25);
        d->healSoldier(s);
        EXPECT_EQ(hitPoints(s), c.expectedHitPoints);
        EXPECT_EQ(d->getHpStored(), c.left) << c.hitPoints;
        // Takes this soldier out of service before the next case puts another one at the same
        // place.
        host.records[people.back().get()].alive = false;
    }
}

TEST_F(Depots, RoundsAreDueByTimeAndTheStorePaysOnlyWhatTheRifleTakes) {
    // The rifle takes ammo type 1, so only the first entry can fill it. Both give 4 rounds a
    // second and neither store refills.
    SupplyDepot* d = depot({"addAmmoType 1 100 4 0", "addAmmoType 7 -1 4 0"});
    QVSoldier* s = soldier(0, Pos3(0, 0, 0));
    FireArms* rifle = rifleOf(s);
    ASSERT_NE(rifle, nullptr);
    // Ten rounds fired from the one magazine: room for ten.
    for (int i = 0; i < 10; ++i) rifle->fireFinished();
    const int before = rifle->getTotalAmmo();
    d->update(0.5f);
    // 4 rounds a second over half a second make 2 due. This is counted for each entry, whether or
    // not a weapon nearby can use it.
    EXPECT_EQ(d->getAmmoDue(), (std::vector<int>{2, 2}));
    EXPECT_TRUE(d->getReloading());
    EXPECT_EQ(rifle->getTotalAmmo(), before + 2);
    // The finite store pays for the 2 rounds taken: 100 - 2 = 98.
    EXPECT_EQ(d->getAmmoStored()[0], 98.0f);
    EXPECT_EQ(d->getAmmoStored()[1], -1.0f);  // the other kind serves no rifle of type 1
    // Stores of 3 and 3.7 against 5 due: the rifle takes all it is given, 3, the fraction is lost.
    for (float store : {3.0f, 3.7f}) {
        d->setAmmoStored(0, store);
        d->setAmmoDue(0, 5);
        // Type 7 has 5 due from an unlimited store as well. The total below still rises by only 3,
        // so none of them go into the rifle.
        d->setAmmoDue(1, 5);
        const int had = rifle->getTotalAmmo();
        d->reloadAmmo(s);
        // Of the room for ten, 2 were filled by the update. Each pass adds 3, leaving room for 5
        // and then 2, so it is the store and not the rifle that sets the limit. From 3.7 the rifle
        // gets 3 and the remaining 0.7 is dropped.
        EXPECT_EQ(rifle->getTotalAmmo(), had + 3) << store;
        EXPECT_EQ(d->getAmmoStored()[0], 0.0f) << store;
    }
    // An empty store keeps its time: nothing more is due from it.
    d->update(0.5f);
    EXPECT_EQ(d->getAmmoStored()[0], 0.0f);
}

TEST_F(Depots, ItWorksOnlyOnceMoreThanHalfASecondHasPassed) {
    SupplyDepot* d = depot({});
    QVSoldier* s = soldier(0, Pos3(0, 0, 0), 50);
    const float start = d->getTimeStamp();
    // Exactly half a second after the depot's random phase, as the depot's single-precision clock
    // sees it.
    float half = start + 0.5f;
    while (half - start > 0.5f) half = std::nextafter(half, 0.0f);
    // A float widens to double without change, so the depot's clock reads exactly the value found
    // above.
    WorldPref::mWorldTime = double(half);
    // The elapsed time passed in is 0 here and in the second call, so it is the world clock
    // against the depot's time stamp that decides whether it works.
    d->handleUpdate(0.0f, 0);
    EXPECT_EQ(hitPoints(s), 50.0f);
    // Clearly past the half second, so rounding to single precision cannot bring it back to the
    // limit.
    WorldPref::mWorldTime = double(start) + 0.55;
    d->handleUpdate(0.0f, 0);
    EXPECT_GT(hitPoints(s), 50.0f);
    // The stamp moves to the time at which the depot worked, not to start + 0.5, so the next wait
    // is counted from there.
    EXPECT_FLOAT_EQ(d->getTimeStamp(), float(double(start) + 0.55));
}

TEST_F(Depots, ASeatedSoldierIsServedOnlyByADepotInHisVehicle) {
    SupplyDepot* outside = depot({});
    SupplyDepot* inside = depot({});
    runLine("ObjectTemplate.create SimpleObject hull");
    auto* hull = dynamic_cast<SimpleObject*>(objectTemplateManager->getTemplate("hull")->createObject());
    hull->init();
    QVSoldier* s = soldier(0, Pos3(0, 0, 0), 50);
    // Being the child of another object is enough to count as seated; the hull is a plain object,
    // not a player position.
    hull->addChild(s);
    outside->update(0.5f);
    EXPECT_EQ(hitPoints(s), 50.0f);
    // Now the depot and the soldier hang below the same hull, which is what lets it serve him.
    hull->addChild(inside);
    inside->update(0.5f);
    EXPECT_GT(hitPoints(s), 50.0f);
}

TEST_F(Depots, VehiclesOfItsTeamAreRepairedByAFixedAmountUnlessRunningOut) {
    runLine("ObjectTemplate.create PlayerControlObject jeep");
    armour("jeep", 100);
    // Makes a jeep with the given team, points and remaining unused time. As the checks below
    // show, -1 means that no such time is running and 0 that it has run out.
    auto vehicle = [](int team, float hp, float unused) {
        auto* v = dynamic_cast<PlayerControlObject*>(objectTemplateManager->getTemplate("jeep")->createObject());
        v->init();
        v->setTeam(team);
        v->findArmor()->setHitPoints(hp);
        v->setTimeToLiveUnused(unused);
        return v;
    };
    SupplyDepot* d = depot({"team 2", "workOnVehicles 1", "addVehicleType jeep 20 15 0"});
    PlayerControlObject* ours = vehicle(2, 50, -1);
    PlayerControlObject* neutral = vehicle(0, 50, -1);
    PlayerControlObject* abandoned = vehicle(2, 50, 0);
    d->update(0.5f);
    // The full 15 points for one update of half a second: unlike health, the repair is not scaled
    // by time.
    EXPECT_EQ(hitPoints(ours), 65.0f);
    EXPECT_EQ(hitPoints(neutral), 50.0f);
    EXPECT_EQ(hitPoints(abandoned), 50.0f);
    // The store paid for our jeep alone: 20 - 15 = 5.
    EXPECT_EQ(d->getArmorStored()[0], 5.0f);
    // The store has 5 left: it gives them all.
    d->update(0.5f);
    // 65 + 5 = 70, as the second repair is cut to what the store still holds.
    EXPECT_EQ(hitPoints(ours), 70.0f);
    EXPECT_EQ(d->getArmorStored()[0], 0.0f);
}

TEST_F(Depots, ADestroyedDepotGivesNothingAndItsStoresStayAsTheyAre) {
    SupplyDepotTemplate* t = depotTemplate("armoured", {"setHealth 100 2 1"});
    t->setHasArmor(true);
    t->setMaxHitPoints(10);
    t->setHitPoints(10);
    auto* d = dynamic_cast<SupplyDepot*>(t->createObject());
    d->init();
    QVSoldier* s = soldier(0, Pos3(0, 0, 0), 50);
    d->setHpStored(50);
    // Far more than the depot's 10 points, so it is destroyed before its first update.
    d->handleDamage(100);
    // A working depot would have healed 2 * 0.5 = 1 point here and been left with 49.
    d->update(0.5f);
    EXPECT_EQ(hitPoints(s), 50.0f);
    EXPECT_EQ(d->getHpStored(), 50u);
}

TEST_F(Depots, ResetRefillsTheStoresAndTheDumpNamesEveryMember) {
    // No jeep template exists in this test; the entry has its store all the same, and reset fills
    // it to 20.
    SupplyDepot* d = depot({"addAmmoType 1 100 4 0", "addVehicleType jeep 20 15 0", "setHealth 100 2 1"});
    d->setAmmoStored(0, 3);
    d->setHpStored(7);
    d->setArmorStored(0, 1);
    d->reset();
    EXPECT_EQ(d->getAmmoStored()[0], 100.0f);
    EXPECT_EQ(d->getHpStored(), 100u);
    EXPECT_EQ(d->getArmorStored()[0], 20.0f);
    // Emptied so that the dump begins at position 0, where the next check expects its heading.
    w.world.channel.str("");
    d->debugInfo();
    const std::string dump = w.world.channel.str();
    EXPECT_EQ(dump.find("\nSTREAM_WARNING: SDP: ===================================="), 0u) << dump;
    // The rate of 4 rounds a second shows up inverted, as 1 / 4 = 0.25.
    for (const char* label :
         {"SDP: m_timeStamp ", "SDP: m_ammoStored 100", "SDP: m_templ->m_ammoPerSecInv 0.25", "SDP: ====\n",
          "SDP: m_hpStored 100", "SDP: m_templ->m_hpMaxStored 100", "SDP: m_armorStored 20",
          "SDP: m_templ->m_workOnSoldiers 1", "SDP: m_templ->m_workOnVehicles 0"})
        EXPECT_NE(dump.find(label), std::string::npos) << label << "\n" << dump;
    // Channel lines start with a newline instead of ending with one, so the dump's last line stays
    // open.
    EXPECT_NE(dump.back(), '\n');
}

TEST_F(Depots, TheMenuAsksWhatItGivesToAPlayerOnFoot) {
    SupplyDepot* d = depot({"team 1", "addAmmoType 1 100 4 0"});
    soldier(1, Pos3(0, 0, 1));
    DepotRider* own = people.back().get();
    // A player whose current object is his own soldier is on foot.
    own->current = host.records[own].soldier;
    soldier(2, Pos3(0, 0, 1));
    DepotRider* enemy = people.back().get();
    enemy->current = host.records[enemy].soldier;
    EXPECT_TRUE(d->showHealIconInMenu(own));
    EXPECT_TRUE(d->showAmmoIconInMenu(own));
    // False for the own team too, because the template keeps its default of not working on
    // vehicles.
    EXPECT_FALSE(d->showRepairIconInMenu(own));
    EXPECT_FALSE(d->showHealIconInMenu(enemy));
    EXPECT_FALSE(d->showAmmoIconInMenu(enemy));
    // This depot only stocks type 5, which the player's type 1 rifle cannot use, so it offers him
    // no ammo.
    SupplyDepot* other = depot({"addAmmoType 5 100 4 0"});
    EXPECT_FALSE(other->showAmmoIconInMenu(own));
}

// ---- Sonar ---------------------------------------------------------------------------------------

struct Sonars : Depots {
    // Runs after the depot fixture's constructor. The scan setting has to stand between the two
    // sonar create lines, or it would go to the quiet one.
    Sonars() {
        runLine("ObjectTemplate.create SonarObject listener");
        runLine("ObjectTemplate.scanForEnemySonars 1");
        runLine("ObjectTemplate.create SonarObject quiet");
        runLine("ObjectTemplate.create SimpleObject boat");
        armour("boat", 100);
        runLine("ObjectTemplate.create PlayerControlObject sub");
        armour("sub", 100);
    }
    SonarObject* sonar(const char* name) {
        auto* s = dynamic_cast<SonarObject*>(objectTemplateManager->getTemplate(name)->createObject());
        s->init();
        return s;
    }
    // A top-level armoured boat at the position carrying a manned sonar.
    IObject* boat(const Pos3& at, bool manned = true, const char* kind = "quiet") {
        auto* b = dynamic_cast<SimpleObject*>(objectTemplateManager->getTemplate("boat")->createObject());
        b->init();
        b->setAbsolutePosition(at);
        SonarObject* s = sonar(kind);
        b->addChild(s);
        // A sonar starts without the update bit, and having it is what makes the position count as
        // manned.
        if (manned) s->updateFlags(OFHasUpdate, 0);
        return b;
    }
};

TEST_F(Sonars, ASonarStartsOutOfTheUpdateListAndIsFoundDepthFirstBelowAnObject) {
    auto* s = dynamic_cast<SonarObject*>(objectTemplateManager->getTemplate("quiet")->createObject());
    EXPECT_EQ(s->getFlags() & (OFHasUpdate | OFIsVisible), 0u);
    s->init();
    auto* b = dynamic_cast<SimpleObject*>(objectTemplateManager->getTemplate("boat")->createObject());
    b->init();
    auto* mid = dynamic_cast<SimpleObject*>(objectTemplateManager->getTemplate("boat")->createObject());
    mid->init();
    SonarObject* deep = sonar("quiet");
    SonarObject* later = sonar("quiet");
    // The tree puts the answer to the test: "deep" lies two levels down but in the first branch,
    // "later" one level down in the second. A breadth-first search would return "later".
    b->addChild(mid);
    mid->addChild(deep);
    b->addChild(later);
    EXPECT_EQ(findSonarObject(b), deep);
    // The search looks only below the given object, so a sonar does not find itself.
    EXPECT_EQ(findSonarObject(deep), nullptr);
    EXPECT_EQ(findSonarObject(mid), deep);
}

// The interval is 2 seconds times distance over radius, with the default radius of 50: 10 gives
// 0.4 and 40 gives 1.6. The boat at (30, 0, 40) is exactly 50 away and still detected, giving 2.0.
TEST_F(Sonars, TheNearestEnemySetsThePingIntervalByHorizontalDistance) {
    auto* sub = dynamic_cast<PlayerControlObject*>(objectTemplateManager->getTemplate("sub")->createObject());
    sub->init();
    sub->setTeam(1);
    SonarObject* ears = sonar("listener");
    // Makes the sub the sonar's own vehicle, with team 1 to tell friend from enemy.
    sub->addChild(ears);
    struct Case {
        Pos3 at;
        float interval;  // 0: not detected
    };
    const Case cases[] = {
        {Pos3(10, 0, 0), 0.4f},    {Pos3(0, 0, 40), 1.6f},    {Pos3(30, 0, 40), 2.0f},
        {Pos3(50.1f, 0, 0), 0.0f}, {Pos3(0, -300, 40), 1.6f},  // height does not count
    };
    for (const Case& c : cases) {
        // Zero means that no ping is pending. Without this, a shorter interval from an earlier
        // case would win over a longer one.
        ears->setPingTimer(0.0f);
        // Only the list passed in is scanned, so the boats left over from earlier cases do not
        // count.
        ears->scanObjects({boat(c.at)});
        EXPECT_FLOAT_EQ(ears->getPingTimer(), c.interval) << c.at.x << "/" << c.at.y << "/" << c.at.z;
    }
    // Not detected: an empty position, a scanning sonar, an own-team vehicle, the own vehicle.
    ears->setPingTimer(0.0f);
    ears->scanObjects({boat(Pos3(10, 0, 0), false), boat(Pos3(10, 0, 0), true, "listener"), sub});
    EXPECT_EQ(ears->getPingTimer(), 0.0f);
    // A pending 1.5 s stays against 1.8 s and gives way to 1.0 s.
    ears->setPingTimer(1.5f);
    ears->scanObjects({boat(Pos3(45, 0, 0))});
    EXPECT_FLOAT_EQ(ears->getPingTimer(), 1.5f);
    // A distance of 25 gives 2 * 25 / 50 = 1.0 second, sooner than the pending 1.5, so it replaces
    // it.
    ears->scanObjects({boat(Pos3(25, 0, 0))});
    EXPECT_FLOAT_EQ(ears->getPingTimer(), 1.0f);
}

TEST_F(Sonars, ObjectsBelowWithinTheRadiusAreSensedWeakerWithDepth) {
    SonarObject* ears = sonar("quiet");
    ears->setAbsolutePosition(Pos3(0, 100, 0));
    // The sonar is at height 100, so this boat lies 10 below it and 5 to the side. The others each
    // fail one condition: one is above, one 60 below and one 60 to the side, against a radius of
    // 50.
    IObject* below = boat(Pos3(5, 90, 0));
    IObject* above = boat(Pos3(0, 101, 0));
    IObject* deep = boat(Pos3(0, 40, 0));
    IObject* wide = boat(Pos3(60, 100, 0));
    std::vector<std::pair<IObject*, float>> out;
    ears->senseObjects({below, above, deep, wide}, out);
    // Fatal, because the next lines index the first entry.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, below);
    // The strength falls with depth over the radius: 1 - 10 / 50 = 0.8. The 5 to the side do not
    // lower it.
    EXPECT_FLOAT_EQ(out[0].second, 0.8f);
    // Nothing acts without a local player in a sonar position (the dedicated server).
    ears->setPingTimer(1.0f);
    ears->handleUpdate(0.5f, 0);
    EXPECT_EQ(ears->getPingTimer(), 1.0f);
}

}  // namespace
