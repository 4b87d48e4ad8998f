// What the AI reads of a weapon beyond its rounds, on real firearms: the template completed by the
// first weapon, the time of each shot, heat, reload, fake fire, the aiming deviation of a bot's
// skill, and the shots a player fired with the weapon's kind.
#include <gtest/gtest.h>

#include "AI/IAITimer.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/AIPlayer.h"
#include "AIKnowledge/AITemplates.h"
#include "Armoury.h"
#include "TestPlayerRecord.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"

namespace ai_weapon_test {

namespace ai = vosk::qv::ai;
using korrin_test::Arm;
using vosk::zarn::world::FireArms;

class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 42.0f;
};

FireArms& firearmOf(ai::AIWeapon* weapon) { return *dynamic_cast<FireArms*>(weapon->getObject()); }

struct Weapons : ::testing::Test {
    korrin_test::Armoury armoury;
    Clock clock;
};

// The first weapon of a template completes it once (rounds per magazine, in all, the firearm's
// muzzle speed unless the script gave one), and every shot of the firearm times the weapon.
TEST_F(Weapons, TheFirstWeaponCompletesItsTemplateAndEachShotTimesIt) {
    Arm rifle;
    rifle.rounds = 30;
    rifle.magazines = 3;
    ai::AIWeapon* weapon = armoury.weapon(rifle);
    ai::WeaponTemplate& t = *weapon->getTemplate();
    const_cast<vosk::zarn::world::FireArmsTemplate*>(firearmOf(weapon).getFireArmsTemplate())->setVelocity(400.0f);
    weapon->init();
    weapon->init();
    EXPECT_TRUE(t.initialised);
    EXPECT_EQ(t.ammunition, 90);
    EXPECT_EQ(t.fullAmmunition, 270);
    EXPECT_EQ(t.exitVelocity, 400.0f);
    ASSERT_EQ(firearmOf(weapon).getFireCallbacks().size(), 1u) << "one callback however often it is initialised";
    EXPECT_EQ(weapon->getTimeOfFiring(), -1.0f);
    firearmOf(weapon).getFireCallbacks()[0]->fire();
    EXPECT_EQ(weapon->getTimeOfFiring(), 42.0f);
    // The template keeps what the first weapon gave it; a script's muzzle speed is kept.
    firearmOf(weapon).mags() = {5};
    weapon->init();
    EXPECT_EQ(t.ammunition, 90);
    Arm scripted;
    ai::AIWeapon* other = armoury.weapon(scripted);
    other->getTemplate()->exitVelocity = 123.0f;
    other->init();
    EXPECT_EQ(other->getTemplate()->exitVelocity, 123.0f);
}

// Heat (never for a thrown weapon), reload and fake fire come from the firearm.
TEST_F(Weapons, HeatReloadAndFakeFireAreTheFirearms) {
    Arm hot;
    hot.heatPerShot = 0.1f;
    hot.autoReload = true;
    ai::AIWeapon* gun = armoury.weapon(hot);
    EXPECT_TRUE(gun->hasHeat());
    EXPECT_TRUE(gun->hasAutoReload());
    Arm grenade = hot;
    grenade.thrown = true;
    EXPECT_FALSE(armoury.weapon(grenade)->hasHeat());
    EXPECT_FALSE(armoury.weapon(Arm{})->hasHeat());
    EXPECT_TRUE(gun->setFakeFire(true));
    EXPECT_TRUE(gun->getFakeFire());
    EXPECT_TRUE(firearmOf(gun).getFakeFire());
    EXPECT_FALSE(gun->setFakeFire(false));
    EXPECT_FALSE(firearmOf(gun).getFakeFire());
}

// The deviation a bot's skill gives: D x (0.25 x (1 - skill) + k x c) + extra x (1 - 0.75 x skill),
// with c = T x (1 - skill) - time aimed, not below 0.
TEST_F(Weapons, ABotsSkillAndTimeAimedSetTheFirearmsDeviation) {
    ai::AIWeapon* gun = armoury.weapon(Arm{});
    ai::WeaponTemplate& t = *gun->getTemplate();  // deviation 5, correction over 10 s
    const struct {
        float skill, since, extra, deviation;
    } cases[] = {
        {0.0f, 42.0f, 0.0f, 5.0f * (0.25f + 0.1f * 10.0f)},  // just started: the full correction term
        {0.0f, 37.0f, 0.0f, 5.0f * (0.25f + 0.1f * 5.0f)},   // halfway
        {0.0f, 0.0f, 2.0f, 5.0f * 0.25f + 2.0f},             // long aimed: the base and the extra
        {1.0f, 42.0f, 2.0f, 0.5f},                           // skill 1: a quarter of the extra
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviation);
        gun->setBotSkill(c.skill, c.since, c.extra);
        // The firearm's spread is its template's least (0 here), its firing share (0) and the AI's.
        EXPECT_FLOAT_EQ(firearmOf(gun).getDeviation(), c.deviation);
    }
    t.deviationCorrectionTime = 0.0f;
    t.deviationCorrectionTimeInverse = 0.0f;
    gun->setBotSkill(0.0f, 42.0f, 0.0f);
    EXPECT_FLOAT_EQ(firearmOf(gun).getDeviation(), 1.25f);
}

// A player's shots by the weapon's object template; none for a kind never fired or no player.
TEST_F(Weapons, APlayersShotsCountByTheWeaponsTemplate) {
    ai::AIWeapon* gun = armoury.weapon(Arm{});
    korrin_test::PlayerRecord record(4);
    ai::AIPlayer player(&record);
    EXPECT_EQ(player.getNumShotsFired(gun), 0);
    const uint32_t kind = gun->getObject()->getTemplate()->getId();
    record.addBulletsFired(kind);
    record.addBulletsFired(kind);
    record.addBulletsFired(kind + 1);
    EXPECT_EQ(player.getNumShotsFired(gun), 2);
    EXPECT_EQ(player.getNumShotsFired(nullptr), 0);
    EXPECT_EQ(ai::AIPlayer().getNumShotsFired(gun), 0);
}

}  // namespace ai_weapon_test
