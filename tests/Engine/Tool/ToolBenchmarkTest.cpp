// The benchmark fly-through and the two tool modules: the class manager's registrations and the
// singleton made from the next module's class, the nine "toolBenchmark" commands, the spline built
// from the points, the runs and their frame-rate figures, and the path saved as a script that
// reads back to the same path.
#include "Engine/ToolBenchmark/ToolBenchmark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/ILexicon.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/ToolBenchmark/ToolBenchmarkModule.h"
#include "Engine/Tool/ToolModule.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::tool;

namespace {

// The tool module's init hands its commands to the main console; the registry keeps them for the
// rest of the process, so it is done once.
void registerBenchmarkCommands() {
    static const bool done = [] {
        ToolModule module;
        return module.init();
    }();
    (void)done;
}

// The object the operator controls: keeps the transformation it is given.
class FlownObject : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
};

class Operator : public world::IPlayer {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t getClassID() const override { return 0; }
    void setName(const std::string& n) override { name = n; }
    const std::string& getName() const override { return name; }
    void setFlags(const world::Flag32Bits&) override {}
    bool testFlags(const world::Flag32Bits&) const override { return false; }
    void handleUpdate(float, unsigned int) override {}
    world::UpdateFreqencyType getUpdateFrequencyType() override { return 0; }
    void setUpdateFrequencyType(world::UpdateFreqencyType) override {}
    void handleInput(const io::PlayerInput&, float) override {}
    world::ICameraObject* getCamera() override { return nullptr; }
    world::IObject* getVehicle() override { return vehicle; }
    bool setVehicle(world::IObject* object, int) override {
        vehicle = object;
        return true;
    }
    int getInputId() override { return 0; }
    int getId() override { return 0; }
    void setId(int) override {}

    std::string name;
    world::IObject* vehicle = nullptr;
};

// A stream that takes at most `room` bytes in all.
class ShortStream : public io::IStream {
public:
    explicit ShortStream(uint32_t room) : mRoom(room) {}
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t read(void*, uint32_t) override { return 0; }
    uint32_t write(const void* buffer, uint32_t size) override {
        const uint32_t n = size < mRoom ? size : mRoom;
        text.append(static_cast<const char*>(buffer), n);
        mRoom -= n;
        return n;
    }
    bool skip(uint32_t) override { return false; }
    uint32_t getAvailableBytes() override { return 0; }
    IStream* clone() override { return nullptr; }
    bool canRead() override { return false; }
    bool canWrite() override { return true; }

    std::string text;

private:
    uint32_t mRoom;
};

const Vec3 kPath[] = {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {30, 5, 10}, {40, 0, 10}};

// A tool made by its factory and set as the singleton the commands reach, the channels captured,
// a file manager over the disk in a fresh working folder.
class ToolBenchmarkTest : public ::testing::Test {
protected:
    ToolBenchmarkTest() {
        registerBenchmarkCommands();
        toolBenchmark = tool;
        setChannelStream(&channels);
        files->setBaseSystem(unix);
        io::fileManager = files;
    }
    ~ToolBenchmarkTest() override {
        io::fileManager = previousFiles;
        files->release();
        unix->release();
        Debug::flushPending();
        setChannelStream(nullptr);
        toolBenchmark = nullptr;
        tool->release();
    }
    std::string printed() { return korrin_test::takeChannelText(channels); }
    // The line's answer, then what the channels printed.
    std::string run(const std::string& line) {
        std::string answer = korrin_test::runLine(line);
        return answer + printed();
    }
    void addPath(size_t count) {
        for (size_t i = 0; i < count; ++i) tool->addSplinePoint(kPath[i]);
        printed();
    }

    korrin_test::TempDir dir;
    ToolBenchmark* tool = static_cast<ToolBenchmark*>(ToolBenchmark::create(IID_IToolBenchmark, nullptr));
    std::ostringstream channels;
    io::FileManager* files = new io::FileManager();
    io::UnixFileSystem* unix = new io::UnixFileSystem();
    io::IFileManager* previousFiles = io::fileManager;
};

std::string figures(const char* average, const char* best, const char* worst, int loops) {
    return std::string("\nSTREAM_WARNING: Average FPS: ") + average + "\nSTREAM_WARNING: Best FPS: " + best +
           "\nSTREAM_WARNING: Worst FPS: " + worst + "\nSTREAM_WARNING: Loop Count: " + std::to_string(loops);
}

}  // namespace

// The class manager made from the two modules in their table order holds both classes by name;
// its singleton pass makes the benchmark from the class the second module registers, and the
// commands are inactive until then.
TEST(ToolModules, RegisterTheClassesAndTheBenchmarkSingleton) {
    registerBenchmarkCommands();
    std::ostringstream channels;
    setChannelStream(&channels);
    auto* manager = new ClassManager();
    IModule* table[] = {new ToolModule(), new ToolBenchmarkModule()};
    for (IModule* module : table) {
        manager->registerServer(module);
        module->release();
    }
    uint32_t classId = 0;
    EXPECT_TRUE(manager->getClassID("vosk.zarn.tool.Lexicon.Excel", classId));
    EXPECT_EQ(classId, CID_ExcelLexicon);
    EXPECT_TRUE(manager->getClassID("VOSK.zarn.tool.Benchmark", classId));
    EXPECT_EQ(classId, 850008u);

    ASSERT_EQ(toolBenchmark, nullptr);
    // The registry finds active commands only.
    EXPECT_EQ(korrin_test::runLine("toolBenchmark.stop"), "Unknown object or method!");
    manager->initSingletons();
    ASSERT_NE(toolBenchmark, nullptr);
    EXPECT_EQ(toolBenchmark->getClassID(), 850008u);
    EXPECT_EQ(toolBenchmark->queryInterface(IID_ITool), static_cast<IBase*>(toolBenchmark));
    EXPECT_EQ(korrin_test::runLine("ToolBenchmark.stop"), "");
    EXPECT_NE(korrin_test::takeChannelText(channels).find("\nSTREAM_WARNING: Loop Count: 0"), std::string::npos);

    // The manager owns the singleton: releasing it ends the tool and empties the global.
    manager->release();
    EXPECT_EQ(toolBenchmark, nullptr);
    setChannelStream(nullptr);

    std::vector<ClassRegInfo> classes;
    std::vector<SingletonRegInfo> singletons;
    ToolBenchmarkModule benchmarkModule;
    benchmarkModule.getClassList(classes);
    benchmarkModule.getSingletonList(singletons);
    EXPECT_EQ(classes.size(), 1u);
    EXPECT_TRUE(singletons.empty());
}

TEST(ToolBenchmarkFactory, RefusesAnOuterObjectAndForeignInterfaces) {
    IBase* made = ToolBenchmark::create(IID_IBase, nullptr);
    ASSERT_NE(made, nullptr);
    for (uint32_t iid : {IID_IBase, IID_ITool, IID_IToolBenchmark}) EXPECT_EQ(made->queryInterface(iid), made) << iid;
    EXPECT_EQ(ToolBenchmark::create(IID_IToolBenchmark, made), nullptr);
    for (uint32_t iid : {0u, 850002u, 850005u, 850008u, IID_IModule})
        EXPECT_EQ(ToolBenchmark::create(iid, nullptr), nullptr) << iid;
    made->release();
}

// Each command's registered form: its type names, equal counts, access 2 and the instance name.
TEST_F(ToolBenchmarkTest, CommandsCarryTheirRegisteredForms) {
    struct Form {
        const char* name;
        const char* argType;  // null: no argument
    };
    const Form forms[] = {{"setActive", "bool"},    {"addSplinePoint", "Vec3"}, {"clearAllSplinePoints", nullptr},
                          {"buildSpline", nullptr}, {"save", "_STL::string"},   {"start", "bool"},
                          {"stop", nullptr},        {"setSpeed", "float"},      {"showSpline", "bool"}};
    const std::list<ConsoleObject*>& list = toolModuleCommandList();
    ASSERT_EQ(list.size(), std::size(forms));
    auto binding = list.begin();
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const ConsoleObject* b = *binding++;
        EXPECT_STREQ(b->getFunctionName(), form.name);
        EXPECT_STREQ(b->getObjectName(), "toolBenchmark");
        EXPECT_EQ(mainConsoleObjects.getConsoleObject("ToolBenchmark", form.name), b);
        EXPECT_EQ(b->getAccess(), 2u);
        EXPECT_TRUE(b->isDynamic());
        EXPECT_STREQ(b->getReturnType(), "void");
        const int count = form.argType ? 1 : 0;
        EXPECT_EQ(b->getMinNoArgs(), count);
        EXPECT_EQ(b->getMaxNoArgs(), count);
        if (form.argType) {
            EXPECT_STREQ(b->getArgType(0), form.argType);
        }
        EXPECT_FALSE(b->hasRange());
    }
}

// The vector reads three numbers with any one separator, a bool is the number 1, and a command
// given another count of arguments does nothing.
TEST_F(ToolBenchmarkTest, CommandsParseTheirArguments) {
    struct Case {
        const char* text;
        Vec3 point;
    };
    const Case cases[] = {{"10/20/30", {10, 20, 30}},
                          {"10,20,30", {10, 20, 30}},
                          {"10/20", {10, 20, 0}},
                          {"-1.5e2;2;3", {-150, 2, 3}},
                          {"x/2/3", {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tool->clearAllSplinePoints();
        EXPECT_EQ(korrin_test::runLine(std::string("toolBenchmark.addSplinePoint ") + c.text), "");
        ASSERT_EQ(tool->getControlPoints().size(), 1u);
        EXPECT_EQ(tool->getControlPoints()[0], c.point);
    }
    EXPECT_NE(run("toolBenchmark.addSplinePoint 1/nan/3").find("nan"), std::string::npos);
    EXPECT_EQ(tool->getControlPoints().size(), 1u);

    for (const char* text : {"1", "2", "0", "yes"}) {
        run(std::string("toolBenchmark.setActive ") + text);
        EXPECT_EQ(tool->isActive(), std::string(text) == "1") << text;
        run(std::string("toolBenchmark.showSpline ") + text);
        EXPECT_EQ(tool->getShowSpline(), std::string(text) == "1") << text;
    }
    run("toolBenchmark.setSpeed 2.5");
    EXPECT_EQ(tool->getSpeed(), 2.5f);

    addPath(4);
    EXPECT_NE(run("toolBenchmark.start").find("Too few arguments"), std::string::npos);
    EXPECT_FALSE(tool->isRunning());
    run("toolBenchmark.start 1");
    EXPECT_TRUE(tool->isRunning());
    EXPECT_TRUE(tool->getLoop());
    EXPECT_NE(run("toolBenchmark.stop 1").find("Too many arguments"), std::string::npos);
    EXPECT_TRUE(tool->isRunning());
    EXPECT_EQ(run("toolBenchmark.stop"), figures("0", "-999999", "999999", 0));
    EXPECT_FALSE(tool->isRunning());
}

TEST_F(ToolBenchmarkTest, TheFourthPointBuildsTheSplineAndClearingKeepsIt) {
    EXPECT_EQ(run("toolBenchmark.addSplinePoint 1.5/2/3\ntoolBenchmark.addSplinePoint 0/0/0"),
              "\nSTREAM_INFO: addSplinePoint:1.5/2/3\nSTREAM_INFO: addSplinePoint:0/0/0");
    tool->addSplinePoint({1e6f, -0.25f, 7});
    EXPECT_EQ(printed(), "\nSTREAM_INFO: addSplinePoint:1e+06/-0.25/7");
    EXPECT_EQ(tool->getSpline(), nullptr);
    tool->buildSpline();
    EXPECT_EQ(tool->getSpline(), nullptr);

    tool->addSplinePoint({4, 4, 4});
    geom::BSpline* spline = tool->getSpline();
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->getSegmentCount(), 1);
    EXPECT_GT(spline->getMaxParameter(), 0.0f);
    tool->addSplinePoint({5, 5, 5});
    ASSERT_NE(tool->getSpline(), nullptr);
    EXPECT_EQ(tool->getSpline()->getSegmentCount(), 2);
    EXPECT_EQ(printed().find("buildSpline fails"), std::string::npos);

    tool->start(false);
    run("toolBenchmark.clearAllSplinePoints");
    EXPECT_TRUE(tool->getControlPoints().empty());
    ASSERT_NE(tool->getSpline(), nullptr);
    EXPECT_TRUE(tool->isRunning());
    // Without points nothing is saved.
    EXPECT_FALSE(tool->save("bench.con"));
    run("toolBenchmark.save bench.con");
    EXPECT_FALSE(std::filesystem::exists(dir / "bench.con"));
}

TEST_F(ToolBenchmarkTest, StartRecordsTheLoopAndARunningStartCountsALap) {
    tool->stop();  // before any start the figures are 0
    EXPECT_EQ(printed(), figures("0", "0", "0", 0));
    tool->start(true);  // no spline yet: only the flag is kept
    EXPECT_TRUE(tool->getLoop());
    EXPECT_FALSE(tool->isRunning());

    addPath(5);
    Operator player;
    FlownObject object;
    player.vehicle = &object;
    tool->setOperator(&player);
    tool->start(false);
    tool->update(0.1f);
    EXPECT_GT(tool->getDistance(), 0.0f);
    EXPECT_EQ(printed(), "");
    tool->start(false);
    EXPECT_EQ(printed(), figures("10", "10", "10", 0));
    EXPECT_EQ(tool->getLoopCount(), 1);
    EXPECT_TRUE(tool->isRunning());
    EXPECT_EQ(tool->getDistance(), 0.0f);
    EXPECT_EQ(tool->getBestFps(), -999999.0f);
    EXPECT_EQ(tool->getWorstFps(), 999999.0f);
    EXPECT_EQ(tool->getAverageFps(), 0.0f);
}

// One step places the object at the point of the path where the step began, facing along it,
// then advances; the frame rate of each step enters the figures, the average at half weight.
TEST_F(ToolBenchmarkTest, UpdateFliesTheOperatorsObjectAlongThePath) {
    addPath(5);
    Operator player;
    FlownObject object;
    for (int row = 0; row < 4; ++row) object.mTransform(row, 3) = 0.5f + float(row);
    tool->start(false);
    tool->update(0.1f);  // no operator: nothing moves
    EXPECT_EQ(tool->getDistance(), 0.0f);

    tool->setOperator(&player);
    tool->update(0.1f);  // an operator without an object: the distance advances, nothing else
    EXPECT_EQ(tool->getDistance(), 1.0f);
    EXPECT_EQ(tool->getAverageFps(), 0.0f);

    player.vehicle = &object;
    geom::BSpline reference;
    ASSERT_TRUE(reference.constructFromCV(3, std::vector<Vec3>(std::begin(kPath), std::end(kPath)), 10, true));
    const Vec3 where = reference.evaluate(1.0f, nullptr);
    const Vec3 along = reference.tangent(1.0f, nullptr);
    tool->update(0.1f);
    EXPECT_EQ(tool->getDistance(), 2.0f);
    const Mat4& m = object.getAbsoluteTransformation();
    auto row = [&](int r) { return Vec3(m(r, 0), m(r, 1), m(r, 2)); };
    const Vec3 right = row(0), up = row(1), forward = row(2);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(row(r).getMagnitude(), 1.0f, 1e-6f) << r;
    EXPECT_NEAR(forward.dot(along) / along.getMagnitude(), 1.0f, 1e-6f);
    EXPECT_EQ(right.y, 0.0f);
    EXPECT_NEAR(right.dot(forward), 0.0f, 1e-6f);
    EXPECT_NEAR(up.dot(right), 0.0f, 1e-6f);
    EXPECT_NEAR(up.dot(forward), 0.0f, 1e-6f);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_GT(crossProduct(right, up).dot(forward), 0.0f);  // right-handed: x cross y is z
    EXPECT_NEAR((row(3) - where).getMagnitude(), 0.0f, 1e-4f);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(m(r, 3), 0.5f + float(r)) << r;

    // Elapsed time instead of a fixed step: dt x speed x 100.
    tool->setFPSDependentUpdate(false);
    tool->setSpeed(2.0f);
    tool->update(0.05f);
    EXPECT_FLOAT_EQ(tool->getDistance(), 12.0f);
    tool->update(0.025f);
    EXPECT_FLOAT_EQ(tool->getDistance(), 17.0f);
    tool->stop();
    EXPECT_EQ(printed(), figures("27.5", "40", "10", 0));
}

TEST_F(ToolBenchmarkTest, TheEndOfThePathStartsOverWithLoopAndStopsSilentlyWithout) {
    addPath(5);
    Operator player;
    FlownObject object;
    player.vehicle = &object;
    tool->setOperator(&player);
    const float length = tool->getSpline()->getMaxParameter();
    tool->setSpeed(length * 0.75f);

    tool->start(true);
    tool->update(0.1f);
    const Mat4 placed = object.getAbsoluteTransformation();
    tool->update(0.05f);  // past the end: a lap, and the object stays where it was
    EXPECT_EQ(printed(), figures("10", "10", "10", 0));
    EXPECT_EQ(tool->getLoopCount(), 1);
    EXPECT_TRUE(tool->isRunning());
    EXPECT_EQ(tool->getDistance(), 0.0f);
    EXPECT_TRUE(object.getAbsoluteTransformation() == placed);

    tool->start(false);
    printed();
    tool->update(0.1f);
    tool->update(0.1f);
    EXPECT_FALSE(tool->isRunning());
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(tool->getLoopCount(), 2);
    tool->update(0.1f);  // stopped: nothing more
    EXPECT_FLOAT_EQ(tool->getDistance(), length * 1.5f);
}

TEST_F(ToolBenchmarkTest, TheScriptWritesEachPointInTheDefaultFloatForm) {
    ShortStream none(0);
    EXPECT_FALSE(tool->makeScript(&none));
    EXPECT_EQ(none.text, "");

    tool->addSplinePoint({1.25f, 1000000.0f, -3.0f});
    tool->addSplinePoint({0.1f, 123456789.0f, 1e-7f});
    const std::string script =
        "toolBenchmark.setActive 1\n"
        "toolBenchmark.addSplinePoint 1.25/1e+06/-3\n"
        "toolBenchmark.addSplinePoint 0.1/1.23457e+08/1e-07\n";
    ShortStream whole(1000);
    EXPECT_TRUE(tool->makeScript(&whole));
    EXPECT_EQ(whole.text, script);
    ShortStream cut(uint32_t(script.size() - 1));
    EXPECT_FALSE(tool->makeScript(&cut));

    EXPECT_TRUE(tool->save("paths/bench.con"));  // the folder is made
    EXPECT_EQ(korrin_test::readText(dir / "paths/bench.con"), script);
}

// Running the saved script on a tool without points gives the same points, to the printed
// digits, and the same spline; saving again gives the same text.
TEST_F(ToolBenchmarkTest, TheSavedScriptReadsBackToTheSamePath) {
    const Vec3 points[] = {{1.23456789f, -20.5f, 3e-5f},
                           {400.0f, 5.5f, -6.25f},
                           {7.0f, 1e6f, 9.87654321f},
                           {-10.0f, 0.0f, 12.0f},
                           {30.0f, 2.0f, -8.0f}};
    for (const Vec3& p : points) tool->addSplinePoint(p);
    ASSERT_TRUE(tool->save("bench.con"));
    const std::string script = korrin_test::readText(dir / "bench.con");

    auto* again = static_cast<ToolBenchmark*>(ToolBenchmark::create(IID_IToolBenchmark, nullptr));
    toolBenchmark = again;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(korrin_test::runLine(line), "") << line;
    EXPECT_TRUE(again->isActive());
    ASSERT_EQ(again->getControlPoints().size(), std::size(points));
    for (size_t i = 0; i < std::size(points); ++i) {
        const Vec3& a = points[i];
        const Vec3& b = again->getControlPoints()[i];
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(b[c], a[c], std::fabs(a[c]) * 5e-6f) << i << " " << c;
    }
    ASSERT_NE(again->getSpline(), nullptr);
    const float length = tool->getSpline()->getMaxParameter();
    EXPECT_NEAR(again->getSpline()->getMaxParameter(), length, length * 1e-5f);
    for (float s : {0.0f, length * 0.3f, length * 0.9f})
        EXPECT_NEAR((again->getSpline()->evaluate(s, nullptr) - tool->getSpline()->evaluate(s, nullptr)).getMagnitude(),
                    0.0f, 1e-2f)
            << s;
    ASSERT_TRUE(again->save("again.con"));
    EXPECT_EQ(korrin_test::readText(dir / "again.con"), script);
    toolBenchmark = tool;
    again->release();
}

// Within a remote request the path must stay inside the game folder; refused, nothing is written.
TEST_F(ToolBenchmarkTest, ARemoteSaveStaysInsideTheGameFolder) {
    addPath(4);
    const std::string escape = "../" + std::filesystem::path(dir.path()).filename().string() + "-x.con";
    const std::string absolute = dir / "abs.con";
    const std::string up = "a/../" + escape;
    {
        io::RemoteRequestScope remote;
        for (const std::string& path : {absolute, escape, up}) {
            SCOPED_TRACE(path);
            EXPECT_FALSE(tool->save(path));
            EXPECT_NE(printed().find("\nSTREAM_WARNING: toolBenchmark.save: path \"" + path + "\" refused"),
                      std::string::npos);
        }
        EXPECT_TRUE(tool->save("inside.con"));
    }
    EXPECT_FALSE(std::filesystem::exists(absolute));
    EXPECT_FALSE(std::filesystem::exists(dir / escape));
    EXPECT_TRUE(std::filesystem::exists(dir / "inside.con"));
    EXPECT_TRUE(tool->save(absolute));  // the server's own lines write where they name
    EXPECT_TRUE(std::filesystem::exists(absolute));
}
