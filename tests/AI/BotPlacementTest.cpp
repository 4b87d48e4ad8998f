// The bot placements of a level: queued per side, each used up by one spawn that runs the level's
// "ai/spawnBot" script with the placement's data and renames the bot the script made; the queues
// refuse other sides and go with "AI.kill".
#include <gtest/gtest.h>

#include <array>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIModule.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/BotManager.h"
#include "AI/BotServices.h"
#include "AIBot/Bot.h"
#include "BotWorld.h"
#include "support/ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "support/TestGame.h"
#include "engine/console/OldConsole.h"

using namespace vosk;
using qv::ai::BotPlacementManager;
using zarn::Pos3;
using zarn::Vec3;

namespace {

// The game's names for bots: "<team>-<n>", counted per call.
class NamingGame final : public korrin_test::TestGame {
public:
    int addRef() override { return 1; }
    int release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    std::string getGameLevelPath() const override { return std::string(); }
    std::string getRandomNameForTeam(uint32_t team) override {
        return std::to_string(team) + "-" + std::to_string(++drawn);
    }
    int drawn = 0;
};

// A main console whose scripts are recorded: each run keeps the script's name and its eight
// arguments, adds a bot of the side it was given through the bot manager while `makesBots`, and
// answers `answer`.
class RecordingConsole final : public zarn::io::OldConsole {
public:
    using Run = std::array<std::string, 9>;
    bool run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
             const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
             const std::string& a8, std::string& result) override {
        runs.push_back({fileName, a1, a2, a3, a4, a5, a6, a7, a8});
        result = "ignored";
        if (makesBots && manager != nullptr) {
            korrin_test::BotPlayer& player = players->emplace_back(int(200 + players->size()));
            player.setName("Placed" + a1);
            world->standIn(player, std::stoi(a5), Pos3(0, 0, 0));
            manager->addBot(&player, std::stoi(a5), nullptr, nullptr, nullptr);
        }
        return answer;
    }
    std::vector<Run> runs;
    bool makesBots = true, answer = true;
    qv::ai::BotManager* manager = nullptr;
    korrin_test::SoldierWorld* world = nullptr;
    std::list<korrin_test::BotPlayer>* players = nullptr;
};

struct Placements : ::testing::Test {
    Placements() {
        zarn::setChannelStream(&channels);
        settings.setNBehaviours(2);
        settings.setMaxNBots(8);
        console.world = &world;
        console.players = &players;
        before = zarn::io::mainConsole;
        zarn::io::mainConsole = &console;
        qv::game = &game;
        manager().clear();
    }
    ~Placements() override {
        manager().clear();
        qv::game = nullptr;
        zarn::io::mainConsole = before;
        zarn::setChannelStream(nullptr);
    }
    static BotPlacementManager& manager() { return *BotPlacementManager::m_instance; }
    void makeBotManager() {
        bots = std::make_unique<qv::ai::BotManager>();
        console.manager = bots.get();
    }
    std::string takeChannels() { return korrin_test::takeChannelText(channels); }
    bool place(const std::string& name, int side, const Pos3& at = Pos3(1.5f, 2, -3)) {
        return manager().addPlacement(name, at, Vec3(0, 0, 1), "Assault" + name, side, "Kit" + name);
    }

    std::ostringstream channels;
    korrin_test::SoldierWorld world;
    std::list<korrin_test::BotPlayer> players;
    qv::ai::AISettings settings;
    std::unique_ptr<qv::ai::BotManager> bots;
    RecordingConsole console;
    zarn::io::Console* before = nullptr;
    NamingGame game;
};

// The placements of a side are used in the order added, each once; the other side's are kept for
// it. The script gets the placement's texts, the side, the bot count before the spawn and an empty
// eighth argument; the bot it made takes the name drawn for the side.
TEST_F(Placements, EachPlacementSpawnsOneBotInTheOrderAdded) {
    makeBotManager();
    EXPECT_TRUE(place("A", 1));
    EXPECT_EQ(takeChannels(), "\nSTREAM_DEBUG:  A 1.5/2/-3 0/0/1 AssaultA KitA 1 1");
    EXPECT_TRUE(place("X", 2, Pos3(100, 0, 0.25f)));
    EXPECT_TRUE(place("B", 1));
    EXPECT_EQ(takeChannels(),
              "\nSTREAM_DEBUG:  X 100/0/0.25 0/0/1 AssaultX KitX 2 1"
              "\nSTREAM_DEBUG:  B 1.5/2/-3 0/0/1 AssaultB KitB 1 2");

    EXPECT_TRUE(manager().spawnBot(1));
    const std::string trying = "\nSTREAM_DEBUG:  Trying to run 'ai/spawnBot A 1.5/2/-3 0/0/1 AssaultA 1 1-1 KitA'.";
    EXPECT_EQ(takeChannels().substr(0, trying.size()), trying);  // then what the new bot reports
    EXPECT_TRUE(manager().spawnBot(1));
    EXPECT_FALSE(manager().spawnBot(1));  // the side's queue is used up; side 2 keeps its own
    EXPECT_EQ(manager().getPlacementCount(2), 1u);
    EXPECT_TRUE(manager().spawnBot(2));
    EXPECT_FALSE(manager().spawnBot(2));

    using Run = RecordingConsole::Run;
    EXPECT_EQ(console.runs, (std::vector<Run>{
                                {"ai/spawnBot", "A", "1.5/2/-3", "0/0/1", "AssaultA", "1", "0", "KitA", ""},
                                {"ai/spawnBot", "B", "1.5/2/-3", "0/0/1", "AssaultB", "1", "1", "KitB", ""},
                                {"ai/spawnBot", "X", "100/0/0.25", "0/0/1", "AssaultX", "2", "2", "KitX", ""},
                            }));
    ASSERT_EQ(bots->getBotCount(), 3u);
    const char* names[] = {"1-1", "1-2", "2-3"};
    for (unsigned id = 0; id < 3; ++id) EXPECT_EQ(bots->getBotFromId(id)->getName(), names[id]);
}

// A spawn that makes no bot: false while the bot manager has never made one, else the last bot
// made takes the new name and the script's answer is given. Either way the placement is gone.
TEST_F(Placements, ASpawnWithoutANewBot) {
    console.makesBots = false;
    ASSERT_TRUE(place("A", 1));
    EXPECT_FALSE(manager().spawnBot(1));  // no bot manager at all: no bot found
    EXPECT_EQ(console.runs.size(), 1u);
    EXPECT_EQ(console.runs[0][6], "0");
    EXPECT_EQ(manager().getPlacementCount(1), 0u);

    makeBotManager();
    ASSERT_TRUE(place("B", 1));
    EXPECT_FALSE(manager().spawnBot(1));
    EXPECT_EQ(manager().getPlacementCount(1), 0u);

    console.makesBots = true;
    ASSERT_TRUE(place("C", 2));
    ASSERT_TRUE(manager().spawnBot(2));
    EXPECT_EQ(bots->getLastCreatedBot()->getName(), "2-3");
    console.makesBots = false;
    console.answer = false;
    ASSERT_TRUE(place("D", 2));
    EXPECT_FALSE(manager().spawnBot(2));  // the run's answer
    EXPECT_EQ(bots->getLastCreatedBot()->getName(), "2-4");
    console.answer = true;
    ASSERT_TRUE(place("E", 2));
    EXPECT_TRUE(manager().spawnBot(2));
    EXPECT_EQ(bots->getBotCount(), 1u);
    EXPECT_EQ(bots->getLastCreatedBot()->getName(), "2-5");
}

// Only sides 1 and 2 have queues: another side is refused with a warning naming it, and spawns
// nothing. "AI.kill" (and so "AI.reset") empties both queues.
TEST_F(Placements, OtherSidesAreRefusedAndTheKillEmptiesTheQueues) {
    for (int side : {0, 3, -1}) {
        SCOPED_TRACE(side);
        EXPECT_FALSE(place("Z", side));
        EXPECT_EQ(takeChannels(),
                  "\nSTREAM_WARNING: addPlacement: bot placements are kept for sides 1 and 2 only, "
                  "not for side " +
                      std::to_string(side));
        EXPECT_FALSE(manager().spawnBot(side));
        EXPECT_EQ(takeChannels(),
                  "\nSTREAM_WARNING: spawnBot: bot placements are kept for sides 1 and 2 only, "
                  "not for side " +
                      std::to_string(side));
    }
    EXPECT_TRUE(console.runs.empty());
    ASSERT_TRUE(place("A", 1));
    ASSERT_TRUE(place("B", 2));
    // The kill deletes the AI's information table: the world's stays the world's.
    qv::ai::InformationManager* table = qv::ai::informationManager;
    qv::ai::informationManager = nullptr;
    qv::ai::Module::kill();
    qv::ai::informationManager = table;
    EXPECT_EQ(manager().getPlacementCount(1), 0u);
    EXPECT_EQ(manager().getPlacementCount(2), 0u);
    EXPECT_FALSE(manager().spawnBot(1));
    EXPECT_TRUE(console.runs.empty());
}

}  // namespace
