// The physics system's settings, the node manager's list and its property listing, and the
// module's class list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <initializer_list>
#include <list>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/WorldPhysics/PhysicsWorld.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

// The gravity and zero-density height read back as set, while the wind goes through two getters:
// the configured value changes and the current one does not.
TEST(Physics, SystemStartsWithItsDefaultsAndStoresItsSettings) {
    BasicPhysicsSystem system;
    EXPECT_EQ(system.getGravity(), -14.73f);
    EXPECT_EQ(system.getWind(), Vec3(0, 0, 0));
    EXPECT_EQ(system.getAirDensityZeroAtHeight(), 1000.0f);
    system.setGravity(-9.81f);
    system.setWind(Vec3(1, 0, 0));
    system.setAirDensityZeroAtHeight(500);
    EXPECT_EQ(system.getGravity(), -9.81f);
    // The configured wind is kept; the current wind stays still.
    EXPECT_EQ(system.getConfiguredWind(), Vec3(1, 0, 0));
    EXPECT_EQ(system.getWind(), Vec3(0, 0, 0));
    EXPECT_EQ(system.getAirDensityZeroAtHeight(), 500.0f);
    EXPECT_EQ(system.queryInterface(IID_IPhysicsSystem), static_cast<IPhysicsSystem*>(&system));
    EXPECT_EQ(system.queryInterface(IID_IPhysicsNode), nullptr);
}

TEST(Physics, ModuleRegistersTheFiveClasses) {
    PhysicsModule module;
    std::vector<ClassRegInfo> classes;
    module.getClassList(classes);
    std::vector<std::string> names;
    for (const ClassRegInfo& c : classes) names.push_back(c.className);
    // The order matters as well as the names, because the checks below pick the node class by its
    // index, 1.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "vosk.zarn.world.PhysicsSystem.Basic", "vosk.zarn.world.PhysicsNode.Basic",
                         "vosk.zarn.world.PhysicsNodeManager.Basic", "vosk.zarn.world.ResponsePhysics.Basic",
                         "vosk.zarn.world.ResponsePhysicsManager.Basic"}));
    EXPECT_EQ(classes[1].classId, CID_PhysicsNode);
    // A successful create hands the caller a reference, so the node has to be released here; the
    // refused create further down returns null and leaves nothing to release.
    IBase* node = classes[1].create(IID_IPhysicsNode, nullptr);
    ASSERT_NE(node, nullptr);
    node->release();
    EXPECT_EQ(classes[1].create(IID_IPhysicsSystem, nullptr), nullptr);

    // Its start publishes the grip constants to the consoles.
    EXPECT_TRUE(module.init());
    auto* console = static_cast<io::OldConsole*>(io::mainConsole);
    const std::pair<const char*, const char*> grips[] = {
        {"c_PGFNoGrip", "0"},          {"c_PGFContactGrip", "1"},          {"c_PGFRollGrip", "2"},
        {"c_PGFEngineGrip", "4"},      {"c_PGFRollGripWhenOccupied", "8"}, {"c_PGFDummyGrip", "32"},
        {"c_PGFEngineDummyGrip", "36"}};
    // The constants are compared as text. The last value, 36, is the sum of the engine grip's 4
    // and the dummy grip's 32.
    for (const auto& [name, value] : grips) {
        std::string got;
        EXPECT_TRUE(console->exchangeConstant(name, got)) << name;
        EXPECT_EQ(got, value) << name;
    }
    EXPECT_TRUE(module.close());
}

TEST(Physics, ListingGivesSizeDragInertiaAndMassOfListedRootsWithGeometry) {
    std::ostringstream channel;
    // The debug channel now points at a local stream. The inner block destroys the world while
    // that stream is still set, and the stream is detached before it goes out of scope.
    setChannelStream(&channel);
    {
        physics_world::World world;
        // Zero extents make body() skip the box geometry, so this root is listed with the manager
        // but yields no text.
        ICompositeObject* bare = world.body(world.objectTemplate("Bare"), Vec3(0, 0, 0), Pos3(0, 0, 0));
        // Drops whatever building the world wrote, so the comparison below sees the listing's
        // output alone.
        channel.str("");
        EXPECT_EQ(world.system.listProperties(), "");
        EXPECT_EQ(channel.str(),
                  "\nSTREAM_DEBUG: \nPhysics properties list:\nSTREAM_DEBUG: \n------------------------"
                  "\nSTREAM_DEBUG: \n");

        ICompositeObject* crate = world.body(world.objectTemplate("Crate"), Vec3(2, 1, 4), Pos3(0, 0, 0));
        // The part has a box of its own, so being a child is what keeps it out of the listing.
        bare->addChild(world.body(world.objectTemplate("Part"), Vec3(1, 1, 1), Pos3(0, 0, 0)));  // not a root
        IPhysicsNode* node = crate->getPhysicsNode();
        node->setDrag(0.1f);
        node->setMass(5.0f);
        channel.str("");
        const std::string text = world.system.listProperties();
        // The expected drag is 0.1 * 3.14 * a quarter of the face across each axis: X has 1 * 4 /
        // 4 = 1, giving 0.314, and Y has 2 * 4 / 4 = 2, giving 0.628. The expected inertia equals
        // the other two sides squared, summed and divided by 3: X is (1 + 16) / 3 = 5.666667.
        EXPECT_EQ(text,
                  "Crate\n"
                  "size:    X:2.000000 Y:1.000000 Z:4.000000\n"
                  "drag:    X:0.314000 Y:0.628000 Z:0.157000 (modifier but not mass included)\n"
                  "inertia: X:5.666667 Y:6.666667 Z:1.666667 (modifier included)\n"
                  "mass:  5.000000\n");
        // The heading goes to the channel alone; the returned text holds just the entries.
        EXPECT_EQ(channel.str(),
                  "\nSTREAM_DEBUG: \nPhysics properties list:\nSTREAM_DEBUG: \n------------------------"
                  "\nSTREAM_DEBUG: \n" +
                      text);
        node->setInertiaModifier(Vec3(2, 1, 0.5f));
        const std::string modified = world.system.listProperties();
        // Each axis is scaled by its own modifier: X doubles from 5.666667, Y stays, and Z halves
        // from 1.666667.
        EXPECT_NE(modified.find("inertia: X:11.333334 Y:6.666667 Z:0.833333"), std::string::npos) << modified;
    }
    setChannelStream(nullptr);
}

// A node that records its steps and may remove nodes or destroy objects while it is stepped.
class RecordingNode : public PhysicsNode {
public:
    // The log is held by reference and shared between nodes, so it must outlive them.
    RecordingNode(std::vector<int>& log, int id) : mLog(log), mId(id) {}
    // Larger than the pool's blocks: from the heap.
    static void* operator new(size_t size) { return ::operator new(size); }
    // Must stay paired with the operator new above, or a heap block would be handed back to the
    // pool.
    static void operator delete(void* block) { ::operator delete(block); }
    void updatePhysics(float) override {
        // Logged first, since the releases below may destroy this node.
        mLog.push_back(mId);
        // The global manager is the world's own, so this edits the very list being walked.
        for (IPhysicsNode* n : removeWhenStepped) physicsNodeManager->removePhysicsNode(n);
        // A copy, because releasing this node destroys the member vector while the loop would
        // still be reading it.
        const std::vector<RecordingNode*> released = releaseWhenStepped;
        for (RecordingNode* n : released) n->release();  // may be this node: nothing after reads it
    }
    std::vector<IPhysicsNode*> removeWhenStepped;
    std::vector<RecordingNode*> releaseWhenStepped;

private:
    std::vector<int>& mLog;
    int mId;
};

TEST(Physics, NodeManagerStepsTheNewestFirstAndSurvivesRemovalsDuringTheWalk) {
    physics_world::World world;
    std::vector<int> log;
    // Declared after the world and the log, so these nodes are destroyed while both still exist.
    RecordingNode first(log, 1), second(log, 2), third(log, 3), separate(log, 4);
    StaticPhysicsNode fixed;
    for (IPhysicsNode* n : std::initializer_list<IPhysicsNode*>{&first, &second, &third, &separate, &fixed})
        world.nodes.addPhysicsNode(n);
    // The node stays listed, but the general update passes over it; it is stepped when named as
    // the update's third argument.
    separate.setHasSeparatePhysicsUpdate(true);
    EXPECT_EQ(world.nodes.getNodes(), (std::list<IPhysicsNode*>{&separate, &third, &second, &first}));
    world.nodes.update(1.0f / 30, 0, nullptr);
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
    log.clear();
    world.nodes.update(1.0f / 30, 0, &separate);
    EXPECT_EQ(log, (std::vector<int>{4}));

    // A node added again moves to the front; removing twice or removing a static node is harmless.
    world.nodes.addPhysicsNode(&first);
    world.nodes.removePhysicsNode(&separate);
    world.nodes.removePhysicsNode(&separate);
    world.nodes.removePhysicsNode(&fixed);
    world.nodes.removePhysicsNode(nullptr);
    EXPECT_EQ(world.nodes.getNodes(), (std::list<IPhysicsNode*>{&first, &third, &second}));

    // Stepping `first` removes itself and the next node: the walk goes on with the one after.
    first.removeWhenStepped = {&first, &third};
    log.clear();
    world.nodes.update(1.0f / 30, 0, nullptr);
    // The third node was taken off before its turn, so its id is missing.
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(world.nodes.getNodes(), (std::list<IPhysicsNode*>{&second}));

    // A node freed while it is listed leaves the list, even from within the walk.
    auto* doomed = new RecordingNode(log, 5);
    auto* killer = new RecordingNode(log, 6);
    world.nodes.addPhysicsNode(doomed);
    world.nodes.addPhysicsNode(killer);
    // The list now reads killer, doomed, second. The killer frees its successor and then itself,
    // so the walk loses both its current and its next entry and must still reach second.
    killer->releaseWhenStepped = {doomed, killer};
    log.clear();
    world.nodes.update(1.0f / 30, 0, nullptr);
    EXPECT_EQ(log, (std::vector<int>{6, 2}));
    EXPECT_EQ(world.nodes.getNodes(), (std::list<IPhysicsNode*>{&second}));
}

TEST(Physics, NodesOfDestroyedObjectsAreSkippedAndAReplacedManagerLetsItsNodesGo) {
    physics_world::World world;
    auto* crate = world.objectTemplate("Crate");
    ICompositeObject* gone = world.body(crate, Vec3(1, 1, 1), Pos3(0, 10, 0));
    ICompositeObject* kept = world.body(crate, Vec3(1, 1, 1), Pos3(0, 10, 0));
    for (int i = 0; i < 3; ++i) world.nodes.update(1.0f / 30, 0, nullptr);
    gone->updateFlags(OFIsDisabled, 0);
    // Both crates share a template, size and start height and have had the same three steps, so
    // this one height serves as the baseline for both.
    const float y = gone->getAbsolutePosition().y;
    for (int i = 0; i < 3; ++i) world.nodes.update(1.0f / 30, 0, nullptr);
    // Naming the disabled object's node directly must not move it either.
    world.nodes.update(1.0f / 30, 0, gone->getPhysicsNode());
    EXPECT_EQ(gone->getAbsolutePosition().y, y);
    EXPECT_LT(kept->getAbsolutePosition().y, y);

    auto* other = new PhysicsNodeManager();
    other->addPhysicsNode(kept->getPhysicsNode());  // moves from the world's manager
    // The one left is the disabled object's node: disabling stops its steps but does not unlist
    // it.
    EXPECT_EQ(world.nodes.getNodes().size(), 1u);
    // Released with a node still listed; that node must come out free of the dead manager, or
    // adding it to the world's manager again would touch freed memory.
    other->release();
    world.nodes.addPhysicsNode(kept->getPhysicsNode());
    EXPECT_EQ(world.nodes.getNodes().size(), 2u);
}

}  // namespace
