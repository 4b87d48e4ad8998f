// Selector templates, their manager and the commands: the module's classes and bindings, values
// kept ascending, the manager's names and kind look-ups, each kind's script form and the saved
// collection against a golden file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/Io/PathCheck.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/Io/FileManager.h"
#include "LodWorld.h"
#include "support/TestPaths.h"
#include "engine/console/ConsoleObject.h"

using namespace lod_world;
namespace fs = std::filesystem;

namespace {

// Drives the level-of-detail module mostly through console lines, and through its manager and
// module objects where a script cannot see enough. The fixture tests get a LodWorld that registers
// the module and makes a manager for that test alone. Creating or activating a template makes it
// the active one, and the property commands then act on it, so the order of script lines matters.
// The saving tests add a temporary working folder and a file manager, then compare the written
// bytes.
std::string readFile(const fs::path& path) {
    // Binary mode keeps the mixed line ends as they are on disk. A file that cannot be opened
    // gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// GoogleTest builds a new fixture for each test, so the manager starts empty and the static
// distance factor starts at 1 whatever ran before.
class SelectorTemplates : public ::testing::Test {
protected:
    LodWorld lod;
};

// Uses no LodWorld: the module is asked for its lists without being initialised, and the command
// list is read after the module has been released.
TEST(LodModule, ListsItsClassesSingletonAndCommands) {
    auto* module = new ObjTemplLodModule();
    std::vector<ClassRegInfo> classes;
    module->getClassList(classes);
    // Compared by position, so the order of registration counts too; 38056 comes last although it
    // is not the highest id.
    const std::vector<std::pair<uint32_t, std::string>> expected = {
        {38055, "vosk.zarn.world.ObjectTemplate.LodObject"},
        {38058, "vosk.zarn.world.LodSelectorTemplate.DistanceSelector"},
        {38060, "vosk.zarn.world.LodSelectorTemplate.CompareSelector"},
        {38061, "vosk.zarn.world.LodSelectorTemplate.DistCompareSelector"},
        {38064, "vosk.zarn.world.LodSelectorTemplate.DistCompareSelector2"},
        {38056, "vosk.zarn.world.LodObjectTemplateManager.Standard"},
    };
    // Stops the test on a wrong size, because the loop below indexes both lists.
    ASSERT_EQ(classes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(classes[i].classId, expected[i].first);
        EXPECT_EQ(classes[i].className, expected[i].second);
    }
    std::vector<SingletonRegInfo> singletons;
    module->getSingletonList(singletons);
    ASSERT_EQ(singletons.size(), 1u);
    EXPECT_EQ(singletons[0].name, "LodSelectorTemplateManager");
    EXPECT_EQ(singletons[0].interfaceId, 50404u);
    EXPECT_EQ(singletons[0].defaultClassId, 38056u);
    module->release();

    // Object name, method, kind, result type and whether it is dynamic, in registration order.
    struct Binding {
        const char* object;
        const char* method;
        int kind;
        const char* result;
        bool dynamic;
    };
    // Method names repeat, getLodLevelCount four times for example, so a row can only be matched
    // by its place in the list, not by its name.
    const Binding bindings[] = {
        {"Renderer", "lodObjectDistanceLodFactor", 1, "float", false},
        {"LodSelectorTemplate", "saveAll", 0, "bool", false},
        {"LodSelectorTemplate", "create", 0, "ILodSelectorTemplate*", false},
        {"LodSelectorTemplate", "printScript", 0, "_STL::string", false},
        {"lodSelectorTemplate", "deleteAll", 0, "void", true},
        {"lodSelectorTemplate", "active", 1, "ILodSelectorTemplate*", true},
        {"lodSelectorTemplate", "name", 2, "_STL::string", true},
        {"lodSelectorTemplate", "path", 1, "_STL::string", true},
        {"lodSelectorTemplate", "addLodDistance", 0, "void", true},
        {"lodSelectorTemplate", "getLodDistance", 0, "float", true},
        {"lodSelectorTemplate", "getLodLevelCount", 0, "int", true},
        {"lodSelectorTemplate", "addLodComparison", 0, "void", true},
        {"lodSelectorTemplate", "getLodComparison", 0, "float", true},
        {"lodSelectorTemplate", "getLodLevelCount", 0, "int", true},
        {"lodSelectorTemplate", "addLodComparison", 0, "void", true},
        {"lodSelectorTemplate", "addLodDistance", 0, "void", true},
        {"lodSelectorTemplate", "getLodComparison", 0, "float", true},
        {"lodSelectorTemplate", "getLodLevelCount", 0, "int", true},
        {"lodSelectorTemplate", "addLodComparison", 0, "void", true},
        {"lodSelectorTemplate", "addLodDistance", 0, "void", true},
        {"lodSelectorTemplate", "getLodDistance", 0, "float", true},
        {"lodSelectorTemplate", "getLodLevelCount", 0, "int", true},
        {"lodSelectorTemplate", "hasDestroyedLod", 1, "bool", true},
        {"objectTemplate", "lodSelector", 1, "_STL::string", true},
    };
    const auto& list = objTemplLodCommandList();
    // Must hold before the loop, which takes one row for each command and would otherwise run past
    // the end of the array.
    ASSERT_EQ(list.size(), std::size(bindings));
    size_t i = 0;
    for (ConsoleObject* c : list) {
        const Binding& b = bindings[i++];
        EXPECT_EQ(std::string(c->getObjectName()), b.object) << b.method;
        EXPECT_EQ(std::string(c->getFunctionName()), b.method);
        EXPECT_EQ(c->getType(), b.kind) << b.method;
        // The std::string on one side makes this a comparison of text; two character pointers
        // would compare addresses.
        EXPECT_EQ(std::string(c->getReturnType()), b.result) << b.method;
        EXPECT_EQ(c->isDynamic(), b.dynamic) << b.method;
        EXPECT_EQ(c->getAccess(), 2u) << b.method;
    }
}

TEST_F(SelectorTemplates, TheDistanceExampleOnTheConsole) {
    EXPECT_EQ(lod.run("Renderer.lodObjectDistanceLodFactor"), "1");
    EXPECT_EQ(lod.run("LodSelectorTemplate.create DistanceSelector near"), "near");
    // Added out of order on purpose: 50, 10, 30 are held as 10, 30, 50, so index 1 below is 30 and
    // not the 10 that was added second.
    for (const char* d : {"50", "10", "30"}) lod.run(std::string("lodSelectorTemplate.addLodDistance ") + d);
    // Distances are borders between levels, so the count is one more than the values: three
    // distances give four levels.
    EXPECT_EQ(lod.run("lodSelectorTemplate.getLodLevelCount"), "4");
    EXPECT_EQ(lod.run("lodSelectorTemplate.getLodDistance 1"), "30");
    EXPECT_EQ(lod.run("LodSelectorTemplate.printScript"),
              "LodSelectorTemplate.create DistanceSelector near\r\n"
              "LodSelectorTemplate.addLodDistance 10\r\n"
              "LodSelectorTemplate.addLodDistance 30\r\n"
              "LodSelectorTemplate.addLodDistance 50\r\n");
    // Past the list: 0 and a warning.
    EXPECT_EQ(lod.run("lodSelectorTemplate.getLodDistance 3"), "0");
    EXPECT_NE(lod.world.takeChannel().find("STREAM_WARNING"), std::string::npos);
    // A used name in any case: null, and nothing is active any more.
    EXPECT_EQ(lod.run("LodSelectorTemplate.create DistanceSelector NEAR"), "No lod selector template");
    // The refused create also drops "near" as the active template, so later property lines cannot
    // change it by mistake.
    EXPECT_EQ(lodSelectorTemplateManager->getActive(), nullptr);
    EXPECT_EQ(lod.run("lodSelectorTemplate.name"), "Unknown object or method!");
    // The kind is matched without regard to case, but it must be the whole name: "Distance" is
    // refused below.
    EXPECT_EQ(lod.run("LodSelectorTemplate.create distanceselector far"), "far");
    EXPECT_EQ(lod.run("lodSelectorTemplate.name"), "far");
    EXPECT_EQ(lod.run("LodSelectorTemplate.create Distance other"), "No lod selector template");
    EXPECT_EQ(lodSelectorTemplateManager->getActive(), nullptr);
    EXPECT_EQ(lod.run("LodSelectorTemplate.printScript"), "");
    // An empty name would begin a script that does not read back: refused, nothing active.
    lod.run("LodSelectorTemplate.create distanceselector far");
    // Empties the channel, so that finding the warning at position 0 shows it was the first thing
    // written.
    lod.world.takeChannel();
    EXPECT_EQ(lod.run("LodSelectorTemplate.create DistanceSelector \"\""), "No lod selector template");
    EXPECT_EQ(lod.world.takeChannel().find("\nSTREAM_WARNING: LodSelectorTemplate.create: \"\" refused: an empty name"),
              0u);
    EXPECT_EQ(lodSelectorTemplateManager->getActive(), nullptr);
    EXPECT_EQ(lod.run("Renderer.lodObjectDistanceLodFactor 4"), "");
    // The command writes a static member that outlives this test; LodWorld sets it back to 1 when
    // it is destroyed.
    EXPECT_EQ(LodObject::m_distanceLodFactor, 4.0f);
}

TEST_F(SelectorTemplates, EachKindTakesOnlyItsOwnCommands) {
    lod.run("LodSelectorTemplate.create CompareSelector cmp");
    lod.run("lodSelectorTemplate.addLodComparison 2");
    lod.run("lodSelectorTemplate.addLodComparison 2");  // duplicates stay
    lod.run("lodSelectorTemplate.addLodComparison 1.5");
    // The values are 2, 2 and 1.5: three borders, four levels. Merging the two equal values would
    // give 3.
    EXPECT_EQ(lod.run("lodSelectorTemplate.getLodLevelCount"), "4");
    EXPECT_EQ(lod.run("lodSelectorTemplate.getLodComparison 0"), "1.5");
    // A command of another kind gets the same answer as a misspelt one, because the active
    // template decides which property commands exist.
    EXPECT_EQ(lod.run("lodSelectorTemplate.addLodDistance 5"), "Unknown object or method!");
    EXPECT_EQ(lod.run("lodSelectorTemplate.hasDestroyedLod"), "Unknown object or method!");
    EXPECT_EQ(lod.run("lodSelectorTemplate.path ../child"), "");
    EXPECT_EQ(lod.run("lodSelectorTemplate.path"), "../child");

    lod.run("LodSelectorTemplate.create DistCompareSelector dc");
    lod.run("lodSelectorTemplate.addLodDistance 10000");
    lod.run("lodSelectorTemplate.addLodDistance 400");  // replaces the single distance
    lod.run("lodSelectorTemplate.addLodComparison 0.7");
    lod.run("lodSelectorTemplate.addLodComparison 0.2");
    // This kind stores a distance but offers no command to read it; the script below is where the
    // value shows.
    EXPECT_EQ(lod.run("lodSelectorTemplate.getLodDistance 0"), "Unknown object or method!");
    EXPECT_EQ(lod.run("lodSelectorTemplate.getLodComparison 1"), "0.7");
    // Compared byte for byte: the heading and create lines end in a bare newline, the value lines
    // in a carriage return and newline. The distance is 400, not 10000, and the comparisons are
    // sorted.
    EXPECT_EQ(lod.run("LodSelectorTemplate.printScript"),
              "\n\nrem *** dc ***\nLodSelectorTemplate.create DistCompareSelector dc\n"
              "LodSelectorTemplate.addLodDistance 400\r\nLodSelectorTemplate.addLodComparison 0.2\r\n"
              "LodSelectorTemplate.addLodComparison 0.7\r\n");

    // A kind's own name creates that kind when nothing else has the name.
    EXPECT_EQ(lod.run("lodSelectorTemplate.active DistCompareSelector2"), "");
    // The new template takes the kind's name as its own and is active at once, so the next lines
    // edit it.
    EXPECT_EQ(lod.run("lodSelectorTemplate.name"), "DistCompareSelector2");
    lod.run("lodSelectorTemplate.addLodDistance 1500000");
    // 1500000 has seven digits and comes out in the short exponent form. The destroyed flag is not
    // set yet, so the script has no line for it.
    EXPECT_EQ(lod.run("LodSelectorTemplate.printScript"),
              "\n\nrem *** DistCompareSelector2 ***\nLodSelectorTemplate.create DistCompareSelector2 "
              "DistCompareSelector2\nLodSelectorTemplate.addLodDistance 1.5e+06\r\n");
    lod.run("lodSelectorTemplate.hasDestroyedLod 1");
    lod.run("lodSelectorTemplate.addLodComparison 3");
    lod.run("lodSelectorTemplate.addLodComparison 0.5");
    EXPECT_EQ(lod.run("lodSelectorTemplate.hasDestroyedLod"), "1");
    // Of the comparisons 3 and 0.5 only 0.5 is written, and its line ends without the carriage
    // return that the distance line has.
    EXPECT_EQ(lod.run("LodSelectorTemplate.printScript"),
              "\n\nrem *** DistCompareSelector2 ***\nLodSelectorTemplate.create DistCompareSelector2 "
              "DistCompareSelector2\nLodSelectorTemplate.hasDestroyedLod 1\n"
              "LodSelectorTemplate.addLodDistance 1.5e+06\r\nLodSelectorTemplate.addLodComparison 0.5\n");
    EXPECT_EQ(lod.run("lodSelectorTemplate.active cmp"), "");
    EXPECT_EQ(lod.run("lodSelectorTemplate.active"), "cmp");

    EXPECT_EQ(lod.run("lodSelectorTemplate.deleteAll"), "");
    // Unlike name, active still answers when nothing is active.
    EXPECT_EQ(lod.run("lodSelectorTemplate.active"), "No lod selector template");
    EXPECT_EQ(lodSelectorTemplateManager->getTemplate("cmp"), nullptr);
}

// Moves the process into a temporary folder and swaps the global file manager, since saveAll is
// given relative names. Both are process-wide, so TearDown has to put them back.
class SavedTemplates : public SelectorTemplates {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folder.
        mDir = fs::temp_directory_path() / ("korrin-lod-" + std::to_string(::getpid()));
        fs::create_directories(mDir);
        mOldDir = fs::current_path();
        fs::current_path(mDir);
        mPrevious = io::fileManager;
        mFiles->setBaseSystem(mUnix);
        io::fileManager = mFiles;
    }
    void TearDown() override {
        // The global is restored before the release, so it never points at a file manager that is
        // gone.
        io::fileManager = mPrevious;
        mFiles->release();
        mUnix->release();
        // Leaves the folder before deleting it, so the process does not stay in a directory that
        // no longer exists.
        fs::current_path(mOldDir);
        fs::remove_all(mDir);
    }
    fs::path mDir, mOldDir;
    io::FileManager* mFiles = new io::FileManager();
    io::UnixFileSystem* mUnix = new io::UnixFileSystem();
    io::IFileManager* mPrevious = nullptr;
};

TEST_F(SavedTemplates, SaveAllWritesTheGoldenFileAndReadsBackTheSame) {
    // Without an argument the file is LodSelectorTemplates.con in the working folder; an empty
    // manager still counts as a success.
    EXPECT_EQ(lod.run("LodSelectorTemplate.saveAll"), "1");
    EXPECT_EQ(readFile("LodSelectorTemplates.con"), "");

    // One template of each kind. The value lines name no template: each goes to the one created
    // last before it.
    LodWorld::runAll({
        "LodSelectorTemplate.create DistanceSelector Tree",
        "lodSelectorTemplate.addLodDistance 60",
        "lodSelectorTemplate.addLodDistance 150.5",
        "LodSelectorTemplate.create CompareSelector Cockpit",
        "lodSelectorTemplate.addLodComparison 0.5",
        "LodSelectorTemplate.create DistCompareSelector Tank",
        "lodSelectorTemplate.addLodDistance 40000",
        "lodSelectorTemplate.addLodComparison 0.5",
        "LodSelectorTemplate.create DistCompareSelector2 Wreck",
        "lodSelectorTemplate.hasDestroyedLod 1",
        "lodSelectorTemplate.addLodDistance 80",
        "lodSelectorTemplate.addLodDistance 200",
        "lodSelectorTemplate.addLodComparison 0.25",
    });
    EXPECT_EQ(lod.run("LodSelectorTemplate.saveAll"), "1");
    // Looked up from the source folder, because the working folder is now the temporary one.
    const std::string golden =
        readFile(fs::path(korrin_test::sourceDir()) / "tests/Engine/WorldObjTemplLod/golden/LodSelectorTemplates.con");
    // A golden file that was not found would read as empty and leave the replay below with no
    // lines to run.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(readFile("LodSelectorTemplates.con"), golden);

    // Running the saved file in a fresh manager and saving again gives the same bytes.
    lod.run("lodSelectorTemplate.deleteAll");
    std::istringstream lines(golden);
    for (std::string line; std::getline(lines, line);) {
        // getline removes only the newline, so a carriage return would stay on the last argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lod.run(line);
    }
    EXPECT_EQ(lod.run("LodSelectorTemplate.saveAll again.con"), "1");
    EXPECT_EQ(readFile("again.con"), golden);
}

TEST_F(SavedTemplates, RemoteUsersSaveOnlyInsideTheGameFolder) {
    lod.run("LodSelectorTemplate.create DistanceSelector near");
    {
        // Requests count as remote only while this object lives, hence the inner block.
        io::RemoteRequestScope remote;
        EXPECT_EQ(lod.run("LodSelectorTemplate.saveAll ../outside.con"), "0");
        EXPECT_EQ(lod.run("LodSelectorTemplate.saveAll /tmp/outside.con"), "0");
        EXPECT_EQ(lod.run("LodSelectorTemplate.saveAll inside.con"), "1");
    }
    // The parent folder is where the relative path would have landed.
    EXPECT_FALSE(fs::exists(mDir.parent_path() / "outside.con"));
    EXPECT_TRUE(fs::exists("inside.con"));
    EXPECT_NE(lod.world.takeChannel().find("LodSelectorTemplate.saveAll"), std::string::npos);
}

TEST_F(SelectorTemplates, ManagerKeepsOneReferencePerEntryAndReplacesOnAdd) {
    // The caller owns the reference that create returns and must release it.
    auto* made = static_cast<ILodSelectorTemplate*>(DistLodSelectorTemplate::create(IID_ILodSelectorTemplate, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(DistLodSelectorTemplate::create(IID_ILodSelectorTemplate, made), nullptr);  // no outer objects
    EXPECT_NE(made->queryInterface(IID_IDistLodSelectorTemplate), nullptr);
    EXPECT_EQ(made->queryInterface(IID_ICompareLodSelectorTemplate), nullptr);
    lodSelectorTemplateManager->addTemplate(made, "Given");
    EXPECT_EQ(made->getName(), "Given");
    EXPECT_EQ(lodSelectorTemplateManager->getActive(), made);
    EXPECT_EQ(lodSelectorTemplateManager->getTemplate("given"), made);
    // The manager holds its own reference, so the template lives on after this release.
    made->release();
    auto* other =
        static_cast<ILodSelectorTemplate*>(CompareLodSelectorTemplate::create(IID_ILodSelectorTemplate, nullptr));
    // Replaces the entry of the same name and gives up the manager's reference to the first
    // template, so made must not be used from here on.
    lodSelectorTemplateManager->addTemplate(other, "Given");
    other->release();
    EXPECT_EQ(lodSelectorTemplateManager->getTemplate("Given"), other);
    EXPECT_EQ(lodSelectorTemplateManager->getTemplate("unknown"), nullptr);
}

}  // namespace
