// Animated bundles and their templates: the template commands with their script form read back,
// the skeleton and skin files the template writes (read back by the skeleton reader and compared
// with the independent skin writer of the test tools), remote paths kept in the game folder, and
// what the objects do at construction, in the visual update and for the occupant's IK.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/CommandOutput.h"
#include "support/ConsoleLine.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/GeomBase/AnimatedMesh.h"
#include "Engine/GeomBase/GeometryTemplateManager.h"
#include "Engine/GeomBase/StandardMesh.h"
#include "Engine/GeomBase/StandardMeshRenderer.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/RendMisc/RenderBlocks.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObjTemplVehicle/Engine.h"
#include "Engine/WorldObjTemplVehicle/ObjTemplVehicleModule.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldObject/TransformMath.h"
#include "Engine/WorldObject/WorldModule.h"
#include "support/TestPaths.h"
#include "WorldObjTemplQV/AnimatedBundle.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::runLine;

namespace {

// A world in a temporary game folder with the game object module, the skeleton pools and a chain
// skeleton file of three bones named "bone 0" to "bone 2".
struct AnimatedBundles : ::testing::Test {
    AnimatedBundles() {
        static const bool registered = mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        (void)registered;
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        EXPECT_TRUE(module->init());
        korrin_test::registerFileModule();
        vosk::anim::Skeleton::initMemory();
        for (int bones : {2, 3, 5}) writeChain(bones);
        for (const char* part : {"a", "b", "c"}) world.createTemplate("SimpleObject", part);
    }
    ~AnimatedBundles() override {
        world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
        vosk::anim::Skeleton::closeMemory();
        module->release();
    }
    static void writeChain(int bones) {
        std::ofstream("chain" + std::to_string(bones) + ".ske", std::ios::binary)
            << korrin_test::skeletonBytes("chain", std::to_string(bones));
    }
    std::string channel() { return korrin_test::takeChannelText(world.channel); }
    AnimatedBundleTemplate* animated(const std::string& name) {
        EXPECT_EQ(runLine("ObjectTemplate.create AnimatedBundle " + name), name);
        return templateNamed(name);
    }
    static AnimatedBundleTemplate* templateNamed(const std::string& name) {
        return const_cast<AnimatedBundleTemplate*>(
            dynamic_cast<const AnimatedBundleTemplate*>(objectTemplateManager->getTemplate(name)));
    }
    void runLines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) runLine(line);
    }

    korrin_test::TempDir dir;
    simple_world::SimpleWorld world;
    korrin_test::DiskFiles disk;
    ObjTemplQVModule* module = nullptr;
};

std::string fileBytes(const std::string& path) { return korrin_test::readText(path); }

uint16_t u16At(const std::string& bytes, size_t at) {
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

// ---- The template -------------------------------------------------------------------------------

TEST_F(AnimatedBundles, CommandsFillTheTemplateAndItsScriptReadsBack) {
    AnimatedBundleTemplate* t = animated("gun");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getCheckBoneDistance(), 0.5f);
    runLines({
        "ObjectTemplate.useAsBone 9/9/9",  // before any child: child -1, never saved
        "ObjectTemplate.setBoneOriginOffset 1/1/1",
        "ObjectTemplate.addSkeletonIK bone_1 0/1/0 0/0/0",  // before any child: the object itself
        "ObjectTemplate.createSkeleton chain3.ske",
        "ObjectTemplate.addTemplate a",
        "ObjectTemplate.setPosition 1/2/3",
        "ObjectTemplate.useAsBone 0.5/0/0",
        "ObjectTemplate.setBoneOriginOffset 0/0.25/0",
        "ObjectTemplate.bindToSkeletonPart bone_2",  // underscores stand for blanks
        "ObjectTemplate.addTemplate b",
        "ObjectTemplate.useAsBone 0/0/1",
        "ObjectTemplate.bindToSkeletonPart bone_7",          // no such bone
        "ObjectTemplate.addSkeletonIK bone_1 0/2/0 90/0/0",  // the same bone: replaced
        "ObjectTemplate.addSkeletonIK no_such_bone 0/0/0 0/0/0",
        "ObjectTemplate.setCheckBoneDistance 0.75",
        "ObjectTemplate.setAnimatedTextureSpeed 0/2",
        "ObjectTemplate.useSkeletonPartAsMain x",
        "ObjectTemplate.setAnimationState Idle",
        "ObjectTemplate.useAsBone 1/2/3 4/5/6",  // wrong argument count: nothing
    });
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: Skeleton part \"bone_7\" not found");
    ASSERT_NE(t->getSkeleton(), nullptr);
    EXPECT_EQ(t->getSkeleton()->getBoneCount(), 3);
    ASSERT_EQ(t->getBoneEntries().size(), 3u);
    EXPECT_EQ(t->getBoneEntries()[0].childIndex, -1);
    EXPECT_EQ(t->getBoneEntries()[0].originOffset.x, 1.0f);
    EXPECT_EQ(t->getBoneEntries()[1].childIndex, 0);
    EXPECT_EQ(t->getBoneEntries()[2].childIndex, 1);
    ASSERT_EQ(t->getPartBindings().size(), 1u);
    EXPECT_EQ(t->getPartBindings()[0].childIndex, 0);
    EXPECT_EQ(t->getPartBindings()[0].boneIndex, 2);
    ASSERT_EQ(t->getIkEntries().size(), 2u);
    const AnimatedBundleTemplate::IkEntry& ik = t->getIkEntries()[0];
    EXPECT_EQ(ik.childIndex, -1);
    EXPECT_EQ(ik.boneIndex, -1);
    EXPECT_EQ(ik.position.y, 2.0f);
    // 90 degrees about the up axis turn X to (0, 0, -1).
    EXPECT_NEAR(ik.orientation[0], 0.0f, 1e-6f);
    EXPECT_NEAR(ik.orientation[2], -1.0f, 1e-6f);
    EXPECT_EQ(vosk::anim::BoneManager::getInstance().getBoneName(t->getIkEntries()[1].boneNameIndex), "no such bone");
    EXPECT_EQ(t->getCheckBoneDistance(), 0.75f);
    EXPECT_TRUE(t->getUseSkeletonPartAsMain());
    EXPECT_EQ(t->getAnimationState(), "Idle");

    const std::string saved = simple_world::scriptText(t);
    const std::string tail =
        "ObjectTemplate.createSkeleton chain3.ske\n"
        "ObjectTemplate.setAnimatedTextureSpeed 0/2\n"
        "rem -------------------------------------\n"
        "ObjectTemplate.addTemplate a\n"
        "ObjectTemplate.setPosition 1/2/3\n"
        "ObjectTemplate.useAsBone 0.5/0/0\n"
        "ObjectTemplate.setBoneOriginOffset 0/0.25/0\n"
        "ObjectTemplate.addTemplate b\n"
        "ObjectTemplate.useAsBone 0/0/1\n"
        "ObjectTemplate.setBoneOriginOffset 0/0/0\n"
        "rem -------------------------------------\n";
    ASSERT_GT(saved.size(), tail.size());
    EXPECT_EQ(saved.substr(saved.size() - tail.size()), tail) << saved;
    EXPECT_EQ(saved.find("addSkeletonIK"), std::string::npos);

    // Read back under another name: the same script.
    objectTemplateManager->deleteTemplate("gun");
    size_t at = 0;
    while (at < saved.size()) {
        const size_t end = saved.find('\n', at);
        runLine(saved.substr(at, end - at));
        at = end + 1;
    }
    channel();
    const IObjectTemplate* again = objectTemplateManager->getTemplate("gun");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(simple_world::scriptText(const_cast<ObjectTemplate*>(static_cast<const ObjectTemplate*>(again))), saved);
}

TEST_F(AnimatedBundles, AChildlessTemplateWritesNoSeparatorAndAMissingSkeletonNoLine) {
    AnimatedBundleTemplate* t = animated("flagpole");
    ASSERT_NE(t, nullptr);
    const std::string base = simple_world::scriptText(t);
    runLines({"ObjectTemplate.createSkeleton chain2.ske", "ObjectTemplate.setAnimatedTextureSpeed 0/2",
              "ObjectTemplate.addSkeletonIK bone_0 1/1/1 0/0/0"});
    EXPECT_EQ(simple_world::scriptText(t),
              base + "ObjectTemplate.createSkeleton chain2.ske\nObjectTemplate.setAnimatedTextureSpeed 0/2\n");
    // A name the saved line could not carry is refused: the skeleton and its line stay.
    runLine("ObjectTemplate.createSkeleton a\"b.ske");
    const std::string refusal = channel();
    EXPECT_NE(refusal.find("createSkeleton: \"a\\\"b.ske\" refused"), std::string::npos) << refusal;
    EXPECT_EQ(t->getSkeletonFileName(), "chain2.ske");
    ASSERT_NE(t->getSkeleton(), nullptr);
    // A file that does not load replaces the skeleton by none; the name is kept, no line written.
    runLines({"ObjectTemplate.createSkeleton missing.ske", "ObjectTemplate.bindToSkeletonPart bone_0"});
    EXPECT_EQ(t->getSkeleton(), nullptr);
    EXPECT_EQ(t->getSkeletonFileName(), "missing.ske");
    const std::string text = channel();
    EXPECT_NE(text.find("\nSTREAM_WARNING: Skeleton missing.ske not found\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nFORMAT_WARNING: Skeleton not loaded"), std::string::npos) << text;
    EXPECT_EQ(simple_world::scriptText(t), base + "ObjectTemplate.setAnimatedTextureSpeed 0/2\n");
}

TEST_F(AnimatedBundles, TheDerivedKindsTakeTheCommands) {
    for (const char* kind : {"FireArms", "HandFireArms", "ControlPoint"}) {
        SCOPED_TRACE(kind);
        runLine(std::string("ObjectTemplate.create ") + kind + " k" + kind);
        runLine("ObjectTemplate.setCheckBoneDistance 2");
        auto* t = static_cast<AnimatedBundleTemplate*>(
            const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(std::string("k") + kind))
                ->queryImplementation(CID_AnimatedBundleTemplate));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getCheckBoneDistance(), 2.0f);
    }
}

// ---- Skeleton and skin files ------------------------------------------------------------------

TEST_F(AnimatedBundles, BuildSkeletonWritesOneBonePerEntryPlacedAsItsChild) {
    runLines({"ObjectTemplate.create AnimatedBundle rig", "ObjectTemplate.addTemplate a",
              "ObjectTemplate.setPosition 1/2/3", "ObjectTemplate.useAsBone 5/5/5", "ObjectTemplate.addTemplate b",
              "ObjectTemplate.setPosition -1/0/0.5", "ObjectTemplate.setRotation 90/0/0",
              "ObjectTemplate.useAsBone 0/0/0", "ObjectTemplate.buildSkeleton s.ske"});
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: buildSkeleton. nBones=2");
    EXPECT_EQ(fileBytes("s.ske").size(), 8u + 2 * 58);
    std::optional<vosk::anim::Skeleton> loaded;
    bool ok = false;
    loaded.emplace("s.ske", &ok, nullptr);
    ASSERT_TRUE(ok);
    ASSERT_EQ(loaded->getBoneCount(), 2);
    const auto* t = dynamic_cast<const BundleTemplate*>(objectTemplateManager->getTemplate("rig"));
    for (int bone = 0; bone < 2; ++bone) {
        SCOPED_TRACE(bone);
        EXPECT_EQ(vosk::anim::BoneManager::getInstance().getBoneName(loaded->getBone(bone).nameIndex),
                  "bone" + std::to_string(bone));
        EXPECT_EQ(loaded->getBone(bone).parent, nullptr);
        EXPECT_EQ(loaded->getBone(bone).localMatrix, t->getTransformation(bone));
    }
    EXPECT_EQ(loaded->getBone(0).localMatrix[13], 2.0f);

    // Eleven bones: name fields of 6 bytes up to bone 9, 7 for bone 10.
    runLines({"ObjectTemplate.create AnimatedBundle eleven"});
    for (int i = 0; i < 11; ++i) runLine("ObjectTemplate.useAsBone 0/0/0");
    runLine("ObjectTemplate.buildSkeleton eleven.ske");
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: buildSkeleton. nBones=11");
    const std::string bytes = fileBytes("eleven.ske");
    size_t at = 8;
    for (int bone = 0; bone < 11; ++bone) {
        ASSERT_LT(at + 2, bytes.size());
        const uint16_t length = u16At(bytes, at);
        EXPECT_EQ(length, bone < 10 ? 6 : 7) << bone;
        EXPECT_EQ(u16At(bytes, at + 2 + length), 0xFFFF);
        at += 2 + length + 2 + 48;
    }
    EXPECT_EQ(at, bytes.size());
}

// What the independent reader of the test tools makes of a file the template wrote.
std::string toolReading(const char* what, const std::string& path) {
    int status = 0;
    const std::string text = korrin_test::commandOutput(
        "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/skin_files.py " + what + " " + path,
        &status);
    EXPECT_EQ(status, 0) << text;
    return text;
}

TEST_F(AnimatedBundles, ThreeChildrenAsBonesReadBackByTheIndependentReader) {
    runLines({"ObjectTemplate.create AnimatedBundle three", "ObjectTemplate.addTemplate a",
              "ObjectTemplate.setPosition 1/2/3", "ObjectTemplate.useAsBone 0/1/0", "ObjectTemplate.addTemplate b",
              "ObjectTemplate.setPosition -1/0/0.5", "ObjectTemplate.useAsBone 0/1/0", "ObjectTemplate.addTemplate c",
              "ObjectTemplate.setPosition 0/4/0", "ObjectTemplate.useAsBone 0/1/0",
              "ObjectTemplate.buildSkeleton three.ske"});
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: buildSkeleton. nBones=3");
    EXPECT_EQ(toolReading("read-ske", "three.ske"),
              "version 1 bones 3\n"
              "bone0 6 -1 position 1,2,3 axes 1,0,0/0,1,0/0,0,1\n"
              "bone1 6 -1 position -1,0,0.5 axes 1,0,0/0,1,0/0,0,1\n"
              "bone2 6 -1 position 0,4,0 axes 1,0,0/0,1,0/0,0,1\n");

    // Bone numbers past 16 signed bits would wrap in the file: refused, nothing written.
    AnimatedBundleTemplate* t = templateNamed("three");
    while (t->getBoneEntries().size() <= size_t(INT16_MAX)) t->useAsBone(Vec3(0.0f, 0.0f, 0.0f));
    runLine("ObjectTemplate.buildSkeleton many.ske");
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: buildSkeleton, too many bones: 32768");
    EXPECT_FALSE(std::filesystem::exists("many.ske"));
}

// On a firearm the bone lines follow their child's member lines; an origin offset given before any
// bone changes nothing, after two bones only the second.
TEST_F(AnimatedBundles, AFirearmsBonesFollowTheirChildInItsScript) {
    runLines({"ObjectTemplate.create FireArms rifle", "ObjectTemplate.setBoneOriginOffset 1/1/1",
              "ObjectTemplate.addTemplate a", "ObjectTemplate.useAsBone 0/1/0"});
    EXPECT_EQ(channel(), "");
    auto* t =
        static_cast<AnimatedBundleTemplate*>(const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("rifle"))
                                                 ->queryImplementation(CID_AnimatedBundleTemplate));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->getBoneEntries().size(), 1u);
    EXPECT_EQ(t->getBoneEntries()[0].originOffset.x, 0.0f);
    const std::string one = simple_world::scriptText(t);
    EXPECT_NE(one.find("ObjectTemplate.addTemplate a\nObjectTemplate.useAsBone 0/1/0\n"
                       "ObjectTemplate.setBoneOriginOffset 0/0/0\nrem -------------------------------------\n"),
              std::string::npos)
        << one;
    runLines({"ObjectTemplate.useAsBone 0/2/0", "ObjectTemplate.setBoneOriginOffset 0/0.5/0"});
    EXPECT_EQ(t->getBoneEntries()[0].originOffset.y, 0.0f);
    EXPECT_EQ(t->getBoneEntries()[1].originOffset.y, 0.5f);
}

TEST_F(AnimatedBundles, RemotePathsLeavingTheGameFolderAreRefused) {
    runLines(
        {"ObjectTemplate.create AnimatedBundle rig", "ObjectTemplate.addTemplate a", "ObjectTemplate.useAsBone 0/0/0"});
    channel();
    {
        io::RemoteRequestScope remote;
        const struct {
            const char* line;
            const char* refused;
        } cases[] = {
            {"ObjectTemplate.buildSkeleton ../s.ske", "buildSkeleton: path \"../s.ske\" refused"},
            {"ObjectTemplate.buildSkin hull ../s.skn", "buildSkin: path \"../s.skn\" refused"},
            // A mesh named with its kind is loaded from that file.
            {"ObjectTemplate.buildSkin AnimatedMesh:../../hull inside.skn", "buildSkin: path \"../../hull\" refused"},
            {"ObjectTemplate.createSkeleton /etc/passwd", "createSkeleton: path \"/etc/passwd\" refused"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line);
            runLine(c.line);
            const std::string text = channel();
            EXPECT_NE(text.find(c.refused), std::string::npos) << text;
            EXPECT_EQ(text.find("buildSkeleton. nBones"), std::string::npos);
            EXPECT_EQ(text.find("template not found"), std::string::npos);
        }
        EXPECT_FALSE(std::filesystem::exists("inside.skn"));
        // Inside the game folder a remote line writes as any other.
        runLine("ObjectTemplate.buildSkeleton inside.ske");
        EXPECT_EQ(channel(), "\nSTREAM_WARNING: buildSkeleton. nBones=1");
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()).parent_path() / "s.ske"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()).parent_path() / "s.skn"));
    EXPECT_EQ(objectTemplateManager->getTemplate("rig") != nullptr, true);
    auto* t = dynamic_cast<const AnimatedBundleTemplate*>(objectTemplateManager->getTemplate("rig"));
    EXPECT_TRUE(t->getSkeletonFileName().empty());
    EXPECT_TRUE(std::filesystem::exists("inside.ske"));
}

// Geometry templates for the skin builder: an animated mesh whose one level block holds the
// vertices, and a standard mesh.
struct SkinMeshes {
    SkinMeshes() {
        geom::standardMeshRenderer = renderer;
        geom::geometryTemplateManager = manager;
    }
    ~SkinMeshes() {
        manager->deleteAll();
        manager->release();
        geom::geometryTemplateManager = nullptr;
        geom::standardMeshRenderer = nullptr;
        renderer->release();
    }
    void addAnimated(const std::string& name, const std::vector<Vec3>& vertices) {
        std::filesystem::create_directories("StandardMesh");
        int status = 0;
        korrin_test::commandOutput("/usr/bin/python3 " + korrin_test::sourceDir() +
                                       "/tools/testtools/mesh_files.py sm StandardMesh/" + name + ".sm 8",
                                   &status);
        EXPECT_EQ(status, 0);
        auto* t = static_cast<geom::AnimatedMeshTemplate*>(static_cast<geom::IStandardMeshTemplate*>(
            geom::AnimatedMeshTemplate::create(geom::IID_IStandardMeshTemplate, nullptr)));
        t->setFile(name);
        if (!vertices.empty()) {
            auto* block = new rend::MemVertexBlock();
            EXPECT_TRUE(block->create(0, 0x411, uint32_t(vertices.size())));
            std::vector<float> flat;
            for (const Vec3& v : vertices) flat.insert(flat.end(), {v.x, v.y, v.z, 0, 1, 0, 0, 0});
            EXPECT_TRUE(block->update(flat.data(), 0, uint32_t(flat.size() * 4)));
            t->lodBlocks().resize(1);
            t->lodBlocks()[0].resize(1);
            t->lodBlocks()[0][0].vertexBlock.reset(block);
        }
        manager->addTemplate(static_cast<geom::IStandardMeshTemplate*>(t), name);
        static_cast<geom::IStandardMeshTemplate*>(t)->release();
    }
    void addStandard(const std::string& name) {
        IBase* made = geom::StandardMeshTemplate::create(geom::IID_IStandardMeshTemplate, nullptr);
        auto* t = static_cast<geom::IStandardMeshTemplate*>(made);
        manager->addTemplate(t, name);
        t->release();
    }

    geom::StandardMeshRenderer* renderer = new geom::StandardMeshRenderer();
    geom::IGeometryTemplateManager* manager = static_cast<geom::IGeometryTemplateManager*>(
        geom::GeometryTemplateManager::create(geom::IID_IGeometryTemplateManager, nullptr));
};

TEST_F(AnimatedBundles, BuildSkinBindsEachVertexToTheFirstBoneInReachAsTheIndependentWriterDoes) {
    geom::AnimatedMesh::initMemory();
    SkinMeshes meshes;
    // Bone 0 at the origin, bone 1 at (1, 0, 0) with an origin offset that puts its split at y = 1.
    const std::vector<Vec3> vertices = {
        {0.25f, 0.0f, 0.0f},   // bone 0 only
        {0.5f, 0.25f, 0.0f},   // both in reach: the first; above bone 0: minus its vector
        {1.0f, 0.5f, 0.0f},    // bone 1, below its split at y = 1: plus its vector
        {1.0f, -0.5f, 0.0f},   // bone 1
        {1.0f, -1.0f, 0.5f},   // out of reach
        {1.75f, 0.0f, 0.0f},   // exactly at the distance: left out
        {1.25f, 0.0f, 0.25f},  // bone 1
    };
    meshes.addAnimated("hull", vertices);
    meshes.addAnimated("bare", {});
    meshes.addStandard("rock");
    runLines({"ObjectTemplate.create AnimatedBundle rig", "ObjectTemplate.setCheckBoneDistance 0.75",
              "ObjectTemplate.addTemplate a", "ObjectTemplate.useAsBone 0/0.5/0", "ObjectTemplate.addTemplate b",
              "ObjectTemplate.setPosition 1/0/0", "ObjectTemplate.useAsBone 0.25/0/0.5",
              "ObjectTemplate.setBoneOriginOffset 0/-1/0"});
    channel();

    struct Case {
        const char* mesh;
        const char* messages;
        bool written;
    };
    const Case cases[] = {
        {"nothing", "\nSTREAM_WARNING: buildSkin, template not found: nothing", false},
        {"rock", "\nSTREAM_WARNING: buildSkin, not an animatedMesh.", false},
        {"bare", "\nSTREAM_WARNING: buildSkin failed", false},
        {"hull",
         "\nSTREAM_WARNING: numVers:7\nSTREAM_WARNING: nSkinnedVers:5\nSTREAM_WARNING: NumB=2"
         "\nSTREAM_WARNING: SkinFile create ok:out.skn",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        std::filesystem::remove("out.skn");
        runLine(std::string("ObjectTemplate.buildSkin ") + c.mesh + " out.skn");
        const std::string text = channel();
        EXPECT_NE(text.find(c.messages), std::string::npos) << text;
        EXPECT_EQ(std::filesystem::exists("out.skn"), c.written);
    }
    std::string vertexList;
    for (const Vec3& v : vertices)
        vertexList += std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "|";
    int status = 0;
    korrin_test::commandOutput("/usr/bin/python3 " + korrin_test::sourceDir() +
                                   "/tools/testtools/skin_files.py skin expected.skn 0.75 "
                                   "'0,0,0;0,0.5,0;0,0,0|1,0,0;0.25,0,0.5;0,-1,0' '" +
                                   vertexList + "'",
                               &status);
    ASSERT_EQ(status, 0);
    const std::string written = fileBytes("out.skn");
    EXPECT_EQ(written.size(), 8u + 5 * 31 + 2 + 2 * 8);
    EXPECT_EQ(written, fileBytes("expected.skn"));
    // Read by the independent reader: the vertex exactly at the distance is left out, the one near
    // both bones goes to the first.
    EXPECT_EQ(toolReading("read-skn", "out.skn"),
              "version 1 vertices 5\n"
              "0.25,0,0 1 0 1 0.25,0.5,0\n"
              "0.5,0.25,0 1 0 1 0.5,-0.25,0\n"
              "1,0.5,0 1 1 1 0.25,0.5,0.5\n"
              "1,-0.5,0 1 1 1 0.25,-0.5,0.5\n"
              "1.25,0,0.25 1 1 1 0.5,0,0.75\n"
              "bones 2\nbone0 6\nbone1 6\n");

    // Bone numbers past 16 signed bits would not fit their records: refused, nothing written.
    AnimatedBundleTemplate* rig = templateNamed("rig");
    while (rig->getBoneEntries().size() <= size_t(INT16_MAX)) rig->useAsBone(Vec3(0.0f, 0.0f, 0.0f));
    std::filesystem::remove("out.skn");
    runLine("ObjectTemplate.buildSkin hull out.skn");
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: numVers:7\nSTREAM_WARNING: buildSkin, too many bones: 32768");
    EXPECT_FALSE(std::filesystem::exists("out.skn"));
    geom::AnimatedMesh::closeMemory();
}

// ---- The objects ----------------------------------------------------------------------------------

TEST_F(AnimatedBundles, ConstructionCopiesTheSkeletonAndBindsTheFirstEntryOfEachChild) {
    struct Case {
        std::vector<std::string> lines;
        size_t parts;
        const char* message;
    };
    const Case cases[] = {
        {{"ObjectTemplate.addTemplate a", "ObjectTemplate.bindToSkeletonPart bone_1",
          "ObjectTemplate.bindToSkeletonPart bone_2", "ObjectTemplate.addTemplate b"},
         1,
         "\nSTREAM_ERROR: animatedBundle() bindToSkeleton, all parts not found. sz=1 != 2"},
        {{"ObjectTemplate.bindToSkeletonPart bone_1", "ObjectTemplate.addTemplate a"},
         0,
         "\nSTREAM_ERROR: animatedBundle() bindToSkeleton, all parts not found. sz=0 != 1"},
        {{"ObjectTemplate.addTemplate a", "ObjectTemplate.addTemplate b", "ObjectTemplate.bindToSkeletonPart bone_2"},
         1,
         ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string name = "rig" + std::to_string(n++);
        runLines({"ObjectTemplate.create AnimatedBundle " + name, "ObjectTemplate.createSkeleton chain3.ske"});
        runLines(c.lines);
        channel();
        const IObjectTemplate* t = objectTemplateManager->getTemplate(name);
        auto* bundle = world.createObject<AnimatedBundle>(t);
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(channel(), c.message);
        ASSERT_NE(bundle->getSkeleton(), nullptr);
        EXPECT_NE(bundle->getSkeleton(), dynamic_cast<const AnimatedBundleTemplate*>(t)->getSkeleton());
        EXPECT_EQ(bundle->getSkeleton()->getBoneCount(), 3);
        EXPECT_NE(bundle->getFlags() & OFHasVisualUpdate, 0u);
        ASSERT_EQ(bundle->getSkeletonParts().size(), c.parts);
        if (c.parts == 1) {
            EXPECT_EQ(bundle->getSkeletonParts()[0].child,
                      n == 3 ? bundle->getChild()->getNextSibling() : static_cast<IObject*>(bundle->getChild()));
        }
        EXPECT_EQ(bundle->queryInterface(IID_IAnimatedBundle), static_cast<IAnimatedBundle*>(bundle));
        // The bone setters reach the bones of the copy; bone numbers outside it do nothing.
        Mat4 moved = Mat4::getIdentity();
        moved[12] = 3.0f;
        auto* bones = static_cast<IAnimatedBundle*>(bundle);
        for (int bone : {-1, 3}) {
            bones->setRelativeBoneTransform(bone, moved);
            bones->setPostAbsoluteBoneTransform(bone, moved);
        }
        bones->setRelativeBoneTransform(2, moved);
        bones->setPostAbsoluteBoneTransform(1, moved);
        EXPECT_EQ(bundle->getSkeleton()->getBone(2).localMatrix, moved);
        ASSERT_NE(bundle->getSkeleton()->getBone(1).postAbsoluteMatrix, nullptr);
        EXPECT_EQ(*bundle->getSkeleton()->getBone(1).postAbsoluteMatrix, moved);
        EXPECT_EQ(bundle->getSkeleton()->getBone(0).postAbsoluteMatrix, nullptr);
    }
    // Without skeleton and IK nothing asks for visual updates; setGeometry("") marks the object
    // disabled and keeps its geometry.
    runLines({"ObjectTemplate.create AnimatedBundle plain"});
    auto* plain = world.createObject<AnimatedBundle>(objectTemplateManager->getTemplate("plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getSkeleton(), nullptr);
    EXPECT_EQ(plain->getFlags() & OFHasVisualUpdate, 0u);
    plain->setGeometry("");
    EXPECT_NE(plain->getFlags() & OFIsDisabled, 0u);
    EXPECT_EQ(plain->getGeometry(), nullptr);
    // Bone setters out of the skeleton (and without one) do nothing.
    plain->setRelativeBoneTransform(0, Mat4::getIdentity());
    plain->setPostAbsoluteBoneTransform(0, Mat4::getIdentity());
}

TEST_F(AnimatedBundles, TheVisualUpdateMovesBonesWithPartsAndPartsWithBones) {
    runLines({"ObjectTemplate.create AnimatedBundle rig", "ObjectTemplate.createSkeleton chain2.ske",
              "ObjectTemplate.setAnimatedTextureSpeed 0/2", "ObjectTemplate.addTemplate a",
              "ObjectTemplate.setPosition 1/2/3", "ObjectTemplate.useAsBone 0/0/0", "ObjectTemplate.addTemplate b",
              "ObjectTemplate.setPosition 4/5/6", "ObjectTemplate.setRotation 90/0/0", "ObjectTemplate.useAsBone 0/0/0",
              "ObjectTemplate.addTemplate c", "ObjectTemplate.bindToSkeletonPart bone_1"});
    channel();
    auto* bundle = world.createObject<AnimatedBundle>(objectTemplateManager->getTemplate("rig"));
    ASSERT_NE(bundle, nullptr);
    auto* holder = world.createObject<SimpleObject>(world.createTemplate("SimpleObject", "holder"));
    holder->addChild(bundle);
    IObject* bound = bundle->getChild()->getNextSibling()->getNextSibling();
    bound->updateFlags(OFIsVisible, 0);
    bundle->handleVisualUpdate(0.1f, 10.0f);
    EXPECT_EQ(channel(), "");
    // Bone 1 took child b's translation with the rotation dropped.
    const Mat4& bone1 = bundle->getSkeleton()->getBone(1).localMatrix;
    EXPECT_EQ(bone1[12], 4.0f);
    EXPECT_EQ(bone1[14], 6.0f);
    EXPECT_EQ(bone1[0], 1.0f);
    EXPECT_EQ(bone1[2], 0.0f);
    // The bound child follows bone 1 through the half turn on both sides: x and z negated.
    const Mat4& placed = bound->getRelativeTransformation();
    EXPECT_EQ(placed[12], -4.0f);
    EXPECT_EQ(placed[13], 5.0f);
    EXPECT_EQ(placed[14], -6.0f);
    // No engine drives the holder: the texture transform stays the identity.
    EXPECT_EQ(bundle->getTextureTransform(), Mat4::getIdentity());

    // An entry made before any child stays unmatched, and so does every entry after it; reported
    // at every update.
    runLines({"ObjectTemplate.create AnimatedBundle crossed", "ObjectTemplate.createSkeleton chain2.ske",
              "ObjectTemplate.useAsBone 0/0/0", "ObjectTemplate.addTemplate a", "ObjectTemplate.useAsBone 0/0/0"});
    channel();
    auto* other = world.createObject<AnimatedBundle>(templateNamed("crossed"));
    ASSERT_NE(other, nullptr);
    for (int i = 0; i < 2; ++i) {
        other->handleVisualUpdate(0.0f, 0.0f);
        EXPECT_EQ(channel(), "\nSTREAM_ERROR: updateAnimations:0!=2");
    }
}

// With use-skeleton-part-as-main a bundle passes states to its first grandchild when that is a
// plain animated bundle, and takes its placement from bones 0 and 1 when it has both.
TEST_F(AnimatedBundles, ASkeletonPartAsMainPassesStatesOnAndTakesItsPlacementFromTwoBones) {
    writeChain(1);
    auto* machine = vosk::anim::AnimationStateMachine::init();
    for (const char* state : {"Idle", "Walk", "Run", "Fire"}) machine->createState(state);
    runLines({"ObjectTemplate.create AnimatedBundle inner", "ObjectTemplate.create FireArms innerGun",
              "ObjectTemplate.create Bundle mid", "ObjectTemplate.addTemplate inner",
              "ObjectTemplate.create Bundle midGun", "ObjectTemplate.addTemplate innerGun"});
    struct Case {
        const char* mid;
        const char* skeleton;
        bool passedOn;
        float placedX;  // the x translation the bundle takes; 0: left where it was
    };
    const Case cases[] = {{"mid", "chain2.ske", true, 0.1f}, {"midGun", "chain1.ske", false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mid);
        const std::string name = std::string("outer") + c.mid;
        runLines({"ObjectTemplate.create AnimatedBundle " + name,
                  std::string("ObjectTemplate.createSkeleton ") + c.skeleton, "ObjectTemplate.useSkeletonPartAsMain x",
                  std::string("ObjectTemplate.addTemplate ") + c.mid});
        auto* outer = world.createObject<AnimatedBundle>(templateNamed(name));
        ASSERT_NE(outer, nullptr);
        auto* holder = world.createObject<SimpleObject>(world.createTemplate("SimpleObject", name + "Holder"));
        holder->addChild(outer);
        IObject* grandchild = outer->getChild()->getChild();
        ASSERT_NE(grandchild, nullptr);
        outer->setAnimationState("Fire");
        EXPECT_EQ(outer->getAnimationInstance(), nullptr);
        auto* inner = dynamic_cast<AnimatedBundle*>(grandchild);
        if (c.passedOn) {
            ASSERT_NE(inner, nullptr);
            ASSERT_NE(inner->getAnimationInstance(), nullptr);
            EXPECT_EQ(inner->getAnimationInstance()->getCurrentState(), 3);
        }
        grandchild->updateFlags(OFHasVisualUpdate, 0);
        outer->handleVisualUpdate(0.0f, 0.0f);
        // The grandchild is driven by this object from now on.
        EXPECT_EQ(grandchild->getFlags() & OFHasVisualUpdate, 0u);
        const Mat4& placed = outer->getRelativeTransformation();
        EXPECT_NEAR(placed[12], c.placedX, 1e-6f);
        EXPECT_EQ(placed[0], c.placedX != 0.0f ? -1.0f : 1.0f);
        EXPECT_EQ(placed[10], c.placedX != 0.0f ? -1.0f : 1.0f);
    }
    channel();
    vosk::anim::AnimationStateMachine::close();
}

// The object's state machine instance in the visual update: the return-to rule before the step,
// the template's name as the item suffix, the pose of the state's animation, and a state that
// resets the skeleton putting the bones back in the template's pose.
TEST_F(AnimatedBundles, TheVisualUpdateStepsTheStatesAndPosesTheSkeleton) {
    std::ofstream("posed.ske", std::ios::binary)
        << korrin_test::skeletonBytes("bones", "'Bip01 Pelvis:-:I:0,0,0;Bip01 Spine:0:I:0,1,0'");
    std::filesystem::create_directories("Animations");
    // Ten frames, frame f turned 10 f degrees about z: the last one a quarter turn.
    std::ofstream("Animations/ramp.anim", std::ios::binary) << korrin_test::skeletonBytes("anim-ramp", "10");
    auto* machine = vosk::anim::AnimationStateMachine::init();
    machine->createState("Still");
    ASSERT_TRUE(machine->createState("Turn")->addAnimation("Animations/ramp.anim", 1.0f, false));
    machine->createState("Back")->returnToState("Turn");
    machine->createState("Reset")->mResetSkeleton = true;
    machine->createState("Pick")->mTransitionItem = true;
    const int turn = machine->findState("Turn", false), reset = machine->findState("Reset", false);
    const int picked = machine->createState("Pickrig")->getStateNr();
    runLines({"ObjectTemplate.create AnimatedBundle rig", "ObjectTemplate.createSkeleton posed.ske",
              "ObjectTemplate.setAnimationState Turn"});
    auto* bundle = world.createObject<AnimatedBundle>(templateNamed("rig"));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(channel(), "");
    ASSERT_NE(bundle->getAnimationInstance(), nullptr);
    EXPECT_EQ(bundle->getAnimationInstance()->getCurrentState(), turn);
    const vosk::anim::Skeleton& pose = *templateNamed("rig")->getSkeleton();
    const vosk::anim::Skeleton::Bone& pelvis = bundle->getSkeleton()->getBone(0);

    // Past the end of the animation at full weight: its last frame, and the skeleton pass after it.
    bundle->handleVisualUpdate(2.0f, 0.0f);
    EXPECT_NEAR(std::fabs(pelvis.localMatrix[1]), 1.0f, 1e-4f);
    EXPECT_NEAR(pelvis.localMatrix[0], 0.0f, 1e-4f);
    EXPECT_EQ(pelvis.absoluteMatrix, pelvis.localMatrix);

    struct Case {
        const char* state;
        int current;        // the state the bundle is in after it
        bool templatePose;  // the bones back in the template's pose
    };
    const Case cases[] = {
        {"Back", turn, false},  // returned to before the step: Turn is entered, not Back
        {"Reset", reset, true},
        {"Pick", picked, true},  // the item rule names "Pick" followed by the template's name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        bundle->setAnimationState(c.state);
        EXPECT_EQ(bundle->getAnimationInstance()->getCurrentState(), c.current);
        EXPECT_EQ(pelvis.localMatrix == pose.getBone(0).localMatrix, c.templatePose);
    }
    EXPECT_EQ(channel(), "");
    vosk::anim::AnimationStateMachine::close();
}

// The skeleton goes to the animated meshes of the object and of the line of first children (every
// sibling on each level), null without a skeleton; a later geometry gets it too, and the texture
// transform reaches the mesh at every update.
TEST_F(AnimatedBundles, TheSkeletonGoesToTheMeshesAlongTheFirstChildLine) {
    geom::AnimatedMesh::initMemory();
    {
        SkinMeshes meshes;
        meshes.addAnimated("hull", {});
        runLines({"ObjectTemplate.create SimpleObject leaf", "ObjectTemplate.geometry hull",
                  "ObjectTemplate.create Bundle first", "ObjectTemplate.geometry hull",
                  "ObjectTemplate.addTemplate leaf", "ObjectTemplate.create Bundle second",
                  "ObjectTemplate.geometry hull", "ObjectTemplate.addTemplate leaf"});
        auto meshOf = [](const IObject* object) {
            geom::IGeometry* g = object->getGeometry();
            return g != nullptr ? dynamic_cast<geom::AnimatedMesh*>(g) : nullptr;
        };
        for (const char* skeleton : {"chain3.ske", ""}) {
            SCOPED_TRACE(skeleton);
            const std::string name = std::string("rig") + skeleton;
            runLines({"ObjectTemplate.create AnimatedBundle " + name, "ObjectTemplate.geometry hull",
                      "ObjectTemplate.setAnimatedTextureSpeed 0/2", "ObjectTemplate.addTemplate first",
                      "ObjectTemplate.addTemplate second"});
            if (*skeleton != '\0') runLine(std::string("ObjectTemplate.createSkeleton ") + skeleton);
            auto* bundle = world.createObject<AnimatedBundle>(templateNamed(name));
            ASSERT_NE(bundle, nullptr);
            EXPECT_EQ(channel(), "");
            EXPECT_EQ(bundle->getSkeleton() != nullptr, *skeleton != '\0');
            IObject* first = bundle->getChild();
            IObject* second = first->getNextSibling();
            for (IObject* part : std::vector<IObject*>{bundle, first, second, first->getChild()}) {
                ASSERT_NE(meshOf(part), nullptr);
                EXPECT_EQ(meshOf(part)->getSkeleton(), bundle->getSkeleton());
            }
            // The second child's children are off the line.
            EXPECT_EQ(meshOf(second->getChild())->getSkeleton(), nullptr);

            geom::AnimatedMesh* old = meshOf(bundle);
            bundle->setGeometry("");
            EXPECT_EQ(meshOf(bundle), old);
            bundle->setGeometry("hull");
            EXPECT_EQ(bundle->getFlags() & OFIsDisabled, 0u);
            ASSERT_NE(meshOf(bundle), nullptr);
            EXPECT_EQ(meshOf(bundle)->getSkeleton(), bundle->getSkeleton());

            // No engine: the factor is 0, yet the unchanged identity goes to the mesh.
            auto* holder = world.createObject<SimpleObject>(world.createTemplate("SimpleObject", name + "Holder"));
            holder->addChild(bundle);
            Mat4 stale = Mat4::getIdentity();
            stale[12] = 7.0f;
            meshOf(bundle)->setTextureTransform(stale);
            bundle->handleVisualUpdate(0.0f, 0.0f);
            EXPECT_EQ(meshOf(bundle)->getTextureTransform(), Mat4::getIdentity());
        }
        world.manager->deleteAllRegisteredObjects();
    }
    geom::AnimatedMesh::closeMemory();
}

// The texture scrolls by the ratio and the revolutions of the engine that drives the parent, taken
// at this object's x relative to it (a tracked engine turns its sides apart), once per update.
TEST_F(AnimatedBundles, TheTextureScrollsWithTheEngineOfTheParent) {
    auto* vehicles = new ObjTemplVehicleModule();
    classManager->registerServer(vehicles);
    ASSERT_TRUE(vehicles->init());
    runLines({"ObjectTemplate.create Engine motor", "ObjectTemplate.setEngineType c_ETTank",
              "ObjectTemplate.create AnimatedBundle tread", "ObjectTemplate.setAnimatedTextureSpeed 0.5/2"});
    channel();
    const IObjectTemplate* motor = objectTemplateManager->getTemplate("motor");
    ASSERT_NE(motor, nullptr);
    IObject* engine = motor->createObject();
    ASSERT_NE(engine, nullptr);
    auto* node = dynamic_cast<PhysicsEngine*>(engine->getPhysicsNode());
    ASSERT_NE(node, nullptr);
    node->partOfMaxRPM = 0.4f;
    node->turn = 0.2f;
    engine->setAbsolutePosition(Pos3(5.0f, 0.0f, 0.0f));
    auto* bundle = world.createObject<AnimatedBundle>(templateNamed("tread"));
    ASSERT_NE(bundle, nullptr);
    engine->addChild(bundle);
    bundle->setRelativePosition(Vec3(-1.0f, 0.0f, 0.0f));  // the left side, right of the world's origin
    const float factor = node->getCurrentRatio() * node->getCurrentDifferentialRPM(-1.0f);
    ASSERT_NE(factor, node->getCurrentRatio() * node->getCurrentDifferentialRPM(4.0f));
    for (int update = 1; update <= 2; ++update) {
        bundle->handleVisualUpdate(0.5f, 0.0f);
        EXPECT_FLOAT_EQ(bundle->getTextureTransform()[12], update * factor * 0.5f);
        EXPECT_FLOAT_EQ(bundle->getTextureTransform()[13], update * factor * 2.0f);
    }
    EXPECT_EQ(channel(), "");
    world.manager->deleteAllRegisteredObjects();
    objectTemplateManager->deleteAll();
    vehicles->close();
    vehicles->release();
}

// A vehicle holding the bundle, occupied by soldiers whose skeletons are chains of `bones`.
TEST_F(AnimatedBundles, IkTargetsGoToTheOccupyingSoldierWithinItsSkeleton) {
    runLines({"ObjectTemplate.create AnimatedBundle wheel", "ObjectTemplate.addSkeletonIK bone_3 0/1/0 0/90/0",
              "ObjectTemplate.addSkeletonIK no_such_bone 0/0/0 0/0/0", "ObjectTemplate.addTemplate a",
              "ObjectTemplate.setPosition 0/3/0", "ObjectTemplate.addSkeletonIK bone_2 0/0/0 0/0/0"});
    auto* bundle = world.createObject<AnimatedBundle>(objectTemplateManager->getTemplate("wheel"));
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->getFlags() & OFHasVisualUpdate, 0u);
    auto* vehicle = new simple_world::Vehicle(world.createTemplate("SimpleObject", "jeep"));
    vehicle->init();
    vehicle->addChild(bundle);
    bundle->setRelativePosition(Vec3(0.0f, 0.0f, 2.0f));

    auto soldierOf = [&](int bones) {
        auto* t = new QVSoldierTemplate();
        t->createSkeleton("chain" + std::to_string(bones) + ".ske");
        auto* soldier = dynamic_cast<QVSoldier*>(t->createObject());
        soldier->init();
        return std::make_pair(t, soldier);
    };
    auto [bigTemplate, big] = soldierOf(5);
    auto [smallTemplate, small] = soldierOf(3);
    Mat4 placement = Mat4::getIdentity();
    setRotationFromYawPitchRoll(placement, 90.0f, 0.0f, 0.0f);
    placement[12] = 1.0f;
    big->setAbsoluteTransformation(placement);
    channel();

    // Nobody in the vehicle: no IK.
    bundle->handleVisualUpdate(0.0f, 0.0f);
    EXPECT_TRUE(big->getSkeleton()->getIkHandles().empty());

    Player player;
    vehicle->mOccupant = &player;
    vehicle->mOccupingObject = big;
    for (int i = 0; i < 2; ++i) bundle->handleVisualUpdate(0.0f, 0.0f);
    // The missing bone is reported once and given up.
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: addSkeletonIK, bone not found: \"no such bone\"");
    const auto& entries = dynamic_cast<const AnimatedBundleTemplate*>(bundle->getTemplate())->getIkEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].boneIndex, 3);
    EXPECT_EQ(entries[1].boneIndex, -2);
    EXPECT_EQ(entries[2].boneIndex, 2);
    ASSERT_EQ(big->getSkeleton()->getIkHandles().size(), 2u);
    // The third entry's part is the child: (0, 3, 2) in the world.
    const Vec3& onChild = big->getSkeleton()->getIkHandles()[1].target;
    EXPECT_NEAR(onChild.x, -2.0f, 1e-5f);
    EXPECT_NEAR(onChild.y, 3.0f, 1e-5f);
    EXPECT_NEAR(onChild.z, -1.0f, 1e-5f);
    const vosk::anim::Skeleton::IkHandle& handle = big->getSkeleton()->getIkHandles()[0];
    EXPECT_EQ(handle.bone, 3);
    // (0, 1, 2) in the world, seen from the soldier at (1, 0, 0) turned by 90 degrees.
    EXPECT_NEAR(handle.target.x, -2.0f, 1e-5f);
    EXPECT_NEAR(handle.target.y, 1.0f, 1e-5f);
    EXPECT_NEAR(handle.target.z, -1.0f, 1e-5f);
    // The entry's turn first, then the part's placement as the soldier sees it.
    Mat4 turn = Mat4::getIdentity();
    setRotationFromYawPitchRoll(turn, 0.0f, 90.0f, 0.0f);
    Mat4 seen, expected, reversed;
    rigidInverse(placement, seen);
    affineProduct(bundle->getAbsoluteTransformation(), seen, seen);
    affineProduct(turn, seen, expected);
    affineProduct(seen, turn, reversed);
    ASSERT_NE(expected, reversed);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(handle.orientation[i], expected[i], 1e-5f) << i;

    // A smaller skeleton lacks the first entry's shared index: that entry is skipped.
    vehicle->mOccupingObject = small;
    bundle->handleVisualUpdate(0.0f, 0.0f);
    ASSERT_EQ(small->getSkeleton()->getIkHandles().size(), 1u);
    EXPECT_EQ(small->getSkeleton()->getIkHandles()[0].bone, 2);
    EXPECT_EQ(channel(), "");
    // An occupant that is no soldier gets nothing.
    vehicle->mOccupingObject = vehicle;
    bundle->handleVisualUpdate(0.0f, 0.0f);

    vehicle->mOccupant = nullptr;
    world.manager->deleteAllRegisteredObjects();
    bigTemplate->release();
    smallTemplate->release();
}

}  // namespace
