#pragma once
// A world for collision response: the physics world with a response manager, flat (or sloped)
// ground with water and a segment collider, box collision meshes built with the real simple
// collision mesh, and objects that record the collisions they are told about. Shared by the
// response tests, the scenario driver and the benchmark.
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomCollision/SimpleCollisionMesh.h"
#include "Engine/WorldPhysics/PhysicsWorld.h"
#include "QVMaterialSystem/Module/MaterialManager.h"
#include "Engine/WorldPhysics/ProjectileShooter.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace collision_world {

using namespace physics_world;

// Ground at height base + slope * x with water at `water`; material `material` everywhere. Its
// segment collider reports the crossing of a segment going down through the ground. A change of
// its answers after a body was tested against it counts in geom::groundChanges, as a terrain's
// own changes do (a body at rest keeps the answers for its places).
class Ground final : public geom::ITerrain, public geom::IVectorCollider, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<Ground*>(this);
        if (iid == IID_IBase || iid == geom::IID_ITerrain) return static_cast<geom::ITerrain*>(self);
        if (iid == geom::IID_IVectorCollider) return static_cast<geom::IVectorCollider*>(self);
        return nullptr;
    }
    float base = 0.0f, slope = 0.0f, water = -100.0f;
    int material = 2;

    float heightAt(float x) const { return base + slope * x; }
    Vec3 normal() const {
        const float l = std::sqrt(slope * slope + 1.0f);
        return Vec3(-slope / l, 1.0f / l, 0.0f);
    }
    float getSizeX() const override { return 1024.0f; }
    float getSizeZ() const override { return 1024.0f; }
    void setDebugRLEenabled(bool) override {}
    bool getDebugRLEenabled() override { return false; }
    void setShadowAmbient(Vec3&) override {}
    Vec3& getShadowAmbient() override { return mScratch; }
    void setShadowBorderFadeTime(float) override {}
    float getShadowBorderFadeTime() override { return 0.0f; }
    void setShadowSamplingCullY(float) override {}
    float getShadowSamplingCullY() override { return 0.0f; }
    void* getWaterPatches() override { return nullptr; }
    void setShadowStaticObjectsCullBox(Vec3&) override {}
    Vec3& getShadowStaticObjectsCullBox() override { return mScratch; }
    float getIntensity(Vec3&) override { return 255.0f; }
    float getHeight(float x, float) const override { return heightAt(x); }
    float getAltitude(const Pos3& p) const override { return p.y - heightAt(p.x); }
    int getMaterial(float, float) const override { return material; }
    void getNormal(float, float, Vec3& n) const override { n = normal(); }
    float getHeightAndNormal(float x, float, Vec3& n) const override {
        n = normal();
        return heightAt(x);
    }
    float getSlope(float, float) const override { return std::atan(slope); }
    float getWaterLevel(float, float) const override { return water; }
    void setWaterLevel(float level) override { water = level; }
    bool getWaterVisible() override { return true; }
    float getXZScale() const override { return 1.0f; }
    void setLightVector(const Vec3&) override {}
    void getShadowCells(rend::IRenderView*, rend::IRenderView*, std::vector<unsigned>&) override {}
    void drawShadowCells(const std::vector<unsigned>&, rend::IRenderView*, geom::IRenderContext*) override {}
    void drawLowestLod(rend::IRenderView*, geom::IRenderContext*, unsigned) override {}
    void drawWater(rend::IRenderView*, geom::IRenderContext*) override {}

    bool getDistanceToGeometry(bool, const Mat4&, const Vec3& start, const Vec3& move, Vec3& hitNormal, Vec3& hitPoint,
                               float&, float& depth, float&, int*) const override {
        const Vec3 end = start + move;
        const float above = start.y - heightAt(start.x), below = end.y - heightAt(end.x);
        if (!(above > 0.0f) || below > 0.0f) return false;
        const float t = above / (above - below);
        hitPoint = start + Vec3(move.x * t, move.y * t, move.z * t);
        hitNormal = normal();
        depth = below;
        return true;
    }

private:
    Vec3 mScratch{0, 0, 0};
};

// A box collision mesh (8 corners, 12 outward faces) of the half extents, all of one material,
// built with the simple collision mesh; or its first `vertices` corners only.
inline geom::SimpleCollisionMesh* boxMesh(const Vec3& half, uint16_t material, const Vec3& centre = Vec3(0, 0, 0)) {
    auto* mesh = new geom::SimpleCollisionMesh();
    std::vector<Vec3> corners;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) corners.push_back(centre + Vec3(x * half.x, y * half.y, z * half.z));
    for (const Vec3& c : corners) mesh->addVertex(c);
    // The quads of the six sides by corner index (bit 2: x, bit 1: y, bit 0: z).
    const int sides[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    auto face = [&](int a, int b, int c) {
        const Vec3 n = crossProduct(corners[size_t(c)] - corners[size_t(b)], corners[size_t(b)] - corners[size_t(a)]);
        const Vec3 mid = corners[size_t(a)] + corners[size_t(b)] + corners[size_t(c)];
        const Vec3 out = Vec3(mid.x / 3, mid.y / 3, mid.z / 3) - centre;
        if (n.dot(out) < 0.0f)
            mesh->addFace(a, c, b, material);
        else
            mesh->addFace(a, b, c, material);
    };
    for (const auto& q : sides) {
        face(q[0], q[1], q[2]);
        face(q[0], q[2], q[3]);
    }
    mesh->endCreation();
    return mesh;
}

// A geometry whose bounding box is the mesh's and which answers the mesh's collision faces.
class MeshGeometry final : public geom::IGeometry, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    explicit MeshGeometry(geom::SimpleCollisionMesh* mesh) : mMesh(mesh) { mBox = mesh->getBoundingBox(); }
    ~MeshGeometry() override { mMesh->release(); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == geom::IID_IGeometry)
            return static_cast<geom::IGeometry*>(const_cast<MeshGeometry*>(this));
        if (iid == geom::IID_ICollisionMesh || iid == geom::IID_IVectorCollider) return mMesh->queryInterface(iid);
        return nullptr;
    }
    void draw(rend::IRenderView*, geom::IRenderContext*) override {}
    int32_t getSortMode() override { return 0; }
    bool isSupported(geom::IRenderContext*) override { return true; }
    geom::IGeometryTemplate* getTemplate() override { return nullptr; }
    LocalBoundingBox& getBoundingBox() override { return mBox; }
    float getRadius() override { return (mBox.max - mBox.min).getMagnitude() * 0.5f; }
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}
    geom::SimpleCollisionMesh* mesh() const { return mMesh; }

private:
    geom::SimpleCollisionMesh* mMesh;
    LocalBoundingBox mBox;
};

struct Report {
    IObject* other;
    Vec3 speed, normal, relativePosition;
    int ownMaterial, otherMaterial;
};

// An object that records what it is told about its collisions and answers `answer`. Its storage
// is the heap's, so the faces below may add to it.
class Body : public CompositeObject {
public:
    explicit Body(const IObjectTemplate* t) : CompositeObject(t) {}
    static void* operator new(size_t size) { return ::operator new(size); }
    static void operator delete(void* block) { ::operator delete(block); }
    bool handleCollision(IObject* other, const Vec3& speed, const Vec3& normal, const Vec3& relativePosition,
                         int ownMaterial, int otherMaterial) override {
        reports.push_back({other, speed, normal, relativePosition, ownMaterial, otherMaterial});
        return answer;
    }
    std::vector<Report> reports;
    bool answer = true;
};

class SoldierBody final : public Body, public SoldierFace {
public:
    SoldierFace* getSoldierFace() override { return this; }
    using Body::Body;
    int getKitId() const override { return -1; }
    void setFirstPerson(bool) override {}
    Pos3 getLatencyPosition(IPlayer* viewer) override {
        seenBy = viewer;
        return latency ? *latency : getAbsolutePosition();
    }
    const Pos3* latency = nullptr;
    IPlayer* seenBy = nullptr;
};

class ShotBody final : public Body, public IProjectileShooter {
public:
    using Body::Body;
    int getShooterPlayerId() const override { return shooter; }
    const IProjectileShooter* getProjectileShooter() const override { return this; }
    int shooter = -1;
};

enum class Kind { Rigid, Point, Static };

class CollisionWorld : public World {
public:
    static constexpr float kStep = 1.0f / 30.0f;

    CollisionWorld() {
        objects->initGrid(Vec2(-512, -512), Vec2(512, 512), 7, Vec3(0, 200, 2000));
        responsePhysicsManager = &responses;
        mSavedTerrain = geom::terrainBase;
        geom::terrainBase = &ground;
    }
    ~CollisionWorld() {
        geom::terrainBase = mSavedTerrain;
        responsePhysicsManager = nullptr;
        if (mMaterials != nullptr) {
            materialManager = nullptr;
            mMaterials->release();
        }
    }

    // A material manager whose material 0 answers for every contact. Without one every material
    // answers 1.0. A resting body keeps a contact speed of 2 |g| dt / (1 + elasticity) into the
    // ground; below the wake-up limit (squared 0.1) it may fall asleep.
    void useMaterial(float friction, float elasticity, float resistance) {
        if (mMaterials == nullptr)
            mMaterials = static_cast<MaterialManager*>(MaterialManager::create(IID_IMaterialManager, nullptr));
        materialManager = mMaterials;
        mMaterials->setMaterial(0);
        Material* m = mMaterials->getMaterialPtr(0);
        m->friction = friction;
        m->elasticity = elasticity;
        m->resistance = resistance;
    }

    // A root object of the template at the position, with a box collision mesh of the extents
    // (none when they are zero), a node and a response of the kind, taking part in collision.
    template <class T = Body>
    T* make(const IObjectTemplate* t, const Vec3& extents, const Pos3& position, Kind kind = Kind::Rigid,
            uint16_t material = 0) {
        auto* object = new T(t);
        object->mId = ++mLastId;  // the grid keeps one object per id
        if (extents.x != 0 || extents.y != 0 || extents.z != 0) {
            auto* geometry = new MeshGeometry(boxMesh(Vec3(extents.x / 2, extents.y / 2, extents.z / 2), material));
            object->setComponent(geom::IID_IGeometry, geometry);
            geometry->release();
        }
        object->updateFlags(OFHasCollision | (kind == Kind::Static ? 0u : uint32_t(OFIsDynamic)), 0);
        object->setAbsolutePosition(position);
        object->init();
        IPhysicsNode* node = kind == Kind::Rigid   ? static_cast<IPhysicsNode*>(new PhysicsNode())
                             : kind == Kind::Point ? static_cast<IPhysicsNode*>(new PointPhysicsNode())
                                                   : static_cast<IPhysicsNode*>(new StaticPhysicsNode());
        node->setCompositeObject(object);
        object->setComponent(IID_IPhysicsNode, node);
        node->release();
        nodes.addPhysicsNode(node);
        IResponsePhysics* response = kind == Kind::Rigid ? static_cast<IResponsePhysics*>(new ResponsePhysics())
                                     : kind == Kind::Point
                                         ? static_cast<IResponsePhysics*>(new PointResponsePhysics())
                                         : static_cast<IResponsePhysics*>(new StaticResponsePhysics());
        object->setComponent(IID_IResponsePhysics, response);
        response->release();
        response->setObject(object);
        responses.addObject(object);
        return object;
    }
    // A part below `parent` at the offset, with a rigid-body node and response.
    template <class T = Body>
    T* part(ICompositeObject* parent, const IObjectTemplate* t, const Vec3& extents, const Vec3& offset,
            uint16_t material = 0) {
        T* object = make<T>(t, extents, Pos3(0, 0, 0), Kind::Rigid, material);
        parent->addChild(object);
        object->setRelativePosition(offset);
        return object;
    }

    // One simulation step as the game runs it: nodes, grid, then collision.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            nodes.update(kStep, 0, nullptr);
            objects->updateObjectsInGrid();
            responses.resetCachedCollisionObjects();
            responses.reset();
            responses.update(kStep, nullptr);
        }
    }

    static ResponsePhysics* rigidResponse(IObject* o) { return static_cast<ResponsePhysics*>(o->getResponsePhysics()); }
    static PointResponsePhysics* pointResponse(IObject* o) {
        return static_cast<PointResponsePhysics*>(o->getResponsePhysics());
    }

    Ground ground;
    ResponsePhysicsManager responses;

private:
    geom::ITerrain* mSavedTerrain = nullptr;
    MaterialManager* mMaterials = nullptr;
    uint32_t mLastId = 1000;
};

}  // namespace collision_world
