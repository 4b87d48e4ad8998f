// The scout cameras as the menu steps through them: the controller's camera operations and the
// map node's selection, with the map node's distance test.
#include <cmath>
#include <iterator>
#include <list>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/MenuMapNode.h"
#include "QvMenu/Radio.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/Projectile.h"

namespace vosk::qv {

namespace {

using zarn::world::IObject;
using zarn::world::IPlayer;

// Lets the local player step through the scout cameras in the game's list and view one of them.
// The map node remembers the choice as a camera id in mSelectedCamera, where 0 means none, and
// mSelecting tells whether one is being shown. Stepping forward or back moves that id and then
// calls selectCamera(false), which finds the camera, sets the timer text and switches the game's
// view. The controller's own selectCamera passes true instead, so a second call ends the
// selection. The controller also starts the camera fade.
IPlayer* scoutLocalPlayer() {
    return zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
}

// A player without a game record counts as team 0.
int scoutTeamOf(IPlayer* player) {
    zarn::world::IGamePlayer* record = zarn::world::gamePlayerOf(player);
    return record != nullptr ? record->getTeam() : 0;
}

// The dynamic cast gives null for a null object and for one that is not a projectile, so
// cameraTeam can answer 0 for both.
const zarn::world::Projectile* asScoutCamera(const IObject* object) {
    return dynamic_cast<const zarn::world::Projectile*>(object);
}

int cameraTeam(const IObject* camera) {
    const zarn::world::Projectile* projectile = asScoutCamera(camera);
    return projectile != nullptr ? projectile->getTeam() : 0;
}

// Points at the game's own list, not a copy. It is null while no game exists, and callers test for
// that.
std::list<IObject*>* scoutCameraList() { return game != nullptr ? &game->getScoutCameraList() : nullptr; }

// The player's position, when it is a player-control object with an active camera.
bool viewsThroughACamera(IPlayer* player) {
    IObject* vehicle = player != nullptr ? player->getVehicle() : nullptr;
    auto* control = vehicle != nullptr ? static_cast<zarn::world::IPlayerControlObject*>(
                                             vehicle->queryInterface(zarn::world::IID_IPlayerControlObject))
                                       : nullptr;
    return control != nullptr && control->getActiveCamera() != nullptr;
}

}  // namespace

// ---- Map node ----

bool MenuMapNode::startAt(IObject* camera, IPlayer* local) {
    // Makes the first choice when nothing is selected yet: nextCamera offers the list's front,
    // prevCamera its back. True tells the caller that the step is done. False, also given for an
    // empty list's null camera, lets it search for the current selection.
    if (mSelectedCamera != 0 || camera == nullptr || local == nullptr || cameraTeam(camera) != scoutTeamOf(local))
        return false;
    mSelectedCamera = camera->getId();
    selectCamera(false);
    return true;
}

void MenuMapNode::nextCamera() {
    zarn::streamDebug() << "nextCamera";
    std::list<IObject*>* cameras = scoutCameraList();
    if (cameras == nullptr) return;
    IPlayer* local = scoutLocalPlayer();
    if (startAt(cameras->empty() ? nullptr : cameras->front(), local)) return;
    // A lone camera has no neighbour to step to, so the selection stays.
    if (cameras->size() == 1) return;
    zarn::streamDebug() << "Looking for selected camera... Number of cameras: " << cameras->size();
    if (local == nullptr) return;
    const int team = scoutTeamOf(local);
    for (auto it = cameras->begin(); it != cameras->end(); ++it) {
        // The current position is found again by id on every step, since the list may have changed
        // in between. If the id is no longer listed, the loop ends and nothing changes.
        if (cameraTeam(*it) != team || (*it)->getId() != mSelectedCamera) continue;
        zarn::streamDebug() << "Selected camera found";
        auto next = std::next(it);
        // Stepping wraps around: with ids 11, 12 and 13 listed, the step after 13 goes to 11.
        if (next == cameras->end()) {
            zarn::streamDebug() << "Last in list selecting first one";
            mSelectedCamera = cameras->front()->getId();
        } else {
            zarn::streamDebug() << "Selecting next one";
            zarn::streamDebug() << "camera id: " << (*next)->getId();
            mSelectedCamera = (*next)->getId();
        }
        selectCamera(false);
        return;
    }
}

void MenuMapNode::prevCamera() {
    std::list<IObject*>* cameras = scoutCameraList();
    if (cameras == nullptr) return;
    IPlayer* local = scoutLocalPlayer();
    if (startAt(cameras->empty() ? nullptr : cameras->back(), local)) return;
    if (cameras->size() == 1 || local == nullptr) return;
    const int team = scoutTeamOf(local);
    for (auto it = cameras->rbegin(); it != cameras->rend(); ++it) {
        if (cameraTeam(*it) != team || (*it)->getId() != mSelectedCamera) continue;
        // On a reverse iterator, next moves towards the list's front. Reaching rend means the
        // first camera was selected, so the step wraps to the last: from 11 in 11, 12, 13 it goes
        // to 13.
        auto before = std::next(it);
        mSelectedCamera = before == cameras->rend() ? cameras->back()->getId() : (*before)->getId();
        selectCamera(false);
        return;
    }
}

// Finds the chosen camera and either shows it or drops the selection. True means a camera is now
// selected. With toggle false, a running selection is moved or renewed rather than ended.
bool MenuMapNode::selectCamera(bool toggle) {
    zarn::streamDebug() << "SelectCamera()";
    std::list<IObject*>* listed = scoutCameraList();
    IPlayer* local = scoutLocalPlayer();
    if (listed == nullptr || local == nullptr || listed->empty()) return false;
    const std::list<IObject*> cameras = *listed;
    const int team = scoutTeamOf(local);
    const zarn::world::Projectile* chosen = nullptr;
    for (IObject* camera : cameras) {
        // Without a remembered id, the first camera of the player's team is taken and its id
        // stored. With one, the id alone decides.
        if (mSelectedCamera == 0 ? cameraTeam(camera) == team : camera->getId() == mSelectedCamera) {
            if (mSelectedCamera == 0) mSelectedCamera = camera->getId();
            chosen = asScoutCamera(camera);
            break;
        }
    }
    const float time = chosen != nullptr ? chosen->getTime() : 0.0f;
    // The negated comparison also catches a time that is not a number, which a plain test for
    // below zero would let through.
    if ((mSelecting && toggle) || chosen == nullptr || !(time >= 0.0f)) {
        zarn::streamDebug() << "Deselecting camera";
        if (viewsThroughACamera(local) && game != nullptr) game->toggleScoutCamera(0xFFFFFFFFu);
        mSelectedCamera = 0;
        mSelecting = false;
        return false;
    }
    // The player manager needs no test, because the local player above was obtained through it.
    IPlayer* placer = zarn::world::playerManager->getPlayerFromId(chosen->getPlayerId());
    // The placer's present team counts here. A placer who is no longer known, or is on another
    // team, ends the call before the text or the view is touched.
    if (placer == nullptr || scoutTeamOf(placer) != team) return false;
    if (mOwner != nullptr) {
        std::u16string text = zarn::locale.getWideLocale("SCOUT");
        text += u" ";
        text += QvMenu::stringToWideString(placer->getName());
        text += u": ";
        const float shown = chosen->getTime();
        // Converting a float outside the range of int is undefined, so such values and infinity
        // are shown as 0. A time of 12.7 is shown as 12.
        mOwner->setCameraTimer(text, std::isfinite(shown) && std::fabs(shown) < 2e9f ? static_cast<int>(shown) : 0);
    }
    if (viewsThroughACamera(local) && game != nullptr) {
        zarn::streamDebug() << "camera selected";
        game->toggleScoutCamera(chosen->getId());
    }
    mSelecting = true;
    return true;
}

// Gives the listed object itself, which the caller does not own, or null when the selected id is
// not in the list.
IObject* MenuMapNode::getCurrentCamera() const {
    std::list<IObject*>* listed = scoutCameraList();
    if (listed == nullptr) return nullptr;
    const std::list<IObject*> cameras = *listed;
    for (IObject* camera : cameras)
        if (camera->getId() == mSelectedCamera) return camera;
    return nullptr;
}

// The limit itself counts as close: an offset of 3, 4 and 0 has length 5 and passes for a distance
// of 5.
bool MenuMapNode::closeToPos(const zarn::Vec3& a, const zarn::Vec3& b, float distance) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= distance;
}

// ---- Controller ----

void QvMenu::nextCamera() {
    // The fade starts whether or not the step finds another camera, unlike in selectCamera below,
    // where it needs a success.
    mCameraFade = 1;
    mMapNode.nextCamera();
}

void QvMenu::previousCamera() {
    mCameraFade = 1;
    mMapNode.prevCamera();
}

bool QvMenu::selectCamera() {
    const bool selected = mMapNode.selectCamera(true);
    if (selected) mCameraFade = 1;
    return selected;
}

// Despite its name, this does not read the map node's selection. It tells whether the player's
// vehicle has an artillery position and at least one listed camera was placed by a present player
// of the same team.
bool QvMenu::isSelectingCamera() const {
    IPlayer* local = scoutLocalPlayer();
    IObject* vehicle = local != nullptr ? local->getVehicle() : nullptr;
    auto* control = vehicle != nullptr ? static_cast<zarn::world::IPlayerControlObject*>(
                                             vehicle->queryInterface(zarn::world::IID_IPlayerControlObject))
                                       : nullptr;
    std::list<IObject*>* cameras = scoutCameraList();
    if (control == nullptr || !control->getArtPos() || cameras == nullptr) return false;
    const int team = scoutTeamOf(local);
    for (IObject* camera : *cameras) {
        const zarn::world::Projectile* projectile = asScoutCamera(camera);
        IPlayer* placer =
            projectile != nullptr ? zarn::world::playerManager->getPlayerFromId(projectile->getPlayerId()) : nullptr;
        if (placer != nullptr && scoutTeamOf(placer) == team) return true;
    }
    return false;
}

// The text message goes out even when there is no HUD manager or radio to send the radio message.
void QvMenu::localPlayerPlacesScoutCamera() {
    IPlayer* local = scoutLocalPlayer();
    if (local == nullptr) return;
    outputGameInfoMessage(zarn::locale.getWideLocale("PLAYER_CALLED_FOR_ARTILLERY"), scoutTeamOf(local));
    if (menu::hudManager != nullptr)
        if (menu::Radio* radio = menu::hudManager->getRadio()) radio->sendRadioMessage(59);
}

}  // namespace vosk::qv
