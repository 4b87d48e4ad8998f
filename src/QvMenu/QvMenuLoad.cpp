// The controller's menu files and the pictures it loads ahead: a game client's work, which the
// server never asks for.
#include <cstdio>

#include "Engine/Core/Debug.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/Rend/RendText.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace vosk::qv {

namespace {

// The in-game pictures, loaded before the first level shows them.
const char* const kIngamePictures[] = {
    "Ammo/Icon_artillery.tga",
    "Ammo/Icon_bazooka_64x32.tga",
    "Ammo/Icon_bomb.tga",
    "Ammo/Icon_bullet.tga",
    "Ammo/Icon_cannon.tga",
    "Ammo/Icon_demokit.tga",
    "Ammo/Icon_depthcharge.tga",
    "Ammo/Icon_grenadeallies_64x32.tga",
    "Ammo/Icon_grenadeaxis_64x32.tga",
    "Ammo/Icon_landmine_64x64.tga",
    "Ammo/Icon_medkit_64x32.tga",
    "Ammo/Icon_repairkit_64x32.tga",
    "Ammo/Icon_rocket.tga",
    "Ammo/Icon_torpedo.tga",
    "Debriefing/classes/bot_dead_16x16.tga",
    "Debriefing/classes/class_assault_16x16.tga",
    "Debriefing/classes/class_at_16x16.tga",
    "Debriefing/classes/class_bot_assault_16x16.tga",
    "Debriefing/classes/class_bot_at_16x16.tga",
    "Debriefing/classes/class_bot_engineer_16x16.tga",
    "Debriefing/classes/class_bot_medic_16x16.tga",
    "Debriefing/classes/class_bot_scout_16x16.tga",
    "Debriefing/classes/class_engineer_16x16.tga",
    "Debriefing/classes/class_medic_16x16.tga",
    "Debriefing/classes/class_scout_16x16.tga",
    "Debriefing/classes/dead_16x16.tga",
    "Debriefing/medals/allied_bronze_8x8.tga",
    "Debriefing/medals/allied_gold_8x8.tga",
    "Debriefing/medals/allied_silver_8x8.tga",
    "Debriefing/medals/allied_XL_bronze_32x32.tga",
    "Debriefing/medals/allied_XL_gold_32x32.tga",
    "Debriefing/medals/allied_XL_silver_32x32.tga",
    "Debriefing/medals/axis_bronze_8x8.tga",
    "Debriefing/medals/axis_gold_8x8.tga",
    "Debriefing/medals/axis_silver_8x8.tga",
    "Debriefing/medals/axis_XL_bronze_32x32.tga",
    "Debriefing/medals/axis_XL_gold_32x32.tga",
    "Debriefing/medals/axis_XL_silver_32x32.tga",
    "Debriefing/medals/empty_8x8.tga",
    "Weapon/Icon_alliesKnife.tga",
    "Weapon/Icon_axisKnife.tga",
    "Weapon/Icon_bar1918.tga",
    "Weapon/Icon_bazooka.tga",
    "Weapon/Icon_binoculars.tga",
    "Weapon/Icon_colt.tga",
    "Weapon/Icon_demokit.tga",
    "Weapon/Icon_grenadeallies.tga",
    "Weapon/Icon_grenadeaxis.tga",
    "Weapon/Icon_japMg.tga",
    "Weapon/Icon_K98.tga",
    "Weapon/Icon_knife.tga",
    "Weapon/Icon_landmine.tga",
    "Weapon/Icon_m98.tga",
    "Weapon/Icon_m98_scope.tga",
    "Weapon/Icon_medpack.tga",
    "Weapon/Icon_mp40.tga",
    "Weapon/Icon_no4.tga",
    "Weapon/Icon_no4_scope.tga",
    "Weapon/Icon_p38.tga",
    "Weapon/Icon_panzerschreck.tga",
    "Weapon/Icon_repairpack.tga",
    "Weapon/Icon_sg44.tga",
    "Weapon/Icon_thompson.tga",
    "Weapon/Icon_walter.tga",
    "Vehicle/Icon_aichival.tga",
    "Vehicle/Icon_allies86.tga",
    "Vehicle/Icon_b17.tga",
    "Vehicle/Icon_bf109.tga",
    "Vehicle/Icon_Browning.tga",
    "Vehicle/Icon_ChiHa.tga",
    "Vehicle/Icon_corsair.tga",
    "Vehicle/Icon_defgun.tga",
    "Vehicle/Icon_dai-hatsu.tga",
    "Vehicle/Icon_enterprise.tga",
    "Vehicle/Icon_flak38.tga",
    "Vehicle/Icon_fletcher.tga",
    "Vehicle/Icon_gato.tga",
    "Vehicle/Icon_hanomag.tga",
    "Vehicle/Icon_hatsuzuki.tga",
    "Vehicle/Icon_ju87.tga",
    "Vehicle/Icon_katyusha.tga",
    "Vehicle/Icon_kubel.tga",
    "Vehicle/Icon_lcvp.tga",
    "Vehicle/Icon_M10.tga",
    "Vehicle/Icon_m3a1.tga",
    "Vehicle/Icon_MG42.tga",
    "Vehicle/Icon_mustang.tga",
    "Vehicle/Icon_panzeriv.tga",
    "Vehicle/Icon_priest.tga",
    "Vehicle/Icon_princeow.tga",
    "Vehicle/Icon_sbd.tga",
    "Vehicle/Icon_sherman.tga",
    "Vehicle/Icon_shokaku.tga",
    "Vehicle/Icon_spitfire.tga",
    "Vehicle/Icon_subVIIC.tga",
    "Vehicle/Icon_t34.tga",
    "Vehicle/Icon_t34_85.tga",
    "Vehicle/Icon_tiger.tga",
    "Vehicle/Icon_wespe.tga",
    "Vehicle/Icon_willy.tga",
    "Vehicle/Icon_yak9.tga",
    "Vehicle/Icon_yamato.tga",
    "Vehicle/Icon_zero.tga",
    "Ammobar_empty_32x64.tga",
    "Ammobar_full_32x64.tga",
    "Ammobar_soldier_panel_64x64.tga",
    "Ammobar_vehicle_panel_64x64.tga",
    "Healthbar_empty_32x64.tga",
    "Healthbar_empty_assault_64x64.tga",
    "Healthbar_empty_at_64x64.tga",
    "Healthbar_empty_engineer_64x64.tga",
    "Healthbar_empty_medic_64x64.tga",
    "Healthbar_empty_scout_64x64.tga",
    "Healthbar_full_assault_64x64.tga",
    "Healthbar_full_at_64x64.tga",
    "Healthbar_full_engineer_64x64.tga",
    "Healthbar_full_medic_64x64.tga",
    "Healthbar_full_scout_64x64.tga",
    "Heatbar_empty_32x64.tga",
    "Heatbar_full_32x64.tga",
    "Magbar_Bar_empty_32x64.tga",
    "Magbar_Bar_full_32x64.tga",
    "Magbar_Pistol_empty_32x64.tga",
    "Magbar_Pistol_full_32x64.tga",
    "Magbar_Rifle_empty_32x64.tga",
    "Magbar_Rifle_full_32x64.tga",
    "Magbar_Sg44_empty_32x64.tga",
    "Magbar_Sg44_full_32x64.tga",
    "Magbar_SMG_empty_32x64.tga",
    "Magbar_SMG_full_32x64.tga",
    "Medicbar_empty_32x64.tga",
    "Medicbar_full_32x64.tga",
    "ReloadTimebar_empty_32x64.tga",
    "ReloadTimebar_full_32x64.tga",
    "Staminabar_empty_64x32.tga",
    "Staminabar_full_64x32.tga",
    "Vehicle_healthbar_empty_32x64.tga",
    "Vehicle_healthbar_full_32x64.tga",
    "baseflag_conp_brit.tga",
    "baseflag_conp_ger.tga",
    "baseflag_conp_jp.tga",
    "baseflag_conp_rus.tga",
    "baseflag_conp_us.tga",
    "conp_brit.tga",
    "conp_ger.tga",
    "conp_jp.tga",
    "conp_neutral.tga",
    "conp_rus.tga",
    "conp_us.tga",
    "flag_brit.tga",
    "flag_ger.tga",
    "flag_jp.tga",
    "flag_rus.tga",
    "flag_us.tga",
    "flag_ticket_brit.tga",
    "flag_ticket_ger.tga",
    "flag_ticket_jp.tga",
    "flag_ticket_rus.tga",
    "flag_ticket_us.tga",
    "Icon_vehicledot_empty.tga",
    "Icon_vehicledot_enemy.tga",
    "Icon_vehicledot_friend.tga",
    "Icon_vehicledot_local.tga",
    "Menu/serverinfo/menu_icon_password_16x16.tga",
    "Menu/serverinfo/menu_icon_dedicated_16x16.tga",
    "Menu/serverinfo/menu_icon_dedicated_green_16x16.tga",
    "Menu/serverinfo/menu_icon_dedicated_yellow_16x16.tga",
    "Menu/serverinfo/menu_icon_dedicated_red_16x16.tga",
    "Menu/serverinfo/menu_icon_player_16x16.dds",
    "Menu/serverinfo/menu_icon_linux_16x16.tga",
    "Menu/serverinfo/menu_icon_linux_green_16x16.tga",
    "Menu/serverinfo/menu_icon_linux_yellow_16x16.tga",
    "Menu/serverinfo/menu_icon_linux_red_16x16.tga",
    "Kits/Icon_antitank_allies_selected.tga",
    "Kits/Icon_antitank_axis_selected.tga",
    "Kits/Icon_assault_allies_selected.tga",
    "Kits/Icon_assault_axis_selected.tga",
    "Kits/Icon_engineer_allies_selected.tga",
    "Kits/Icon_engineer_axis_selected.tga",
    "Kits/Icon_medic_allies_selected.tga",
    "Kits/Icon_medic_axis_selected.tga",
    "Kits/Icon_scout_allies_selected.tga",
    "Kits/Icon_scout_axis_selected.tga",
    "empty.tga",
    "hk.tga",
};

// Requested by preCacheMainMenuTextures while load has texture group 1 set, so they share that
// group with the "Fendral" menu file.
const char* const kMainMenuPictures[] = {"Menu/serverInfo/serverInfo_elmor1.tga", "Menu/serverInfo/unknown_game.tga"};

}  // namespace

// Taken from the array itself, so a name added to or removed from the list needs no change here.
// The elements are pointers: with 8-byte pointers, an array of 3 names would give 24 / 8 = 3.
size_t QvMenu::ingamePictureCount() { return sizeof kIngamePictures / sizeof kIngamePictures[0]; }

// Loads the three menu files in turn, each under its own texture group, and then chooses the menu
// shown first. The order matters because group and deferral are settings of the menu system that
// apply to whatever is loaded next. Without a system it returns early and leaves mLoadMode and
// mMenuMode untouched.
void QvMenu::load(unsigned int mode) {
    if (mSystem == nullptr) return;
    // Only the parity of the mode counts, here and for the first menu below. An even mode, such as
    // 0 or 2, defers the main menu's textures because the loading menu comes first; an odd one,
    // such as 1 or 3, loads them directly because the main menu is shown at once.
    mSystem->setDeferredTextureLoading(mode % 2 == 0);
    mSystem->setTextureGroup(1);
    mSystem->load("Fendral", static_cast<const char*>(nullptr));
    // Must stay between the two group changes: later, these pictures would be requested under
    // another group and without the deferral.
    preCacheMainMenuTextures();
    mSystem->setTextureGroup(0);
    // Ends the deferral before the in-game file, so that "InGame", its pictures and "LoadMenu" are
    // loaded the same way in every mode.
    mSystem->setDeferredTextureLoading(false);
    mSystem->setTextureGroup(2);
    mSystem->load("InGame", static_cast<const char*>(nullptr));
    // Runs while group 2 is still set, so the pictures loaded ahead belong with the in-game menu
    // file.
    preCacheIngameTextures();
    // This group is not set back afterwards: whatever loads textures after this method finds group
    // 4, unless it sets its own.
    mSystem->setTextureGroup(4);
    mSystem->load("LoadMenu", static_cast<const char*>(nullptr));
    mLoadMode = mode;
    // Mode 1 gives 0, the main menu; mode 2 gives 3, the loading menu. The mode is unsigned, so
    // the remainder is 0 or 1 and never negative.
    mMenuMode = mode % 2 == 1 ? 0 : 3;
    std::printf("\nSTREAM_DEBUG: %s", mMenuMode == 0 ? "First menu: main menu" : "First menu: loading menu");
    // The message begins with its line break instead of ending in one, so line-buffered output
    // could hold it back until the next message without this.
    zarn::flushOutput();
}

// Requests a handle for each name so that the pictures are known before the menu draws them. A
// missing texture manager or menu system gives 0 without a warning, unlike the in-game
// counterpart.
int QvMenu::preCacheMainMenuTextures() {
    if (zarn::rend::textureManager == nullptr || mSystem == nullptr) return 0;
    // The handles are dropped; the call is made for its effect on the menu system, not for its
    // result.
    for (const char* name : kMainMenuPictures) mSystem->pictureHandle(name);
    // The number of names requested, not of pictures that loaded: a picture that fails is still
    // counted.
    return static_cast<int>(sizeof kMainMenuPictures / sizeof kMainMenuPictures[0]);
}

int QvMenu::preCacheIngameTextures() {
    // Both are needed, and either one missing gives the same warning, although its text names only
    // the texture manager. Under load the menu system is already known to exist, so there it
    // really is the texture manager.
    if (zarn::rend::textureManager == nullptr || mSystem == nullptr) {
        std::printf("\nSTREAM_WARNING: %s", "PreCache failed! TextureManager not available!");
        zarn::flushOutput();
        return 0;
    }
    for (const char* name : kIngamePictures) mSystem->pictureHandle(name);
    // Again the names requested; 0 is returned only from the branch above, so a caller can tell a
    // skipped run from one that went through the list.
    return static_cast<int>(ingamePictureCount());
}

// Starts from the default language and replaces it only when localized dialog is off and the name
// leads to a soldier template. Needs mMenuManager and its sound options to exist, as both are used
// without a test.
std::string QvMenu::getSoundDirFromTeamSkin(const std::string& soldierTemplateName) const {
    const menu::SoundOptions& sound = *mMenuManager->getSoundOptions();
    std::string language = sound.getDefaultLanguage();
    // With localized dialog on, the player's own language wins whatever the soldier, so the
    // template is not even looked up. Without a template manager there is nothing to look up, and
    // the default stands too.
    if (sound.getLocalizedDialog() || zarn::world::objectTemplateManager == nullptr) return language;
    // The cast gives null both for a name with no template and for a template of another kind, so
    // a vehicle's name, for example, falls back to the default language instead of being read as a
    // soldier.
    if (const auto* soldier = dynamic_cast<const zarn::world::QVSoldierTemplate*>(
            zarn::world::objectTemplateManager->getTemplate(soldierTemplateName)))
        language = soldier->getRadioLanguage();
    return language;
}

void QvMenu::setPath(const std::string& pathNodeName, const std::string& nameNodeName) {
    // Each name is checked separately, so one call can report both nodes. Without a menu system
    // neither can be found and both are reported.
    for (const std::string& name : {pathNodeName, nameNodeName})
        if (mSystem == nullptr || mSystem->findNamedObject(name.c_str()) == nullptr) {
            std::printf("\nSTREAM_ERROR: Path: %s not found", name.c_str());
        }
    // No node of this program is a path node, so no path is set.
    std::printf("\nSTREAM_ERROR: %s", "QVMenu::path not found");
    // One flush at the end serves the messages of the loop as well.
    zarn::flushOutput();
}

}  // namespace vosk::qv
