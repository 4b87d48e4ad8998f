// The skeleton collision mesh: its outline and faces, the bone walk with its radius, extension and
// outputs, the collision offset, and the segment distance against a double-precision reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/GeomBase/SkeletonCollisionMesh.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;
using vosk::anim::Skeleton;

namespace skeletonmesh_cases {

Mat4 placedAt(float x, float y, float z) {
    Mat4 m = Mat4::getIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// A template and one mesh made from it, released again at the end.
class SkeletonMeshTest : public testing::Test {
protected:
    void SetUp() override {
        templ = static_cast<SkeletonCollisionMeshTemplate*>(
            static_cast<IGeometryTemplate*>(SkeletonCollisionMeshTemplate::create(IID_IGeometryTemplate, nullptr)));
        ASSERT_NE(templ, nullptr);
        geometry = templ->createGeometry();
        mesh = static_cast<ISkeletonCollisionMesh*>(geometry->queryInterface(IID_ISkeletonCollisionMesh));
        collider = static_cast<IVectorCollider*>(geometry->queryInterface(IID_IVectorCollider));
        // A root at the origin, a bone at (0, 1, 0) whose x axis is turned to (0, 0, 1), and one
        // further bone at (0, 2, 0) turned back.
        static const std::string bytes = korrin_test::skeletonBytes(
            "bones", "'mesh root:-:I:0,0,0;mesh bone:0:0,0,1,0,1,0,-1,0,0:0,1,0;mesh tip:1:Y:0,1,0'");
        bool ok = false;
        korrin_test::loadSkeleton(skeletonFile, bytes, &ok);
        ASSERT_TRUE(ok);
        vosk::anim::BoneManager& names = vosk::anim::BoneManager::getInstance();
        root = names.getBoneNameIndex("mesh root");
        middle = names.getBoneNameIndex("mesh bone");
        tip = names.getBoneNameIndex("mesh tip");
    }
    void TearDown() override {
        skeletonFile.reset();
        geometry->release();
        templ->release();
    }

    struct Answer {
        bool hit;
        Vec3 axis, point;
        float first, second, third;
        int tag;
    };
    // A query with recognisable values in every output.
    Answer ask(const Vec3& start, const Vec3& motion, const Mat4& transform = Mat4::getIdentity(),
               bool withTag = true) {
        Answer a{false, Vec3(7, 7, 7), Vec3(8, 8, 8), 5.0f, 6.0f, 9.0f, -5};
        a.hit = collider->getDistanceToGeometry(false, transform, start, motion, a.axis, a.point, a.first, a.second,
                                                a.third, withTag ? &a.tag : nullptr);
        return a;
    }

    SkeletonCollisionMeshTemplate* templ = nullptr;
    IGeometry* geometry = nullptr;
    ISkeletonCollisionMesh* mesh = nullptr;
    IVectorCollider* collider = nullptr;
    korrin_test::SkeletonPools pools;
    std::optional<Skeleton> skeletonFile;
    Skeleton& skeleton = skeletonFile.emplace();
    int16_t root = -1, middle = -1, tip = -1;  // the bones' name indexes
};

TEST_F(SkeletonMeshTest, TemplateHoldsTheOutlineAndTheMeshAnswersItsFaces) {
    ASSERT_EQ(templ->getPoints().size(), 17u);
    for (const CollisionVertex& v : templ->getPoints()) EXPECT_EQ(v.material, 41);
    EXPECT_EQ(templ->getPoints()[0].getPosition(), Vec3(0, -1, 0));
    EXPECT_EQ(templ->getPoints()[16].getPosition(), Vec3(-0.5f, 0.8f, 0));
    EXPECT_EQ(templ->getBoundingBox().min, Vec3(-0.5f, -1.0f, -0.5f));
    EXPECT_EQ(templ->getBoundingBox().max, Vec3(0.5f, 0.8f, 0.5f));
    EXPECT_FLOAT_EQ(templ->getRadius(), 1.0f);
    EXPECT_EQ(templ->getClassID(), CID_SkeletonCollisionMeshTemplate);
    EXPECT_EQ(templ->queryInterface(IID_IPersist), static_cast<IGeometryTemplate*>(templ));
    EXPECT_EQ(templ->queryInterface(IID_IGeometry), nullptr);
    EXPECT_EQ(SkeletonCollisionMeshTemplate::create(IID_IGeometryTemplate, templ), nullptr);  // no outer object

    for (uint32_t iid : {IID_IBase, IID_IRenderable, IID_IGeometry, IID_ISkeletonCollisionMesh})
        EXPECT_EQ(geometry->queryInterface(iid), static_cast<IBase*>(mesh));
    auto* faces = static_cast<ICollisionMesh*>(geometry->queryInterface(IID_ICollisionMesh));
    ASSERT_NE(faces, nullptr);
    EXPECT_NE(static_cast<void*>(faces), static_cast<void*>(mesh));
    EXPECT_EQ(geometry->queryInterface(IID_IPersist), nullptr);
    // One count for all faces.
    EXPECT_EQ(faces->addRef(), 2);
    EXPECT_EQ(collider->release(), 1);

    EXPECT_EQ(faces->getVertexCount(), 17u);
    EXPECT_EQ(faces->getFaceCount(), 0u);
    EXPECT_EQ(faces->getFaces(), nullptr);
    EXPECT_EQ(faces->getNumCollisionLods(), 0u);
    EXPECT_EQ(geometry->getTemplate(), templ);
    EXPECT_EQ(&geometry->getBoundingBox(), &templ->getBoundingBox());
    EXPECT_EQ(geometry->getSortMode(), 1);
    int bone = 3;
    EXPECT_EQ(mesh->getLatestCollision(bone), Vec3(0, 0, 0));
    EXPECT_EQ(bone, -1);
}

TEST_F(SkeletonMeshTest, MissesWithoutSkeletonOrCollisionBones) {
    Answer a = ask(Vec3(-1, 0.5f, 0), Vec3(2, 0, 0));
    EXPECT_FALSE(a.hit);
    EXPECT_EQ(a.point, Vec3(8, 8, 8));
    EXPECT_EQ(a.second, 6.0f);
    mesh->setSkeleton(&skeleton);
    EXPECT_FALSE(ask(Vec3(-1, 0.5f, 0), Vec3(2, 0, 0)).hit);
    skeleton.setSkeletonCollisionBone(root, 1.0f, 0.0f, 1);  // the root has no parent: not a collision bone
    skeleton.setSkeletonCollisionBone(-1, 1.0f, 0.0f, 1);    // no such bone
    EXPECT_TRUE(skeleton.getCollisionBones().empty());
    skeleton.setSkeletonCollisionBone(middle, 1.0f, 0.0f, 1);
    EXPECT_TRUE(ask(Vec3(-1, 0.5f, 0), Vec3(2, 0, 0)).hit);
    mesh->setSkeleton(nullptr);
    EXPECT_FALSE(ask(Vec3(-1, 0.5f, 0), Vec3(2, 0, 0)).hit);
}

TEST_F(SkeletonMeshTest, FirstDeclaredBoneWinsAndFillsTheOutputs) {
    mesh->setSkeleton(&skeleton);
    skeleton.setSkeletonCollisionBone(tip, 4.0f, 0.0f, 22);     // (0,1,0)-(0,2,0): 0.5 away, within 2
    skeleton.setSkeletonCollisionBone(middle, 4.0f, 0.0f, 11);  // (0,0,0)-(0,1,0): crossed
    const Vec3 motion(0, 0, 6);
    Answer a = ask(Vec3(0, 0.5f, -3), motion);
    ASSERT_TRUE(a.hit);
    EXPECT_EQ(a.tag, 22);
    EXPECT_EQ(a.point, Vec3(0, 2, 0));  // the bone's own position, in the world
    EXPECT_EQ(a.axis, Vec3(1, 0, 0));
    EXPECT_EQ(a.first, 5.0f);  // untouched
    EXPECT_FLOAT_EQ(a.second, -0.1f);
    EXPECT_FLOAT_EQ(a.third, -0.1f);
    int bone = -1;
    EXPECT_EQ(mesh->getLatestCollision(bone), motion);
    EXPECT_EQ(bone, 2);

    // A miss keeps the latest hit; a null tag output is allowed.
    EXPECT_FALSE(ask(Vec3(30, 0, -3), Vec3(0, 0, 6)).hit);
    EXPECT_EQ(mesh->getLatestCollision(bone), motion);
    EXPECT_EQ(bone, 2);
    Answer untagged = ask(Vec3(0, 0.5f, -3), Vec3(0, 0, 7), Mat4::getIdentity(), false);
    EXPECT_TRUE(untagged.hit);
    EXPECT_EQ(untagged.tag, -5);
    EXPECT_EQ(mesh->getLatestCollision(bone), Vec3(0, 0, 7));
}

TEST_F(SkeletonMeshTest, ThresholdIsASquaredRadiusAndEqualityMisses) {
    mesh->setSkeleton(&skeleton);
    skeleton.setSkeletonCollisionBone(middle, 0.25f, 0.0f, 1);
    // A line at distance 0.5 from the bone: squared distance exactly 0.25.
    EXPECT_FALSE(ask(Vec3(0.5f, 0.5f, -1), Vec3(0, 0, 2)).hit);
    skeleton.getBone(1).collisionRadius = 0.2500001f;
    EXPECT_TRUE(ask(Vec3(0.5f, 0.5f, -1), Vec3(0, 0, 2)).hit);
    skeleton.getBone(1).collisionRadius = 0.01f;
    EXPECT_TRUE(ask(Vec3(0.09f, 0.5f, -1), Vec3(0, 0, 2)).hit);
    EXPECT_FALSE(ask(Vec3(0.11f, 0.5f, -1), Vec3(0, 0, 2)).hit);
}

TEST_F(SkeletonMeshTest, ShiftMovesTheBodySegmentAlongTheBone) {
    mesh->setSkeleton(&skeleton);
    skeleton.setSkeletonCollisionBone(middle, 0.01f, 0.0f, 1);
    const Vec3 across(0, 0, 2);
    EXPECT_TRUE(ask(Vec3(0, 0.25f, -1), across).hit);
    EXPECT_FALSE(ask(Vec3(0, 1.4f, -1), across).hit);
    // Shift 0.5: from the middle of the bone to half a bone length beyond its end.
    skeleton.getBone(1).collisionExtension = 0.5f;
    EXPECT_FALSE(ask(Vec3(0, 0.25f, -1), across).hit);
    EXPECT_TRUE(ask(Vec3(0, 1.4f, -1), across).hit);
    EXPECT_FALSE(ask(Vec3(0, 1.7f, -1), across).hit);
}

TEST_F(SkeletonMeshTest, QueryIsBroughtIntoTheObjectsFrame) {
    mesh->setSkeleton(&skeleton);
    skeleton.setSkeletonCollisionBone(middle, 0.01f, 0.0f, 1);
    // The object turned a quarter about y (its x axis along world -z) and moved to (10, 0, 5).
    Mat4 m = Mat4::getIdentity();
    m[0] = 0;
    m[2] = -1;
    m[8] = 1;
    m[10] = 0;
    m[12] = 10;
    m[14] = 5;
    // Its bone stands at world (10, 0..1, 5); a shot along world x through it hits, one beside it misses.
    Answer a = ask(Vec3(8, 0.5f, 5), Vec3(4, 0, 0), m);
    EXPECT_TRUE(a.hit);
    EXPECT_EQ(a.point, Vec3(10, 1, 5));
    EXPECT_FALSE(ask(Vec3(8, 0.5f, 6), Vec3(4, 0, 0), m).hit);
}

TEST_F(SkeletonMeshTest, OffsetMovesThePointsOnlyForAChangeOfAtLeastTheLimit) {
    auto* faces = static_cast<ICollisionMesh*>(geometry->queryInterface(IID_ICollisionMesh));
    mesh->setCollisionOffset(Vec3(0.3f, 0, 0));  // squared 0.09: below 0.1
    EXPECT_EQ(faces->getVertices()[0].getPosition(), Vec3(0, -1, 0));
    mesh->setCollisionOffset(Vec3(0, 0, 0.4f));
    for (uint32_t i = 0; i < 17; ++i) {
        EXPECT_EQ(faces->getVertices()[i].getPosition(), templ->getPoints()[i].getPosition() + Vec3(0, 0, 0.4f));
        EXPECT_EQ(faces->getVertices()[i].material, 41);
    }
    EXPECT_EQ(templ->getPoints()[0].getPosition(), Vec3(0, -1, 0));  // the template keeps its outline
}

TEST(SkeletonMeshPool, ServesTwoHundredAndFiftySixMeshesAChunk) {
    SkeletonCollisionMesh::closeMemory();
    SkeletonCollisionMesh::initMemory();
    auto* pool = dynamic_cast<MemoryPool*>(SkeletonCollisionMesh::mMemoryPool);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->maxNumAllocs(), 256);
    EXPECT_GE(pool->blockSize(), sizeof(SkeletonCollisionMesh));
    auto* templ =
        static_cast<IGeometryTemplate*>(SkeletonCollisionMeshTemplate::create(IID_IGeometryTemplate, nullptr));
    std::vector<IGeometry*> meshes;
    for (int i = 0; i < 300; ++i) meshes.push_back(templ->createGeometry());
    EXPECT_EQ(pool->allocationCount(), 256);
    ASSERT_NE(pool->nextPool(), nullptr);
    for (IGeometry* m : meshes) m->release();
    EXPECT_EQ(pool->allocationCount(), 0);
    templ->release();
}

// ---- Segment tests ------------------------------------------------------------------------------

struct D3 {
    double x, y, z;
};
D3 d3(const Vec3& v) { return {v.x, v.y, v.z}; }
D3 sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 at(D3 p, D3 d, double s) { return {p.x + s * d.x, p.y + s * d.y, p.z + s * d.z}; }

double pointToSegment(D3 p, D3 a, D3 d) {
    const double len = dot(d, d);
    const double s = len > 0 ? std::clamp(dot(sub(p, a), d) / len, 0.0, 1.0) : 0.0;
    const D3 q = sub(p, at(a, d, s));
    return dot(q, q);
}

// The least squared distance: the lines' closest points when both lie on the segments, else the
// best of the four end-point cases.
double referenceDistance(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
    const D3 a = d3(p0), b = d3(q0), d0 = sub(d3(p1), a), d1 = sub(d3(q1), b), r = sub(a, b);
    double best = std::min({pointToSegment(a, b, d1), pointToSegment(d3(p1), b, d1), pointToSegment(b, a, d0),
                            pointToSegment(d3(q1), a, d0)});
    const double A = dot(d0, d0), B = dot(d0, d1), C = dot(d1, d1), D = dot(d0, r), E = dot(d1, r);
    const double det = A * C - B * B;
    if (det > 1e-12 * A * C) {
        const double s = (B * E - C * D) / det, t = (A * E - B * D) / det;
        if (s >= 0 && s <= 1 && t >= 0 && t <= 1) {
            const D3 gap = sub(at(a, d0, s), at(b, d1, t));
            best = std::min(best, dot(gap, gap));
        }
    }
    return best;
}

TEST(CapsuleDistance, AgreesWithADoublePrecisionReference) {
    std::mt19937 random(142);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f), unit(-1.0f, 1.0f), length(0.2f, 4.0f);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        Vec3 p0(coordinate(random), coordinate(random), coordinate(random));
        Vec3 q0(coordinate(random), coordinate(random), coordinate(random));
        Vec3 p1, q1;
        if (i % 2 == 0) {
            p1 = Vec3(coordinate(random), coordinate(random), coordinate(random));
            q1 = Vec3(coordinate(random), coordinate(random), coordinate(random));
        } else {
            // Parallel or opposite segments of different lengths, on whole numbers so that the
            // determinant is exactly 0.
            const auto whole = [&](float v) { return std::round(v); };
            const Vec3 a0(whole(p0.x), whole(p0.y), whole(p0.z)), b0(whole(q0.x), whole(q0.y), whole(q0.z));
            const Vec3 d(whole(unit(random) * 3), whole(unit(random) * 3), 1.0f);
            const float a = whole(length(random)) + 1, b = (i % 4 == 1 ? 1.0f : -1.0f) * (whole(length(random)) + 1);
            p0 = a0;
            q0 = b0;
            p1 = p0 + Vec3(d.x * a, d.y * a, d.z * a);
            q1 = q0 + Vec3(d.x * b, d.y * b, d.z * b);
        }
        const double expected = referenceDistance(p0, p1, q0, q1);
        const float got = checkCapsuleCollision(p0, p1, q0, q1);
        ASSERT_NEAR(got, expected, 2e-3 * (1.0 + expected)) << i;
        ++checked;
    }
    EXPECT_EQ(checked, 200000);
    // Exact cases: crossing, skew at distance 2, collinear with a gap of 1, a point against a segment.
    EXPECT_FLOAT_EQ(checkCapsuleCollision(Vec3(-1, 0, 0), Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 1, 0)), 0.0f);
    EXPECT_FLOAT_EQ(checkCapsuleCollision(Vec3(-1, 0, 0), Vec3(1, 0, 0), Vec3(0, -1, 2), Vec3(0, 1, 2)), 4.0f);
    EXPECT_FLOAT_EQ(checkCapsuleCollision(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(3, 0, 0)), 1.0f);
    EXPECT_FLOAT_EQ(checkCapsuleCollision(Vec3(0, 0, 0), Vec3(0, 2, 0), Vec3(3, 1, 0), Vec3(3, 1, 0)), 9.0f);
}

TEST(EllipsoidAndCylinder, DecideByTheirOwnRules) {
    // Along z the reference vector is (0, 1, 0) and the frame rows are (-1, 0, 0), (0, 1, 0),
    // (0, 0, 1): the quadratic form is 0.01 (-x² + y² + z²) about the segment's middle (0, 0, 1).
    const Vec3 p0(0, 0, 0), p1(0, 0, 2);
    EXPECT_EQ(checkEllipsoidCollision(p0, p1, Vec3(0, 1, 1), Vec3(0, 3, 1)), 0.0f);       // starts inside
    EXPECT_EQ(checkEllipsoidCollision(p0, p1, Vec3(0, 20, 1), Vec3(0, 25, 1)), 1000.0f);  // moves away
    EXPECT_EQ(checkEllipsoidCollision(p0, p1, Vec3(0, 20, 1), Vec3(0, -20, 1)), 0.0f);    // passes through
    EXPECT_EQ(checkEllipsoidCollision(p0, p1, Vec3(0, 20, 1), Vec3(0, 20, 6)), 1000.0f);  // no root
    // Cylinder of radius 0.05 about the axis, its height range taken from world z.
    EXPECT_EQ(checkCylinderCollision(p0, p1, Vec3(-1, 0.2f, 1), Vec3(1, 0.2f, 1)), 1000.0f);
    EXPECT_NEAR(checkCylinderCollision(p0, p1, Vec3(-1, 0.03f, 1), Vec3(1, 0.03f, 1)), 0.03f, 1e-6f);
    EXPECT_EQ(checkCylinderCollision(p0, p1, Vec3(-1, 0.03f, 5), Vec3(1, 0.03f, 5)), 1000.0f);  // above the body
    // Beside the axis but not passing it: both ends on one side, outside the radius.
    EXPECT_EQ(checkCylinderCollision(p0, p1, Vec3(1, 0.03f, 1), Vec3(2, 0.03f, 1)), 1000.0f);
}

}  // namespace skeletonmesh_cases
