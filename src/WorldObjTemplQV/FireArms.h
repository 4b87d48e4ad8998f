#pragma once
// Firearms: the world objects of every weapon that fires projectiles, hand weapons and the guns,
// cannons and launchers of vehicles. A firearm is an animated bundle made from a firearm template
// (FireArmsTemplate.h). It keeps its magazines (entry 0 the active one, -1 there meaning unlimited
// rounds), the chamber and the timers of its fire, reload and overheat cycles, which it shares with
// the firearm it is linked to; its deviation, heat and zoom state; its visible barrels and dummy
// projectiles (children placed at the barrel positions); the fire callbacks through which the bots
// learn of its shots; and, on the game server, a ring of reusable projectiles made on every client
// once, so that a shot never makes a networkable object.
//
// The holder passes the fire, alternate-fire and reload inputs as template messages 6, 7 and 8; a
// hand firearm that is enabled waits for its ready message 21 and ignores every other message
// meanwhile. An input keeps the firearm on the update list for 15 s, the ready message for 1 s.
//
// A shot takes a projectile from the pool and launches it from each barrel that fires, with a
// deviation drawn from the shared seed table at the game's input index, so that a client that
// predicts its own shot and the server draw the same. Rounds are taken when the fire cycle ends.
#include <array>
#include <cstdint>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObject.h"
#include "WorldObjTemplQV/AnimatedBundle.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"

namespace vosk::zarn::world {

class IObjectTemplate;
class IPlayer;
}  // namespace vosk::zarn::world
namespace vosk::zarn::geom {
class IVectorCollider;
}  // namespace vosk::zarn::geom
namespace vosk::zarn::world {

// The deviation seeds every firearm shares: the first 1024 outputs of the generator
// x <- 214013 x + 2531011 (mod 2^32) from x = 1, each (x >> 16) & 0x7fff.
inline constexpr int kDeviationSeedCount = 1024;
const std::array<int, kDeviationSeedCount>& deviationSeeds();

// The collider's answer for the segment from `from` along `to` placed by m; `out` the hit point.
bool vectorCollider(const Mat4& m, geom::IVectorCollider* collider, const Vec3& from, const Vec3& to, Vec3& out);

// Template messages of firearms.
inline constexpr TemplateMessage kFiredMessage = 0;
inline constexpr TemplateMessage kFireMessage = 6;
inline constexpr TemplateMessage kAltFireMessage = 7;
inline constexpr TemplateMessage kReloadMessage = 8;
inline constexpr TemplateMessage kReadyMessage = 21;

// Told of every shot of the firearms it is added to; the firearm neither owns nor releases it.
class FireArmsCallback {
public:
    virtual void fire() = 0;

protected:
    ~FireArmsCallback() = default;
};

// Answered by every firearm's queryInterface, with its animated bundle face (FireArms::of).
inline constexpr uint32_t IID_FireArms = 50336;

class FireArms : public AnimatedBundle {
public:
    // The most magazines a firearm makes: a template asking for more gets these, with a warning.
    static constexpr int kMaxMagazines = 1000;
    // The most pooled projectiles a firearm makes: each is made on every client and takes a network
    // id, so a larger pool is cut to this, with a warning naming the template.
    static constexpr int kMaxPoolSize = 256;

    // The animated bundle; the magazines; the template references looked up and pre-cached; on the
    // server the projectile pool; the fire cycle, the deviation and the first tracer countdown.
    explicit FireArms(const FireArmsTemplate* objectTemplate);

    // The object as a firearm, or null: its own answer to IID_FireArms, without a cross cast.
    static FireArms* of(IObject* object);
    IBase* queryInterface(uint32_t iid) const override;

    // The simple object's init, then the dummy projectiles and visible barrels; a hand firearm takes
    // its first firearm child as its alternate fire.
    void init() override;
    // The 18 steps of a firearm's update (timers, automatic reload and fire, delayed fire, refill,
    // the keep-alive that leaves the update list).
    void handleUpdate(float deltaTime, unsigned int flags) override;
    // The field-of-view animation of the zoom.
    void handleFrameUpdate(float deltaTime) override;
    // Fire, alternate fire and reload, the ready message, then the bundle's handling unless a cycle
    // is running.
    void handleMessage(TemplateMessage message, IPlayer* player) override;
    // A component of class CID_FireArmsNetworkable when the template names a networkable info.
    void initNetworkableComp() override;

    // ---- The projectile pool (game server, networkable projectile template only) ----
    void initProjectilePool();
    void releaseProjectilePool();
    void detonateProjectiles();
    // A projectile of the template (or the tracer, when its turn has come) ready to fly: the next
    // one of the pool for a networkable template, a new one otherwise; null without magazines, on a
    // client for a networkable template, or when the pool is empty.
    IObject* createProjectile(const IObjectTemplate* projectileTemplate);
    const std::vector<IObject*>& getProjectilePool() const { return mProjectilePool; }
    int getPoolSize() const { return mPoolSize; }
    int getPoolNext() const { return mPoolNext; }
    int getPoolLast() const { return mPoolLast; }

    // ---- Visible children ----
    void createAllBarrels();
    void createAllDummyProjectiles();
    const std::vector<IObject*>& getVisibleBarrels() const { return mVisibleBarrels; }
    const std::vector<IObject*>& getDummyProjectiles() const { return mDummyProjectiles; }

    // ---- Callbacks and settings ----
    void addFireCallback(FireArmsCallback* callback) { mFireCallbacks.push_back(callback); }
    // Every registration of the callback goes.
    void removeFireCallback(FireArmsCallback* callback) { std::erase(mFireCallbacks, callback); }
    const std::vector<FireArmsCallback*>& getFireCallbacks() const { return mFireCallbacks; }
    void setFakeFire(bool on) { mFakeFire = on; }
    bool getFakeFire() const { return mFakeFire; }
    const IObjectTemplate* getProjectileTemplate() const { return mProjectileTemplate; }
    const IObjectTemplate* getTracerTemplate() const { return mTracerTemplate; }
    float getHeat() const { return mHeat; }
    float getDeviation() const { return mDeviation; }
    float getInvRoundOfFire() const { return mInvRoundOfFire; }
    // The deviation modifier of the holder's pose: 1 for a plain firearm.
    virtual float getDevMod() const { return 1.0f; }
    unsigned getTracerCountdown() const { return unsigned(mTracerCountdown); }
    float getKeepAliveTimer() const { return mKeepAliveTimer; }
    float getTime() const { return mTime; }
    bool getWaitForReady() const { return mWaitForReady; }
    void setWaitForReady(bool on) { mWaitForReady = on; }
    bool getFireHeld() const { return mFireHeld; }
    bool getCharging() const { return mCharging; }
    bool getFirePending() const { return mFirePending; }
    FireArms* getAltFireArms() const { return mAltFireArms; }
    void setLinkedFireArms(FireArms* linked) { mLinkedFireArms = linked; }
    FireArms* getLinkedFireArms() const { return mLinkedFireArms; }
    // The template's firearm settings, null without a firearm template: the one it was made of,
    // which an object keeps for its life (read several times a step for each firearm held).
    const FireArmsTemplate* getFireArmsTemplate() const { return mFireArmsTemplate; }

    // ---- Ammunition: the magazines, chamber and timers, the linked firearm's while it is set ----
    std::vector<int>& mags();
    const std::vector<int>& mags() const;
    bool& bulletInChamber();
    float& timeToReloadFinished();
    float& timeToFireFinished();
    float& timeToOverHeatFinished();
    float getTimeToReloadFinished() const;
    float getTimeToFireFinished() const;
    float getTimeToOverHeatFinished() const;
    // The magazine list the networkable component replicates: mags().
    std::vector<int>& getMags() { return mags(); }
    virtual std::vector<int>& getAmmo() { return mags(); }
    // Rounds in the active magazine, 0 without one.
    virtual int getAmmoInActiveMag();
    // -1 for unlimited rounds (numOfMag -1 or an active magazine of -1), else the sum of all.
    virtual int getTotalAmmo();

    // The rounds not taken of `rounds` given from outside (supply depots, kits, pick-ups), filling
    // the magazines as the template's magazine kind allows.
    unsigned reloadAmmo(unsigned rounds);
    // The refill notice to the holder's player once for each rise of the total.
    virtual void checkIfToTriggerRefillSound();
    int getPartialAmmo() const { return mPartialAmmo; }
    int getLastTotalAmmo() const { return mLastTotalAmmo; }
    // True when the weapon heats up when fired steadily.
    bool getHasHeat() const;

    // ---- Readiness and deviation ----
    virtual bool isReadyToUse();
    bool isReadyToUseFire();
    bool isAnimationReadyToUse();
    bool isAltFireAnimationReadyToUse();
    bool startedReloading();
    virtual void updateDeviation(bool);
    void setAIDeviation(float deviation);
    float getFireDeviation() const { return mFireDeviation; }
    // For how many more input steps the soldier's recoil of the last shots lasts.
    int getRecoilCnt();
    float getTimeToNotAllowChange() const;
    float getRecoilTimer() const { return mRecoilTimer; }
    float getHideTimer() const { return mHideTimer; }

    // ---- Zoom, scout camera and the values the holder's interface reads ----
    virtual bool isZoomed() const { return mSavedFov >= 0.0f; }
    float getSavedFov() const { return mSavedFov; }
    float getTargetFov() const { return mTargetFov; }
    bool getZoomed() const { return mZoomed; }
    uint32_t getScoutCameraId() const { return mScoutCameraId; }
    virtual bool getInhibtAltFire() const { return mInhibitAltFire; }
    virtual void setInhibtAltFire(bool on);
    float getAltFireInputTime() const { return mAltFireInputTime; }
    // The camera's transformation of the holder's player for a firearm firing from the camera,
    // else the firearm's own.
    virtual Mat4 getFireArmsTransformation();
    virtual Pos3 getFireArmsPosition();
    float getMenuCrossHairRadius() const { return mDeviation; }
    float getMenuCrossHairSize() const { return mDeviation; }
    int getAmmoType() const;

    // ---- The shot, its cycle, reload and zoom ----
    // One shot: overheat, fire delay, the magazine kinds, the barrels and what a shot tells others.
    void Fire(IPlayer* player);
    // One projectile from the barrel (-1: the firearm has no barrel positions) in the firing frame.
    void fireBarrel(IPlayer* player, const Mat4& frame, int barrel);
    // The two deviations of a shot (up, then right) at the input index, drawn from the shared
    // seeds with the firearm's own generator: the same on every machine.
    Vec2 drawDeviation(int64_t inputIndex);
    // The end of the fire cycle: the rounds are taken and the chamber loaded.
    void fireFinished();
    void Reload();
    void ReloadFinished();
    void setZoom(bool in);
    // A scout camera from the projectile template, looking from above at the point aimed at.
    void placeScoutCamera(IPlayer* player);

protected:
    ~FireArms() override;

private:
    // A hand firearm takes its holder's cycles, heat and deviation into its own account.
    friend class HandFireArms;

    // The magazines the template asks for, cut to kMaxMagazines.
    void makeMagazines(const FireArmsTemplate& t);
    void lookUpTemplates(const FireArmsTemplate& t);
    // The number of projectiles the pool is made with.
    int poolSizeFor(const FireArmsTemplate& t) const;
    // A value of the template's tracer distribution, times the barrel count, truncated.
    void drawTracerCountdown();
    // Places a visible child at the barrel's position (identity without barrels) and initialises it.
    IObject* addVisibleChild(const IObjectTemplate* childTemplate, int barrel);
    // On a repeated input step: the soldier's recoil for the recorded input steps.
    void repeatSoldierRecoil();
    // The update's hiding during fire, kick-back, heat and sound, and the zoom toggle.
    void updateHideDuringFire(float deltaTime);
    void updateKickBack(float deltaTime);
    void updateHeat();
    void updateFireArmsSound(float deltaTime);
    void toggleZoom();
    // Message 8 to the player's vehicle, else to the parent, else to the firearm itself.
    void askForReload(IPlayer* player);
    // The firing frame of a shot: the camera's for a firearm firing from the camera, else its own.
    Mat4 firingFrame(IPlayer* player);
    // The nearest ancestor (the firearm first) that is a player-control object, or null.
    IObject* holderObject();
    // The holder's item at the template's weapon-link slot when it is a firearm, or null.
    FireArms* findWeaponLink();
    void endHiding();
    // The id of the template the shot's hits and the player's statistics are credited to.
    uint32_t creditedTemplateId(IPlayer* player) const;

    // Puts the firearm on the update list and keeps it there for `seconds`.
    void keepAlive(float seconds);
    // The storage the link shares: this firearm's, or the last one's of the chain of links. Most
    // firearms have no link: theirs is known here, the chain is walked out of line.
    FireArms& linkEnd() { return mLinkedFireArms == nullptr ? *this : chainEnd(); }
    const FireArms& linkEnd() const { return const_cast<FireArms*>(this)->linkEnd(); }
    FireArms& chainEnd();

    float mTimeToReloadFinished = 0.0f;
    float mTimeToFireFinished = 0.0f;
    float mTimeToOverHeatFinished = 0.0f;
    std::vector<int> mMags;
    float mDeviation = 0.0f;
    float mFireDeviation = 0.0f;
    float mAIDeviation = 0.0f;
    const IObjectTemplate* mProjectileTemplate = nullptr;
    const IObjectTemplate* mProjectile2Template = nullptr;
    const IObjectTemplate* mTracerTemplate = nullptr;
    const IObjectTemplate* mVisibleDummyProjectileTemplate = nullptr;
    const IObjectTemplate* mVisibleBarrelTemplate = nullptr;
    std::vector<IObject*> mVisibleBarrels;
    std::vector<IObject*> mDummyProjectiles;
    float mSavedFov = -1.0f;
    float mTargetFov = -1.0f;
    uint32_t mScoutCameraId = UINT32_MAX;
    // Each pooled projectile is held by a reference of the firearm, so that it outlives the world's
    // own release of it when a level is unloaded in any order.
    std::vector<IObject*> mProjectilePool;
    int mPoolSize = 0;
    int mPoolNext = 0;
    int mPoolLast = 0;
    IPlayer* mPendingFirePlayer = nullptr;
    float mFireDelayTimer = 0.0f;
    float mHideTimer = 0.0f;
    bool mWaitForReady = false;
    float mTime = 0.0f;
    float mFireInputTime = 0.0f;
    float mAltFireInputTime = 0.0f;
    bool mFireHeld = false;
    bool mInhibitAltFire = false;
    float mKeepAliveTimer = 0.0f;
    int mTracerCountdown = 0;
    std::vector<FireArmsCallback*> mFireCallbacks;
    bool mCharging = false;
    float mInvRoundOfFire = 0.0f;
    float mHeat = 0.0f;
    Random mRandom{Random::StartSeed};
    bool mZoomed = false;
    float mRecoilTimer = 0.0f;
    bool mFirstRecoil = true;
    Vec3 mRestPosition{0.0f, 0.0f, 0.0f};
    int mRecoilInputs[10] = {};
    int mRecoilIndex = 0;
    int mPartialAmmo = 0;
    bool mFirePending = false;
    bool mFakeFire = false;
    int mNextBarrel = 0;
    bool mBulletInChamber = true;
    int mLastTotalAmmo = 0;
    FireArms* mLinkedFireArms = nullptr;
    FireArms* mAltFireArms = nullptr;
    const FireArmsTemplate* mFireArmsTemplate = nullptr;
};

}  // namespace vosk::zarn::world
