// Bundle templates and bundles: the child records with their out-of-range answers and the shared
// active record, the children made depth first (missing templates, bundles that would contain
// themselves, numbered variants, children that are no player objects), input ids handed down,
// placement, messages with the explode step, and the script form against a golden file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Golden.h"
#include "SimpleWorld.h"
#include "TemplateTestKinds.h"

using namespace simple_world;

namespace {

// The same id names the template type, its entry in the class list and the "Hollow" registration;
// the three must agree for the manager to find the factory.
constexpr uint32_t kHollowClass = 38999;
using HollowTemplate = korrin_test::TestTemplate<kHollowClass>;

// A kind whose templates can be told to make nothing.
class HollowKind : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({kHollowClass, "test.Hollow", &HollowTemplate::create});
    }
};

// Compares axis by axis, so a failure tells which component is off.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// gtest builds a new fixture, and with it a new world, for each case. The active record id and the
// variant counter are static in BundleTemplate and not part of that world, so a case that reads
// them sets them first.
class Bundles : public ::testing::Test {
protected:
    BundleTemplate* bundleTemplate(const std::string& name) {
        return world.createTemplate<BundleTemplate>("Bundle", name);
    }
    SimpleObjectTemplate* plainTemplate(const std::string& name) { return world.createTemplate("SimpleObject", name); }
    // A bundle of the template, initialised as whoever asked for it would.
    Bundle* make(const IObjectTemplate* t) {
        // Creating a bundle does not initialise it, so init() is called here; the children it made
        // have had theirs by then. Null is passed on when nothing could be created.
        auto* bundle = world.createObject<Bundle>(t);
        if (bundle != nullptr) bundle->init();
        return bundle;
    }
    // Copies the sibling chain into a vector, so a case can go on using the pointers after a child
    // has been detached and the chain has changed.
    static std::vector<IObject*> children(const IObject* object) {
        std::vector<IObject*> all;
        for (IObject* c = object->getChild(); c != nullptr; c = c->getNextSibling()) all.push_back(c);
        return all;
    }
    // A child id is the index of the record the child came from, not its place among the siblings,
    // so the ids show gaps where a record produced nothing.
    static std::vector<int> childIds(const IObject* object) {
        std::vector<int> ids;
        for (IObject* c : children(object)) ids.push_back(c->getChildId());
        return ids;
    }
    static std::string templateOf(const IObject* object) { return object->getTemplate()->getName(); }

    SimpleWorld world;
};

TEST_F(Bundles, RecordOperationsAndTheirAnswersOutOfRange) {
    BundleTemplate* t = bundleTemplate("jeep");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->queryImplementation(CID_BundleTemplate), t);
    // The casts matter: with several base classes a base can lie at another address than the
    // object, so the expected pointer has to be converted to the type asked for.
    EXPECT_EQ(t->queryImplementation(CID_SimpleObjectTemplate), static_cast<SimpleObjectTemplate*>(t));
    EXPECT_EQ(t->queryImplementation(CID_ObjectTemplate), static_cast<ObjectTemplate*>(t));
    EXPECT_EQ(t->queryImplementation(CID_RotationalBundleTemplate), nullptr);
    auto* records = static_cast<IBundleTemplate*>(t->queryInterface(IID_IBundleTemplate));
    ASSERT_EQ(records, static_cast<IBundleTemplate*>(t));
    EXPECT_EQ(t->listTemplates(), "");

    // Records are added through the interface once and through the class twice, and land in the
    // same list. A new record becomes the active one, counted from 0.
    records->addTemplate("a");
    EXPECT_EQ(BundleTemplate::getActiveMemberId(), 0);
    t->addTemplate("b");
    t->addTemplate("c");
    EXPECT_EQ(BundleTemplate::getActiveMemberId(), 2);
    EXPECT_EQ(t->listTemplates(), "0 a\n1 b\n2 c\n");
    EXPECT_EQ(t->getInputId(1), -1);
    EXPECT_EQ(t->getRandomGeometries(1), -1);
    EXPECT_EQ(t->getTransformation(1), Mat4::getIdentity());

    Mat4 moved = Mat4::getIdentity();
    // Element 13 is the height part of the translation, which getPosition() gives back as (0, 5,
    // 0) further down.
    moved[13] = 5;
    // With three records the valid indices are 0 to 2, so these are one below, the first one past
    // the end and one far beyond. Setters must ignore them and getters must answer with the
    // neutral value.
    for (int index : {-1, 3, 1000}) {
        SCOPED_TRACE(index);
        t->setPosition(Vec3(1, 2, 3), index);
        t->setRotation(Vec3(10, 0, 0), index);
        t->setTransformation(moved, index);
        t->setInputId(4, index);
        t->setRandomGeometries(2, index);
        t->removeTemplate(index);
        t->setActiveTemplate(index);
        EXPECT_EQ(t->getTemplate(index), "");
        EXPECT_EQ(t->getPosition(index), Vec3(0, 0, 0));
        EXPECT_EQ(t->getRotation(index), Vec3(0, 0, 0));
        EXPECT_EQ(t->getTransformation(index), Mat4::getIdentity());
        EXPECT_EQ(t->getInputId(index), -1);
        EXPECT_EQ(t->getTemplateInfo(index), nullptr);
    }
    EXPECT_EQ(t->listTemplates(), "0 a\n1 b\n2 c\n");
    // Still 2, so setActiveTemplate() has ignored the bad indices too instead of storing them.
    EXPECT_EQ(BundleTemplate::getActiveMemberId(), 2);

    t->setActiveTemplate(1);
    EXPECT_EQ(BundleTemplate::getActiveMemberId(), 1);
    t->setTransformation(moved, 2);
    // Removing record 0 moves b to 0 and c to 1, and the transformation set on 2 moves along with
    // c. The active id is a plain index that is not shifted: it stays 1, which meant b before and
    // means c now.
    t->removeTemplate(0);
    EXPECT_EQ(t->listTemplates(), "0 b\n1 c\n");
    EXPECT_EQ(t->getPosition(1), Vec3(0, 5, 0));  // the record moved down with its settings
    EXPECT_EQ(BundleTemplate::getActiveMemberId(), 1);
    t->removeTemplate(1);
    EXPECT_EQ(t->listTemplates(), "0 b\n");
    t->clearTemplateList();
    EXPECT_EQ(t->getNoTemplates(), 0);
    EXPECT_EQ(t->listTemplates(), "");
}

TEST_F(Bundles, PositionAndRotationKeepEachOther) {
    BundleTemplate* t = bundleTemplate("jeep");
    t->addTemplate("gun");
    // Rotation and position share one matrix, so setting either must leave the other's part alone.
    // The rotation is set first here and the position first further down, to cover both orders.
    t->setRotation(Vec3(40, 80, 0), 0);
    t->setPosition(Vec3(1, 2, 3), 0);
    // The roll is read through an arc cosine near its end, which leaves some hundredths of a degree.
    expectNear(t->getRotation(0), Vec3(40, 80, 0), 0.05f);
    EXPECT_EQ(t->getPosition(0), Vec3(1, 2, 3));
    t->setRotation(Vec3(40, 80, 30), 0);
    EXPECT_EQ(t->getPosition(0), Vec3(1, 2, 3));
    // A pitch this steep reads the yaw from the up axis, so the angles do not come back.
    EXPECT_GT(std::fabs(t->getRotation(0).x - 40.0f), 1.0f);
    // Zero angles give an exact identity rotation, so no tolerance is needed.
    t->setRotation(Vec3(0, 0, 0), 0);
    EXPECT_EQ(t->getRotation(0), Vec3(0, 0, 0));
}

TEST_F(Bundles, AtMost128RecordsAndTheLinesAfterARefusedOneChangeNothing) {
    plainTemplate("crate");
    BundleTemplate* t = bundleTemplate("convoy");
    for (int i = 0; i < BundleTemplate::kMaxRecords; ++i) t->addTemplate("crate");
    EXPECT_EQ(BundleTemplate::getActiveMemberId(), 127);
    // Reading the channel also empties it; what is read next comes from the refused record alone.
    world.takeChannel();

    // A refusal sets the active id to -1 rather than leaving it at 127. Script lines that follow
    // an addTemplate act on the active record, so with 127 they would overwrite the last good
    // record; with -1 they fall under the ignored indices.
    t->addTemplate("overflow");
    EXPECT_EQ(t->getNoTemplates(), 128);
    EXPECT_EQ(BundleTemplate::getActiveMemberId(), -1);
    EXPECT_EQ(world.takeChannel(),
              "\nSTREAM_WARNING: convoy addTemplate() refused, a bundle holds at most 128 children:overflow");
    t->setPosition(Vec3(5, 5, 5), BundleTemplate::getActiveMemberId());
    t->setInputId(3, BundleTemplate::getActiveMemberId());
    for (int i = 0; i < t->getNoTemplates(); ++i) {
        EXPECT_EQ(t->getPosition(i), Vec3(0, 0, 0));
        EXPECT_EQ(t->getInputId(i), -1);
    }

    // The limit is also what can be built: all 128 records become children, with ids 0 to 127.
    Bundle* convoy = make(t);
    const std::vector<int> ids = childIds(convoy);
    ASSERT_EQ(ids.size(), 128u);
    EXPECT_EQ(ids.back(), 127);
    EXPECT_EQ(world.takeChannel(), "");
}

TEST_F(Bundles, AMissingTemplateIsReportedAndStillCountsItsChildId) {
    plainTemplate("wheel");
    plainTemplate("seat");
    BundleTemplate* t = bundleTemplate("jeep");
    t->addTemplate("wheel");
    t->addTemplate("engine");
    t->addTemplate("seat");
    world.takeChannel();
    // Record 1 has no template, yet its id is used up: the children get 0 and 2. If the ids closed
    // up, seat would be 1 and would pick up the position and input id meant for engine.
    Bundle* jeep = make(t);
    ASSERT_NE(jeep, nullptr);
    EXPECT_EQ(childIds(jeep), (std::vector<int>{0, 2}));
    EXPECT_EQ(templateOf(children(jeep)[1]), "seat");
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: jeep addBundleChilds() template not found:engine");
    // Children are attached and initialised before the bundle itself.
    for (IObject* child : children(jeep)) {
        EXPECT_EQ(child->getParent(), jeep);
        EXPECT_NE(child->getFlags() & OFIsVisible, 0u);
    }
    // A bundle without records has no children.
    EXPECT_TRUE(children(make(bundleTemplate("empty"))).empty());
}

TEST_F(Bundles, ABundleThatWouldContainItselfIsRefusedOnItsPath) {
    plainTemplate("crate");
    BundleTemplate* self = bundleTemplate("ouroboros");
    self->addTemplate("ouroboros");
    self->addTemplate("crate");
    world.takeChannel();
    // The record naming the bundle itself is skipped and the build goes on, so the crate is still
    // made and has id 1.
    Bundle* snake = make(self);
    EXPECT_EQ(childIds(snake), (std::vector<int>{1}));
    EXPECT_EQ(world.takeChannel(),
              "\nSTREAM_ERROR: ouroboros addBundleChilds() template is already being built:ouroboros");

    BundleTemplate* a = bundleTemplate("a");
    BundleTemplate* b = bundleTemplate("b");
    a->addTemplate("b");
    b->addTemplate("a");
    // The cycle runs over two templates. Building a makes b, and b's record for a is refused
    // because a is still under construction; the message names b, whose record it was. Starting
    // from b gives the mirror image, which also shows that the first build left no mark behind.
    Bundle* fromA = make(a);
    ASSERT_EQ(children(fromA).size(), 1u);
    EXPECT_EQ(templateOf(children(fromA)[0]), "b");
    EXPECT_TRUE(children(children(fromA)[0]).empty());
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: b addBundleChilds() template is already being built:a");
    make(b);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: a addBundleChilds() template is already being built:b");

    // The same template twice side by side is no cycle.
    BundleTemplate* pair = bundleTemplate("pair");
    // The first b is finished before the second begins, so it is no longer on the path. Inside
    // each of them the chain b, a, b is cut at the second b, which explains the same message
    // twice.
    pair->addTemplate("b");
    pair->addTemplate("b");
    Bundle* twins = make(pair);
    EXPECT_EQ(childIds(twins), (std::vector<int>{0, 1}));
    EXPECT_EQ(world.takeChannel(),
              "\nSTREAM_ERROR: a addBundleChilds() template is already being built:b"
              "\nSTREAM_ERROR: a addBundleChilds() template is already being built:b");
}

TEST_F(Bundles, NumberedVariantsCycleAcrossAllObjects) {
    for (const char* name : {"crate1", "crate2", "crate3"}) plainTemplate(name);
    BundleTemplate* t = bundleTemplate("pile");
    t->addTemplate("crate");
    t->setRandomGeometries(3, 0);
    // The counter is shared by all bundles and earlier builds have moved it, so the case sets it
    // back to get a known sequence.
    BundleTemplate::resetRandomGeometryCounter();
    std::vector<std::string> picked;
    // Each round builds a new pile, yet the numbering goes on where the last one stopped. The
    // first pick after a reset is variant 2, not 1, then 3, and after the third variant it wraps
    // to 1.
    for (int i = 0; i < 4; ++i) picked.push_back(templateOf(children(make(t))[0]));
    EXPECT_EQ(picked, (std::vector<std::string>{"crate2", "crate3", "crate1", "crate2"}));

    // A missing variant is reported under the record's own name.
    t->addTemplate("rock");
    // Neither rock1 nor rock2 exists, so the outcome does not depend on which number the counter
    // has reached. The crates of record 0 all exist and add no message.
    t->setRandomGeometries(2, 1);
    world.takeChannel();
    make(t);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: pile addBundleChilds() template not found:rock");
}

TEST_F(Bundles, AChildThatIsNoPlayerObjectIsAssertedAndSkipped) {
    // The kind has to be registered, and its class id tied to the name "Hollow", before a template
    // of that name can be created. After release() the case no longer uses the pointer.
    auto* kind = new HollowKind();
    classManager->registerServer(kind);
    kind->release();
    objectTemplateManager->registerTemplateClass(kHollowClass, "Hollow");
    auto* hollow = world.createTemplate<HollowTemplate>("Hollow", "hollow");
    ASSERT_NE(hollow, nullptr);
    // The template is found but makes no object. That is a different failure from a missing
    // template, and it is reported by an assertion instead of a channel message.
    hollow->mMakesNothing = true;
    plainTemplate("crate");
    BundleTemplate* t = bundleTemplate("box");
    t->addTemplate("hollow");
    t->addTemplate("crate");

    // Must exist before the build, since the assertion is raised while the children are being
    // made.
    korrin_test::AssertCapture capture;
    Bundle* box = make(t);
    // As with a missing template, the failed record keeps its id, so the crate stays 1.
    EXPECT_EQ(childIds(box), (std::vector<int>{1}));
    const auto& reports = capture.get();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "playChild");
    EXPECT_EQ(reports[0].message, "Child must be a player object!");
    EXPECT_EQ(reports[0].path, "Engine/WorldObjTemplBase/BundleTemplate");
}

TEST_F(Bundles, InputIdsAreHandedDownByRecord) {
    plainTemplate("crate");
    BundleTemplate* turret = bundleTemplate("turret");
    turret->addTemplate("crate");
    turret->addTemplate("crate");
    turret->setInputId(5, 1);
    BundleTemplate* tank = bundleTemplate("tank");
    tank->addTemplate("crate");
    tank->setInputId(2, 0);
    tank->addTemplate("crate");
    tank->addTemplate("turret");

    Bundle* root = make(tank);
    // The root's 7 goes down the tree, and a record with an id of its own replaces it for that
    // child. Record 0 has 2, so that crate gets 2; the other crate and the turret have -1 and take
    // 7. The turret hands its 7 on in the same way: its first crate gets 7 and its second the 5
    // from its record.
    root->setInputId(7);
    const std::vector<IObject*> parts = children(root);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(root->getInputId(), 7);
    EXPECT_EQ(parts[0]->getInputId(), 2);
    EXPECT_EQ(parts[1]->getInputId(), 7);
    EXPECT_EQ(parts[2]->getInputId(), 7);
    const std::vector<IObject*> inner = children(parts[2]);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0]->getInputId(), 7);
    EXPECT_EQ(inner[1]->getInputId(), 5);

    // A child whose child id is outside the records keeps its id.
    tank->removeTemplate(2);
    // The built tank still has three children while its template is down to two records. The
    // records are read when the id is handed down, not at build time, so child 1 takes the new 1
    // and child 2, now without a record, stays at 7.
    root->setInputId(1);
    EXPECT_EQ(parts[1]->getInputId(), 1);
    EXPECT_EQ(parts[2]->getInputId(), 7);
}

TEST_F(Bundles, ChildrenArePlacedByTheirRecords) {
    bundleTemplate("hatch");
    BundleTemplate* t = bundleTemplate("tank");
    t->addTemplate("hatch");
    t->setPosition(Vec3(1, 2, 3), 0);
    t->setRotation(Vec3(90, 0, 0), 0);
    Bundle* tank = make(t);
    auto* hatch = dynamic_cast<Bundle*>(children(tank)[0]);
    ASSERT_NE(hatch, nullptr);
    // The relative placement was set when the hatch was built, whereas the bundle transformation
    // is looked up in the parent's records. The two agree as long as the record is there; the tank
    // has no parent and gets the identity.
    EXPECT_EQ(hatch->getRelativeTransformation(), t->getTransformation(0));
    EXPECT_EQ(hatch->getBundleTransformation(), t->getTransformation(0));
    EXPECT_EQ(tank->getBundleTransformation(), Mat4::getIdentity());
    // The offset is added to the tank's place: 10 + 1, 0 + 2 and 0 + 3. The quarter turn is the
    // hatch's own and does not swing its offset.
    tank->setAbsolutePosition(Pos3(10, 0, 0));
    const Pos3& at = hatch->getAbsolutePosition();
    EXPECT_NEAR(at.x, 11, 1e-5f);
    EXPECT_NEAR(at.y, 2, 1e-5f);
    EXPECT_NEAR(at.z, 3, 1e-5f);
    // Out of the parent's records the placement is the identity.
    t->clearTemplateList();
    EXPECT_EQ(hatch->getBundleTransformation(), Mat4::getIdentity());
}

TEST_F(Bundles, MessagesReachEveryChildAndDestroyedPartsFlyOff) {
    SimpleObjectTemplate* crate = plainTemplate("crate");
    BundleTemplate* track = bundleTemplate("track");
    track->setHasMobilePhysics(true);
    track->setExplodePartAtDestroy(true);
    BundleTemplate* t = bundleTemplate("tank");
    t->setHasArmor(true);
    t->setCriticalDamage(5);
    t->addTemplate("track");
    t->setPosition(Vec3(3, 0, 0), 0);
    t->addTemplate("crate");
    t->setPosition(Vec3(0, 0, 4), 1);

    // Without an armour that sends, the flag does nothing.
    Bundle* idle = make(t);
    children(idle)[0]->handleMessage(20, nullptr);
    EXPECT_EQ(children(idle).size(), 2u);

    Bundle* tank = make(t);
    // Taken before the damage, because a part that flies off can no longer be reached through the
    // tank.
    std::vector<IObject*> parts = children(tank);
    auto* part = dynamic_cast<Bundle*>(parts[0]);
    auto* box = dynamic_cast<SimpleObject*>(parts[1]);
    ASSERT_TRUE(part != nullptr && box != nullptr);
    // The critical state is passed to both children but does not throw the part off; that waits
    // for destruction.
    tank->handleDamage(7);  // critical
    EXPECT_TRUE(part->getCriticalState());
    EXPECT_TRUE(box->getCriticalState());
    EXPECT_EQ(part->getFlags() & OFHasUpdate, 0u);

    // The part leaves the sibling chain while the message is still travelling along it, so going
    // on from the detached part would miss the crate. Once free, the part needs updates of its
    // own, hence the flag that was clear before.
    tank->handleDamage(100);  // destroyed: message 20
    EXPECT_EQ(part->getParent(), nullptr);
    EXPECT_NE(part->getFlags() & OFHasUpdate, 0u);
    // The sibling after the part that flew off still hears the message.
    EXPECT_EQ(box->getParent(), tank);
    EXPECT_TRUE(box->getDestroyedState());
    // Up and out of the vehicle: (3, 0, 0) from its centre, lifted by twice its radius (4).
    const float length = std::sqrt(3.0f * 3.0f + 8.0f * 8.0f);
    // The direction is (3, 8, 0), where 8 is twice the radius of 4. Its length is the root of 73,
    // about 8.544, and it is scaled to a speed of 10, which gives roughly (3.51, 9.36, 0).
    expectNear(part->getPhysicsNode()->getPositionalSpeed(), Vec3(30 / length, 80 / length, 0), 1e-4f);
    EXPECT_EQ(part->getPhysicsNode()->getRotationalSpeed(), Vec3(0, 0, 0));

    // A part without a physics node is detached and given no speed.
    Bundle* other = make(t);
    auto* bare = dynamic_cast<Bundle*>(children(other)[0]);
    // The component goes while the explode flag stays set, so the part is still thrown off but has
    // nothing to carry a speed.
    track->removePhysicsNodeComponent(bare);
    world.takeChannel();
    other->handleDamage(100);
    EXPECT_EQ(bare->getParent(), nullptr);
    // Searched for rather than compared whole, so other messages from the destruction do not
    // matter.
    EXPECT_NE(world.takeChannel().find("\nSTREAM_ERROR: No physicsNodeComp!"), std::string::npos);
    (void)crate;
}

TEST_F(Bundles, WithoutTheObjectPoolNothingIsMade) {
    plainTemplate("crate");
    BundleTemplate* t = bundleTemplate("box");
    t->addTemplate("crate");
    IMemoryPool* pool = mObjectMemoryPool;
    // The pool is a global, so it is taken away after the templates exist and put back at the end,
    // as later cases use the same pointer. The checks in between are EXPECT and not ASSERT: a
    // fatal one would return early and leave it null.
    mObjectMemoryPool = nullptr;
    world.takeChannel();
    EXPECT_EQ(t->createObject(), nullptr);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: mem err");
    mObjectMemoryPool = pool;
}

TEST_F(Bundles, ScriptFormWritesTheRecordsRounded) {
    BundleTemplate* empty = bundleTemplate("empty");
    // Settings still at their defaults are not written, which leaves the create line alone.
    EXPECT_EQ(scriptText(empty), "ObjectTemplate.create Bundle empty\n");

    BundleTemplate* t = bundleTemplate("jeep");
    t->setHasMobilePhysics(true);
    t->addTemplate("wheel");
    t->setPosition(Vec3(1.23456f, -0.5f, 2), 0);
    t->setRotation(Vec3(90, 0, 0), 0);
    t->setRandomGeometries(4, 0);  // not part of the script
    t->setExplodePartAtDestroy(true);
    t->addTemplate("seat");
    t->setInputId(3, 1);
    // Two tiny values of opposite sign, to show what rounding does on either side of zero.
    t->setPosition(Vec3(0.00005f, 0, -0.00005f), 1);
    // The whole text is compared, so the order of the lines counts as much as the numbers.
    EXPECT_EQ(scriptText(t), golden("bundle.con"));
}

}  // namespace
