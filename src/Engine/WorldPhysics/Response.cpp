/*
 * Finds where the vertices of a body touch the ground or the faces of another object, and turns
 * these contacts into position shifts, accelerations and friction. The terrain and object tests
 * hand each contact to impulseOn, which gathers a push, a speed change and running means of the
 * contact. solveImpulse applies and clears the push and the speed change but leaves the means,
 * which addFriction needs and then clears; so the order is tests, solveImpulse, addFriction. The
 * free functions pick collision meshes, keep the chain of parts to test and turn matrices.
 */
#include "Engine/WorldPhysics/Response.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/TransformMath.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldPhysics/PhysicsMath.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "QVMaterialSystem/IMaterialManager.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::zarn::world {

using physics_math::projection;
using physics_math::rotatedAbout;
using physics_math::row;
using physics_math::scaled;

int statCheckObjects = 0;
// Counts traced lines: one for a point object, the number of tested vertices for a mesh.
int statCheckVectors = 0;

namespace {

const char* const kResponseSource = "Engine/WorldPhysics/Response";

// Grip bits of the response (the script constants c_PGF...) and the static-grip bit.
constexpr uint8_t kRollGrip = 2;
constexpr uint8_t kEngineGrip = 4;
// Together with the engine bit it makes a wheel that turns with the engine but gives no friction.
constexpr uint8_t kDummyGrip = 32;
// Kept only in the present grip. impulseOn rebuilds the other bits from the permanent grip and
// carries this one over from step to step.
constexpr uint8_t kStaticGrip = 0x80;
// The square of about 0.001; a wanted speed change below it is not rescaled, which keeps toLength
// from dividing by almost nothing.
constexpr float kTinySqr = 1.0000001e-6f;
// A squared speed, so the limit is about 0.32.
constexpr float kCallbackSpeedSqr = 0.1f;

IObject* rootOf(const IObject* object) { return object != nullptr ? getRootParent(object) : nullptr; }

Vec3 positionOf(const IObject* object) { return Vec3(object->getAbsolutePosition()); }

// a and b combined on one axis: b alone when a is 0, the larger of the two when they point the
// same way, else their sum; so pushes in one direction do not add up, opposite pushes do.
float combineAxis(float a, float b) {
    // For example 2 and 3 give 3, while 2 and -3 give -1. The order of several pushes matters: 2,
    // 2, -3 ends at -1, but 2, -3, 2 ends at 1.
    if (a == 0.0f) return b;
    if ((a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f)) return std::fabs(b) > std::fabs(a) ? b : a;
    return a + b;
}

Vec3 combine(const Vec3& a, const Vec3& b) {
    return Vec3(combineAxis(a.x, b.x), combineAxis(a.y, b.y), combineAxis(a.z, b.z));
}

// k is the number of values already in the mean. With k 0 the result is the value itself; a mean
// of 2 over 3 values and a new value of 6 give (6 + 6) / 4 = 3.
Vec3 runningMean(const Vec3& mean, const Vec3& value, float k) {
    return scaled(value + scaled(mean, k), 1.0f / (k + 1.0f));
}

// v scaled to the length |limit|.
Vec3 toLength(const Vec3& v, float limit) { return scaled(v, std::fabs(limit) / v.getMagnitude()); }

// Without a material manager every material answers 1.0, as a manager without records does.
IMaterialManager::Surface materialSurface(int material) {
    return materialManager != nullptr ? materialManager->getSurfaceForMaterial(uint32_t(material))
                                      : IMaterialManager::Surface{};
}

// The speed into the surface that the response leaves on a body resting on it: each step the
// response cancels (1 + e) / 2 of the contact's speed along the normal, and gravity gives the body
// the speed of one step again before the next contact (as the friction counts it), so the speed
// settles at 2 |g.N| dt / (1 + e) along -N, whatever the body does.
Vec3 restingSpeed(const Vec3& normal, float elasticity) {
    const float length = normal.getMagnitude();
    // A zero normal has no direction, and an elasticity of -1 or less would divide by zero or turn
    // the result round.
    if (length == 0.0f || elasticity <= -1.0f || basicPhysicsSystem == nullptr) return Vec3(0, 0, 0);
    const Vec3 unit = scaled(normal, 1.0f / length);
    // With a gravity of -9, 30 steps a second, level ground and an elasticity of 0.5 this is -0.3,
    // and the resting speed is 2 * -0.3 / 1.5 = -0.4 along the normal.
    const float intoSurface = basicPhysicsSystem->getGravity() * unit.y / g_simulationFps;
    return scaled(unit, 2.0f * intoSurface / (1.0f + elasticity));
}

// A contact speed that differs from the resting one by more than the wake-up limit: the contact is
// an impact or a slide, not a body resting on the surface.
bool beyondRest(const Vec3& speed, const Vec3& normal, float elasticity) {
    const Vec3 change = speed - restingSpeed(normal, elasticity);
    return change.dot(change) > kCallbackSpeedSqr;
}

// The vertex's place given by the rows 0 to 2 of m. Inline: the ground and pair tests place every
// vertex they test.
[[gnu::always_inline]] inline Vec3 placed(const geom::CollisionVertex& v, const Mat4& m) {
    // The translation row is left out, so the callers add the position or the path themselves.
    return scaled(row(m, 0), v.x) + scaled(row(m, 1), v.y) + scaled(row(m, 2), v.z);
}

// The first engine node up the node's parent chain, starting at its parent.
IEngineFeedback* engineAbove(IPhysicsNode* node) {
    // The search ends at the nearest engine, even if that one gives no feedback interface.
    for (IPhysicsNode* p = node->getParent(); p != nullptr; p = p->getParent())
        if (templateClassIdOf(p->getCompositeObject()) == CID_EngineTemplate) return p->getEngineFeedback();
    return nullptr;
}

// Scratch list shared by the chain rebuilds; each rebuild clears it first, so one has to finish
// before another begins.
std::vector<IResponsePhysics*> gTmpResponseList;

// Appends the responses that should be checked of the object, then of its next sibling's walk,
// then of its first child's walk.
void addToTmpResponseList(const IObject* object) {
    if (object == nullptr) return;
    IResponsePhysics* response = object->getResponsePhysics();
    // A part that fails the test is only left out itself; its siblings and children are still
    // walked.
    if (response != nullptr && response->shouldCheckCollision()) gTmpResponseList.push_back(response);
    addToTmpResponseList(object->getNextSibling());
    addToTmpResponseList(object->getChild());
}

}  // namespace

// ---- Shared helpers ------------------------------------------------------------------------------

geom::ICollisionMesh* findVertexCollision(IObject* object) { return getCollisionMesh(object, nullptr); }

geom::IVectorCollider* findFaceCollision(IObject* object) {
    if (auto* own =
            static_cast<geom::IVectorCollider*>(object->queryComponent(geom::IID_IGeometry, geom::IID_IVectorCollider)))
        return own;
    // An object without children has only its own geometry, which was already asked above.
    if ((object->getFlags() & OFHasChildren) == 0) return nullptr;
    geom::IGeometry* g = getGeometry(object, nullptr);
    return g != nullptr ? static_cast<geom::IVectorCollider*>(g->queryInterface(geom::IID_IVectorCollider)) : nullptr;
}

IResponsePhysics* rootResponseOf(const IObject* object) {
    const IObject* root = rootOf(object);
    return root != nullptr ? root->getResponsePhysics() : nullptr;
}

void selectCollisionLevel(geom::ICollisionMesh* mesh, unsigned char lod) {
    // A missing mesh or one without levels is left alone. A level the mesh does not have becomes
    // 0: with two levels, 1 stays 1 and 2 becomes 0.
    if (mesh == nullptr) return;
    const unsigned levels = mesh->getNumCollisionLods();
    if (levels > 0) mesh->setCollisionLod(lod < levels ? lod : 0);
}

bool shouldCheckCollisionOf(IResponsePhysics* response, IObject* object) {
    // These cheap tests come first; the collision meshes are only asked for when the object can
    // collide at all.
    if (object == nullptr || (object->getFlags() & OFHasCollision) == 0 || object->getGeometry() == nullptr)
        return false;
    geom::ICollisionMesh* vertices = response->getVertexCollision(1);
    if (vertices == nullptr || vertices->getVertexCount() < 1) return false;
    return response->getFaceCollision(1) != nullptr;
}

IResponsePhysics* NextToCheckChain::rebuild(IResponsePhysics* self, IObject* object) {
    mDirty = false;
    gTmpResponseList.clear();
    // The switch is forced just for the walk and put back to its earlier value, so a caller that
    // had already set it keeps it set.
    const bool before = LodObjectSwitches::m_forceHighestLod;
    LodObjectSwitches::m_forceHighestLod = true;
    addToTmpResponseList(object->getChild());
    LodObjectSwitches::m_forceHighestLod = before;
    // The links are set through the responses, so a part's own chain pointer is the next part.
    IResponsePhysics* previous = self;
    for (IResponsePhysics* r : gTmpResponseList) {
        previous->setNextToCheck(r);
        previous = r;
    }
    // Ends the chain at the last part. With nothing to check, previous is still self, and its own
    // link becomes null.
    previous->setNextToCheck(nullptr);
    // This is the link that the first setNextToCheck stored, so self has to be the response that
    // keeps its link in this chain.
    return mNextToCheck;
}

void NextToCheckChain::markDirty(IResponsePhysics* self, IObject* object, bool asAssertion) {
    // A dirty chain has already dropped its links, so repeated calls cost nothing until the next
    // rebuild.
    if (mDirty) return;
    mDirty = true;
    // The chain is meant to be kept by a root. A call on a child part is reported, but its links
    // are dropped all the same.
    if (object != nullptr && object->getParent() != nullptr) {
        if (asAssertion)
            Debug::constdebug(DTAssert, kResponseSource, __LINE__, "!m_object->getParent()")
                << "setDirtyNextToCheck on non root parent!";
        else if (mWarnings.allow())
            streamError() << "setDirtyNextToCheck on non root parent!";
    }
    // Every response of the chain forgets its link; the walk reads each link before clearing it.
    IResponsePhysics* p = mNextToCheck;
    mNextToCheck = nullptr;
    // Stops at self as well, in case the chain leads back to its owner.
    while (p != nullptr && p != self) {
        IResponsePhysics* following = p->getSimpleNextToCheck();
        p->resetNextToCheck();
        p = following;
    }
}

Vec3 getTangentAcceleration(IPhysicsNode* node, const Pos3& p) {
    // The turning part grows with the distance from the node; at the node's own position the arm
    // is zero and only the linear part remains.
    const Vec3 arm = Vec3(p) - Vec3(node->getAbsolutePosition());
    return node->getPositionalAcceleration() + crossProduct(node->getRotationalAcceleration(), arm);
}

void turnAboutOwnAxis(Mat4& m, int axis, float degrees) {
    float angle = degrees * 0.017453292f;
    // This limit is in radians, since the degrees were converted just above.
    angle = std::clamp(angle, -1000.0f, 1000.0f);
    const Vec3 f = row(m, axis);
    const float length = f.getMagnitude();
    if (length == 0.0f || angle == 0.0f) return;
    // Worked out before the loop, because the loop rewrites the row it comes from. Only rows 0 to
    // 2 are turned, so the translation stays.
    const Vec3 unit = scaled(f, 1.0f / length);
    const float cosine = std::cos(angle), sine = std::sin(angle);
    for (int r = 0; r < 3; ++r) {
        const Vec3 turned = rotatedAbout(row(m, r), unit, cosine, sine);
        m.m[4 * r] = turned.x;
        m.m[4 * r + 1] = turned.y;
        m.m[4 * r + 2] = turned.z;
    }
}

const Mat4& ownTransformation(IObject* object) {
    // With a parent the matrix is relative to it, without one it is the world matrix.
    // setOwnTransformation makes the same choice, so a matrix read here can be changed and written
    // back there.
    return object->getParent() != nullptr ? object->getRelativeTransformation() : object->getAbsoluteTransformation();
}

void setOwnTransformation(IObject* object, const Mat4& m) {
    if (object->getParent() != nullptr)
        object->setRelativeTransformation(m);
    else
        object->setAbsoluteTransformation(m);
}

// ---- Contacts ------------------------------------------------------------------------------------

void ResponsePhysics::clearContacts() {
    // The count is the weight of the old means in impulseOn; at 0 the next contact replaces them
    // instead of being blended in.
    mNoCollisions = 0.0f;
    mCollisionNormal = mCollisionNormalPositionalSpeed = mCollisionNormalRotationalSpeed = Vec3(0, 0, 0);
    mContactOffset = Vec3(0, 0, 0);
}

void ResponsePhysics::reset() {
    // Clears the pending pushes as well as the contact means. The grip bits, material values and
    // wheel angle are kept.
    mPositionalAdjusts = mRootAdjusts = mSpeedChange = Vec3(0, 0, 0);
    clearContacts();
}

void ResponsePhysics::impulseOn(const Vec3& relPos, const Vec3& speed, const Vec3& normal, float depth, int materialA,
                                int materialB) {
    const float normalSqr = normal.dot(normal);
    // Cancels the speed along the normal and leaves the sliding part: a speed of (3, -4, 0) on
    // level ground gives (0, 4, 0). Dividing by the squared length allows a normal that is not of
    // unit length, and a zero normal gives no change.
    const Vec3 change = normalSqr != 0.0f ? scaled(normal, -speed.dot(normal) / normalSqr) : Vec3(0, 0, 0);
    // depth is negative inside the surface: -0.2 under an upward normal pushes up by 0.2.
    const Vec3 push = scaled(normal, -depth);
    // Combined rather than summed, so four wheels or corners equally deep in the ground do not
    // lift the body four times.
    mPositionalAdjusts = combine(mPositionalAdjusts, push);
    mSpeedChange = combine(mSpeedChange, change);
    const float k = std::trunc(mNoCollisions);
    mCollisionNormal = runningMean(mCollisionNormal, normal, k);
    mContactOffset = runningMean(mContactOffset, relPos, k);
    mCollisionNormalPositionalSpeed = runningMean(mCollisionNormalPositionalSpeed, speed, k);
    mNoCollisions += 1.0f;
    mPresentGrip = uint8_t(mPermanentGrip | (mPresentGrip & kStaticGrip));
    const IMaterialManager::Surface a = materialSurface(materialA), b = materialSurface(materialB);
    // Unlike the normal, the offset and the speed, the material values are not averaged over the
    // contacts: the last contact of the step decides.
    mFriction = (a.friction + b.friction) * 0.5f;
    mElasticity = (a.elasticity + b.elasticity) * 0.5f;
    mResistance = (a.resistance + b.resistance) * 0.5f;
    IResponsePhysics* root = getRootResponse();
    // The root's push as it stands at this contact. solveImpulse takes it off a suspension part's
    // own push, so that only the part's extra depth remains.
    if (root != nullptr && root != this) mRootAdjusts = root->getPositionalAdjusts();
}

// ---- Terrain and water ---------------------------------------------------------------------------

void ResponsePhysics::checkVsTerrain(float) {
    if ((mCollisionGroups & 1) != 0 || mObject == nullptr) return;
    geom::ICollisionMesh* mesh = getVertexCollision(0);
    if (mesh == nullptr) return;
    const Vec3 pos = positionOf(mObject);
    IPhysicsNode* node = mObject->getPhysicsNode();
    if (node == nullptr) {
        if (mWarnings.allow()) streamError() << "Not physicsNode in collisionTest vs. terrain.";
        return;
    }
    // Contact speeds and the depth in water belong to the whole body, so they are taken from and
    // given to the topmost node.
    IPhysicsNode* root = node;
    while (IPhysicsNode* parent = root->getParent()) root = parent;
    geom::ITerrain* terrain = geom::terrainBase;
    if (terrain == nullptr) return;
    GroundAnswers& ground = mGroundAnswers;
    ground.begin(terrain);

    float lowest = 9999.0f;
    const uint32_t count = mesh->getVertexCount();
    if (count == 0) return;
    // A mesh of up to three vertices is tested by its first one only. An empty mesh has already
    // returned, because the water report below reads vertex 0.
    uint32_t n = count <= 3 ? 1 : count;
    bool vertexTests = true;
    if (n > 10) {
        if (geom::IGeometry* g = getGeometry(mObject, nullptr)) {
            const LocalBoundingBox& box = g->getBoundingBox();
            // Radius of a ball round each end of the box's long axis. The factor is a little over
            // the square root of 2, so the ball also covers the corners: a largest side extent of
            // 1.5 gives 2.145, while the corner is at most 2.12 away. If both balls clear the
            // ground, the vertices are not tested against it.
            const float r = std::min(
                std::max({std::fabs(box.min.x), std::fabs(box.max.x), std::fabs(box.min.y), std::fabs(box.max.y)}) *
                    1.43f,
                30.0f);
            const Vec3 z = row(ownTransformation(mObject), 2);
            const Vec3 front = pos + scaled(z, box.max.z), back = pos + scaled(z, box.min.z);
            if (front.y - r - ground.height(*terrain, GroundAnswers::kFront, front.x, front.z) > 0.0f &&
                back.y - r - ground.height(*terrain, GroundAnswers::kBack, back.x, back.z) > 0.0f)
                vertexTests = false;
        }
    }
    // A soldier tests five vertices, at most as many as its mesh has.
    if (isSoldierObject(mObject)) n = std::min<uint32_t>(5, count);

    const Mat4& t = mObject->getAbsoluteTransformation();
    const geom::CollisionVertex* vertices = mesh->getVertices();
    Vec3 contactSum(0, 0, 0);
    int contacts = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const Vec3 w = placed(vertices[i], t) + pos;
        // The loop runs even with the ground tests off, because the water test needs the lowest
        // vertex.
        if (vertexTests) {
            // The height alone tells whether the vertex touches; the ground's normal is worked
            // out only for a vertex that does.
            const uint32_t place = GroundAnswers::kFirstVertex + i;
            // The same place number goes to height and contact, so both ask about the same vertex.
            const float h = ground.height(*terrain, place, w.x, w.z);
            const float d = w.y - h;
            if (d <= 0.0f) {
                Vec3 normal;
                int mt;
                ground.contact(*terrain, place, w.x, w.z, normal, mt);
                const Vec3 c(w.x, h, w.z);
                const Vec3 s = root->getTangentSpeed(Pos3(c.x, c.y, c.z));
                const Vec3 rel = c - pos;
                const int mv = vertices[i].material;
                // Slow contacts, such as those of a body at rest, are not reported, but they still
                // push.
                if (s.dot(s) > kCallbackSpeedSqr) mObject->handleCollision(nullptr, s, normal, rel, mv, mt);
                impulseOn(rel, s, normal, d, mv, mt);
                contactSum += c;
                ++contacts;
            }
        }
        lowest = std::min(lowest, w.y);
    }
    // Read at the object's own position, unlike the point response, which reads the level at the
    // origin.
    const float water = terrain->getWaterLevel(pos.x, pos.z);
    if (lowest < water) {
        // The depth of the lowest tested vertex: with water at 10 and that vertex at 7 it is 3.
        // The handler is told at each such step, with the surface as the contact, not just on
        // entry.
        root->setUnderWater(water - lowest);
        mObject->handleCollision(nullptr, root->getPositionalSpeed(), Vec3(0, 1, 0), Vec3(0, water - pos.y, 0),
                                 vertices[0].material, 1);
    } else {
        root->setUnderWater(0.0f);
    }
    // Kept for callers: whether this step touched the ground, and the mean of the touching points.
    mIsIntersectingTerrain = contacts > 0;
    mTerrainIntersection = contacts > 0 ? scaled(contactSum, 1.0f / float(contacts)) : Vec3(0, 0, 0);
}

// ---- Object against object -----------------------------------------------------------------------

namespace {

// Two soldiers closer than 1 and overlapping vertically move apart horizontally by 1 - distance;
// a seated one stays and the other takes the whole push.
void pushSoldiersApart(IObject* v, IObject* f) {
    geom::IGeometry* g = v->getGeometry();
    if (g == nullptr) return;
    const LocalBoundingBox& box = g->getBoundingBox();
    const Vec3 pV = translationVectorOf(v->getAbsoluteTransformation());
    const Vec3 pF = translationVectorOf(f->getAbsoluteTransformation());
    // The box of v stands for both soldiers; when one is wholly above the other there is nothing
    // to separate.
    if (pF.y + box.max.y < pV.y + box.min.y || pV.y + box.max.y < pF.y + box.min.y) return;
    const Vec3 d = pF - pV;
    if (d.dot(d) > 1.0f) return;
    const float length = d.getMagnitude();
    // Soldiers standing almost in the same place give no usable direction, so the z axis is taken.
    const Vec3 dir = length < 0.01f ? Vec3(0, 0, 1) : scaled(d, 1.0f / length);
    // For two standing soldiers 0.6 apart on one level the push is 0.4, and each moves 0.2.
    // Dropping the height afterwards makes the push smaller when they stand at different heights.
    Vec3 push = scaled(dir, 1.0f - length);
    push.y = 0.0f;
    float shareV = 0.5f, shareF = 0.5f;
    // If both are seated, both shares end at 0 and neither moves.
    if (v->getParent() != nullptr) {
        shareV = 0.0f;
        shareF = f->getParent() == nullptr ? 1.0f : 0.0f;
    }
    if (f->getParent() != nullptr) {
        shareV = v->getParent() == nullptr ? 1.0f : 0.0f;
        shareF = 0.0f;
    }
    if (IPhysicsNode* n = v->getPhysicsNode())
        n->setAbsolutePosition(Pos3(Vec3(n->getAbsolutePosition()) - scaled(push, shareV)));
    if (IPhysicsNode* n = f->getPhysicsNode())
        n->setAbsolutePosition(Pos3(Vec3(n->getAbsolutePosition()) + scaled(push, shareF)));
}

}  // namespace

void ResponsePhysics::checkObjectVsObject(IObject* v, IObject* f, float dt, float scale) {
    if (v == nullptr || f == nullptr) return;
    const uint32_t classV = templateClassIdOf(v), classF = templateClassIdOf(f);
    // This pair is tested only the other way round, with the projectile as v.
    if (classV == CID_QVSoldierTemplate && classF == CID_ProjectileTemplate) return;
    if (classV == CID_QVSoldierTemplate && classF == CID_QVSoldierTemplate) {
        pushSoldiersApart(v, f);
        return;
    }
    geom::ICollisionMesh* mesh = getVertexCollision(0);
    if (mesh == nullptr) return;
    IObject* rootV = rootOf(v);
    IObject* rootF = rootOf(f);
    IResponsePhysics* rF = f->getResponsePhysics();
    if (rF == nullptr) {
        Debug::constdebug(DTAssert, kResponseSource, __LINE__, "faceResponsePhysics")
            << "Not face response in collisionTest for:" << templateNameOf(f);
        return;
    }
    // The size of the vertex object's root, not that of the face object, decides which face level
    // is tested; a soldier takes level 1 whatever the size.
    const unsigned char lod = rootV->getBoundingRadius() < 4.0f || classV == CID_QVSoldierTemplate ? 1 : 0;
    geom::IVectorCollider* faces = rF->getFaceCollision(lod);
    if (faces == nullptr) return;

    IPhysicsNode* nV = rootV->getPhysicsNode();
    IPhysicsNode* nR = rootF->getPhysicsNode();
    IPhysicsNode* nF = f->getPhysicsNode();
    Vec3 vV(0, 0, 0), vF(0, 0, 0);
    float sV, sF;
    // sV and sF are the shares of the contact that each side takes. sF is negative because speed
    // and depth are measured from v's side. A side without a physics node takes nothing and the
    // other takes the whole.
    if (nV == nullptr) {
        if (nF == nullptr || nR == nullptr) {
            Debug::constdebug(DTAssert, kResponseSource, __LINE__, "facePhysicsNode && faceRootPhysicsNode")
                << "Neither vertexObject nor faceObject physicsNode.";
            return;
        }
        vF = nR->getPositionalSpeed();
        sV = 0.0f;
        sF = -1.0f;
    } else if (nF == nullptr || nR == nullptr) {
        vV = nV->getPositionalSpeed();
        sV = 1.0f;
        sF = 0.0f;
    } else {
        vV = nV->getPositionalSpeed();
        vF = nR->getPositionalSpeed();
        // The heavier the other side, the larger the own share: v of 1000 against f of 3000 gives
        // 0.75 for v and -0.25 for f.
        const float s = nR->getMass() / (nR->getMass() + nV->getMass());
        // Beyond 19 to 1 the heavier side is not moved at all. The static node with its mass of
        // 1e12 ends here against ordinary bodies.
        if (s > 0.95f) {
            sV = 1.0f;
            sF = 0.0f;
        } else if (s < 0.05f) {
            sV = 0.0f;
            sF = -1.0f;
        } else {
            sV = s;
            sF = -(1.0f - s);
        }
    }
    const float aV = sV * scale, aF = sF * scale;
    IResponsePhysics* rV = v->getResponsePhysics();
    if (rV == nullptr) {
        Debug::constdebug(DTAssert, kResponseSource, __LINE__, "vertexResponsePhysics")
            << "Not vertex response in collisionTest for:" << templateNameOf(v);
        return;
    }

    const Mat4& tF = f->getAbsoluteTransformation();
    const Mat4& tV = v->getAbsoluteTransformation();
    const Vec3 posV = positionOf(v), posF = positionOf(f);
    const Vec3 move = scaled(vV - vF, dt);
    // With the start below, each line runs from where v's root was one step ago, relative to f, to
    // the present place of the vertex. A vertex that has already passed through a face is
    // therefore still found.
    const Vec3 d = (posV - positionOf(rootV)) + move;
    const Vec3 start = posV - d;
    uint32_t n = mesh->getVertexCount();
    if (n == 0) return;
    // A mesh of fewer than four vertices is tested by its first one only.
    if (n < 4) n = 1;
    statCheckVectors += int(n);
    const geom::CollisionVertex* vertices = mesh->getVertices();
    const bool projectile = classV == CID_ProjectileTemplate;
    for (uint32_t i = 0; i < n; ++i) {
        const Vec3 delta = placed(vertices[i], tV) + d;
        Vec3 normal, c;
        float f1 = 0, depth = 0, f3 = 0;
        int m = 1;
        if (!faces->getDistanceToGeometry(false, tF, start, delta, normal, c, f1, depth, f3, &m)) continue;
        if (m == 90 && projectile) continue;
        const int mv = vertices[i].material;
        const Pos3 at(c.x, c.y, c.z);
        // A side without a root node counts as standing still.
        const Vec3 rel = (nV != nullptr ? nV->getTangentSpeed(at) : Vec3(0, 0, 0)) -
                         (nR != nullptr ? nR->getTangentSpeed(at) : Vec3(0, 0, 0));
        if (rel.dot(rel) > kCallbackSpeedSqr) {
            // Either object can refuse the contact by returning false, and then neither is pushed.
            // If v refuses, f is not asked.
            if (!v->handleCollision(f, rel, normal, c - posV, mv, m)) continue;
            if (!f->handleCollision(v, scaled(rel, -1.0f), normal, c - posF, m, mv)) continue;
        }
        if (v->getPhysicsNode() != nullptr && aV != 0.0f)
            rV->impulseOn(c - posV, scaled(rel, aV), normal, depth * aV, mv, m);
        // The materials keep v's order here; impulseOn only averages them, so the order has no
        // effect.
        if (nF != nullptr && aF != 0.0f) rF->impulseOn(c - posF, scaled(rel, aF), normal, depth * aF, mv, m);
    }
}

// ---- Applying the contacts -----------------------------------------------------------------------

void ResponsePhysics::solveImpulse(IPhysicsNode* node) {
    if (node == nullptr || mObject == nullptr) return;
    const float fps = g_simulationFps;
    // Multiplying by the steps per second turns a speed change into the acceleration that yields
    // it within one step. A change of 4 at 30 steps a second and an elasticity of 0.5 gives 4 * 30
    // * 0.75 = 90, which is a change of 3 after the step.
    const Vec3 impulse = scaled(mSpeedChange, fps * (1.0f + mElasticity) * 0.5f);
    const uint32_t objectClass = templateClassIdOf(mObject);
    // A contact exactly on the surface has no push, and without a push no impulse is given either.
    const bool adjusted = mPositionalAdjusts.x != 0.0f || mPositionalAdjusts.y != 0.0f || mPositionalAdjusts.z != 0.0f;
    if (objectClass == CID_SpringTemplate) {
        // A suspension part only slides along the contact normal, by at most 1 a step.
        const float k = std::clamp((mPositionalAdjusts - mRootAdjusts).dot(mCollisionNormal), 0.0f, 1.0f);
        const Vec3 shift = scaled(mCollisionNormal, k);
        if (shift.x != 0.0f || shift.y != 0.0f || shift.z != 0.0f)
            node->setAbsolutePosition(Pos3(Vec3(node->getAbsolutePosition()) + shift));
    } else if (mObject->getParent() != nullptr) {
        // A fixed part does not move by itself: its push and impulse go to the root, with the
        // impulse acting at the part's contact point.
        IPhysicsNode* rootNode = rootOf(mObject)->getPhysicsNode();
        if (adjusted && rootNode != nullptr) {
            rootNode->setAbsolutePosition(Pos3(Vec3(rootNode->getAbsolutePosition()) + mPositionalAdjusts));
            const Vec3 at = Vec3(node->getAbsolutePosition()) + mContactOffset;
            rootNode->addAccelerationAtAbsolutePosition(Pos3(at.x, at.y, at.z), impulse);
        }
    } else if (adjusted) {
        node->setAbsolutePosition(Pos3(Vec3(node->getAbsolutePosition()) + mPositionalAdjusts));
        if (objectClass == CID_QVSoldierTemplate) {
            // With no offset the impulse acts at the soldier's own position and has no arm to turn
            // him.
            mContactOffset = Vec3(0, 0, 0);
        } else if (objectClass == CID_ProjectileTemplate) {
            // A projectile turns its nose towards the surface it glances off.
            Mat4 t = ownTransformation(mObject);
            // The turn is at most 10 degrees and follows the angle to the surface: a nose whose
            // product with the normal is -0.5 turns by -5 degrees about the x axis.
            turnAboutOwnAxis(t, 0, 10.0f * std::clamp(row(t, 2).dot(mCollisionNormal), -1.0f, 1.0f));
            setOwnTransformation(mObject, t);
            t = ownTransformation(mObject);
            turnAboutOwnAxis(t, 2, -10.0f * std::clamp(row(t, 0).dot(mCollisionNormal), -1.0f, 1.0f));
            setOwnTransformation(mObject, t);
            mContactOffset = Vec3(0, 0, 0);
        }
        const Vec3 at = Vec3(node->getAbsolutePosition()) + mContactOffset;
        node->addAccelerationAtAbsolutePosition(Pos3(at.x, at.y, at.z), impulse);
    }
    // The mean normal, offset and speed are left in place, because addFriction still reads them.
    mPositionalAdjusts = mRootAdjusts = mSpeedChange = Vec3(0, 0, 0);
}

// ---- Friction ------------------------------------------------------------------------------------

void ResponsePhysics::addFriction(IPhysicsNode* node, float, float, float, float, float, float) {
    if (node == nullptr || mObject == nullptr) return;
    const uint8_t g = mPermanentGrip;
    const float fps = g_simulationFps;
    const Vec3 normal = mCollisionNormal;
    IEngineFeedback* engine = engineAbove(node);
    const bool spring = templateClassIdOf(mObject) == CID_SpringTemplate;

    // The wheel only spins with the engine.
    if ((g & kDummyGrip) != 0 && (g & kEngineGrip) != 0) {
        if (!node->isSleeping() && engine != nullptr && !engine->getBreak())
            SpinWheel(engine->getCurrentRatio() * engine->getCurrentDifferentialRPM(node->getRelativePosition().x));
        // Set to zero on each way out after the null check, so a moving surface has to give its
        // speed anew before the next call.
        mSurfacePositionalSpeed = Vec3(0, 0, 0);
        clearContacts();
        return;
    }
    if (mNoCollisions == 0.0f || g == 0) {
        // Without contact the static grip is lost as well, and the next contact has to earn it
        // again.
        mPresentGrip = 0;
        mSurfacePositionalSpeed = Vec3(0, 0, 0);
        clearContacts();
        return;
    }

    const bool soldier = isSoldierObject(mObject);
    float staticLimit, kineticLimit;
    if (soldier) {
        // The power is worked out again only when normal.y changes. Comparing the bits also lets a
        // NaN match itself.
        if (std::bit_cast<uint32_t>(normal.y) != mSlopeOfBits) {
            mSlopeOfBits = std::bit_cast<uint32_t>(normal.y);
            // Slopes cost a soldier grip quickly: a normal.y of 0.9 leaves about 0.59 of it.
            mSlope = std::pow(normal.y, 5.0f);
        }
        const float slope = mSlope;
        staticLimit = mFriction * 7.2f * 9.82f / fps * slope;
        kineticLimit = mFriction * 4.8f * 9.82f / fps * slope;
    } else {
        // The limits are speed changes per step. On level ground with a friction of 1 and 30 steps
        // a second, the static limit is 0.7365 and the kinetic one 0.491.
        staticLimit = mFriction * 2.25f * 9.82f / fps * normal.y;
        kineticLimit = mFriction * 1.5f * 9.82f / fps * normal.y;
    }

    IPhysicsNode* root = node;
    while (IPhysicsNode* parent = root->getParent()) root = parent;
    // This is only reported; the friction below needs the root's physics node, not its response.
    if (getRootResponse() == nullptr)
        Debug::constdebug(DTAssert, kResponseSource, __LINE__, "physicsRoot && rootResponse")
            << "Not physics and response for root in frictionUpdate for" << templateNameOf(mObject);

    Vec3 sliding = mCollisionNormalPositionalSpeed - mSurfacePositionalSpeed;
    // Adds the speed gravity gives in one step, so that friction on a slope also holds against the
    // coming pull.
    sliding.y += (basicPhysicsSystem != nullptr ? basicPhysicsSystem->getGravity() : 0.0f) / fps;
    const Vec3 tangent = sliding - projection(sliding, normal);
    // The parent's axis is used because SpinWheel turns the wheel itself, and its own z axis would
    // go round with it.
    IPhysicsNode* axisNode = node->getParent() != nullptr ? node->getParent() : node;
    const Vec3 forward = row(axisNode->getAbsoluteTransformation(), 2);

    // Drag in proportion to the sliding speed, applied at the root's own position and separate
    // from the grip limits below.
    if (mResistance > 0.0f) root->addAccelerationAtRelativePosition(Vec3(0, 0, 0), scaled(tangent, -mResistance));

    Vec3 wanted, rolling(0, 0, 0);
    if ((mPresentGrip & (kEngineGrip | kRollGrip)) == 0) {
        // Without roll or engine grip, friction tries to stop the whole sliding motion.
        wanted = scaled(tangent, -1.0f);
    } else if ((mPresentGrip & kEngineGrip) == 0) {
        // A free wheel resists only along its axle, laid flat into the surface. The rest of the
        // motion stays and turns the wheel.
        const Vec3 axle = row(node->getAbsoluteTransformation(), 0);
        const Vec3 a = axle - projection(axle, normal);
        const Vec3 side = projection(tangent, a);
        wanted = scaled(side, -1.0f);
        rolling = tangent - side;
    } else {
        // Without an engine the wheel is held like a braked one.
        if (engine != nullptr) {
            // Cleared first; the value for this step follows once the friction has been limited.
            if (spring)
                if (ISpringFeedback* feedback = node->getSpringFeedback()) feedback->feedbackLoop(0.0f);
            const float w =
                engine->getCurrentRatio() * engine->getCurrentDifferentialRPM(node->getRelativePosition().x);
            // Under the brake rolling stays zero, so the wanted change is the full opposite of the
            // sliding, as for a locked wheel.
            if (!engine->getBreak()) {
                const float c = engine->getClutch();
                // Blends the ground's speed with the engine's: at clutch 0 the engine alone
                // counts, at 1 half of each. A forward speed of 10 and an engine speed of 20 at
                // clutch 1 give 5 + 10 = 15.
                const Vec3 target =
                    scaled(projection(tangent, forward), 0.5f * c) + scaled(forward, w * (1.0f - 0.5f * c));
                rolling = target - projection(target, normal);
            }
        }
        wanted = rolling - tangent;
    }
    // Only rolling motion turns the wheel, so a held wheel gets 0.
    if (spring) SpinWheel(rolling.dot(forward));

    const float wantedSqr = wanted.dot(wanted);
    if ((mPresentGrip & kStaticGrip) != 0) {
        // With the limits 0.7365 and 0.491, a wanted change of 0.6 is met in full while the static
        // grip holds. One of 0.8 breaks the grip and is cut down to 0.491.
        if (wantedSqr > staticLimit * staticLimit && wantedSqr > kTinySqr) {
            wanted = toLength(wanted, staticLimit);
            mPresentGrip = uint8_t(mPresentGrip & ~kStaticGrip);
            const float scaledSqr = wanted.dot(wanted);
            if (scaledSqr > kineticLimit * kineticLimit && scaledSqr > kTinySqr)
                wanted = toLength(wanted, kineticLimit);
        }
    } else if (wantedSqr <= kineticLimit * kineticLimit || wantedSqr <= kTinySqr) {
        // The wanted change is small enough to be met in full, so the contact grips statically
        // from the next step on.
        mPresentGrip = uint8_t(mPresentGrip | kStaticGrip);
    } else {
        wanted = toLength(wanted, kineticLimit);
    }

    if (engine != nullptr) {
        // Called after the limiting, so the engine feels the friction the ground can really give,
        // not the one it asked for.
        const float feedback = engine->feedbackLoop(wanted, forward);
        if (spring)
            if (ISpringFeedback* springNode = node->getSpringFeedback()) springNode->feedbackLoop(feedback);
    }
    Vec3 at(node->getAbsolutePosition());
    // A soldier's friction acts at his own position, which gives it no arm to turn him.
    if (!soldier) at += mContactOffset;
    root->addFrictionAtAbsolutePosition(Pos3(at.x, at.y, at.z), scaled(wanted, fps));
    // The contact must also differ from plain resting; otherwise gravity's small speed at each
    // step would keep waking a body that lies still.
    if (mCollisionNormalPositionalSpeed.dot(mCollisionNormalPositionalSpeed) > kCallbackSpeedSqr &&
        beyondRest(mCollisionNormalPositionalSpeed, normal, mElasticity) && root->getSleepiness() >= 0)
        root->setIsAwake();
    mSurfacePositionalSpeed = Vec3(0, 0, 0);
    clearContacts();
}

void ResponsePhysics::SpinWheel(float speed) {
    // Parts with neither roll nor engine grip are not wheels and do not turn.
    if ((mPermanentGrip & (kEngineGrip | kRollGrip)) == 0 || mObject == nullptr) return;
    auto* geometry = static_cast<geom::IGeometry*>(mObject->queryComponent(geom::IID_IGeometry, geom::IID_IGeometry));
    if (geometry == nullptr) return;
    const LocalBoundingBox& box = geometry->getBoundingBox();
    if (speed > 10000.0f || speed < -10000.0f) {
        if (mWarnings.allow())
            streamDebug() << "Wheel spin out of range for " << templateNameOf(mObject) << ": speed " << speed
                          << ", wheel height " << (box.max.y - box.min.y);
        // A speed out of range adds no turn in this step, instead of throwing the angle far off.
        speed = 0.0f;
    }
    // Half the box height, but at least 0.05, so a flat box does not lead to a division by zero.
    const float radius = std::max((box.max.y - box.min.y) * 0.5f, 0.05f);
    mWheelAngle += speed / radius;
    if (mWheelAngle > 360.0f) mWheelAngle -= 360.0f;
    if (mWheelAngle < -360.0f) mWheelAngle += 360.0f;
    Mat4 t = ownTransformation(mObject);
    turnAboutOwnAxis(t, 0, mWheelAngle);
    setOwnTransformation(mObject, t);
}

}  // namespace vosk::zarn::world
