// The jeep's driver in the sample's co-operative game on Tiny, on the play harness, as shipped
// (quick rounds, no player): the first bot that takes the jeep's driver's seat by its own choice,
// sent 80 m along the level's x axis from where the jeep stands, stays in the seat and brings the
// jeep 50 m nearer the point within 60 s. And over four minutes of that game, every stay in the
// driver's seat lasts 3 s or more unless the jeep is destroyed, the driver dies or the order it
// drives on ends (a driver's first decision in the seat keeps it there, and far from every player
// it decides again only after 3 s), and every driver that its commander orders somewhere while it
// sits in the jeep drives it there within 60 s of getting in: 50 m nearer, or onto the point where
// that is nearer; at least one does. The stays are printed as a table. The cases below add a
// client standing by the jeep or far from it, a spawn point that seats bots beside it, and the
// round's first jeep left damaged by its spawner, some way off or beside a soldier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AI/IAIMain.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/ISAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QVMaterialSystem/IArmor.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "StandingJeep.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
namespace ai = vosk::qv::ai;
namespace world = vosk::zarn::world;
using korrin_test::PlayServer;
using korrin_test::standingJeep;

namespace {

void tinyCooperative(const fs::path& dir) {
    korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
    korrin::test::quickRounds(dir);
}

// The jeep the bot drives, or null.
world::IObject* drivenJeep(ai::Bot& bot) {
    ai::AIPlayer* player = bot.getPlayer();
    world::IPlayer* game = player != nullptr ? player->getPlayer() : nullptr;
    world::IObject* vehicle = game != nullptr ? game->getVehicle() : nullptr;
    return vehicle != nullptr && vehicle->getTemplate() != nullptr && vehicle->getTemplate()->getName() == "Jeep"
               ? vehicle
               : nullptr;
}

// The first bot found in the jeep's driver's seat, or null.
ai::Bot* botInTheJeep() {
    ai::IBotManager* bots = ai::IBotManager::instance;
    for (unsigned i = 0; bots != nullptr && i < bots->getBotCount(); ++i)
        if (ai::Bot* bot = bots->getBot(i); bot != nullptr && drivenJeep(*bot) != nullptr) return bot;
    return nullptr;
}

// Where the bot's commander has ordered it: a strategic object's index, or below 0 for none.
int orderOf(ai::Bot& bot) {
    const ai::ISAI* commander =
        ai::IAIMain::instance != nullptr ? ai::IAIMain::instance->getSAI(bot.getSide()) : nullptr;
    return commander != nullptr ? commander->getBotOrderedPos(int(bot.getBotId())) : -1;
}

// The horizontal distance from the jeep to the point of the bot's order (NaN without one).
float toTheOrder(world::IObject& jeep, ai::Bot& bot, int order) {
    ai::AIStrategicObjectManager* objects = ai::AIStrategicObjectManager::getInstance();
    ai::AIStrategicObject* object = objects != nullptr ? objects->getStrategicObject(order) : nullptr;
    if (object == nullptr) return NAN;
    const vosk::zarn::Pos2 point = object->getPosition(bot.getSide());
    const vosk::zarn::Pos3& at = jeep.getAbsolutePosition();
    return std::hypot(point.x - at.x, point.y - at.z);
}

// One bot's time in the jeep's driver's seat.
struct DriverStay {
    std::string driver;
    double from = 0, seconds = 0;
    int order = -1;                   // the commander's order it got or had while seated (-1: none)
    float ordered = NAN, near = NAN;  // its distance to the order's point then, and the least since
    double nearAt = 0;                // when it was least
    bool orderEnded = false;          // an order it had was taken back or replaced
    bool ended = false, died = false, destroyed = false;
    unsigned jeep = 0;        // the jeep's object id
    vosk::zarn::Pos3 at{};    // where it stood when the driver got in
    float hitPoints = NAN;    // the jeep's share of its hit points then (0 to 1)
    bool spawned = false;     // the driver was spawned into the seat (it was not alive the step before)
    float moved = 0.0f;       // how far from there it got during the stay (horizontally)
    float soldier = NAN;      // the driver's soldier's share of its health when it got in
    size_t enemies = 0;       // the enemies it had spotted then
    size_t enemiesAtEnd = 0;  // and when it got out or died
    // The driver's stay may end sooner than the shortest stay.
    bool cut() const { return died || destroyed || orderEnded; }
};

constexpr double kShortestStay = 3.0, kDrivingTime = 60.0;
constexpr float kNearer = 50.0f, kOnThePoint = 10.0f;

// The stay brought the jeep 50 m nearer its order's point, or onto it, within 60 s of getting in.
bool droveToItsPoint(const DriverStay& stay) {
    return stay.nearAt - stay.from <= kDrivingTime && (stay.ordered - stay.near >= kNearer || stay.near <= kOnThePoint);
}

// The bot's soldier's health as its side knows it (NaN without a record).
float soldierHealth(ai::Bot& bot) {
    ai::AIPlayer* player = bot.getPlayer();
    ai::IAIObject* soldier = player != nullptr ? player->getSoldier() : nullptr;
    ai::Information* record = soldier != nullptr && ai::informationManager != nullptr
                                  ? ai::informationManager->getInformation(soldier->getInformation(bot.getSide()))
                                  : nullptr;
    const auto* physical =
        record != nullptr ? static_cast<const ai::IPIPhysical*>(record->getPlugIn(ai::IPTPhysical)) : nullptr;
    return physical != nullptr ? physical->getHealth() : NAN;
}

// The jeep's hit points as a share of its most (NaN without armour).
float shareOfHitPoints(world::IObject& jeep) {
    auto* armour = static_cast<world::IArmor*>(jeep.queryComponent(world::IID_IArmor, world::IID_IArmor));
    return armour != nullptr && armour->getMaxHitPoints() > 0.0f ? armour->getHitPoints() / armour->getMaxHitPoints()
                                                                 : NAN;
}

// Follows every bot in the jeep's driver's seat for the simulated seconds: one stay per time in it.
std::vector<DriverStay> followTheDrivers(PlayServer& server, double seconds) {
    std::vector<DriverStay> stays;
    std::map<unsigned, size_t> seated;  // bot id to its stay
    std::map<unsigned, bool> alive;     // bot id to whether it was alive at the step before
    // The jeep itself, not one of its parts.
    const std::string destruction = "\nSTREAM_DEBUG: destroying object of template Jeep\n";
    size_t scanned = server.out().size();
    const double end = server.seconds() + seconds;
    while (server.seconds() < end && server.step()) {
        const std::string& out = server.out();
        if (out.find(destruction, scanned > destruction.size() ? scanned - destruction.size() : 0) != std::string::npos)
            for (auto& [id, index] : seated) stays[index].destroyed = true;
        scanned = out.size();
        ai::IBotManager* bots = ai::IBotManager::instance;
        for (unsigned i = 0; bots != nullptr && i < bots->getBotCount(); ++i) {
            ai::Bot* bot = bots->getBot(i);
            if (bot == nullptr) continue;
            const bool wasAlive = alive[bot->getBotId()];
            alive[bot->getBotId()] = bot->getPlayer() != nullptr && bot->getPlayer()->getIsAlive();
            const auto under = seated.find(bot->getBotId());
            world::IObject* jeep = drivenJeep(*bot);
            if (jeep == nullptr && under != seated.end()) {
                DriverStay& stay = stays[under->second];
                stay.ended = true;
                stay.died = bot->getPlayer() == nullptr || !bot->getPlayer()->getIsAlive();
                stay.enemiesAtEnd = bot->getSpottedEnemyObjects().size();
                seated.erase(under);
            }
            if (jeep == nullptr) continue;
            if (under == seated.end()) {
                seated[bot->getBotId()] = stays.size();
                stays.push_back({bot->getName(), server.seconds()});
                stays.back().jeep = jeep->getId();
                stays.back().at = jeep->getAbsolutePosition();
                stays.back().hitPoints = shareOfHitPoints(*jeep);
                stays.back().spawned = !wasAlive;
                stays.back().soldier = soldierHealth(*bot);
                stays.back().enemies = bot->getSpottedEnemyObjects().size();
            }
            DriverStay& stay = stays[seated[bot->getBotId()]];
            stay.seconds = server.seconds() - stay.from;
            const vosk::zarn::Pos3& now = jeep->getAbsolutePosition();
            stay.moved = std::max(stay.moved, std::hypot(now.x - stay.at.x, now.z - stay.at.z));
            const int order = orderOf(*bot);
            if (stay.order >= 0 && order != stay.order) stay.orderEnded = true;
            if (stay.orderEnded) continue;
            const float distance = toTheOrder(*jeep, *bot, order);
            if (order >= 0 && stay.order < 0) {
                stay.order = order;
                stay.ordered = distance;
            }
            if (stay.order >= 0 && !(distance >= stay.near)) {
                stay.near = distance;
                stay.nearAt = server.seconds();
            }
        }
    }
    return stays;
}

// The stays' lengths, shortest first.
std::vector<double> lengthsOf(const std::vector<DriverStay>& stays) {
    std::vector<double> lengths;
    lengths.reserve(stays.size());
    for (const DriverStay& stay : stays) lengths.push_back(stay.seconds);
    std::sort(lengths.begin(), lengths.end());
    return lengths;
}

// The stays as a table, with their number, the shortest and the median.
std::string stayTable(const std::vector<DriverStay>& stays) {
    std::ostringstream table;
    table << "driver, got in at (s), stayed (s), order, its point at (m), nearest (m), at (s), order ended, got out, "
             "died, jeep destroyed, jeep, its hit points (share), spawned in, drove (m), soldier's health, enemies "
             "spotted then, at the end\n";
    for (const DriverStay& stay : stays)
        table << stay.driver << ", " << stay.from << ", " << stay.seconds << ", " << stay.order << ", " << stay.ordered
              << ", " << stay.near << ", " << stay.nearAt << ", " << stay.orderEnded << ", " << stay.ended << ", "
              << stay.died << ", " << stay.destroyed << ", " << stay.jeep << ", " << stay.hitPoints << ", "
              << stay.spawned << ", " << stay.moved << ", " << stay.soldier << ", " << stay.enemies << ", "
              << stay.enemiesAtEnd << "\n";
    const std::vector<double> lengths = lengthsOf(stays);
    if (!lengths.empty())
        table << lengths.size() << " stays, shortest " << lengths.front() << " s, median "
              << lengths[lengths.size() / 2] << " s\n";
    return table.str();
}

// The copy of tinyCooperative whose first side's base spawn points stand 10 m from the jeep (which
// stands at 280/256).
void tinyCooperativeBesideTheJeep(const fs::path& dir) {
    tinyCooperative(dir);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    for (const char* point : {"244/7.03125/236", "248/7.03125/232"})
        korrin_test::replaceInFile(objects, point, "272/7.52/250");
}

// The client's player on the server: the one player that is no bot's.
world::IPlayer* human() {
    if (world::playerManager == nullptr) return nullptr;
    for (world::IPlayer* player : world::playerManager->getPlayers())
        if (!player->getIsAIPlayer()) return player;
    return nullptr;
}

// The client's soldier while he is alive, or null.
world::IObject* humansSoldier() {
    world::IPlayer* player = human();
    world::IGamePlayer* game = player != nullptr ? player->getGamePlayer() : nullptr;
    return game != nullptr && game->getIsAlive() ? player->getVehicle() : nullptr;
}

constexpr double kLoopWindow = 60.0;
constexpr double kKeptStay = 2.0 * kShortestStay;  // the median stay's least length
constexpr int kMostEntries = 2;
constexpr float kLeastHitPoints = 0.3f;  // the least share of its hit points a jeep is entered at
constexpr float kStanding = 5.0f;        // a jeep found within this of where it was entered has stood

// The most times one driver got into the same jeep within a minute while it stood where it was
// first entered, and the stay those entries began with.
int mostEntriesOfAStandingJeep(const std::vector<DriverStay>& stays, size_t& first) {
    int most = 0;
    for (size_t i = 0; i < stays.size(); ++i) {
        int entries = 0;
        for (size_t j = i; j < stays.size() && stays[j].from - stays[i].from <= kLoopWindow; ++j)
            if (stays[j].driver == stays[i].driver && stays[j].jeep == stays[i].jeep &&
                std::hypot(stays[j].at.x - stays[i].at.x, stays[j].at.z - stays[i].at.z) < kStanding)
                ++entries;
        if (entries > most) {
            most = entries;
            first = i;
        }
    }
    return most;
}

}  // namespace

TEST(JeepDriverPlay, EveryDriverStaysThreeSecondsAndAnOrderedOneDrivesToItsPoint) {
    PlayServer server(tinyCooperative);
    ASSERT_TRUE(server.started()) << server.out();
    const std::vector<DriverStay> stays = followTheDrivers(server, 240.0);
    const std::string table = stayTable(stays);
    std::printf("%s", table.c_str());
    int drove = 0;
    for (const DriverStay& stay : stays) {
        if (stay.ended && !stay.cut()) {
            EXPECT_GE(stay.seconds, kShortestStay) << stay.driver << " at " << stay.from << " s\n" << table;
        }
        // A stay still going is judged once it has had its time to drive.
        if (stay.order < 0 || stay.cut() || (!stay.ended && stay.seconds < kDrivingTime)) continue;
        EXPECT_TRUE(droveToItsPoint(stay)) << stay.driver << " at " << stay.from << " s\n" << table;
        drove += droveToItsPoint(stay) ? 1 : 0;
    }
    EXPECT_GE(drove, 1) << table;
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

TEST(JeepDriverPlay, ABotThatTakesTheJeepDrivesItTowardsThePointItIsSentTo) {
    PlayServer server(tinyCooperative);
    ASSERT_TRUE(server.started()) << server.out();
    ai::Bot* bot = nullptr;
    ASSERT_TRUE(server.runUntil([&] { return (bot = botInTheJeep()) != nullptr; }, 240)) << server.out();
    world::IObject* jeep = drivenJeep(*bot);
    const vosk::zarn::Pos3 start = jeep->getAbsolutePosition();
    // Towards the level's middle, over open ground.
    const float goalX = start.x < 256.0f ? start.x + 80.0f : start.x - 80.0f, goalZ = start.z;
    std::ostringstream order;
    order << "AI.botMoveTo 10 " << goalX << "/0/" << goalZ << " " << bot->getBotId() << "\n";
    server.send(order.str());
    const float from = std::hypot(goalX - start.x, goalZ - start.z);
    float distance = from;
    bool seated = true;
    const double by = server.seconds() + 60.0;
    while (server.seconds() < by && seated && from - distance < 50.0f && server.step()) {
        // Read while the bot still drives it (a destroyed jeep is gone).
        seated = drivenJeep(*bot) == jeep;
        if (!seated) break;
        const vosk::zarn::Pos3& at = jeep->getAbsolutePosition();
        distance = std::hypot(goalX - at.x, goalZ - at.z);
    }
    EXPECT_TRUE(seated) << "left the jeep at " << server.seconds() << " s, " << distance << " m from the point\n"
                        << server.out();
    EXPECT_GE(from - distance, 50.0f) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

// Eight minutes of the co-operative game on Tiny whose first side's base is 10 m from the jeep, with
// a client of that side standing at its base (10 m from the jeep) or at the airfield (some 160 m
// from it), for two seeds of the random numbers: no stay in the driver's seat is under 3 s unless
// the jeep is destroyed, the driver dies or its order ends, and no bot gets into the same standing
// jeep more than twice within a minute, the median stay lasts twice the shortest stay or more
// (a bot keeps the jeep it takes: its stay ends for a reason, not once it may), and no bot gets
// into a jeep below 30 % of its hit points (a wreck it would leave or die in), neither by its own
// choice nor seated by the hill's spawn point into the jeep parked by it, and at most one stay ends
// with the driver dead in the seat (a driver fired at drives to cover, and one whose jeep is shot
// below half gets out). The stays are printed as a table, each with the jeep's share of its hit
// points when it was entered and whether the driver was spawned into it.
struct StandingClient {
    const char* name;
    int spawnGroup;
    bool near;
    unsigned seed;
};

void PrintTo(const StandingClient& c, std::ostream* out) { *out << c.name; }

class JeepStays : public testing::TestWithParam<StandingClient> {};

TEST_P(JeepStays, NoBotTakesAndLeavesTheStandingJeepInALoop) {
    const StandingClient& c = GetParam();
    korrin_test::PlayOptions options;
    options.prepare = tinyCooperativeBesideTheJeep;
    options.seed = c.seed;
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out();
    korrin::test::quickWaves(server);
    korrin_test::PlayClients& client =
        server.join("--team 1 --spawn-group " + std::to_string(c.spawnGroup) + " --kit 1 --name Stander --levelcheck " +
                    korrin_test::kTinyLevelCheck);
    ASSERT_TRUE(client.started()) << client.error();
    world::IObject* soldier = nullptr;
    ASSERT_TRUE(
        server.runUntil([&] { return (soldier = humansSoldier()) != nullptr && standingJeep() != nullptr; }, 60.0))
        << server.out();
    const vosk::zarn::Pos3 &p = soldier->getAbsolutePosition(), &q = standingJeep()->getAbsolutePosition();
    const float away = std::hypot(p.x - q.x, p.z - q.z);
    if (c.near) {
        ASSERT_LT(away, 12.0f) << "the client stands " << away << " m from the jeep";
    } else {
        ASSERT_GT(away, 100.0f) << "the client stands " << away << " m from the jeep";
    }

    const std::vector<DriverStay> stays = followTheDrivers(server, 480.0);
    const std::string table = stayTable(stays);
    std::printf("%s", table.c_str());
    for (const DriverStay& stay : stays) {
        if (stay.ended && !stay.cut()) {
            EXPECT_GE(stay.seconds, kShortestStay) << stay.driver << " at " << stay.from << " s\n" << table;
        }
        EXPECT_GE(stay.hitPoints, kLeastHitPoints) << stay.driver << " at " << stay.from << " s\n" << table;
    }
    // Bots keep the jeep they take: their stays do not end as soon as the shortest stay allows.
    const std::vector<double> lengths = lengthsOf(stays);
    if (!lengths.empty()) {
        EXPECT_GE(lengths[lengths.size() / 2], kKeptStay) << table;
    }
    EXPECT_LE(std::count_if(stays.begin(), stays.end(), [](const DriverStay& stay) { return stay.died; }), 1) << table;
    size_t first = 0;
    EXPECT_LE(mostEntriesOfAStandingJeep(stays, first), kMostEntries)
        << (stays.empty() ? std::string() : stays[first].driver + " from " + std::to_string(stays[first].from))
        << " s\n"
        << table;
    client.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

INSTANTIATE_TEST_SUITE_P(Clients, JeepStays,
                         testing::Values(StandingClient{"NearSeed1", 1, true, 1},
                                         StandingClient{"NearSeed2", 1, true, 2},
                                         StandingClient{"FarSeed1", 4, false, 1},
                                         StandingClient{"FarSeed2", 4, false, 2}),
                         [](const testing::TestParamInfo<StandingClient>& info) { return info.param.name; });

namespace {

// The bots of the first side alive within 15 m of the standing jeep.
int botsOfTheFirstSideBesideTheJeep() {
    world::IObject* jeep = standingJeep();
    ai::IBotManager* bots = ai::IBotManager::instance;
    if (jeep == nullptr || bots == nullptr) return 0;
    const vosk::zarn::Pos3& at = jeep->getAbsolutePosition();
    int beside = 0;
    for (unsigned i = 0; i < bots->getBotCount(); ++i) {
        ai::Bot* bot = bots->getBot(i);
        ai::AIPlayer* player = bot != nullptr && bot->getSide() == 1 ? bot->getPlayer() : nullptr;
        world::IPlayer* game = player != nullptr ? player->getPlayer() : nullptr;
        world::IObject* body = game != nullptr && player->getIsAlive() ? game->getVehicle() : nullptr;
        if (body == nullptr) continue;
        const vosk::zarn::Pos3& p = body->getAbsolutePosition();
        if (std::hypot(p.x - at.x, p.z - at.z) < 15.0f) ++beside;
    }
    return beside;
}

}  // namespace

// The first side's base spawn points of Tiny's co-operative game beside the jeep (10 m from it),
// their template seating a spawning bot in the vehicle at hand (AI enter on spawn), and the jeep
// made with 100, 60, 40 or 25 of its 100 hit points (burning at 29.9 or less, as the sample's at
// 89.9 of 300, but losing none while it burns, so that it stands through the case): bots of that
// side spawn there, and over the 40 s that follow the first spawn one is seated in the whole jeep
// and in one at 60 % or 40 %, while beside one at 25 % (burning: a wreck it would leave or die in)
// they spawn on foot and none gets into it, neither seated nor by its own choice. The stays are
// printed as a table.
struct SeatingSpawn {
    const char* name;
    int hitPoints;
    bool seated;
};

void PrintTo(const SeatingSpawn& c, std::ostream* out) { *out << c.name; }

class SeatingSpawnPoint : public testing::TestWithParam<SeatingSpawn> {};

TEST_P(SeatingSpawnPoint, SeatsABotInTheJeepBesideItUnlessTheJeepIsAWreck) {
    const SeatingSpawn& c = GetParam();
    korrin_test::PlayOptions options;
    options.prepare = [&c](const fs::path& dir) {
        tinyCooperativeBesideTheJeep(dir);
        korrin_test::replaceInFile(
            dir / "objects/SpawnPoints/SpawnPoints.con", "ObjectTemplate.create SpawnPoint SpawnPointBase1\n",
            "ObjectTemplate.create SpawnPoint SpawnPointBase1\nObjectTemplate.setAIEnterOnSpawn 1\n");
        // An armour's most hit points are taken up to 128, and raised to higher starting ones.
        korrin_test::replaceInFile(dir / "objects/Vehicles/Jeep.con", "ObjectTemplate.hitPoints 300\n",
                                   "ObjectTemplate.hitPoints " + std::to_string(c.hitPoints) + "\n");
        korrin_test::replaceInFile(dir / "objects/Vehicles/Jeep.con", "ObjectTemplate.maxHitPoints 300\n",
                                   "ObjectTemplate.maxHitPoints 100\n");
        korrin_test::replaceInFile(dir / "objects/Vehicles/Jeep.con",
                                   "ObjectTemplate.criticalDamage 89.9\nObjectTemplate.hpLostWhileCriticalDamage 3\n",
                                   "ObjectTemplate.criticalDamage 29.9\nObjectTemplate.hpLostWhileCriticalDamage 0\n");
    };
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out();
    // Bots of the first side spawn at the base, beside the jeep (in it, where they are seated).
    ASSERT_TRUE(server.runUntil([] { return botsOfTheFirstSideBesideTheJeep() > 0; }, 10.0)) << server.out();
    const std::vector<DriverStay> stays = followTheDrivers(server, 40.0);
    const std::string table = stayTable(stays);
    std::printf("%s", table.c_str());
    const bool seated = std::any_of(stays.begin(), stays.end(), [](const DriverStay& s) { return s.spawned; });
    EXPECT_EQ(seated, c.seated) << table;
    if (!c.seated) {
        EXPECT_TRUE(stays.empty()) << table;
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

INSTANTIATE_TEST_SUITE_P(Jeeps, SeatingSpawnPoint,
                         testing::Values(SeatingSpawn{"Whole", 100, true}, SeatingSpawn{"AtSixtyPercent", 60, true},
                                         SeatingSpawn{"AtFortyPercent", 40, true},
                                         SeatingSpawn{"AtTwentyFivePercent", 25, false}),
                         [](const testing::TestParamInfo<SeatingSpawn>& info) { return info.param.name; });

namespace {

// The jeep's spawner, the one object spawner of Tiny.
world::IObject* theJeepSpawner() {
    if (world::objectManager == nullptr) return nullptr;
    for (const auto& [id, object] : world::objectManager->getObjectSpawnerMap())
        if (object != nullptr) return object;
    return nullptr;
}

// The jeep's share of its hit points while the object of the id stands, else a text that says so.
std::string shareWhileItStands(unsigned id) {
    const auto& objects = world::objectManager->getAllRegisteredObjects();
    const auto found = objects.find(id);
    if (found == objects.end() || found->second->isObjectDestroyed()) return "gone or wrecked";
    return std::to_string(shareOfHitPoints(*found->second)) + " of its hit points";
}

}  // namespace

// The sample's co-operative game on Tiny: the round's first jeep is left at 40 % of its hit
// points (worth next to nothing to a bot, which weighs a vehicle's worth and heat by the S curve of
// its health) where its spawner made it (as a bot leaves it that got in there and was shot) or
// 20 m from there, or at 25 % (burning: a wreck to every bot) beside a client's soldier standing
// at his base (as soldiers pass a jeep left on the hill, each restarting its abandonment count).
// Within two minutes a bot drives a new jeep, whole when
// it got in: the one left loses its hit points to its abandonment (10 a second once 15 s have
// passed) or burns down (a jeep below 30 % of its hit points loses 3 a second, whoever stands by
// it), and the spawner makes the next. (The spawner is taken out of the hill point's group here: each change of the
// point's owner starts its delay anew, and bots alone take the point from each other every few
// seconds.)
struct LeftJeep {
    const char* name;
    float away;           // metres from its spawner along the level's x axis
    bool besideASoldier;  // or beside a client's soldier, who keeps its abandonment count from running
    float share;          // of its hit points
};

void PrintTo(const LeftJeep& c, std::ostream* out) { *out << c.name; }

class DamagedJeep : public testing::TestWithParam<LeftJeep> {};

TEST_P(DamagedJeep, ABotDrivesAJeepAgainWithinMinutesOfTheFirstBeingLeftDamaged) {
    const LeftJeep& c = GetParam();
    PlayServer server([](const fs::path& dir) {
        tinyCooperative(dir);
        korrin_test::replaceInFile(dir / "korrin/levels/Tiny/StaticObjects.con",
                                   "Object.create JeepSpawner\nObject.absolutePosition 280/8.245/256\n"
                                   "Object.rotation 90/0/0\nObject.setOSId 3\n",
                                   "Object.create JeepSpawner\nObject.absolutePosition 280/8.245/256\n"
                                   "Object.rotation 90/0/0\n");
    });
    ASSERT_TRUE(server.started()) << server.out();
    world::IObject* jeep = nullptr;
    ASSERT_TRUE(server.runUntil([&] { return (jeep = standingJeep()) != nullptr; }, 60.0)) << server.out();
    world::IObject* spawner = theJeepSpawner();
    ASSERT_NE(spawner, nullptr);
    vosk::zarn::Pos3 at = jeep->getAbsolutePosition();
    if (c.besideASoldier) {
        korrin::test::quickWaves(server);
        korrin_test::PlayClients& client = server.join("--team 1 --spawn-group 1 --kit 1 --name Stander --levelcheck " +
                                                       std::string(korrin_test::kTinyLevelCheck));
        ASSERT_TRUE(client.started()) << client.error();
        world::IObject* soldier = nullptr;
        ASSERT_TRUE(server.runUntil(
            [&] { return (soldier = humansSoldier()) != nullptr && (jeep = standingJeep()) != nullptr; }, 60.0))
            << server.out();
        // Within the jeep's bounding radius (3.8 m) of the soldier, who stands where he spawned.
        at = soldier->getAbsolutePosition();
        at.x += 3.0f;
    }
    auto* armour = static_cast<world::IArmor*>(jeep->queryComponent(world::IID_IArmor, world::IID_IArmor));
    ASSERT_NE(armour, nullptr);
    armour->setHitPoints(c.share * armour->getMaxHitPoints());
    at.x += c.away;
    at.y += 0.5f;
    jeep->setAbsolutePosition(at);
    const vosk::zarn::Pos3& by = spawner->getAbsolutePosition();
    const float fromItsSpawner = std::hypot(at.x - by.x, at.z - by.z);
    const unsigned left = jeep->getId();
    const double leftAt = server.seconds();
    ai::Bot* bot = nullptr;
    ASSERT_TRUE(server.runUntil([&] { return (bot = botInTheJeep()) != nullptr; }, 120.0))
        << "no bot drove a jeep in two minutes; the one left " << fromItsSpawner
        << " m from its spawner: " << shareWhileItStands(left) << "\n"
        << server.out();
    world::IObject* driven = drivenJeep(*bot);
    std::printf(
        "%s drives %s jeep %.1f s after the first was left %.1f m from its spawner, at %.2f of its hit points\n",
        bot->getName().c_str(), driven->getId() == left ? "that" : "a new", server.seconds() - leftAt, fromItsSpawner,
        shareOfHitPoints(*driven));
    EXPECT_EQ(shareOfHitPoints(*driven), 1.0f) << bot->getName() << " at " << server.seconds() - leftAt << " s";
    EXPECT_NE(driven->getId(), left) << bot->getName() << " at " << server.seconds() - leftAt << " s, the jeep left "
                                     << fromItsSpawner << " m from its spawner";
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

INSTANTIATE_TEST_SUITE_P(Left, DamagedJeep,
                         testing::Values(LeftJeep{"ByItsSpawner", 0.0f, false, 0.4f},
                                         LeftJeep{"TwentyMetresOff", 20.0f, false, 0.4f},
                                         LeftJeep{"BesideAStandingSoldier", 0.0f, true, 0.25f}),
                         [](const testing::TestParamInfo<LeftJeep>& info) { return info.param.name; });

// The sample's co-operative game on Tiny with its jeep on the base's level ground, for two seeds:
// the first bot that takes the jeep's driver's seat is sent 80 m on over open ground and, 4 s
// after getting in (it has settled), the jeep it drives is shot down to 25 %, 40 % or 60 % of its
// hit points. Below 30 % (it burns: a wreck it would not get into) the driver gets out within 5 s,
// alive, while the jeep still stands, however much it wants to drive on; at 40 % and 60 % it
// drives on and is still in the seat 10 s later.
struct ShotDrive {
    const char* name;
    float share;  // of its hit points, the jeep is left with
    bool leaves;
    unsigned seed;
};

void PrintTo(const ShotDrive& c, std::ostream* out) { *out << c.name; }

class ShotJeep : public testing::TestWithParam<ShotDrive> {};

TEST_P(ShotJeep, ItsDriverGetsOutOfAWreckButDrivesOnADamagedJeep) {
    const ShotDrive& c = GetParam();
    korrin_test::PlayOptions options;
    options.prepare = [](const fs::path& dir) {
        tinyCooperative(dir);
        korrin_test::jeepOnTheBasesGround(dir);
    };
    options.seed = c.seed;
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out();
    ai::Bot* bot = nullptr;
    ASSERT_TRUE(server.runUntil([&] { return (bot = botInTheJeep()) != nullptr; }, 240)) << server.out();
    world::IObject* jeep = drivenJeep(*bot);
    const vosk::zarn::Pos3 start = jeep->getAbsolutePosition();
    const float goalX = start.x < 256.0f ? start.x + 80.0f : start.x - 80.0f;
    std::ostringstream order;
    order << "AI.botMoveTo 10 " << goalX << "/0/" << start.z << " " << bot->getBotId() << "\n";
    server.send(order.str());
    server.run(4.0);
    ASSERT_EQ(drivenJeep(*bot), jeep) << bot->getName() << " left the jeep before it was shot\n" << server.out();
    auto* armour = static_cast<world::IArmor*>(jeep->queryComponent(world::IID_IArmor, world::IID_IArmor));
    ASSERT_NE(armour, nullptr);
    armour->setHitPoints(c.share * armour->getMaxHitPoints());
    const unsigned id = jeep->getId();
    const double shot = server.seconds();
    const bool left = server.runUntil([&] { return drivenJeep(*bot) != jeep; }, c.leaves ? 5.0 : 10.0);
    const bool alive = bot->getPlayer() != nullptr && bot->getPlayer()->getIsAlive();
    std::printf("%s: %s %s the jeep %.1f s after it was shot to %.0f %%\n", c.name, bot->getName().c_str(),
                left ? "left" : "still drives", server.seconds() - shot, 100.0f * c.share);
    EXPECT_EQ(left, c.leaves) << bot->getName() << " at " << server.seconds() - shot << " s";
    if (c.leaves) {
        EXPECT_TRUE(alive) << bot->getName();
        world::IObject* still = nullptr;
        if (world::objectManager != nullptr)
            for (const auto& [key, object] : world::objectManager->getAllRegisteredObjects())
                if (object != nullptr && object->getId() == id) still = object;
        EXPECT_TRUE(still != nullptr && !still->isObjectDestroyed()) << "the jeep was destroyed";
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

INSTANTIATE_TEST_SUITE_P(Drives, ShotJeep,
                         testing::Values(ShotDrive{"TwentyFivePercentSeed1", 0.25f, true, 1},
                                         ShotDrive{"TwentyFivePercentSeed2", 0.25f, true, 2},
                                         ShotDrive{"FortyPercentSeed1", 0.4f, false, 1},
                                         ShotDrive{"FortyPercentSeed2", 0.4f, false, 2},
                                         ShotDrive{"SixtyPercentSeed1", 0.6f, false, 1},
                                         ShotDrive{"SixtyPercentSeed2", 0.6f, false, 2}),
                         [](const testing::TestParamInfo<ShotDrive>& info) { return info.param.name; });
