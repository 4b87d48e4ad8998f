// The static objects of a level in its local map: which objects of the grid table are drawn and
// with which brush, boxes cut at the clip heights at their last level of detail, structures drawn
// last with their doorways cut open, the off-grid report, the ground freed under sampled objects
// and the landscape removal of an object's faces.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "AIKnowledge/IAIObject.h"
#include "AIPathFinding/Main/Brush.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "PathGrid.h"
#include "TestTerrain.h"

namespace localmapobjects_test {

using vosk::qv::ai::Brush;
using vosk::qv::ai::LocalMap;
using vosk::qv::ai::MapPos;
using vosk::zarn::Mat4;
using vosk::zarn::Vec3;
using vosk::zarn::geom::CollisionFace;
using vosk::zarn::geom::CollisionVertex;

constexpr int kBits = 6;  // a 64 x 64 grid
constexpr uint32_t kObstacleClass = 38063;

// A box from (-w/2, 0, -d/2) to (w/2, h, d/2), two triangles a side, one set per level of detail
// (level k is k + 1 times as wide); it answers the vector collider for rays straight down.
class BoxGeometry final : public vosk::zarn::geom::IGeometry,
                          public vosk::zarn::geom::ICollisionMesh,
                          public vosk::zarn::geom::IVectorCollider {
public:
    BoxGeometry(float w, float h, float d, unsigned lods = 1, uint16_t material = 0) {
        for (unsigned k = 0; k < lods; ++k) {
            Lod lod;
            const float s = float(k + 1);
            for (int i = 0; i < 8; ++i) {
                CollisionVertex v;
                v.setPosition(Vec3((i & 1 ? 0.5f : -0.5f) * w * s, (i & 2 ? h : 0.0f), (i & 4 ? 0.5f : -0.5f) * d * s));
                lod.vertices.push_back(v);
            }
            const uint16_t f[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                       {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
            for (const auto& t : f) lod.faces.push_back(CollisionFace{{t[0], t[1], t[2]}, material});
            mLods.push_back(lod);
        }
        mHalf = Vec3(0.5f * w * float(lods), h, 0.5f * d * float(lods));
    }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<BoxGeometry*>(this);
        if (iid == vosk::zarn::geom::IID_ICollisionMesh) return static_cast<vosk::zarn::geom::ICollisionMesh*>(self);
        if (iid == vosk::zarn::geom::IID_IVectorCollider) return static_cast<vosk::zarn::geom::IVectorCollider*>(self);
        return iid == vosk::zarn::geom::IID_IGeometry ? static_cast<vosk::zarn::geom::IGeometry*>(self) : nullptr;
    }
    void draw(vosk::zarn::rend::IRenderView*, vosk::zarn::geom::IRenderContext*) override {}
    int32_t getSortMode() override { return 0; }
    bool isSupported(vosk::zarn::geom::IRenderContext*) override { return false; }
    vosk::zarn::geom::IGeometryTemplate* getTemplate() override { return nullptr; }
    vosk::zarn::LocalBoundingBox& getBoundingBox() override { return mBox; }
    float getRadius() override { return 0.0f; }
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}
    void setCollisionLod(unsigned level) override { mLod = level; }
    unsigned getCollisionLod() override { return mLod; }
    unsigned getNumCollisionLods() override { return unsigned(mLods.size()); }
    uint32_t getVertexCount() const override { return uint32_t(mLods[mLod].vertices.size()); }
    const CollisionVertex* getVertices() const override { return mLods[mLod].vertices.data(); }
    uint32_t getFaceCount() const override { return uint32_t(mLods[mLod].faces.size()); }
    const CollisionFace* getFaces() const override { return mLods[mLod].faces.data(); }
    // A downward ray hits when it starts above the current level's box and over its footprint.
    bool getDistanceToGeometry(bool, const Mat4& m, const Vec3& start, const Vec3& movement, Vec3&, Vec3&, float&,
                               float&, float&, int*) const override {
        const CollisionVertex* v = getVertices();
        const float hx = v[7].x, hz = v[7].z;
        const float x = start.x - m[12], z = start.z - m[14];
        ++rays;
        return movement.y < 0.0f && x > -hx && x < hx && z > -hz && z < hz;
    }

    mutable int rays = 0;

private:
    struct Lod {
        std::vector<CollisionVertex> vertices;
        std::vector<CollisionFace> faces;
    };
    std::vector<Lod> mLods;
    unsigned mLod = 0;
    Vec3 mHalf;
    vosk::zarn::LocalBoundingBox mBox;
};

class KindTemplate final : public vosk::zarn::world::ObjectTemplate {
public:
    KindTemplate(const std::string& name, uint32_t classId) : mClass(classId) { setName(name); }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t getClassID() const override { return mClass; }
    vosk::zarn::world::IObject* createObject() const override { return nullptr; }

private:
    uint32_t mClass;
};

// An AI component of the given information types, plug-in kinds and cover portals.
class StandInAI final : public vosk::qv::ai::IAIObject, public vosk::qv::ai::IAICoverPortals {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void setObject(vosk::zarn::world::IObject* object) override { mObject = object; }
    vosk::zarn::world::IObject* getObject() const override { return mObject; }
    vosk::zarn::Pos3 getPosition() const override { return vosk::zarn::Pos3(0, 0, 0); }
    Mat4 getTransformation() const override { return Mat4::getIdentity(); }
    void setSide(int) override {}
    int getSide() const override { return 0; }
    void init() override {}
    void update() override {}
    void removeFromGrid() override {}
    void reInsertInGrid() override {}
    bool isOfType(int type) const override { return (types >> type) & 1u; }
    bool hasPlugIn(int kind) const override { return (plugIns >> kind) & 1u; }
    const IAICoverPortals* getCoverPortals() const override { return hasPlugIn(0) ? this : nullptr; }
    unsigned getPortalCount() const override { return unsigned(portals.size()); }
    unsigned getPortalVertexCount(unsigned p) const override { return unsigned(portals[p].size()); }
    Vec3 getPortalVertex(unsigned p, unsigned v) const override { return portals[p][v]; }
    Vec3 getPortalNormal(unsigned) const override { return Vec3(0, 0, 1); }
    Vec3 getPortalCenter(unsigned p) const override {
        Vec3 c(0, 0, 0);
        for (const Vec3& v : portals[p]) c += v;
        return Vec3(c.x / float(portals[p].size()), c.y / float(portals[p].size()), c.z / float(portals[p].size()));
    }

    uint32_t types = 0;
    uint32_t plugIns = 0;
    std::vector<std::vector<Vec3>> portals;

private:
    vosk::zarn::world::IObject* mObject = nullptr;
};

class StaticObject final : public standin::ObjectStandIn {
public:
    StaticObject(const KindTemplate* kind, BoxGeometry* box, float x, float z) {
        mTemplate = kind;
        mGeometryComp = box;
        setAbsolutePosition(vosk::zarn::Pos3(x, 0.0f, z));
        mRadius = 3.0f;
        setName(kind->getName());
    }
    ~StaticObject() override { mTemplate = nullptr; }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    int32_t internalRelease() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    IBase* queryComponent(uint32_t iid, uint32_t wanted) const override {
        if (iid == vosk::zarn::geom::IID_IGeometry) return mGeometryComp->queryInterface(wanted);
        return iid == vosk::qv::ai::IID_IAIObject && ai != nullptr ? static_cast<vosk::qv::ai::IAIObject*>(ai)
                                                                   : nullptr;
    }

    StandInAI* ai = nullptr;
};

// A map of levels 0 and 1 over the 64 x 64 grid; a terrain with slope limit 0 blocks every pixel.
class LocalMapObjects : public testing::Test {
protected:
    LocalMapObjects() : mTerrain(64.0f) {}
    ~LocalMapObjects() override {
        mManager.getAllObjectsFromGrid().clear();
        vosk::zarn::world::objectManager = mKeptManager;
        vosk::zarn::setChannelStream(nullptr);
    }
    void add(unsigned key, StaticObject& object) { mManager.getAllObjectsFromGrid()[key] = &object; }
    // Generates with the brush, clip heights 0.4 and 1.5, and the passes given (no flood); the
    // blocked pixels of level 0 as a picture of the rows z0 to z1 and columns x0 to x1.
    std::string generate(const Brush& brush, unsigned passes, bool obstacles, int x0, int x1, int z0, int z1,
                         bool blockedGround = false, std::vector<float> heights = {0.4f, 1.5f}) {
        mMap = std::make_unique<LocalMap>("Objects", blockedGround ? &mTerrain : nullptr, false, 1.0f, 0.0f, 0, 1,
                                          kBits, kBits);
        mMap->update(MapPos(0, 0, 0), MapPos(0, 0, 0), brush, {}, heights.data(), int(heights.size()), 0, passes,
                     obstacles);
        std::string out;
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) out += mMap->getLevelMap(0)->getPixel(x, z) ? '#' : '.';
            out += '/';
        }
        return out;
    }
    static Brush pixelBrush() {
        Brush one(1, 1);
        one.set(0, 0);
        return one;
    }

    korrin_test::ScopedPathGrid mGrid{kBits};
    std::ostringstream mChannels;
    // Routed before the manager is made: without a class manager it reports its missing cullers.
    bool mRouted = (vosk::zarn::setChannelStream(&mChannels), true);
    vosk::zarn::world::IObjectManager* mKeptManager = vosk::zarn::world::objectManager;
    vosk::zarn::world::ObjectManager mManager;
    korrin_test::PathTestTerrain mTerrain;
    std::unique_ptr<LocalMap> mMap;
    KindTemplate mHut{"hut", 1}, mWire{"wire", kObstacleClass};
};

// The outline of a 4 x 4 box at (10, 10): the walls of x 8 and 12, z 8 and 12.
const char* const kBoxOutline = "#####/#...#/#...#/#...#/#####/";

TEST_F(LocalMapObjects, BoxesAreCutAtTheClipHeightsAboveTheirBase) {
    vosk::zarn::world::objectManager = &mManager;
    const struct Case {
        float height;
        std::vector<float> clips;
        uint16_t material;
        bool drawn;
    } cases[] = {
        {2.0f, {0.4f, 1.5f}, 0, true}, {1.0f, {1.5f}, 0, false},        {2.0f, {1.5f}, 0, true},
        {1.0f, {0.4f}, 0, true},       {2.0f, {0.4f, 1.5f}, 99, false},
    };
    for (const Case& c : cases) {
        BoxGeometry box(4, c.height, 4, 1, c.material);
        StaticObject hut(&mHut, &box, 10, 10);
        add(1, hut);
        EXPECT_EQ(generate(pixelBrush(), LocalMap::kObjectOutlinePass, false, 8, 12, 8, 12, false, c.clips),
                  c.drawn ? kBoxOutline : "...../...../...../...../...../")
            << c.height << " material " << c.material;
        mManager.getAllObjectsFromGrid().clear();
    }
    EXPECT_NE(mChannels.str().find("\nSTREAM_DEBUG: Clip and render objects"), std::string::npos);
}

TEST_F(LocalMapObjects, ObstaclesTreesAndBrushesFollowTheObjectsAIKinds) {
    vosk::zarn::world::objectManager = &mManager;
    BoxGeometry box(4, 2, 4), wireBox(2, 2, 2);
    StaticObject wire(&mWire, &wireBox, 30, 30);
    add(1, wire);
    EXPECT_EQ(generate(pixelBrush(), LocalMap::kObjectOutlinePass, false, 29, 31, 29, 31), ".../.../.../");
    EXPECT_EQ(generate(pixelBrush(), LocalMap::kObjectOutlinePass, true, 29, 31, 29, 31), "###/#.#/###/");
    mManager.getAllObjectsFromGrid().clear();

    // A tree of root, a child at 20 and a grandchild at 30 (all along x, z 10).
    StaticObject root(&mHut, &box, 10, 10), child(&mHut, &box, 20, 10), grandChild(&mHut, &box, 30, 10);
    root.addChild(&child);
    child.addChild(&grandChild);
    add(1, root);
    StandInAI rootAI, childAI;
    const struct Case {
        const char* what;
        uint32_t rootTypes, childTypes, childPlugIns;
        const char* drawn;  // whether the box at 10, 20 and 30 has its wall x - 2
    } cases[] = {
        {"plain", 0, 0, 0, "###"},
        {"no render on the second", 0, 1u << 25, 0, "#.."},
        {"mobile second", 0, 0, 1u << 2, "#.."},
        {"no child render on the root", 1u << 26, 0, 0, "#.."},
        {"no child render on the second", 0, 1u << 26, 0, "##."},
    };
    root.ai = &rootAI;
    child.ai = &childAI;
    for (const Case& c : cases) {
        rootAI.types = c.rootTypes;
        childAI.types = c.childTypes;
        childAI.plugIns = c.childPlugIns;
        generate(pixelBrush(), LocalMap::kObjectOutlinePass, false, 0, 0, 0, 0);
        std::string drawn;
        for (int x : {8, 18, 28}) drawn += mMap->getLevelMap(0)->getPixel(x, 10) ? '#' : '.';
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }

    // Scaled from the second object on: the 5 x 5 disc becomes a 3 x 3 square.
    Brush disc(5, 5);
    for (unsigned z = 0; z < 5; ++z)
        for (unsigned x = 0; x < 5; ++x)
            if ((x == 0 || x == 4) + (z == 0 || z == 4) < 2) disc.set(x, z);
    rootAI.types = 0;
    childAI.types = 0;
    childAI.plugIns = 0;
    // The walls x 22 and 28 of the second and third box reach two pixels out with the disc.
    EXPECT_EQ(generate(disc, LocalMap::kObjectOutlinePass, false, 23, 27, 10, 10), "##.##/");
    childAI.types = 1u << 27;
    EXPECT_EQ(generate(disc, LocalMap::kObjectOutlinePass, false, 23, 27, 10, 10), "#...#/");
    EXPECT_EQ(generate(disc, LocalMap::kObjectOutlinePass, false, 5, 7, 10, 10), ".##/") << "the root keeps the disc";
}

TEST_F(LocalMapObjects, StructuresComeLastAndTheirDoorwaysClearOtherObjectsLines) {
    vosk::zarn::world::objectManager = &mManager;
    // A hut of 8 x 8 at (20, 20) with a door 2 wide in its wall z = 16, and a fence box drawn
    // before it whose wall runs along z = 16 through the door.
    BoxGeometry hutBox(8, 2, 8), fenceBox(20, 2, 2);
    StaticObject hut(&mHut, &hutBox, 20, 20), fence(&mHut, &fenceBox, 20, 17);
    StandInAI hutAI;
    hutAI.types = 1u << 19;
    hutAI.plugIns = 1u << 0;
    hutAI.portals = {{Vec3(-1, 0, -4), Vec3(1, 0, -4), Vec3(1, 2, -4), Vec3(-1, 2, -4)}};
    hut.ai = &hutAI;
    add(1, hut);
    add(2, fence);
    // Without the obstacles flag nothing is deferred: the door stays drawn over.
    EXPECT_EQ(generate(pixelBrush(), LocalMap::kObjectOutlinePass, false, 17, 23, 16, 16), "#######/");
    // The cut runs from x 19 to 21 at both clip heights.
    EXPECT_EQ(generate(pixelBrush(), LocalMap::kObjectOutlinePass, true, 17, 23, 16, 16), "##...##/");
    // The wall opposite keeps its pixels, and the structure is drawn without the brush.
    Brush wide(3, 3);
    for (unsigned i = 0; i < 9; ++i) wide.set(i % 3, i / 3);
    EXPECT_EQ(generate(wide, LocalMap::kObjectOutlinePass, true, 20, 20, 22, 25), "././#/./");
}

TEST_F(LocalMapObjects, TheLastLevelOfDetailIsCutAndTheLevelKept) {
    vosk::zarn::world::objectManager = &mManager;
    BoxGeometry box(2, 2, 2, 3);  // level 2 is 6 x 6
    box.setCollisionLod(1);
    StaticObject hut(&mHut, &box, 20, 20);
    add(1, hut);
    const unsigned passes = LocalMap::kLandscapePass | LocalMap::kObjectRemovalPass;
    EXPECT_EQ(generate(pixelBrush(), passes | LocalMap::kObjectOutlinePass, false, 16, 24, 20, 20, true), "##.....##/");
    EXPECT_EQ(box.getCollisionLod(), 1u);
    // Sampled at level 2 too: the ground of the 6 x 6 box is freed from x 17 while x < 23 (the
    // walls drawn over it above); the pixels around stay blocked.
    EXPECT_GT(box.rays, 0);
    EXPECT_EQ(generate(pixelBrush(), passes, false, 16, 24, 20, 20, true), "#......##/");
    EXPECT_EQ(generate(pixelBrush(), passes, false, 20, 20, 15, 24, true), "#/#/././././././#/#/");
    EXPECT_EQ(box.getCollisionLod(), 1u);
    EXPECT_NE(mChannels.str().find("\nSTREAM_DEBUG: Remove object area from landscape"), std::string::npos);
}

TEST_F(LocalMapObjects, AnObjectOffTheGridIsReportedAndNotDrawn) {
    vosk::zarn::world::objectManager = &mManager;
    BoxGeometry box(4, 2, 4);
    StaticObject off(&mHut, &box, -0.5f, 10), on(&mHut, &box, 10, 10);
    add(1, off);
    add(2, on);
    korrin_test::AssertCapture capture;
    EXPECT_EQ(generate(pixelBrush(), LocalMap::kObjectOutlinePass, false, 0, 2, 8, 8), ".../");
    EXPECT_EQ(generate(pixelBrush(), LocalMap::kObjectOutlinePass, false, 8, 12, 8, 12), kBoxOutline);
    ASSERT_EQ(capture.get().size(), 2u);
    EXPECT_EQ(capture.get()[0].expression, "false");
    EXPECT_EQ(capture.get()[0].message, "Object: hut position is invalid -0.500000/0.000000/10.000000. Press ignore");
}

TEST_F(LocalMapObjects, LandscapeRemovalFillsTheFacesProjection) {
    BoxGeometry box(4, 2, 4);
    StaticObject hut(&mHut, &box, 10, 10);
    LocalMap map("Objects", nullptr, false, 1.0f, 30.0f, 0, 1, kBits, kBits);
    vosk::qv::ai::CellMap* level = map.getLevelMap(0);
    level->unPack(MapPos(0, 0, 0), MapPos(63, 0, 63));
    for (int z = 0; z < 64; ++z)
        for (int x = 0; x < 64; ++x) level->setPixel(MapPos(x, 0, z), 1);
    map.objectLandscapeRemoval(&hut);
    std::string row;
    for (int x = 6; x <= 14; ++x) row += level->getPixel(x, 10) ? '#' : '.';
    EXPECT_EQ(row, "##....###");
    EXPECT_TRUE(level->getPixel(10, 14));
}

}  // namespace localmapobjects_test
