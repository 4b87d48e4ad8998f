// What the AI reads of a weapon beyond its rounds, on real firearms: the template completed by the
// first weapon, the time of each shot, heat, reload, fake fire, the aiming deviation of a bot's
// skill, and the shots a player fired with the weapon's kind.
#include <gtest/gtest.h>

#include <cmath>

#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "../AI/Armoury.h"
#include "support/TestPlayerRecord.h"
#include "../AI/BotWorld.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObject/Rotation.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsBundle.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/Projectile.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"

namespace ai_weapon_test {

namespace ai = vosk::qv::ai;
using korrin_test::Arm;
using vosk::zarn::Vec3;
using vosk::zarn::world::FireArms;
using vosk::zarn::world::FireArmsBundle;
using vosk::zarn::world::FireArmsBundleTemplate;
using vosk::zarn::world::FireArmsTemplate;

class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 42.0f;
};

FireArms& firearmOf(ai::Weapon* weapon) { return *dynamic_cast<FireArms*>(weapon->getObject()); }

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
    ai::Weapon* weapon = armoury.weapon(rifle);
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
    ai::Weapon* other = armoury.weapon(scripted);
    other->getTemplate()->exitVelocity = 123.0f;
    other->init();
    EXPECT_EQ(other->getTemplate()->exitVelocity, 123.0f);
}

// Heat (never for a thrown weapon), reload and fake fire come from the firearm.
TEST_F(Weapons, HeatReloadAndFakeFireAreTheFirearms) {
    Arm hot;
    hot.heatPerShot = 0.1f;
    hot.autoReload = true;
    ai::Weapon* gun = armoury.weapon(hot);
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
    ai::Weapon* gun = armoury.weapon(Arm{});
    ai::WeaponTemplate& t = *gun->getTemplate();  // deviation 5, correction over 10 s
    const struct {
        float skill, since, extra, deviation;
    } cases[] = {
        {0.0f, 42.0f, 0.0f, 5.0f * (0.25f + 0.1f * 10.0f)},  // just started: the full correction term
        {0.0f, 42.0f, 2.0f, 5.0f * 1.25f + 2.0f},            // and the whole extra at skill 0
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
    t.setDeviationCorrectionTime(0.0f);
    gun->setBotSkill(0.0f, 42.0f, 0.0f);
    EXPECT_FLOAT_EQ(firearmOf(gun).getDeviation(), 1.25f);
}

// A player's shots by the weapon's object template; none for a kind never fired or no player.
TEST_F(Weapons, APlayersShotsCountByTheWeaponsTemplate) {
    ai::Weapon* gun = armoury.weapon(Arm{});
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

// The first weapon of a template takes its projectile's gravity modifier and material, and the drag
// of a projectile made to measure it (0 for one without a shape), over whatever a script gave;
// a firearm without a projectile gives no gravity, no drag and no material.
TEST_F(Weapons, TheFirstWeaponTakesGravityDragAndMaterialFromItsProjectile) {
    korrin_test::ProjectileTemplates projectiles;
    auto* bullet = projectiles.make("bullet");
    ASSERT_NE(bullet, nullptr);
    bullet->setGravityModifier(0.5f);
    bullet->setMaterial(7);
    bullet->setDrag(2.0f);

    Arm rifle;
    rifle.projectile = "bullet";
    ai::Weapon* gun = armoury.weapon(rifle);
    ai::WeaponTemplate& t = *gun->getTemplate();
    t.drag = 9.0f;
    t.gravityModifier = 3.0f;
    gun->init();
    EXPECT_EQ(t.gravityModifier, 0.5f);
    EXPECT_EQ(t.projectileMaterial, 7);
    EXPECT_EQ(t.drag, 0.0f);
    EXPECT_EQ(gun->getGravityModifier(), 0.5f);

    ai::Weapon* plain = armoury.weapon(Arm{});
    plain->getTemplate()->gravityModifier = 3.0f;
    plain->init();
    EXPECT_EQ(plain->getTemplate()->gravityModifier, 0.0f);
    EXPECT_EQ(plain->getTemplate()->projectileMaterial, -1);
}

// Projectiles leave a firearm where its template puts them; a bundle (no longer built) has no such
// point and says so.
TEST_F(Weapons, ProjectilesLeaveAtTheFirearmTemplatesProjectilePosition) {
    ai::Weapon* gun = armoury.weapon(Arm{});
    const_cast<FireArmsTemplate*>(firearmOf(gun).getFireArmsTemplate())->setProjectilePosition(Vec3(0.1f, 0.2f, 0.9f));
    EXPECT_EQ(gun->getProjectileOrigin(), Vec3(0.1f, 0.2f, 0.9f));
    korrin_test::AssertCapture capture;
    FireArmsBundleTemplate twinTemplate;
    auto* twin = new FireArmsBundle(&twinTemplate);
    ai::WeaponTemplate t(ai::CSTNumberOfTypes);
    ai::Weapon* bundled = static_cast<ai::Weapon*>(t.createWeapon(true, twin));
    EXPECT_EQ(bundled->getProjectileOrigin(), Vec3(0, 0, 0));
    EXPECT_EQ(capture.expressions(), "false|We don't use bundles any more.;");
    bundled->release();
    twin->release();
}

// A soldier's body whose player is the test's.
class Body final : public vosk::zarn::world::PlayerControlObject {
public:
    explicit Body(const vosk::zarn::world::PlayerControlObjectTemplate* t) : PlayerControlObject(t) {}
    vosk::zarn::world::IPlayer* getOccupingPlayer() const override { return occupant; }
    vosk::zarn::world::IPlayer* occupant = nullptr;
};

vosk::zarn::Mat4 turned(float yaw, const Vec3& at) {
    vosk::zarn::Mat4 m = vosk::zarn::Mat4::getIdentity();
    vosk::zarn::world::setRotationFromYawPitchRoll(m, yaw, 0.0f, 0.0f);
    m(3, 0) = at.x, m(3, 1) = at.y, m(3, 2) = at.z;
    return m;
}

// A weapon fires from and along its firearm's firing frame. The rifle follows the soldier's body,
// while the aim turns his view onto the target: a rifle that fires along the view gives the view's
// frame and place, live and in a known copy, which follows the view at its next update; one that
// fires along its own frame, or has no view to fire along, gives the rifle's.
TEST_F(Weapons, AWeaponsFrameAndPositionAreItsFirearmsFiringFrame) {
    using vosk::zarn::Mat4;
    vosk::zarn::world::PlayerControlObjectTemplate soldierTemplate;
    vosk::zarn::world::CameraTemplate eyeTemplate;
    const struct {
        const char* name;
        bool alongView, withView, fromView;
    } cases[] = {
        {"alongTheView", true, true, true},
        {"alongItsOwnFrame", false, true, false},
        {"noViewToFireAlong", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arm rifle;
        rifle.alongView = c.alongView;
        ai::Weapon* gun = armoury.weapon(rifle);
        FireArms& held = firearmOf(gun);
        auto* body = new Body(&soldierTemplate);
        body->setAbsoluteTransformation(turned(20.0f, Vec3(10.0f, 0.0f, 20.0f)));
        held.addRef();
        body->addChild(&held);
        held.setRelativeTransformation(turned(0.0f, Vec3(0.3f, 1.2f, 0.5f)));
        auto* eye = static_cast<vosk::zarn::world::Camera*>(eyeTemplate.createObject());
        body->addChild(eye);
        eye->setRelativeTransformation(turned(30.0f, Vec3(0.0f, 1.6f, 0.0f)));
        korrin_test::BotPlayer player(1);
        if (c.withView) player.setCamera(eye);
        body->occupant = &player;

        const auto expectFiringFrame = [&](const ai::Weapon& weapon) {
            const Mat4 frame = c.fromView ? eye->getAbsoluteTransformation() : held.getAbsoluteTransformation();
            EXPECT_EQ(weapon.getAbsoluteTransformation(), frame);
            EXPECT_EQ(weapon.getPosition(), vosk::zarn::Pos3(frame(3, 0), frame(3, 1), frame(3, 2)));
        };
        // The view looks 30 degrees away from the rifle, from 0.4 m above it.
        const Mat4& view = eye->getAbsoluteTransformation();
        const Mat4& own = held.getAbsoluteTransformation();
        ASSERT_NEAR(view(2, 0) * own(2, 0) + view(2, 1) * own(2, 1) + view(2, 2) * own(2, 2), std::cos(0.5236f), 1e-4f);
        ASSERT_NEAR(view(3, 1) - own(3, 1), 0.4f, 1e-5f);
        expectFiringFrame(*gun);
        ai::Weapon* known = ai::Weapon::makeKnown(*gun);
        ASSERT_NE(known, nullptr);
        expectFiringFrame(*known);
        eye->setRelativeTransformation(turned(-40.0f, Vec3(0.0f, 1.6f, 0.1f)));
        known->update();
        expectFiringFrame(*known);
        expectFiringFrame(*gun);

        known->release();
        body->occupant = nullptr;
        body->removeChild(eye);
        eye->release();
        body->removeChild(&held);
        held.release();
        body->release();
    }
}

// A bundle answers for its firearms: its first firearm's heat and auto-reload flags (taken at init),
// that firearm's heat and fake fire, its own reload time; it is always ready, and every firearm
// times its shots. Without a firearm it reports once at init and reads as cold.
TEST_F(Weapons, ABundleAnswersWithItsFirstFirearm) {
    korrin_test::AssertCapture capture;
    FireArmsBundleTemplate twinTemplate;
    twinTemplate.setReloadTime(2.5f);
    auto* twin = new FireArmsBundle(&twinTemplate);
    FireArmsTemplate hot, cold;
    hot.setHeatAddWhenFire(0.1f);
    hot.setAutoReload(true);
    auto* first = new FireArms(&hot);
    auto* second = new FireArms(&cold);
    twin->addChild(first);
    twin->addChild(second);
    ai::WeaponTemplate t(ai::CSTNumberOfTypes);
    auto* weapon = static_cast<ai::Weapon*>(t.createWeapon(true, twin));
    EXPECT_EQ(weapon->getId(), 1);
    EXPECT_FALSE(weapon->hasHeat()) << "nothing is known before init";
    weapon->init();
    EXPECT_TRUE(weapon->hasHeat());
    EXPECT_TRUE(weapon->hasAutoReload());
    EXPECT_EQ(weapon->getHeat(), first->getHeat());
    EXPECT_TRUE(weapon->isReadyToFire());
    EXPECT_EQ(weapon->getReloadTime(), 2.5f);
    EXPECT_EQ(first->getFireCallbacks().size(), 1u);
    EXPECT_EQ(second->getFireCallbacks().size(), 1u);
    second->getFireCallbacks()[0]->fire();
    EXPECT_EQ(weapon->getTimeOfFiring(), 42.0f);
    EXPECT_TRUE(weapon->setFakeFire(true));
    EXPECT_TRUE(second->getFakeFire());
    EXPECT_TRUE(weapon->getFakeFire());
    EXPECT_TRUE(t.initialised);
    EXPECT_EQ(capture.expressions(), "");
    weapon->refillAmmo(1.0f);
    EXPECT_EQ(capture.expressions(), "false|FireArmsBundles are supposed to be depricated.;");
    weapon->release();
    for (FireArms* gun : {first, second}) {
        twin->removeChild(gun);
        gun->release();
    }
    twin->release();

    FireArmsBundleTemplate emptyTemplate;
    auto* empty = new FireArmsBundle(&emptyTemplate);
    ai::WeaponTemplate u(ai::CSTNumberOfTypes);
    auto* none = static_cast<ai::Weapon*>(u.createWeapon(true, empty));
    none->init();
    EXPECT_FALSE(u.initialised);
    EXPECT_FALSE(none->hasHeat());
    EXPECT_EQ(none->getHeat(), 0.0f);
    EXPECT_FALSE(none->getFakeFire());
    EXPECT_EQ(capture.get().back().message, "FireArmBundle lacks firearms.");
    none->release();
    empty->release();
}

// The player-control object id of what a player controls: the object's own when it is one, else
// that of the nearest one above it; 0 with none.
TEST(AIPlayerControl, TheIdIsThatOfTheNearestPlayerControlObjectAboveTheControlledOne) {
    korrin_test::Armoury armoury;
    vosk::zarn::world::PlayerControlObjectTemplate jeepTemplate;
    jeepTemplate.setPcoId(3);
    auto* jeep = new vosk::zarn::world::PlayerControlObject(&jeepTemplate);
    ai::Weapon* gun = armoury.weapon(Arm{});
    FireArms& mounted = firearmOf(gun);
    mounted.addRef();
    jeep->addChild(&mounted);
    korrin_test::BotPlayer player(5);
    ai::AIPlayer seat(&player);
    EXPECT_EQ(seat.getPlayerControlObjectId(), 0) << "nothing controlled";
    player.control(&mounted);
    EXPECT_EQ(seat.getPlayerControlObjectId(), 3);
    player.control(jeep);
    EXPECT_EQ(seat.getPlayerControlObjectId(), 3);
    player.control(armoury.weapon(Arm{})->getObject());
    EXPECT_EQ(seat.getPlayerControlObjectId(), 0) << "no player-control object above";
    player.control(nullptr);
    jeep->removeChild(&mounted);
    jeep->release();
}

}  // namespace ai_weapon_test

namespace ai_weapon_kinds_test {

namespace ai = vosk::qv::ai;
using korrin_test::Arm;
using vosk::zarn::world::FireArms;
using vosk::zarn::world::FireArmsBundle;
using vosk::zarn::world::FireArmsBundleTemplate;
using vosk::zarn::world::FireArmsTemplate;

FireArmsTemplate& templateOf(ai::Weapon* weapon) {
    return *const_cast<FireArmsTemplate*>(dynamic_cast<FireArms*>(weapon->getObject())->getFireArmsTemplate());
}

// The kind of weapon a template makes follows the class of the object's template: fire-arms and
// bundles, real or known; nothing for any other object. Each answers as the weapon interface and
// as an object component, and equals only a weapon of its kind over the same object.
TEST(WeaponKinds, TheObjectsTemplateClassChoosesTheKind) {
    korrin_test::Armoury armoury;
    ai::Weapon* rifle = armoury.weapon(Arm{});
    auto* firearm = dynamic_cast<FireArms*>(rifle->getObject());
    FireArmsBundleTemplate twinTemplate;
    auto* twin = new FireArmsBundle(&twinTemplate);
    vosk::zarn::world::PlayerControlObjectTemplate bodyTemplate;
    auto* body = new vosk::zarn::world::PlayerControlObject(&bodyTemplate);
    ai::WeaponTemplate t(ai::CSTNumberOfTypes);
    EXPECT_EQ(t.createWeapon(true, body), nullptr);
    EXPECT_EQ(t.createWeapon(false, body), nullptr);
    EXPECT_EQ(t.createWeapon(true, nullptr), nullptr);

    const struct {
        const char* name;
        vosk::zarn::world::IObject* object;
        bool real;
        int id;
    } cases[] = {
        {"fireArmReal", firearm, true, 0},
        {"fireArmKnown", firearm, false, 0},
        {"bundleReal", twin, true, 1},
        {"bundleKnown", twin, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* made = static_cast<ai::Weapon*>(t.createWeapon(c.real, c.object));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getId(), c.id);
        EXPECT_EQ(made->getTemplate(), &t);
        const bool known = dynamic_cast<ai::WeaponFireArmKnown*>(made) != nullptr ||
                           dynamic_cast<ai::WeaponBundleKnown*>(made) != nullptr;
        EXPECT_EQ(known, !c.real);
        for (uint32_t iid : {vosk::zarn::IID_IBase, vosk::zarn::world::IID_IObjectComponent, ai::IID_IWeapon})
            EXPECT_EQ(made->queryInterface(iid), static_cast<vosk::zarn::IBase*>(made)) << iid;
        EXPECT_EQ(made->queryInterface(ai::CID_Weapon), nullptr);
        EXPECT_EQ(*made == *rifle, c.id == 0) << "the same fire-arm";
        EXPECT_EQ(*made == *firearm, c.id == 0);
        EXPECT_EQ(*made == *twin, c.id == 1);
        EXPECT_EQ(made->getTimeOfFiring(), -1.0f);
        made->release();
    }
    body->release();
    twin->release();
}

// What the magazines tell, by kind: a fire-arm out of rounds still counts its magazines, a bundle
// out of rounds none; unlimited rounds count none, and a known copy then shows no magazine; a
// known bundle shows no more magazines than its template has.
TEST(WeaponKinds, MagazineCountsByKindAndRounds) {
    korrin_test::Armoury armoury;
    Arm three;
    three.magazines = 3;
    three.rounds = 0;
    ai::Weapon* empty = armoury.weapon(three);
    EXPECT_EQ(empty->getAmmo(), 0);
    EXPECT_EQ(empty->getNMags(), 3);
    Arm endless;
    endless.rounds = -1;
    ai::Weapon* unlimited = armoury.weapon(endless);
    EXPECT_EQ(unlimited->getAmmo(), -1);
    EXPECT_EQ(unlimited->getNMags(), -1);
    ai::Weapon* seen = ai::Weapon::makeKnown(*unlimited);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->getAmmo(), -1);
    EXPECT_TRUE(seen->getMags().empty());
    EXPECT_EQ(seen->getNMags(), 0);
    seen->release();

    FireArmsBundleTemplate twinTemplate;
    twinTemplate.setNumOfMag(1);
    auto* twin = new FireArmsBundle(&twinTemplate);
    FireArmsTemplate gunTemplate;
    gunTemplate.setNumOfMag(1);
    auto* gun = new FireArms(&gunTemplate);
    gun->mags() = {0};
    twin->addChild(gun);
    ai::WeaponTemplate t(ai::CSTNumberOfTypes);
    auto* bundled = static_cast<ai::Weapon*>(t.createWeapon(true, twin));
    EXPECT_EQ(bundled->getAmmo(), 0);
    EXPECT_EQ(bundled->getNMags(), -1) << "a bundle without rounds tells no magazines";
    gun->mags() = {4};
    EXPECT_EQ(bundled->getNMags(), 1);
    // A known copy of the bundle keeps at most the bundle template's count of magazines.
    gunTemplate.setNumOfMag(2);
    gun->mags() = {4, 7};
    twin->setAbsolutePosition(vosk::zarn::Pos3(1, 2, 3));
    ai::Weapon* seenBundle = ai::Weapon::makeKnown(*bundled);
    ASSERT_NE(seenBundle, nullptr);
    EXPECT_EQ(seenBundle->getMags(), std::vector<int>{4});
    EXPECT_EQ(seenBundle->getAmmo(), 11);
    EXPECT_EQ(seenBundle->getAbsoluteTransformation(), vosk::zarn::Mat4::getIdentity()) << "until its first update";
    seenBundle->update();
    EXPECT_EQ(seenBundle->getPosition(), vosk::zarn::Pos3(1, 2, 3));
    seenBundle->release();
    bundled->release();
    twin->removeChild(gun);
    gun->release();
    twin->release();
}

// The first weapon's init completes the template; a second weapon over another fire-arm, with other
// rounds and muzzle speed, leaves it as the first made it.
TEST(WeaponKinds, ASecondWeaponsInitLeavesTheTemplateAsTheFirstMadeIt) {
    korrin_test::Armoury armoury;
    Arm first;
    first.rounds = 5;
    first.magazines = 3;
    ai::Weapon* a = armoury.weapon(first);
    templateOf(a).setVelocity(300.0f);
    auto t = a->getTemplate()->shared_from_this();
    Arm second;
    second.rounds = 8;
    ai::Weapon* other = armoury.weapon(second);
    templateOf(other).setVelocity(900.0f);
    auto* b = static_cast<ai::Weapon*>(t->createWeapon(true, other->getObject()));
    a->init();
    b->init();
    EXPECT_EQ(t->ammunition, 15);
    EXPECT_EQ(t->fullAmmunition, 45);
    EXPECT_EQ(t->exitVelocity, 300.0f);
    EXPECT_FALSE(t->init(1.0f, 1.0f, 1.0f, 1, 1, 1));
    EXPECT_EQ(t->ammunition, 15);
    b->release();
}

// A refill goal past the largest round count is taken as that count; the magazines cap it.
TEST(WeaponKinds, AHugeRefillGoalFillsTheMagazinesOnly) {
    korrin_test::Armoury armoury;
    Arm rifle;
    rifle.rounds = 0;
    rifle.magazines = 1;
    auto* weapon = static_cast<ai::WeaponFireArm*>(armoury.weapon(rifle));
    templateOf(weapon).setMagSize(30);
    weapon->getTemplate()->fullAmmunition = 2147483647;
    weapon->refillAmmo(4.0f);
    EXPECT_EQ(weapon->getMags(), std::vector<int>{30});
    EXPECT_GE(weapon->getReloadRemainder(), 0.0f);
}

// A weapon that goes takes its callback out of the fire-arm, so the fire-arm's next shot reaches
// nothing freed; a fire-arm that goes first leaves its weapon, and the copies other sides hold of
// it, looking at nothing.
TEST(WeaponKinds, NoFireCallbackOutlivesItsWeaponOrItsFireArm) {
    korrin_test::Armoury armoury;
    ai::Weapon* held = armoury.weapon(Arm{});
    auto* firearm = dynamic_cast<FireArms*>(held->getObject());
    ai::WeaponTemplate t(ai::CSTNumberOfTypes);
    auto* passing = static_cast<ai::Weapon*>(t.createWeapon(true, firearm));
    passing->init();
    held->init();
    ASSERT_EQ(firearm->getFireCallbacks().size(), 2u);
    passing->release();
    ASSERT_EQ(firearm->getFireCallbacks().size(), 1u);
    for (auto* callback : firearm->getFireCallbacks()) callback->fire();
    EXPECT_NE(held->getTimeOfFiring(), -1.0f);

    // The fire-arm carries the weapon as its component and goes while the AI still holds it.
    FireArmsTemplate gunTemplate;
    auto* gun = new FireArms(&gunTemplate);
    auto* weapon = static_cast<ai::WeaponFireArm*>(t.createWeapon(true, gun));
    gun->setComponent(ai::IID_IWeapon, weapon);
    weapon->init();
    EXPECT_EQ(gun->getFireCallbacks().size(), 1u);
    gun->mags() = {9};
    ai::Weapon* seen = ai::Weapon::makeKnown(*weapon);
    ASSERT_NE(seen, nullptr);
    gun->release();
    EXPECT_EQ(weapon->getFireArms(), nullptr);
    EXPECT_EQ(weapon->getObject(), nullptr);
    EXPECT_EQ(weapon->getAmmo(), 0);
    // Another side's copy keeps what it saw last and looks at nothing gone.
    EXPECT_TRUE(seen->update());
    EXPECT_EQ(seen->getAmmo(), 9);
    EXPECT_EQ(seen->getObject(), nullptr);
    seen->release();
    weapon->release();
}

}  // namespace ai_weapon_kinds_test
