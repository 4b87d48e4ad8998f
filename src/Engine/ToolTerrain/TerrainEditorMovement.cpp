// The terrain editor's own camera and the brush, moved by the frame's player input. Matrices have
// row vectors: row 0 the right axis, row 1 up, row 2 forward, elements 12 to 14 the translation.
#include "Engine/Math/MathUtils.h"
#include "Engine/ToolTerrain/TerrainEditor.h"
#include "Engine/ToolTerrain/TerrainEditorWorld.h"

namespace vosk::zarn::tool {

namespace {

// Turns the frame's input into movement: moveCamera turns and shifts mCameraMatrix, moveMarker
// shifts only the translation of mActiveTransformation. Both read the input, the frame time and
// the speed scales from the editor's statics, so update must fill these first. Directions come
// from matrix rows, and distances and angles are scaled by the frame time.
constexpr float kDegreesToRadians = 0.017453292f;

Vec3 matrixRow(const Mat4& m, int row) { return Vec3(m[4 * row], m[4 * row + 1], m[4 * row + 2]); }
void setMatrixRow(Mat4& m, int row, const Vec3& v) {
    m[4 * row] = v.x;
    m[4 * row + 1] = v.y;
    m[4 * row + 2] = v.z;
}

// Turns the three orientation rows about the camera's own row `axisRow` by the angle in degrees
// (Rodrigues' rotation of each row).
void rotateCamera(Mat4& m, int axisRow, float degrees) {
    // The axis is copied before the loop, which rewrites its row as well. That row comes out as
    // the axis again: its cross product is zero and the other two shares, c and 1 - c, add up to
    // one.
    const Vec3 a = normalisedByEngineRule(matrixRow(m, axisRow));
    const float radians = degrees * kDegreesToRadians;
    const float c = clampedCos(radians), s = clampedSin(radians);
    for (int row = 0; row < 3; ++row) {
        const Vec3 v = matrixRow(m, row);
        const Vec3 across = crossProduct(a, v);
        const float along = a.dot(v) * (1.0f - c);
        setMatrixRow(m, row,
                     Vec3(v.x * c + across.x * s + a.x * along, v.y * c + across.y * s + a.y * along,
                          v.z * c + across.z * s + a.z * along));
    }
}

void moveBy(Vec3& p, const Vec3& direction, float amount) {
    p.x += direction.x * amount;
    p.y += direction.y * amount;
    p.z += direction.z * amount;
}

}  // namespace

void TerrainEditor::moveCamera() {
    const io::PlayerInput& in = mPlayerInput;
    const float yaw = in.value(io::PIYaw), throttle = in.value(io::PIThrottle);
    const float lookX = in.value(io::PIMouseLookX), lookY = in.value(io::PIMouseLookY);
    Mat4& m = mCameraMatrix;
    // Without strafing, yaw rolls the camera about its forward row; with strafing the same input
    // moves it sideways further down.
    if (yaw != 0.0f && !mIsStrafing) {
        const float roll = -yaw * mFrameTime * mInputMoveRotateScale;
        if (roll != 0.0f) rotateCamera(m, 2, roll);
    }
    if (lookX != 0.0f) {
        const float turn = lookX * mFrameTime * mInputScale;
        if (turn != 0.0f) rotateCamera(m, 1, turn);
    }
    if (lookY != 0.0f) {
        const float tilt = lookY * mFrameTime * mInputScale;
        if (tilt != 0.0f) rotateCamera(m, 0, tilt);
    }
    // The rotations leave elements 12 to 14 alone. Moving after them makes the throttle follow
    // this frame's new forward row.
    Vec3 t(m[12], m[13], m[14]);
    if (throttle != 0.0f) moveBy(t, matrixRow(m, 2), throttle * mThrottleScale * mFrameTime);
    if (mIsStrafing) {
        if (yaw != 0.0f) moveBy(t, matrixRow(m, 0), yaw * mFrameTime * mInputMoveRotateScale);
        // Level the camera: the right axis back in the ground plane, the others square to it.
        const Vec3 right0 = matrixRow(m, 0), forward0 = matrixRow(m, 2);
        const Vec3 right = normalisedByEngineRule(Vec3(right0.x, 0.0f, right0.z));
        // Built from the old forward row, so the tilt survives while the roll is lost. Forward
        // comes last, from the two finished axes, which keeps all three square.
        const Vec3 up = normalisedByEngineRule(crossProduct(forward0, right));
        const Vec3 forward = normalisedByEngineRule(crossProduct(right, up));
        setMatrixRow(m, 0, right);
        setMatrixRow(m, 1, up);
        setMatrixRow(m, 2, forward);
    }
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
}

void TerrainEditor::moveMarker() {
    const io::PlayerInput& in = mPlayerInput;
    const float throttle = in.value(io::PIThrottle);
    const float lookX = in.value(io::PIMouseLookX), lookY = in.value(io::PIMouseLookY);
    // May be the very matrix being moved, which does no harm: only its translation is written, at
    // the end.
    const Mat4& a = mRelativeCamera ? mCameraMatrix : mActiveTransformation;
    Mat4& brush = mActiveTransformation;
    Vec3 p(brush[12], brush[13], brush[14]);
    const float step = mInputMoveRotateScale * mFrameTime;
    // Flattened before it is normalised, so a tilted camera does not slow the brush: a forward row
    // of (0, -0.8, 0.6) becomes (0, 0, 1).
    if (-lookY != 0.0f) moveBy(p, normalisedByEngineRule(Vec3(a[8], 0.0f, a[10])), -lookY * step);
    if (lookX != 0.0f) moveBy(p, normalisedByEngineRule(Vec3(a[0], 0.0f, a[2])), lookX * step);
    if (throttle != 0.0f) moveBy(p, normalisedByEngineRule(Vec3(0.0f, a[5], 0.0f)), throttle * step);
    // Replaces whatever height the throttle gave, so the brush rises or sinks freely only with
    // this switched off.
    if (getFixToGround()) p.y = terrainHeight(p.x, p.z);
    brush[12] = p.x;
    brush[13] = p.y;
    brush[14] = p.z;
}

}  // namespace vosk::zarn::tool
