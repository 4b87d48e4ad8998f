#pragma once
// What the tree tests and the ".tm" fuzz target share: a test collider registered under the
// collision mesh classes (its stored form: a u32 point count, then the points as three floats),
// a decoy that answers the same interfaces from outside them, and their registration.
#include <cstdint>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/GeomBase/TreeMesh.h"
#include "Engine/GeomBase/TreeRenderer.h"
#include "Engine/Io/IStreamPersist.h"
#include "Engine/Io/StreamUtil.h"

namespace treetest {

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

inline constexpr uint32_t CID_TestCollider = 0x7E57C011u;
inline constexpr uint32_t CID_DecoyCollider = 0x7E57DEC0u;

// Answers every query with a hit at the start and remembers the last query.
class TestCollider : public IVectorCollider, public ICollisionMesh, public io::IStreamPersist, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<TestCollider>(iid, outer); }
    static int& created() {
        static int count = 0;
        return count;
    }

    TestCollider() { ++created(); }

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<TestCollider*>(this);
        if (iid == IID_IBase || iid == IID_IVectorCollider) return static_cast<IVectorCollider*>(self);
        if (iid == IID_ICollisionMesh) return static_cast<ICollisionMesh*>(self);
        if (iid == IID_IPersist || iid == io::IID_IStreamPersist) return static_cast<io::IStreamPersist*>(self);
        return nullptr;
    }
    uint32_t getClassID() const override { return CID_TestCollider; }
    bool load(io::IStream* stream) override {
        uint32_t count = 0;
        if (!io::safeRead(stream, count) || uint64_t(count) * 12 > stream->getAvailableBytes()) return false;
        std::vector<CollisionVertex> points(count);
        for (CollisionVertex& p : points)
            if (!io::safeRead(stream, p.x) || !io::safeRead(stream, p.y) || !io::safeRead(stream, p.z)) return false;
        mPoints.swap(points);
        return true;
    }
    bool save(io::IStream* stream) override {
        bool whole = io::safeWrite(stream, static_cast<uint32_t>(mPoints.size()));
        for (const CollisionVertex& p : mPoints)
            whole = io::safeWrite(stream, p.x) && io::safeWrite(stream, p.y) && io::safeWrite(stream, p.z) && whole;
        return whole;
    }
    bool isDirty() override { return false; }

    bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                               Vec3& hitNormal, Vec3& hitPoint, float&, float&, float& travelValue,
                               int* material) const override {
        lastTwoSided = twoSided;
        lastTransform = transform;
        lastPosition = position;
        lastMovement = movement;
        hitNormal = Vec3(0, 1, 0);
        hitPoint = position;
        travelValue = 0.5f;
        if (material != nullptr) *material = 7;
        return true;
    }

    void setCollisionLod(unsigned) override {}
    unsigned getCollisionLod() override { return 0; }
    unsigned getNumCollisionLods() override { return 1; }
    uint32_t getVertexCount() const override { return static_cast<uint32_t>(mPoints.size()); }
    const CollisionVertex* getVertices() const override { return mPoints.data(); }
    uint32_t getFaceCount() const override { return 0; }
    const CollisionFace* getFaces() const override { return nullptr; }

    std::vector<CollisionVertex> mPoints;
    mutable bool lastTwoSided = false;
    mutable Mat4 lastTransform = Mat4::getIdentity();
    mutable Vec3 lastPosition{0, 0, 0};
    mutable Vec3 lastMovement{0, 0, 0};
};

// The same class under a name outside the collision meshes: a ".tm" must never create it.
class DecoyCollider final : public TestCollider {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<DecoyCollider>(iid, outer); }
    static int& created() {
        static int count = 0;
        return count;
    }
    DecoyCollider() { ++created(); }
    uint32_t getClassID() const override { return CID_DecoyCollider; }
};

class TreeTestModule final : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back(
            {CID_TreeMeshTemplate, "vosk.zarn.geom.GeometryTemplate.TreeMesh", &TreeMeshTemplate::create});
        classes.push_back({CID_TreeRenderer, "vosk.zarn.geom.TreeRenderer.Standard", &TreeRenderer::create});
        classes.push_back({CID_TestCollider, "vosk.zarn.geom.CollisionMesh.Test", &TestCollider::create});
        classes.push_back({CID_DecoyCollider, "vosk.zarn.geom.Decoy.Test", &DecoyCollider::create});
    }
};

// Registers the tree template, the tree renderer and the two test classes with the class manager
// once per process.
inline void registerTreeClasses() {
    static bool done = [] {
        auto* module = new TreeTestModule();
        classManager->registerServer(module);
        module->release();
        return true;
    }();
    (void)done;
}

}  // namespace treetest
