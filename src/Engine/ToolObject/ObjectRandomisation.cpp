// Random variation of placed objects: the steps both editors share, the record-driven variant and
// the object editor's own, with its displacement, vertical offset and ground step. Each step draws
// from the shared generator only the numbers it names, in the order written here.
#include "Engine/ToolObject/ObjectRandomisation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Geom/IGeometry.h"
#include "Engine/GeomBase/ITreeMesh.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/ToolObject/ObjectEditor.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::tool {

using world::IObject;

namespace randomisation {

namespace {

// Such an object is edited in its parent's space; all others are edited in world space.
bool isAttachedChild(IObject* object) {
    return object->queryInterface(world::IID_ICompositeObject) != nullptr && object->getParent() != nullptr;
}

geom::ITreeMesh* treeMeshOf(IObject* object) {
    return static_cast<geom::ITreeMesh*>(object->queryComponent(geom::IID_IGeometry, geom::IID_ITreeMesh));
}

using Basis = float[3][3];

// out must be a different array from a and b, because it is filled while they are still being
// read.
void multiplyBasis(const Basis& a, const Basis& b, Basis& out) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
}

}  // namespace

// Draws exactly one number, even when both bounds are equal. The bounds may come in either order:
// from 2 to 1, a draw of 0.25 gives 1.75.
float drawBetween(float a, float b) {
    const float u = Rand.getUniform();
    return a + u * (b - a);
}

Mat4 editableTransformation(IObject* object) {
    return isAttachedChild(object) ? object->getRelativeTransformation() : object->getAbsoluteTransformation();
}

// The partner of editableTransformation: both choose the space by the same test, so a matrix read
// there can be changed and stored here.
void setEditableTransformation(IObject* object, const Mat4& m) {
    if (isAttachedChild(object))
        object->setRelativeTransformation(m);
    else
        object->setAbsoluteTransformation(m);
}

// Only the upper three by three part becomes the identity, so the position in row 3 is kept.
void resetOrientation(IObject* object) {
    Mat4 m = editableTransformation(object);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m(r, c) = r == c ? 1.0f : 0.0f;
    setEditableTransformation(object, m);
}

// Turns the matrix about one of its own axes. It builds three perpendicular axes with the chosen
// one as the third, rotates in the plane of the other two, and converts back. The position row is
// not touched.
void rotateAboutRow(Mat4& m, int row, float degrees) {
    if (degrees == 0.0f) return;
    Vec3 a = rigidAxis(m, row);
    // The helper axis must not run parallel to a, or the cross product would vanish. Z serves
    // unless a itself lies close to z: for (0, 0, 1) the helper is y.
    Vec3 u = std::fabs(a.x) < 0.1f && std::fabs(a.y) < 0.1f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    a = normalisedByEngineRule(a);
    // An axis of zero length gives no direction to turn about, so the matrix is left as it was.
    if (a.getMagnitudeSqr() == 0.0f) return;
    u = normalisedByEngineRule(u);
    const Vec3 s = normalisedByEngineRule(crossProduct(a, u));
    // The helper was only roughly sideways; this replaces it with an axis at right angles to both
    // s and a.
    u = normalisedByEngineRule(crossProduct(s, a));
    a = normalisedByEngineRule(crossProduct(u, s));
    const Basis b = {{s.x, s.y, s.z}, {u.x, u.y, u.z}, {a.x, a.y, a.z}};
    // The transpose of b, which is also its inverse because the three axes are perpendicular and
    // of unit length.
    const Basis bt = {{s.x, u.x, a.x}, {s.y, u.y, a.y}, {s.z, u.z, a.z}};
    // Converts degrees to radians, so 180 becomes about 3.1416, and limits the result to 1000
    // radians either way, roughly 57296 degrees.
    const float theta = std::clamp(degrees * 0.017453292f, -1000.0f, 1000.0f);
    const float c = std::cos(theta), sn = std::sin(theta);
    const Basis z = {{c, -sn, 0.0f}, {sn, c, 0.0f}, {0.0f, 0.0f, 1.0f}};
    Basis zb, r, m3, out;
    multiplyBasis(z, b, zb);
    // Read from left to right for row vectors: bt goes into the axes s, u, a, z turns about a, and
    // b comes back.
    multiplyBasis(bt, zb, r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m3[i][j] = m(i, j);
    multiplyBasis(m3, r, out);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m(i, j) = out[i][j];
}

// The angle lies between -bound and bound and turns the object about row 0. One number is drawn
// even for a bound of 0, so the later draws do not shift.
void tilt(IObject* object, float bound) {
    const float angle = drawBetween(-bound, bound);
    Mat4 m = editableTransformation(object);
    rotateAboutRow(m, 0, angle);
    setEditableTransformation(object, m);
}

void turn(IObject* object) {
    // A draw of 0.5 gives 0 and leaves the matrix alone; 0.75 gives 90 degrees.
    const float angle = -180.0f + Rand.getUniform() * 360.0f;
    Mat4 m = editableTransformation(object);
    rotateAboutRow(m, 1, angle);
    setEditableTransformation(object, m);
}

void tint(IObject* object, const Vec3& low, const Vec3& high) {
    geom::ITreeMesh* tree = treeMeshOf(object);
    // Returns before drawing, so an object without a tree mesh uses up no numbers. The three
    // channels are otherwise drawn independently.
    if (tree == nullptr) return;
    const float red = drawBetween(low.x, high.x);
    const float green = drawBetween(low.y, high.y);
    const float blue = drawBetween(low.z, high.z);
    tree->setColor(Vec3(red, green, blue));
}

}  // namespace randomisation

// The record-driven variant. An object that cannot be scaled draws no scale numbers here, unlike
// in ObjectEditor::randObject.
void randObject(IObject* object, RandParameters& parameters) {
    using namespace randomisation;
    if (parameters.enableRandScale) {
        if (geom::IScaleable* scaleable = scaleableOf(object)) {
            const float x = drawBetween(parameters.randMinScale.x, parameters.randMaxScale.x);
            const float y = drawBetween(parameters.randMinScale.y, parameters.randMaxScale.y);
            const float z = drawBetween(parameters.randMinScale.z, parameters.randMaxScale.z);
            scaleable->setScale(Vec3(x, y, z));
        }
    }
    // Runs even with tilt and turn switched off, so repeated calls do not pile up rotations. Tilt
    // comes before turn, so the turn is about the axis already tilted.
    resetOrientation(object);
    if (parameters.enableRandTilt) tilt(object, parameters.randMaxTilt);
    if (parameters.enableRandRotation) turn(object);
    if (parameters.enableRandColor) tint(object, parameters.randMinColor, parameters.randMaxColor);
}

void ObjectEditor::randObject(IObject* object) {
    using namespace randomisation;
    if (enableRandScale) {
        // Both numbers are drawn whether or not the object can be scaled.
        const float height = drawBetween(randScaleHeight.x, randScaleHeight.y);
        // Width is a factor on the height, not a size: height 2 and width 0.5 give the scale (1,
        // 2, 1).
        const float width = drawBetween(randScaleWidth.x, randScaleWidth.y);
        if (geom::IScaleable* scaleable = scaleableOf(object))
            scaleable->setScale(Vec3(height * width, height, height * width));
    }
    resetOrientation(object);
    if (enableRandTilt) tilt(object, randTilt);
    if (enableRandRotation) turn(object);
    if (enableRandPosition) {
        const Pos3 p = object->getAbsolutePosition();
        // Each axis gets its own normal draw, multiplied by randPosVariance: a draw of 1.5 with a
        // setting of 2 moves the object by 3.
        const float dx = Rand.getNormal();
        const float dy = Rand.getNormal();
        const float dz = Rand.getNormal();
        object->setAbsolutePosition(
            Pos3(p.x + dx * randPosVariance, p.y + dy * randPosVariance, p.z + dz * randPosVariance));
    }
    // Only stored in the editor here; this method does not move the object by it.
    if (enableRandOffset) mCurrentRandOffset = drawBetween(0.0f, randOffset);
    if (enableRandColor) tint(object, randColorMin, randColorMax);
    // Comes after the displacement so that the ground is measured at the final x and z. It
    // replaces the height entirely, the random dy included: ground at 12 and a setting of 0.5 give
    // 12.5.
    if (getFixToGround()) {
        const Pos3 p = object->getAbsolutePosition();
        const float ground = getTerrainHeight(Vec3(p));
        object->setAbsolutePosition(Pos3(p.x, getFixToGroundHeight() + ground, p.z));
    }
}

// Templates are matched by address, and each chosen object gets its own fresh draws.
void ObjectEditor::randAllObjectsOfTemplate(const world::IObjectTemplate* objectTemplate) {
    if (world::objectManager == nullptr) return;
    // Listed first, in id order, so that no move can change the walk.
    std::vector<IObject*> chosen;
    for (const auto& entry : world::objectManager->getAllObjectsFromGrid())
        if (entry.second->getTemplate() == objectTemplate) chosen.push_back(entry.second);
    for (IObject* object : chosen) randObject(object);
}

}  // namespace vosk::zarn::tool
