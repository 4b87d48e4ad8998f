// The geometry module with the geometry base module: the singletons, and "GeometryTemplate.create"
// run as script lines and from a script file.
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Geom/GeomModule.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomBase/BaseModule.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "../GeomBase/TestGeometryTemplates.h"
#include "engine/console/Console.h"

using namespace korrin_test;

namespace {

// Registers the two geometry modules as start-up does, once per process.
void startGeometry() {
    static bool done = [] {
        registerFileModule();
        registerTestGeometryKinds();
        auto* geometry = new geom::Module();
        auto* base = new geom::BaseModule();
        classManager->registerServer(geometry);
        classManager->registerServer(base);
        classManager->initSingletons();
        geometry->init();
        base->init();
        geometry->release();
        base->release();
        return true;
    }();
    (void)done;
}

class GeomModuleTest : public ::testing::Test {
protected:
    GeomModuleTest() {
        startGeometry();
        mFiles->setBaseSystem(mUnix);
        io::fileManager = mFiles;
        setChannelStream(&mChannels);
    }
    ~GeomModuleTest() override {
        geometryTemplateManager->deleteAll();
        Debug::flushPending();
        setChannelStream(nullptr);
        io::fileManager = mPrevious;
        mFiles->release();
        mUnix->release();
    }
    std::string run(const std::string& line) {
        std::string result;
        io::mainConsole->executeLine(line + "\n", result, false, false, false, true, false);
        return result;
    }
    std::string channels() {
        Debug::flushPending();
        std::string text = mChannels.str();
        mChannels.str("");
        return text;
    }

    TempDir mDir;
    std::ostringstream mChannels;
    io::FileManager* mFiles = new io::FileManager();
    io::UnixFileSystem* mUnix = new io::UnixFileSystem();
    io::IFileManager* mPrevious = io::fileManager;
};

TEST_F(GeomModuleTest, SingletonsAreTheTemplateManagerAndTheGenericHeightMap) {
    ASSERT_NE(geometryTemplateManager, nullptr);
    EXPECT_NE(geometryTemplateManager->queryInterface(io::IID_IConsoleSaveable), nullptr);
    ASSERT_NE(heightMap, nullptr);
    EXPECT_NE(heightMap->queryInterface(IID_IHeightMapDeformable), nullptr);
    EXPECT_EQ(heightMap->getSizeX(), 0);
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

    EXPECT_EQ(run("GeometryTemplate.create TestShape rock"), "No geometry template");
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: ------------- GeometryTemplate:rock found. create fails. ");
    EXPECT_EQ(geometryTemplateManager->getActive(), nullptr);

    // A kind is taken as written; the class manager ignores its case.
    EXPECT_EQ(run("geometryTemplate.create testshape Tree"), "Tree");
    EXPECT_EQ(geometryTemplateManager->getActive()->getClassID(), CID_TestShape);

    EXPECT_EQ(run("GeometryTemplate.create Boulder Stone"), "No geometry template");
    EXPECT_EQ(channels(), "\nSTREAM_INFO: GeometryTemplate type:Boulder not found. create fails!");
    EXPECT_EQ(geometryTemplateManager->getActive()->getName(), "Tree");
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

    EXPECT_EQ(run("GeometryTemplate.create TestMesh Shed"), "Shed");
    EXPECT_EQ(geometryTemplateManager->getWorkingFolderAndFile(geometryTemplateManager->getActive()), "");
}

}  // namespace
