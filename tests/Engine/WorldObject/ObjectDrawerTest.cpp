// The object drawer and the object priority calculator with stand-in render views, geometries and
// terrain over the real object manager and its grid.
#include <gtest/gtest.h>

#include <cfloat>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "support/TestGame.h"
#include "RERiruVodOrez/Base/Game.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/IoResource/ResourceInterfaces.h"
#include "Engine/WorldObject/ObjectDrawer.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectPriorityCalculator.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "WorldStandIns.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace drawer_test {

// Draws and visual updates both append to this one log, so a test can check their order against
// each other. SetUp clears it, and a test that draws more than once clears it again in between.
std::vector<std::string> drawn;

// A geometry that records its drawing under a label, with a sort mode, optionally a standard or
// tree mesh and optionally taking resource priorities.
class LabelledGeometry : public standin::Geometry, public io::IResourcePriority {
public:
    LabelledGeometry(std::string label, int32_t mode) : mLabel(std::move(label)), mMode(mode) {}
    // Both bases bring in these reference calls; forwarding them to Geometry keeps a single count
    // whichever interface the caller holds.
    int32_t addRef() override { return Geometry::addRef(); }
    int32_t release() override { return Geometry::release(); }
    // Answers for one configurable mesh id, and for the priority interface only when told to.
    // Neither of these two branches adds a reference. The test against 0 keeps a geometry with no
    // mesh id set from answering a query for id 0.
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == mMeshInterface && iid != 0) return const_cast<LabelledGeometry*>(this)->asGeometry();
        if (iid == io::IID_IResourcePriority && mTakesPriority)
            return static_cast<io::IResourcePriority*>(const_cast<LabelledGeometry*>(this));
        return Geometry::queryInterface(iid);
    }
    void draw(rend::IRenderView* view, geom::IRenderContext*) override {
        drawn.push_back(mLabel + (view ? "" : " without view"));
    }
    int32_t getSortMode() override { return mMode; }
    // The value stays at -1 until this is called, which is how a test recognises a geometry that
    // was never given a priority.
    void setPriority(float priority) override { mPriority = priority; }
    // IBase is reachable through both bases, so the cast has to name the path through IGeometry.
    IBase* asGeometry() { return static_cast<geom::IGeometry*>(this); }

    std::string mLabel;
    int32_t mMode;
    uint32_t mMeshInterface = 0;
    bool mTakesPriority = false;
    float mPriority = -1;
};

// An object that records its visual updates and the component refreshes before drawing.
class VisualObject : public standin::Object {
public:
    using Object::Object;
    // The "visual " prefix separates these lines from geometry labels in the shared log. The
    // distance is cut to a whole number, so 40.7 would be logged as 40.
    void handleVisualUpdate(float time, float distance) override {
        drawn.push_back("visual " + mName + " " + std::to_string(int(distance)));
        (void)time;
    }
    void updateComponents() override { ++mComponentUpdates; }
    int mComponentUpdates = 0;
};

// Lives on the stack of the test that uses it, so the reference calls return a constant and never
// delete. A test changes status between draws to pause or resume visual updates.
class Game : public korrin_test::TestGame {
public:
    std::string getGameLevelPath() const override { return std::string(); }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    int getGameStatus() override { return status; }
    int status = 0;
};

// Holds no collision flag, so an object placed with it alone lands in the no-collision half of the
// grid; tests add OFHasCollision to reach the other half.
constexpr uint32_t kVisible = 0x2090400u | OFIsVisible;

// Each test gets a real manager, grid and drawer, wired through the global pointers the engine
// code reads. Objects and geometries made by the helpers belong to the fixture, so tests never
// release them.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        drawn.clear();
        // The tests hand the drawer no view other than null, so the view it normally draws with
        // comes from this global.
        rend::renderView = &mView;
        // The camera sits at the origin with near and far distances of 1 and 300, so positive z up
        // to 300 is in view and an object at z = -40 is not.
        mView.mFrustum = standin::cameraFrustum(Mat4::getIdentity(), 1, 300);
        mManager = new ObjectManager();
        mManager->initGrid(Vec2(-512, -512), Vec2(512, 512), 7, Vec3(0, 200, 2000));
        objectManager = mManager;
        // The switch is static and outlives any one drawer, so it is turned on again for each
        // test.
        ObjectDrawer::setVisualUpdateSwitch(true);
        mDrawer = static_cast<IObjectDrawer*>(ObjectDrawer::create(IID_IObjectDrawer, nullptr));
    }
    // Objects are released while their manager still exists, and geometries go last because
    // objects point to them without owning them through this fixture.
    void TearDown() override {
        mDrawer->release();
        for (standin::Object* o : mObjects) o->release();
        objectManager = nullptr;
        mManager->release();
        for (LabelledGeometry* g : mGeometries) g->release();
        rend::renderView = nullptr;
        vosk::qv::game = nullptr;
        geom::terrainBase = nullptr;
    }
    // Creates the object without putting it in the grid. Creation order is also the index in
    // mObjects, which the sorting test relies on.
    VisualObject* make(const std::string& name, float z, uint32_t flags = kVisible, VisualObject* parent = nullptr) {
        auto* o = new VisualObject(mManager, nullptr, flags);
        o->mName = name;
        o->setPosition(0, 0, z);
        mObjects.push_back(o);
        if (parent) parent->addChild(o);
        return o;
    }
    // The position must be final before the refresh call, which only queues the object. Its culler
    // entry appears once the test calls updateObjectsInGrid, so a test that skips that call finds
    // nothing.
    VisualObject* place(const std::string& name, float z, uint32_t flags, float x = 0) {
        VisualObject* o = make(name, z, flags);
        o->setPosition(x, 0, z);
        o->updateFlags(OFIsInGrid, 0);
        mManager->refreshGridObject(o);
        return o;
    }
    LabelledGeometry* give(standin::Object* o, int32_t mode, const std::string& label = "") {
        auto* g = new LabelledGeometry(label.empty() ? o->mName : label, mode);
        mGeometries.push_back(g);
        o->mGeometryComp = g;
        return g;
    }

    korrin_test::AssertCapture mCapture;
    // As a member it is constructed before SetUp builds the grid and destroyed after TearDown has
    // released the manager.
    standin::CullerClasses mClasses;
    standin::RenderView mView;
    ObjectManager* mManager = nullptr;
    IObjectDrawer* mDrawer = nullptr;
    std::vector<standin::Object*> mObjects;
    std::vector<LabelledGeometry*> mGeometries;
};

}  // namespace drawer_test

using namespace drawer_test;

// Mode 8 is drawn at once, ahead of the sorted ones, although it is farthest and nearly last in
// child order. Mode 0 follows from near to far, 5 before 10, with the tie at 10 kept in child
// order. Mode 2 comes last, from far to near, 10 before 5.
TEST_F(Drawing, SortOrdersAndImmediateGeometries) {
    VisualObject* root = make("root", 0);  // no geometry: nothing to draw
    for (auto [name, z, mode] : {std::tuple{"far", 10.0f, 0},
                                 {"near", 5.0f, 0},
                                 {"farLast", 10.0f, 2},
                                 {"nearLast", 5.0f, 2},
                                 {"atOnce", 20.0f, 8},
                                 {"alsoFar", 10.0f, 0}}) {
        VisualObject* child = make(name, z, kVisible, root);
        give(child, mode);
    }
    mDrawer->drawSingle(root);
    EXPECT_EQ(drawn, (std::vector<std::string>{"atOnce", "near", "far", "alsoFar", "farLast", "nearLast"}));
    EXPECT_EQ(static_cast<VisualObject*>(mObjects[1])->mComponentUpdates, 1);
    // Components are refreshed only for objects that have something to draw, so the root stays at
    // zero.
    EXPECT_EQ(root->mComponentUpdates, 0);

    // The maps are emptied by every draw; a null object adds nothing.
    drawn.clear();
    mDrawer->drawSingle(nullptr);
    EXPECT_TRUE(drawn.empty());

    // Without a render view: reported, and drawing goes on.
    mDrawer->setRenderView(nullptr);
    // Index 2 is "near", since the root is 0 and "far" is 1. It is a child, so drawSingle does not
    // need a root.
    mDrawer->drawSingle(mObjects[2]);
    EXPECT_EQ(drawn, (std::vector<std::string>{"near without view"}));
    ASSERT_EQ(mCapture.get().size(), 1u);
    // The captured text has NULL already expanded to the compiler's __null.
    EXPECT_EQ(mCapture.get()[0].expression, "mRenderView != __null");
    EXPECT_EQ(mCapture.get()[0].path, "Engine/WorldObject/ObjectDrawer.cpp");
}

// List 0 holds visible objects with collision and list 1 those without.
TEST_F(Drawing, VisibleObjectsOfBothGridsAndAllObjects) {
    VisualObject* solid = place("solid", 40, kVisible | OFHasCollision);
    VisualObject* ghost = place("ghost", 30, kVisible);
    VisualObject* behind = place("behind", -40, kVisible | OFHasCollision);
    VisualObject* bare = place("bare", 35, kVisible | OFHasCollision);  // found, but nothing to draw
    for (VisualObject* o : {solid, ghost, behind}) give(o, 0);
    mManager->updateObjectsInGrid();

    mDrawer->drawVisible(0.1f);
    EXPECT_EQ(mDrawer->getVisibleObjects(0), (std::vector<IObject*>{bare, solid}));  // the grid's order
    EXPECT_EQ(mDrawer->getVisibleObjects(1), (std::vector<IObject*>{ghost}));
    // Drawing sorts across both lists by distance: ghost at 30 precedes solid at 40 although it
    // comes from the second list.
    EXPECT_EQ(drawn, (std::vector<std::string>{"ghost", "solid"}));

    drawn.clear();
    mDrawer->drawAll();
    // drawAll ignores the frustum, so the object behind the camera appears too.
    EXPECT_EQ(drawn, (std::vector<std::string>{"ghost", "solid", "behind"}));

    // The mesh-only pass draws standard and tree meshes only.
    drawn.clear();
    static_cast<LabelledGeometry*>(solid->mGeometryComp)->mMeshInterface = geom::IID_IStandardMesh;
    static_cast<LabelledGeometry*>(ghost->mGeometryComp)->mMeshInterface = geom::IID_ITreeMesh;
    mDrawer->drawVisibleSelectedGeoms(0.1f);
    EXPECT_EQ(drawn, (std::vector<std::string>{"ghost", "solid"}));
    static_cast<LabelledGeometry*>(ghost->mGeometryComp)->mMeshInterface = 0;
    drawn.clear();
    mDrawer->drawVisibleSelectedGeoms(0.1f);
    EXPECT_EQ(drawn, (std::vector<std::string>{"solid"}));
}

TEST_F(Drawing, VisualUpdatesPauseWithTheGameAndShadowsSampleTheTerrain) {
    Game game;
    vosk::qv::game = &game;
    standin::Terrain terrain;  // intensity x + 100
    geom::terrainBase = &terrain;
    VisualObject* solid = place("solid", 40, kVisible | OFHasCollision | OFHasVisualUpdate);
    VisualObject* ghost = place("ghost", 30, kVisible | OFHasVisualUpdate);
    mManager->updateObjectsInGrid();
    // Draws one frame under the given game status and returns only the visual update lines, in
    // order, dropping geometry labels.
    auto updates = [&](int status) {
        game.status = status;
        drawn.clear();
        mDrawer->drawVisible(0.1f);
        std::vector<std::string> seen;
        for (const std::string& line : drawn)
            if (line.rfind("visual ", 0) == 0) seen.push_back(line);
        return seen;
    };
    // Updates run list by list and not by distance, so solid at 40 comes before ghost at 30.
    EXPECT_EQ(updates(1), (std::vector<std::string>{"visual solid 40", "visual ghost 30"}));
    // The pause takes hold after the first list has been updated: the first frame at status 4
    // still reaches solid, the next reaches nothing, and status 2 resumes both.
    EXPECT_EQ(updates(4), (std::vector<std::string>{"visual solid 40"}));  // only the first list
    EXPECT_TRUE(updates(4).empty());
    EXPECT_EQ(updates(2).size(), 2u);

    // A root with a dynamic shadow lights itself and its children; a child does not sample.
    LabelledGeometry* rootGeometry = give(solid, 0);
    VisualObject* part = make("part", 40, kVisible | OFHasDynamicShadow, solid);
    part->setPosition(7, 0, 40);
    LabelledGeometry* partGeometry = give(part, 0);
    LabelledGeometry* ghostGeometry = give(ghost, 0);
    ghost->mFlags |= OFHasDynamicShadow;
    // No grid refresh follows these moves, so the drawer still finds the objects by their old
    // entries while the light is read at the new x: 3 + 100 = 103.
    ghost->setPosition(3, 0, 30);
    solid->setPosition(1, 0, 40);
    updates(0);
    EXPECT_FLOAT_EQ(ghostGeometry->mIntensity, 103.0f);
    EXPECT_FLOAT_EQ(ghostGeometry->mIntensityT, 0.1f);
    EXPECT_FLOAT_EQ(rootGeometry->mIntensity, -5.0f);  // the root has no dynamic shadow
    // The part has its own shadow flag and would read 107 at x = 7, but -5 shows that no light
    // reached it, because sampling starts from a root.
    EXPECT_FLOAT_EQ(partGeometry->mIntensity, -5.0f);
    solid->mFlags |= OFHasDynamicShadow;
    updates(0);
    EXPECT_FLOAT_EQ(rootGeometry->mIntensity, 101.0f);
    EXPECT_FLOAT_EQ(partGeometry->mIntensity, 101.0f);  // the root's light, not its own
}

// Priority is the range divided by the distance to the camera, here 100 / 50 = 2. A distance of
// zero gives FLT_MAX in place of a division by zero.
TEST_F(Drawing, PrioritiesGrowAsObjectsNearTheCamera) {
    mView.mViewDistance = 50;  // range 100
    Mat4 camera = Mat4::getIdentity();
    // Element 12 is the x translation. The objects also stand at x = 10, so their distance is just
    // z.
    camera[12] = 10;
    mView.mTransform = camera;
    struct Case {
        float z;
        bool takes;
        float expected;
    } cases[] = {{50, true, 2.0f}, {99.9f, true, 100.0f / 99.9f}, {0, true, FLT_MAX}, {30, false, -1}};
    std::vector<LabelledGeometry*> geometries;
    for (const Case& c : cases) {
        VisualObject* o = place("o", c.z, kVisible | OFHasCollision, 10);
        geometries.push_back(give(o, 0));
        geometries.back()->mTakesPriority = c.takes;
    }
    place("bare", 20, kVisible | OFHasCollision, 10);  // no geometry: skipped
    mManager->updateObjectsInGrid();
    auto* calculator = static_cast<IObjectPriorityCalculator*>(
        ObjectPriorityCalculator::create(IID_IObjectPriorityCalculator, nullptr));
    // The calculator is handed neither view nor manager and works from the globals set in SetUp.
    calculator->update();
    calculator->release();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FLOAT_EQ(geometries[i]->mPriority, cases[i].expected) << cases[i].z;
}
