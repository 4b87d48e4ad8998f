// The physics system's settings, the node manager's list and its property listing, and the
// module's class list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/WorldPhysics/Physics.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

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
    EXPECT_EQ(names, (std::vector<std::string>{"vosk.zarn.world.PhysicsSystem.Basic", "vosk.zarn.world.PhysicsNode.Basic",
                                               "vosk.zarn.world.PhysicsNodeManager.Basic",
                                               "vosk.zarn.world.ResponsePhysics.Basic",
                                               "vosk.zarn.world.ResponsePhysicsManager.Basic"}));
    EXPECT_EQ(classes[1].classId, CID_PhysicsNode);
    IBase* node = classes[1].create(IID_IPhysicsNode, nullptr);
    ASSERT_NE(node, nullptr);
    node->release();
    EXPECT_EQ(classes[1].create(IID_IPhysicsSystem, nullptr), nullptr);
}

TEST(Physics, NodeManagerListsRootNodesWithGeometry) {
    std::ostringstream channel;
    setChannelStream(&channel);
    PhysicsNodeManager manager;
    physicsNodeManager = &manager;
    standin::Template crate("Crate");
    standin::Object withGeometry(nullptr, &crate), bare(nullptr, &crate);
    standin::Geometry box;  // extents 2 x 2 x 2
    withGeometry.mGeometryComp = &box;
    PhysicsNode first, second, third;
    first.setCompositeObject(&withGeometry);
    first.setDrag(1.0f);
    first.setMass(50.0f);
    second.setCompositeObject(&bare);
    third.setCompositeObject(&withGeometry);
    third.setParent(&first);  // part of another body: not listed
    for (PhysicsNode* n : {&first, &second, &third}) manager.addPhysicsNode(n);
    EXPECT_EQ(manager.getNodes(), (std::list<IPhysicsNode*>{&third, &second, &first}));

    channel.str("");
    BasicPhysicsSystem system;
    const std::string text = system.listProperties();
    EXPECT_EQ(text,
              "Crate\nsize:    X:2.000000 Y:2.000000 Z:2.000000\n"
              "drag:    X:3.140000 Y:3.140000 Z:3.140000 (modifier but not mass included)\n"
              "inertia: X:2.666667 Y:2.666667 Z:2.666667 (modifier included)\nmass:  50.000000\n");
    EXPECT_EQ(channel.str(), "\nSTREAM_DEBUG: \nPhysics properties list:\nSTREAM_DEBUG: \n------------------------"
                             "\nSTREAM_DEBUG: \n" + text);
    manager.removePhysicsNode(&second);
    manager.removePhysicsNode(&second);
    EXPECT_EQ(manager.getNodes(), (std::list<IPhysicsNode*>{&third, &first}));
    physicsNodeManager = nullptr;
    setChannelStream(nullptr);
}

}  // namespace
