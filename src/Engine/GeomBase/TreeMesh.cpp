/*
 * Represents one placed tree that shares a template with others but has its own scale, colour,
 * boxes and swayer. A new transformation or scale rebuilds the scaled matrix, then the billboard,
 * then the light constants, which read that matrix. Sway forces go to the swayer with the
 * template's settings, and collision queries go to the template's mesh at its current level. The
 * constructor takes a template reference and registers with the renderer if there is one; the
 * destructor undoes both.
 */
#include "Engine/GeomBase/TreeMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomBase/TreeRenderer.h"
#include "Engine/Io/Stream.h"
#include "Engine/Math/ComponentWise.h"

namespace vosk::zarn::geom {

namespace {

// The channel byte of c x 255, truncated toward zero and kept within 0 to 255.
uint8_t channelByte(float c) {
    const float v = c * 255.0f;
    // Written as a negation so that an undefined number also gives 0; converting one to a byte
    // would be undefined. In range, 0.5 gives 127.5 and so 127.
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}

void writeTriple(std::ostream& out, const char* command, const Vec3& v) {
    out << command << v.x << "/" << v.y << "/" << v.z << "\n";
}

// The horizontal part of row 2 at unit length, or (0, 0) if that row points straight up or down.
Vec2 facingOf(const Mat4& m) { return normalisedDirection2(Vec2(m(2, 0), m(2, 2))); }

}  // namespace

// Zero is refused because setScale later divides by the stored scale. Negative components pass.
bool isUsableScale(const Vec3& s) {
    for (int i = 0; i < 3; ++i)
        if (s[i] == 0.0f || !std::isfinite(s[i])) return false;
    return true;
}

TreeMesh::TreeMesh(TreeMeshTemplate& from)
    : mTemplate(&from), mBoundingBox(from.getBoundingBox()), mLightingBox(from.getLightingBox()),
      mScale(from.getScale()) {
    mLargestScale = std::max({mScale.x, mScale.y, mScale.z});
    if (mBoundingBox.radiusOutOfDate) mBoundingBox.calcRadius();
    if (mLightingBox.radiusOutOfDate) mLightingBox.calcRadius();
    mRadius = mBoundingBox.radius;
    // A ratio of 1 leaves the box corners as they are and just fills in the centre, radii and
    // inverse extents.
    takeScaledBoxes(Vec3(1.0f, 1.0f, 1.0f));
    mTemplate->addRef();
    setColor(mTemplate->getColor());
    Vec3 jittered = mTemplate->getScale();
    // The remainder runs from 0 to 254, so a component shrinks by at most about 0.18: a template
    // scale of 1 gives 0.82 to 1.
    for (int i = 0; i < 3; ++i) jittered[i] += float(std::rand() % 255) * 0.6f / 255.0f * -0.3f;
    // This already reads through mTransformation, so the pointer must be valid before
    // setTransformation is ever called.
    setScale(jittered);
    mLeaning = false;
    mLeanDirection = Vec2(0.0f, 0.0f);
    // The swayer does not exist yet, so addTree must not call this tree's sway methods.
    if (treeRenderer != nullptr) treeRenderer->addTree(this);
    mSwayer.emplace();
    updateBillboardColor();
}

TreeMesh::~TreeMesh() {
    mSwayer.reset();
    if (treeRenderer != nullptr) treeRenderer->removeTree(this);
    // Must precede release, which may give up the last reference to the template.
    mTemplate->remove(this);
    mTemplate->release();
}

IBase* TreeMesh::queryInterface(uint32_t iid) const {
    auto* self = const_cast<TreeMesh*>(this);
    if (iid == IID_IBase || iid == IID_IRenderable || iid == IID_IGeometry || iid == IID_ITreeMesh)
        return static_cast<ITreeMesh*>(self);
    // The bases lie at different addresses inside the object, so an id needs the cast to its own
    // interface; returning another base's pointer would call the wrong functions.
    if (iid == IID_IScaleable) return static_cast<IScaleable*>(self);
    if (iid == IID_IVectorCollider) return static_cast<IVectorCollider*>(self);
    if (iid == IID_ICollisionMesh) return static_cast<ICollisionMesh*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

// ---- Placement, scale and colour ---------------------------------------------------------------

void TreeMesh::setTransformation(const Mat4& transformation) {
    // Keeps the address, not a copy: the matrix must outlive its use here, and editing it in place
    // leaves the derived values stale until this is called again.
    mTransformation = &transformation;
    mFacing = facingOf(transformation);
    updateScaledTransformation();
    updateBillboard();
    updateLightConstants();
}

// The bounding box and lighting box multiplied by the ratio, with the values derived from them.
void TreeMesh::takeScaledBoxes(const Vec3& ratio) {
    mBoundingBox.min = componentWiseMult(mBoundingBox.min, ratio);
    mBoundingBox.max = componentWiseMult(mBoundingBox.max, ratio);
    mBoundingBox.calcRadius();
    mRadius = mBoundingBox.radius;
    mLightingBox.min = componentWiseMult(mLightingBox.min, ratio);
    mLightingBox.max = componentWiseMult(mLightingBox.max, ratio);
    mLightingCentre =
        Vec3((mLightingBox.min.x + mLightingBox.max.x) * 0.5f, (mLightingBox.min.y + mLightingBox.max.y) * 0.5f,
             (mLightingBox.min.z + mLightingBox.max.z) * 0.5f);
    mLightingBox.calcRadius();
    mLightingRadius = mLightingBox.centredRadius;
    // A box without size would divide by 0. A box 2 wide, 4 high and 2 deep gives (0.5, 0.25,
    // 0.5).
    if (mLightingRadius != 0.0f)
        mInverseLightingExtents =
            Vec4(1.0f / (mLightingBox.max.x - mLightingBox.min.x), 1.0f / (mLightingBox.max.y - mLightingBox.min.y),
                 1.0f / (mLightingBox.max.z - mLightingBox.min.z), 1.0f);
    else
        mInverseLightingExtents = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
}

void TreeMesh::setScale(const Vec3& scale) {
    if (!isUsableScale(scale)) {
        streamWarning() << "TreeMesh of \"" << mTemplate->getName() << "\": scale " << scale.x << "/" << scale.y << "/"
                        << scale.z << " refused: every component must be finite and not 0";
        return;
    }
    // The boxes are held at the current scale, so they are multiplied by new over old: going from
    // 2 to 3 multiplies by 1.5. This has to happen before mScale is overwritten.
    takeScaledBoxes(componentWiseDiv(scale, mScale));
    mScale = scale;
    mLargestScale = std::max({scale.x, scale.y, scale.z});
    updateScaledTransformation();
    updateBillboard();
    updateLightConstants();
}

void TreeMesh::setColor(const Vec3& color) {
    // Changes the base colour only; the lit colour and the billboard follow at the next
    // setIntensity.
    mColor.r = channelByte(color.x);
    mColor.g = channelByte(color.y);
    mColor.b = channelByte(color.z);
}

void TreeMesh::setIntensity(float intensity, float) {
    const Vec3 terrainAmbient = terrainBase != nullptr ? terrainBase->getShadowAmbient() : Vec3(0.0f, 0.0f, 0.0f);
    const Vec3& ownAmbient = mTemplate->getShadowAmbient();
    uint8_t* const lit[3] = {&mLitColor.r, &mLitColor.g, &mLitColor.b};
    const uint8_t base[3] = {mColor.r, mColor.g, mColor.b};
    for (int i = 0; i < 3; ++i) {
        // Shifts the channel by -4 to 3 at random, so repeated calls with the same intensity give
        // slightly different colours.
        const int v = std::max(0, int(base[i]) + std::rand() % 8 - 4);
        // Light is on a 0 to 255 scale: base 200 under intensity 255 with no terrain ambient stays
        // 200, and an own ambient of 10 makes it 210.
        float w = float(v) * ((intensity + terrainAmbient[i]) / 255.0f) + ownAmbient[i];
        if (w > 255.0f) w = 255.0f;
        if (!(w > 0.0f)) w = 0.0f;  // a negative or undefined light gives black
        *lit[i] = static_cast<uint8_t>(w);
    }
    updateBillboardColor();
}

// ---- Derived constants -----------------------------------------------------------------------------

void TreeMesh::updateScaledTransformation() {
    const Mat4& m = *mTransformation;
    for (int row = 0; row < 3; ++row) {
        // A whole row takes one scale component, which stretches the tree along its own axes
        // before it is turned. The position in row 3 is copied unscaled.
        for (int column = 0; column < 3; ++column) mScaledTransformation(row, column) = m(row, column) * mScale[row];
        mScaledTransformation(row, 3) = 0.0f;
    }
    for (int column = 0; column < 3; ++column) mScaledTransformation(3, column) = m(3, column);
    mScaledTransformation(3, 3) = 1.0f;
}

void TreeMesh::updateBillboard() {
    const Mat4& m = *mTransformation;
    // The offset runs along world y and ignores rotation: a template box bottom of -0.5 at y scale
    // 2 puts the billboard 1 below the tree's origin.
    mBillboardPosition = Vec3(m(3, 0), m(3, 1) + mTemplate->getBoundingBox().min.y * mScale.y, m(3, 2));
    mBillboardSize = componentWiseMult(mTemplate->getExtents(), mScale);
    updateBillboardColor();
}

void TreeMesh::updateBillboardColor() {
    // Without a renderer the lit colour is halved.
    const Vec3 tint = treeRenderer != nullptr ? treeRenderer->getBillboardLightScale() : Vec3(0.5f, 0.5f, 0.5f);
    mBillboardColor = componentWiseMult(Vec3(mLitColor.getVec3()), tint);
}

void TreeMesh::updateLightConstants() {
    // Leaves the previous constants in place when there is no lighting box or no light to read.
    if (mLightingRadius == 0.0f || treeRenderer == nullptr) return;
    const Mat4 inverse = inverseByCofactors(mScaledTransformation);
    const Vec3& light = treeRenderer->getLightDirection();
    Vec3 local(0.0f, 0.0f, 0.0f);
    // Multiplies by the upper 3x3 of the inverse alone, since a direction must not pick up the
    // translation.
    for (int c = 0; c < 3; ++c) local[c] = light.x * inverse(0, c) + light.y * inverse(1, c) + light.z * inverse(2, c);
    Vec3 offset = local;
    offset *= mLightingRadius * mTemplate->getGradiantFactor();
    const Vec3 p1 = mLightingCentre + offset;
    const Vec3 p2 = mLightingCentre - offset;
    mLightGradientStart = Vec4(p1.x, p1.y, p1.z, 1.0f);
    const Vec3 extents(mInverseLightingExtents.x, mInverseLightingExtents.y, mInverseLightingExtents.z);
    // Measures the gradient in fractions of the box: an offset of (0, 2, 0) in a box 8 high spans
    // 4 units, so 0.5 of the height, and the inverse length is 2.
    const Vec3 g = componentWiseMult(p2 - p1, extents);
    mInverseGradientLength = 1.0f / g.getMagnitude();
}

// ---- Sway --------------------------------------------------------------------------------------------

void TreeMesh::applySwayForce(float force) {
    // The push's end time is counted from this clock, so the swayer's updates must be given the
    // same one.
    const float time = treeRenderer != nullptr ? treeRenderer->getTime() : 0.0f;
    mSwayer->applySwayForce(force, time, mTemplate->swaySettings());
}

void TreeMesh::applySway(const Vec2& direction, float force) {
    const float time = treeRenderer != nullptr ? treeRenderer->getTime() : 0.0f;
    // Passes the unscaled matrix, so an uneven tree scale cannot skew the direction.
    mSwayer->applySwayForceDirection(direction, force, *mTransformation, time, mTemplate->swaySettings());
}

// ---- Collision -------------------------------------------------------------------------------------

void TreeMesh::setCollisionLod(unsigned level) {
    const size_t count = mTemplate->getCollisionMeshCount();
    if (level >= count) {
        streamError() << "Cannot set lod " << level << " that exceeds the total number of lods " << count;
        return;
    }
    // The level is kept in the template, so this changes it for the other trees that share it too.
    mTemplate->setCollisionLevel(level);
}

uint32_t TreeMesh::getVertexCount() const {
    // Without a mesh at the level the counts are 0 and the arrays null, so loops over them do
    // nothing.
    ICollisionMesh* mesh = mTemplate->collisionMeshAtLevel();
    return mesh != nullptr ? mesh->getVertexCount() : 0;
}

const CollisionVertex* TreeMesh::getVertices() const {
    ICollisionMesh* mesh = mTemplate->collisionMeshAtLevel();
    return mesh != nullptr ? mesh->getVertices() : nullptr;
}

uint32_t TreeMesh::getFaceCount() const {
    ICollisionMesh* mesh = mTemplate->collisionMeshAtLevel();
    return mesh != nullptr ? mesh->getFaceCount() : 0;
}

const CollisionFace* TreeMesh::getFaces() const {
    ICollisionMesh* mesh = mTemplate->collisionMeshAtLevel();
    return mesh != nullptr ? mesh->getFaces() : nullptr;
}

bool TreeMesh::getDistanceToGeometry(bool twoSided, const Mat4&, const Vec3& position, const Vec3& movement,
                                     Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                                     float& travelValue, int* material) const {
    IVectorCollider* collider = mTemplate->colliderAtLevel();
    if (collider == nullptr) return false;
    // Tests against the tree's own scaled matrix; the matrix argument is ignored. With no collider
    // the output arguments stay as the caller left them.
    return collider->getDistanceToGeometry(twoSided, mScaledTransformation, position, movement, hitNormal, hitPoint,
                                           normalMovement, planeDistance, travelValue, material);
}

// ---- Script and view angle ------------------------------------------------------------------------

bool TreeMesh::makeScript(io::IStream* stream) {
    std::ostringstream out;
    // Only values other than 1 are written: a scale of (2, 1, 1) gives "Object.geometry.scale
    // 2/1/1".
    if (!(mScale == Vec3(1.0f, 1.0f, 1.0f))) writeTriple(out, "Object.geometry.scale ", mScale);
    const Vec3 color = mColor.getVec3();
    if (!(color == Vec3(1.0f, 1.0f, 1.0f))) writeTriple(out, "Object.geometry.color ", color);
    const std::string text = out.str();
    // Nothing to say counts as success and leaves the stream untouched; below, a short write
    // returns false.
    if (text.empty()) return true;
    return stream->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

float TreeMesh::getAngle(const Vec3& viewer) const {
    const Mat4& m = *mTransformation;
    const Vec2 d = normalisedDirection2(Vec2(viewer.x - m(3, 0), viewer.z - m(3, 2)));
    // The dot product is the cosine between viewer and facing: 1 gives 0.000025, 0 gives 0.25 and
    // -1 gives 0.499975. The factor just under 0.25 keeps the result strictly between 0 and 1. A
    // viewer straight above has d = (0, 0) and gets 0.25.
    const float h = 0.25f - d.dot(mFacing) * 0.249975f;
    // Viewers on the negative side of row 0 are mirrored into the upper half, so 0.25 becomes
    // 0.75. Only the sign matters, so row 0 needs no normalising.
    return d.dot(Vec2(m(0, 0), m(0, 2))) < 0.0f ? 1.0f - h : h;
}

uint32_t TreeMesh::getAngleIndex(const Vec3& viewer) const {
    const uint32_t count = mTemplate->getBillboardAngleCount();
    if (count == 0) return 0;
    const float slice = getAngle(viewer) * float(count);
    // Catches an undefined number as well, which must not reach the unsigned conversion.
    if (!(slice > 0.0f)) return 0;
    // With 8 angles, 0.25 gives index 2 and 0.999975 gives 7; the cap keeps the index below the
    // count even if rounding lifts the product.
    return slice >= float(count - 1) ? count - 1 : static_cast<uint32_t>(slice);
}

}  // namespace vosk::zarn::geom
