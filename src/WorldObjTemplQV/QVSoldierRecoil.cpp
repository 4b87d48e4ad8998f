// What the weapon in hand does to the soldier: the recoil that kicks its aim for a few input steps
// after a shot, the shake of its view, the fire animation, and the zoom, alternative-fire and
// recoil state that travel in its state bits.
#include <cmath>
#include <cstdint>

#include "Engine/Math/Random.h"
#include "Engine/GeomBase/Distributions.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace vosk::zarn::world {

// Read from the end (count 20) toward index 0, swinging back past zero.
const float QVSoldier::recoilTabel[21] = {0.0f,   0.02f,  0.03f,  0.05f, 0.07f,  0.09f,  0.12f,
                                          0.12f,  0.09f,  0.07f,  0.05f, 0.03f,  0.01f,  -0.01f,
                                          -0.03f, -0.05f, -0.07f, -0.1f, -0.13f, -0.16f, -0.2f};
const float QVSoldier::recoilTabel2[9] = {0.0f, -0.01f, -0.03f, -0.05f, -0.07f, -0.1f, -0.13f, -0.16f, -0.2f};

namespace {

constexpr int kLongRecoil = 20;
constexpr int kShortRecoil = 8;
constexpr int kRecoilCountMask = 0x1F;
// Lower-body state flag: lying.
constexpr int kLyingState = 0x40;

// A value of the distribution drawn with the generator; the sign of a symmetric one by one more draw.
float drawRecoil(const RandomDistribution& distribution, Random& random) {
    const float a = distribution.getFirst(), b = distribution.getSecond();
    float value = 0.0f;
    switch (distribution.getKind()) {
        case CRD_NONE: value = a; break;
        case CRD_UNIFORM: value = a + random.getUniform() * (b - a); break;
        case CRD_EXPONENTIAL: value = -a * std::log(random.getUniform()); break;
        case CRD_NORMAL: value = a + b * random.getNormal(); break;
        default: break;
    }
    if (distribution.getFlag() && !(random.getUniform() > 0.5f)) value = -value;
    return value;
}

// The row-vector product of the two whole matrices, its fourth column then (0, 0, 0, 1).
Mat4 shakeProduct(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
            r(row, column) = sum;
        }
    r(0, 3) = r(1, 3) = r(2, 3) = 0.0f;
    r(3, 3) = 1.0f;
    return r;
}

// The firearm's template when it has recoil force, else null.
const FireArmsTemplate* recoilTemplate(const FireArms* fireArms) {
    const FireArmsTemplate* t = fireArms != nullptr ? fireArms->getFireArmsTemplate() : nullptr;
    return t != nullptr && t->getHasRecoilForce() ? t : nullptr;
}

}  // namespace

// ---- Recoil -------------------------------------------------------------------------------------

void QVSoldier::calcRecoil() {
    // Seeded by the input step, so that every machine draws the same recoil for the same shot.
    const int64_t inputIndex = qv::game != nullptr ? qv::game->getCurrentInputIndex() : 0;
    Random random(static_cast<uint32_t>(inputIndex) & 0x7fffffffu);
    const FireArmsTemplate* t = recoilTemplate(fireArmsInHand());
    if (t == nullptr) return;
    random.getUniform();
    mUpRecoil = drawRecoil(t->getRecoilForceUp(), random);
    mLeftRightRecoil = drawRecoil(t->getRecoilForceLeftRight(), random);
    mRecoilCount = t->getGoBackOnRecoil() ? kLongRecoil : kShortRecoil;
}

namespace {

// The curve's value at the count; a count beyond the curve (up to 31 arrive over the network)
// reads as 0.
template <size_t N>
float curveAt(const float (&curve)[N], int count) {
    return count >= 0 && static_cast<size_t>(count) < N ? curve[count] : 0.0f;
}

}  // namespace

float QVSoldier::recoilOffset(float value) {
    if (itemInHand() == nullptr) return 0.0f;
    FireArms* fireArms = fireArmsInHand();
    const FireArmsTemplate* t = recoilTemplate(fireArms);
    if (t == nullptr) {
        mRecoilCount = 0;
        return 0.0f;
    }
    const float curve =
        t->getGoBackOnRecoil() ? curveAt(recoilTabel, mRecoilCount) : curveAt(recoilTabel2, mRecoilCount);
    return fireArms->getDevMod() * curve * value;
}

float QVSoldier::pitchRecoil() { return recoilOffset(mUpRecoil); }

float QVSoldier::yawRecoil() { return recoilOffset(mLeftRightRecoil); }

void QVSoldier::getRecoilState() {
    IObject* item = itemInHand();
    takeRecoilBits(item, FireArms::of(item));
}

void QVSoldier::takeRecoilBits(const IObject* item, const FireArms* fireArms) {
    if (item == nullptr) return;
    mStateBits = uint16_t(mStateBits & ~kRecoilMask);
    if (recoilTemplate(fireArms) != nullptr)
        mStateBits = uint16_t(mStateBits | ((mRecoilCount & kRecoilCountMask) << kRecoilShift));
}

bool QVSoldier::isNotFireingOrHaveRecoil() const {
    if (mRecoilCount != 0) return false;
    const IObject* item = itemInHand();
    if (item == nullptr || item->mTemplate == nullptr || item->mTemplate->getClassID() != CID_HandFireArmsTemplate)
        return true;
    const FireArms* handFireArms = fireArmsInHand();
    if (handFireArms == nullptr) return true;
    // Still busy with the shot: until the change is allowed, or, without such a time, until the
    // shot is finished.
    const float fireFinished = handFireArms->getTimeToFireFinished();
    const float notAllowChange = handFireArms->getTimeToNotAllowChange();
    if (notAllowChange != -1.0f) return !(notAllowChange < fireFinished);
    return !(fireFinished > 0.0f);
}

void QVSoldier::triggerFireAnimation() {
    setAnimationState(1, (mLowerBody.getCurrentStateFlags() & kLyingState) != 0 ? "Ub_LieFire" : "Ub_Fire", true);
}

// ---- Camera shake -------------------------------------------------------------------------------

void QVSoldier::triggerCameraShake(CameraShakeTriggers trigger, float, float) {
    if (trigger == CSTStop) {
        mCameraShakeBody.reset(0);
        return;
    }
    if (trigger < CSTBigExplosion || trigger > CSTDie) return;
    const int state =
        mSoldierTemplate->getState(QVSoldierTemplate::State(int(QVSoldierTemplate::BigExplosion) + int(trigger)));
    if (state >= 0) mCameraShakeBody.setCurrentState(state);
}

void QVSoldier::updateCameraShake(float dt) {
    mCurrentCameraShake = Mat4::getIdentity();
    if (getParent() != nullptr) {
        mCameraShakeBody.getCameraShakeTransform(mCurrentCameraShake, dt);
        return;
    }
    Mat4 other;
    if (mLowerBody.getCameraShakeTransform(mCurrentCameraShake, dt)) {
        if (mCameraShakeBody.getCameraShakeTransform(other, dt))
            mCurrentCameraShake = shakeProduct(mCurrentCameraShake, other);
    } else {
        mCameraShakeBody.getCameraShakeTransform(mCurrentCameraShake, dt);
    }
    if (mUpperBody.getCameraShakeTransform(other, dt)) mCurrentCameraShake = shakeProduct(mCurrentCameraShake, other);
}

// ---- Zoom and alternative fire of the item in hand ----------------------------------------------

void QVSoldier::setIsZoomed(bool on) {
    FireArms* fireArms = fireArmsInHand();
    if (fireArms == nullptr) return;
    fireArms->setZoom(on);
    setStateBit(SBZoomed, on);
}

bool QVSoldier::getIsZoomed() {
    const FireArms* fireArms = fireArmsInHand();
    if (fireArms == nullptr) return false;
    const bool zoomed = fireArms->isZoomed();
    setStateBit(SBZoomed, zoomed);
    return zoomed;
}

void QVSoldier::setInhibtAltFire(bool on) {
    FireArms* fireArms = fireArmsInHand();
    if (fireArms == nullptr) return;
    fireArms->setInhibtAltFire(on);
    setStateBit(SBInhibitAltFire, on);
}

bool QVSoldier::getInhibtAltFire() {
    const FireArms* fireArms = fireArmsInHand();
    if (fireArms == nullptr) return false;
    const bool inhibited = fireArms->getInhibtAltFire();
    setStateBit(SBInhibitAltFire, inhibited);
    return inhibited;
}

// The zoom, alternative-fire and recoil bits as getIsZoomed, getInhibtAltFire and getRecoilState
// set them, the item in hand looked up once.
void QVSoldier::refreshStateBits() {
    IObject* item = itemInHand();
    const FireArms* fireArms = FireArms::of(item);
    if (fireArms != nullptr) {
        setStateBit(SBZoomed, fireArms->isZoomed());
        setStateBit(SBInhibitAltFire, fireArms->getInhibtAltFire());
    }
    takeRecoilBits(item, fireArms);
}

}  // namespace vosk::zarn::world
