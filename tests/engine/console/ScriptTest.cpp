// Running and including script files found through the file manager on the local disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "TestCommands.h"
#include "engine/console/OldConsole.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using namespace vosk::zarn;
using vosk::zarn::io::OldConsole;

namespace {

class Scripts : public ::testing::Test {
protected:
    void SetUp() override {
        testcmd::registerOnce();
        // The initialiser of a function-local static runs once per process, so the file module is
        // registered for the first test and not again for later ones.
        static bool registered = [] {
            classManager->registerServer(static_cast<IModule*>(io::FileModule::create(IID_IModule, nullptr)));
            return true;
        }();
        (void)registered;
        // mkdtemp replaces the XXXXXX in place, so this must be a writable array; afterwards it
        // holds the real folder name.
        char pattern[] = "/tmp/console-scripts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mOldCwd = fs::current_path();
        fs::current_path(mRoot);
        mBase = static_cast<io::IFileSystem*>(
            classManager->createInstance(io::CID_UnixFileSystem, io::IID_IFileSystem, nullptr));
        ASSERT_NE(mBase, nullptr);
        mManager = new io::FileManager();
        mManager->setBaseSystem(mBase);
        mSaved = io::fileManager;
        io::fileManager = mManager;
        setChannelStream(&mChannel);
    }
    // The order matters: the channel lets go of mChannel before that member is destroyed, the
    // global pointer is restored before the manager behind it is released, and the current
    // directory moves back before its folder is deleted.
    void TearDown() override {
        setChannelStream(nullptr);
        io::fileManager = mSaved;
        mManager->release();
        mBase->release();
        fs::current_path(mOldCwd);
        fs::remove_all(mRoot);
    }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((mRoot / name).parent_path());
        // Binary mode and the string's own length keep line feeds and zero bytes as given. The
        // temporary stream closes at the end of the statement, so the text is on disk before a
        // script is run.
        std::ofstream(mRoot / name, std::ios::binary) << text;
    }
    std::string var(const std::string& name) {
        std::string v;
        // The marker tells an undefined variable from one that is defined but empty.
        return c.exchangeVariable(name, v) ? v : "<undefined>";
    }
    // A line as the server executes one from standard input.
    std::string typed(const std::string& line) {
        std::string r;
        c.executeLine(line + "\n", r, true, true, false, true, false);
        return r;
    }

    OldConsole c;
    fs::path mRoot, mOldCwd;
    io::IFileSystem* mBase = nullptr;
    io::FileManager* mManager = nullptr;
    io::IFileManager* mSaved = nullptr;
    std::ostringstream mChannel;
};

TEST_F(Scripts, RunGivesArgumentsAndResultOnALevelOfItsOwn) {
    write("args.con",
          "var v_inside = 1\n"
          "echo v_noArg : v_arg1 , v_arg2 , v_arg3 -> v_result\n");
    std::string result;
    // The empty second argument still counts because a later one is set, while the trailing empty
    // ones don't: "a", "", "c" give v_noArg 3. echo joins its words without spaces, hence
    // "3:a,,c".
    EXPECT_TRUE(c.run("args", "a", "", "c", "", "", "", "", "", result));
    EXPECT_EQ(result, "3:a,,c");
    EXPECT_EQ(var("v_inside"), "<undefined>");
    EXPECT_EQ(c.getDepth(), 0);

    // include runs on the caller's level: its definitions stay.
    write("args.inc", "var v_inside = 2\nv_result = v_arg1\n");
    // The same name "args" now means args.inc, since include adds .inc where run adds .con.
    EXPECT_TRUE(c.include("args", "x", "", "", "", "", "", "", "", result));
    EXPECT_EQ(result, "x");
    EXPECT_EQ(var("v_inside"), "2");
    EXPECT_EQ(var("v_arg1"), "x");
}

TEST_F(Scripts, StatementsRunAndIncludeWithCapture) {
    write("sum.con", "Test.add v_arg1 v_arg2 -> v_result\n");
    c.addVariable("v_out", "");
    // The sum 7 passes from Test.add into the script's v_result, from there into the result of
    // run, and through the arrow into v_out; the caller still gets it back as text.
    EXPECT_EQ(typed("run sum 2 5 -> v_out"), "7");
    EXPECT_EQ(var("v_out"), "7");
    // A script at the highest level refuses the block statements when included.
    write("top.inc", "if 1\nvar v_after = 1\n");
    typed("include top");
    // The refused first line doesn't stop the file. The second still defines v_after, which
    // outlives the include because no level was opened for it.
    EXPECT_EQ(var("v_after"), "1");
    EXPECT_NE(mChannel.str().find("Error top.inc (0): \"if\" not allowed on the highest level!"), std::string::npos);
}

TEST_F(Scripts, ErrorsNameTheFileAndLineAndExecutionGoesOn) {
    write("err.con", "\nrem one\nrem two\nrem three\nNope.x\nvar v_later = 1\nv_result = v_later\n");
    std::string result;
    EXPECT_TRUE(c.run("err", "", "", "", "", "", "", "", "", result));
    EXPECT_EQ(result, "1");
    // Four lines stand before Nope.x, the first of them blank, and the expected number is 3, so it
    // is not simply the zero-based position in the file. Comparing the whole stream also proves
    // that nothing else was reported. The bad line doesn't make run fail.
    EXPECT_EQ(mChannel.str(),
              "\nSTREAM_WARNING: Error err.con (3): Unknown object or method!"
              "\nSTREAM_WARNING: Error err.con: Unknown object or method!");
    EXPECT_EQ(c.getCurrentFile(), "");
    EXPECT_EQ(c.getLineNumber(), 0);
}

TEST_F(Scripts, MissingFileAndEmptyFile) {
    std::string result = "kept";
    EXPECT_FALSE(c.run("missing", "", "", "", "", "", "", "", "", result));
    EXPECT_EQ(result, "Could not open file: missing.con!");
    EXPECT_EQ(mChannel.str(), "\nSTREAM_WARNING: Couldn't open console script \"missing.con\"");
    EXPECT_EQ(c.getDepth(), 0);

    write("empty.con", "");
    result = "kept";
    EXPECT_TRUE(c.run("empty", "", "", "", "", "", "", "", "", result));
    // A script that never sets v_result leaves the caller's text alone, whereas a file that can't
    // be opened replaces it with a message.
    EXPECT_EQ(result, "kept");
    EXPECT_EQ(var("v_result"), "<undefined>");
}

TEST_F(Scripts, NamesGetTheirExtensionAndRelativePaths) {
    write("dir.x/plain", "v_result = dotted\n");
    // With relative paths on, sub/x is looked up beside this script, as mods/base/sub/x.con. It
    // returns "inner", to which the second line adds "@".
    write("mods/base/init.con", "run sub/x -> v_result\necho v_result @ -> v_result\n");
    write("mods/base/sub/x.con", "Test.word v_arg1 -> v_result\nv_result = inner\n");
    write("init.con", "v_result = root\n");
    std::string result;
    EXPECT_TRUE(c.run("dir.x/plain", "", "", "", "", "", "", "", "", result));  // a dot in a folder: no extension
    EXPECT_EQ(result, "dotted");

    c.setUseRelativePaths(true);
    c.setWorkingPath("mods/base/");
    EXPECT_TRUE(c.run("init", "", "", "", "", "", "", "", "", result));
    EXPECT_EQ(result, "inner@");
    // The nested run of sub/x must not leave its own folder behind as the working path.
    EXPECT_EQ(c.getWorkingPath(), "mods/base/");
    // A leading slash or backslash starts from the root instead of the working path, so this opens
    // init.con and not mods/base/init.con.
    EXPECT_TRUE(c.run("/init", "", "", "", "", "", "", "", "", result));
    EXPECT_EQ(result, "root");
    EXPECT_TRUE(c.run("\\init", "", "", "", "", "", "", "", "", result));
    EXPECT_EQ(result, "root");
}

TEST_F(Scripts, LastLineWithoutLineFeedRunsAndAZeroByteEndsTheText) {
    write("tail.con", "var v_a = 1\nv_result = v_a");
    std::string result;
    EXPECT_TRUE(c.run("tail", "", "", "", "", "", "", "", "", result));
    EXPECT_EQ(result, "1");
    // 25 is the full length of the literal: two statements of 12 characters and a line feed. The
    // zero byte follows the 3 directly, and the statement it cuts off doesn't run either, so the
    // result stays 2.
    write("zero.con", std::string("v_result = 2\nv_result = 3", 25) + std::string(1, '\0') + "\nv_result = 4\n");
    EXPECT_TRUE(c.run("zero", "", "", "", "", "", "", "", "", result));
    EXPECT_EQ(result, "2");
    // Cut there, but not silently: the name and the line are reported.
    EXPECT_NE(mChannel.str().find("Console script \"zero.con\" holds a zero byte in line 2"), std::string::npos)
        << mChannel.str();
}

TEST_F(Scripts, RemoteUsersRunOnlyScriptsInsideTheGameFolder) {
    char pattern[] = "/tmp/console-outside-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path outside = pattern;
    std::ofstream(outside / "evil.con") << "v_result = ran\n";
    // The link gives the outside folder a name that looks as if it lay below mRoot, so refusing it
    // takes more than a look at the text of the path.
    fs::create_symlink(outside, mRoot / "away");
    write("mods/ok.con", "v_result = ok\n");
    const std::string absolute = (outside / "evil.con").string();
    std::string result;
    {
        // The remote state lasts as long as this object. After the block, the same absolute path
        // that was refused runs.
        io::RemoteRequestScope remote;
        for (const std::string& name :
             {absolute, std::string("../") + outside.filename().string() + "/evil.con", std::string("away/evil.con")}) {
            SCOPED_TRACE(name);
            result.clear();
            EXPECT_FALSE(c.run(name, "", "", "", "", "", "", "", "", result));
            EXPECT_FALSE(c.include(name, "", "", "", "", "", "", "", "", result));
            EXPECT_NE(result.find("Could not open file"), std::string::npos);
        }
        EXPECT_EQ(typed("run away/evil.con \"v_x\""),
                  "Could not open file: away/evil.con! The path leaves the game folder.");
        EXPECT_TRUE(c.run("mods/ok", "", "", "", "", "", "", "", "", result));
        EXPECT_EQ(result, "ok");
    }
    EXPECT_NE(mChannel.str().find("run: path \"" + absolute + "\" refused for a remote user"), std::string::npos);
    EXPECT_TRUE(c.run(absolute, "", "", "", "", "", "", "", "", result));  // the server's own scripts
    EXPECT_EQ(result, "ran");
    // TearDown deletes only mRoot, and remove_all takes away the link there without following it,
    // so this folder has to be removed here.
    fs::remove_all(outside);
}

TEST_F(Scripts, RunLeavesLevelsAScriptLeftOpen) {
    write("open.con", "if 1\nif 1\nvar v_x = 1\n");
    std::string result;
    c.incDepth();
    EXPECT_TRUE(c.run("open", "", "", "", "", "", "", "", "", result));
    // The script ran on level 2 and its two open ifs raised that to 4; run goes back to the
    // caller's 1.
    EXPECT_EQ(c.getDepth(), 1);
    // include leaves them open in the caller.
    write("open.inc", "if 1\n");
    EXPECT_TRUE(c.include("open", "", "", "", "", "", "", "", "", result));
    EXPECT_EQ(c.getDepth(), 2);
}

TEST_F(Scripts, ScriptsThatRunThemselvesStop) {
    write("self.con", "Test.add v_count 1 -> v_count\nrun self\n");
    write("selfinc.inc", "Test.add v_count 1 -> v_count\ninclude selfinc\n");
    c.addVariable("v_count", "0");
    std::string result;
    EXPECT_TRUE(c.run("self", "", "", "", "", "", "", "", "", result));
    // v_count lives on the caller's level, so each nested run adds to the same variable. The
    // refused innermost run doesn't make the outermost one fail.
    EXPECT_EQ(var("v_count"), std::to_string(OldConsole::MaxScriptNesting));
    EXPECT_EQ(c.getDepth(), 0);
    c.setVariable("v_count", "0");
    EXPECT_TRUE(c.include("selfinc", "", "", "", "", "", "", "", "", result));
    EXPECT_EQ(var("v_count"), std::to_string(OldConsole::MaxScriptNesting));
}

// A script that runs itself three times a pass (in two spellings of its name) would run 3^32
// times within the nesting depth: one outermost run makes at most MaxRecursiveRuns runs of a
// running script, says so once, and the next outermost run has the whole number again.
TEST_F(Scripts, AScriptRunningItselfSeveralTimesAPassStopsAfterABoundedNumberOfRuns) {
    write("fan.con", "Test.add v_count 1 -> v_count\nrun fan\nrun FAN\nrun fan\n");
    for (int outermost = 0; outermost < 2; ++outermost) {
        // In the second round v_count already exists with the first round's total, so this call
        // has to overwrite it.
        c.addVariable("v_count", "0");
        mChannel.str("");
        std::string result;
        EXPECT_TRUE(c.run("fan", "", "", "", "", "", "", "", "", result));
        // The outermost run isn't a recursive one but adds to v_count as well, hence the extra 1.
        EXPECT_EQ(var("v_count"), std::to_string(OldConsole::MaxRecursiveRuns + 1));
        EXPECT_EQ(c.getDepth(), 0);
        const std::string said = "Couldn't open console script \"fan.con\": it ran itself 1024 times";
        const size_t first = mChannel.str().find(said);
        EXPECT_NE(first, std::string::npos) << mChannel.str().substr(0, 2000);
        EXPECT_EQ(mChannel.str().find(said, first + 1), std::string::npos);
    }
}

TEST_F(Scripts, ArchiveRestrictedCommandsAfterAScriptFromAnArchive) {
    // An archive written by the project's independent test writer, mounted under "packed/".
    write("pack/packed/arch.con", "v_result = packed\n");
    write("plain.con", "v_result = plain\n");
    const std::string tool = "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/zpk.py pack ";
    fs::create_directories(mRoot / "Archives");
    ASSERT_EQ(std::system((tool + (mRoot / "Archives/packed.zpk").string() + " " + (mRoot / "pack").string()).c_str()),
              0);
    auto* handler = static_cast<io::IArchiveHandler*>(
        classManager->createInstance(io::CID_FlatArchiveHandler, io::IID_IArchiveHandler, nullptr));
    ASSERT_NE(handler, nullptr);
    mManager->addArchiveHandler(handler);
    ASSERT_TRUE(mManager->addArchive("Archives/", "packed.zpk"));
    // From here on the archive holds the only copy of arch.con.
    fs::remove_all(mRoot / "pack");

    std::string result, r;
    ASSERT_TRUE(c.run("packed/arch", "", "", "", "", "", "", "", "", result));
    EXPECT_EQ(result, "packed");
    EXPECT_TRUE(c.getScriptFromArchive());
    // While the mark is set, this method is refused to end users but still open to full access.
    EXPECT_EQ(c.handleCommand("Acc4.m", r, c_endUserAccess), 2);
    EXPECT_EQ(r, "Unauthorised method!");
    // The assignment empties r and passes it on in one step, so no old message is left in it.
    EXPECT_EQ(c.handleCommand("Acc4.m", r = "", c_fullAccess), 0);
    // include does not change the mark; the next run of a plain file clears it.
    EXPECT_TRUE(c.include("plain.con", "", "", "", "", "", "", "", "", result));
    EXPECT_TRUE(c.getScriptFromArchive());
    EXPECT_TRUE(c.run("plain", "", "", "", "", "", "", "", "", result));
    EXPECT_FALSE(c.getScriptFromArchive());
    EXPECT_EQ(c.handleCommand("Acc4.m", r = "", c_endUserAccess), 0);
    mManager->clearArchives();
    mManager->removeArchiveHandler(handler);
    handler->release();
}

TEST_F(Scripts, LoopScriptOfTemplateStyleLines) {
    write("loop.con", "var v_s = a\nwhile v_s != axxx\necho v_s x -> v_s\nendWhile\nv_result = v_s\n");
    // The text grows from a to ax, axx and axxx in three passes. The while is allowed because run
    // gives the script a level below the highest.
    EXPECT_EQ(typed("run loop"), "axxx");
}

}  // namespace
