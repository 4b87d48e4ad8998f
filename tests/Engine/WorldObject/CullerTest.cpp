// The two cullers of the object grid: tree structure and refitting, balancing, the culler file,
// and the sphere, frustum and direction queries compared with brute force on random scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/WorldObject/BinTreeCuller.h"
#include "Engine/WorldObject/QuadTreeCuller.h"
#include "WorldStandIns.h"
#include "support/TestPaths.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using standin::Object;

namespace {

using ObjectSet = std::multiset<IObject*>;

// The culler stores an opaque value, so the pointer becomes an IObject* through the parameter
// before the cast. Results are cast back to IObject*, and casting an Object* directly could give
// another address if the base were not at offset zero.
CullerObject valueOf(IObject* o) { return reinterpret_cast<CullerObject>(o); }

// Objects at given places with given radii; the culler receives their pointers.
struct Scene {
    // Each object has its own allocation, so the raw pointers handed to a culler stay valid while
    // this vector grows.
    std::vector<std::unique_ptr<Object>> objects;
    // The two flag words differ in bit 0x2 alone, the one the frustum queries treat as visibility.
    // The returned pointer is borrowed from the scene, which must outlive its use.
    Object* add(float x, float y, float z, float r, bool visible = true) {
        auto o = std::make_unique<Object>(nullptr, nullptr, visible ? 0x2090402u : 0x2090400u);
        o->setPosition(x, y, z);
        o->mRadius = r;
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    // Reads the translation from elements 12 to 14 of the transform, so a test that moves an
    // object with setPosition passes the new place to updateObject through this.
    static Vec3 at(const Object* o) { return Vec3(o->mTransform[12], o->mTransform[13], o->mTransform[14]); }
};

// Sends the debug channel into a string for the lifetime of the object. The destructor sets the
// stream to null instead of bringing back an earlier one, so two captures must not be nested.
struct CaptureChannel {
    std::ostringstream text;
    CaptureChannel() { setChannelStream(&text); }
    ~CaptureChannel() { setChannelStream(nullptr); }
};

using standin::cameraFrustum;

// A camera turned about the y axis, with its x axis in elements 0 to 2 and its view direction in 8
// to 10. Yaw 0 looks along +z; a quarter turn gives m[8] = 1 and m[10] = 0, so it looks along +x.
// The frustum test reads the direction back from these elements.
Mat4 cameraAt(float x, float y, float z, float yaw) {
    Mat4 m = Mat4::getIdentity();
    m[0] = std::cos(yaw), m[2] = -std::sin(yaw);
    m[8] = std::sin(yaw), m[10] = std::cos(yaw);
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}

// Accepts just the objects in its set and counts how often it is asked. With the default empty set
// it refuses everything, which lets a test tell "asked and refused" from "not asked at all".
class KeepPredicate : public ObjectPredicator {
public:
    explicit KeepPredicate(uint32_t flags, std::set<IObject*> keep = {}) : mFlags(flags), mKeep(std::move(keep)) {}
    bool predicate(IObject* o) override {
        ++calls;
        return mKeep.count(o) != 0;
    }
    uint32_t getFlags() override { return mFlags; }
    bool performCulling(IObject*) override { return true; }
    uint32_t mFlags;
    std::set<IObject*> mKeep;
    int calls = 0;
};

// ---- Bin tree: structure ------------------------------------------------------------------------

TEST(BinTreeCuller, InsertionRefitsAndRemovalRestoresTheTree) {
    // Follows one tree from a single leaf to three leaves and back, checking after each step which
    // node is the root and what it encloses.
    BinTreeCuller culler;
    Scene s;
    Object* a = s.add(0, 1, 0, 1);
    CullerHandle ha = culler.createObject(Scene::at(a), 1, valueOf(a));
    // With one object the leaf itself is the root, and the handle is that leaf's address. The
    // casts below rely on this.
    ASSERT_EQ(culler.getRoot(), reinterpret_cast<const BinTreeCuller::Node*>(ha));
    EXPECT_TRUE(culler.getRoot()->isLeaf());

    Object* b = s.add(10, 1, 0, 1);
    CullerHandle hb = culler.createObject(Scene::at(b), 1, valueOf(b));
    const auto* root = culler.getRoot();
    ASSERT_FALSE(root->isLeaf());
    EXPECT_EQ(root->left, reinterpret_cast<const BinTreeCuller::Node*>(ha));
    EXPECT_EQ(root->right, reinterpret_cast<const BinTreeCuller::Node*>(hb));
    // Two spheres of radius 1 at x = 0 and x = 10 span -1 to 11, so the parent has its centre at 5
    // and radius 12 / 2 = 6.
    EXPECT_FLOAT_EQ(root->x, 5.0f);
    EXPECT_FLOAT_EQ(root->radius, 6.0f);

    // A new object as far from both children goes right.
    Object* c = s.add(5, 1, 0, 1);
    // At x = 5 the new object is 5 units from either leaf. The tie goes to the right, so b's place
    // becomes an inner node holding b and c while a stays a leaf.
    culler.createObject(Scene::at(c), 1, valueOf(c));
    EXPECT_FALSE(culler.getRoot()->right->isLeaf());
    EXPECT_TRUE(culler.getRoot()->left->isLeaf());

    // The parent of b and c has one child left after this, and c takes the parent's place. The
    // list below is then a and c, from left to right.
    culler.destroyObject(hb);
    culler.destroyObject(0);  // ignored
    std::vector<CullerObject> all;
    culler.getAllObjects(all);
    EXPECT_EQ(all, (std::vector<CullerObject>{valueOf(a), valueOf(c)}));
    culler.destroyObject(ha);
    // With a gone too, the last sibling moves up to become the root, so a tree of one object is
    // again a bare leaf.
    ASSERT_TRUE(culler.getRoot()->isLeaf());
    EXPECT_EQ(culler.getRoot()->payload, valueOf(c));
    culler.clear();
    EXPECT_EQ(culler.getRoot(), nullptr);
}

// Two leaves make a root whose sphere is computed from them alone, so each row checks one branch
// of the enclosing-sphere calculation.
TEST(BinTreeCuller, RefittingTakesTheSmallestEnclosingSphere) {
    struct Case {
        float ax, ar, bx, br;
        float x, radius;
    };
    // In the last row the spheres cover x from -1 to 13, so the middle is 6 and the radius 7. In
    // the two containing rows the larger sphere is taken over unchanged, centre included; a sphere
    // built from the outer ends would give the same result there.
    const Case cases[] = {
        {3, 1, 3, 4, 3, 4},    // same centre: the larger radius
        {0, 10, 2, 1, 0, 10},  // the left sphere contains the right one exactly
        {2, 1, 0, 10, 0, 10},  // the right sphere contains the left one
        {0, 1, 10, 3, 6, 7},   // apart: (10 + 1 + 3) / 2 around the right place
    };
    for (const Case& k : cases) {
        BinTreeCuller culler;
        Scene s;
        Object* a = s.add(k.ax, 1, 0, k.ar);
        Object* b = s.add(k.bx, 1, 0, k.br);
        // The order of entry matters: the first object becomes the left child and the second the
        // right one, which decides whether a row tests the left or the right sphere as the
        // container.
        culler.createObject(Scene::at(a), k.ar, valueOf(a));
        culler.createObject(Scene::at(b), k.br, valueOf(b));
        EXPECT_FLOAT_EQ(culler.getRoot()->x, k.x) << k.ax << " " << k.bx;
        EXPECT_FLOAT_EQ(culler.getRoot()->radius, k.radius) << k.ax << " " << k.bx;
    }
}

TEST(BinTreeCuller, UpdateMovesTheLeafAndKeepsItsHandle) {
    BinTreeCuller culler;
    Scene s;
    Object* a = s.add(0, 1, 0, 1);
    Object* b = s.add(100, 1, 0, 1);
    CullerHandle ha = culler.createObject(Scene::at(a), 1, valueOf(a));
    culler.createObject(Scene::at(b), 1, valueOf(b));
    // The leaf is moved within the tree and keeps its address, so a caller may go on using the old
    // handle. The quad tree differs here: its callers must take over the handle that comes back.
    EXPECT_EQ(culler.updateObject(ha, Vec3(200, 1, 0), 2), ha);
    EXPECT_EQ(culler.updateObject(0, Vec3(1, 1, 1), 1), 0u);  // no entry to follow
    std::vector<IObject*> out;
    // The sphere at x = 200 meets a at its new place. The other object lies 100 units off, far
    // beyond its reach of 1.5.
    culler.getObjects(Vec3(200, 1, 0), 0.5f, out, nullptr);
    EXPECT_EQ(out, std::vector<IObject*>{a});
    // After the move the objects cover x from 99 (100 - 1) to 202 (200 + 2), and half of 103 is
    // 51.5. A root that had not been refitted would still show the old size.
    EXPECT_FLOAT_EQ(culler.getRoot()->radius, 51.5f);
}

// Two clusters far apart make a root whose sides weigh the cluster sizes.
void buildClusters(BinTreeCuller& culler, Scene& s, int left, int right) {
    // Enters one object of radius 0.5, so neighbours one unit apart within a cluster just touch.
    auto enter = [&](float x) {
        Object* o = s.add(x, 1, 0, 0.5f);
        culler.createObject(Scene::at(o), 0.5f, valueOf(o));
    };
    // The clusters are filled in turn so that the first two objects, at 0 and 1000, become the two
    // sides of the root. Later objects then go down to the nearer side, giving the root the
    // weights (left, right).
    for (int i = 0; i < std::max(left, right); ++i) {
        if (i < left) enter(float(i));
        if (i < right) enter(1000.0f + float(i));
    }
}

// What counts is the highest set bit of the two weights, not their difference. 4 and 7 both lie in
// the range 4 to 7, so nothing moves although they differ by 3; 3 and 4 lie in different ranges,
// so the root is rearranged although they differ by 1.
TEST(BinTreeCuller, BalancingMovesTheLighterSideOnlyAcrossABinaryOrder) {
    {
        BinTreeCuller culler;
        Scene s;
        buildClusters(culler, s, 4, 7);
        CaptureChannel channel;
        culler.optimize();
        const std::string text = channel.text.str();
        // The maximum depth is left out of the comparison, since the inner shape of the clusters
        // is not what this case pins down.
        EXPECT_NE(text.find("\nSTREAM_DEBUG: Before balanceTree weight: 11 (4, 7), maxDepth: "), std::string::npos)
            << text;
        EXPECT_NE(text.find("\nSTREAM_DEBUG: After  balanceTree weight: 11 (4, 7), maxDepth: "), std::string::npos)
            << text;
    }
    {
        BinTreeCuller culler;
        Scene s;
        buildClusters(culler, s, 3, 4);
        CaptureChannel channel;
        culler.optimize();
        const std::string text = channel.text.str();
        EXPECT_NE(text.find("Before balanceTree weight: 7 (3, 4), maxDepth: "), std::string::npos) << text;
        // The search is for the absence of the old split, so the test leaves open which new split
        // the balancing picks.
        EXPECT_EQ(text.find("After  balanceTree weight: 7 (3, 4)"), std::string::npos) << text;
        std::vector<CullerObject> all;
        culler.getAllObjects(all);
        // Rearranging must not lose or double a leaf: all 3 + 4 objects are still in the tree.
        EXPECT_EQ(all.size(), 7u);
    }
    {
        // A lone leaf reports itself with child values 0.
        BinTreeCuller culler;
        Scene s;
        Object* lone = s.add(1, 1, 1, 1);
        culler.createObject(Vec3(1, 1, 1), 1, valueOf(lone));
        CaptureChannel channel;
        culler.optimize();
        // The whole text is compared here, so this also proves that a lone leaf produces exactly
        // two messages and no others.
        EXPECT_EQ(channel.text.str(),
                  "\nSTREAM_DEBUG: Before balanceTree weight: 1 (0, 0), maxDepth: 1 (0, 0)"
                  "\nSTREAM_DEBUG: After  balanceTree weight: 1 (0, 0), maxDepth: 1 (0, 0)");
    }
}

// Saves through a file manager of its own in a temporary folder and compares the result byte for
// byte with a stored file. A change to the file format or to the order of the objects therefore
// shows up here.
TEST(BinTreeCuller, CullerFileOfThreeRootObjectsMatchesTheGoldenFile) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/korrin-culler-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    // The file manager is a global that the culler's save goes through. The one in place is
    // remembered here and put back at the end of the test.
    io::IFileManager* saved = io::fileManager;
    auto* manager = new io::FileManager();
    auto* unix = new io::UnixFileSystem();
    manager->setBaseSystem(unix);
    // Gives up the test's own reference once the manager has been handed the file system; the
    // pointer is not used again after this.
    unix->release();
    io::fileManager = manager;

    standin::Template crate("crate");
    Scene s;
    BinTreeCuller culler;
    for (float x : {0.0f, 10.0f, 20.0f}) {
        Object* o = s.add(x, 1, 0, 1);
        // All three objects share one template, so they are written as one group, which the
        // message "crate num: 3" confirms.
        o->mTemplate = &crate;
        culler.createObject(Scene::at(o), 1, valueOf(o));
    }
    const std::string path = (folder / "static.cull").string();
    {
        CaptureChannel channel;
        ASSERT_TRUE(culler.save(path));
        const std::string text = channel.text.str();
        EXPECT_NE(text.find("\nSTREAM_INFO: writing: crate num: 3"), std::string::npos) << text;
        EXPECT_NE(text.find("\nSTREAM_INFO: BinTreeCuller: saved 3 culler objects to \"" + path + "\""),
                  std::string::npos);
    }
    // Both files are opened in binary mode so that no newline translation can hide or create a
    // difference.
    std::ifstream written(path, std::ios::binary),
        golden(korrin_test::sourceDir() + "/tests/Engine/WorldObject/data/three-objects.cull", std::ios::binary);
    // Without this check a missing golden file would read as an empty string, and the comparison
    // below would report a confusing difference instead of the cause.
    ASSERT_TRUE(golden.good());
    std::string a((std::istreambuf_iterator<char>(written)), {}), b((std::istreambuf_iterator<char>(golden)), {});
    EXPECT_EQ(a, b);

    {
        CaptureChannel channel;
        // The path names a regular file, so nothing can be created beneath it. A failed save
        // returns false and leaves a warning instead of stopping the program.
        EXPECT_FALSE(culler.save(path + "/x.cull"));  // below a file
        EXPECT_NE(channel.text.str().find("\nSTREAM_WARNING: BinTreeCuller: Error creating \""), std::string::npos);
    }
    // The global is set back before the temporary manager is released, so it does not point at a
    // released object in between.
    io::fileManager = saved;
    manager->release();
    fs::remove_all(folder);
}

// ---- Bin tree: queries --------------------------------------------------------------------------

TEST(BinTreeCuller, SphereQueryReturnsTouchingSpheresAndAppendsEveryTime) {
    BinTreeCuller culler;
    Scene s;
    Object* a = s.add(0, 1, 0, 1);
    Object* b = s.add(10, 1, 0, 1);
    culler.createObject(Scene::at(a), 1, valueOf(a));
    culler.createObject(Scene::at(b), 1, valueOf(b));
    std::vector<IObject*> out;
    // The other object is 6 units away, more than its reach of 4, so it stays out.
    culler.getObjects(Vec3(4, 1, 0), 3, out, nullptr);  // distance 4 = 1 + 3: touching
    EXPECT_EQ(out, std::vector<IObject*>{a});
    culler.clearGetObjects();
    // The output list is added to, not replaced: the a found by the first query is still there and
    // a second one follows.
    culler.appendGetObjects(Vec3(4, 1, 0), 3, out, nullptr);
    EXPECT_EQ(out, (std::vector<IObject*>{a, a}));
    KeepPredicate none(0);
    // A radius of 100 reaches both objects. The predicate refuses each after being asked once, so
    // the list keeps its two old entries and the counter shows 2.
    culler.getObjects(Vec3(4, 1, 0), 100, out, &none);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(none.calls, 2);
}

// Both objects are created without the visible bit, and the bin tree returns them all the same: it
// does not filter by visibility itself.
TEST(BinTreeCuller, FrustumPredicateWithTheVisibleBitIsNotAsked) {
    BinTreeCuller culler;
    Scene s;
    Object* near = s.add(0, 0, 10, 1, false);
    // At x = 10 and z = 10 the centre lies right on a side plane of this frustum, which opens 45
    // degrees to either side. The sphere is cut by the plane and so lands in the partial list.
    Object* edge = s.add(10, 0, 10, 1, false);
    culler.createObject(Scene::at(near), 1, valueOf(near));
    culler.createObject(Scene::at(edge), 1, valueOf(edge));
    const Frustum f = cameraFrustum(Mat4::getIdentity(), 1, 100);
    std::vector<IObject*> inside, partial;
    // Returning 0x2 from getFlags makes the query skip predicate() and take every object in view.
    // The set is empty here, so a single call would have removed an object.
    KeepPredicate visible(0x2);
    culler.getObjects(f, inside, partial, &visible);
    EXPECT_EQ(visible.calls, 0);
    EXPECT_EQ(inside, std::vector<IObject*>{near});
    EXPECT_EQ(partial, std::vector<IObject*>{edge});
    // With flags 0 the predicate is asked about both objects. It refuses the first, and the kept
    // one still goes to the list its position calls for.
    KeepPredicate keepEdge(0, {edge});
    inside.clear(), partial.clear();
    culler.getObjects(f, inside, partial, &keepEdge);
    EXPECT_EQ(keepEdge.calls, 2);
    EXPECT_TRUE(inside.empty());
    EXPECT_EQ(partial, std::vector<IObject*>{edge});
}

// ---- Quad tree ----------------------------------------------------------------------------------

class QuadTree : public ::testing::Test {
protected:
    // A 1,024-unit square around the origin: root radius 1,238.08, leaves of radius 19.3.
    void SetUp() override { culler.initQuadTree(Vec3(0, 0, 0), 256, 32, 1236.08f); }
    // A quad tree handle is the address of an entry, which lists the nodes the object was entered
    // in.
    static const QuadTreeCuller::Entry* entryOf(CullerHandle h) {
        return reinterpret_cast<const QuadTreeCuller::Entry*>(h);
    }
    QuadTreeCuller culler;
    Scene s;
};

TEST_F(QuadTree, TreeIsCompleteDownToTheFirstLevelAtMostTheMinimumSize) {
    const auto* node = culler.getRoot();
    // The root gets the given radius plus 2: 1236.08 + 2 = 1238.08.
    EXPECT_NEAR(node->radius, 1238.08f, 0.01f);
    int depth = 0;
    while (!node->isLeaf()) node = node->children[0], ++depth;
    // The radius halves at each level: after five steps it is 38.7, still above the minimum of 32,
    // and after six it is 19.3, where splitting stops.
    EXPECT_EQ(depth, 6);
    EXPECT_NEAR(node->radius, 19.345f, 0.01f);
}

TEST_F(QuadTree, ObjectsAreEnteredWhereTheirCirclesOverlap) {
    // Height 0 is refused and gives handle 0, while the slightest height above it is accepted.
    // Callers must expect 0 as a normal answer.
    EXPECT_EQ(culler.createObject(Vec3(10, 0, 10), 1, valueOf(s.add(10, 0, 10, 1))), 0u);
    EXPECT_NE(culler.createObject(Vec3(10, 0.001f, 10), 1, valueOf(s.add(10, 0.001f, 10, 1))), 0u);
    // The place is 5000 units out and the root circle reaches about 1238, so there is no node to
    // enter the object in.
    EXPECT_EQ(culler.createObject(Vec3(5000, 1, 0), 1, valueOf(s.add(5000, 1, 0, 1))), 0u);

    // On the common corner of four leaves: in each of them, found once.
    Object* corner = s.add(0, 1, 0, 0.5f);
    CullerHandle h = culler.createObject(Scene::at(corner), 0.5f, valueOf(corner));
    // Nodes are tested as circles that overlap their neighbours, so the count is given as a lower
    // limit and not as exactly four.
    EXPECT_GE(entryOf(h)->memberships.size(), 4u);
    for (const auto& m : entryOf(h)->memberships) EXPECT_TRUE(m->isLeaf());
    std::vector<IObject*> out;
    culler.getObjects(Vec3(0, 1, 0), 30, out, nullptr);
    EXPECT_EQ(std::count(out.begin(), out.end(), corner), 1);

    // A radius at least a node's radius keeps the object at that node.
    const float level1 = culler.getRoot()->children[0]->radius;
    Object* big = s.add(300, 1, 300, level1);
    // The object's radius equals that of a first-level node, and equality is enough to stop the
    // descent. The object is therefore listed at that level and not in the many small leaves it
    // covers.
    CullerHandle hb = culler.createObject(Scene::at(big), level1, valueOf(big));
    for (const auto& m : entryOf(hb)->memberships) EXPECT_EQ(m->radius, level1);

    culler.destroyObject(hb);
    culler.destroyObject(h);
    // Handle 0 is what a refused object gets, so destroying it has to be a harmless no-op.
    culler.destroyObject(0);
}

// Small moves are ignored to spare the work of entering the object again. The price is that the
// tree's idea of the place may lag by just under one unit.
TEST_F(QuadTree, UpdateNeedsAMoveOfOneUnit) {
    Object* o = s.add(100, 5, 100, 2);
    CullerHandle h = culler.createObject(Scene::at(o), 2, valueOf(o));
    o->setPosition(100.9f, 5, 100);
    // CullerUnchanged is an answer and not a handle: the caller keeps the handle it has and must
    // not store this value over it.
    EXPECT_EQ(culler.updateObject(h, Scene::at(o), 2), CullerUnchanged);
    // The distance is measured from the place last entered, x = 100, and not from the ignored
    // update at 100.9. Otherwise this step would count as 0.1 and be ignored as well.
    o->setPosition(101, 5, 100);
    CullerHandle moved = culler.updateObject(h, Scene::at(o), -1);  // radius from the object
    EXPECT_NE(moved, CullerUnchanged);
    EXPECT_NE(moved, 0u);
    EXPECT_EQ(culler.updateObject(0, Scene::at(o), 2), 0u);
    std::vector<IObject*> out;
    culler.getObjects(Vec3(101, 5, 100), 0.5f, out, nullptr);
    EXPECT_EQ(out, std::vector<IObject*>{o});
    // The object was entered again by the update, so from then on the returned handle is the one
    // to use.
    culler.destroyObject(moved);
}

TEST_F(QuadTree, SphereQueryOrderIsTheWalksNewestFirstInANode) {
    // The order found decides the collision responses, so it is pinned: a node's objects newest
    // first (an entry taken out and put back, or moved, becomes the newest), and the first child
    // (x and z below the centre) before the second (x above), whatever order they were entered in.
    Object* a = s.add(100, 1, 100, 0.5f);
    Object* b = s.add(100.5f, 1, 100, 0.5f);
    Object* c = s.add(101, 1, 100, 0.5f);
    CullerHandle ha = culler.createObject(Scene::at(a), 0.5f, valueOf(a));
    CullerHandle hb = culler.createObject(Scene::at(b), 0.5f, valueOf(b));
    CullerHandle hc = culler.createObject(Scene::at(c), 0.5f, valueOf(c));
    auto found = [this](const Vec3& centre, float radius) {
        std::vector<IObject*> out;
        culler.getObjects(centre, radius, out, nullptr);
        return out;
    };
    // Entered as a, b, c and found in reverse, since the newest entry of a node comes first.
    EXPECT_EQ(found(Vec3(100.5f, 1, 100), 2), (std::vector<IObject*>{c, b, a}));
    culler.destroyObject(hb);
    hb = culler.createObject(Scene::at(b), 0.5f, valueOf(b));
    EXPECT_EQ(found(Vec3(100.5f, 1, 100), 2), (std::vector<IObject*>{b, c, a}));
    a->setPosition(102, 1, 100);
    // A move of two units passes the one-unit limit, so the object is entered again and becomes
    // the newest. The handle is replaced by the one returned.
    ha = culler.updateObject(ha, Scene::at(a), 0.5f);
    EXPECT_EQ(found(Vec3(100.5f, 1, 100), 3), (std::vector<IObject*>{a, b, c}));

    // East is entered before west on purpose: if the age of an entry decided between nodes, west
    // would come first anyway, but as the newest. Together with the first part this keeps both
    // rules visible.
    Object* east = s.add(300, 1, -300, 1);
    Object* west = s.add(-300, 1, -300, 1);
    CullerHandle he = culler.createObject(Scene::at(east), 1, valueOf(east));
    CullerHandle hw = culler.createObject(Scene::at(west), 1, valueOf(west));
    EXPECT_EQ(found(Vec3(0, 1, -300), 310), (std::vector<IObject*>{west, east}));
    for (CullerHandle h : {ha, hb, hc, he, hw}) culler.destroyObject(h);
}

TEST_F(QuadTree, AQueryOverTheWholeTreeWalksEveryNodeDepthFirst) {
    // An object at the centre of every leaf, and a query reaching all of them: the walk holds the
    // most nodes it ever holds at once (three siblings a level beside the four children of the
    // deepest node taken) and finds every object once, in the order of a depth-first visit that
    // takes each node's objects newest first and its children first to fourth.
    std::vector<const QuadTreeCuller::Node*> pending{culler.getRoot()};
    // One handle per leaf, 4 to the power of 6 = 4,096 for a tree six levels deep.
    std::vector<CullerHandle> handles;
    // Walks the tree with an explicit stack to collect the leaves. The order of entry that results
    // does not matter, since the expected order below is read from the finished tree.
    while (!pending.empty()) {
        const QuadTreeCuller::Node* node = pending.back();
        pending.pop_back();
        if (!node->isLeaf()) {
            pending.insert(pending.end(), std::begin(node->children), std::end(node->children));
            continue;
        }
        Object* o = s.add(node->centre.x, 1, node->centre.z, 0.5f);
        handles.push_back(culler.createObject(Scene::at(o), 0.5f, valueOf(o)));
    }
    std::vector<IObject*> expected;
    // An entry can be listed in several nodes, and the query reports it at the first one it meets.
    // Remembering the entries gives the reference walk the same rule.
    std::set<const void*> seen;
    std::function<void(const QuadTreeCuller::Node*)> visit = [&](const QuadTreeCuller::Node* node) {
        for (const QuadTreeCuller::Entry* entry : node->entries)
            if (seen.insert(entry).second) expected.push_back(reinterpret_cast<IObject*>(entry->object));
        if (!node->isLeaf())
            for (const QuadTreeCuller::Node* child : node->children)
                if (child->count != 0) visit(child);
    };
    visit(culler.getRoot());
    std::vector<IObject*> out;
    // With six levels the walk can hold 3 x 5 + 4 = 19 nodes at once: three waiting siblings on
    // each of five levels and the four children of the last node opened.
    culler.getObjects(Vec3(0, 1, 0), 5000, out, nullptr);
    // Compared apart from the order, so that a lost object shows as a plain difference in number.
    EXPECT_EQ(out.size(), handles.size());
    EXPECT_EQ(out, expected);
    for (CullerHandle h : handles) culler.destroyObject(h);
}

TEST_F(QuadTree, RepeatedQueriesAndAppendSeries) {
    Object* a = s.add(0, 1, 0, 1);
    Object* b = s.add(50, 1, 0, 1);
    std::vector<CullerHandle> handles{culler.createObject(Scene::at(a), 1, valueOf(a)),
                                      culler.createObject(Scene::at(b), 1, valueOf(b))};
    std::vector<IObject*> out;
    culler.getObjects(Vec3(0, 1, 0), 100, out, nullptr);
    culler.getObjects(Vec3(0, 1, 0), 100, out, nullptr);
    // Each plain query starts afresh and does not remember what the one before reported, so two
    // objects found twice make four entries.
    EXPECT_EQ(out.size(), 4u);
    out.clear();
    // Starts a series in which an object already reported is not reported again; without this call
    // the marks of the earlier queries could still count.
    culler.clearGetObjects();
    culler.appendGetObjects(Vec3(0, 1, 0), 30, out, nullptr);
    // The first sphere reaches 31 units to a's side and misses b at 50; the second, around x = 40,
    // reaches b at distance 10 but not a at 40.
    culler.appendGetObjects(Vec3(40, 1, 0), 30, out, nullptr);
    EXPECT_EQ(ObjectSet(out.begin(), out.end()), (ObjectSet{a, b}));
    for (CullerHandle h : handles) culler.destroyObject(h);
}

TEST_F(QuadTree, FrustumTakesVisibleObjectsOrThoseThePredicateKeeps) {
    Object* shown = s.add(0, 1, 50, 1, true);
    Object* hidden = s.add(5, 1, 50, 1, false);
    std::vector<CullerHandle> handles{culler.createObject(Scene::at(shown), 1, valueOf(shown)),
                                      culler.createObject(Scene::at(hidden), 1, valueOf(hidden))};
    const Frustum f = cameraFrustum(cameraAt(0, 1, 0, 0), 1, 200);
    std::vector<IObject*> inside, partial;
    culler.getObjects(f, inside, partial, nullptr);
    // The two lists are joined because this test is about which objects are taken, not about how
    // they are split.
    ObjectSet all(inside.begin(), inside.end());
    all.insert(partial.begin(), partial.end());
    EXPECT_EQ(all, ObjectSet{shown});
    // A predicate with flags 0 replaces the visibility test instead of adding to it: the hidden
    // object is now found and the visible one, which is not in the set, is dropped.
    KeepPredicate keepHidden(0, {hidden});
    inside.clear(), partial.clear();
    culler.getObjects(f, inside, partial, &keepHidden);
    all = ObjectSet(inside.begin(), inside.end());
    all.insert(partial.begin(), partial.end());
    EXPECT_EQ(all, ObjectSet{hidden});
    for (CullerHandle h : handles) culler.destroyObject(h);
}

// Segments shorter than 0.001 find nothing, even when they start inside a sphere, because such a
// length gives no usable direction.
TEST_F(QuadTree, DirectionQueryLengthLimitAndVerticalSegments) {
    Object* o = s.add(20, 10, 20, 1);
    CullerHandle h = culler.createObject(Scene::at(o), 1, valueOf(o));
    RayCandidates out;
    culler.getObjects(Pos3(20, 10, 20), Vec3(0, 0.0009f, 0), out);
    EXPECT_TRUE(out.empty());
    culler.getObjects(Pos3(20, 10, 20), Vec3(0, 0.001f, 0), out);
    ASSERT_EQ(out.size(), 1u);
    out.clear();
    culler.getObjects(Pos3(20, 50, 20), Vec3(0, -100, 0), out);  // straight down through it
    ASSERT_EQ(out.size(), 1u);
    // The key is the distance along the direction scaled to length 1: from y = 50 down to y = 10
    // is 40. The bin tree does not scale, and its key for the same segment would be 40 x 100 =
    // 4000.
    EXPECT_FLOAT_EQ(out[0].first, 40.0f);
    culler.destroyObject(h);
}

TEST(QuadTreeCullerPools, GoWithTheLastCullerAndASecondBuildKeepsEntries) {
    Scene s;
    {
        QuadTreeCuller first;
        first.initQuadTree(Vec3(0, 0, 0), 64, 32, 500);
        Object* o = s.add(10, 1, 10, 1);
        // The counter is shared by all quad trees, so the test compares against its value at this
        // point and not against zero.
        const int entries = QuadTreeCuller::getObjectEntryCount();
        CullerHandle h = first.createObject(Scene::at(o), 1, valueOf(o));
        EXPECT_EQ(QuadTreeCuller::getObjectEntryCount(), entries + 1);
        {
            QuadTreeCuller second;
            second.initQuadTree(Vec3(0, 0, 0), 64, 32, 500);
        }
        EXPECT_TRUE(QuadTreeCuller::poolsExist());
        // Building again with another radius makes new nodes but keeps the entry, so the handle
        // taken before stays valid and is used below to destroy it.
        first.initQuadTree(Vec3(0, 0, 0), 64, 32, 800);  // the entry moves to the new tree
        std::vector<IObject*> out;
        first.getObjects(Vec3(10, 1, 10), 1, out, nullptr);
        EXPECT_EQ(out, std::vector<IObject*>{o});
        first.destroyObject(h);
        EXPECT_EQ(QuadTreeCuller::getObjectEntryCount(), entries);
    }
    // This holds provided no other quad tree is alive at this point, since the pools last as long
    // as any one culler does.
    EXPECT_FALSE(QuadTreeCuller::poolsExist());
}

// ---- Random scenes against brute force ----------------------------------------------------------

struct RandomScene {
    Scene s;
    std::vector<Object*> objects;
    // Heights start at 1 because the quad tree refuses objects at height 0, and x and z stay
    // within the 512 units to either side that the square covers.
    explicit RandomScene(unsigned seed, int count = 400) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> xz(-480, 480), y(1, 40), r(0.2f, 12);
        std::bernoulli_distribution visible(0.8);
        // The order in which the arguments draw their numbers is up to the compiler, so the same
        // seed may give another scene elsewhere. The tests compare with brute force and do not
        // rely on particular places.
        for (int i = 0; i < count; ++i) objects.push_back(s.add(xz(rng), y(rng), xz(rng), r(rng), visible(rng)));
        // A few on shared leaf corners and touching each other.
        objects.push_back(s.add(0, 2, 0, 0.25f));
        // The centres are 0.5 apart and the radii add up to 0.5, so these two just touch.
        objects.push_back(s.add(0.5f, 2, 0, 0.25f));
        objects.push_back(s.add(16.0f * 0, 3, 0, 3));
    }
};

// A random scene entered into a bin tree and a quad tree over a 1,024-unit square.
struct BothCullers {
    // Declared before the cullers and therefore destroyed after them, so the objects outlive the
    // trees that hold their pointers.
    RandomScene scene;
    BinTreeCuller bin;
    QuadTreeCuller quad;
    std::vector<CullerHandle> quadHandles;
    explicit BothCullers(unsigned seed) : scene(seed) {
        quad.initQuadTree(Vec3(0, 0, 0), 256, 32, 1236.08f);
        for (Object* o : scene.objects) {
            bin.createObject(Scene::at(o), o->mRadius, valueOf(o));
            quadHandles.push_back(quad.createObject(Scene::at(o), o->mRadius, valueOf(o)));
        }
    }
    // Hands back every entry while the tree still exists. The handles must stay valid through the
    // optimize calls a test makes in between.
    ~BothCullers() {
        for (CullerHandle h : quadHandles) quad.destroyObject(h);
    }
};

// How far a sphere lies from touching the query sphere; near zero the float rounding of the tree
// may go either way.
float sphereMargin(const Object* o, const Vec3& q, float r) {
    // Positive for a gap and negative for an overlap: centres 10 apart with radii 1 and 3 give 6.
    return (Scene::at(o) - q).getMagnitude() - (o->mRadius + r);
}

// The cullers differ on spheres that exactly touch: at distance 4 with radii 1 and 3 the bin tree
// finds the object and the quad tree does not. `strict` selects the quad tree's rule.
template <class Filter>
ObjectSet bruteSphere(const std::vector<Object*>& objects, const Vec3& q, float r, bool strict, Filter ignore) {
    ObjectSet result;
    for (Object* o : objects) {
        if (ignore(o)) continue;
        const float reach = o->mRadius + r;
        const float d = (Scene::at(o) - q).getMagnitudeSqr();
        if (strict ? d < reach * reach : d <= reach * reach) result.insert(o);
    }
    return result;
}

// The result is a multiset, so an object reported twice still shows up as a difference.
ObjectSet without(const std::vector<IObject*>& list, const std::set<IObject*>& ignore) {
    ObjectSet result;
    for (IObject* o : list)
        if (!ignore.count(o)) result.insert(o);
    return result;
}

TEST(CullerQueries, SphereQueriesMatchBruteForceBeforeAndAfterOptimize) {
    for (unsigned seed : {1u, 2u, 3u}) {
        BothCullers both(seed);
        RandomScene& scene = both.scene;
        BinTreeCuller& bin = both.bin;
        QuadTreeCuller& quad = both.quad;
        std::mt19937 rng(seed + 100);
        std::uniform_real_distribution<float> xz(-500, 500), y(0, 40), r(0, 80);
        // The first pass queries the trees as built and the second after optimize, which may
        // change their shape but not what a query finds.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 60; ++i) {
                const Vec3 q(xz(rng), y(rng), xz(rng));
                const float radius = r(rng);
                std::set<IObject*> close;
                for (Object* o : scene.objects)
                    if (std::fabs(sphereMargin(o, q, radius)) < 1e-3f) close.insert(o);
                auto ignore = [&](Object* o) { return close.count(o) != 0; };
                std::vector<IObject*> out;
                bin.getObjects(q, radius, out, nullptr);
                EXPECT_EQ(without(out, close), bruteSphere(scene.objects, q, radius, false, ignore));
                out.clear();
                quad.getObjects(q, radius, out, nullptr);
                EXPECT_EQ(without(out, close), bruteSphere(scene.objects, q, radius, true, ignore));
                // The multiset comparison leaves out borderline objects, so this checks that those
                // are not doubled either.
                EXPECT_EQ(std::set<IObject*>(out.begin(), out.end()).size(), out.size());
            }
            // Catches the messages optimize writes, so they do not flood the test output.
            CaptureChannel quiet;
            bin.optimize();
            quad.optimize();
        }
        // A series of appends reports each object once.
        std::vector<IObject*> out;
        quad.clearGetObjects();
        quad.appendGetObjects(Vec3(0, 10, 0), 100, out, nullptr);
        quad.appendGetObjects(Vec3(50, 10, 0), 100, out, nullptr);
        EXPECT_EQ(std::set<IObject*>(out.begin(), out.end()).size(), out.size());
        // Despite its name, this tells bruteSphere to ignore nothing, so every object counts in
        // the expected set.
        auto all = [](Object*) { return false; };
        ObjectSet expected = bruteSphere(scene.objects, Vec3(0, 10, 0), 100, true, all);
        for (IObject* o : bruteSphere(scene.objects, Vec3(50, 10, 0), 100, true, all))
            if (!expected.count(o)) expected.insert(o);
        EXPECT_EQ(ObjectSet(out.begin(), out.end()), expected);
    }
}

TEST(CullerQueries, FrustumQueriesMatchBruteForce) {
    for (unsigned seed : {4u, 5u}) {
        BothCullers both(seed);
        RandomScene& scene = both.scene;
        BinTreeCuller& bin = both.bin;
        QuadTreeCuller& quad = both.quad;
        std::mt19937 rng(seed + 7);
        std::uniform_real_distribution<float> xz(-400, 400), yaw(-3.1f, 3.1f);
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 30; ++i) {
                const Mat4 camera = cameraAt(xz(rng), 10, xz(rng), yaw(rng));
                const Frustum f = cameraFrustum(camera, 1, 300);
                // Bin tree: exactly the spheres not outside any plane, split by being wholly inside.
                ObjectSet wantInside, wantPartial;
                std::set<IObject*> close;
                for (Object* o : scene.objects) {
                    bool outside = false, whollyInside = true;
                    // The planes face outwards. With radius 2, a distance of 3 means outside, -1
                    // means cut by the plane and -3 means wholly inside; one plane is enough to
                    // reject a sphere, but all must agree before it counts as inside.
                    for (const Plane& p : f.mWorldPlanes) {
                        const float d = p.distance(Scene::at(o));
                        // Rounding can tip a sphere either way at both limits, where it just
                        // leaves the plane's outer side and where it just touches from within, so
                        // both kinds are left out.
                        if (std::fabs(d - o->mRadius) < 1e-3f || std::fabs(d + o->mRadius) < 1e-3f) close.insert(o);
                        if (d > o->mRadius) outside = true;
                        if (!(d + o->mRadius < 0)) whollyInside = false;
                    }
                    if (!outside) (whollyInside ? wantInside : wantPartial).insert(o);
                }
                std::vector<IObject*> inside, partial;
                // No visibility check is made here, so the expected sets include the invisible
                // objects as well.
                bin.getObjects(f, inside, partial, nullptr);
                for (IObject* o : close) wantInside.erase(o), wantPartial.erase(o);
                EXPECT_EQ(without(inside, close), wantInside);
                EXPECT_EQ(without(partial, close), wantPartial);

                // Quad tree: every visible object whose centre lies within the levelled view is
                // found, nothing twice, nothing invisible.
                inside.clear(), partial.clear();
                quad.getObjects(f, inside, partial, nullptr);
                std::vector<IObject*> found = inside;
                found.insert(found.end(), partial.begin(), partial.end());
                EXPECT_EQ(std::set<IObject*>(found.begin(), found.end()).size(), found.size());
                // Without a predicate the quad tree takes visible objects only, unlike the bin
                // tree above.
                for (IObject* o : found) EXPECT_TRUE(o->getFlags() & OFIsVisible);
                const float fx = camera[8], fz = camera[10];
                for (Object* o : scene.objects) {
                    if (!(o->mFlags & OFIsVisible)) continue;
                    // The centre moved to camera height, against near, far and the side planes of
                    // the levelled camera.
                    const Vec3 rel = Scene::at(o) - Vec3(camera[12], 0, camera[14]);
                    const float ahead = rel.x * fx + rel.z * fz;
                    const float side = rel.x * fz - rel.z * fx;
                    // The limits are drawn in slightly from the near distance 1, the far distance
                    // 300 and the 45-degree sides, so that rounding at the edge cannot fail the
                    // test. Extra objects are allowed, as the query may return more than this.
                    const bool within = ahead > 1.01f && ahead < 299.0f && std::fabs(side) < ahead - 0.01f;
                    if (within) {
                        EXPECT_EQ(std::count(found.begin(), found.end(), o), 1);
                    }
                }
            }
            CaptureChannel quiet;
            bin.optimize();
        }
    }
}

// The segment test of a single sphere, as the bin tree applies it to a leaf.
bool binSegmentTest(const Vec3& c, float r, const Vec3& s, const Vec3& d) {
    // First a rough test: a sphere around the middle of the segment, with half its length as
    // radius, must reach the object. This is also what limits hits beyond the far end.
    Vec3 half = d;
    half *= 0.5f;
    const float h = half.getMagnitude();
    if ((r + h) * (r + h) < (s + half - c).getMagnitudeSqr()) return false;
    const Vec3 v = c - s;
    // An end point inside the sphere is a hit at once, which must come before the test for t < 0:
    // a segment that starts inside and leads away has a negative t and still counts.
    if (v.getMagnitudeSqr() < r * r || (c - (s + d)).getMagnitudeSqr() < r * r) return true;
    const float t = v.dot(d);
    if (t < 0) return false;
    Vec3 p = d;
    // The foot of the perpendicular is not held to the end of the segment. For a segment from 0 to
    // 10 on x and a sphere of radius 3 at (12, 2.5), the foot at 12 is 2.5 away and counts as a
    // hit.
    p *= t / d.dot(d);
    return !(r * r < (s + p - c).getMagnitudeSqr());
}

// Distance from a point to the segment.
float segmentDistance(const Vec3& c, const Vec3& s, const Vec3& d) {
    float t = (c - s).dot(d) / d.dot(d);
    // Holding t between 0 and 1 makes this the distance to the segment and not to the endless
    // line. The direction must not be zero, as its squared length is the divisor.
    t = std::clamp(t, 0.0f, 1.0f);
    Vec3 p = d;
    p *= t;
    return (s + p - c).getMagnitude();
}

TEST(CullerQueries, DirectionQueriesMatchBruteForce) {
    BothCullers both(9);
    RandomScene& scene = both.scene;
    BinTreeCuller& bin = both.bin;
    QuadTreeCuller& quad = both.quad;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> xz(-500, 500), y(0, 40), step(-300, 300);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 80; ++i) {
            const Vec3 s(xz(rng), y(rng), xz(rng));
            // Every tenth segment points straight down, so that the case with no horizontal
            // direction is covered as well.
            const Vec3 d = i % 10 == 0 ? Vec3(0, -40, 0) : Vec3(step(rng), step(rng) / 10, step(rng));
            RayCandidates out;
            bin.getObjects(Pos3(s.x, s.y, s.z), d, out);
            ObjectSet got, want;
            for (auto& [key, o] : out) {
                got.insert(o);
                // The bin tree's key is the dot product with the unscaled direction, so keys from
                // different segments cannot be compared as distances.
                EXPECT_FLOAT_EQ(key, (Scene::at(static_cast<Object*>(o)) - s).dot(d));
            }
            std::set<IObject*> close;
            for (Object* o : scene.objects) {
                const float m = segmentDistance(Scene::at(o), s, d) - o->mRadius;
                if (std::fabs(m) < 1e-2f) close.insert(o);
                if (binSegmentTest(Scene::at(o), o->mRadius, s, d)) want.insert(o);
            }
            // Spheres whose surface lies within 0.01 of the segment are taken out of both sets,
            // since rounding decides them.
            for (IObject* o : close) got.erase(o), want.erase(o);
            EXPECT_EQ(got, want);

            // Quad tree: every sphere the segment really crosses is found once, with its
            // distance along the segment as key.
            out.clear();
            quad.getObjects(Pos3(s.x, s.y, s.z), d, out);
            std::vector<IObject*> found;
            Vec3 dn = d;
            dn *= 1.0f / d.getMagnitude();
            for (auto& [key, o] : out) {
                found.push_back(o);
                // Here the key is a true distance, so it is checked against the direction scaled
                // to length 1.
                EXPECT_NEAR(key, (Scene::at(static_cast<Object*>(o)) - s).dot(dn), 1e-3f);
            }
            EXPECT_EQ(std::set<IObject*>(found.begin(), found.end()).size(), found.size());
            for (Object* o : scene.objects)
                if (segmentDistance(Scene::at(o), s, d) < o->mRadius - 1e-2f) {
                    // Checked in one direction: a crossed sphere must be found once, while
                    // additional candidates the segment misses are allowed.
                    EXPECT_EQ(std::count(found.begin(), found.end(), o), 1);
                }
        }
        CaptureChannel quiet;
        bin.optimize();
    }
}

}  // namespace
