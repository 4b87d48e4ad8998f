// The HUD manager and its pages on a real menu system: every page's names in their order and
// directory, bound to the page's values; a data object that cannot be made is reported and the
// rest registered (the crosshair stops at a text object); the ammunition counters from firearms'
// magazines, the bars, the soldier icon and the item bar's stepping and choosing, and the scope
// and crosshair switches through both HUDs.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "QvMenu/GeneralOptions.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "WorldObjTemplQV/Item.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "Engine/Core/Debug.h"
#include "WorldObjTemplQV/SupplyDepot.h"
#include "QvMenu/HudGame.h"
#include "QvMenu/MapGame.h"
#include "QvMenu/MenuPages.h"
#include "ObjectMemory.h"
#include "StandInObjectHost.h"
#include "TestServerHost.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/QvOccupiedVehicleData.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/WorldObjTemplVehicle/FloatingBundle.h"
#include "StandInMenuGame.h"
#include "StandInTeamPlayer.h"
#include "Engine/Core/Locale.h"
#include "RERiruVodOrez/Game.h"
#include "WorldObjTemplQV/Projectile.h"
#include "menuframework/Function.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "menuframework/Data.h"
#include "menuframework/Memory.h"

namespace hud_pages {

using vosk::mosk::Data;
using vosk::qv::menu::HudManager;
using vosk::zarn::world::FireArms;
using vosk::zarn::world::FireArmsTemplate;

struct Name {
    const char* directory;
    const char* name;
};

// The name tree's path of a name; root names have no directory part.
std::string pathOf(const Name& n) {
    return *n.directory != '\0' ? std::string(n.directory) + "/" + n.name : std::string(n.name);
}

// Every name the manager registers, in its order: soldier, vehicle (its reload and direction
// bars), counters, soldier ammunition, vehicle ammunition, crosshair, overheat, weapon, radio.
std::vector<Name> allNames() {
    std::vector<Name> names = {
        {"Soldier", "SoldierPose"}, {"Soldier", "ShowSoldierIcon"}, {"Soldier", "SoldierHitPoints"},
        {"Soldier", "SoldierMaxHitPoints"}, {"Soldier", "SoldierIcon"}, {"Soldier", "SoldierHealthBarIcon"},
        {"Soldier", "SoldierHealthBarFullIcon"},
        {"Ammo", "ReloadTime"}, {"Ammo", "ReloadTimeSecondary"},
        {"DirectionBar", "ShowDirectionBar"}, {"DirectionBar", "DirectionBarX"}, {"DirectionBar", "DirectionBarY"},
        {"DirectionBar", "DirectionBarYNormal"}, {"DirectionBar", "OldDirectionBarX"},
        {"DirectionBar", "OldDirectionBarY"}, {"DirectionBar", "ArtDofAngle"}, {"DirectionBar", "ArtPosAngle"},
        {"Submarine", "ShowSubmarine"}, {"Submarine", "ShowPeriscope"}, {"Submarine", "DiveAngle"},
        {"Submarine", "DirectionAngle"}, {"Submarine", "Depth"}, {"Submarine", "MaxDepth"},
        {"Submarine", "WaterDepth"}, {"Submarine", "WantedDepth"}, {"Submarine", "MaximumDepth"},
        {"Submarine", "Oxygen"}, {"Submarine", "ShowDepthHud"},
        {"Occupied", "OccupiedData"}, {"Vehicle", "ShowVehicleIcon"}, {"Vehicle", "ShowTurretIcon"},
        {"Vehicle", "VehicleHitPoints"}, {"Vehicle", "VehicleMaxHitPoints"}, {"Vehicle", "VehicleIcon"},
        {"Vehicle", "RedrawVehicleIcon"},
        {"Ammo", "PrimaryAmmo"}, {"Ammo", "MaxPrimaryAmmo"}, {"Ammo", "PrimaryMag"},
        {"Ammo", "AmmoType"}, {"Ammo/SoldierAmmo", "SoldierAmmoPosX"}, {"Ammo/SoldierAmmo", "SoldierAmmoPosY"},
        {"Ammo/SoldierAmmo", "SoldierAmmoTextPosX"}, {"Ammo/SoldierAmmo", "SoldierAmmoTextPosY"},
        {"Ammo/SoldierAmmo", "SoldierAmmoBarSize"}, {"Ammo/SoldierAmmo", "SoldierAmmoHasMag"},
        {"Ammo/SoldierAmmo", "SoldierAmmoBar"}, {"Ammo/SoldierAmmo", "SoldierAmmoBarFill"},
        {"Ammo/SoldierAmmo", "SoldierAmmoIcon"},
        {"Ammo", "NumberOfWeaponIcons"}, {"Ammo", "PrimaryAmmoText"}, {"Ammo", "PrimaryAmmoBar"},
        {"Ammo", "RedrawPrimaryAmmo"}, {"Ammo", "SecondaryAmmo"}, {"Ammo", "SecondaryAmmoText"},
        {"Ammo", "MaxSecondaryAmmo"}, {"Ammo", "SecondaryAmmoBar"}, {"Ammo", "RedrawSecondaryAmmo"},
        {"Ammo", "UnlimitedPrimaryAmmo"}, {"Ammo", "UnlimitedSecondaryAmmo"}, {"Ammo", "PrimaryAmmoIcon"},
        {"Ammo", "SecondaryAmmoIcon"},
        {"CrossHair", "SniperSight"}, {"CrossHair", "ScopeIcon"}, {"CrossHair", "SightIcon"},
        {"CrossHair", "ScopeIndex"}, {"CrossHair", "Radius"}, {"CrossHair", "Deviation"},
        {"CrossHair", "ShowCrossHair"}, {"CrossHair", "CrossHairType"}, {"CrossHair", "CrossHairIcon"},
        {"Overheat", "OverHeat"}, {"Recover", "ShowRecover"}, {"Recover", "Recover"},
        {"Weapon", "WeaponSelect"}, {"Weapon", "ActiveWeapon"}, {"Weapon", "SelectingWeapon"},
        {"Weapon", "ShowWeaponIcon"}, {"Weapon", "NumberOfItems"}, {"Weapon", "CurrentWeaponTimeOut"},
        {"Weapon", "WeaponTimeOut"},
    };
    // The seat dots and the riders' texts follow the vehicle's flags, before the counters.
    auto at = names.begin() + 35;
    std::vector<Name> seats;
    static std::vector<std::string> seatNames;
    if (seatNames.empty()) {
        for (int n = 1; n <= 10; ++n) {
            seatNames.push_back("VehiclePosX" + std::to_string(n));
            seatNames.push_back("VehiclePosY" + std::to_string(n));
        }
        seatNames.push_back("ShowVehiclePlayers");
        for (int n = 1; n <= 7; ++n) seatNames.push_back("VehiclePlayersText" + std::to_string(n));
    }
    for (size_t i = 0; i < seatNames.size(); ++i)
        seats.push_back({i < 20 ? "Vehicle/VehiclePos" : i == 20 ? "Vehicle" : "Vehicle/VehiclePlayers",
                         seatNames[i].c_str()});
    names.insert(at, seats.begin(), seats.end());
    static const char* const icons[] = {"WeaponIcon1", "WeaponIcon2", "WeaponIcon3", "WeaponIcon4", "WeaponIcon5",
                                        "WeaponIcon6", "WeaponIcon7", "WeaponIcon8", "WeaponIcon9", "WeaponIcon10"};
    for (const char* icon : icons) names.push_back({"Weapon/Icon", icon});
    // The tool tips: flags and numbers, the three texts, the key lines pairwise, the text tip.
    names.push_back({"ToolTip", "ShowToolTip"});
    names.push_back({"Radio", "ShowRadioToolTip"});
    for (const char* n : {"ToolTipIndex", "ToolTipTime", "MaxToolTipTime", "SmallToolTip", "ToolTipKeyString",
                          "ToolTipHeading", "ToolTipFooter"})
        names.push_back({"ToolTip", n});
    static std::vector<std::string> keyLines;
    if (keyLines.empty())
        for (int line = 0; line < 10; ++line) {
            keyLines.push_back("ToolTipKey" + std::to_string(line));
            keyLines.push_back("ToolTipKeyText" + std::to_string(line));
        }
    for (const std::string& n : keyLines) names.push_back({"ToolTip/Key", n.c_str()});
    for (const char* n : {"ShowToolTipText", "FadeToolTipText", "ToolTipState", "ToolTipStateChange"})
        names.push_back({"ToolTip/Text", n});
    for (const char* n : {"ShowRadioIcons", "RadioMessage", "RadioCategory", "NumberOfControlPoints",
                          "CurrentTimeOut", "RadioGameMode", "RadioIconType"})
        names.push_back({"Radio", n});
    static const char* const keys[] = {"RadioKey1", "RadioKey2", "RadioKey3", "RadioKey4",
                                       "RadioKey5", "RadioKey6", "RadioKey7", "RadioKey8"};
    for (const char* key : keys) names.push_back({"Radio/Key", key});
    static const char* const points[] = {"ControlPointCoordinate1", "ControlPointCoordinate2",
                                         "ControlPointCoordinate3", "ControlPointCoordinate4",
                                         "ControlPointCoordinate5", "ControlPointCoordinate6",
                                         "ControlPointCoordinate7"};
    for (const char* point : points) names.push_back({"Radio/ControlPoint", point});
    names.push_back({"Radio", "TextType"});
    // The spawn menu: the team change, the kit choice and its fifteen texts, the root names.
    for (const char* name : {"ShowChangeTeam", "AllowTeamChange", "NewTeam"}) names.push_back({"ChangeTeam", name});
    for (const char* name : {"IsAlive", "SelectedKit", "GameKit", "ShowKit", "NrOfScout", "NrOfAssault", "NrOfAT",
                             "NrOfMedic", "NrOfEngineer", "ShowChangeKit"})
        names.push_back({"Kit", name});
    static const char* const kKitTexts[] = {"KitIcon1", "KitName1", "ActiveKitName1", "KitIcon2", "KitName2",
                                            "ActiveKitName2", "KitIcon3", "KitName3", "ActiveKitName3",
                                            "KitIcon4", "KitName4", "ActiveKitName4", "KitIcon5", "KitName5",
                                            "ActiveKitName5"};
    for (int k = 0; k < 15; ++k) names.push_back({k % 3 == 0 ? "Kit/Icons" : "Kit/Strings", kKitTexts[k]});
    for (const char* name : {"ShowSpawnText", "SpawnText", "ShowLostSpawnPoint"}) names.push_back({"", name});
    return names;
}

// The names the allocator was asked for, and the one at which it fails.
std::vector<std::string> gAsked;
std::string gFailAt;
void* recordingAllocate(size_t size, const char* name) {
    gAsked.emplace_back(name);
    return gFailAt == name ? nullptr : vosk::mosk::Memory::operator new(size);
}

// A menu system with the manager made, initialised and registered.
class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        gAsked.clear();
        vosk::qv::menu::hudDataAllocator = &recordingAllocate;
    }
    void TearDown() override {
        hud.reset();
        system.exit();
        vosk::qv::menu::hudDataAllocator = &vosk::qv::menu::menuMemoryAllocate;
        gFailAt.clear();
    }
    void make() {
        hud = std::make_unique<HudManager>();
        hud->init(&system);
        EXPECT_TRUE(hud->registerMenuData());
        EXPECT_TRUE(hud->registerMenuFunctions());
    }
    Data* find(const Name& n) {
        const std::string path = pathOf(n);
        return static_cast<Data*>(system.findNamedObject(path.c_str()));
    }
    std::string text(const char* path) {
        auto* data = static_cast<Data*>(system.findNamedObject(path));
        if (data == nullptr) return "<none>";
        char buffer[64];
        data->stringCopy(system, buffer, sizeof buffer);
        return buffer;
    }
    float value(const char* path) {
        auto* data = static_cast<Data*>(system.findNamedObject(path));
        return data != nullptr ? data->value(system) : -12345.0f;
    }

    vosk::zarn::menu::ZarnSystem system;
    std::unique_ptr<HudManager> hud;
};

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
        if (std::string(n.directory).rfind("Vehicle", 0) == 0) in = true;
        else if (in) break;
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
        {"ScopeIcon", nullptr,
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
        } kTips[] = {{"TOOLTIP_CLOSE_TO_VEHICLE", 10, 1, 1, false},      {"TOOLTIP_CLOSE_TO_FLAG", 10, 0, 1, false},
                     {"TOOLTIP_CLOSE_TO_CONTROLPOINT", 15, 0, 1, false}, {"TOOLTIP_CLOSE_TO_HEAL", 10, 0, 1, false},
                     {"TOOLTIP_CLOSE_TO_REPAIR", 10, 0, 1, false},       {"TOOLTIP_CLOSE_TO_RELOAD", 10, 0, 1, false},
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
class Firearms {
public:
    Firearms() = default;
    Firearms(const Firearms&) = delete;
    Firearms& operator=(const Firearms&) = delete;
    FireArms* make(int magSize, int magazines, std::vector<int> mags, FireArmsTemplate* t = nullptr) {
        if (t == nullptr) t = &mTemplates.emplace_back();
        t->setMagSize(magSize);
        t->setNumOfMag(magazines);
        auto* firearm = new FireArms(t);
        firearm->mags() = std::move(mags);
        mFirearms.push_back(firearm);
        return firearm;
    }
    ~Firearms() {
        for (FireArms* f : mFirearms) f->release();
    }

private:
    std::list<FireArmsTemplate> mTemplates;
    std::vector<FireArms*> mFirearms;
    korrin_test::ObjectMemory mMemory;  // last: taken down before the templates
};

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

namespace hud_pages::vehicle_hud {

using vosk::zarn::world::FireArms;
using vosk::zarn::world::FireArmsTemplate;

using vosk::zarn::world::IPlayer;
using vosk::zarn::world::PlayerControlObject;
using vosk::zarn::world::PlayerControlObjectTemplate;

using korrin_test::TeamPlayer;

// The start-up object with its menu controller.
class MenuHost final : public korrin_test::ServerHost {
public:
    vosk::qv::QvMenu* getMenu() const override { return menu; }
    vosk::qv::QvMenu* menu = nullptr;
};

// A position whose rider the test chooses.
class Seat final : public PlayerControlObject {
public:
    using PlayerControlObject::PlayerControlObject;
    IPlayer* getOccupingPlayer() const override { return rider; }
    bool isOccupied() const override { return occupied; }
    IPlayer* rider = nullptr;
    bool occupied = false;
};

// A vehicle of seats (position ids 0 up) whose dots and riders a row describes, its players on
// teams 1 and 2 and, unless told otherwise, the first of them the local human player.
class VehicleSeats : public Hud {
protected:
    enum Rider { Free, Local, Mate, Enemy, Nobody, NoTemplate };
    struct SeatRow {
        Rider rider;
        float x, y;
    };
    void SetUp() override {
        Hud::SetUp();
        make();
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        const struct {
            const char* name;
            int team;
        } who[] = {{"Ann", 1}, {"Bo", 1}, {"Cy", 2}};
        for (const auto& w : who) {
            auto* p = new TeamPlayer();
            p->setName(w.name);
            p->setTeam(w.team);
            players->addPlayer(p);
            people.push_back(p);
        }
        players->setLocalHumanPlayer(people[0]);
        vehicle = hud->getVehicle();
    }
    void TearDown() override {
        for (Seat* s : seats) s->release();
        vosk::zarn::world::playerManager = nullptr;
        for (TeamPlayer* p : people) {
            players->removePlayer(p);
            p->release();
        }
        players->release();
        Hud::TearDown();
    }
    // The root is the first seat.
    Seat* build(const std::vector<SeatRow>& rows) {
        for (const SeatRow& row : rows) {
            PlayerControlObjectTemplate* t = nullptr;
            if (row.rider != NoTemplate) {
                t = &templates.emplace_back();
                t->setVehicleIconPos({row.x, row.y});
            }
            Seat* seat = seats.emplace_back(new Seat(t));
            seat->occupied = row.rider != Free && row.rider != NoTemplate;
            seat->rider = row.rider == Local ? people[0] : row.rider == Mate ? people[1]
                        : row.rider == Enemy ? people[2] : nullptr;
        }
        for (size_t i = 0; i < seats.size(); ++i) seats[0]->getPcos()[int(i)] = seats[i];
        return seats[0];
    }
    std::vector<int> states(int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(vehicle->getOccupiedData()->getState(i));
        return out;
    }

    std::list<PlayerControlObjectTemplate> templates;
    std::vector<Seat*> seats;
    std::vector<TeamPlayer*> people;
    vosk::zarn::world::PlayerManager* players = nullptr;
    vosk::qv::menu::Vehicle* vehicle = nullptr;
    korrin_test::ObjectMemory memory;
};

// States 1 local, 2 free, 3 teammate, 4 other team; a dot at (0, 0) after truncation and an
// occupant without a player or without a local player show 0; a seat without a template keeps its
// state and ends the pass. Riders' texts name the seat from 1; two named seats show the riders.
TEST_F(VehicleSeats, StatesPositionsAndTexts) {
    const struct {
        const char* what;
        std::vector<SeatRow> rows;
        bool local;
        std::vector<int> states;
        std::vector<std::string> texts;
        bool riders;
    } cases[] = {
        {"every kind", {{Local, 10, 20}, {Free, 11, 21}, {Mate, 12, 22}, {Enemy, 13.9f, 23.9f}, {Nobody, 14, 24}},
         true, {1, 2, 3, 4, 0, 0}, {"(1) Ann", "", "(3) Bo", "(4) Cy", ""}, true},
        {"dot at (0.4, 0.7)", {{Local, 0.4f, 0.7f}, {Free, 0, 0}}, true, {0, 0}, {"(1) Ann", ""}, false},
        {"one named seat", {{Mate, 5, 5}, {Free, 6, 6}}, true, {3, 2}, {"(1) Bo", ""}, false},
        {"no local player", {{Free, 5, 5}, {Enemy, 6, 6}}, false, {2, 0}, {"", "(2) Cy"}, false},
        {"no template ends it", {{Free, 5, 5}, {NoTemplate, 0, 0}, {Free, 7, 7}}, true, {2, 2, 0}, {"", "", ""},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Seat* s : seats) s->release();
        seats.clear();
        templates.clear();
        vehicle->disable();
        players->setLocalHumanPlayer(c.local ? people[0] : nullptr);
        Seat* root = build(c.rows);
        vehicle->enterVehicle(root, true);
        EXPECT_EQ(states(int(c.states.size())), c.states);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(vehicle->getSeatText(int(i)), c.texts[i]) << i;
            const std::string path = "Vehicle/VehiclePlayers/VehiclePlayersText" + std::to_string(i + 1);
            EXPECT_EQ(text(path.c_str()), c.texts[i]) << i;
        }
        EXPECT_EQ(vehicle->getShowVehiclePlayers(), c.riders);
    }
    // The truncated dot reaches the menu data; a later pass with one rider keeps the riders shown.
    EXPECT_EQ(value("Vehicle/VehiclePos/VehiclePosX1"), 5.0f);
    EXPECT_EQ(value("Vehicle/VehiclePos/VehiclePosY1"), 5.0f);
    EXPECT_EQ(vehicle->getSeatX(3), 13);
    EXPECT_EQ(vehicle->getSeatY(3), 23);
}

// Twelve seats: texts for the first seven, states and dots for the first ten, nothing beyond.
TEST_F(VehicleSeats, MoreSeatsThanThePageHolds) {
    std::vector<SeatRow> rows;
    for (int i = 0; i < 12; ++i) rows.push_back({i % 2 == 0 ? Enemy : Mate, float(i + 1), 1});
    Seat* root = build(rows);
    vehicle->exitVehicle(root, false);
    EXPECT_EQ(vehicle->getSeatText(6), "(7) Cy");
    EXPECT_EQ(states(12), (std::vector<int>{4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 0, 0}));
    EXPECT_EQ(vehicle->getSeatX(9), 10);
    EXPECT_TRUE(vehicle->getShowVehiclePlayers());
}

// Leaving the vehicle HUD in the page's order of effects; entering starts the displays at 0.
TEST_F(VehicleSeats, EnableAndDisable) {
    // The controller makes its own HUD manager; the page under test stays the global one.
    vosk::qv::QvMenu menu;
    vosk::qv::menu::hudManager = hud.get();
    MenuHost host;
    host.menu = &menu;
    vosk::qv::gameServerHost = &host;
    auto* bar = vehicle->getDirectionBar();
    bar->show();
    menu.getMapNode()->setSonarAngle(1.5f);
    menu.setTimer(u"t", 5);
    menu.setCameraTimer(u"c", 7);
    hud->getCrossHair()->setScopeIndex(2);
    vehicle->getReloadBar()->setReloadTime(0.5f);
    vehicle->disable();
    EXPECT_FALSE(vehicle->getShowVehicleIcon());
    EXPECT_TRUE(vehicle->getVehicleAmmo()->getRedrawPrimaryAmmo());
    EXPECT_EQ(hud->getCrossHair()->getScopeIndex(), 0);
    EXPECT_EQ(vehicle->getReloadBar()->getReloadTime(), 0.0f);
    EXPECT_EQ(value("Weapon/ShowWeaponIcon"), 1.0f);
    EXPECT_EQ(menu.getCountdown(vosk::qv::QvMenu::CTimer).value, 0);
    EXPECT_EQ(menu.getCountdown(vosk::qv::QvMenu::CCamera).value, 0);
    EXPECT_FALSE(bar->getShowDirectionBar());
    EXPECT_EQ(bar->getOldDirectioBarX(), 999.0f);
    EXPECT_EQ(bar->getOldDirectioBarY(), 999.0f);
    EXPECT_EQ(menu.getMapNode()->getSonarAngle(), 0.0f);

    hud->getCrossHair()->setScopeIndex(1);
    hud->setShowRecover(2);
    vehicle->enable();
    EXPECT_TRUE(vehicle->getShowVehicleIcon());
    EXPECT_EQ(hud->getCrossHair()->getScopeIndex(), 0);
    EXPECT_EQ(value("Recover/ShowRecover"), 0.0f);
    menu.setShowParachute(true);
    vehicle->enterVehicle(build({{Free, 1, 1}}), true);
    EXPECT_FALSE(menu.getShowParachute());
    vosk::qv::gameServerHost = nullptr;
}


// The weapons of the position: a run of equal template names counts once, and only two reach
// the displays (bar 1 the primary, bar 2 the secondary); a null entry is passed over.
TEST_F(VehicleSeats, WeaponRunsDriveTwoBars) {
    const struct {
        std::vector<const char*> names;  // the magazine of weapon i holds i + 5 rounds
        int primary, secondary;
    } cases[] = {
        {{"gun", "gun", "cannon"}, 5, 7},
        {{"gun", "cannon", "rocket"}, 5, 6},
        {{nullptr, "gun"}, 6, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.primary * 10 + c.secondary);
        std::list<FireArmsTemplate> named;  // outlives the firearms
        Firearms arms;
        Seat* root = build({{Free, 1, 1}});
        for (size_t i = 0; i < c.names.size(); ++i) {
            if (c.names[i] == nullptr) {
                root->getWeapons().push_back(nullptr);
                continue;
            }
            FireArmsTemplate* t = &named.emplace_back();
            t->setName(c.names[i]);
            root->getWeapons().push_back(arms.make(40, 1, {int(i) + 5}, t));
        }
        auto* ammo = vehicle->getVehicleAmmo();
        ammo->setSecondaryAmmo(-1, -1, -1, false);
        vehicle->update(static_cast<vosk::zarn::world::IObject*>(root));
        EXPECT_EQ(ammo->getPrimaryAmmoText(), c.primary);
        EXPECT_EQ(ammo->getSecondaryAmmoText(), c.secondary);
        root->getWeapons().clear();
        seats.clear();
        root->release();
    }
    // Not a player-control object: nothing.
    vehicle->update(nullptr);
}

// The used part of a bar: the reload's above 0.1 s left, else the firing pause's above 0.1 s,
// else none; bar 2 shows only full or empty, another bar nothing.
TEST_F(VehicleSeats, ReloadBarThresholds) {
    const struct {
        float reloadLeft, fireLeft;
        int bar;
        float primary;
        int secondary;
    } cases[] = {
        {0.5f, 0.0f, 1, 0.75f, -7},  {0.1f, 0.5f, 1, 0.5f, -7}, {0.1f, 0.1f, 1, 1.0f, -7},
        {0.1f, 0.1f, 2, -7.0f, 1},   {0.5f, 0.0f, 2, -7.0f, 0}, {0.5f, 0.0f, 3, -7.0f, -7},
    };
    Firearms arms;
    FireArms* weapon = arms.make(10, 1, {10});
    auto* bars = vehicle->getReloadBar();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reloadLeft << " " << c.fireLeft << " bar " << c.bar);
        bars->setReloadTime(-7.0f);
        bars->setReloadTimeSecondary(-7);
        vehicle->updateAmmoBar(weapon, c.reloadLeft, c.fireLeft, 2.0f, 1.0f, c.bar);
        EXPECT_EQ(bars->getReloadTime(), c.primary);
        EXPECT_EQ(bars->getReloadTimeSecondary(), c.secondary);
    }
}


// A submarine whose depth and oxygen the test sets.
class Boat final : public PlayerControlObject {
public:
    using PlayerControlObject::PlayerControlObject;
    float getSubmarineCurrentDepth() override { return depth; }
    float getSubmarineCurrentOxygenLevel() const override { return oxygen; }
    float depth = 0.0f;
    float oxygen = 0.5f;
};

// The submarine display from a boat of maximum depth 50, periscope limit 5, depth modifier 2 and
// direction modifier 0.25, on ground of height 10.
class SubmarineDisplay : public VehicleSeats {
protected:
    void SetUp() override {
        VehicleSeats::SetUp();
        savedTerrain = vosk::zarn::geom::terrainBase;
        vosk::zarn::geom::terrainBase = &ground;
        boatTemplate.submarineData(0, 0, 0, 1.0f, 5.0f, 50.0f, 0);
        boatTemplate.setSubmarineHudDepthModifier(2.0f);
        boatTemplate.setSubmarineHudDirModifier(0.25f);
        boat = new Boat(&boatTemplate);
        sub = vehicle->getSubmarine();
        vosk::qv::gameServerHost = &host;
        host.menu = &menu;
        vosk::qv::menu::hudManager = hud.get();
    }
    void TearDown() override {
        vosk::qv::gameServerHost = nullptr;
        boat->release();
        vosk::zarn::geom::terrainBase = savedTerrain;
        VehicleSeats::TearDown();
    }
    void place(float fx, float fy, float fz) {
        vosk::zarn::Mat4 m = {};
        m(0, 0) = 1.0f;
        m(1, 1) = 1.0f;
        m(2, 0) = fx;
        m(2, 1) = fy;
        m(2, 2) = fz;
        m(3, 3) = 1.0f;
        boat->setAbsoluteTransformation(m);
    }
    void at(float depth) {
        boat->depth = depth;
        sub->updateSubmarineData(boat, {0.0f, 0.0f, 1.0f});
    }

    vosk::zarn::geom::ITerrain* savedTerrain = nullptr;
    vosk::zarn::geom::NullTerrain ground;
    PlayerControlObjectTemplate boatTemplate;
    Boat* boat = nullptr;
    vosk::qv::menu::Submarine* sub = nullptr;
    vosk::qv::QvMenu menu;
    MenuHost host;
};

// Dive angle from the forward axis: level 0, F.y 0.5 over 0.75 gives asin(2/3); beyond the range
// the ratio is held at 1. The direction loses its modifier, the oxygen is in hundredths.
TEST_F(SubmarineDisplay, AnglesAndOxygen) {
    ground.setWaterLevel(40.0f);
    const struct {
        float fx, fy, fz, dive;
    } cases[] = {{0, 0, 1, 0.0f}, {0, 0.5f, std::sqrt(0.75f), 0.7297f}, {0, -0.5f, 0.1f, -1.5708f}};
    for (const auto& c : cases) {
        place(c.fx, c.fy, c.fz);
        at(3.0f);
        EXPECT_NEAR(sub->getDiveAngle(), c.dive, 1e-4f) << c.fy;
    }
    EXPECT_NEAR(sub->getDirectionAngle(), -0.25f, 1e-6f);
    EXPECT_EQ(sub->getOxygen(), 50);
    EXPECT_TRUE(sub->getShowSubmarine());
    EXPECT_EQ(value("Submarine/Oxygen"), 50.0f);
}

// In 30 of water (truncated) the boat's 50 is beyond the water: 9999 less the modifier; the
// floating part's wanted depth is held at 0.75 of the water. Above the water line the depth is 0.
TEST_F(SubmarineDisplay, DepthsAndTheWater) {
    place(0, 0, 1);
    vosk::zarn::world::FloatingBundleTemplate floatTemplate;
    auto* floating = new vosk::zarn::world::FloatingBundle(&floatTemplate);
    floatTemplate.setPhysicsNodeComponent(floating);
    auto* node = dynamic_cast<vosk::zarn::world::PhysicsFloatingBundle*>(floating->getPhysicsNode());
    ASSERT_NE(node, nullptr);
    node->setWantedDepth(-28.0f);
    boat->addChild(floating);
    const struct {
        float water, depth;
        int maximumDepth;
        float maxDepth, wanted, shown;
    } cases[] = {
        {40.7f, 3.0f, 30, 9997.0f, 22.5f, 1.0f},
        {70.0f, 3.0f, 60, 48.0f, 28.0f, 1.0f},
        {40.0f, -4.0f, 30, 9997.0f, 22.5f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.water);
        ground.setWaterLevel(c.water);
        at(c.depth);
        EXPECT_EQ(sub->getMaximumDepth(), c.maximumDepth);
        EXPECT_NEAR(sub->getWaterDepth(), c.water - 10.0f, 1e-5f);
        EXPECT_EQ(sub->getMaxDepth(), c.maxDepth);
        EXPECT_EQ(sub->getWantedDepth(), c.wanted);
        EXPECT_EQ(sub->getDepth(), c.shown);
    }
    // A boat of unlimited depth shows the water's depth.
    boatTemplate.submarineData(0, 0, 0, 1.0f, 5.0f, -1.0f, 0);
    at(3.0f);
    EXPECT_EQ(sub->getMaxDepth(), 28.0f);
    boat->removeChild(floating);
    floating->release();
}

// The depth display comes below the periscope limit and goes only once the boat has risen above
// the limit by more than 0.5 from where it came, switching the full-screen map off.
TEST_F(SubmarineDisplay, DepthDisplayHysteresis) {
    ground.setWaterLevel(100.0f);
    place(0, 0, 1);
    const struct {
        float depth;
        bool periscope, display, map;
    } steps[] = {
        {4.0f, true, false, true}, {5.5f, false, true, true}, {6.0f, false, true, true},
        {5.0f, true, true, true},  {4.75f, true, false, false}, {5.25f, false, true, false},
    };
    menu.setFullscreenMap(true);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.depth);
        at(s.depth);
        EXPECT_EQ(sub->getShowPeriscope(), s.periscope);
        EXPECT_EQ(sub->getShowDepthHud(), s.display);
        EXPECT_EQ(menu.isFullscreenMap(), s.map);
    }
    auto* done = static_cast<vosk::mosk::Function*>(system.findNamedObject("Submarine/ShowDepthHudDone"));
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->call(system));
    EXPECT_TRUE(menu.isFullscreenMap());
    // Not a player-control object: nothing changes; leaving the vehicle HUD hides the display.
    at(9.0f);
    sub->updateSubmarineData(nullptr, {0, 0, 1});
    vehicle->disable();
    EXPECT_FALSE(sub->getShowSubmarine());
    EXPECT_FALSE(sub->getShowDepthHud());
    EXPECT_FALSE(sub->getShowPeriscope());
}

// The kit templates' class, for a template manager of the test's own.
class KitKind final : public vosk::zarn::ModuleBase {
public:
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override {
        classes.push_back({vosk::zarn::world::CID_KitTemplate, "Kit", &vosk::zarn::world::KitTemplate::create});
    }
};

// The game the spawn menu asks, recording what it sends.
struct RecordingHudGame final : vosk::qv::menu::HudGame {
    bool networked = true;
    bool kitRoute = true;
    std::vector<std::string> sent;
    bool hasGame() override { return true; }
    int getGamePlayMode() override { return 2; }
    int getGameStatus() override { return 1; }
    int getNumberOfTickets(unsigned) override { return 100; }
    std::string getTeamSkin(int) override { return std::string(); }
    void setCallForMedic(IPlayer*, bool) override {}
    void setCallForEngineer(IPlayer*, bool) override {}
    void playVoice(vosk::zarn::world::IObject*, int) override {}
    void speakLine(vosk::zarn::world::IObject*, int, const std::string&) override {}
    bool isNetworked() override { return networked; }
    void setTeam(int team) override { sent.push_back("team " + std::to_string(team)); }
    void suicide(int id) override { sent.push_back("suicide " + std::to_string(id)); }
    bool changeKit(IPlayer* player, int kit) override {
        if (!kitRoute) return false;
        sent.push_back("kit " + (player != nullptr ? player->getName() : std::string("-")) + " " + std::to_string(kit));
        return true;
    }
};

// The team change is refused for the own team and counted otherwise, sent only in a networked
// game with the spawn choice cleared; suicide and the kit go to the game; a kit may change within
// a reloading depot's radius (inclusive) or in an armoured personnel carrier.
TEST_F(VehicleSeats, TeamSuicideAndKitRequestsAndWhereAKitMayChange) {
    RecordingHudGame game;
    vosk::qv::menu::hudGame = &game;
    std::ostringstream lines;
    vosk::zarn::setChannelStream(&lines);
    auto taken = [&] {
        vosk::zarn::channelStream().flush();
        std::string text = lines.str();
        lines.str("");
        return text;
    };
    vosk::qv::menu::SpawnInterface& spawn = *hud->getSpawnInterface();
    auto setValue = [&](const char* path, float v) { find({"ChangeTeam", path})->set(system, v); };
    spawn.setRequestedSpawnPoint(7);
    spawn.setChosenSpawnPoint(3);
    setValue("NewTeam", 1.0f);  // Ann's own team
    EXPECT_FALSE(spawn.changeTeam());
    EXPECT_EQ(spawn.getAllowTeamChange(), 0);
    setValue("NewTeam", 2.0f);
    taken();
    EXPECT_TRUE(spawn.changeTeam());
    EXPECT_EQ(spawn.getAllowTeamChange(), 1);
    EXPECT_EQ(game.sent, std::vector<std::string>{"team 2"});
    EXPECT_NE(taken().find("\nSTREAM_DEBUG: <Client> Setting team: 2"), std::string::npos);
    EXPECT_EQ(spawn.getRequestedSpawnPoint(), 0);
    EXPECT_EQ(spawn.getChosenSpawnPoint(), 0);
    game.networked = false;
    EXPECT_TRUE(spawn.changeTeam());  // counted, not sent
    EXPECT_EQ(spawn.getAllowTeamChange(), 2);
    EXPECT_EQ(game.sent.size(), 1u);
    game.networked = true;
    players->setLocalHumanPlayer(nullptr);
    setValue("NewTeam", 1.0f);
    EXPECT_TRUE(spawn.changeTeam());  // without a local player always sent
    EXPECT_EQ(game.sent.back(), "team 1");
    EXPECT_FALSE(spawn.allowKitChange());
    players->setLocalHumanPlayer(people[0]);

    game.sent.clear();
    EXPECT_TRUE(spawn.suicide());
    EXPECT_NE(taken().find("\nSTREAM_WARNING: Suicide"), std::string::npos);
    spawn.enableKitChange();
    spawn.setSelectedKit(3);
    EXPECT_TRUE(spawn.changeKit());
    EXPECT_FALSE(spawn.getShowChangeKit());
    EXPECT_EQ(game.sent, (std::vector<std::string>{"suicide -1", "kit Ann 3"}));
    game.kitRoute = false;
    spawn.enableKitChange();
    EXPECT_TRUE(spawn.changeKit());  // nothing sent, the kit menu closed all the same
    EXPECT_FALSE(spawn.getShowChangeKit());

    // Where the kit may change: a seat of the local player at distances from a reloading depot.
    Seat* ride = build({{Local, 0.0f, 0.0f}});
    people[0]->ridden = ride;
    vosk::zarn::world::SupplyDepotTemplate depotKind;
    depotKind.setRadius(5.0f);
    depotKind.addAmmoType(3, -1, 5.0f, 0.0f);
    auto* depot = static_cast<vosk::zarn::world::SupplyDepot*>(depotKind.createObject());
    depot->init();
    depot->setAbsolutePosition(vosk::zarn::Pos3(10, 0, 10));
    for (const auto& [x, allowed] : std::vector<std::pair<float, bool>>{{15.0f, true}, {15.01f, false}}) {
        ride->setAbsolutePosition(vosk::zarn::Pos3(x, 0, 10));
        EXPECT_EQ(spawn.allowKitChange(), allowed) << x;
    }
    templates.front().setVehicleType(vosk::zarn::world::VTApc);
    EXPECT_TRUE(spawn.allowKitChange());
    templates.front().setVehicleType(vosk::zarn::world::VTScoutCar);
    EXPECT_FALSE(spawn.allowKitChange());
    people[0]->ridden = nullptr;
    depot->destroy();
    vosk::zarn::world::objectManager->destroyObjects();
    vosk::qv::menu::hudGame = nullptr;
    vosk::zarn::setChannelStream(nullptr);
}

// The player's record as the spawn text reads it: only his spawn group.
struct SpawnGroupGame final : vosk::qv::menu::MapGame {
    int group = 0;
    vosk::zarn::world::IObject* getDefaultVehicle(IPlayer*) override { return nullptr; }
    bool getFlagHolder(IPlayer*) override { return false; }
    bool getCall(IPlayer*, bool, double&) override { return false; }
    void endCall(IPlayer*, bool) override {}
    float getTimeOutSideWorld(IPlayer*) override { return 0.0f; }
    float getViewDistance(IPlayer*) override { return 0.0f; }
    bool isCaptureTheFlag() override { return false; }
    uint8_t getTimeAllowedOutSideWorld() override { return 0; }
    void setKit(IPlayer*, int) override {}
    void setSpawnGroup(IPlayer*, int) override {}
    int getSpawnGroup(IPlayer*) override { return group; }
};

// The spawn text tells whether a spawn point is chosen (the player's group and a request), and
// shows while no lost spawn point is shown.
TEST_F(VehicleSeats, TheSpawnTextFollowsTheChoice) {
    SpawnGroupGame records;
    vosk::qv::menu::mapGame = &records;
    vosk::qv::menu::SpawnInterface& spawn = *hud->getSpawnInterface();
    const struct {
        int group, requested;
        const char* text;
    } cases[] = {{0, 0, "RESPAWN_SPAWN_POINT_NOT_SELECTED"}, {3, 0, "RESPAWN_SPAWN_POINT_NOT_SELECTED"},
                 {0, 5, "RESPAWN_SPAWN_POINT_NOT_SELECTED"}, {3, 5, "RESPAWN_SPAWN_POINT_SELECTED"}};
    for (const auto& c : cases) {
        records.group = c.group;
        spawn.setRequestedSpawnPoint(c.requested);
        spawn.updateSpawnText(people[0], 0.0f);
        const std::u16string text = spawn.getSpawnText();
        EXPECT_EQ(std::string(text.begin(), text.end()), c.text) << c.group << c.requested;
        EXPECT_TRUE(spawn.getShowSpawnText());
    }
    find({"", "ShowLostSpawnPoint"})->set(system, 1.0f);
    spawn.updateSpawnText(people[0], 0.0f);
    EXPECT_FALSE(spawn.getShowSpawnText());
    vosk::qv::menu::mapGame = nullptr;
}

// The spawn menu on the full-screen map and closed, for the local player Ann of team 1; the game's
// kit table names a kit template for team 1's scout and one the template manager does not know.
TEST_F(VehicleSeats, SpawnMenuOnTheMapAndClosed) {
    vosk::qv::QvMenu controller;
    MenuHost host;
    host.menu = &controller;
    vosk::qv::gameServerHost = &host;
    vosk::qv::menu::hudManager = hud.get();  // the controller made its own
    korrin_test::SoldierHost objects;
    const std::map<int32_t, std::string> kits = {{256, "ScoutKit"}, {257, "Unknown"}, {512, "OtherScout"}};
    objects.kits = &kits;
    objects.soldier = build({{Free, 0.0f, 0.0f}});
    vosk::zarn::world::GameObjectHost::install(&objects);
    auto* kind = new KitKind();
    vosk::zarn::classManager->registerServer(kind);
    auto* manager = new vosk::zarn::world::ObjectTemplateManager();
    vosk::zarn::world::IObjectTemplateManager* saved = vosk::zarn::world::objectTemplateManager;
    vosk::zarn::world::objectTemplateManager = manager;
    for (const char* name : {"ScoutKit", "OtherScout"}) {
        auto* kit = dynamic_cast<vosk::zarn::world::KitTemplate*>(
            const_cast<vosk::zarn::world::IObjectTemplate*>(manager->createTemplate(vosk::zarn::world::CID_KitTemplate, name)));
        ASSERT_NE(kit, nullptr);
        kit->setKitIcon(0, std::string(name) + ".tga");
        kit->setKitName(0, std::string(name) + " name");
        kit->setKitActiveName(0, std::string(name) + " active");
    }

    vosk::qv::menu::SpawnInterface* spawn = hud->getSpawnInterface();
    hud->getSoldier()->show();
    spawn->activateSpawnMenu(true);
    const struct {
        float crossFactor;
        bool onMap;
    } cases[] = {{0.8f, false}, {0.81f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crossFactor);
        controller.getMapNode()->setFullscreenCrossFactor(c.crossFactor);
        controller.setShowIngameChat(!c.onMap);
        spawn->update(nullptr);
        EXPECT_EQ(controller.getShowIngameChat(), !c.onMap);
        EXPECT_EQ(value("Kit/ShowKit"), c.onMap ? 1.0f : 0.0f);
        EXPECT_EQ(value("ChangeTeam/ShowChangeTeam"), c.onMap ? 1.0f : 0.0f);
        EXPECT_EQ(value("Soldier/ShowSoldierIcon"), c.onMap ? 0.0f : 1.0f);
    }
    EXPECT_EQ(text("Kit/Icons/KitIcon1"), "ScoutKit.tga");
    EXPECT_EQ(text("Kit/Strings/KitName1"), "ScoutKit name");
    EXPECT_EQ(text("Kit/Strings/ActiveKitName1"), "ScoutKit active");
    EXPECT_EQ(spawn->getKitIcon(1), "");  // "Unknown" is no template
    for (int k = 0; k < 5; ++k) EXPECT_EQ(spawn->getKitCount(k), 0) << k;

    // Closed: no team; the living local player sits in no vehicle, which is not his default
    // vehicle: the vehicle page and the soldier page come back.
    spawn->activateSpawnMenu(false);
    controller.setShowIngameChat(false);
    spawn->update(nullptr);
    EXPECT_EQ(value("Kit/ShowKit"), 0.0f);
    EXPECT_TRUE(controller.getShowIngameChat());
    EXPECT_EQ(value("Soldier/ShowSoldierIcon"), 1.0f);
    EXPECT_TRUE(vehicle->getShowVehicleIcon());

    vosk::zarn::world::objectTemplateManager = saved;
    manager->deleteAll();
    manager->release();
    vosk::zarn::classManager->unregisterServer(kind);
    kind->release();
    vosk::zarn::world::GameObjectHost::install(nullptr);
    vosk::qv::gameServerHost = nullptr;
}

}  // namespace hud_pages::vehicle_hud

namespace hud_pages::scout_cameras {

using vehicle_hud::MenuHost;
using vehicle_hud::TeamPlayer;
using vosk::zarn::world::IObject;
using vosk::zarn::world::Projectile;

// A camera's template, owned by the test.
class ProjectileTemplate final : public vosk::zarn::world::ProjectileTemplate {
public:
    ~ProjectileTemplate() override = default;
};

// The game's list of placed cameras and the views it is asked for.
class ScoutGame final : public korrin_test::MenuGame {
public:
    void toggleScoutCamera(uint32_t id) override { views.push_back(id); }
    std::vector<uint32_t> views;
};

// Players 1 (Ann, local, team 1, in an artillery position with a camera), 2 (Bo, team 1) and 3 (Cy,
// team 2); cameras, each of a placing player and a time value, named by their place in the list
// from 1 (0 none).
class ScoutCameras : public ::testing::Test {
protected:
    void SetUp() override {
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        const char* names[] = {"Ann", "Bo", "Cy"};
        for (int i = 0; i < 3; ++i) {
            auto* p = new TeamPlayer();
            p->setName(names[i]);
            p->setTeam(i < 2 ? 1 : 2);
            p->setId(i + 1);
            players->addPlayer(p);
            people.push_back(p);
        }
        players->setLocalHumanPlayer(people[0]);
        vosk::qv::game = &scoutGame;
        Projectile::initMemory();
    }
    void TearDown() override {
        vosk::qv::game = nullptr;
        clear();
        vosk::zarn::world::playerManager = nullptr;
        for (TeamPlayer* p : people) {
            players->removePlayer(p);
            p->release();
        }
        players->release();
    }
    void clear() {
        for (Projectile* c : cameras) c->release();
        cameras.clear();
        scoutGame.getScoutCameraList().clear();
    }
    // Cameras placed by the given players (1 to 3), each with the time value.
    void place(std::vector<std::pair<int, float>> placed) {
        for (auto [player, time] : placed) {
            ProjectileTemplate* t = &templates.emplace_back();
            t->setTimeToLive({vosk::zarn::CRD_NONE, time, 0.0f, false});
            auto* camera = new Projectile(t);
            camera->setPlayerId(player);
            camera->setTeam(player < 3 ? 1 : 2);
            cameras.push_back(camera);
            scoutGame.getScoutCameraList().push_back(camera);
        }
    }
    unsigned id(unsigned place) const { return place == 0 ? 0u : cameras[place - 1]->getId(); }

    std::list<ProjectileTemplate> templates;  // outlive the object memory's objects
    ScoutGame scoutGame;
    std::vector<Projectile*> cameras;
    std::vector<TeamPlayer*> people;
    vosk::zarn::world::PlayerManager* players = nullptr;
    vosk::qv::QvMenu menu;
    korrin_test::ObjectMemory memory;
};

// Stepping both ways wraps; a single camera stays; from no selection a camera of the other team
// is not taken; a camera placed by the other team is selected but not shown.
TEST_F(ScoutCameras, SteppingThroughTheCameras) {
    vosk::qv::MenuMapNode* node = menu.getMapNode();
    const struct {
        const char* what;
        std::vector<std::pair<int, float>> placed;
        unsigned from;
        bool forward;
        unsigned to;
        bool selecting;
    } cases[] = {
        {"last wraps to first", {{1, 5}, {2, 5}}, 2, true, 1, true},
        {"first wraps to last", {{1, 5}, {2, 5}}, 1, false, 2, true},
        {"none: the first", {{2, 5}, {1, 5}}, 0, true, 1, true},
        {"none: the last", {{2, 5}, {1, 5}}, 0, false, 2, true},
        {"single camera stays", {{1, 5}}, 1, true, 1, false},
        {"other team's first is not taken", {{3, 5}, {1, 5}}, 0, true, 0, false},
        {"the last instead", {{3, 5}, {1, 5}}, 0, false, 2, true},
        {"onto the other team's camera", {{1, 5}, {3, 5}}, 1, true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        place(c.placed);
        node->setSelectedCamera(id(c.from));
        node->setSelecting(false);
        if (c.forward)
            menu.nextCamera();
        else
            menu.previousCamera();
        EXPECT_EQ(node->getSelectedCamera(), id(c.to));
        EXPECT_EQ(node->getSelecting(), c.selecting);
        EXPECT_EQ(menu.getCameraFade(), 1);
    }
}

// A time value of 0 shows 0 seconds; below 0 deselects; the toggle switches an active view off.
TEST_F(ScoutCameras, SelectingShowsTheTimerAndDeselects) {
    vosk::qv::MenuMapNode* node = menu.getMapNode();
    place({{2, 0.0f}, {1, -0.5f}, {1, 7.9f}});
    node->setSelectedCamera(id(1));
    EXPECT_TRUE(node->selectCamera(false));
    EXPECT_TRUE(menu.getSelecting());
    EXPECT_EQ(menu.getCountdown(vosk::qv::QvMenu::CCamera).value, 0);
    EXPECT_EQ(menu.getCountdown(vosk::qv::QvMenu::CCamera).text, vosk::zarn::locale.getWideLocale("SCOUT") + u" Bo: ");
    node->setSelectedCamera(id(3));
    EXPECT_TRUE(node->selectCamera(false));
    EXPECT_EQ(menu.getCountdown(vosk::qv::QvMenu::CCamera).value, 7);
    EXPECT_FALSE(menu.selectCamera());  // an active view toggles off
    EXPECT_EQ(node->getSelectedCamera(), 0u);
    EXPECT_FALSE(menu.getSelecting());
    node->setSelectedCamera(id(2));
    EXPECT_FALSE(node->selectCamera(false));
    EXPECT_EQ(node->getSelectedCamera(), 0u);
    node->setSelectedCamera(id(3) + 100);  // gone
    EXPECT_FALSE(node->selectCamera(false));
    EXPECT_EQ(node->getSelectedCamera(), 0u);
    // Without a position that views through a camera the game is not asked.
    EXPECT_TRUE(scoutGame.views.empty());
    menu.setSelecting(true);
    menu.disableSelecting();
    EXPECT_FALSE(node->getSelecting());
}

TEST(MapNode, CloseToPos) {
    using vosk::zarn::Vec3;
    const float nan = std::nanf("");
    const struct {
        Vec3 b;
        float distance;
        bool close;
    } cases[] = {{{3, 4, 0}, 5.0f, true}, {{3, 4, 0}, 4.99f, false}, {{0, 0, 0}, 0.0f, true}, {{1, 0, 0}, nan, false}};
    for (const auto& c : cases)
        EXPECT_EQ(vosk::qv::MenuMapNode::closeToPos({0, 0, 0}, c.b, c.distance), c.close) << c.distance;
}

}  // namespace hud_pages::scout_cameras
