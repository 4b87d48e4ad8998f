#pragma once
// The fixture of the bot decision cases (BotDecisionTest.cpp, BotInterpreterTest.cpp): a bot deciding
// and acting in a small world with an injected clock, behaviours of fixed urgencies, and the game
// player its input reaches.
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
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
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
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryTrigger.h"
#include "AIPlanInterpreter/Main/Entries/EntryTriggerContinously.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AI/Module/SAI.h"
#include "support/ConsoleLine.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "RERiruVodOrez/Players/PlayerAction.h"
#include "support/TestPlayerRecord.h"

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

}  // namespace decision_test
