// The click modes: delete, delete a child from its bundle, create with the recent list and the
// drop to the ground, link, and reload of a template from its own script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "AssemblerWorld.h"
#include "Engine/ToolObjectAssembler/Assembler/ClickModifiers.h"
#include "RERiruVodOrez/ServerProcess.h"

using namespace assembler_test;
using tool::ObjectEditor2;

namespace {

// Objects of this template carry a collision mesh reaching 1.5 below their origin.
class MeshTemplate final : public TestTemplate {
public:
    IObject* createObject() const override {
        IObject* o = TestTemplate::createObject();
        auto* g = new StandIn();
        g->mesh = true;
        for (float y : {-1.5f, 0.5f, 2.0f}) {
            geom::CollisionVertex v;
            v.setPosition(Vec3(0, y, 0));
            g->vertices.push_back(v);
        }
        o->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(g));
        g->release();
        return o;
    }
};

class Clicks : public AssemblerWorld {
protected:
    static bool gone(IObject* o) { return o->isObjectDestroyed(); }
    tool::RandParameters rand;
};

TEST_F(Clicks, DeleteTheHitAndEveryEntryOfIt) {
    IObject* target = thing("target", Vec3(0, 0, 20));
    IObject* other = thing("other", Vec3(5, 0, 20));
    // Under the pointer at (0.5, 0): the direction (0.385, 0, 1) with the view's 60 degrees and 0.75.
    IObject* ahead = thing("ahead", Vec3(0.3849f * 30, 0, 30));
    ready();
    Selection selection{target, other, target};
    tool::ExistenceModifier remove;
    remove.create();
    remove.destroyObject(Vec3(0, 0, 0), Vec3(0, 0, 1), selection, view);
    EXPECT_EQ(selection, Selection{other});
    EXPECT_TRUE(gone(target));
    remove.destroyObject(Vec3(0, 0, 0), Vec3(0, 1, 0), selection, view);  // nothing hit
    EXPECT_FALSE(gone(other));
    // A press takes the pick ray under the stored pointer position.
    remove.onMousePos({0.5f, 0}, selection, view);
    remove.onMouseLeft({0, 0}, rand, selection, view);
    EXPECT_FALSE(gone(ahead));
    remove.onMouseLeft({1, 0}, rand, selection, view);
    EXPECT_TRUE(gone(ahead));
    EXPECT_FALSE(gone(other));
}

TEST_F(Clicks, DeleteNodeRemovesTheChildFromItsBundle) {
    IPlayerObject* frame = bundle("Frame", {"Left", "Right"}, Vec3(0, 0, 20));
    IPlayerObject* right = childOf(frame, 1);
    tool::DeleteChildModifier node;
    node.create();
    // The right child in front of its bundle, with a geometry of radius 1 and no collider.
    auto* g = new StandIn();
    right->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(g));
    g->release();
    right->setRelativePosition(Vec3(0, 0, -10));
    IObject* lone = thing("lone", Vec3(0, 20, 40));
    ready();
    Selection selection{right, frame, right};
    node.destroyObject(Vec3(0, 0, 0), Vec3(0, 0, 1), selection, view);
    EXPECT_TRUE(gone(right));
    EXPECT_EQ(selection, Selection{frame});
    ASSERT_EQ(recordsOf(frame)->getNoTemplates(), 1);
    EXPECT_EQ(recordsOf(frame)->getTemplate(0), "Left");
    // A root object has no parent: nothing happens.
    node.destroyObject(Vec3(0, 0, 0), Vec3(0, 20, 40), selection, view);
    EXPECT_FALSE(gone(lone));
}

TEST_F(Clicks, CreateKeepsTheRecentTemplatesAndDropsToTheGround) {
    tool::CreationModifier make;
    make.create();
    auto* a = new MeshTemplate();
    a->setName("A");
    ownTemplates.push_back(a);
    auto* b = new MeshTemplate();
    b->setName("B");
    ownTemplates.push_back(b);
    Selection selection{nullptr};
    using Recent = std::list<const IObjectTemplate*>;
    const struct {
        IObjectTemplate* t;
        bool drop;
        Recent recent;
        float y;
    } steps[] = {{a, false, {a}, 3}, {b, true, {b, a}, 4.5f}, {a, false, {a, b}, 3}};
    for (const auto& s : steps) {
        objectTemplateManager->setActiveObjectTemplate(s.t);
        out();
        make.createObject(Vec3(1, 3, 7), selection, rand, s.drop);
        EXPECT_EQ(make.recentTemplates(), s.recent);
        ASSERT_EQ(selection.size(), 1u);
        IObject* o = selection.front();
        EXPECT_EQ(o->getTemplate(), s.t);
        expectPosition(o, 1, s.y, 7);
        EXPECT_EQ(o->getFlags() & 0x40000u, 0x40000u);
        EXPECT_EQ(out().find("Offset: 1.5") != std::string::npos, s.drop);
    }
    // With randomisation on create the object is scaled within the bounds.
    rand.randomizeOnCreate = true;
    rand.enableRandRotation = true;
    make.createObject(Vec3(0, 0, 0), selection, rand, false);
    const Mat4& turned = selection.front()->getAbsoluteTransformation();
    EXPECT_NE(turned(0, 0), 1.0f);
    objectTemplateManager->setActiveObjectTemplate(nullptr);
    make.createObject(Vec3(0, 0, 0), selection, rand, false);  // no active template: nothing
    EXPECT_EQ(make.recentTemplates().size(), 2u);
}

TEST_F(Clicks, LinkKeepsTheChildsPlaceInTheWorld) {
    IObject* parent = thing("parent", Vec3(10, 0, 0));
    IObject* child = thing("child", Vec3(3, 4, 5));
    tool::LinkModifier link;
    link.create();
    link.pick(child, child);
    link.createParentChildLink();
    EXPECT_EQ(link.childPick(), child);
    EXPECT_EQ(link.parentPick(), nullptr);
    link.pick(child, parent);
    link.createParentChildLink();
    EXPECT_EQ(child->getParent(), parent);
    expectPosition(child, 3, 4, 5);
    EXPECT_NEAR(child->getRelativePosition().x, -7.0f, 1e-5f);
    EXPECT_EQ(link.childPick(), nullptr);
    EXPECT_EQ(link.parentPick(), nullptr);
}

class Reloads : public Clicks {
protected:
    void SetUp() override {
        Clicks::SetUp();
        ASSERT_TRUE(folder.enter("/tmp/korrin-assembler-XXXXXX"));
    }
    void TearDown() override {
        folder.leave();
        Clicks::TearDown();
    }
    static void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    korrin::test::WorkingFolder folder;
};

TEST_F(Reloads, ReloadRunsTheTemplatesScriptOnceAndMakesItsObjectsAgain) {
    // Each run of the script places one marker.
    write("Object/Crate.con",
          "Object.create Marker\nObjectTemplate.create SimpleObject Crate\nObjectTemplate.saveInSeparateFile 1\n");
    simpleTemplate("Marker");
    runLine("ObjectTemplate.create SimpleObject Crate");
    const IObjectTemplate* old = objectTemplateManager->getTemplate("Crate");
    tool::ReloadModifier reload;
    reload.create();
    // Not kept in a file of its own: nothing changes.
    IObject* first = collide(objectTemplateAdm.createObject(old, Pos3(10, 2, 20)));
    IObject* second = collide(objectTemplateAdm.createObject(old, Pos3(-4, 1, 6)));
    objectTemplateManager->setActiveObjectTemplate(old);
    reload.reloadTemplateFile2();
    EXPECT_FALSE(gone(first));
    EXPECT_EQ(objectTemplateManager->getTemplate("Crate"), old);

    runLine("ObjectTemplate.saveInSeparateFile 1");
    ASSERT_NE(old->getFlags() & OTFSaveInSeparateFile, 0u);
    objectTemplateManager->setActiveObjectTemplate(old);
    out();
    reload.reloadTemplateFile2();
    const IObjectTemplate* fresh = objectTemplateManager->getTemplate("Crate");
    ASSERT_NE(fresh, nullptr);  // made again by the script (it may take the old one's memory)
    std::vector<IObject*> made, markers;
    for (const auto& [id, o] : objectManager->getAllRegisteredObjects()) {
        if (o->getTemplate() == fresh) made.push_back(o);
        if (o->getTemplate()->getName() == "Marker") markers.push_back(o);
    }
    EXPECT_EQ(markers.size(), 1u);  // the script ran once
    ASSERT_EQ(made.size(), 2u);
    std::set<std::pair<float, float>> places;
    for (IObject* o : made) places.emplace(o->getAbsolutePosition().x, o->getAbsolutePosition().z);
    EXPECT_EQ(places, (std::set<std::pair<float, float>>{{10, 20}, {-4, 6}}));
    (void)second;

    // A name the console would not read back as one word: refused, nothing destroyed.
    const IObjectTemplate* odd = simpleTemplate("Two Words");
    ASSERT_NE(odd, nullptr);
    const_cast<IObjectTemplate*>(odd)->updateFlags(OTFSaveInSeparateFile, 0);
    IObject* placed = collide(objectTemplateAdm.createObject(odd, Pos3(1, 1, 1)));
    objectTemplateManager->setActiveObjectTemplate(odd);
    out();
    reload.reloadTemplateFile2();
    EXPECT_FALSE(gone(placed));
    EXPECT_NE(out().find("cannot be run as a script name"), std::string::npos);
    EXPECT_EQ(objectTemplateManager->getTemplate("Two Words"), odd);
}

}  // namespace
