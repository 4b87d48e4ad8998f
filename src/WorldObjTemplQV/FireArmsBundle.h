#pragma once
// Firearm bundles: several firearms that act as one weapon (the twin guns of a vehicle, a rack of
// rockets). The vehicle position holding a bundle sees one weapon; the bundle takes its holder's
// fire, alternate-fire and reload messages and hands them to its firearm children (the children
// whose template is exactly a firearm template; hand firearms and other children are carried along)
// one after another, or to all at once, at most at its template's rate of fire. A reload starts the
// round again at the first firearm. It answers the bots' weapon questions for its firearms together.
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"

namespace vosk::zarn::world {

class FireArms;
class FireArmsCallback;
class IObjectTemplate;

class FireArmsBundle final : public Bundle {
public:
    // The bundle with its children; it stays on the update list for its whole life.
    explicit FireArmsBundle(const FireArmsBundleTemplate* objectTemplate);

    // The simple object's init, then the bots' weapon component's init when there is one.
    void init() override;
    // The reload and fire timers run down; nothing with update flag 4 (a repeated input step).
    void handleUpdate(float timeStep, unsigned int flags) override;
    // Fire and alternate fire (6, 7) while idle go to the next firearm, or to all; reload (8) while
    // idle starts the bundle's reload, the round again at the first firearm, and goes on to every
    // child; both are dropped while a timer runs. Any other message goes on to every child.
    void handleMessage(TemplateMessage message, IPlayer* player) override;

    // -1 as soon as one firearm has unlimited rounds, else the sum of the firearms' (0 without).
    virtual int getTotalAmmo();
    // The magazines of every firearm, firearm after firearm.
    virtual std::vector<int>& getAmmo();
    // The first firearm's projectile template, null without one.
    virtual const IObjectTemplate* getProjectileTemplate();
    // The bundle's own place.
    virtual Mat4 getFireArmsTransformation();
    virtual Pos3 getFireArmsPosition();

    // The bots' calls, handed to every firearm.
    void addFireCallback(FireArmsCallback* callback);
    void removeFireCallback(FireArmsCallback* callback);
    void setFakeFire(bool on);
    void setAIDeviation(float deviation);

    // Idle: neither the reload nor the fire timer runs.
    bool isIdle() const { return mReloadTimer <= 0.0f && mFireTimer <= 0.0f; }
    int getNextFireArms() const { return mNextFireArms; }
    float getReloadTimer() const { return mReloadTimer; }
    float getFireTimer() const { return mFireTimer; }
    const FireArmsBundleTemplate* getFireArmsBundleTemplate() const;

protected:
    ~FireArmsBundle() override;

private:
    // The fire message to the firearm whose turn it is (or to all); the fire timer starts.
    void Fire(TemplateMessage message, IPlayer* player);
    // Calls `visit` with each firearm child in child order; the walk ends at a child that is no
    // object.
    template <class Visit>
    void forEachFireArms(Visit visit);

    int mNextFireArms = 0;
    float mReloadTimer = 0.0f;
    float mFireTimer = 0.0f;
    std::vector<int> mAmmo;
};

}  // namespace vosk::zarn::world
