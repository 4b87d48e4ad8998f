// The object administrator over the real object and template managers: look-ups, the active
// object and template, creation in front of the camera, deletion and update, the layer table,
// the hierarchy helpers and the command records with their argument readers.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stack>
#include <string>
#include <vector>

#include "AdmWorld.h"
#include "support/ConsoleLine.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/ToolObject/CompositeHelpers.h"
#include "Engine/ToolObject/ObjectModule.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/ToolObject/ToolConsoleTypes.h"
#include "Engine/ToolObject/ObjectEditor.h"
#include "Engine/ToolObjectAssembler/RayTests/RayTests.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldPhysics/PhysicsModule.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::runLine;
using korrin_test::takeChannelText;
using vosk::zarn::tool::objectTemplateAdm;

using namespace adm_test;

namespace {

// ---- Creation and placement ------------------------------------------------------------------

TEST_F(AdmWorld, CreateObjectStandsThreeRadiiInFrontOfTheCamera) {
    // The template's radius sets the distance. The camera is at the origin looking along +z, and
    // the object ends up at z = 6, which is three times a radius of 2.
    TestTemplate* t = testTemplate("crate");
    IObject* object = objectTemplateAdm.createObject(t);
    ASSERT_NE(object, nullptr);
    expectPosition(object, 0, 0, 6);
    // Rows 0 to 2 of the matrix hold the object's axes and row 3 its position. With an unrotated
    // camera the upper 3x3 block must be the identity, so a placement that disturbed the rotation
    // shows up here even if the position is right.
    const Mat4& m = object->getAbsoluteTransformation();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(m(r, c), r == c ? 1.0f : 0.0f);
    EXPECT_NE(object->getFlags() & 0x40000u, 0u);
    // Creation has two side effects that later calls build on: the new object becomes the active
    // object, and its template becomes the active template.
    EXPECT_EQ(objectManager->getActiveObject(), object);
    EXPECT_EQ(objectTemplateManager->getActiveObjectTemplate(), t);

    // A given position survives the placement; so does a rotation (yaw 90 turns x to -z).
    IObject* placed = objectTemplateAdm.createObject(t, Pos3(1, 2, 3), Vec3(90, 0, 0));
    expectPosition(placed, 1, 2, 3);
    // Element (0, 2) is the z part of the object's x axis. The check is approximate because the
    // angle goes through float trigonometry, which need not give exactly -1.
    EXPECT_NEAR(placed->getAbsoluteTransformation()(0, 2), -1.0f, 1e-5f);

    // Moving the camera to the object keeps the camera's rotation.
    objectTemplateAdm.moveActiveObjectToCamera();
    // The second object is the one that moves, since creating it made it active. Its given
    // position 1/2/3 is replaced by the same spot three radii ahead that the first object
    // received.
    expectPosition(placed, 0, 0, 6);
}

// Checks which radius feeds the placement distance. Element (3, 2) of the returned matrix is the z
// translation, so with the camera at the origin it reads directly as three times the chosen
// radius.
TEST_F(AdmWorld, LevelOfDetailChildGivesTheRadiusWhenTheObjectHasNoGeometry) {
    TestTemplate* t = testTemplate("lod");
    auto* parent = static_cast<TestObject*>(t->createObject());
    auto* level = static_cast<TestObject*>(t->createObject());
    // The parent has a radius of 10 but no geometry, and is flagged as a level-of-detail object.
    // That makes the function look at its child, so the result is 3 * 1 = 3 and not 3 * 10 = 30.
    parent->withGeometry = false;
    parent->lod = true;
    parent->radius = 10.0f;
    level->radius = 1.0f;
    parent->addChild(level);
    EXPECT_NEAR(objectTemplateAdm.getMoveObjectToCameraMatrix(parent)(3, 2), 3.0f, 1e-5f);
    level->withGeometry = false;  // a level without geometry: the object's own radius counts
    EXPECT_NEAR(objectTemplateAdm.getMoveObjectToCameraMatrix(parent)(3, 2), 30.0f, 1e-5f);
}

// A failed creation does not leave the previous selection alone: the object that was active before
// the call is no longer active afterwards. Callers that want to keep working on it have to
// activate it again.
TEST_F(AdmWorld, NullTemplateFailsWithItsLineAndNoActiveObject) {
    IObject* before = objectTemplateAdm.createObject(testTemplate("a"));
    ASSERT_EQ(objectManager->getActiveObject(), before);
    // Reading the channel also empties it. Discarding what the first creation wrote lets the next
    // check compare the whole text with the single failure line.
    out();
    EXPECT_EQ(objectTemplateAdm.createObject(nullptr), nullptr);
    EXPECT_EQ(out(), "\nSTREAM_INFO: createObject failed, objectTemplate NULL");
    EXPECT_EQ(objectManager->getActiveObject(), nullptr);
}

TEST_F(AdmWorld, GroundMoves) {
    // The terrain pointer is a global shared with other tests, so it is saved here and put back
    // further down. Only EXPECT checks stand between the two, and those do not leave the function,
    // so the restore is reached even when one fails. An ASSERT added in between would break that.
    geom::ITerrain* saved = geom::terrainBase;
    geom::terrainBase = nullptr;
    // With no terrain to hit, the position passed in comes back unchanged and the only trace is a
    // debug line.
    EXPECT_EQ(objectTemplateAdm.getGroundPos(Vec3(1, 2, 3)), Vec3(1, 2, 3));
    EXPECT_EQ(out(), "\nSTREAM_DEBUG: No collision agaist ground found");
    // A null object is accepted and gives the zero vector. The caller cannot tell this from an
    // object that really stands at the origin.
    EXPECT_EQ(objectTemplateAdm.setObjectToGround(nullptr), Vec3(0, 0, 0));
    EXPECT_EQ(out(), "");
    IObject* object = objectTemplateAdm.createObject(testTemplate("g"), Pos3(4, 5, 6));
    // Without terrain the object keeps its place and its current position is returned. The message
    // is searched for instead of compared whole, because creating the object may have written to
    // the channel as well.
    EXPECT_EQ(objectTemplateAdm.setObjectToGround(object), Vec3(4, 5, 6));
    EXPECT_NE(out().find("\nSTREAM_DEBUG: No terrain found"), std::string::npos);
    geom::terrainBase = saved;
    // The out parameter starts at a recognisable value. When no collision is found the function
    // returns false and must not write to it, so 7/7/7 has to survive the call.
    Vec3 hit(7, 7, 7);
    EXPECT_FALSE(tool::getTerrainCollision(Vec3(0, 100, 0), Vec3(0, -200, 0), hit));  // no terrain collider
    EXPECT_EQ(hit, Vec3(7, 7, 7));
    EXPECT_EQ(out().find("Found terrainCollider"), std::string::npos);  // and no message without one
}

TEST(ObjectEditorState, TextForms) {
    std::ostringstream written;
    // The last value, 7, lies outside the named states. Writing it adds no text at all, which is
    // why the expected string ends with SCALE.
    written << tool::OESelect << tool::OEMove << tool::OERotate << tool::OEScale << tool::ObjectEditorState(7);
    EXPECT_EQ(written.str(), "SELECTMOVEROTATESCALE");
    // Case counts; every other word, the empty one included, reads as select.
    const std::pair<const char*, tool::ObjectEditorState> words[] = {
        {"MOVE", tool::OEMove},     {"ROTATE", tool::OERotate}, {"SCALE", tool::OEScale}, {"SELECT", tool::OESelect},
        {"select", tool::OESelect}, {"Move", tool::OESelect},   {"move", tool::OESelect}, {"", tool::OESelect}};
    for (const auto& [word, state] : words) {
        std::istringstream read(word);
        // The state starts at OEScale so that a reader which leaves its target untouched on an
        // unknown word is caught: \"move\", for instance, has to overwrite it with OESelect.
        tool::ObjectEditorState s = tool::OEScale;
        read >> s;
        EXPECT_EQ(s, state) << word;
    }
}

// ---- The active object and template ------------------------------------------------------------

TEST_F(AdmWorld, ActivateObjectTogglesAndRefusesObjectsWithoutTemplate) {
    const IObjectTemplate* t = simpleTemplate("box");
    IObject* object = objectTemplateAdm.createObject(t);
    // The object is already active from its creation, so the first toggling call switches it off
    // and the second switches it on again. Both return true: the result says that the request was
    // accepted, not that the object is now active. The active template stays set throughout.
    EXPECT_TRUE(objectTemplateAdm.activateObject(object, true));
    EXPECT_EQ(objectManager->getActiveObject(), nullptr);
    EXPECT_EQ(objectTemplateManager->getActiveObjectTemplate(), t);
    EXPECT_TRUE(objectTemplateAdm.activateObject(object, true));
    EXPECT_EQ(objectManager->getActiveObject(), object);
    EXPECT_EQ(objectTemplateAdm.getObjectFromName(""), object);

    // An object built without a template is refused, and the refusal leaves the current active
    // object in place. The two type queries after it must also cope with the null template and
    // answer false.
    auto* bare = new SimpleObject(nullptr);
    EXPECT_FALSE(objectTemplateAdm.activateObject(bare, false));
    EXPECT_EQ(objectManager->getActiveObject(), object);
    EXPECT_FALSE(tool::isControlPoint(bare));
    EXPECT_FALSE(tool::isObjectSpawner(bare));
    EXPECT_EQ(objectTemplateAdm.setActiveObjectTemplate(nullptr), nullptr);
    EXPECT_EQ(objectTemplateAdm.printObjectCreationScript(nullptr), "");
}

// The script text has to be built afresh for each call. If the text of an earlier call were
// carried over, the second script would still contain the first object's position, 1/2/3.
TEST_F(AdmWorld, PrintScriptsAreEachArgumentsOwn) {
    const IObjectTemplate* t = simpleTemplate("box");
    IObject* a = objectTemplateAdm.createObject(t, Pos3(1, 2, 3));
    IObject* b = objectTemplateAdm.createObject(t, Pos3(4, 5, 6));
    const std::string first = objectTemplateAdm.printObjectCreationScript(a);
    const std::string second = objectTemplateAdm.printObjectCreationScript(b);
    // Searching backwards from index 0 can only match at the very start, so this is a prefix test:
    // the script must open with the create command and the template's name. Positions are written
    // with slashes between the components.
    EXPECT_EQ(first.rfind("Object.create box", 0), 0u) << first;
    EXPECT_NE(first.find("1/2/3"), std::string::npos) << first;
    EXPECT_EQ(second.find("1/2/3"), std::string::npos) << second;
    EXPECT_NE(second.find("4/5/6"), std::string::npos) << second;
}

// ---- Deletion and update -----------------------------------------------------------------------

TEST_F(AdmWorld, UpdateTemplateMakesOneTwinPerObject) {
    const IObjectTemplate* t = simpleTemplate("box");
    collide(objectTemplateAdm.createObject(t, Pos3(1, 0, 0)));
    collide(objectTemplateAdm.createObject(t, Pos3(2, 0, 0)));
    // The count is taken after both creations, so whatever else is registered by then is already
    // in it and only the update's own effect is measured.
    const size_t before = objectManager->getAllRegisteredObjects().size();
    objectTemplateAdm.updateTemplate(t);
    // The two originals are still in the table when the call returns, so the count rises by
    // exactly one twin for each. If the update also visited the twins it had just made, the count
    // would rise further.
    EXPECT_EQ(objectManager->getAllRegisteredObjects().size(), before + 2);
    EXPECT_EQ(objectManager->getActiveObject(), nullptr);
}

// Objects refer to their template, so they have to go before it does. The test covers a root
// object and a child, because a deletion that walked only the grid's roots would leave the child
// pointing at a template that is gone.
TEST_F(AdmWorld, DeletingTemplatesTakesTheirObjectsFirst) {
    const IObjectTemplate* doomed = simpleTemplate("doomed");
    const IObjectTemplate* kept = simpleTemplate("kept");
    IObject* root = collide(objectTemplateAdm.createObject(doomed));
    IObject* child = doomed->createObject();  // a child is outside the grid's root map
    root->addChild(static_cast<ICompositeObject*>(child));
    IObject* survivor = collide(objectTemplateAdm.createObject(kept));
    objectTemplateAdm.deleteTemplate(objectTemplateAdm.getTemplateFromName("doomed"));
    EXPECT_EQ(objectTemplateManager->getTemplate("doomed"), nullptr);
    // From here on the old template pointer serves only as an address to compare with. It must not
    // be dereferenced once the template has been deleted.
    for (const auto& [id, object] : objectManager->getAllRegisteredObjects()) EXPECT_NE(object->getTemplate(), doomed);
    // The survivor was created last and so was already active. Deleting another template must not
    // disturb that.
    EXPECT_EQ(objectManager->getActiveObject(), survivor);
    // Running an update and a frame step after the deletion makes the manager walk its own lists,
    // where a leftover reference to a deleted object would come to light. Printing the remaining
    // objects then does the same for their template pointers.
    objectManager->updateObjects(0.1f, 0, 0);
    objectManager->handleFrameUpdates(0.1f);
    for (const auto& [id, object] : objectManager->getAllRegisteredObjects())
        objectTemplateAdm.printObjectCreationScript(object);
    EXPECT_NE(objectManager->getObjectFromGrid(survivor->getId()), nullptr);

    objectTemplateAdm.createObject(kept);
    objectTemplateAdm.deleteAllTemplates();
    EXPECT_EQ(objectTemplateAdm.getTemplateFromName(""), nullptr);
    objectManager->updateObjects(0.1f, 0, 0);
    for (const auto& [id, object] : objectManager->getAllRegisteredObjects()) {
        // Objects may outlive the deletion of all templates, but then their template pointer must
        // be null and not stale. The update before and the script printing after have to work with
        // such objects.
        EXPECT_EQ(object->getTemplate(), nullptr);
        objectTemplateAdm.printObjectCreationScript(object);
    }
    // The camera went with its template; the next placement makes a new one.
    IObject* again = objectTemplateAdm.createObject(simpleTemplate("again"));
    ASSERT_NE(again, nullptr);
    expectPosition(again, 0, 0, 0);
    ASSERT_NE(objectManager->getCamera(), nullptr);
    EXPECT_NE(objectManager->getCamera()->getTemplate(), nullptr);
}

// ---- Commands ------------------------------------------------------------------------------------

TEST_F(AdmWorld, ObjectCommandsOnTheConsole) {
    simpleTemplate("crate");
    const std::string id = runLine("Object.create crate");
    // The printed id is more than a result to compare: it is pasted into a later command line to
    // select the object again. The test therefore stops here if it does not have the expected
    // form.
    ASSERT_EQ(id.rfind("id", 0), 0u) << id;
    collide(objectManager->getActiveObject());
    EXPECT_EQ(runLine("Object.active"), id);
    EXPECT_EQ(runLine("ObjectTemplate.active"), "crate");
    // The failed creation also clears the active object, as it does when called directly. That is
    // why the object is selected by its id again before the delete commands are tried.
    EXPECT_EQ(runLine("Object.create nosuch"), "NoObject");
    EXPECT_NE(out().find("createObject failed, objectTemplate NULL"), std::string::npos);

    // A name that resolves to nothing deletes nothing; a left-out argument means the active object.
    runLine("Object.active " + id);
    runLine("Object.delete nosuch");
    EXPECT_EQ(runLine("Object.active"), id);
    runLine("Object.delete");
    EXPECT_EQ(runLine("Object.active"), "NoObject");

    EXPECT_EQ(runLine("Editor.setActiveObjectTemplate nosuch"), "NoObjectTemplate");
    // Such a setting is read when the command has no argument and written when it has one. It is
    // put back to 0, the value found here, so that the change does not reach other tests.
    EXPECT_EQ(runLine("Editor.saveVehicles"), "0");
    runLine("Editor.saveVehicles 1");
    EXPECT_EQ(runLine("Editor.saveVehicles"), "1");
    runLine("Editor.saveVehicles 0");
    EXPECT_EQ(runLine("Object.defaultSaveFile"), "level/Objects.con");
}

// One expected row of the command table. In the rows below, type 1 marks a setting: it takes no
// argument or one, and its argument type equals its return type. Type 0 marks a plain command.
// There is one entry in argTypes for each argument up to maxArgs.
struct Record {
    const char* object;
    const char* method;
    int type, minArgs, maxArgs;
    const char* returnType;
    std::vector<const char*> argTypes;
};

TEST(ToolObjectCommands, RecordsAsRegistered) {
    // Types are compared as the text stored in the record, so const and the namespace prefix
    // count. ObjectTemplate.active, for example, takes a const template while
    // ObjectTemplate.delete takes a non-const one.
    const char* O = "world::IObject*";
    const char* T = "world::IObjectTemplate*";
    const char* CT = "const world::IObjectTemplate*";
    const char* S = "_STL::string";
    const char* B = "bool";
    const char* V = "void";
    const std::vector<Record> expected = {
        {"Object", "create", 0, 0, 3, O, {CT, "Pos3", "Vec3"}},
        {"Object", "active", 1, 0, 1, O, {O}},
        {"Object", "info", 0, 0, 1, S, {O}},
        {"Object", "delete", 0, 0, 1, V, {O}},
        {"Object", "deleteAll", 0, 0, 0, V, {}},
        {"Object", "list", 0, 0, 0, S, {}},
        {"Object", "printScript", 0, 0, 1, S, {O}},
        {"Object", "listObjectsOfTemplate", 0, 0, 1, S, {T}},
        {"Object", "start", 0, 0, 1, V, {O}},
        {"Object", "stop", 0, 0, 1, V, {O}},
        {"Object", "saveAll", 0, 0, 1, B, {S}},
        {"Object", "loadAll", 0, 0, 1, B, {S}},
        {"Object", "setObjectToGround", 0, 1, 1, "Vec3", {O}},
        {"Object", "getGroundPos", 0, 1, 1, "Vec3", {"Vec3"}},
        {"Object", "defaultSaveFile", 1, 0, 1, S, {S}},
        {"ObjectTemplate", "active", 1, 0, 1, CT, {CT}},
        {"ObjectTemplate", "info", 0, 0, 1, S, {T}},
        {"ObjectTemplate", "delete", 0, 0, 1, V, {T}},
        {"ObjectTemplate", "update", 0, 0, 1, V, {T}},
        {"ObjectTemplate", "updateAll", 0, 0, 0, V, {}},
        {"ObjectTemplate", "list", 0, 0, 1, S, {S}},
        {"ObjectTemplate", "printScript", 0, 0, 1, S, {T}},
        {"ObjectTemplate", "saveAll", 0, 0, 0, B, {}},
        {"ObjectTemplate", "save", 0, 0, 1, B, {CT}},
        {"ObjectTemplate", "loadAll", 0, 0, 0, B, {}},
        {"ObjectTemplate", "type", 0, 0, 1, S, {T}},
        {"ObjectTemplate", "defaultSaveFile", 1, 0, 1, S, {S}},
        {"Editor", "saveAllUsedTemplates", 0, 1, 1, B, {S}},
        {"Editor", "deleteAllObjects", 0, 0, 0, V, {}},
        {"Editor", "listObjects", 0, 0, 0, S, {}},
        {"Editor", "getActiveObjectTemplate", 0, 0, 0, CT, {}},
        {"Editor", "getActiveObject", 0, 0, 0, O, {}},
        {"Editor", "saveAllTemplates", 0, 0, 0, B, {}},
        {"Editor", "saveAllObjects", 0, 0, 1, B, {S}},
        {"Editor", "saveAllSpawners", 0, 0, 0, B, {}},
        {"Editor", "saveSpawners", 0, 3, 3, V, {B, B, B}},
        {"Editor", "saveAllTemplatesAndObjects", 0, 0, 0, B, {}},
        {"Editor", "loadAllObjects", 0, 0, 1, B, {S}},
        {"Editor", "loadAllTemplatesAndObjects", 0, 0, 0, B, {}},
        {"Editor", "listAllVehicles", 0, 0, 0, S, {}},
        {"Editor", "updateAllTemplates", 0, 0, 0, V, {}},
        {"Editor", "listTemplates", 0, 0, 1, S, {S}},
        {"Editor", "setActiveObject", 0, 0, 1, V, {O}},
        {"Editor", "setActiveObjectTemplate", 0, 0, 1, CT, {T}},
        {"Editor", "moveActiveObjectToCamera", 0, 0, 0, V, {}},
        {"Editor", "moveCameraToActiveObject", 0, 0, 0, V, {}},
        {"Editor", "deleteTemplate", 0, 0, 1, V, {T}},
        {"Editor", "updateTemplate", 0, 0, 1, V, {T}},
        {"Editor", "deleteObject", 0, 0, 1, V, {O}},
        {"Editor", "printTemplateCreationScript", 0, 0, 1, S, {T}},
        {"Editor", "printObjectCreationScript", 0, 0, 1, S, {O}},
        {"Editor", "listObjectsOfTemplate", 0, 0, 1, S, {T}},
        {"Editor", "start", 0, 0, 1, V, {O}},
        {"Editor", "stop", 0, 0, 1, V, {O}},
        {"Editor", "quickReloadTemplate", 0, 1, 1, V, {CT}},
        {"Editor", "quickReloadActiveTemplate", 0, 0, 0, V, {}},
        {"Editor", "saveTemplateToFile", 0, 2, 2, B, {S, S}},
        {"Editor", "saveAllEffects", 0, 0, 0, V, {}},
        {"Editor", "saveFolderToArchive", 0, 3, 3, "int", {S, B, B}},
        {"Editor", "saveVehicles", 1, 0, 1, B, {B}},
        {"Editor", "listMeshes", 0, 0, 0, S, {}},
        {"Editor", "listTextures", 0, 0, 0, S, {}},
        {"Editor", "deleteAllLayers", 0, 0, 0, V, {}},
        {"Editor", "getActiveLayer", 0, 0, 0, S, {}},
        {"Editor", "getActiveLayerId", 0, 0, 0, "int", {}},
        {"Editor", "listLayers", 0, 0, 0, S, {}},
        {"Editor", "setActiveLayer", 0, 0, 1, V, {S}},
        {"Editor", "setActiveLayerId", 0, 0, 1, V, {"int"}},
        {"Editor", "removeLayer", 0, 0, 1, V, {S}},
        {"Editor", "hideLayer", 0, 0, 1, V, {S}},
        {"Editor", "showLayer", 0, 0, 1, V, {S}},
        {"Editor", "renameLayer", 0, 1, 2, V, {S, S}},
        {"Editor", "createNewLayer", 0, 1, 1, V, {S}},
        {"Editor", "ShowEntryPoints", 1, 0, 1, B, {B}},
        {"editor", "fixToGround", 1, 0, 1, B, {B}},
        {"editor", "fixToGroundHeight", 1, 0, 1, "float", {"float"}},
        {"editor", "isStrafing", 0, 0, 0, B, {}},
        {"editor", "enable", 0, 0, 0, V, {}},
        {"editor", "disable", 0, 0, 0, V, {}},
        {"editor", "enableChildEditing", 0, 0, 0, V, {}},
        {"editor", "disableChildEditing", 0, 0, 0, V, {}},
        {"editor", "setStrafing", 0, 1, 1, V, {B}},
        {"editor", "setForceCameraToGround", 0, 1, 1, V, {B}},
        {"editor", "setCameraHeight", 0, 1, 1, V, {"float"}},
        {"editor", "showObjectEditorObjects", 0, 1, 1, V, {B}},
        {"editor", "viewMesh", 0, 2, 2, V, {S, S}},
        {"editor", "setRotatingAxisYPR", 0, 3, 3, V, {B, B, B}},
        {"editor", "setPositionAxisDUR", 0, 3, 3, V, {B, B, B}},
        {"editor", "getRotatingAxisYPR", 0, 0, 0, S, {}},
        {"editor", "getPositionAxisDUR", 0, 0, 0, S, {}},
        {"editor", "setState", 0, 1, 1, V, {"ObjectEditorState"}},
        {"editor", "getState", 0, 0, 0, "ObjectEditorState", {}},
        {"editor", "setCameraPosition", 0, 1, 1, V, {"Vec3"}},
        {"editor", "moveAllObjects", 0, 1, 1, V, {"Vec3"}},
        {"editor", "enableRandScale", 1, 0, 1, B, {B}},
        {"editor", "enableRandRotation", 1, 0, 1, B, {B}},
        {"editor", "enableRandPosition", 1, 0, 1, B, {B}},
        {"editor", "enableRandOffset", 1, 0, 1, B, {B}},
        {"editor", "enableRandTilt", 1, 0, 1, B, {B}},
        {"editor", "enableRandColor", 1, 0, 1, B, {B}},
        {"editor", "randScaleHeight", 1, 0, 1, "Vec2", {"Vec2"}},
        {"editor", "randScaleWidth", 1, 0, 1, "Vec2", {"Vec2"}},
        {"editor", "randPosVariance", 1, 0, 1, "float", {"float"}},
        {"editor", "randTilt", 1, 0, 1, "float", {"float"}},
        {"editor", "randOffset", 1, 0, 1, "float", {"float"}},
        {"editor", "randColorMin", 1, 0, 1, "Vec3", {"Vec3"}},
        {"editor", "randColorMax", 1, 0, 1, "Vec3", {"Vec3"}},
        {"editor", "randAllObjectsOfTemplate", 0, 0, 1, V, {CT}},
    };
    // Pinning the number of rows separately means that dropping a command together with its row
    // still fails the test. A new command needs its row at the matching place and a higher count
    // here.
    ASSERT_EQ(expected.size(), 108u);
    const auto& list = tool::objectModuleCommandList();
    // This has to be an ASSERT. The loop below steps through the list once per expected row
    // without testing for its end, so a shorter list would be read past its last entry.
    ASSERT_EQ(list.size(), expected.size());
    auto it = list.begin();
    for (const Record& e : expected) {
        SCOPED_TRACE(std::string(e.object) + "." + e.method);
        // Rows and records are paired purely by position, so the order of registration is part of
        // what is checked. One command out of place makes the rows after it fail too.
        const ConsoleObject* r = *it++;
        EXPECT_STREQ(r->getObjectName(), e.object);
        EXPECT_STREQ(r->getFunctionName(), e.method);
        EXPECT_EQ(r->getType(), e.type);
        EXPECT_EQ(r->getAccess(), 2u);
        EXPECT_EQ(r->getMinNoArgs(), e.minArgs);
        EXPECT_EQ(r->getMaxNoArgs(), e.maxArgs);
        EXPECT_STREQ(r->getReturnType(), e.returnType);
        // Case separates two groups of commands here: those under \"editor\" are dynamic, while
        // those under \"Editor\", \"Object\" and \"ObjectTemplate\" are not.
        EXPECT_EQ(r->isDynamic(), std::string(e.object) == "editor");
        for (size_t i = 0; i < e.argTypes.size(); ++i) EXPECT_STREQ(r->getArgType(int(i)), e.argTypes[i]);
    }
}

TEST_F(AdmWorld, ArgumentReaders) {
    const IObjectTemplate* t = simpleTemplate("box");
    IObject* a = collide(objectTemplateAdm.createObject(t));
    tool::ObjectRef ref;
    // The id prefix is recognised in upper, lower and mixed case, and the number after it selects
    // the registered object.
    for (const std::string prefix : {"ID", "id", "Id"}) {
        ConsoleType<tool::ObjectRef>::parse(prefix + std::to_string(a->getId()), ref);
        EXPECT_EQ(ref.pointer, a) << prefix;
    }
    // The word begins with the id prefix but no number follows, and no object is found for it. The
    // reference still holds the object from the loop above, so null here proves that a failed
    // look-up clears it.
    ConsoleType<tool::ObjectRef>::parse("idler", ref);
    EXPECT_EQ(ref.pointer, nullptr);
    EXPECT_EQ(ConsoleType<tool::ObjectRef>::format(tool::ObjectRef()), "NoObject");
    EXPECT_EQ(ConsoleType<tool::ConstTemplateRef>::format(tool::ConstTemplateRef()), "NoObjectTemplate");
    struct VecCase {
        const char* text;
        Vec3 value;
    };
    // Commas and slashes both separate components, and components left out become 0. The target
    // starts at 9/9/9, so \"5/\" giving 5/0/0 shows that the reader writes the absent parts and
    // does not keep the old ones.
    for (const VecCase& c : {VecCase{"1,2,3", Vec3(1, 2, 3)}, VecCase{"1/2/3", Vec3(1, 2, 3)},
                             VecCase{"5/", Vec3(5, 0, 0)}, VecCase{"5", Vec3(5, 0, 0)}}) {
        Vec3 v(9, 9, 9);
        ConsoleType<Vec3>::parse(c.text, v);
        EXPECT_EQ(v, c.value) << c.text;
    }
    // The flag starts as true so that the first read has to change it: the word \"true\" reads as
    // false, and only the following \"1\" sets the flag again. Scripts have to use the number.
    bool flag = true;
    ConsoleType<bool>::parse("true", flag);
    EXPECT_FALSE(flag);
    ConsoleType<bool>::parse("1", flag);
    EXPECT_TRUE(flag);
    std::string word;
    // Leading spaces are skipped and reading stops at the next space, so a string argument read
    // this way holds a single word.
    ConsoleType<std::string>::parse("  two words", word);
    EXPECT_EQ(word, "two");
}

// ---- Layers ----------------------------------------------------------------------------------------

class Layers : public ::testing::Test {
protected:
    // The active layer's name and id are static and shared by every administrator. GoogleTest
    // builds a new fixture, and so a new adm, for each test, but that does not reset them. They
    // are set to \"None\" and -1, meaning no active layer, both before and after each test.
    void SetUp() override {
        tool::ObjectTemplateAdm::mActiveLayer = "None";
        tool::ObjectTemplateAdm::mActiveLayerId = -1;
    }
    void TearDown() override { SetUp(); }
    tool::ObjectTemplateAdm adm;
};

TEST_F(Layers, FreshTableAndCreation) {
    // A new table already holds \"main\" in slot 0, but that layer is not active until something
    // activates it.
    EXPECT_EQ(adm.listLayers(), "0 main \n");
    EXPECT_EQ(tool::ObjectTemplateAdm::mActiveLayer, "None");
    // A new layer takes the next free slot, here 1, and becomes the active one at once.
    adm.createNewLayer("roads");
    EXPECT_EQ(adm.listLayers(), "0 main \n1 roads is active\n");
    // Creating a layer whose name is taken does nothing. It does not activate the existing layer
    // either: after asking for \"main\", \"roads\" is still the active one.
    adm.createNewLayer("main");
    adm.createNewLayer("roads");
    EXPECT_EQ(adm.listLayers(), "0 main \n1 roads is active\n");
    adm.hideLayer("roads");
    EXPECT_EQ(adm.listLayers(), "0 main \n1 roads is hidden is active\n");
    // Neither of these two calls dislodges \"main\" from slot 0. It can still be hidden by name
    // afterwards and is still found under id 0.
    adm.removeLayer("main");
    adm.renameLayer("x", "main");
    adm.hideLayer("main");
    EXPECT_TRUE(adm.isLayerHidden(0));
    // Ids run from 0 to 127. An id on either side of that range counts as not hidden instead of
    // being used as an index.
    EXPECT_FALSE(adm.isLayerHidden(-1));
    EXPECT_FALSE(adm.isLayerHidden(128));
    EXPECT_EQ(adm.getLayerId("main"), 0);
    // Unlike the removal by name, this clears \"main\" as well, which is why the next layer
    // created lands in slot 0.
    adm.deleteAllLayers();
    EXPECT_EQ(adm.listLayers(), "");
    adm.createNewLayer("first");
    EXPECT_EQ(adm.getLayerId("first"), 0);
}

TEST_F(Layers, FullTableAndActivation) {
    // With \"main\" in slot 0 these 127 layers fill all 128 slots, and the last one, in slot 127,
    // is left active. One more creation is dropped: its name has no id and the active layer does
    // not change.
    for (int i = 1; i < 128; ++i) adm.createNewLayer("l" + std::to_string(i));
    adm.createNewLayer("extra");
    EXPECT_EQ(adm.getLayerId("extra"), -1);
    for (int bad : {200, -1}) {
        adm.setActiveLayerId(bad);
        EXPECT_EQ(tool::ObjectTemplateAdm::mActiveLayerId, 127);
    }
    // This frees every slot except 0, 1 and 5, the active slot 127 included. The active id
    // nevertheless stays at 127, both through the removals and when the free slot 3 is asked for.
    for (int i = 2; i < 128; ++i)
        if (i != 5) adm.removeLayer("l" + std::to_string(i));
    adm.setActiveLayerId(3);  // a free slot
    EXPECT_EQ(tool::ObjectTemplateAdm::mActiveLayerId, 127);
    adm.setActiveLayer("l5");
    // The search for the next layer skips free slots and wraps round at the end of the table. From
    // slot 5 it passes 6 to 127, all free, and arrives at 0; the next step goes to 1.
    adm.activateNextLayer();
    EXPECT_EQ(tool::ObjectTemplateAdm::mActiveLayerId, 0);
    adm.activateNextLayer();
    EXPECT_EQ(tool::ObjectTemplateAdm::mActiveLayerId, 1);
    std::string name = "unchanged";
    // An id past the last slot returns false and leaves the name alone. A free slot inside the
    // range returns true and overwrites it, so a true result does not mean that a layer exists
    // there.
    EXPECT_FALSE(adm.getLayerName(128, name));
    EXPECT_EQ(name, "unchanged");
    EXPECT_TRUE(adm.getLayerName(3, name));
    EXPECT_EQ(name, "");
}

// ---- Hierarchy helpers ---------------------------------------------------------------------------

TEST_F(AdmWorld, HierarchyHelpers) {
    const IObjectTemplate* t = simpleTemplate("node");
    // The cast relies on this template creating composite objects. All nodes come from the same
    // template, so only their ids tell them apart.
    auto make = [&] { return static_cast<ICompositeObject*>(t->createObject()); };
    ICompositeObject* top = make();
    ICompositeObject* first = make();
    ICompositeObject* second = make();
    ICompositeObject* third = make();
    ICompositeObject* grandchild1 = make();
    ICompositeObject* grandchild2 = make();
    top->addChild(first);
    top->addChild(second);
    top->addChild(third);
    first->addChild(grandchild1);
    first->addChild(grandchild2);
    // Children in chain order.
    std::vector<unsigned> order;
    // The order is read from the sibling chain and not assumed from the order of the addChild
    // calls. Positions are counted along this chain, so the expected values have to come from it
    // too.
    for (ICompositeObject* c = top->getChild(); c != nullptr; c = c->getNextSibling()) order.push_back(c->getId());
    ASSERT_EQ(order.size(), 3u);
    std::vector<unsigned> inner;
    for (ICompositeObject* c = first->getChild(); c != nullptr; c = c->getNextSibling()) inner.push_back(c->getId());

    EXPECT_EQ(tool::getRoot(top), top);
    EXPECT_EQ(tool::getRoot(grandchild1), top);
    EXPECT_EQ(tool::getRoot(nullptr), nullptr);
    unsigned position = 0;
    EXPECT_TRUE(tool::getChildPos(top, order[2], position));
    EXPECT_EQ(position, 2u);
    position = 0;
    // An id that is not among the children also returns true, with the position equal to the
    // number of children, here 3. A caller must compare the position with that number to know
    // whether the child was found.
    EXPECT_TRUE(tool::getChildPos(top, 99999, position));
    EXPECT_EQ(position, 3u);

    std::stack<unsigned> path;
    ICompositeObject* firstInChain =
        static_cast<ICompositeObject*>(objectManager->getAllRegisteredObjects().at(order[0]));
    // Only the first node was given children, so this confirms that it heads the chain. The
    // expected path below depends on that.
    ASSERT_NE(firstInChain->getChild(), nullptr);
    const unsigned target = inner.at(1);
    // The path counts from one and is pushed from the target upwards, so popping it leads from the
    // root down. The branch is at index 0 in its chain and gives 1 on top; the target is at index
    // 1 among its siblings and gives 2 beneath it.
    EXPECT_TRUE(tool::getHierarchalPosition(top, path, target));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path.top(), 1u);
    path.pop();
    EXPECT_EQ(path.top(), 2u);
    std::stack<unsigned> none;
    // A search that finds nothing returns false and leaves no partial path on the stack.
    EXPECT_FALSE(tool::getHierarchalPosition(top, none, 99999));
    EXPECT_TRUE(none.empty());

    // The name to match has to be passed in upper case. Even the template's own spelling,
    // \"node\", is rejected, while \"NODE\" matches it.
    EXPECT_FALSE(tool::validateNode(grandchild1, "node"));
    EXPECT_TRUE(tool::validateNode(grandchild1, "NODE"));
}

}  // namespace
