/*
 * Runs the spawn screen, where a player picks a kit, changes team and sees whether a spawn point
 * is chosen. mActive is the central switch: activateSpawnMenu flips it, and each update reads it
 * to decide between the spawn screen and the normal in-game pages. While the screen is up, update
 * refreshes the team's kit counts and texts. updateSpawnText can open the screen again when the
 * chosen spawn group no longer belongs to the player's team. Kit changes have their own small
 * cycle: enableKitChange opens it, stepKit moves the selection, and changeKit closes it and sends
 * the choice.
 */
#include <cmath>
#include <cstdio>

#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/Item.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/SupplyDepot.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "QvMenu/HudGame.h"
#include "Engine/WorldObject/ISpawnPointManager.h"
#include "Engine/Core/Locale.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "QvMenu/MapGame.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"

namespace vosk::qv::menu {

namespace {
// Looked up anew on each use and null without a server host, so callers have to check the result.
QvMenu* spawnMenuController() { return gameServerHost != nullptr ? gameServerHost->getMenu() : nullptr; }
}  // namespace

bool SpawnInterface::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "ChangeTeam");
    data.add(&mShowChangeTeam, "ShowChangeTeam");
    data.add(&mAllowTeamChange, "AllowTeamChange");
    data.add(&mNewTeam, "NewTeam");
    // The directory stays in force for the following adds until it is set again, so moving an add
    // across such a line changes where its data is registered.
    data.setDirectory("Kit");
    data.add(&mIsAlive, "IsAlive");
    data.add(&mSelectedKit, "SelectedKit");
    data.add(&mGameKit, "GameKit");
    data.add(&mShowKit, "ShowKit");
    static const char* const kCountNames[kKits] = {"NrOfScout", "NrOfAssault", "NrOfAT", "NrOfMedic", "NrOfEngineer"};
    for (int k = 0; k < kKits; ++k) data.add(&mKitCounts[k], kCountNames[k]);
    data.add(&mShowChangeKit, "ShowChangeKit");
    // Icons and strings go to different directories, so the directory is switched twice for each
    // kit. The registered names count from 1 while the arrays count from 0: index 0 becomes
    // KitIcon1, KitName1 and ActiveKitName1.
    for (int k = 0; k < kKits; ++k) {
        char name[32];
        data.setDirectory("Kit/Icons");
        std::snprintf(name, sizeof name, "KitIcon%d", k + 1);
        data.addText(mKitIconData[k], mKitIcons[k], name);
        data.setDirectory("Kit/Strings");
        std::snprintf(name, sizeof name, "KitName%d", k + 1);
        data.addText(mKitNameData[k], mKitNames[k], name);
        std::snprintf(name, sizeof name, "ActiveKitName%d", k + 1);
        data.addText(mActiveKitNameData[k], mActiveKitNames[k], name);
    }
    data.setDirectory("");
    data.add(&mShowSpawnText, "ShowSpawnText");
    data.addWideText(mSpawnTextData, mSpawnText, "SpawnText");
    data.add(&mShowLostSpawnPoint, "ShowLostSpawnPoint");
    return true;
}

bool SpawnInterface::registerMenuFunctions() {
    if (mSystem == nullptr) return false;
    using Call = mosk::MemberFunction<SpawnInterface>;
    struct Entry {
        const char* name;
        const char* directory;
        bool (SpawnInterface::*operation)();
    };
    static const Entry kFunctions[] = {
        {"OnKitMouseOver", "Kit", &SpawnInterface::onKitMouseOver},
        {"OnKitSelect", "Kit", &SpawnInterface::onKitSelect},
        {"OnSpawnButtonMouseOver", "Kit", &SpawnInterface::onSpawnButtonMouseOver},
        {"ChangeTeam", "ChangeTeam", &SpawnInterface::changeTeam},
        {"DoneSpawnInterface", "Kit", &SpawnInterface::doneSpawnInterface},
        {"CloseSpawnInterface", "Kit", &SpawnInterface::closeSpawnInterface},
        {"Suicide", "Suicide", &SpawnInterface::suicide},
    };
    for (const Entry& entry : kFunctions) {
        auto* function = new Call(entry.name, this, entry.operation);
        // A function that was accepted stays with mSystem; a refused one is still owned here and
        // must be deleted. A refusal does not stop the remaining entries and does not change the
        // result.
        if (mSystem->registerFunction(function, entry.directory) == nullptr) delete function;
    }
    return true;
}

// Has three outcomes: screen off, which brings the normal pages back; screen on but the map not
// yet large enough, which only keeps the chat visible; and screen on with the map open, which
// fills in the kit data.
void SpawnInterface::update(void*) {
    QvMenu* menu = spawnMenuController();
    zarn::world::IPlayer* local =
        zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    zarn::world::IGamePlayer* localGame = local != nullptr ? zarn::world::gamePlayerOf(local) : nullptr;
    if (!mActive) {
        mShowKit = 0;
        if (localGame != nullptr && localGame->getIsAlive() && hudManager != nullptr) {
            zarn::world::GameObjectHost* host = zarn::world::GameObjectHost::get();
            zarn::world::IObject* onFoot = host != nullptr ? host->getDefaultVehicle(local) : nullptr;
            // A player whose current vehicle is his own default vehicle, the soldier, is on foot
            // and gets the weapon page; in anything else he gets the vehicle page. A dead player
            // gets neither.
            IMenuObject* page = local->getVehicle() == onFoot ? static_cast<IMenuObject*>(hudManager->getWeapon())
                                                              : static_cast<IMenuObject*>(hudManager->getVehicle());
            if (page != nullptr) page->show();
            if (hudManager->getSoldier() != nullptr) hudManager->getSoldier()->show();
        }
        if (menu != nullptr) menu->setShowIngameChat(true);
        return;
    }
    // The screen waits until the map's fullscreen factor has passed 0.8; at exactly 0.8 it still
    // waits. Without a controller there is no map to ask, so nothing further is done.
    if (menu == nullptr || menu->getMapNode()->getFullscreenCrossFactor() <= 0.8f) {
        if (menu != nullptr) menu->setShowIngameChat(true);
        return;
    }
    // Holds the team number rather than a plain flag, with 0 for hidden, so the kit display can
    // differ by team.
    if (localGame != nullptr) mShowKit = localGame->getTeam();
    mShowChangeTeam = !(menu->startingCampaign() || menu->startingSkirmish());

    // The vehicle page is not in this list; activateSpawnMenu has already switched its icon off.
    if (hudManager != nullptr) {
        for (IMenuObject* page :
             {static_cast<IMenuObject*>(hudManager->getWeapon()), static_cast<IMenuObject*>(hudManager->getSoldier()),
              static_cast<IMenuObject*>(hudManager->getRadio())})
            if (page != nullptr) page->hide();
    }
    menu->setShowIngameChat(false);
    countTeamKits(local, localGame != nullptr ? localGame->getTeam() : 0);
    if (localGame != nullptr) updateKitTexts(localGame->getTeam());
}

// Counts the kits of the other players in the team; the local player is left out. The counters are
// cleared first, so every early way out leaves zeros instead of old numbers. Without a local
// player nobody is counted.
void SpawnInterface::countTeamKits(zarn::world::IPlayer* local, int team) {
    for (int& count : mKitCounts) count = 0;
    if (zarn::world::playerManager == nullptr) return;
    zarn::world::GameObjectHost* host = zarn::world::GameObjectHost::get();
    for (zarn::world::IPlayer* player : zarn::world::playerManager->getPlayers()) {
        if (player == local || local == nullptr) continue;
        zarn::world::IGamePlayer* game = zarn::world::gamePlayerOf(player);
        if (game == nullptr || game->getTeam() != team) continue;
        // The soldier is asked for, not the current vehicle, so a team mate sitting in a vehicle
        // still counts with his kit. The class check must stay before the cast below, which does
        // no checking of its own.
        zarn::world::IObject* soldier = host != nullptr ? host->getDefaultVehicle(player) : nullptr;
        if (soldier == nullptr || soldier->getTemplate() == nullptr ||
            soldier->getTemplate()->getClassID() != zarn::world::CID_QVSoldierTemplate)
            continue;
        const int kit = static_cast<zarn::world::QVSoldier*>(soldier)->getkitMenuId();
        // Kit ids outside the array are ignored, as they would write past the counters.
        if (kit >= 0 && kit < kKits) ++mKitCounts[kit];
    }
}

// Fills the icon, name and active name of each kit from the kit templates of the given team. A kit
// without a table entry or a matching template is skipped and keeps the texts it had.
void SpawnInterface::updateKitTexts(int team) {
    zarn::world::GameObjectHost* host = zarn::world::GameObjectHost::get();
    const std::map<int32_t, std::string>* table = host != nullptr ? host->getKits() : nullptr;
    if (table == nullptr || zarn::world::objectTemplateManager == nullptr) return;
    const std::map<int32_t, std::string> kits = *table;
    for (int k = 0; k < kKits; ++k) {
        // Team and kit share one key, with the kit in the low 256 values: team 2 and kit 3 give 2
        // * 256 + 3 = 515.
        auto entry = kits.find(team * 256 + k);
        if (entry == kits.end()) continue;
        const zarn::world::IObjectTemplate* found = zarn::world::objectTemplateManager->getTemplate(entry->second);
        // The class is checked because the template manager returns a general template, and the
        // cast below is valid for kit templates only.
        if (found == nullptr || found->getClassID() != zarn::world::CID_KitTemplate) continue;
        const auto* kit = static_cast<const zarn::world::KitTemplate*>(found);
        setPageText(mSystem, mKitIconData[k], mKitIcons[k], kit->getKitIcon(k));
        setPageText(mSystem, mKitNameData[k], mKitNames[k], kit->getKitName(k));
        setPageText(mSystem, mActiveKitNameData[k], mActiveKitNames[k], kit->getKitActiveName(k));
    }
}

void SpawnInterface::activateSpawnMenu(bool show) {
    // A repeated call must do nothing. A second show would save the vehicle icon state after it
    // had been switched off, and closing would then restore false instead of the player's state.
    if (mActive == show) return;
    mActive = show;
    Vehicle* vehicle = hudManager != nullptr ? hudManager->getVehicle() : nullptr;
    Radio* radio = hudManager != nullptr ? hudManager->getRadio() : nullptr;
    if (show) {
        if (vehicle != nullptr) {
            vehicle->setSavedShowVehicleIcon(vehicle->getShowVehicleIcon());
            vehicle->setShowVehicleIcon(false);
        }
        // The value to restore comes from the general options, while the switching is done on the
        // tool tip manager, so hiding the tip here does not alter the player's option.
        mSavedRadioToolTip = GeneralOptions::current().getRadioToolTip();
        if (toolTipManager != nullptr) toolTipManager->setShowRadioToolTip(false);
    } else {
        if (vehicle != nullptr) vehicle->setShowVehicleIcon(vehicle->getSavedShowVehicleIcon());
        if (toolTipManager != nullptr) toolTipManager->setShowRadioToolTip(mSavedRadioToolTip);
    }
    if (radio != nullptr) radio->activateSpawnMenu(show);
}

// Text set before registration is kept in the member alone; mSystem is used only once the data
// object exists.
void SpawnInterface::setSpawnText(const std::u16string& text) {
    if (mSpawnTextData != nullptr) mSpawnTextData->set(*mSystem, text.c_str());
    mSpawnText = text;
}

// Closes the screen but leaves updateSpawnText free to open it again if the spawn point is lost.
bool SpawnInterface::doneSpawnInterface() {
    if (QvMenu* menu = spawnMenuController()) menu->playMenuOk();
    mClosedByPlayer = false;
    activateSpawnMenu(false);
    return true;
}

// Differs from doneSpawnInterface in the flag alone: a player who closed the screen himself does
// not have it reopened by updateSpawnText.
bool SpawnInterface::closeSpawnInterface() {
    if (QvMenu* menu = spawnMenuController()) menu->playMenuOk();
    mClosedByPlayer = true;
    activateSpawnMenu(false);
    return true;
}

namespace {

zarn::world::IPlayer* spawnMenuLocalPlayer() {
    return zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
}

}  // namespace

// Choosing the team one already has is refused with false and changes nothing. In a game that is
// not networked only the counter goes up and no team is requested.
bool SpawnInterface::changeTeam() {
    zarn::world::IPlayer* local = spawnMenuLocalPlayer();
    zarn::world::IGamePlayer* player = local != nullptr ? zarn::world::gamePlayerOf(local) : nullptr;
    if (player != nullptr && mNewTeam == player->getTeam()) return false;
    ++mAllowTeamChange;
    if (HudGame* game = runningHudGame(); game != nullptr && game->isNetworked()) {
        zarn::streamDebug() << "<Client> Setting team: " << mNewTeam;
        game->setTeam(mNewTeam);
        // Spawn groups belong to teams, so the old choice is dropped here and in the map. Left in
        // place, it could be taken by updateSpawnText for a spawn point lost to the other side.
        mRequestedSpawnPoint = 0;
        mChosenSpawnPoint = 0;
        if (QvMenu* menu = spawnMenuController()) menu->getMapNode()->clearChosenSpawnPoint();
    }
    return true;
}

void SpawnInterface::respawn() {
    if (QvMenu* menu = spawnMenuController()) menu->getMapNode()->respawn();
}

// Updates the text first, then looks for a lost spawn point. The text is shown only while the lost
// notice is not, and as this is decided at the start, a notice raised below affects it from the
// next call on.
void SpawnInterface::updateSpawnText(zarn::world::IPlayer* player, float) {
    mShowSpawnText = !mShowLostSpawnPoint;
    const int group = player != nullptr && mapGame != nullptr ? mapGame->getSpawnGroup(player) : 0;
    // The text for a selected point needs both a spawn group known to the map game and a request
    // made here; if either is 0 the other text is used.
    setSpawnText(zarn::locale.getWideLocale(
        group != 0 && mRequestedSpawnPoint != 0 ? "RESPAWN_SPAWN_POINT_SELECTED" : "RESPAWN_SPAWN_POINT_NOT_SELECTED"));
    QvMenu* menu = spawnMenuController();
    // With another kind of spawn point manager the cast gives null, and the call ends after the
    // text.
    auto* spawnPoints = dynamic_cast<QVSpawnPointManager*>(zarn::world::spawnPointManager);
    if (menu == nullptr || spawnPoints == nullptr) return;
    const QVSpawnGroup* chosen = spawnPoints->getSpawnGroup(menu->getMapNode()->getChosenSpawnPoint());
    const zarn::world::IGamePlayer* record = player != nullptr ? zarn::world::gamePlayerOf(player) : nullptr;
    // A point counts as lost when its group's team differs from the player's, for instance a group
    // now of team 2 chosen by a player of team 1. While the notice is already up, the screen is
    // not opened again.
    if (chosen == nullptr || record == nullptr || chosen->getTeam() == record->getTeam() || mShowLostSpawnPoint ||
        mClosedByPlayer)
        return;
    activateSpawnMenu(true);
    mShowLostSpawnPoint = true;
    // Clearing the request makes the next call show the text for no selected point.
    mRequestedSpawnPoint = 0;
}

// The request is sent only in a networked game; the sound and the result are the same either way.
bool SpawnInterface::suicide() {
    zarn::streamWarning() << "Suicide";
    if (HudGame* game = runningHudGame(); game != nullptr && game->isNetworked()) game->suicide(-1);
    if (QvMenu* menu = spawnMenuController()) menu->playMenuOk();
    return true;
}

// Ends the choice before sending it, so later steps are ignored by stepKit. mSelectedKit is left
// untouched by that and still holds the kit to send.
bool SpawnInterface::changeKit() {
    disableKitChange();
    zarn::streamDebug() << "<Client> Setting kit: " << mSelectedKit;
    if (HudGame* game = runningHudGame()) game->changeKit(spawnMenuLocalPlayer(), mSelectedKit);
    if (QvMenu* menu = spawnMenuController()) menu->playHudSelectKit();
    return true;
}

// There are two ways to be allowed: standing near a supply depot that is reloading, or being in a
// vehicle of type VTApc. A player without a vehicle object, and so without a position, is refused.
bool SpawnInterface::allowKitChange() const {
    zarn::world::IPlayer* local = spawnMenuLocalPlayer();
    if (local == nullptr) return false;
    zarn::world::IObject* vehicle = local->getVehicle();
    if (vehicle == nullptr) return false;
    if (zarn::world::objectManager != nullptr) {
        const zarn::Pos3 at = vehicle->getAbsolutePosition();
        for (const auto& [id, object] : zarn::world::objectManager->getSupplyDepotMap()) {
            const zarn::world::SupplyDepot* depot = zarn::world::SupplyDepot::of(object);
            if (depot == nullptr || !depot->isReloading()) continue;
            const auto* depotTemplate = dynamic_cast<const zarn::world::SupplyDepotTemplate*>(depot->getTemplate());
            if (depotTemplate == nullptr) continue;
            const zarn::Pos3 position = depot->getAbsolutePosition();
            const float dx = position.x - at.x, dy = position.y - at.y, dz = position.z - at.z;
            // The distance includes height, and the edge of the radius counts as inside: an offset
            // of 3, 0, 4 is a distance of 5 and passes with a radius of 5.
            if (std::sqrt(dx * dx + dy * dy + dz * dz) <= depotTemplate->getRadius()) return true;
        }
    }
    auto* control = vehicle->getTemplate() != nullptr
                        ? static_cast<zarn::world::IPlayerControlObjectTemplate*>(
                              vehicle->getTemplate()->queryInterface(zarn::world::IID_IPlayerControlObjectTemplate))
                        : nullptr;
    return control != nullptr && control->getVehicleType() == zarn::world::VTApc;
}

// True only when all conditions hold together: the screen is active, the video options turn
// rendering off for it, and the menu is in a game. Missing options or a missing controller mean
// that rendering goes on.
bool SpawnInterface::shouldNotRenderWhenSpawnMenu() const {
    const QvMenu* menu = spawnMenuController();
    const VideoOptions* video = menuManager != nullptr ? menuManager->getVideoOptions() : nullptr;
    return mActive && video != nullptr && !video->getRenderWhenSpawnMenu() && menu != nullptr && menu->isInGame();
}

bool SpawnInterface::enableKitChange() {
    // Only the change from off to on resets the selection to the current kit. A repeated call
    // keeps the kit the player has already stepped to.
    if (!mShowChangeKit) {
        mShowChangeKit = true;
        mSelectedKit = mGameKit;
    }
    return true;
}

bool SpawnInterface::disableKitChange() {
    mShowChangeKit = false;
    return true;
}

void SpawnInterface::stepKit(int step) {
    if (!mShowChangeKit) return;
    if (QvMenu* menu = spawnMenuController()) menu->playHudToggleItem();
    // The remainder of a negative number is negative in C++, so kKits is added and the remainder
    // taken again. With five kits, a step of -1 from kit 0 gives -1, then 4.
    auto next = [step](int kit) { return ((kit + step) % kKits + kKits) % kKits; };
    mSelectedKit = next(mSelectedKit);
    // The kit already in use is stepped over, as choosing it would change nothing. With game kit
    // 2, a step of 1 from kit 1 lands on 2 and goes on to 3.
    if (mSelectedKit == mGameKit) mSelectedKit = next(mSelectedKit);
}

bool SpawnInterface::nextKit() {
    stepKit(1);
    return true;
}

bool SpawnInterface::prevKit() {
    stepKit(-1);
    return true;
}

bool SpawnInterface::onKitMouseOver() {
    if (QvMenu* menu = spawnMenuController()) menu->playHudMouseOver();
    return true;
}

// Plays the sound and nothing more; the chosen kit is sent by changeKit.
bool SpawnInterface::onKitSelect() {
    if (QvMenu* menu = spawnMenuController()) menu->playHudSelectKit();
    return true;
}

bool SpawnInterface::onSpawnButtonMouseOver() {
    if (QvMenu* menu = spawnMenuController()) menu->playMenuHighLight();
    return true;
}

}  // namespace vosk::qv::menu
