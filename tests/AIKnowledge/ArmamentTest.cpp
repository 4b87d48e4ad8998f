// The armament of an AI object: its eight weapon slots filled from the weapons its carrier holds,
// each in the slot its template's selecting and firing inputs give. Real AI weapons over real
// firearms; the carrier is a stand-in player-control object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AI/Module/AITemplateManagers.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "../AI/Armoury.h"
#include "Engine/Io/AssertCapture.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "RERiruVodOrez/GameEnums.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace armament_test {

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;

// A world object whose weapon list the test gives; with `controls` false it is no player-control
// object.
class Carrier : public standin::Object, public korrin_test::PlayerControlStandIn {
public:
    explicit Carrier(bool controls = true) : standin::Object(nullptr, nullptr), mControls(controls) {}
    // A player-control object of the template's kind.
    explicit Carrier(standin::Template* kind) : standin::Object(nullptr, kind), mControls(true) {}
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
        return static_cast<ai::Weapon*>(
            static_cast<ai::IWeapon*>(object->queryComponent(ai::IID_IWeapon, ai::IID_IWeapon)));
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
    const std::vector<ai::Weapon*> filled = {
        aiWeaponOf(second), aiWeaponOf(pistol), nullptr, nullptr, nullptr, nullptr, nullptr, aiWeaponOf(eighth)};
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

namespace armament_test {

// A soldier stand-in: a player-control object of the soldier template class, with item slots.
class Soldier final : public Carrier, public vosk::zarn::world::SoldierFace {
public:
    using Carrier::Carrier;
    int getKitId() const override { return kit; }
    int kit = -1;  // the grid id of the kit he carries
    void setFirstPerson(bool) override {}
};

// A vehicle stand-in: a player-control object of a player-control template class.
class Vehicle final : public Carrier {
public:
    using Carrier::Carrier;
    bool isOccupied() const override { return occupant != nullptr; }
    vosk::zarn::world::IObject* getOccupingObject() const override { return occupant; }
    vosk::zarn::world::IObject* occupant = nullptr;
};

struct Kinds : Armed {
    Kinds() {
        soldierKind.mImplementation = &soldierKind;
        vehicleKind.mImplementation = &vehicleKind;
        ai::informationManager = &table;
    }
    ~Kinds() override {
        objects.clear();
        ai::informationManager = nullptr;
    }
    // The AI object of the world object, from a template of its own with the plug-ins given.
    ai::AIObject* aiObject(vosk::zarn::world::IObject& world, bool unit, bool armament, int side = 1) {
        auto t = std::make_shared<ai::AITemplate>("Kind" + std::to_string(objects.size()));
        if (unit) t->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        if (armament) t->addPlugIn(std::make_shared<ai::AITemplateArmament>());
        objects.emplace_back(static_cast<ai::AIObject*>(t->createObject(side, &world)),
                             [](ai::AIObject* o) { o->release(); });
        static_cast<standin::Object&>(world).mAIObjectComp = objects.back().get();
        objects.back()->init();
        return objects.back().get();
    }
    template <class Plug>
    static Plug* plugIn(ai::AIObject* object, int kind) {
        return dynamic_cast<Plug*>(object->getPlugIn(kind));
    }
    template <class Plug>
    Plug* record(ai::AIObject* object, int side, int type) {
        ai::Information* r = table.getInformation(object->getInformation(side));
        return r != nullptr ? static_cast<Plug*>(r->getPlugIn(type)) : nullptr;
    }

    ai::InformationManager table;
    standin::Template soldierKind{"soldier", vosk::zarn::world::CID_QVSoldierTemplate};
    standin::Template vehicleKind{"jeep", vosk::zarn::world::CID_PlayerControlObjectTemplate};
};

// The active weapon by the object's template: a vehicle's set slot while it holds a weapon, else the
// lowest filled one, -1 when it has none; a soldier's item in hand less one, never below -1.
TEST_F(Kinds, TheActiveWeaponOfAVehicleAndOfASoldier) {
    Vehicle empty(&vehicleKind);
    EXPECT_EQ(plugIn<ai::AIObjectArmament>(aiObject(empty, false, true), ai::AOKArmament)->getActiveWeapon(), -1);

    Vehicle armed(&vehicleKind);
    armed.getWeapons() = {weapon(io::PIMenuSelect3, io::PIFire), weapon(io::PIMenuSelect5, io::PIFire)};
    auto* arms = plugIn<ai::AIObjectArmament>(aiObject(armed, false, true), ai::AOKArmament);
    EXPECT_EQ(arms->getActiveWeapon(), 2) << "slot 0 is empty: the lowest filled one";
    arms->setActiveWeapon(4, 1);
    EXPECT_EQ(arms->getActiveWeapon(), 4);

    Soldier soldier(&soldierKind);
    standin::Object item(nullptr, nullptr);
    soldier.setItem(3, &item);
    auto* carried = plugIn<ai::AIObjectArmament>(aiObject(soldier, false, true), ai::AOKArmament);
    const struct {
        signed char item;
        int slot;
    } cases[] = {{-1, -1}, {0, -1}, {3, 2}};
    for (const auto& c : cases) {
        soldier.enableItemForceNetwork(c.item);
        EXPECT_EQ(carried->getActiveWeapon(), c.slot) << int(c.item);
    }
}

// The own side's record answers live; another side's keeps the active weapon it took and its copies
// until the armament is next updated. Only the own side sets the slot or rearms, and a slot outside
// the table is no weapon on any of them.
TEST_F(Kinds, AnotherSideSeesTheActiveWeaponAsOfTheLastUpdateAndOnlyTheOwnSideRearms) {
    Vehicle jeep(&vehicleKind);
    auto* gun = weapon(io::PIMenuSelect1, io::PIFire);
    auto* cannon = weapon(io::PIMenuSelect2, io::PIFire);
    jeep.getWeapons() = {gun, cannon};
    ai::AIObject* object = aiObject(jeep, false, true);
    auto* arms = plugIn<ai::AIObjectArmament>(object, ai::AOKArmament);
    auto* own = record<ai::IPIArmament>(object, 1, ai::IPTArmament);
    auto* other = record<ai::IPIArmament>(object, 2, ai::IPTArmament);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(arms->getInformationHandles().size(), 2u);

    own->setActiveWeapon(1, 1);
    EXPECT_EQ(own->getActiveWeapon(), 1);
    EXPECT_EQ(other->getActiveWeapon(), 0) << "until the armament is updated";
    other->setActiveWeapon(0, 2);
    EXPECT_EQ(own->getActiveWeapon(), 1) << "another side sets nothing";
    object->update();
    EXPECT_EQ(other->getActiveWeapon(), 1);
    own->setActiveWeapon(9, 1);
    EXPECT_EQ(own->getActiveWeapon(), 0);
    for (ai::IPIArmament* arm : {own, other}) {
        EXPECT_EQ(arm->getWeapon(-1), nullptr);
        EXPECT_EQ(arm->getWeapon(8), nullptr);
    }

    ai::Weapon* live = aiWeaponOf(gun);
    live->init();  // the first weapon completes its template: the full load a refill is a share of
    ASSERT_GT(live->getTemplate()->fullAmmunition, 0);
    dynamic_cast<vosk::zarn::world::FireArms*>(gun)->mags() = {0};
    other->rearm(0.5f, 2);
    EXPECT_EQ(live->getAmmo(), 0);
    own->rearm(0.5f, 1);
    EXPECT_EQ(live->getAmmo(), live->getTemplate()->fullAmmunition / 2);
}

// A record that is gone leaves its handle until the next update, which drops it without a word;
// a record without armament knowledge is reported at each update.
TEST_F(Kinds, TheArmamentForgetsRecordsThatAreGone) {
    Vehicle jeep(&vehicleKind);
    jeep.getWeapons() = {weapon(io::PIMenuSelect1, io::PIFire)};
    ai::AIObject* object = aiObject(jeep, false, true);
    auto* arms = plugIn<ai::AIObjectArmament>(object, ai::AOKArmament);
    EXPECT_EQ(arms->getInformationHandles().size(), 1u) << "the own side's record";
    object->getInformation(2);
    ASSERT_EQ(arms->getInformationHandles().size(), 2u);
    object->deleteInformation(2);
    EXPECT_EQ(arms->getInformationHandles().size(), 2u);
    korrin_test::AssertCapture asserts;
    object->update();
    EXPECT_EQ(arms->getInformationHandles(), std::vector<uint32_t>{object->getInformation(1)});
    EXPECT_TRUE(asserts.get().empty());
    table.getInformation(object->getInformation(1))->removePlugIn(ai::IPTArmament);
    object->update();
    ASSERT_EQ(asserts.get().size(), 1u);
    EXPECT_EQ(asserts.get()[0].message, "Armament plugin is lost");
}

// The unit template reads its first player-control object's weapons once: an empty weapon adds
// neither rounds nor strength, one of unlimited rounds adds strength but no rounds.
TEST_F(Kinds, TheUnitTemplateReadsTheFirstObjectsLoad) {
    korrin_test::Arm loaded;
    loaded.strength = 4;
    korrin_test::Arm empty;
    empty.strength = 9;
    korrin_test::Arm unlimited;
    unlimited.strength = 5;
    unlimited.rounds = -1;
    Vehicle jeep(&vehicleKind);
    auto* emptied = weapon(io::PIMenuSelect2, io::PIFire, empty);
    dynamic_cast<vosk::zarn::world::FireArms*>(emptied)->mags() = {0};
    jeep.getWeapons() = {weapon(io::PIMenuSelect1, io::PIFire, loaded), emptied};
    ai::AIObject* object = aiObject(jeep, true, false);
    const auto* unitTemplate = static_cast<const ai::AITemplateUnit*>(object->getTemplate()->getPlugIn(ai::AOKUnit));
    EXPECT_TRUE(unitTemplate->isInitiatedFromObject());
    EXPECT_EQ(unitTemplate->getMaxAmmo(), uint32_t(aiWeaponOf(jeep.getWeapons()[0])->getAmmo()));
    EXPECT_EQ(unitTemplate->getBattleStrength(ai::CSTInfantry), 4);

    Vehicle boat(&vehicleKind);
    boat.getWeapons() = {weapon(io::PIMenuSelect1, io::PIFire, unlimited)};
    const auto* boatTemplate =
        static_cast<const ai::AITemplateUnit*>(aiObject(boat, true, false)->getTemplate()->getPlugIn(ai::AOKUnit));
    EXPECT_EQ(boatTemplate->getMaxAmmo(), 0u);
    EXPECT_EQ(boatTemplate->getBattleStrength(ai::CSTInfantry), 5);
    EXPECT_EQ(boatTemplate->getStrategicStrength(2), 0);
}

// The rounds' share is worked out at most once per game time; with every weapon dry and no health
// left the strength modifier is at its least, and the strengths follow it.
TEST_F(Kinds, TheUnitsShareOfRoundsAndItsStrengthModifier) {
    Vehicle jeep(&vehicleKind);
    auto* gun = weapon(io::PIMenuSelect1, io::PIFire);
    jeep.getWeapons() = {gun};
    ai::AIObject* object = aiObject(jeep, true, true);
    auto* unit = record<ai::IPIUnit>(object, 1, ai::IPTUnit);
    ASSERT_NE(unit, nullptr);
    EXPECT_FLOAT_EQ(unit->getAmmo(1.0f), 1.0f);
    auto& mags = dynamic_cast<vosk::zarn::world::FireArms*>(gun)->mags();
    mags = {mags[0] / 2};
    EXPECT_FLOAT_EQ(unit->getAmmo(1.0f), 1.0f) << "asked again at the same time";
    EXPECT_FLOAT_EQ(unit->getAmmo(2.0f), 0.5f);
    mags = {0};
    object->update();
    unit->setTime(3.0f);
    // No physical knowledge here: the unit counts as whole, health 1.
    const float least = 0.25f * ai::SCurve::calculate(1.0f) + 0.25f;
    EXPECT_FLOAT_EQ(unit->getStrMod(), least);
    EXPECT_FALSE(unit->calculateStrMod(1.0f)) << "the same modifier again";
    EXPECT_TRUE(unit->calculateStrMod(0.0f));
    unit->calculateStrengths();
    EXPECT_FLOAT_EQ(unit->getStrMod(),
                    0.25f + 0.25f * ai::SCurve::calculate(0.0f) + 0.5f * ai::SCurve::calculate(0.0f));
    EXPECT_FLOAT_EQ(unit->getBattleStrength(ai::CSTInfantry), 0.0f) << "the dry gun gives no strength";
}

// The soldier in the jeep occupies it; the jeep occupies nothing and has the soldier as occupier.
TEST_F(Kinds, ASoldierInTheJeepHasTheJeepAsItsOccupiedObject) {
    Vehicle jeep(&vehicleKind);
    Soldier soldier(&soldierKind);
    ai::AIObject* vehicle = aiObject(jeep, true, false);
    ai::AIObject* man = aiObject(soldier, true, false);
    jeep.addChild(&soldier);
    jeep.occupant = &soldier;
    auto* manUnit = plugIn<ai::AIObjectUnit>(man, ai::AOKUnit);
    auto* jeepUnit = plugIn<ai::AIObjectUnit>(vehicle, ai::AOKUnit);
    EXPECT_EQ(manUnit->getOccupiedObject(), vehicle);
    EXPECT_EQ(jeepUnit->getOccupiedObject(), nullptr);
    EXPECT_EQ(jeepUnit->getOccupier(), man);
    EXPECT_EQ(record<ai::IPIUnit>(vehicle, 2, ai::IPTUnit)->getOccupier(2), man->getInformation(2));
    EXPECT_EQ(jeepUnit->getEntryRadius(), 0.0f) << "no entry point";
    jeep.removeChild(&soldier);
}

// A soldier's strategic strengths follow the kit he carries, at every update: the AI kit template
// his kit's AI template names gives them, a name no kit template has gives the unit template's,
// and with no kit, or a kit whose kind is no simple object, they stay as they were.
TEST_F(Kinds, ASoldiersStrategicStrengthsComeFromHisKit) {
    ai::KitTemplateManager kits;
    ASSERT_EQ(kits.create("AssaultKit", vosk::qv::KTAssault), "KitTemplate 'AssaultKit' successfully created");
    ai::KitTemplate* assault = kits.getTemplate("AssaultKit");
    assault->setStrategicStrength(0, 6);
    assault->setStrategicStrength(1, 1);

    vosk::zarn::world::SimpleObjectTemplate named, unnamed;
    named.setAITemplate("AssaultKit");
    unnamed.setAITemplate("NoSuchKit");
    standin::Template namedKind{"assaultKit"}, unnamedKind{"oddKit"};
    namedKind.mImplementation = &named;
    unnamedKind.mImplementation = &unnamed;
    standin::Template plainKind{"plainKit", vosk::zarn::world::CID_PlayerControlObjectTemplate};
    auto* grid = dynamic_cast<vosk::zarn::world::ObjectManager*>(vosk::zarn::world::objectManager);
    ASSERT_NE(grid, nullptr);
    const uint32_t inGrid = vosk::zarn::world::OFInitialFlags | vosk::zarn::world::OFHasCollision;
    standin::Object namedKit(nullptr, &namedKind, inGrid), unnamedKit(nullptr, &unnamedKind, inGrid),
        plainKit(nullptr, &plainKind, inGrid);

    // The unit template's own strategic strengths, set apart from both the kit template's and 0.
    aiTemplate = std::make_shared<ai::AITemplate>("Rifleman");
    aiTemplate->addPlugIn(
        std::make_shared<ai::AITemplateUnit>(0u, std::vector<int>(ai::CSTNumberOfTypes, 0), std::vector<int>{3, 2}, 0));
    Soldier soldier(&soldierKind);
    objects.emplace_back(static_cast<ai::AIObject*>(aiTemplate->createObject(1, &soldier)),
                         [](ai::AIObject* o) { o->release(); });
    ai::AIObject* man = objects.back().get();
    auto* unit = plugIn<ai::AIObjectUnit>(man, ai::AOKUnit);
    ASSERT_NE(unit, nullptr);
    auto strengths = [&] { return std::vector<int>{unit->getStrategicStrength(0), unit->getStrategicStrength(1)}; };

    const int assaultId = static_cast<int>(namedKit.getId()), oddId = static_cast<int>(unnamedKit.getId()),
              plainId = static_cast<int>(plainKit.getId());
    const struct {
        const char* what;
        int kit;
        std::vector<int> strengths;
    } steps[] = {
        {"no kit yet: left as made", -1, {0, 0}},
        {"the assault kit", assaultId, {6, 1}},
        {"kit dropped: the kit template's stay", -1, {6, 1}},
        {"a kit naming no kit template", oddId, {3, 2}},
        {"kit dropped: the unit template's stay", -1, {3, 2}},
        {"the assault kit again", assaultId, {6, 1}},
        {"a kit that is no simple object", plainId, {6, 1}},
        {"a kit id nothing in the grid has", plainId + 1000, {6, 1}},
    };
    for (standin::Object* kit : {&namedKit, &unnamedKit, &plainKit}) grid->addObjectToGrid(kit);
    man->init();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        soldier.kit = s.kit;
        man->update();
        EXPECT_EQ(strengths(), s.strengths);
    }
    for (standin::Object* kit : {&namedKit, &unnamedKit, &plainKit}) grid->removeObjectFromGrid(kit);
}

}  // namespace armament_test
