// The soldier's body in motion: the states of its lower and upper body, its hand signs and the lip
// sync of what it says, and the posing of its skeleton (the bodies' animations, the spine bent by
// aim and sway, the hips twisted by strafing, the weapon in the right hand, the bound parts).
#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Io/InputDevice.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/AnimatedBundle.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/IAnimatedBundle.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace vosk::zarn::world {

namespace {

// Lower-body state flags read here besides the face's.
constexpr int kNoTurnWhileSeated = 0x4;
constexpr int kCrouching = 0x20;
constexpr int kLying = 0x40;
// The level-of-detail value of a soldier posed far away.
constexpr int kFarLod = 0x10004;
// Beyond this camera distance a soldier is posed far away.
constexpr float kFarDistance = 100.0f;
// The lip sync: one symbol per tenth of a second, the mouth closed half a second after the last.
constexpr float kSymbolTime = 0.1f;
constexpr float kMouthCloseTime = 0.5f;
// The strafe twist moves this much per second.
constexpr float kStrafeTwistSpeed = 3.0f;
// The keys of the animation speed tweaking and their steps, the last one down wins.
constexpr struct {
    // The tested key and its speed change per second: the step is multiplied by dt at the point of
    // use, so 3.0 held for half a second adds 1.5.
    unsigned char key;
    float step;
} kTweakKeys[] = {{0x3F, -1.0f}, {0x40, 1.0f}, {0x41, -3.0f}, {0x42, 3.0f}};
// The highest offset from HandSign_Freeze. Offsets 0 to 6 are added straight to that state's
// index, so the sign states have to be numbered consecutively after it.
constexpr int kHandSigns = 6;

// Null while no state machine is active, so the callers below test it before they look up a state.
anim::AnimationStateMachine* activeMachine() { return anim::AnimationStateMachine::getActiveAnimationStateMachine(); }

// The clamp bounds the result to 1000 radians either way, about 57296 degrees, whatever angle
// comes in.
float soldierRadians(float degrees) { return std::clamp(degrees * 0.017453292f, -1000.0f, 1000.0f); }

// Rows (1,0,0), (0,cos a,sin a), (0,-sin a,cos a).
Mat4 turnAboutX(float degrees) {
    // Translations sit in row 3 of these matrices, so the rows are the images of the axes: 90
    // degrees gives row 1 = (0,0,1) and row 2 = (0,-1,0).
    const float a = soldierRadians(degrees);
    Mat4 m = Mat4::getIdentity();
    m(1, 1) = std::cos(a), m(1, 2) = std::sin(a), m(2, 1) = -std::sin(a), m(2, 2) = std::cos(a);
    return m;
}

// Rows (cos b,0,-sin b), (0,1,0), (sin b,0,cos b).
Mat4 turnAboutY(float degrees) {
    // 90 degrees gives row 0 = (0,0,-1) and row 2 = (1,0,0).
    const float b = soldierRadians(degrees);
    Mat4 m = Mat4::getIdentity();
    m(0, 0) = std::cos(b), m(0, 2) = -std::sin(b), m(2, 0) = std::sin(b), m(2, 2) = std::cos(b);
    return m;
}

Mat4 product(const Mat4& a, const Mat4& b) {
    Mat4 r;
    affineProduct(a, b, r);
    return r;
}

// `value` moved toward `target` by at most `step`.
float approach(float value, float target, float step) {
    // The min and max stop at the target instead of overshooting it: 0.78 toward 0.8 by 0.05 gives
    // 0.8. The step must not be negative, or the value moves away.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// Null for a null object, so callers can pass an empty hand or an unset part. The cast checks
// nothing: `iid` has to be the id of `Interface`.
template <class Interface>
Interface* as(const IBase* object, uint32_t iid) {
    return object != nullptr ? static_cast<Interface*>(object->queryInterface(iid)) : nullptr;
}

// Called just before the soldier runs the object's visual update itself, once the bone matrices
// are in place. The first argument of updateFlags sets flags, the second clears them.
void clearVisualUpdateFlag(IObject* object) {
    if ((object->getFlags() & OFHasVisualUpdate) != 0) object->updateFlags(0, OFHasVisualUpdate);
}

}  // namespace

// ---- The item in hand ---------------------------------------------------------------------------

IObject* QVSoldier::itemInHand() const { return mActiveItem != -1 ? SoldierFace::getItem(mActiveItem) : nullptr; }

FireArms* QVSoldier::fireArmsInHand() const { return FireArms::of(itemInHand()); }

// Null for empty hands as well as for an item without this interface, so one test at the caller
// covers both.
IAnimatedBundle* QVSoldier::animatedItemInHand() const {
    return as<IAnimatedBundle>(itemInHand(), IID_IAnimatedBundle);
}

// ---- States -------------------------------------------------------------------------------------

void QVSoldier::setDefaultAnimationStates() {
    mLowerBody.reset(mSoldierTemplate->getDefaultAnimationState(0));
    mUpperBody.reset(mSoldierTemplate->getDefaultAnimationState(1));
    // A line still being spoken keeps the mouth; the face returns to rest through the lip sync
    // once the queue has run out.
    if (mSpeechQueue.empty()) playFaceAnimation("FaceLook");
}

// Part 0 is the lower body, 1 the upper. Asking for the state already running does nothing unless
// forced, so repeated requests don't restart an animation. An unknown name or part is ignored.
void QVSoldier::setAnimationState(int part, const std::string& stateName, bool force) {
    const anim::AnimationStateMachine* machine = activeMachine();
    if (machine == nullptr) return;
    const int state = machine->findState(stateName, true);
    if (state == -1 || (part != 0 && part != 1)) return;
    anim::AnimationStateMachineInstance& body = part == 0 ? mLowerBody : mUpperBody;
    if (state == body.getCurrentState()) {
        if (!force) return;
        // Forced into the state it is in: it starts over.
        body.restartCurrentState();
    }
    // The overload below makes the change, so its rule for stopping the weapon's animation holds
    // for states set by name too.
    setAnimationState(part, state);
}

void QVSoldier::setAnimationState(int part, int state) {
    const anim::AnimationStateMachine* machine = activeMachine();
    if (machine == nullptr || (part != 0 && part != 1)) return;
    (part == 0 ? mLowerBody : mUpperBody).setCurrentState(state);
    // Read after the change, so this is the weapon state of the new state. Slot 1 holds the
    // weapon's state, slot 0 the face's, as in updateBodyStates.
    if (part != 1 || mUpperBody.getOtherState(1) >= 0) return;
    // A state without a weapon state of its own stops the weapon's.
    if (IAnimatedBundle* item = animatedItemInHand()) {
        // A machine without this state leaves the weapon's animation as it is.
        const int stop = machine->findState("StopDummyState", false);
        if (stop >= 0) item->setAnimationState(stop);
    }
}

void QVSoldier::showAnimationStateInfo() {
    const anim::AnimationStateMachine* machine = activeMachine();
    if (machine == nullptr) return;
    const auto line = [&](const char* label, const anim::AnimationStateMachineInstance& body) {
        // A speed that the call below leaves unset is printed as -1.
        float a = -1.0f, b = -1.0f, c = -1.0f;
        body.getCurrentState(a, b, c);
        const anim::AnimationState* state = machine->getState(body.getCurrentState());
        streamInfo() << label << (state != nullptr ? state->getName() : std::string()) << " speed:" << a << "/" << b
                     << "/" << c << " frame:" << body.getFrame();
    };
    line("Lower State: ", mLowerBody);
    line("Upper State: ", mUpperBody);
}

// ---- Face and hand signs ------------------------------------------------------------------------

IAnimatedBundle* QVSoldier::headPart() const {
    // The first bound part with the animated interface counts as the head, so the order of
    // mBoundParts matters: another animated part bound before it would receive the face
    // animations.
    for (const SoldierBoundPart& bound : mBoundParts)
        if (auto* head = as<IAnimatedBundle>(bound.part, IID_IAnimatedBundle)) return head;
    return nullptr;
}

void QVSoldier::playFaceAnimation(int state) {
    if (IAnimatedBundle* head = headPart()) head->setAnimationState(state);
}

void QVSoldier::playFaceAnimation(const std::string& stateName) {
    if (IAnimatedBundle* head = headPart()) head->setAnimationState(stateName);
}

// Adds to a line in progress: the queue and the timer are kept, whereas speak() drops both and
// starts afresh. A sign outside 0 to 6 leaves the current one running here, whereas speak() clamps
// it, so 7 plays as 6.
void QVSoldier::speakLine(int handSign, const std::string& symbols) {
    const anim::AnimationStateMachine* machine = activeMachine();
    if (machine == nullptr) return;
    if (handSign >= 0 && handSign <= kHandSigns) {
        const int freeze = machine->findState("HandSign_Freeze", false);
        if (freeze < 0) {
            // Returns before the symbols are queued, so a machine without hand signs gets no lip
            // sync from a call that asks for one.
            streamError() << "handsign not found";
            return;
        }
        mHandSignBody.setCurrentState(freeze + handSign);
    }
    // The cast keeps symbols above 127 positive for the lookup by number: where char is signed,
    // the byte 0xE9 would otherwise be queued as -23 instead of 233.
    for (char symbol : symbols) mSpeechQueue.push_back(static_cast<unsigned char>(symbol));
}

void QVSoldier::playVoice(RadioVoice voice) {
    if (mSound == nullptr) return;
    mRadioVoice = voice;
    constexpr int kRadioVoiceChannel = 23;
    if (SoundObject* channel = mSound->getChannel(kRadioVoiceChannel)) {
        // The voice is set before the start, so the channel starts with the right one.
        channel->setParameter(0, static_cast<float>(voice));
        channel->start();
    }
}

void QVSoldier::speak(int handSign, const std::string& symbols, const std::string& /*ignored*/) {
    const anim::AnimationStateMachine* machine = activeMachine();
    if (machine == nullptr) return;
    const int freeze = machine->findState("HandSign_Freeze", false);
    if (freeze < 0) {
        streamError() << "handsign not found";
        return;
    }
    const int state = freeze + std::clamp(handSign, 0, kHandSigns);
    mHandSignBody.setCurrentState(state);
    const anim::AnimationState* sign = machine->getState(state);
    streamInfo() << "speak setHandSign:" << (sign != nullptr ? sign->getName() : std::string());
    mSpeechQueue.clear();
    // With the timer at zero the next frame update plays the first symbol at once, instead of
    // waiting out the rest of the previous line.
    mSpeakTimer = 0.0f;
    for (char symbol : symbols) mSpeechQueue.push_back(static_cast<unsigned char>(symbol));
}

// ---- Frame update -------------------------------------------------------------------------------

int QVSoldier::updateBodyStates(float dt, bool frameUpdate, int& weaponState) {
    // Advances both bodies and returns the face state they ask for, or -1. `weaponState` gets a
    // value just in the call where an upper-body state first brings one, so the weapon's animation
    // isn't restarted each frame.
    const IObject* item = itemInHand();
    const std::string itemName =
        item != nullptr && item->mTemplate != nullptr ? item->mTemplate->getName() : std::string();
    int faceState = -1;
    int newWeaponState = -1;
    // mLastUpperOtherState is the upper state whose weapon state was already reported. With it at
    // -1 and upper state 12 carrying weapon state 40, this call reports 40 and stores 12; the next
    // finds 12 unchanged and reports -1. Once the upper body leaves 12 it falls back to -1, so a
    // later return to 12 reports 40 again.
    const int before = mLastUpperOtherState;
    anim::AnimationStateMachineInstance* const bodies[2] = {&mLowerBody, &mUpperBody};
    for (int part = 0; part < 2; ++part) {
        anim::AnimationStateMachineInstance& body = *bodies[part];
        // The upper body is visited second, so its face state replaces the legs' when both have
        // one. The same holds for the weapon state below.
        if (frameUpdate && body.getOtherState(0) >= 0) faceState = body.getOtherState(0);
        if (mLastUpperOtherState != mUpperBody.getCurrentState()) mLastUpperOtherState = -1;
        if (const int weapon = body.getOtherState(1); weapon >= 0) {
            newWeaponState = weapon;
            mLastUpperOtherState = mUpperBody.getCurrentState();
        }
        // New upper-body animations start in step with the legs.
        if (part == 1 && frameUpdate) mUpperBody.setStartTime(mLowerBody.getFrame());
        // Third person uses group 0 for both bodies. In first person the arms use group 1 and the
        // legs the automatic slot, since updateAnimations doesn't pose the legs then.
        const int group = !mFirstPerson ? 0 : part == 0 ? anim::AnimationStateMachineInstance::kAutomaticSlot : 1;
        body.updateState(dt, group, itemName);
    }
    weaponState = mLastUpperOtherState != before && mLastUpperOtherState != -1 ? newWeaponState : -1;
    return faceState;
}

void QVSoldier::handleFrameUpdate(float dt) {
    static unsigned int timer = Profiler::NoTimer;
    const ScopedProfilerTimer timed(timer, "handleFrameUpdate_soldier");
    updateCameraShake(dt);

    // Animation speed tweaking from the keyboard device (a dedicated server has none).
    if (qv::g_animationTweakingEnabled && io::inputDeviceManager != nullptr)
        if (const io::IInputDevice* keys = io::inputDeviceManager->getInputDevice(io::IDFKeyboard)) {
            float step = 0.0f;
            for (const auto& tweak : kTweakKeys)
                if (keys->isKeyDown(tweak.key)) step = tweak.step;
            if (step != 0.0f) {
                // In third person both bodies change by the first value; in first person the arms
                // alone change, by the second.
                if (!mFirstPerson) {
                    mLowerBody.changeAnimationSpeed(step * dt, 0.0f);
                    mUpperBody.changeAnimationSpeed(step * dt, 0.0f);
                } else {
                    mUpperBody.changeAnimationSpeed(0.0f, step * dt);
                }
            }
        }

    // A disabled soldier still gets its camera shake and speed tweaking, but nothing below. The
    // machine's test also covers the unguarded activeMachine() call in the lip sync.
    if ((mFlags & OFIsDisabled) != 0 || activeMachine() == nullptr) return;

    // Lip sync.
    if (mSpeechQueue.empty()) {
        // The last symbol has been played: the timer now counts down the closing time, and the
        // face returns to rest once, when it crosses zero.
        if (mSpeakTimer > 0.0f) {
            mSpeakTimer -= dt;
            if (mSpeakTimer <= 0.0f) {
                mSpeakTimer = 0.0f;
                playFaceAnimation("FaceLook");
            }
        }
    } else {
        // One symbol at most per update. For "ab", 'a' plays at the first update and sets 0.1 s;
        // when that has passed 'b' plays, and the emptied queue replaces its 0.1 s by 0.5 s before
        // the mouth closes.
        mSpeakTimer -= dt;
        if (mSpeakTimer <= 0.0f) {
            const int symbol = mSpeechQueue.front();
            mSpeechQueue.erase(mSpeechQueue.begin());
            const int state = activeMachine()->getSpeakConnectionState(symbol);
            if (state == -1) {
                // The timer stays at or below zero here, so an unknown symbol takes no time of its
                // own: the next one is tried at the next update.
                streamInfo() << "speak symbol not found:" << static_cast<char>(symbol);
            } else {
                playFaceAnimation(state);
                mSpeakTimer = kSymbolTime;
            }
            if (mSpeechQueue.empty()) mSpeakTimer = kMouthCloseTime;
        }
    }

    // The upper body returns to the pose of the legs.
    const int lowerFlags = mLowerBody.getCurrentStateFlags();
    // Crouching is tested first, so a state carrying both flags gets the crouching pose. A
    // negative index means there is no such state, and the previous fallback stays.
    const int pose = mSoldierTemplate->getState((lowerFlags & kCrouching) != 0 ? QVSoldierTemplate::UbCrouch
                                                : (lowerFlags & kLying) != 0   ? QVSoldierTemplate::UbLie
                                                                               : QVSoldierTemplate::UbStandAim);
    if (pose >= 0) mUpperBody.setFallbackState(pose);

    int faceState = -1;
    // A visible soldier in first person is left out: updateAnimations advances its bodies in the
    // visual update, and doing it here too would advance them twice per frame.
    if (!mFirstPerson || (mFlags & OFIsVisible) == 0) {
        int weaponState = -1;
        faceState = updateBodyStates(dt, true, weaponState);
    }
    // Speech has precedence: a face state brought by a body would overwrite the mouth in the
    // middle of a line.
    if (faceState >= 0 && mSpeechQueue.empty()) playFaceAnimation(faceState);

    updateVisibleSets();

    if (IObject* item = itemInHand()) {
        auto* asItem = as<IItemObject>(item, IID_IItemObject);
        // While the legs' state puts the item away, for instance, the item is disabled and the
        // first-person arms hidden. This is settled anew at each update, so both return as soon as
        // the state ends.
        if ((mLowerBody.getCurrentStateFlags() & LBItemPutAway) != 0) {
            if (asItem != nullptr) asItem->disable();
            if (mFirstPerson) updateFlags(0, OFIsVisible);
        } else {
            if (asItem != nullptr) asItem->enable();
            if (mFirstPerson) {
                updateFlags(OFIsVisible, 0);
                // A scope hides the arms and the weapon; another zooming weapon shows both.
                const FireArms* fireArms = fireArmsInHand();
                const FireArmsTemplate* t = fireArms != nullptr ? fireArms->getFireArmsTemplate() : nullptr;
                if (t != nullptr && fireArms->isZoomed() && t->getUseScope()) {
                    updateFlags(0, OFIsVisible);
                    // The weapon stays hidden until shown again. When the zoom ends, a scoped
                    // weapon with a zoom field of view above zero falls into the branch below,
                    // which brings it back.
                    item->updateFlags(0, OFIsVisible);
                } else if (t != nullptr && t->getZoomFov() > 0.0f) {
                    updateFlags(OFIsVisible, 0);
                    item->updateFlags(OFIsVisible, 0);
                }
            }
        }
    }

    if (getParent() == nullptr && mSkeleton != nullptr) mSkeleton->resetDisableBoneTree();
}

// ---- Visual update ------------------------------------------------------------------------------

void QVSoldier::handleVisualUpdate(float dt, float /*distance*/) {
    static unsigned int timer = Profiler::NoTimer;
    const ScopedProfilerTimer timed(timer, "handleVisualUpdate_soldier");
    if (mFirstPerson) {
        Vec3& eye = mCurrentFovPosition;
        const Vec3& target = mFovPositionModifier;
        if (eye.x != target.x || eye.y != target.y || eye.z != target.z) {
            // A quarter of the remaining way per call, whatever dt is: from 0 toward 1 the eye
            // goes to 0.25, then 0.4375.
            eye.x += (target.x - eye.x) * 0.25f;
            eye.y += (target.y - eye.y) * 0.25f;
            eye.z += (target.z - eye.z) * 0.25f;
        }
        if (mCurrentFovModifier != mFovModifier) {
            // Blends 30% of the target with 70% of the current value: from 1.0 toward 0.5 it gives
            // 0.85, then 0.745. Within 0.001 it takes the target exactly, which makes the two
            // equal and ends the calls to applyFovModifier.
            mCurrentFovModifier = std::fabs(mFovModifier - mCurrentFovModifier) <= 0.001f
                                      ? mFovModifier
                                      : mFovModifier * 0.3f + mCurrentFovModifier * 0.7f;
            applyFovModifier(mCurrentFovModifier);
        }
    }
    // Comes after the eye has moved, because the first-person hands are placed with
    // mCurrentFovPosition.
    updateAnimations(dt);
}

// Row 3 is the translation, so this lifts the skeleton's root by the character's height along y.
Mat4 QVSoldier::heightRoot() const {
    Mat4 root = rootRotation();
    root(3, 1) = mSoldierTemplate->getCharacterHeight();
    return root;
}

// The order matters: the bodies' states pose the bones, the spine's bends are set on top,
// transform() computes the absolute matrices, and the weapon and the bound parts read those last.
void QVSoldier::updateAnimations(float dt) {
    if (mSkeleton == nullptr) return;
    anim::Skeleton& skeleton = *mSkeleton;
    // Guards each bone index taken from the template, including the spine's followers, which may
    // lie past the skeleton's end.
    const auto boneExists = [&](int bone) { return bone >= 0 && bone < skeleton.getBoneCount(); };

    float pitch = -mPointUpDownAngle;
    float turn = -mTurnLeftRightAngle;
    if (!mFirstPerson && (mLowerBody.getCurrentStateFlags() & kNoTurnWhileSeated) != 0) pitch = turn = 0.0f;
    // A first-person soldier with a parent is posed as in third person, in group 0. The far level
    // of detail is likewise limited to group 0.
    const int group = mFirstPerson && getParent() == nullptr ? 1 : 0;
    const int lod = group == 0 && mCameraDistance > kFarDistance ? kFarLod : -1;

    if (mFirstPerson) {
        // In first person the bodies' states follow here, and the weapon plays the arms' state.
        int weaponState = -1;
        // Without the frame update flag no face state is gathered and the upper body's start time
        // isn't tied to the legs.
        updateBodyStates(dt, false, weaponState);
        if (weaponState >= 0)
            if (IAnimatedBundle* item = animatedItemInHand()) item->setAnimationState(weaponState);
    }

    {
        static unsigned int timer = Profiler::NoTimer;
        const ScopedProfilerTimer timed(timer, "updateAnimations");
        if (!mFirstPerson) mLowerBody.updateAnimations(skeleton, group, lod);
        mUpperBody.updateAnimations(skeleton, group, lod);
        // State 0 means no sign. When the update brings the sign back to 0, it is no longer posed
        // and the upper body's blend is set to zero in the same frame.
        if (mHandSignBody.getCurrentState() != 0) {
            mHandSignBody.updateState(dt, 0, "");
            if (mHandSignBody.getCurrentState() == 0)
                mUpperBody.setBlend(0.0f);
            else
                mHandSignBody.updateAnimations(skeleton, group, -1);
        }
    }

    if (lod == -1) {
        // The bits are 1 forward, 2 backward, 4 left and 8 right. Right wins over left and
        // backward over forward: right alone gives 0.8, forward with right 0.5, backward with
        // right -0.5, backward with left 0.4. At 3 per second, 0 to 0.8 takes about 0.27 s.
        const bool left = (mStateBits & 0x4) != 0, right = (mStateBits & 0x8) != 0;
        const bool forward = (mStateBits & 0x1) != 0, backward = (mStateBits & 0x2) != 0;
        if (!left && !right)
            mStrafeTwistTarget = 0.0f;
        else if (!forward && !backward)
            mStrafeTwistTarget = right ? 0.8f : -0.8f;
        else
            mStrafeTwistTarget = (right ? 0.5f : -0.4f) * (backward ? -1.0f : 1.0f);
        mStrafeTwist = approach(mStrafeTwist, mStrafeTwistTarget, kStrafeTwistSpeed * dt);
    }

    Mat4 root = heightRoot();
    bool transform = true;
    if (group == 0 && lod == -1) {
        if ((mLowerBody.getCurrentStateFlags() & kLying) != 0) {
            float up = 0.0f, down = 0.0f;
            mSoldierTemplate->getLiePointUpDownAngle(&up, &down);
            // Lying limits the pitch to the template's range: with up 20 and down -10, 35 becomes
            // 20 and -30 becomes -10.
            pitch = std::max(std::min(pitch, up), down);
        }
        // While twisted, this replaces the aim's turn. It undoes the hips' turn: at 0.8 the root
        // turns by 72 degrees and three spine bones get -24 each, -72 in sum.
        const float yaw = mStrafeTwist == 0.0f ? turn : mStrafeTwist * -30.0f;
        const int spine = mSoldierTemplate->getBone(QVSoldierTemplate::SpineBone);
        if (boneExists(spine)) {
            // The pitch is shared out over the spine: 20 degrees gives 20 on the first two bones
            // and 10 on the third.
            const Mat4 bend = product(turnAboutX(pitch), turnAboutY(yaw));
            skeleton.setPostAbsoluteBoneTransform(spine, bend);
            if (boneExists(spine + 1)) skeleton.setPostAbsoluteBoneTransform(spine + 1, bend);
            if (boneExists(spine + 2))
                skeleton.setPostAbsoluteBoneTransform(spine + 2, product(turnAboutX(pitch * 0.5f), turnAboutY(yaw)));
            if (boneExists(spine + 5))
                skeleton.setPostAbsoluteBoneTransform(spine + 5,
                                                      product(turnAboutX(-mPitchSway), turnAboutY(-2.0f * mTurnSway)));
        }
        if (mStrafeTwist != 0.0f) {
            // Built from the bare rotation, so the height has to be written into row 3 again.
            root = product(rootRotation(), turnAboutY(mStrafeTwist * 90.0f));
            root(3, 1) = mSoldierTemplate->getCharacterHeight();
        }
    } else if (group == 1) {
        // The arms stay in front of the camera: R3, the hands' place, the shake, the camera.
        const IObject* camera = mCameras.empty() ? nullptr : as<IObject>(mCameras.front(), IID_IObject);
        if (camera == nullptr) {
            // Without a camera there is no place for the arms: the bones keep their last matrices,
            // and the weapon and the parts below follow those.
            transform = false;
        } else {
            Mat4 hands = Mat4::getIdentity();
            const Vec3& centre = mSoldierTemplate->getCenter1pHands();
            hands(3, 0) = centre.x + mCurrentFovPosition.x;
            hands(3, 1) = centre.y + mCurrentFovPosition.y;
            hands(3, 2) = centre.z + mCurrentFovPosition.z;
            root = product(product(product(rootRotation(), hands), mCurrentCameraShake),
                           camera->getRelativeTransformation());
        }
    }
    // Has to come before the weapon and the bound parts are placed: they read absolute matrices,
    // which would otherwise be those of the previous pose.
    if (transform) skeleton.transform(&root, lod);

    if (IAnimatedBundle* item = animatedItemInHand()) {
        const int hand = mSoldierTemplate->getBone(QVSoldierTemplate::RightHandBone);
        // The item's bone 0 takes the right hand's matrix, so the rest of the weapon hangs from
        // the hand.
        if (boneExists(hand)) item->setRelativeBoneTransform(0, skeleton.getBone(hand).absoluteMatrix);
        if (IObject* object = itemInHand()) {
            clearVisualUpdateFlag(object);
            object->handleVisualUpdate(dt, 0.0f);
        }
    }
    poseBoundParts(dt);
}

// Needs a skeleton that is already transformed; updateAnimations returns early without one and
// calls this last.
void QVSoldier::poseBoundParts(float dt) {
    anim::Skeleton& skeleton = *mSkeleton;
    for (const SoldierBoundPart& bound : mBoundParts) {
        IObject* part = bound.part;
        if (part == nullptr || (part->getFlags() & OFIsVisible) == 0 || (part->getFlags() & OFIsDisabled) != 0 ||
            bound.boneIndex < 0 || bound.boneIndex >= skeleton.getBoneCount())
            continue;
        clearVisualUpdateFlag(part);
        const anim::Skeleton::Bone& bone = skeleton.getBone(bound.boneIndex);
        // A part with a bone count mirrors a run of the soldier's bones: index 10 with count 3
        // feeds bones 10, 11 and 12 to its bones 0, 1 and 2. The first gets the absolute matrix,
        // the others their local ones, relative to their parents. The loop also stops at the
        // skeleton's end.
        if (bound.boneCount > 0) {
            auto* bundle = as<IAnimatedBundle>(part, IID_IAnimatedBundle);
            if (bundle == nullptr) continue;
            bundle->setRelativeBoneTransform(0, bone.absoluteMatrix);
            for (int i = 1; i < bound.boneCount && bound.boneIndex + i < skeleton.getBoneCount(); ++i) {
                const anim::Skeleton::Bone& follower = skeleton.getBone(bound.boneIndex + i);
                bundle->setRelativeBoneTransform(i, follower.localMatrix);
                if (follower.postAbsoluteMatrix != nullptr)
                    bundle->setPostAbsoluteBoneTransform(i, *follower.postAbsoluteMatrix);
            }
            part->handleVisualUpdate(dt, 0.0f);
        } else {
            // A rigid part hangs from a single bone. Its components are updated last, when its new
            // transformation is set.
            part->setRelativeTransformation(product(AnimatedBundle::boneToPart(), bone.absoluteMatrix));
            part->handleVisualUpdate(dt, 0.0f);
            part->updateComponents();
        }
    }
}

}  // namespace vosk::zarn::world
