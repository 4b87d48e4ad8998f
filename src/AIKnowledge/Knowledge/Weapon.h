#pragma once
// The AI weapons: the component of a fire-arm or of a bundle of fire-arms that tells bots its
// rounds and magazines, its barrel, how its projectiles fly, its heat and readiness and when it
// last fired, and that sets a bot's aiming deviation by skill. Each kind comes in a real variant,
// which reads the live weapon, and a known one, which keeps what another side last saw of it.
// `WeaponTemplate::createWeapon` makes the real ones; the armament's records make the known ones
// (`Weapon::makeKnown`). The four kinds come from pools of 20 a chunk.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "AIKnowledge/IWeapon.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class FireArms;
class FireArmsBundle;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

class WeaponTemplate;

// The answers of a weapon over no fire-arm: stand-ins derive from it.
class Weapon : public IWeapon {
public:
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    int32_t addRef() override { return ++mRefs; }
    // Destroys the weapon at 0.
    int32_t release() override;
    // The weapon for IID_IBase, IID_IObjectComponent and IID_IWeapon; adds no reference.
    zarn::IBase* queryInterface(uint32_t iid) const override;
    void setObject(zarn::world::IObject* object) override { mObject = object; }
    zarn::world::IObject* getObject() const override { return mObject; }

    int getId() const override { return 2; }
    void init() override {}
    bool update() override { return true; }
    int getAmmo() const override { return 0; }
    int getNMags() const override { return 0; }
    float getReloadTime() const override { return 0.0f; }
    const std::vector<int>& getMags() const override;
    // The object's (the identity and (0, 0, 0) without one).
    zarn::Mat4 getAbsoluteTransformation() const override;
    zarn::Pos3 getPosition() const override;
    float getGravityModifier() const override;
    float getExitVelocity() const override;
    WeaponTemplate* getTemplate() const override { return mTemplate.get(); }

    // Where projectiles leave the weapon, in its own frame.
    virtual const zarn::Vec3& getProjectileOrigin() const;
    // Same kind over the same fire-arm or bundle.
    virtual bool operator==(const Weapon& other) const;
    virtual bool operator==(const zarn::world::FireArms& firearm) const;
    virtual bool operator==(const zarn::world::FireArmsBundle& bundle) const;
    virtual bool hasAutoReload() const { return false; }
    virtual bool isReadyToFire() const { return false; }
    // The AI game time of the last shot (-1 before the first).
    virtual float getTimeOfFiring() const { return mTimeOfFiring; }
    virtual float getHeat() const { return 0.0f; }
    virtual bool hasHeat() const { return false; }
    // Fake fire: the fire-arm fires without real projectiles. Answers the flag now in force.
    virtual bool setFakeFire(bool on);
    virtual bool getFakeFire() const { return false; }
    // Gives the fire-arm the fraction of the template's full ammunition.
    virtual void refillAmmo(float fraction);
    // The aiming deviation of a bot of the skill (0 to 1) that has aimed since `since` (AI game
    // time), plus the share of `extra` the skill leaves.
    virtual void setBotSkill(float skill, float since, float extra);

    // A known copy of the live weapon by its kind: null over anything but a fire-arm or a bundle.
    static Weapon* makeKnown(const Weapon& live);
    // The owner's last shot with the weapon, as the armament learns of it.
    void setTimeOfFiring(float time) { mTimeOfFiring = time; }

protected:
    Weapon(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* object);
    ~Weapon() override;
    // D x (0.25 x (1 - skill) + k x c) + extra x (1 - 0.75 x skill) with c = T x (1 - skill) - time
    // aimed, not below 0 (D, T and k = 1 / T the template's).
    float botDeviation(float skill, float since, float extra) const;
    // The time of firing becomes the AI game time.
    void stampFiring();

    std::shared_ptr<WeaponTemplate> mTemplate;  // never null
    float mTimeOfFiring = -1.0f;

private:
    int32_t mRefs = 1;
    zarn::world::IObject* mObject;
};

// Tells its weapon of each shot of the fire-arms it is registered with.
template <class Owner>
class ShotCallback;

// What a weapon keeps of the fire-arm or bundle it is over: the object as that, found at the first
// question (the object is still being built when it asks for its weapon), and the callback the
// weapon registered there, which goes with the link.
template <class Over, class Owner>
class WeaponLink {
public:
    WeaponLink();
    ~WeaponLink();
    WeaponLink(const WeaponLink&) = delete;
    WeaponLink& operator=(const WeaponLink&) = delete;
    Over* find(zarn::world::IObject* object) const;
    // Registers the owner's callback, once.
    void listen(Owner& owner);
    // Takes the callback out and forgets the object, which is going.
    void forget();

private:
    void stopListening();
    mutable Over* mOver = nullptr;
    mutable bool mFound = false;
    std::unique_ptr<ShotCallback<Owner>> mCallback;
};

// A weapon over one fire-arm (or hand fire-arm).
class WeaponFireArm : public Weapon {
public:
    int getId() const override { return 0; }
    // Registers the fire callback, then completes the template once from the fire-arm: its
    // projectile's drag and gravity, its muzzle speed while the template has none, its rounds.
    void init() override;
    float getReloadTime() const override;
    const zarn::Vec3& getProjectileOrigin() const override;
    bool operator==(const Weapon& other) const override;
    bool operator==(const zarn::world::FireArms& firearm) const override { return fireArms() == &firearm; }
    bool hasAutoReload() const override;
    bool hasHeat() const override;
    // Whole rounds of the goal (full ammunition x fraction + what the last refill kept) now, the
    // part of a round kept for the next refill.
    void refillAmmo(float fraction) override;
    void setBotSkill(float skill, float since, float extra) override;
    // The owner letting go (null) is the fire-arm going: the weapon stops listening to it.
    void setObject(zarn::world::IObject* object) override;
    // What the fire callback calls at each shot.
    virtual void fire();

    float getReloadRemainder() const { return mReloadRemainder; }
    // Null once the fire-arm is gone.
    zarn::world::FireArms* getFireArms() const { return fireArms(); }

    using FireCallback = ShotCallback<WeaponFireArm>;

protected:
    // Over the object as fire-arm.
    WeaponFireArm(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* firearm);
    ~WeaponFireArm() override;
    zarn::world::FireArms* fireArms() const { return mLink.find(getObject()); }

private:
    WeaponLink<zarn::world::FireArms, WeaponFireArm> mLink;
    float mReloadRemainder = 0.0f;
};

// A weapon over a bundle of fire-arms fired together; bundles are no longer built for new content.
class WeaponBundle : public Weapon {
public:
    int getId() const override { return 1; }
    // As a fire-arm's, through the bundle's first fire-arm, with half the drag and no flag update;
    // the heat and auto-reload flags come from that fire-arm every time.
    void init() override;
    float getReloadTime() const override;
    // (0, 0, 0), reported.
    const zarn::Vec3& getProjectileOrigin() const override;
    bool operator==(const Weapon& other) const override;
    bool operator==(const zarn::world::FireArmsBundle& bundle) const override { return this->bundle() == &bundle; }
    bool hasAutoReload() const override { return mAutoReload; }
    bool hasHeat() const override { return mHeat; }
    bool isReadyToFire() const override { return true; }
    // Reported only.
    void refillAmmo(float fraction) override;
    void setBotSkill(float skill, float since, float extra) override;
    void setObject(zarn::world::IObject* object) override;
    virtual void fire();

    zarn::world::FireArmsBundle* getBundle() const { return bundle(); }
    using FireCallback = ShotCallback<WeaponBundle>;

protected:
    // Over the object as bundle.
    WeaponBundle(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* bundle);
    ~WeaponBundle() override;
    zarn::world::FireArmsBundle* bundle() const { return mLink.find(getObject()); }
    // The first child that is a fire-arm or hand fire-arm; null without one.
    zarn::world::FireArms* firstFireArms() const;
    // The live heat: 0 without the heat flag, else the first fire-arm's (reported without one).
    float liveHeat() const;
    bool mAutoReload = false;
    bool mHeat = false;

private:
    WeaponLink<zarn::world::FireArmsBundle, WeaponBundle> mLink;
};

class WeaponFireArmReal final : public WeaponFireArm {
public:
    WeaponFireArmReal(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* firearm)
        : WeaponFireArm(std::move(weaponTemplate), firearm) {}
    int getAmmo() const override;
    // -1 while the fire-arm's ammunition is unlimited.
    int getNMags() const override;
    const std::vector<int>& getMags() const override;
    // The fire-arm's firing frame and position.
    zarn::Mat4 getAbsoluteTransformation() const override;
    zarn::Pos3 getPosition() const override;
    bool isReadyToFire() const override;
    float getHeat() const override;
    bool setFakeFire(bool on) override;
    bool getFakeFire() const override;
    AI_POOLED_CLASS;

private:
    ~WeaponFireArmReal() override = default;
};

// What a side saw of a weapon of the kind: its rounds and magazines, its frame and place, its
// heat. It never registers for shots (its time of firing stays -1) and takes no fake fire.
template <class Kind>
class KnownWeapon : public Kind {
public:
    int getAmmo() const override { return static_cast<int>(mAmmunition); }
    int getNMags() const override { return static_cast<int>(mMags.size()); }
    const std::vector<int>& getMags() const override { return mMags; }
    zarn::Mat4 getAbsoluteTransformation() const override { return mTransformation; }
    zarn::Pos3 getPosition() const override { return mPosition; }
    float getHeat() const override { return mHeatSeen; }

    // The live weapon the copy was made of, held: once that lets go of its object, which is going,
    // so does the copy.
    void follow(Weapon& live) {
        live.addRef();
        if (mLive != nullptr) mLive->release();
        mLive = &live;
    }

protected:
    using Kind::Kind;
    ~KnownWeapon() override {
        if (mLive != nullptr) mLive->release();
    }
    // Whether the weapon's object is still there to look at.
    bool objectLives() {
        if (mLive != nullptr && mLive->getObject() == nullptr && this->getObject() != nullptr) this->setObject(nullptr);
        return this->getObject() != nullptr;
    }
    // The total and the magazines: out of rounds (or unlimited) the magazines keep what was seen
    // last; otherwise the first `count` of the live ones, the list grown to `count` but never cut.
    void seeRounds(int total, const std::vector<int>& live, size_t count) {
        mAmmunition = static_cast<float>(total);
        if (total <= 0) return;
        if (mMags.size() < count) mMags.resize(count, 0);
        std::copy_n(live.begin(), std::min(count, live.size()), mMags.begin());
    }
    zarn::Pos3 mPosition{0.0f, 0.0f, 0.0f};
    zarn::Mat4 mTransformation = zarn::Mat4::getIdentity();
    float mAmmunition = 0.0f;
    std::vector<int> mMags;
    float mHeatSeen = 0.0f;

private:
    Weapon* mLive = nullptr;
};

// What a side saw of a fire-arm: taken at construction and at each update.
class WeaponFireArmKnown final : public KnownWeapon<WeaponFireArm> {
public:
    WeaponFireArmKnown(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* firearm);
    bool update() override;
    bool isReadyToFire() const override { return mReady; }
    AI_POOLED_CLASS;

private:
    ~WeaponFireArmKnown() override = default;
    void takeSnapshot();
    bool mReady = false;
};

class WeaponBundleReal final : public WeaponBundle {
public:
    WeaponBundleReal(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* bundle)
        : WeaponBundle(std::move(weaponTemplate), bundle) {}
    int getAmmo() const override;
    // -1 while the bundle holds no round (or unlimited ones).
    int getNMags() const override;
    const std::vector<int>& getMags() const override;
    zarn::Mat4 getAbsoluteTransformation() const override;
    zarn::Pos3 getPosition() const override;
    float getHeat() const override { return liveHeat(); }
    bool setFakeFire(bool on) override;
    bool getFakeFire() const override;
    AI_POOLED_CLASS;

private:
    ~WeaponBundleReal() override = default;
};

// What a side saw of a bundle: its rounds and magazines at construction, its frame too from its
// first update on (the identity until then).
class WeaponBundleKnown final : public KnownWeapon<WeaponBundle> {
public:
    WeaponBundleKnown(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* bundle);
    void init() override;
    bool update() override;
    AI_POOLED_CLASS;

private:
    ~WeaponBundleKnown() override = default;
    // The rounds and magazines (at most the template's count) and the heat.
    void takeRounds();
};

}  // namespace vosk::qv::ai
