// The support behaviours rate the candidates their environment queries give, by temperature,
// health, distance and the bot's orders. The game's queries give none; here a fixture environment
// lists the records the test makes (real AI objects on stand-in world objects, real armours).
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBotBehaviour/BBCombatMovement.h"
#include "AIBotBehaviour/BBExplosives.h"
#include "AIBotBehaviour/BBIndirect.h"
#include "AIBotBehaviour/BBManWpn.h"
#include "AIBotBehaviour/BBMine.h"
#include "AIBotBehaviour/BBRadio.h"
#include "AIBotBehaviour/BBRepair.h"
#include "AIBotBehaviour/BBResupply.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "AIBot/SpottedObject.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "QVMaterialSystem/Module/Armor.h"

namespace support_test {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;

constexpr int kSide = 1;

// The candidates of every query are the test's list.
class Candidates final : public ai::IAIEnvironment {
public:
    void getRadioedObjects(std::vector<unsigned int>& handles, ai::Bot*) const override { add(handles); }
    void getFixedWeapons(std::vector<unsigned int>& handles, const Pos3&, ai::Bot*) const override { add(handles); }
    void getFriendlyObjects(std::vector<unsigned int>& handles, const Pos3&, ai::Bot*) const override { add(handles); }
    void getSuppliesNRepairs(std::vector<unsigned int>& handles, ai::Bot*) const override { add(handles); }
    std::vector<unsigned int> listed;

private:
    void add(std::vector<unsigned int>& handles) const { handles.insert(handles.end(), listed.begin(), listed.end()); }
};

class Thing final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == vosk::zarn::world::IID_IObject
                   ? static_cast<vosk::zarn::world::IObject*>(const_cast<Thing*>(this))
                   : nullptr;
    }
    vosk::zarn::IBase* queryComponent(uint32_t iid, uint32_t wanted) const override {
        return iid == vosk::zarn::world::IID_IArmor ? armour : standin::ObjectStandIn::queryComponent(iid, wanted);
    }
    vosk::zarn::world::IArmor* armour = nullptr;
};

// A bot of side 1 that may take orders for one behaviour.
class Supporter final : public ai::BotMain {
public:
    Supporter()
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr, kSide,
                  nullptr, nullptr) {}
    bool isTakingOrders() override { return taking; }
    bool isOrderedBehaviour(unsigned char behaviour) override { return taking && behaviour == ordered; }
    HandleList& getOrderList(unsigned char) override { return orders; }
    int getHarmlessThrsh() const override { return harmless; }
    bool taking = false;
    unsigned char ordered = 0;
    HandleList orders;
    int harmless = 0;
};

struct Support : ::testing::Test {
    Support() {
        ai::informationManager = &table;
        settings.setMaxNBots(2);
        settings.setNBehaviours(11);
        vosk::zarn::world::Armor::initMemory();
        bot.setCurrentEquipment(handleOf(thing(Pos3(0, 0, 0), 1u << ai::ITBiological, 1.0f, -1.0f)));
    }
    ~Support() override {
        bot.getSpottedEnemyObjects().clear();
        for (ai::AIObject* object : objects) object->release();
        for (auto* armour : armours) armour->release();
        ai::informationManager = nullptr;
    }
    // A thing of side 1 at the place, of the types, with the temperature and (health at or above
    // 0) an armour at that share of 100 hit points.
    Thing& thing(const Pos3& at, uint32_t types, float temperature, float health, bool unit = false) {
        Thing& made = things.emplace_back();
        made.setAbsolutePosition(at);
        auto t = std::make_shared<ai::AITemplate>("Thing");
        t->types = int(types);
        t->basicTemp = temperature;
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        if (unit) t->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        auto* object = static_cast<ai::AIObject*>(t->createObject(kSide, &made));
        made.mAIObjectComp = object;
        objects.push_back(object);
        templates.push_back(t);
        if (health >= 0.0f) {
            auto* armour = new vosk::zarn::world::Armor(levels);
            armour->setMaxHitPoints(100.0f);
            armour->setHitPoints(100.0f * health);
            made.armour = armour;
            armours.push_back(armour);
        }
        return made;
    }
    static unsigned handleOf(Thing& t) { return t.mAIObjectComp->getInformation(kSide); }
    simple_world::SimpleWorld world;  // the class manager the armours' pool comes from
    vosk::zarn::world::DamageEffectsMap levels;
    korrin_test::AssertCapture capture;
    ai::AISettings settings;
    ai::InformationManager table;
    Candidates candidates;
    std::list<Thing> things;
    std::vector<ai::AIObject*> objects;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    std::vector<vosk::zarn::world::Armor*> armours;
    std::list<ai::Bot::SpottedObject> sightings;
    Supporter bot;
    void spot(unsigned handle) { bot.getSpottedEnemyObjects().push_back(&sightings.emplace_back(handle)); }
};

TEST_F(Support, RepairRatesTheDamagedFriendlyObjects) {
    ai::BBRepair repair(4, 0, nullptr, nullptr, nullptr);
    const unsigned whole = handleOf(thing(Pos3(10, 0, 0), 1u << ai::ITGround, 2.0f, 1.0f));
    const unsigned unit = handleOf(thing(Pos3(10, 0, 0), 1u << ai::ITUnit, 2.0f, 0.5f));
    const unsigned hurt = handleOf(thing(Pos3(10, 0, 0), 1u << ai::ITGround, 2.0f, 0.5f));
    const unsigned bodiless = handleOf(thing(Pos3(5, 0, 0), 1u << ai::ITGround, 2.0f, -1.0f));
    // The game's environment lists nothing.
    EXPECT_EQ(repair.calculateUrgency(&bot, true, 3.0f), 0.0f);
    // Full health and units are no candidates; 2 / (S(0.5) x 10) = 0.4. An object without armour
    // has health 0 and, at distance 5, the largest value.
    candidates.listed = {whole, unit, hurt, 0xFFFFFFFFu};
    EXPECT_FLOAT_EQ(repair.calculateUrgency(&bot, true, 3.0f), 0.4f * 3.0f);
    EXPECT_EQ(repair.getObject(0), hurt);
    // The short path keeps it; a new full one with nobody hurt rates 0 and keeps the object.
    candidates.listed = {whole};
    EXPECT_FLOAT_EQ(repair.calculateUrgency(&bot, false, 3.0f), 0.4f * 3.0f);
    EXPECT_EQ(repair.calculateUrgency(&bot, true, 3.0f), 0.0f);
    EXPECT_EQ(repair.getObject(0), hurt);
    // Ordered to repair that one: its value doubles with the memory's factor of 2; an empty order
    // list doubles the whole total.
    bot.getMemory()->setUrgencyFactor(2.0f);
    bot.taking = true;
    bot.ordered = 4;
    bot.orders = {hurt};
    candidates.listed = {hurt, hurt};
    EXPECT_FLOAT_EQ(repair.calculateUrgency(&bot, true, 1.0f), 0.8f + 0.4f) << "one match for one listed handle";
    bot.orders.clear();
    EXPECT_FLOAT_EQ(repair.calculateUrgency(&bot, true, 1.0f), 2.0f * 0.8f);
    candidates.listed = {bodiless};
    EXPECT_GT(repair.calculateUrgency(&bot, true, 1.0f), 1e30f);
}

TEST_F(Support, IndirectFireManningAndMines) {
    float maximum = 5.0f;
    ai::BBIndirect indirect(5, 0, nullptr, &maximum, nullptr, nullptr);
    candidates.listed = {handleOf(thing(Pos3(1, 0, 0), 0, 1.0f, 1.0f)), handleOf(thing(Pos3(1, 0, 0), 0, 3.0f, 1.0f)),
                         handleOf(thing(Pos3(1, 0, 0), 0, 2.0f, 1.0f)), 0xFFFFFFFFu};
    EXPECT_NEAR(indirect.calculateUrgency(&bot, true, 2.0f), 0.726f * 2.0f, 1e-5f);
    EXPECT_EQ(indirect.getObject(0), candidates.listed[1]);
    maximum = 2.0f;
    EXPECT_FLOAT_EQ(indirect.calculateUrgency(&bot, true, 2.0f), 2.0f);

    // Values 0.2 then 0.1 (temperature x S(1) / distance): the running total 0.3, the second
    // recorded. A manned, a fixed-only and a unit weapon are passed over.
    ai::BBManWpn man(6, 0, nullptr, nullptr, nullptr);
    const uint32_t gun = (1u << ai::ITFixed) | (1u << ai::ITUnmanned);
    const unsigned first = handleOf(thing(Pos3(10, 0, 0), gun, 2.0f, 1.0f));
    const unsigned second = handleOf(thing(Pos3(20, 0, 0), gun, 2.0f, 1.0f));
    candidates.listed = {handleOf(thing(Pos3(1, 0, 0), 1u << ai::ITFixed, 9.0f, 1.0f)), first,
                         handleOf(thing(Pos3(1, 0, 0), gun | (1u << ai::ITUnit), 9.0f, 1.0f)), second};
    EXPECT_FLOAT_EQ(man.calculateUrgency(&bot, true, 1.0f), 0.3f);
    EXPECT_EQ(man.getObject(0), second);
    EXPECT_EQ(man.calculateUrgency(&bot, false, 1.0f), 0.0f) << "a short update rates 0";

    ai::BBMine mine(7, 0, nullptr, nullptr, nullptr);
    bot.taking = true;
    bot.ordered = 7;
    bot.orders = {first};
    EXPECT_EQ(mine.calculateUrgency(&bot, true, 1.0f), 0.0f);
    EXPECT_EQ(mine.getObject(0), 0xFFFFFFFFu);
}

TEST_F(Support, ResupplyServesTheBotsKindAndCombatMovementTheHarmlessEnemies) {
    std::list<unsigned char> bits{1, 2};
    ai::BBResupply resupply(8, 0, nullptr, bits, nullptr, nullptr);
    EXPECT_TRUE(bits.empty());
    EXPECT_EQ(resupply.getBitList().size(), 2u);
    // The soldier (biological) passes over a depot for vehicles; 1 / (S(1) x S(1) x 4) for its own.
    const unsigned vehicles =
        handleOf(thing(Pos3(1, 0, 0), (1u << ai::ITGround) | (1u << ai::ITAir), 0.0f, 1.0f, true));
    const unsigned soldiers = handleOf(thing(Pos3(4, 0, 0), 1u << ai::ITBiological, 0.0f, 1.0f, true));
    const unsigned partless = handleOf(thing(Pos3(1, 0, 0), 1u << ai::ITBiological, 0.0f, 1.0f));
    candidates.listed = {vehicles, partless, soldiers};
    EXPECT_FLOAT_EQ(resupply.calculateUrgency(&bot, true, 2.0f), 0.25f * 2.0f);
    EXPECT_EQ(resupply.getObject(0), soldiers);
    bot.setCurrentEquipment(ai::kNoInformation);
    EXPECT_EQ(resupply.calculateUrgency(&bot, true, 2.0f), 0.0f);

    // An enemy unit whose strength against the bot (0) equals the harmless threshold is passed
    // over; below it, with its armour its best, the value is 0 and no object is recorded.
    std::list<unsigned char> none;
    ai::BBCombatMovement combat(9, 0, nullptr, none, nullptr, nullptr);
    bot.setCurrentEquipment(handleOf(thing(Pos3(0, 0, 0), 1u << ai::ITBiological, 1.0f, 1.0f)));
    spot(handleOf(thing(Pos3(5, 0, 0), 1u << ai::ITUnit, 4.0f, 1.0f, true)));
    for (int harmless : {0, 1}) {
        bot.harmless = harmless;
        EXPECT_EQ(combat.calculateUrgency(&bot, true, 1.0f), 0.0f);
        EXPECT_EQ(combat.getObject(0), 0xFFFFFFFFu);
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Support, ExplosivesAndRadioRateTheSpottedEnemies) {
    ai::BBExplosives explosives(10, 0, nullptr, nullptr, nullptr);
    ai::BBRadio radio(3, 0, nullptr, nullptr, nullptr);
    // No spotted enemies: 0 both.
    EXPECT_EQ(explosives.calculateUrgency(&bot, true, 1.0f), 0.0f);
    EXPECT_EQ(radio.calculateUrgency(&bot, true, 1.0f), 0.0f);
    // A unit worth 4 x S(1) x S(1) / 10; a structure without a unit part, a low-priority unit and
    // a soldier are no charges; the radio adds every temperature.
    const unsigned tank = handleOf(thing(Pos3(10, 0, 0), 1u << ai::ITUnit, 4.0f, 1.0f, true));
    spot(handleOf(thing(Pos3(10, 0, 0), 1u << ai::ITStructure, 1.0f, 1.0f)));
    spot(tank);
    spot(handleOf(thing(Pos3(1, 0, 0), (1u << ai::ITUnit) | (1u << ai::ITLowPriority), 2.0f, 1.0f, true)));
    spot(handleOf(thing(Pos3(1, 0, 0), (1u << ai::ITUnit) | (1u << ai::ITBiological), 2.0f, 1.0f, true)));
    spot(0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(explosives.calculateUrgency(&bot, true, 2.0f), 0.4f * 2.0f);
    EXPECT_EQ(explosives.getObject(0), tank);
    EXPECT_FLOAT_EQ(radio.calculateUrgency(&bot, true, 1.0f), 1.0f + 4.0f + 2.0f + 2.0f);
    EXPECT_EQ(radio.getObject(0), tank);
}

}  // namespace support_test
