// The HUD manager and its pages on a real menu system: every page's names in their order and
// directory, bound to the page's values; a data object that cannot be made is reported and the
// rest registered (the crosshair stops at a text object); the ammunition counters from firearms'
// magazines, the bars, the soldier icon and the item bar's stepping and choosing, and the scope
// and crosshair switches through both HUDs (the fixture: HudFixture.h).
#include <gtest/gtest.h>

#include "HudFixture.h"

namespace hud_pages {

TEST_F(Hud, EveryPageRegistersItsNamesInOrderBoundToThePage) {
    ::testing::internal::CaptureStderr();
    make();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::vector<Name> names = allNames();
    ASSERT_EQ(gAsked.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(gAsked[i], names[i].name) << i;
        Data* data = find(names[i]);
        ASSERT_NE(data, nullptr) << names[i].directory << "/" << names[i].name;
        EXPECT_STREQ(data->name(), names[i].name);
    }
    EXPECT_EQ(vosk::qv::menu::hudManager, hud.get());

    // The start values as the menu files read them, and writes in both directions.
    EXPECT_EQ(value("CrossHair/ShowCrossHair"), 1.0f);
    EXPECT_EQ(value("Soldier/SoldierHitPoints"), 1.0f);
    EXPECT_EQ(value("Weapon/WeaponSelect"), 1.0f);
    EXPECT_EQ(value("Weapon/ActiveWeapon"), 2.0f);
    EXPECT_EQ(value("Recover/ShowRecover"), 0.0f);
    find({"CrossHair", "ScopeIndex"})->set(system, 1.0f);
    EXPECT_EQ(hud->getScopeIndex(true), 1);
    hud->getCrossHair()->setCrossHairIcon("cross.tga");
    EXPECT_EQ(text("CrossHair/CrossHairIcon"), "cross.tga");
    std::list<std::string> icons = {"knife.tga", "rifle.tga"};
    hud->getWeapon()->updateWeaponIcons(icons);
    EXPECT_EQ(text("Weapon/Icon/WeaponIcon2"), "rifle.tga");
    EXPECT_EQ(value("Weapon/NumberOfItems"), 2.0f);

    hud.reset();
    EXPECT_EQ(vosk::qv::menu::hudManager, nullptr);
}

// The vehicle page's names after its seat data object.
std::vector<std::string> vehicleOwnNames() {
    std::vector<std::string> own;
    bool in = false;
    for (const Name& n : allNames()) {
        if (std::string(n.directory).rfind("Vehicle", 0) == 0)
            in = true;
        else if (in)
            break;
        if (in) own.emplace_back(n.name);
    }
    return own;
}

// A data object that cannot be made is reported and the rest registered; the crosshair stops at
// a text object with false and says nothing.
TEST_F(Hud, ADataObjectThatCannotBeMadeIsReported) {
    const struct {
        const char* failAt;
        const char* message;
        std::vector<std::string> missing;  // besides the failed name
    } cases[] = {
        {"SoldierHitPoints", "Failed to register: SoldierHitPoints in Soldier", {}},
        {"SoldierAmmoBar", "Failed to register: SoldierAmmoBar in Ammo/SoldierAmmo", {}},
        {"WeaponIcon3", "Failed to register: WeaponIcon3 in Weapon/Icon", {}},
        {"OverHeat", "Failed to register: OverHeat in Overheat", {}},
        {"Radius", "Failed to register: Radius in CrossHair", {}},
        {"ControlPointCoordinate3", "Failed to register: ControlPointCoordinate3 in Radio/ControlPoint", {}},
        {"VehiclePosY4", "Failed to register: VehiclePosY4 in Vehicle/VehiclePos", {}},
        {"VehiclePlayersText7", "Failed to register: VehiclePlayersText7 in Vehicle/VehiclePlayers", {}},
        {"ActiveKitName3", "Failed to register: ActiveKitName3 in Kit/Strings", {}},
        {"SpawnText", "Failed to register: SpawnText in ", {}},
        // Without its seat data the vehicle page registers nothing of its own.
        {"OccupiedData", "Failed to register: OccupiedData in Occupied", vehicleOwnNames()},
        {"ScopeIcon",
         nullptr,
         {"SightIcon", "ScopeIndex", "Radius", "Deviation", "ShowCrossHair", "CrossHairType", "CrossHairIcon"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        gAsked.clear();
        gFailAt = c.failAt;
        vosk::zarn::menu::ZarnSystem own;
        HudManager manager;
        manager.init(&own);
        ::testing::internal::CaptureStderr();
        manager.registerMenuData();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.message != nullptr ? "\n\nError RegisterData: " + std::string(c.message) + "\n\n" : "");
        for (const Name& n : allNames()) {
            const std::string path = pathOf(n);
            const bool missing = gFailAt == n.name ||
                                 std::find(c.missing.begin(), c.missing.end(), std::string(n.name)) != c.missing.end();
            EXPECT_EQ(own.findNamedObject(path.c_str()) == nullptr, missing) << path;
        }
        // A page without its text object keeps its own copy.
        manager.getCrossHair()->setCrossHairIcon("x.tga");
        EXPECT_EQ(manager.getCrossHair()->getCrossHairIcon(), "x.tga");
        own.exit();
    }
    // The crosshair's own answer.
    gFailAt = "CrossHairIcon";
    vosk::zarn::menu::ZarnSystem own;
    vosk::qv::menu::CrossHair crossHair;
    crossHair.init(&own);
    EXPECT_FALSE(crossHair.registerMenuData());
    gFailAt = "Radius";
    vosk::zarn::menu::ZarnSystem other;
    vosk::qv::menu::CrossHair second;
    second.init(&other);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(second.registerMenuData());
    ::testing::internal::GetCapturedStderr();
    own.exit();
    other.exit();
}

// The kit menu steps around the carried kit, as the menu files write it; the spawn menu's opening
// and closing keep the vehicle icon flag only across a real change.
TEST_F(Hud, SpawnMenuKitsAndOpening) {
    make();
    vosk::qv::menu::SpawnInterface* spawn = hud->getSpawnInterface();
    const struct {
        int gameKit, selected;
        bool next;
        int expected;
    } steps[] = {{4, 3, true, 0}, {0, 1, false, 4}, {2, 1, true, 3}, {2, 4, true, 0}, {1, 0, false, 4}};
    for (const auto& c : steps) {
        SCOPED_TRACE(c.gameKit * 10 + c.selected);
        find({"Kit", "GameKit"})->set(system, static_cast<float>(c.gameKit));
        spawn->setShowChangeKit(false);
        spawn->enableKitChange();
        EXPECT_EQ(value("Kit/SelectedKit"), static_cast<float>(c.gameKit));
        find({"Kit", "SelectedKit"})->set(system, static_cast<float>(c.selected));
        spawn->enableKitChange();  // already open: the selection stays
        c.next ? spawn->nextKit() : spawn->prevKit();
        EXPECT_EQ(spawn->getSelectedKit(), c.expected);
    }
    spawn->disableKitChange();
    EXPECT_EQ(value("Kit/ShowChangeKit"), 0.0f);
    spawn->nextKit();
    spawn->prevKit();
    EXPECT_EQ(spawn->getSelectedKit(), 4);

    vosk::qv::menu::Vehicle* vehicle = hud->getVehicle();
    vehicle->setShowVehicleIcon(true);
    spawn->activateSpawnMenu(true);
    EXPECT_TRUE(spawn->getActive());
    EXPECT_FALSE(vehicle->getShowVehicleIcon());
    spawn->activateSpawnMenu(true);  // no change: the saved flag is not overwritten
    EXPECT_TRUE(vehicle->getSavedShowVehicleIcon());
    spawn->closeSpawnInterface();
    EXPECT_FALSE(spawn->getActive());
    EXPECT_TRUE(spawn->getClosedByPlayer());
    EXPECT_TRUE(vehicle->getShowVehicleIcon());
    spawn->activateSpawnMenu(true);
    spawn->doneSpawnInterface();
    EXPECT_FALSE(spawn->getClosedByPlayer());
    EXPECT_FALSE(spawn->getActive());

    spawn->setSpawnText(u"ready");
    EXPECT_EQ(spawn->getSpawnText(), u"ready");
    EXPECT_NE(system.findNamedObject("SpawnText"), nullptr);
    for (const char* function : {"Kit/OnKitMouseOver", "Kit/OnKitSelect", "Kit/OnSpawnButtonMouseOver",
                                 "Kit/DoneSpawnInterface", "Kit/CloseSpawnInterface"})
        EXPECT_NE(system.findNamedObject(function), nullptr) << function;
}

// The general options reach the tool tips through the manager while it lives, and nothing once
// the HUD manager (which owns it) is gone; the spawn menu hides the radio tips while it is open.
TEST_F(Hud, ToolTipSettingsAndTheManagersLife) {
    make();
    vosk::qv::menu::ToolTipManager* tips = hud->getToolTipManager();
    ASSERT_EQ(vosk::qv::menu::toolTipManager, tips);
    tips->setShowToolTip(true);
    tips->setToolTipTime(3.0f);
    tips->enableToolTipText(u"old", u"tip");
    vosk::qv::menu::GeneralOptions::current().setToolTip(false);
    EXPECT_FALSE(vosk::qv::menu::GeneralOptions::current().getToolTip());
    EXPECT_FALSE(tips->getShowToolTip());
    EXPECT_EQ(tips->getToolTipTime(), 0.0f);
    EXPECT_TRUE(tips->getFadeToolTipText());
    EXPECT_TRUE(tips->getShowToolTipText());  // the text tip stays until it has faded
    vosk::qv::menu::GeneralOptions::current().setToolTip(true);
    EXPECT_TRUE(tips->getShowToolTipText());
    EXPECT_NE(tips->getToolTipState(), u"old");

    vosk::qv::menu::GeneralOptions::current().setRadioToolTip(true);
    EXPECT_TRUE(tips->getShowRadioToolTip());
    vosk::qv::menu::SpawnInterface* spawn = hud->getSpawnInterface();
    spawn->activateSpawnMenu(true);
    EXPECT_FALSE(tips->getShowRadioToolTip());
    spawn->activateSpawnMenu(true);
    spawn->activateSpawnMenu(false);
    EXPECT_TRUE(tips->getShowRadioToolTip());
    vosk::qv::menu::GeneralOptions::current().setRadioToolTip(false);

    // A manager that is not the global one leaves it alone when it goes.
    {
        vosk::qv::menu::ToolTipManager other;
        EXPECT_EQ(vosk::qv::menu::toolTipManager, &other);
        vosk::qv::menu::toolTipManager = tips;
    }
    EXPECT_EQ(vosk::qv::menu::toolTipManager, tips);
    hud.reset();
    EXPECT_EQ(vosk::qv::menu::toolTipManager, nullptr);
    vosk::qv::menu::GeneralOptions::current().setToolTip(false);  // under ASan: no use of the freed manager
    vosk::qv::menu::GeneralOptions::current().setRadioToolTip(false);
    EXPECT_FALSE(vosk::qv::menu::GeneralOptions::current().getToolTip());
}

// Tool tips by their requests: the first request fixes a tip, the option, the tip on screen and
// the priorities decide, a once tip shows once; key lines from the key names given; the close key
// is control 65's of the controls page.
TEST_F(Hud, ToolTipsByRequestPriorityAndOnce) {
    make();
    vosk::qv::menu::MenuManager pages(nullptr);
    pages.getControls()->init(&system);
    for (const auto& [slot, key] : std::vector<std::pair<int, std::string>>{{65, "IDKey_F1"}, {0, "IDKey_E"}}) {
        pages.getControls()->setActiveKey(slot);
        pages.getControls()->setKey(pages.getControls()->getKeyString(key, 0), key, false);
    }
    vosk::qv::menu::ToolTipManager& tips = *hud->getToolTipManager();
    EXPECT_EQ(tips.getToolTipIndex(), -1);
    EXPECT_FLOAT_EQ(tips.getMaxToolTipTime(), 45.0f);
    auto request = [&](int index) {
        static const struct {
            const char* key;
            float time;
            int lines, priority;
            bool once;
        } kTips[] = {{"TOOLTIP_CLOSE_TO_VEHICLE", 10, 1, 1, false},
                     {"TOOLTIP_CLOSE_TO_FLAG", 10, 0, 1, false},
                     {"TOOLTIP_CLOSE_TO_CONTROLPOINT", 15, 0, 1, false},
                     {"TOOLTIP_CLOSE_TO_HEAL", 10, 0, 1, false},
                     {"TOOLTIP_CLOSE_TO_REPAIR", 10, 0, 1, false},
                     {"TOOLTIP_CLOSE_TO_RELOAD", 10, 0, 1, false},
                     {"TOOLTIP_TICKETLOW", 15, 0, 2, true}};
        const auto& t = kTips[index - 23];
        tips.enableToolTip(index, t.key, t.time, false, t.lines, t.priority, t.once);
    };

    // Off: the record is made, nothing shows, nothing closes.
    vosk::qv::menu::GeneralOptions::current().setToolTip(false);
    request(24);
    EXPECT_FALSE(tips.getShowToolTip());
    vosk::qv::menu::GeneralOptions::current().setToolTip(true);

    // Tip 23 with its key line from control 0's key name; the footer names control 65's key.
    tips.addToolTipKeyString(23, 0, pages.getControls()->getKeyStringFromIndex(0));
    request(23);
    EXPECT_TRUE(tips.getShowToolTip());
    EXPECT_EQ(tips.getToolTipIndex(), 23);
    EXPECT_FLOAT_EQ(tips.getMaxToolTipTime(), 10.0f);
    EXPECT_EQ(tips.getToolTipKey(0), u"E: ");
    EXPECT_EQ(tips.getToolTipKeyText(0), u"TOOLTIP_CLOSE_TO_VEHICLE_1");
    EXPECT_EQ(tips.getToolTipKey(1), u"");
    EXPECT_EQ(tips.getToolTipFooter(), u"F1: TOOLTIP_CLOSE");
    EXPECT_EQ(text("ToolTip/Key/ToolTipKey0"), "E: ");
    EXPECT_EQ(text("ToolTip/ToolTipHeading"), "TOOLTIP_CLOSE_TO_VEHICLE_HEADING");
    EXPECT_EQ(text("ToolTip/Text/ToolTipStateChange"), "F1: TOOLTIP_CLOSE");
    // The same index again does not restart it; a tip of the same priority replaces it.
    tips.setToolTipTime(4.0f);
    request(23);
    EXPECT_FLOAT_EQ(tips.getToolTipTime(), 4.0f);
    request(25);
    EXPECT_EQ(tips.getToolTipIndex(), 25);
    EXPECT_EQ(tips.getToolTipKey(0), u"");  // the key lines emptied
    // Tip 29 (priority 2) replaces it and is not replaced by a priority-1 tip; it shows once.
    request(29);
    EXPECT_EQ(tips.getToolTipIndex(), 29);
    request(26);
    EXPECT_EQ(tips.getToolTipIndex(), 29);
    // Closing another index leaves it; closing it tells how to turn tips off, the texts stay.
    tips.disableToolTip(26);
    EXPECT_TRUE(tips.getShowToolTip());
    tips.disableToolTip();
    EXPECT_FALSE(tips.getShowToolTip());
    EXPECT_EQ(tips.getToolTipIndex(), 29);
    EXPECT_EQ(tips.getToolTipStateChange(), u"F1: TOOLTIP_TURN_OFF");
    EXPECT_EQ(tips.getToolTipKeyString(), u"TOOLTIP_TICKETLOW");
    request(29);
    EXPECT_FALSE(tips.getShowToolTip());
    // A later request with other values shows the first request's.
    tips.enableToolTip(24, "OTHER", 99.0f, true, 0, 1, false);
    EXPECT_EQ(tips.getToolTipKeyString(), u"TOOLTIP_CLOSE_TO_FLAG");
    EXPECT_FLOAT_EQ(tips.getMaxToolTipTime(), 10.0f);
    EXPECT_FALSE(tips.getSmallToolTip());
    // More key lines than the ten slots show ten; a key name given again replaces the first.
    tips.addToolTipKeyString(40, 11, u"X");
    tips.addToolTipKeyString(40, 9, u"A");
    tips.addToolTipKeyString(40, 9, u"B");
    tips.disableToolTip();
    tips.enableToolTip(40, "MANY", 5.0f, false, 12, 1, false);
    EXPECT_EQ(tips.getToolTipKey(9), u"B: ");
    EXPECT_EQ(tips.getToolTipKeyText(9), u"MANY_10");
    EXPECT_EQ(tips.getToolTipKeyString(40, 11), u"X");
    // The control's form takes the key name the controls page shows now.
    tips.addToolTipKeyString(41, 0, 65);
    EXPECT_EQ(tips.getToolTipKeyString(41, 0), u"F1");
    EXPECT_EQ(tips.getToolTipKeyString(41, 1), u"");
    // A menu file's "ShowToolTip" before any tip: refused until it is cleared.
    vosk::qv::menu::ToolTipManager fresh;
    fresh.setShowToolTip(true);
    fresh.enableToolTip(24, "TOOLTIP_CLOSE_TO_FLAG", 10, false, 0, 1, false);
    EXPECT_EQ(fresh.getToolTipIndex(), -1);
    fresh.setShowToolTip(false);
    fresh.enableToolTip(24, "TOOLTIP_CLOSE_TO_FLAG", 10, false, 0, 1, false);
    EXPECT_EQ(fresh.getToolTipIndex(), 24);
    vosk::qv::menu::toolTipManager = &tips;
    vosk::qv::menu::GeneralOptions::current().setToolTip(false);
    pages.getControls()->init(nullptr);
}

// Firearms of templates with the magazines, in the world's object memory (which the object
// module makes), released with the test.
struct Counters {
    int rounds, capacity, magazines;
    bool operator==(const Counters&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Counters& c) {
    return out << c.rounds << ", " << c.capacity << ", " << c.magazines;
}

// The soldier's counters show the active magazine; the vehicle's the total and the capacity of
// all magazines, its own rounds and the unlimited flag. Both write the same three counters.
TEST_F(Hud, AmmunitionCountersFromTheMagazines) {
    make();
    Firearms arms;
    vosk::qv::menu::SoldierAmmo* soldierAmmo = hud->getSoldier()->getSoldierAmmo();
    vosk::qv::menu::VehicleAmmo* vehicleAmmo = hud->getVehicle()->getVehicleAmmo();
    auto counters = [&] {
        return Counters{int(value("Ammo/PrimaryAmmo")), int(value("Ammo/MaxPrimaryAmmo")),
                        int(value("Ammo/PrimaryMag"))};
    };
    const struct {
        int magSize, magazines;
        std::vector<int> mags;
        Counters soldier;
        Counters vehicle;
        int vehicleRounds;
        bool unlimited;
    } cases[] = {
        {30, 1, {30}, {30, 30, 0}, {30, 30, 0}, 30, false},
        {30, 4, {12, 30, 30, 30}, {12, 30, 3}, {102, 120, 3}, 12, false},
        {30, 1, {-1}, {-1, 30, 0}, {-1, 30, 0}, -1, true},
        {50, 3, {20, 50, 50}, {20, 50, 2}, {120, 150, 2}, 20, false},
        {-1, 1, {5}, {5, -1, 0}, {5, -1, 0}, 5, true},
        {30, 2, {}, {0, 0, 0}, {0, 0, -1}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mags.size());
        FireArms* weapon = arms.make(c.magSize, c.magazines, c.mags);
        soldierAmmo->setPrimaryAmmo(weapon);
        EXPECT_EQ(counters(), c.soldier);
        vehicleAmmo->setAmmo(weapon, true);
        EXPECT_EQ(counters(), c.vehicle) << "the vehicle page writes over the soldier's";
        EXPECT_EQ(value("Ammo/PrimaryAmmoText"), float(c.vehicleRounds));
        EXPECT_EQ(value("Ammo/UnlimitedPrimaryAmmo"), c.unlimited ? 1.0f : 0.0f);
        // The secondary weapon leaves the counters alone.
        soldierAmmo->setPrimaryAmmo(7, 8, 9);
        vehicleAmmo->setAmmo(weapon, false);
        EXPECT_EQ(counters(), (Counters{7, 8, 9}));
        EXPECT_EQ(value("Ammo/SecondaryAmmo"), float(c.vehicle.rounds));
        EXPECT_EQ(value("Ammo/MaxSecondaryAmmo"), float(c.vehicle.capacity));
        EXPECT_EQ(value("Ammo/SecondaryAmmoText"), float(c.vehicleRounds));
        EXPECT_EQ(value("Ammo/UnlimitedSecondaryAmmo"), c.unlimited ? 1.0f : 0.0f);
    }

    // An icon raises its redraw flag when it changes, once; choosing an item raises both.
    vehicleAmmo->setPrimaryAmmoIcon("shell.tga");
    EXPECT_TRUE(vehicleAmmo->getRedrawPrimaryAmmo());
    EXPECT_FALSE(vehicleAmmo->getRedrawSecondaryAmmo());
    EXPECT_EQ(text("Ammo/PrimaryAmmoIcon"), "shell.tga");
    vehicleAmmo->clearRedraw();
    vehicleAmmo->setPrimaryAmmoIcon("shell.tga");
    EXPECT_FALSE(vehicleAmmo->getRedrawPrimaryAmmo());
    hud->getWeapon()->selectItem(2);
    EXPECT_TRUE(vehicleAmmo->getRedrawPrimaryAmmo());
    EXPECT_TRUE(vehicleAmmo->getRedrawSecondaryAmmo());
}

TEST_F(Hud, BarsAndSoldierIcon) {
    make();
    vosk::qv::menu::Vehicle* vehicle = hud->getVehicle();
    vosk::qv::menu::ReloadBar* reload = vehicle->getReloadBar();
    reload->setReloadTimeSecondary(1);
    EXPECT_EQ(reload->getReloadTimeSecondary(), 1);
    const struct {
        float stored;
        int read;
    } secondary[] = {{0.75f, 0}, {-2.5f, -2}, {3e9f, 2147483647}, {std::nanf(""), 0}};
    for (const auto& c : secondary) {
        static_cast<Data*>(system.findNamedObject("Ammo/ReloadTimeSecondary"))->set(system, c.stored);
        EXPECT_EQ(reload->getReloadTimeSecondary(), c.read) << c.stored;
    }

    vosk::qv::menu::DirectionBar* bar = vehicle->getDirectionBar();
    bar->setDirectionBar(3, 4, 5);
    bar->setOldDirectionBar();
    EXPECT_EQ(value("DirectionBar/OldDirectionBarX"), 3.0f);
    EXPECT_EQ(value("DirectionBar/OldDirectionBarY"), 4.0f);
    EXPECT_EQ(value("DirectionBar/DirectionBarYNormal"), 5.0f);

    // The heat stays when the overheat page hides; one page serves both HUDs.
    vosk::qv::menu::OverHeatRecover* overHeat = hud->getSoldier()->getOverHeatRecover();
    EXPECT_EQ(overHeat, vehicle->getOverHeatRecover());
    overHeat->setOverHeatData(0.5f);
    overHeat->setRecoverData(1, 0.25f);
    overHeat->hide();
    EXPECT_EQ(value("Overheat/OverHeat"), 0.5f);
    EXPECT_EQ(value("Recover/ShowRecover"), 0.0f);
    hud->setShowRecover(2);
    EXPECT_EQ(value("Recover/ShowRecover"), 2.0f);

    // The standing icon is the last one given with pose 0; empty before any.
    vosk::qv::menu::Soldier* soldier = hud->getSoldier();
    soldier->setSoldierData(2, "prone.tga");
    soldier->setSoldierStanding();
    EXPECT_EQ(value("Soldier/SoldierPose"), 0.0f);
    EXPECT_EQ(text("Soldier/SoldierIcon"), "");
    soldier->setSoldierData(0, "stand.tga");
    soldier->setSoldierData(1, "crouch.tga");
    EXPECT_EQ(text("Soldier/SoldierIcon"), "crouch.tga");
    soldier->setSoldierStanding();
    EXPECT_EQ(value("Soldier/SoldierPose"), 0.0f);
    EXPECT_EQ(text("Soldier/SoldierIcon"), "stand.tga");
}

// The scope and the crosshair switch reach the one crosshair through both HUDs.
TEST_F(Hud, ScopeAndCrossHairThroughBothHuds) {
    make();
    EXPECT_EQ(hud->getSoldier()->getCrossHair(), hud->getVehicle()->getCrossHair());
    for (bool on : {true, false}) {
        hud->enableScope(on);
        EXPECT_EQ(hud->getScopeIndex(true), on ? 1 : 0);
        EXPECT_EQ(hud->getScopeIndex(false), on ? 1 : 0);
        EXPECT_EQ(value("CrossHair/ScopeIndex"), on ? 1.0f : 0.0f);
    }
    hud->setShowCrossHair(false);
    EXPECT_FALSE(hud->getShowCrossHair(false));
    EXPECT_EQ(value("CrossHair/ShowCrossHair"), 0.0f);

    // A weapon change takes the template's look and leaves the scope and the spread.
    hud->enableScope(true);
    hud->getCrossHair()->setRadius(2.0f);
    FireArmsTemplate sniper;
    sniper.setCrossHairType(vosk::zarn::world::CrossHairType(1));
    sniper.setScopeIcon("scope.tga");
    sniper.setSniperSight(true);
    sniper.setCrossHairIcon("");
    hud->getCrossHair()->setCrossHairIcon("old.tga");
    hud->getCrossHair()->setCrossHairData(&sniper);
    EXPECT_EQ(text("CrossHair/ScopeIcon"), "scope.tga");
    EXPECT_EQ(text("CrossHair/CrossHairIcon"), "");
    EXPECT_EQ(value("CrossHair/CrossHairType"), 1.0f);
    EXPECT_EQ(value("CrossHair/SniperSight"), 1.0f);
    EXPECT_EQ(value("CrossHair/ScopeIndex"), 1.0f);
    EXPECT_EQ(value("CrossHair/Radius"), 2.0f);

    // The spread is the firearm's deviation times the scales (5 to start; 0 gives 0).
    Firearms arms;
    FireArms* rifle = arms.make(30, 1, {30});
    const float deviation = rifle->getMenuCrossHairRadius();
    hud->getCrossHair()->setSpread(rifle);
    EXPECT_EQ(value("CrossHair/Radius"), deviation * 5.0f);
    hud->getCrossHair()->setCrossHairRadius(0.0f);
    hud->getCrossHair()->setSpread(rifle);
    EXPECT_EQ(value("CrossHair/Radius"), 0.0f);
    EXPECT_EQ(value("CrossHair/Deviation"), deviation * 5.0f);
}

// A soldier holding a special item, a hand firearm or another firearm feeds the shared pages: the
// special items their total rounds and the recovery, the detonator the counters of slot 4.
TEST_F(Hud, SoldierPageFromTheItemInHand) {
    make();
    Firearms arms;
    vosk::zarn::world::QVSoldierTemplate soldierTemplate;
    auto* soldier = dynamic_cast<vosk::zarn::world::QVSoldier*>(soldierTemplate.createObject());
    ASSERT_NE(soldier, nullptr);
    soldier->setInventorySize(6);
    FireArmsTemplate medPack, detonator, other;
    medPack.setId(501);
    detonator.setId(502);
    other.setId(503);
    vosk::zarn::world::HandFireArmsTemplate rifle;
    rifle.setId(504);
    rifle.setAmmoIcon("rifle.tga");
    FireArms* pack = arms.make(1, 3, {1, 1, 1}, &medPack);
    FireArms* trigger = arms.make(1, 1, {1}, &detonator);
    FireArms* charges = arms.make(2, 2, {2, 1}, &other);
    FireArms* gun = arms.make(30, 2, {12, 30}, &rifle);
    for (auto [slot, item] : {std::pair{1, pack}, {2, trigger}, {3, gun}, {4, charges}})
        ASSERT_TRUE(soldier->setItem(slot, item));

    // The HUD set-up's template ids, in the menu the start-up object holds.
    struct MenuHost final : korrin_test::ServerHost {
        vosk::qv::QvMenu* menu = nullptr;
        vosk::qv::QvMenu* getMenu() const override { return menu; }
    } host;
    vosk::qv::QvMenu controller;
    controller.setHudItemTemplateId(vosk::qv::QvMenu::HIMedPack, 501);
    controller.setHudItemTemplateId(vosk::qv::QvMenu::HIDetonator, 502);
    host.menu = &controller;
    vosk::qv::gameServerHost = &host;

    vosk::qv::menu::Soldier* page = hud->getSoldier();
    vosk::qv::menu::OverHeatRecover* overHeat = page->getOverHeatRecover();
    auto counters = [&] {
        return Counters{int(value("Ammo/PrimaryAmmo")), int(value("Ammo/MaxPrimaryAmmo")),
                        int(value("Ammo/PrimaryMag"))};
    };
    // The medic pack: its total rounds, and the repair status while there is no healing.
    soldier->setRepairStatus(0.4f);
    soldier->enableItemForceNetwork(1);
    ASSERT_EQ(soldier->getActiveItemIndex(), 1);
    overHeat->setRecoverData(1, 0.9f);
    page->update(soldier);
    EXPECT_EQ(counters(), (Counters{3, 1, 0}));
    EXPECT_EQ(value("Recover/ShowRecover"), 2.0f);
    EXPECT_FLOAT_EQ(value("Recover/Recover"), 0.4f);
    soldier->setRepairStatus(-1.0f);
    page->update(soldier);
    EXPECT_EQ(value("Recover/ShowRecover"), 0.0f);

    // The detonator shows the charges in slot 4.
    soldier->enableItemForceNetwork(2);
    page->update(soldier);
    EXPECT_EQ(counters(), (Counters{3, 2, 0}));

    // A hand firearm: its magazines and the spread; its look in both display pages.
    soldier->enableItemForceNetwork(3);
    overHeat->setRecoverData(2, 0.5f);
    hud->getCrossHair()->setRadius(-1.0f);
    page->update(soldier);
    EXPECT_EQ(counters(), (Counters{12, 30, 1}));
    EXPECT_EQ(value("Recover/ShowRecover"), 0.0f);
    EXPECT_EQ(value("CrossHair/Radius"), gun->getMenuCrossHairRadius() * 5.0f);
    EXPECT_EQ(text("Ammo/SoldierAmmo/SoldierAmmoIcon"), "rifle.tga");

    // Another firearm: its look, but neither counters nor spread.
    soldier->enableItemForceNetwork(4);
    hud->getCrossHair()->setRadius(-1.0f);
    overHeat->setRecoverData(2, 0.5f);
    page->update(soldier);
    EXPECT_EQ(counters(), (Counters{12, 30, 1}));
    EXPECT_EQ(value("CrossHair/Radius"), -1.0f);
    EXPECT_EQ(value("Recover/ShowRecover"), 0.0f);
    EXPECT_EQ(text("Ammo/SoldierAmmo/SoldierAmmoIcon"), other.getAmmoIcon());

    page->update(nullptr);
    vosk::qv::gameServerHost = nullptr;
    for (int slot = 1; slot <= 4; ++slot) soldier->setItem(slot, nullptr);
    soldier->release();
}

// The start-up object's record of the item bar.
class BarHost final : public korrin_test::ServerHost {
public:
    void setSelectedItem(int item) override { selected = item; }
    void setWeaponInput(int value) override { input = value; }
    int selected = 0;
    int input = 0;
};

using korrin_test::SoldierHost;

// The item bar steps only for a local player on foot with the icons shown, wraps at both ends
// and opens for 3 s; a choice closes an open bar or shows itself for 1.5 s, turns the scope off
// and tells the start-up object.
class ItemBar : public Hud {
protected:
    void SetUp() override {
        Hud::SetUp();
        make();
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        player = new vosk::zarn::world::Player();
        players->addPlayer(player);
        players->setLocalHumanPlayer(player);
        vosk::qv::gameServerHost = &host;
        weapon = hud->getWeapon();
        weapon->show();
    }
    void TearDown() override {
        vosk::qv::gameServerHost = nullptr;
        vosk::zarn::world::playerManager = nullptr;
        players->removePlayer(player);
        players->release();
        player->release();
        Hud::TearDown();
    }
    void items(int count, int selected) {
        std::list<std::string> icons(size_t(count), "item.tga");
        weapon->updateWeaponIcons(icons);
        static_cast<Data*>(system.findNamedObject("Weapon/WeaponSelect"))->set(system, float(selected));
    }

    vosk::zarn::world::PlayerManager* players = nullptr;
    vosk::zarn::world::Player* player = nullptr;
    BarHost host;
    vosk::qv::menu::Weapon* weapon = nullptr;
};

TEST_F(ItemBar, SteppingWrapsAndNeedsALocalPlayerOnFoot) {
    const struct {
        int items, selected, step, result;
    } wraps[] = {{4, 4, 1, 1}, {4, 1, -1, 4}, {4, 2, 1, 3}, {0, 1, 1, 1}, {0, 1, -1, 0}};
    for (const auto& c : wraps) {
        items(c.items, c.selected);
        c.step > 0 ? weapon->nextItem() : weapon->previousItem();
        EXPECT_EQ(weapon->getSelectedItem(), c.result) << c.items << " " << c.selected << " " << c.step;
        EXPECT_TRUE(weapon->isSelectingItem());
        EXPECT_EQ(weapon->getWeaponTimeOut(), 3.0f);
        EXPECT_FALSE(weapon->doneSelectingItem());
    }
    // A later step only restarts the time-out.
    static_cast<Data*>(system.findNamedObject("Weapon/CurrentWeaponTimeOut"))->set(system, 2.0f);
    static_cast<Data*>(system.findNamedObject("Weapon/WeaponTimeOut"))->set(system, 1.5f);
    weapon->nextItem();
    EXPECT_EQ(weapon->getCurrentWeaponTimeOut(), 0.0f);
    EXPECT_EQ(weapon->getWeaponTimeOut(), 1.5f);

    // No step with the icons hidden, without a local player, or in a vehicle.
    items(4, 2);
    weapon->stopSelectingItem();
    weapon->hide();
    weapon->nextItem();
    weapon->show();
    Firearms arms;
    SoldierHost soldiers;
    soldiers.soldier = arms.make(1, 1, {1});
    vosk::zarn::world::GameObjectHost::install(&soldiers);
    weapon->previousItem();
    vosk::zarn::world::GameObjectHost::install(nullptr);
    players->setLocalHumanPlayer(static_cast<vosk::zarn::world::IPlayer*>(nullptr));
    weapon->previousItem();
    EXPECT_EQ(weapon->getSelectedItem(), 2);
    EXPECT_FALSE(weapon->isSelectingItem());
}

TEST_F(ItemBar, ChoosingAnItem) {
    items(4, 1);
    hud->enableScope(true);
    weapon->selectItem(3);
    EXPECT_EQ(weapon->getActiveWeapon(), 3);
    EXPECT_EQ(weapon->getSelectedItem(), 3);
    EXPECT_TRUE(weapon->isSelectingItem());
    EXPECT_TRUE(weapon->doneSelectingItem());
    EXPECT_EQ(weapon->getWeaponTimeOut(), 1.5f);
    EXPECT_EQ(hud->getScopeIndex(true), 0);
    EXPECT_EQ(host.selected, 3);

    // On a bar the player stepped open the choice closes it; the cursor stays.
    weapon->stopSelectingItem();
    EXPECT_EQ(host.input, 1);
    host.input = 0;
    weapon->stopSelectingItem();
    EXPECT_EQ(host.input, 0) << "a closed bar is not closed again";
    weapon->nextItem();
    ASSERT_EQ(weapon->getSelectedItem(), 4);
    weapon->selectItem(2);
    EXPECT_EQ(weapon->getActiveWeapon(), 2);
    EXPECT_EQ(weapon->getSelectedItem(), 4);
    EXPECT_FALSE(weapon->isSelectingItem());
    EXPECT_FALSE(weapon->doneSelectingItem());
    EXPECT_EQ(host.selected, 2);

    // More names than slots fill the ten slots.
    std::list<std::string> many;
    for (int i = 1; i <= 12; ++i) many.push_back("icon" + std::to_string(i));
    weapon->updateWeaponIcons(many);
    EXPECT_EQ(weapon->getNumberOfItems(), 10);
    EXPECT_EQ(text("Weapon/Icon/WeaponIcon10"), "icon10");
}

}  // namespace hud_pages
