#pragma once
// The in-game map of the HUD: a minimap in the top right corner of the 800 x 600 menu screen that
// blends into a large map. It keeps the buddy list (in the order added), the flash list of players
// whose icons flash, the blink times, the sonar's sweep, the zoom and alpha, and in spawn-menu
// mode the spawn group the player picks by clicking the map. Positions on the map are fractions of
// the world with north up: the playing area covers u in [0, 1] and v in [-1, 0]. The server keeps
// the values and lists the buddies; nothing attaches the node to a page, so it is never painted.
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Math/Vector.h"
#include "menuframework/LayoutNode.h"
#include "menuframework/Types.h"

namespace vosk::zarn::world {
class ControlPoint;
class IObject;
class IPlayer;
class ItemTemplate;
}  // namespace vosk::zarn::world
namespace vosk::mosk {
class EffectPipe;
class Mode;
class Rectangle;
class System;
}  // namespace vosk::mosk

namespace vosk::qv {

class QvMenu;

class MenuMapNode : public mosk::TransformNode {
public:
    // The node of the controller, whose pictures are loaded once its menu system has started.
    explicit MenuMapNode(QvMenu* owner = nullptr);
    // The node with its pictures loaded from the system.
    MenuMapNode(mosk::System& system, QvMenu* owner);
    ~MenuMapNode() override;
    MenuMapNode(const MenuMapNode&) = delete;
    MenuMapNode& operator=(const MenuMapNode&) = delete;

    // The fixed pictures of the map from the system (a picture it cannot load is 0 and paints
    // nothing); the team pictures and the map picture stay as they are.
    void loadPictures(mosk::System& system);

    // ---- The frame and the view ----
    void setLocalPlayerId(unsigned id) { mLocalPlayerId = static_cast<int>(id); }
    int getLocalPlayerId() const { return mLocalPlayerId; }
    // The local player's map position and heading.
    void setPos(float u, float v) { mPos = {u, v}; }
    void setAngle(float angle) { mAngle = angle; }
    void set(float u, float v, float angle) {
        setPos(u, v);
        setAngle(angle);
    }
    // One frame of dt seconds: the full-screen blend, the rotation, the blink clocks, the zoom and
    // alpha easing, and the node's place and size on the screen.
    void update(float dt);
    // Levels 0, 1 and 2 take the centre and own-icon limits of their row; every level sets the
    // target zoom to level + 0.5.
    void setZoom(float level);
    void setAlpha(float alpha) { mTargetAlpha = alpha; }
    void setAlphaModifier(float modifier) { mAlphaModifier = modifier; }
    // The rotation goes to 0 and, while static, stays there.
    void setStaticMap(bool on) {
        mMapRotation = 0.0f;
        mStaticMap = on;
    }
    bool isVisible() const { return mAlpha > 0.01f; }
    void toggleDebugMap() { mDebugMap = !mDebugMap; }
    bool getDebugMap() const { return mDebugMap; }
    void setSpawnInterface(bool on) { mSpawnInterface = on; }
    bool getSpawnInterface() const { return mSpawnInterface; }

    float getZoom() const { return mZoom; }
    float getTargetZoom() const { return mTargetZoom; }
    float getAlpha() const { return mAlpha; }
    float getTargetAlpha() const { return mTargetAlpha; }
    float getAlphaModifier() const { return mAlphaModifier; }
    bool getStaticMap() const { return mStaticMap; }
    float getMapRotation() const { return mMapRotation; }
    float getAngle() const { return mAngle; }
    const zarn::Vec2& getPos() const { return mPos; }
    bool getBlinkOn() const { return mBlinkOn; }
    float getBlinkPhase() const { return mBlinkPhase; }
    float getCameraClock() const { return mCameraClock; }
    // Limits as (from, to) pairs: the centre's v then u, the own icon's dv then du.
    const float* getCentreLimits() const { return mCentreLimits; }
    const float* getZoomWindow() const { return mZoomWindow; }

    // The map position (u, v) of a world position (x, z): through the game's active combat area
    // when it uses one, else through the world size (nothing without one).
    bool mapPosition(float x, float z, float& u, float& v) const;

    // ---- Pictures ----
    void setPicture(mosk::System& system, const std::string& name);
    void setFrame(mosk::System& system, const std::string& name);
    int getPicture() const { return mLevelMapPicture; }
    int getFramePicture() const { return mFixedPictures[PFrame]; }

    // ---- Flash list ----
    // Every count loses 1; entries at 0 or below leave.
    void decreaseFlashTimeFlash();
    // The first entry of the id: true while its count is above 0; at 0 or below every entry equal
    // to it leaves and the answer is false. No entry: false.
    bool shouldFlash(int id);

    // ---- Spawn choice ----
    // The spawn menu's spawn: the selected group becomes the chosen one, the game's spawn group and
    // the spawn menu's group in effect; a dead player first takes the selected kit.
    void respawn();
    // The chosen group once: true and out set, the choice cleared; false, out unchanged, without one.
    bool getSpawnGroup(int& out);
    int getChosenSpawnPoint() const { return mChosenSpawnGroup; }
    void clearChosenSpawnPoint() { mChosenSpawnGroup = 0; }
    int getSelectedSpawnGroup() const { return mSelectedSpawnGroup; }
    // In spawn-menu mode button 1 on the map (no chat box open) picks the nearest active spawn
    // group of the local player's team within 0.15 map units: true for any click on the map.
    bool onButtonPress(mosk::System& system, mosk::Rectangle& rectangle, mosk::Mode& mode, int button, int inputIndex,
                       int repeat) override;
    using mosk::Node::onButtonPress;

    const std::list<int>& getBuddyList() const { return mBuddyList; }

    // ---- Painting ----
    // The map into the rectangle: the nine tiles of the map picture, the icons of the players,
    // vehicles, flags and control points the local player may see, his own ring, the spawn dots of
    // the spawn menu and the minimap frame, raising the HUD notices on the way. Nothing without a
    // local player; a local player controlling nothing gets the tiles and the notices only.
    void onPaint(mosk::System& system, mosk::Mode& mode, mosk::Rectangle& rectangle, mosk::Rectangle* parent,
                 mosk::EffectPipe& pipe) override;
    // One square icon of the side `size` at the offset (wrapped into [-0.5, 0.5) in each axis)
    // through the screen mapping A00, A01, cx, A10, A11, cy; nothing for picture 0.
    void paintObject(float matrix[3][2], zarn::Vec2 offset, float rotation, float size, int picture,
                     mosk::System& system, mosk::Rectangle& clip, mosk::Color& colour, mosk::EffectPipe& pipe);
    void paintObjectSonar(float matrix[3][2], zarn::Vec2 offset, float rotation, float width, float height, int picture,
                          mosk::System& system, mosk::Rectangle& clip, mosk::Color& colour, mosk::EffectPipe& pipe);
    // Limits an icon offset on the large map; on the minimap corrects it for a centre outside the
    // centre limits.
    void getIconPos(float* du, float* dv, float cu, float cv);
    // The same, and on the minimap keeps the local player's own icon inside the zoom window.
    void translateIconPos(float cu, float cv, float* du, float* dv);
    // The vehicle's minimap picture and size (scaled by the target zoom while the zoom is not 1.5 on
    // the minimap); picture 0 and the size unchanged for an object without a vehicle template.
    void getVehicleIcon(zarn::world::IObject* object, int* picture, float* size);
    // Destroyers, battleships and carriers.
    bool alwasVisibleObject(zarn::world::IObject* object);

    // ---- Scout cameras: the game's list of placed cameras, one of them selected by object id
    // (0 none); the selecting flag says a camera view is active. The local player is the player
    // manager's local human player; a camera is on his side when its team is his.
    // From no selection the first camera when it is on the local player's side; with two or more,
    // the one after the selected one (the last wrapping to the first), then selectCamera(false).
    // Its steps go to the debug stream.
    void nextCamera();
    // The same in the other direction (from no selection the last camera), without debug lines.
    void prevCamera();
    // Deselects (leaving the camera view) when a view is active and `toggle`, when the selected
    // camera is gone, or when its time value is below 0 or not a number; false for a camera whose
    // placing player is gone or of the other team; else the camera timer shows "<SCOUT> <name>: "
    // with the whole seconds, the game views through the camera and the view is active: true.
    bool selectCamera(bool toggle);
    // The listed camera of the selected id, or null.
    zarn::world::IObject* getCurrentCamera() const;
    zarn::world::IObject* getCurrentMarker() const { return getCurrentCamera(); }
    unsigned getSelectedCamera() const { return mSelectedCamera; }
    void setSelectedCamera(unsigned id) { mSelectedCamera = id; }
    bool getSelecting() const { return mSelecting; }
    void setSelecting(bool on) { mSelecting = on; }

    // How far the map has faded to full screen (0 to 1).
    float getFullscreenCrossFactor() const { return mFullscreenBlend; }
    void setFullscreenCrossFactor(float factor) { mFullscreenBlend = factor; }
    // The two positions at most the distance apart; false for a distance that is not a number.
    static bool closeToPos(const zarn::Vec3& a, const zarn::Vec3& b, float distance);

    // Nothing for a listed id, an id no player has or a bot; otherwise says "Adding <name> (<id>)
    // to buddylist" on the console and appends the id.
    void addPlayerToBuddyList(int id);
    // One line "id: <id> name: <name>\n" per listed id whose player exists, from the front; the
    // ids of players that are gone leave the list on the way.
    std::string buddyList();
    bool isInBuddyList(int id) const;
    // Removes the first entry equal to the id.
    void removePlayerFromBuddyList(int id);

    // Seconds: an icon shows while its blink cycle has not passed the first time, and a cycle ends
    // when it passes the second.
    void setCameraBlink(float shown, float cycle) {
        mCameraBlink[0] = shown;
        mCameraBlink[1] = cycle;
    }
    void setPlayerBlink(float shown, float cycle) {
        mPlayerBlink[0] = shown;
        mPlayerBlink[1] = cycle;
    }
    float getCameraBlink(int i) const { return mCameraBlink[i & 1]; }
    float getPlayerBlink(int i) const { return mPlayerBlink[i & 1]; }
    // The sonar's sweep speed, kept with the speed divided by pi.
    void setSonarRotationSpeed(float speed) {
        mSonarSpeed = speed;
        mSonarFade = speed / kPi;
    }
    float getSonarRotationSpeed() const { return mSonarSpeed; }
    float getSonarRotationSpeedByPi() const { return mSonarFade; }
    // The angle of the submarine's sonar sweep.
    void setSonarAngle(float angle) { mSonarAngle = angle; }
    float getSonarAngle() const { return mSonarAngle; }
    const std::list<std::pair<unsigned, float>>& getSonarContacts() const { return mSonarContacts; }

    // The large map requested instead of the minimap.
    void setFullscreen(bool on) { mFullscreen = on; }
    bool getFullscreen() const { return mFullscreen; }
    // The players whose icons flash, each with its time in seconds, in the order they were added.
    void addPlayerToFlashList(int id, float seconds) { mFlashList.emplace_back(id, seconds); }
    const std::list<std::pair<int, float>>& getFlashList() const { return mFlashList; }

    static constexpr float kPi = 3.1415927f;

    // The teams' pictures from their soldier templates, each a picture handle of the system: the
    // side's map picture, and its control-point picture with the base flag named after it
    // ("Baseflag_" before the Axis name, "baseflag_" before the Allied one).
    void setAxisMap(mosk::System& system, const std::string& picture);
    void setAlliedMap(mosk::System& system, const std::string& picture);
    void setAxisControlPoint(mosk::System& system, const std::string& picture);
    void setAlliedControlPoint(mosk::System& system, const std::string& picture);
    enum Side : int { SAxis = 0, SAllied = 1 };
    int getMapPicture(Side side) const { return mMapPicture[side]; }
    int getControlPointPicture(Side side) const { return mControlPointPicture[side]; }
    int getBaseFlagPicture(Side side) const { return mBaseFlagPicture[side]; }

    const mosk::Color& getAxisColor() const { return mAxisColor; }
    const mosk::Color& getAlliedColor() const { return mAlliedColor; }
    const mosk::Color& getAxisBuddyColor() const { return mAxisBuddyColor; }
    const mosk::Color& getAlliedBuddyColor() const { return mAlliedBuddyColor; }

    // The fixed pictures by name, for the painting.
    enum FixedPicture : int {
        PFrame,
        PSpawnDot,
        PSpawnCircle,
        POwnIcon,
        PSoldier,
        PNeutralControlPoint,
        PSonar,
        PSonarContact,
        PMedic,
        PEngineer,
        PCamera,
        PSelectedCamera,
        PFixedCount
    };
    int getFixedPicture(FixedPicture which) const;

private:
    struct PaintFrame;
    // The paint's steps; each queues its icons and raises its notices.
    void paintTiles(PaintFrame& frame);
    void queuePlayers(PaintFrame& frame);
    void queueVehicles(PaintFrame& frame);
    void queueFlags(PaintFrame& frame);
    void queueControlPoints(PaintFrame& frame);
    void supplyDepotNotices(PaintFrame& frame);
    void paintSpawnDots(PaintFrame& frame);
    void outsideWorldNotice(PaintFrame& frame, bool& outside);
    // The notices of the steps: a player's calls for help that are over 25 s old end; a vehicle
    // within 5 units with an entry point, an enemy flag or a control point to take within its
    // radius raise their tool tip once and set the HUD flags; after the step, what was not found
    // is hidden and cleared.
    void expireCalls(zarn::world::IPlayer* player);
    void vehicleNotice(PaintFrame& frame, zarn::world::IObject* vehicle, bool& found);
    void vehicleNoticesDone(bool found);
    void flagNotice(PaintFrame& frame, zarn::world::IObject* flag, const zarn::world::ItemTemplate& item,
                    bool& examined, bool& near);
    void flagNoticesDone(bool near);
    void controlPointNotice(PaintFrame& frame, zarn::world::ControlPoint& point, bool base, bool& near);
    void controlPointNoticesDone(bool near);
    // An artillery-spotting seat: the first camera of a teammate announced once, the camera timer,
    // the markers of the team's cameras and the camera icon.
    void scoutCameraNotices(PaintFrame& frame);
    // A sonar seat: the sweep, the sonar picture and the contacts the sonar senses, fading.
    void paintSonar(PaintFrame& frame);
    // The object's map offset from the paint's centre; false without a map frame.
    bool objectOffset(const PaintFrame& frame, zarn::world::IObject* object, float& du, float& dv) const;
    void queueIcon(int list, float du, float dv, const mosk::Color& colour, float size, float rotation, int picture);
    // The zoom scale S and the view centre c of the map.
    float zoomScale() const;
    void viewCentre(float& cu, float& cv) const;
    // The player of the local id, with his record's life, or null.
    zarn::world::IPlayer* localPlayer() const;

    // With no camera selected, an end camera of the list on the local player's side is selected
    // and shown: true.
    bool startAt(zarn::world::IObject* camera, zarn::world::IPlayer* local);

    QvMenu* mOwner;
    bool mDebugMap = false;
    int mLocalPlayerId = -1;
    bool mFullscreen = false;
    bool mSpawnInterface = false;
    float mFullscreenBlend = 0.0f;
    float mZoom = 0.0f;
    float mTargetZoom = 0.0f;
    float mAlpha = 1.0f;
    float mTargetAlpha = 1.0f;
    // Until the general options set them: the map picture as it is, and a turning minimap.
    float mAlphaModifier = 1.0f;
    bool mStaticMap = false;
    zarn::Vec2 mPos{0.0f, 0.0f};
    float mMapRotation = 0.0f;
    float mAngle = 0.0f;
    mosk::System* mSystem = nullptr;
    int mLevelMapPicture = 0;
    int mFixedPictures[PFixedCount] = {};
    // No picture until the HUD set-up names them: by side, the team's map icon, control point and
    // base flag.
    int mMapPicture[2] = {0, 0};
    int mControlPointPicture[2] = {0, 0};
    int mBaseFlagPicture[2] = {0, 0};
    int mSelectedSpawnGroup = 0;
    int mChosenSpawnGroup = 0;
    // No script has set them before the first frame: 0 until one does.
    float mCameraBlink[2] = {0.0f, 0.0f};
    float mPlayerBlink[2] = {0.0f, 0.0f};
    float mCameraClock = 0.0f;
    float mBlinkPhase = 0.0f;
    unsigned mSelectedCamera = 0;
    bool mSelecting = false;
    float mSonarSpeed = 0.0f;
    float mSonarFade = 0.0f;
    float mSonarAngle = 0.0f;
    unsigned mAnnouncedCamera = 0;
    // Object ids with their intensity; the sensed objects of one paint.
    std::list<std::pair<unsigned, float>> mSonarContacts;
    std::vector<std::pair<zarn::world::IObject*, float>> mSensed;
    bool mBlinkOn = false;
    std::list<std::pair<int, float>> mFlashList;
    std::list<int> mBuddyList;
    // v from, v to, u from, u to of the minimap centre; dv, du limits of the own icon.
    float mCentreLimits[4] = {-0.85f, -0.14f, 0.14f, 0.86f};
    float mZoomWindow[4] = {-0.14f, 0.14f, -0.14f, 0.14f};
    // The map's tool tips raised: flag, control point, reload, repair, heal, vehicle.
    bool mFlagToolTipShown = false;
    bool mControlPointToolTipShown = false;
    bool mReloadToolTipShown = false;
    bool mRepairToolTipShown = false;
    bool mHealToolTipShown = false;
    bool mVehicleToolTipShown = false;
    // The flag and control-point parts of the controller's flag icon, and the outside-world sound
    // that plays at the next paint finding the local player outside.
    bool mNearEnemyFlag = false;
    bool mNearEnemyControlPoint = false;
    bool mOutsideSoundArmed = false;
    mosk::Color mAxisColor{0.996094f, 0.316406f, 0.316406f, 1.0f};
    mosk::Color mAlliedColor{0.296875f, 0.496094f, 0.996094f, 1.0f};
    mosk::Color mAxisBuddyColor{0.0f, 1.0f, 0.0f, 1.0f};
    mosk::Color mAlliedBuddyColor{0.0f, 1.0f, 0.0f, 1.0f};
};

}  // namespace vosk::qv
