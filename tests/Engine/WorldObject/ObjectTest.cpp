// The object base, composite and player objects, the placement script and the rotation angles,
// with the real object manager and the object module's pools.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "AIKnowledge/IAIObject.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/MemStream.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/Object.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldObject/TransformMath.h"
#include "Engine/WorldPhysics/Physics.h"
#include "WorldStandIns.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

// Angles are in degrees. The translation goes into elements 12 to 14 after the rotation is set,
// which leaves the 3x3 part alone.
Mat4 placement(float yaw, float pitch, float roll, float x, float y, float z) {
    Mat4 m = Mat4::getIdentity();
    setRotationFromYawPitchRoll(m, yaw, pitch, roll);
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}

// Compares element by element and names the index that differs; the tolerance absorbs the float
// rounding of chained products.
void expectNear(const Mat4& a, const Mat4& b, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

// A geometry that writes one script line of its own.
class SavedGeometry : public standin::Geometry, public io::IConsoleSaveable {
public:
    // Both bases bring the reference counting interface. Overriding it here sends calls made
    // through either one to the single counter in standin::Geometry.
    int32_t addRef() override { return standin::Geometry::addRef(); }
    int32_t release() override { return standin::Geometry::release(); }
    IBase* queryInterface(uint32_t iid) const override {
        // The saveable part is a different base subobject, so the cast must go through
        // IConsoleSaveable to give the right address. The standin base does not know this class
        // and could not answer for it.
        if (iid == io::IID_IConsoleSaveable)
            return static_cast<io::IConsoleSaveable*>(const_cast<SavedGeometry*>(this));
        return standin::Geometry::queryInterface(iid);
    }
    bool makeScript(io::IStream* stream) override {
        const std::string line = "GeometryLine\n";
        // The length comes from size(), so no terminating zero gets into the script text that the
        // test compares exactly.
        stream->write(line.data(), uint32_t(line.size()));
        return true;
    }
};

// Builds the globals that world objects lean on (class manager, object module with its pools,
// object manager, response physics manager) afresh for each test, and puts the previous class
// manager back afterwards. The factories fail without a manager or a pool, so a test that nulls
// one of those globals has to restore it before it ends.
class WorldObjects : public ::testing::Test {
protected:
    void SetUp() override {
        // Engine messages are written into a string from here on, so that tests can compare the
        // exact text.
        setChannelStream(&channel);
        // The class manager is a process-wide global; the earlier one is kept aside for TearDown.
        savedClassManager = classManager;
        classManager = new ClassManager();
        auto* core = new vosk::zarn::Module();
        classManager->registerServer(core);
        // Gives up the fixture's own reference to the core module. The object module's reference
        // is kept instead, since TearDown still calls close() on it.
        core->release();
        // Names the default pool class before the object module's init(), after which the pools
        // exist.
        classManager->setDefaultClass(IID_IMemoryPool, CID_MemoryPool);
        module = new ObjectModule();
        classManager->registerServer(module);
        module->init();
        manager = static_cast<ObjectManager*>(ObjectManager::create(IID_IObjectManagerForImpl, nullptr));
        // The object factories return null while this global is unset, so it is set before a test
        // makes its first object.
        objectManager = manager;
        responsePhysicsManager = &responses;
        // Drops what the set-up itself may have written, so that a test can compare the whole
        // channel text.
        channel.str("");
    }
    void TearDown() override {
        // The manager goes first, while the pools still exist; closing the module takes the pools
        // away.
        manager->release();
        objectManager = nullptr;
        responsePhysicsManager = nullptr;
        module->close();
        module->release();
        classManager->release();
        classManager = savedClassManager;
        // The channel is a member of the fixture and dies with it, so the engine must not keep its
        // address.
        setChannelStream(nullptr);
    }

    template <class T>
    T* make(uint32_t classId, standin::Template* objectTemplate = nullptr) {
        // The class id has to be one of the three below: for another one created stays null and is
        // then written through. The static casts are unchecked too, so T must be an interface that
        // the chosen class really has.
        IBase* created = nullptr;
        if (classId == CID_Object) created = world::Object::create(IID_IObject, nullptr);
        if (classId == CID_CompositeObject) created = CompositeObject::create(IID_ICompositeObject, nullptr);
        if (classId == CID_PlayerObject) created = PlayerObject::create(IID_IPlayerObject, nullptr);
        auto* object = static_cast<T*>(static_cast<IObject*>(created));
        // Set after construction, so the constructor does not see the template; init() is what
        // applies it.
        object->mTemplate = objectTemplate;
        return object;
    }
    ICompositeObject* composite(standin::Template* objectTemplate = nullptr) {
        return make<ICompositeObject>(CID_CompositeObject, objectTemplate);
    }
    std::string script(IObject* object) {
        auto* stream = new io::MemStream();
        // IObject and IConsoleSaveable are reached from one another by a cross cast, which needs
        // dynamic_cast. A makeScript that returns false fails the test here, but the text is still
        // read.
        EXPECT_TRUE(dynamic_cast<io::IConsoleSaveable*>(object)->makeScript(static_cast<io::IMemStream*>(stream)));
        // Writing left the position at the end; without the rewind the read would not start at the
        // first byte.
        stream->seek(io::Begin, 0);
        std::string text(stream->getAvailableBytes(), '\0');
        stream->read(text.data(), uint32_t(text.size()));
        stream->release();
        return text;
    }
    // The manager keeps two maps by object id, one for objects with collision and one for those
    // without. An object in the grid is expected in exactly one of them.
    bool inGrid(IObject* object) { return manager->getAllObjectsFromGrid().count(object->mId) != 0; }
    bool inNoCollisionGrid(IObject* object) {
        return manager->getAllNoCollisionObjectsFromGrid().count(object->mId) != 0;
    }

    std::ostringstream channel;
    ClassManager* savedClassManager = nullptr;
    ObjectModule* module = nullptr;
    ObjectManager* manager = nullptr;
    // Installed by address in a global during SetUp, and taken out again in TearDown before this
    // member dies.
    ResponsePhysicsManager responses;
    // The name is what placement scripts show after Object.create.
    standin::Template tmpl{"Crate"};
};

TEST_F(WorldObjects, ConstructionRegistersWithTheInitialWordAndInitAppliesTheTemplate) {
    tmpl.updateFlags(4, 0);  // createInvisible
    auto* object = make<IObject>(CID_Object, &tmpl);
    // Read before init(), so this is the word that construction alone leaves.
    EXPECT_EQ(object->mFlags, 0x2090400u);
    EXPECT_EQ(object->mReserved[13], 474711.0f);
    EXPECT_EQ(manager->getAllRegisteredObjects().at(object->mId), object);
    object->init();
    // The mask looks at three bits together: the template's invisible flag must keep OFIsVisible
    // off while init() still turns the other two on.
    EXPECT_EQ(object->mFlags & (OFIsVisible | OFIsInGrid | OFIsVisibleInEditor), OFIsInGrid | OFIsVisibleInEditor);
    // The object has no collision, so entering the grid files it in the no-collision map.
    EXPECT_TRUE(inNoCollisionGrid(object));
    // The template is changed as well: after init() it carries 32 beside the 4 given above, 36 in
    // all.
    EXPECT_EQ(tmpl.getFlags(), 4u | 32u);
    EXPECT_EQ(static_cast<world::Object*>(object)->getRefCount(), 1);
    // Copied out because the object is gone after the next call and its mId can no longer be read.
    const uint32_t id = object->mId;
    object->immediateDestroy();  // the manager's reference was the last
    EXPECT_EQ(manager->getAllRegisteredObjects().count(id), 0u);
    EXPECT_TRUE(manager->getAllNoCollisionObjectsFromGrid().empty());
}

TEST_F(WorldObjects, FactoriesRefuseOuterObjectsAndWorkOnlyWithAManagerAndPool) {
    // Stands for any non-null outer pointer. It is not a real IBase, so the factory must refuse it
    // without calling through it.
    auto* outer = reinterpret_cast<IBase*>(&tmpl);
    EXPECT_EQ(world::Object::create(IID_IObject, outer), nullptr);
    EXPECT_EQ(PlayerObject::create(12345, nullptr), nullptr);  // no such interface: released again
    EXPECT_TRUE(manager->getAllRegisteredObjects().empty());
    IBase* saveable = CompositeObject::create(io::IID_IConsoleSaveable, nullptr);
    ASSERT_NE(saveable, nullptr);
    // A fresh object holds one reference; releasing it ends the object and takes it out of the
    // registry too.
    saveable->release();
    EXPECT_TRUE(manager->getAllRegisteredObjects().empty());

    objectManager = nullptr;
    EXPECT_EQ(world::Object::create(IID_IObject, nullptr), nullptr);
    // Put back before the pool is taken away, so that the missing pool is the sole reason for the
    // next failure.
    objectManager = manager;
    IMemoryPool* pool = mObjectMemoryPool;
    mObjectMemoryPool = nullptr;
    channel.str("");
    EXPECT_EQ(world::Object::create(IID_IObject, nullptr), nullptr);
    EXPECT_EQ(channel.str(), "\nSTREAM_ERROR: mem err");
    // Restored so that TearDown closes the module with the pool it made.
    mObjectMemoryPool = pool;
}

TEST_F(WorldObjects, FlagChangesReachTheManagerOnlyWhenBitsReallyChange) {
    // Not initialised, so the object enters the grid through the calls below and not through a
    // template.
    auto* object = make<IObject>(CID_Object);
    // Added to the grid and given collision at once: it ends in the collision grid only, and
    // leaving the grid at once with it leaves no entry anywhere.
    object->updateFlags(OFIsInGrid | OFHasCollision, 0);
    // One call carries both bits. Handled one after the other they could file the object twice,
    // which the paired checks on the two maps would show.
    EXPECT_TRUE(inGrid(object));
    EXPECT_FALSE(inNoCollisionGrid(object));
    object->updateFlags(0, OFIsInGrid | OFHasCollision);
    EXPECT_TRUE(manager->getAllObjectsFromGrid().empty());
    EXPECT_TRUE(manager->getAllNoCollisionObjectsFromGrid().empty());
    // Added with collision taken away at once: the no-collision grid only.
    object->updateFlags(OFHasCollision, 0);
    object->updateFlags(OFIsInGrid, OFHasCollision);
    EXPECT_TRUE(inNoCollisionGrid(object));
    EXPECT_FALSE(inGrid(object));
    object->updateFlags(0, OFIsInGrid);
    EXPECT_TRUE(manager->getAllNoCollisionObjectsFromGrid().empty());
    object->updateFlags(OFHasCollision, 0);
    object->updateFlags(OFIsInGrid, 0);
    EXPECT_TRUE(inGrid(object));
    // A toggled collision flag re-files the root in the other grid.
    object->updateFlags(0, OFHasCollision);
    EXPECT_FALSE(inGrid(object));
    EXPECT_TRUE(inNoCollisionGrid(object));
    // Collision was cleared by the call before. A bit named in both masks flips, so here it goes
    // from off to on, and the object moves back to the collision map.
    object->updateFlags(OFHasCollision, OFHasCollision);  // in both: toggled on again
    EXPECT_TRUE(inGrid(object));
    // Clearing the absolute bit does nothing; dynamic takes the changed bit with it both ways.
    object->updateFlags(0, OFIsAbsolute | OFHasChanged);
    // The object has no parent to be relative to, so the absolute bit stays on.
    EXPECT_TRUE(object->mFlags & OFIsAbsolute);
    object->updateFlags(OFIsDynamic, 0);
    // The test never sets OFHasChanged itself: it comes with OFIsDynamic here and goes with it
    // below.
    EXPECT_TRUE(object->mFlags & OFHasChanged);
    object->updateFlags(0, OFIsDynamic);
    EXPECT_FALSE(object->mFlags & OFHasChanged);
    // Collision is still on at this point, so the toggle that follows is a real change made
    // outside the grid.
    object->updateFlags(0, OFIsInGrid);
    // Out of the grid a collision toggle files nothing.
    object->updateFlags(0, OFHasCollision);
    EXPECT_TRUE(manager->getAllObjectsFromGrid().empty());
    EXPECT_TRUE(manager->getAllNoCollisionObjectsFromGrid().empty());
    object->immediateDestroy();
}

TEST_F(WorldObjects, NamesAreRefiledAndDestroyingTwiceQueuesOnce) {
    auto* object = make<IObject>(CID_Object);
    object->setName("first");
    object->setName("second");
    // Renaming must drop the old entry. The lookup ignores case, as the next line shows by finding
    // "second" under "Second", so the old name is truly gone here.
    EXPECT_EQ(manager->getObjectFromNameHash("FIRST"), nullptr);
    EXPECT_EQ(manager->getObjectFromNameHash("Second"), object);
    object->setName("");
    object->setName("third");
    EXPECT_EQ(manager->getObjectFromNameHash(""), nullptr);
    EXPECT_EQ(manager->getObjectFromNameHash("third"), object);

    // Keeps the object alive past destroyObjects(), so that its count can still be read: 1 + 1 = 2
    // now.
    object->addRef();
    object->destroy();
    object->destroy();
    EXPECT_TRUE(object->isObjectDestroyed());
    // The radius reads as zero as soon as destroy() was called, before the queue is worked off.
    EXPECT_EQ(object->getBoundingRadius(), 0.0f);
    manager->destroyObjects();
    // One queued destruction takes 2 down to 1. Had the second destroy() queued the object again,
    // the count would have reached 0 and freed it.
    EXPECT_EQ(static_cast<world::Object*>(object)->getRefCount(), 1);
    EXPECT_EQ(manager->getObjectFromNameHash("third"), nullptr);
    // Ended already: reported, nothing else happens.
    channel.str("");
    object->immediateDestroy();
    // Unchanged, so the late call did not take the reference that the test still holds.
    EXPECT_EQ(static_cast<world::Object*>(object)->getRefCount(), 1);
    // Gives back the reference taken above, which is the last one.
    object->release();
}

TEST_F(WorldObjects, ComponentsUseFastSlotsAndKeepTheFirstMapEntry) {
    auto* object = make<ICompositeObject>(CID_PlayerObject);
    auto* geometry = new standin::Geometry(3.0f);
    object->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(geometry));
    EXPECT_EQ(object->mGeometryComp, geometry);
    // One reference is the test's from new, the other was taken by setComponent.
    EXPECT_EQ(geometry->refCount(), 2);
    EXPECT_TRUE(object->mFlags & OFHasGeometry);
    EXPECT_EQ(object->getBoundingRadius(), 3.0f);
    // Reading the radius on the line before worked it out and cleared the dirty mark; right after
    // setComponent the check could fail.
    EXPECT_FALSE(object->mFlags & OFBoundingRadiusDirty);
    // A null component empties the slot: the reference is given back, the flag goes and the radius
    // becomes stale again.
    object->setComponent(geom::IID_IGeometry, nullptr);
    EXPECT_EQ(geometry->refCount(), 1);
    EXPECT_FALSE(object->mFlags & OFHasGeometry);
    EXPECT_TRUE(object->mFlags & OFBoundingRadiusDirty);
    EXPECT_EQ(object->getBoundingRadius(), 0.0f);  // a composite without geometry or children

    auto* first = new standin::Geometry();
    auto* second = new standin::Geometry();
    // 777 has no slot of its own and goes into the component map. There the first entry wins: the
    // second geometry is not stored and no reference is taken, so its count stays at 1.
    object->setComponent(777, static_cast<geom::IGeometry*>(first));
    object->setComponent(777, static_cast<geom::IGeometry*>(second));
    // The first argument chooses the component, the second the interface asked of it; here the two
    // differ.
    EXPECT_EQ(object->queryComponent(777, geom::IID_IGeometry), static_cast<geom::IGeometry*>(first));
    EXPECT_EQ(second->refCount(), 1);
    EXPECT_EQ(object->queryComponent(IID_IResponsePhysics, IID_IResponsePhysics), nullptr);

    auto* node = new PhysicsNode();
    object->setComponent(IID_IPhysicsNode, node);
    EXPECT_EQ(object->queryComponent(IID_IPhysicsNode, IID_IPhysicsNode), static_cast<IBase*>(node));
    // Ending the object must give back the references it took to its components, which leaves each
    // at the one the test owns.
    object->immediateDestroy();
    EXPECT_EQ(node->refCount(), 1);
    EXPECT_EQ(first->refCount(), 1);
    for (standin::Geometry* g : {geometry, first, second}) g->release();
    node->release();
}

TEST_F(WorldObjects, AThreeLevelTreeDerivesEveryTransformationFromItsChain) {
    ICompositeObject* root = composite();
    ICompositeObject* mid = composite();
    ICompositeObject* leaf = composite();
    // Both are still roots, so both are filed; once mid becomes a child the count drops from 2 to
    // 1.
    root->updateFlags(OFIsInGrid, 0);
    mid->updateFlags(OFIsInGrid, 0);
    EXPECT_EQ(manager->getAllNoCollisionObjectsFromGrid().size(), 2u);
    const Mat4 rootPlace = placement(30, 0, 0, 10, 0, 5);
    const Mat4 midRelative = placement(0, 20, 0, 1, 2, 3);
    const Mat4 leafRelative = placement(0, 0, 10, 0, 0, 4);
    root->setAbsoluteTransformation(rootPlace);

    root->addChild(mid);
    // The child stands at the parent's origin with its orientation, and leaves the grid.
    expectNear(mid->getAbsoluteTransformation(), rootPlace);
    EXPECT_EQ(manager->getAllNoCollisionObjectsFromGrid().size(), 1u);
    mid->setRelativeTransformation(midRelative);
    mid->addChild(leaf);
    leaf->setRelativeTransformation(leafRelative);

    Mat4 midAbsolute, leafAbsolute;
    // The relative matrix comes first and the parent's absolute one second. The product does not
    // commute, so swapping them would turn the parent's offset by the child's rotation.
    affineProduct(midRelative, rootPlace, midAbsolute);
    affineProduct(leafRelative, midAbsolute, leafAbsolute);
    // The leaf is read before mid, so it cannot rely on its parent having been brought up to date
    // by an earlier read.
    expectNear(leaf->getAbsoluteTransformation(), leafAbsolute);
    expectNear(mid->getAbsoluteTransformation(), midAbsolute);
    // The answer passes over mid: the root parent is the top of the chain, not the direct parent.
    EXPECT_EQ(getRootParent(leaf), root);

    // Moving the root moves the whole tree on the next read.
    const Mat4 moved = placement(-45, 0, 0, -3, 1, 2);
    // Only the root is written. The leaf is read next, without a read of mid in between, so the
    // change has to reach it through two levels.
    root->setAbsoluteTransformation(moved);
    affineProduct(midRelative, moved, midAbsolute);
    affineProduct(leafRelative, midAbsolute, leafAbsolute);
    expectNear(leaf->getAbsoluteTransformation(), leafAbsolute);

    // A child placed by its world position under a rotated parent reads it back.
    leaf->setAbsolutePosition(Pos3(7, 8, 9));
    const Pos3& p = leaf->getAbsolutePosition();
    EXPECT_NEAR(p.x, 7, 1e-4);
    EXPECT_NEAR(p.y, 8, 1e-4);
    EXPECT_NEAR(p.z, 9, 1e-4);

    // A removed child keeps its place, becomes a root and goes back into the grid.
    const Mat4 before = mid->getAbsoluteTransformation();
    root->removeChild(mid);
    expectNear(mid->getAbsoluteTransformation(), before);
    EXPECT_TRUE(mid->mFlags & (OFIsRootParent | OFIsAbsolute));
    EXPECT_FALSE(root->mFlags & OFHasChildren);
    EXPECT_EQ(manager->getAllNoCollisionObjectsFromGrid().size(), 2u);
    // The leaf was not touched itself, so a cached root parent from before must have been dropped
    // along the subtree.
    EXPECT_EQ(getRootParent(leaf), mid);

    // Let go directly, a child keeps its place too.
    const Mat4 leafBefore = leaf->getAbsoluteTransformation();
    // Bypasses removeChild on the parent, yet the link between the two must end up broken on both
    // sides, as the report below shows.
    leaf->setParent(nullptr);
    expectNear(leaf->getAbsoluteTransformation(), leafBefore);
    static_cast<ICompositeObject*>(mid)->removeChild(leaf);  // no longer its child: reported
    EXPECT_NE(channel.str().find("\nSTREAM_DEBUG: tried to break a non child->parent relation"), std::string::npos);
    // No links are left between the three, so each has to be ended on its own.
    for (ICompositeObject* o : {root, mid, leaf}) o->immediateDestroy();
}

// The direct reads of a bounding sphere (absolutePositionOf, boundingRadiusOf) answer what the
// getters answer through a child's and its root's states: before any getter ran, clean, the child
// moved with its root (its position derived anew, its mark cleared as the getter clears it), the
// radii stale after a geometry came, the child disabled; a plain object alike.
TEST_F(WorldObjects, DirectSphereReadsAnswerWhatTheGettersAnswer) {
    ICompositeObject* root = composite();
    ICompositeObject* child = composite();
    IObject* plain = make<IObject>(CID_Object);
    root->addChild(child);
    // Its length is 5, since 3 * 3 + 4 * 4 = 25; the radius check further down builds on that.
    child->setRelativePosition(Vec3(3, 4, 0));
    // Moves the root after the child was placed and before anything was read, so the first reads
    // meet a stale child.
    root->setAbsoluteTransformation(placement(30, 0, 0, 10, 0, 5));
    plain->setAbsolutePosition(Pos3(-1, 2, -3));
    auto same = [](IObject* object, const char* state) {
        SCOPED_TRACE(state);
        // The direct reads must run before the getters, because a getter brings the object up to
        // date and would hide a wrong answer for a stale one. The position is copied so that the
        // getter cannot change it afterwards.
        const Pos3 p = absolutePositionOf(object);
        const float r = boundingRadiusOf(object);
        const Pos3& q = object->getAbsolutePosition();
        // Exact equality on purpose: both ways are expected to give the same float, not just a
        // close one.
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_EQ(p.z, q.z);
        EXPECT_EQ(r, object->getBoundingRadius());
    };
    for (IObject* object : {static_cast<IObject*>(root), static_cast<IObject*>(child), plain}) {
        same(object, "before any getter ran");
        // The first call left the object up to date, so this one takes the path that has nothing
        // to work out.
        same(object, "clean");
    }
    root->setAbsoluteTransformation(placement(-45, 0, 0, -3, 1, 2));
    // Checks the starting state: were the child already clean, the comparison below would show
    // nothing about stale reads.
    ASSERT_NE(child->mFlags & OFTransformationDirty, 0u);
    same(child, "moved with its root");
    EXPECT_EQ(child->mFlags & OFTransformationDirty, 0u);
    auto* geometry = new standin::Geometry(2.0f);
    child->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(geometry));
    // The mark is set on the child while the next reads go to the root, so it has to work its way
    // up to the parent's radius.
    child->updateFlags(OFBoundingRadiusDirty, 0);
    same(root, "radius stale");
    EXPECT_EQ(boundingRadiusOf(root), 7.0f);  // 5 away plus its radius of 2
    child->updateFlags(OFIsDisabled, 0);
    same(child, "disabled");
    // A disabled object has no extent, though its geometry of radius 2 is still attached.
    EXPECT_EQ(boundingRadiusOf(child), 0.0f);
    // The child is left out because it ends with its root.
    for (IObject* object : {static_cast<IObject*>(root), plain}) object->immediateDestroy();
    geometry->release();
}

TEST_F(WorldObjects, SiblingsRadiusSearchesAndDestructionOfATree) {
    // The numbers are the class ids that the searches below compare: lod is the class looked for,
    // pco the one that stops a search.
    standin::Template lod("Lod", 38055), pco("Vehicle", 50370);
    ICompositeObject* root = composite();
    ICompositeObject* a = composite(&pco);
    ICompositeObject* b = composite(&lod);
    ICompositeObject* c = composite();
    ICompositeObject* grandchild = composite(&lod);
    // The order matters: the chain is a, b, c, and the searches start at a and walk along it.
    for (ICompositeObject* child : {a, b, c}) root->addChild(child);
    a->addChild(grandchild);
    c->setRelativePosition(Vec3(3, 4, 0));
    auto* geometry = new standin::Geometry(2.0f);
    c->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(geometry));
    EXPECT_EQ(root->getBoundingRadius(), 7.0f);  // 5 away plus its radius of 2

    // The stop class ends the search at its level; the node's own subtree comes last.
    EXPECT_EQ(internalFindFirstChildOfCID(a, 38055, 50370), nullptr);
    EXPECT_EQ(internalFindFirstChildOfCID(b, 38055, 50370), b);
    // With no stop class b wins over the grandchild, though the grandchild hangs below the
    // starting node: the sibling chain is searched before the subtree.
    EXPECT_EQ(internalFindFirstChildOfCID(a, 38055, 0), b);
    b->updateFlags(OFIsDisabled, 0);
    // A disabled object is passed over, so the search goes on into the subtree of a.
    EXPECT_EQ(internalFindFirstChildOfCID(a, 38055, 0), grandchild);
    std::vector<IObject*> all;
    _getChilds(a, 0, all);
    // With class 0 nothing is filtered: c has no template, and b counts although it is disabled.
    // The starting node a is not in its own list.
    EXPECT_EQ(all, (std::vector<IObject*>{b, c, grandchild}));

    // A middle child leaves through the sibling chain.
    root->removeChild(b);
    // Taking out b must join its neighbours, or c would be lost from the chain.
    EXPECT_EQ(a->mNextSibling, c);
    EXPECT_TRUE(root->mFlags & OFHasChildren);

    // Destroying the root takes its children with it; the destroyed child left its parent first.
    c->addRef();
    c->destroy();
    EXPECT_EQ(a->mNextSibling, nullptr);
    root->immediateDestroy();
    // Five were made; root, a and grandchild are gone. b left the tree earlier, so the root did
    // not take it along.
    EXPECT_EQ(manager->getAllRegisteredObjects().size(), 2u);  // b, and c held here
    // Works off the queued destruction of c first; the release after it then drops the last
    // reference.
    manager->destroyObjects();
    c->release();
    b->immediateDestroy();
    EXPECT_TRUE(manager->getAllRegisteredObjects().empty());
    geometry->release();
}

TEST_F(WorldObjects, DynamicParentsMarkTheirChildren) {
    ICompositeObject* root = composite();
    ICompositeObject* child = composite();
    // Dynamic before it has a child, so the mark below must come from addChild and not from the
    // flag change.
    root->updateFlags(OFIsDynamic, 0);
    root->addChild(child);
    EXPECT_TRUE(child->mFlags & OFHasDynamicParent);
    root->updateFlags(0, OFIsDynamic);
    // The change on the parent also has to travel to children that are already attached.
    EXPECT_FALSE(child->mFlags & OFHasDynamicParent);
    // Setting the transformation-dirty bit on a root marks only its children.
    root->updateFlags(OFTransformationDirty, 0);
    // A root is placed by its own absolute matrix and has no parent to derive it from, so the bit
    // would have no meaning on it.
    EXPECT_FALSE(root->mFlags & OFTransformationDirty);
    EXPECT_TRUE(child->mFlags & OFTransformationDirty);
    root->immediateDestroy();
}

TEST_F(WorldObjects, PlayerObjectsKeepSignedIds) {
    auto* object = make<IPlayerObject>(CID_PlayerObject);
    // Without a call to a setter the ids read -1, not 0.
    EXPECT_EQ(object->getInputId(), -1);
    EXPECT_EQ(object->getLayerId(), -1);
    object->setChildId(-7);
    object->setInputId(100);
    // A negative id has to come back as such; stored in an unsigned byte, -7 would read as 249.
    EXPECT_EQ(object->getChildId(), -7);
    EXPECT_EQ(object->getInputId(), 100);
    auto* plain = make<IObject>(CID_Object);
    // The plain object answers the composite interface with itself although it cannot hold
    // children, so the query alone does not tell the two kinds apart.
    EXPECT_EQ(plain->queryInterface(IID_ICompositeObject), static_cast<IBase*>(plain));
    plain->addChild(object);
    // The channel was emptied in SetUp, so this also shows that nothing else was reported. The
    // child stays unattached, which is why both objects are ended separately.
    EXPECT_EQ(channel.str(), "\nSTREAM_ERROR: TRIED TO ADD CHILD FOR A NON COMPOSITE OBJECT");
    object->immediateDestroy();
    plain->immediateDestroy();
}

TEST_F(WorldObjects, RotationAnglesBothWays) {
    struct Row {
        float yaw, pitch, roll;
        // Which axis of the matrix is checked: row r starts at element 4 * r.
        int row;
        Vec3 expected;
    };
    // With yaw 30, row 0 is (cos 30, 0, -sin 30) = (0.866, 0, -0.5). The rows with 90 degrees fix
    // the signs and the direction of each turn.
    for (const Row& r : std::vector<Row>{{30, 0, 0, 0, {0.866f, 0, -0.5f}},
                                         {30, 0, 0, 2, {0.5f, 0, 0.866f}},
                                         {0, 20, 0, 1, {0, 0.94f, 0.342f}},
                                         {0, 0, 10, 0, {0.985f, 0.174f, 0}},
                                         {90, 0, 0, 0, {0, 0, -1}},
                                         {90, 0, 0, 2, {1, 0, 0}},
                                         {0, 90, 0, 1, {0, 0, 1}},
                                         {0, 90, 0, 2, {0, -1, 0}},
                                         {0, 0, 90, 0, {0, 1, 0}},
                                         {0, 0, 90, 1, {-1, 0, 0}}}) {
        const Mat4 m = placement(r.yaw, r.pitch, r.roll, 5, 6, 7);
        // The expected values are rounded to about three digits, hence the wide tolerance.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[4 * r.row + i], r.expected[i], 1e-3) << r.yaw << r.pitch << r.roll;
        EXPECT_EQ(m[12], 5.0f);
    }
    // The angles read back need not be those put in, since several triples describe one
    // orientation.
    struct Back {
        Vec3 in, out;
    };
    // Yaw 200 comes back as 200 - 360 = -160. Pitch 130 passes the vertical, so it returns as 180
    // - 130 = 50 with yaw and roll turned by 180. For pitch 80 and roll 10 the yaw fits a reading
    // from the up axis, where the roll shows through: -atan(tan 10 / sin 80) = -10.15. The
    // remaining rows return unchanged.
    for (const Back& b : std::vector<Back>{{{200, 0, 0}, {-160, 0, 0}},
                                           {{0, 130, 0}, {180, 50, 180}},
                                           {{0, 80, 10}, {-10.15f, 80, 10}},
                                           {{30, 20, 10}, {30, 20, 10}},
                                           {{-45, -30, 60}, {-45, -30, 60}},
                                           {{120, 45, -90}, {120, 45, -90}}}) {
        const Vec3 angles = getYawPitchRoll(placement(b.in.x, b.in.y, b.in.z, 0, 0, 0));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(angles[i], b.out[i], 0.01) << b.in.x << "/" << b.in.y << "/" << b.in.z;
    }
}

TEST_F(WorldObjects, PlacementScript) {
    auto* object = make<IObject>(CID_Object, &tmpl);
    object->setAbsolutePosition(Pos3(10, 20.5f, -3));
    // An unnamed, unrotated object writes neither a name nor a rotation line. The space after the
    // template name is part of the format.
    EXPECT_EQ(script(object), "Object.create Crate \nObject.absolutePosition 10/20.5/-3\n");

    object->setName("box1");
    // Picked for the number format of six significant digits: 1234567 becomes 1.23457e+06 and
    // 0.00001 becomes 1e-05, while 100 stays plain.
    object->setAbsoluteTransformation(placement(90, 0, 0, 1234567, 0.00001f, 100));
    auto* geometry = new SavedGeometry();
    object->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(static_cast<standin::Geometry*>(geometry)));
    // The order of the lines is fixed: create, name, position, rotation, then whatever the
    // geometry writes for itself.
    EXPECT_EQ(script(object),
              "Object.create Crate \nObject.name box1\nObject.absolutePosition 1.23457e+06/1e-05/100\n"
              "Object.rotation 90/0/0\nGeometryLine\n");
    object->setAbsoluteTransformation(placement(-90, 0, 0, 0, 0, 0));
    // Searched for and not compared whole, since the object still has its name and geometry lines.
    EXPECT_NE(script(object).find("Object.rotation -90/0/0\n"), std::string::npos);
    // Looking straight down: the yaw comes from the up axis.
    object->setAbsoluteTransformation(placement(30, 90, 0, 0, 0, 0));
    // At pitch 90 the forward axis is (0, -1, 0) and has no horizontal part to take a yaw from.
    // The up axis then lies flat at (0.5, 0, 0.866), which gives atan2(0.5, 0.866) = 30.
    const Vec3 down = getYawPitchRoll(object->getAbsoluteTransformation());
    EXPECT_NEAR(down.x, 30, 0.01);
    EXPECT_NEAR(down.y, 90, 0.01);
    // The object gives back its reference to the geometry before the test drops its own.
    object->immediateDestroy();
    geometry->release();
}

TEST_F(WorldObjects, ModuleListsItsClassesAndOwnsThePools) {
    std::vector<ClassRegInfo> classes;
    module->getClassList(classes);
    std::vector<uint32_t> ids;
    for (const ClassRegInfo& c : classes) ids.push_back(c.classId);
    // Compared as a vector, so the order of the class list is checked along with its content.
    EXPECT_EQ(ids, (std::vector<uint32_t>{50012, 50041, 50051, 50061, 50311, 50045, 50047, 50006, 50007}));
    EXPECT_EQ(classes[0].className, "vosk.zarn.world.ObjectManager.Standard");
    EXPECT_NE(mObjectMemoryPool, nullptr);
    EXPECT_NE(mMat4MemoryPool, nullptr);
    IMemoryPool* messages = ObjectManager::mMemoryPool;
    ASSERT_NE(messages, nullptr);
    // A second call must keep the existing pool; a new one would orphan blocks handed out from the
    // old.
    ObjectManager::initMemory();
    EXPECT_EQ(ObjectManager::mMemoryPool, messages);  // made once

    // Found under "Terrain" although the object reports its name as "terrain": the lookup ignores
    // case.
    ConsoleObject* command = mainConsoleObjects.getConsoleObject("Terrain", "refreshTerrainSampling");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(std::string(command->getObjectName()), "terrain");
    EXPECT_EQ(command->getAccess(), 2u);
    EXPECT_EQ(std::string(command->getReturnType()), "void");
    EXPECT_EQ(command->getMaxNoArgs(), 0);
    EXPECT_EQ(command->execute(nullptr, 0), "");
    objectManager = nullptr;
    // The command depends on the manager: while the global is null the lookup does not find it,
    // even though it was registered.
    EXPECT_EQ(mainConsoleObjects.getConsoleObject("terrain", "refreshTerrainSampling"), nullptr);
    objectManager = manager;

    // The pools are globals and not members of a module, so closing this second module takes them
    // from the fixture's module as well.
    ObjectModule other;
    other.init();
    other.close();
    EXPECT_EQ(mObjectMemoryPool, nullptr);
    EXPECT_EQ(mMat4MemoryPool, nullptr);
    module->init();  // for the fixture's close
}

}  // namespace

namespace {

// The AI component of a world object, or of none.
class AIPart final : public vosk::qv::ai::IAIObject {
public:
    explicit AIPart(IObject* object) : mObject(object) {}
    // The parts live on the stack of the test, so counting is switched off: a constant 1 keeps a
    // release from ever ending one.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void setObject(IObject* object) override { mObject = object; }
    // The test calls hasSameParentObject, which this class does not override; what differs from
    // case to case is the object given out here.
    IObject* getObject() const override { return mObject; }
    vosk::zarn::Pos3 getPosition() const override { return vosk::zarn::Pos3(0, 0, 0); }
    vosk::zarn::Mat4 getTransformation() const override { return vosk::zarn::Mat4::getIdentity(); }
    void setSide(int) override {}
    int getSide() const override { return 0; }
    void init() override {}
    void update() override {}
    void removeFromGrid() override {}
    void reInsertInGrid() override {}

private:
    // Not owned, and null for a component without an object.
    IObject* mObject;
};

// Where the reports of a shared-parent query are counted.
int* sReportCount = nullptr;

}  // namespace

// AI components belong to one hierarchy when their objects share the root parent: a vehicle and
// a part attached to it do, two separate objects do not; components without objects are reported.
TEST_F(WorldObjects, AIComponentsOfOneHierarchyShareTheirParent) {
    ICompositeObject* vehicle = composite();
    ICompositeObject* part = composite();
    ICompositeObject* other = composite();
    vehicle->addChild(part);
    // Made directly and not through make(), so it has no call that sets a template; its single
    // reference is given back at the end of the test.
    auto* plain = static_cast<IObject*>(world::Object::create(IID_IObject, nullptr));
    AIPart onVehicle(vehicle), onPart(part), onOther(other), onPlain(plain), onNothing(nullptr), alsoNothing(nullptr);
    struct Case {
        const AIPart& a;
        const AIPart& b;
        bool same;
        bool reported;
    };
    // Two components without objects count as the same, since null equals null, but are still
    // reported. Each pair of unequal sides that matters is tried in both orders.
    const Case cases[] = {
        {onPart, onVehicle, true, false},    {onVehicle, onPart, true, false},    {onPart, onOther, false, false},
        {onPlain, onPlain, true, false},     {onPlain, onVehicle, false, false},  {onNothing, alsoNothing, true, true},
        {onNothing, onVehicle, false, true}, {onVehicle, onNothing, false, true},
    };
    int reports = 0;
    setDebugCallback(DTAssert, [](DebugType, const std::string&, const std::string&, int, const std::string& expression,
                                  const std::string&, const std::string& path) {
        // Other asserts may come through the same callback, so only the one with this expression
        // and path is counted.
        if (expression == "lhs && rhs" && path == "AI/IAIObject") ++*sReportCount;
    });
    sReportCount = &reports;
    for (const Case& c : cases) {
        // The counter runs on through all cases, so each is judged by the difference.
        const int before = reports;
        EXPECT_EQ(c.a.hasSameParentObject(&c.b), c.same);
        // Reports may still be pending after the call; without the flush they could be counted for
        // a later case or missed.
        Debug::flushPending();
        // One report per query, even when both sides lack an object.
        EXPECT_EQ(reports - before, c.reported ? 1 : 0);
    }
    // Taken out before the test returns, because the callback counts into a local variable through
    // sReportCount.
    setDebugCallback(DTAssert, nullptr);
    plain->release();
}
