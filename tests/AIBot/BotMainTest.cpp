// The bot main object: a bot built as the bot manager builds pool bots, its defaults and input
// record, its moral bands and orders, its change of vehicle and re-equipping in a small world, and
// what it gives back when it is reset or destroyed.
#include <gtest/gtest.h>

#include <cfloat>
#include <list>
#include <memory>
#include <sstream>
#include <string>

#include "AI/Module/AISettings.h"
#include "AI/IAIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/Main/BotMoral.h"
#include "AIBot/BotOrder.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "support/ConsoleLine.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/Random.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "support/TestPlayerRecord.h"

namespace {

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;
using vosk::zarn::Pos3;

constexpr unsigned kBehaviours = 4;

// The moral administrator named "default": one band, one mode of modifiers 1.0 that takes orders.
ai::BotMoralAdmin* makeAdmin(float* thresholds, unsigned bands, bool takesOrders) {
    auto** morals = new ai::BotMoral*[bands];
    for (unsigned b = 0; b < bands; ++b) {
        auto** modifiers = new float*[1];
        modifiers[0] = new float[kBehaviours];
        for (unsigned i = 0; i < kBehaviours; ++i) modifiers[0][i] = 1.0f + float(b);
        morals[b] = new ai::BotMoral(1, new float[1]{1.0f}, modifiers, new bool[1]{takesOrders});
    }
    return new ai::BotMoralAdmin(uint16_t(bands), morals, thresholds);
}

struct BotTest : ::testing::Test {
    BotTest() {
        ai::BotMain::setNBehaviours(kBehaviours);
        ai::BotMain::setBasicWeights(nullptr);
        vosk::zarn::setChannelStream(&channels);
    }
    ~BotTest() override {
        vosk::zarn::setChannelStream(nullptr);
        ai::BotMain::setNBehaviours(0);
    }
    // A pool bot: no personality, no order, no moral administrator, no plan interpreter.
    std::unique_ptr<ai::BotMain> poolBot(ai::AIPlayer* player, unsigned id = 0, int side = 0,
                                         ai::BotMoralAdmin* admin = nullptr, ai::BotOrder* order = nullptr) {
        return std::make_unique<ai::BotMain>(player, id, nullptr, 1.0f, 1.0f, 0, 0.5f, order, admin,
                                             new ai::BotMemory(), nullptr, side, nullptr, nullptr);
    }
    std::ostringstream channels;
};

TEST_F(BotTest, APoolBotStartsWithEveryMemberAtItsDefault) {
    auto bot = poolBot(new ai::AIPlayer(), 7);
    EXPECT_EQ(bot->getBotType(), 0);
    EXPECT_EQ(bot->getBotId(), 7u);
    EXPECT_EQ(bot->getLodLevel(), ai::BLLFull);
    EXPECT_FALSE(bot->hasPlan());
    EXPECT_FALSE(bot->hasDefaultPlan());
    EXPECT_EQ(bot->getPlan(), nullptr);
    EXPECT_EQ(bot->getMode(), 255);
    EXPECT_EQ(bot->getOrderedBehaviour(), 255);
    EXPECT_FLOAT_EQ(bot->getAttention(), 0.01f);
    EXPECT_EQ(bot->getInvAttention(), 0.0f);
    EXPECT_EQ(bot->getObedience(), 1.0f);
    EXPECT_EQ(bot->getPresentMoral(), 0.5f);
    EXPECT_FALSE(bot->isTakingOrders());
    EXPECT_EQ(bot->getHadPrecisionTimeStamp(), -FLT_MAX);
    EXPECT_EQ(bot->getLastPoseCommandTime(), -FLT_MAX);
    EXPECT_EQ(bot->getPlayerRequestedPlayerControlObjectTime(), -FLT_MAX);
    EXPECT_EQ(bot->getPlayerRequestedPlayerControlObject(), 0xFFFFFFFFu);
    EXPECT_EQ(bot->getCurrentEquipment(), 0xFFFFFFFFu);
    EXPECT_EQ(bot->getFiringTarget(), 0xFFFFFFFFu);
    EXPECT_EQ(bot->getChangeTarget(), 0xFFFFFFFFu);
    EXPECT_EQ(bot->getRequestedPose(), ai::SPStanding);
    // Without equipment there is nothing to measure the removal distance by.
    EXPECT_EQ(bot->getMaxPathPosRemovalDistance(), 0.0f);
    EXPECT_EQ(bot->getAStarHandle(), -1);
    EXPECT_EQ(bot->getCurrentPathCacheUsed(), ai::PCPrimary);
    EXPECT_EQ(bot->getMoveInclinationSum(), 1.0f);
    EXPECT_EQ(bot->getFireInclinationSum(), 1.0f);
    EXPECT_EQ(bot->getSensingCandidateCapacity(), 40u);
    EXPECT_EQ(bot->getFrustumObjectCapacity(), 256u);
    EXPECT_EQ(bot->getWaypoints(), nullptr);
    EXPECT_EQ(bot->getMemory()->getLastBehaviour(), -1);
    EXPECT_EQ(bot->getMemory()->getTime(), 0.0);
    EXPECT_NE(bot->getScriptContext(), nullptr);
    EXPECT_NE(bot->getFireCorrectionData(), nullptr);
    EXPECT_TRUE(bot->getFireCorrectionData()->hit);
    EXPECT_TRUE(bot->getFireCorrectionData()->mayFire);
    EXPECT_FALSE(bot->getFireCorrectionData()->missPending);
    EXPECT_EQ(bot->getObstructionDetection().pathStuckCount, 0u);
    EXPECT_EQ(bot->getObstructionDetection().obstructionCount, 0u);
    EXPECT_EQ(bot->getPath(0).mState, ai::BotMain::Path::PSNone);
    for (unsigned i = 0; i < kBehaviours; ++i) {
        EXPECT_EQ(bot->getCurrentOrders()[i], 1.0f) << i;
        EXPECT_EQ(bot->getCurrentBehaviourMods()[i], 1.0f) << i;
        EXPECT_EQ(bot->getBehaviours()[i], nullptr) << i;
    }
    // The input record: every value 0, exactly the driven inputs marked.
    const io::PlayerInput* input = bot->getPlayerInput();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->mMappedSet, 0x31FFC53Full);
    for (int i = 0; i < io::PINumInput; ++i) EXPECT_EQ(input->mValues[i], 0.0f) << i;
    // A bot without a game player is dead; so is a deactivated one.
    EXPECT_TRUE(bot->isDead());
    EXPECT_EQ(bot->getPlayerId(), -1);
    EXPECT_EQ(bot->getName(), "");
}

TEST_F(BotTest, MoralModesDecideWhetherAnOrderCounts) {
    // The first mode does not take orders: the default orders (all 1.0) stay.
    float factors[kBehaviours] = {2.0f, 3.0f, 1.0f, 1.0f};
    ai::BotOrder order{factors, 1};
    {
        std::unique_ptr<ai::BotMoralAdmin> deaf(makeAdmin(new float[2]{0.0f, 1.0f}, 1, false));
        auto bot = poolBot(nullptr, 0, 1, deaf.get(), &order);
        EXPECT_EQ(bot->getMode(), 0);
        EXPECT_FALSE(bot->isTakingOrders());
        EXPECT_EQ(bot->getCurrentOrders()[1], 1.0f);
        EXPECT_EQ(bot->getOrderedBehaviour(), 255);
        EXPECT_EQ(bot->getCurrentBehaviourMods()[1], 1.0f);
        EXPECT_FALSE(bot->recieveOrder(&order));
    }
    // The "default" administrator takes orders: the order's factors and behaviour, once reported.
    std::unique_ptr<ai::BotMoralAdmin> admin(makeAdmin(new float[2]{0.0f, 1.0f}, 1, true));
    auto bot = poolBot(nullptr, 5, 1, admin.get(), &order);
    EXPECT_TRUE(bot->isTakingOrders());
    EXPECT_EQ(bot->getCurrentOrders(), factors);
    EXPECT_EQ(bot->getOrderedBehaviour(), 1);
    EXPECT_EQ(bot->getCurrentBehaviourMods()[0], 2.0f);
    EXPECT_EQ(bot->getCurrentBehaviourMods()[1], 3.0f);
    EXPECT_NE(korrin_test::takeChannelText(channels).find("\nSTREAM_DEBUG: Bot 5 recieved new order for behaviour 1."),
              std::string::npos);
    // Personality and basic weights multiply in.
    float personality[kBehaviours] = {0.5f, 1.0f, 1.0f, 1.0f};
    float weights[kBehaviours] = {1.0f, 1.0f, 4.0f, 1.0f};
    bot->setPersonality(personality);
    ai::BotMain::setBasicWeights(weights);
    bot->calculateMods();
    EXPECT_EQ(bot->getCurrentBehaviourMods()[0], 1.0f);
    EXPECT_EQ(bot->getCurrentBehaviourMods()[2], 4.0f);
    ai::BotMain::setBasicWeights(nullptr);
    // An order with objects: the ordered objects count only for the ordered behaviour.
    std::list<unsigned int> objects{11, 12};
    korrin_test::takeChannelText(channels);
    EXPECT_TRUE(bot->recieveOrder(&order, objects));
    EXPECT_NE(korrin_test::takeChannelText(channels).find("\nSTREAM_DEBUG: Bot 5 recieved new order for behaviour 1."),
              std::string::npos);
    EXPECT_EQ(bot->getOrderList(1).size(), 2u);
    EXPECT_TRUE(bot->getOrderList(0).empty());
    ai::BotBehaviour* none = nullptr;
    korrin_test::AssertCapture capture;
    EXPECT_FALSE(bot->isOrderedObject(11, none));
    EXPECT_EQ(capture.expressions(), "behaviour|;");
}

TEST_F(BotTest, MoralBandsFollowTheThresholds) {
    std::unique_ptr<ai::BotMoralAdmin> three(makeAdmin(new float[4]{0.0f, 0.3f, 0.7f, 1.0f}, 3, true));
    struct Case {
        float moral;
        unsigned char band;
        float after;
    };
    const Case cases[] = {{0.29f, 0, 0.29f}, {0.3f, 1, 0.3f}, {0.99f, 2, 0.99f}, {-3.0f, 0, -3.0f}, {1.5f, 2, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moral);
        auto bot = poolBot(nullptr);
        bot->setMoral(c.moral);
        three->moralUpdate(bot.get());
        EXPECT_EQ(bot->getMode(), c.band);
        EXPECT_EQ(bot->getPresentMoral(), c.after);
        // Each band's modifiers are 1 + the band.
        EXPECT_EQ(bot->getCurrentMoralMods()[0], 1.0f + float(c.band));
    }
    // The same band again draws nothing and leaves the factors.
    auto bot = poolBot(nullptr);
    three->moralUpdate(bot.get());
    float* mods = bot->getCurrentMoralMods();
    bot->setCurrentMoralMods(nullptr);
    three->moralUpdate(bot.get());
    EXPECT_EQ(bot->getCurrentMoralMods(), nullptr);
    (void)mods;
    // moralUpdate(delta) moves the moral by the modifier first.
    bot->moralUpdate(-0.5f);
    EXPECT_EQ(bot->getPresentMoral(), 0.0f);
}

TEST_F(BotTest, AMoralModeIsDrawnByItsProbabilities) {
    auto** modifiers = new float* [2] {
        new float[kBehaviours]{}, new float[kBehaviours] {}
    };
    ai::BotMoral moral(2, new float[2]{0.25f, 0.75f}, modifiers, new bool[2]{true, false});
    auto** shortModifiers = new float* [2] {
        new float[kBehaviours]{}, new float[kBehaviours] {}
    };
    ai::BotMoral shortSum(2, new float[2]{0.45f, 0.45f}, shortModifiers, new bool[2]{false, false});
    const vosk::zarn::Random saved = vosk::zarn::Rand;
    for (unsigned seed = 1; seed < 200; ++seed) {
        vosk::zarn::Rand.setSeed(seed);
        vosk::zarn::Random peek = vosk::zarn::Rand;
        const float r = peek.getUniform();
        moral.setMode();
        EXPECT_EQ(moral.getModeIndex(), r < 0.25f ? 0 : 1) << r;
        EXPECT_EQ(moral.isTakingOrders(), r < 0.25f) << r;
        vosk::zarn::Rand.setSeed(seed);
        shortSum.setMode();
        EXPECT_EQ(shortSum.getModeIndex(), r < 0.45f ? 0 : 1) << r;
    }
    vosk::zarn::Rand = saved;
}

// A world object that lives on the stack.
class Thing final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

// A small world: the information table, the AI settings, a soldier or an aircraft with its AI
// object, and a game player controlling it.
struct BotWorld : BotTest {
    BotWorld() {
        ai::informationManager = &table;
        settings.setMaxNBots(4);
        settings.setNBehaviours(int(kBehaviours));
        ai::BotMain::setNBehaviours(kBehaviours);
    }
    ~BotWorld() override {
        for (ai::AIObject* object : objects) object->release();
        ai::informationManager = nullptr;
    }
    struct Player : korrin_test::PlayerRecord {
        explicit Player(int id) : PlayerRecord(id) {}
        void control(vosk::zarn::world::IObject* object) { m_vehicle = object; }
    };
    ai::AIObject* give(standin::ObjectStandIn& object, int type, const Pos3& at) {
        auto aiTemplate = std::make_shared<ai::AITemplate>("Template");
        aiTemplate->types = 1 << type;
        aiTemplate->basicTemp = 1.0f;
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        object.setAbsolutePosition(at);
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &object));
        object.mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        templates.push_back(aiTemplate);
        return aiObject;
    }
    ai::InformationManager table;
    ai::AISettings settings;
    std::list<ai::AIObject*> objects;
    std::list<std::shared_ptr<ai::AITemplate>> templates;
};

TEST_F(BotWorld, AChangeOfVehicleIsTakenOnceAndReequipsTheBot) {
    Player player(3);
    player.setTeam(1);
    player.setIsAlive(true);
    Thing soldier;
    give(soldier, ai::ITSoldier, Pos3(10.0f, 2.0f, 30.0f));
    auto bot = poolBot(new ai::AIPlayer(&player), 2, 1);
    EXPECT_FALSE(bot->isDead());
    // Controlling nothing: no vehicle, no equipment.
    bool noVehicle = false;
    EXPECT_TRUE(bot->updateBotVehicle(&noVehicle));
    EXPECT_TRUE(noVehicle);
    EXPECT_EQ(bot->getCurrentEquipment(), 0xFFFFFFFFu);
    EXPECT_FALSE(bot->updateBot());
    // The soldier becomes the equipment; the same soldier again changes only the flags.
    player.control(&soldier);
    korrin_test::takeChannelText(channels);
    EXPECT_TRUE(bot->updateBotVehicle(&noVehicle));
    EXPECT_FALSE(noVehicle);
    const unsigned int handle = soldier.getAIObject()->getInformation(1);
    EXPECT_EQ(bot->getCurrentEquipment(), handle);
    EXPECT_FLOAT_EQ(table.getInformation(handle)->getTemperature(), 1.3333334f);
    EXPECT_EQ(korrin_test::takeChannelText(channels), "\nSTREAM_DEBUG: 2  has changed equipment.");
    EXPECT_EQ(bot->getMaxPathPosRemovalDistance(), 0.0f);
    EXPECT_FALSE(bot->updateBotVehicle(nullptr));
    EXPECT_TRUE(bot->getRedecide());
    EXPECT_TRUE(bot->getPlanInvalid());
    // On foot: an empty waypoint list at the soldier, the behaviours of the settings (none set).
    ASSERT_TRUE(bot->updateBot());
    ASSERT_NE(bot->getWaypoints(), nullptr);
    EXPECT_EQ(bot->getWaypoints()->getId(), 8);
    Pos3 goal;
    ASSERT_TRUE(bot->getWaypoints()->getGoalPoint(goal));
    EXPECT_EQ(goal.x, 10.0f);
    EXPECT_EQ(goal.y, 2.0f);
    EXPECT_EQ(goal.z, 30.0f);
    EXPECT_EQ(bot->getMemory()->getLastBehaviour(), 0);
    // In an aircraft: a flying route 100 above it.
    Thing plane;
    give(plane, ai::ITAir, Pos3(-5.0f, 40.0f, 8.0f));
    player.control(&plane);
    EXPECT_TRUE(bot->updateBotVehicle(nullptr));
    ASSERT_TRUE(bot->updateBot());
    EXPECT_EQ(bot->getWaypoints()->getId(), 6);
    ASSERT_TRUE(bot->getWaypoints()->getGoalPoint(goal));
    EXPECT_EQ(goal.x, -5.0f);
    EXPECT_EQ(goal.y, 140.0f);
    EXPECT_EQ(goal.z, 8.0f);
    EXPECT_EQ(bot->getWaypoints()->getWayPointRadius(), 1.0f);
    // The soldier left behind cools by a quarter.
    EXPECT_FLOAT_EQ(table.getInformation(handle)->getTemperature(), 1.0f);
    // Deactivated, the bot is dead though its player lives.
    bot->setAsDeactivated(true);
    EXPECT_TRUE(bot->isDead());
    // The game player stays the test's.
    bot->getPlayer()->setPlayer(nullptr);
}

// A path-finding service that only counts the resources given back.
class CountingPathfinding final : public ai::IAIPathfinding {
public:
    bool reset() override { return true; }
    bool requireAStar(int& handle) override {
        handle = 3;
        return true;
    }
    void releaseAStar(int& handle) override {
        released.push_back(handle);
        handle = -1;
    }
    std::list<int> released;
};

TEST_F(BotTest, ResetAndDestructionGiveBackPlansRecordsAndSearches) {
    CountingPathfinding pathfinding;
    auto plan = [](const void* owner) {
        auto* trigger = new ai::BAPATrigger(io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 0x100u, 0);
        trigger->setOwner(owner);
        return trigger;
    };
    auto bot = poolBot(nullptr);
    bot->setPlan(plan(bot.get()));
    bot->setWaypoints(new ai::WPEmpty(Pos3(1.0f, 2.0f, 3.0f)));
    bot->setWaypoints(new ai::WPEmpty(Pos3(4.0f, 5.0f, 6.0f)));
    bot->setAStarHandle(2);
    bot->reset();
    EXPECT_EQ(bot->getPlan(), nullptr);
    EXPECT_FALSE(bot->hasPlan());
    EXPECT_EQ(bot->getAStarHandle(), -1);
    EXPECT_EQ(pathfinding.released, std::list<int>{2});
    const unsigned freeTriggers = ai::BAPATrigger::s_pool.countFree();
    const unsigned freeConditions = ai::BAPConTrue::s_pool.countFree();
    // A plan that another owner holds is reported and left to its owner, which frees it once.
    int other = 0;
    ai::BotScript* foreign = plan(&other);
    bot->setPlan(foreign);
    {
        korrin_test::AssertCapture capture;
        bot->reset();
        ASSERT_EQ(capture.get().size(), 1u);
        EXPECT_EQ(capture.get()[0].expression, "pDestroyer == mpOwner");
        EXPECT_EQ(capture.get()[0].message, "Destroyer is not owner of botscript");
        EXPECT_EQ(capture.get()[0].path, "../Fendral/AIBotActionPlan/BotScript");
    }
    EXPECT_EQ(bot->getPlan(), nullptr);
    EXPECT_EQ(ai::BAPATrigger::s_pool.countFree(), freeTriggers - 1);
    foreign->destroyByOwner(&other);
    // The plan's statement and conditions went back to their pools.
    EXPECT_EQ(ai::BAPATrigger::s_pool.countFree(), freeTriggers);
    EXPECT_EQ(ai::BAPConTrue::s_pool.countFree(), freeConditions);
    // Destruction gives back a held search first, then everything the bot owns.
    bot->setPlan(plan(bot.get()));
    bot->setAStarHandle(5);
    bot->enableBotScriptDebugger(true);
    EXPECT_NE(bot->getDebugger(), nullptr);
    bot.reset();
    EXPECT_EQ(pathfinding.released, (std::list<int>{2, 5}));
}

TEST_F(BotTest, ControlsAreReleasedByGroup) {
    auto bot = poolBot(nullptr);
    io::PlayerInput& input = *bot->getPlayerInput();
    for (int i = 0; i < io::PINumInput; ++i) input.mValues[i] = 1.0f;
    bot->resetAllControls(true, false, false);
    for (int i : {io::PIYaw, io::PIPitch, io::PIRoll, io::PIThrottle}) EXPECT_EQ(input.mValues[i], 0.0f) << i;
    EXPECT_EQ(input.mValues[io::PIMouseLookX], 1.0f);
    bot->resetAllControls(false, true, true);
    for (int i : {io::PIMouseLookX, io::PIMouseLookY, io::PIFire, io::PIAltFire, io::PIMenuSelect1, io::PIMenuSelect6,
                  io::PICrouch, io::PILie, io::PIUse, io::PIReload})
        EXPECT_EQ(input.mValues[i], 0.0f) << i;
    // Inputs the bot does not drive keep their values.
    for (int i : {io::PIMenuSelect7, io::PICameraX, io::PIAction, io::PIDrop, io::PIRadio1})
        EXPECT_EQ(input.mValues[i], 1.0f) << i;
}

}  // namespace
