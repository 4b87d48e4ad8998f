// The small operations of the physics components: factories and interfaces, the pools they come
// from, the property accessors of the three node and three response kinds, the sleep counter and
// the terrain collider of the response manager.
#include <gtest/gtest.h>

#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/WorldPhysics/Physics.h"
#include "Engine/WorldPhysics/PhysicsVariants.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

// Each row runs the same course: creation is refused twice, once because an outer object is given
// and once because the interface id is unknown, then allowed once so that the queries and the
// reference count of the made object can be checked.
TEST(PhysicsComponentsTest, FactoriesRefuseAggregationAndUnknownInterfaces) {
    // The outer object offered to each factory. It has to live until the last row has run, so it
    // is released after the loop.
    auto* outer = new PhysicsNode();
    const struct {
        CreateFunc create;
        uint32_t iid;
    } factories[] = {
        {&PhysicsNode::create, IID_IPhysicsNode},
        {&PointPhysicsNode::create, IID_IPhysicsNode},
        {&StaticPhysicsNode::create, IID_IPhysicsNode},
        {&ResponsePhysics::create, IID_IResponsePhysics},
        {&PointResponsePhysics::create, IID_IResponsePhysics},
        {&StaticResponsePhysics::create, IID_IResponsePhysics},
        {&createInstanceOf<BasicPhysicsSystem>, IID_IPhysicsSystem},
        {&createInstanceOf<PhysicsNodeManager>, IID_IPhysicsNodeManager},
        {&createInstanceOf<ResponsePhysicsManager>, IID_IResponsePhysicsManager},
    };
    for (const auto& f : factories) {
        EXPECT_EQ(f.create(f.iid, outer), nullptr) << f.iid;
        EXPECT_EQ(f.create(40000, nullptr), nullptr) << f.iid;  // made, refused and destroyed again
        IBase* made = f.create(f.iid, nullptr);
        // An assertion rather than an expectation, because the lines below call through the
        // pointer.
        ASSERT_NE(made, nullptr) << f.iid;
        EXPECT_EQ(made->queryInterface(IID_IBase), made);
        EXPECT_EQ(made->queryInterface(f.iid), made);
        // This holds as long as no class in the table also answers the id that follows its own, so
        // numbering a new interface can affect it.
        EXPECT_EQ(made->queryInterface(f.iid + 1), nullptr);
        // The creator holds one reference, so the count runs 1, 2, 1, 0 over these three calls.
        // Had either successful query added a reference, this would read higher than 2.
        EXPECT_EQ(made->addRef(), 2);  // a query adds no reference
        EXPECT_EQ(made->release(), 1);
        EXPECT_EQ(made->release(), 0);
    }
    outer->release();
}

// There is one pool per class, reached through the template argument. All six objects stay alive
// while ownership is asked, and each is then released through its own count.
TEST(PhysicsComponentsTest, NodesAndResponsesComeFromTheirClassPools) {
    auto* node = new PhysicsNode();
    auto* point = new PointPhysicsNode();
    auto* fixed = new StaticPhysicsNode();
    auto* response = new ResponsePhysics();
    auto* pointResponse = new PointResponsePhysics();
    auto* staticResponse = new StaticResponsePhysics();
    EXPECT_TRUE(PhysicsPool<PhysicsNode>::pool()->owns(node));
    EXPECT_TRUE(PhysicsPool<PointPhysicsNode>::pool()->owns(point));
    EXPECT_TRUE(PhysicsPool<StaticPhysicsNode>::pool()->owns(fixed));
    EXPECT_TRUE(PhysicsPool<ResponsePhysics>::pool()->owns(response));
    EXPECT_TRUE(PhysicsPool<PointResponsePhysics>::pool()->owns(pointResponse));
    EXPECT_TRUE(PhysicsPool<StaticResponsePhysics>::pool()->owns(staticResponse));
    // A point node is not found in the pool of the rigid-body node: the pools do not share their
    // blocks, even between kinds of the same interface.
    EXPECT_FALSE(PhysicsPool<PhysicsNode>::pool()->owns(point));
    // A block may be larger than the object it holds but never smaller, hence the comparison by at
    // least.
    EXPECT_GE(PhysicsPool<PhysicsNode>::pool()->blockSize(), sizeof(PhysicsNode));
    // Read while the node is still alive, so that its release must lower the count by exactly one.
    // No other PhysicsNode may be made or released between the two readings.
    const int used = PhysicsPool<PhysicsNode>::pool()->allocationCount();
    node->release();
    EXPECT_EQ(PhysicsPool<PhysicsNode>::pool()->allocationCount(), used - 1);
    point->release();
    fixed->release();
    response->release();
    pointResponse->release();
    staticResponse->release();
}

// The same values go to all three kinds through the common interface, and the answers are then
// compared with what each kind keeps. The setters are legal on every kind; a kind without the
// property drops the value instead of failing.
TEST(PhysicsComponentsTest, NodePropertiesStoredIgnoredOrFixedByKind) {
    auto* node = new PhysicsNode();
    auto* point = new PointPhysicsNode();
    auto* fixed = new StaticPhysicsNode();
    IPhysicsNode* nodes[] = {node, point, fixed};
    const Vec3 v(1, 2, 3), zero(0, 0, 0), ones(1, 1, 1);
    // Every setter runs on every node before anything is read, so a kind that wrote into a shared
    // vector would also spoil the answers of the others.
    for (IPhysicsNode* n : nodes) {
        n->setPositionalSpeed(v);
        n->setRotationalSpeed(v);
        n->setPositionalAcceleration(v);
        n->setRotationalAcceleration(v);
        n->setPositionalFriction(v);
        n->setRotationalFriction(v);
        n->setDrag(0.5f);
        n->setMass(7.0f);
        n->setCenterOfMassOffset(v);
        n->setInertiaModifier(v);
        n->setDragOffset(v);
        n->setGravityModifier(3.0f);
        n->setHasSeparatePhysicsUpdate(true);
        n->setUnderWater(2.0f);
    }
    // What each kind answers: stored (v), or fixed.
    const struct {
        const char* what;
        Vec3 node, point, fixed;
        // A pointer to a virtual getter: called through nodes[i] it reaches the override of that
        // kind, so one row serves all three.
        const Vec3& (IPhysicsNode::*get)() const;
    } vectors[] = {
        {"positional speed", v, v, zero, &IPhysicsNode::getPositionalSpeed},
        {"rotational speed", v, zero, zero, &IPhysicsNode::getRotationalSpeed},
        {"positional acceleration", v, v, zero, &IPhysicsNode::getPositionalAcceleration},
        {"rotational acceleration", v, zero, zero, &IPhysicsNode::getRotationalAcceleration},
        {"positional friction", v, v, zero, &IPhysicsNode::getPositionalFriction},
        {"rotational friction", v, zero, zero, &IPhysicsNode::getRotationalFriction},
        {"centre of mass", v, zero, zero, &IPhysicsNode::getCenterOfMassOffset},
        {"inertia modifier", v, ones, ones, &IPhysicsNode::getInertiaModifier},
        {"drag offset", v, zero, zero, &IPhysicsNode::getDragOffset},
    };
    for (const auto& c : vectors) {
        // The order must match that of nodes: 0 is the rigid body, 1 the point, 2 the static node.
        // The index is also what a failure message prints.
        const Vec3 expected[] = {c.node, c.point, c.fixed};
        for (int i = 0; i < 3; ++i) {
            const Vec3& got = (nodes[i]->*c.get)();
            // Compared without a tolerance, since a stored vector must come back unchanged and a
            // fixed one is an exact constant.
            EXPECT_TRUE(got.x == expected[i].x && got.y == expected[i].y && got.z == expected[i].z)
                << c.what << " of kind " << i;
        }
    }
    EXPECT_EQ(node->getDrag(), 0.5f);
    EXPECT_EQ(point->getDrag(), 0.5f);
    EXPECT_EQ(fixed->getDrag(), 0.0f);
    EXPECT_EQ(node->getMass(), 7.0f);
    EXPECT_EQ(point->getMass(), 7.0f);
    // The 7 given above is ignored. The literal is the float nearest to 1e12, so the comparison
    // can be exact.
    EXPECT_EQ(fixed->getMass(), 999999995904.0f);
    EXPECT_EQ(node->getGravityModifier(), 3.0f);
    EXPECT_EQ(point->getGravityModifier(), 3.0f);
    EXPECT_TRUE(node->getHasSeparatePhysicsUpdate());
    EXPECT_TRUE(point->getHasSeparatePhysicsUpdate());
    EXPECT_FALSE(fixed->getHasSeparatePhysicsUpdate());
    EXPECT_EQ(node->getUnderWater(), 2.0f);
    EXPECT_EQ(point->getUnderWater(), 2.0f);
    EXPECT_EQ(fixed->getUnderWater(), 0.0f);
    EXPECT_TRUE(node->getIsMobile() && point->getIsMobile() && !fixed->getIsMobile());
    EXPECT_TRUE(!node->getIsPoint() && point->getIsPoint() && !fixed->getIsPoint());
    // The shared vectors the fixed answers point at are not changed by the setters.
    EXPECT_EQ(Vec3::getZero().x, 0.0f);
    // Each call hands out the same object, so a write through one fixed answer would be seen by
    // every later reader.
    EXPECT_EQ(&Vec3::getIdentity(), &Vec3::getIdentity());
    EXPECT_EQ(Vec3::getIdentity().y, 1.0f);
    for (IPhysicsNode* n : nodes) n->release();
}

// The counter reads 100 when fully awake and 0 when asleep, and a negative value also counts as
// sleeping. The static kind stands outside this rule.
TEST(PhysicsComponentsTest, SleepinessOfTheNodeKinds) {
    auto* node = new PhysicsNode();
    auto* point = new PointPhysicsNode();
    auto* fixed = new StaticPhysicsNode();
    // The casts give both elements of the braced list one type; without them the loop's list could
    // not be deduced from two different pointer types.
    for (IPhysicsNode* n : {static_cast<IPhysicsNode*>(node), static_cast<IPhysicsNode*>(point)}) {
        EXPECT_EQ(n->getSleepiness(), 100);
        EXPECT_FALSE(n->isSleeping());
        n->setIsSleeping();
        EXPECT_EQ(n->getSleepiness(), 0);
        EXPECT_TRUE(n->isSleeping());
        n->setSleepiness(-4);  // held asleep
        EXPECT_TRUE(n->isSleeping());
        // Waking has to leave the held state too: from -4 the counter returns to the full 100.
        n->setIsAwake();
        EXPECT_EQ(n->getSleepiness(), 100);
    }
    fixed->setSleepiness(5);
    fixed->setIsSleeping();
    // A static node answers -1 and yet is not sleeping, so the sleep test cannot be replaced by a
    // look at the sign of the counter.
    EXPECT_FALSE(fixed->isSleeping());
    EXPECT_EQ(fixed->getSleepiness(), -1);
    node->release();
    point->release();
    fixed->release();
}

// Collision groups are kept by all three kinds, while the check number, the grips and the surface
// speed are kept by some and dropped by others.
TEST(PhysicsComponentsTest, ResponsePropertiesByKind) {
    auto* response = new ResponsePhysics();
    auto* point = new PointResponsePhysics();
    auto* fixed = new StaticResponsePhysics();
    IResponsePhysics* responses[] = {response, point, fixed};
    const Vec3 v(4, 5, 6);
    for (IResponsePhysics* r : responses) {
        r->setCollisionChecked(17);
        // Groups are a bit mask that starts empty: adding 0x5 sets bits 0 and 2, removing 0x2
        // leaves 0x5, and removing 0x4 leaves 0x1.
        r->addToCollisionGroup(0x5);
        r->removeFromCollisionGroup(0x2);  // a bit that is not set changes nothing
        r->setPermanentGrip(9);
        r->setSurfacePositionalSpeed(v);
        EXPECT_EQ(r->getCollisionGroups(), 0x5u);
        r->removeFromCollisionGroup(0x4);
        EXPECT_EQ(r->getCollisionGroups(), 0x1u);
    }
    EXPECT_EQ(response->getCollisionChecked(), 17u);
    EXPECT_EQ(point->getCollisionChecked(), 17u);
    EXPECT_EQ(fixed->getCollisionChecked(), 0u);
    EXPECT_EQ(response->getPermanentGrip(), 9);
    EXPECT_EQ(point->getPermanentGrip(), 0);
    EXPECT_EQ(fixed->getPermanentGrip(), 0);
    // The two grips are separate values: setting the present one to 0x81 must leave the permanent
    // one at 9. A point response stores neither.
    response->setPresentGrip(0x81);
    point->setPresentGrip(0x81);
    EXPECT_EQ(response->getPresentGrip(), 0x81);
    EXPECT_EQ(response->getPermanentGrip(), 9);
    EXPECT_EQ(point->getPresentGrip(), 0);
    EXPECT_EQ(response->getSurfacePositionalSpeed().z, 6.0f);
    EXPECT_EQ(point->getSurfacePositionalSpeed().z, 0.0f);
    EXPECT_EQ(fixed->getSurfacePositionalSpeed().z, 0.0f);
    EXPECT_EQ(response->getNoCollisions(), 0.0f);
    EXPECT_EQ(point->getNoCollisions(), 1.0f);
    EXPECT_EQ(fixed->getNoCollisions(), 0.0f);
    response->setCollisionNormal(v);
    EXPECT_EQ(response->getCollisionNormal().y, 5.0f);
    EXPECT_EQ(point->getCollisionNormal().y, 0.0f);

    // Filled with 9 so that a write can be told from no write. The full response overwrites it
    // even though it answers false.
    Vec3 where(9, 9, 9);
    EXPECT_FALSE(response->getIsIntersectingTerrain(where));
    EXPECT_EQ(where.x, 0.0f);  // the stored point is copied out
    where = Vec3(9, 9, 9);
    // The variable was set back to 9 because the first call changed it. Neither of these two calls
    // may touch it, which the check after them proves for both.
    EXPECT_FALSE(point->getIsIntersectingTerrain(where));
    EXPECT_FALSE(fixed->getIsIntersectingTerrain(where));
    EXPECT_EQ(where.x, 9.0f);

    // Marking the link dirty gives a point response no neighbours: both links stay null, and it
    // still asks to be checked.
    point->setDirtyNextToCheck();
    EXPECT_EQ(point->getNextToCheck(), nullptr);
    EXPECT_EQ(point->getSimpleNextToCheck(), nullptr);
    EXPECT_TRUE(point->shouldCheckCollision());
    fixed->SpinWheel(1.0f);
    EXPECT_EQ(response->getClassID(), CID_ResponsePhysics);
    EXPECT_EQ(point->getClassID(), CID_PointResponsePhysics);
    EXPECT_EQ(fixed->getClassID(), CID_StaticResponsePhysics);
    for (IResponsePhysics* r : responses) r->release();
}

TEST(PhysicsComponentsTest, TerrainColliderIsAskedOncePerTerrain) {
    // The terrain is a global shared with other tests, so its value is kept here and put back at
    // the end.
    geom::ITerrain* saved = geom::terrainBase;
    auto* manager = new ResponsePhysicsManager();
    // With no terrain set the manager answers null rather than failing.
    geom::terrainBase = nullptr;
    EXPECT_EQ(manager->getTerrainVectorCollider(), nullptr);

    auto* first = static_cast<geom::ITerrain*>(geom::NullTerrain::create(geom::IID_ITerrain, nullptr));
    auto* second = static_cast<geom::ITerrain*>(geom::NullTerrain::create(geom::IID_ITerrain, nullptr));
    ASSERT_NE(first, nullptr);
    geom::terrainBase = first;
    auto* collider = manager->getTerrainVectorCollider();
    EXPECT_EQ(collider, first->queryInterface(geom::IID_IVectorCollider));
    EXPECT_NE(collider, nullptr);
    // Asking again under the same terrain must give the same collider.
    EXPECT_EQ(manager->getTerrainVectorCollider(), collider);
    // A changed terrain must be noticed at the next call, without any notice to the manager; an
    // answer kept from the first terrain would be wrong here.
    geom::terrainBase = second;
    EXPECT_EQ(manager->getTerrainVectorCollider(), second->queryInterface(geom::IID_IVectorCollider));
    // Put back before the terrains are released, so that the global never points at a released
    // object.
    geom::terrainBase = saved;
    first->release();
    second->release();
    manager->release();
}

}  // namespace
