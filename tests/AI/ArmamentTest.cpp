// The armament of an AI object: its eight weapon slots filled from the weapons its carrier holds,
// each in the slot its template's selecting and firing inputs give. Real AI weapons over real
// firearms; the carrier is a stand-in player-control object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Armoury.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace armament_test {

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;

// A world object whose weapon list the test gives; with `controls` false it is no player-control
// object.
class Carrier final : public standin::Object, public korrin_test::PlayerControlStandIn {
public:
    explicit Carrier(bool controls = true) : standin::Object(nullptr, nullptr), mControls(controls) {}
    int32_t addRef() override { return standin::Object::addRef(); }
    int32_t release() override { return standin::Object::release(); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::world::IID_IPlayerControlObject && mControls)
            return static_cast<vosk::zarn::world::IPlayerControlObject*>(const_cast<Carrier*>(this));
        return standin::Object::queryInterface(iid);
    }

private:
    bool mControls;
};

struct Armed : ::testing::Test {
    // A weapon over a firearm that carries it as its AI component, with the template's inputs.
    vosk::zarn::world::IObject* weapon(int activate, int fire, const korrin_test::Arm& arm = {}) {
        ai::Weapon* made = armoury.weapon(arm);
        made->getTemplate()->weaponActivate = activate;
        made->getTemplate()->weaponFire = fire;
        made->getObject()->setComponent(ai::IID_IWeapon, made);
        return made->getObject();
    }
    ai::AIObjectArmament* armamentOf(Carrier& carrier) {
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplateArmament>());
        objects.emplace_back(static_cast<ai::AIObject*>(aiTemplate->createObject(1, &carrier)),
                             [](ai::AIObject* o) { o->release(); });
        return dynamic_cast<ai::AIObjectArmament*>(objects.back()->getPlugIn(ai::AOKArmament));
    }
    ai::Weapon* aiWeaponOf(vosk::zarn::world::IObject* object) {
        return static_cast<ai::Weapon*>(static_cast<ai::IWeapon*>(object->queryComponent(ai::IID_IWeapon, ai::IID_IWeapon)));
    }

    ai::AISettings settings;  // the counts of the strength tables
    korrin_test::Armoury armoury;
    std::shared_ptr<ai::AITemplate> aiTemplate = std::make_shared<ai::AITemplate>("Carrier");
    std::vector<std::unique_ptr<ai::AIObject, void (*)(ai::AIObject*)>> objects;
};

TEST(ArmamentSlots, TheSlotOfAWeaponFollowsItsSelectingAndFiringInputs) {
    const struct {
        int activate, fire, slot;
    } cases[] = {
        {io::PIMenuSelect1, io::PIFire, 0}, {io::PIMenuSelect2, io::PIAltFire, 1}, {io::PIMenuSelect3, io::PIFire, 2},
        {io::PIMenuSelect8, io::PIFire, 7}, {io::PINone, io::PIFire, 0},           {io::PINone, io::PIAltFire, 1},
        {io::PINone, io::PINone, 1},
    };
    korrin_test::AssertCapture asserts;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.activate) + "/" + std::to_string(c.fire));
        EXPECT_EQ(ai::AIObjectArmament::getWeaponIdFromActivationId(c.activate, c.fire), c.slot);
    }
    EXPECT_TRUE(asserts.get().empty());
    // The ninth item key (or any input that selects nothing) is no slot.
    EXPECT_EQ(ai::AIObjectArmament::getWeaponIdFromActivationId(io::PIMenuSelect8 + 1, io::PIFire), -1);
    ASSERT_EQ(asserts.get().size(), 1u);
    EXPECT_EQ(asserts.get()[0].expression, "false");
    EXPECT_EQ(asserts.get()[0].message, std::to_string(io::PIMenuSelect8 + 1) + " is an unknown activation Id.");
}

// Filled in list order (a later weapon of a slot replaces the earlier), again at every update, and
// a weapon without a slot or without an AI weapon is left out.
TEST_F(Armed, TheSlotsFollowTheWeaponsTheCarrierHolds) {
    Carrier carrier;
    auto* first = weapon(io::PIMenuSelect1, io::PIFire);
    auto* second = weapon(io::PIMenuSelect1, io::PIFire);
    auto* pistol = weapon(io::PINone, io::PIAltFire);
    auto* eighth = weapon(io::PIMenuSelect8, io::PIFire);
    auto* unknown = weapon(io::PIReload, io::PIFire);
    standin::Object plain(nullptr, nullptr);  // carries no AI weapon
    carrier.getWeapons() = {first, second, &plain, pistol, eighth, unknown};
    ai::AIObjectArmament* armament = armamentOf(carrier);
    ASSERT_NE(armament, nullptr);
    korrin_test::AssertCapture asserts;
    objects.back()->init();
    const std::vector<ai::Weapon*> filled = {aiWeaponOf(second), aiWeaponOf(pistol), nullptr, nullptr,
                                               nullptr,            nullptr,            nullptr, aiWeaponOf(eighth)};
    EXPECT_EQ(armament->getWeapons(), filled);
    ASSERT_EQ(asserts.get().size(), 2u);
    EXPECT_EQ(asserts.get()[0].message, std::to_string(io::PIReload) + " is an unknown activation Id.");
    EXPECT_EQ(asserts.get()[1].expression, "tempIndex >= 0 && tempIndex < mWeapons.size()");
    // The carrier drops the eighth weapon: the next update empties its slot.
    carrier.getWeapons() = {first, pistol};
    objects.back()->update();
    EXPECT_EQ(armament->getWeapon(0), aiWeaponOf(first));
    EXPECT_EQ(armament->getWeapon(1), aiWeaponOf(pistol));
    EXPECT_EQ(armament->getWeapon(7), nullptr);
    EXPECT_EQ(armament->getWeapon(8), nullptr);
    EXPECT_EQ(armament->getWeapon(-1), nullptr);
    // The own side sets the active slot (0 for one outside the slots); another side changes nothing.
    armament->setActiveWeapon(1, 1);
    EXPECT_EQ(armament->getActiveWeapon(), 1);
    armament->setActiveWeapon(0, 2);
    EXPECT_EQ(armament->getActiveWeapon(), 1);
    armament->setActiveWeapon(9, 1);
    EXPECT_EQ(armament->getActiveWeapon(), 0);
}

// The object's own side sees its live weapons; another side holds copies of them as it last saw
// them: the rounds and magazines stay until the record is refreshed (the magazines keep what was
// seen while the weapon is empty), the copies never time a shot nor take fake fire, and they are
// made again once the carrier holds other weapons. The weapon fired last is the live one for all.
TEST_F(Armed, AnotherSideHoldsCopiesOfTheWeaponsAsItLastSawThem) {
    ai::InformationManager table;
    ai::informationManager = &table;
    Carrier carrier;
    auto* rifle = weapon(io::PIMenuSelect1, io::PIFire);
    auto* pistol = weapon(io::PIMenuSelect2, io::PIFire);
    carrier.getWeapons() = {rifle, pistol};
    ai::AIObjectArmament* armament = armamentOf(carrier);
    ASSERT_NE(armament, nullptr);
    objects.back()->init();
    auto armsOf = [&](int side) {
        ai::Information* record = table.getInformation(objects.back()->getInformation(side));
        return record != nullptr ? static_cast<ai::IPIArmament*>(record->getPlugIn(ai::IPTArmament)) : nullptr;
    };
    ai::IPIArmament* own = armsOf(1);
    ai::IPIArmament* other = armsOf(2);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(dynamic_cast<ai::IPIArmamentReal*>(own), nullptr);
    EXPECT_NE(dynamic_cast<ai::IPIArmamentKnown*>(other), nullptr);
    EXPECT_EQ(own->getWeapons(), armament->getWeapons());
    ai::Weapon* live = aiWeaponOf(rifle);
    ai::Weapon* seen = other->getWeapon(0);
    ASSERT_NE(seen, nullptr);
    EXPECT_NE(seen, live);
    EXPECT_NE(dynamic_cast<ai::WeaponFireArmKnown*>(seen), nullptr);
    EXPECT_TRUE(*seen == *live);
    EXPECT_EQ(seen->getTemplate(), live->getTemplate());
    EXPECT_EQ(seen->getAmmo(), 30);
    EXPECT_EQ(other->getWeapon(8), nullptr);

    auto& mags = dynamic_cast<vosk::zarn::world::FireArms*>(rifle)->mags();
    mags = {12};
    dynamic_cast<ai::WeaponFireArm&>(*live).fire();
    EXPECT_EQ(live->getAmmo(), 12);
    EXPECT_EQ(seen->getAmmo(), 30) << "until the side looks again";
    other->getInformation()->setTime(5.0f);
    EXPECT_EQ(seen->getAmmo(), 12);
    EXPECT_EQ(seen->getMags(), std::vector<int>{12});
    mags = {0};
    other->getInformation()->setTime(6.0f);
    EXPECT_EQ(seen->getAmmo(), 0);
    EXPECT_EQ(seen->getMags(), std::vector<int>{12}) << "an empty weapon shows the magazines last seen";
    EXPECT_EQ(seen->getTimeOfFiring(), -1.0f);
    EXPECT_FALSE(seen->setFakeFire(true));
    EXPECT_FALSE(live->getFakeFire());
    EXPECT_EQ(other->getLastFiredWeapon(), armament->getLastFiredWeapon());

    // The pistol is dropped: the copies follow the slots.
    carrier.getWeapons() = {rifle};
    objects.back()->update();
    EXPECT_EQ(other->getWeapon(1), nullptr);
    ASSERT_NE(other->getWeapon(0), nullptr);
    EXPECT_TRUE(*other->getWeapon(0) == *live);
    EXPECT_EQ(own->getWeapon(1), nullptr);
    objects.clear();
    ai::informationManager = nullptr;
}

// An object that controls nothing carries nothing: its slots are emptied and it is reported.
TEST_F(Armed, AnObjectThatIsNoPlayerControlObjectKeepsNoWeapon) {
    Carrier carrier(false);
    ai::AIObjectArmament* armament = armamentOf(carrier);
    ASSERT_NE(armament, nullptr);
    armament->setWeapon(3, aiWeaponOf(weapon(io::PIMenuSelect4, io::PIFire)));
    korrin_test::AssertCapture asserts;
    objects.back()->init();
    for (ai::Weapon* w : armament->getWeapons()) EXPECT_EQ(w, nullptr);
    ASSERT_EQ(asserts.get().size(), 1u);
    EXPECT_EQ(asserts.get()[0].expression, "pPCObject");
    EXPECT_EQ(armament->getActiveWeapon(), -1);
}

}  // namespace armament_test

namespace armament_test {

// The armament gives the unit the largest strengths of the weapons that still have rounds and do
// not heal: a weapon running dry takes its share away at the next update, a healing one never
// adds any. The template reads its full load and strengths once, from the first carrier.
TEST_F(Armed, TheUnitsBattleStrengthsFollowTheWeaponsWithRounds) {
    Carrier carrier;
    korrin_test::Arm healer;
    healer.strength = 9;
    healer.healing = true;
    korrin_test::Arm gun;
    gun.strength = 7;
    auto* rifle = weapon(io::PIMenuSelect1, io::PIFire, gun);
    auto* medpack = weapon(io::PIMenuSelect2, io::PIFire, healer);
    carrier.getWeapons() = {rifle, medpack};
    auto unitTemplate = std::make_shared<ai::AITemplateUnit>();
    aiTemplate->addPlugIn(unitTemplate);
    ai::AIObjectArmament* armament = armamentOf(carrier);
    ASSERT_NE(armament, nullptr);
    objects.back()->init();
    auto* unit = dynamic_cast<ai::AIObjectUnit*>(objects.back()->getPlugIn(ai::AOKUnit));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getBattleStrength(ai::CSTInfantry), 7);
    EXPECT_TRUE(unitTemplate->isInitiatedFromObject());
    EXPECT_EQ(unitTemplate->getMaxAmmo(), uint32_t(aiWeaponOf(rifle)->getAmmo() + aiWeaponOf(medpack)->getAmmo()));
    EXPECT_EQ(unitTemplate->getBattleStrength(ai::CSTInfantry), 9) << "the template takes every weapon's strength";
    dynamic_cast<vosk::zarn::world::FireArms*>(rifle)->mags() = {0};
    objects.back()->update();
    EXPECT_EQ(unit->getBattleStrength(ai::CSTInfantry), 0);
    // An index outside the table is refused and stores nothing.
    unit->setBattleStrength(6, 5);
    EXPECT_EQ(unit->getBattleStrength(6), 0);
    EXPECT_EQ(armament->getLastFiredWeapon(), nullptr) << "nothing has fired";
}

}  // namespace armament_test
