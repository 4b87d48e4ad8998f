// The object editor on the object administrator's test world: its state and settings, the ground
// queries against a plane collider named "world" (and "track"), marking with the direction and box
// markers, the randomisation's draws from a seeded shared generator, the helpers, and the "Editor"
// commands that reach the one editor.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "AdmWorld.h"
#include "support/ConsoleLine.h"
#include "EditorWorld.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/GeomBase/ITreeMesh.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/ToolObject/ObjectEditor.h"
#include "Engine/ToolObject/ObjectRandomisation.h"
#include "Engine/WorldObjTemplBase/IBundleTemplate.h"

using namespace adm_test;
using namespace editor_test;
using korrin_test::runLine;
using vosk::zarn::tool::getObjectEditor;
using vosk::zarn::tool::ObjectEditor;

namespace {

// How many uniform draws took the shared generator from `before` to where it is now.
int drawsSince(Random before) {
    // Steps the by-value copy until its state matches Rand, so neither the caller's copy nor the
    // shared generator moves. An unchanged generator gives 0, and a distance of 64 or more, or a
    // state that is never met, gives -1.
    for (int n = 0; n < 64; ++n) {
        if (before.getState() == Rand.getState()) return n;
        before.getUniform();
    }
    return -1;
}

// Leaves the shared normal draw without a held spare value.
void dropSpareNormal() {
    // The first getNormal either hands out a held spare, which costs no uniform draw, or computes
    // a new pair and keeps its second half. The count of uniform draws tells the two apart, so the
    // second call is made when a new spare was left behind.
    const Random before = Rand;
    Rand.getNormal();
    if (drawsSince(before) > 0) Rand.getNormal();  // a pair was computed: take its spare too
}

// ---- State and settings -------------------------------------------------------------------------

TEST_F(EditorWorld, SwitchesStateAndCameraSettings) {
    ASSERT_EQ(getObjectEditor(), ed);
    // The axis switches read back as three digits, each followed by a space, so the expected text
    // ends in a space too.
    ed->setRotatingAxisYPR(true, false, true);
    EXPECT_EQ(ed->getRotatingAxisYPR(), "1 0 1 ");
    ed->setPositionAxisDUR(false, false, true);
    EXPECT_EQ(ed->getPositionAxisDUR(), "0 0 1 ");

    // With no active object the change of state is refused and the editor stays in OESelect. The
    // same call succeeds below once the crate is active.
    ed->setState(tool::OEMove);  // nothing active
    EXPECT_EQ(ed->getState(), tool::OESelect);
    IPlayerObject* a = place("crate", Vec3(1, 2, 3));
    objectManager->setActiveObject(a);
    ed->setState(tool::OEMove);
    EXPECT_EQ(ed->getState(), tool::OEMove);

    ed->setFixToGroundHeight(1.5f);
    EXPECT_EQ(ed->getFixToGroundHeight(), 1.5f);
    // With random offsets on, the getter answers mCurrentRandOffset in place of the 1.5 that was
    // set.
    ed->enableRandOffset = true;
    EXPECT_EQ(ed->getFixToGroundHeight(), 0.0f);  // no offset drawn yet
    ed->mCurrentRandOffset = -0.25f;
    EXPECT_EQ(ed->getFixToGroundHeight(), -0.25f);

    // A pending position goes into the next camera matrix only.
    const Mat4 turned = placement(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(7, 8, 9));
    // The first setCameraMatrix takes the three axis rows from the matrix but the position from
    // the pending (1, 2, 3), and uses the pending position up. The second call with the same
    // matrix therefore ends at the matrix's own (7, 8, 9).
    ed->mCameraPosition = Vec3(1, 2, 3);
    ed->mCameraPositionSet = true;
    ed->setCameraMatrix(turned);
    expectRows(ed->getCameraMatrix(), {Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(1, 2, 3)});
    ed->setCameraMatrix(turned);
    expectRows(ed->getCameraMatrix(), {Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(7, 8, 9)});
}

TEST_F(EditorWorld, EnableDeactivatesOnlyWhenItSwitchesOn) {
    IPlayerObject* a = place("crate", Vec3(0, 0, 0));
    ed->enable();
    EXPECT_TRUE(ed->isActive());
    // Marking works whether the editor is on or off. That lets the test mark first and then see
    // which of the repeated enable and disable calls touches the marking.
    ed->activateObject(a);
    ed->enable();  // already on: the marking stays
    EXPECT_EQ(marked(), std::vector<IPlayerObject*>{a});
    ed->disable();
    EXPECT_FALSE(ed->isActive());
    EXPECT_TRUE(marked().empty());
    ed->activateObject(a);
    ed->disable();  // already off: the marking stays
    EXPECT_EQ(marked(), std::vector<IPlayerObject*>{a});
}

TEST_F(EditorWorld, MoveAllObjectsMovesPlacedRootObjectsOnly) {
    IPlayerObject* placed = place("crate", Vec3(1, 2, 3));
    IPlayerObject* loose = place("crate", Vec3(4, 5, 6));
    // updateFlags takes the bits to set first and the bits to clear second. Without OFIsSaveable
    // this crate does not count as placed, so the move must pass it by.
    loose->updateFlags(0, OFIsSaveable);
    IPlayerObject* parent = place("tent", Vec3(10, 0, 0));
    IPlayerObject* child = place("pole", Vec3(0, 0, 0));
    for (IObject* o : std::vector<IObject*>{placed, loose, parent, child}) collide(o);
    parent->addChild(child);
    // The child stands at 10 + 1 = 11 in the world. Moving the parent carries it to y = 1; if it
    // were also moved on its own account it would end at y = 2.
    child->setRelativePosition(Vec3(1, 0, 0));
    ed->moveAllObjects(Vec3(0, 1, 0));
    expectPosition(placed, 1, 3, 3);
    expectPosition(loose, 4, 5, 6);
    expectPosition(parent, 10, 1, 0);
    expectPosition(child, 11, 1, 0);  // once, with its parent
}

TEST_F(EditorWorld, ViewMeshRunsItsLinesAndChecksARemoteName) {
    {
        // The scope marks the call as remote for as long as it lives. Its block closes before the
        // second viewMesh, which has to run as a local call.
        io::RemoteRequestScope remote;
        ed->viewMesh("StandardMesh", "../outside");
    }
    EXPECT_NE(out().find("editor.viewMesh"), std::string::npos);
    EXPECT_EQ(objectTemplateManager->getTemplate("../outside"), nullptr);  // no line ran

    ed->viewMesh("StandardMesh", "crateMesh");
    const IObjectTemplate* made = objectTemplateManager->getTemplate("crateMesh");
    ASSERT_NE(made, nullptr);
    // Besides the template, viewMesh leaves an object of it active, and that object carries the
    // saveable flag.
    ASSERT_NE(objectManager->getActiveObject(), nullptr);
    EXPECT_EQ(objectManager->getActiveObject()->getTemplate(), made);
    EXPECT_NE(objectManager->getActiveObject()->getFlags() & OFIsSaveable, 0u);
    out();
}

// ---- Ground -------------------------------------------------------------------------------------

TEST_F(EditorWorld, TerrainHeightKeepsTheLastHit) {
    EXPECT_EQ(ed->getTerrainHeight(Vec3(3, 50, 4)), 0.0f);  // no ground object yet
    ground("world", 0.0f, Vec3(0, 10, 0));
    // The ground's local plane height 0 plus its position 10 gives 10. The query starts 100 above
    // the given point and reaches 5000 down, here from 150 to -4850, so it crosses the plane.
    EXPECT_EQ(ed->getTerrainHeight(Vec3(3, 50, 4)), 10.0f);
    // From 5100 down to 100: a miss answers the last hit.
    EXPECT_EQ(ed->getTerrainHeight(Vec3(3, 5000, 4)), 10.0f);
    Vec3 hit(7, 7, 7);
    // The second argument is the segment's extent and not an end point: it runs from 5000 to 4990,
    // misses the ground and must leave the hit as the caller filled it.
    EXPECT_FALSE(ed->getTerrainCollision(Vec3(0, 5000, 0), Vec3(0, -10, 0), hit));
    EXPECT_EQ(hit, Vec3(7, 7, 7));
    // A turned and moved ground: the segment is taken into its space and the hit back out.
    IObject* slope = ground("slope", 1.0f, Vec3(0, 0, 0));
    slope->setAbsoluteTransformation(placement(Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(5, 0, 0)));
    // The segment runs from x = 20 to x = 0 at y = 3 and z = 2. The ground's y row points along
    // world x, so its plane stands upright across the segment and the other two coordinates pass
    // through unchanged.
    ASSERT_TRUE(tool::runVectorCollider(slope, static_cast<geom::IVectorCollider*>(standInOf(slope)), Vec3(20, 3, 2),
                                        Vec3(-20, 0, 0), hit));
    EXPECT_NEAR(hit.x, 6.0f, 1e-5f);  // local y = 1 is world x = 5 + 1
    EXPECT_NEAR(hit.y, 3.0f, 1e-5f);
    EXPECT_NEAR(hit.z, 2.0f, 1e-5f);
}

TEST_F(EditorWorld, TrackWinsOverANearerWorldAndIsFoundWhenItComesLater) {
    ground("world", 10.0f, Vec3(0, 0, 0));
    EXPECT_EQ(ed->getTerrainHeight(Vec3(0, 50, 0)), 10.0f);
    // A query from above meets the world at 10 before the track at 2, so the answer 2 shows that
    // the name decides and not the distance. The earlier query had already settled on the world,
    // which must not stop the later track from being found.
    ground("track", 2.0f, Vec3(0, 0, 0));
    EXPECT_EQ(ed->getTerrainHeight(Vec3(0, 50, 0)), 2.0f);
}

TEST_F(EditorWorld, FixToGroundPutsTheDirectionMarkerOnTheGround) {
    // The direction marker is made from this template. Without it getParentObject stays null and
    // there would be nothing to put on the ground.
    simpleTemplate("DirectionArrow");
    ground("world", 10.0f, Vec3(0, 0, 0));
    IPlayerObject* a = place("crate", Vec3(3, 40, 4));
    ed->setFixToGroundHeight(2.0f);
    ed->activateObject(a);
    ASSERT_NE(ed->getParentObject(), nullptr);
    // Switching the setting on moves the marker at once: x and z stay at 3 and 4, and y drops from
    // the crate's 40 to the ground's 10.
    ed->setFixToGround(true);
    expectPosition(ed->getParentObject(), 3, 10, 4);  // the fixed height is not added
}

// ---- Marking ------------------------------------------------------------------------------------

TEST_F(EditorWorld, SingleSelectionClearsBeforeItMarksAnother) {
    IPlayerObject* a = place("crate", Vec3(0, 0, 0));
    IPlayerObject* b = place("crate", Vec3(1, 0, 0));
    ed->activateObject(a);
    EXPECT_EQ(marked(), std::vector<IPlayerObject*>{a});
    // In single selection, activating another object while one is marked just clears the marking.
    // It takes a second activation to mark b.
    ed->activateObject(b);
    EXPECT_TRUE(marked().empty());
    ed->activateObject(b);
    EXPECT_EQ(marked(), std::vector<IPlayerObject*>{b});
    EXPECT_EQ(ed->getCurrentEditObject(), b);
    EXPECT_EQ(ed->getParentObject(), nullptr);  // no direction marker without its template
    // Passing null clears the marking and also the object manager's active object.
    ed->activateObject(nullptr);
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(objectManager->getActiveObject(), nullptr);
    EXPECT_EQ(out(), "");  // without the marker templates the editor says nothing
}

TEST_F(EditorWorld, MultiSelectUnmarksOneAndHandsOnTheActiveObject) {
    simpleTemplate("DirectionArrow");
    IPlayerObject* a = place("crate", Vec3(0, 0, 0));
    IPlayerObject* b = place("crate", Vec3(10, 0, 0));
    // The turn gives a an orientation that differs from b's, so the marker's rows below show which
    // of the two it copied.
    a->setAbsoluteTransformation(placement(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, 0)));
    // The update flag is set first so that its loss while marked, and its return after unmarking,
    // can both be seen.
    a->updateFlags(OFHasUpdate, 0);
    ed->setMultiSelect(true);
    ed->activateObject(a);
    EXPECT_EQ(a->getFlags() & OFHasUpdate, 0u);  // frozen while marked
    ed->activateObject(b);
    EXPECT_EQ(marked(), (std::vector<IPlayerObject*>{a, b}));
    IPlayerObject* arrow = ed->getParentObject();
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(arrow->getFlags() & OFIsVisibleInEditor, 0u);
    EXPECT_EQ(ed->getCurrentEditObject(), b);
    // At the centre, with the first marked object's orientation.
    expectRows(arrow->getAbsoluteTransformation(), {Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(5, 0, 0)});

    // Making a active before it is unmarked forces the editor to pass the active object on to b,
    // which is still marked. In multi-selection, activating a marked object takes its mark away.
    objectManager->setActiveObject(a);
    ed->activateObject(a);
    EXPECT_EQ(marked(), std::vector<IPlayerObject*>{b});
    EXPECT_EQ(objectManager->getActiveObject(), b);
    EXPECT_NE(a->getFlags() & OFHasUpdate, 0u);
    ed->activateObject(b);
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(objectManager->getActiveObject(), nullptr);
    // With the last mark gone there is no object to pass on to, and the direction marker is
    // hidden.
    EXPECT_EQ(arrow->getFlags() & OFIsVisible, 0u);
    EXPECT_EQ(out(), "");
}

TEST_F(EditorWorld, BoxMarkerFitsTheTargetsGeometry) {
    IPlayerObject* target = shaped("hut", false, false);
    // This box has the size (2, 3, 4) and the centre (0, 1.5, 0). Both numbers come back below, as
    // the marker's scale and as its displacement.
    standInOf(target)->box = LocalBoundingBox(Vec3(-1, 0, -2), Vec3(1, 3, 2));
    // Turned 90 degrees about x: the box's centre (0, 1.5, 0) lies along the object's y row.
    target->setAbsoluteTransformation(placement(Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, -1, 0), Vec3(5, 0, 0)));
    IPlayerObject* marker = nullptr;
    ed->createMarkObject(target, marker, 0);
    EXPECT_EQ(marker, nullptr);  // no "MarkBox" template
    simpleTemplate("MarkBox");
    ed->createMarkObject(target, marker, 0);
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker->getFlags() & OFIsVisibleInEditor, 0u);
    // The centre lies 1.5 along the y row (0, 0, 1), which added to the target's (5, 0, 0) gives
    // (5, 0, 1.5). The three axis rows are the target's own.
    expectRows(marker->getAbsoluteTransformation(), {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, -1, 0), Vec3(5, 0, 1.5f)});
    // The slot's marker is reused, and a scaleable marker geometry takes the box's size.
    auto* box = new StandIn();
    box->scaleable = true;
    marker->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(box));
    box->release();
    marker->updateFlags(0, OFIsVisible);
    // The marker is found through the slot number and not through the caller's pointer, so a null
    // pointer with slot 0 comes back holding the same marker. It was hidden just before to show
    // that the call makes it visible again.
    IPlayerObject* again = nullptr;
    ed->createMarkObject(target, again, 0);
    EXPECT_EQ(again, marker);
    EXPECT_NE(marker->getFlags() & OFIsVisible, 0u);
    EXPECT_EQ(box->scale, Vec3(2, 3, 4));
    // Without geometry the marker is only shown again.
    marker->updateFlags(0, OFIsVisible);
    ed->createMarkObject(place("bare", Vec3(9, 9, 9)), again, 0);
    EXPECT_EQ(again, marker);
    EXPECT_NE(marker->getFlags() & OFIsVisible, 0u);
    // The marker keeps the place it had at the hut and does not move to the bare object at (9, 9,
    // 9).
    expectPosition(marker, 5, 0, 1.5f);
}

TEST_F(EditorWorld, AnUnmarkedBundleChildReturnsWithItsNewPlaceInTheBundle) {
    simpleTemplate("Pole");
    auto* tent = const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate("Bundle", "Tent"));
    auto* bundle = static_cast<IBundleTemplate*>(tent->queryInterface(IID_IBundleTemplate));
    ASSERT_NE(bundle, nullptr);
    bundle->addTemplate("Pole");
    IObject* parent = objectTemplateAdm.createObject(tent, Pos3(100, 0, 100));
    // The parent is both moved and turned, so a child place stored in world terms, or with the
    // turn left out, would not match the expected rows.
    parent->setAbsoluteTransformation(placement(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(100, 0, 100)));
    auto* child = static_cast<IPlayerObject*>(parent->getChild());
    ASSERT_NE(child, nullptr);
    child->updateFlags(OFHasUpdate, 0);

    // Marking takes the child out of its bundle, so while it is edited it has no parent and its
    // position is a world position.
    ed->activateObject(child);
    EXPECT_EQ(child->getParent(), nullptr);
    // Moved while marked to where (3, 2, 0) of the turned parent lies.
    child->setAbsolutePosition(Pos3(100, 2, 97));
    ed->deactivateAllObjects();
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_NE(child->getFlags() & OFHasUpdate, 0u);
    expectRows(child->getRelativeTransformation(), {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(3, 2, 0)});
    // The new place must also reach the bundle template under the child's id, not just the one
    // object that was edited.
    expectRows(bundle->getTransformation(child->getChildId()),
               {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(3, 2, 0)});
}

TEST_F(EditorWorld, TheAdministrationEndsTheEditing) {
    IPlayerObject* a = place("crate", Vec3(0, 0, 0));
    ed->activateObject(a);
    // The marked object is deleted here, so the editor must let go of its marking as part of the
    // call.
    objectTemplateAdm.deleteAllObjects();
    EXPECT_TRUE(marked().empty());
}

// ---- Randomisation ------------------------------------------------------------------------------

TEST(ObjectRandomisation, AxisRotationAboutARow) {
    struct Case {
        int row;
        std::vector<Vec3> rows;
    };
    const Case cases[] = {
        {0, {Vec3(1, 0, 0), Vec3(0, 0.8660254f, 0.5f), Vec3(0, -0.5f, 0.8660254f)}},
        {1, {Vec3(0.8660254f, 0, -0.5f), Vec3(0, 1, 0), Vec3(0.5f, 0, 0.8660254f)}},
    };
    for (const Case& c : cases) {
        Mat4 m = placement(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(4, 5, 6));
        // The named row stays and the other two mix by cos 30 = 0.866 and sin 30 = 0.5. About row
        // 0, row 1 becomes 0.866 of itself plus 0.5 of row 2, and row 2 becomes 0.866 of itself
        // minus 0.5 of the old row 1.
        tool::randomisation::rotateAboutRow(m, c.row, 30.0f);
        expectRows(m, c.rows);
        // Row 3 holds the position, which a turn about one of the object's own axes must leave
        // alone.
        EXPECT_EQ(m(3, 0), 4.0f);
        EXPECT_EQ(m(3, 2), 6.0f);
    }
}

TEST_F(EditorWorld, EachStepDrawsItsOwnNumbers) {
    // The count is for the editor's randObject. The scale takes two numbers, height and width,
    // even if no geometry can use them, while the colour takes its three just for a tree; all
    // steps together make 2 + 1 + 1 + 1 + 3 = 8.
    struct Case {
        const char* name;
        bool scale, tilt, rotation, offset, colour, tree;
        int draws;
    };
    const Case cases[] = {
        {"scale without a scaleable geometry", true, false, false, false, false, false, 2},
        {"tilt", false, true, false, false, false, false, 1},
        {"turn", false, false, true, false, false, false, 1},
        {"offset", false, false, false, true, false, false, 1},
        {"colour without a tree", false, false, false, false, true, false, 0},
        {"colour of a tree", false, false, false, false, true, true, 3},
        {"everything", true, true, true, true, true, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPlayerObject* object = shaped(std::string("thing_") + c.name, false, c.tree);
        ed->enableRandScale = c.scale;
        ed->enableRandTilt = c.tilt;
        ed->enableRandRotation = c.rotation;
        ed->enableRandOffset = c.offset;
        ed->enableRandColor = c.colour;
        const Random before = Rand;
        ed->randObject(object);
        EXPECT_EQ(drawsSince(before), c.draws);

        tool::RandParameters p;
        p.enableRandScale = c.scale;
        p.enableRandTilt = c.tilt;
        p.enableRandRotation = c.rotation;
        p.enableRandColor = c.colour;
        const Random second = Rand;
        tool::randObject(object, p);
        // Unlike the editor, the free function draws nothing for a scale that the geometry cannot
        // take, and its record is given no offset. The last case therefore costs 5 numbers here
        // against the editor's 8.
        EXPECT_EQ(drawsSince(second), (c.tilt ? 1 : 0) + (c.rotation ? 1 : 0) + (c.colour && c.tree ? 3 : 0));
    }
    // The displacement: three normal numbers for x, y and z, times the variance.
    ed->enableRandScale = ed->enableRandTilt = ed->enableRandRotation = ed->enableRandOffset = false;
    ed->enableRandColor = false;
    ed->enableRandPosition = true;
    IPlayerObject* moved = place("rock", Vec3(1, 2, 3));
    // A spare left in the shared generator would be served as x without any uniform draw, and the
    // prediction below would be out of step from the start.
    dropSpareNormal();
    Random expected = Rand;
    // Repeats the polar method on a copy of the generator. Two uniforms give a point in the square
    // from -1 to 1; points outside the unit circle are drawn again, as is the origin, where the
    // logarithm has no finite value. The first number is what getNormal returns and the second is
    // the spare it keeps.
    const auto pair = [&expected] {
        float p, q, s;
        do {
            p = 2.0f * expected.getUniform() - 1.0f;
            q = 2.0f * expected.getUniform() - 1.0f;
            s = p * p + q * q;
        } while (s > 1.0f || s == 0.0f);
        const float g = std::sqrt(-2.0f * std::log(s) / s);
        return std::pair<float, float>(p * g, q * g);
    };
    const auto [x, y] = pair();
    // Three normal numbers use one whole pair and half of the next. The other half stays in Rand
    // as a spare, which the last line of the test removes so that it cannot reach a later test
    // through the shared generator.
    const float z = pair().first;
    ed->randObject(moved);
    EXPECT_EQ(Rand.getState(), expected.getState());
    expectPosition(moved, 1 + x * 7, 2 + y * 7, 3 + z * 7);
    dropSpareNormal();
}

TEST_F(EditorWorld, ScaleIsHeightTimesWidthAcross) {
    IPlayerObject* tree = shaped("tree", true, true);
    // Equal lower and upper bounds fix the result whatever is drawn. Height 1 and width 2 give 1 *
    // 2 = 2 across and 1 upwards.
    ed->randScaleHeight = Vec2(1, 1);
    ed->randScaleWidth = Vec2(2, 2);
    ed->randObject(tree);
    EXPECT_EQ(standInOf(tree)->scale, Vec3(2, 1, 2));
    const Vec3 colour = standInOf(tree)->color;
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(colour[i], 0.45f);
        EXPECT_LE(colour[i], 0.55f);
    }
    // The record's scale: one draw per axis between its bounds.
    tool::RandParameters p;
    p.enableRandScale = true;
    p.randMinScale = Vec3(1, 2, 3);
    p.randMaxScale = Vec3(1, 2, 5);
    Random expected = Rand;
    tool::randObject(tree, p);
    // The x and y bounds are equal, yet each axis still takes its number. Two draws are skipped so
    // that the third is the one that sets z between 3 and 5.
    expected.getUniform();
    expected.getUniform();
    EXPECT_EQ(standInOf(tree)->scale, Vec3(1, 2, 3 + expected.getUniform() * 2));
}

TEST_F(EditorWorld, SwitchesOffOnlyResetTheOrientation) {
    IPlayerObject* object = place("rock", Vec3(0, 0, 0));
    // The first row has length 2, so the reset has to remove a stretch as well as the turn, while
    // the position (4, 5, 6) stays.
    const Mat4 turned = placement(Vec3(0, 0, -2), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(4, 5, 6));
    ed->enableRandScale = ed->enableRandTilt = ed->enableRandRotation = ed->enableRandColor = false;
    object->setAbsoluteTransformation(turned);
    Random before = Rand;
    ed->randObject(object);
    EXPECT_EQ(drawsSince(before), 0);
    expectRows(object->getAbsoluteTransformation(), {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(4, 5, 6)});

    object->setAbsoluteTransformation(turned);
    tool::RandParameters p;
    before = Rand;
    tool::randObject(object, p);
    EXPECT_EQ(drawsSince(before), 0);
    expectRows(object->getAbsoluteTransformation(), {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(4, 5, 6)});

    // A tilt bound of 0 still draws its number and leaves the reset orientation.
    ed->enableRandTilt = true;
    ed->randTilt = 0.0f;
    object->setAbsoluteTransformation(turned);
    before = Rand;
    ed->randObject(object);
    EXPECT_EQ(drawsSince(before), 1);
    expectRows(object->getAbsoluteTransformation(), {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(4, 5, 6)});

    // A child is reset relative to its parent.
    IPlayerObject* parent = place("cart", Vec3(0, 0, 0));
    parent->setAbsoluteTransformation(placement(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(10, 0, 0)));
    IPlayerObject* child = place("wheel", Vec3(0, 0, 0));
    parent->addChild(child);
    // The parent is turned as well, so resetting the child's world orientation would leave a
    // different relative one. The expected identity rows hold in the parent's frame.
    child->setRelativeTransformation(turned);
    ed->randTilt = 5.0f;
    ed->enableRandTilt = false;
    ed->randObject(child);
    expectRows(child->getRelativeTransformation(), {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(4, 5, 6)});
}

// Tilt about the object's x axis first, then the turn about its (tilted) y axis, each from its own
// draw; the free function does the same with its record's bound.
TEST_F(EditorWorld, TiltThenTurnFromTheirDraws) {
    IPlayerObject* object = place("rock", Vec3(1, 2, 3));
    ed->enableRandScale = ed->enableRandColor = false;
    ed->randTilt = 20.0f;
    tool::RandParameters p;
    p.enableRandTilt = p.enableRandRotation = true;
    p.randMaxTilt = 20.0f;
    // The second pass starts from the object as the first one left it. Its expected matrix still
    // begins at the identity, because randObject resets the orientation before it applies the new
    // angles.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "editor" : "record");
        Random draws = Rand;
        Mat4 expected = placement(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 2, 3));
        // The tilt lies between minus and plus the bound: a draw of 0.75 gives -20 + 0.75 * 40 =
        // 10 degrees. The turn below covers the full circle, so 0.25 gives -90.
        const float tilt = -20.0f + draws.getUniform() * (20.0f - -20.0f);
        tool::randomisation::rotateAboutRow(expected, 0, tilt);
        const float turn = -180.0f + draws.getUniform() * 360.0f;
        // The order matters: row 1 is already tilted here, so the turn goes about the object's own
        // leaning axis and not about the world's vertical.
        tool::randomisation::rotateAboutRow(expected, 1, turn);
        if (pass == 0)
            ed->randObject(object);
        else
            tool::randObject(object, p);
        EXPECT_EQ(Rand.getState(), draws.getState());
        const Mat4& m = object->getAbsoluteTransformation();
        expectRows(m, {rigidAxis(expected, 0), rigidAxis(expected, 1), rigidAxis(expected, 2), Vec3(1, 2, 3)});
        // The tilt about x keeps the y axis upright in the y-z plane, and the turn about it keeps it.
        EXPECT_NEAR(rigidAxis(m, 1).dot(Vec3(1, 0, 0)), 0.0f, 1e-5f);
    }
}

TEST_F(EditorWorld, AnOffsetSinksTheObjectBelowTheGround) {
    ground("world", 10.0f, Vec3(0, 0, 0));
    ed->enableRandScale = ed->enableRandTilt = ed->enableRandRotation = ed->enableRandColor = false;
    ed->enableRandOffset = true;
    IPlayerObject* object = place("rock", Vec3(3, 40, 4));
    ed->randObject(object);  // fix-to-ground off: the offset is drawn and kept, the object stays
    expectPosition(object, 3, 40, 4);
    EXPECT_LT(ed->getFixToGroundHeight(), 0.0f);
    ed->setFixToGround(true);
    // Each round draws a new offset, so the bounds are checked on twenty values. An offset of
    // -0.25 puts the object at 9.75, which is 0.25 below the ground.
    for (int i = 0; i < 20; ++i) {
        ed->randObject(object);
        const float below = 10.0f - object->getAbsolutePosition().y;
        EXPECT_GT(below, 0.0f);
        EXPECT_LE(below, 0.5f);
        EXPECT_FLOAT_EQ(object->getAbsolutePosition().y, 10.0f + ed->getFixToGroundHeight());
    }
}

TEST_F(EditorWorld, AllObjectsOfATemplateInIdOrder) {
    IPlayerObject* first = shaped("pine", true, false);
    const IObjectTemplate* pine = first->getTemplate();
    IPlayerObject* second = shaped("pine", true, false);
    IPlayerObject* other = shaped("oak", true, false);
    for (IObject* o : std::vector<IObject*>{first, second, other}) collide(o);
    // The expected numbers are drawn for first and then for second, so the comparison below
    // depends on this order of ids.
    ASSERT_LT(first->getId(), second->getId());
    ed->enableRandTilt = ed->enableRandRotation = ed->enableRandColor = false;
    // With the other steps off, each pine takes two numbers, height before width. A height of 1.1
    // and a width of 0.9 give (0.99, 1.1, 0.99).
    Random expected = Rand;
    ed->randAllObjectsOfTemplate(pine);
    for (IObject* o : std::vector<IObject*>{first, second}) {
        const float h = 0.8f + expected.getUniform() * (1.2f - 0.8f);
        const float w = 0.8f + expected.getUniform() * (1.2f - 0.8f);
        EXPECT_EQ(standInOf(o)->scale, Vec3(h * w, h, h * w));
    }
    EXPECT_EQ(standInOf(other)->scale, Vec3(1, 1, 1));
    // Equal states show that the oak used no numbers, besides keeping its scale.
    EXPECT_EQ(Rand.getState(), expected.getState());
}

// ---- Helpers ------------------------------------------------------------------------------------

TEST(EditorHelpers, PointerPositionsInTheViewsFrame) {
    standin::RenderView view;  // the render view's start values
    view.setFieldOfView(60.0f * 0.017453292f);
    view.setNearPlane(0.1f);
    view.setAspect(0.75f);
    // The depth is the near distance plus 10, so 10.1. Half the field of view is 30 degrees,
    // giving y = 10.1 * tan 30 = 5.831, and x is that divided by the aspect, 5.831 / 0.75 = 7.775.
    // Doubling the aspect below therefore halves x and leaves y.
    const Vec3 corner = tool::get3DPos(1, 1, &view);
    EXPECT_NEAR(corner.x, 7.775f, 1e-3f);
    EXPECT_NEAR(corner.y, 5.831f, 1e-3f);
    EXPECT_NEAR(corner.z, 10.1f, 1e-6f);
    EXPECT_EQ(tool::get3DPos(0, 0, &view), Vec3(0, 0, 10.1f));
    EXPECT_EQ(tool::get3DPos(-1, -1, &view), Vec3(-corner.x, -corner.y, corner.z));
    view.setAspect(1.5f);
    EXPECT_NEAR(tool::get3DPos(1, 1, &view).x, corner.x / 2, 1e-5f);
    EXPECT_NEAR(tool::get3DPos(1, 1, &view).y, corner.y, 1e-6f);
}

TEST_F(EditorWorld, MaxAlongAxisInTheObjectsFrame) {
    IPlayerObject* object = shaped("hut", false, false);
    const Vec3 down(0, -1, 0);
    EXPECT_EQ(tool::maxAlongAxis(object, down), 0.0f);
    // out() hands over the text collected so far and empties it, which is why the next message can
    // be compared without this one in front.
    EXPECT_EQ(out(), "\nSTREAM_DEBUG: (maxAlongAxis)\nSTREAM_DEBUG: No collision mesh");
    StandIn* g = standInOf(object);
    g->mesh = true;
    EXPECT_EQ(tool::maxAlongAxis(object, down), 0.0f);
    EXPECT_EQ(out(), "\nSTREAM_DEBUG: (maxAlongAxis)\nSTREAM_DEBUG: No vertices");
    for (const Vec3& v : {Vec3(1, 2, 3), Vec3(-1, -0.5f, 7), Vec3(4, 1, -2)}) {
        geom::CollisionVertex vertex;
        vertex.setPosition(v);
        g->vertices.push_back(vertex);
    }
    // The result is the largest dot product with the axis: downwards the three vertices give -2,
    // 0.5 and -1. The axis is not normalised, so one of length 2 doubles the answer to 1.0.
    EXPECT_EQ(tool::maxAlongAxis(object, down), 0.5f);
    EXPECT_EQ(tool::maxAlongAxis(object, Vec3(0, -2, 0)), 1.0f);
    // Turned 90 degrees about y: world x is the object's z.
    object->setAbsoluteTransformation(placement(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(50, 0, 0)));
    // The object's z row is world x, so the axis becomes (0, 0, 1) in its frame and the largest z,
    // 7, wins. The position 50 does not enter, since the axis is turned as a direction.
    EXPECT_EQ(tool::maxAlongAxis(object, Vec3(1, 0, 0)), 7.0f);
    out();
}

// ---- The "Editor" commands ----------------------------------------------------------------------

TEST_F(EditorWorld, EditorCommandsReachTheOneEditor) {
    struct Step {
        const char* line;
        const char* answer;
    };
    // The steps run in order on one editor, so a query reads what an earlier line set. Setters
    // answer with empty text. The word true does not switch a flag on, a lone 3 leaves the second
    // number at 0, and vectors may be written with commas but read back with slashes.
    const Step steps[] = {
        {"editor.fixToGround", "0"},
        {"Editor.fixToGround 1", ""},
        {"editor.fixToGround", "1"},
        {"editor.enableRandPosition true", ""},
        {"editor.enableRandPosition", "0"},
        {"editor.randScaleHeight 0.5/2", ""},
        {"Editor.randScaleHeight", "0.5/2"},
        {"editor.randScaleHeight 3", ""},
        {"editor.randScaleHeight", "3/0"},
        {"editor.randColorMin 1,2,3", ""},
        {"editor.randColorMin", "1/2/3"},
        {"editor.fixToGroundHeight 2.5", ""},
        {"editor.fixToGroundHeight", "2.5"},
        {"editor.setState rotate", ""},
        {"editor.getState", "SELECT"},
        {"editor.getRotatingAxisYPR", "1 1 1 "},
        {"editor.setRotatingAxisYPR 1 0 1", ""},
        {"editor.getRotatingAxisYPR", "1 0 1 "},
        {"editor.isStrafing", "1"},
        {"editor.setStrafing 0", ""},
        {"editor.isStrafing", "0"},
        {"editor.setCameraPosition 1/2/3", ""},
    };
    for (const Step& s : steps) EXPECT_EQ(runLine(s.line), s.answer) << s.line;
    // The command stores a pending position, the same pair of fields that the next setCameraMatrix
    // uses up.
    EXPECT_TRUE(ed->mCameraPositionSet);
    EXPECT_EQ(ed->mCameraPosition, Vec3(1, 2, 3));
    ed->setStrafing(true);

    IPlayerObject* crate = shaped("crate", true, false);
    collide(crate);
    objectManager->setActiveObject(crate);
    // The crate was made active just above, so MOVE is accepted now.
    runLine("editor.setState MOVE");
    EXPECT_EQ(runLine("editor.getState"), "MOVE");
    runLine("editor.moveAllObjects 0/1/0");
    expectPosition(crate, 0, 1, 0);
    // Without an argument the active template; a name that no template bears passes none.
    ed->setFixToGround(false);
    objectTemplateManager->setActiveObjectTemplate(crate->getTemplate());
    runLine("editor.randScaleHeight 1/1");
    runLine("editor.randScaleWidth 2/2");
    runLine("editor.randAllObjectsOfTemplate");
    EXPECT_EQ(standInOf(crate)->scale, Vec3(2, 1, 2));
    // Puts the scale back so that the next command's effect can be seen. The crate's template is
    // still the active one, so an unchanged scale shows that an unknown name does not fall back to
    // it.
    standInOf(crate)->scale = Vec3(1, 1, 1);
    runLine("editor.randAllObjectsOfTemplate nosuch");
    EXPECT_EQ(standInOf(crate)->scale, Vec3(1, 1, 1));
    runLine("Editor.randAllObjectsOfTemplate crate");
    EXPECT_EQ(standInOf(crate)->scale, Vec3(2, 1, 2));
    // Saving the objects ends the editing first.
    ed->activateObject(crate);
    objectTemplateAdm.saveAllObjects("editor_objects.con", false, false, false);
    EXPECT_TRUE(marked().empty());
    // The save leaves a real file in the working directory, so the test deletes it.
    std::remove("editor_objects.con");
    out();
}

}  // namespace
