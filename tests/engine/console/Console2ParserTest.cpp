// The second interpreter: lines and script files run through the second model's manager.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Console2Probe.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "engine/console/Console.h"
#include "engine/console/Console2Parser.h"
#include "engine/console/ConsoleBinding.h"

namespace fs = std::filesystem;
using namespace vosk::zarn;
using console::Object;
using console::Parser;
using console2test::Probe;

namespace {

// Scripts live in a temporary folder reached through a file manager on the local disk.
class Console2Parser : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/console2-parser-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mBase = static_cast<io::IFileSystem*>(io::UnixFileSystem::create(io::IID_IFileSystem, nullptr));
        ASSERT_NE(mBase, nullptr);
        mFiles = new io::FileManager();
        mFiles->setBaseSystem(mBase);
        mSavedFiles = io::fileManager;
        io::fileManager = mFiles;
        setChannelStream(&mChannel);
        mManager.registerObjects(mObjects, "test", "");
    }
    void TearDown() override {
        setChannelStream(nullptr);
        io::fileManager = mSavedFiles;
        mFiles->release();
        mBase->release();
        fs::remove_all(mRoot);
    }
    std::string path(const std::string& name) const { return (mRoot / name).string(); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(mRoot / name, std::ios::binary) << text;
    }
    std::string var(const std::string& name) {
        std::string value = "<undefined>";
        mParser.exchangeVariable(name, value);
        return value;
    }
    int line(const std::string& text) {
        mResult.clear();
        return mParser.handleCommand(text, mResult, c_noAccess);
    }
    bool run(const std::string& name, const std::string& a1 = "", const std::string& a2 = "") {
        mResult.clear();
        return mParser.run(path(name), a1, a2, "", "", "", "", "", "", mResult);
    }

    fs::path mRoot;
    io::IFileSystem* mBase = nullptr;
    io::FileManager* mFiles = nullptr;
    io::IFileManager* mSavedFiles = nullptr;
    std::ostringstream mChannel;

    // Commands: Tank.fire works on the tank the World property supplies; count is a function
    // under no object name; Tank.range takes one or two arguments.
    ConsoleObjects mRegistry;
    console::Manager mManager{mRegistry};
    Probe mFire{"fire", "Tank", console::OFWorksOnObject, 0, 3};
    Probe mRange{"range", "Tank", 0, 1, 2};
    Probe mCount{"count", nullptr};
    Probe mWorld{"current", "World", console::OFObjectProperty};
    std::vector<Object*> mObjects{&mFire, &mRange, &mCount, &mWorld};
    Parser mParser{&mManager};
    std::string mResult;
};

TEST_F(Console2Parser, CommandsAreFoundInTheManagerWithoutChecks) {
    struct Case {
        const char* line;
        int status;
        const char* result;  // the result text starts as "before"
    } cases[] = {
        {"", io::LSNothing, "before"},
        {"  \t ", io::LSNothing, "before"},
        {"Tank.missing 1", io::LSExecuted, "before"},  // not in the manager: nothing, no message
        {"nowhere", io::LSExecuted, "before"},
        {"count a b", io::LSExecuted, "ran 2"},  // a word without "." is a function
        {"COUNT.", io::LSExecuted, "ran 0"},
        {"tank.RANGE 5", io::LSExecuted, "ran 1"},
        {"Tank.range 1 2 3", io::LSExecuted, "ERROR, To many args"},
        {"Tank.range", io::LSExecuted, "ERROR, To few args"},
        {"Tank.fire", io::LSError, "Method is not active (2)!"},  // no object property for Tank
        // Statements of the first interpreter that this one does not have are command words.
        {"beginNoExecution", io::LSExecuted, "before"},
        {"alias x Tank.fire", io::LSExecuted, "before"},
        {"include other", io::LSExecuted, "before"},
        {"run other", io::LSExecuted, "before"},
        {"echo a b \"c d\"", io::LSEcho, "abc d"},
        {"Tank.range 1 -> ", io::LSError, "A variable is required after \"->\"!"},
    };
    for (const Case& c : cases) {
        mResult = "before";
        EXPECT_EQ(mParser.handleCommand(c.line, mResult, c_noAccess), c.status) << c.line;
        EXPECT_EQ(mResult, c.result) << c.line;
        EXPECT_EQ(console::currentParser, &mParser);
    }
    EXPECT_EQ(mChannel.str(), "");
}

TEST_F(Console2Parser, CommandsOnAnObjectNeedAnObjectPropertyWithAnInstance) {
    EXPECT_EQ(line("Tank.fire"), io::LSError);
    EXPECT_EQ(mResult, "Method is not active (2)!");

    mWorld.returnName = "tank";
    Probe supplier{"current", "World", console::OFObjectProperty};
    supplier.returnName = "TANK";
    std::vector<Object*> later{&supplier};
    mManager.registerObjects(later, "later", "");
    EXPECT_EQ(line("Tank.fire"), io::LSError);
    EXPECT_EQ(mResult, "Method is not active (3)!");

    int tank = 0;
    supplier.returned = &tank;
    line("var v_shot");
    EXPECT_EQ(line("Tank.fire a -> v_shot"), io::LSExecuted);
    EXPECT_EQ(mResult, "ran 1");
    EXPECT_EQ(mFire.lastObject, &tank);
    EXPECT_EQ(var("v_shot"), "ran 1");

    supplier.flags |= console::OFWorksOnObject;
    EXPECT_EQ(line("Tank.fire"), io::LSError);
    EXPECT_EQ(mResult, "Do not support MethodObjectProperty yet!");
}

TEST_F(Console2Parser, CaptureOfAnUnknownCommandStoresTheUnchangedText) {
    line("var v_out = old");
    mResult = "kept";
    EXPECT_EQ(mParser.handleCommand("Nobody.home -> v_out", mResult, c_noAccess), io::LSExecuted);
    EXPECT_EQ(mResult, "kept");
    EXPECT_EQ(var("v_out"), "kept");
}

TEST_F(Console2Parser, VarRedefinitionKeepsTheFirstValue) {
    EXPECT_EQ(line("var v_a = 1"), io::LSNothing);
    EXPECT_EQ(line("var v_a = 2"), io::LSError);
    EXPECT_EQ(mResult, "Variable redefinition \"v_a\"!");
    EXPECT_EQ(var("v_a"), "1");
    EXPECT_FALSE(mParser.addVariable("V_A", "3"));
    EXPECT_EQ(var("v_a"), "1");
    // Assignment still changes it.
    EXPECT_EQ(line("v_a = 4"), io::LSNothing);
    EXPECT_EQ(var("v_a"), "4");
    EXPECT_EQ(mParser.listVariables("v_"), "v_a 4\n");
}

TEST_F(Console2Parser, QuitCallsTheExitFunction) {
    static int exits = 0;
    mParser.setExitCallBack([] { ++exits; });
    EXPECT_EQ(line("exit"), io::LSExecuted);
    EXPECT_EQ(mResult, "*** Game will exit! ***");
    EXPECT_EQ(exits, 1);
}

TEST_F(Console2Parser, ScriptsRunLinesSilentlyAndHandBackTheirResult) {
    // Errors in a loop body neither end the loop nor show anything.
    write("loop.con",
          "var v_go = 1\n"
          "var v_seen = none\n"
          "while v_go == 1\n"
          "  Tank.fire\n"
          "  v_undefined = 1\n"
          "  v_seen = body\n"
          "  v_go = 0\n"
          "endWhile\n"
          "v_result = v_seen\n"
          "if 1 == 1\n");  // left open: run still returns to the caller's depth
    EXPECT_TRUE(run("loop.con", "first"));
    EXPECT_EQ(mResult, "body");
    EXPECT_EQ(mParser.getDepth(), 0);
    EXPECT_EQ(mParser.getCurrentFile(), "");
    EXPECT_EQ(mParser.getLineNumber(), 0);
    EXPECT_EQ(mChannel.str(), "\nSTREAM_DEBUG: Console running: \"" + path("loop.con") + "\"");
    EXPECT_EQ(var("v_go"), "<undefined>");  // the script's level is gone

    // A name without "." gets ".con"; "v_noArg" is the last argument given.
    write("args.con", "v_result = v_noArg\n");
    mResult.clear();
    EXPECT_TRUE(mParser.run(path("args"), "a", "", "c", "", "", "", "", "", mResult));
    EXPECT_EQ(mResult, "3");

    // A condition that stays true ends after 1000 runs.
    ASSERT_TRUE(mParser.incDepth());
    EXPECT_EQ(line("while 1 == 1"), io::LSNothing);
    EXPECT_EQ(line("v_none = 1"), io::LSNothing);
    EXPECT_EQ(line("endWhile"), io::LSError);
    EXPECT_EQ(mResult, "Number of loops in while loop exceeded 1000, breaking!!");
    EXPECT_EQ(mParser.getDepth(), 1);
}

TEST_F(Console2Parser, ScriptFilesEdgeCases) {
    write("empty.con", "");
    EXPECT_TRUE(run("empty.con"));
    EXPECT_EQ(var("v_noArg"), "<undefined>");

    // The last line executes without a line feed; a too long line is skipped with a warning and
    // the script goes on.
    write("tail.con", "var v_x = 1\nv_result = " + std::string(130, 'z') + "\nv_result = end");
    EXPECT_TRUE(run("tail.con"));
    EXPECT_EQ(mResult, "end");
    EXPECT_NE(mChannel.str().find("\nSTREAM_WARNING: Line 2 of console script \"" + path("tail.con") +
                                  "\" has more than 127 characters: not executed"),
              std::string::npos);

    EXPECT_FALSE(run("missing.con"));
    EXPECT_EQ(mResult, "Could not open file: " + path("missing.con") + "!");
    EXPECT_NE(mChannel.str().find("\nSTREAM_WARNING: Couldn't open console script \"" + path("missing.con") + "\""),
              std::string::npos);

    // At the deepest level no level is added: existing variables keep their values.
    while (mParser.incDepth()) {
    }
    ASSERT_EQ(mParser.getDepth(), 9);
    mParser.addVariable("v_arg1", "old");
    write("deep.con", "v_result = v_arg1\n");
    EXPECT_TRUE(run("deep.con", "new"));
    EXPECT_EQ(mResult, "old");
    EXPECT_EQ(mParser.getDepth(), 9);
    EXPECT_EQ(var("v_noArg"), "1");
}

TEST_F(Console2Parser, CommandsGetSubstitutedArguments) {
    // A registry binding run through the second model sees the substituted texts.
    static std::list<ConsoleObject*> list;
    static SetConsoleClassDefaults defaults("Text", c_fullAccess);
    console::ObjectWrapper join(new ConsoleMethod<std::string(std::string, std::string)>(
        list, "join", [](std::string a, std::string b) { return a + "|" + b; }));
    std::vector<Object*> group{&join};
    mManager.registerObjects(group, "text", "");
    line("var v_w = world");
    line("var v_joined");
    EXPECT_EQ(line("Text.join hello v_w -> v_joined"), io::LSExecuted);
    EXPECT_EQ(mResult, "hello|world");
    EXPECT_EQ(var("v_joined"), "hello|world");
}

}  // namespace
