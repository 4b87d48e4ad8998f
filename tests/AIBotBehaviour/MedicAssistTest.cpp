// The medic's behaviour: which friendly unit a bot with a healing weapon treats, with which of its
// weapons, and how urgently. Real AI objects, records, armours and weapons over real firearms; the
// environment answers the water, the ground's normal and the friendly units the test lists.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotBehaviour/BBMedicAssist.h"
#include "AIBotBehaviourPattern/BBPMedicAssist.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/ResponseCurves.h"
#include "../AI/Armoury.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "../AI/FireStandIns.h"
#include "../AI/PlanListing.h"
#include "QVMaterialSystem/Module/Armor.h"

namespace medic_test {

namespace ai = vosk::qv::ai;
using korrin_test::Arm;
using korrin_test::Armoury;
using vosk::zarn::Pos3;

constexpr int kSide = 1;
constexpr unsigned kNone = 0xFFFFFFFFu;

class Ward final : public ai::IAIEnvironment {
public:
    float getHeight(float, float) const override { return 0.0f; }
    float getWaterLevel(float, float) const override { return water; }
    void getFriendlyUnits(std::vector<unsigned int>& handles, const Pos3&, ai::Bot*) const override {
        handles.insert(handles.end(), listed.begin(), listed.end());
    }
    float water = -100.0f;
    std::vector<unsigned int> listed;
};

class Medic final : public ai::BotMain {
public:
    Medic()
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, kSide, nullptr,
                  nullptr) {}
    bool hasPlan() override { return getPlan() != nullptr && planValid; }
    void resetAllControls(bool, bool, bool) override { ++resets; }
    bool planValid = true;
    int resets = 0;
};

struct MedicAssist : ::testing::Test {
    MedicAssist() {
        vosk::zarn::world::Armor::initMemory();
        ai::informationManager = &table;
        settings.setMaxNBots(2);
        settings.setNBehaviours(11);
        medic = std::make_unique<ai::BBMedicAssist>(10, 0, new ai::BBPMedicAssist(10), nullptr, nullptr);
    }
    ~MedicAssist() override {
        if (ai::BotScript* plan = bot.getPlan()) plan->destroyByOwner(&generator());
        bot.setPlan(nullptr);
        for (ai::AIObject* o : objects) o->release();
        for (korrin_test::ArmouredUnit* u : units) u->release();
        ai::informationManager = nullptr;
        vosk::zarn::world::Armor::closeMemory();
    }
    // A unit of side 1 of the type at the place, at that share of 100 hit points, temperature 1,
    // with the weapons; its up axis tilted by `tilt` radians about x.
    unsigned unit(const Pos3& at, int type, float health, const std::vector<ai::Weapon*>& weapons = {},
                  float tilt = 0.0f) {
        auto t = std::make_shared<ai::AITemplate>("Unit");
        t->types = int(1u << type);
        t->basicTemp = 1.0f;
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        t->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        t->addPlugIn(std::make_shared<ai::AITemplateArmament>());
        if (walking) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->maxSpeed = 3.0f;
            t->addPlugIn(mobile);
            auto control = std::make_shared<ai::AITemplateControlInfo>();
            control->driveThrottleControl = vosk::zarn::io::PIThrottle;
            control->lookHorizontalControl = vosk::zarn::io::PIMouseLookX;
            t->addPlugIn(control);
        }
        auto* u = new korrin_test::ArmouredUnit();
        vosk::zarn::Mat4 m = vosk::zarn::Mat4::getIdentity();
        m(1, 1) = std::cos(tilt), m(1, 2) = std::sin(tilt), m(2, 1) = -std::sin(tilt), m(2, 2) = std::cos(tilt);
        m(3, 0) = at.x, m(3, 1) = at.y, m(3, 2) = at.z;
        u->setAbsoluteTransformation(m);
        u->armour = new vosk::zarn::world::Armor(damageLevels);
        u->armour->setMaxHitPoints(100.0f);
        u->armour->setHitPoints(100.0f * health);
        units.push_back(u);
        auto* made = static_cast<ai::AIObject*>(t->createObject(kSide, u));
        u->mAIObjectComp = made;
        objects.push_back(made);
        auto* arms = dynamic_cast<ai::AIObjectArmament*>(made->getPlugIn(ai::AOKArmament));
        for (size_t i = 0; i < weapons.size(); ++i) arms->setWeapon(int(i), weapons[i]);
        templates.push_back(t);
        return made->getInformation(kSide);
    }
    ai::Weapon* kit(int rounds, int strength = 5, float maxRange = 1000.0f, int activate = -1,
                    int fire = vosk::zarn::io::PIFire) {
        Arm arm;
        arm.healing = true;
        arm.rounds = rounds;
        arm.strength = strength;
        arm.maxRange = maxRange;
        arm.activate = activate;
        arm.fireInput = fire;
        return armoury.weapon(arm);
    }
    // The medic's equipment: a soldier at the origin with the weapons.
    void equip(float health, const std::vector<ai::Weapon*>& weapons, int type = ai::ITSoldier) {
        bot.setCurrentEquipment(unit(Pos3(0, 0, 0), type, health, weapons));
    }
    float rate(float weight = 1.0f) { return medic->calculateUrgency(&bot, true, weight); }
    ai::BBPMedicAssist& generator() { return *static_cast<ai::BBPMedicAssist*>(medic->getPlanGenerator()); }

    // Units made from now on walk and have the controls a plan drives and looks with.
    bool walking = false;
    korrin_test::AssertCapture capture;
    Armoury armoury;  // first: the class manager the armours' pool comes from
    vosk::zarn::world::DamageEffectsMap damageLevels;
    ai::InformationManager table;
    ai::AISettings settings;
    Ward ward;
    std::vector<ai::AIObject*> objects;
    std::vector<korrin_test::ArmouredUnit*> units;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    Medic bot;
    // Made once the settings hold the number of bots.
    std::unique_ptr<ai::BBMedicAssist> medic;
};

TEST_F(MedicAssist, ThePatientTheWeaponAndTheUrgency) {
    ai::Weapon* empty = kit(1);
    ai::Weapon* medkit = kit(2);
    equip(1.0f, {empty, medkit});
    EXPECT_TRUE(medic->isAplicable(table.getInformation(bot.getCurrentEquipment())));
    // Health 0.95, 0 and 1 are no patients; 0.94 is, 10 away: v = 1 / (S(0.94) x 10). The weapon
    // with one round is passed over, the second one is the kit.
    const unsigned hurt = unit(Pos3(10, 0, 0), ai::ITSoldier, 0.94f);
    ward.listed = {unit(Pos3(5, 0, 0), ai::ITSoldier, 0.95f), unit(Pos3(5, 0, 0), ai::ITSoldier, 0.0f),
                   unit(Pos3(5, 0, 0), ai::ITSoldier, 1.0f), hurt, kNone};
    const float v = 1.0f / (ai::SCurve::calculate(0.94f) * 10.0f);
    EXPECT_FLOAT_EQ(rate(2.0f), ai::DecleiningSlopeCurve::calculate(v) * 4.0f * 2.0f);
    EXPECT_EQ(medic->getObject(0), hurt);
    EXPECT_EQ(generator().getPatient(&bot), hurt);
    EXPECT_EQ(generator().getWeapon(&bot), 1);
    EXPECT_TRUE(generator().isInitiated(&bot));
    // Tilted 46 degrees from the ground's normal it is no patient, at 45 it is.
    const unsigned lying = unit(Pos3(10, 0, 0), ai::ITSoldier, 0.5f, {}, 46.0f * 0.017453292f);
    const unsigned leaning = unit(Pos3(10, 0, 0), ai::ITSoldier, 0.5f, {}, 44.9f * 0.017453292f);
    ward.listed = {lying};
    EXPECT_EQ(rate(), 0.0f);
    ward.listed = {lying, leaning};
    EXPECT_GT(rate(), 0.0f);
    EXPECT_EQ(medic->getObject(0), leaning);
    // Nobody to treat: 0, no patient, the generator prepared with none.
    ward.listed = {};
    EXPECT_EQ(rate(), 0.0f);
    EXPECT_EQ(medic->getObject(0), kNone);
    EXPECT_EQ(generator().getPatient(&bot), kNone);
    EXPECT_EQ(generator().getWeapon(&bot), -1);
    EXPECT_TRUE(medic->hasChangedTarget(&bot));
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(MedicAssist, AHurtMedicTreatsHimselfAndEqualPatientsGoToTheEarlier) {
    equip(0.5f, {kit(3)});
    const unsigned self = bot.getCurrentEquipment();
    ward.listed = {unit(Pos3(10, 0, 0), ai::ITSoldier, 0.2f), self};
    EXPECT_FLOAT_EQ(rate(1.5f), 4.0f * 1.5f);
    EXPECT_EQ(medic->getObject(0), self);
    // Two of equal value (no radio calls): the earlier in the list.
    equip(1.0f, {kit(3)});
    const unsigned first = unit(Pos3(10, 0, 0), ai::ITSoldier, 0.5f), second = unit(Pos3(0, 0, 10), ai::ITGround, 0.5f);
    ward.listed = {first, second};
    rate();
    EXPECT_EQ(medic->getObject(0), first);
    // The short path keeps the patient of the bot's side while the generator is prepared.
    const float urgency = rate();
    EXPECT_EQ(medic->calculateUrgency(&bot, false, 1.0f), urgency);
    EXPECT_FALSE(medic->hasChangedTarget(&bot));
}

TEST_F(MedicAssist, WaterAndMissingParts) {
    equip(1.0f, {kit(3)});
    ward.listed = {unit(Pos3(10, 0, 0), ai::ITSoldier, 0.5f)};
    ward.water = 0.75f;
    EXPECT_GT(rate(), 0.0f) << "0.75 deep goes on";
    ward.water = 0.8f;
    bot.setFiringTarget(7);
    EXPECT_EQ(rate(), 0.0f);
    EXPECT_EQ(bot.getFiringTarget(), kNone);
    EXPECT_FALSE(generator().isInitiated(&bot));
    EXPECT_TRUE(medic->hasChangedTarget(&bot));
    // In a ship the depth does not count.
    equip(1.0f, {kit(3)}, ai::ITNaval);
    EXPECT_GT(rate(), 0.0f);
    // Without a healing weapon the behaviour does not apply; without equipment it is reported.
    EXPECT_FALSE(medic->isAplicable(table.getInformation(unit(Pos3(0, 0, 0), ai::ITSoldier, 1.0f))));
    bot.setCurrentEquipment(kNone);
    EXPECT_EQ(rate(), 0.0f);
    EXPECT_EQ(capture.expressions(), "equipment != __null|Bot 0 has no equipment.;");
}

using fire_plan_listing::listBody;
namespace io = vosk::zarn::io;

struct MedicPlans : MedicAssist {
    MedicPlans() { walking = true; }
    // The generator's plan for the patient, made the bot's.
    ai::BotScript* plan(unsigned patient, int weapon = 0) {
        generator().init(patient, weapon, &bot);
        ai::BotScript* made = generator().createPlan(&bot);
        bot.setPlan(made);
        return made;
    }
    // The treatment loop's choice between firing and only looking, asked of the bot.
    bool firesNow() {
        auto* sequence =
            dynamic_cast<ai::BAPCombinerSerial*>(dynamic_cast<ai::BAPIWFire*>(bot.getPlan())->getStatement());
        auto* loop = dynamic_cast<ai::BAPFlowCWhile*>(sequence->getStatements().back());
        return dynamic_cast<ai::BAPFlowCIf*>(loop->getLoopStatement())->getCondition()->evaluate(&bot);
    }
    std::string variables() {
        std::string kinds;
        for (ai::BotScriptVariable* v : bot.getScriptContext()->getVariables()) {
            if (dynamic_cast<ai::BAPVariable<ai::Weapon*>*>(v)) kinds += "W";
            if (auto* i = dynamic_cast<ai::BAPVariable<int>*>(v)) kinds += "i" + std::to_string(i->value);
        }
        return kinds;
    }
};

TEST_F(MedicPlans, AnotherUnitIsApproachedToReachThenWatchedAndTreatedWhileHurtAndNear) {
    // Range 5 and a patient of radius 0.5: reach 5 x 0.9 + 0.5 = 5, found anew after 2.5.
    equip(1.0f, {kit(2, 5, 5.0f)});
    const unsigned patient = unit(Pos3(10, 0, 0), ai::ITSoldier, 0.5f);
    units.back()->mRadius = 0.5f;
    units.back()->occupied = false;
    ai::BotScript* made = plan(patient);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(listBody(made),
              "Serial\n"
              "  Reset(101)\n"
              "  MoveToObject(5,3) Or(Not(Exists),Within(5)) Moved(2.5) 100008\n"
              "  Reset(111)\n"
              "  While And(Exists,Health,Within(5))\n"
              "    If Not(MagEmpty(2))\n"
              "      Parallel\n"
              "        LookAt(0.0872665) False 100010\n"
              "        Trigger(8) True False 100\n"
              "      LookAt(0.0872665) False 100010\n");
    auto* root = dynamic_cast<ai::BAPIWFire*>(made);
    EXPECT_EQ(root->getTarget(), patient);
    EXPECT_TRUE(root->targetUnoccupiedAtCreation());
    EXPECT_FALSE(root->isMovingAway());
    EXPECT_EQ(root->getPrimaryChoosenWeaponId(), 0);
    EXPECT_EQ(root->getSecondaryChoosenWeaponId(), -1);
    EXPECT_EQ(made->getCreatorId(), 10);
    EXPECT_EQ(variables(), "Wi2");
    EXPECT_EQ(bot.resets, 1);
    // A magazine of 2 only watches the patient.
    EXPECT_FALSE(firesNow());
    // The same patient: the plan in hand; a new one: a new plan (the old one goes, which the leak
    // check would tell); an invalidated plan is rebuilt too.
    EXPECT_EQ(plan(patient), made);
    const unsigned other = unit(Pos3(0, 0, 20), ai::ITSoldier, 0.5f);
    ai::BotScript* next = plan(other);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, made);
    EXPECT_FALSE(dynamic_cast<ai::BAPIWFire*>(next)->targetUnoccupiedAtCreation()) << "an occupied unit";
    bot.planValid = false;
    EXPECT_NE(plan(other), nullptr);
    bot.planValid = true;
    // No patient: no plan, and the one in hand is gone.
    EXPECT_EQ(plan(kNone), nullptr);
    EXPECT_EQ(bot.getPlan(), nullptr);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(MedicPlans, AHurtMedicSelectsHisKitAndFiresItWhileHisHealthIsNotRestored) {
    // The kit is taken with its own input; the magazine holds 3, so the trigger is pulled.
    equip(0.5f, {kit(3, 5, 5.0f, io::PIMenuSelect1)});
    const unsigned self = bot.getCurrentEquipment();
    ai::BotScript* made = plan(self);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(listBody(made),
              "Serial\n"
              "  Parallel\n"
              "    Reset(101)\n"
              "    Trigger(14) True False 4000\n"
              "  While Health\n"
              "    If Not(MagEmpty(2))\n"
              "      Trigger(8) True False 100\n"
              "      none\n");
    EXPECT_FALSE(dynamic_cast<ai::BAPIWFire*>(made)->targetUnoccupiedAtCreation());
    EXPECT_EQ(variables(), "Wi2");
    EXPECT_TRUE(firesNow());
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(MedicPlans, WhatGivesNoPlan) {
    // Not prepared: no plan, the one in hand dropped.
    equip(1.0f, {kit(3)});
    const unsigned patient = unit(Pos3(10, 0, 0), ai::ITSoldier, 0.5f);
    ASSERT_NE(plan(patient), nullptr);
    generator().unInit(&bot);
    EXPECT_EQ(generator().createPlan(&bot), nullptr);
    EXPECT_EQ(bot.getPlan(), nullptr);
    // A kit whose fire input no player input is: reported once, naming the weapon, no plan.
    equip(1.0f, {kit(3, 5, 1000.0f, -1, 60)});
    EXPECT_EQ(plan(patient), nullptr);
    EXPECT_EQ(plan(patient), nullptr);
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Weapon '' has fire input 60 and activation input -1, not player "
              "inputs: it does not heal");
    // No healing weapon: the equipment is refreshed and there is no plan.
    Arm rifle;
    equip(1.0f, {armoury.weapon(rifle)});
    EXPECT_EQ(plan(patient), nullptr);
    // Equipment that does not walk: no plan.
    walking = false;
    equip(1.0f, {kit(3)});
    EXPECT_EQ(plan(patient), nullptr);
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace medic_test
