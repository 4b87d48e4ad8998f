/*
 * Supplies what the HUD cases share and records which names the HUD asks memory for. allNames()
 * gives the expected names in registration order, pathOf() turns an entry into its path in the
 * name tree, and gAsked holds what the allocator was really asked for. Hud installs the recording
 * allocator before a case runs, but the manager exists only once the case calls make(); after
 * that, data is read back by path. Both globals outlive a case, so SetUp empties gAsked and
 * TearDown clears gFailAt. Firearms is independent of the fixture and owns the weapons it makes.
 */
#pragma once
// The fixture of the HUD cases (Hud*Test.cpp): a menu system with the HUD manager made, initialised and
// registered, the names of every page, a recording allocator, and firearms whose magazines the counters
// read.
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
#include "support/ObjectMemory.h"
#include "StandInObjectHost.h"
#include "support/TestServerHost.h"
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
#include "RERiruVodOrez/Base/Game.h"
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

// Both pointers are borrowed. A Name neither copies nor frees its text, so the characters must
// outlive the lists that hold it: literals do, while names built at run time need static storage,
// as in allNames().
struct Name {
    const char* directory;
    const char* name;
};

// The name tree's path of a name; root names have no directory part.
inline std::string pathOf(const Name& n) {
    // Without the test a root name would get a leading slash: {"", "SpawnText"} gives "SpawnText",
    // while {"Soldier", "SoldierPose"} gives "Soldier/SoldierPose". The directory must not be
    // null, since its first character is read.
    return *n.directory != '\0' ? std::string(n.directory) + "/" + n.name : std::string(n.name);
}

// Every name the manager registers, in its order: soldier, vehicle (its reload and direction
// bars), counters, soldier ammunition, vehicle ammunition, crosshair, overheat, weapon, radio.
inline std::vector<Name> allNames() {
    // An insertion further down relies on positions in this block. Thirty-five entries stand
    // before PrimaryAmmo: 7 soldier, 2 reload, 8 direction bar, 11 submarine, 1 occupied and 6
    // vehicle. Adding or removing one of them means changing that offset too.
    std::vector<Name> names = {
        {"Soldier", "SoldierPose"},
        {"Soldier", "ShowSoldierIcon"},
        {"Soldier", "SoldierHitPoints"},
        {"Soldier", "SoldierMaxHitPoints"},
        {"Soldier", "SoldierIcon"},
        {"Soldier", "SoldierHealthBarIcon"},
        {"Soldier", "SoldierHealthBarFullIcon"},
        {"Ammo", "ReloadTime"},
        {"Ammo", "ReloadTimeSecondary"},
        {"DirectionBar", "ShowDirectionBar"},
        {"DirectionBar", "DirectionBarX"},
        {"DirectionBar", "DirectionBarY"},
        {"DirectionBar", "DirectionBarYNormal"},
        {"DirectionBar", "OldDirectionBarX"},
        {"DirectionBar", "OldDirectionBarY"},
        {"DirectionBar", "ArtDofAngle"},
        {"DirectionBar", "ArtPosAngle"},
        {"Submarine", "ShowSubmarine"},
        {"Submarine", "ShowPeriscope"},
        {"Submarine", "DiveAngle"},
        {"Submarine", "DirectionAngle"},
        {"Submarine", "Depth"},
        {"Submarine", "MaxDepth"},
        {"Submarine", "WaterDepth"},
        {"Submarine", "WantedDepth"},
        {"Submarine", "MaximumDepth"},
        {"Submarine", "Oxygen"},
        {"Submarine", "ShowDepthHud"},
        {"Occupied", "OccupiedData"},
        {"Vehicle", "ShowVehicleIcon"},
        {"Vehicle", "ShowTurretIcon"},
        {"Vehicle", "VehicleHitPoints"},
        {"Vehicle", "VehicleMaxHitPoints"},
        {"Vehicle", "VehicleIcon"},
        {"Vehicle", "RedrawVehicleIcon"},
        {"Ammo", "PrimaryAmmo"},
        {"Ammo", "MaxPrimaryAmmo"},
        {"Ammo", "PrimaryMag"},
        {"Ammo", "AmmoType"},
        {"Ammo/SoldierAmmo", "SoldierAmmoPosX"},
        {"Ammo/SoldierAmmo", "SoldierAmmoPosY"},
        {"Ammo/SoldierAmmo", "SoldierAmmoTextPosX"},
        {"Ammo/SoldierAmmo", "SoldierAmmoTextPosY"},
        {"Ammo/SoldierAmmo", "SoldierAmmoBarSize"},
        {"Ammo/SoldierAmmo", "SoldierAmmoHasMag"},
        {"Ammo/SoldierAmmo", "SoldierAmmoBar"},
        {"Ammo/SoldierAmmo", "SoldierAmmoBarFill"},
        {"Ammo/SoldierAmmo", "SoldierAmmoIcon"},
        {"Ammo", "NumberOfWeaponIcons"},
        {"Ammo", "PrimaryAmmoText"},
        {"Ammo", "PrimaryAmmoBar"},
        {"Ammo", "RedrawPrimaryAmmo"},
        {"Ammo", "SecondaryAmmo"},
        {"Ammo", "SecondaryAmmoText"},
        {"Ammo", "MaxSecondaryAmmo"},
        {"Ammo", "SecondaryAmmoBar"},
        {"Ammo", "RedrawSecondaryAmmo"},
        {"Ammo", "UnlimitedPrimaryAmmo"},
        {"Ammo", "UnlimitedSecondaryAmmo"},
        {"Ammo", "PrimaryAmmoIcon"},
        {"Ammo", "SecondaryAmmoIcon"},
        {"CrossHair", "SniperSight"},
        {"CrossHair", "ScopeIcon"},
        {"CrossHair", "SightIcon"},
        {"CrossHair", "ScopeIndex"},
        {"CrossHair", "Radius"},
        {"CrossHair", "Deviation"},
        {"CrossHair", "ShowCrossHair"},
        {"CrossHair", "CrossHairType"},
        {"CrossHair", "CrossHairIcon"},
        {"Overheat", "OverHeat"},
        {"Recover", "ShowRecover"},
        {"Recover", "Recover"},
        {"Weapon", "WeaponSelect"},
        {"Weapon", "ActiveWeapon"},
        {"Weapon", "SelectingWeapon"},
        {"Weapon", "ShowWeaponIcon"},
        {"Weapon", "NumberOfItems"},
        {"Weapon", "CurrentWeaponTimeOut"},
        {"Weapon", "WeaponTimeOut"},
    };
    // The seat dots and the riders' texts follow the vehicle's flags, before the counters.
    auto at = names.begin() + 35;
    // Collected apart and inserted in one go. The iterator taken above is valid only while names
    // is left alone, so nothing may be added to names before the insert.
    std::vector<Name> seats;
    // Static because the entries keep bare pointers into these strings, and the returned list
    // outlives the call. Filling only when empty keeps a second call from doubling the names or
    // moving strings that earlier lists still point to.
    static std::vector<std::string> seatNames;
    if (seatNames.empty()) {
        // Takes indexes 0 to 19, X and Y by turns: VehiclePosX1, VehiclePosY1, VehiclePosX2 and so
        // on to VehiclePosY10.
        for (int n = 1; n <= 10; ++n) {
            seatNames.push_back("VehiclePosX" + std::to_string(n));
            seatNames.push_back("VehiclePosY" + std::to_string(n));
        }
        // Index 20, the one name of this group directly under Vehicle. The seven rider texts
        // follow at 21 to 27.
        seatNames.push_back("ShowVehiclePlayers");
        for (int n = 1; n <= 7; ++n) seatNames.push_back("VehiclePlayersText" + std::to_string(n));
    }
    // Pointers are taken only now that the vector is complete, because growth moves the strings
    // and could leave an earlier c_str() dangling. The directory is chosen by index, so the limits
    // 20 here must follow the number of seats above.
    for (size_t i = 0; i < seatNames.size(); ++i)
        seats.push_back({i < 20    ? "Vehicle/VehiclePos"
                         : i == 20 ? "Vehicle"
                                   : "Vehicle/VehiclePlayers",
                         seatNames[i].c_str()});
    // Lands between RedrawVehicleIcon and PrimaryAmmo. The insert invalidates the iterator; later
    // names are simply appended.
    names.insert(at, seats.begin(), seats.end());
    static const char* const icons[] = {"WeaponIcon1", "WeaponIcon2", "WeaponIcon3", "WeaponIcon4", "WeaponIcon5",
                                        "WeaponIcon6", "WeaponIcon7", "WeaponIcon8", "WeaponIcon9", "WeaponIcon10"};
    for (const char* icon : icons) names.push_back({"Weapon/Icon", icon});
    // The tool tips: flags and numbers, the three texts, the key lines pairwise, the text tip.
    names.push_back({"ToolTip", "ShowToolTip"});
    // A Radio name among the ToolTip ones: the list keeps the order of registration and is not
    // grouped by directory.
    names.push_back({"Radio", "ShowRadioToolTip"});
    for (const char* n : {"ToolTipIndex", "ToolTipTime", "MaxToolTipTime", "SmallToolTip", "ToolTipKeyString",
                          "ToolTipHeading", "ToolTipFooter"})
        names.push_back({"ToolTip", n});
    static std::vector<std::string> keyLines;
    if (keyLines.empty())
        for (int line = 0; line < 10; ++line) {
            // These lines count from 0, unlike the seats and icons: ToolTipKey0, ToolTipKeyText0,
            // up to ToolTipKeyText9.
            keyLines.push_back("ToolTipKey" + std::to_string(line));
            keyLines.push_back("ToolTipKeyText" + std::to_string(line));
        }
    for (const std::string& n : keyLines) names.push_back({"ToolTip/Key", n.c_str()});
    for (const char* n : {"ShowToolTipText", "FadeToolTipText", "ToolTipState", "ToolTipStateChange"})
        names.push_back({"ToolTip/Text", n});
    for (const char* n : {"ShowRadioIcons", "RadioMessage", "RadioCategory", "NumberOfControlPoints", "CurrentTimeOut",
                          "RadioGameMode", "RadioIconType"})
        names.push_back({"Radio", n});
    static const char* const keys[] = {"RadioKey1", "RadioKey2", "RadioKey3", "RadioKey4",
                                       "RadioKey5", "RadioKey6", "RadioKey7", "RadioKey8"};
    for (const char* key : keys) names.push_back({"Radio/Key", key});
    static const char* const points[] = {
        "ControlPointCoordinate1", "ControlPointCoordinate2", "ControlPointCoordinate3", "ControlPointCoordinate4",
        "ControlPointCoordinate5", "ControlPointCoordinate6", "ControlPointCoordinate7"};
    for (const char* point : points) names.push_back({"Radio/ControlPoint", point});
    names.push_back({"Radio", "TextType"});
    // The spawn menu: the team change, the kit choice and its fifteen texts, the root names.
    for (const char* name : {"ShowChangeTeam", "AllowTeamChange", "NewTeam"}) names.push_back({"ChangeTeam", name});
    for (const char* name : {"IsAlive", "SelectedKit", "GameKit", "ShowKit", "NrOfScout", "NrOfAssault", "NrOfAT",
                             "NrOfMedic", "NrOfEngineer", "ShowChangeKit"})
        names.push_back({"Kit", name});
    static const char* const kKitTexts[] = {"KitIcon1",       "KitName1",       "ActiveKitName1", "KitIcon2",
                                            "KitName2",       "ActiveKitName2", "KitIcon3",       "KitName3",
                                            "ActiveKitName3", "KitIcon4",       "KitName4",       "ActiveKitName4",
                                            "KitIcon5",       "KitName5",       "ActiveKitName5"};
    // The texts come in threes, icon first: k = 3 is KitIcon2 and goes to Kit/Icons, k = 4 and 5
    // are KitName2 and ActiveKitName2 and go to Kit/Strings.
    for (int k = 0; k < 15; ++k) names.push_back({k % 3 == 0 ? "Kit/Icons" : "Kit/Strings", kKitTexts[k]});
    for (const char* name : {"ShowSpawnText", "SpawnText", "ShowLostSpawnPoint"}) names.push_back({"", name});
    return names;
}

// The names the allocator was asked for, and the one at which it fails.
inline std::vector<std::string> gAsked;
// Compared by content with the bare name, without its directory. A case sets it before the
// allocation that is to fail.
inline std::string gFailAt;
// Notes the name before deciding, so the request that fails is in gAsked as well. Other requests
// get real memory from the menu system's own operator new.
inline void* recordingAllocate(size_t size, const char* name) {
    gAsked.emplace_back(name);
    return gFailAt == name ? nullptr : vosk::mosk::Memory::operator new(size);
}

// A menu system with the manager made, initialised and registered.
class Hud : public ::testing::Test {
protected:
    // Runs before make(), so that the manager's first allocation is already recorded.
    void SetUp() override {
        gAsked.clear();
        vosk::qv::menu::hudDataAllocator = &recordingAllocate;
    }
    // The manager was handed the system's address, so it goes first, while the system is still up.
    // The ordinary allocator is put back last and no later test inherits the recording one. A case
    // that never called make() has a null hud, and reset() then does nothing.
    void TearDown() override {
        hud.reset();
        system.exit();
        vosk::qv::menu::hudDataAllocator = &vosk::qv::menu::menuMemoryAllocate;
        gFailAt.clear();
    }
    // Initialises before registering, since init() hands over the system. The expectations report
    // a false result but do not stop the case; a case that wants registration to fail has to take
    // these steps itself.
    void make() {
        hud = std::make_unique<HudManager>();
        hud->init(&system);
        EXPECT_TRUE(hud->registerMenuData());
        EXPECT_TRUE(hud->registerMenuFunctions());
    }
    // The cast is unchecked, so the path must name a Data object. An unknown name comes back as
    // null.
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
    // The odd number stands for "no such name", so that a missing entry is not mistaken for a
    // value of 0.
    float value(const char* path) {
        auto* data = static_cast<Data*>(system.findNamedObject(path));
        return data != nullptr ? data->value(system) : -12345.0f;
    }

    vosk::zarn::menu::ZarnSystem system;
    std::unique_ptr<HudManager> hud;
};

// Not copyable, because a copy would release the same firearms a second time.
class Firearms {
public:
    Firearms() = default;
    Firearms(const Firearms&) = delete;
    Firearms& operator=(const Firearms&) = delete;
    // The result stays owned by this object, and the caller must not release it. A template passed
    // in stays the caller's but has both sizes overwritten, so firearms sharing one see the
    // numbers of the latest call.
    FireArms* make(int magSize, int magazines, std::vector<int> mags, FireArmsTemplate* t = nullptr) {
        if (t == nullptr) t = &mTemplates.emplace_back();
        t->setMagSize(magSize);
        t->setNumOfMag(magazines);
        auto* firearm = new FireArms(t);
        // Replaces the magazines the constructor set up, so the vector may differ in length from
        // the count given to the template.
        firearm->mags() = std::move(mags);
        mFirearms.push_back(firearm);
        return firearm;
    }
    // The body runs before the members are destroyed, so the firearms are released while their
    // templates and the object memory still exist.
    ~Firearms() {
        for (FireArms* f : mFirearms) f->release();
    }

private:
    // A list, because its elements keep their addresses as it grows; firearms made earlier were
    // given pointers to them.
    std::list<FireArmsTemplate> mTemplates;
    std::vector<FireArms*> mFirearms;
    korrin_test::ObjectMemory mMemory;  // last: taken down before the templates
};

}  // namespace hud_pages
