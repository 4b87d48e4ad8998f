/*
 * Implements a rotating bundle that a player looks through, and its template, which says which
 * view modes are allowed. A mode change goes through setViewMode, which asks the template, sets
 * the interior's level of detail, prepares the trace point for modes 16 and 17 and tells the
 * soldiers about first person. The control object found from the camera supplies the occupant that
 * these steps depend on. Entering and leaving messages start and reset the view, while player
 * input either turns the camera or swings it back to straight ahead.
 */
#include "Engine/WorldObjTemplBase/Camera.h"

#include <string>

#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/VectorComponents.h"
#include "Engine/WorldObjTemplBase/CameraMath.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/Object.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/WorldObject/TemplateMessages.h"
#include "engine/console/ConsoleMathTypes.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

static const WorldObjectBlockReservation sCameraBlock(sizeof(Camera));

namespace {

// How far the view swings back toward straight ahead at each input without mouse look.
constexpr float kMouseLookDecay = 0.75f;

}  // namespace

// The template's class id decides whether the object is a soldier, and getSoldierFace is asked
// only after that. A null object or one without a template gives null.
SoldierFace* soldierOf(IObject* object) {
    const bool soldier =
        object != nullptr && object->mTemplate != nullptr && object->mTemplate->getClassID() == CID_QVSoldierTemplate;
    return soldier ? object->getSoldierFace() : nullptr;
}

// ---- Template ---------------------------------------------------------------------------------

IBase* CameraTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<CameraTemplate>(iid, outer); }

void* CameraTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_CameraTemplate ? this : RotationalBundleTemplate::queryImplementation(classId);
}

IObject* CameraTemplate::createObject() const { return new Camera(this); }

// Modes 0 and 3 share one switch, as setViewMode treats 0 as 3. A mode without a case, such as 1,
// is refused.
bool CameraTemplate::allowsViewMode(CameraViewMode mode) const {
    switch (mode) {
        case 0:
        case 3: return mCVMInside;
        case 12: return mCVMChase;
        case 13: return mCVMFrontChase;
        case 14: return mCVMFlyBy;
        case 16: return mCVMTrace;
        case 17: return mCVMExternTrace;
        default: return false;
    }
}

bool CameraTemplate::makeScript(io::IStream* stream) {
    if (!RotationalBundleTemplate::makeScript(stream)) return false;
    std::string text;
    // Inside, chase, front chase and fly-by get a line when they are off, the two trace modes when
    // they are on. The text can stay empty.
    if (mHasTarget) text += "ObjectTemplate.setHasTarget 1\n";
    if (mToggleMouseLook) text += "ObjectTemplate.toggleMouseLook 1\n";
    if (mCameraId != 0) text += "ObjectTemplate.CameraId " + std::to_string(mCameraId) + "\n";
    if (!mCVMInside) text += "ObjectTemplate.CVMInside 0\n";
    if (!mCVMChase) text += "ObjectTemplate.CVMChase 0\n";
    if (!mCVMFrontChase) text += "ObjectTemplate.CVMFrontChase 0\n";
    if (!mCVMFlyBy) text += "ObjectTemplate.CVMFlyBy 0\n";
    if (mCVMTrace) text += "ObjectTemplate.CVMTrace 1\n";
    if (mCVMExternTrace) text += "ObjectTemplate.CVMExternTrace 1\n";
    if (anyComponentBeyond(mOutsideHudOffset, kScriptTolerance))
        text += "ObjectTemplate.OutsideHudOffset " + ConsoleType<Vec3>::format(mOutsideHudOffset) + "\n";
    return writeScriptText(stream, text);
}

// ---- Camera -----------------------------------------------------------------------------------

Camera::Camera(const CameraTemplate* t) : RotationalBundle(t) {
    // These are the same sixteen values that resetCameraView restores, so the two must change
    // together.
    for (float& element : mRelativeTransformation.m) element = 0.0f;
    mRelativeTransformation.m[0] = mRelativeTransformation.m[5] = mRelativeTransformation.m[10] = 1.0f;
    if (t != nullptr) mPcoId = t->getPcoId();
}

IBase* Camera::queryInterface(uint32_t iid) const {
    if (iid == IID_ICameraObject) return static_cast<ICameraObject*>(const_cast<Camera*>(this));
    return RotationalBundle::queryInterface(iid);
}

const CameraTemplate* Camera::getCameraTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const CameraTemplate*>(t->queryImplementation(CID_CameraTemplate)) : nullptr;
}

int Camera::getCameraId() {
    const CameraTemplate* t = getCameraTemplate();
    return t != nullptr ? t->getCameraId() : 0;
}

bool Camera::getToggleMouseLook() {
    const CameraTemplate* t = getCameraTemplate();
    return t != nullptr && t->getToggleMouseLook();
}

IPlayerControlObject* Camera::playerControlObject() const { return findPlayerControlObject(const_cast<Camera*>(this)); }

int Camera::getPcoId() {
    // -1 means that the id is not known yet. The first answer is kept, including the 0 for a
    // camera without a control object, and no later call searches again.
    if (mPcoId != -1) return mPcoId;
    IPlayerControlObject* pco = playerControlObject();
    mPcoId = pco != nullptr ? pco->getPcoId() : 0;
    return mPcoId;
}

bool Camera::hasLocalHumanOccupant() const {
    IPlayerControlObject* pco = playerControlObject();
    if (pco == nullptr) return false;
    IPlayer* player = pco->getOccupingPlayer();
    // An empty seat counts as local; a remote or AI player does not.
    return player == nullptr || (!player->getIsRemote() && !player->getIsAIPlayer());
}

void Camera::setInteriorLod(float value) {
    if (!hasLocalHumanOccupant()) return;
    IObject* start = asObject(playerControlObject());
    // Walks down through nested level-of-detail objects until one has a distance-compare selector,
    // sets the value there and stops. An object with another selector, or none, becomes the start
    // of the next search.
    while (start != nullptr) {
        IObject* child = start->getChild();
        if (child == nullptr) return;
        IObject* found = internalFindFirstChildOfCID(child, CID_LodObjectTemplate, CID_PlayerControlObjectTemplate);
        if (found == nullptr) return;
        auto* lod = static_cast<ILodObject*>(found->queryInterface(IID_ILodObject));
        if (lod == nullptr) return;
        IPersist* selector = lod->getLodSelector();
        if (selector != nullptr && selector->getClassID() == CID_DistCompareLodSelector) {
            if (auto* compare = dynamic_cast<ILodSelector*>(selector)) compare->setLodSelectorCompareValue(value);
            return;
        }
        start = found;
    }
}

void Camera::setSoldiersFirstPerson(bool on) {
    // Two soldiers may be concerned: the occupant of the control object and the camera's own
    // parent. Either can be missing without affecting the other.
    if (IPlayerControlObject* pco = playerControlObject())
        if (SoldierFace* occupant = soldierOf(pco->getOccupingObject())) occupant->setFirstPerson(on);
    if (SoldierFace* parent = soldierOf(getParent())) parent->setFirstPerson(on);
}

bool Camera::setViewMode(CameraViewMode mode, IObject*, bool useOutsideHudOffset) {
    if (mode >= 18) return false;
    // Replaced before the template is asked and before the mode is stored, so mViewMode never
    // receives 0 from here.
    if (mode == 0) mode = 3;
    const CameraTemplate* t = getCameraTemplate();
    if (t == nullptr || !t->allowsViewMode(mode)) return false;
    setInteriorLod(mode == 3 ? 1.0f : 0.0f);
    const Vec3 position(getAbsolutePosition());
    if (mode == 3) {
        mUseOutsideHudOffset = useOutsideHudOffset;
    } else if (mode == 16) {
        // A camera without a parent looks along its own forward row.
        const IObject* parent = getParent();
        const Mat4& frame = parent != nullptr ? parent->getAbsoluteTransformation() : getAbsoluteTransformation();
        // The trace point lies 20 units ahead: from (0, 5, 0) with the forward row (0, 0, 1) it is
        // (0, 5, 20).
        mTracePoint = position + scaled(rowOf(frame, 2), 20.0f);
        mPreviousEyePosition = position;
    } else if (mode == 17) {
        const Vec3 translation = rowOf(mExternCameraTrans, 3);
        // A translation of exactly zero stands for an external camera that has not been placed,
        // and the mode is refused.
        if (translation.x == 0.0f && translation.y == 0.0f && translation.z == 0.0f) return false;
        mTracePoint = translation + scaled(rowOf(mExternCameraTrans, 2), 20.0f);
    }
    const CameraViewMode old = mViewMode;
    // Only an accepted change gets this far. After going from 3 to 12, prevViewMode returns to 3
    // and leaves 12 as the previous mode, so repeated calls alternate.
    mPreviousViewMode = old;
    mViewMode = mode;
    if (mode != old) setSoldiersFirstPerson(mode == 3);
    return true;
}

// The false argument means that a return to mode 3 switches the outside HUD offset off.
void Camera::prevViewMode() { static_cast<ICameraObject*>(this)->setViewMode(mPreviousViewMode, nullptr, false); }

void Camera::resetCameraView() {
    mTraceFrames.clear();
    // Set directly so that mode 3 holds even if the template refuses it. The call below then sees
    // no change of mode and leaves the soldiers' first-person state alone.
    mViewMode = 3;
    static_cast<ICameraObject*>(this)->setViewMode(3, nullptr, false);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            mRelativeTransformation.m[4 * row + column] = row == column && row < 3 ? 1.0f : 0.0f;
    mPreviousViewMode = 3;
    // The identity has no translation, so mode 17 is refused until a new external transformation
    // is set.
    mExternCameraTrans = Mat4::getIdentity();
    // Must follow the setViewMode call, which sets the value to 1 when it accepts mode 3.
    setInteriorLod(0.0f);
}

void Camera::setTraceValid(bool valid) {
    mTraceValid = valid;
    // Old frames are dropped when tracing starts. Turning it off keeps them, and on leaving
    // resetCameraView clears them.
    if (valid) mTraceFrames.clear();
}

void Camera::handleUpdate(float dt, unsigned int updateMask) {
    if ((updateMask & kRepeatedUpdate) != 0) return;
    RotationalBundle::handleUpdate(dt, updateMask);
}

void Camera::handleMessage(TemplateMessage message, IPlayer* player) {
    if (message == MessageEntered) {
        // Tracing starts only for a local human, whereas the reset on leaving happens for
        // whichever player left.
        if (player != nullptr && !player->getIsRemote() && !player->getIsAIPlayer()) setTraceValid(true);
    } else if (message == MessageLeft) {
        setTraceValid(false);
        resetCameraView();
    }
    // Called last, so the children get the message after the camera has updated its own view
    // state.
    Bundle::handleMessage(message, player);
}

void Camera::handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float dt) {
    const CameraTemplate* t = getCameraTemplate();
    if (t == nullptr || !t->getToggleMouseLook() || input.isPressed(io::PIMouseLook)) {
        RotationalBundle::handlePlayerInput(player, input, dt);
        return;
    }
    const Vec3 zero(0.0f, 0.0f, 0.0f);
    // Speed and input are cleared first, so that what earlier input left behind doesn't work
    // against the swing back.
    setRotationSpeed(zero);
    setInput(zero);
    const Vec3 before = getCurrentRotation();
    // Each call keeps three quarters of the rotation, whatever dt is: 40 degrees becomes 30, then
    // 22.5.
    setCurrentRotation(scaled(before, kMouseLookDecay));
    // A camera already at zero stays equal to its old rotation, so setState is not called for it
    // on every input.
    if (!(getCurrentRotation() == before)) setState();
}

}  // namespace vosk::zarn::world
