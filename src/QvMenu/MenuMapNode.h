#pragma once
// The map node of the menu: its buddy list (player ids newest first), the blink times of the camera
// icon and of the player icons, and the sonar's sweep speed. A game client marks buddies on its
// map, blinks its icons and sweeps its sonar; the server keeps the values and lists the buddies.
#include <list>
#include <string>

namespace vosk::qv {

class MenuMapNode {
public:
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

    static constexpr float kPi = 3.1415927f;

private:
    std::list<int> mBuddyList;
    // No script has set them before the first frame: 0 until one does.
    float mCameraBlink[2] = {0.0f, 0.0f};
    float mPlayerBlink[2] = {0.0f, 0.0f};
    float mSonarRotationSpeed = 0.0f;
    float mSonarRotationSpeedByPi = 0.0f;
    float mSonarAngle = 0.0f;
};

}  // namespace vosk::qv
