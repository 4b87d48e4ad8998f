// Bot-script commands ordering bots: the orders and weights they build and keep, when a move command
// closes, the waypoint list each kind of move gives an aircraft and a soldier, and what a command
// run without its parts reports.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "AI/IBotManager.h"
#include "OneScriptBot.h"
#include "AIBot/Main/WaypointList.h"
#include "support/AICommandTable.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIScripting/Script/AIScriptVariable.h"
#include "AIScripting/Script/ModuleScriptTools.h"
#include "AIScripting/Script/ScriptCommands.h"
#include "Engine/Io/AssertCapture.h"

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

namespace {

// The fixture's behaviours: 0 Idle, 1 MoveTo, 2 Move, 3 Fire.
constexpr int kOrderMoveToId = 1, kOrderMoveId = 2, kOrderFireId = 3;

// Two bots that take orders, known to the bot-script commands by name and id: Pilot (id 0) flies an
// aircraft, Grunt (id 1) is on foot.
struct TwoOrderedBots final : ai::IBotManager {
    TwoOrderedBots(unsigned int aircraft, unsigned int soldier) : pilot("Pilot", 0), grunt("Grunt", 1) {
        pilot.setCurrentEquipment(aircraft);
        grunt.setCurrentEquipment(soldier);
        pilot.setTakingOrders(true);
        grunt.setTakingOrders(true);
    }
    unsigned int getBotCount() const override { return 2; }
    ai::Bot* getBotFromId(unsigned int id) const override { return id == 0 ? &pilot : id == 1 ? &grunt : nullptr; }
    ai::Bot* getBotFromName(const std::string& name) const override {
        return name == "Pilot" ? &pilot : name == "Grunt" ? &grunt : nullptr;
    }
    mutable korrin_test::NamedScriptBot pilot, grunt;
};

// The AI module with four behaviours named (or, with `named` false, none of them "Move"), an
// information table in which the pilot's equipment is an aircraft and the grunt's a soldier, the
// two bots, and the bot-script commands enabled.
struct OrderedBotsWorld {
    explicit OrderedBotsWorld(bool named = true) {
        console.run("aiSettings.setNBehaviours 4");
        for (const char* line : {"aiSettings.setBehaviour 0 Idle", "aiSettings.setBehaviour 1 MoveTo",
                                 named ? "aiSettings.setBehaviour 2 Move" : "aiSettings.setBehaviour 2 Roam",
                                 "aiSettings.setBehaviour 3 Fire", "aiScript.enableScripts"})
            console.run(line);
        saved = ai::informationManager;
        ai::informationManager = &table;
        aircraft = std::make_unique<ai::InformationKnown>(nullptr, 1u << ai::ITAir, 0.0, 1.0e30f, 0.0f, 0.0f, 1);
        soldier = std::make_unique<ai::InformationKnown>(nullptr, 1u << ai::ITSoldier, 0.0, 1.0e30f, 0.0f, 0.0f, 1);
        bots.emplace(table.registerInformation(aircraft.get()), table.registerInformation(soldier.get()));
        asserts.clear();
    }
    ~OrderedBotsWorld() {
        delete ai::IAIScriptManager::m_instance;
        ai::IAIScriptManager::m_instance = nullptr;
        bots.reset();
        ai::informationManager = saved;
    }
    ai::AIScriptManager& manager() { return *ai::ModuleScriptTools::getManager(); }
    // The last assertion's message since the last look, "" for none.
    std::string lastAssertion() {
        const auto& reports = asserts.get();
        std::string text = reports.empty() ? std::string() : reports.back().message;
        asserts.clear();
        return text;
    }

    korrin_test::AssertCapture asserts;
    korrin_test::AICommandConsole console;
    ai::InformationManager table;
    ai::InformationManager* saved = nullptr;
    std::unique_ptr<ai::Information> aircraft, soldier;
    std::optional<TwoOrderedBots> bots;
};

// What a command's run gives.
struct OrderedCommandRun {
    bool finished = false, stop = false, ok = false;
    int childIndex = 5;
    std::string message = "before";
};
OrderedCommandRun runOrderingCommand(ai::IAIScriptStatement& command) {
    OrderedCommandRun r;
    command.execute(r.finished, r.stop, r.ok, 1.0f, r.childIndex, r.message);
    return r;
}

std::vector<float> orderWeightsOf(const ai::BotOrder& order, size_t count) {
    return order.factors != nullptr ? std::vector<float>(order.factors, order.factors + count) : std::vector<float>();
}

// The points of a route list (ground or air); empty for the other kinds.
std::list<Pos3> waypointRouteOf(ai::WaypointList* list) {
    std::list<Pos3> points;
    if (auto* moveTo = dynamic_cast<ai::WPMoveTo*>(list)) moveTo->getCoords(points);
    if (auto* patrol = dynamic_cast<ai::WPPatrol*>(list)) patrol->getCoords(points);
    if (auto* air = dynamic_cast<ai::WPAltitudeRoute*>(list)) air->getCoords(points);
    return points;
}

}  // namespace

// A standard command's order holds 1 for every behaviour and the command's weight for its own,
// which only a weight above 0 changes; a bot given the order keeps the command's array, so a later
// weight reaches it without a run. A command made before the AI's behaviours were set takes them
// at its first run; a name the behaviours lack raises no entry and orders behaviour 255.
TEST(ScriptCommandOrders, TheOrderCarriesTheWeightAboveZeroAndTheBotsKeepIt) {
    std::optional<ai::SCStandard> early;
    {
        korrin_test::AICommandConsole bare;
        early.emplace("Fire");
        EXPECT_EQ(early->getOrderSize(), 0u);
        EXPECT_EQ(early->getBehaviourId(), -1);
    }
    OrderedBotsWorld w;
    ai::SCStandard fire("Fire");
    EXPECT_EQ(fire.getType(), ai::SCTFire);
    EXPECT_EQ(fire.getBehaviourId(), kOrderFireId);
    EXPECT_EQ(fire.getOrder().behaviour, kOrderFireId);
    EXPECT_EQ(orderWeightsOf(fire.getOrder(), 4), (std::vector<float>{1, 1, 1, 100}));
    const struct {
        float weight;
        float expected;
    } weights[] = {{0.0f, 100.0f}, {-5.0f, 100.0f}, {20.0f, 20.0f}, {2.5f, 2.5f}, {-1.0f, 2.5f}};
    for (const auto& c : weights) {
        SCOPED_TRACE(c.weight);
        fire.setWeight(c.weight);
        EXPECT_EQ(fire.getWeight(), c.expected);
        EXPECT_EQ(fire.getOrder().factors[kOrderFireId], c.expected);
    }

    ai::AIScriptVariable<ai::Bot*> grunt(&w.bots->grunt, ai::VTBot, "g"), nobody(nullptr, ai::VTBot, "n");
    fire.addBot(&nobody);
    fire.addBot(&grunt);
    const OrderedCommandRun r = runOrderingCommand(fire);
    EXPECT_TRUE(r.finished && r.stop && r.ok);
    EXPECT_EQ(r.childIndex, -1);
    EXPECT_EQ(r.message, "before");
    EXPECT_EQ(w.bots->grunt.getCurrentOrders(), fire.getOrder().factors);
    EXPECT_EQ(w.bots->grunt.getOrderedBehaviour(), kOrderFireId);
    fire.setWeight(20.0f);
    EXPECT_EQ(w.bots->grunt.getCurrentOrders()[kOrderFireId], 20.0f);

    early->addBot(&grunt);
    EXPECT_TRUE(runOrderingCommand(*early).ok);
    EXPECT_EQ(early->getOrderSize(), 4u);
    EXPECT_EQ(orderWeightsOf(early->getOrder(), 4), (std::vector<float>{1, 1, 1, 100}));
    EXPECT_EQ(w.bots->grunt.getCurrentOrders(), early->getOrder().factors);

    ai::SCStandard scout("Scout");
    EXPECT_EQ(scout.getBehaviourId(), -1);
    EXPECT_EQ(scout.getOrder().behaviour, 255);
    EXPECT_EQ(orderWeightsOf(scout.getOrder(), 4), (std::vector<float>{1, 1, 1, 1}));
}

// With targets the bots are ordered at the targets' current handles; without a bot the command
// reports it and orders nobody. Names other than the seven give type 8 and an assertion.
TEST(ScriptCommandOrders, StandardCommandsOrderAtTheirTargetsAndKnowOnlySevenNames) {
    OrderedBotsWorld w;
    ai::SCStandard fire("Fire");
    const float* defaults = w.bots->grunt.getCurrentOrders();
    OrderedCommandRun r = runOrderingCommand(fire);
    EXPECT_TRUE(r.finished && r.stop);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "ERROR: Fire command has no bots.");
    EXPECT_EQ(w.bots->grunt.getCurrentOrders(), defaults);

    ai::AIScriptVariable<ai::Bot*> grunt(&w.bots->grunt, ai::VTBot, "g");
    ai::AIScriptVariable<unsigned int> first(7, ai::VTInformation, "a"), second(9, ai::VTInformation, "b");
    fire.addBot(&grunt);
    fire.addTarget(&first);
    fire.addTarget(&second);
    EXPECT_TRUE(runOrderingCommand(fire).ok);
    EXPECT_EQ(w.bots->grunt.getOrderList(kOrderFireId), (std::list<unsigned int>{7, 9}));
    second.m_value = 11;
    runOrderingCommand(fire);
    EXPECT_EQ(w.bots->grunt.getOrderList(kOrderFireId), (std::list<unsigned int>{7, 11}));

    const struct {
        const char* name;
        ai::ScriptCommandType type;
    } names[] = {{"Avoid", ai::SCTAvoid},
                 {"Change", ai::SCTChange},
                 {"Fire", ai::SCTFire},
                 {"Idle", ai::SCTIdle},
                 {"MedicSupport", ai::SCTMedicSupport},
                 {"Scout", ai::SCTScout},
                 {"TakeCover", ai::SCTTakeCover},
                 {"Move", ai::SCTUnknown},
                 {"fire", ai::SCTUnknown},
                 {"Walk", ai::SCTUnknown}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        w.asserts.clear();
        EXPECT_EQ(ai::SCStandard(c.name).getType(), c.type);
        EXPECT_EQ(w.lastAssertion(),
                  c.type == ai::SCTUnknown ? "Error: " + std::string(c.name) + " is an unknown command type." : "");
    }
}

// A move command closes once it has bots and, by its kind, a target, a waypoint or two; only a
// Follow with bots and targets is closed.
TEST(ScriptCommandOrders, AMoveCommandClosesByItsKind) {
    OrderedBotsWorld w;
    ai::AIScriptVariable<ai::Bot*> grunt(&w.bots->grunt, ai::VTBot, "g");
    ai::AIScriptVariable<Vec3> a(Vec3(1, 0, 1), ai::VTVec3, "a"), b(Vec3(2, 0, 2), ai::VTVec3, "b");
    ai::AIScriptVariable<unsigned int> target(7, ai::VTInformation, "t");
    const struct {
        ai::SCMoveType type;
        bool bot;
        int waypoints;
        bool target;
        bool closeable, closed;
    } cases[] = {
        {ai::SCMTPatrol, true, 1, false, false, false},  {ai::SCMTPatrol, true, 2, false, true, false},
        {ai::SCMTPatrol, false, 2, false, false, false}, {ai::SCMTMoveTo, true, 0, false, false, false},
        {ai::SCMTMoveTo, true, 1, false, true, false},   {ai::SCMTFollow, true, 2, false, false, false},
        {ai::SCMTFollow, true, 0, true, true, true},     {ai::SCMTFollow, false, 0, true, false, false},
        {ai::SCMTUnknown, true, 2, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.bot << " " << c.waypoints << " " << c.target);
        ai::SCMove move(c.type);
        EXPECT_EQ(move.getType(), ai::SCTMove);
        if (c.bot) move.addBot(&grunt);
        if (c.waypoints > 0) move.addWaypoint(&a);
        if (c.waypoints > 1) move.addWaypoint(&b);
        if (c.target) move.addTarget(&target);
        EXPECT_EQ(move.isCloseable(), c.closeable);
        EXPECT_EQ(move.isClosed(), c.closed);
    }
}

// Each move kind gives the aircraft its altitude list (minimum altitude 50, the minimum distance
// as it is) and the soldier its ground list (a radius below 5 raised to 5), over the waypoints'
// current values or at the first target; then the move order: every weight 1 / the command's
// weight, the "Move" behaviour's the weight, refreshed in place at the next run.
TEST(ScriptCommandOrders, EachMoveKindGivesAircraftAndSoldiersTheirListsThenTheMoveOrder) {
    OrderedBotsWorld w;
    ai::AIScriptVariable<ai::Bot*> pilot(&w.bots->pilot, ai::VTBot, "p"), grunt(&w.bots->grunt, ai::VTBot, "g"),
        nobody(nullptr, ai::VTBot, "n");
    ai::AIScriptVariable<Vec3> a(Vec3(10, 0, 20), ai::VTVec3, "a"), b(Vec3(30, 1, 40), ai::VTVec3, "b");
    ai::AIScriptVariable<unsigned int> target(77, ai::VTInformation, "t");
    const std::list<Pos3> route{Pos3(10, 0, 20), Pos3(30, 1, 40)};
    const struct {
        ai::SCMoveType type;
        int pilotList, gruntList;  // the lists' kinds
        bool route;                // the lists follow the waypoints (else they stay by the target)
    } cases[] = {{ai::SCMTMoveTo, 6, 1, true}, {ai::SCMTPatrol, 7, 2, true}, {ai::SCMTFollow, 5, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ai::SCMove move(c.type);
        move.setMinDistance(2.0f);
        move.addBot(&nobody);
        move.addBot(&pilot);
        move.addBot(&grunt);
        move.addWaypoint(&a);
        move.addWaypoint(&b);
        move.addTarget(&target);
        move.setWeight(20.0f);
        const OrderedCommandRun r = runOrderingCommand(move);
        EXPECT_TRUE(r.finished && r.stop && r.ok);
        EXPECT_EQ(r.message, "before");
        for (auto [bot, kind, aircraft] :
             {std::tuple(&w.bots->pilot, c.pilotList, true), std::tuple(&w.bots->grunt, c.gruntList, false)}) {
            SCOPED_TRACE(bot->getName());
            ai::WaypointList* list = bot->getWaypoints();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->getId(), kind);
            EXPECT_EQ(list->getMinAltitude(), aircraft ? 50.0f : 0.0f);
            EXPECT_EQ(list->getWayPointRadius(), aircraft ? 2.0f : 5.0f);
            EXPECT_EQ(waypointRouteOf(list), c.route ? route : std::list<Pos3>());
            EXPECT_EQ(list->getFollowedObject(), c.route ? 0xFFFFFFFFu : 77u);
            EXPECT_EQ(bot->getCurrentOrders(), move.getMoveOrder().factors);
            EXPECT_EQ(bot->getOrderedBehaviour(), kOrderMoveId);
        }
        EXPECT_EQ(orderWeightsOf(move.getMoveOrder(), 4), (std::vector<float>{0.05f, 0.05f, 20, 0.05f}));
        // The standard half of the command names the MoveTo behaviour, which the move order leaves.
        EXPECT_EQ(move.getBehaviourId(), kOrderMoveToId);

        const float* kept = move.getMoveOrder().factors;
        move.setWeight(4.0f);
        b.m_value = Vec3(50, 0, 60);
        runOrderingCommand(move);
        EXPECT_EQ(move.getMoveOrder().factors, kept);
        EXPECT_EQ(orderWeightsOf(move.getMoveOrder(), 4), (std::vector<float>{0.25f, 0.25f, 4, 0.25f}));
        if (c.route) {
            EXPECT_EQ(waypointRouteOf(w.bots->grunt.getWaypoints()).back(), Pos3(50, 0, 60));
        }
        b.m_value = Vec3(30, 1, 40);
    }
}

// Without a "Move" behaviour (as in the sample) the move order raises no entry and names 255.
TEST(ScriptCommandOrders, WithoutAMoveBehaviourTheMoveOrderRaisesNoEntry) {
    OrderedBotsWorld w(false);
    ai::AIScriptVariable<ai::Bot*> grunt(&w.bots->grunt, ai::VTBot, "g");
    ai::AIScriptVariable<Vec3> a(Vec3(10, 0, 20), ai::VTVec3, "a");
    ai::SCMove move(ai::SCMTMoveTo);
    move.addBot(&grunt);
    move.addWaypoint(&a);
    EXPECT_TRUE(runOrderingCommand(move).ok);
    EXPECT_EQ(move.getMoveOrder().behaviour, 255);
    EXPECT_EQ(orderWeightsOf(move.getMoveOrder(), 4), (std::vector<float>{0.01f, 0.01f, 0.01f, 0.01f}));
    EXPECT_EQ(w.bots->grunt.getOrderedBehaviour(), 255);
}

// On the console: a waypoint by name takes only a Vec3 variable (others are reported by name); a
// Follow command gets no target from any line, so it never closes and the script cannot end; run
// all the same it reports that it is not closed and orders nobody.
TEST(ScriptCommandOrders, AFollowCommandFromTheConsoleNeverClosesAndOrdersNobody) {
    OrderedBotsWorld w;
    const korrin_test::AICommandCase lines[] = {
        {"aiScript.createScript Trail", "Script Trail successfully created.", nullptr},
        {"aiScript.botId 1", "Bot Grunt(1) is active.", nullptr},
        {"aiScript.Vec3 5/0/5", "", nullptr},
        {"aiScript.Var Vec3 there", "Variable there sucessfully created.", nullptr},
        {"aiScript.Var Float far", "Variable far sucessfully created.", nullptr},
        {"aiScript.Move Follow", "New 0 created and added to previous statement.", nullptr},
        {"aiScript.addBot", "Bot Grunt added to command.", nullptr},
        {"aiScript.addWaypoint there", "", nullptr},
        {"aiScript.close", "ERROR: Flow of type 0 is not yet ready to be closed.", nullptr},
        {"aiScript.endScript", "ERROR: 1 statements left on the compile stack.", nullptr},
    };
    w.console.expectCases(lines);
    auto* follow = dynamic_cast<ai::SCMove*>(w.manager().getActiveStatement());
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->waypointCount(), 1u);
    w.asserts.clear();
    for (const char* name : {"far", "nowhere"}) {
        w.console.run(std::string("aiScript.addWaypoint ") + name);
        EXPECT_EQ(w.lastAssertion(), std::string("ERROR: Variable ") + name +
                                         (name[0] == 'f' ? " is not of type Vec3." : " does not exist."));
    }
    EXPECT_EQ(follow->waypointCount(), 1u);

    const float* defaults = w.bots->grunt.getCurrentOrders();
    const OrderedCommandRun r = runOrderingCommand(*follow);
    EXPECT_TRUE(r.finished && r.stop);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "ERROR: Move command is not closed.");
    EXPECT_EQ(w.bots->grunt.getWaypoints(), nullptr);
    EXPECT_EQ(w.bots->grunt.getCurrentOrders(), defaults);
}

// A MoveTo built on the console, ended and run: the first pass hands the bot its list and order and
// completes the script.
TEST(ScriptCommandOrders, AMoveToScriptFromTheConsoleSendsItsBotInOnePass) {
    OrderedBotsWorld w;
    const korrin_test::AICommandCase lines[] = {
        {"aiScript.createScript Dash", "Script Dash successfully created.", nullptr},
        {"aiScript.botId 0", "Bot Pilot(0) is active.", nullptr},
        {"aiScript.Vec3 12/3/45", "", nullptr},
        {"aiScript.Var Vec3 goal", "Variable goal sucessfully created.", nullptr},
        {"aiScript.Move MoveTo", "New 1 created and added to previous statement.", nullptr},
        {"aiScript.addWaypoint goal", "", nullptr},
        {"aiScript.setMinDistance 2", "", nullptr},
        {"aiScript.addBot", "Bot Pilot added to command.", nullptr},
        {"aiScript.endScript", "Active script is closed.", nullptr},
        {"aiScript.runScript Dash", "Active script is closed.", nullptr},
    };
    w.console.expectCases(lines);
    w.manager().updateRunningScripts();
    EXPECT_EQ(w.manager().getMessage(), "Executing scripts:\nDash: ");
    ai::WaypointList* list = w.bots->pilot.getWaypoints();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getId(), 6);
    EXPECT_EQ(waypointRouteOf(list), (std::list<Pos3>{Pos3(12, 3, 45)}));
    EXPECT_EQ(w.bots->pilot.getOrderedBehaviour(), kOrderMoveId);
    w.manager().updateRunningScripts();
    EXPECT_EQ(w.manager().getMessage(), "");
}
