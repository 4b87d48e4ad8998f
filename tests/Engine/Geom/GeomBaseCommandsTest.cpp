// The geometry base module's classes and commands, run as script lines against real templates.
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/GeomBase/BaseModule.h"
#include "Engine/GeomBase/SimpleGeom.h"
#include "Engine/GeomBase/StandardMeshBase.h"
#include "Engine/GeomBase/GeomConsoleTypes.h"
#include "Engine/GeomBase/IStandardMeshTemplate.h"
#include "Engine/GeomBase/ParticleSystem.h"
#include "GeomTestSupport.h"
#include "support/ConsoleLine.h"
#include "engine/console/ConsoleObject.h"

using namespace korrin_test;

namespace {

// Runs console lines against live templates and compares the replies, the command records and the
// module's class list with fixed expectations. The fixture registers the geometry modules once per
// process through startGeometry, then collects channel text in its own stream for one test.
// Templates live in the shared geometryTemplateManager, so the destructor empties it and the next
// test can reuse a name such as "rock". Renderer settings and class-wide switches are not reset
// there; a test that changes them has to put them back itself.
class GeomBaseCommandsTest : public ::testing::Test {
protected:
    GeomBaseCommandsTest() {
        startGeometry();
        setChannelStream(&mChannels);
    }
    // Pending debug text is flushed while mChannels is still attached. The stream pointer has to
    // be cleared here because mChannels is destroyed as soon as this body ends.
    ~GeomBaseCommandsTest() override {
        geometryTemplateManager->deleteAll();
        geometryTemplateManager->setActive(nullptr);
        Debug::flushPending();
        setChannelStream(nullptr);
    }
    std::string run(const std::string& line) { return runLine(line); }
    std::ostringstream mChannels;
};

// Checks for an ordered subsequence: each expected id has to turn up after the one before it,
// while other classes may stand between them. Swapping two of these classes in the module's list
// fails the test.
TEST_F(GeomBaseCommandsTest, ModuleListsTheElevenClassesInOrder) {
    geom::BaseModule module;
    std::vector<ClassRegInfo> classes;
    module.getClassList(classes);
    const std::pair<uint32_t, const char*> expected[] = {
        {1928368637u, "vosk.zarn.geom.GeometryTemplateManager.Standard"},
        {142955520u, "vosk.zarn.geom.GeometryTemplate.ParticleSystemTemplate"},
        {318068736u, "vosk.zarn.geom.GeometryTemplate.TreeMesh"},
        {2709869820u, "vosk.zarn.geom.TreeRenderer.Standard"},
        {1407848702u, "vosk.zarn.geom.Geometry.SimpleGeom"},
        {1802211325u, "vosk.zarn.geom.GeometryTemplate.SimpleGeom"},
        {2207208701u, "vosk.zarn.geom.GeometryTemplate.StandardMesh"},
        {72124444u, "vosk.zarn.geom.StandardMeshRenderer.Standard"},
        {2332269565u, "vosk.zarn.geom.HeightMap"},
        {2661752158u, "vosk.zarn.geom.GeometryTemplate.SkeletonCollisionMesh"},
        {2265753168u, "vosk.zarn.geom.GeometryTemplate.AnimatedMesh"},
    };
    size_t found = 0;
    for (const auto& [id, name] : expected) {
        bool listed = false;
        // found is not reset between expected classes, which enforces the order. The increment
        // still runs after a match, so the matching entry is at found - 1: a hit at index 0 leaves
        // found at 1. A missing id runs found to the end, so the names after it are reported
        // missing too.
        for (; found < classes.size() && !listed; ++found) listed = classes[found].classId == id;
        EXPECT_TRUE(listed) << name;
        if (listed) {
            EXPECT_EQ(classes[found - 1].className, name);
        }
    }
}

// One expected row of the command table. The case of object's first letter counts twice: in the
// name comparison and in the expected isDynamic value.
struct Record {
    const char* object;
    const char* function;
    int type;
    const char* result;
    int maxArgs;
};

// Rows are compared by position, because a name alone does not identify a record:
// geometryTemplate.file, for example, occurs twice, as does object geometry.color. A new command
// needs its row at the same place as in the list.
TEST_F(GeomBaseCommandsTest, CommandTableHoldsEveryRecordInOrder) {
    const Record expected[] = {
        {"treeRenderer", "enable", CTProperty, "bool", 1},
        {"treeRenderer", "spritesEnable", CTProperty, "bool", 1},
        {"treeRenderer", "swayEnable", CTProperty, "bool", 1},
        {"treeRenderer", "billboardDistanceScale", CTProperty, "float", 1},
        {"treeRenderer", "billboardFadeScale", CTProperty, "float", 1},
        {"treeRenderer", "billboardPath", CTProperty, "_STL::string", 1},
        {"treeRenderer", "billboardLightScale", CTProperty, "Vec3", 1},
        {"treeRenderer", "useNewBillboardFadeFunc", CTProperty, "bool", 1},
        {"treeRenderer", "mipmapBias", CTProperty, "float", 1},
        {"treeRenderer", "textureLodBias", CTProperty, "float", 1},
        {"geometryTemplate", "setSkin", CTMethod, "void", 1},
        {"geometryTemplate", "file", CTProperty, "_STL::string", 1},
        {"geometryTemplate", "alphaTestDistance", CTProperty, "float", 1},
        {"geometryTemplate", "billboard", CTProperty, "bool", 1},
        {"geometryTemplate", "billboardResolution", CTProperty, "BaseVector3<uint>", 1},
        {"geometryTemplate", "billboardDistance", CTProperty, "float", 1},
        {"geometryTemplate", "color", CTProperty, "Vec3", 1},
        {"geometryTemplate", "lightColor", CTProperty, "Vec3", 1},
        {"geometryTemplate", "shadowColor", CTProperty, "Vec3", 1},
        {"geometryTemplate", "specularColor", CTProperty, "Vec3", 1},
        {"geometryTemplate", "specularPower", CTProperty, "float", 1},
        {"geometryTemplate", "gradiantFactor", CTProperty, "float", 1},
        {"geometryTemplate", "reload", CTMethod, "void", 0},
        {"geometryTemplate", "swayDirection", CTProperty, "Vec2", 1},
        {"geometryTemplate", "mergeable", CTProperty, "bool", 1},
        {"geometryTemplate", "shadowAmbient", CTProperty, "Vec3", 1},
        {"geometryTemplate", "swayWindFactor", CTProperty, "float", 1},
        {"geometryTemplate", "swayRangeDegrees", CTProperty, "float", 1},
        {"geometryTemplate", "swayPeriodSeconds", CTProperty, "float", 1},
        {"geometryTemplate", "swayForceRangeDegrees", CTProperty, "float", 1},
        {"geometryTemplate", "swayForcePeriodSeconds", CTProperty, "float", 1},
        {"geometryTemplate", "swayForceLengthSeconds", CTProperty, "float", 1},
        {"geometryTemplate", "swayEnable", CTProperty, "bool", 1},
        {"geometryTemplate", "type", CTProperty, "SimpleGeomType", 1},
        {"geometryTemplate", "color", CTProperty, "Vec3", 1},
        {"geometryTemplate", "tesselation", CTProperty, "BaseVector2<uint>", 1},
        {"geometryTemplate", "reloadShader", CTMethod, "void", 0},
        {"geometryTemplate", "file", CTProperty, "_STL::string", 1},
        {"geometryTemplate", "lods", CTReadOnlyProperty, "uint", 0},
        {"geometryTemplate", "setLodRange", CTMethod, "void", 6},
        {"geometryTemplate", "setLodDistance", CTMethod, "void", 2},
        {"geometryTemplate", "getLodDistance", CTMethod, "float", 1},
        {"geometryTemplate", "reload", CTMethod, "void", 0},
        {"geometryTemplate", "textureFadeMaxDist", CTProperty, "float", 1},
        {"geometryTemplate", "alphaLodDistance", CTProperty, "float", 1},
        {"geometryTemplate", "alphaTestValue", CTProperty, "float", 1},
        {"geometryTemplate", "triangleSortLodDistance", CTProperty, "float", 1},
        {"geometryTemplate", "hasDynamicShadow", CTProperty, "bool", 1},
        {"geometryTemplate", "shadowAmbient", CTProperty, "Vec3", 1},
        {"geometryTemplate", "cullFactor", CTProperty, "float", 1},
        {"geometryTemplate", "scale", CTProperty, "Vec3", 1},
        {"object", "geometry.color", CTProperty, "Vec3", 1},
        {"object", "geometry.applySwayForce", CTMethod, "void", 1},
        {"object", "geometry.applySway", CTMethod, "void", 2},
        {"object", "geometry.reload", CTMethod, "void", 0},
        {"object", "geometry.type", CTProperty, "SimpleGeomType", 1},
        {"object", "geometry.color", CTProperty, "Vec3", 1},
        {"object", "geometry.tesselation", CTProperty, "BaseVector2<uint>", 1},
        {"object", "geometry.scale", CTProperty, "Vec3", 1},
        {"ParticleSystem", "cullFactorScale", CTProperty, "float", 1},
        {"standardMesh", "loadLightmapPalette", CTMethod, "void", 0},
        {"standardMesh", "reloadLightmaps", CTMethod, "void", 0},
        {"standardMesh", "enable", CTProperty, "bool", 1},
        {"StandardMesh", "drawCollisionLods", CTProperty, "int", 1},
        {"Renderer", "simplifyMeshes", CTProperty, "int", 1},
        {"Renderer", "forceSwSkinning", CTProperty, "bool", 1},
    };
    const auto& list = geom::baseCommandList();
    // Has to stop the test on a mismatch: the loop indexes expected without a bounds check, so a
    // longer list would read past the array.
    ASSERT_EQ(list.size(), std::size(expected));
    size_t i = 0;
    for (const ConsoleObject* record : list) {
        const Record& e = expected[i++];
        SCOPED_TRACE(std::string(e.object) + "." + e.function);
        EXPECT_STREQ(record->getObjectName(), e.object);
        EXPECT_STREQ(record->getFunctionName(), e.function);
        EXPECT_EQ(record->getType(), e.type);
        EXPECT_STREQ(record->getReturnType(), e.result);
        EXPECT_EQ(record->getMaxNoArgs(), e.maxArgs);
        // An upper-case first letter marks a class-wide record. standardMesh.enable is thus
        // expected to be dynamic and StandardMesh.drawCollisionLods not, though the two object
        // names differ only in case.
        const bool classWide = e.object[0] >= 'A' && e.object[0] <= 'Z';
        EXPECT_EQ(record->isDynamic(), !classWide);
        EXPECT_EQ(record->getAccess(), std::string(e.object) == "Renderer" ? 1u : 2u);
    }
}

TEST_F(GeomBaseCommandsTest, ClassWideSwitchesStartAtTheirDefaults) {
    // The defaults are read before anything is written, since these values outlive a single test.
    EXPECT_EQ(run("ParticleSystem.cullFactorScale"), "1");
    EXPECT_EQ(run("StandardMesh.drawCollisionLods"), "-1");
    EXPECT_EQ(run("Renderer.simplifyMeshes"), "0");
    EXPECT_EQ(run("Renderer.forceSwSkinning"), "0");
    // The console write has to reach the static member itself. The default of -1 is put back
    // afterwards for later tests.
    run("StandardMesh.drawCollisionLods 2");
    EXPECT_EQ(geom::MeshClassSwitches::drawCollisionLod, 2);
    run("StandardMesh.drawCollisionLods -1");
    run("ParticleSystem.cullFactorScale 0.5");
    EXPECT_EQ(geom::ParticleSystem::m_cullFactorScale, 0.5f);
    run("ParticleSystem.cullFactorScale 1");
}

// A bool argument is parsed as a number, so "true", which has no digits, reads as 0 and switches
// the renderer off.
TEST_F(GeomBaseCommandsTest, TreeRendererSwitchReadsBoolsAsIntegers) {
    run("treeRenderer.enable 1");
    EXPECT_EQ(run("treeRenderer.enable"), "1");
    run("treeRenderer.enable true");
    EXPECT_EQ(run("treeRenderer.enable"), "0");
    // The tree renderer is shared by the whole process, so it is left switched on.
    run("treeRenderer.enable 1");
}

// Several kinds answer to the same command name, and the kind of the active template decides which
// one is reached. Each create makes its new template active, so the blocks address pine, rock and
// ball in turn.
TEST_F(GeomBaseCommandsTest, SharedNamesReachTheActiveTemplatesKind) {
    EXPECT_EQ(run("GeometryTemplate.create TreeMesh pine"), "pine");
    run("geometryTemplate.file trees/pine");
    EXPECT_EQ(run("geometryTemplate.file"), "trees/pine");
    run("geometryTemplate.billboardResolution 64/64/1");
    EXPECT_EQ(run("geometryTemplate.billboardResolution"), "64/64/1");
    // The value before this was 64/64/1, so reading 1/2/0 shows that a missing component is
    // written as 0 and does not keep its old 1.
    run("GeometryTemplate.billboardResolution 1/2");
    EXPECT_EQ(run("geometryTemplate.billboardResolution"), "1/2/0");
    run("GeometryTemplate.scale 2/2/2");
    EXPECT_EQ(run("GeometryTemplate.scale"), "2/2/2");
    // Nothing changes and nothing is printed with a tree template active.
    EXPECT_EQ(run("GeometryTemplate.setLodRange 0 10 1 50 2 100"), "");

    run("GeometryTemplate.create StandardMesh rock");
    run("geometryTemplate.file meshes/rock");
    // Reading the file through the C++ interface shows that the command reached the mesh template.
    // The assertion comes first because rock is dereferenced next.
    auto* rock = geom::getStandardMeshTemplate();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->getFile(), "meshes/rock");
    // setSkin is a registered command, but a standard mesh does not support it, so the reply
    // treats it as unknown.
    EXPECT_EQ(run("GeometryTemplate.setSkin skins/a"), "Unknown object or method!");
    run("GeometryTemplate.scale 2/2/2");
    EXPECT_EQ(run("GeometryTemplate.scale"), "2/2/2");

    run("GeometryTemplate.create SimpleGeom ball");
    // A type can be given by name in any case or by number, and reads back as the capitalized
    // name: box gives Box, 1 gives Sphere, PLANE gives Plane.
    run("geometryTemplate.type box");
    EXPECT_EQ(run("geometryTemplate.type"), "Box");
    run("geometryTemplate.type 1");
    EXPECT_EQ(run("geometryTemplate.type"), "Sphere");
    run("geometryTemplate.type PLANE");
    EXPECT_EQ(run("geometryTemplate.type"), "Plane");
    run("geometryTemplate.tesselation 8/4");
    EXPECT_EQ(run("geometryTemplate.tesselation"), "8/4");
    EXPECT_EQ(run("geometryTemplate.file"), "Unknown object or method!");
    run("GeometryTemplate.scale 2/2/2");
    EXPECT_EQ(run("GeometryTemplate.scale"), "2/2/2");
    // Covers the whole test: neither the ignored setLodRange nor the names answered as unknown may
    // write to a channel.
    EXPECT_EQ(takeChannelText(mChannels), "");
}

TEST_F(GeomBaseCommandsTest, StandardMeshTemplateCommands) {
    run("GeometryTemplate.create StandardMesh rock");
    EXPECT_EQ(run("geometryTemplate.lods"), "0");
    EXPECT_EQ(run("GeometryTemplate.lods 3"), "Property is only readable!");
    // Six arguments are the most the command table allows for setLodRange. They are accepted
    // without a message although the template has no levels.
    EXPECT_EQ(run("GeometryTemplate.setLodRange 0 10 1 50 2 100"), "");
    // A template without loaded levels answers 0 for every level's distance.
    EXPECT_EQ(run("GeometryTemplate.getLodDistance 1"), "0");
    // Makes a particle system template active. It supports neither file nor scale, so both names
    // become unknown.
    run("GeometryTemplate.create ParticleSystemTemplate smoke");
    EXPECT_EQ(run("GeometryTemplate.file"), "Unknown object or method!");
    EXPECT_EQ(run("GeometryTemplate.scale"), "Unknown object or method!");
}

TEST_F(GeomBaseCommandsTest, UnsignedVectorsReadAnySeparatorAndMissingComponentsAsZero) {
    geom::Tesselation t;
    ConsoleType<geom::Tesselation>::parse("7,9", t);
    EXPECT_EQ(t, (geom::Tesselation{7, 9}));
    // t still holds 7/9 from the parse above, so a second component of 0 shows that it is
    // overwritten and not left alone.
    ConsoleType<geom::Tesselation>::parse("5", t);
    EXPECT_EQ(t, (geom::Tesselation{5, 0}));
    geom::BillboardResolution r;
    ConsoleType<geom::BillboardResolution>::parse("64x64x8", r);
    // Formatting writes slashes whatever separator was read.
    EXPECT_EQ(ConsoleType<geom::BillboardResolution>::format(r), "64/64/8");
    // Starts at a value other than 0, so the 0 after parsing "x" has to come from the parser.
    uint32_t u = 3;
    ConsoleType<uint32_t>::parse("x", u);
    EXPECT_EQ(u, 0u);
    ConsoleType<uint32_t>::parse(" 42", u);
    EXPECT_EQ(u, 42u);
}

}  // namespace
