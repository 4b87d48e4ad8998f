#pragma once
// The map node of the menu: its buddy list (player ids newest first), the blink times of the camera
// icon and of the player icons, and the sonar's sweep speed. A game client marks buddies on its
// map, blinks its icons and sweeps its sonar; the server keeps the values and lists the buddies.
#include <cstdint>
#include <list>
#include <string>
#include <utility>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
class IPlayer;
}

namespace vosk::qv {

class QvMenu;

class MenuMapNode {
public:
    explicit MenuMapNode(QvMenu* owner = nullptr) : mOwner(owner) {}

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
    float getFullscreenCrossFactor() const { return mFullscreenCrossFactor; }
    void setFullscreenCrossFactor(float factor) { mFullscreenCrossFactor = factor; }
    // The two positions at most the distance apart; false for a distance that is not a number.
    static bool closeToPos(const zarn::Vec3& a, const zarn::Vec3& b, float distance);

    // Nothing for a listed id, an id no player has or a bot; otherwise says "Adding <name> (<id>)
    // to buddylist" on the console and puts the id in front.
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
        mSonarRotationSpeed = speed;
        mSonarRotationSpeedByPi = speed / kPi;
    }
    float getSonarRotationSpeed() const { return mSonarRotationSpeed; }
    float getSonarRotationSpeedByPi() const { return mSonarRotationSpeedByPi; }
    // The angle of the submarine's sonar sweep.
    void setSonarAngle(float angle) { mSonarAngle = angle; }
    float getSonarAngle() const { return mSonarAngle; }

    // The large map requested instead of the minimap.
    void setFullscreen(bool on) { mFullscreen = on; }
    bool getFullscreen() const { return mFullscreen; }
    // The players whose icons flash, each with its time in seconds, in the order they were added.
    void addPlayerToFlashList(int id, float seconds) { mFlashList.emplace_back(id, seconds); }
    const std::list<std::pair<int, float>>& getFlashList() const { return mFlashList; }

    static constexpr float kPi = 3.1415927f;

private:
    // With no camera selected, an end camera of the list on the local player's side is selected
    // and shown: true.
    bool startAt(zarn::world::IObject* camera, zarn::world::IPlayer* local);

    QvMenu* mOwner;
    unsigned mSelectedCamera = 0;
    bool mSelecting = false;
    float mFullscreenCrossFactor = 0.0f;
    std::list<int> mBuddyList;
    // No script has set them before the first frame: 0 until one does.
    float mCameraBlink[2] = {0.0f, 0.0f};
    float mPlayerBlink[2] = {0.0f, 0.0f};
    float mSonarRotationSpeed = 0.0f;
    float mSonarRotationSpeedByPi = 0.0f;
    float mSonarAngle = 0.0f;
    bool mFullscreen = false;
    std::list<std::pair<int, float>> mFlashList;
};

}  // namespace vosk::qv
