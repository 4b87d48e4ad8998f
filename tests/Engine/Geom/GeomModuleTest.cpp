// The geometry module with the geometry base module: the classes and singletons, and the
// "GeometryTemplate" commands run as script lines and from a script file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/GeomBase/BaseModule.h"
#include "Engine/GeomBase/ITreeMesh.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "../WorldObject/WorldStandIns.h"
#include "../GeomBase/TestGeometryTemplates.h"
#include "GeomTestSupport.h"
#include "support/ConsoleLine.h"
#include "engine/console/Console.h"

using namespace korrin_test;

namespace {

// Exercises the template manager, the height map and the module's class and singleton lists,
// mostly through console lines whose reply and channel text are both checked. Each test gets its
// own file manager over a temporary folder, installed in the global io::fileManager and taken out
// again by the destructor. The template manager and the other singletons are shared by all tests
// of the process, so templates and the selection are cleared after each one. channels() takes the
// text collected so far, so a check sees just what was written since the last call.
class GeomModuleTest : public ::testing::Test {
protected:
    // mPrevious is filled by its member initializer, before this body replaces the global file
    // manager. The base system is set first, so the global never points at a manager without one.
    GeomModuleTest() {
        startGeometry();
        mFiles->setBaseSystem(mUnix);
        io::fileManager = mFiles;
        setChannelStream(&mChannels);
    }
    // The old file manager is put back before mFiles is released, so the global does not dangle.
    // mUnix goes last because mFiles uses it as its base system.
    ~GeomModuleTest() override {
        geometryTemplateManager->deleteAll();
        geometryTemplateManager->setActive(nullptr);
        Debug::flushPending();
        setChannelStream(nullptr);
        io::fileManager = mPrevious;
        mFiles->release();
        mUnix->release();
    }
    std::string run(const std::string& line) { return korrin_test::runLine(line); }
    std::string channels() { return korrin_test::takeChannelText(mChannels); }

    // Scripts named by a relative path are read from and written to this folder.
    TempDir mDir;
    std::ostringstream mChannels;
    io::FileManager* mFiles = new io::FileManager();
    io::UnixFileSystem* mUnix = new io::UnixFileSystem();
    io::IFileManager* mPrevious = io::fileManager;
};

TEST_F(GeomModuleTest, SingletonsAreTheTemplateManagerAndTheGenericHeightMap) {
    ASSERT_NE(geometryTemplateManager, nullptr);
    EXPECT_NE(geometryTemplateManager->queryInterface(io::IID_IConsoleSaveable), nullptr);
    // startGeometry selects the generic height map before the singletons are made; the module's
    // own default is the null one.
    ASSERT_NE(heightMap, nullptr);
    EXPECT_NE(heightMap->queryInterface(IID_IHeightMapDeformable), nullptr);
    EXPECT_EQ(heightMap->getSizeX(), 0);
    // With a size of 0 no coordinate lies on the map, and a negative one is accepted too; the
    // answer is 0.
    EXPECT_EQ(heightMap->getHeight(17, -3), 0);
    uint32_t classId = 0;
    EXPECT_TRUE(classManager->getClassID("vosk.zarn.geom.HeightMap", classId));
    EXPECT_EQ(classId, CID_GenericHeightMap);
    EXPECT_TRUE(classManager->getClassID("vosk.zarn.geom.GeometryTemplateManager.Standard", classId));
    EXPECT_EQ(classId, CID_GeometryTemplateManager);
}

TEST_F(GeomModuleTest, CreateMakesTheKindsTemplateActiveAndReportsWhatFails) {
    EXPECT_EQ(run("GeometryTemplate.create TestMesh Rock"), "Rock");
    IGeometryTemplate* rock = geometryTemplateManager->getActive();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->getClassID(), CID_TestMesh);
    EXPECT_EQ(channels(), "");

    // Names are unique across kinds and regardless of case, so a TestShape "rock" collides with
    // the TestMesh "Rock". The failed create also clears the selection.
    EXPECT_EQ(run("GeometryTemplate.create TestShape rock"), "No geometry template");
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: ------------- GeometryTemplate:rock found. create fails. ");
    EXPECT_EQ(geometryTemplateManager->getActive(), nullptr);

    // A name that could not begin the template's saved script is refused where it is given.
    run("GeometryTemplate.create TestMesh Pebble");
    EXPECT_EQ(run("GeometryTemplate.create TestMesh \"\""), "No geometry template");
    EXPECT_EQ(channels(),
              "\nSTREAM_WARNING: GeometryTemplate.create: \"\" refused: an empty name, or one with a blank, a "
              "quote, a control character or a beginning of \"v_\" or \"c_\", cannot be kept in a script");
    // Pebble was active before this, so the null shows that a refused name clears the selection as
    // a taken one does.
    EXPECT_EQ(geometryTemplateManager->getActive(), nullptr);

    // A kind is taken as written; the class manager ignores its case.
    EXPECT_EQ(run("geometryTemplate.create testshape Tree"), "Tree");
    EXPECT_EQ(geometryTemplateManager->getActive()->getClassID(), CID_TestShape);

    // Unlike a taken or refused name, an unknown kind leaves the active template as it was, here
    // Tree.
    EXPECT_EQ(run("GeometryTemplate.create Boulder Stone"), "No geometry template");
    EXPECT_EQ(channels(), "\nSTREAM_INFO: GeometryTemplate type:Boulder not found. create fails!");
    EXPECT_EQ(geometryTemplateManager->getActive()->getName(), "Tree");
    // With a working path set, the same failure is reported as an error that names the path, not
    // as an info line. The path is reset at once because the console outlives the test.
    io::mainConsole->setWorkingPath("levels/tiny/");
    run("GeometryTemplate.create Boulder Stone");
    io::mainConsole->setWorkingPath("");
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: GeometryTemplate type:Boulder not found. File that fails:levels/tiny/");
}

TEST_F(GeomModuleTest, TemplatesRememberTheScriptThatCreatedThem) {
    writeText(mDir / "objects/geometries.con", "GeometryTemplate.create TestMesh Hut\n");
    std::string result;
    ASSERT_TRUE(io::mainConsole->run("objects/geometries.con", "", "", "", "", "", "", "", "", result));
    IGeometryTemplate* hut = geometryTemplateManager->getTemplate("hut");
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(geometryTemplateManager->getWorkingFolderAndFile(hut), "objects/geometries.con");

    // Created by a line outside any script file, so no folder or file is remembered.
    EXPECT_EQ(run("GeometryTemplate.create TestMesh Shed"), "Shed");
    EXPECT_EQ(geometryTemplateManager->getWorkingFolderAndFile(geometryTemplateManager->getActive()), "");
}

TEST_F(GeomModuleTest, ModuleListsTheNullClassesAndFourSingletons) {
    geom::Module module;
    std::vector<ClassRegInfo> classes;
    module.getClassList(classes);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].className, "vosk.zarn.geom.HeightMap.Null");
    EXPECT_EQ(classes[0].classId, CID_NullHeightMap);
    EXPECT_EQ(classes[1].className, "vosk.zarn.geom.Terrain.Null");
    EXPECT_EQ(classes[1].classId, CID_NullTerrain);

    std::vector<SingletonRegInfo> singletons;
    module.getSingletonList(singletons);
    ASSERT_EQ(singletons.size(), 4u);
    // HeightMap defaults to the null class here, although the running process uses the generic
    // one, because this list is read from a fresh module that setSingletonClass does not touch.
    const std::pair<const char*, uint32_t> expected[] = {{"GeometryTemplateManager", CID_GeometryTemplateManager},
                                                         {"HeightMap", CID_NullHeightMap},
                                                         {"TreeRenderer", CID_TreeRenderer},
                                                         {"StandardMeshRenderer", CID_StandardMeshRenderer}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(singletons[i].name, expected[i].first);
        EXPECT_EQ(singletons[i].defaultClassId, expected[i].second) << expected[i].first;
    }
    // The geometry base module's classes make both renderers.
    ASSERT_NE(treeRenderer, nullptr);
    EXPECT_EQ(treeRenderer->getTextureLodBias(), 1.9f);
    ASSERT_NE(standardMeshRenderer, nullptr);
    EXPECT_EQ(standardMeshRenderer->getSwayLodDistance(), 40.0f);
}

TEST_F(GeomModuleTest, TreeMeshTemplatesAreCreatedByKindAndWriteTheirScript) {
    EXPECT_EQ(run("GeometryTemplate.create TreeMesh pine"), "pine");
    EXPECT_EQ(run("GeometryTemplate.printScript"), "GeometryTemplate.create TreeMesh pine\n");
}

TEST_F(GeomModuleTest, NamesCompareWithoutCaseAndSelectionFollowsActive) {
    EXPECT_EQ(run("GeometryTemplate.create TestMesh a"), "a");
    EXPECT_EQ(run("GeometryTemplate.name"), "a");
    EXPECT_EQ(run("GeometryTemplate.create TestMesh A"), "No geometry template");
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: ------------- GeometryTemplate:A found. create fails. ");
    EXPECT_EQ(geometryTemplateManager->getActive(), nullptr);
    // Without a selection the two commands answer differently: active reports that there is no
    // template, while name, which needs one, is unknown.
    EXPECT_EQ(run("GeometryTemplate.active"), "No geometry template");
    EXPECT_EQ(run("GeometryTemplate.name"), "Unknown object or method!");

    EXPECT_EQ(run("GeometryTemplate.active A"), "");
    EXPECT_EQ(run("GeometryTemplate.active"), "a");
    EXPECT_EQ(run("GeometryTemplate.name"), "a");
    // Selecting a name that does not exist drops the current selection instead of keeping it.
    run("GeometryTemplate.active nobody");
    EXPECT_EQ(geometryTemplateManager->getActive(), nullptr);
    EXPECT_EQ(run("GeometryTemplate.name"), "Unknown object or method!");

    run("GeometryTemplate.active a");
    run("GeometryTemplate.deleteAll");
    EXPECT_EQ(geometryTemplateManager->getTemplate("a"), nullptr);
}

TEST_F(GeomModuleTest, PrintScriptIsTheActiveTemplatesOwnScript) {
    EXPECT_EQ(run("GeometryTemplate.printScript"), "");
    run("GeometryTemplate.create TestMesh Hut");
    EXPECT_EQ(geometryTemplate_printScript(), "GeometryTemplate.create TestMesh Hut\n");
    run("GeometryTemplate.create TestShape Ball");  // cannot write a script
    EXPECT_EQ(geometryTemplate_printScript(), "");
}

TEST_F(GeomModuleTest, SaveAllWritesEveryTemplateInsideTheGameFolderOnly) {
    // Without an argument the file is GeometryTemplates.con, and it is written, empty, even when
    // there are no templates.
    EXPECT_EQ(run("GeometryTemplate.saveAll"), "1");
    ASSERT_TRUE(std::filesystem::exists(mDir / "GeometryTemplates.con"));
    EXPECT_EQ(readText(mDir / "GeometryTemplates.con"), "");

    run("GeometryTemplate.create TestMesh Hut");
    run("GeometryTemplate.create TestShape Ball");
    // The folder "out" does not exist yet, so saving has to create it. Ball comes first in the
    // file although Hut was created first, so the order is not that of creation.
    EXPECT_EQ(run("GeometryTemplate.saveAll out/templates.con"), "1");
    EXPECT_EQ(readText(mDir / "out/templates.con"),
              "rem\nrem *** Ball ***\nrem\nrem Geometry template doesn't support saving to console!\n"
              "rem\nrem *** Hut ***\nrem\nGeometryTemplate.create TestMesh Hut\n");
    channels();

    std::filesystem::create_directories(mDir / "inner");
    const std::string absolute = mDir.path() + "/absolute.con";
    // Two names climb out of the folder, one of them through the existing "inner". The absolute
    // name points inside the folder and is refused all the same.
    for (const std::string& name : {std::string("../x.con"), std::string("inner/../../x.con"), absolute}) {
        EXPECT_EQ(run("GeometryTemplate.saveAll " + name), "0") << name;
        EXPECT_NE(channels().find("STREAM_WARNING: GeometryTemplate.saveAll: path"), std::string::npos) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(mDir.path()).parent_path() / "x.con"));
    EXPECT_FALSE(std::filesystem::exists(absolute));
}

}  // namespace

// "Object.geometry.template" and the helpers behind it read the object manager's active object.
TEST_F(GeomModuleTest, ObjectGeometryTemplateNamesTheActiveObjectsTemplate) {
    world::IObjectManager* previous = world::objectManager;
    // A missing manager, a missing active object and an object without a geometry all have to give
    // the same "unknown" reply.
    world::objectManager = nullptr;
    EXPECT_EQ(getGeometry(), nullptr);
    EXPECT_EQ(run("Object.geometry.template"), "Unknown object or method!");

    auto* manager = new world::ObjectManager();
    world::objectManager = manager;
    EXPECT_EQ(run("Object.geometry.template"), "Unknown object or method!");  // no active object

    standin::Object bare;
    manager->setActiveObject(&bare);
    EXPECT_EQ(getGeometry(), nullptr);
    EXPECT_EQ(run("Object.geometry.template"), "Unknown object or method!");  // no geometry

    ASSERT_EQ(run("GeometryTemplate.create TestMesh Rock"), "Rock");
    IGeometry* rock = geometryTemplateManager->getActive()->createGeometry();
    standin::Object placed;
    placed.setComponent(IID_IGeometry, rock);
    // Gives up the reference from createGeometry, so placed alone keeps rock alive for the checks
    // below.
    rock->release();
    manager->setActiveObject(&placed);
    EXPECT_EQ(getGeometry(), rock);
    EXPECT_EQ(queryActiveObjectGeometry<IScaleable>(IID_IScaleable), nullptr);  // the geometry lacks it
    EXPECT_EQ(run("Object.geometry.template"), "Rock");
    EXPECT_EQ(run("object.GEOMETRY.template"), "Rock");
    EXPECT_EQ(run("Object.geometry.template Other"), "Property is only readable!");
    run("GeometryTemplate.active nothing");  // the active template plays no part
    EXPECT_EQ(run("Object.geometry.template"), "Rock");

    // A geometry made without a template answers as a missing template does.
    standin::Object loose;
    // mScaleable makes this geometry answer for IScaleable, the case where the helper finds the
    // interface that rock lacks.
    auto* untemplated = new standin::Geometry();
    untemplated->mScaleable = true;
    loose.setComponent(IID_IGeometry, static_cast<IGeometry*>(untemplated));
    untemplated->release();
    manager->setActiveObject(&loose);
    EXPECT_EQ(queryActiveObjectGeometry<IScaleable>(IID_IScaleable), static_cast<IScaleable*>(untemplated));
    EXPECT_EQ(run("Object.geometry.template"), "No geometry template");

    // The active object and the components are cleared before the manager goes and before the
    // local objects leave scope, so nothing keeps a pointer to them.
    manager->setActiveObject(nullptr);
    EXPECT_EQ(getGeometry(), nullptr);
    placed.setComponent(IID_IGeometry, nullptr);
    loose.setComponent(IID_IGeometry, nullptr);
    manager->release();
    world::objectManager = previous;
    channels();
}
