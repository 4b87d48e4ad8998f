#pragma once
// The hit volume of an animated character: one capsule per collision bone of its skeleton's
// current pose. Segment queries tell whether a shot meets the character and which bone; the
// character reads back the latest hit bone and direction when it takes damage. It draws nothing
// and has no faces; its points are a fixed coarse body outline.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Math/BoundingBox.h"

namespace vosk::anim {
class Skeleton;
}

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::geom {

inline constexpr uint32_t CID_SkeletonCollisionMeshTemplate = 0x9EA71D5Eu;
inline constexpr uint32_t IID_ISkeletonCollisionMesh = 0x281F41FFu;

class ISkeletonCollisionMesh : public IGeometry {
public:
    // Null returns the mesh to the state in which every query misses.
    virtual void setSkeleton(anim::Skeleton* skeleton) = 0;
    virtual void sampleCollisionSkeleton() = 0;
    // The latest hit bone (-1 before any hit) into bone; returns the latest hit's motion.
    virtual const Vec3& getLatestCollision(int& bone) = 0;
    virtual void setCollisionOffset(const Vec3& offset) = 0;

protected:
    ~ISkeletonCollisionMesh() = default;
};

// Squared distance between the segments P0-P1 and Q0-Q1 (closest points of two segments).
float checkCapsuleCollision(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1);
// 0 when the query segment meets the thin ellipsoid around the body segment, else 1000.
float checkEllipsoidCollision(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1);
// The query line's distance from the body axis when it meets the cylinder of radius 0.05 around
// it, else 1000.
float checkCylinderCollision(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1);

class SkeletonCollisionMeshTemplate final : public IGeometryTemplate, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    SkeletonCollisionMeshTemplate();

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_SkeletonCollisionMeshTemplate; }
    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    IGeometry* createGeometry() override;

    // Box and radius from the points; nothing when there are none.
    void computeBoundingValues();

    LocalBoundingBox& getBoundingBox() { return mBoundingBox; }
    float getRadius() const { return mRadius; }
    const std::vector<CollisionVertex>& getPoints() const { return mPoints; }

private:
    std::string mName;
    LocalBoundingBox mBoundingBox{Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f)};
    float mRadius = 1.0f;
    std::vector<CollisionVertex> mPoints;
};

class SkeletonCollisionMesh final : public ISkeletonCollisionMesh,
                                    public IVectorCollider,
                                    public ICollisionMesh,
                                    public RefCounted {
public:
    // Instances come from the class pool, 256 to a chunk.
    static void initMemory();
    static void closeMemory();
    static void* operator new(size_t size);
    static void operator delete(void* block);
    static IMemoryPool* mMemoryPool;

    explicit SkeletonCollisionMesh(SkeletonCollisionMeshTemplate* from);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void draw(rend::IRenderView*, IRenderContext*) override {}
    int32_t getSortMode() override { return 1; }
    bool isSupported(IRenderContext*) override { return true; }
    IGeometryTemplate* getTemplate() override { return mTemplate; }
    LocalBoundingBox& getBoundingBox() override { return mTemplate->getBoundingBox(); }
    float getRadius() override { return mTemplate->getRadius(); }
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}

    void setSkeleton(anim::Skeleton* skeleton) override { mSkeleton = skeleton; }
    void sampleCollisionSkeleton() override {}
    const Vec3& getLatestCollision(int& bone) override {
        bone = mLatestCollisionBone;
        return mLatestCollisionDirection;
    }
    void setCollisionOffset(const Vec3& offset) override;

    // Tests the segment against the capsules of the collision bones in declaration order; the
    // first bone hit answers. The two-sided flag and normalMovement are not used.
    bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                               Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                               float& travelValue, int* tag) const override;

    void setCollisionLod(unsigned) override {}
    unsigned getCollisionLod() override { return 0; }
    unsigned getNumCollisionLods() override { return 0; }
    uint32_t getVertexCount() const override { return static_cast<uint32_t>(mTemplate->getPoints().size()); }
    const CollisionVertex* getVertices() const override { return mPoints.data(); }
    uint32_t getFaceCount() const override { return 0; }
    const CollisionFace* getFaces() const override { return nullptr; }

private:
    SkeletonCollisionMeshTemplate* mTemplate;  // not counted: the template outlives its meshes
    anim::Skeleton* mSkeleton = nullptr;       // not counted
    Vec3 mCollisionOffset{0.0f, 0.0f, 0.0f};
    // Written by the const query: the latest hit belongs to the answer, not to the shape.
    mutable Vec3 mLatestCollisionDirection{0.0f, 0.0f, 0.0f};
    mutable int32_t mLatestCollisionBone = -1;
    std::vector<CollisionVertex> mPoints;
};

}  // namespace vosk::zarn::geom
