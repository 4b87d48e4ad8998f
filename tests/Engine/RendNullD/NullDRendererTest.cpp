// The null renderer: its identity, the modules that register it and its singletons, and the global
// cluster read from "allocationdata.dat" beside the running script, through the real file manager
// and the real Renderer commands.
#include <gtest/gtest.h>

#include <string>

#include "../IoFile/IoTestSupport.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/Rend/IRenderer.h"
#include "Engine/Rend/RendModule.h"
#include "Engine/RendMisc/MiscModule.h"
#include "Engine/RendMisc/RenderView.h"
#include "Engine/RendNullD/NullDModule.h"
#include "Engine/RendNullD/NullDRenderer.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using namespace vosk::zarn::rend;
using korrin_test::AssertCapture;
using korrin_test::TempDir;
using korrin_test::writeText;

namespace {

// Tests the null renderer on its own, as a singleton made through the class manager, and as the
// target of the Renderer script commands. Its constructor and destructor keep the global
// rendererNullD in step, while renderer is the interface slot the commands work on. In the cluster
// tests a script in a temporary folder runs through the real file manager, and the renderer reads
// two sizes from the file beside it. The explicit length of 8 is needed here because the bytes
// include zeros, where a plain C string would end, in this case at once.
const std::string kAllocation("\x00\x10\x00\x00\x00\x02\x00\x00", 8);  // 4096, 512

TEST(NullDRenderer, IdentityAndFactory) {
    EXPECT_EQ(NullDRenderer::create(IID_IRenderView, nullptr), nullptr);
    // The object exists before the interface is asked for, so a refusal has to destroy it and
    // clear the global again.
    EXPECT_EQ(rendererNullD, nullptr);  // made and destroyed again
    NullDRenderer outer;
    EXPECT_EQ(NullDRenderer::create(IID_IRenderer, &outer), nullptr);

    IBase* made = NullDRenderer::create(IID_INullDRenderer, nullptr);
    ASSERT_NE(made, nullptr);
    auto* r = static_cast<IRenderer*>(made);
    // The newly made renderer takes over the global although outer is still alive.
    EXPECT_EQ(static_cast<IBase*>(rendererNullD), made);
    EXPECT_EQ(r->queryInterface(IID_IBase), made);
    EXPECT_EQ(r->queryInterface(IID_IRenderer), made);
    EXPECT_EQ(r->queryInterface(IID_IRenderView), nullptr);
    EXPECT_EQ(r->getGlobalCluster(), "");
    EXPECT_EQ(r->getGlobalStaticVertexBufferNumBytes(), 0u);
    EXPECT_EQ(r->addRef(), 2);
    EXPECT_EQ(r->release(), 1);
    EXPECT_EQ(r->release(), 0);
    EXPECT_EQ(rendererNullD, nullptr);
}

TEST(NullDRenderer, ModulesRegisterTheClassAndCreateBothSingletons) {
    std::vector<SingletonRegInfo> singletons;
    Module rendModule;
    rendModule.getSingletonList(singletons);
    ASSERT_EQ(singletons.size(), 2u);
    EXPECT_EQ(singletons[0].name, "Renderer");
    EXPECT_EQ(singletons[0].interfaceId, 500000u);
    EXPECT_EQ(singletons[0].defaultClassId, 47519321u);
    EXPECT_EQ(singletons[1].name, "RenderView");
    EXPECT_EQ(singletons[1].interfaceId, 500030u);
    EXPECT_EQ(singletons[1].defaultClassId, 184730624u);
    EXPECT_NE(rendModule.queryInterface(IID_IClassServer), nullptr);

    for (IModule* m : {static_cast<IModule*>(new Module()), static_cast<IModule*>(new NullDModule()),
                       static_cast<IModule*>(new MiscModule())}) {
        classManager->registerServer(m);
        // The test gives up its own reference right after registering; the lookups below depend on
        // the class manager keeping the module alive.
        m->release();
    }
    uint32_t cid = 0;
    ASSERT_TRUE(classManager->getClassID("vosk.zarn.rend.Renderer.NullDevice", cid));
    EXPECT_EQ(cid, 47519321u);
    ASSERT_TRUE(classManager->getClassID("vosk.zarn.rend.RenderView.Standard", cid));
    EXPECT_EQ(cid, 184730624u);
    // Has to follow the registration, since the singletons are created from the default class ids
    // the modules supply.
    classManager->initSingletons();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(static_cast<IRenderer*>(rendererNullD), renderer);
    ASSERT_NE(renderView, nullptr);
    EXPECT_FLOAT_EQ(renderView->getAspect(), 0.75f);
}

// A temporary game folder with the real file manager, the Renderer commands registered and a null
// renderer in the "Renderer" slot.
class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        korrin_test::registerFileModule();
        auto* fs = new io::UnixFileSystem();
        mFileManager = new io::FileManager();
        mFileManager->setBaseSystem(fs);
        fs->release();
        // The globals are saved before being replaced, because another test in the same process
        // may have filled them, as the singleton test above does with the renderer.
        mSavedFileManager = io::fileManager;
        io::fileManager = mFileManager;
        mSavedRenderer = renderer;
        // Creating it also sets rendererNullD, so both globals lead to the same object during a
        // case.
        renderer = static_cast<IRenderer*>(NullDRenderer::create(IID_IRenderer, nullptr));
        mModule.init();
        io::mainConsole->setUseRelativePaths(true);  // as the server runs its scripts
    }
    void TearDown() override {
        io::mainConsole->setUseRelativePaths(false);
        // The module is closed while the case's renderer and file manager are still in place; then
        // the globals get their former values back.
        mModule.close();
        renderer->release();
        renderer = mSavedRenderer;
        io::fileManager = mSavedFileManager;
        mFileManager->release();
    }
    // Runs the script and answers the channel output.
    std::string run(const std::string& script) {
        AssertCapture capture;
        static_cast<io::OldConsole*>(io::mainConsole)->run(script);
        // The capture ends with this function, so its reports are copied to a member for the test
        // to look at afterwards.
        mReports = capture.expressions();
        return capture.output();
    }
    // Asked through the concrete pointer, while the tests ask for the vertex size through the
    // interface; both reach the renderer made in SetUp.
    unsigned indexBytes() const { return rendererNullD->getGlobalStaticIndexBufferNumBytes(); }

    TempDir mDir;
    io::FileManager* mFileManager = nullptr;
    io::IFileManager* mSavedFileManager = nullptr;
    IRenderer* mSavedRenderer = nullptr;
    Module mModule;
    std::string mReports;
};

TEST_F(ClusterTest, BeginReadsTheSizesBesideTheScriptAndEndClearsThem) {
    writeText(mDir / "Levels/Forest/init.con", "Renderer.beginGlobalCluster forest\n");
    // Just the first eight bytes count, two 32-bit sizes; the text behind them must neither be
    // read nor reported.
    writeText(mDir / "Levels/Forest/allocationdata.dat", kAllocation + "trailing bytes are not read");
    writeText(mDir / "Levels/Forest/end.con", "Renderer.endGlobalCluster\n");
    // The folder's spelling differs from the one on disk: the file manager resolves it.
    EXPECT_EQ(run("levels/forest/init"),
              "\nSTREAM_DEBUG: forest levels/forest/"
              "\nSTREAM_DEBUG: m_globalStaticVertexBufferNumBytes 4096"
              "\nSTREAM_DEBUG: m_globalStaticIndexBufferNumBytes 512");
    EXPECT_EQ(mReports, "");
    EXPECT_EQ(renderer->getGlobalCluster(), "forest");
    EXPECT_EQ(renderer->getGlobalStaticVertexBufferNumBytes(), 4096u);
    EXPECT_EQ(indexBytes(), 512u);

    // Ending a cluster clears the name and both sizes and prints nothing.
    EXPECT_EQ(run("levels/forest/end"), "");
    EXPECT_EQ(renderer->getGlobalCluster(), "");
    EXPECT_EQ(renderer->getGlobalStaticVertexBufferNumBytes(), 0u);
    EXPECT_EQ(indexBytes(), 0u);
}

TEST_F(ClusterTest, WithoutTheFileOnlyTheFirstLineAndSizesZero) {
    writeText(mDir / "Levels/Forest/init.con", "Renderer.beginGlobalCluster forest\n");
    writeText(mDir / "Levels/Forest/allocationdata.dat", kAllocation);
    writeText(mDir / "Levels/Desert/init.con", "Renderer.beginGlobalCluster dunes\n");
    run("Levels/Forest/init");
    // Guards the point of the test: without sizes from the first cluster, the zeros below would
    // prove nothing.
    ASSERT_EQ(renderer->getGlobalStaticVertexBufferNumBytes(), 4096u);
    // A second begin replaces the name and the sizes.
    EXPECT_EQ(run("Levels/Desert/init"), "\nSTREAM_DEBUG: dunes Levels/Desert/");
    EXPECT_EQ(renderer->getGlobalCluster(), "dunes");
    // The folder has no allocation file, so nothing overwrites the sizes; begin must reset them
    // itself, or 4096 would remain from the forest.
    EXPECT_EQ(renderer->getGlobalStaticVertexBufferNumBytes(), 0u);
    EXPECT_EQ(indexBytes(), 0u);
}

TEST_F(ClusterTest, ShortFileIsReportedByTheReadsAndKeepsWhatTheyProduced) {
    writeText(mDir / "Levels/Short/init.con", "Renderer.beginGlobalCluster short\n");
    // Five bytes: the first four make 256, and a single one is left for the second size.
    writeText(mDir / "Levels/Short/allocationdata.dat", std::string("\x00\x01\x00\x00\x07", 5));
    const std::string out = run("Levels/Short/init");
    EXPECT_NE(mReports, "");
    EXPECT_EQ(renderer->getGlobalCluster(), "short");
    EXPECT_EQ(renderer->getGlobalStaticVertexBufferNumBytes(), 256u);
    // The second size is still printed after its short read. The test looks for the line alone and
    // leaves the number open.
    EXPECT_NE(out.find("m_globalStaticIndexBufferNumBytes"), std::string::npos);
}

TEST_F(ClusterTest, WrongArgumentCountsDoNothingAndNoRendererMeansNoCommand) {
    auto* console = static_cast<io::OldConsole*>(io::mainConsole);
    std::string result;
    // Without its argument the command must not reach the renderer, so the name stays empty.
    console->executeLine("Renderer.beginGlobalCluster", result, false, false, false, false, false);
    EXPECT_EQ(renderer->getGlobalCluster(), "");
    IRenderer* saved = renderer;
    renderer = nullptr;
    // Refused while there is no renderer: reaching the operation would crash here.
    console->executeLine("Renderer.endGlobalCluster", result, false, false, false, false, false);
    // Must be put back before the case ends, since TearDown releases through this pointer.
    renderer = saved;
}

TEST_F(ClusterTest, MissingFileManagerIsReported) {
    io::fileManager = nullptr;
    AssertCapture capture;
    renderer->beginGlobalCluster("lost");
    EXPECT_EQ(capture.expressions(), "io::fileManager|Filemanager not created;");
    EXPECT_EQ(capture.get()[0].path, "Engine/RendNullD/NullDRendererStates");
    // The name is stored before the file manager is needed, so it stays set while the sizes remain
    // zero.
    EXPECT_EQ(renderer->getGlobalCluster(), "lost");
    EXPECT_EQ(renderer->getGlobalStaticVertexBufferNumBytes(), 0u);
    io::fileManager = mFileManager;
}

}  // namespace
