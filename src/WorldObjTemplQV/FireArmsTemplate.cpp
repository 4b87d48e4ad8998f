/*
 * Turns the settings of firearm, hand firearm and firearm bundle templates into script text, one
 * console command per line, and converts cool-down between per-second and per-step values. Each
 * makeScript first lets its base class write its lines and stops with false if that fails, then
 * gathers its own lines in a string and hands them over in a single write. Optional settings are
 * left out while they equal their start value, so the literals compared here must match the member
 * initialisers in the header. A hand firearm's script is thus built in layers: animated bundle
 * lines, firearm lines, then item and deviation lines.
 */
#include "WorldObjTemplQV/FireArmsTemplate.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/TemplateCommands.h"
#include "RERiruVodOrez/GameGlobals.h"
#include "WorldObjTemplQV/FireArms.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

IObject* FireArmsTemplate::createObject() const { return new FireArms(this); }

void FireArmsTemplate::setCoolDownPerSec(float perSecond) { mCoolDownPerStep = perSecond / qv::g_simulationFps; }

float FireArmsTemplate::getCoolDownPerSec() const {
    // The product can overflow although the stored value is finite, because the division may have
    // rounded up. The check below tells that case from a stored infinity, which is returned as it
    // is, and copysign keeps a negative rate negative.
    const float perSecond = mCoolDownPerStep * qv::g_simulationFps;
    // A stored value near the largest float could pass it on the way back: it stays the largest.
    if (std::isinf(perSecond) && std::isfinite(mCoolDownPerStep)) return std::copysign(FLT_MAX, perSecond);
    return perSecond;
}

namespace {

std::string number(float value) { return ConsoleType<float>::format(value); }
std::string vector(const Vec3& value) { return ConsoleType<Vec3>::format(value); }

// Exact comparison: negative zero counts as zero, while a NaN component does not, so such a vector
// is still written.
bool isZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// An input by its script constant; one without a constant by its number, which reads back the same.
std::string inputWord(int input) {
    std::ostringstream out;
    // The cast picks the stream output of the enum, which writes the constant; without it the
    // input would go out as a plain int.
    if (io::playerInputBareName(input) != nullptr)
        out << static_cast<io::PlayerInputMap>(input);
    else
        out << input;
    return out.str();
}

std::string distribution(const RandomDistribution& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

bool FireArmsTemplate::makeScript(io::IStream* stream) {
    if (!AnimatedBundleTemplate::makeScript(stream)) return false;
    std::string text;
    // Each command literal ends in its own space, since nothing is put between command and value:
    // "ObjectTemplate.magSize " and "30" give one complete line.
    auto line = [&text](const char* command, const std::string& value) {
        text += command;
        text += value;
        text += '\n';
    };
    if (!mProjectileTemplate.empty()) {
        line("ObjectTemplate.projectileTemplate ", mProjectileTemplate);
        line("ObjectTemplate.projectilePosition ", vector(mProjectilePosition));
    }
    // Every barrel by the command that adds it, with its rotation, so that the barrels read back.
    for (size_t i = 0; i < mBarrelPositions.size(); ++i)
        line("ObjectTemplate.addFireArmsPosition ", vector(mBarrelPositions[i]) + " " + vector(mBarrelRotations[i]));
    if (!mTracerTemplate.empty())
        line("ObjectTemplate.setTracerTemplate ", mTracerTemplate + " " + distribution(mTracerDistribution));
    if (!mVisibleBarrelTemplate.empty()) line("ObjectTemplate.visibleBarrelTemplate ", mVisibleBarrelTemplate);
    // The next three are written even at their defaults of 30, 3 and 200.
    line("ObjectTemplate.magSize ", std::to_string(mMagSize));
    line("ObjectTemplate.numOfMag ", std::to_string(mNumOfMag));
    line("ObjectTemplate.velocity ", number(mVelocity));
    if (mGuiIndex != 0) line("ObjectTemplate.GUIIndex ", std::to_string(mGuiIndex));
    if (mHideDuringFireTime != 0.0f) line("ObjectTemplate.hideDuringFireTime ", number(mHideDuringFireTime));
    if (mAutoReload) line("ObjectTemplate.autoReload ", "1");
    if (mType != 0) line("ObjectTemplate.magType ", std::to_string(mType));
    if (mAmmoType != 0) line("ObjectTemplate.ammoType ", std::to_string(mAmmoType));
    if (mReloadTime != 1.0f) line("ObjectTemplate.reloadtime ", number(mReloadTime));
    if (mRecoilSpeed != 0.0f && mHasRecoilForce) line("ObjectTemplate.recoilSpeed ", number(mRecoilSpeed));
    if (mRecoilSize != 1.0f && mHasRecoilForce) line("ObjectTemplate.recoilSize ", number(mRecoilSize));
    if (mRoundOfFire != 10.0f) line("ObjectTemplate.roundOfFire ", number(mRoundOfFire));
    if (mFireingForce != 0.0f) line("ObjectTemplate.fireingForce ", number(mFireingForce));
    if (mInputFire != kFireInput) line("ObjectTemplate.inputFire ", inputWord(mInputFire));
    if (mInputReload != kReloadInput) line("ObjectTemplate.inputReload ", inputWord(mInputReload));
    if (mAutoFire) line("ObjectTemplate.autoFire ", "1");
    // The default is -1, so a field of view of 0 counts as set and is written.
    if (mZoomFov != -1.0f) line("ObjectTemplate.zoomFov ", number(mZoomFov));
    if (mSoldierZoomFov != -1.0f) line("ObjectTemplate.SoldierZoomFov ", number(mSoldierZoomFov));
    if (!isZero(mSoldierZoomPosition)) line("ObjectTemplate.soldierZoomPosition ", vector(mSoldierZoomPosition));
    if (!isZero(mSoldierCameraPosition)) line("ObjectTemplate.soldierCameraPosition ", vector(mSoldierCameraPosition));
    if (mUseScope) line("ObjectTemplate.useScope ", "1");
    // Writes the field itself: getUnZoomBetweenFireTime gives only 1 or 0, so a time of 0.25 would
    // be written as 1.
    if (mUnZoomBetweenFireTime != 0.0f) line("ObjectTemplate.UnZoomBetweenFireTime ", number(mUnZoomBetweenFireTime));
    if (mFireInCameraDof) line("ObjectTemplate.fireInCameraDof ", "1");
    if (!isZero(mRotationalSpeed)) line("ObjectTemplate.rotationalSpeed ", vector(mRotationalSpeed));
    if (mSelfDestroy) line("ObjectTemplate.selfDestroy ", "1");
    if (mFireDelay != 0.0f) line("ObjectTemplate.fireDelay ", number(mFireDelay));
    if (mHeatAddWhenFire != 0.0f) line("ObjectTemplate.heatAddWhenFire ", number(mHeatAddWhenFire));
    // The test is on the stored per-step value, but the command takes a rate per second, so the
    // getter converts it back.
    if (mCoolDownPerStep != 0.0f) line("ObjectTemplate.coolDownPerSec ", number(getCoolDownPerSec()));
    if (mFireOnce) line("ObjectTemplate.fireOnce ", "1");
    if (mAltFireOnce) line("ObjectTemplate.altFireOnce ", "1");
    // Off the kind's start value (a hand firearm's is 0.5): a 0 left out would read back as 0.5 there.
    if (mDelayToUse != mDelayToUseAtStart) line("ObjectTemplate.delayToUse ", number(mDelayToUse));
    if (!mAddRootSpeed) line("ObjectTemplate.addRootSpeed ", "0");
    if (mMinDeviation != 0.0f) line("ObjectTemplate.setMinDev ", number(mMinDeviation));
    // One command carries all three numbers, so any one off zero writes them all, in the parameter
    // order of setFireDev. With only a recovery of 0.5 set, the two zeros before it keep it in
    // third place.
    if (mMaxFireDeviation != 0.0f || mFireDeviationPerShot != 0.0f || mFireDeviationRecovery != 0.0f)
        line("ObjectTemplate.setFireDev ",
             number(mMaxFireDeviation) + " " + number(mFireDeviationPerShot) + " " + number(mFireDeviationRecovery));
    if (mHasRecoilForce) {
        line("ObjectTemplate.setHasRecoilForce ", "1");
        if (!mGoBackOnRecoil) line("ObjectTemplate.setGoBackOnRecoil ", "0");
        // A distribution is written whenever any of its parts is off the default, so that its
        // second number and sign read back too.
        if (!(mRecoilForceUp == RandomDistribution(CRD_NONE, 1.0f, 0.0f, false)))
            line("ObjectTemplate.setRecoilForceUp ", distribution(mRecoilForceUp));
        // The default here has 0 as its first number, where the upward force has 1, so the two
        // comparisons are not interchangeable.
        if (!(mRecoilForceLeftRight == RandomDistribution(CRD_NONE, 0.0f, 0.0f, false)))
            line("ObjectTemplate.setRecoilForceLeftRight ", distribution(mRecoilForceLeftRight));
    }
    if (mChangeWeaponWhenNoAmmo) line("ObjectTemplate.changeWeaponWhenNoAmmo ", "1");
    if (mVelocityDependentOnHeat) line("ObjectTemplate.velocityDependentOnHeat ", "1");
    // Always written: its default is -1, so a 0 left out would read back as -1.
    line("ObjectTemplate.timeToNotAllowChange ", number(mTimeToNotAllowChange));
    return writeScriptText(stream, text);
}

IBase* HandFireArmsTemplate::queryInterface(uint32_t iid) const {
    // The cast to the interface must happen here, before the return: IItemTemplate is a second
    // base, so its pointer can differ from the object's own.
    if (iid == IID_IItemTemplate) return static_cast<IItemTemplate*>(const_cast<HandFireArmsTemplate*>(this));
    return FireArmsTemplate::queryInterface(iid);
}

bool HandFireArmsTemplate::makeScript(io::IStream* stream) {
    // The firearm lines are already written when this returns, so a failure further down leaves
    // them in the stream.
    if (!FireArmsTemplate::makeScript(stream)) return false;
    std::string text;
    // The separator starts empty and becomes a space after the first value, so three values get
    // two spaces between them and none at the end.
    auto line = [&text](const char* command, std::initializer_list<float> values) {
        text += command;
        const char* separator = "";
        for (float value : values) {
            text += separator;
            text += number(value);
            separator = " ";
        }
        text += '\n';
    };
    // Type and index use -1 for not set; 0 is a real value and is written.
    if (mItemType != -1) text += "ObjectTemplate.itemType " + std::to_string(mItemType) + '\n';
    if (mItemIndex != -1) text += "ObjectTemplate.itemIndex " + std::to_string(mItemIndex) + '\n';
    // The maximum goes first, as in the setters' parameters; the member declarations list it last,
    // so don't copy their order.
    line("ObjectTemplate.setTurnDev ", {mTurnDevMax, mTurnDevVertical, mTurnDevHorizontal, mTurnDevRecovery});
    line("ObjectTemplate.setSpeedDev ", {mSpeedDevMax, mSpeedDevForward, mSpeedDevSideways, mSpeedDevRecovery});
    line("ObjectTemplate.setMiscDev ", {mMiscDevMax, mMiscDevAmount, mMiscDevRecovery});
    line("ObjectTemplate.setDevMod ", {mDevModStanding, mDevModCrouching, mDevModLying});
    return writeScriptText(stream, text);
}

// The count passes through a float, which holds whole numbers exactly only up to 16777216;
// 16777217 comes back as 16777216.
int FireArmsBundleTemplate::getNumOfMag() const { return wholeNumberOf(mNumOfMag); }

bool FireArmsBundleTemplate::makeScript(io::IStream* stream) {
    if (!BundleTemplate::makeScript(stream)) return false;
    std::string text;
    auto line = [&text](const char* command, const std::string& value) {
        text += command;
        text += value;
        text += '\n';
    };
    // A whole number: the command reads it back through an int.
    if (mNumOfMag != 3.0f) line("ObjectTemplate.numOfMag ", std::to_string(getNumOfMag()));
    if (mInputFire != kFireInput) line("ObjectTemplate.inputFire ", inputWord(mInputFire));
    // Compared with the bundle's own default, 9. A bundle set to 24, the single firearm's default,
    // is therefore written.
    if (mInputReload != kBundleReloadInput) line("ObjectTemplate.inputReload ", inputWord(mInputReload));
    if (mReloadTime != 1.0f) line("ObjectTemplate.reloadTime ", number(mReloadTime));
    if (mRoundOfFire != 10.0f) line("ObjectTemplate.roundOfFire ", number(mRoundOfFire));
    if (mFireAllAtOnce) line("ObjectTemplate.fireAllAtOnce ", "1");
    return writeScriptText(stream, text);
}

}  // namespace vosk::zarn::world
