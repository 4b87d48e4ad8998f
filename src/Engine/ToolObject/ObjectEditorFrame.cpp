// The object editor's frame step for an interactive host: the camera flight and the motions of
// what is marked under a held mouse button, the ground, the focus under the view, the click that
// marks it, the keys of the console key queue, the status texts and the markers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Engine/Geom/IGeometry.h"
#include "Engine/Io/InputDevice.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/ToolObject/ObjectEditor.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPhysics.h"

namespace vosk::zarn::tool {

using world::IObject;
using world::IPlayerObject;
using world::objectManager;

namespace {

// Pi / 180 and 180 / pi in single precision; every angle in this step is kept in degrees and
// converted only around the cmath calls.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;
// The first mouse button, asked for by its bit.
constexpr auto kMouseButton1 = static_cast<io::InputDeviceButtons>(1);

// The scale of the object's scaleable geometry, (1, 1, 1) without one.
Vec3 frameScaleOf(IObject* object) {
    geom::IScaleable* scaleable = scaleableOf(object);
    return scaleable != nullptr ? scaleable->getScale() : Vec3(1, 1, 1);
}

// Rows 0, 1 and 2 hold right, up and forward, and row 3 holds the position, so row 3 writes
// elements 12, 13 and 14. The fourth element of the row is left alone.
void frameSetRow(Mat4& m, int row, const Vec3& v) {
    m[4 * row] = v.x;
    m[4 * row + 1] = v.y;
    m[4 * row + 2] = v.z;
}

Vec3 times(Vec3 v, float s) {
    v *= s;
    return v;
}

Vec3 framePosition(const Mat4& m) { return Vec3(m[12], m[13], m[14]); }

// The three direction rows turned about the matrix's own row (normalised) by the angle, by the
// right-hand rule: v cos a + (k x v) sin a + k (k . v)(1 - cos a). The position row stays.
void rotateAboutOwnRow(Mat4& m, int row, float degrees) {
    // The axis is copied out before the loop because the loop rewrites that row too. The axis row
    // comes out unchanged apart from rounding, since its cross product with k is zero. From the
    // identity, 90 degrees about row 1 takes right (1, 0, 0) to (0, 0, -1) and forward (0, 0, 1)
    // to (1, 0, 0).
    const Vec3 k = normalisedByEngineRule(rigidAxis(m, row));
    const float angle = degrees * kDegreesToRadians;
    const float c = std::cos(angle), s = std::sin(angle);
    for (int r = 0; r < 3; ++r) {
        const Vec3 v = rigidAxis(m, r);
        const Vec3 kv = crossProduct(k, v);
        const float along = k.dot(v) * (1.0f - c);
        frameSetRow(
            m, r,
            Vec3(v.x * c + kv.x * s + k.x * along, v.y * c + kv.y * s + k.y * along, v.z * c + kv.z * s + k.z * along));
    }
}

Vec3 flattened(Vec3 v) {
    // Only the heading is left. A vertical vector has no horizontal part, so its result is
    // whatever normalisedByEngineRule gives for zero.
    v.y = 0.0f;
    return normalisedByEngineRule(v);
}

float clampedDegrees(float (*f)(float), float argument) {
    // Rounding can push a dot product of unit vectors just past 1, where acos and asin return NaN,
    // so the argument is clamped first.
    return f(std::clamp(argument, -1.0f, 1.0f)) * kRadiansToDegrees;
}

// Yaw, pitch and roll in degrees of a matrix's right, up and forward rows.
void statusAngles(const Mat4& m, float& yaw, float& pitch, float& roll) {
    const Vec3 right = rigidAxis(m, 0), up = rigidAxis(m, 1), forward = rigidAxis(m, 2);
    // The level direction opposite to right. For the identity it is (-1, 0, 0), the dot product
    // with right is -1, acos gives 180 and the roll becomes 0.
    const Vec3 side = normalisedByEngineRule(Vec3(-forward.z, 0.0f, forward.x));
    roll = 180.0f - clampedDegrees(std::acos, right.dot(side));
    // acos gives no sign, so the tilt of the right row supplies it: a right side pointing below
    // the horizon makes the roll negative.
    if (right.y < 0.0f) roll = -roll;
    // Written as a difference so that a level matrix shows 0 rather than -0.
    pitch = 0.0f - clampedDegrees(std::asin, forward.y);
    Vec3 h;
    // Beyond about 72 degrees of pitch the horizontal part of forward is too short for a steady
    // heading, so the up row is used. Looking down, up leans along the heading. Looking up, where
    // the pitch is negative, it leans backwards, hence the extra 180 degrees.
    if (std::fabs(forward.y) < 0.95f) {
        h = normalisedByEngineRule(Vec3(forward.x, 0.0f, forward.z));
        yaw = clampedDegrees(std::acos, h.z);
    } else {
        h = normalisedByEngineRule(Vec3(up.x, 0.0f, up.z));
        yaw = clampedDegrees(std::acos, h.z);
        if (pitch < 0.0f) yaw += 180.0f;
    }
    // acos covers only 0 to 180, so headings on the negative x side are mirrored and then brought
    // back to the range around 0. A level forward of (-1, 0, 0) gives 90, then 270, then -90.
    if (h.x < 0.0f) yaw = 360.0f - yaw;
    if (yaw > 180.0f) yaw -= 360.0f;
    if (yaw < -180.0f) yaw += 360.0f;
}

// "L:v" with the letter upper case when the switch is on and the value with 3 decimals.
std::string statusValue(char letter, bool on, float value) {
    // Large enough for any finite float: the widest takes 44 characters with sign and decimals,
    // plus two for the label and one for the terminator. The letter must be an upper case one, as
    // the lower case form is computed from it.
    char text[64];
    std::snprintf(text, sizeof text, "%c:%.3f", on ? letter : static_cast<char>(letter - 'A' + 'a'),
                  static_cast<double>(value));
    return text;
}

char switchLetter(char lower, bool on) { return on ? static_cast<char>(lower - 'a' + 'A') : lower; }

}  // namespace

// ---- The four motions ---------------------------------------------------------------------------

void ObjectEditor::moveCamera() {
    const io::PlayerInput& in = mFrame.playerInput;
    const float dt = mFrame.frameTime;
    const float yaw = in.value(io::PIYaw), pitch = in.value(io::PIPitch), roll = in.value(io::PIRoll),
                throttle = in.value(io::PIThrottle);
    Mat4& m = mCameraMatrix;
    // The yaw input banks the camera about its forward row, and the roll input turns it about its
    // up row. While strafing, yaw does not turn at all but slides the camera further down.
    if (yaw != 0.0f && !mStrafing) rotateAboutOwnRow(m, 2, -yaw * dt * mFrame.rotateSpeed);
    if (roll != 0.0f) rotateAboutOwnRow(m, 1, roll * dt * mFrame.cameraTurnSpeed);
    if (pitch != 0.0f) rotateAboutOwnRow(m, 0, pitch * dt * mFrame.cameraTurnSpeed);
    // Moved after the turns, so the flight follows the new forward row. Full throttle at speed 20
    // for 0.05 s covers 1 unit along a unit row.
    if (throttle != 0.0f) {
        const Vec3 p = framePosition(m) + times(rigidAxis(m, 2), throttle * mFrame.moveSpeed * dt);
        frameSetRow(m, 3, p);
    }
    if (!mStrafing) return;
    // Here rotateSpeed serves as a distance per second, so the Shift and Ctrl factors apply to
    // sliding as well.
    if (yaw != 0.0f) frameSetRow(m, 3, framePosition(m) + times(rigidAxis(m, 0), yaw * dt * mFrame.rotateSpeed));
    // Level: the right row flat, then up and forward rebuilt square to it.
    const Vec3 right = flattened(rigidAxis(m, 0));
    // The operand order sets the sign: forward x right is up, and right x up is forward. Swapping
    // either pair would flip a row. The result has no bank but keeps the pitch, and the rows stay
    // square to each other however many small turns have been added up.
    const Vec3 up = normalisedByEngineRule(crossProduct(rigidAxis(m, 2), right));
    const Vec3 forward = normalisedByEngineRule(crossProduct(right, up));
    frameSetRow(m, 0, right);
    frameSetRow(m, 1, up);
    frameSetRow(m, 2, forward);
}

void ObjectEditor::moveObject() {
    const io::PlayerInput& in = mFrame.playerInput;
    // A distance in world units although it uses rotateSpeed: 10 per second, so a 0.02 s step at
    // full input moves 0.2. Only the edit matrix changes here; placeMarkers passes it on to the
    // object.
    const float step = mFrame.rotateSpeed * mFrame.frameTime;
    // Forward is away from the camera only while the mouse says so for button 1.
    Vec3 forward = rigidAxis(mCameraMatrix, 2);
    if (mFrame.mouse == nullptr || !mFrame.mouse->isButtonPressed(kMouseButton1)) forward *= -1.0f;
    forward = flattened(forward);
    const Vec3 right = flattened(rigidAxis(mCameraMatrix, 0));
    // The height of the camera's up row. With the camera upside down the vertical motion is
    // reversed, and at exactly 0 there is none.
    const float upHeight = mCameraMatrix[5];
    const Vec3 up(0.0f, upHeight > 0.0f ? 1.0f : upHeight < 0.0f ? -1.0f : 0.0f, 0.0f);
    Vec3 p = framePosition(mFrame.editMatrix);
    const float pitch = in.value(io::PIPitch), roll = in.value(io::PIRoll), throttle = in.value(io::PIThrottle);
    // The directions are horizontal and taken from the camera, not from the object, so the object
    // moves as seen on screen whatever its own rotation.
    if (pitch != 0.0f && mPositionD) p += times(forward, pitch * step);
    if (roll != 0.0f && mPositionR) p += times(right, roll * step);
    if (throttle != 0.0f && mPositionU) p += times(up, throttle * step);
    frameSetRow(mFrame.editMatrix, 3, p);
}

void ObjectEditor::rotateObject() {
    const io::PlayerInput& in = mFrame.playerInput;
    const float step = mFrame.frameTime * mFrame.rotateSpeed;
    // The roll input gives yaw and the yaw input gives roll, the same exchange as in the camera
    // flight. The values are degrees, 10 per second at full input without modifier keys.
    const float yaw = in.value(io::PIRoll) * step, pitch = in.value(io::PIPitch) * step,
                roll = in.value(io::PIYaw) * step;
    // Each turn uses the rows left by the one before, so changing the order of yaw, pitch and roll
    // changes the result.
    if (mRotateYaw && yaw != 0.0f) rotateAboutOwnRow(mFrame.editMatrix, 1, yaw);
    if (mRotatePitch && pitch != 0.0f) rotateAboutOwnRow(mFrame.editMatrix, 0, pitch);
    if (mRotateRoll && roll != 0.0f) rotateAboutOwnRow(mFrame.editMatrix, 2, roll);
}

void ObjectEditor::scaleObject() {
    // Unlike moving and rotating, scaling goes straight to the geometry of the active object and
    // does not pass through the edit matrix.
    geom::IScaleable* scaleable = scaleableOf(getActiveObject());
    if (scaleable == nullptr) return;
    Vec3 scale = scaleable->getScale();
    const float step = mFrame.frameTime * mFrame.rotateSpeed;
    const float across = mFrame.playerInput.value(io::PIRoll) * step;
    if (mFrame.uniformScale) {
        // The same amount is added on each axis and the axis switches are ignored. The proportions
        // therefore change: (1, 2, 1) plus 0.5 becomes (1.5, 2.5, 1.5).
        scale += Vec3(across, across, across);
    } else {
        if (mScaleR) scale.x += across;
        if (mScaleD) scale.z += across;
        if (mScaleU) scale.y += mFrame.playerInput.value(io::PIPitch) * step;
    }
    // Keeps every axis positive, so a long drag can neither flatten nor mirror the object: 0.05
    // with a change of -0.2 ends at 0.01.
    for (int i = 0; i < 3; ++i) scale[i] = std::max(scale[i], 0.01f);
    scaleable->setScale(scale);
}

// ---- The step -----------------------------------------------------------------------------------

void ObjectEditor::loadEditMatrix() {
    // Without a direction marker the edit matrix follows the object being edited, so that placing
    // it at the end of the step keeps it where it is.
    if (mParentObject != nullptr)
        mFrame.editMatrix = mParentObject->getAbsoluteTransformation();
    else if (mCurrentEditObject != nullptr)
        mFrame.editMatrix = mCurrentEditObject->getAbsoluteTransformation();
}

// The order of the parts matters. Motion and ground change the matrices, the focus is then
// searched with the moved camera, a click or key may replace the edit matrix, and placeMarkers
// writes the final matrix to the object last.
void ObjectEditor::update(const io::PlayerInput& playerInput, const io::GameInput& gameInput, float dt) {
    if (!mEnabled) return;
    if (!mFrame.cameraMatrixSet) {
        mCameraMatrix = Mat4::getIdentity();
        mFrame.cameraMatrixSet = true;
    }
    // Input and speeds.
    mFrame.mouse = io::inputDeviceManager != nullptr ? io::inputDeviceManager->getInputDevice(io::IDFMouse) : nullptr;
    mFrame.playerInput = playerInput;
    mFrame.gameInput = gameInput;
    mFrame.frameTime = dt;
    const auto held = [&gameInput](int action) {
        // An action counts only when its bit is set in the mapped set and its value is above one
        // half; the value of an unmapped action is ignored.
        return (gameInput.mMappedSet >> action & 1u) != 0 && gameInput.mValues[action] > 0.5f;
    };
    // Read afresh in each step, so a value given through setMultiSelect lasts only until the next
    // enabled step.
    mMultiSelect = held(io::GILeftAlt);
    mFrame.moveSpeed = 20.0f;
    mFrame.rotateSpeed = 10.0f;
    // Shift gives speeds of 2 and 1, Ctrl 200 and 100, and both together cancel out. The camera's
    // turn speed is not affected.
    if (held(io::GILeftShift)) {
        mFrame.moveSpeed *= 0.1f;
        mFrame.rotateSpeed *= 0.1f;
    }
    if (held(io::GILeftCtrl)) {
        mFrame.moveSpeed *= 10.0f;
        mFrame.rotateSpeed *= 10.0f;
    }
    // Editing starts with nothing active.
    if (mJustEnabled) {
        // Done before the active object is read below, so that this step already works with the
        // cleared selection.
        if (objectManager != nullptr) objectManager->setActiveObject(nullptr);
        if (world::objectTemplateManager != nullptr) world::objectTemplateManager->setActiveObjectTemplate(nullptr);
    }
    // The active object stands still and is the one marked.
    IPlayerObject* active = getActiveObject();
    if (active != nullptr) {
        // Repeated in each step, so that speed gained since the last one does not carry the object
        // away while it is edited.
        if (world::IPhysicsNode* node = active->getPhysicsNode()) {
            node->setRotationalSpeed(Vec3(0, 0, 0));
            node->setPositionalSpeed(Vec3(0, 0, 0));
        }
        // Catches a change of the active object made between steps. The marks are cleared first
        // because activateObject toggles: an object that was already marked would otherwise be
        // unmarked. A click does not trigger this in the next step, since previousActive is taken
        // after the click.
        if (!mJustEnabled && active != mFrame.previousActive) {
            deactivateAllObjects();
            activateObject(active);
            // With random offsets off this copies the stored height, so switching them on later
            // starts from the same height. With them on, the value is assigned to itself.
            mCurrentRandOffset = getFixToGroundHeight();
        }
    } else {
        // Move, rotate and scale need an active object, so a state chosen by key without one lasts
        // only until the next step.
        mState = OESelect;
    }
    // 4, 5. Motion: a held first button edits by the state, otherwise the camera flies.
    loadEditMatrix();
    // In the select state a held button makes no difference: the camera flies either way.
    if (mFrame.mouse != nullptr && mFrame.mouse->isButtonDown(kMouseButton1)) {
        switch (mState) {
            case OEMove: moveObject(); break;
            case OERotate: rotateObject(); break;
            case OEScale: scaleObject(); break;
            case OESelect: moveCamera(); break;
        }
    } else {
        moveCamera();
    }
    // Ground.
    if (mFixToGround)
        mFrame.editMatrix[13] = getTerrainHeight(framePosition(mFrame.editMatrix)) + getFixToGroundHeight();
    // 7, 8. Focus and click.
    findFocus();
    if (mState == OESelect) {
        const bool fire = mFrame.playerInput.isPressed(io::PIFire);
        // Fire must be newly pressed and the delay must have run out. The click sets 0.3 and the
        // same step already subtracts its time. With steps of 0.125 s the delay goes 0.175, 0.05,
        // -0.075, so the third step after a click is the first that can click again.
        if (mFrame.clickDelay < 0.0f && fire && !mFrame.fireWasHeld) click();
        mFrame.fireWasHeld = fire;
        mFrame.clickDelay -= dt;
    }
    // 9, 10. Texts.
    active = getActiveObject();
    IPlayerObject* focus = mFrame.focus;
    mFrame.activeText.clear();
    // With Alt held the focus takes precedence over the active object, as it is what the next
    // click would add. Without Alt it is named only while nothing is active.
    const bool showFocus = mMultiSelect ? focus != nullptr : active == nullptr && focus != nullptr;
    if (showFocus)
        mFrame.activeText = "FOCUS: " + objectTemplateAdm.getObjectInfo(focus);
    else if (active != nullptr)
        mFrame.activeText = "ACTIVE: " + objectTemplateAdm.getObjectInfo(active);
    // Indexed by the state's value, so the order must match ObjectEditorState.
    static const char* const kStateNames[] = {"Select", "Move", "Rotate", "Scale"};
    mFrame.stateText = mState >= OESelect && mState <= OEScale ? kStateNames[mState] : "";
    // Camera on the ground.
    if (mForceCameraToGround) mCameraMatrix[13] = getTerrainHeight(framePosition(mCameraMatrix));
    // Remembered for the next step.
    mFrame.previousActive = active;
    // One key.
    if (const char key = io::InputHandler::takeConsoleKey(); key != 0) handleKey(key, active);
    // 14 to 18.
    composeStatusLine();
    // handleKey takes active by reference, so after the focus was deleted this call gets null and
    // not the destroyed object.
    placeMarkers(active);
    // Cleared last because both the reset and the marking above depend on it.
    mJustEnabled = false;
}

void ObjectEditor::findFocus() {
    mFrame.focus = nullptr;
    if (objectManager == nullptr) return;
    Frustum frustum;
    frustum.setupFrustum(0.05235988f, 1.0f, 0.1f, 200.0f);
    frustum.transform(mCameraMatrix);
    std::vector<IObject*> seen;
    objectManager->getObjectsFromGrid(frustum, seen, nullptr, false, 0.0f);
    const Vec3 eye = framePosition(mCameraMatrix);
    // A squared distance, so objects about 3162 units or more from the eye are never taken.
    float best = 10000000.0f;
    for (IObject* object : seen) {
        IPlayerObject* candidate = playerObjectOf(object);
        if (candidate == nullptr || candidate == mParentObject) continue;
        const float distanceSqr = (eye - Vec3(candidate->getAbsolutePosition())).getMagnitudeSqr();
        // Written as a negation so that a NaN distance is rejected too. Of two objects at equal
        // distance the first one stays.
        if (!(distanceSqr < best)) continue;
        best = distanceSqr;
        // Without child editing the focus is the topmost ancestor, but the climb stops below the
        // direction marker so that the marker itself is never picked. The distance compared
        // remains that of the object found, not of its ancestor.
        if (!mChildEditing) {
            while (IPlayerObject* parent = playerObjectOf(candidate->getParent())) {
                if (parent == mParentObject) break;
                candidate = parent;
            }
        }
        mFrame.focus = candidate;
    }
}

void ObjectEditor::click() {
    IPlayerObject* focus = mFrame.focus;
    activateObject(focus);
    // Clicking the only marked object unmarks it and leaves the list empty; the administration's
    // active object is then dropped as well.
    if (mMarkedObjectList.empty()) objectTemplateAdm.activateObject(nullptr, true);
    // Marking may have moved the direction marker. Without this reload placeMarkers would write
    // the matrix from before the click to the newly marked object and shift it.
    if (mParentObject != nullptr) mFrame.editMatrix = mParentObject->getAbsoluteTransformation();
    // With several objects marked, the undo values and the active object stay as they were.
    if (mMarkedObjectList.size() == 1) {
        mFrame.undoMatrix = mFrame.editMatrix;
        mFrame.undoScale = frameScaleOf(mCurrentEditObject);
        objectTemplateAdm.activateObject(focus, true);
    }
    mFrame.clickDelay = 0.3f;
}

void ObjectEditor::deleteFocus(IPlayerObject*& active) {
    IPlayerObject* focus = mFrame.focus;
    // Compared before the deletion, while the pointers still refer to living objects. The caller
    // has checked that the focus is not null.
    const bool wasTab = mTabObject == focus, wasActive = active == focus;
    // A marked focus is unmarked first, so that no record or marker holds the destroyed object.
    for (const MarkedObject* record : mMarkedObjectList)
        if (record->object == focus) {
            activateObject(focus);
            // Unmarking changes the list being walked, so the loop must end here.
            break;
        }
    objectTemplateAdm.deleteObject(focus);
    if (wasTab) {
        mTabObject = nullptr;
        mCreationTemplate = nullptr;
        mCreationScale = Vec3(1, 1, 1);
    }
    // Resets the caller's variable and previousActive too, so neither update nor the next step's
    // comparison uses the old pointer. A new object at the same address would otherwise look like
    // the previous one.
    if (wasActive) {
        deactivateAllObjects();
        active = nullptr;
        mFrame.previousActive = nullptr;
    }
    // placeMarkers still runs in this step and would write the edit matrix to the destroyed
    // object.
    if (mCurrentEditObject == focus) mCurrentEditObject = nullptr;
    mFrame.focus = nullptr;
}

void ObjectEditor::createFromTemplate() {
    if (mCreationTemplate == nullptr) return;
    IObject* made = objectTemplateAdm.createObject(mCreationTemplate);
    if (made == nullptr) return;
    Vec3 hit;
    // The ground is looked for along the view, up to 5000 units ahead. Without a hit the object
    // stays where createObject put it.
    if (mFixToGround &&
        getTerrainCollision(framePosition(mCameraMatrix), times(rigidAxis(mCameraMatrix, 2), 5000.0f), hit))
        made->setAbsolutePosition(Pos3(hit));
    if (geom::IScaleable* scaleable = scaleableOf(made)) scaleable->setScale(mCreationScale);
    if (mRandomizeCreated) randObject(made);
    // Taken last, so the undo values include the placement, the scale and any randomisation.
    mFrame.undoMatrix = made->getAbsoluteTransformation();
    mFrame.undoScale = frameScaleOf(made);
}

void ObjectEditor::handleKey(char key, IPlayerObject*& active) {
    IPlayerObject* focus = mFrame.focus;
    // x, y and z switch an axis of the state's motion.
    const auto axisSwitch = [this](bool& move, bool& rotate, bool& scale) {
        // Each state switches only its own axis flag, and in the select state the key does
        // nothing. While moving, x toggles mPositionR and leaves mRotateYaw and mScaleR alone.
        if (mState == OEMove) move = !move;
        if (mState == OERotate) rotate = !rotate;
        if (mState == OEScale) scale = !scale;
    };
    switch (key) {
        // The ASCII code of Backspace; 9 below is Tab. Letters are matched by case, so R and r, or
        // U and u, are different commands.
        case 8:
            if (focus != nullptr) deleteFocus(active);
            break;
        case 9: {
            // The active object is preferred to the focus, but one without a template is passed
            // over. If neither has one, the previous template and scale are kept.
            IPlayerObject* source = active != nullptr && active->getTemplate() != nullptr ? active
                                    : focus != nullptr && focus->getTemplate() != nullptr ? focus
                                                                                          : nullptr;
            if (source == nullptr) break;
            mTabObject = source;
            mCreationTemplate = source->getTemplate();
            mCreationScale = frameScaleOf(source);
            break;
        }
        case ' ': createFromTemplate(); break;
        case '1': mState = OESelect; break;
        case '2': mState = OEMove; break;
        case '3': mState = OERotate; break;
        case '4': mState = OEScale; break;
        case 'R':
            // Works on the template manager's active template, which need not be the creation
            // template that Tab and the space key use.
            randAllObjectsOfTemplate(world::objectTemplateManager != nullptr
                                         ? world::objectTemplateManager->getActiveObjectTemplate()
                                         : nullptr);
            break;
        case 'U':
            // The matrix reaches the object through placeMarkers at the end of this step, while
            // the scale is written at once.
            if (active != nullptr) mFrame.editMatrix = mFrame.undoMatrix;
            if (geom::IScaleable* scaleable = scaleableOf(mCurrentEditObject)) scaleable->setScale(mFrame.undoScale);
            break;
        case 'c': enableRandColor = !enableRandColor; break;
        case 'e': {
            Vec3 hit;
            if (active != nullptr &&
                getTerrainCollision(framePosition(mCameraMatrix), times(rigidAxis(mCameraMatrix, 2), 5000.0f), hit))
                frameSetRow(mFrame.editMatrix, 3, hit);
            break;
        }
        case 'f': enableRandScale = !enableRandScale; break;
        // The ground part of this step has already run, so the switch takes effect in the next
        // one.
        case 'g': mFixToGround = !mFixToGround; break;
        case 'o': enableRandOffset = !enableRandOffset; break;
        case 'p': enableRandPosition = !enableRandPosition; break;
        case 'q':
            if (active == nullptr) break;
            randObject(active);
            // Without reading the result back, placeMarkers would overwrite the randomised
            // transformation with the old edit matrix.
            mFrame.editMatrix = active->getAbsoluteTransformation();
            break;
        case 'r': enableRandRotation = !enableRandRotation; break;
        case 't': enableRandTilt = !enableRandTilt; break;
        case 'u': mFrame.uniformScale = !mFrame.uniformScale; break;
        case 'v': mRandomizeCreated = !mRandomizeCreated; break;
        case 'x': axisSwitch(mPositionR, mRotateYaw, mScaleR); break;
        case 'y': axisSwitch(mPositionU, mRotatePitch, mScaleU); break;
        case 'z': axisSwitch(mPositionD, mRotateRoll, mScaleD); break;
        default: break;
    }
}

void ObjectEditor::composeStatusLine() {
    // Without a direction marker nothing is being placed, so the line shows the camera instead.
    const Mat4& shown = mParentObject != nullptr ? mFrame.editMatrix : mCameraMatrix;
    std::string& line = mFrame.statusLine;
    if (mParentObject == nullptr)
        line = "CAMERA ";
    else
        line = !mMarkedObjectList.empty() && mMarkedObjectList.front()->parent != nullptr ? "CHILD " : "ROOT\t";
    // Upper case means on. With the default settings this part reads [guFRToCpv].
    line += '[';
    line += switchLetter('g', mFixToGround);
    line += switchLetter('u', mFrame.uniformScale);
    line += switchLetter('f', enableRandScale);
    line += switchLetter('r', enableRandRotation);
    line += switchLetter('t', enableRandTilt);
    line += switchLetter('o', enableRandOffset);
    line += switchLetter('c', enableRandColor);
    line += switchLetter('p', enableRandPosition);
    line += switchLetter('v', mRandomizeCreated);
    line += "]      ";
    // The letter case follows the move switches: an x position of 1.5 shows as X:1.500 with
    // mPositionR on and as x:1.500 with it off.
    line += statusValue('X', mPositionR, shown[12]) + " " + statusValue('Y', mPositionU, shown[13]) + " " +
            statusValue('Z', mPositionD, shown[14]) + "   ";
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    statusAngles(shown, yaw, pitch, roll);
    line += statusValue('Y', mRotateYaw, yaw) + " " + statusValue('P', mRotatePitch, pitch) + " " +
            statusValue('R', mRotateRoll, roll) + "   ";
    // Scaling shows only its switches, not the scale itself.
    line += mScaleR ? "SX " : "sx ";
    line += mScaleU ? "SY " : "sy ";
    line += mScaleD ? "SZ " : "sz ";
}

void ObjectEditor::placeMarkers(IPlayerObject* active) {
    // The direction marker and the edited object follow the edit matrix.
    if (mParentObject != nullptr) mParentObject->setAbsoluteTransformation(mFrame.editMatrix);
    // Runs in every step, so a transformation set on the edited object by other means is lost
    // unless the edit matrix is updated too.
    if (mCurrentEditObject != nullptr) mCurrentEditObject->setAbsoluteTransformation(mFrame.editMatrix);
    // The focus box blinks: shown for 0.5 s, hidden for 0.3 s.
    IPlayerObject* focus = mFrame.focus;
    if (focus == nullptr || (!mMultiSelect && active != nullptr)) {
        if (mFocusMarker != nullptr) mFocusMarker->updateFlags(0, world::OFIsVisible);
    } else {
        // Fitted again in each step, because the focus may have changed or moved since the last
        // one.
        createMarkObject(focus, mFocusMarker, 1);
        if (mFocusMarker != nullptr) {
            if (mFrame.blinkTime > 0.5f)
                mFocusMarker->updateFlags(0, world::OFIsVisible);
            else
                mFocusMarker->updateFlags(world::OFIsVisible, 0);
        }
        mFrame.blinkTime += mFrame.frameTime;
        // Subtracting keeps the overshoot and so the rhythm: 0.79 plus a step of 0.03 gives 0.82
        // and continues at 0.02. The time stands still while no focus box is due.
        if (mFrame.blinkTime >= 0.8f) mFrame.blinkTime -= 0.8f;
    }
    // The box of every marked object.
    for (MarkedObject* record : mMarkedObjectList) createMarkObject(record->object, record->mark, 0);
}

}  // namespace vosk::zarn::tool
