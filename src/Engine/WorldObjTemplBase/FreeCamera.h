#pragma once
// The free camera: every player's default camera, a stand-alone bundle that the player occupies
// as its own seat. While free flight is switched on the occupant flies it with the movement and
// mouse-look inputs; otherwise it is the dead player's death camera, which rises above the place
// of death, pans toward the killer and then follows living teammates, and the camera-mode toggle
// moves it to the next one. Its networkable component replicates the followed player.
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IEntryPointObject.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

namespace vosk::zarn::world {

class FreeCameraTemplate : public BundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_FreeCameraTemplate; }
    void* queryImplementation(uint32_t classId) override;
    // A new free camera; null after "mem err".
    IObject* createObject() const override;
};

class FreeCamera : public Bundle, public ICameraObject, public IEntryPointObject, public IPlayerControlObject {
public:
    explicit FreeCamera(const FreeCameraTemplate* objectTemplate);

    int32_t addRef() override { return Bundle::addRef(); }
    int32_t release() override { return Bundle::release(); }
    IBase* queryInterface(uint32_t iid) const override;

    // The simple object's init; then the camera lists itself as its own camera and seat.
    void init() override;
    // On the game server only: advances a running death sequence and keeps the camera 1 unit
    // above the ground. The simple object's update does not run for a free camera.
    void handleUpdate(float deltaTime, unsigned int updateMask) override;
    // Free flight while it is switched on; otherwise only the camera-mode toggle of a death camera.
    void handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float time) override;
    // Makes the free camera's networkable component when the template names an info.
    void initNetworkableComp() override;

    // ---- Camera face: the view is the object's own transformation.
    bool getTransformation(float dt, Mat4& out) override;
    // Always sets mode 0; true only when 0 was asked for.
    bool setViewMode(CameraViewMode mode, IObject* object, bool useOutsideHudOffset) override;
    CameraViewMode getViewMode() const override { return mViewMode; }
    bool getUseOutsideHudOffset() const override { return false; }
    void setUseOutsideHudOffset(bool) override {}
    bool isActive() const override { return mActive; }
    void setIsActive(bool on) override { mActive = on; }
    int getCameraId() override { return 0; }
    void prevViewMode() override {}
    void setTraceObjectId(unsigned int id) override { mTraceObjectId = static_cast<int>(id); }
    unsigned int getTraceObjectId() override { return static_cast<unsigned int>(mTraceObjectId); }
    void setExternCameraTrans(Mat4) override {}
    Mat4* getExternCameraTrans() override { return nullptr; }
    bool getToggleMouseLook() override { return false; }

    // ---- Entry-point face.
    // False while somebody occupies the camera; otherwise the player occupies it and gets the
    // camera's input id.
    bool enter(IPlayer* player, int& inputId) override;
    // Clears the occupant, whoever is passed; false without one.
    bool exit(IPlayer* player) override;
    IPlayer* getPlayer() override { return mOccupant; }

    // ---- Player-control face: one position of its own, with no weapons, team or spawner.
    IPlayer* getOccupingPlayer() const override { return mOccupant; }
    bool isOccupied() const override { return true; }
    // The player takes the camera as its vehicle (the occupant whether or not that succeeded);
    // nothing for no player.
    void enter(IPlayer* player) override;
    // The occupant leaves it (its vehicle is cleared) and the view mode becomes 0.
    void exit() override;
    // The occupant leaves it; the camera has no occupant's object to give back: null.
    IObject* exitPlayer() override;
    int getPcoId() const override { return 0; }
    void setPcoId(int) override {}
    std::list<ICameraObject*>& getCameras() override { return mCameras; }
    void nextCamera() override {}
    ICameraObject* getActiveCamera() override { return this; }
    std::map<int, IPlayerControlObject*>& getPcos() override { return mPcos; }
    std::vector<int>& getPcoPosId() override { return mPcoPosIds; }
    void clearWeapons() override { mWeapons.clear(); }
    void addWeapon(IObject*) override {}
    int getNWeapons() override { return static_cast<int>(mWeapons.size()); }
    std::vector<IObject*>& getWeapons() override { return mWeapons; }
    IObject* getWeapon(int) override { return nullptr; }
    bool getSubPos() override { return false; }
    bool getSonarPos() override { return false; }
    bool getArtPos() override { return false; }
    void setTeam(int) override {}
    void clearTeam() override {}
    int getTeam() override { return 0; }
    void addPlayerInputObject(IPlayerObject*) override {}
    void removePlayerInputObject(IPlayerObject*) override {}
    void setTimeToLiveUnused(float) override {}
    void setObjectSpawnerId(int) override {}
    int getObjectSpawnerId() const override { return -1; }
    void setObjectSpawnerHolding(bool) override {}
    bool getObjectSpawnerHolding() const override { return false; }
    Vec3& getNameTagOffset() override { return mNameTagOffset; }
    Vec3& getRidingWithOffset() override { return mNameTagOffset; }
    float getRidingWithDistMod() override { return mNameTagOffset.x; }

    // ---- Death camera.
    // On: the sequence restarts at the object's place (stopped without an object); off: the
    // camera only stops being a death camera.
    void setDeathCamera(bool on, IObject* object);
    // One simulation step of the death sequence; does nothing while free flight is on.
    void updateDeathCamera();
    // The next living human teammate in the player list (backwards: from its end), wrapping
    // around; unchanged when there is none.
    void followNextPlayer(bool backwards);
    bool getDeathCamera() const { return mDeathCamera; }
    float getDeathTimer() const { return mDeathTimer; }
    void setDeathTimer(float seconds) { mDeathTimer = seconds; }
    // The player whose view the camera follows, -1 for none.
    int getFollowPlayerId() const { return mFollowPlayerId; }
    void setFollowPlayerId(int id) { mFollowPlayerId = id; }
    const Vec3& getFollowOffset() const { return mFollowOffset; }

    // The world-wide free-flight switch.
    static void setEnableFreeCamera(bool on) { m_enableFreeCamera = on; }
    static bool getEnableFreeCamera() { return m_enableFreeCamera; }
    // Where a player of a team looks before the first spawn; the start-up installs it.
    using BeforeSpawnPositionSource = Vec3 (*)(int team);
    static void setBeforeSpawnPositionSource(BeforeSpawnPositionSource source) { sBeforeSpawnPosition = source; }
    static BeforeSpawnPositionSource getBeforeSpawnPositionSource() { return sBeforeSpawnPosition; }

protected:
    ~FreeCamera() override = default;

private:
    // Places the camera behind and above the followed player's vehicle, in front of whatever
    // stands between.
    void followView(IPlayer* followed);
    // Puts the camera at the before-spawn position of the occupant's team, looking along the
    // world's axes.
    void placeBeforeSpawn();
    // Keeps the camera 1 unit above the ground and the water.
    void liftAboveGroundAndWater();

    std::vector<IObject*> mWeapons;
    IPlayer* mOccupant = nullptr;
    bool mActive = false;
    std::list<ICameraObject*> mCameras;
    std::map<int, IPlayerControlObject*> mPcos;
    std::vector<int> mPcoPosIds;
    CameraViewMode mViewMode = 3;
    float mDeathTimer = -1.0f;
    bool mToggleReleased = true;
    Vec3 mNameTagOffset{0.0f, 0.0f, 0.0f};
    int mFollowPlayerId = -1;
    Mat4 mDeathTransformation = Mat4::getIdentity();
    int mTraceObjectId = -1;
    bool mDeathCamera = true;
    Vec3 mFollowOffset{0.0f, 0.0f, 0.0f};
    // The ground's height the step's update found under the camera, for the lift after the
    // collisions in the same step: taken once, and only where the camera still stands on the same
    // spot of the same ground.
    struct GroundHeight {
        bool kept = false;
        uint32_t tick = 0;
        const void* terrain = nullptr;
        uint32_t x = 0, z = 0;  // the spot's bits
        float height = 0.0f;
    } mGroundHeight;

    inline static bool m_enableFreeCamera = false;
    inline static BeforeSpawnPositionSource sBeforeSpawnPosition = nullptr;
};

}  // namespace vosk::zarn::world
