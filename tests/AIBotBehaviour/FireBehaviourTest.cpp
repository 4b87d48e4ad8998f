// The fire behaviours: whom a bot wants to shoot and how much, and the unarmed bot's wish to
// fight. Real AI objects, records, weapons over real firearms and a real fire plan generator; the
// world objects are stand-ins a test occupies, the environment answers the water and the line of
// fire the test gives.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "../AI/UnitStrengths.h"
#include "AI/Module/AIRadio.h"
#include "AI/Module/AISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/BBFire.h"
#include "AIBotBehaviour/BBFireInfantery.h"
#include "AIBotBehaviour/BBFireUnarmed.h"
#include "AIBotBehaviourPattern/BBPFire2d.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/ResponseCurves.h"
#include "../AI/Armoury.h"
#include "../AI/FireStandIns.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "QvMenu/RadioMessage.h"

namespace fire_behaviour_test {

namespace ai = vosk::qv::ai;
namespace menu = vosk::qv::menu;
using korrin_test::Arm;
using korrin_test::Armoury;
using vosk::zarn::Pos3;

constexpr int kSide = 1;
constexpr int kEnemy = 2;

class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 100.0f;
};

class Ground final : public ai::IAIEnvironment {
public:
    float getHeight(float, float) const override { return 0.0f; }
    float getWaterLevel(float, float) const override { return water; }
    float water = -100.0f;
};

using Unit = korrin_test::ArmouredUnit;

// A main bot of side 1 with the spotted enemies, attacks and harmless threshold the test gives.
class Shooter final : public korrin_test::SpottingBot {
public:
    explicit Shooter(unsigned id) : SpottingBot(id, kSide) {}
};

// What an object of the test is.
struct Kind {
    int type = ai::ITSoldier;
    int strengthType = ai::CSTInfantry;
    int battle = 4;  // against infantry
    float temperature = 1.0f;
    bool mobile = true;
    float maxSpeed = 6.0f;
    bool antiAircraft = false;
    float health = 1.0f;  // of 100 hit points
};

struct Firing : ::testing::Test {
    Firing() {
        vosk::zarn::world::Armor::initMemory();
        ai::informationManager = &table;
        settings.setMaxNBots(16);
        settings.setNBehaviours(11);
    }
    ~Firing() override {
        for (ai::AIObject* o : objects) o->release();
        for (Unit* u : units) u->release();
        ai::informationManager = nullptr;
        vosk::zarn::world::Armor::closeMemory();
    }
    Firing(const Firing&) = delete;
    Firing& operator=(const Firing&) = delete;

    ai::AIObject* object(int side, const Pos3& at, const Kind& kind, const std::vector<ai::Weapon*>& weapons = {}) {
        auto t = std::make_shared<ai::AITemplate>("Thing");
        t->types = int(1u << kind.type);
        t->basicTemp = kind.temperature;
        auto physical = std::make_shared<ai::AITemplatePhysical>();
        physical->strengthType = kind.strengthType;
        t->addPlugIn(physical);
        if (kind.mobile) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->maxSpeed = kind.maxSpeed;
            t->addPlugIn(mobile);
        }
        auto unit = std::make_shared<ai::AITemplateUnit>();
        unit->setBattleStrength(ai::CSTInfantry, kind.battle);
        t->addPlugIn(unit);
        auto armament = std::make_shared<ai::AITemplateArmament>();
        armament->isAntiAircraft = kind.antiAircraft;
        t->addPlugIn(armament);
        t->addPlugIn(std::make_shared<ai::AITemplateControlInfo>());
        auto* u = new Unit();
        u->setPosition(at.x, at.y, at.z);
        u->armour = new vosk::zarn::world::Armor(damageLevels);
        u->armour->setMaxHitPoints(100.0f);
        u->armour->setHitPoints(100.0f * kind.health);
        units.push_back(u);
        auto* made = static_cast<ai::AIObject*>(t->createObject(side, u));
        u->mAIObjectComp = made;
        korrin_test::giveUnitStrengths(made, {kind.battle});
        objects.push_back(made);
        auto* arms = dynamic_cast<ai::AIObjectArmament*>(made->getPlugIn(ai::AOKArmament));
        for (size_t i = 0; i < weapons.size(); ++i) arms->setWeapon(int(i), weapons[i]);
        return made;
    }
    unsigned int handle(ai::AIObject* o) { return o->getInformation(kSide); }
    // A soldier bot of side 1 at the origin with the rifle.
    Shooter& bot(const Kind& kind = Kind{}, const Arm& arm = rifle, int battle = 6) {
        bots.push_back(std::make_unique<Shooter>(unsigned(bots.size())));
        Shooter& b = *bots.back();
        Kind own = kind;
        own.battle = battle;
        b.setCurrentEquipment(handle(object(kSide, Pos3(0, 0, 0), own, armoury.list({&arm}))));
        return b;
    }
    // An enemy the bot has spotted.
    unsigned int enemy(Shooter& b, const Pos3& at, const Kind& kind = Kind{}) {
        const unsigned int h = handle(object(kEnemy, at, kind));
        b.see(h, at);
        return h;
    }

    static constexpr Arm rifle{10, 0.0f, 100.0f, 30};
    korrin_test::AssertCapture capture;
    Armoury armoury;  // first: the class manager the armours' pool comes from
    vosk::zarn::world::DamageEffectsMap damageLevels;
    ai::InformationManager table;
    ai::AISettings settings;
    Clock clock;
    Ground ground;
    std::vector<ai::AIObject*> objects;
    std::vector<Unit*> units;
    std::vector<std::unique_ptr<Shooter>> bots;
};

// The behaviour's generator is a real soldier's fire generator, owned by the behaviour.
struct Fire : Firing {
    ai::BBPFireInfantery* generator = new ai::BBPFireInfantery(4);
    ai::BBFireInfantery fire{4, 0, generator, {}, nullptr, nullptr};
};

TEST(FireBehaviourScores, AWeaponScoresByStrengthRoundsAndTallies) {
    const struct {
        int strength, rounds;
        float fired, dealt, score;
    } cases[] = {
        {10, 0, 0, 0, 0.0f},
        {10, -2, 0, 0, 0.0f},
        {10, -1, 0, 0, 10.0f / (1.0f + 10.0f / 65536.0f)},
        {10, 30, 0, 0, 7.5f},
        {10, 30, 2, 1, 10.0f / (1.0f + 30.0f / 30.0f)},  // damage fired beyond what was dealt
        {0, 30, 0, 0, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ai::BBFire::weaponScore(c.strength, c.rounds, c.fired, c.dealt), c.score)
            << c.strength << " " << c.rounds;
}

TEST_F(Fire, MadeWithItsTablesSeedCurveAndLinkedToItsGenerator) {
    EXPECT_EQ(generator->getUrgencyGenerator(), &fire);
    EXPECT_EQ(fire.getInfanteryGenerator(), generator);
    EXPECT_EQ(fire.getRandom().getState(), 1973272912);
    ASSERT_NE(fire.getSelectionCurve(), nullptr);
    EXPECT_EQ(fire.getSelectionCurve()->getN(), 33);
    Shooter& b = bot();
    EXPECT_EQ(fire.getWeaponSlot(&b), -1);
    EXPECT_EQ(fire.getObject(0), ai::kNoInformation);
    EXPECT_EQ(fire.getLastPurge(), 0.0f);
    ai::BBFire::BBPFeedback* feedback = fire.getBBPFeedback(77);
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->time, -10000.0f);
    EXPECT_EQ(fire.getBBPFeedback(77), feedback);
}

// One enemy soldier 20 away, every factor known: the rating step by step, then the urgency.
TEST_F(Fire, ASingleEnemyIsRatedByEveryFactorAndTheDrawRepeats) {
    Shooter& b = bot();
    const unsigned int target = enemy(b, Pos3(12, 0, 16));
    const float score = 10.0f / (1.0f + 10.0f / 30.0f);
    const float sum = (6.0f + 4.0f + 1.0f) * 1.0f * 1.0f * 0.5f;  // (own vs it + its threat + temperature) x armour x F
    float r = (1.0f - 20.0f / 150.0f) * score * 1.0f * 1.0f * 1.0f * 0.5f * sum;
    vosk::zarn::Random draw;
    draw.setState(2u * ai::kNoInformation + b.getCurrentEquipment());  // the target has no parts
    r = r * 10.0f / 20.0f * fire.getSelectionCurve()->calculate(draw.getUniform(), true);
    const float urgency = ai::DecleiningSlopeCurve::calculate(2.0f * r) * 0.8f;
    for (int run = 0; run < 2; ++run) {
        EXPECT_FLOAT_EQ(fire.calculateUrgency(&b, true, 0.8f), urgency) << run;
        EXPECT_EQ(fire.getObject(0), target);
        EXPECT_EQ(b.getFiringTarget(), target);
        EXPECT_TRUE(generator->isInitiated(&b));
        EXPECT_EQ(generator->getTarget(&b), target);
    }
    EXPECT_FLOAT_EQ(b.added, 2.0f * urgency);
    EXPECT_FALSE(fire.hasChangedTarget(&b)) << "the kept target";
    EXPECT_EQ(generator->getPreferredWeapon(&b), 0) << "kept: the best weapon against the top-rated object";
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Fire, TheCheapPathKeepsAKnownTargetAndDropsAVanishedOne) {
    Shooter& b = bot();
    const unsigned int target = enemy(b, Pos3(10, 0, 0));
    const float full = fire.calculateUrgency(&b, true, 1.0f);
    ASSERT_GT(full, 0.0f);
    const float before = b.added;
    EXPECT_EQ(fire.calculateUrgency(&b, false, 1.0f), full);
    EXPECT_FALSE(fire.hasChangedTarget(&b));
    EXPECT_FLOAT_EQ(b.added, before + full);

    // The target dies: a full rating finds nothing and drops it, a change; the next finds nothing
    // again, no change.
    // The side learns of the death at the record's refresh.
    units.back()->armour->setHitPoints(0.0f);
    ai::informationOf(target)->getPlugIn(ai::IPTPhysical)->setTime(1.0f);
    EXPECT_EQ(fire.calculateUrgency(&b, true, 1.0f), 0.0f);
    EXPECT_EQ(fire.getObject(0), ai::kNoInformation);
    EXPECT_TRUE(fire.hasChangedTarget(&b));
    EXPECT_FALSE(generator->isInitiated(&b));
    fire.calculateUrgency(&b, true, 1.0f);
    EXPECT_FALSE(fire.hasChangedTarget(&b));
    units.back()->armour->setHitPoints(100.0f);
    ai::informationOf(target)->getPlugIn(ai::IPTPhysical)->setTime(2.0f);
    ASSERT_EQ(fire.calculateUrgency(&b, true, 1.0f), full);
    b.added = before + full;

    table.unregisterInformation(target);  // the record is gone
    EXPECT_EQ(fire.calculateUrgency(&b, false, 1.0f), 0.0f);
    EXPECT_EQ(fire.getUrgency(&b), 0.0f);
    EXPECT_EQ(b.getFiringTarget(), ai::kNoInformation);
    EXPECT_FALSE(generator->isInitiated(&b));
    EXPECT_TRUE(fire.hasChangedTarget(&b));
    EXPECT_FLOAT_EQ(b.added, before + full);
    // Not initiated: nothing to keep.
    EXPECT_EQ(fire.calculateUrgency(&b, false, 1.0f), 0.0f);
    EXPECT_FALSE(fire.hasChangedTarget(&b));
}

// Which enemies are never chosen, and which bots stay out of it.
TEST_F(Fire, DeadVegetationOwnSideDeepWaterAndFarAircraftAreNotChosen) {
    const struct {
        const char* what;
        Kind own;
        Kind target;
        Pos3 at;
        bool ownSide;
        float water;
        bool chosen;
        // The spotted record's engagement mark, as a plan generator leaves it.
        bool blocked = false;
        int blockCounter = 0;
    } cases[] = {
        {"an enemy soldier", {}, {}, Pos3(10, 0, 0), false, -100.0f, true},
        {"a soldier blocked for want of a weapon", {}, {}, Pos3(10, 0, 0), false, -100.0f, false, true, -100},
        {"a soldier marked but no longer blocked", {}, {}, Pos3(10, 0, 0), false, -100.0f, true, true, 0},
        {"vegetation", {}, {ai::ITVegetation}, Pos3(10, 0, 0), false, -100.0f, false},
        {"a dead soldier", {}, {ai::ITSoldier, 0, 4, 1, true, 6, false, 0.0f}, Pos3(10, 0, 0), false, -100.0f, false},
        {"its own side", {}, {}, Pos3(10, 0, 0), true, -100.0f, false},
        {"a tank 0.8 below water", {ai::ITGround}, {}, Pos3(10, 0, 0), false, 0.8f, false},
        {"a boat there", {ai::ITNaval}, {}, Pos3(10, 0, 0), false, 0.8f, true},
        {"an aircraft beyond half the range", {}, {ai::ITAir}, Pos3(60, 0, 0), false, -100.0f, false},
        {"an aircraft within half the range", {}, {ai::ITAir}, Pos3(40, 0, 0), false, -100.0f, true},
        {"an aircraft against anti-aircraft",
         {ai::ITSoldier, 0, 4, 1, true, 6, true},
         {ai::ITAir},
         Pos3(60, 0, 0),
         false,
         -100.0f,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t mark = capture.output().size();
        ground.water = c.water;
        Shooter& b = bot(c.own);
        const unsigned int h = handle(object(c.ownSide ? kSide : kEnemy, c.at, c.target));
        b.see(h, c.at);
        ai::Bot::SpottedObject* record = b.getSpottedObjectFromHandle(h);
        ASSERT_NE(record, nullptr);
        record->engagementBlocked = c.blocked;
        record->blockCounter = c.blockCounter;
        const float u = fire.calculateUrgency(&b, true, 1.0f);
        EXPECT_EQ(u > 0.0f, c.chosen) << u;
        EXPECT_EQ(fire.getObject(int(b.getBotId())), c.chosen ? h : ai::kNoInformation);
        EXPECT_EQ(generator->isInitiated(&b), c.chosen);
        EXPECT_EQ(fire.hasChangedTarget(&b), c.chosen) << "a new target; none before and none now is no change";
        const std::string said = capture.output().substr(mark);
        if (c.ownSide)
            EXPECT_EQ(said, "\nSTREAM_WARNING: Object  has same side as  " + std::to_string(b.getBotId()));
        else
            EXPECT_EQ(said, "");
    }
    EXPECT_EQ(capture.expressions(), "");
}

// Two enemies whose ratings stand in the ratio of their temperatures: the current target stays
// while 1.2 times its rating passes the best.
TEST_F(Fire, TheCurrentTargetStaysUnlessAnotherIsClearlyBetter) {
    const struct {
        float other;
        bool kept;
    } cases[] = {{1.0f, true}, {1.1f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        // No strength of the bot's or theirs: the ratings go with the temperatures alone.
        Shooter& b = bot(Kind{}, rifle, 0);
        Kind first, second;
        first.temperature = 0.9f;
        first.battle = 0;
        second.temperature = c.other;
        second.battle = 0;
        const unsigned int current = enemy(b, Pos3(10, 0, 0), first);
        fire.calculateUrgency(&b, true, 1.0f);
        ASSERT_EQ(fire.getObject(int(b.getBotId())), current);
        const unsigned int better = enemy(b, Pos3(10, 0, 0), second);
        fire.calculateUrgency(&b, true, 1.0f);
        EXPECT_EQ(fire.getObject(int(b.getBotId())), c.kept ? current : better);
        EXPECT_EQ(fire.hasChangedTarget(&b), !c.kept);
        EXPECT_EQ(generator->getPreferredWeapon(&b), c.kept ? 0 : -1) << "a new target has no preferred weapon";
    }
}

// The urgency: the declining slope of twice the best rating, times the radio and the weight; a
// harmless enemy counts a third.
TEST_F(Fire, RadioOrdersAndAHarmlessEnemyScaleTheUrgency) {
    ASSERT_NE(ai::AIRadio::m_instance, nullptr);
    ai::AIRadio& radio = *ai::AIRadio::m_instance;
    Kind hot;
    hot.temperature = 100.0f;  // a best rating far above 0.5
    const struct {
        int message;
        float expected;
    } cases[] = {{-1, 0.7f}, {menu::RMLocalFire, 1.4f}, {menu::RMLocalHoldFire, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        radio.reset();
        Shooter& b = bot();
        enemy(b, Pos3(10, 0, 0), hot);
        if (c.message >= 0) {
            const auto message = menu::RadioMessage(c.message);
            radio.subscribeToMessage(message, 1.0f, 1.0f);
            radio.receiveBroadCast(message, int(b.getBotId()));
        }
        EXPECT_FLOAT_EQ(fire.calculateUrgency(&b, true, 0.7f), c.expected);
    }
    radio.reset();

    // The same enemy, harmless to one bot and not to another; a weak weapon far off keeps the
    // ratings where the slope is a straight line.
    const Arm weak{1, 0.0f, 100.0f, 30};
    float rating[2];
    Shooter& b = bot(Kind{}, weak);
    enemy(b, Pos3(95, 0, 0));
    for (int harmless = 0; harmless < 2; ++harmless) {
        b.harmless = harmless * 4;  // the enemy's threat is 4
        rating[harmless] = fire.calculateUrgency(&b, true, 1.0f);
    }
    ASSERT_LT(rating[0], 0.5f);
    EXPECT_NEAR(rating[1] / rating[0], 0.33f, 1e-4f);
}

// ---- the unarmed bot ---------------------------------------------------------------------------

struct Unarmed : Firing {
    ai::BBFireUnarmed unarmed{5, 0};
};

TEST_F(Unarmed, ItRatesTheDangerWithin250AndFeedsTheFireInclinationOnly) {
    const struct {
        const char* what;
        float distance;
        int message;
        bool rated;
    } cases[] = {
        {"250 away", 250.0f, -1, true},
        {"260 away", 260.0f, -1, false},
        {"under hold fire", 10.0f, menu::RMLocalHoldFire, true},
    };
    ai::AIRadio& radio = *ai::AIRadio::m_instance;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        radio.reset();
        Shooter& b = bot();
        const unsigned int h = enemy(b, Pos3(c.distance, 0, 0));
        if (c.message >= 0) {
            radio.subscribeToMessage(menu::RadioMessage(c.message), 1.0f, 1.0f);
            radio.receiveBroadCast(menu::RadioMessage(c.message), int(b.getBotId()));
        }
        EXPECT_EQ(unarmed.calculateUrgency(&b, true, 0.6f), 0.0f);
        EXPECT_EQ(unarmed.getUrgency(&b), 0.0f);
        EXPECT_EQ(unarmed.getObject(int(b.getBotId())), c.rated ? h : ai::kNoInformation);
        // threat 4, own strength 6 against it, temperature 1: (1 + 4) x armour 1 over 1.5 x d x 0.2.
        const float r = 5.0f / (1.5f * c.distance * 0.2f);
        const float share = c.rated && c.message < 0 ? ai::DecleiningSlopeCurve::calculate(2.0f * r) * 0.6f : 0.0f;
        EXPECT_FLOAT_EQ(unarmed.getInclinationShare(&b), share);
        EXPECT_FLOAT_EQ(b.added, share);
        // The cheap path adds the share again while the enemy is known.
        EXPECT_EQ(unarmed.calculateUrgency(&b, false, 0.6f), 0.0f);
        EXPECT_FLOAT_EQ(b.added, 2.0f * share);
    }
    radio.reset();
}

TEST_F(Unarmed, OneEnemyRatedAtThreeTenthsGivesTheSlopeOfSixTenths) {
    Shooter& b = bot();
    // (temperature 0.5 + threat 4) x armour 1 / (1.5 x d x 0.2) = 0.3 at d = 33.33.
    Kind enemyKind;
    enemyKind.temperature = 0.5f;
    const float d = 4.5f / (1.5f * 0.2f * 0.3f);
    const unsigned int h = enemy(b, Pos3(d, 0, 0), enemyKind);
    unarmed.calculateUrgency(&b, true, 0.5f);
    EXPECT_EQ(unarmed.getObject(0), h);
    EXPECT_NEAR(unarmed.getInclinationShare(&b), ai::DecleiningSlopeCurve::calculate(0.6f) * 0.5f, 1e-5f);
    EXPECT_EQ(b.getFiringTarget(), ai::kNoInformation) << "it never aims the bot";

    // The enemy leaves the range: the share and firing target clear, the object stays.
    units.back()->setPosition(400, 0, 0);
    b.spotted.back()->worldPosition = vosk::zarn::Vec3(400, 0, 0);
    ai::informationOf(h)->setTime(clock.now + 1.0f);  // the side's knowledge catches up with it
    unarmed.calculateUrgency(&b, true, 0.5f);
    EXPECT_EQ(unarmed.getInclinationShare(&b), 0.0f);
    EXPECT_EQ(unarmed.getObject(0), h);
    const float before = b.added;
    unarmed.calculateUrgency(&b, false, 0.5f);
    EXPECT_EQ(b.added, before) << "a share of 0 added";
    EXPECT_EQ(capture.output(), "") << "its own side would be skipped without a word too";
}

}  // namespace fire_behaviour_test
