// The "AI" object's life cycle, frame shares, bots, orders, commanders and debug switches on the
// console: which rows the console finds before "AI.init", after it, after "AI.kill" and after
// "AI.reset"; what they answer; and the orders they give to stand-in bots.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "AI/IBotManager.h"
#include "AI/Module/AIConsole.h"
#include "AI/Module/AILODManager.h"
#include "AI/Module/AIMain.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/WaypointList.h"
#include "support/AICommandTable.h"
#include "BotWorld.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk;
using korrin_test::AICommandCase;

namespace {

// A row marked kAlways is expected at every stage. The other marks count only when a caller of
// expectFound lists them, so a new stage needs its own list. kMain and kBots are listed together,
// after "AI.init", and kConsole is also listed before it and after "AI.reset".
enum Active { kAlways, kConsole, kMain, kBots };

// The first rows of "AI" in their order, with the condition under which the console finds each.
const struct {
    const char* name;
    Active active;
} kRows[] = {
    {"init", kConsole},
    {"reset", kAlways},
    {"kill", kAlways},
    {"debug", kConsole},
    {"aiSystemQuotient", kMain},
    {"setAISystemComponentsQuotient", kMain},
    {"getBotManagerQuotient", kMain},
    {"getSAIQuotient", kMain},
    {"botStatisticUpdateSpeed", kMain},
    {"getBotCount", kBots},
    {"getNumberOfActiveBots", kBots},
    {"getNumberOfDeactivedBots", kBots},
    {"addBot", kConsole},
    {"addUnspawnedBot", kConsole},
    {"deactivateBot", kMain},
    {"updateBot", kConsole},
    {"killBotId", kConsole},
    {"killBotName", kConsole},
    {"killAllBots", kConsole},
    {"botGiveOrder", kConsole},
    {"botSetWaypoints_Patrol", kConsole},
    {"botSetWaypoints_Patrol3d", kConsole},
    {"botMoveTo", kConsole},
    {"botFlyTo", kConsole},
    {"createSAI", kMain},
    {"saiEnable", kMain},
    {"saiMapXDimension", kMain},
    {"saiMapYDimension", kMain},
    {"addSAIStrategy", kConsole},
    {"renderSide", kMain},
    {"snoopBot", kMain},
    {"validateDataStructuresEnabled", kMain},
    {"showBotUrgencies", kMain},
    {"showBotSpawnCoord", kMain},
    {"showStrategies", kMain},
    {"showSAIStats", kMain},
    {"showBotStats", kMain},
    {"showBotSense", kBots},
    {"showStrategicAreas", kMain},
    {"showAll", kMain},
    {"showStrategic", kMain},
    {"showBot", kMain},
    {"getRendCameraPosition", kConsole},
    {"getRendCameraRotation", kConsole},
    {"attachCamera", kMain},
    {"attachCameraCycle", kMain},
};

// Each row is found exactly while its condition holds; `reached` names the conditions that hold.
void expectFound(std::initializer_list<Active> reached, const char* stage) {
    // Walks the table in order and uses EXPECT rather than ASSERT, so one run reports every row
    // that is wrong at this stage, not just the first.
    for (const auto& row : kRows) {
        // kAlways is built in here, so callers never list it. With an empty list only "reset" and
        // "kill" are expected to be found.
        bool holds = row.active == kAlways;
        for (Active a : reached) holds = holds || a == row.active;
        // Compares both ways: a row found while its condition does not hold fails just like a row
        // that is missing.
        EXPECT_EQ(zarn::mainConsoleObjects.getConsoleObject("AI", row.name) != nullptr, holds)
            << stage << ": AI." << row.name;
    }
}

}  // namespace

// Runs one console through start, init, kill, reset and init again, checking the whole table at
// each stage. The order matters because each stage starts from the state the previous one left.
TEST(AIObjectCommands, EachRowIsFoundWhileItsConditionHolds) {
    korrin_test::AICommandConsole ai;
    // Guards the table itself: a row added or dropped must change this number too, and a mismatch
    // stops the test before any lookup.
    ASSERT_EQ(std::size(kRows), 46u);
    expectFound({kConsole}, "started");
    // "addBot" is found before there is a main object, so the answer must be its own failure
    // value, "-1", and not the console's message for an unknown method.
    EXPECT_EQ(ai.run("AI.addBot Nobody 1 default none NoEquipment"), "-1");
    ai.startAI();
    expectFound({kConsole, kMain, kBots}, "AI.init");
    EXPECT_EQ(ai.run("AI.kill"), "AI shut down.");
    // After the kill even "init" is gone, so "AI.reset" has to run before the AI can be started
    // again.
    expectFound({}, "AI.kill");
    // Shows the same through the command line: "getRendCameraPosition" was found at the earlier
    // stages and now answers as if it did not exist.
    EXPECT_EQ(ai.run("AI.getRendCameraPosition"), "Unknown object or method!");
    EXPECT_EQ(ai.run("AI.reset"), "AI reseted.");
    // The reset brings back the console rows but not the main object, so the state equals the one
    // before the first init.
    expectFound({kConsole}, "AI.reset");
    ai.startAI();
    expectFound({kConsole, kMain, kBots}, "AI.init after AI.reset");
}

// "AI.kill" and "AI.reset" in any order, with or without the main object and the level-of-detail
// manager, act on what exists; the commands then found reach nothing destroyed.
TEST(AIObjectCommands, KillAndResetInAnyOrder) {
    const struct {
        const char* name;
        // Run from first to last on a console already started by startAI, so even "reset before
        // init" begins with a main object present.
        std::vector<const char*> lines;
    } orders[] = {
        {"kill twice", {"AI.kill", "AI.kill", "AI.reset", "AI.reset"}},
        {"reset before init", {"AI.reset", "AI.init 0", "AI.kill", "AI.reset", "AI.kill"}},
        {"level of detail", {"aiSettings.createLODManager 100 0.5", "AI.kill", "AI.kill", "AI.reset", "AI.reset"}},
        {"init, reset, init", {"AI.reset", "aiSettings.setNBehaviours 4", "AI.init 5", "AI.reset", "AI.kill"}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        // Made anew for each order, so what one order killed or reset is not carried to the next
        // by this console.
        korrin_test::AICommandConsole ai;
        ai.startAI();
        for (const char* line : order.lines) {
            const std::string answer = ai.run(line);
            // The same answer is expected from a second kill in a row, when the first has already
            // taken the objects down.
            if (std::string(line) == "AI.kill") {
                EXPECT_EQ(answer, "AI shut down.");
            }
            // A repeated reset must answer the same as the first, with or without a kill before
            // it.
            if (std::string(line) == "AI.reset") {
                EXPECT_EQ(answer, "AI reseted.");
            }
            // Every row found answers without touching what is gone.
            for (const char* probe : {"AI.getRendCameraPosition", "AI.getRendCameraRotation", "AI.killBotId 0",
                                      "AI.killAllBots", "AI.updateBot 0", "AI.addSAIStrategy 1 Push"})
                ai.run(probe);
        }
        // Clears a level-of-detail manager an order may have left, so the next order does not
        // begin with it. Deleting a null pointer does nothing. This runs while the console object
        // is still alive, since that is destroyed at the closing brace.
        delete qv::ai::AILODManager::getInstance();
    }
}

TEST(AIObjectCommands, ValuesAfterInitAndWhatTheSwitchesSet) {
    korrin_test::AICommandConsole ai;
    ai.startAI();
    // The rows share one main object and run in order, so many depend on earlier ones. Refused
    // values must leave the old one: after 1.5 and -0.1 are rejected, 1 is set and read back. For
    // the parts 4294967295 and 2 the total is 4294967297, giving 2 / 4294967297 = 4.65661e-10 and
    // a first quotient that prints as 1; in 32 bits the total would wrap to 1. A speed of -2 reads
    // back as 2.
    const AICommandCase cases[] = {
        {"AI.init 99", "", "\nSTREAM_WARNING: Error: AI already initialized"},
        {"AI.aiSystemQuotient", "0.2", ""},
        {"AI.getBotManagerQuotient", "0.875", ""},
        {"AI.getSAIQuotient", "0.125", ""},
        {"AI.botStatisticUpdateSpeed", "3", ""},
        {"AI.saiEnable", "0", ""},
        {"AI.saiMapXDimension", "32", ""},
        {"AI.saiMapYDimension", "32", ""},
        {"AI.getAISystemQuotient", "0.2", ""},
        {"AI.setAISystemQuotient 1.5", "", "\nSTREAM_WARNING: System quotient must be in [0,1]"},
        {"AI.aiSystemQuotient -0.1", "", "\nSTREAM_WARNING: System quotient must be in [0,1]"},
        {"AI.aiSystemQuotient 1", "", ""},
        {"AI.aiSystemQuotient", "1", ""},
        // The two parts are added without wrapping: the quotients stay within 0 and 1.
        {"AI.setAISystemComponentsQuotient 4294967295 2", "", ""},
        {"AI.getBotManagerQuotient", "1", ""},
        {"AI.getSAIQuotient", "4.65661e-10", ""},
        {"AI.setAISystemComponentsQuotient 0 0", "", "\nSTREAM_WARNING: Total cant be zero"},
        {"AI.getSAIQuotient", "4.65661e-10", ""},
        {"AI.botStatisticUpdateSpeed -2", "", ""},
        {"AI.botStatisticUpdateSpeed", "2", ""},
        // The debug switches as they start.
        {"AI.renderSide", "1", ""},
        {"AI.snoopBot", "0", ""},
        {"AI.showStrategies", "1", ""},
        {"AI.showBotStats", "1", ""},
        {"AI.showStrategicAreas", "1", ""},
        {"AI.showBotUrgencies", "0", ""},
        {"AI.showBotSpawnCoord", "0", ""},
        {"AI.showSAIStats", "0", ""},
        {"AI.showBotSense", "0", ""},
        {"AI.validateDataStructuresEnabled", "0", ""},
        {"AI.attachCamera", "0", ""},
        // Any int is stored.
        {"AI.renderSide -7", "", ""},
        {"AI.renderSide", "-7", ""},
        {"AI.snoopBot 123456", "", ""},
        {"AI.snoopBot", "123456", ""},
        // Each group switch sets its group only.
        {"AI.showAll 1", "", ""},
        {"AI.showBotSpawnCoord", "0", ""},
        {"AI.showBotSense", "0", ""},
        {"AI.validateDataStructuresEnabled", "0", ""},
        {"AI.showSAIStats", "1", ""},
        {"AI.showBotUrgencies", "1", ""},
        {"AI.showStrategic 0", "", ""},
        {"AI.showStrategies", "0", ""},
        {"AI.showSAIStats", "0", ""},
        {"AI.showStrategicAreas", "0", ""},
        {"AI.showBotUrgencies", "1", ""},
        {"AI.showBotStats", "1", ""},
        {"AI.showBot 0", "", ""},
        {"AI.showBotUrgencies", "0", ""},
        {"AI.showBotStats", "0", ""},
        {"AI.showBotSpawnCoord 1", "", ""},
        {"AI.showBotSense 1", "", ""},
        {"AI.showAll 0", "", ""},
        {"AI.showBotSpawnCoord", "1", ""},
        {"AI.showBotSense", "1", ""},
        // The camera needs a bot; cycling while not attached changes nothing.
        {"AI.attachCamera 1", "", "\nSTREAM_WARNING: Can't attach camera without any bots."},
        {"AI.attachCamera", "0", ""},
        {"AI.attachCameraCycle", "", ""},
        // No player: the camera queries answer the origin.
        {"AI.getRendCameraPosition", "0/0/0", ""},
        {"AI.getRendCameraRotation", "0/0/0", ""},
        {"AI.getBotCount", "0", ""},
        {"AI.deactivateBot 3", "0", ""},
        {"AI.killBotId 0", "Failed to find bot with id: 0.", ""},
        {"AI.killBotName Aldo", "Failed to find bot with name: Aldo. Check caps.", ""},
        {"AI.addBot Aldo 3 default none NoEquipment", "-1", nullptr},
        {"AI.addBot Aldo -1 default none NoEquipment", "-1", nullptr},
        {"AI.addSAIStrategy 1 Push", "", nullptr},
    };
    ai.expectCases(cases);
    // "AIMain::reset" puts back the switches it owns and leaves the bot spawn coordinates.
    qv::ai::AIConsole::getActiveAIMain()->reset();
    // The main object is reset directly, not through "AI.reset", so its rows are still found here.
    // The 1 was set by "AI.showBotSpawnCoord 1" in the table above and also outlived "AI.showAll
    // 0".
    const AICommandCase afterReset[] = {
        {"AI.validateDataStructuresEnabled", "0", ""},
        {"AI.showBotUrgencies", "0", ""},
        {"AI.attachCamera", "0", ""},
        {"AI.showBotSpawnCoord", "1", ""},
    };
    ai.expectCases(afterReset);
}

// Stand-in players made bots: the orders and waypoints the rows give read back from the bots.
TEST(AIObjectCommands, OrdersAndTheCameraOnStandInBots) {
    korrin_test::AICommandConsole ai;
    ai.startAI();
    korrin_test::SoldierWorld world;
    // The numbers given to the two players differ from the bot ids 0 and 1 used below, so the two
    // kinds of id cannot be confused.
    korrin_test::BotPlayer soldier{255};
    korrin_test::BotPlayer pilot{254};
    world.standIn(soldier, 1, zarn::Pos3(10.0f, 1.0f, 20.0f));
    world.standIn(pilot, 2, zarn::Pos3(30.0f, 1.0f, 40.0f));
    // Placed straight above the pilot, at the same x and z, and given the pilot's 2 as its second
    // argument.
    zarn::world::IObject& plane = world.thing(qv::ai::ITAir, 2, zarn::Pos3(30.0f, 50.0f, 40.0f));
    pilot.setDefaultVehicle(&plane);
    pilot.control(&plane);
    // This reference is good only while the main object lives, so no "AI.kill" or "AI.reset" may
    // be run in this test before its last use.
    qv::ai::AIMain& main = *qv::ai::AIConsole::getActiveAIMain();
    // The order of the two calls fixes the ids: the soldier becomes bot 0 and the pilot bot 1, and
    // the command lines below rely on that.
    ASSERT_TRUE(main.addBot(&soldier, 1, nullptr, nullptr, nullptr));
    ASSERT_TRUE(main.addBot(&pilot, 2, nullptr, nullptr, nullptr));
    qv::ai::Bot* ground = qv::ai::AIConsole::m_instance->getBotFromId(0);
    qv::ai::Bot* air = qv::ai::AIConsole::m_instance->getBotFromId(1);
    // Both pointers are dereferenced from here on, so a missing bot must end the test instead of
    // crashing it.
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(air, nullptr);
    air->updateBotVehicle(nullptr);

    // Turns a bot's route into text for comparison. It tries both list types that can give their
    // points; another type, or no list, gives an empty string. Coordinates are cut to whole
    // numbers and each point has a space in front, so two points read " 1/2/3 4/5/6".
    const auto points = [](qv::ai::Bot* bot) {
        std::list<zarn::Pos3> route;
        if (auto* patrol = dynamic_cast<qv::ai::WPPatrol*>(bot->getWaypoints())) patrol->getCoords(route);
        if (auto* high = dynamic_cast<qv::ai::WPAltitudeRoute*>(bot->getWaypoints())) high->getCoords(route);
        std::string text;
        for (const zarn::Pos3& p : route)
            text += " " + std::to_string(int(p.x)) + "/" + std::to_string(int(p.y)) + "/" + std::to_string(int(p.z));
        return text;
    };
    // The number before the points is how many to take. Asking for 3 with two given fills the
    // third with 0/0/0, asking for 0 gives an empty route, and asking for 5 with three given
    // yields just those three.
    const struct {
        const char* line;
        qv::ai::Bot* bot;
        int kind;  // the waypoint list's id
        const char* points;
    } patrols[] = {
        {"AI.botSetWaypoints_Patrol 0 10 3 1/2/3 4/5/6", ground, 2, " 1/2/3 4/5/6 0/0/0"},
        {"AI.botSetWaypoints_Patrol 0 4 3 1/2/3 4/5/6 7/8/9", ground, 2, " 1/2/3 4/5/6 7/8/9"},
        {"AI.botSetWaypoints_Patrol 0 4 0 1/2/3 4/5/6", ground, 2, ""},
        {"AI.botSetWaypoints_Patrol 0 4 5 1/2/3 4/5/6 7/8/9", ground, 2, " 1/2/3 4/5/6 7/8/9"},
        {"AI.botSetWaypoints_Patrol3d 1 10 3 1/2/3 4/5/6", air, 7, " 1/2/3 4/5/6 0/0/0"},
        {"AI.botSetWaypoints_Patrol3d 1 4 0 1/2/3 4/5/6", air, 7, ""},
        {"AI.botFlyTo 1 6 2 20 9/9/9", air, 6, " 9/9/9"},
    };
    for (const auto& row : patrols) {
        EXPECT_EQ(ai.run(row.line), "") << row.line;
        // A refused order also answers with an empty string and shows only as a warning on the
        // channel, so the answer alone would not prove that the order was taken.
        EXPECT_EQ(ai.channelText(), "") << row.line;
        ASSERT_NE(row.bot->getWaypoints(), nullptr) << row.line;
        EXPECT_EQ(row.bot->getWaypoints()->getId(), row.kind) << row.line;
        // Every order replaces the bot's previous route: the row asking for 0 points must read
        // back empty although the row before it left three.
        EXPECT_EQ(points(row.bot), row.points) << row.line;
    }
    // The bot id comes last; a ground bot keeps at least 5 m, an air bot the radius given.
    EXPECT_EQ(ai.run("AI.botMoveTo 2 1/0/1 0"), "");
    // The trailing 0 picks the ground bot, which gets a different kind of list from the air bot
    // for the same command.
    EXPECT_EQ(ground->getWaypoints()->getId(), 1);
    // The line asks for 2, which is below the ground bot's minimum, so 5 is stored.
    EXPECT_EQ(ground->getWaypoints()->getWayPointRadius(), 5.0f);
    EXPECT_EQ(ai.run("AI.botMoveTo 2 1/0/1 1"), "");
    // The same kind of list that "AI.botFlyTo" gave this bot in the table above.
    EXPECT_EQ(air->getWaypoints()->getId(), 6);
    EXPECT_EQ(air->getWaypoints()->getWayPointRadius(), 2.0f);

    // Only ids 0 and 1 exist, so 7 stands for an unknown bot. The refused orders answer with an
    // empty string and a warning, while the kill rows put their message in the answer. The last
    // rows leave the camera attached, which the steps below need.
    const AICommandCase cases[] = {
        {"AI.getBotCount", "2", ""},
        {"AI.botFlyTo 0 6 2 20 9/9/9", "", "\nSTREAM_WARNING: Error: Not a flying bot"},
        {"AI.botMoveTo 2 1/0/1 7", "", "\nSTREAM_WARNING: Error: Illegal bot id"},
        {"AI.botSetWaypoints_Patrol 7 4 1 1/2/3 4/5/6", "", "\nSTREAM_WARNING: Error: Illegal bot id"},
        {"AI.botGiveOrder 0 Nowhere Calm", "", "\nSTREAM_WARNING: Error: Behaviour 'Nowhere' doesn't exist"},
        {"AI.killBotId 7", "Failed to find bot with id: 7.", ""},
        {"AI.killBotName aldo", "Failed to find bot with name: aldo. Check caps.", ""},
        // "deactivateBot" takes the player's id, not the bot's.
        {"AI.deactivateBot 0", "0", nullptr},
        // With two bots the camera attaches; cycling wraps to the first.
        {"AI.attachCamera 1", "", ""},
        {"AI.attachCamera", "1", ""},
    };
    ai.expectCases(cases);
    // Attaching starts at bot 0. The two cycles that follow go to 1 and back to 0.
    EXPECT_EQ(main.getAttachedCameraBot(), 0);
    ai.run("AI.attachCameraCycle");
    EXPECT_EQ(main.getAttachedCameraBot(), 1);
    ai.run("AI.attachCameraCycle");
    EXPECT_EQ(main.getAttachedCameraBot(), 0);
    ai.run("AI.attachCamera 0");
    ai.run("AI.attachCameraCycle");
    // Detached, the cycle must not advance: had it moved on, this would be 1.
    EXPECT_EQ(main.getAttachedCameraBot(), 0);
}
