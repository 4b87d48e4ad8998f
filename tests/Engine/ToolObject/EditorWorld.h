#pragma once
// The object editor's test world: the object administrator's world with stand-in geometries (a
// ground plane, scaleable, a tree mesh, a collision mesh), objects placed by the administration
// and the one editor put back to its start values after each case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdmWorld.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/GeomBase/ITreeMesh.h"
#include "Engine/Math/Random.h"
#include "Engine/ToolObject/ObjectEditor.h"

namespace editor_test {

using namespace adm_test;
using vosk::zarn::tool::getObjectEditor;
using vosk::zarn::tool::ObjectEditor;

// A geometry that is whatever the case needs: a ground plane (y = planeY in its object's space),
// scaleable, a tree mesh, a collision mesh with the given vertices, with the given local box.
class StandIn final : public geom::ITreeMesh,
                      public geom::IVectorCollider,
                      public geom::IScaleable,
                      public geom::ICollisionMesh {
public:
    int32_t addRef() override { return ++refs; }
    int32_t release() override {
        const int32_t left = --refs;
        if (left == 0) delete this;
        return left;
    }
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<StandIn*>(this);
        if (iid == geom::IID_IGeometry) return static_cast<geom::IGeometry*>(self);
        if (iid == geom::IID_IVectorCollider && ground) return static_cast<geom::IVectorCollider*>(self);
        if (iid == geom::IID_IScaleable && scaleable) return static_cast<geom::IScaleable*>(self);
        if (iid == geom::IID_ITreeMesh && tree) return static_cast<geom::ITreeMesh*>(self);
        if (iid == geom::IID_ICollisionMesh && mesh) return static_cast<geom::ICollisionMesh*>(self);
        return nullptr;
    }
    // Geometry.
    void draw(rend::IRenderView*, geom::IRenderContext*) override {}
    int32_t getSortMode() override { return 0; }
    bool isSupported(geom::IRenderContext*) override { return true; }
    geom::IGeometryTemplate* getTemplate() override { return nullptr; }
    LocalBoundingBox& getBoundingBox() override { return box; }
    float getRadius() override { return 1.0f; }
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}
    // Tree mesh.
    void setColor(const Vec3& c) override { color = c; }
    const Vec3& getColor() override { return color; }
    void applySwayForce(float) override {}
    void applySway(const Vec2&, float) override {}
    // Ground plane.
    bool getDistanceToGeometry(bool, const Mat4&, const Vec3& position, const Vec3& movement, Vec3& normal, Vec3& point,
                               float&, float&, float&, int*) const override {
        if (movement.y == 0.0f) return false;
        const float t = (planeY - position.y) / movement.y;
        if (t < 0.0f || t > 1.0f) return false;
        normal = Vec3(0, 1, 0);
        point = Vec3(position.x + t * movement.x, planeY, position.z + t * movement.z);
        return true;
    }
    // Scale.
    void setScale(const Vec3& s) override { scale = s; }
    const Vec3& getScale() override { return scale; }
    // Collision mesh.
    void setCollisionLod(unsigned) override {}
    unsigned getCollisionLod() override { return 0; }
    unsigned getNumCollisionLods() override { return 1; }
    uint32_t getVertexCount() const override { return uint32_t(vertices.size()); }
    const geom::CollisionVertex* getVertices() const override { return vertices.empty() ? nullptr : vertices.data(); }
    uint32_t getFaceCount() const override { return 0; }
    const geom::CollisionFace* getFaces() const override { return nullptr; }

    int32_t refs = 1;
    bool ground = false, scaleable = false, tree = false, mesh = false;
    float planeY = 0.0f;
    LocalBoundingBox box{Vec3(0, 0, 0), Vec3(0, 0, 0)};
    Vec3 color{0, 0, 0}, scale{1, 1, 1};
    std::vector<geom::CollisionVertex> vertices;
};

inline StandIn* standInOf(IObject* object) {
    return static_cast<StandIn*>(static_cast<geom::IGeometry*>(object->getGeometry()));
}

inline Mat4 placement(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& p) {
    Mat4 m = Mat4::getIdentity();
    const Vec3 rows[4] = {x, y, z, p};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) m(r, c) = rows[r][c];
    return m;
}

inline void expectRows(const Mat4& m, const std::vector<Vec3>& rows, float tolerance = 1e-5f) {
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m(r, c), rows[r][c], tolerance) << "row " << r << " column " << c;
}

class EditorWorld : public AdmWorld {
protected:
    void SetUp() override {
        AdmWorld::SetUp();
        savedRand = Rand;
        Rand.setSeed(12345);
    }
    void TearDown() override {
        // The one editor outlives the case: it lets go of the case's objects and its settings go back
        // to their start values.
        ObjectEditor& e = *ed;
        e.forgetWorldObjects();
        e.disable();
        e.setMultiSelect(false);
        e.setState(tool::OESelect);
        e.setRotatingAxisYPR(true, true, true);
        e.setPositionAxisDUR(true, true, true);
        e.setFixToGround(false);
        e.setFixToGroundHeight(0.0f);
        e.mCameraPositionSet = false;
        e.enableRandScale = e.enableRandRotation = e.enableRandTilt = e.enableRandColor = true;
        e.enableRandPosition = e.enableRandOffset = false;
        e.randScaleHeight = e.randScaleWidth = Vec2(0.8f, 1.2f);
        e.randPosVariance = 7.0f;
        e.randTilt = 5.0f;
        e.randOffset = -0.5f;
        e.mCurrentRandOffset = 0.0f;
        e.randColorMin = Vec3(0.45f, 0.45f, 0.45f);
        e.randColorMax = Vec3(0.55f, 0.55f, 0.55f);
        Rand = savedRand;
        AdmWorld::TearDown();
    }

    // A placed object of a template of its own at the position.
    IPlayerObject* place(const std::string& templateName, const Vec3& at) {
        const IObjectTemplate* t = objectTemplateManager->getTemplate(templateName);
        if (t == nullptr) t = simpleTemplate(templateName);
        IObject* object = objectTemplateAdm.createObject(t, Pos3(at.x, at.y, at.z));
        return static_cast<IPlayerObject*>(object->queryInterface(IID_IPlayerObject));
    }
    // A ground object: a plane at y = planeY in its own space, placed at `at`.
    IObject* ground(const std::string& name, float planeY, const Vec3& at) {
        IObject* object = place("ground_" + name, at);
        object->setName(name);
        auto* g = new StandIn();
        g->ground = true;
        g->planeY = planeY;
        object->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(g));
        g->release();
        return object;
    }
    // An object with a stand-in geometry that is scaleable and, when asked, a tree mesh.
    IPlayerObject* shaped(const std::string& name, bool scaleable, bool tree, const Vec3& at = Vec3(0, 0, 0)) {
        IPlayerObject* object = place(name, at);
        auto* g = new StandIn();
        g->scaleable = scaleable;
        g->tree = tree;
        object->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(g));
        g->release();
        return object;
    }
    std::vector<IPlayerObject*> marked() const {
        std::vector<IPlayerObject*> list;
        for (const ObjectEditor::MarkedObject* record : ed->getMarkedObjects()) list.push_back(record->object);
        return list;
    }

    ObjectEditor* ed = getObjectEditor();
    Random savedRand;
};

}  // namespace editor_test
