// The object manager's grid: membership and culler entries, the per-step refresh, the sphere,
// frustum and direction queries, the line tests and the terrain lighting, with stand-in objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>

#include "AI/IAIMain.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/Random.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/QuadTreeCuller.h"
#include "WorldStandIns.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using standin::Geometry;
using StandIn = standin::Object;
using standin::RenderView;
using standin::Terrain;

namespace {

// Includes the root flag, which the membership test clears to get a non-root object, and has no
// dynamic flag, so objects made with it must be queued to get a culler entry.
constexpr uint32_t kStatic = 0x2090400u | OFHasCollision;
constexpr uint32_t kDynamic = kStatic | OFIsDynamic;

class AIMain : public vosk::qv::ai::IAIMain {
public:
    // Stores the pointer without following it, which lets a test use a made-up address as the AI
    // object.
    void updateAIObject(vosk::qv::ai::IAIObject* object) override { told.push_back(object); }
    std::vector<vosk::qv::ai::IAIObject*> told;
};

// Accepts everything outside the reject set and logs each object it is asked about. Tests use the
// log to see which objects a query reached, and not just which it returned.
class RecordingPredicate : public ObjectPredicator {
public:
    explicit RecordingPredicate(uint32_t flags) : mFlags(flags) {}
    bool predicate(IObject* o) override {
        // Logged before the verdict, so rejected objects appear too.
        asked.push_back(o);
        return !reject.count(o);
    }
    // The mask is only reported to the query; predicate does not apply it, so a test that wants
    // the same filtering must fill the reject set itself.
    uint32_t getFlags() override { return mFlags; }
    bool performCulling(IObject*) override { return true; }
    uint32_t mFlags;
    std::set<IObject*> reject;
    std::vector<IObject*> asked;
};

// A camera at height 1 looking along +z.
Frustum lookingAlongZ(float nearDistance, float farDistance) {
    Mat4 m = Mat4::getIdentity();
    // Element 13 is the y translation; it matches the y = 1 at which the tests place their
    // objects.
    m[13] = 1;
    return standin::cameraFrustum(m, nearDistance, farDistance);
}

// Runs each test on a fresh manager and grid, with the engine's debug channel captured in a
// string. Objects and geometries made by the helpers are released in TearDown.
class Grid : public ::testing::Test {
protected:
    void SetUp() override {
        setChannelStream(&channel);
        manager = new ObjectManager();
        manager->initGrid(Vec2(-512, -512), Vec2(512, 512), 7, Vec3(0, 200, 2000));
        // Building the grid has already written a message; dropping it lets a test compare the
        // channel with its own output alone.
        channel.str("");
    }
    // Objects go before the manager they were registered with, and geometries after the objects
    // that point to them. Tests set the three globals to locals of their own bodies, so they are
    // nulled here to keep those addresses from reaching the next test.
    void TearDown() override {
        for (StandIn* o : objects) o->release();
        manager->release();
        for (Geometry* g : geometries) g->release();
        setChannelStream(nullptr);
        rend::renderView = nullptr;
        vosk::qv::ai::IAIMain::instance = nullptr;
        geom::terrainBase = nullptr;
    }
    // The object is registered with the manager but not in the grid, which suits children: queries
    // reach them through their root.
    StandIn* make(float x, float y, float z, float radius, uint32_t flags = kStatic, StandIn* parent = nullptr) {
        auto* o = new StandIn(manager, nullptr, flags);
        o->setPosition(x, y, z);
        o->mRadius = radius;
        objects.push_back(o);
        if (parent) parent->addChild(o);
        return o;
    }
    // A root object placed in the grid; a static one is queued for its entry as placing does.
    StandIn* place(float x, float y, float z, float radius, uint32_t flags = kStatic) {
        StandIn* o = make(x, y, z, radius, flags);
        o->updateFlags(OFIsInGrid, 0);
        // A dynamic object is not queued, because updateObjectsInGrid visits it by itself when it
        // is visible or marked as changed.
        if (!(flags & OFIsDynamic)) manager->refreshGridObject(o);
        return o;
    }
    // The hit radius is separate from the object's mRadius: a query can pass the object's sphere
    // and still miss its geometry.
    Geometry* giveGeometry(StandIn* o, float hitRadius) {
        auto* g = new Geometry(hitRadius);
        geometries.push_back(g);
        o->mGeometryComp = g;
        return g;
    }
    std::vector<IObject*> sphere(float x, float y, float z, float r, ObjectPredicator* p = nullptr) {
        // The leading null would survive a query that failed to empty its output and would break
        // every comparison.
        std::vector<IObject*> out{nullptr};  // emptied by the query
        manager->getObjectsFromGrid(Pos3(x, y, z), r, out, p);
        return out;
    }

    standin::CullerClasses classes;
    std::ostringstream channel;
    ObjectManager* manager = nullptr;
    std::vector<StandIn*> objects;
    std::vector<Geometry*> geometries;
};

// ---- Set-up and membership ----------------------------------------------------------------------

TEST_F(Grid, InitGridReportsItsTreeAndRefusesNothing) {
    // Half the diagonal of the 2048 square is 1448.15, and the reported radius is 1000 more. For
    // the 100 by 200 area below, half the diagonal is 111.803 and the radius is 50 more.
    manager->initGrid(Vec2(0, 0), Vec2(2048, 2048), 7, Vec3(0, 200, 2000));
    EXPECT_EQ(channel.str(), "\nSTREAM_DEBUG: initQuadTreeCuller(). mid:1024/0/1024 radius:2448.15");
    auto* quad = static_cast<QuadTreeCuller*>(manager->getDynamicCuller());
    // The root node is 2 larger than the reported radius, 2450.15 against 2448.15; the
    // no-collision tree shows the same margin.
    EXPECT_NEAR(quad->getRoot()->radius, 2450.15f, 0.01f);
    EXPECT_FLOAT_EQ(quad->getRoot()->centre.x, 1024.0f);
    channel.str("");
    // A grid that is not square is reported and built all the same, centred on its own middle.
    // Calling initGrid again on a manager that already has a grid is allowed.
    manager->initGrid(Vec2(0, 0), Vec2(100, 200), 7, Vec3(0, 200, 2000));
    EXPECT_EQ(channel.str(),
              "\nSTREAM_ERROR: grid not sqr\nSTREAM_DEBUG: initQuadTreeCuller(). mid:50/0/100 radius:161.803");
    auto* noCollision = static_cast<QuadTreeCuller*>(manager->getNoCollisionDynamicCuller());
    EXPECT_NEAR(noCollision->getRoot()->radius, 163.803f, 0.01f);
}

// Follows static objects from placing to leaving. Lookup by id works as soon as the object is in
// the grid, while spatial queries need the culler entry that the next updateObjectsInGrid makes.
TEST_F(Grid, EntriesAreMadeAtTheNextRefreshAndNewOnesGoToTheQuadTrees) {
    StandIn* first = place(10, 1, 10, 1);
    EXPECT_EQ(manager->getObjectFromGrid(first->getId()), first);
    EXPECT_TRUE(sphere(10, 1, 10, 2).empty());  // no entry yet
    manager->updateObjectsInGrid();
    // The first refresh builds the static culler from what is queued, so the object placed before
    // it carries no dynamic culler flag.
    EXPECT_TRUE(manager->isStaticCullerOptimized());
    EXPECT_EQ(sphere(10, 1, 10, 2), std::vector<IObject*>{first});
    EXPECT_FALSE(first->mFlags & OFIsInDynamicCuller);

    // After the first refresh a new static object goes to a quad tree.
    StandIn* later = place(30, 1, 10, 1);
    manager->updateObjectsInGrid();
    EXPECT_TRUE(later->mFlags & OFIsInDynamicCuller);
    EXPECT_EQ(sphere(30, 1, 10, 2), std::vector<IObject*>{later});

    // A placement change queues the static object again; its entry follows.
    first->setPosition(200, 1, 200);
    // The flag is set by hand here, and the refresh clears it once the entry of the static object
    // has been moved.
    first->mFlags |= OFPositionChanged;
    manager->refreshGridObject(first);
    manager->updateObjectsInGrid();
    EXPECT_FALSE(first->mFlags & OFPositionChanged);
    EXPECT_EQ(sphere(200, 1, 200, 2), std::vector<IObject*>{first});

    // Leaving the grid drops the entry and the list entries.
    later->updateFlags(0, OFIsInGrid);
    EXPECT_EQ(later->mCullerRecord, 0u);
    EXPECT_FALSE(later->mFlags & OFIsInDynamicCuller);
    EXPECT_EQ(manager->getObjectFromGrid(later->getId()), nullptr);
    EXPECT_TRUE(sphere(30, 1, 10, 2).empty());

    // A non-root object is reported and kept; objects without collision use the other half.
    StandIn* child = make(0, 1, 0, 1, kStatic & ~OFIsRootParent);
    child->updateFlags(OFIsInGrid, 0);
    EXPECT_NE(channel.str().find("\nSTREAM_ERROR: Tried to add a non root parent object to the grid: "),
              std::string::npos);
    // The error is only a message: the child is in the grid afterwards and can be found by id.
    EXPECT_EQ(manager->getObjectFromGrid(child->getId()), child);
    StandIn* ghost = place(50, 1, 50, 1, 0x2090400u);
    EXPECT_EQ(manager->getObjectFromNoCollisionGrid(ghost->getId()), ghost);
    EXPECT_EQ(manager->getObjectFromGrid(ghost->getId()), nullptr);
}

// A dynamic object has its entry refreshed if it is visible or flagged as changed; one that is
// neither keeps its old entry, even after moving.
TEST_F(Grid, DynamicObjectsRefreshWhenVisibleOrChangedAndTellTheAI) {
    AIMain ai;
    vosk::qv::ai::IAIMain::instance = &ai;
    // Only compared, never dereferenced, so any distinct non-null address will do.
    auto* aiObject = reinterpret_cast<vosk::qv::ai::IAIObject*>(0x1000);
    StandIn* mover = place(0, 1, 0, 1, kDynamic | OFIsVisible);
    mover->mAIObjectComp = aiObject;
    StandIn* hidden = place(40, 1, 0, 1, kDynamic);
    hidden->mFlags |= OFPositionChanged;
    manager->updateObjectsInGrid();
    EXPECT_TRUE(mover->mFlags & OFIsInDynamicCuller);
    EXPECT_NE(hidden->mCullerRecord, 0u);
    // The hidden object was refreshed as well but has no AI component, so one pointer is told. The
    // second refresh tells the mover again, which makes two.
    EXPECT_EQ(ai.told, std::vector<vosk::qv::ai::IAIObject*>{aiObject});
    EXPECT_TRUE(hidden->mFlags & OFPositionChanged);  // dynamic change flags stay

    mover->setPosition(100, 1, 0);
    hidden->mFlags &= ~OFPositionChanged;
    // Moved with the change flag cleared and without being visible, so the refresh has no reason
    // to look at it.
    hidden->setPosition(140, 1, 0);
    manager->updateObjectsInGrid();
    EXPECT_EQ(sphere(100, 1, 0, 2), std::vector<IObject*>{mover});
    EXPECT_TRUE(sphere(140, 1, 0, 2).empty());  // invisible and unchanged: the old entry stays
    EXPECT_EQ(ai.told.size(), 2u);

    // Disabling outweighs visibility: the mover is still flagged visible, yet the next refresh
    // removes its entry.
    mover->mFlags |= OFIsDisabled;
    manager->updateObjectsInGrid();
    EXPECT_EQ(mover->mCullerRecord, 0u);
}

TEST_F(Grid, DeletingEverythingEmptiesTheGrid) {
    StandIn* a = place(10, 1, 10, 1);
    StandIn* b = place(20, 1, 10, 1, kDynamic | OFIsVisible);
    manager->updateObjectsInGrid();
    // This empties the grid but leaves the objects alive: their records are read below, and
    // TearDown still releases them.
    manager->deleteAllRegisteredObjects();
    EXPECT_TRUE(manager->getAllObjectsFromGrid().empty());
    EXPECT_EQ(a->mCullerRecord, 0u);
    EXPECT_EQ(b->mCullerRecord, 0u);
    EXPECT_TRUE(sphere(15, 1, 10, 50).empty());
}

// ---- Queries ------------------------------------------------------------------------------------

TEST_F(Grid, SphereQueryExpandsChildrenUnlessRootsAreAsked) {
    StandIn* root = place(0, 1, 0, 3);
    StandIn* child = make(1, 1, 0, 1, kStatic, root);
    StandIn* grandchild = make(2, 1, 0, 1, kStatic, child);
    StandIn* gone = make(1, 1, 1, 1, kStatic | OFIsDisabled, root);
    make(1, 1, 1, 1, kStatic, gone);  // below a destroyed child: skipped with it
    StandIn* sibling = make(0, 1, 2, 1, kStatic, root);
    manager->updateObjectsInGrid();
    EXPECT_EQ(sphere(0, 1, 0, 1), (std::vector<IObject*>{root, child, grandchild, sibling}));
    // A mask containing the root flag also turns off the expansion into children.
    ObjectFlagPredicator roots(OFIsRootParent);
    EXPECT_EQ(sphere(0, 1, 0, 1, &roots), std::vector<IObject*>{root});

    std::vector<IObject*> out{root};
    manager->clearGetObjectsFromGrid();
    // Unlike the normal query, appending keeps what the vector holds, so the root already in it is
    // followed by a second one. The pair of calls logs an error from the static culler, yet the
    // result is still filled.
    manager->appendGetObjectsFromGrid(Pos3(0, 1, 0), 1, out, &roots);
    EXPECT_EQ(out, (std::vector<IObject*>{root, root}));
    EXPECT_NE(channel.str().find("\nSTREAM_ERROR: staticCuller doesn't support this, Do not use it."),
              std::string::npos);
}

// Without a root mask the frustum query also drops objects that look too small and effects beyond
// their LOD distance. A radius of 1 passes at 50 and fails at 200, while a radius of 20 passes at
// 250.
TEST_F(Grid, FrustumQueryTestsPartialObjectsAndCullsBySize) {
    RenderView view;
    rend::renderView = &view;
    standin::Template effects("sparks", CID_EffectBundleTemplate);
    EffectBundleTemplate bundle;
    // With a limit of 30, the effect at 50 is dropped and the one at 20 is kept.
    bundle.setLodDistance(30);
    effects.mImplementation = &bundle;

    StandIn* near = place(0, 1, 50, 1);   // radius 1 at 50: kept whatever its size
    StandIn* far = place(0, 1, 200, 1);   // too small at 200
    StandIn* big = place(0, 1, 250, 20);  // large enough at 250
    StandIn* spark = place(0, 1, 50, 1);  // an effect beyond its LOD distance
    spark->mTemplate = &effects;
    StandIn* closeSpark = place(0, 1, 20, 1);  // within it
    closeSpark->mTemplate = &effects;
    // The sphere reaches 12 to each side, so from x = 60 it extends inwards to x = 48, far enough
    // to cross the plane its centre lies beyond.
    StandIn* edge = place(60, 1, 50, 12);  // crosses the side plane, outside by its centre
    StandIn* child = make(0, 1, 51, 1, kStatic, near);
    manager->updateObjectsInGrid();

    const Frustum f = lookingAlongZ(1, 300);
    std::vector<IObject*> out;
    manager->getObjectsFromGrid(f, out, nullptr, true, 0);
    // Compared as a set, because this test fixes only one order: a child directly follows its
    // parent.
    std::set<IObject*> got(out.begin(), out.end());
    EXPECT_EQ(got, (std::set<IObject*>{near, child, big, closeSpark, edge}));
    EXPECT_EQ(std::find(out.begin(), out.end(), child) - std::find(out.begin(), out.end(), near), 1);

    // Roots only: no size culling, no children.
    ObjectFlagPredicator roots(OFIsRootParent);
    // The spark at 50 returns as well, so the LOD distance check is skipped along with the size
    // check.
    manager->getObjectsFromGrid(f, out, &roots, true, 0);
    EXPECT_EQ(std::set<IObject*>(out.begin(), out.end()),
              (std::set<IObject*>{near, far, big, spark, closeSpark, edge}));
    // All objects here have collision, so the other half of the grid has nothing to give.
    std::vector<IObject*> none;
    manager->getNoCollisionObjectsFromGrid(f, none, nullptr, true, 0);
    EXPECT_TRUE(none.empty());
}

// The segment runs from x = 0 to x = 30. The inexact form returns each object with a geometry
// whose sphere it meets, nearest first, even though the farther one was placed first.
TEST_F(Grid, DirectionQueryIsOrderedAndExactKeepsTheNearestHit) {
    StandIn* farther = place(20, 1, 0, 1);
    giveGeometry(farther, 1);
    StandIn* nearer = place(10, 1, 0, 1);
    giveGeometry(nearer, 1)->mCollider = false;  // a geometry without a collider
    StandIn* bare = place(5, 1, 0, 1);           // no geometry: passed over
    manager->updateObjectsInGrid();
    std::vector<IObject*> out;
    manager->getObjectsFromGrid(Pos3(0, 1, 0), Vec3(30, 0, 0), out, nullptr, false);
    EXPECT_EQ(out, (std::vector<IObject*>{nearer, farther}));
    // The exact form needs a real hit. The nearer geometry has no collider and cannot give one, so
    // the farther object is the single result.
    manager->getObjectsFromGrid(Pos3(0, 1, 0), Vec3(30, 0, 0), out, nullptr, true);
    EXPECT_EQ(out, std::vector<IObject*>{farther});
    (void)bare;
}

// A sphere query over a quad tree with a flag predicate keeps the objects whose flag word holds
// every bit of the mask (one bit of two is not enough), in the order the same test asked of each
// entry through a predicate of another kind keeps them.
TEST_F(Grid, SphereQueryByAFlagMaskKeepsWhatAskingEachEntryKeeps) {
    manager->updateObjectsInGrid();  // the static culler is built: what comes next goes to a quad tree
    const uint32_t mask = OFHasFrameUpdate | OFIsVisibleInEditor;
    StandIn* both = place(10, 1, 10, 1);
    StandIn* one = place(11, 1, 10, 1);
    StandIn* none = place(10, 1, 11, 1);
    StandIn* again = place(12, 1, 10, 1);
    manager->updateObjectsInGrid();
    // Guards the premise: an object in the static culler would not exercise the quad tree path
    // this test is about.
    for (StandIn* o : {both, one, none, again}) ASSERT_TRUE(o->mFlags & OFIsInDynamicCuller);
    // The bits change after the entries were made, so the query has to read each object's flag
    // word at query time.
    both->mFlags |= mask;
    one->mFlags = (one->mFlags & ~mask) | OFHasFrameUpdate;
    none->mFlags &= ~mask;
    again->mFlags |= mask;

    ObjectFlagPredicator byFlags(mask);
    // The centre is at most about 1.4 from any of the four objects, well inside the radius of 4,
    // so position excludes none and only the flags decide.
    const std::vector<IObject*> kept = sphere(11, 1, 10, 4, &byFlags);
    // Reports the same mask but is not a flag predicator, so each entry is asked for a verdict.
    // The reject set then repeats by hand what the mask would decide.
    RecordingPredicate asking(byFlags.getFlags());
    asking.reject = {one, none};
    EXPECT_EQ(kept, sphere(11, 1, 10, 4, &asking));
    EXPECT_EQ(std::set<IObject*>(kept.begin(), kept.end()), (std::set<IObject*>{both, again}));
    // All four were asked, so the reported mask did not filter entries before the predicate saw
    // them.
    EXPECT_EQ(asking.asked.size(), 4u);
}

// ---- Line tests ---------------------------------------------------------------------------------

TEST_F(Grid, IntersectLineFindsTheNearestHit) {
    StandIn* far = place(10, 1, 0, 3);
    giveGeometry(far, 1);
    StandIn* close = place(5, 1, 0, 1);
    giveGeometry(close, 1);
    manager->updateObjectsInGrid();
    ObjectFlagPredicator all(0);
    // A junk pointer shows that the call overwrites hit and does not read it as input.
    IObject* hit = reinterpret_cast<IObject*>(1);
    Vec3 position(0, 0, 0), normal(0, 0, 0);
    int unused = 0;
    ASSERT_TRUE(manager->intersectLine(hit, position, normal, unused, Pos3(0, 1, 0), Vec3(20, 0, 0), &all));
    EXPECT_EQ(hit, close);
    EXPECT_NEAR(position.x, 4.0f, 1e-4f);
    EXPECT_NEAR(normal.x, -1.0f, 1e-4f);

    // Misses: no predicate, zero length, nothing hit.
    EXPECT_FALSE(manager->intersectLine(hit, position, normal, unused, Pos3(0, 1, 0), Vec3(20, 0, 0), nullptr));
    EXPECT_FALSE(manager->intersectLine(hit, position, normal, unused, Pos3(0, 1, 0), Vec3(0, 0, 0), &all));
    EXPECT_FALSE(manager->intersectLine(hit, position, normal, unused, Pos3(0, 1, 50), Vec3(20, 0, 0), &all));
    // Two units to the side, the line still crosses the far object's sphere of radius 3 but misses
    // its geometry of radius 1, so passing the sphere is not enough.
    EXPECT_FALSE(manager->intersectLine(hit, position, normal, unused, Pos3(0, 1, 2), Vec3(20, 0, 0), &all));
    // The first call had set this to the close object, so a miss also clears the result.
    EXPECT_EQ(hit, nullptr);
}

// The first object's surface lies at x = √50, which makes the squared distance of the best hit 50.
// The wide sphere's squared tangent length is 100 - 25 = 75, so it is passed over before its
// predicate or geometry is asked.
TEST_F(Grid, IntersectLineSkipsSpheresWhoseTangentIsLongerThanTheBestHit) {
    const float d = std::sqrt(50.0f);
    StandIn* first = place(d + 1, 1, 0, 1);
    giveGeometry(first, 1);
    StandIn* wide = place(10, 1, 0, 5);  // |c|² - r² = 75 > 50
    Geometry* wideGeometry = giveGeometry(wide, 5);
    manager->updateObjectsInGrid();
    RecordingPredicate all(0);
    IObject* hit = nullptr;
    Vec3 position, normal;
    int unused = 0;
    ASSERT_TRUE(manager->intersectLine(hit, position, normal, unused, Pos3(0, 1, 0), Vec3(20, 0, 0), &all));
    EXPECT_EQ(hit, first);
    EXPECT_TRUE(wideGeometry->mCalls.empty());
    EXPECT_EQ(std::count(all.asked.begin(), all.asked.end(), wide), 0);
}

// The part of the line inside the object's sphere is walked in equal steps. All three counts equal
// half the clipped length, rounded down, plus one: 7 gives 3 + 1, 0.5 gives 0 + 1 and 90 gives 45
// + 1.
TEST_F(Grid, IntersectLineStepsTheClippedSegment) {
    struct Case {
        float startX, length;
        int steps;
        float firstFromX;
    };
    const Case cases[] = {
        {0, 7, 4, 0},         // clipped to the whole length: 4 steps of 1.75
        {0, 0.5f, 1, 0},      // one step
        {-60, 100, 46, -50},  // enters the sphere 50 before its centre: 90 long, 46 steps
    };
    for (const Case& k : cases) {
        StandIn* o = place(0, 1, 0, 50);
        Geometry* g = giveGeometry(o, 0);
        // A hit would end the walk early; with none possible, the recorded calls count every step.
        g->mHitRadius = -1;  // never hit
        manager->updateObjectsInGrid();
        ObjectFlagPredicator all(0);
        IObject* hit = nullptr;
        Vec3 position, normal;
        int unused = 0;
        EXPECT_FALSE(
            manager->intersectLine(hit, position, normal, unused, Pos3(k.startX, 1, 0), Vec3(k.length, 0, 0), &all));
        ASSERT_EQ(g->mCalls.size(), size_t(k.steps)) << k.length;
        EXPECT_NEAR(g->mCalls[0].from.x, k.firstFromX, 1e-3f);
        // The last case starts 10 before the sphere, so 90 of its 100 units remain, in steps of
        // about 1.957.
        const float clipped = k.firstFromX == k.startX ? k.length : 100 - 10;
        EXPECT_NEAR(g->mCalls[0].segment.x, clipped / k.steps, 1e-3f);
        // Takes the object out of the grid before the next case, which would otherwise meet this
        // sphere as well.
        o->updateFlags(0, OFIsInGrid);
    }
}

// The root has no geometry and only the part can be hit, so the result shows whether children were
// visited. The hit names the part, not its root.
TEST_F(Grid, IntersectLineTestsChildrenOnlyWithoutTheRootMask) {
    StandIn* root = place(5, 1, 0, 2);
    StandIn* part = make(5, 1, 0, 1, kStatic, root);
    giveGeometry(part, 1);
    manager->updateObjectsInGrid();
    IObject* hit = nullptr;
    Vec3 position, normal;
    int unused = 0;
    ObjectFlagPredicator roots(OFIsRootParent);
    EXPECT_FALSE(manager->intersectLine(hit, position, normal, unused, Pos3(0, 1, 0), Vec3(10, 0, 0), &roots));
    ObjectFlagPredicator collision(OFHasCollision);
    EXPECT_TRUE(manager->intersectLine(hit, position, normal, unused, Pos3(0, 1, 0), Vec3(10, 0, 0), &collision));
    EXPECT_EQ(hit, part);
}

TEST_F(Grid, RaycastTestsTheChosenCollisionLevelAndPutsItBack) {
    StandIn* o = place(5, 1, 0, 1);
    Geometry* g = giveGeometry(o, 1);
    g->mLodCount = 3;
    g->mLod = 1;
    manager->updateObjectsInGrid();
    // The geometry has three levels, so 5 is brought down to the last one, 2. The level that was
    // active, 1, is back in place after the test.
    unsigned level = 5;
    EXPECT_TRUE(manager->raycast(Pos3(0, 1, 0), Vec3(10, 0, 0), nullptr, nullptr, &level));
    EXPECT_EQ(g->mLodsAsked, std::vector<unsigned>{2});
    EXPECT_EQ(g->mLod, 1u);
    EXPECT_FALSE(manager->raycast(Pos3(0, 1, 0), Vec3(0, 0, 0), nullptr, nullptr, &level));
    EXPECT_FALSE(manager->raycast(Pos3(0, 1, 3), Vec3(10, 0, 0), nullptr, nullptr, nullptr));
    // A mask of 0 matches every object; passed as the fourth argument it turns the hit from the
    // first call into a miss.
    ObjectFlagPredicator stopAll(0);
    EXPECT_FALSE(manager->raycast(Pos3(0, 1, 0), Vec3(10, 0, 0), nullptr, &stopAll, nullptr));
}

TEST_F(Grid, IntersectLineWithSpheresDrawsOncePerCloseObject) {
    StandIn* a = place(5, 1, 0.5f, 1);
    giveGeometry(a, 1);
    StandIn* b = place(8, 1, 0, 1);
    giveGeometry(b, 1);
    manager->updateObjectsInGrid();
    IObject* hit = nullptr;
    Vec3 position, normal;
    int unused = 0;
    // Seeding the shared generator lets its final state be compared with a second one that makes
    // exactly two draws, one for each object near the line. The draws happen even though the call
    // returns false, and changing their number would shift all later random values.
    Rand.setSeed(12345);
    EXPECT_FALSE(manager->intersectLineWithSpheres(hit, position, normal, unused, Pos3(0, 1, 0), Vec3(20, 0, 0),
                                                   nullptr, nullptr, 4.5f));
    Random expected(12345);
    expected.getUniform();
    expected.getUniform();
    EXPECT_EQ(Rand.getState(), expected.getState());

    ASSERT_TRUE(manager->intersectLineWithSpheres(hit, position, normal, unused, Pos3(0, 1, 0), Vec3(20, 0, 0), nullptr,
                                                  nullptr, 0));
    EXPECT_EQ(hit, a);
    // The position is the point on the line closest to the centre, not a point on the sphere's
    // surface.
    EXPECT_FLOAT_EQ(position.x, 5.0f);
    // The offset from the line to the centre, negated and turned a quarter about the vertical.
    EXPECT_NEAR(normal.x, 1.0f, 1e-5f);
    EXPECT_NEAR(normal.z, 0.0f, 1e-5f);
}

// ---- Terrain lighting ---------------------------------------------------------------------------

TEST_F(Grid, TerrainSamplingLightsSmallStaticObjectsFromTheTerrain) {
    Terrain terrain;
    StandIn* small = make(10, 1, 0, 1);
    Geometry* smallGeometry = giveGeometry(small, 1);
    StandIn* large = make(20, 1, 0, 1);
    Geometry* largeGeometry = giveGeometry(large, 1);
    // The object's radius is 1 like the others', so it is the geometry's box, 10 on each side,
    // that makes it large. It gets the fixed 255 in place of the 120 the terrain would give.
    largeGeometry->mBox = LocalBoundingBox(Vec3(-5, -5, -5), Vec3(5, 5, 5));
    StandIn* moving = make(30, 1, 0, 1, kDynamic);
    Geometry* movingGeometry = giveGeometry(moving, 1);
    StandIn* part = make(40, 1, 0, 1, kStatic, small);
    Geometry* partGeometry = giveGeometry(part, 1);

    manager->refreshTerrainSampling();  // no terrain: nothing to sample
    EXPECT_EQ(smallGeometry->mIntensity, -5);
    geom::terrainBase = &terrain;
    manager->refreshTerrainSampling();
    EXPECT_EQ(smallGeometry->mIntensity, 110);
    EXPECT_EQ(smallGeometry->mIntensityT, -1);
    EXPECT_EQ(partGeometry->mIntensity, 140);
    EXPECT_EQ(largeGeometry->mIntensity, 255);
    EXPECT_EQ(movingGeometry->mIntensity, -5);

    // An explicit intensity is passed down to the children, unlike sampling, where each object
    // reads its own place.
    manager->setIntensityObjectGeometry(small, 7);
    EXPECT_EQ(smallGeometry->mIntensity, 7);
    EXPECT_EQ(partGeometry->mIntensity, 7);
}

// The level is reached through the LOD object's mLevels and not as a child, and is lit from its
// own x: 3 + 100 = 103.
TEST_F(Grid, TerrainSamplingOfALevelOfDetailObjectLightsItsLevels) {
    Terrain terrain;
    geom::terrainBase = &terrain;
    standin::Template lodTemplate("lod", CID_LodObjectTemplate);
    StandIn* root = make(0, 1, 0, 1);
    Geometry* rootGeometry = giveGeometry(root, 1);
    auto* lod = new standin::LodObject(manager, &lodTemplate, kStatic);
    // Created without the helper, so it is added by hand for TearDown to release.
    objects.push_back(lod);
    root->addChild(lod);
    StandIn* level = make(3, 1, 0, 1);
    Geometry* levelGeometry = giveGeometry(level, 1);
    lod->mLevels = {level};
    manager->refreshTerrainSampling();
    EXPECT_EQ(levelGeometry->mIntensity, 103);
    EXPECT_EQ(rootGeometry->mIntensity, -5);  // the level children take the light instead
}

// Five points are spread 9 degrees apart around the vertical, from -22.5 to 13.5, at distance 11
// for a given length of 10. The first lies at x = 1 + 11 · sin(-22.5°) ≈ -3.21 and z = 3 + 11 ·
// cos(-22.5°) ≈ 13.16, with y staying at the origin's 2.
TEST_F(Grid, SamplePointsFanOutAroundTheDirection) {
    std::vector<Vec3> points;
    manager->getSamplePoints(Vec3(0, 0, 1), Vec3(1, 2, 3), 10, points);
    ASSERT_EQ(points.size(), 5u);
    const float angles[] = {-22.5f, -13.5f, -4.5f, 4.5f, 13.5f};
    for (int i = 0; i < 5; ++i) {
        const float t = angles[i] * 3.14159265f / 180;
        EXPECT_NEAR(points[i].x, 1 + 11 * std::sin(t), 1e-4f);
        EXPECT_NEAR(points[i].y, 2, 1e-6f);
        EXPECT_NEAR(points[i].z, 3 + 11 * std::cos(t), 1e-4f);
    }
}

}  // namespace
