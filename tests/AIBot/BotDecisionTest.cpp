// A bot deciding and acting in a small world with an injected clock: behaviours of fixed
// urgencies weighed within a time budget, the winner's plan run through the vehicle type's
// interpreter, a change of vehicle the game did not report, the controls and pose keys the bot
// presses, its shot cycle, inclinations, spawning and the input that reaches its game player.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AI/IAICollisionHandler.h"
#include "AI/IAIMain.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/Main/BotMoral.h"
#include "AIBot/BotOrder.h"
#include "AIBot/Main/UrgencyMerger.h"
#include "AIBotActionPlan/BAPAResetControls.h"
#include "AIBotActionPlan/BAPATrigger.h"
#include "AIBotActionPlan/BAPConFalse.h"
#include "AIBotActionPlan/BAPConTrue.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviour/UrgeCurve.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/BAPDebugger.h"
#include "AIPlanInterpreter/Main/BAPInterpreter.h"
#include "AIPlanInterpreter/Main/EntryInfanteryResetControls.h"
#include "AIPlanInterpreter/Main/EntryTrigger.h"
#include "AIPlanInterpreter/Main/EntryTriggerContinously.h"
#include "AIBotActionPlan/BAPATriggerContinously.h"
#include "AIStrategic/SAI.h"
#include "ConsoleLine.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "REZudizUruruz/ActionBuffer.h"
#include "REZudizUruruz/PlayerAction.h"
#include "TestPlayerRecord.h"

namespace decision_test {

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

constexpr unsigned kSlots = 4;
constexpr int kSide = 1;

// The AI's clock: game time and the wall-clock time of the frame, both set by the test.
class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return game; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return update; }
    float game = 100.0f;
    double update = 0.0;
};

// The commander of the bot's side, counting the changes of equipment it is told of.
class Commander final : public ai::SAI {
public:
    Commander() : SAI(kSide, 1, 1, vosk::zarn::Vec2(0.0f, 0.0f), vosk::zarn::Vec2(1.0f, 1.0f)) {}
    void setBotHasChangedEquipment(int botId) override { told.push_back(botId); }
    std::vector<int> told;
};

class Main final : public ai::IAIMain {
public:
    ai::SAI* getSAI(int side) const override { return side == kSide ? commander : nullptr; }
    void updateAIObject(ai::IAIObject*) override {}
    ai::SAI* commander = nullptr;
};

// A collision handler that tracks one projectile per bot as the test says.
class Tracker final : public ai::IAICollisionHandler {
public:
    bool botProjectilePassedPoint(int) const override { return passed; }
    const Vec3& botProjectilePrePoint(int) override { return before; }
    const Vec3& botProjectilePostPoint(int) override { return after; }
    const Vec3& botProjectileTargetPoint(int) override { return target; }
    float botProjectileMaxHeight(int) override { return 12.0f; }
    void removeBotProjectile(int botId) override { removed.push_back(botId); }
    bool passed = false;
    Vec3 before{1.0f, 0.0f, 0.0f}, after{2.0f, 0.0f, 0.0f}, target{3.0f, 0.0f, 0.0f};
    std::vector<int> removed;
};

// A behaviour of a fixed urgency. Its plan releases the controls; it keeps the plan it made last
// while it is told to.
class Fixed final : public ai::BotBehaviour {
public:
    Fixed(unsigned char id, unsigned char priority, float urgency, float* inhibitors = nullptr,
          ai::UrgeCurve* curve = nullptr)
        : BotBehaviour(id, priority, nullptr, {}, curve, inhibitors), urgency(urgency) {}
    float calculateUrgency(ai::Bot* bot, bool full, float factor) override {
        calls.push_back(full);
        if (steady) setChangedTarget(bot, false);
        setUrgency(bot, urgency * factor);
        return urgency * factor;
    }
    bool isAplicable(ai::Information*) override { return true; }
    ai::BotScript* generatePlan(ai::Bot* bot) override {
        if (keeps && made != nullptr && bot->getPlan() == made) return made;
        made = new ai::BAPAResetControls(true, true, true, getId());
        made->setOwner(this);
        return made;
    }
    float urgency;
    bool keeps = true;
    // Its target never changes.
    bool steady = false;
    ai::BotScript* made = nullptr;
    std::vector<bool> calls;
};

// A world object that lives on the stack.
class Thing final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

struct Player : korrin_test::PlayerRecord {
    explicit Player(int id) : PlayerRecord(id) {}
    void control(vosk::zarn::world::IObject* object) { m_vehicle = object; }
};

// The information table, the AI settings with one vehicle type whose interpreter runs triggers
// and soldiers' control resets, the clock, the environment and a bot of side 1 whose behaviours
// a merger chooses among.
struct World : ::testing::Test {
    World() {
        vosk::zarn::setChannelStream(&channels);
        ai::informationManager = &table;
        settings.setMaxNBots(4);
        settings.setNBehaviours(int(kSlots));
        settings.setNVehiclesTypes(1);
        settings.setVehicle(0, "Soldier");
        settings.addInterpreterEntry(0, &trigger);
        settings.addInterpreterEntry(0, &reset);
        settings.activateDefaultInterpreter(0, ai::BAPSTTrigger, ai::BLLFull);
        settings.activateDefaultInterpreter(0, ai::BAPSTResetControls, ai::BLLFull);
        settings.activateDefaultInterpreter(0, ai::BAPSTWhile, ai::BLLFull);
        ai::BotMain::setNBehaviours(kSlots);
        ai::BotMain::setBasicWeights(nullptr);
        main.commander = &commander;
        player.setTeam(kSide);
        player.setIsAlive(true);
    }
    ~World() override {
        bot.reset();
        for (ai::AIObject* object : objects) object->release();
        ai::informationManager = nullptr;
        ai::BotMain::setNBehaviours(0);
        vosk::zarn::setChannelStream(nullptr);
    }
    ai::BotMain& makeBot(ai::BotOrder* order = nullptr, ai::BotMoralAdmin* admin = nullptr) {
        auto* aiPlayer = new ai::AIPlayer(&player);
        bot = std::make_unique<ai::BotMain>(aiPlayer, 2, nullptr, 1.0f, 1.0f, 0, 0.5f, order, admin,
                                            new ai::BotMemory(), nullptr, kSide, &selector, generators);
        return *bot;
    }
    // An AI object of the type for the object; with a unit plug-in of vehicle type 0 unless told.
    ai::AIObject* give(standin::ObjectStandIn& object, int type, const Pos3& at, bool unit = true) {
        auto aiTemplate = std::make_shared<ai::AITemplate>("Template");
        aiTemplate->types = 1 << type;
        aiTemplate->basicTemp = 1.0f;
        if (unit) {
            auto plugIn = std::make_shared<ai::AITemplateUnit>();
            plugIn->equipmentType = 0;
            aiTemplate->addPlugIn(plugIn);
        }
        object.setAbsolutePosition(at);
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(kSide, &object));
        object.mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        templates.push_back(aiTemplate);
        return aiObject;
    }
    // The game reports that the bot's player controls the object.
    void enter(Thing& object) {
        player.control(&object);
        bot->updateBotVehicle(nullptr);
        bot->updateBot();
        bot->invalidatePlan();
    }
    // The bot on foot, as the game reported it, keeping the behaviours the test gives it.
    ai::BotMain& seatedBot() {
        if (seat.getAIObject() == nullptr) give(seat, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f), false);
        ai::BotMain& b = makeBot();
        player.control(&seat);
        b.updateBotVehicle(nullptr);
        return b;
    }
    void fillInputs(float value) {
        for (float& v : bot->getPlayerInput()->mValues) v = value;
    }
    float input(int control) const { return bot->getPlayerInput()->mValues[control]; }

    std::ostringstream channels;
    ai::EntryTrigger trigger;
    ai::EntryInfanteryResetControls reset;
    ai::InformationManager table;
    ai::AISettings settings;
    Clock clock;
    ai::IAIEnvironment environment;
    Commander commander;
    Main main;
    Player player{3};
    ai::UrgencyGenerator* generators[kSlots] = {};
    ai::UrgencyMerger selector{int(kSlots), nullptr, generators};
    std::list<ai::AIObject*> objects;
    std::list<std::shared_ptr<ai::AITemplate>> templates;
    Thing seat;
    std::unique_ptr<ai::BotMain> bot;
};


using Lists = std::vector<std::list<uint16_t>>;

TEST_F(World, ABudgetOfNothingUpdatesOneBehaviourFullyAndMovesTheRestForward) {
    struct Case {
        const char* name;
        unsigned char priorities[kSlots];
        std::vector<std::vector<bool>> calls;
        Lists after;
    };
    const Case cases[] = {
        // The first entry of list 0 only; the rest of list 0 waits untouched, lists 1 and 2 move up.
        {"from list 0", {0, 0, 1, 2}, {{true}, {}, {false}, {false}}, {{1, 2, 0}, {3}, {}}},
        // List 0 empty: the first entry of list 1, then every later list moves up one.
        {"from list 1", {1, 1, 2, 3}, {{true}, {false}, {false}, {false}}, {{1}, {2, 0}, {3}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ai::BotMain& b = seatedBot();
        std::vector<std::unique_ptr<Fixed>> behaviours;
        for (unsigned i = 0; i < kSlots; ++i) {
            behaviours.push_back(std::make_unique<Fixed>(i, c.priorities[i], 1.0f + float(i)));
            b.addBehaviour(behaviours.back().get(), int(i));
        }
        korrin_test::AssertCapture capture;
        EXPECT_EQ(b.decisionMaking(0.0), 1);
        for (unsigned i = 0; i < kSlots; ++i) EXPECT_EQ(behaviours[i]->calls, c.calls[i]) << i;
        EXPECT_EQ(b.getPriorityLists(), c.after);
        bot.reset();
    }
}

TEST_F(World, AFullDecisionDropsRemovedBehavioursAndKeepsOrReplacesThePlan) {
    ai::BotMain& b = seatedBot();
    // Behaviour 1 wins and damps behaviour 2 while it is active.
    float inhibitors[kSlots] = {1.0f, 1.0f, 0.5f, 1.0f};
    Fixed idle(0, 0, 0.2f), winner(1, 0, 0.9f, inhibitors), other(2, 0, 0.5f), last(3, 0, 0.1f);
    for (Fixed* f : {&idle, &winner, &other, &last}) b.addBehaviour(f, f->getId());
    EXPECT_EQ(b.decisionMaking(1e9), 4);
    EXPECT_EQ(b.getActiveBehaviour(), &winner);
    EXPECT_EQ(b.getMemory()->getTime(), 100.0);
    ai::BotScript* plan = b.getPlan();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan, winner.made);
    EXPECT_EQ(plan->getOwner(), &b);
    EXPECT_TRUE(b.hasPlan());
    EXPECT_FALSE(b.hasDefaultPlan());
    // The same plan again: no control reset. The active behaviour damps the others.
    fillInputs(1.0f);
    clock.game = 101.0f;
    EXPECT_EQ(b.decisionMaking(1e9), 4);
    EXPECT_EQ(b.getPlan(), plan);
    EXPECT_EQ(input(io::PIFire), 1.0f);
    EXPECT_FLOAT_EQ(other.getUrgency(&b), 0.25f);
    // A new plan replaces the old one (back to its pool) and releases the controls.
    const unsigned freeResets = ai::BAPAResetControls::s_pool.countFree();
    winner.keeps = false;
    EXPECT_EQ(b.decisionMaking(1e9), 4);
    EXPECT_NE(b.getPlan(), nullptr);
    EXPECT_EQ(b.getPlan(), winner.made);
    EXPECT_EQ(input(io::PIFire), 0.0f);
    EXPECT_EQ(input(io::PIYaw), 0.0f);
    EXPECT_EQ(ai::BAPAResetControls::s_pool.countFree(), freeResets);
    // The winner removed: its entry leaves its list when reached, and its inhibitors no longer
    // apply though its id is still the last chosen.
    b.removeBehaviour(&winner);
    winner.calls.clear();
    korrin_test::AssertCapture capture;
    EXPECT_EQ(b.decisionMaking(1e9), 3);
    EXPECT_TRUE(winner.calls.empty());
    EXPECT_EQ(b.getPriorityLists(), (Lists{{0, 2, 3}}));
    EXPECT_FLOAT_EQ(other.getUrgency(&b), 0.5f);
    EXPECT_EQ(b.getActiveBehaviour(), &other);
    EXPECT_TRUE(capture.get().empty());
}

// A behaviour the bot comes to weigh 0 (an admin's modifier, say) is no longer asked at its
// decisions: the urgency it rated before goes, and the choice falls to another.
TEST_F(World, ABehaviourWeighedZeroNoLongerCountsWhatItRatedBefore) {
    ai::BotMain& b = seatedBot();
    Fixed idle(0, 0, 0.2f), fire(1, 0, 0.9f);
    b.addBehaviour(&idle, 0);
    b.addBehaviour(&fire, 1);
    float weights[kSlots] = {1.0f, 1.0f, 1.0f, 1.0f};
    b.setPersonality(weights);
    b.calculateMods();
    b.decisionMaking(1e9);
    ASSERT_EQ(b.getActiveBehaviour(), &fire);
    weights[1] = 0.0f;
    b.calculateMods();
    EXPECT_EQ(fire.getUrgency(&b), 0.0f);
    fire.calls.clear();
    b.decisionMaking(1e9);
    EXPECT_TRUE(fire.calls.empty());
    EXPECT_EQ(b.getActiveBehaviour(), &idle);
    b.setPersonality(nullptr);
    b.calculateMods();
}

// With steady targets the choice stands while every urgency stays within 0.87 to 1.15 of its value
// at the last choice; the current behaviour's inhibitors and urge curve weigh the others and itself.
TEST_F(World, TheChoiceHoldsInsideTheBandAndFollowsInhibitorsAndCurves) {
    {
        ai::BotMain& b = seatedBot();
        float rowA[kSlots] = {1.0f, 1.0f, 1.0f, 1.0f};
        Fixed a(0, 0, 1.0f, rowA), other(1, 0, 0.95f);
        a.steady = other.steady = true;
        b.addBehaviour(&a, 0);
        b.addBehaviour(&other, 1);
        b.decisionMaking(1e9);
        ASSERT_EQ(b.getActiveBehaviour(), &a);
        EXPECT_FLOAT_EQ(a.getUrgency(&b), 1.0f);  // no curve: the weight stays whole
        other.urgency = 1.09f;  // 1.147 of its value at the choice
        b.decisionMaking(1e9);
        EXPECT_EQ(b.getActiveBehaviour(), &a);
        other.urgency = 1.1f;  // 1.158
        b.decisionMaking(1e9);
        EXPECT_EQ(b.getActiveBehaviour(), &other);
        other.urgency = 0.5f;  // far below: a new choice, and A is back
        b.decisionMaking(1e9);
        ASSERT_EQ(b.getActiveBehaviour(), &a);
        // A's row silences B: B is not asked and keeps what it stored.
        rowA[1] = 0.0f;
        other.urgency = 5.0f;
        other.calls.clear();
        b.decisionMaking(1e9);
        EXPECT_TRUE(other.calls.empty());
        EXPECT_FLOAT_EQ(other.getUrgency(&b), 0.5f);
        EXPECT_EQ(b.getActiveBehaviour(), &a);
    }
    ai::UCConstant half(0.5f);
    ai::BotMain& b = seatedBot();
    Fixed a(0, 0, 1.0f, nullptr, &half), other(1, 0, 0.2f);
    a.steady = other.steady = true;
    b.addBehaviour(&a, 0);
    b.addBehaviour(&other, 1);
    b.decisionMaking(1e9);
    ASSERT_EQ(b.getActiveBehaviour(), &a);
    EXPECT_FLOAT_EQ(a.getUrgency(&b), 1.0f);  // chosen after this pass: the curve did not apply yet
    clock.game += 1.0f;
    b.decisionMaking(1e9);
    EXPECT_FLOAT_EQ(a.getUrgency(&b), 0.5f);
    EXPECT_FLOAT_EQ(other.getUrgency(&b), 0.2f);
}

TEST_F(World, AnUnreportedChangeOfVehicleParksTheBotUntilTheGameReportsIt) {
    Thing soldier, plane;
    give(soldier, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f));
    give(plane, ai::ITAir, Pos3(0.0f, 50.0f, 0.0f));
    for (unsigned i = 0; i < kSlots; ++i) settings.addBehaviour(0, int(i), new Fixed(i, 0, 1.0f + float(i)));
    ai::BotMain& b = makeBot();
    enter(soldier);
    EXPECT_EQ(b.decisionMaking(1e9), 4);
    EXPECT_TRUE(commander.told.empty());
    unsigned freeTriggers = 0;
    // The player now controls the plane, but the game has not said so.
    player.control(&plane);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(b.decisionMaking(1e9), 0);
        auto* waiting = dynamic_cast<ai::BAPATrigger*>(b.getPlan());
        ASSERT_NE(waiting, nullptr);
        EXPECT_EQ(waiting->getButton(), io::PIMenuSelect1);
        EXPECT_EQ(waiting->getControls(), 0x4000u);
        EXPECT_EQ(waiting->getCreatorId(), -1);
        EXPECT_EQ(waiting->getOwner(), &b);
        EXPECT_NE(dynamic_cast<ai::BAPConTrue*>(waiting->getStartCondition()), nullptr);
        EXPECT_NE(dynamic_cast<ai::BAPConFalse*>(waiting->getAbortCondition()), nullptr);
        EXPECT_EQ(b.getCurrentEquipment(), 0xFFFFFFFFu);
        EXPECT_TRUE(b.getEquipmentUpdatePending());
        // Each round's waiting plan replaces the last one.
        if (round == 0) freeTriggers = ai::BAPATrigger::s_pool.countFree();
        EXPECT_EQ(ai::BAPATrigger::s_pool.countFree(), freeTriggers);
    }
    EXPECT_TRUE(commander.told.empty());
    // The game reports the change: the owed re-equipping runs and the commander hears of it.
    enter(plane);
    EXPECT_EQ(b.decisionMaking(1e9), 4);
    EXPECT_EQ(commander.told, std::vector<int>{2});
    EXPECT_FALSE(b.getEquipmentUpdatePending());
    EXPECT_EQ(b.getCurrentEquipment(), plane.getAIObject()->getInformation(kSide));
    EXPECT_EQ(dynamic_cast<ai::BAPATrigger*>(b.getPlan()), nullptr);
    EXPECT_EQ(ai::BAPATrigger::s_pool.countFree(), freeTriggers + 1);
    EXPECT_FALSE(b.getUpdateCurrentEquipment());
}

TEST_F(World, PlanExecutionRunsTheDefaultPlanAndOpensTheParachuteHighUp) {
    Thing high, low, plane, bare;
    give(high, ai::ITSoldier, Pos3(0.0f, 6.0f, 0.0f));
    give(low, ai::ITSoldier, Pos3(0.0f, 5.0f, 0.0f));
    give(plane, ai::ITAir, Pos3(0.0f, 80.0f, 0.0f));
    give(bare, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f), false);
    settings.addBehaviour(0, 0, new ai::BBIdle(0, 0, new ai::BBPIdleInfantery(0), nullptr, nullptr));
    settings.setDefaultBehaviour(0, 0);
    ai::BotMain& b = makeBot();
    struct Case {
        Thing* object;
        float before, after;
    };
    const Case cases[] = {{&high, 0.0f, 1.0f}, {&low, 0.5f, 0.5f}, {&plane, 0.5f, 0.0f}};
    for (const Case& c : cases) {
        enter(*c.object);
        fillInputs(1.0f);
        b.getPlayerInput()->mValues[io::PIMenuSelect9] = c.before;
        // The idle plan releases the controls in its first step and goes on.
        EXPECT_TRUE(b.planExecution(0.0));
        EXPECT_TRUE(b.hasDefaultPlan());
        EXPECT_TRUE(b.hasPlan());
        EXPECT_FALSE(b.getPlanLock());
        EXPECT_EQ(input(io::PIMenuSelect9), c.after);
        EXPECT_EQ(input(io::PIFire), 0.0f);
    }
    // It keeps releasing them, step after step, as the same plan.
    ai::BotScript* idling = b.getPlan();
    ASSERT_NE(idling, nullptr);
    for (int step = 0; step < 3; ++step) {
        fillInputs(1.0f);
        EXPECT_TRUE(b.planExecution(0.0));
        EXPECT_EQ(b.getPlan(), idling);
        EXPECT_EQ(input(io::PIFire), 0.0f);
    }
    EXPECT_TRUE(b.hasDefaultPlan());
    // Equipment without a unit plug-in: no plan, false, nothing reported.
    enter(bare);
    korrin_test::AssertCapture capture;
    EXPECT_FALSE(b.planExecution(0.0));
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_TRUE(capture.get().empty());
    // No equipment at all: reported.
    b.setCurrentEquipment(0xFFFFFFFFu);
    EXPECT_FALSE(b.planExecution(0.0));
    EXPECT_EQ(capture.expressions(), "botEquipment|Equipment missing;");
}

TEST_F(World, AMissingDefaultBehaviourIsReported) {
    Thing soldier;
    give(soldier, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f));
    ai::BotMain& b = makeBot();
    enter(soldier);
    korrin_test::AssertCapture capture;
    EXPECT_FALSE(b.planExecution(0.0));
    EXPECT_EQ(b.getPlan(), nullptr);
    EXPECT_EQ(capture.expressions(), "defaultBehaviour|;");
}

TEST_F(World, APassedShotCompletesTheMissAndTheChangeTargetIsCleared) {
    Tracker tracker;
    Thing soldier;
    give(soldier, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f), false);
    ai::BotMain& b = makeBot();
    enter(soldier);
    b.setChangeTarget(44);
    b.scoutInterrupt();
    EXPECT_TRUE(b.getIsScouting());
    tracker.passed = true;
    b.planExecution(0.0);
    EXPECT_EQ(b.getChangeTarget(), 0xFFFFFFFFu);
    EXPECT_FALSE(b.getIsScouting());
    const ai::FireCorrectionData& record = *b.getFireCorrectionData();
    EXPECT_TRUE(record.mayFire && record.missPending && record.passedPoint);
    EXPECT_EQ(record.pointBefore.x, 1.0f);
    EXPECT_EQ(record.pointAfter.x, 2.0f);
    EXPECT_EQ(record.targetPoint.x, 3.0f);
    EXPECT_EQ(record.maxHeight, 12.0f);
    EXPECT_EQ(tracker.removed, std::vector<int>{2});
}

TEST_F(World, AnOrderWhileNotTakingOrdersChangesNothing) {
    float factors[kSlots] = {3.0f, 3.0f, 3.0f, 3.0f};
    ai::BotOrder order{factors, 2};
    ai::BotMain& b = makeBot();
    float* before = b.getCurrentOrders();
    korrin_test::takeChannelText(channels);
    EXPECT_FALSE(b.recieveOrder(&order));
    std::list<unsigned int> objects{5};
    EXPECT_FALSE(b.recieveOrder(&order, objects));
    EXPECT_EQ(b.getCurrentOrders(), before);
    EXPECT_EQ(b.getOrderedBehaviour(), 255);
    EXPECT_TRUE(b.getOrderedObjects().empty());
    EXPECT_EQ(b.getCurrentBehaviourMods()[2], 1.0f);
    EXPECT_EQ(korrin_test::takeChannelText(channels), "");
    // Taking orders, but the orders' factors count only while it does.
    b.setTakingOrders(true);
    EXPECT_TRUE(b.recieveOrder(&order, objects));
    EXPECT_EQ(b.getCurrentBehaviourMods()[2], 3.0f);
    // The form with objects reports the order as the plain form does.
    EXPECT_NE(korrin_test::takeChannelText(channels).find(" recieved new order for behaviour 2."), std::string::npos);
    EXPECT_TRUE(b.isOrderedObject(5, nullptr) == false);
    b.setTakingOrders(false);
    b.calculateMods();
    EXPECT_EQ(b.getCurrentBehaviourMods()[2], 1.0f);
}

TEST_F(World, ControlsAreReleasedByEquipmentAndLife) {
    Thing soldier, plane;
    give(soldier, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f));
    give(plane, ai::ITAir, Pos3(0.0f, 80.0f, 0.0f));
    ai::BotMain& b = makeBot();
    struct Case {
        Thing* object;
        bool alive;
        bool movement, aim, actions;
        float throttle, crouch, lie;
    };
    const Case cases[] = {
        {&plane, true, true, false, false, 1.0f, 1.0f, 1.0f},     // an aircraft keeps its throttle
        {&soldier, true, true, false, false, 0.0f, 1.0f, 1.0f},   // on foot it does not
        {&soldier, true, false, false, true, 1.0f, 1.0f, 1.0f},   // a living soldier keeps its pose keys
        {&soldier, false, false, false, true, 1.0f, 0.0f, 0.0f},  // a dead one does not
    };
    for (const Case& c : cases) {
        enter(*c.object);
        player.setIsAlive(c.alive);
        fillInputs(1.0f);
        b.resetAllControls(c.movement, c.aim, c.actions);
        EXPECT_EQ(input(io::PIThrottle), c.throttle);
        EXPECT_EQ(input(io::PICrouch), c.crouch);
        EXPECT_EQ(input(io::PILie), c.lie);
        EXPECT_EQ(input(io::PIMouseLookX), 1.0f);
        player.setIsAlive(true);
    }
}

TEST_F(World, TheShotCycleTracksOneShotAtATime) {
    Tracker tracker;
    ai::BotMain& b = makeBot();
    ai::FireCorrectionData& record = *b.getFireCorrectionData();
    // A new target resets the record and drops the tracked projectile; the same one changes nothing.
    b.setFiringTarget(9);
    EXPECT_EQ(b.getFiringTargetTime(), 100.0f);
    EXPECT_EQ(tracker.removed, std::vector<int>{2});
    clock.game = 101.0f;
    b.setFiringTarget(9);
    EXPECT_EQ(b.getFiringTargetTime(), 100.0f);
    EXPECT_EQ(tracker.removed.size(), 1u);
    // Two shots without an outcome: only the first is tracked.
    bool tracked = false;
    b.event_firing(tracked, 7, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(tracked);
    EXPECT_TRUE(record.shotFired);
    EXPECT_FALSE(record.mayFire);
    EXPECT_EQ(record.lastProjectile, 7u);
    EXPECT_EQ(record.firingPosition.y, 2.0f);
    EXPECT_EQ(b.getTimeOfLastFire(), 101.0f);
    b.event_firing(tracked, 8, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tracked);
    EXPECT_FALSE(record.shotFired);
    EXPECT_EQ(record.lastProjectile, 7u);
    // Outcomes of other shots are ignored; the tracked shot's miss is recorded.
    b.event_shotMissed(8, Vec3(5.0f, 0.0f, 0.0f));
    b.event_shotTimeOut(8);
    EXPECT_FALSE(record.missPending);
    EXPECT_EQ(tracker.removed.size(), 1u);
    clock.game = 102.0f;
    b.event_shotMissed(7, Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(record.missPending && record.mayFire);
    EXPECT_FALSE(record.hit);
    EXPECT_FALSE(record.passedPoint);
    EXPECT_EQ(record.missPosition.x, 5.0f);
    EXPECT_EQ(record.missTime, 102.0f);
    EXPECT_EQ(record.pointAfter.x, 2.0f);
    EXPECT_EQ(tracker.removed.size(), 2u);
    // While the miss is pending, no shot is tracked.
    b.event_firing(tracked, 9, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tracked);
    // A hit on the target object counts whatever the shot id; another object is a miss.
    Thing target, other;
    record.target = &target;
    b.event_shotHit(12345, &target, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(record.hit && record.mayFire);
    EXPECT_FALSE(record.missPending);
    b.event_firing(tracked, 10, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(tracked);
    b.event_shotHit(10, &other, Vec3(6.0f, 0.0f, 0.0f));
    EXPECT_FALSE(record.hit);
    EXPECT_TRUE(record.missPending);
    EXPECT_EQ(record.missPosition.x, 6.0f);
    // A time-out of the tracked shot drops its projectile.
    b.event_shotTimeOut(10);
    EXPECT_EQ(tracker.removed.size(), 4u);
}

TEST_F(World, FireAttackersInclinationsAndRequests) {
    Thing soldier, tank;
    give(soldier, ai::ITSoldier, Pos3(0.0f, 1.0f, 0.0f));
    give(tank, ai::ITNaval, Pos3(0.0f, 0.0f, 0.0f));
    ai::BotMain& b = makeBot();
    // Fire at the bot is queued for the memory, which owns the records; attackers answer their
    // time of fire.
    auto* fire = new ai::FireObject(Pos3(0.0f, 0.0f, 0.0f), Pos3(1.0f, 0.0f, 0.0f), nullptr, true, 42.0f, 1.0f);
    b.event_projectile(fire, 17);
    b.event_projectile(new ai::FireObject(*fire), 0xFFFFFFFFu);
    ASSERT_EQ(b.getIncommingFire().size(), 2u);
    EXPECT_EQ(b.getIncommingFire().front().second, 17u);
    float time = 0.0f;
    EXPECT_FALSE(b.isAttacking(17, time));
    EXPECT_EQ(time, -1000.0f);
    b.getAttackers()[17] = fire;
    EXPECT_TRUE(b.isAttacking(17, time));
    EXPECT_EQ(time, 42.0f);
    b.getAttackers().clear();
    // Inclinations: the sums start at 1.0 and enter at a fifth per decision.
    b.stepMoveInclination();
    EXPECT_FLOAT_EQ(b.getMoveInclination(), 0.2f);
    b.addToMoveInclination(2.0f);
    b.stepMoveInclination();
    EXPECT_FLOAT_EQ(b.getMoveInclination(), 0.56f);
    EXPECT_EQ(b.getMoveInclinationSum(), 0.0f);
    b.addToFireInclination(4.0f);
    b.stepFireInclination();
    EXPECT_FLOAT_EQ(b.getFireInclination(), 1.0f);
    b.clearFireInclination();
    EXPECT_EQ(b.getFireInclination(), 0.0f);
    // Airborne only in an aircraft.
    enter(soldier);
    b.event_airborn();
    EXPECT_FALSE(b.isAirBorn());
    // A teammate may ask for the bot's vehicle, never for its soldier, and no foe may.
    Player mate(8), foe(9);
    mate.setTeam(kSide);
    foe.setTeam(2);
    b.playerRequestPlayerControlObject(&mate);
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObject(), 0xFFFFFFFFu);
    enter(tank);
    b.playerRequestPlayerControlObject(&foe);
    b.playerRequestPlayerControlObject(nullptr);
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObject(), 0xFFFFFFFFu);
    b.playerRequestPlayerControlObject(&mate);
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObject(), tank.getAIObject()->getInformation(kSide));
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObjectTime(), 100.0f);
    b.resetPlayerControlObject();
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObject(), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPlayerRequestedPlayerControlObjectTime(), -1000.0f);
    // Spawning goes through the game player.
    b.setSpawnTarget(3, 4);
    EXPECT_EQ(player.getSpawnGroup(), 3);
    EXPECT_EQ(player.getKit(), 4);
    int group = 0, kit = 0;
    b.getSpawnTarget(group, kit);
    EXPECT_EQ(group, 3);
    EXPECT_EQ(kit, 4);
    EXPECT_EQ(b.setSpawnCoord(Vec3(1.0f, 2.0f, 3.0f)).z, 3.0f);
    EXPECT_EQ(b.getSpawnCoord().y, 2.0f);
    // The plan debugger comes and goes.
    b.enableBotScriptDebugger(true);
    ai::BotScriptDebugger* debugger = b.getDebugger();
    EXPECT_NE(debugger, nullptr);
    b.enableBotScriptDebugger(true);
    EXPECT_EQ(b.getDebugger(), debugger);
    b.enableBotScriptDebugger(false);
    EXPECT_EQ(b.getDebugger(), nullptr);
    // A reset deletes the fire records the bot was told of, and the attackers pointing into them.
    ASSERT_EQ(b.getIncommingFire().size(), 2u);
    b.getAttackers()[17] = b.getIncommingFire().front().first;
    b.reset();
    EXPECT_TRUE(b.getIncommingFire().empty());
    EXPECT_FALSE(b.isAttacking(17, time));
}

TEST_F(World, JustSpawnedReportsWhileDeadAndOnceAfterRespawn) {
    ai::BotMain& b = makeBot();
    std::string seen;
    for (bool alive : {true, true, false, false, true, true}) {
        player.setIsAlive(alive);
        seen += b.isJustSpawned() ? '1' : '0';
    }
    EXPECT_EQ(seen, "001110");
}

TEST_F(World, TheInputRecordReachesTheGamePlayerAsActions) {
    ai::BotMain& b = makeBot();
    io::PlayerInput& record = *b.getPlayerInput();
    record.mValues[io::PIFire] = 1.0f;
    record.mValues[io::PIReload] = 1.0f;
    record.mValues[io::PIYaw] = 16.0f;
    // Out of time: the one-shot actions are dropped before the input is handed on.
    b.updatePlayerAction(true);
    b.updatePlayerAction(false);
    vosk::qv::ActionBuffer* buffer = player.getActionBuffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->size(), 2);
    const vosk::qv::PlayerAction& dropped = buffer->getActions().front().action;
    EXPECT_EQ(dropped.axes[io::PIYaw], 4095);
    for (int axis = 1; axis < vosk::qv::PlayerAction::kNumAxes; ++axis) EXPECT_EQ(dropped.axes[axis], 2047) << axis;
    EXPECT_EQ(dropped.buttons, 0u);
    record.mValues[io::PIFire] = 1.0f;
    record.mValues[io::PIReload] = 1.0f;
    record.mValues[io::PICrouch] = 1.0f;
    b.updatePlayerAction(false);
    const vosk::qv::PlayerAction& sent = buffer->getActions().back().action;
    EXPECT_EQ(sent.buttons, (1u << (io::PIFire - 8)) | (1u << (io::PIReload - 8)) | (1u << (io::PICrouch - 8)));
}

// A statement of any kind that counts its own runs and stays running until told.
struct Kind final : ai::BAPStatement {
    Kind(int type, bool own) : type(type), own(own) {}
    bool execute(ai::Bot*, bool& success, bool& finished) override {
        ++runs;
        success = true;
        finished = done;
        return true;
    }
    ai::BAPStatementType getId() const override { return static_cast<ai::BAPStatementType>(type); }
    bool hasDefault() const override { return own; }
    int type;
    bool own;
    bool done = false;
    int runs = 0;
};

TEST_F(World, TheInterpreterRunsTheEntryOfThePlansKindAtTheBotsLevel) {
    ai::BotMain& b = makeBot();
    ai::BAPInterpreter interpreter(ai::kBAPStatementTypeCount);
    interpreter.addEntry(&trigger);
    interpreter.activateEntry(ai::BAPSTTrigger, ai::BLLFull);
    auto run = [&](ai::BotScript* plan) {
        bool success = true, finished = false;
        interpreter.execute(plan, &b, success, finished);
        return std::string(success ? "s" : "-") + (finished ? "f" : "-");
    };
    // A trigger presses its button for one step once its start condition holds, then ends; the
    // entry added at full detail serves the lighter levels too.
    b.setLodLevel(ai::BLLLight);
    ai::BAPATrigger press(io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 1u << io::PIFire, -1);
    EXPECT_EQ(run(&press), "s-");
    EXPECT_EQ(input(io::PIFire), 1.0f);
    EXPECT_EQ(run(&press), "sf");
    EXPECT_EQ(input(io::PIFire), 0.0f);
    // Its abort condition ends it at once; a start condition that never holds waits.
    ai::BAPATrigger aborted(io::PIUse, new ai::BAPConTrue, new ai::BAPConTrue, 0, -1);
    fillInputs(1.0f);
    EXPECT_EQ(run(&aborted), "sf");
    EXPECT_EQ(input(io::PIUse), 0.0f);
    ai::BAPATrigger waiting(io::PIUse, new ai::BAPConFalse, new ai::BAPConFalse, 0, -1);
    EXPECT_EQ(run(&waiting), "s-");
    // A kind nobody interprets, a kind outside the table, and no plan at all fail and end at once.
    ai::BAPAResetControls release(true, true, true, 0);
    EXPECT_EQ(run(&release), "-f");
    EXPECT_EQ(input(io::PIFire), 1.0f);
    Kind outside(31, false);
    EXPECT_EQ(run(&outside), "-f");
    EXPECT_EQ(run(nullptr), "-f");
    // The soldier's reset keeps the pose keys; a reset of one input releases only it.
    interpreter.addEntry(&reset);
    interpreter.activateEntry(ai::BAPSTResetControls, ai::BLLFull);
    EXPECT_EQ(run(&release), "sf");
    EXPECT_EQ(input(io::PIFire), 0.0f);
    EXPECT_EQ(input(io::PIThrottle), 0.0f);
    EXPECT_EQ(input(io::PICrouch), 1.0f);
    EXPECT_EQ(input(io::PIMenuSelect4), 1.0f);
    fillInputs(1.0f);
    ai::BAPAResetControls one(io::PIReload, 0);
    EXPECT_EQ(one.getControls(), 1ull << io::PIReload);
    EXPECT_EQ(run(&one), "sf");
    EXPECT_EQ(input(io::PIReload), 0.0f);
    EXPECT_EQ(input(io::PIFire), 1.0f);
    // Removed at medium, the light bot's trigger goes uninterpreted; the full one still runs.
    interpreter.removeEntry(ai::BLLMedium, &trigger);
    ai::BAPATrigger again(io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 0, -1);
    EXPECT_EQ(run(&again), "-f");
    b.setLodLevel(ai::BLLFull);
    EXPECT_EQ(run(&again), "s-");
}

// A condition the test switches on and off.
class Switch final : public ai::BAPCondition {
public:
    explicit Switch(const bool& on) : mOn(on) {}
    bool evaluate(ai::Bot*) override { return mOn; }
    int getConditionType() const override { return 35; }

private:
    const bool& mOn;
};

// A held trigger presses while its start condition holds and, with a stop condition, from its
// first press until the stop holds; only its abort ends it, leaving the button as it is.
TEST_F(World, AHeldTriggerPressesFromItsStartUntilItsStopAndEndsOnlyWhenAborted) {
    ai::BotMain& b = makeBot();
    ai::EntryTriggerContinously held;
    bool start = false, stop = false, abort = false;
    auto run = [&](ai::BAPATriggerContinously& trigger) {
        bool success = false, finished = false;
        EXPECT_TRUE(held.execute(&trigger, &b, success, finished));
        return std::string(success ? "s" : "-") + (finished ? "f" : "-") + (input(io::PIAltFire) == 1.0f ? "1" : "0");
    };
    // Without a stop: pressed exactly while the start holds.
    ai::BAPATriggerContinously plain(io::PIAltFire, new Switch(start), nullptr, new Switch(abort), 1ull << io::PIAltFire, -1);
    const struct {
        bool start, abort;
        const char* step;
    } plainSteps[] = {{false, false, "s-0"}, {true, false, "s-1"}, {true, false, "s-1"}, {false, false, "s-0"}};
    for (const auto& c : plainSteps) {
        start = c.start, abort = c.abort;
        EXPECT_EQ(run(plain), c.step);
    }
    // With a stop: held on after the start until the stop holds; the abort keeps the button.
    ai::BAPATriggerContinously latched(io::PIAltFire, new Switch(start), new Switch(stop), new Switch(abort),
                                       1ull << io::PIAltFire, -1);
    const struct {
        bool start, stop, abort;
        const char* step;
    } latchedSteps[] = {
        {false, false, false, "s-0"}, {true, false, false, "s-1"}, {false, false, false, "s-1"},
        {false, true, false, "s-0"},  {true, true, false, "s-1"},  {false, false, true, "sf1"},
    };
    for (const auto& c : latchedSteps) {
        start = c.start, stop = c.stop, abort = c.abort;
        EXPECT_EQ(run(latched), c.step);
    }
    EXPECT_EQ(held.getTargetId(), ai::BAPSTTriggerContinously);
}

// The table of one interpreter: adds fill a level and the coarser ones up to the first taken
// slot, removals take the very entry from the level on, the default switches a kind on where no
// entry sits; levels outside full to light and kinds outside the rows change nothing.
TEST_F(World, TheInterpreterTableFollowsTheOrderOfItsCommands) {
    ai::EntryTrigger other;
    const std::string f = "F", m = "M", l = "L";
    auto cells = [&](const ai::BAPInterpreter& table, int type) {
        std::string out;
        for (int level = 0; level < 3; ++level) {
            const ai::BAPEntry* entry = table.getEntry(type, level);
            out += entry == &trigger ? "t" : entry == &other ? "o" : entry == nullptr ? "-" : "?";
            out += table.canInterpret(type, level) ? "+" : ".";
        }
        return out;
    };
    using Op = std::function<bool(ai::BAPInterpreter&)>;
    const struct {
        const char* what;
        std::vector<Op> ops;
        std::string cells;
    } cases[] = {
        {"full fills all three", {[&](auto& t) { return t.addEntry(&trigger); }}, "t+t+t+"},
        {"medium first, then full",
         {[&](auto& t) { return t.addEntry(ai::BLLMedium, &other); }, [&](auto& t) { return t.addEntry(&trigger); }},
         "t+o+o+"},
        {"full first: the medium add is refused",
         {[&](auto& t) { return t.addEntry(&trigger); },
          [&](auto& t) { return !t.addEntry(ai::BLLMedium, &other); }},
         "t+t+t+"},
        {"removal from medium on",
         {[&](auto& t) { return t.addEntry(&trigger); }, [&](auto& t) { return t.removeEntry(ai::BLLMedium, &trigger); }},
         "t+-.-."},
        {"removal of another entry changes nothing",
         {[&](auto& t) { return t.addEntry(&trigger); }, [&](auto& t) { return t.removeEntry(ai::BLLFull, &other); }},
         "t+t+t+"},
        {"the default where no entry sits",
         {[&](auto& t) { return t.activateEntry(ai::BAPSTTrigger, ai::BLLFull); }}, "-+-+-+"},
        {"the default up to the first entry",
         {[&](auto& t) { return t.addEntry(ai::BLLLight, &other); },
          [&](auto& t) { return t.activateEntry(ai::BAPSTTrigger, ai::BLLFull); }},
         "-+-+o+"},
        {"the default refused where an entry sits",
         {[&](auto& t) { return t.addEntry(&trigger); },
          [&](auto& t) { return !t.activateEntry(ai::BAPSTTrigger, ai::BLLMedium); }},
         "t+t+t+"},
        {"level None and kind 31 change nothing",
         {[&](auto& t) { return !t.addEntry(ai::BLLNone, &trigger); },
          [&](auto& t) { return !t.activateEntry(ai::BAPSTTrigger, ai::BLLNone); },
          [&](auto& t) { return !t.activateEntry(static_cast<ai::BAPStatementType>(31), ai::BLLFull); },
          [&](auto& t) { return !t.activateEntry(static_cast<ai::BAPStatementType>(-1), ai::BLLFull); },
          [&](auto& t) { return !t.removeEntry(static_cast<ai::BotLodLevel>(-1), &trigger); }},
         "-.-.-."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ai::BAPInterpreter table(ai::kBAPStatementTypeCount);
        for (const Op& op : c.ops) EXPECT_TRUE(op(table));
        EXPECT_EQ(cells(table, ai::BAPSTTrigger), c.cells);
        EXPECT_EQ(table.getLevelMask(3), 0u);
    }
}

// How a step runs: nothing while the bot is just spawned; the kind's own execute where the default
// is on; a kind the level cannot run names the bot, its level and the kind; a bot at level None
// takes that path too.
TEST_F(World, TheInterpreterRunsTheDefaultAndNamesWhatItCannotRun) {
    ai::BotMain& b = makeBot();
    ai::BAPInterpreter table(ai::kBAPStatementTypeCount);
    table.activateEntry(ai::BAPSTWhile, ai::BLLMedium);
    Kind loop(ai::BAPSTWhile, true);
    auto run = [&](ai::BotScript* plan) {
        bool success = true, finished = false;
        const bool result = table.execute(plan, &b, success, finished);
        return std::string(success ? "s" : "-") + (finished ? "f" : "-") + (result ? "r" : "-");
    };
    korrin_test::AssertCapture capture;
    b.setLodLevel(ai::BLLMedium);
    EXPECT_EQ(run(&loop), "s-r");
    EXPECT_EQ(loop.runs, 1);
    // Dead: the plan is left as it is.
    player.setIsAlive(false);
    EXPECT_EQ(run(&loop), "s-r");
    player.setIsAlive(true);
    EXPECT_EQ(run(&loop), "s-r");  // the first step alive again
    EXPECT_EQ(loop.runs, 1);
    EXPECT_TRUE(capture.get().empty());
    b.setLodLevel(ai::BLLFull);
    EXPECT_EQ(run(&loop), "-f-");
    b.setLodLevel(ai::BLLNone);
    EXPECT_EQ(run(&loop), "-f-");
    EXPECT_EQ(loop.runs, 1);
    ASSERT_EQ(capture.get().size(), 2u);
    const std::string name = b.getName() + " " + std::to_string(b.getBotId());
    EXPECT_EQ(capture.get()[0].message, name + " lod level BLLFull cannot interpret \n (BAPSTWhile) BAPSTWhile.");
    EXPECT_EQ(capture.get()[0].line, 144);
    EXPECT_EQ(capture.get()[0].path, "AIPlanInterpreter/BAPInterpreter");
    EXPECT_EQ(capture.get()[1].message, name + " lod level BLLNone cannot interpret \n (BAPSTWhile) BAPSTWhile.");
}

// The plan debugger keeps the path being run: a running statement stays on its stack once however
// many steps it runs, a finished one leaves; registered statements print at the smallest level,
// for their bot only.
TEST_F(World, ThePlanDebuggerKeepsThePathAndPrintsWhatIsRegistered) {
    ai::BotMain& b = makeBot();
    ai::BAPInterpreter table(ai::kBAPStatementTypeCount);
    for (int type : {ai::BAPSTSerial, ai::BAPSTParallel, ai::BAPSTWhile})
        table.activateEntry(static_cast<ai::BAPStatementType>(type), ai::BLLFull);
    b.enableBotScriptDebugger(true);
    auto* debugger = dynamic_cast<ai::BAPDebugger*>(b.getDebugger());
    ASSERT_NE(debugger, nullptr);
    EXPECT_EQ(debugger->getDebugLevel(), ai::BotScriptDebugger::DLAssert);
    // Three levels of a plan that runs on: each level runs its child through the interpreter.
    struct Nest final : ai::BAPStatement {
        Nest(int type, ai::BAPInterpreter& table, ai::BAPStatement* child) : type(type), table(table), child(child) {}
        bool execute(ai::Bot* bot, bool& success, bool& finished) override {
            if (child != nullptr) return table.execute(child, bot, success, finished);
            success = true;
            finished = false;
            return true;
        }
        ai::BAPStatementType getId() const override { return static_cast<ai::BAPStatementType>(type); }
        bool hasDefault() const override { return true; }
        int type;
        ai::BAPInterpreter& table;
        ai::BAPStatement* child;
    };
    Nest inner(ai::BAPSTWhile, table, nullptr), middle(ai::BAPSTParallel, table, &inner),
        outer(ai::BAPSTSerial, table, &middle);
    for (int step = 0; step < 1000; ++step) {
        bool success = true, finished = false;
        table.execute(&outer, &b, success, finished);
    }
    EXPECT_EQ(debugger->getStack(), (std::list<ai::BAPStatement*>{&outer, &middle, &inner}));
    // Popping a statement takes what stands above it; a statement not on the stack is refused.
    EXPECT_TRUE(debugger->popStatement(&middle));
    EXPECT_EQ(debugger->getStack(), std::list<ai::BAPStatement*>{&outer});
    EXPECT_FALSE(debugger->popStatement(&inner));
    debugger->clearStack();
    // A finished statement leaves the stack.
    Kind once(ai::BAPSTWhile, true);
    once.done = true;
    bool success = true, finished = false;
    table.execute(&once, &b, success, finished);
    EXPECT_TRUE(debugger->getStack().empty());

    korrin_test::AssertCapture capture;
    const int id = int(b.getBotId());
    const struct {
        ai::BotScriptDebugger::DebugLevel registered, ceiling;
        int bot;
        int place;
        std::string printed;
    } cases[] = {
        {ai::BotScriptDebugger::DLDebug, ai::BotScriptDebugger::DLAssert, -1, 0, "\nSTREAM_DEBUG: Standard debug."},
        {ai::BotScriptDebugger::DLError, ai::BotScriptDebugger::DLAssert, id, 1, "\nSTREAM_ERROR: Standard debug."},
        {ai::BotScriptDebugger::DLError, ai::BotScriptDebugger::DLDebug, id, 0, "\nSTREAM_DEBUG: Standard debug."},
        {ai::BotScriptDebugger::DLDebug, ai::BotScriptDebugger::DLSilent, -1, 0, ""},
        {ai::BotScriptDebugger::DLDebug, ai::BotScriptDebugger::DLAssert, id + 2, 0, ""},
        {ai::BotScriptDebugger::DLDebug, ai::BotScriptDebugger::DLAssert, -1, 2, "\nSTREAM_DEBUG: Unknown debug place."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        const size_t before = capture.output().size();
        debugger->clearDebugStatement();
        debugger->setDebugLevel(c.ceiling);
        debugger->addDebugStatement(c.registered, &once, static_cast<ai::BotScriptDebugger::DebugPlace>(c.place), c.bot);
        table.execute(&once, &b, success, finished);
        EXPECT_EQ(capture.output().substr(before), c.printed);
    }
    // Registering again replaces the level and the bot; the assertion level reports the text.
    debugger->setDebugLevel(ai::BotScriptDebugger::DLAssert);
    debugger->addDebugStatement(ai::BotScriptDebugger::DLDebug, &once, ai::BotScriptDebugger::DPAfter, id + 1);
    debugger->addDebugStatement(ai::BotScriptDebugger::DLAssert, &once, ai::BotScriptDebugger::DPAfter, id);
    table.execute(&once, &b, success, finished);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].message, "Standard debug.");
    EXPECT_EQ(capture.get()[0].line, 253);
    b.enableBotScriptDebugger(false);
}

// A soldier whose lower body stands, crouches or lies as the test says.
struct PoseWorld : World {
    simple_world::SimpleWorld world;
    PoseWorld() {
        auto* machine = vosk::anim::AnimationStateMachine::init();
        machine->createState("Lb_Stand");
        machine->createState("Lb_Crouch")->setFlag(0x20);
        machine->createState("Lb_Lie")->setFlag(0x40);
        soldierTemplate = new vosk::zarn::world::QVSoldierTemplate();
        soldier = dynamic_cast<vosk::zarn::world::QVSoldier*>(soldierTemplate->createObject());
        stand(ai::SPStanding);
        auto aiTemplate = std::make_shared<ai::AITemplate>("Soldier");
        aiTemplate->types = 1 << ai::ITSoldier;
        aiTemplate->basicTemp = 1.0f;
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(kSide, soldier));
        soldier->mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        templates.push_back(aiTemplate);
        makeBot();
        player.control(soldier);
        bot->updateBotVehicle(nullptr);
    }
    ~PoseWorld() override {
        bot.reset();
        for (ai::AIObject* object : objects) object->release();
        objects.clear();
        soldier->mAIObjectComp = nullptr;
        soldier->release();
        soldierTemplate->release();
        vosk::anim::AnimationStateMachine::close();
    }
    void stand(ai::SoldierPose pose) { soldier->getLowerBody().reset(int(pose) - 1); }
    // The pose keys as the bot leaves them: c for crouch held, l for lie pressed, - for none.
    std::string keys() const {
        std::string text;
        text += input(io::PICrouch) == 1.0f ? 'c' : '-';
        text += input(io::PILie) == 1.0f ? 'l' : '-';
        return text;
    }
    vosk::zarn::world::QVSoldierTemplate* soldierTemplate = nullptr;
    vosk::zarn::world::QVSoldier* soldier = nullptr;
};

TEST_F(PoseWorld, ThePoseKeysFollowTheTable) {
    ASSERT_EQ(soldier->getAIObject()->getSoldierPose(), ai::SPStanding);
    struct Case {
        ai::SoldierPose current, requested;
        const char* keys;
        bool pending;
    };
    const Case cases[] = {
        {ai::SPStanding, ai::SPStanding, "--", false},  {ai::SPStanding, ai::SPCrouching, "c-", true},
        {ai::SPStanding, ai::SPLying, "-l", true},      {ai::SPCrouching, ai::SPStanding, "--", true},
        {ai::SPCrouching, ai::SPCrouching, "c-", false}, {ai::SPCrouching, ai::SPLying, "-l", true},
        {ai::SPLying, ai::SPStanding, "-l", true},      {ai::SPLying, ai::SPCrouching, "c-", true},
        {ai::SPLying, ai::SPLying, "--", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " to " << c.requested);
        bot = nullptr;
        makeBot();
        bot->updateBotVehicle(nullptr);
        stand(c.current);
        fillInputs(0.5f);
        bot->requestSoldierPose(c.requested);
        bot->pollRequestedSoldierPose();
        EXPECT_EQ(keys(), c.keys);
        EXPECT_EQ(bot->getPosePending(), c.pending);
        EXPECT_EQ(bot->getLastPoseCommandTime(), c.pending ? 100.0f : -FLT_MAX);
    }
}

TEST_F(PoseWorld, LyingDownIsTakenAtOnceAndOtherChangesWaitTenSeconds) {
    // Crouching is commanded and reached.
    bot->requestSoldierPose(ai::SPCrouching);
    bot->pollRequestedSoldierPose();
    EXPECT_TRUE(bot->getPosePending());
    // A second request while pending is ignored.
    bot->requestSoldierPose(ai::SPLying);
    EXPECT_EQ(bot->getRequestedPose(), ai::SPCrouching);
    stand(ai::SPCrouching);
    clock.game = 101.0f;
    bot->pollRequestedSoldierPose();
    EXPECT_FALSE(bot->getPosePending());
    EXPECT_EQ(keys(), "c-");
    // Standing up within 10 s of the command only releases lie.
    bot->requestSoldierPose(ai::SPStanding);
    bot->getPlayerInput()->mValues[io::PILie] = 1.0f;
    clock.game = 109.0f;
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(keys(), "c-");
    EXPECT_FALSE(bot->getPosePending());
    // Lying down is pressed at once.
    bot->requestSoldierPose(ai::SPLying);
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(keys(), "-l");
    EXPECT_TRUE(bot->getPosePending());
    EXPECT_EQ(bot->getLastPoseCommandTime(), 109.0f);
    // Once it lies, any other change waits for 10 s after that command.
    stand(ai::SPLying);
    bot->pollRequestedSoldierPose();
    EXPECT_FALSE(bot->getPosePending());
    bot->requestSoldierPose(ai::SPCrouching);
    clock.game = 118.9f;
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(keys(), "--");
    clock.game = 119.0f;
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(keys(), "c-");
    EXPECT_TRUE(bot->getPosePending());
    // An unknown pose is reported; off foot the request returns to standing.
    bot = nullptr;
    makeBot();
    bot->updateBotVehicle(nullptr);
    bot->requestSoldierPose(static_cast<ai::SoldierPose>(7));
    stand(ai::SPCrouching);
    // The small world takes the channels over.
    korrin_test::takeChannelText(world.channel);
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(korrin_test::takeChannelText(world.channel), "\nSTREAM_ERROR: Internal error, unknown pose.");
    stand(ai::SPStanding);
    {
        korrin_test::AssertCapture capture;
        bot->pollRequestedSoldierPose();
        EXPECT_EQ(capture.expressions(), "false|Internal error, unknown pose.;");
    }
    Thing car;
    give(car, ai::ITNaval, Pos3(0.0f, 0.0f, 0.0f));
    player.control(&car);
    bot->updateBotVehicle(nullptr);
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(bot->getRequestedPose(), ai::SPStanding);
}

}  // namespace decision_test
