#pragma once
// A small world for the portal manager: the real object manager and its grid, sector objects whose
// geometry carries a real portal mesh, and passing objects moved by hand.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/GeomCollision/PortalMesh.h"
#include "Engine/WorldObjTemplPortal/PortalManager.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/WorldStandIns.h"

namespace portal_world {

using namespace vosk::zarn;
using namespace vosk::zarn::world;

// A stand-in object that also keeps components of any other id, as world objects do: the first
// component of an id stays, null takes it away, and each stored one is held by a reference.
class Object : public standin::Object {
public:
    using standin::Object::Object;
    ~Object() override {
        for (auto& [id, component] : mOther) component->release();
    }
    bool setComponent(uint32_t iid, IBase* component) override {
        if (iid == geom::IID_IGeometry) return standin::Object::setComponent(iid, component);
        auto it = mOther.find(iid);
        if (component == nullptr) {
            if (it != mOther.end()) {
                it->second->release();
                mOther.erase(it);
            }
            return true;
        }
        if (it == mOther.end()) {
            component->addRef();
            mOther.emplace(iid, component);
        }
        return true;
    }
    IBase* queryComponent(uint32_t componentIid, uint32_t wantedIid) const override {
        if (componentIid == geom::IID_IGeometry) return standin::Object::queryComponent(componentIid, wantedIid);
        auto it = mOther.find(componentIid);
        return it == mOther.end() ? nullptr : it->second->queryInterface(wantedIid);
    }
    void moveTo(float x, float y, float z) { setPosition(x, y, z); }

    std::map<uint32_t, IBase*> mOther;
};

// A geometry whose portal mesh is the one given (its reference is taken over).
class SectorGeometry : public standin::Geometry {
public:
    explicit SectorGeometry(geom::IPortalMesh* mesh) : standin::Geometry(1.0f), mMesh(mesh) {}
    ~SectorGeometry() override { mMesh->release(); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == geom::IID_IPortalMesh) return mMesh->queryInterface(iid);
        return standin::Geometry::queryInterface(iid);
    }

private:
    geom::IPortalMesh* mMesh;
};

// A portal mesh that is not the real one: one portal in the plane x = 0 of its own space facing
// -x, reported a little before the plane, as rounding far from the origin may place it; without
// a collider it answers only the mesh interface.
class StandInPortals : public geom::IPortalMesh, public geom::IPortalCollider, public RefCounted {
public:
    explicit StandInPortals(bool collider) : mCollider(collider) {}
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<StandInPortals*>(this);
        if (iid == geom::IID_IPortalMesh) return static_cast<geom::IPortalMesh*>(self);
        if (iid == geom::IID_IPortalCollider && mCollider) return static_cast<geom::IPortalCollider*>(self);
        return nullptr;
    }
    unsigned getPortalCount() const override { return 1; }
    unsigned getPortalVertexCount(unsigned) const override { return 0; }
    void getPortal(unsigned, std::vector<Vec3>& corners) const override { corners.clear(); }
    const Vec3& getPortalVertex(unsigned, unsigned) const override { return Vec3::getZero(); }
    bool getFirstPortalIntersection(unsigned& portal, Vec3& normal, Vec3& point, float& depth, const Mat4& m,
                                    const Vec3& from, const Vec3& to, bool frontToBack) const override {
        const float a = from.x - m[12], b = to.x - m[12];
        // Enough for any sound caller; a caller that keeps asking gets a bounded answer.
        if (++calls > 100 || !frontToBack || a > 0.02f || b < 0.0f) return false;
        portal = 0;
        normal = Vec3(-1, 0, 0);
        point = Vec3(m[12] - 0.015f, from.y, from.z);
        depth = -b;
        return true;
    }
    mutable int calls = 0;

private:
    bool mCollider;
};

// Two square portals 4 wide and 4 high across x, at x = 0 and x = length in the sector's own
// space, both facing out of the room between them: portal 0 faces -x, portal 1 faces +x.
inline geom::PortalMesh* roomPortals(float length) {
    auto* mesh = static_cast<geom::PortalMesh*>(
        static_cast<geom::IPortalMesh*>(geom::PortalMesh::create(geom::IID_IPortalMesh, nullptr)));
    mesh->beginCreation();
    for (float x : {0.0f, length}) {
        const unsigned base = mesh->addVertex(Vec3(x, -2, -2));
        mesh->addVertex(Vec3(x, -2, 2));
        mesh->addVertex(Vec3(x, 2, 2));
        mesh->addVertex(Vec3(x, 2, -2));
        if (x == 0.0f)
            mesh->addPolygon({base, base + 1, base + 2, base + 3});
        else
            mesh->addPolygon({base + 3, base + 2, base + 1, base});
    }
    mesh->endCreation();
    return mesh;
}

// An event as "<who>:<enter|exit>:<sector template>#<portal>".
class Recorder : public IPortalEventCallback {
public:
    Recorder(std::vector<std::string>& log, std::string who) : mLog(log), mWho(std::move(who)) {}
    void handleEvent(PortalEvent* event) override {
        IObject* sector = event->getPortalObject();
        mLog.push_back(mWho + ":" + (event->getType() == PETEnter ? "enter" : "exit") + ":" +
                       (sector && sector->getTemplate() ? sector->getTemplate()->getName() : std::string("?")) + "#" +
                       std::to_string(event->getPortalId()));
        passing.push_back(event->getPassingObject());
    }
    std::vector<IObject*> passing;

private:
    std::vector<std::string>& mLog;
    std::string mWho;
};

class PortalWorld : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new ObjectManager();
        manager->initGrid(Vec2(-512, -512), Vec2(512, 512), 7, Vec3(0, 200, 2000));
        objectManager = manager;
        portals = new PortalManager();
        portalManager = portals;
    }
    void TearDown() override {
        portalManager = nullptr;
        portals->release();
        objects.clear();
        objectManager = nullptr;
        manager->release();
    }

    standin::Template* templateNamed(const std::string& name) {
        auto& t = templates[name];
        if (!t) t = std::make_unique<standin::Template>(name);
        return t.get();
    }
    // A sector object of the template, its room running from x to x + length, queued for the grid
    // (placeSectors enters them) and registered with the manager.
    Object* sector(const std::string& name, float x, float length = 10.0f) {
        return sectorWith(name, x, length + 4, roomPortals(length));
    }
    Object* sectorWith(const std::string& name, float x, float radius, geom::IPortalMesh* mesh) {
        auto* o = keep(new Object(manager, templateNamed(name), 0x2090400u | OFHasCollision));
        o->moveTo(x, 0, 0);
        o->mRadius = radius;
        auto* g = new SectorGeometry(mesh);
        o->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(g));
        g->release();
        o->updateFlags(OFIsInGrid, 0);
        manager->refreshGridObject(o);
        portals->registerSectorObject(o);
        return o;
    }
    void placeSectors() { manager->updateObjectsInGrid(); }
    // A passing object at (x, 0, 0) tracking the point 1 above its origin.
    Object* walker(const std::string& name, float x) {
        auto* o = keep(new Object(nullptr, templateNamed(name)));
        o->moveTo(x, 0, 0);
        portals->registerPortalPassingObject(o, Vec3(0, 1, 0));
        return o;
    }
    Object* keep(Object* o) {
        objects.emplace_back(o, [](Object* p) { p->release(); });
        return o;
    }
    static IObject* currentSector(IObject* o) {
        auto* passing = static_cast<IPortalPassing*>(o->queryComponent(IID_IPortalPassing, IID_IPortalPassing));
        return passing ? passing->getSector() : nullptr;
    }
    static std::list<IObject*> inside(IObject* sectorObject) {
        std::list<IObject*> out;
        if (auto* s = static_cast<ISector*>(sectorObject->queryComponent(IID_ISector, IID_ISector))) s->getObjects(out);
        return out;
    }

    standin::CullerClasses classes;
    ObjectManager* manager = nullptr;
    PortalManager* portals = nullptr;
    std::map<std::string, std::unique_ptr<standin::Template>> templates;
    std::vector<std::unique_ptr<Object, void (*)(Object*)>> objects;
};

}  // namespace portal_world
