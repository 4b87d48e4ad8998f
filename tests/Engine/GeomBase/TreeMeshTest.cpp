// Tree mesh templates with their ".tm" files (read and written against an independent tool, and
// hostile files refused), the trees made from them, and the tree renderer that lists them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../Io/AssertCapture.h"
#include "support/CommandOutput.h"
#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomBase/BaseModule.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "support/TestPaths.h"
#include "TreeMeshSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;
using namespace korrin_test;
using treetest::TestCollider;

namespace tree_cases {

const std::string kTool = "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/tree_mesh.py ";

void expectNear(const Vec3& got, const Vec3& want, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

Mat4 placed(float x, float y, float z) {
    Mat4 m = Mat4::getIdentity();
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

// A game folder in a temporary directory, a tree renderer in the global, and the captured
// channels and assertions.
class TreeTest : public testing::Test {
protected:
    TreeTest() {
        registerFileModule();
        treetest::registerTreeClasses();
        mFiles->setBaseSystem(mUnix);
        io::fileManager = mFiles;
        treeRenderer = static_cast<ITreeRenderer*>(TreeRenderer::create(IID_ITreeRenderer, nullptr));
        treetest::DecoyCollider::created() = 0;
        terrainBase = nullptr;  // no ground light: the lit colour depends on the tree alone
    }
    ~TreeTest() override {
        for (IGeometry* g : mTrees) g->release();
        for (TreeMeshTemplate* t : mTemplates) t->release();
        treeRenderer->release();
        treeRenderer = nullptr;
        io::fileManager = mPrevious;
        mFiles->release();
        mUnix->release();
        terrainBase = mTerrain;
        EXPECT_EQ(treetest::DecoyCollider::created(), 0);
    }

    // Writes "TreeMesh/<file>.tm" with the tool; returns the tool's summary.
    std::string toolWrite(const std::string& file, const std::string& keys = "") {
        writeText(mDir / ("TreeMesh/" + file + ".tm"), "");
        return commandOutput(kTool + "write " + mDir / ("TreeMesh/" + file + ".tm") + " " + keys);
    }
    std::string toolRead(const std::string& path) { return commandOutput(kTool + "read " + path); }

    TreeMeshTemplate* makeTemplate(const std::string& file, const std::string& name = "pine") {
        auto* t = static_cast<TreeMeshTemplate*>(
            static_cast<ITreeMeshTemplate*>(TreeMeshTemplate::create(IID_ITreeMeshTemplate, nullptr)));
        t->setName(name);
        t->setFile(file);
        mTemplates.push_back(t);
        return t;
    }
    // A tree of the template (released with the fixture), or null.
    TreeMesh* makeTree(TreeMeshTemplate* t) {
        IGeometry* g = t->createGeometry();
        if (g == nullptr) return nullptr;
        mTrees.push_back(g);
        return static_cast<TreeMesh*>(static_cast<ITreeMesh*>(g->queryInterface(IID_ITreeMesh)));
    }
    TreeMesh* treeOf(const std::string& file, const std::string& keys = "") {
        toolWrite(file, keys);
        return makeTree(makeTemplate(file));
    }
    void drop(TreeMesh* tree) {
        for (auto it = mTrees.begin(); it != mTrees.end(); ++it)
            if (*it == static_cast<IGeometry*>(tree)) {
                mTrees.erase(it);
                break;
            }
        tree->release();
    }
    TreeRenderer& renderer() { return *static_cast<TreeRenderer*>(treeRenderer); }

    AssertCapture mCapture;
    TempDir mDir;
    io::FileManager* mFiles = new io::FileManager();
    io::UnixFileSystem* mUnix = new io::UnixFileSystem();
    io::IFileManager* mPrevious = io::fileManager;
    ITerrain* mTerrain = terrainBase;
    std::vector<TreeMeshTemplate*> mTemplates;
    std::vector<IGeometry*> mTrees;
};

// ---- The template and its file ------------------------------------------------------------------

TEST_F(TreeTest, ToolFileWithoutColliderLoadsWithItsBoundsAndDerivedValues) {
    testing::internal::CaptureStderr();
    toolWrite("oak");
    TreeMeshTemplate* t = makeTemplate("oak");
    EXPECT_FALSE(t->isLoaded());
    TreeMesh* tree = makeTree(t);
    ASSERT_NE(tree, nullptr) << mCapture.output();
    EXPECT_TRUE(t->isLoaded());
    EXPECT_EQ(t->getBillboardAngleCount(), 8u);
    expectNear(t->getBoundingBox().min, Vec3(-2, 0, -1));
    expectNear(t->getBoundingBox().max, Vec3(1, 10, 3));
    expectNear(t->getLightingBox().max, Vec3(1, 8, 2.5f));
    expectNear(t->getExtents(), Vec3(3, 5, 0));
    expectNear(t->getCentre(), Vec3(-0.5f, 5, 1));
    EXPECT_NEAR(t->getCentreRadius(), std::sqrt(1.5f * 1.5f + 25.0f + 4.0f), 1e-5f);
    ASSERT_EQ(t->blocks(0).size(), 2u);
    EXPECT_EQ(t->blocks(0)[1].value1, 3u);
    EXPECT_EQ(t->blocks(0)[1].textureName, "trunk_knots");
    EXPECT_EQ(t->blocks(2).size(), 0u);
    EXPECT_EQ(t->blocks(3)[0].textureName, "");
    ASSERT_EQ(t->vertices().size(), 4u);
    EXPECT_EQ(t->vertices()[3].diffuse, 0xFF102033u);
    expectNear(t->vertices()[2].position, Vec3(2, 1, -2));
    EXPECT_EQ(t->vertices()[3].tex1.y, 0.375f);
    EXPECT_EQ(t->indexes(), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    // One collider entry, empty: queries answer nothing.
    EXPECT_EQ(tree->getNumCollisionLods(), 1u);
    EXPECT_EQ(t->colliderAtLevel(), nullptr);
    EXPECT_EQ(tree->getVertexCount(), 0u);
    EXPECT_EQ(tree->getVertices(), nullptr);
    EXPECT_EQ(tree->getFaces(), nullptr);
    Vec3 n, p;
    float a = 0, b = 0, c = 0;
    EXPECT_FALSE(
        tree->getDistanceToGeometry(false, Mat4::getIdentity(), Vec3(0, 1, 0), Vec3(0, -1, 0), n, p, a, b, c, nullptr));
    const std::string stubs = testing::internal::GetCapturedStderr();
    EXPECT_NE(stubs.find("STUB: Hope this isn't important {Engine/GeomBase/TreeMeshTemplate:"), std::string::npos);
}

TEST_F(TreeTest, FileWithTheTestColliderLoadsAndSavesWhatTheToolReadsBackByteForByte) {
    const std::string written = toolWrite("birch", "collider=" + std::to_string(treetest::CID_TestCollider));
    TreeMeshTemplate* t = makeTemplate("birch");
    TreeMesh* tree = makeTree(t);
    ASSERT_NE(tree, nullptr) << mCapture.output();
    ASSERT_EQ(tree->getVertexCount(), 3u);
    expectNear(tree->getVertices()[1].getPosition(), Vec3(0.5f, 9, -0.25f));
    EXPECT_EQ(tree->getFaceCount(), 0u);

    // save() writes "<file>.tm" in the game folder, without "TreeMesh/".
    ASSERT_TRUE(t->save());
    EXPECT_EQ(toolRead(mDir / "birch.tm"), written);
    EXPECT_EQ(readText(mDir / "birch.tm"), readText(mDir / "TreeMesh/birch.tm"));

    // Save, load and save give the same bytes.
    writeText(mDir / "TreeMesh/again.tm", readText(mDir / "birch.tm"));
    TreeMeshTemplate* again = makeTemplate("again");
    ASSERT_NE(makeTree(again), nullptr);
    ASSERT_TRUE(again->save());
    EXPECT_EQ(readText(mDir / "again.tm"), readText(mDir / "birch.tm"));

    // Without a collider the project's file reads back with id 0.
    toolWrite("bare");
    TreeMeshTemplate* bare = makeTemplate("bare");
    ASSERT_NE(makeTree(bare), nullptr);
    ASSERT_TRUE(bare->save());
    EXPECT_EQ(readText(mDir / "bare.tm"), readText(mDir / "TreeMesh/bare.tm"));
}

TEST_F(TreeTest, HostileFilesAreRefusedWithTheirMessagesAndCreateNothingOutsideTheCollisionMeshes) {
    struct Case {
        std::string keys, message;
    };
    const std::string decoy = std::to_string(treetest::CID_DecoyCollider);
    const std::string rendererId = std::to_string(CID_TreeRenderer);
    const Case cases[] = {
        {"version=2", "\nSTREAM_WARNING: TreeMesh file \"bad.tm\" refused: version 2, only version 3 is read"},
        {"collider=" + decoy, "m_collider[coli] != __null|Unable to create collider with class id " + decoy + ";"},
        {"collider=" + rendererId, "m_collider[coli] != __null|Unable to create collider with class id " + rendererId},
        {"collider=0x13572468", "Unable to create collider with class id 324478056"},
        {"blocks=4294967295", "block list 0 counts 4294967295 blocks, more than the file holds"},
        {"namelen=100000", "block list 0 block 0 is cut short or names more characters than the file holds"},
        {"vertices=1000000", "it counts 1000000 vertices, more than the file holds"},
        {"indexes=1000000", "it counts 1000000 indexes, more than the file holds"},
        {"badindex=1", "index 5 is 4, not below the 4 vertices"},
        {"nan=box", "\"bad.tm\" refused: a corner of its boxes is not a finite number"},
        {"nan=lighting", "\"bad.tm\" refused: a corner of its boxes is not a finite number"},
        {"nan=vertex collider=" + std::to_string(treetest::CID_TestCollider),
         "\"bad.tm\" refused: vertex 2 holds a value that is not a finite number"},
        {"nan=tex", "\"bad.tm\" refused: vertex 3 holds a value that is not a finite number"},
        {"cutcollider=1 collider=" + std::to_string(treetest::CID_TestCollider),
         "\nSTREAM_WARNING: Error loading collision mesh"},
    };
    const int collidersBefore = TestCollider::created();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        AssertCapture capture;
        toolWrite("bad", c.keys);
        TreeMeshTemplate* t = makeTemplate("bad");
        EXPECT_EQ(t->createGeometry(), nullptr);
        EXPECT_FALSE(t->isLoaded());
        EXPECT_EQ(t->getCollisionMeshCount(), 0u);
        const std::string said = capture.output() + capture.expressions();
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_EQ(said.find("Hope this"), std::string::npos);
    }
    // Only the file cut inside its collider and the one with a NaN vertex after it made one, and
    // released it again.
    EXPECT_EQ(TestCollider::created() - collidersBefore, 2);

    AssertCapture capture;
    writeText(mDir / "TreeMesh/short.tm", std::string("\x03\x00\x00\x00\x00\x00", 6));
    EXPECT_EQ(makeTemplate("short")->createGeometry(), nullptr);
    EXPECT_NE(capture.output().find("\"short.tm\" refused: it ends inside its header"), std::string::npos);
    EXPECT_EQ(makeTemplate("missing")->createGeometry(), nullptr);
    EXPECT_NE(capture.output().find("\nSTREAM_WARNING: Couldn't open TreeMesh file \"missing.tm\""), std::string::npos);
}

TEST_F(TreeTest, LastTreeRemovedUnloadsAndTheNextLoadsTheFileAgain) {
    toolWrite("elm", "angles=4");
    TreeMeshTemplate* t = makeTemplate("elm");
    TreeMesh* first = makeTree(t);
    TreeMesh* second = makeTree(t);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(t->instances(), (std::vector<TreeMesh*>{first, second}));
    drop(first);
    EXPECT_TRUE(t->isLoaded());
    drop(second);
    EXPECT_FALSE(t->isLoaded());
    EXPECT_EQ(t->blocks(0).size(), 0u);
    EXPECT_EQ(t->colliderAtLevel(), nullptr);

    toolWrite("elm", "angles=6");
    ASSERT_NE(makeTree(t), nullptr);
    EXPECT_EQ(t->getBillboardAngleCount(), 6u);
    t->reload();
    EXPECT_TRUE(t->isLoaded());
}

TEST_F(TreeTest, TemplateSettingsScriptAndSway) {
    TreeMeshTemplate* t = makeTemplate("none", "pine");
    EXPECT_EQ(t->getClassID(), 0x12F55800u);
    EXPECT_EQ(t->getAlphaTestDistance(), 10000.0f);
    EXPECT_EQ(t->getBillboardResolution(), (BillboardResolution{128, 128, 8}));
    expectNear(t->getShadowColor(), Vec3(0.3f, 0.3f, 0.3f));
    expectNear(t->getSpecularColor(), Vec3(0.2f, 0.2f, 0));
    EXPECT_EQ(t->getSpecularPower(), 10.0f);

    auto* stream = new io::MemStream();
    ASSERT_TRUE(t->makeScript(static_cast<io::IMemStream*>(stream)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize()),
              "GeometryTemplate.create TreeMesh pine\n");
    stream->release();

    SwayerTemplate& sway = t->swaySettings();
    EXPECT_EQ(sway.getSwayForceRangeDegrees(), 10.0f);
    EXPECT_EQ(sway.getSwayForceLengthSeconds(), 2.5f);
    EXPECT_EQ(sway.getSwayForcePeriodSeconds(), 1.0f);
    EXPECT_EQ(sway.getSwayWindFactor(), 0.0f);
    EXPECT_EQ(sway.getSwayPeriodSeconds(), 0.2f);
    EXPECT_GT(sway.getSecondarySwayPeriod(), 0.0f);
    EXPECT_LE(sway.getSecondarySwayPeriod(), 0.1f);
    EXPECT_NEAR(sway.getSwayDirection().getMagnitude(), 1.0f, 1e-5f);
    t->setSwayEnable(true);
    EXPECT_TRUE(t->getSwayEnable());
    EXPECT_FALSE(sway.getSwayEnable());
    t->setSwayRangeDegrees(4.0f);
    EXPECT_EQ(sway.getSwayRangeDegrees(), 4.0f);

    for (const Vec3& bad : {Vec3(1, 0, 1), Vec3(INFINITY, 1, 1), Vec3(1, 1, NAN)}) {
        AssertCapture capture;
        t->setScale(bad);
        EXPECT_NE(capture.output().find("\nSTREAM_WARNING: TreeMesh template \"pine\": scale"), std::string::npos);
        EXPECT_EQ(t->getScale(), Vec3(1, 1, 1));
    }
    t->setScale(Vec3(2, 2, 2));
    EXPECT_EQ(t->getScale(), Vec3(2, 2, 2));
}

TEST_F(TreeTest, BaseModuleRegistersTheTreeTemplateAndRenderer) {
    std::vector<ClassRegInfo> classes;
    BaseModule module;
    module.getClassList(classes);
    auto named = [&](uint32_t id) {
        for (const ClassRegInfo& c : classes)
            if (c.classId == id) return c.className;
        return std::string();
    };
    EXPECT_EQ(named(CID_TreeMeshTemplate), "vosk.zarn.geom.GeometryTemplate.TreeMesh");
    EXPECT_EQ(named(CID_TreeRenderer), "vosk.zarn.geom.TreeRenderer.Standard");
}

// ---- Trees -----------------------------------------------------------------------------------------

TEST_F(TreeTest, ScaleIsJitteredBelowTheTemplateScaleAndScalesTheBounds) {
    toolWrite("ash");
    TreeMeshTemplate* t = makeTemplate("ash");
    for (int i = 0; i < 60; ++i) {
        TreeMesh* tree = makeTree(t);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(tree->getScale()[k], 0.82f);
            EXPECT_LE(tree->getScale()[k], 1.0f);
        }
        const Vec3 s = tree->getScale();
        expectNear(tree->getBoundingBox().max, Vec3(1 * s.x, 10 * s.y, 3 * s.z));
        EXPECT_EQ(tree->getLargestScale(), std::max({s.x, s.y, s.z}));
    }
    TreeMesh* tree = makeTree(t);
    tree->setScale(Vec3(1, 1, 1));
    const float radius = tree->getRadius();
    tree->setScale(Vec3(2, 2, 2));
    expectNear(tree->getBoundingBox().min, Vec3(-4, 0, -2));
    expectNear(tree->getBoundingBox().max, Vec3(2, 20, 6));
    expectNear(tree->getLightingBox().min, Vec3(-3, 1, -2));
    EXPECT_NEAR(tree->getRadius(), 2 * radius, 1e-4f);
    expectNear(tree->getLightingCentre(), Vec3(-0.5f, 8.5f, 1.5f));
    EXPECT_NEAR(tree->getInverseLightingExtents().y, 1.0f / 15.0f, 1e-6f);

    AssertCapture capture;
    tree->setScale(Vec3(0, 1, 1));
    EXPECT_NE(capture.output().find("\nSTREAM_WARNING: TreeMesh of \"pine\": scale 0/1/1 refused"), std::string::npos);
    EXPECT_EQ(tree->getScale(), Vec3(2, 2, 2));
}

TEST_F(TreeTest, ColourBytesScriptLinesAndLitColour) {
    TreeMesh* tree = treeOf("fir");
    ASSERT_NE(tree, nullptr);
    tree->setScale(Vec3(1, 1, 1));
    auto script = [&] {
        auto* stream = new io::MemStream();
        EXPECT_TRUE(tree->makeScript(static_cast<io::IMemStream*>(stream)));
        std::string text(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
        stream->release();
        return text;
    };
    EXPECT_EQ(script(), "");

    tree->setColor(Vec3(0.5f, 0.25f, 1));
    EXPECT_EQ(tree->getColorBytes(), rend::Color32(127, 63, 255, 255));
    expectNear(tree->getColor(), Vec3(127 / 255.0f, 63 / 255.0f, 1));
    tree->setScale(Vec3(2, 1, 0.5f));
    EXPECT_EQ(script(), "Object.geometry.scale 2/1/0.5\nObject.geometry.color 0.498039/0.247059/1\n");
    tree->setColor(Vec3(3, -1, NAN));
    EXPECT_EQ(tree->getColorBytes(), rend::Color32(255, 0, 0, 255));

    // The template's shadow ambient is added after the light: with no light it is the colour.
    tree->setColor(Vec3(1, 1, 1));
    Vec3 ambient(10, 20, 30);
    tree->treeTemplate().setShadowAmbient(ambient);
    tree->setIntensity(0, 0);
    EXPECT_EQ(tree->getLitColor(), rend::Color32(10, 20, 30, 255));
    expectNear(tree->getBillboardColor(), Vec3(5 / 255.0f, 10 / 255.0f, 15 / 255.0f));
    for (float intensity : {0.0f, 128.0f, 255.0f, 1e6f, -50.0f, NAN}) {
        tree->setIntensity(intensity, 0);
        const rend::Color32 lit = tree->getLitColor();
        EXPECT_LE(lit.r, 255);
        if (intensity >= 255.0f) {
            EXPECT_EQ(lit.b, 255);
        }
        if (intensity < 0.0f) {
            EXPECT_EQ(lit.r, 0);
        }
    }
}

TEST_F(TreeTest, ViewAngleAndItsSlice) {
    TreeMesh* tree = treeOf("yew");
    ASSERT_NE(tree, nullptr);
    const Mat4 at = placed(10, 0, 20);
    tree->setTransformation(at);
    EXPECT_NEAR(tree->getAngle(Vec3(10, 5, 25)), 0.000025f, 1e-6f);
    EXPECT_NEAR(tree->getAngle(Vec3(10, 5, 15)), 0.499975f, 1e-6f);
    EXPECT_NEAR(tree->getAngle(Vec3(15, 0, 20)), 0.25f, 1e-6f);
    EXPECT_NEAR(tree->getAngle(Vec3(5, 0, 20)), 0.75f, 1e-6f);
    for (int k = 0; k < 720; ++k) {
        const float a = k * 0.0087266f;
        const uint32_t slice = tree->getAngleIndex(Vec3(10 + std::sin(a), 0, 20 + std::cos(a)));
        EXPECT_LE(slice, 7u);
    }
    EXPECT_EQ(tree->getAngleIndex(Vec3(10, 0, 25)), 0u);
    EXPECT_EQ(tree->getAngleIndex(Vec3(15, 0, 20)), 2u);

    TreeMesh* flat = treeOf("flat", "angles=0");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getAngleIndex(Vec3(5, 0, 5)), 0u);
}

TEST_F(TreeTest, CollisionLevelIsSharedAndQueriesReachTheColliderWithTheScaledTransformation) {
    TreeMesh* tree = treeOf("palm", "collider=" + std::to_string(treetest::CID_TestCollider));
    ASSERT_NE(tree, nullptr);
    TreeMesh* other = makeTree(&tree->treeTemplate());
    tree->setCollisionLod(0);
    {
        AssertCapture capture;
        tree->setCollisionLod(1);
        EXPECT_EQ(capture.output(), "\nSTREAM_ERROR: Cannot set lod 1 that exceeds the total number of lods 1");
    }
    EXPECT_EQ(other->getCollisionLod(), 0u);

    Mat4 m = placed(10, 2, 5);  // a quarter turn about y, then moved
    m(0, 0) = 0;
    m(0, 2) = -1;
    m(2, 0) = 1;
    m(2, 2) = 0;
    tree->setTransformation(m);
    tree->setScale(Vec3(2, 3, 4));
    Vec3 n, p;
    float a = 0, b = 0, travel = 0;
    int material = 0;
    ASSERT_TRUE(tree->getDistanceToGeometry(true, Mat4::getIdentity(), Vec3(1, 2, 3), Vec3(0, -4, 0), n, p, a, b,
                                            travel, &material));
    auto* collider = static_cast<TestCollider*>(tree->treeTemplate().colliderAtLevel());
    const Mat4& got = collider->lastTransform;
    const float want[16] = {0, 0, -2, 0, 0, 3, 0, 0, 4, 0, 0, 0, 10, 2, 5, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], want[i]) << i;
    EXPECT_TRUE(collider->lastTwoSided);
    EXPECT_EQ(collider->lastPosition, Vec3(1, 2, 3));
    EXPECT_EQ(collider->lastMovement, Vec3(0, -4, 0));
    EXPECT_EQ(material, 7);
    EXPECT_EQ(travel, 0.5f);
    EXPECT_EQ(tree->getScaledTransformation(), got);

    // Facing follows row 2; the billboard stands at the foot of the template's box.
    EXPECT_EQ(tree->getFacing(), Vec2(1, 0));
    expectNear(tree->getBillboardPosition(), Vec3(10, 2 + 0 * 3, 5));
    expectNear(tree->getBillboardSize(), Vec3(6, 15, 0));
}

TEST_F(TreeTest, LightConstantsFollowTheRendererLightInTheTreesOwnSpace) {
    TreeMesh* tree = treeOf("oak");
    ASSERT_NE(tree, nullptr);
    tree->setScale(Vec3(1, 1, 1));
    const Mat4 at = placed(3, 4, 5);
    tree->setTransformation(at);
    // Lighting box (-1.5, 0.5, -1) to (1, 8, 2.5): centre (-0.25, 4.25, 0.75).
    const float r = tree->getLightingRadius();
    EXPECT_NEAR(r, std::sqrt(1.25f * 1.25f + 3.75f * 3.75f + 1.75f * 1.75f), 1e-5f);
    const Vec4& start = tree->getLightGradientStart();
    expectNear(Vec3(start.x, start.y, start.z), Vec3(-0.25f, 4.25f - r, 0.75f), 1e-4f);
    EXPECT_EQ(start.w, 1.0f);
    EXPECT_NEAR(tree->getInverseGradientLength(), 7.5f / (2 * r), 1e-5f);

    // A light along x, and a gradient factor of 2, as the renderer recomputes them.
    tree->treeTemplate().setGradiantFactor(2.0f);
    treeRenderer->setLightDirection(Vec3(1, 0, 0));
    expectNear(Vec3(tree->getLightGradientStart().x, tree->getLightGradientStart().y, tree->getLightGradientStart().z),
               Vec3(-0.25f + 2 * r, 4.25f, 0.75f), 1e-4f);
    EXPECT_NEAR(tree->getInverseGradientLength(), 2.5f / (4 * r), 1e-5f);
}

TEST_F(TreeTest, PushesUseTheRendererTimeAndTheTemplateSway) {
    TreeMesh* tree = treeOf("bush");
    ASSERT_NE(tree, nullptr);
    treeRenderer->update(10.0f);
    tree->applySway(Vec2(1, 0), 0.5f);
    EXPECT_EQ(tree->swayer().getForce(), 0.5f);
    EXPECT_EQ(tree->swayer().getForceEndTime(), 12.5f);
    EXPECT_EQ(tree->swayer().getForceDirection(), Vec2(0, 1));
    tree->treeTemplate().swaySettings().setBushSwayEnable(true);
    treeRenderer->update(1.0f);
    tree->applySwayForce(0.25f);
    EXPECT_EQ(tree->swayer().getForce(), 0.25f);
    EXPECT_EQ(tree->swayer().getForceEndTime(), 13.5f);
}

// ---- The renderer ---------------------------------------------------------------------------------

TEST_F(TreeTest, RendererDefaultsTimeAndInit) {
    TreeRenderer& r = renderer();
    expectNear(r.getLightDirection(), Vec3(0, -1, 0));
    EXPECT_EQ(r.getTime(), 0.0f);
    expectNear(r.getBillboardLightScale(), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(r.getTextureLodBias(), 1.9f);
    EXPECT_EQ(r.getMipmapBias(), 0.0f);
    EXPECT_TRUE(r.getUseNewBillboardFadeFunc());
    EXPECT_TRUE(r.getEnable());
    EXPECT_TRUE(r.getSpritesEnable());
    EXPECT_FALSE(r.getSwayEnable());
    EXPECT_TRUE(r.getCollisionSwayEnable());
    EXPECT_EQ(r.getSwayLodDistance(), 40.0f);
    EXPECT_EQ(r.getSwayFadeFactor(), 0.7f);
    EXPECT_EQ(r.getBillboardDistanceScale(), 1.0f);
    EXPECT_EQ(r.getBillboardFadeScale(), 0.5f);
    EXPECT_EQ(r.getBillboardPath(), "");
    r.update(0.25f);
    r.update(0.5f);
    EXPECT_EQ(r.getTime(), 0.75f);
    testing::internal::CaptureStderr();
    r.init();
    EXPECT_TRUE(r.isInitialised());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("STUB: important? {Engine/GeomBase/TreeRenderer:"),
              std::string::npos);
}

TEST_F(TreeTest, RendererListKeepsOrderAndRecomputesExactlyTheListedTrees) {
    toolWrite("row");
    TreeMeshTemplate* t = makeTemplate("row");
    TreeMesh* a = makeTree(t);
    TreeMesh* b = makeTree(t);
    TreeMesh* c = makeTree(t);
    TreeMesh* d = makeTree(t);
    EXPECT_EQ(renderer().trees(), (std::vector<ITreeMesh*>{a, b, c, d}));

    treeRenderer->removeTree(d);  // d keeps its constants from now on
    const Vec4 before[4] = {a->getLightGradientStart(), b->getLightGradientStart(), c->getLightGradientStart(),
                            d->getLightGradientStart()};
    treeRenderer->setLightDirection(Vec3(0, 0, 1));
    const TreeMesh* trees[4] = {a, b, c, d};
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(trees[i]->getLightGradientStart() == before[i]) << i;
    EXPECT_EQ(d->getLightGradientStart(), before[3]);

    treeRenderer->setBillboardLightScale(Vec3(1, 1, 1));
    expectNear(a->getBillboardColor(), Vec3(a->getLitColor().getVec3()));
    EXPECT_FALSE(d->getBillboardColor() == a->getBillboardColor());

    treeRenderer->removeTree(b);
    EXPECT_EQ(renderer().trees(), (std::vector<ITreeMesh*>{a, c}));
    {
        AssertCapture capture;
        treeRenderer->removeTree(b);
        EXPECT_EQ(capture.output(), "\nSTREAM_ERROR: Couldn't find treemesh in list");
    }
    treeRenderer->addTree(b);
    treeRenderer->addTree(d);
    treeRenderer->addTree(d);
    EXPECT_EQ(renderer().trees(), (std::vector<ITreeMesh*>{a, c, b, d, d}));
    drop(d);
    EXPECT_EQ(renderer().trees(), (std::vector<ITreeMesh*>{a, c, b, d}));
    treeRenderer->removeTree(renderer().trees().back());
}

TEST(TreeRendererMath, RotateYTurnsAboutTheVerticalAxis) {
    const Vec3 r = rotateY(Vec3(1, 2, 0), 1.5707964f);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_EQ(r.y, 2.0f);
    EXPECT_NEAR(r.z, -1.0f, 1e-6f);
    const Vec3 back = rotateY(r, -1.5707964f);
    EXPECT_NEAR(back.x, 1.0f, 1e-6f);
    EXPECT_NEAR(back.z, 0.0f, 1e-6f);
}

}  // namespace tree_cases
