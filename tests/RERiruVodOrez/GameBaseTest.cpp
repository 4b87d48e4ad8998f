// The game base: its defaults, the masked level check, the enumeration texts, the version, level
// loading with the mod's object scripts, the template check value and the precache script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TestGame.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "NamedTemplates.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/IGameClient.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/Program/QVModule.h"
#include "ServerProcess.h"
#include "engine/console/OldConsole.h"

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;
using vosk::qv::Game;

namespace {

struct Capture {
    std::ostringstream text;
    Capture() { vosk::zarn::setChannelStream(&text); }
    ~Capture() { vosk::zarn::setChannelStream(nullptr); }
};

// The base with the operations only the concrete games have.
class PlainGame final : public korrin_test::TestGame {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    std::string getGameLevelPath() const override { return levelPath; }
    uint32_t storedLevelCheck() const { return m_levelCheck; }
    std::string levelPath;
};

}  // namespace

TEST(GameBase, FreshGameDefaults) {
    Capture out;
    PlainGame g;
    EXPECT_EQ(out.text.str(), "\nSTREAM_WARNING: called Game() constructor");
    EXPECT_EQ(g.getGamePlayMode(), vosk::qv::GPM_CTF);
    EXPECT_EQ(g.getNrOfPlayers(), 0);
    EXPECT_EQ(g.getMaxNrOfPlayers(), 0);
    EXPECT_EQ(g.getMinNrOfPlayers(), 2);
    EXPECT_FALSE(g.getMinNrOfPlayersUsed());
    EXPECT_EQ(g.getGameStatus(), 0);
    EXPECT_EQ(g.getMaxNameTagDistance(), 50.0f);
    EXPECT_EQ(g.getMaxNameTagDistanceScoop(), 300.0f);
    EXPECT_FALSE(g.getUseActiveCombatArea());
    EXPECT_EQ(g.getReconnectPassword(), "");
    EXPECT_EQ(g.getLevelCheck(), vosk::qv::kLevelCheckUnset);
    EXPECT_EQ(g.getTimeAllowedOutSideWorld(), 0);
    EXPECT_FALSE(g.getRemoteConsoleActive());
    EXPECT_TRUE(Game::getEnableConFileCache());
    EXPECT_TRUE(g.load());
    EXPECT_TRUE(g.unload());  // no player manager, no players: nothing changes
    EXPECT_TRUE(g.close());
    EXPECT_FALSE(g.enterVehicle(nullptr, nullptr, true));
    EXPECT_FALSE(g.exitVehicle(nullptr));
}

TEST(GameBase, LevelCheckRoundTripsAndIsNeverStoredPlain) {
    PlainGame g;
    for (uint32_t v :
         {0u, 0xFFFFFFFFu, 1u, 0x80000000u, 0x12345678u, vosk::qv::kLevelCheckMask, vosk::qv::kLevelCheckUnset}) {
        g.setLevelCheck(v);
        EXPECT_EQ(g.getLevelCheck(), v) << v;
        EXPECT_NE(g.storedLevelCheck(), v) << v;
    }
}

TEST(GameBase, CombatAreaNamesAndSpawnList) {
    PlainGame g;
    g.setActiveCombatArea(-1.5f, 2.0f, 300.25f, -4.0f);
    float a = 0, b = 0, c = 0, d = 0;
    g.getActiveCombatArea(&a, &b, &c, &d);
    EXPECT_EQ(a, -1.5f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(c, 300.25f);
    EXPECT_EQ(d, -4.0f);
    EXPECT_TRUE(g.getUseActiveCombatArea());
    g.setRandomNames(true);
    g.setRandomNames(false);
    EXPECT_FALSE(g.getRandomNames());
    EXPECT_TRUE(g.spawnMultipleObjects(nullptr, 5).empty());
    Capture out;
    g.changeKit(nullptr, 2);
    EXPECT_EQ(out.text.str().rfind("\nSTREAM_ERROR: ", 0), 0u);
}

TEST(GameTexts, EveryValueIsWrittenAndReadBack) {
    using namespace vosk::qv;
    auto roundTrip = [](auto value, const char* text) {
        std::ostringstream out;
        out << value;
        EXPECT_EQ(out.str(), text);
        std::istringstream in(out.str());
        decltype(value) back{};
        in >> back;
        EXPECT_EQ(back, value) << text;
    };
    roundTrip(GPM_CTF, "GPM_CTF");
    roundTrip(GPM_CQ, "GPM_CQ");
    roundTrip(GPM_TDM, "GPM_TDM");
    roundTrip(GPM_COOP, "GPM_COOP");
    const char* types[] = {"CTConnecting",   "CTModem28Kbps", "CTModem56Kbps", "CTCable128Kbps",
                           "CTCable256Kbps", "CTLanT1",       "CTNumTypes"};
    for (int t = 0; t <= 6; ++t) roundTrip(static_cast<ConnectionType>(t), types[t]);
    roundTrip(KTScout, "KTScout");
    roundTrip(KTAssault, "KTAssault");
    roundTrip(KTAT, "KTAT");
    roundTrip(KTMedic, "KTMedic");
    roundTrip(KTEngineer, "KTEngineer");
}

TEST(GameTexts, UnknownWordsAndValues) {
    using namespace vosk::qv;
    struct KitCase {
        const char* text;
        KitType kit;
        bool warned;
    };
    for (KitCase c :
         {KitCase{"Medic", KTMedic, false}, KitCase{"3", KTMedic, false}, KitCase{"Engineer", KTEngineer, false},
          KitCase{"0", KTScout, false}, KitCase{"AT", KTAT, false}, KitCase{"Assault", KTAssault, false},
          KitCase{"medic", KTUnknown, true}, KitCase{"", KTUnknown, true}}) {
        Capture out;
        std::istringstream in(c.text);
        KitType kit = KTScout;
        in >> kit;
        EXPECT_EQ(kit, c.kit) << c.text;
        EXPECT_FALSE(in.fail()) << c.text;
        EXPECT_EQ(out.text.str(), c.warned
                                      ? "\nSTREAM_WARNING: Error: " + std::string(c.text) + " is an unknown kittype."
                                      : std::string())
            << c.text;
    }
    std::istringstream modes("gpm_ctf GPM_TDM");
    GamePlayMode mode = GPM_COOP;
    modes >> mode;
    EXPECT_EQ(mode, GPM_CQ);
    EXPECT_TRUE(modes.good());
    modes >> mode;
    EXPECT_EQ(mode, GPM_TDM);

    std::ostringstream out;
    out << static_cast<GamePlayMode>(0);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(out.good());
    out << static_cast<ConnectionType>(7);
    EXPECT_EQ(out.str(), "CTNumTypes");
    {
        Capture warned;
        out << static_cast<KitType>(-3);
        EXPECT_EQ(out.str(), "CTNumTypes");
        EXPECT_EQ(warned.text.str(), "\nSTREAM_WARNING: Error: -3 is an unknown CompareSide");
    }
    // The command argument type reads the same words.
    KitType kit = KTScout;
    Capture warned;
    vosk::zarn::ConsoleType<KitType>::parse("Engineer", kit);
    EXPECT_EQ(kit, KTEngineer);
    EXPECT_EQ(vosk::zarn::ConsoleType<KitType>::format(KTAT), "KTAT");
    EXPECT_EQ(warned.text.str(), "");
}

TEST(GameTexts, VersionNumberOfARevision) {
    struct Case {
        int revision;
        const char* text;
    };
    for (Case c : {Case{10, "v1.31"}, Case{5, "v1.305"}, Case{20, "v1.32"}, Case{0, "v1.3"}, Case{13, "v1.313"}})
        EXPECT_EQ(Game::versionNumber(1, 3, c.revision), c.text) << c.revision;
    EXPECT_EQ(Game::getVersionNumber(), "v1.31");
    EXPECT_EQ(Game::getFullVersion(), "KORRIN v1.31");
}

namespace {

// A main console that notes every script it is asked to run, with its first argument, and runs it.
class RecordingConsole final : public io::OldConsole {
public:
    bool run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
             const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
             const std::string& a8, std::string& result) override {
        runs.push_back(a1.empty() ? fileName : fileName + " " + a1);
        return OldConsole::run(fileName, a1, a2, a3, a4, a5, a6, a7, a8, result);
    }
    std::vector<std::string> runs;
};

// A mod's files in a fresh working folder, the recording console as the main console.
class LevelLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mFolder.enter("/tmp/korrin-level-XXXXXX"));
        mSavedConsole = io::mainConsole;
        io::mainConsole = &console;
        write("levels/L/Init.con", "rem init\n");
        write("levels/L/ctf.con", "rem mode\n");
        write("objects/Tank.con", "rem tank\n");
        write("objects/tank.con", "rem tank again\n");
        write("objects/b/Jeep.con", "rem jeep\n");
        write("objects/a.con", "rem a\n");
        write("objects/empty.con", "");
        write("objects/readme.txt", "text\n");
        write("objects/ai/Bot.con", "rem bot\n");
        write("objects/x/AI/Brain.con", "rem brain\n");
    }
    void TearDown() override {
        io::mainConsole = mSavedConsole;
        Game::setEnableConFileCache(true);
        mFolder.leave();
    }
    void write(const std::string& name, const std::string& text) {
        fs::path path = mFolder.dir() / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // The runs from the first object script on, up to the precache script.
    std::vector<std::string> objectRuns() const {
        std::vector<std::string> out;
        for (const std::string& r : console.runs)
            if (r.rfind("objects/", 0) == 0) out.push_back(r);
        return out;
    }

    RecordingConsole console;
    korrin::test::WorkingFolder mFolder;
    io::Console* mSavedConsole = nullptr;
};

}  // namespace

TEST_F(LevelLoading, ScriptsRunInTheLevelOrder) {
    PlainGame g;
    Capture out;
    g.setLevelCheck(7);
    EXPECT_TRUE(g.load("levels/L/", "ctf.con", "host"));
    EXPECT_EQ(g.getLevelCheck(), vosk::qv::kLevelCheckUnset);
    // No Cache.con: the folder of object scripts in case-insensitive order, the case duplicate
    // once, nothing empty, nothing without ".con", no ai folder.
    ASSERT_GE(console.runs.size(), 10u);
    std::vector<std::string> expected = {"levels/L/Init.con", "Animations/AnimationStates.con", "levels/L/Cache.con"};
    std::vector<std::string> first(console.runs.begin(), console.runs.begin() + 3);
    EXPECT_EQ(first, expected);
    std::vector<std::string> objects = objectRuns();
    ASSERT_EQ(objects.size(), 3u) << ::testing::PrintToString(objects);
    EXPECT_EQ(objects[0], "objects/a.con");
    EXPECT_EQ(objects[1], "objects/b/Jeep.con");
    EXPECT_TRUE(objects[2] == "objects/Tank.con" || objects[2] == "objects/tank.con") << objects[2];
    std::vector<std::string> rest(console.runs.begin() + 6, console.runs.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"levels/L/PreCache.con", "levels/L/ctf.con host",
                                              "levels/L/StaticObjects.con", "Korrin/Game/MaterialManagerSettings.con",
                                              "Korrin/Game/ScoreManagerSettingsCTF.con",
                                              "Korrin/Game/ScoreManagerSettings.con"}));
    const std::string text = out.text.str();
    EXPECT_EQ(text.find("Level init.con file not found:"), std::string::npos);
    size_t all = text.find("\nSTREAM_DEBUG: loadAllConFiles from objects/");
    size_t run = text.find("\nSTREAM_DEBUG: Run precache.con");
    size_t ends = text.find("\nSTREAM_DEBUG: precache.con ends");
    EXPECT_TRUE(all != std::string::npos && all < run && run < ends && ends != std::string::npos) << text;
}

TEST_F(LevelLoading, AiLevelsRunTheAiFoldersAndTheCacheReplacesTheFolder) {
    PlainGame g;
    g.setIsAiLevel(true);
    g.loadAllConFiles("objects/");
    EXPECT_EQ(objectRuns().size(), 5u);  // a, Bot, Brain, Jeep, Tank
    EXPECT_EQ(objectRuns()[1], "objects/ai/Bot.con");

    console.runs.clear();
    write("levels/L/Cache.con", "rem all objects\n");
    g.load("levels/L/", "ctf.con", "host");
    EXPECT_TRUE(objectRuns().empty());
    // The cache switched off: the folder again.
    console.runs.clear();
    Game::setEnableConFileCache(false);
    g.load("levels/L/", "ctf.con", "host");
    EXPECT_EQ(objectRuns().size(), 5u);
    EXPECT_EQ(std::count(console.runs.begin(), console.runs.end(), "levels/L/Cache.con"), 0);
}

TEST_F(LevelLoading, PlayModesChooseTheScoreScriptAndAMissingInitIsReported) {
    write("Korrin/Game/ScoreManagerSettingsTDM.con", "rem tdm\n");
    struct Case {
        vosk::qv::GamePlayMode mode;
        std::vector<std::string> scores;
    };
    for (const Case& c : {Case{vosk::qv::GPM_TDM, {"Korrin/Game/ScoreManagerSettingsTDM.con"}},
                          Case{vosk::qv::GPM_CQ, {"Korrin/Game/ScoreManagerSettings.con"}}}) {
        PlainGame g;
        g.setGamePlayMode(c.mode);
        console.runs.clear();
        Capture out;
        g.load("levels/None/", "conquest.con", "host");
        std::vector<std::string> tail(console.runs.end() - static_cast<long>(c.scores.size()), console.runs.end());
        EXPECT_EQ(tail, c.scores);
        EXPECT_EQ(out.text.str().find("\nSTREAM_ERROR: Level init.con file not found:levels/None/Init.con"), 0u)
            << out.text.str();
        // The rest of the level is still loaded.
        EXPECT_NE(std::find(console.runs.begin(), console.runs.end(), "levels/None/StaticObjects.con"),
                  console.runs.end());
    }
}

TEST(GameBase, CheckValueOverTemplateNames) {
    PlainGame g;
    {
        Capture out;
        EXPECT_EQ(g.checkAllConFiles(), 0);
        EXPECT_EQ(out.text.str(), "\nSTREAM_DEBUG: NumTemplates loaded 0 check sum is 0");
    }
    korrin_test::Templates t;
    {
        Capture out;
        EXPECT_EQ(g.checkAllConFiles(), 0);
    }
    const auto* a = t.manager->createTemplate(992, "a");
    ASSERT_NE(a, nullptr);
    Capture out;
    EXPECT_EQ(g.checkAllConFiles(), 97);
    EXPECT_EQ(out.text.str(), "\nSTREAM_DEBUG: Template id: " + std::to_string(a->getId()) +
                                  " named a\nSTREAM_DEBUG: NumTemplates loaded 1 check sum is 97");
    // Characters above 127 count as negative; the sum stays the remainder with the dividend's sign.
    ASSERT_NE(t.manager->createTemplate(992, "\xff"), nullptr);  // 97 - 1 = 96
    ASSERT_NE(t.manager->createTemplate(992, "zzz"), nullptr);   // (96+122)%255=218, 340%255=85, 207
    EXPECT_EQ(g.checkAllConFiles(), 207);
}

TEST_F(LevelLoading, PrecacheScriptLines) {
    PlainGame g;
    g.levelPath = "levels/L/";
    g.writePrecache();
    std::ifstream in(mFolder.dir() / "levels/L/PreCache.con");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Rem\nRem PreCache Objects\nRem\n\nObject.active __QV_NONE__\nObject.active __QV_NONE__\n");
    // A script that cannot be written (a folder has its name): nothing, and the file layer says why.
    fs::create_directories(mFolder.dir() / "levels/D/PreCache.con");
    g.levelPath = "levels/D/";
    Capture out;
    EXPECT_FALSE(g.writePrecache());
    EXPECT_TRUE(fs::is_directory(mFolder.dir() / "levels/D/PreCache.con"));
    EXPECT_EQ(out.text.str(),
              "\nSTREAM_WARNING: Could not save \"levels/D/PreCache.con\": it is not a plain file; the previous file "
              "is kept");
}

TEST(GameModule, RegistrationsAndTheOneGame) {
    auto* module = new vosk::qv::Module();
    std::vector<vosk::zarn::ClassRegInfo> classes{{7, "earlier", nullptr}};
    module->getClassList(classes);
    ASSERT_EQ(classes.size(), 4u);
    EXPECT_EQ(classes[1].classId, vosk::qv::CID_GameServer);
    EXPECT_EQ(classes[1].className, "vosk.qv.gameServer");
    EXPECT_EQ(classes[2].classId, vosk::qv::CID_GameClient);
    EXPECT_EQ(classes[2].className, "vosk.qv.gameClient");
    EXPECT_EQ(classes[3].classId, vosk::zarn::world::CID_QVPlayer);
    EXPECT_EQ(classes[3].className, "vosk.qv.QVPlayer");
    for (uint32_t id : {1u, 40000u, 40003u}) EXPECT_NE(module->queryInterface(id), nullptr) << id;
    EXPECT_EQ(module->queryInterface(vosk::qv::IID_IGame), nullptr);

    vosk::zarn::classManager->registerServer(module);
    vosk::qv::IGame* saved = vosk::qv::game;
    vosk::qv::game = nullptr;
    {
        Capture out;
        vosk::qv::setGame(vosk::qv::CID_GameServer);
        ASSERT_NE(vosk::qv::game, nullptr);
        EXPECT_NE(vosk::qv::game->queryInterface(vosk::qv::IID_IGameServer), nullptr);
        // The engine's libraries see the same game, and the server's face of it.
        EXPECT_EQ(vosk::zarn::world::currentGame, static_cast<vosk::zarn::world::IWorldGame*>(vosk::qv::game));
        auto* server = dynamic_cast<vosk::qv::GameServer*>(vosk::qv::game.get());
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(vosk::zarn::world::currentGameServer(), static_cast<vosk::zarn::world::IWorldGameServer*>(server));
        vosk::qv::setGame(vosk::qv::CID_GameServer);
        ASSERT_NE(vosk::qv::game, nullptr);
        // The client game answers its own interface, not the server's.
        vosk::qv::setGame(vosk::qv::CID_GameClient);
        ASSERT_NE(vosk::qv::game, nullptr);
        EXPECT_NE(vosk::qv::game->queryInterface(vosk::qv::IID_IGameClient), nullptr);
        EXPECT_EQ(vosk::qv::game->queryInterface(vosk::qv::IID_IGameServer), nullptr);
        EXPECT_EQ(vosk::zarn::world::currentGameServer(), nullptr);
        // An unknown class releases the game and leaves none (the sanitizer sees any game left over).
        vosk::qv::setGame(vosk::qv::CID_GameClientServer);
        EXPECT_EQ(vosk::qv::game, nullptr);
        EXPECT_EQ(vosk::zarn::world::currentGame, nullptr);
    }
    vosk::qv::game = saved;
    vosk::zarn::classManager->unregisterServer(module);
    EXPECT_EQ(module->release(), 0);
}
