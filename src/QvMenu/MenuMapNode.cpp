// The in-game map node: its pictures, the per-frame blend, rotation, blinks, zoom and alpha, the
// map frame, the flash list and the spawn choice by a click on the map.
#include "QvMenu/MenuMapNode.h"
#include "QvMenu/MenuMapPaintFrame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ISpawnPointManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/Math/MathUtils.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/MapGame.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGame.h"
#include "menuframework/System.h"

namespace vosk::qv {

namespace {

// Indexed by MenuMapNode::FixedPicture, so a new name goes at the position of its enumerator.
// Entries may share a file: the spawn dot and the sonar contact both use map_dot.tga, yet keep
// separate handles.
constexpr const char* kFixedPictureNames[MenuMapNode::PFixedCount] = {
    "Minimap/Icon_mapbar_small.tga",
    "Minimap/map_dot.tga",
    "Minimap/map_circle.tga",
    "Minimap/minimap_icon_ring_32x32.tga",
    "Minimap/minimap_icon_soldier_16x16.tga",
    "conp_neutral.tga",
    "Submarine/sonar.tga",
    "Minimap/map_dot.tga",
    "Minimap/map_medic.tga",
    "Minimap/map_engineer.tga",
    "Minimap/artillery_minimap_camview_128x128.tga",
    "Minimap/artillery_minimap_camview_128x128.tga",
};

// Per zoom level: the centre's v and u limits, the own icon's dv and du limits.
struct MapZoomRow {
    float centre[4];
    float window[4];
};
// The row index is the zoom level, and the own-icon window narrows as the level rises. Row 1
// repeats the initial values of mCentreLimits and mZoomWindow in the class, so change both
// together.
constexpr MapZoomRow kMapZoomRows[3] = {
    {{-0.65f, -0.33f, 0.35f, 0.66f}, {-0.31f, 0.31f, -0.31f, 0.31f}},
    {{-0.85f, -0.14f, 0.14f, 0.86f}, {-0.14f, 0.14f, -0.14f, 0.14f}},
    {{-0.91f, -0.07f, 0.07f, 0.93f}, {-0.06f, 0.06f, -0.06f, 0.06f}},
};

constexpr float kTwoPi = 2.0f * MenuMapNode::kPi;

// Any angle into [-pi, pi).
float wrapMapAngle(float a) { return kTwoPi * (a / kTwoPi - std::floor(a / kTwoPi + 0.5f)); }

// mMapRotation is a running sum that is not wrapped back into one turn; the bound keeps the angle
// handed to sine and cosine finite.
float limitedRotation(float g) { return std::clamp(g, -1000.0f, 1000.0f); }

menu::SpawnInterface* mapSpawnMenu() {
    return menu::hudManager != nullptr ? menu::hudManager->getSpawnInterface() : nullptr;
}

// Null both without a manager and with one of another type, so callers test the result before use.
QVSpawnPointManager* mapSpawnPoints() { return dynamic_cast<QVSpawnPointManager*>(zarn::world::spawnPointManager); }

}  // namespace

MenuMapNode::MenuMapNode(QvMenu* owner) : mOwner(owner) { setPos(0.0f, 0.0f); }

MenuMapNode::MenuMapNode(mosk::System& system, QvMenu* owner) : MenuMapNode(owner) { loadPictures(system); }

MenuMapNode::~MenuMapNode() = default;

// Replaces the level map, the frame and the team pictures too, so setPicture, setFrame and the
// team setters must come after it to last.
void MenuMapNode::loadPictures(mosk::System& system) {
    mSystem = &system;
    mLevelMapPicture = system.pictureHandle("");
    for (int i = 0; i < PFixedCount; ++i) mFixedPictures[i] = system.pictureHandle(kFixedPictureNames[i]);
    for (int side = 0; side < 2; ++side) {
        mMapPicture[side] = system.pictureHandle("");
        mControlPointPicture[side] = mBaseFlagPicture[side] = system.pictureHandle("");
    }
}

int MenuMapNode::getFixedPicture(FixedPicture which) const {
    return which >= 0 && which < PFixedCount ? mFixedPictures[which] : 0;
}

void MenuMapNode::setPicture(mosk::System& system, const std::string& name) {
    mLevelMapPicture = system.pictureHandle(name.c_str());
}

void MenuMapNode::setFrame(mosk::System& system, const std::string& name) {
    mFixedPictures[PFrame] = system.pictureHandle(name.c_str());
}

zarn::world::IPlayer* MenuMapNode::localPlayer() const {
    return zarn::world::playerManager != nullptr ? zarn::world::playerManager->getPlayerFromId(mLocalPlayerId)
                                                 : nullptr;
}

// The large map has scale 1 whatever the zoom, because the blend takes the exponent to 0. On the
// minimap, level 1 settles at zoom 1.5 and so at a scale of about 3.49.
float MenuMapNode::zoomScale() const { return std::pow(2.3f, (1.0f - mFullscreenBlend) * mZoom); }

// The minimap is centred on the local player's position, the large map on the fixed point (0.5,
// 0.5), with a linear mix between them.
void MenuMapNode::viewCentre(float& cu, float& cv) const {
    cu = (1.0f - mFullscreenBlend) * mPos.x + mFullscreenBlend * 0.5f;
    cv = (1.0f - mFullscreenBlend) * mPos.y + mFullscreenBlend * 0.5f;
}

void MenuMapNode::update(float dt) {
    const float target = mFullscreen ? 1.0f : 0.0f;
    // The exponential share makes the easing independent of the frame rate: two steps of dt/2 end
    // where one of dt does. At dt = 0.1 about 59% of the gap closes. The blend moves first, since
    // rotation, place and size below use it.
    mFullscreenBlend += (1.0f - std::exp(-9.0f * dt)) * (target - mFullscreenBlend);
    const float f = mFullscreenBlend;

    if (!mStaticMap) {
        // The heading and its equal one turn away are both scaled by the blend, and the shorter
        // turn is added whole. With f = 0.5, heading 3 and rotation -1.5, the targets are 1.5 and
        // about -1.64, so the map turns by -0.14 instead of 3.
        const float h = wrapMapAngle(mAngle);
        const float h2 = h > 0.0f ? h - kTwoPi : h + kTwoPi;
        float nearer = wrapMapAngle((1.0f - f) * h - mMapRotation);
        float other = wrapMapAngle((1.0f - f) * h2 - mMapRotation);
        zarn::world::IPlayer* local = localPlayer();
        // While the local player is dead, the minimap holds its rotation; from a blend of 0.8 on
        // it still turns upright for the large map.
        if (local != nullptr && !map_node::aliveOf(local) && f < 0.8f) nearer = other = 0.0f;
        mMapRotation += std::fabs(other) > std::fabs(nearer) ? nearer : other;
    }

    mCameraClock += dt;
    mBlinkPhase += dt;
    // Icons show up to the first time and hide up to the second; passing that ends the cycle and
    // takes 1 from each flash count. Flash times therefore count cycles, and are seconds only with
    // a one-second cycle. With both times 0, every frame of positive dt ends a cycle.
    if (mBlinkPhase <= mPlayerBlink[0]) {
        mBlinkOn = true;
    } else {
        mBlinkOn = false;
        if (mBlinkPhase > mPlayerBlink[1]) {
            decreaseFlashTimeFlash();
            mBlinkPhase = 0.0f;
        }
    }

    // Easing alone only approaches its target; the snap makes the values exactly equal in the end.
    if (std::fabs(mZoom - mTargetZoom) < 0.01f)
        mZoom = mTargetZoom;
    else
        mZoom += (1.0f - std::exp(-6.0f * dt)) * (mTargetZoom - mZoom);
    if (std::fabs(mAlpha - mTargetAlpha) < 0.01f)
        mAlpha = mTargetAlpha;
    else
        mAlpha += (1.0f - std::exp(-9.0f * dt)) * (mTargetAlpha - mAlpha);

    // The minimap sits at x = 620 with side 175, ending at 795 of the 800 wide screen. The large
    // map sits at x = 280 with side 512, ending at 792.
    position() = mosk::Coordinate2(400.0f + 220.0f * (1.0f - f) - 120.0f * f, 30.0f);
    const float side = 175.0f * (1.0f - f) + 512.0f * f;
    size() = mosk::Coordinate2(side, side);
}

void MenuMapNode::setZoom(float level) {
    for (int row = 0; row < 3; ++row) {
        // The comparison is exact, so a level such as 0.5 or 3 keeps the previous limits and
        // changes only the target zoom.
        if (level != static_cast<float>(row)) continue;
        std::copy(std::begin(kMapZoomRows[row].centre), std::end(kMapZoomRows[row].centre), mCentreLimits);
        std::copy(std::begin(kMapZoomRows[row].window), std::end(kMapZoomRows[row].window), mZoomWindow);
    }
    mTargetZoom = level + 0.5f;
}

bool MenuMapNode::mapPosition(float x, float z, float& u, float& v) const {
    IGame* running = game;
    if (running != nullptr && running->getUseActiveCombatArea()) {
        float a = 0, b = 0, c = 0, d = 0;
        running->getActiveCombatArea(&a, &b, &c, &d);
        // Tested before the division; on failure u and v keep the caller's values.
        if (c == 0.0f || d == 0.0f) return false;
        u = (x - a) / c;
        v = -(z - b) / d;
        return true;
    }
    // The x size serves both axes, so the world is taken as square. With a size of 1024, z = 256
    // gives v = -0.25: north is up, so v falls as z grows.
    const float world = static_cast<float>(zarn::wholeNumberOf(zarn::WorldPref::mWorldMapSizeX));
    if (!(world > 0.0f)) return false;
    u = x / world;
    v = -z / world;
    return true;
}

// ---- Flash list ----

void MenuMapNode::decreaseFlashTimeFlash() {
    for (auto& entry : mFlashList) entry.second -= 1.0f;
    mFlashList.remove_if([](const std::pair<int, float>& entry) { return entry.second <= 0.0f; });
}

bool MenuMapNode::shouldFlash(int id) {
    auto it = std::find_if(mFlashList.begin(), mFlashList.end(),
                           [id](const std::pair<int, float>& entry) { return entry.first == id; });
    if (it == mFlashList.end()) return false;
    if (it->second > 0.0f) return true;
    // The copy keeps the compared value alive while remove erases the entry it came from.
    const std::pair<int, float> spent = *it;
    mFlashList.remove(spent);
    return false;
}

// ---- Spawn choice ----

void MenuMapNode::respawn() {
    zarn::world::IPlayer* local = localPlayer();
    if (mapSpawnPoints() == nullptr || local == nullptr) return;
    menu::SpawnInterface* spawnMenu = mapSpawnMenu();
    if (!map_node::aliveOf(local) && spawnMenu != nullptr) {
        // The selected kit must take effect first, because the next line passes the menu's kit in
        // effect to the game.
        spawnMenu->setGameKit(spawnMenu->getSelectedKit());
        if (menu::mapGame != nullptr) menu::mapGame->setKit(local, spawnMenu->getGameKit());
    }
    mChosenSpawnGroup = mSelectedSpawnGroup;
    if (menu::mapGame != nullptr) menu::mapGame->setSpawnGroup(local, mSelectedSpawnGroup);
    if (spawnMenu != nullptr) spawnMenu->setChosenSpawnPoint(mSelectedSpawnGroup);
}

bool MenuMapNode::getSpawnGroup(int& out) {
    if (mChosenSpawnGroup == 0) return false;
    out = mChosenSpawnGroup;
    mChosenSpawnGroup = 0;
    return true;
}

bool MenuMapNode::onButtonPress(mosk::System& system, mosk::Rectangle& /*rectangle*/, mosk::Mode& /*mode*/, int button,
                                int /*inputIndex*/, int /*repeat*/) {
    if (!mSpawnInterface || button != 1) return false;
    if (mOwner != nullptr && (mOwner->isSayAllBoxOpen() || mOwner->isSayTeamBoxOpen())) return false;

    const float scale = zoomScale();
    float cu = 0, cv = 0;
    viewCentre(cu, cv);
    const mosk::Coordinate2& at = position();
    const mosk::Coordinate2& extent = size();
    const mosk::Coordinate2& pointer = system.pointerPosition();
    // The pointer is measured from the centre of the 800 x 600 screen, hence the 400 and 300; dx
    // and dy are offsets from the map's centre.
    const float dx = pointer.x - (at.x + extent.x / 2.0f - 400.0f);
    const float dy = pointer.y - (at.y + extent.y / 2.0f - 300.0f);
    zarn::world::IPlayer* local = localPlayer();
    menu::SpawnInterface* spawnMenu = mapSpawnMenu();
    const bool dead = local != nullptr && !map_node::aliveOf(local);

    // Written as a negation so that an offset that is not a number also counts as outside.
    if (!(std::fabs(dx) < extent.x / 2.0f && std::fabs(dy) < extent.y / 2.0f)) {
        if (dead && spawnMenu != nullptr) {
            if (menu::mapGame != nullptr) menu::mapGame->setKit(local, spawnMenu->getGameKit());
            spawnMenu->setGameKit(spawnMenu->getSelectedKit());
        }
        return false;
    }

    // Undoes the map's rotation and scale to turn the click into map units. Unrotated, at scale
    // 3.49 and side 175, a click 61 units right of the centre lies 0.1 right of cu.
    const float a = -limitedRotation(mMapRotation);
    const float u = cu + dx * std::cos(a) / (scale * extent.x) + dy * std::sin(a) / (scale * extent.y);
    const float v = cv - dx * std::sin(a) / (scale * extent.x) + dy * std::cos(a) / (scale * extent.y);
    QVSpawnPointManager* spawnPoints = mapSpawnPoints();
    if (spawnPoints == nullptr || local == nullptr) return true;

    // The search moves the manager's current group, which other users share; it is put back after
    // the loop, so the loop must not return early.
    const uint32_t remembered = spawnPoints->getGroup();
    float best = FLT_MAX;
    const std::vector<int> groups = spawnPoints->getGroupsForTeam(map_node::teamOf(local));
    for (int id : groups) {
        spawnPoints->setGroup(static_cast<uint32_t>(id));
        QVSpawnGroup* group = spawnPoints->getGroupPtr();
        if (group == nullptr || !group->getActive(false)) continue;
        const zarn::Pos3& where = group->getPos();
        float mu = 0, mv = 0;
        if (!mapPosition(where.x, where.z, mu, mv)) continue;
        // Only the fraction counts, which brings v from [-1, 0] into the range of the large map's
        // centre: -0.25 becomes 0.75.
        const float qu = mu - std::floor(mu);
        const float qv = mv - std::floor(mv);
        const float distance = (u - qu) * (u - qu) + (v - qv) * (v - qv);
        // Distances stay squared, so 0.0225 is a radius of 0.15.
        if (distance < 0.0225f && distance < best) {
            mChosenSpawnGroup = id;
            best = distance;
        }
    }
    spawnPoints->setGroup(remembered);

    if (dead && spawnMenu != nullptr) {
        if (menu::mapGame != nullptr) menu::mapGame->setKit(local, spawnMenu->getSelectedKit());
        spawnMenu->setGameKit(spawnMenu->getSelectedKit());
    }
    // A click near no group leaves the earlier choice standing, or 0 once getSpawnGroup has taken
    // it, and that becomes the selection.
    mSelectedSpawnGroup = mChosenSpawnGroup;
    if (spawnMenu != nullptr) spawnMenu->setRequestedSpawnPoint(mChosenSpawnGroup);
    return true;
}

}  // namespace vosk::qv
