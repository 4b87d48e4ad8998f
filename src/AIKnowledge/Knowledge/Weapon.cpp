// The AI weapons over fire-arms and bundles: their kinds' answers, the template's completion by the
// first weapon, the fire callback, refills, the bot's aiming deviation and the known snapshots.
#include "AIKnowledge/Knowledge/Weapon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsBundle.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/Projectile.h"

namespace vosk::qv::ai {

AI_POOL_DEFINE(WeaponFireArmReal, 20, MemoryPool::kNoLimit);
AI_POOL_DEFINE(WeaponFireArmKnown, 20, MemoryPool::kNoLimit);
AI_POOL_DEFINE(WeaponBundleReal, 20, MemoryPool::kNoLimit);
AI_POOL_DEFINE(WeaponBundleKnown, 20, MemoryPool::kNoLimit);

namespace {

// Callers get a reference, so the zero vector must outlive the call; a local would leave it
// dangling.
const zarn::Vec3& zeroOrigin() {
    static const zarn::Vec3 zero(0.0f, 0.0f, 0.0f);
    return zero;
}

// Without a timer the clock reads 0, which is then also the time that stampFiring() stores.
float aiGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

// What the first weapon of a template learns of its projectile: drag = r x r x share x pi x the
// projectile's drag / mass, measured on a projectile made for it (mass 1 without a physics node),
// its gravity modifier and material; nothing without a projectile template.
struct ProjectileMeasure {
    // These defaults reach the weapon template unchanged when there is no projectile template;
    // when only the creation fails, the gravity modifier is already filled in.
    float drag = 0.0f;
    float gravityModifier = 0.0f;
    int material = -1;
};

// Measures by building a real projectile, reading it and destroying it before returning. With
// radius 0.5, drag 0.5 and mass 2 a fire-arm gets 0.25 x 1 x pi x 0.5 / 2, about 0.196; a bundle,
// with its share of 0.5, gets half of that.
ProjectileMeasure measureProjectile(const zarn::world::IObjectTemplate* named, bool bundle) {
    ProjectileMeasure measure;
    const auto* projectile = dynamic_cast<const zarn::world::ProjectileTemplate*>(named);
    if (projectile == nullptr) return measure;
    measure.gravityModifier = projectile->getGravityModifier();
    zarn::world::IObject* made = projectile->createObject();
    if (made == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return measure;
    }
    made->init();
    // Taken out of its disabled state as firing does, but not set flying (activation would draw
    // from the shared random sequence): a disabled object has no extent. A fire-arm's projectile
    // has its flags brought up to date, so its radius is measured afresh.
    made->updateFlags(0, zarn::world::OFIsDisabled);
    if (!bundle) zarn::world::updateFlagsRecursive(made, zarn::world::OFBoundingRadiusDirty, 0);
    const zarn::world::IPhysicsNode* node = made->getPhysicsNode();
    // A node with zero or negative mass also counts as mass 1, which keeps the division below
    // defined.
    const float mass = node != nullptr && node->getMass() > 0.0f ? node->getMass() : 1.0f;
    // The radius has to be read after the flag changes above, since it depends on the disabled and
    // dirty flags.
    const float radius = made->getBoundingRadius();
    const float share = bundle ? 0.5f : 1.0f;
    measure.drag = radius * radius * share * 3.1415927f * projectile->getDrag() / mass;
    measure.material = projectile->getMaterial();
    made->immediateDestroy();
    return measure;
}

// A known copy over the live weapon's fire-arm or bundle, following the live weapon; null once
// that is gone.
template <class Known, class Over>
Weapon* knownCopyOf(Weapon& live, std::shared_ptr<WeaponTemplate> weaponTemplate, Over* over) {
    // The copy is built over the same fire-arm or bundle as the live weapon and shares its
    // template, so no second measurement is needed. Null comes back both for a missing object and
    // for a failed allocation.
    if (over == nullptr) return nullptr;
    auto* known = new (std::nothrow) Known(std::move(weaponTemplate), over);
    if (known == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return nullptr;
    }
    known->follow(live);
    return known;
}

}  // namespace

// ---- The link of a weapon to its fire-arm or bundle ----------------------------------------------------

template <class Owner>
class ShotCallback final : public zarn::world::FireArmsCallback {
public:
    // Keeps a plain reference to the weapon, so it must be deregistered before the weapon dies;
    // the link that owns the callback does this in its destructor.
    explicit ShotCallback(Owner& weapon) : mWeapon(weapon) {}
    void fire() override { mWeapon.fire(); }

private:
    Owner& mWeapon;
};

template <class Over, class Owner>
WeaponLink<Over, Owner>::WeaponLink() = default;

template <class Over, class Owner>
WeaponLink<Over, Owner>::~WeaponLink() {
    // The fire-arm or bundle may outlive this link and holds a raw pointer to the callback, so the
    // registration has to go before the callback is freed.
    stopListening();
}

// The dynamic cast runs once and its result is kept, a failed cast included. Later calls ignore
// their argument and return the kept pointer, so asking often is cheap.
template <class Over, class Owner>
Over* WeaponLink<Over, Owner>::find(zarn::world::IObject* object) const {
    if (!mFound) {
        mOver = dynamic_cast<Over*>(object);
        mFound = true;
    }
    return mOver;
}

template <class Over, class Owner>
void WeaponLink<Over, Owner>::listen(Owner& owner) {
    // An existing callback makes a repeated call do nothing, so a weapon initialised twice still
    // hears each shot once. The pointer comes from find(), which therefore has to run before this.
    if (mCallback != nullptr || mOver == nullptr) return;
    mCallback = std::make_unique<ShotCallback<Owner>>(owner);
    mOver->addFireCallback(mCallback.get());
}

template <class Over, class Owner>
void WeaponLink<Over, Owner>::stopListening() {
    // A callback is registered only once the object was found.
    if (mCallback != nullptr && mOver != nullptr) mOver->removeFireCallback(mCallback.get());
    // Freed only after the removal above; the other order would leave the fire-arm or bundle with
    // a dangling pointer for a moment.
    mCallback.reset();
}

// Cuts the link for good: the found flag stays set, so find() returns null from now on and does
// not cast again. Listening stops first because the removal still needs the pointer, which also
// means the object must be alive when this is called.
template <class Over, class Owner>
void WeaponLink<Over, Owner>::forget() {
    stopListening();
    mOver = nullptr;
    mFound = true;
}

// The member templates are defined in this source file, so both uses are instantiated here for
// other translation units to link against.
template class WeaponLink<zarn::world::FireArms, WeaponFireArm>;
template class WeaponLink<zarn::world::FireArmsBundle, WeaponBundle>;

// ---- Weapon -----------------------------------------------------------------------------------------

Weapon::Weapon(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* object)
    : mTemplate(std::move(weaponTemplate)), mObject(object) {}

Weapon::~Weapon() = default;

// The count is copied to a local because the object, and its counter with it, no longer exists
// after the delete. The caller must not touch the weapon once 0 is returned.
int32_t Weapon::release() {
    const int32_t left = --mRefs;
    if (left == 0) delete this;
    return left;
}

// Hands out the weapon itself without raising the reference count here; an unknown identifier
// gives null.
zarn::IBase* Weapon::queryInterface(uint32_t iid) const {
    if (iid == zarn::IID_IBase || iid == zarn::world::IID_IObjectComponent || iid == IID_IWeapon)
        return const_cast<Weapon*>(this);
    return nullptr;
}

// The base has no magazines. The static empty vector lets derived classes fall back on this and
// still return a valid reference.
const std::vector<int>& Weapon::getMags() const {
    static const std::vector<int> none;
    return none;
}

zarn::Mat4 Weapon::getAbsoluteTransformation() const {
    return mObject != nullptr ? mObject->getAbsoluteTransformation() : zarn::Mat4::getIdentity();
}

zarn::Pos3 Weapon::getPosition() const {
    return mObject != nullptr ? mObject->getAbsolutePosition() : zarn::Pos3(0.0f, 0.0f, 0.0f);
}

float Weapon::getGravityModifier() const { return mTemplate->gravityModifier; }
float Weapon::getExitVelocity() const { return mTemplate->exitVelocity; }
const zarn::Vec3& Weapon::getProjectileOrigin() const { return zeroOrigin(); }
// These base answers end the two-step comparison of the derived classes: a kind that does not
// override the overload for a fire-arm or a bundle equals none.
bool Weapon::operator==(const Weapon&) const { return false; }
bool Weapon::operator==(const zarn::world::FireArms&) const { return false; }
bool Weapon::operator==(const zarn::world::FireArmsBundle&) const { return false; }
bool Weapon::setFakeFire(bool) { return false; }
void Weapon::refillAmmo(float) {}
void Weapon::setBotSkill(float, float, float) {}

// Computes the aiming deviation for a skill, where `since` is a game time and not a duration. With
// deviation 2, skill 0.5, correction time 4, rate 0.1, extra 1 and 1 second elapsed, c = 4 x 0.5 -
// 1 = 1 and the result is 2 x (0.125 + 0.1) + 0.625 = 1.075. From 2 seconds on c stays 0 and the
// result settles at 0.875.
float Weapon::botDeviation(float skill, float since, float extra) const {
    const WeaponTemplate& t = *mTemplate;
    // The clamp at 0 stops the correction from turning negative and shrinking the deviation below
    // its steady part. At skill 1 the template's share vanishes and a quarter of `extra` remains.
    const float c = std::max(t.getDeviationCorrectionTime() * (1.0f - skill) - (aiGameTime() - since), 0.0f);
    return t.deviation * (0.25f * (1.0f - skill) + t.getDeviationCorrectionRate() * c) + extra * (1.0f - 0.75f * skill);
}

void Weapon::stampFiring() { mTimeOfFiring = aiGameTime(); }

// Picks the known class by the live weapon's dynamic type; another kind, or a weapon without its
// fire-arm or bundle, gives null. The const is cast away because follow() takes the live weapon as
// non-const.
Weapon* Weapon::makeKnown(const Weapon& live) {
    auto& source = const_cast<Weapon&>(live);
    if (const auto* firearm = dynamic_cast<const WeaponFireArm*>(&live))
        return knownCopyOf<WeaponFireArmKnown>(source, live.mTemplate, firearm->getFireArms());
    if (const auto* bundle = dynamic_cast<const WeaponBundle*>(&live))
        return knownCopyOf<WeaponBundleKnown>(source, live.mTemplate, bundle->getBundle());
    return nullptr;
}

// ---- WeaponFireArm -----------------------------------------------------------------------------------

WeaponFireArm::WeaponFireArm(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* firearm)
    : Weapon(std::move(weaponTemplate), firearm) {}

WeaponFireArm::~WeaponFireArm() = default;

void WeaponFireArm::setObject(zarn::world::IObject* object) {
    // The link keeps its own pointer to the object, so clearing the base's pointer alone would
    // leave it in use. It is dropped first, while the callback can still be removed.
    if (object == nullptr) mLink.forget();
    Weapon::setObject(object);
}

// Starts listening before the template check, so a fire-arm without a template still reports its
// shots. The round counts come from virtual methods answered further down the hierarchy, so this
// work cannot move into the constructor.
void WeaponFireArm::init() {
    if (fireArms() == nullptr) return;
    mLink.listen(*this);
    const zarn::world::FireArmsTemplate* t = fireArms()->getFireArmsTemplate();
    if (t == nullptr) {
        reportAIAssertion("AIKnowledge/WeaponFireArm", __LINE__, "pTemplate != __null",
                          "FireArmBundle lacks firearms.");
        return;
    }
    // The template is shared by weapons of its kind, so the projectile is built and measured for
    // the first one only; later ones stop here.
    if (mTemplate->initialised) return;
    const ProjectileMeasure measure = measureProjectile(fireArms()->getProjectileTemplate(), false);
    mTemplate->init(measure.drag, measure.gravityModifier, t->getVelocity(), measure.material, getAmmo(),
                    getAmmo() * getNMags());
}

// Reached through the registered callback when the fire-arm shoots.
void WeaponFireArm::fire() { stampFiring(); }

float WeaponFireArm::getReloadTime() const {
    const zarn::world::FireArmsTemplate* t = fireArms() != nullptr ? fireArms()->getFireArmsTemplate() : nullptr;
    return t != nullptr ? t->getReloadTime() : 0.0f;
}

const zarn::Vec3& WeaponFireArm::getProjectileOrigin() const {
    const zarn::world::FireArmsTemplate* t = fireArms() != nullptr ? fireArms()->getFireArmsTemplate() : nullptr;
    return t != nullptr ? t->getProjectilePosition() : zeroOrigin();
}

// Compares in two steps: the other weapon must have id 0, then it is asked whether it equals this
// fire-arm, which selects its overload for FireArms. Two AI weapons are thus matched through the
// object beneath them and not by their own addresses.
bool WeaponFireArm::operator==(const Weapon& other) const {
    return other.getId() == 0 && fireArms() != nullptr && other == *fireArms();
}

bool WeaponFireArm::hasAutoReload() const {
    const zarn::world::FireArmsTemplate* t = fireArms() != nullptr ? fireArms()->getFireArmsTemplate() : nullptr;
    return t != nullptr && t->getAutoReload();
}

bool WeaponFireArm::hasHeat() const {
    // A thrown weapon has no heat, whatever its fire-arm says.
    if (mTemplate->getIsThrown()) return false;
    return fireArms() != nullptr && fireArms()->getHasHeat();
}

// Adds a fraction of the full ammunition in whole rounds and carries the rest to the next call, so
// small refills are not lost. With 10 rounds full and a fraction of 0.25, the first call has a
// goal of 2.5, loads 2 and keeps 0.5; the second has 3.0, loads 3 and keeps nothing.
void WeaponFireArm::refillAmmo(float fraction) {
    const float goal = static_cast<float>(mTemplate->fullAmmunition) * fraction + mReloadRemainder;
    // Written as a negation so that a NaN goal is caught as well. The remainder is left as it was.
    if (!(goal >= 0.0f)) {
        reportAIAssertion("AIKnowledge/WeaponFireArm", __LINE__, "reloadGoal >= 0.0f", "");
        return;
    }
    const float rounds = std::floor(goal);
    mReloadRemainder = goal - rounds;
    // A goal past the largest count is taken as that count; the magazines cap it anyway.
    constexpr float kMostRounds = 2147483647.0f;
    // Converting a float beyond the integer's range is undefined, hence the test before the cast.
    // The constant is not exact as a float and becomes 2147483648, so floats below it fit.
    const unsigned count = rounds >= kMostRounds ? 2147483647u : static_cast<unsigned>(rounds);
    if (fireArms() != nullptr && count > 0) fireArms()->reloadAmmo(count);
}

void WeaponFireArm::setBotSkill(float skill, float since, float extra) {
    // The fire-arm receives a finished number, so the deviation falls with time only when this is
    // called again.
    if (fireArms() != nullptr) fireArms()->setAIDeviation(botDeviation(skill, since, extra));
}

// ---- WeaponFireArmReal, WeaponFireArmKnown ------------------------------------------------------------

int WeaponFireArmReal::getAmmo() const { return fireArms() != nullptr ? fireArms()->getTotalAmmo() : 0; }

int WeaponFireArmReal::getNMags() const {
    if (fireArms() == nullptr) return 0;
    // A negative ammunition total is passed on as -1 magazines instead of the size of the list.
    return fireArms()->getTotalAmmo() < 0 ? -1 : static_cast<int>(fireArms()->getMags().size());
}

const std::vector<int>& WeaponFireArmReal::getMags() const {
    return fireArms() != nullptr ? fireArms()->getMags() : Weapon::getMags();
}

zarn::Mat4 WeaponFireArmReal::getAbsoluteTransformation() const {
    // The fire-arm supplies its own firing transformation; the object's plain one is only the
    // fallback.
    return fireArms() != nullptr ? fireArms()->getFireArmsTransformation() : Weapon::getAbsoluteTransformation();
}

zarn::Pos3 WeaponFireArmReal::getPosition() const {
    return fireArms() != nullptr ? fireArms()->getFireArmsPosition() : Weapon::getPosition();
}

bool WeaponFireArmReal::isReadyToFire() const { return fireArms() != nullptr && fireArms()->isReadyToUseFire(); }
float WeaponFireArmReal::getHeat() const { return fireArms() != nullptr ? fireArms()->getHeat() : 0.0f; }

bool WeaponFireArmReal::setFakeFire(bool on) {
    if (fireArms() == nullptr) return false;
    fireArms()->setFakeFire(on);
    // Returns the state the fire-arm reports afterwards, which need not be the one asked for.
    return fireArms()->getFakeFire();
}

bool WeaponFireArmReal::getFakeFire() const { return fireArms() != nullptr && fireArms()->getFakeFire(); }

WeaponFireArmKnown::WeaponFireArmKnown(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* firearm)
    : KnownWeapon(std::move(weaponTemplate), firearm) {
    // Taken at once, so the copy has values before its first update().
    takeSnapshot();
}

bool WeaponFireArmKnown::update() {
    takeSnapshot();
    return true;
}

// Copies everything in one go, so the place, rounds, readiness and heat belong to the same moment.
void WeaponFireArmKnown::takeSnapshot() {
    // Once the fire-arm is gone the side keeps what it saw last.
    if (!objectLives() || fireArms() == nullptr) return;
    mTransformation = fireArms()->getFireArmsTransformation();
    mPosition = fireArms()->getFireArmsPosition();
    const zarn::world::FireArmsTemplate* t = fireArms()->getFireArmsTemplate();
    // The template's magazine count is raised to at least 0 before the conversion to size_t; a
    // count of -1 would otherwise become a huge number.
    seeRounds(fireArms()->getTotalAmmo(), fireArms()->getMags(),
              size_t(std::max(t != nullptr ? t->getNumOfMag() : 0, 0)));
    mReady = fireArms()->isReadyToUseFire();
    mHeatSeen = fireArms()->getHeat();
}

// ---- WeaponBundle ---------------------------------------------------------------------------------------

WeaponBundle::WeaponBundle(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* bundle)
    : Weapon(std::move(weaponTemplate), bundle) {}

WeaponBundle::~WeaponBundle() = default;

void WeaponBundle::setObject(zarn::world::IObject* object) {
    if (object == nullptr) mLink.forget();
    Weapon::setObject(object);
}

// Walks the bundle's direct children in order and returns the first fire-arm, or null. This one
// stands for the whole bundle wherever a projectile, a velocity, heat or fake fire is asked for.
zarn::world::FireArms* WeaponBundle::firstFireArms() const {
    if (bundle() == nullptr) return nullptr;
    for (zarn::world::ICompositeObject* child = bundle()->getChild(); child != nullptr;
         child = child->getNextSibling()) {
        auto* object = static_cast<zarn::world::IObject*>(child->queryInterface(zarn::world::IID_IObject));
        const zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
        if (t == nullptr) continue;
        const uint32_t kind = t->getClassID();
        // The template's class is checked before the cast, so children of other kinds are passed
        // over even if they derive from FireArms.
        if (kind == zarn::world::CID_FireArmsTemplate || kind == zarn::world::CID_HandFireArmsTemplate)
            if (auto* firearm = dynamic_cast<zarn::world::FireArms*>(object)) return firearm;
    }
    return nullptr;
}

// Velocity and projectile are taken from the first fire-arm, while the round counts are those of
// the bundle.
void WeaponBundle::init() {
    if (bundle() == nullptr) return;
    mLink.listen(*this);
    zarn::world::FireArms* first = firstFireArms();
    const zarn::world::FireArmsTemplate* t = first != nullptr ? first->getFireArmsTemplate() : nullptr;
    if (t == nullptr) {
        reportAIAssertion("AIKnowledge/WeaponBundle", __LINE__, "pTemplate != __null", "FireArmBundle lacks firearms.");
        return;
    }
    if (!mTemplate->initialised) {
        const ProjectileMeasure measure = measureProjectile(first->getProjectileTemplate(), true);
        mTemplate->init(measure.drag, measure.gravityModifier, t->getVelocity(), measure.material, getAmmo(),
                        getAmmo() * getNMags());
    }
    // Heat and automatic reload are kept in the weapon and not in the shared template, so they are
    // set for each bundle, even when the template is already complete.
    mHeat = first->getHasHeat();
    mAutoReload = t->getAutoReload();
}

void WeaponBundle::fire() { stampFiring(); }

// The bundle's own template decides here, not that of its first fire-arm.
float WeaponBundle::getReloadTime() const {
    const zarn::world::FireArmsBundleTemplate* t =
        bundle() != nullptr ? bundle()->getFireArmsBundleTemplate() : nullptr;
    return t != nullptr ? t->getReloadTime() : 0.0f;
}

const zarn::Vec3& WeaponBundle::getProjectileOrigin() const {
    reportAIAssertion("AIKnowledge/WeaponBundle", __LINE__, "false", "We don't use bundles any more.");
    return zeroOrigin();
}

// Counterpart of the fire-arm comparison, with id 1 and the overload for bundles.
bool WeaponBundle::operator==(const Weapon& other) const {
    return other.getId() == 1 && bundle() != nullptr && other == *bundle();
}

void WeaponBundle::refillAmmo(float) {
    reportAIAssertion("AIKnowledge/WeaponBundle", __LINE__, "false", "FireArmsBundles are supposed to be depricated.");
}

void WeaponBundle::setBotSkill(float skill, float since, float extra) {
    if (bundle() != nullptr) bundle()->setAIDeviation(botDeviation(skill, since, extra));
}

// Depends on the flag that init() sets; without it the answer is 0 and the children are not
// searched.
float WeaponBundle::liveHeat() const {
    if (!mHeat) return 0.0f;
    const zarn::world::FireArms* first = firstFireArms();
    if (first == nullptr) {
        reportAIAssertion("AIKnowledge/WeaponBundleReal", __LINE__, "pTemplate != __null",
                          "FireArmBundle lacks firearms.");
        return 0.0f;
    }
    return first->getHeat();
}

// ---- WeaponBundleReal, WeaponBundleKnown ----------------------------------------------------------------

int WeaponBundleReal::getAmmo() const { return bundle() != nullptr ? bundle()->getTotalAmmo() : 0; }

int WeaponBundleReal::getNMags() const {
    if (bundle() == nullptr) return 0;
    return bundle()->getTotalAmmo() <= 0 ? -1 : static_cast<int>(bundle()->getAmmo().size());
}

const std::vector<int>& WeaponBundleReal::getMags() const {
    return bundle() != nullptr ? bundle()->getAmmo() : Weapon::getMags();
}

zarn::Mat4 WeaponBundleReal::getAbsoluteTransformation() const {
    return bundle() != nullptr ? bundle()->getFireArmsTransformation() : Weapon::getAbsoluteTransformation();
}

zarn::Pos3 WeaponBundleReal::getPosition() const {
    return bundle() != nullptr ? bundle()->getFireArmsPosition() : Weapon::getPosition();
}

bool WeaponBundleReal::setFakeFire(bool on) {
    if (bundle() == nullptr) return false;
    // Set on the bundle as a whole, but read back from its first fire-arm, so the result is false
    // when there is none.
    bundle()->setFakeFire(on);
    return getFakeFire();
}

bool WeaponBundleReal::getFakeFire() const {
    if (bundle() == nullptr) return false;
    const zarn::world::FireArms* first = firstFireArms();
    if (first == nullptr) {
        reportAIAssertion("AIKnowledge/WeaponBundleReal", __LINE__, "pTemplate != __null",
                          "FireArmBundle lacks firearms.");
        return false;
    }
    return first->getFakeFire();
}

WeaponBundleKnown::WeaponBundleKnown(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* bundle)
    : KnownWeapon(std::move(weaponTemplate), bundle) {
    // Only rounds, heat and automatic reload are read here; the transformation and position come
    // with the first update().
    takeRounds();
    const zarn::world::FireArms* first = firstFireArms();
    const zarn::world::FireArmsTemplate* t = first != nullptr ? first->getFireArmsTemplate() : nullptr;
    mAutoReload = t != nullptr && t->getAutoReload();
}

void WeaponBundleKnown::init() {
    // The base has to run first: it sets the heat flag that the update then uses to read the heat.
    WeaponBundle::init();
    update();
}

bool WeaponBundleKnown::update() {
    // With the object gone the last values stay, and the answer is still true.
    if (!objectLives() || bundle() == nullptr) return true;
    mTransformation = bundle()->getFireArmsTransformation();
    mPosition = bundle()->getFireArmsPosition();
    takeRounds();
    return true;
}

void WeaponBundleKnown::takeRounds() {
    // Checked again here because the constructor calls this directly, without the test in
    // update().
    if (!objectLives() || bundle() == nullptr) return;
    const std::vector<int>& live = bundle()->getAmmo();
    const zarn::world::FireArmsBundleTemplate* t = bundle()->getFireArmsBundleTemplate();
    // The template's count, cut to the magazines the bundle has.
    seeRounds(bundle()->getTotalAmmo(), live,
              std::min(size_t(std::max(t != nullptr ? t->getNumOfMag() : 0, 0)), live.size()));
    // Read together with the rounds, so both describe the same moment.
    mHeatSeen = liveHeat();
}

}  // namespace vosk::qv::ai
