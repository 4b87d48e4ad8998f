// The AI in the program, what it saves and reads back: strategic areas and descriptions saved as
// scripts that rebuild them (the remote console's held inside the level folder), bots added and killed
// from scripts, the path-map set-up checks, templates, radio and codes, and the registry's checks of
// the AI commands on standard input (the set-up: AIProgramSetUp.h).
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "AIProgramSetUp.h"
#include "Engine/Io/OwnMounts.h"

// The shipped sample: a strategic area made, edited and asked on standard input, saved as the
// level's area script, gone after "AI.kill", and after "AI.reset" the script run back and saved
// again gives the same bytes.
TEST(AIProgram, AStrategicAreaIsMadeSavedAndReadBackOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"AIStrategicArea.create Ridge 100/100 110/120 7", "1"},
        {"AIStrategicArea.create Ridge 100/100 110/120 7", "0"},
        {"AIStrategicArea.getObjectTypeFlags", "-1"},
        {"AIStrategicArea.setActive Ridge", "1"},
        {"AIStrategicArea.getTopLeftCorner", "100/100"},
        {"AIStrategicArea.vehicleSearchRadius", "22.3607"},
        {"AIStrategicArea.addObjectTypeFlag Bridge", "4096"},
        {"AIStrategicArea.removeObjectTypeFlag Flank", "4098"},
        {"AIStrategicArea.setStatus 2 Hostile", "Hostile"},
        {"AIStrategicArea.getSide", "0"},
        {"AIStrategicArea.getStatus 3", "Unknown"},
        {"AIStrategicArea.saveAll", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(typed(c.line), c.answer) << c.line;
    EXPECT_TRUE(contains(server.out() + server.err(), "Error: Side is invalid: 3")) << server.out();
    const fs::path saved = game.dir() / "korrin" / "levels" / "Tiny" / "AI" / "StrategicAreas.con";
    const std::string script = readFile(saved);
    EXPECT_EQ(script,
              "rem *** Create strategic areas ***\naiStrategicArea.create Ridge 100/100 110/120 7\n\n"
              "aiStrategicArea.setActive Ridge\naiStrategicArea.addObjectTypeFlag Flank\n"
              "aiStrategicArea.addObjectTypeFlag Bridge\naiStrategicArea.setSide 0\n\n")
        << saved;
    EXPECT_EQ(typed("AI.kill"), "AI shut down.");
    EXPECT_EQ(typed("AIStrategicArea.list"), "");
    EXPECT_EQ(typed("AI.reset"), "AI reseted.");
    typed("run korrin/levels/Tiny/AI/StrategicAreas.con");
    EXPECT_EQ(typed("AIStrategicArea.saveAll"), "1");
    EXPECT_EQ(readFile(saved), script);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

namespace {

// The level's strategic description of the shipped sample, line by line: vehicle groups, types in
// them, categories, two areas holding one landing zone, a neighbour, flags, unit lists, side,
// radius and a side that cannot take an area.
constexpr const char* kStrategicDescription[] = {"aiSettings.createVehicleGroup Infantry",
                                                 "aiSettings.createVehicleGroup Land",
                                                 "aiSettings.addVehicleToVehicleGroup 1 Land",
                                                 "AIStrategicArea.createNewCategory Base",
                                                 "AIStrategicArea.createNewCategory Hill",
                                                 "AIStrategicArea.create b 0/0 3/4 10 Hill",
                                                 "AIStrategicArea.create a 100/50 110/50 0.5 Base",
                                                 "AILandingZone.createLandingZone Beach 100/50 20/80 LZXMax",
                                                 "AIStrategicArea.setActive b",
                                                 "AIStrategicArea.attachLandingZone Beach",
                                                 "AIStrategicArea.setActive a",
                                                 "AIStrategicArea.attachLandingZone Beach",
                                                 "AIStrategicArea.addNeighbour b",
                                                 "AIStrategicArea.setObjectTypeFlags 0",
                                                 "AIStrategicArea.addObjectTypeFlag Bridge",
                                                 "AIStrategicArea.addObjectTypeFlag Base",
                                                 "AIStrategicArea.addAllowedUnit Jeep",
                                                 "AIStrategicArea.addExpelledUnit Soldier",
                                                 "AIStrategicArea.addLandingZoneUnit Jeep",
                                                 "AIStrategicArea.setSide 1",
                                                 "AIStrategicArea.vehicleSearchRadius 20",
                                                 "AIStrategicArea.setTakeable 2 0"};

// What the description saves as: Beach created once, where area a is written, and attached in both
// blocks.
constexpr const char* kSavedDescription =
    "rem *** Create vehicle groups ***\n\naiSettings.createVehicleGroup Infantry\naiSettings.createVehicleGroup "
    "Land\n\n"
    "rem * add vehicles to the groups *\n\naiSettings.addVehicleToVehicleGroup 0 Infantry\n"
    "aiSettings.addVehicleToVehicleGroup 1 Land\n\n\n"
    "rem *** Create categories ***\n\naiStrategicArea.createNewCategory Base\naiStrategicArea.createNewCategory "
    "Hill\n\n"
    "rem *** Create strategic areas ***\naiStrategicArea.create a 100/50 110/50 0.5 Base\n\n"
    "aiStrategicArea.create b 0/0 3/4 10 Hill\n\n"
    "AILandingZone.createLandingZone Beach 20/50 100/80 LZXMax\n\n"
    "aiStrategicArea.setActive a\nAIStrategicArea.addAllowedVehicleGroup Land\nAIStrategicArea.addExpelledUnit "
    "Soldier\n"
    "AIStrategicArea.addLandingZoneUnit Jeep\nAIStrategicArea.attachLandingZone Beach\nAIStrategicArea.addNeighbour b\n"
    "aiStrategicArea.addObjectTypeFlag Base\naiStrategicArea.addObjectTypeFlag Bridge\naiStrategicArea.setSide 1\n"
    "aiStrategicArea.vehicleSearchRadius 20\naiStrategicArea.setTakeable 2 0\n\n"
    "aiStrategicArea.setActive b\nAIStrategicArea.attachLandingZone Beach\naiStrategicArea.setSide 0\n\n";

// The settings' own lines, which the areas script leaves to the level's settings script.
constexpr const char* kVehicleTypes[] = {"aiSettings.setNVehiclesTypes 2", "aiSettings.setVehicle 0 Soldier",
                                         "aiSettings.setVehicle 1 Jeep"};

size_t linesOf(const std::string& text) {
    return text.empty() ? 0 : size_t(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

// The shipped sample: a level's whole strategic description typed on standard input, the commands
// active without and with an area or a zone, saved; after "AI.reset" and the vehicle types, the file
// run back refuses no line, makes one zone and saves the same bytes.
TEST(AIProgram, AStrategicDescriptionIsSavedAndReadBackToTheSameBytes) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    EXPECT_EQ(typed("console.getActiveMethods AILandingZone"), "activeZone\ncreateLandingZone\nlistZones");
    EXPECT_EQ(linesOf(typed("console.getActiveMethods AIStrategicArea")), 22u);
    for (const char* line : kVehicleTypes) EXPECT_EQ(typed(line), "") << line;
    const struct {
        const char* line;
        const char* answer;
    } answered[] = {{"AIStrategicArea.create b 0/0 3/4 10 Hill", "1"},
                    {"AIStrategicArea.create a 100/50 110/50 0.5 Base", "1"},
                    {"AIStrategicArea.addObjectTypeFlag Bridge", "4096"},
                    {"AIStrategicArea.addObjectTypeFlag Base", "4104"}};
    const size_t before = server.out().size();
    for (const char* line : kStrategicDescription) {
        std::string expected;
        for (const auto& a : answered)
            if (std::string(a.line) == line) expected = a.answer;
        const std::string answer = typed(line);
        if (!expected.empty()) {
            EXPECT_EQ(answer, expected) << line;
        }
    }
    EXPECT_FALSE(contains(server.out().substr(before), "STREAM_WARNING")) << server.out().substr(before);
    EXPECT_EQ(typed("console.getActiveMethods AILandingZone"),
              "activeZone\ncreateLandingZone\nlistZones\nminCorner\nmaxCorner\nbeachDirection");
    EXPECT_EQ(linesOf(typed("console.getActiveMethods AIStrategicArea")), 47u);
    EXPECT_EQ(typed("AIStrategicArea.saveAll"), "1");
    const fs::path saved = game.dir() / "korrin" / "levels" / "Tiny" / "AI" / "StrategicAreas.con";
    EXPECT_EQ(readFile(saved), kSavedDescription);

    EXPECT_EQ(typed("AI.reset"), "AI reseted.");
    for (const char* line : kVehicleTypes) typed(line);
    const size_t reading = server.out().size();
    typed("run korrin/levels/Tiny/AI/StrategicAreas.con");
    const std::string printed = server.out().substr(reading) + server.err();
    for (const char* refusal : {"STREAM_WARNING", "Could not add new landing zone", "Unknown object or method!"})
        EXPECT_FALSE(contains(printed, refusal)) << refusal << printed;
    EXPECT_EQ(typed("AILandingZone.listZones"), "Beach 20/50 100/80 2");
    EXPECT_EQ(typed("AIStrategicArea.list"), "a\nb");
    EXPECT_EQ(typed("AIStrategicArea.saveAll"), "1");
    EXPECT_EQ(readFile(saved), kSavedDescription);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

namespace {

// A folder nothing can be written into while it lives, root included: a read-only mount of the
// folder over itself, in the process's own mount namespace, which a server started after it was
// entered shares (enterOwnMountNamespace). Where the machine gives no such namespace, an ordinary
// user's folder loses its write permission instead; `reason()` says why neither could be done.
class LockedFolder {
public:
    explicit LockedFolder(const fs::path& dir) : mDir(dir) {
        if (const std::string& why = korrin_test::enterOwnMountNamespace(); why.empty()) {
            mMounted = korrin_test::withMountPrivilege(
                           [&] { return ::mount(mDir.c_str(), mDir.c_str(), nullptr, MS_BIND, nullptr); }) == 0;
            mLocked = mMounted &&
                      korrin_test::withMountPrivilege([&] {
                          return ::mount(nullptr, mDir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
                      }) == 0;
            if (!mLocked)
                mReason = std::string("cannot mount ") + mDir.string() + " read-only: " + std::strerror(errno);
        } else if (::geteuid() != 0) {
            std::error_code error;
            fs::permissions(mDir, fs::perms(0555), error);
            mLocked = mPermissions = !error;
            if (error) mReason = "cannot take the write permission of " + mDir.string() + ": " + error.message();
        } else {
            mReason = "root is stopped only by a read-only mount, and " + why;
        }
    }
    ~LockedFolder() {
        if (mMounted) korrin_test::withMountPrivilege([&] { return ::umount2(mDir.c_str(), MNT_DETACH); });
        std::error_code error;
        if (mPermissions) fs::permissions(mDir, fs::perms(0755), error);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    bool locked() const { return mLocked; }
    const std::string& reason() const { return mReason; }

private:
    fs::path mDir;
    bool mLocked = false, mMounted = false, mPermissions = false;
    std::string mReason;
};

}  // namespace

// From the remote console "saveAll" writes the level's areas script inside the level folder; with
// an "AI" folder that cannot be written the answer is 0 with the reason, and the old file keeps its
// bytes.
TEST(AIProgram, TheRemoteConsoleSavesTheAreasScriptInsideTheLevelFolder) {
    ServerProcess game;
    // Before the server starts, so that it sees the folder locked below.
    korrin_test::enterOwnMountNamespace();
    const int port = korrin::test::freeTcpPort();
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    const auto remote = [&](const std::string& line) {
        return korrin::test::rconClient(port, "boss", "Pw7xQz", "[\"ConsoleMessage\", \"" + line + "\"]");
    };
    EXPECT_TRUE(contains(remote("AIStrategicArea.create Dune 0/0 3/4 1"), "\"batches\": [[\"1\"]]"));
    EXPECT_TRUE(contains(remote("AIStrategicArea.saveAll"), "\"batches\": [[\"1\"]]"));
    const fs::path folder = game.dir() / "korrin" / "levels" / "Tiny" / "AI";
    const std::string script = readFile(folder / "StrategicAreas.con");
    EXPECT_EQ(script,
              "rem *** Create strategic areas ***\naiStrategicArea.create Dune 0/0 3/4 1\n\n"
              "aiStrategicArea.setActive Dune\naiStrategicArea.setSide 0\n\n");
    const auto files = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    {
        LockedFolder locked(folder);
        if (!locked.locked()) GTEST_SKIP() << locked.reason();
        EXPECT_TRUE(contains(remote("AIStrategicArea.create Ridge 1/1 2/2 1"), "\"batches\": [[\"1\"]]"));
        const std::string reply = remote("AIStrategicArea.saveAll");
        EXPECT_TRUE(contains(reply, "\"batches\": [[\"0")) << reply;
        EXPECT_TRUE(server.waitForOutput("the previous file is kept")) << server.out() << server.err();
        EXPECT_EQ(readFile(folder / "StrategicAreas.con"), script);
        // No file left beside the level's scripts and the saved one.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), files);
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
}

// The co-operative level's areas saved as the level's areas script; after "AI.reset", the
// vehicle types of the game's AI settings and the level's search maps (whose vehicles the order
// positions name), the script run back refuses no line, gives the same areas
// and neighbours (the lake's area with its beach for the boat's crews among them), and saves the same bytes. (It makes the vehicle groups too, which the game's
// settings script also makes: it rebuilds a reset AI, and does not stand in for the level's own.)
TEST(AIProgram, TheCooperativeLevelsAreasSaveAsAScriptThatRebuildsThem) {
    ServerProcess game;
    playCooperatively(game.dir());
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    // One line after the other: the operands of "+" may be evaluated in any order.
    const auto areas = [&] {
        std::string answers = typed("AIStrategicArea.list") + "|";
        answers += typed("AIStrategicArea.setActive Hill") + "|";
        answers += typed("AIStrategicArea.getNeighbours") + "|";
        return answers + typed("AIStrategicArea.saveAll");
    };
    const std::string answers = "Airfield\nHill\nLake\nNorthBase\nSouthBase|1|NorthBase\nSouthBase\nLake|1";
    // The level declares its path-finding vehicles, so NorthBase keeps the soldiers' order position.
    EXPECT_EQ(typed("AIStrategicArea.setActive NorthBase"), "1");
    const std::string orders = typed("AIStrategicArea.listOrderPositions");
    EXPECT_EQ(orders.substr(0, orders.find('\n')), "0 Soldier 246/236") << orders;
    EXPECT_EQ(areas(), answers);
    const fs::path script = game.dir() / "korrin" / "levels" / "Tiny" / "AI" / "StrategicAreas.con";
    const std::string saved = readFile(script);
    for (const char* line : {"aiSettings.createVehicleGroup Air\n", "aiSettings.addVehicleToVehicleGroup 4 Air\n",
                             "aiStrategicArea.create Hill ", "aiStrategicArea.create NorthBase 235/220 247/232 10\n",
                             "aiStrategicArea.setActive Hill\nAIStrategicArea.addNeighbour NorthBase\n"
                             "AIStrategicArea.addNeighbour SouthBase\nAIStrategicArea.addNeighbour Lake\n"
                             "aiStrategicArea.addObjectTypeFlag ControlPoint\n",
                             "AILandingZone.createLandingZone LakeBeach 418/436 448/460 LZXMin\n",
                             "aiStrategicArea.setActive Lake\nAIStrategicArea.addLandingZoneUnit Boat\n"
                             "AIStrategicArea.attachLandingZone LakeBeach\n"})
        EXPECT_TRUE(contains(saved, line)) << line << saved;

    EXPECT_EQ(typed("AI.reset"), "AI reseted.");
    for (const char* line :
         {"aiSettings.setNVehiclesTypes 5", "aiSettings.setVehicle 0 Soldier", "aiSettings.setVehicle 1 Jeep",
          "aiSettings.setVehicle 2 JeepGunner", "aiSettings.setVehicle 3 Boat", "aiSettings.setVehicle 4 Plane",
          "aiSettings.setWorldMapSize 512 512", "AI.init 0", "AI.addSearchMap Infantry 0 1 40 0.5 0.4 1.5 1 0 2",
          "AI.addSearchMap Land 0 0.5 25 2 0.4 1.5 0 0 3", "AI.addSearchMap Water 1 1 90 2 0.4 1.5 0 0 3",
          "AI.addSearchType Soldier 0 0", "AI.addSearchType Jeep 1 1", "AI.addSearchType Boat 2 1", "AI.loadMaps"})
        typed(line);
    const size_t reading = server.out().size();
    typed("run korrin/levels/Tiny/AI/StrategicAreas.con");
    const std::string printed = server.out().substr(reading);
    for (const char* refusal : {"STREAM_WARNING", "Unknown object or method!", "is unknown."})
        EXPECT_FALSE(contains(printed, refusal)) << refusal << printed;
    EXPECT_EQ(areas(), answers);
    EXPECT_EQ(readFile(script), saved);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
}

namespace {

// One typed line: its answer and the warnings it printed, joined by "|" (not looked at when null:
// the AI's start and the game's own player creation warn of the sample's map size and players).
struct TypedStep {
    const char* line;
    const char* answer;
    const char* warnings;
};

void expectTyped(korrin::test::BackgroundServer& server, Typist& typed, const TypedStep* from, const TypedStep* to) {
    for (const TypedStep* step = from; step != to; ++step) {
        const size_t before = server.out().size();
        EXPECT_EQ(typed(step->line), step->answer) << step->line;
        if (step->warnings != nullptr) {
            EXPECT_EQ(warningsOf(server.out().substr(before)), step->warnings) << step->line;
        }
    }
}

// Bots from scripts on the shipped sample, which is no AI level: every add refused at its first
// missing part, in the order of the checks; the soldier the game made has no AI object there, so
// only a bot that waits for its first spawn is added; killing goes by the exact name or the id.
TEST(AIProgram, BotsAddedAndKilledFromScriptsOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const TypedStep steps[] = {
        {"AI.addBot Yara 1 default Steady NoEquipment", "-1", "Error: No active AI Main"},
        {"aiSettings.setMaxNBots 4", "", ""},
        {"AI.init 0", "", nullptr},
        {"AI.addBot Yara 3 default Steady NoEquipment", "-1", "Error: Side is invalid: 3"},
        {"AI.addBot Yara -1 default Steady NoEquipment", "-1", "Error: Side is invalid: -1"},
        {"AI.addBot Yara 1 default Steady NoEquipment", "-1", "Error: Number of behaviours has to be set first"},
        {"AI.addUnspawnedBot Yara 1 default Steady", "-1", "Error: Number of behaviours has to be set first"},
        {"aiSettings.setNBehaviours 2", "", ""},
        {"AI.addBot Yara 1 default Steady NoEquipment", "-1", "Error: Player 'Yara' doesn't exist"},
        {"game.createAIPlayer Yara 1 KTAssault", "", nullptr},
        {"game.createAIPlayer Zeno 2 KTAssault", "", nullptr},
        {"AI.addBot yara 1 default Steady noequipment", "-1", "Error: Object 'noequipment' doesn't exist"},
        {"AI.addBot yara 1 Default Steady NoEquipment", "-1", "Error: BotMoralAdmin 'Default' doesn't exist"},
        {"AI.addBot yara 1 default Steady NoEquipment", "-1", "Error: Personality 'Steady' doesn't exist"},
        {"aiSettings.createBehaviourModifiers Steady", "", ""},
        {"AI.addBot Yara 1 default Steady NoEquipment", "-1", "Error while adding bot"},
        {"AI.addUnspawnedBot Zeno 2 default Steady", "0", ""},
        {"AI.getBotCount", "1", ""},
        {"AI.killBotName zeno", "Failed to find bot with name: zeno. Check caps.", ""},
        {"AI.killBotName Zeno", "Bot Zeno id: 0 has been killed.", ""},
        {"AI.killBotId 7", "Failed to find bot with id: 7.", ""},
        {"AI.killBotId -1", "Failed to find bot with id: -1.", ""},
        {"AI.killBotId 0", "Bot Zeno id: 0 has been killed.", ""},
        {"AI.killAllBots", "", ""},
        {"AI.getBotCount", "1", ""},
        {"AI.updateBot 5", "", "Error: Illegal bot id"},
        {"AI.botMoveTo 3 1/1/1 9", "", "Error: Illegal bot id"},
        {"AI.botGiveOrder 0 Nope Nada", "", "Error: Behaviour 'Nope' doesn't exist"},
        {"AI.addSAIStrategy 1 Push", "", "Error: No SAI available for side 1"},
    };
    expectTyped(server, typed, std::begin(steps), std::end(steps));
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: Successfully added bot")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// The path-finding set-up on the shipped sample: each row's own warning before "AI.init", the
// checks of names and numbers after it, and the rows' registered types.
TEST(AIProgram, PathMapSetUpChecksOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const TypedStep steps[] = {
        {"AI.getNSearchMaps", "0", "Error while getNSearchMaps: No active pathfinding"},
        {"AI.getVehicleName 0", "", "Error while getVehicleName: No active pathfinding"},
        {"AI.validateMaps", "", "Error while create search types: No active pathfinding"},
        {"AI.addSearchMap land 0 1 45 2 0 0 0", "", "Error: No active AI Main"},
        {"AI.setLocalLevelCost 0 3/2/1", "", "Error while setSpawnpoints: No active pathfinding"},
        {"AI.numAStarResources 2", "", "Error while setNStarResources: No active pathfinding"},
        {"AI.init 0", "", nullptr},
        {"AI.addSearchType scout", "0", ""},
        {"AI.getVehicleName 0", "scout (Not used)", ""},
        {"AI.getVehicleLocalMapName 0", "Vehicle is not used", ""},
        {"AI.getVehicleName 5", "Invalid vehicle id", ""},
        {"AI.addSearchType tank 3 0", "0", "Invalid searchmap id: 3. Must be [0,4294967295]"},
        {"AI.getSmoothing 1", "0", "Invalid vehicle number: 1"},
        {"AI.getSmoothing 0", "0", "Vehicle is not used"},
        // Standard input may name another folder (only a remote user's paths are held inside):
        // the name passes, and the sample's grid of one step holds no level's cells.
        {"AI.addSearchMap ../x 0 1 45 2 0 0 0", "",
         "Invalid search map ../x: the cells of its level 2 (2^8 grid steps) are wider than the grid (2^0 x 2^0)"},
        {"AI.addSearchType a\\b", "0", ""},
        {"AI.getNSearchMaps", "0", ""},
        {"AI.getNVehicles", "2", ""},
        {"console.getArgumentTypes AI addSearchMap", "_STL::string bool float float float float float bool int int",
         ""},
        {"console.getArgumentTypes AI setMapSpawnPoints", "int _STL::list<Vec2>", ""},
        {"console.getReturnType AI getBotKit", "KitType", ""},
        {"console.isDynamic AI reset", "0", ""},
        {"console.isDynamic AI addBot", "1", ""},
    };
    expectTyped(server, typed, std::begin(steps), std::end(steps));
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: Dummy vehicle <scout> created")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// What content scripts tell the AI about objects, weapons and kits, typed on the shipped sample:
// each kind's values only while a plug-in of that kind is active, the input masks read-only, the
// radio's commands once the bots' number made it, and the developer's codes only on an AI level.
TEST(AIProgram, TemplatesRadioAndCodesOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const TypedStep steps[] = {
        {"AITemplatePlugIn.create ControlInfo Ctl", "AITemplatePlugIn 'Ctl' successfully created", ""},
        {"AITemplatePlugIn.driveThrottleControl PIThrottle", "", ""},
        {"AITemplatePlugIn.driveTurnControl PIYaw", "", ""},
        {"AITemplatePlugIn.driveControls", "9", ""},
        {"AITemplatePlugIn.getDriveControls", "9", ""},
        {"AITemplatePlugIn.driveControls 1", "Property is only readable!", ""},
        {"AITemplatePlugIn.maxClimbAngle", "Unknown object or method!", ""},
        {"AITemplatePlugIn.driveThrottleControl", "PIThrottle", ""},
        {"AITemplatePlugIn.lookVerticalControl PIJump", "", "Error: PIJump is not a known PlayerInputMap"},
        {"AITemplatePlugIn.create Mobile Legs", "AITemplatePlugIn 'Legs' successfully created", ""},
        {"AITemplatePlugIn.maxSpeed 30", "", ""},
        {"AITemplatePlugIn.getMaxSpeed", "30", ""},
        {"AITemplatePlugIn.coverValue", "Unknown object or method!", ""},
        {"AITemplate.create Scout", "AITemplate 'Scout' successfully created", ""},
        {"AITemplate.types 0", "", ""},
        {"AITemplate.addType ITAir", "", ""},
        {"AITemplate.types", "16", ""},
        {"AITemplate.addType ITair", "", "Error: ITair is not a known InformationType"},
        {"AITemplate.types", "16", ""},
        {"kitTemplate.create MedKit Medic", "KitTemplate 'MedKit' successfully created", ""},
        {"kitTemplate.getType", "KTMedic", ""},
        {"kitTemplate.setBattleStrength All 3", "", "Error: kitTemplate.setBattleStrength: index 6 is out of range"},
        {"weaponTemplate.create Gun", "WeaponTemplate 'Gun' successfully created", ""},
        {"weaponTemplate.deviationCorrectionTime 4", "", ""},
        {"weaponTemplate.deviationCorrectionTime", "4", ""},
        {"weaponTemplate.setStrength CSTAir 7", "", ""},
        {"weaponTemplate.getStrength Air", "7", ""},
        {"console.getActiveMethods AIRadio", "", ""},
        {"aiSettings.setMaxNBots 4", "", ""},
        {"console.getActiveMethods AIRadio", "subscribeToMessage\nsubscribeToMessage\nsubscribeToMessage", ""},
        {"AIRadio.subscribeToMessage RMAirSupport 20", "Too many arguments, the max no of arguments is 1!", ""},
        {"AIRadio.subscribeToMessage RMNumberOfRadioMessages", "",
         "Error: AIRadio.subscribeToMessage: index 60 is out of range"},
        {"aiCheats.code ZOKIT", "Unknown object or method!", ""},
        {"game.isAiLevel 1", "", ""},
        {"aiCheats.code ZOKIT", "Error, could not find local player.", ""},
        {"aiCheats.code Merel.Vandquist", "Error, could not find local player.", ""},
        {"AI.reset", "AI reseted.", ""},
        {"aiCheats.code ZOKIT", "Unknown object or method!", ""},
    };
    expectTyped(server, typed, std::begin(steps), std::end(steps));
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace

// The registry's checks on the AI's commands, typed on the shipped sample: an inactive or unknown
// name and a prefix on a method are unknown, letter case does not count, the counts are checked
// before the call, the type names are the registered texts, the landing zones' properties are
// active once a zone is, and a console below the commands' access is refused.
TEST(AIProgram, TheRegistryChecksTheAICommandsOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const TypedStep steps[] = {
        {"aiSettings.NSides 3", "Unknown object or method!", ""},
        {"aiSettings.getSetNSides", "Unknown object or method!", ""},
        {"aiSettings.setNSides 2", "", ""},
        {"AISETTINGS.GETNSIDES", "2", ""},
        {"aiSettings.getNSides 1", "Too many arguments, the max no of arguments is 0!", ""},
        {"AI.addBot x", "Too few arguments, the min no of arguments is 5!", ""},
        {"aiStrategy.thresholdSpeed 1 2", "Properties only takes one argument!", ""},
        {"console.getArgumentTypes ai botSetWaypoints_Patrol3d", "int float int zarn::Pos3 zarn::Pos3 zarn::Pos3", ""},
        {"console.getArgumentTypes AILandingZone createLandingZone",
         "_STL::string zarn::Pos2 zarn::Pos2 LandingZoneDirection", ""},
        {"console.getActiveMethods AILandingZone", "activeZone\ncreateLandingZone\nlistZones", ""},
        {"AILandingZone.minCorner", "Unknown object or method!", ""},
        {"AILandingZone.createLandingZone Cove 30/40 10/20 LZXMax", "", ""},
        {"console.getActiveMethods AILandingZone",
         "activeZone\ncreateLandingZone\nlistZones\nminCorner\nmaxCorner\nbeachDirection", ""},
        {"AILandingZone.minCorner", "10/20", ""},
        {"console.getArgumentTypes AILandingZone minCorner", "Pos2", ""},
        {"Console.access 1", "", ""},
        {"aiSettings.getNSides", "Unauthorised method!", ""},
    };
    expectTyped(server, typed, std::begin(steps), std::end(steps));
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}
