// The medic's behaviour: which friendly unit a bot with a healing weapon treats, with which of its
// weapons, and how urgently. Real AI objects, records, armours and weapons over real firearms; the
// environment answers the water, the ground's normal and the friendly units the test lists.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AI/AISettings.h"
#include "AIBot/BotMain.h"
#include "AIBotBehaviour/BBMedicAssist.h"
#include "AIBotBehaviourPattern/BBPMedicAssist.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/AITemplates.h"
#include "AIKnowledge/IAIEnvironment.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/ResponseCurves.h"
#include "Armoury.h"
#include "Engine/Io/AssertCapture.h"
#include "FireStandIns.h"
#include "QVMaterialSystem/Armor.h"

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
    void getFriendlyUnits(std::vector<unsigned int>& handles, const Pos3&, ai::Bot*) override {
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
        for (ai::AIObject* o : objects) o->release();
        for (korrin_test::ArmouredUnit* u : units) u->release();
        ai::informationManager = nullptr;
        vosk::zarn::world::Armor::closeMemory();
    }
    // A unit of side 1 of the type at the place, at that share of 100 hit points, temperature 1,
    // with the weapons; its up axis tilted by `tilt` radians about x.
    unsigned unit(const Pos3& at, int type, float health, const std::vector<ai::AIWeapon*>& weapons = {},
                  float tilt = 0.0f) {
        auto t = std::make_shared<ai::AITemplate>("Unit");
        t->types = int(1u << type);
        t->basicTemp = 1.0f;
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        t->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        t->addPlugIn(std::make_shared<ai::AITemplateArmament>());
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
    ai::AIWeapon* kit(int rounds, int strength = 5) {
        Arm arm;
        arm.healing = true;
        arm.rounds = rounds;
        arm.strength = strength;
        return armoury.weapon(arm);
    }
    // The medic's equipment: a soldier at the origin with the weapons.
    void equip(float health, const std::vector<ai::AIWeapon*>& weapons, int type = ai::ITSoldier) {
        bot.setCurrentEquipment(unit(Pos3(0, 0, 0), type, health, weapons));
    }
    float rate(float weight = 1.0f) { return medic->calculateUrgency(&bot, true, weight); }
    ai::BBPMedicAssist& generator() { return *static_cast<ai::BBPMedicAssist*>(medic->getPlanGenerator()); }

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
    ai::AIWeapon* empty = kit(1);
    ai::AIWeapon* medkit = kit(2);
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

}  // namespace medic_test
