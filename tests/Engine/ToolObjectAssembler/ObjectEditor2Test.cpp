// The second object editor: its factory, class entry, settings and modes, activation, the
// selection operations (destroy, clone, save and restore), its own modes' picks and edits (rotate,
// move with the free and terrain moves, scale, select, replace) and its twenty commands.
#include <gtest/gtest.h>

#include <set>

#include "AssemblerWorld.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/ToolObjectAssembler/Assembler/ClickModifiers.h"
#include "Engine/ToolObjectAssembler/Assembler/EditorModifiers.h"
#include "Engine/ToolObjectAssembler/Assembler/ObjectEditor2.h"
#include "Engine/ToolObjectAssembler/Assembler/ObjectEditorModule.h"

using namespace assembler_test;
using tool::ObjectEditor2;

namespace {

// Every destroy call on the objects of this test's templates, in order (the entries are only
// compared, never followed).
std::vector<const IObject*> gDestroyed;

class CountedObject final : public TestObject {
public:
    using TestObject::TestObject;
    void destroy() override {
        // Recorded before the base call, one entry per call, so a second destroy of the same
        // object shows up as a count of 2. The pointer may outlive its object, which is why a
        // reader of the list may compare it but must not follow it.
        gDestroyed.push_back(this);
        TestObject::destroy();
    }
};

// Objects with a stand-in geometry, scaleable unless asked otherwise, whose destroy calls are kept.
class ShapeTemplate final : public TestTemplate {
public:
    // Gives the object a radius of 1 and its own geometry. The local reference is released once
    // the component is set, which leaves the object as the holder of the geometry, so g must not
    // be used after that release.
    IObject* createObject() const override {
        auto* o = new CountedObject(this);
        o->radius = 1.0f;
        auto* g = new StandIn();
        g->scaleable = scaleable;
        o->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(g));
        g->release();
        return o;
    }
    // Read while an object is being made and copied into its geometry. Changing it later affects
    // only objects made afterwards, so the fixture clears it on its second template before
    // anything is placed.
    bool scaleable = true;
};

// Flat ground at y = 0 with a hole over 4 < x < 6; its segment test is the one the terrain test runs.
class HoleyGround final : public geom::ITerrain, public geom::IVectorCollider, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        // The method is const but hands out mutable interfaces, hence the cast. No reference is
        // added here, so the returned pointer is good only as long as somebody else holds the
        // ground.
        auto* self = const_cast<HoleyGround*>(this);
        // Each answer goes through the interface base that was asked for. The two bases are
        // separate parts of the object, and a caller casting the returned IBase back to its
        // interface would otherwise get a wrong address.
        if (iid == IID_IBase || iid == geom::IID_ITerrain) return static_cast<geom::ITerrain*>(self);
        if (iid == geom::IID_IVectorCollider) return static_cast<geom::IVectorCollider*>(self);
        return nullptr;
    }
    // Solves position + t * movement for y = 0 and accepts t from 0 to 1, both ends included. From
    // (0, 10, 0) with movement (0, -20, 0), t is 0.5 and the point is the origin. The matrix is
    // ignored, and the three floats and the int are left unwritten.
    bool getDistanceToGeometry(bool, const Mat4&, const Vec3& position, const Vec3& movement, Vec3& normal, Vec3& point,
                               float&, float&, float&, int*) const override {
        // A level movement has no single crossing, and the division below would be by zero. A
        // segment lying in the ground plane therefore counts as a miss too.
        if (movement.y == 0.0f) return false;
        const float t = -position.y / movement.y;
        if (t < 0.0f || t > 1.0f) return false;
        point = Vec3(position.x + t * movement.x, 0.0f, position.z + t * movement.z);
        normal = Vec3(0, 1, 0);
        // The edges x = 4 and x = 6 still count as ground. Over the hole the point and the normal
        // are already written when false is returned, so a caller has to go by the result and not
        // by those two values.
        return !(point.x > 4.0f && point.x < 6.0f);
    }
    float getSizeX() const override { return 0; }
    float getSizeZ() const override { return 0; }
    void setDebugRLEenabled(bool) override {}
    bool getDebugRLEenabled() override { return false; }
    void setShadowAmbient(Vec3&) override {}
    Vec3& getShadowAmbient() override { return mSpare; }
    void setShadowBorderFadeTime(float) override {}
    float getShadowBorderFadeTime() override { return 0; }
    void setShadowSamplingCullY(float) override {}
    float getShadowSamplingCullY() override { return 0; }
    void* getWaterPatches() override { return nullptr; }
    void setShadowStaticObjectsCullBox(Vec3&) override {}
    Vec3& getShadowStaticObjectsCullBox() override { return mSpare; }
    float getIntensity(Vec3&) override { return 0; }
    // Answers 0 over the hole as well; only the segment test knows about the hole. A terrain move
    // that read the height here would set the object over the hole at y = 0, and the terrain case,
    // which expects y = 4 there, would fail.
    float getHeight(float, float) const override { return 0; }
    float getAltitude(const Pos3& p) const override { return p.y; }
    int getMaterial(float, float) const override { return 0; }
    void getNormal(float, float, Vec3& n) const override { n = Vec3(0, 1, 0); }
    float getHeightAndNormal(float, float, Vec3& n) const override {
        n = Vec3(0, 1, 0);
        return 0;
    }
    float getSlope(float, float) const override { return 0; }
    float getWaterLevel(float, float) const override { return -100; }
    void setWaterLevel(float) override {}
    bool getWaterVisible() override { return false; }
    float getXZScale() const override { return 1; }
    void setLightVector(const Vec3&) override {}
    void getShadowCells(rend::IRenderView*, rend::IRenderView*, std::vector<unsigned>&) override {}
    void drawShadowCells(const std::vector<unsigned>&, rend::IRenderView*, geom::IRenderContext*) override {}
    void drawLowestLod(rend::IRenderView*, geom::IRenderContext*, unsigned) override {}
    void drawWater(rend::IRenderView*, geom::IRenderContext*) override {}

private:
    // Backs both getters that must return a reference, so a value written through one of them is
    // read back through the other.
    Vec3 mSpare{0, 0, 0};
};

// Compares each component on its own within 1e-4. The text names the table row in a failure, since
// the rows of a table share the same source line.
void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
Vec3 at(IObject* o) { return Vec3(o->getAbsolutePosition()); }
// The looked-up interface is used without a null test, so pass only objects whose geometry is
// scaleable, not those made from the plain template.
Vec3 scaleOf(IObject* o) { return tool::scaleableOf(o)->getScale(); }

class Editor2 : public AssemblerWorld {
protected:
    void SetUp() override {
        AssemblerWorld::SetUp();
        // Module and flag are static, so the init runs for the first case of this fixture and its
        // effect stays for the cases after it. A per-case module would register again each time.
        if (!sEditorModuleReady) sEditorModule.init();
        sEditorModuleReady = true;
        // Entries left by an earlier case could equal the address of a new object that got the
        // same memory, and the counts would then be wrong.
        gDestroyed.clear();
        shapes = new ShapeTemplate();
        shapes->setName("shape");
        plain = new ShapeTemplate();
        plain->setName("plain");
        plain->scaleable = false;
    }
    void TearDown() override {
        // Cleared first, so that the global does not point at an editor while the loop below
        // releases it.
        tool::objectEditor = nullptr;
        for (ObjectEditor2* e : editors) {
            e->destroy();
            e->release();
        }
        AssemblerWorld::TearDown();
        // Released only after the world has been torn down, because objects placed from these
        // templates still refer to them through getTemplate().
        shapes->release();
        plain->release();
    }
    ObjectEditor2* made() {
        // The factory was asked for ITool, so its IBase result is cast to ITool first and from
        // there down to the editor. The editor is returned without create(), and the list keeps it
        // for the teardown, so a case must not release it itself.
        auto* e =
            static_cast<ObjectEditor2*>(static_cast<tool::ITool*>(ObjectEditor2::create(tool::IID_ITool, nullptr)));
        editors.push_back(e);
        return e;
    }
    ObjectEditor2* ready2() {
        ObjectEditor2* e = made();
        e->create();
        return e;
    }
    IObject* shape(const Vec3& p, bool scaleable = true) {
        return collide(objectTemplateAdm.createObject(scaleable ? shapes : plain, Pos3(p.x, p.y, p.z)));
    }
    // Exactly one call passes: an object not destroyed at all fails, and so does one destroyed
    // twice. Only addresses are compared, so this also works for an object that has been freed.
    static bool destroyedOnce(const IObject* o) { return std::count(gDestroyed.begin(), gDestroyed.end(), o) == 1; }

    std::vector<ObjectEditor2*> editors;
    ShapeTemplate* shapes = nullptr;
    ShapeTemplate* plain = nullptr;
    static inline tool::ObjectEditorModule sEditorModule;
    static inline bool sEditorModuleReady = false;
};

TEST_F(Editor2, ClassEntryFactorySettingsModesAndActivation) {
    // The class manager makes the class by its name (without the digit).
    auto* module = new tool::ObjectEditorModule();
    // The module's own reference is dropped right after registration, yet the instance is still
    // made by name below, so the class manager keeps what it needs of the module.
    classManager->registerServer(module);
    module->release();
    IBase* byName = classManager->createInstance("vosk.zarn.tool.ObjectEditor", tool::IID_ITool, nullptr);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(static_cast<tool::ITool*>(byName)->getClassID(), 241001u);
    byName->release();
    int dummy = 0;
    // A non-null second argument makes the factory answer null. The pointer really addresses a
    // plain int, so the factory must decide by its value alone and not follow it.
    EXPECT_EQ(ObjectEditor2::create(IID_IBase, reinterpret_cast<IBase*>(&dummy)), nullptr);
    EXPECT_EQ(ObjectEditor2::create(850007, nullptr), nullptr);

    // The factory does not prepare the editor: no modes, and the tool sensitivity goes nowhere.
    ObjectEditor2* e = made();
    EXPECT_TRUE(e->getModifiers().empty());
    EXPECT_EQ(e->getCurrentModifier(), nullptr);
    e->setToolSensitivity(3.0f);
    const tool::RandParameters& r = e->getRandParameters();
    EXPECT_FALSE(r.randomizeOnCreate || r.enableRandScale || r.enableRandTilt || r.enableRandRotation ||
                 r.enableRandColor);
    EXPECT_EQ(r.randMaxScale, Vec3(1, 1, 1));
    EXPECT_EQ(r.randMinColor, Vec3(1, 1, 1));
    EXPECT_EQ(r.randMaxTilt, 0.0f);

    e->create();
    EXPECT_EQ(e->getMouseSensitivity(), 25.0f);
    EXPECT_EQ(e->getMouseSensitivityFast(), 10.0f);
    EXPECT_EQ(e->getMouseSensitivitySlow(), 100.0f);
    EXPECT_FALSE(e->isMouseInverted());
    std::vector<std::pair<std::string, int>> modes;
    for (const tool::OwnedModifier& m : e->getModifiers()) modes.emplace_back(m.modifier->name(), m.modifier->hotKey());
    const std::vector<std::pair<std::string, int>> order{{"Select", 49},        {"Move", 50},   {"Rotate", 51},
                                                         {"Scale (group)", 52}, {"Link", 57},   {"Delete", 54},
                                                         {"Create", 53},        {"Replace", 55}};
    // Names, hot keys and order are compared together. The hot keys do not rise with the list, as
    // Link with 57 stands before Delete with 54, so sorting the modes by key would break this.
    EXPECT_EQ(modes, order);
    EXPECT_EQ(e->getCurrentModifier(), e->getModifiers().front().modifier);

    // Only one editor is active; deactivating any editor leaves none active.
    ObjectEditor2* other = ready2();
    e->setActive(true);
    EXPECT_EQ(tool::objectEditor, e);
    other->setActive(true);
    EXPECT_EQ(tool::objectEditor, other);
    e->setActive(false);
    EXPECT_EQ(tool::objectEditor, nullptr);
    // The editor's own flag and the global pointer are separate state: the flag stays set although
    // the other editor has just cleared the pointer. Code that needs the editor in use has to read
    // the pointer.
    EXPECT_TRUE(other->isActive());
}

TEST_F(Editor2, DestroyingAParentAndItsChildDestroysTheParentOnly) {
    IObject* parent = shape(Vec3(0, 0, 20));
    IObject* child = shape(Vec3(1, 0, 20));
    IObject* loose = shape(Vec3(5, 0, 20));
    tool::LinkModifier link;
    link.pick(child, parent);
    link.createParentChildLink();
    ASSERT_EQ(child->getParent(), parent);
    ObjectEditor2* e = ready2();
    // The child stands before its parent on purpose. An editor that destroyed entries one by one
    // from the front would reach the child before meeting the parent, and the count of 0 below
    // would fail.
    e->getSelection() = {child, loose, parent};
    e->destroySelection();
    EXPECT_TRUE(e->getSelection().empty());
    EXPECT_TRUE(destroyedOnce(parent));
    EXPECT_TRUE(destroyedOnce(loose));
    // Zero and not one: destroying the parent makes no destroy call on the linked child either, at
    // least up to this point.
    EXPECT_EQ(std::count(gDestroyed.begin(), gDestroyed.end(), child), 0);
}

TEST_F(Editor2, ClonesTakeTheSourcesPlacementAndScaleAndTheSelectionStays) {
    IObject* a = shape(Vec3(1, 2, 3));
    IObject* b = shape(Vec3(-4, 0, 9));
    // A quarter turn about y for the second object, while only the first gets a scale. As the two
    // differ in place, turn and scale, a clone that mixed its sources would be noticed.
    const Mat4 turned = placement(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(-4, 0, 9));
    b->setAbsoluteTransformation(turned);
    tool::scaleableOf(a)->setScale(Vec3(2, 3, 4));
    ObjectEditor2* e = ready2();
    e->getSelection() = {a, b};
    const size_t before = objectManager->getAllRegisteredObjects().size();
    e->cloneSelection();
    EXPECT_EQ(e->getSelection(), (Selection{a, b}));
    std::vector<IObject*> clones;
    for (const auto& [id, o] : objectManager->getAllRegisteredObjects())
        if (o != a && o != b && o->getTemplate() == shapes) clones.push_back(o);
    ASSERT_EQ(clones.size(), 2u);
    EXPECT_EQ(objectManager->getAllRegisteredObjects().size(), before + 2);
    for (IObject* clone : clones) {
        // The registry's order says nothing about which clone belongs to which source, so they are
        // matched by position. A clone at neither place is compared with the second source and
        // fails on its position.
        IObject* source = at(clone) == at(a) ? a : b;
        expectRows(clone->getAbsoluteTransformation(), {rigidAxis(source->getAbsoluteTransformation(), 0),
                                                        rigidAxis(source->getAbsoluteTransformation(), 1),
                                                        rigidAxis(source->getAbsoluteTransformation(), 2), at(source)});
        EXPECT_EQ(scaleOf(clone), scaleOf(source));
        // The same flag bit is expected on objects placed by the create mode and by the replace
        // mode.
        EXPECT_NE(clone->getFlags() & 0x40000u, 0u);
    }
}

TEST_F(Editor2, RestorePutsBackScaleablePlacementsAndSkipsDestroyedObjects) {
    IObject* a = shape(Vec3(1, 0, 0));
    IObject* flat = shape(Vec3(2, 0, 0), false);
    IObject* doomed = shape(Vec3(3, 0, 0));
    ObjectEditor2* e = ready2();
    e->getSelection() = {a, flat, doomed};
    e->saveState();
    EXPECT_EQ(e->getSavedStates().size(), 2u);  // the one without scaleable geometry is not saved
    tool::PositionModifier move;
    // Moves all three by 5 along +z, including the one that was not saved: the first goes to (1,
    // 0, 5) and the flat one to (2, 0, 5).
    move.moveSelection(Vec3(0, 0, 1), 5.0f, e->getSelection());
    tool::scaleableOf(a)->setScale(Vec3(3, 3, 3));
    // One saved object is destroyed and freed: restoring never touches it (the sanitizer build stops
    // on any use).
    e->getSelection().remove(doomed);
    doomed->destroy();
    // destroy() alone leaves the object readable, as other cases still ask it whether it is
    // destroyed. This call does the freeing, and without it a restore that touched the object
    // would go unnoticed.
    objectManager->destroyObjects();
    e->restoreState();
    expectPosition(a, 1, 0, 0);
    EXPECT_EQ(scaleOf(a), Vec3(1, 1, 1));
    // Still at z = 5: with no saved state, the move made after saving is not undone for it.
    expectPosition(flat, 2, 0, 5);
    EXPECT_TRUE(e->getSavedStates().empty());
    move.moveSelection(Vec3(0, 1, 0), 1.0f, e->getSelection());
    e->restoreState();  // nothing saved any more
    expectPosition(a, 1, 1, 0);
}

// ---- Rotate ----------------------------------------------------------------------------------

TEST_F(Editor2, RingPicksTakeTheNearestRingWithinTheTolerance) {
    IObject* o = shape(Vec3(0, 0, 10));  // depth 10: rings of radius 3
    tool::OrientationModifier rotate;
    rotate.create();
    struct Case {
        Vec3 start, end;
        int ring;
        Vec3 axis;
        const char* what;
    };
    // The expected errors follow from where a segment crosses a plane. The first meets y = 0 at
    // (3, 0, 10), 3 from the centre, an error of 0. The second meets x = 0 at (0, 3.6, 10), an
    // error of 0.6 and so no new pick. The last meets y = 0 at x = -3 and x = 0 at y = 3, both
    // with error 0.
    const Case cases[] = {
        {Vec3(3, -5, 10), Vec3(3, 5, 10), 1, Vec3(0, 1, 0), "crossing the y plane at R"},
        {Vec3(-5, 3.6f, 10), Vec3(5, 3.6f, 10), 1, Vec3(0, 1, 0), "an error of 0.6 keeps the last pick"},
        {Vec3(-5, 3, 10), Vec3(5, 3, 10), 0, Vec3(1, 0, 0), "crossing the x plane at R"},
        {Vec3(-6, -3, 10), Vec3(0, 3, 10), 0, Vec3(1, 0, 0), "equal errors on x and y: the lower ring"},
    };
    for (const Case& c : cases) {
        // One modifier serves the whole table, so picks carry over from row to row. The row that
        // must keep the last pick therefore resets it and picks ring 1 again, so that its result
        // does not hang on the rows before. The comparison is exact because both sides are the
        // same literal.
        if (c.start.y == 3.6f) {
            rotate.reset();
            rotate.getRotationAxis(Vec3(3, -5, 10), Vec3(3, 5, 10), o, view);
        }
        rotate.getRotationAxis(c.start, c.end, o, view);
        EXPECT_EQ(rotate.pickedRing(), c.ring) << c.what;
        EXPECT_TRUE(rotate.ringPicked()) << c.what;
        EXPECT_EQ(rotate.pickedAxis(), c.axis) << c.what;
    }
}

TEST_F(Editor2, GroupRotationTurnsAboutTheFirstObject) {
    IObject* first = shape(Vec3(0, 0, 10));
    IObject* second = shape(Vec3(1, 0, 10));
    tool::OrientationModifier rotate;
    rotate.create();
    Selection selection{first, second};
    // A quarter turn about y takes +x to -z. The first object is the pivot, so it turns in place,
    // while the second both turns and swings round it.
    rotate.rotateSelection(Vec3(0, 1, 0), 90.0f, selection);
    expectPosition(first, 0, 0, 10);
    expectRows(first->getAbsoluteTransformation(), {Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0)});
    expectPosition(second, 0, 0, 9);  // the offset +x turned to -z
    expectRows(second->getAbsoluteTransformation(), {Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0)});
    // Two whole turns, and a zero-length axis, change nothing.
    rotate.rotateSelection(Vec3(0, 5, 0), 720.0f, selection);
    // A zero-length axis has no direction and cannot be brought to unit length, so the call has to
    // leave the selection alone instead of writing invalid numbers into the transforms.
    rotate.rotateSelection(Vec3(0, 0, 0), 45.0f, selection);
    expectPosition(second, 0, 0, 9);
    expectRows(second->getAbsoluteTransformation(), {Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0)}, 1e-4f);
}

// ---- Move ------------------------------------------------------------------------------------

TEST_F(Editor2, ArrowAndCentrePicksStoreTheWorldAxis) {
    // Turned so that its own x axis is the world's +y and its y axis the world's -x; depth 10, L = 3.
    IObject* o = shape(Vec3(0, 0, 10));
    o->setAbsoluteTransformation(placement(Vec3(0, 1, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, 10)));
    struct Case {
        Vec3 start, end;
        int index;
        bool arrow, centre;
        Vec3 axis;
        const char* what;
    };
    // The first two segments end at z = 1 but pick at z = 10, so start and end give a ray and not
    // a limited stretch. At height 2.7 it passes the object's own x axis at 2.7, which is 0.9 of L
    // = 3. The last row shows that the centre takes index and flags from the arrow, while the
    // stored axis is still the arrow's, (-1, 0, 0) in the world.
    const Case cases[] = {
        {Vec3(0, 2.7f, 0), Vec3(0, 2.7f, 1), 0, true, false, Vec3(0, 1, 0), "x head at 0.9 L"},
        {Vec3(0, 2.1f, 0), Vec3(0, 2.1f, 1), -1, false, false, Vec3(0, 0, 0), "x cone at 0.7 L only"},
        // Through the centre and the y head off its axis (local (0.1, 2.7, 0)).
        {Vec3(13.5f, -0.5f, 10), Vec3(-13.5f, 0.5f, 10), 3, false, true, Vec3(-1, 0, 0), "y head and the centre"},
    };
    for (const Case& c : cases) {
        // A new modifier for each row, so the row that expects no pick cannot inherit the one
        // before it.
        tool::PositionModifier move;
        move.create();
        move.getPositionAxis(c.start, c.end, o, view);
        EXPECT_EQ(move.pickedIndex(), c.index) << c.what;
        EXPECT_EQ(move.arrowPicked(), c.arrow) << c.what;
        EXPECT_EQ(move.centrePicked(), c.centre) << c.what;
        expectNear(move.pickedAxis(), c.axis, c.what);
    }
}

TEST_F(Editor2, MovesAlongAVectorAndOnTheViewDepthPlane) {
    IObject* first = shape(Vec3(1, 1, 10));
    IObject* second = shape(Vec3(2, 1, 12));
    Selection selection{first, second};
    tool::PositionModifier move;
    move.create();
    move.moveSelection(Vec3(0, 0, 1), 2.0f, selection);
    expectPosition(first, 1, 1, 12);
    expectPosition(second, 2, 1, 14);
    // The pointer ray at (0.5, 0) meets the plane z = 12 through the first object.
    move.setMousePosition({0.5f, 0.0f});
    move.freeMoveSelection(ObjectEditor2::None, selection, view);
    const Vec3 w = tool::get3DPos(0.5f, 0.0f, view);
    // Stretches the point on the pointer ray until its depth is 12, the first object's depth after
    // the move above. The direction is about (0.385, 0, 1), so x is about 4.62. The second object
    // keeps its offset (1, 0, 2) and lands at about (5.62, 0, 14).
    const float x = w.x * 12.0f / w.z;
    expectPosition(first, x, 0, 12);
    expectPosition(second, x + 1, 0, 14);
}

TEST_F(Editor2, TerrainMovesSetEachObjectOnTheGround) {
    // The terrain is global to the program. The extra reference keeps the earlier one alive while
    // the test ground takes its place, and it is given back after the restore at the end.
    geom::ITerrain* saved = geom::terrainBase;
    if (saved != nullptr) saved->addRef();
    auto* ground = new HoleyGround();
    geom::setTerrainBase(ground);
    ground->release();
    view->setTransformation(placement(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 10, 0)));
    IObject* first = shape(Vec3(0, 3, 20));
    IObject* overHole = shape(Vec3(5, 7, 20));
    IObject* third = shape(Vec3(1, 8, 20));
    Selection selection{first, overHole, third};
    tool::PositionModifier move;
    move.create();
    move.setTerrainMode(true);
    // When the pointer ray finds no ground there is no target, so no object moves, not even
    // sideways.
    move.setMousePosition({0.0f, 0.5f});  // looking up: the first ray misses the ground
    move.freeMoveSelection(ObjectEditor2::None, selection, view);
    expectPosition(first, 0, 3, 20);
    expectPosition(overHole, 5, 7, 20);
    move.setMousePosition({0.0f, -0.5f});
    move.freeMoveSelection(ObjectEditor2::None, selection, view);
    const Vec3 w = tool::get3DPos(0.0f, -0.5f, view);
    const float groundZ = w.z * 10.0f / -w.y;  // where the pointer ray from height 10 meets y = 0
    // The first object takes the hit point, a shift of -3 in y, and the others take the same shift
    // before each looks for its own ground. The second goes from 7 to 4 and stays there, as x = 5
    // is in the hole. The third goes from 8 to 5 and then down to 0, so one miss does not stop the
    // objects after it.
    expectPosition(first, 0, 0, groundZ);
    expectPosition(overHole, 5, 4, groundZ);  // no ground below: shifted only
    expectPosition(third, 1, 0, groundZ);
    // Must be reached on every path. A fatal ASSERT placed in this case above here would return
    // early and leave the test ground set for later cases.
    geom::releaseTerrainBase();
    if (saved != nullptr) {
        geom::setTerrainBase(saved);
        saved->release();
    }
}

// ---- Scale -----------------------------------------------------------------------------------

TEST_F(Editor2, BoxPicksLetTheLastHitWin) {
    IObject* o = shape(Vec3(0, 0, 10));  // boxes 3 apart, 0.3 in half size
    tool::ScaleModifier scale;
    scale.create();
    EXPECT_STREQ(scale.name(), "Scale (group)");
    scale.getScaleAxis(Vec3(3, 0, 0), Vec3(3, 0, 1), o, view);
    EXPECT_EQ(scale.pickedIndex(), 0);
    EXPECT_EQ(scale.pickedAxis(), Vec3(1, 0, 0));
    // This ray runs along x at the object's depth and passes the centre box at x = 0 and the x box
    // at x = 3. The centre has index 3 and gives the axis (1, 1, 1), which scales all three
    // components.
    scale.getScaleAxis(Vec3(-10, 0, 10), Vec3(10, 0, 10), o, view);  // the x box and the centre
    EXPECT_EQ(scale.pickedIndex(), 3);
    EXPECT_EQ(scale.pickedAxis(), Vec3(1, 1, 1));
    EXPECT_TRUE(scale.boxPicked());
    // The name follows the mode, so it is not a constant a caller could keep. The mode list of a
    // new editor shows the group name, as group mode is the starting state.
    scale.setGroupMode(false);
    EXPECT_STREQ(scale.name(), "Scale (individual)");
}

TEST_F(Editor2, ScalingByTheFirstObjectsFactor) {
    struct Case {
        Vec3 firstScale, axis;
        float amount;
        bool group;
        Vec3 firstAfter, secondPosition;
        const char* what;
    };
    // The second object starts at an offset (2, 1, 0) from the first, with scale (1, 1, 1).
    const Case cases[] = {
        {Vec3(1, 1, 1), Vec3(1, 0, 0), 1, true, Vec3(2, 1, 1), Vec3(4, 1, 10), "x doubled with the offsets"},
        {Vec3(1, 1, 1), Vec3(1, 0, 0), 1, false, Vec3(2, 1, 1), Vec3(2, 1, 10), "individually: no moves"},
        {Vec3(2, 1, 1), Vec3(1, 1, 1), 1, false, Vec3(3, 2, 2), Vec3(2, 1, 10), "factor (1.5, 2, 2)"},
        {Vec3(1, 1, 1), Vec3(1, 0, 0), -1, false, Vec3(0.05f, 1, 1), Vec3(2, 1, 10), "a zero factor"},
        {Vec3(1, 1, 1), Vec3(1, 0, 0), -3, false, Vec3(0.05f, 1, 1), Vec3(2, 1, 10), "a negative factor"},
        {Vec3(0, 1, 1), Vec3(1, 1, 0), 1, false, Vec3(0, 2, 1), Vec3(2, 1, 10), "a zero component stays"},
    };
    for (const Case& c : cases) {
        IObject* first = shape(Vec3(0, 0, 10));
        IObject* second = shape(Vec3(2, 1, 10));
        IObject* flat = shape(Vec3(4, 0, 10), false);
        tool::scaleableOf(first)->setScale(c.firstScale);
        Selection selection{first, second, flat};
        tool::ScaleModifier scale;
        scale.create();
        // The amount is added to the first object's scale along the axis, and new over old is the
        // factor for the rest. Scale (2, 1, 1) plus (1, 1, 1) is (3, 2, 2), a factor of (1.5, 2,
        // 2). Results of 0 or below, as 1 - 1 or 1 - 3, give the factor 0.05 instead.
        scale.scaleSelection(c.axis, c.amount, selection, c.group);
        expectNear(scaleOf(first), c.firstAfter, c.what);
        expectNear(at(second), c.secondPosition, c.what);
        // The second object starts at scale 1, so its final scale is the factor itself. A zero
        // component has no ratio and counts as factor 1, which also keeps the division here
        // defined.
        const Vec3 f(c.firstScale.x != 0 ? c.firstAfter.x / c.firstScale.x : 1, c.firstAfter.y / c.firstScale.y,
                     c.firstAfter.z / c.firstScale.z);
        expectNear(scaleOf(second), f, c.what);
        expectNear(at(flat), Vec3(4, 0, 10), c.what);  // without scaleable geometry: left alone
        for (IObject* o : selection) o->destroy();
    }
    // A first object without scaleable geometry: nothing scales.
    IObject* flat = shape(Vec3(0, 0, 0), false);
    IObject* other = shape(Vec3(1, 0, 0));
    Selection selection{flat, other};
    tool::ScaleModifier().scaleSelection(Vec3(1, 0, 0), 1, selection, true);
    EXPECT_EQ(scaleOf(other), Vec3(1, 1, 1));
}

// ---- Select and replace ----------------------------------------------------------------------

TEST_F(Editor2, ClicksSelectRootsAndCtrlToggles) {
    IObject* parent = thing("parent", Vec3(10, 0, 20));
    IObject* child = thing("child", Vec3(0, 0, 20));
    IObject* other = thing("other", Vec3(-10, 0, 20));
    tool::LinkModifier link;
    link.pick(child, parent);
    link.createParentChildLink();
    ready();
    tool::SelectionModifier select;
    select.create();
    Selection selection;
    const Vec3 o(0, 0, 0), onChild(0, 0, 1), onOther(-0.5f, 0, 1), empty(0, 1, 0);
    // Linking kept the child's place in the world, so the ray still hits the child at (0, 0, 20),
    // but the selection receives its root.
    select.updateSelection(o, onChild, ObjectEditor2::None, selection, view);
    EXPECT_EQ(selection, Selection{parent});
    EXPECT_EQ(objectManager->getActiveObject(), parent);
    // An added object goes to the front of the selection, and group edits take their pivot and
    // factor from the first entry. The ray through (-0.5, 0, 1) is at x = -10 when it reaches z =
    // 20.
    select.updateSelection(o, onOther, ObjectEditor2::Ctrl, selection, view);
    EXPECT_EQ(selection, (Selection{other, parent}));
    select.updateSelection(o, empty, ObjectEditor2::Ctrl, selection, view);
    EXPECT_EQ(selection, (Selection{other, parent}));
    // The toggle works on the root: clicking the child takes out the parent, although the child
    // itself was not in the selection.
    select.updateSelection(o, onChild, ObjectEditor2::Ctrl, selection, view);
    EXPECT_EQ(selection, Selection{other});
    EXPECT_EQ(objectManager->getActiveObject(), parent);  // a removal names no active object
    select.updateSelection(o, empty, ObjectEditor2::None, selection, view);
    EXPECT_TRUE(selection.empty());
}

TEST_F(Editor2, TheScreenBoxTakesRootsWithAndWithoutCollision) {
    // The box from (-0.5, -0.5) to (0.5, 0.5): its right side plane meets z = 20 at x = 7.698, at
    // a slant of cos 0.9333.
    IObject* inside = thing("inside", Vec3(0, 0, 20));
    IObject* child = thing("child", Vec3(1, 0, 20));
    thing("near", Vec3(0, 0, 1.5f));
    // Dividing by the slant turns a distance from the side plane into a step along x: 1.5 / 0.9333
    // is 1.607, so x is 9.305. An object 1.5 outside the plane is still taken, and the next one,
    // 3.0 outside, is not.
    IObject* justOutside = thing("justOutside", Vec3(7.698f + 1.5f / 0.9333f, 0, 20));
    thing("farOutside", Vec3(7.698f + 3.0f / 0.9333f, 0, 20));
    // Placed without the collide() helper that the other objects go through, so its radius has to
    // be set by hand here as well.
    IObject* quiet = objectTemplateAdm.createObject(testTemplate("quiet"), Pos3(-1, 0, 25));  // no collision
    static_cast<TestObject*>(static_cast<SimpleObject*>(quiet))->radius = 1.0f;
    tool::LinkModifier link;
    link.pick(child, inside);
    link.createParentChildLink();
    ready();
    tool::SelectionModifier select;
    select.create();
    // The upper corner comes first, so the box has to work with its corners given in this order.
    select.setBox({0.5f, 0.5f}, {-0.5f, -0.5f});
    Selection selection{child};
    select.getBoxSelection(selection, view);
    EXPECT_EQ(std::set<IObject*>(selection.begin(), selection.end()), (std::set<IObject*>{inside, justOutside, quiet}));
    // Only the place of the object without collision is fixed: it comes after those with
    // collision. The others are compared as a set.
    EXPECT_EQ(selection.back(), quiet);
    // The assembler's box takes the objects with collision only.
    tool::SelectionModifier2 assemblerSelect;
    assemblerSelect.setBox({0.5f, 0.5f}, {-0.5f, -0.5f});
    assemblerSelect.getBoxSelection(selection, view);
    // The selection still held the result of the first box, so the missing quiet object also shows
    // that a box replaces the selection and does not add to it.
    EXPECT_EQ(std::set<IObject*>(selection.begin(), selection.end()), (std::set<IObject*>{inside, justOutside}));
}

TEST_F(Editor2, ReplacingKeepsPlacementAndScaleAndDestroysTheOld) {
    IObject* old = shape(Vec3(0, 0, 20));
    old->setAbsoluteTransformation(placement(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, 20)));
    tool::scaleableOf(old)->setScale(Vec3(2, 3, 4));
    IObject* kept = shape(Vec3(-10, 0, 20));
    ready();
    objectTemplateManager->setActiveObjectTemplate(shapes);
    tool::TemplateModifier replace;
    replace.create();
    tool::RandParameters rand;
    Selection selection{kept, old};
    replace.onMouseLeft({0, 0}, rand, selection, view);  // a release does nothing
    EXPECT_EQ(selection, (Selection{kept, old}));
    // No pointer position was set, so the ray runs straight ahead from (0, 0) and meets the old
    // object at z = 20, while the kept one lies 10 to the side.
    replace.onMouseLeft({1, 0}, rand, selection, view);  // the pointer at (0, 0) lies on the old object
    ASSERT_EQ(selection.size(), 2u);
    // The replacement goes to the front and does not take the old entry's place: {kept, old}
    // becomes {made, kept}. It is thereby the first object for the group edits that follow.
    IObject* made = selection.front();
    EXPECT_EQ(selection.back(), kept);
    EXPECT_TRUE(destroyedOnce(old));
    expectRows(made->getAbsoluteTransformation(), {Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, 20)});
    EXPECT_EQ(scaleOf(made), Vec3(2, 3, 4));
    EXPECT_NE(made->getFlags() & 0x40000u, 0u);
}

// ---- Commands --------------------------------------------------------------------------------

TEST_F(Editor2, CommandsWorkOnTheActiveEditor) {
    ObjectEditor2* e = ready2();
    // Not active yet: the registry knows no active binding of the name.
    EXPECT_EQ(runLine("objectEditor.invertMouse"), "Unknown object or method!");
    EXPECT_FALSE(e->isMouseInverted());
    e->setActive(true);
    EXPECT_EQ(runLine("objectEditor.enableRandTilt"), "0");
    // With an argument the command sets the value and answers with an empty text; without one it
    // reads the value back as text.
    EXPECT_EQ(runLine("objectEditor.enableRandTilt 1"), "");
    EXPECT_EQ(runLine("objectEditor.enableRandTilt"), "1");
    EXPECT_TRUE(e->getEnableRandTilt());
    EXPECT_FALSE(e->getEnableRandRotation());
    // Takes no argument and flips the setting on each call, so the second call below restores the
    // starting state.
    runLine("objectEditor.invertMouse");
    EXPECT_TRUE(e->isMouseInverted());
    runLine("objectEditor.invertMouse");
    EXPECT_FALSE(e->isMouseInverted());
    // The object name is written with a capital here and still reaches the same editor. A vector
    // is one word with its components parted by slashes.
    runLine("ObjectEditor.setRandMaxScale 2/2/2");
    EXPECT_EQ(e->getRandParameters().randMaxScale, Vec3(2, 2, 2));
    runLine("objectEditor.setMouseSensitivitySlow 7.5");
    EXPECT_EQ(e->getMouseSensitivitySlow(), 7.5f);
    runLine("objectEditor.setRandMaxTilt 12");
    EXPECT_EQ(e->getRandParameters().randMaxTilt, 12.0f);
    // The tool sensitivity reaches the current mode, which for Select ignores it.
    runLine("objectEditor.setToolSensitivity 4");
    // The input commands are accepted with their optional arguments and change nothing.
    for (const char* line :
         {"objectEditor.addMouseLeft", "objectEditor.addMouseRight 0 Ctrl", "objectEditor.addMousePos 0.5 0.5",
          "objectEditor.addMousePos 0.5 0.5 Shift", "objectEditor.addKeyDown 49", "objectEditor.addKeyUp 49 Alt",
          "objectEditor.setLimits 1 2 3"})
        EXPECT_EQ(runLine(line), "") << line;
    EXPECT_EQ(out().find("Unknown"), std::string::npos);
}

}  // namespace
