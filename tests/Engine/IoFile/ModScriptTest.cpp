// A mod folder whose level script lies inside an archive: the console's run finds it there.
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "IoTestSupport.h"
#include "engine/console/OldConsole.h"
#include "support/TestPaths.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace korrin_test;

namespace {

// Runs a level script that exists only inside an archive, then a loose one, and checks after each
// run whether the console reports an archive as its source.
TEST(ModArchives, LevelScriptInsideAnArchiveRunsThroughRun) {
    TempDir dir;
    registerFileModule();
    // The script hands its first argument back as the result, so the text from-archive returning
    // proves that this very script ran.
    writeText(dir / "pack/Korrin/Levels/Harbor/init.con", "var v_local = 1\nv_result = v_arg1\n");
    writeText(dir / "mods/KORRIN/init.con", "rem loose mod script\n");
    std::filesystem::create_directories(dir / "mods/KORRIN/Archives/Korrin/Levels");
    ASSERT_EQ(std::system(("/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/zpk.py pack " +
                           (dir / "mods/KORRIN/Archives/Korrin/Levels/Harbor.zpk") + " " + (dir / "pack") + " --lzo")
                              .c_str()),
              0);
    // With the source folder gone, the archive holds the only copy, so a loose file cannot satisfy
    // the first run. Entry names start at Korrin because the folder packed was pack.
    std::filesystem::remove_all(dir / "pack");

    auto* fs = new UnixFileSystem();
    auto* handler = new FlatArchiveHandler();
    auto* fm = new FileManager();
    fm->setBaseSystem(fs);
    fm->addArchiveHandler(handler);
    IFileManager* previous = fileManager;
    fileManager = fm;
    fm->clearArchives();
    EXPECT_TRUE(fm->addMergeDirectory("mods/KORRIN/Archives/", "Korrin/Levels/"));
    {
        // The inner scope ends the console while the test's manager is still installed.
        AssertCapture quiet;
        OldConsole console;
        std::string result;
        EXPECT_TRUE(console.run("Korrin/Levels/Harbor/init", "from-archive", "", "", "", "", "", "", "", result));
        EXPECT_EQ(result, "from-archive");
        EXPECT_TRUE(console.getScriptFromArchive());
        // The second run must clear the flag set by the first. It also finds the mods/KORRIN
        // folder under a lower-case name.
        EXPECT_TRUE(console.run("mods/korrin/init", "", "", "", "", "", "", "", "", result));
        EXPECT_FALSE(console.getScriptFromArchive());
    }
    fileManager = previous;
    fm->release();
    handler->release();
    fs->release();
}

}  // namespace
