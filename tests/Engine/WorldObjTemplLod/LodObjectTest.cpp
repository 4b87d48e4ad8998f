// Selectors and level-of-detail objects: the level tables with real selectors against a placed
// camera, path parsing and walks, the class-wide switches, attaching and detaching levels, the
// object's creation from its template and the template's script line.
#include <gtest/gtest.h>

#include "LodWorld.h"

using namespace lod_world;

namespace {

// Builds selectors and level-of-detail objects from script lines and templates in a fresh world
// for each case, then moves the camera, the compare value or a class-wide switch and checks which
// level or child is answered. Selectors made directly are collected and released by the fixture,
// while those named on an object's template are made along with that object. The script lines act
// on the active template, so a case creates a template before it configures it or makes a selector
// from it. Class-wide statics are shared by all selectors and objects, so cases write them again
// before each reading that depends on them.
class LodObjects : public ::testing::Test {
protected:
    // A selector of the template kind made after the lines ran.
    template <class S>
    S* selectorFrom(std::initializer_list<const char*> lines) {
        // The lines leave the template they created active, and the selector is made from that
        // one. The final cast is unchecked, so S must be the class belonging to the kind named in
        // the create line. The caller must not release the result, since the fixture does.
        LodWorld::runAll(lines);
        ILodSelectorTemplate* t = lodSelectorTemplateManager->getActive();
        if (t == nullptr) return nullptr;
        ILodSelector* made = t->createLodSelector();
        mSelectors.push_back(made);
        return static_cast<S*>(made);
    }
    ~LodObjects() override {
        // A destructor's body runs before the members go, so the selectors are given up while the
        // world in lod still exists.
        for (ILodSelector* s : mSelectors) s->release();
    }
    // A LOD object template with the children named and the selector, and one object of it.
    LodObject* lodObject(const std::string& selector, std::initializer_list<const char*> children) {
        // The counter makes each template name unique within a case: lod1, lod2 and so on in call
        // order. One case expects "lod4" in a message, so adding or moving a lodObject call there
        // changes the expected text.
        auto* t = lod.world.createTemplate<LodObjectTemplate>("LodObject", "lod" + std::to_string(++mCount));
        if (t == nullptr) return nullptr;
        for (const char* c : children) {
            // Child templates are made on first use and then shared, so two objects of one case
            // can both list "a".
            if (objectTemplateManager->getTemplate(c) == nullptr) lod.world.createTemplate("SimpleObject", c);
            t->addTemplate(c);
        }
        // The template keeps just the name of the selector. It is looked up when the object is
        // created below, which is where an unknown name gets reported.
        t->setLodSelector(selector);
        return dynamic_cast<LodObject*>(t->createObject());
    }
    // Adds both grid lists, so the count holds whichever of the two an object is filed in.
    size_t gridCount() const {
        return lod.world.manager->getAllObjectsFromGrid().size() +
               lod.world.manager->getAllNoCollisionObjectsFromGrid().size();
    }
    static std::string nameOf(const IObject* o) { return o != nullptr ? o->getTemplate()->getName() : "null"; }

    // Declared first so that it is built before the probe and destroyed after it.
    LodWorld lod;
    Probe probe;
    std::vector<ILodSelector*> mSelectors;
    int mCount = 0;
};

TEST_F(LodObjects, DistanceLevelsFromThePlacedCamera) {
    auto* s = selectorFrom<DistLodSelector>({"LodSelectorTemplate.create DistanceSelector near",
                                             "lodSelectorTemplate.addLodDistance 10",
                                             "lodSelectorTemplate.addLodDistance 50"});
    ASSERT_NE(s, nullptr);
    // The table holds squared distances, 10 as 100 and 50 as 2500, so the squared camera distance
    // can be compared without a square root.
    EXPECT_EQ(s->getLodValues(), (std::vector<float>{100.0f, 2500.0f}));
    struct Case {
        float distance, radius;
        bool radiusDirty;
        float factor;
        int level;
    };
    // The squared distance, less the squared radius, is scaled by the factor and must exceed a
    // limit to reach the next level. At 30 with factor 4, 900 becomes 3600, above 2500, so level
    // 2. At 5 with factor 4, 25 becomes exactly 100, which is not above 100, so level 0.
    const Case cases[] = {
        {5, 0, false, 1, 0},  {10, 0, false, 1, 0}, {30, 0, false, 1, 1},
        {60, 0, false, 1, 2}, {5, 8, true, 1, 0},   {30, 8, true, 1, 1},  // radius not counted while dirty
        {10, 8, false, 1, 0}, {12, 8, false, 1, 0},                       // 36 and 80 below 100
        {30, 0, false, 4, 2}, {5, 0, false, 4, 0},
    };
    for (const Case& c : cases) {
        lod.placeCamera(0.0f, 0.0f, c.distance);
        probe.mRadius = c.radius;
        // Changes this one bit and keeps the probe's other flags. The probe is reused from row to
        // row, so the bit has to be cleared as well as set.
        probe.mFlags =
            c.radiusDirty ? (probe.mFlags | OFBoundingRadiusDirty) : (probe.mFlags & ~uint32_t(OFBoundingRadiusDirty));
        LodObject::m_distanceLodFactor = c.factor;
        EXPECT_EQ(s->getLodLevelRelative(&probe), c.level) << c.distance << " r" << c.radius << " x" << c.factor;
    }
}

TEST_F(LodObjects, CompareAndDistCompareLevels) {
    auto* compare = selectorFrom<CompareLodSelector>(
        {"LodSelectorTemplate.create CompareSelector cmp", "lodSelectorTemplate.addLodComparison 2"});
    auto* half = selectorFrom<DistCompareLodSelector>(
        {"LodSelectorTemplate.create DistCompareSelector half", "lodSelectorTemplate.addLodComparison 0.5"});
    // Unlike DistanceSelector, this kind takes its distance already squared: 10000 stands for 100.
    // At 200 the square is 40000, beyond the cut, so the level is 0 whatever the value; at 50 it
    // is 2500 and the value decides.
    auto* cut = selectorFrom<DistCompareLodSelector>(
        {"LodSelectorTemplate.create DistCompareSelector cut", "lodSelectorTemplate.addLodDistance 10000",
         "lodSelectorTemplate.addLodComparison 0.2", "lodSelectorTemplate.addLodComparison 0.7"});
    ASSERT_TRUE(compare && half && cut);
    EXPECT_EQ(compare->getLodSelectorCompareValue(), 0.0f);
    struct Case {
        ILodSelector* selector;
        float distance, value;
        int level;
    };
    // The compare value itself is not squared: 3 lies above the given 2 but below the stored 4, so
    // level 0. Equality differs between the tables: 0.5 against half's single threshold of 0.5
    // gives level 1, while 0.2 against cut's first threshold of 0.2 stays at level 0.
    const Case cases[] = {
        {compare, 1000, 3, 0}, {compare, 0, 5, 1},                          // threshold 4: compared squared
        {half, 0, 0.49f, 0},   {half, 0, 0.5f, 1},  {half, 5000, 0.5f, 1},  // no distance test
        {cut, 200, 0.9f, 0},   {cut, 200, 0.1f, 0}, {cut, 50, 0.5f, 1},    {cut, 50, 0.9f, 2}, {cut, 50, 0.2f, 0},
    };
    for (const Case& c : cases) {
        lod.placeCamera(c.distance, 0.0f, 0.0f);
        c.selector->setLodSelectorCompareValue(c.value);
        EXPECT_EQ(c.selector->getLodLevelRelative(&probe), c.level)
            << c.selector->getClassID() << " at " << c.distance << " value " << c.value;
    }
    // A pure distance selector has no use for a compare value: the setter is accepted, but the
    // getter still answers 0.
    auto* distance = selectorFrom<DistLodSelector>({"LodSelectorTemplate.create DistanceSelector d"});
    distance->setLodSelectorCompareValue(7.0f);
    EXPECT_EQ(distance->getLodSelectorCompareValue(), 0.0f);
}

TEST_F(LodObjects, DestroyedLevelFollowsTheClassWideFlag) {
    auto* s = selectorFrom<DistCompareLodSelector2>(
        {"LodSelectorTemplate.create DistCompareSelector2 wreck", "lodSelectorTemplate.hasDestroyedLod 1",
         "lodSelectorTemplate.addLodDistance 10", "lodSelectorTemplate.addLodDistance 50",
         "lodSelectorTemplate.addLodComparison 3"});
    ASSERT_NE(s, nullptr);
    struct Case {
        int flag;
        bool destroyed;
        float distance;
        int level;
    };
    // With the flag at 0 the answer is level 0 even at 60, where distance alone would give 2. With
    // the flag at 1 a destroyed object gets level 3 even at 5, where distance would give 0;
    // otherwise the squared limits 100 and 2500 decide.
    const Case cases[] = {{0, true, 60, 0}, {0, false, 60, 0}, {1, true, 5, 3},
                          {1, false, 5, 0}, {1, false, 30, 1}, {1, false, 60, 2}};
    for (const Case& c : cases) {
        // Has to be set after the selector is made, because making one puts the flag back to 0.
        DistCompareLodSelector2::m_comparisonLodSelectorValue = c.flag;
        s->setUseDestroyedLod(c.destroyed);
        lod.placeCamera(0.0f, c.distance, 0.0f);
        EXPECT_EQ(s->getLodLevelRelative(&probe), c.level) << c.flag << c.destroyed << c.distance;
    }
    // A new selector of this kind lowers the flag again.
    selectorFrom<DistCompareLodSelector2>({"LodSelectorTemplate.create DistCompareSelector2 other"});
    EXPECT_EQ(DistCompareLodSelector2::m_comparisonLodSelectorValue, 0);
}

TEST_F(LodObjects, PathParsing) {
    struct Case {
        const char* path;
        std::vector<PathLodSelector::Step> steps;
        std::vector<std::string> names;
    };
    using P = PathLodSelector;
    // The words "child" and "sibling" are matched with their case, so "Child" is an ordinary name,
    // as is "...". A leading slash adds no step, but an empty part in the middle becomes a named
    // step with an empty name.
    const Case cases[] = {
        {"", {}, {}},
        {"..", {P::StepParent}, {}},
        {"../sibling/Turret", {P::StepParent, P::StepNextSibling, P::StepNamedChild}, {"Turret"}},
        {"/child", {P::StepFirstChild}, {}},
        {"a//b", {P::StepNamedChild, P::StepNamedChild, P::StepNamedChild}, {"a", "", "b"}},
        {"Child/...", {P::StepNamedChild, P::StepNamedChild}, {"Child", "..."}},
    };
    for (const Case& c : cases) {
        // The joined string is a temporary that lives until the end of this full expression, long
        // enough because selectorFrom runs the lines before it returns.
        auto* s = selectorFrom<PathLodSelector>({"LodSelectorTemplate.create CompareSelector p",
                                                 (std::string("lodSelectorTemplate.path ") + c.path).c_str()});
        EXPECT_EQ(s->getSteps(), c.steps) << c.path;
        // Names are stored for named steps alone, so the two lists differ in length:
        // "../sibling/Turret" has three steps and one name. A walk has to advance through the
        // names separately from the steps.
        EXPECT_EQ(s->getStepNames(), c.names) << c.path;
        // Clears the templates so that the next row can create "p" anew, without steps left from
        // this one.
        lod.run("lodSelectorTemplate.deleteAll");
    }
}

TEST_F(LodObjects, ObjectAnswersTheChildItsSelectorPicks) {
    LodWorld::runAll({"LodSelectorTemplate.create DistanceSelector near", "lodSelectorTemplate.addLodDistance 10",
                      "lodSelectorTemplate.addLodDistance 50"});
    LodObject* o = lodObject("near", {"high", "middle", "low"});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(lod.world.takeChannel().find("STREAM_WARNING"), std::string::npos);
    ASSERT_EQ(o->getLodChilds().size(), 3u);
    ASSERT_NE(o->getLodSelector(), nullptr);
    EXPECT_EQ(o->getLodSelector()->getClassID(), CID_DistLodSelector);
    EXPECT_NE(o->getFlags() & OFBoundingRadiusDirty, 0u);  // so its own radius is not subtracted
    o->setAbsolutePosition(Pos3(100.0f, 0.0f, 0.0f));
    const struct {
        float distance;
        const char* child;
    } cases[] = {{5, "high"}, {10, "high"}, {30, "middle"}, {60, "low"}, {5, "high"}};
    for (const auto& c : cases) {
        lod.placeCamera(100.0f, 0.0f, c.distance);
        EXPECT_EQ(nameOf(o->getChild()), c.child) << c.distance;  // afresh on every call
        // The switch overrides the selector, so even at 60 the first child is answered. It is
        // class-wide and must be lowered again, or the next row's distance would have no effect.
        LodObject::m_forceHighestLod = true;
        EXPECT_EQ(nameOf(o->getChild()), "high");
        LodObject::m_forceHighestLod = false;
    }
    // Levels know their parent but are not chained as siblings. Code that follows getNextSibling
    // from one level will not find the others and has to go through getLodChilds.
    for (ICompositeObject* child : o->getLodChilds()) {
        EXPECT_EQ(child->getParent(), static_cast<ICompositeObject*>(o));
        EXPECT_EQ(child->getNextSibling(), nullptr);
    }
    EXPECT_EQ(o->queryInterface(IID_ILodObject), static_cast<ILodObject*>(o));
    EXPECT_EQ(o->queryInterface(IID_IObject), static_cast<IObject*>(o));
    EXPECT_EQ(o->getClassID(), CID_LodObject);
    // The free function answers for the active object, so it is null until one is set.
    EXPECT_EQ(getLodSelector(), nullptr);
    lod.world.manager->setActiveObject(o);
    EXPECT_EQ(getLodSelector(), o->getLodSelector());
}

TEST_F(LodObjects, LevelsPastTheChildrenAndMissingSelectors) {
    LodWorld::runAll({"LodSelectorTemplate.create CompareSelector cmp", "lodSelectorTemplate.addLodComparison 1",
                      "lodSelectorTemplate.addLodComparison 2"});
    LodObject* two = lodObject("cmp", {"a", "b"});
    ASSERT_NE(two, nullptr);
    two->getLodSelector()->setLodSelectorCompareValue(3.0f);  // level 2: past the children
    EXPECT_EQ(nameOf(two->getChild()), "b");
    two->getLodSelector()->setLodSelectorCompareValue(1.5f);
    EXPECT_EQ(nameOf(two->getChild()), "b");

    // Without a selector the first child is answered, and without children the answer is null even
    // when a selector exists.
    LodObject* none = lodObject("", {"a", "b"});
    EXPECT_EQ(none->getLodSelector(), nullptr);
    EXPECT_EQ(nameOf(none->getChild()), "a");
    LodObject* empty = lodObject("cmp", {});
    EXPECT_EQ(empty->getChild(), nullptr);

    // Drains earlier output so that the search below sees what this creation reports. An unknown
    // selector name does not stop the object from being made; it just has no selector.
    lod.world.takeChannel();
    LodObject* unknown = lodObject("nosuch", {"a"});
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->getLodSelector(), nullptr);
    EXPECT_NE(lod.world.takeChannel().find(
                  "Couldn't create lod selector \"nosuch\" when creating object of template \"lod4\""),
              std::string::npos);
    // A kind's name makes that kind's template on the way.
    LodObject* byKind = lodObject("DistCompareSelector2", {"a"});
    ASSERT_NE(byKind->getLodSelector(), nullptr);
    EXPECT_EQ(byKind->getLodSelector()->getClassID(), CID_DistCompareLodSelector2);
}

TEST_F(LodObjects, PathsWalkFromTheObject) {
    LodWorld::runAll({"LodSelectorTemplate.create DistanceSelector up", "lodSelectorTemplate.path ..",
                      "lodSelectorTemplate.addLodDistance 10", "LodSelectorTemplate.create DistanceSelector named",
                      "lodSelectorTemplate.path ../turret", "lodSelectorTemplate.addLodDistance 10",
                      "LodSelectorTemplate.create DistanceSelector lost", "lodSelectorTemplate.path ../../nothing",
                      "lodSelectorTemplate.addLodDistance 10"});
    auto* hull = lod.world.createTemplate<BundleTemplate>("Bundle", "hull");
    lod.world.createTemplate("SimpleObject", "Turret");
    hull->addTemplate("Turret");
    auto* body = lod.world.createObject<Bundle>(hull);
    ASSERT_NE(body, nullptr);
    body->setAbsolutePosition(Pos3(0.0f, 0.0f, 0.0f));
    // Taken before any LOD object is added, while the turret is the body's one child.
    IObject* turret = body->getChild();
    ASSERT_NE(turret, nullptr);
    turret->setRelativePosition(Vec3(0.0f, 0.0f, 40.0f));

    // The path "../turret" finds the child made from "Turret", so names on a path match regardless
    // of case. The lost path asks for the parent of the body, which has none.
    for (const char* selector : {"up", "named", "lost"}) {
        LodObject* o = lodObject(selector, {"x", "y"});
        body->addChild(o);
        o->setRelativePosition(Vec3(0.0f, 0.0f, 100.0f));
        lod.placeCamera(0.0f, 0.0f, 20.0f);
        // The body is 20 away, the turret 20 and the LOD object 80: "up" and "named" measure the
        // first two, the lost path gives level 0.
        EXPECT_EQ(nameOf(o->getChild()), std::string(selector) == "lost" ? "x" : "y") << selector;
        lod.placeCamera(0.0f, 0.0f, 45.0f);
        // At 45 the turret is 5 away, within the limit of 10, so "named" gives "x", while the body
        // at 45 gives "y". The LOD object itself is 55 away and would give "y", so "x" for the
        // lost path shows that it does not fall back to the object's own distance.
        EXPECT_EQ(nameOf(o->getChild()), std::string(selector) == "up" ? "y" : "x") << selector;
    }
}

TEST_F(LodObjects, AttachAndDetach) {
    LodObject* o = lodObject("", {});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getFlags() & OFHasChildren, 0u);
    auto* plain = lod.world.createTemplate("SimpleObject", "plain");
    auto* child = lod.world.createObject(plain);
    child->updateFlags(OFIsInGrid, 0);
    ASSERT_NE(child->getFlags() & OFIsInGrid, 0u);
    EXPECT_EQ(gridCount(), 1u);
    // Set before attaching, so that addChild has a dynamic parent to pass on to the child as
    // OFHasDynamicParent.
    o->updateFlags(OFIsDynamic, 0);
    o->addChild(child);
    EXPECT_EQ(child->getParent(), static_cast<ICompositeObject*>(o));
    EXPECT_NE(o->getFlags() & OFHasChildren, 0u);
    // Comparing with the mask itself demands that all three bits are set; a test against zero
    // would pass with just one.
    EXPECT_EQ(o->getFlags() & 0x280020u, 0x280020u);
    EXPECT_NE(child->getFlags() & OFHasDynamicParent, 0u);
    EXPECT_EQ(child->getFlags() & OFIsAbsolute, 0u);
    EXPECT_NE(child->getFlags() & OFIsInGrid, 0u);  // the flag stays
    // The child has left the grid although its flag remains, so OFIsInGrid alone does not prove
    // that an object is listed there. Detaching below brings the count back to 1.
    EXPECT_EQ(gridCount(), 0u);

    o->updateFlagsRecursive(OFIsVisible, 0);
    EXPECT_NE(child->getFlags() & OFIsVisible, 0u);

    lod.world.takeChannel();
    auto* stranger = lod.world.createObject(plain);
    // Removing an object that is not a child is reported and leaves the list of levels as it was.
    o->removeChild(stranger);
    EXPECT_NE(lod.world.takeChannel().find("tried to break a non child->parent relation"), std::string::npos);
    EXPECT_EQ(o->getLodChilds().size(), 1u);

    o->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getFlags() & OFHasDynamicParent, 0u);
    EXPECT_NE(child->getFlags() & OFIsAbsolute, 0u);
    EXPECT_TRUE(o->getLodChilds().empty());
    EXPECT_EQ(o->getFlags() & OFHasChildren, 0u);
    EXPECT_EQ(gridCount(), 1u);
}

// Every level of a level-of-detail object follows what carries it, move after move: the later
// moves find the carrier's other marks set and mark its children in the flag update's quick
// answer, which must still reach every level and not only the first child's chain.
TEST_F(LodObjects, EveryLevelFollowsAMovedCarrier) {
    LodObject* o = lodObject("", {"a", "b"});
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->getLodChilds().size(), 2u);
    auto* carrier = lod.world.createObject(lod.world.createTemplate("SimpleObject", "carrier"));
    ASSERT_NE(carrier, nullptr);
    carrier->addChild(o);
    o->setRelativePosition(Vec3(1, 0, 0));
    // The object sits 1 from its carrier and the levels sit on the object, so a move to 20 must
    // give 21. A level the update missed would still answer 11 from the move before.
    for (float x : {10.0f, 20.0f, 30.0f}) {
        carrier->setAbsolutePosition(Pos3(x, 0, 0));
        for (ICompositeObject* level : o->getLodChilds()) {
            SCOPED_TRACE(nameOf(level) + " after the move to " + std::to_string(x));
            EXPECT_EQ(level->getAbsolutePosition().x, x + 1.0f);
        }
    }
}

TEST_F(LodObjects, DestroyTakesTheLevelsAndGivesUpTheSelector) {
    LodWorld::runAll({"LodSelectorTemplate.create DistanceSelector near", "lodSelectorTemplate.addLodDistance 10"});
    // The template lists its living selectors, which lets the case count them. It outlasts the
    // object, so it can still be asked once the object is destroyed.
    auto* t = static_cast<DistLodSelectorTemplate*>(lodSelectorTemplateManager->getTemplate("near"));
    LodObject* o = lodObject("near", {"a", "b"});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(t->getSelectors().size(), 1u);
    EXPECT_TRUE(o->setLodSelector("near"));  // the replaced one goes
    EXPECT_EQ(t->getSelectors().size(), 1u);
    // The levels go with the object (the sanitizer build reports any level left behind or freed
    // twice), and so does the selector.
    o->immediateDestroy();
    EXPECT_TRUE(t->getSelectors().empty());
}

TEST_F(LodObjects, TemplateScriptAndInterfaces) {
    auto* t = lod.world.createTemplate<LodObjectTemplate>("LodObject", "tank_lod");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->queryImplementation(CID_LodObjectTemplate), static_cast<void*>(t));
    // The template answers for its Bundle implementation by class id, yet the Bundle interface
    // asked for on the next line is refused.
    EXPECT_NE(t->queryImplementation(CID_BundleTemplate), nullptr);
    EXPECT_EQ(t->queryInterface(IID_IBundleTemplate), nullptr);
    EXPECT_EQ(t->queryInterface(IID_ILodObjectTemplate), static_cast<ILodObjectTemplate*>(t));
    EXPECT_EQ(lod.run("objectTemplate.lodSelector"), "");
    // No selector template called "near" exists in this case: the command stores the name without
    // looking it up.
    EXPECT_EQ(lod.run("objectTemplate.lodSelector near"), "");
    EXPECT_EQ(t->getLodSelector(), "near");
    EXPECT_EQ(lod.run("ObjectTemplate.lodSelector"), "near");
    t->addTemplate("hi");
    t->setInputId(3, 0);
    EXPECT_EQ(t->getChildTemplateCount(), 1);
    EXPECT_EQ(t->getChildTemplateInputId(0), 3);
    const std::string script = scriptText(static_cast<io::IConsoleSaveable*>(t));
    EXPECT_TRUE(script.ends_with("\nObjectTemplate.lodSelector near\n")) << script;
    // Creating another template makes it the active one, and a SimpleObject template has no
    // lodSelector command.
    lod.world.createTemplate("SimpleObject", "plain");
    EXPECT_EQ(lod.run("objectTemplate.lodSelector"), "Unknown object or method!");
}

TEST_F(LodObjects, InputIdsReachEveryLevel) {
    auto* t = lod.world.createTemplate<LodObjectTemplate>("LodObject", "seat_lod");
    lod.world.createTemplate("SimpleObject", "a");
    t->addTemplate("a");
    // The id belongs to the child at index 0, not to the template "a", so adding "a" again gives a
    // second child without an id of its own.
    t->setInputId(5, 0);
    t->addTemplate("a");
    auto* o = dynamic_cast<LodObject*>(t->createObject());
    ASSERT_NE(o, nullptr);
    // The object's id goes to levels whose template entry set none: the second level takes 2,
    // while the first keeps its 5.
    o->setInputId(2);
    ASSERT_EQ(o->getLodChilds().size(), 2u);
    EXPECT_EQ(o->getInputId(), 2);
    EXPECT_EQ(static_cast<IPlayerObject*>(o->getLodChilds()[0])->getInputId(), 5);
    EXPECT_EQ(static_cast<IPlayerObject*>(o->getLodChilds()[1])->getInputId(), 2);
}

}  // namespace
