// The menu controller's HUD operations that belong to no one page: the one-time HUD set-up, the
// teams' pictures from their soldier templates, the map grid's coordinates, the full-screen map and
// the old direction bar; and the map node's team pictures.
#include <cmath>
#include <string>

#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "menuframework/Data.h"
#include "menuframework/System.h"

namespace vosk::qv {

namespace {

// The item templates the infantry HUD shows in its own way, in the order they are looked up.
const char* const kHudItemTemplates[QvMenu::HICount] = {"MedPack", "ExpPack", "LandmineProjectile", "RepairPack",
                                                        "Detonator"};

// The grid's column letters, column 1 first.
const char* const kGridColumnLetters[8] = {"A", "B", "C", "D", "E", "F", "G", "H"};

// One axis of the active combat area spread over the world's size; an extent of 0 spreads the area
// nowhere, so the value finds no cell.
float spreadOverWorld(float value, float origin, float extent, int worldSize) {
    // A comparison with NaN is false, so neither cell test in getCoordinate can succeed and this
    // axis leaves its half of the coordinate empty. The early return also keeps the division below
    // away from a zero divisor.
    if (extent == 0.0f) return std::nanf("");
    // With origin 512, extent 1024 and a world size of 2048, the value 768 becomes 256 * 2048 /
    // 1024 = 512.
    return (value - origin) * static_cast<float>(worldSize) / extent;
}

}  // namespace

// The nationalities, sound and radio steps run at each call; the template look-up after them is
// done once and then skipped.
void QvMenu::initHud() {
    initNationalities();
    checkLanguageSoundDir();
    reloadAllSoldierSoundScript();
    if (mHudManager != nullptr && mHudManager->getRadio() != nullptr)
        mHudManager->getRadio()->initControlPointCoordinates();
    // The MedPack slot marks the state of the whole table: -1 means not looked up yet. Without a
    // template manager it stays -1, so a later call tries again.
    if (mHudItemTemplateIds[HIMedPack] != -1 || zarn::world::objectTemplateManager == nullptr) return;
    for (int item = 0; item < HICount; ++item) {
        const zarn::world::IObjectTemplate* found =
            zarn::world::objectTemplateManager->getTemplate(kHudItemTemplates[item]);
        // A missing MedPack gets -2 instead of keeping -1, which ends the look-up for later calls
        // although nothing was found. Another missing item leaves its slot as it was.
        if (found != nullptr)
            mHudItemTemplateIds[item] = static_cast<int>(found->getId());
        else if (item == HIMedPack)
            mHudItemTemplateIds[item] = -2;
    }
}

// Team numbers start at 1 and mTeamSkins at 0, so team 2's skin goes to index 1. Without a game
// the earlier skins and pictures stay. activateInfoMenu calls this too, so a skin that changed
// after initHud is picked up there.
void QvMenu::initNationalities() {
    if (game == nullptr) return;
    mTeamSkins[1] = game->getTeamSkin(2);
    mTeamSkins[0] = game->getTeamSkin(1);
    setSidePictures(2, mTeamSkins[1]);
    setSidePictures(1, mTeamSkins[0]);
}

// Team 1 gets the Axis paths and fields; any other number is treated as Allied.
void QvMenu::setSidePictures(int team, const std::string& skin) {
    if (zarn::world::objectTemplateManager == nullptr) return;
    // The skin is a name from the level's scripts: it only names the template.
    const auto* soldier =
        dynamic_cast<const zarn::world::QVSoldierTemplate*>(zarn::world::objectTemplateManager->getTemplate(skin));
    // The cast gives null for a missing template and for one of another kind alike; the side then
    // keeps all its earlier pictures.
    if (soldier == nullptr) return;
    const bool axis = team == 1;
    // The map node needs the menu system to turn picture names into handles, so only this part is
    // skipped without one. The texts below still reach their member copies.
    if (mSystem != nullptr) {
        if (axis) {
            mMapNode.setAxisMap(*mSystem, soldier->getMinimapIcon());
            mMapNode.setAxisControlPoint(*mSystem, soldier->getControlPointIcon());
        } else {
            mMapNode.setAlliedMap(*mSystem, soldier->getMinimapIcon());
            mMapNode.setAlliedControlPoint(*mSystem, soldier->getControlPointIcon());
        }
    }
    const std::string ticket = soldier->getTicketIcon();
    setMenuText(axis ? "AxisTicketFlag" : "AlliedTicketFlag", axis ? mAxisTicketFlag : mAlliedTicketFlag, ticket);
    setMenuText(axis ? "AxisTicketFlagLoad" : "AlliedTicketFlagLoad",
                axis ? mAxisTicketFlagLoad : mAlliedTicketFlagLoad, ticket);
    const std::string flag = soldier->getTeamFlagIcon();
    setMenuText(axis ? "AxisCtfFlag" : "AlliedCtfFlag", axis ? mAxisCtfFlag : mAlliedCtfFlag, flag);
    setMenuText(axis ? "ChangeTeam/AxisTeamFlag" : "ChangeTeam/AlliedTeamFlag", axis ? mAxisTeamFlag : mAlliedTeamFlag,
                flag);
}

// The copy is set even when there is no menu system or the path names no Data object, so it can
// hold a text that the menu does not show. The menu object gets a C string, which ends at the
// first zero character.
void QvMenu::setMenuText(const char* path, std::string& copy, const std::string& text) {
    if (mSystem != nullptr)
        if (auto* data = dynamic_cast<mosk::Data*>(mSystem->findNamedObject(path))) data->set(*mSystem, text.c_str());
    copy = text;
}

// The type of the copy picks the overload: localized 16-bit lines come here, picture names go to
// the narrow one above.
void QvMenu::setMenuText(const char* path, std::u16string& copy, const std::u16string& text) {
    if (mSystem != nullptr)
        if (auto* data = dynamic_cast<mosk::Data*>(mSystem->findNamedObject(path))) data->set(*mSystem, text.c_str());
    copy = text;
}

// Finds the letter from x and the number from z independently, on an 8 by 8 grid over the world.
// When an active combat area is in use, the position is first stretched so that the area fills
// that grid.
MapCoordinate QvMenu::getCoordinate(const zarn::Pos3& position) const {
    float x = position.x;
    float z = position.z;
    const float sizeX = zarn::WorldPref::mWorldMapSizeX;
    const float sizeZ = zarn::WorldPref::mWorldMapSizeZ;
    if (game != nullptr && game->getUseActiveCombatArea()) {
        float originX = 0.0f, originZ = 0.0f, extentX = 0.0f, extentZ = 0.0f;
        game->getActiveCombatArea(&originX, &originZ, &extentX, &extentZ);
        // The start-up object's world size: the map's x size as a whole number.
        const int worldSize = zarn::wholeNumberOf(zarn::WorldPref::mWorldMapSizeX);
        x = spreadOverWorld(x, originX, extentX, worldSize);
        z = spreadOverWorld(z, originZ, extentZ, worldSize);
    }
    const float stepX = sizeX * 0.125f;
    const float stepZ = sizeZ * 0.125f;
    MapCoordinate coordinate;
    bool letterFound = false, numberFound = false;
    for (int i = 1; i <= 8 && !(letterFound && numberFound); ++i) {
        // Columns count up with x, and a value on a border belongs to the lower column. With a
        // size of 2048 the step is 256, so x = 600 fails at 256 and 512 and passes at 768: i = 3,
        // "C". A negative x gives "A"; one beyond the last border gives no letter.
        if (!letterFound && static_cast<float>(i) * stepX >= x) {
            coordinate.letter = kGridColumnLetters[i - 1];
            letterFound = true;
        }
        // Rows count down from the top edge, so the largest z is row 1. With the same size, z =
        // 600 first passes at 2048 - 6 * 256 = 512, which is row 6. A z below 0 finds no row.
        if (!numberFound && sizeZ - static_cast<float>(i) * stepZ <= z) {
            coordinate.number = std::to_string(i);
            numberFound = true;
        }
    }
    // An axis without a cell adds an empty string, so the full text can be a letter alone, a
    // number alone or empty.
    coordinate.full = coordinate.letter + coordinate.number;
    return coordinate;
}

// While the submarine's depth HUD is shown, this call can only switch the map on; a second call
// does not close it.
void QvMenu::toggleFullscreenMap() {
    menu::Vehicle* vehicle = mHudManager != nullptr ? mHudManager->getVehicle() : nullptr;
    if (vehicle != nullptr && vehicle->getSubmarine()->getShowDepthHud())
        mFullscreenMap = true;
    else
        mFullscreenMap = !mFullscreenMap;
}

void QvMenu::setOldDirectionBar() {
    if (mHudManager != nullptr && mHudManager->getVehicle() != nullptr)
        mHudManager->getVehicle()->getDirectionBar()->setOldDirectionBar();
}

// ---- The map node's team pictures ----

void MenuMapNode::setAxisMap(mosk::System& system, const std::string& picture) {
    mMapPicture[SAxis] = system.pictureHandle(picture.c_str());
}

void MenuMapNode::setAlliedMap(mosk::System& system, const std::string& picture) {
    mMapPicture[SAllied] = system.pictureHandle(picture.c_str());
}

void MenuMapNode::setAxisControlPoint(mosk::System& system, const std::string& picture) {
    // One name gives two handles, the plain picture and the one with the prefix, so the control
    // point and base flag change together.
    mControlPointPicture[SAxis] = system.pictureHandle(picture.c_str());
    mBaseFlagPicture[SAxis] = system.pictureHandle(("Baseflag_" + picture).c_str());
}

void MenuMapNode::setAlliedControlPoint(mosk::System& system, const std::string& picture) {
    mControlPointPicture[SAllied] = system.pictureHandle(picture.c_str());
    mBaseFlagPicture[SAllied] = system.pictureHandle(("baseflag_" + picture).c_str());
}

}  // namespace vosk::qv
