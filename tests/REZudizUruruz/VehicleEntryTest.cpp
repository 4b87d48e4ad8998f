// Vehicles on the served world: the use key's entries and exits with their pace, sides and the
// busy soldier; what the clients are told; dead drivers; the speed kept when bailing out; the bots
// asked to give up a position; and the wrecks bots keep out of.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "AI/BotServices.h"
#include "AI/IAIMain.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "RuleWorld.h"

using namespace rule_world;

namespace {

class Bots final : public vosk::qv::ai::IBotManager {
public:
    unsigned int getBotCount() const override { return 0; }
    vosk::zarn::world::IObject* getBotRequestedPlayerControlObject(vosk::zarn::world::IPlayer*) const override {
        return asked;
    }
    void playerRequestPlayerControlObject(vosk::zarn::world::IPlayer* human, vosk::zarn::world::IPlayer* bot) override {
        requests.emplace_back(vosk::qv::getQVPlayer(human), vosk::qv::getQVPlayer(bot));
    }
    bool wouldBotGetInto(vosk::zarn::world::IPlayer* bot, vosk::zarn::world::IObject* position) const override {
        weighed.emplace_back(vosk::qv::getQVPlayer(bot), position);
        return position != wreck;
    }
    vosk::zarn::world::IObject* asked = nullptr;
    vosk::zarn::world::IObject* wreck = nullptr;  // what the bots' judgement keeps them out of
    mutable std::vector<std::pair<QVPlayer*, vosk::zarn::world::IObject*>> weighed;
    std::vector<std::pair<QVPlayer*, QVPlayer*>> requests;
};

class VehicleEntry : public RuleWorld {
protected:
    void SetUp() override {
        RuleWorld::SetUp();
        vosk::qv::ai::IBotManager::instance = &bots;
    }
    void TearDown() override {
        vosk::qv::ai::IBotManager::instance = nullptr;
        RuleWorld::TearDown();
    }
    void later(double seconds) { WorldPref::mWorldTime += seconds; }
    Bots bots;
};

// Neutral vehicles take both sides, the other side's vehicles nobody; a firing soldier enters
// nothing. A second press within a second does nothing; a press a second later leaves the
// vehicle, back into the soldier.
TEST_F(VehicleEntry, TheUseKeyEntersFriendlyAndNeutralVehiclesAtMostOnceASecond) {
    struct Case {
        const char* name;
        int vehicleTeam, playerTeam;
        bool firing, enters;
    };
    const Case cases[] = {
        {"neutral, team 1", 0, 1, false, true}, {"neutral, team 2", 0, 2, false, true}, {"own side", 2, 2, false, true},
        {"other side", 2, 1, false, false},     {"firing", 0, 1, true, false},
    };
    std::vector<RuleObject*> jeeps;
    for (const Case& c : cases) jeeps.push_back(vehicle(Pos3(100.0f * float(jeeps.size()), 0, 0), c.vehicleTeam));
    settleGrid();
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pos3 at(100.0f * float(id), 0, 0);
        RuleObject* jeep = jeeps[size_t(id)];
        RulePlayer* p = add(id++, c.playerTeam);
        RuleSoldier* soldier = body(p, Pos3(at.x + 2, 0, 0));
        soldier->firing = c.firing;
        p->setTimeAtEnterExit(-9999.0f);
        drain();
        server.toggleEntryPoint(p, false);
        EXPECT_EQ(p->getVehicle(), c.enters ? static_cast<IObject*>(jeep) : soldier);
        if (!c.enters) continue;
        EXPECT_EQ(p->getTimeAtEnterExit(), float(WorldPref::mWorldTime));
        EXPECT_EQ(types(queued(1)), std::vector<int>{vosk::qv::GESetVehicle});
        later(0.5);
        server.toggleEntryPoint(p, false);
        EXPECT_EQ(p->getVehicle(), jeep);
        later(0.5);
        server.toggleEntryPoint(p, false);
        EXPECT_EQ(p->getVehicle(), soldier);
        const RuleEvents out = queued(1);
        ASSERT_EQ(types(out), std::vector<int>{vosk::qv::GEExitVehicle});
        EXPECT_FALSE(static_cast<const vosk::qv::ExitVehicleEvent&>(*out[0]).ExitPlayer);
        EXPECT_TRUE(queued(0).empty());
    }
}

// The default vehicle is told to every client; an entry only to those whose database was sent.
// An object without a player-control object cannot be entered, a vehicle without networkable
// part is entered but not told.
TEST_F(VehicleEntry, WhoHearsOfEntriesAndOfTheDefaultVehicle) {
    RulePlayer* p = add(1, 1);
    RuleObject* jeep = vehicle(Pos3(0, 0, 0));
    settleGrid();
    drain();
    EXPECT_TRUE(server.setDefaultVehicle(p, jeep));
    EXPECT_EQ(p->getDefaultVehicle(), jeep);
    for (int client : {0, 1}) {
        const RuleEvents out = queued(client);
        ASSERT_EQ(types(out), std::vector<int>{vosk::qv::GESetDefaultVehicle}) << client;
        const auto& event = static_cast<const vosk::qv::PlayerVehicleEvent&>(*out[0]);
        EXPECT_EQ(event.pId, 1);
        EXPECT_EQ(event.mVehicleId, jeep->getNetworkable()->getNetworkId());
    }
    EXPECT_TRUE(server.enterVehicle(p, jeep, false));
    EXPECT_TRUE(queued(0).empty());
    EXPECT_EQ(types(queued(1)), std::vector<int>{vosk::qv::GESetVehicle});

    RuleTemplate* plain = makeTemplate("crate", CID_KitTemplate);
    RuleObject* crate = place(plain, Pos3(5, 0, 5));
    w.world.takeChannel();
    EXPECT_FALSE(server.enterVehicle(p, crate, false));
    EXPECT_NE(w.world.takeChannel().find("\nSTREAM_DEBUG: FAILED entervehicle FAILED" + jeep->getTemplate()->getName()),
              std::string::npos);
    RuleTemplate* silent = makeTemplate("silent", CID_PlayerControlObjectTemplate);
    silent->networked = false;
    RuleObject* quiet = place(silent, Pos3(9, 0, 9));
    jeep->exit();
    EXPECT_FALSE(server.enterVehicle(p, quiet, false));
    EXPECT_EQ(p->getVehicle(), quiet);
    EXPECT_NE(w.world.takeChannel().find("\nFORMAT_WARNING: Failed to find networkable vehicle"), std::string::npos);
    EXPECT_FALSE(server.setDefaultVehicle(p, quiet));
    EXPECT_FALSE(server.setDefaultVehicle(p, nullptr));
    EXPECT_TRUE(queued(1).empty());
}

// A dead player leaves with the dead flag; without a seat in the vehicle, the position's occupying
// object goes when it carries flag 1 and stays otherwise.
TEST_F(VehicleEntry, ADeadDriverLeavesWithTheDeadFlag) {
    struct Case {
        const char* name;
        bool alive, seat, flagged, destroyed;
    };
    const Case cases[] = {
        {"dead, no seat, flagged", false, false, true, true},
        {"dead, no seat, not flagged", false, false, false, false},
        {"dead, seat, flagged", false, true, true, false},
        {"alive, no seat, flagged", true, false, true, false},
    };
    RuleTemplate* seatTemplate = makeTemplate("seat", CID_SeatObjectTemplate);
    RuleTemplate* prop = makeTemplate("driverBody", CID_SimpleObjectTemplate);
    std::vector<RuleObject*> jeeps;
    for (size_t i = 0; i < std::size(cases); ++i) jeeps.push_back(vehicle(Pos3(100.0f * float(i), 0, 0)));
    settleGrid();
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pos3 at(100.0f * float(id), 0, 0);
        RuleObject* jeep = jeeps[size_t(id)];
        if (c.seat) jeep->addChild(place(seatTemplate, at));
        RuleObject* occupant = place(prop, at);
        if (c.flagged) occupant->updateFlags(OFIsDisabled, 0);
        RulePlayer* p = add(id++, 1);
        body(p, at);
        ASSERT_TRUE(server.enterVehicle(p, jeep, false));
        jeep->mOccupingObject = occupant;  // an occupying object without player goes at an entry
        p->setIsAlive(c.alive);
        drain();
        EXPECT_TRUE(server.exitVehicle(p));
        const RuleEvents out = queued(1);
        ASSERT_EQ(types(out), std::vector<int>{vosk::qv::GEExitVehicle});
        const auto& exit = static_cast<const vosk::qv::ExitVehicleEvent&>(*out[0]);
        EXPECT_EQ(exit.pId, p->getId());
        EXPECT_EQ(exit.ExitPlayer, !c.alive);
        EXPECT_EQ(occupant->isObjectDestroyed(), c.destroyed);
        EXPECT_EQ(p->getVehicle(), c.alive ? p->getDefaultVehicle() : nullptr);
    }
    RulePlayer* walker = add(9, 1);
    EXPECT_FALSE(server.exitVehicle(walker));  // in nothing
    EXPECT_FALSE(server.exitVehicle(nullptr));
}

// Bailing out of a plane at 50 m/s with an exit share of 0.5 leaves the soldier at 25 m/s the same
// way.
TEST_F(VehicleEntry, LeavingAPlaneKeepsTheShareOfItsSpeed) {
    RuleTemplate* planeTemplate = makeTemplate("plane", CID_PlayerControlObjectTemplate);
    planeTemplate->vehicleSettings.setExitSpeedMod(0.5f);
    planeTemplate->moving = true;
    RuleObject* plane = place(planeTemplate, Pos3(0, 100, 0));
    RuleTemplate::nodeOf(plane)->speed = Vec3(30, 0, 40);
    RulePlayer* p = add(1, 1);
    RuleTemplate* soldiers = makeTemplate("pilot", CID_QVSoldierTemplate);
    soldiers->moving = true;
    auto* pilot = dynamic_cast<RuleSoldier*>(place(soldiers, Pos3(0, 100, 0)));
    ASSERT_TRUE(server.enterVehicle(p, pilot, true));
    p->setIsAlive(true);
    ASSERT_TRUE(server.enterVehicle(p, plane, false));
    server.toggleEntryPoint(p, false);
    EXPECT_EQ(p->getVehicle(), pilot);
    EXPECT_EQ(RuleTemplate::nodeOf(pilot)->speed, Vec3(15, 0, 20));
}

// On an AI level a human next to a position a bot holds asks the bot to give it up; a bot enters
// what it asked for while that lies within 15 units.
TEST_F(VehicleEntry, BotsGiveUpPositionsAndEnterWhatTheyAskedFor) {
    server.setIsAiLevel(true);
    RuleObject* held = vehicle(Pos3(0, 0, 0));
    RuleObject* near = vehicle(Pos3(110, 0, 0));
    RuleObject* far = vehicle(Pos3(200, 0, 0));
    settleGrid();
    RulePlayer* bot = add(1, 1, true);
    held->mOccupant = bot;
    RulePlayer* human = add(2, 1);
    body(human, Pos3(1, 0, 0));
    server.toggleEntryPoint(human, false);
    EXPECT_NE(human->getVehicle(), held);
    ASSERT_EQ(bots.requests.size(), 1u);
    EXPECT_EQ(bots.requests[0], std::make_pair(static_cast<QVPlayer*>(human), static_cast<QVPlayer*>(bot)));

    RulePlayer* asking = add(3, 1, true);
    body(asking, Pos3(100, 0, 0));
    for (auto [target, enters] : {std::pair{far, false}, std::pair{near, true}}) {
        bots.asked = target;
        server.toggleEntryPoint(asking, false);
        EXPECT_EQ(asking->getVehicle() == target, enters);
    }
    server.setIsAiLevel(false);
    held->mOccupant = bot;
    server.toggleEntryPoint(human, false);
    EXPECT_EQ(bots.requests.size(), 1u);
}

// A bot gets into no position the bot manager weighs as a wreck to it, neither the one it asked for
// nor, at its spawn, the one at hand, and is put into the same one once it is weighed otherwise;
// a human's entries, on foot or at his spawn, are not weighed.
TEST_F(VehicleEntry, ABotGetsIntoNoVehicleItsJudgementCallsAWreck) {
    server.setIsAiLevel(true);
    RuleObject* jeep = vehicle(Pos3(0, 0, 0));
    settleGrid();
    bots.wreck = jeep;
    bots.asked = jeep;
    for (const bool atSpawn : {false, true}) {
        SCOPED_TRACE(atSpawn);
        RulePlayer* bot = add(atSpawn ? 2 : 1, 1, true);
        RuleSoldier* soldier = body(bot, Pos3(1, 0, 0));
        bots.weighed.clear();
        server.toggleEntryPoint(bot, atSpawn);
        EXPECT_EQ(bot->getVehicle(), soldier);
        ASSERT_EQ(bots.weighed.size(), 1u);
        EXPECT_EQ(bots.weighed[0], std::make_pair(static_cast<QVPlayer*>(bot), static_cast<IObject*>(jeep)));
        bots.wreck = nullptr;
        server.toggleEntryPoint(bot, atSpawn);
        EXPECT_EQ(bot->getVehicle(), jeep);
        server.exitVehicle(bot);
        bots.wreck = jeep;
    }
    RulePlayer* human = add(3, 1);
    body(human, Pos3(1, 0, 0));
    bots.weighed.clear();
    server.toggleEntryPoint(human, true);
    EXPECT_EQ(human->getVehicle(), jeep);
    EXPECT_TRUE(bots.weighed.empty());
}

}  // namespace
