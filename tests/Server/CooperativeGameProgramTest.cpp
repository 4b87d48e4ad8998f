// The sample's co-operative game on each of its levels, Tiny and Outpost, played by bots alone:
// eight a side, no human, for five simulated minutes on the play harness. Every step the case reads
// the game's own records of the bots' players (where each one's soldier or vehicle is, whether it
// lives), and every second the AI's: the commanders' strategies and the bots' goals. It prints what
// a game needs to show: how far each bot got from where it spawned and whether it took a vehicle,
// whether a soldier on foot stood on the blocked ground of the soldiers' path map by one of the
// level's obstacles (Tiny's hut, wire and lake), the shots the bots fired and the share that did
// damage, kills, who held the hill point and when, the players it credited with taking it (the game
// books those as attacks), each flight of the plane by a bot (its highest height above the ground,
// its farthest distance from where the bot took it, how near it came back and where it was last),
// both teams' tickets and, on Tiny, how far a bot drove the boat on the lake's water and whether its
// driver got out in a landing zone (the lake's beach) and how far he walked on from there.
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
#include "AIBot/Waypoints.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/IAIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AI/Module/SAI.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QVScoreSystem/IScoreManager.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "RERiruVodOrez/ShippedPathMaps.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin_test::PlayServer;
namespace world = vosk::zarn::world;

namespace {

// The copy of the sample played co-operatively on the level with quick rounds and sixteen bots,
// eight a side (the sample's team ratio is 1 to 1), in its sixteen player slots.
void playEightBotsASide(const fs::path& dir, const std::string& level) {
    korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
    korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/maplist.con", "game.setCurrentLevel Tiny",
                               "game.setCurrentLevel " + level);
    korrin::test::quickRounds(dir);
    korrin_test::replaceInFile(dir / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8",
                               "aiSettings.setMaxNBots 16");
}

// A box of the ground plane, in metres.
struct ObstacleBox {
    const char* name;
    float x0, z0, x1, z1;
    bool holds(float x, float z) const { return x >= x0 && x < x1 && z >= z0 && z < z1; }
};

// A place on the ground plane, in metres.
struct GroundSpot {
    float x, z;
};

// A co-operative level: its obstacles, each a box round what the soldiers' path map blocks of it,
// the place of its control point, the strategy its commanders are given, the check its clients
// report, where the clients of the two sides stand in the open rather than at their bases, the
// places they are put at each life, and, where it has a boat, the path map whose free pixels are
// the water the boat goes on.
struct CoopLevel {
    const char* name;
    std::vector<ObstacleBox> obstacles;
    float hillX, hillZ;
    const char* strategy;
    const char* levelCheck;
    std::vector<GroundSpot> clientSpots;  // by team - 1
    const char* waterMap = nullptr;
};
// Tiny: the hut's pixels (255 to 257 on both axes, its one free pixel inside), the wire's (239 to
// 241, 225 to 227) and the lake's (427 to 468, 428 to 469). Outpost: open ground, its hill's
// slopes free to walk.
const CoopLevel kTinyCoopLevel{
    "Tiny",
    {{"hut", 255, 243, 258, 246}, {"wire", 239, 225, 242, 228}, {"lake", 427, 428, 469, 470}},
    288.0f,
    288.0f,
    "TakeTheHill",
    korrin_test::kTinyLevelCheck,
    {},
    "WaterLevel0Map.raw"};
const CoopLevel kOutpostCoopLevel{"Outpost", {}, 512.0f, 528.0f, "HoldTheHill", "2271560481", {}};
// Outpost with its clients in the open on the hill's slopes, 40 m short of its point on the way
// from the other side's base: each where the enemy's bots pass on their way to and from the point
// and within their sight once they stand at it.
const CoopLevel kOutpostCoopLevelInTheOpen{
    "Outpost", {}, 512.0f, 528.0f, "HoldTheHill", "2271560481", {{552.0f, 528.0f}, {472.0f, 528.0f}}};

// One bot's player as the game records it over the run.
struct CoopBotTrack {
    std::string name;
    int team = 0;
    int lives = 0;
    bool alive = false;
    float spawnX = 0, spawnZ = 0;
    float farthest = 0;                    // from the place of the life's first step alive
    std::string vehicles;                  // the templates of what it sat in other than its soldier
    std::map<std::string, int> onBlocked;  // steps its soldier stood on an obstacle's blocked pixel
    bool sentToTheHill = false;            // its goal lay within the hill point's 10 m once
    bool inBoat = false;                   // it sat in the boat at the last step
    float boatFromX = 0, boatFromZ = 0;    // where the boat was when it got in
    float boatOnWater = 0;                 // the farthest it drove the boat from there, on the water
    std::string landedIn;                  // the landing zone it got out of the boat in, if it did
    float landedX = 0, landedZ = 0;        // where it got out there
    bool ashore = false;                   // alive since it got out there
    float walkedOn = 0;                    // the farthest it got from that place on foot
    int secondsAtDetail[4] = {};           // seconds the AI served it at full, medium, light and no detail
};

// A flight of the plane by a bot, from the place the bot took it: the highest it rose above the
// ground, the farthest it got from that place (on the ground plane) and the nearest it came back
// to it once it had been more than 300 m away, and where it was when the bot left it or the run
// ended, with its height above the ground there.
struct PlaneFlight {
    std::string pilot;
    float startX = 0, startZ = 0;
    float highest = 0, farthest = 0, nearestBack = 1e9f;
    float endX = 0, endZ = 0, endAbove = 0;
    bool flownOff() const { return farthest > 300.0f; }
    bool cameBack() const { return flownOff() && nearestBack < 100.0f; }
};

struct CoopFigures {
    std::map<int, CoopBotTrack> bots;  // by player id
    std::vector<PlaneFlight> flights;
    std::map<int, size_t> flying;     // player id to its flight under way
    std::vector<std::string> owners;  // the hill point's team at the start and at each change, with the time
    int lastOwner = -2;
    std::map<std::string, int> strategies[2];           // how often each side's commander answered each strategy
    std::map<int, bool> clientsAlive;                   // by player id, as at the last step
    int clientLivesPlaced = 0;                          // lives of clients put at their level's spot
    std::map<int, std::pair<int, int>> botShots;        // by player id: shots fired and doing damage so far
    int shotsAtClients[2] = {}, hitsOnClients[2] = {};  // of bots aiming at a client, within 50 m and farther
    bool bothSidesAtThePoint = false;                   // living bots of both sides stood within its 15 m at once
};

int sumOf(const vosk::qv::QVPlayer::StatMap& counts) {
    int sum = 0;
    for (const auto& [templateId, count] : counts) sum += count;
    return sum;
}

// Puts each client's soldier, at each life's first step, at its team's spot of the level (on the
// ground there); and counts the shots of bots whose firing target is a living client's soldier,
// within 50 m of them and farther, and those of them that did damage.
void watchTheClients(CoopFigures& figures, const CoopLevel& level) {
    namespace ai = vosk::qv::ai;
    struct Target {
        int team;
        world::IObject* soldier;
    };
    std::vector<Target> clients;
    vosk::qv::rules::forEachPlayer([&](world::IPlayer& player, vosk::qv::QVPlayer& record) {
        if (player.getIsAIPlayer()) return;
        world::IObject* vehicle = player.getVehicle();
        const bool lives = record.getIsAlive() && vehicle != nullptr;
        const int team = record.getTeam();
        bool& wasAlive = figures.clientsAlive[record.getId()];
        if (lives && !wasAlive && (team == 1 || team == 2) && size_t(team) <= level.clientSpots.size()) {
            const GroundSpot& spot = level.clientSpots[size_t(team - 1)];
            const auto* environment = ai::IAIEnvironment::instance;
            const float ground = environment != nullptr ? environment->getHeight(spot.x, spot.z) : 0.0f;
            vehicle->setAbsolutePosition(vosk::zarn::Pos3(spot.x, ground + 0.1f, spot.z));
            ++figures.clientLivesPlaced;
        }
        wasAlive = lives;
        if (lives) clients.push_back({team, vehicle});
    });
    ai::IBotManager* bots = ai::IBotManager::instance;
    for (unsigned int index = 0; bots != nullptr && index < bots->getBotCount(); ++index) {
        ai::Bot* bot = bots->getBot(index);
        ai::AIPlayer* player = bot != nullptr ? bot->getPlayer() : nullptr;
        vosk::qv::QVPlayer* record = player != nullptr ? player->getQVPlayer() : nullptr;
        world::IPlayer* gamePlayer = player != nullptr ? player->getPlayer() : nullptr;
        if (record == nullptr || gamePlayer == nullptr) continue;
        auto& [firedBefore, damagingBefore] = figures.botShots[record->getId()];
        const int fired = sumOf(record->getTotBulletsFired()), damaging = sumOf(record->getTotBulletsGivingDamage());
        const world::IObject* vehicle = gamePlayer->getVehicle();
        // A bullet hits some steps after it left: the damage it did is counted while the target stays.
        if (vehicle != nullptr && (fired > firedBefore || damaging > damagingBefore))
            for (const Target& client : clients) {
                ai::IAIObject* known = client.soldier->getAIObject();
                const vosk::zarn::Pos3 &from = vehicle->getAbsolutePosition(),
                                       &to = client.soldier->getAbsolutePosition();
                if (client.team == record->getTeam() || known == nullptr ||
                    known->getInformation(record->getTeam()) != bot->getFiringTarget())
                    continue;
                const int range = std::hypot(to.x - from.x, to.z - from.z) <= 50.0f ? 0 : 1;
                figures.shotsAtClients[range] += fired - firedBefore;
                figures.hitsOnClients[range] += std::max(0, damaging - damagingBefore);
            }
        firedBefore = fired, damagingBefore = damaging;
    }
}

// Level 0 of one of the level's path maps (the soldiers': blocked ground; the boat's: water).
struct SoldiersBlockedPixels {
    std::vector<std::string> rows;
    bool blocked(float x, float z) const {
        const int px = int(std::floor(x)), pz = int(std::floor(z));
        return pz < 0 || px < 0 || size_t(pz) >= rows.size() || size_t(px) >= rows[size_t(pz)].size() ||
               rows[size_t(pz)][size_t(px)] != '0';
    }
};

// Reads the game's records after a step.
void sampleTheGame(CoopFigures& figures, const CoopLevel& level, const SoldiersBlockedPixels& map,
                   const SoldiersBlockedPixels& water, double now) {
    bool atThePoint[2] = {false, false};
    vosk::qv::rules::forEachPlayer([&](world::IPlayer& player, vosk::qv::QVPlayer& record) {
        if (!player.getIsAIPlayer()) return;
        CoopBotTrack& bot = figures.bots[record.getId()];
        bot.name = player.getName();
        bot.team = record.getTeam();
        world::IObject* vehicle = player.getVehicle();
        const bool alive = record.getIsAlive() && vehicle != nullptr;
        if (!alive) {
            bot.alive = false;
            figures.flying.erase(record.getId());
            bot.inBoat = false;
            bot.ashore = false;
            return;
        }
        const vosk::zarn::Pos3& at = vehicle->getAbsolutePosition();
        if (!bot.alive) {
            bot.alive = true;
            ++bot.lives;
            bot.spawnX = at.x, bot.spawnZ = at.z;
        }
        bot.farthest = std::max(bot.farthest, std::hypot(at.x - bot.spawnX, at.z - bot.spawnZ));
        if ((bot.team == 1 || bot.team == 2) && std::hypot(at.x - level.hillX, at.z - level.hillZ) < 15.0f)
            atThePoint[bot.team - 1] = true;
        const std::string kind = vehicle->getTemplate() != nullptr ? vehicle->getTemplate()->getName() : "?";
        const auto flight = figures.flying.find(record.getId());
        if (kind == "Plane") {
            if (flight == figures.flying.end()) {
                PlaneFlight begun;
                begun.pilot = bot.name;
                begun.startX = at.x, begun.startZ = at.z;
                figures.flying[record.getId()] = figures.flights.size();
                figures.flights.push_back(begun);
            }
            PlaneFlight& f = figures.flights[figures.flying[record.getId()]];
            const vosk::qv::ai::IAIEnvironment* ground = vosk::qv::ai::IAIEnvironment::instance;
            const float above = at.y - (ground != nullptr ? ground->getHeight(at.x, at.z) : 0.0f);
            const float away = std::hypot(at.x - f.startX, at.z - f.startZ);
            f.highest = std::max(f.highest, above);
            f.farthest = std::max(f.farthest, away);
            if (f.flownOff()) f.nearestBack = std::min(f.nearestBack, away);
            f.endX = at.x, f.endZ = at.z, f.endAbove = above;
        } else if (flight != figures.flying.end()) {
            figures.flying.erase(flight);
        }
        const bool inBoat = kind == "Boat";
        if (inBoat && !bot.inBoat) bot.boatFromX = at.x, bot.boatFromZ = at.z;
        vosk::qv::ai::AILandingZone* zone = nullptr;
        const vosk::qv::ai::AILandingZoneManager* zones = vosk::qv::ai::AILandingZoneManager::getInstance();
        if (bot.inBoat && !inBoat && zones != nullptr && zones->isInsideLandingZone(at, zone)) {
            bot.landedIn = zone->getName();
            bot.landedX = at.x, bot.landedZ = at.z;
            bot.ashore = true;
        }
        bot.ashore = bot.ashore && !inBoat;
        if (bot.ashore) bot.walkedOn = std::max(bot.walkedOn, std::hypot(at.x - bot.landedX, at.z - bot.landedZ));
        bot.inBoat = inBoat;
        if (inBoat && !water.rows.empty() && !water.blocked(at.x, at.z))
            bot.boatOnWater = std::max(bot.boatOnWater, std::hypot(at.x - bot.boatFromX, at.z - bot.boatFromZ));
        if (!vosk::qv::rules::isSoldier(vehicle)) {
            if (!contains(bot.vehicles, kind)) bot.vehicles += (bot.vehicles.empty() ? "" : ",") + kind;
            return;
        }
        for (const ObstacleBox& box : level.obstacles)
            if (box.holds(at.x, at.z) && map.blocked(at.x, at.z)) ++bot.onBlocked[box.name];
    });
    if (atThePoint[0] && atThePoint[1]) figures.bothSidesAtThePoint = true;
    int owner = -1;
    vosk::qv::rules::forEachControlPoint([&](world::ControlPoint& point) { owner = point.getTeam(); });
    if (owner != figures.lastOwner) {
        std::ostringstream change;
        change << owner << "@" << int(now);
        figures.owners.push_back(change.str());
        figures.lastOwner = owner;
    }
}

// Reads the AI's records: both commanders' strategies and every bot's goal.
void askTheAI(CoopFigures& figures, const CoopLevel& level) {
    namespace ai = vosk::qv::ai;
    for (int side = 1; side <= 2; ++side) {
        ai::ISAI* commander = ai::IAIMain::instance != nullptr ? ai::IAIMain::instance->getSAI(side) : nullptr;
        const ai::Strategy* strategy = commander != nullptr ? commander->getActiveStrategy() : nullptr;
        ++figures.strategies[side - 1][strategy != nullptr ? strategy->getName() : std::string("(none)")];
    }
    ai::IBotManager* bots = ai::IBotManager::instance;
    for (unsigned int index = 0; bots != nullptr && index < bots->getBotCount(); ++index) {
        ai::Bot* bot = bots->getBot(index);
        ai::AIPlayer* player = bot != nullptr ? bot->getPlayer() : nullptr;
        const vosk::qv::QVPlayer* record = player != nullptr ? player->getQVPlayer() : nullptr;
        vosk::zarn::Pos3 goal(0.0f, 0.0f, 0.0f);
        if (record == nullptr) continue;
        // A beach landing's goal is drawn anew at each question, from the game's random numbers: it
        // is not asked (it lies by the lake).
        ai::WaypointList* list = bot->getWaypoints();
        if (list == nullptr || list->getLandingZone() != nullptr || !list->getGoalPoint(goal))
            goal = vosk::zarn::Pos3(-1e6f, 0.0f, 0.0f);
        const auto track = figures.bots.find(record->getId());
        if (track == figures.bots.end()) continue;
        const int detail = int(bot->getLodLevel());
        if (detail >= 0 && detail < 4) ++track->second.secondsAtDetail[detail];
        if (std::hypot(goal.x - level.hillX, goal.z - level.hillZ) < 10.0f) track->second.sentToTheHill = true;
    }
}

}  // namespace

// Five simulated minutes of sixteen bots on the level. What holds on the sample now is asserted; the
// rest of what a game should show is printed beside it.
// With `twoClients` a client of each side joins first (two more slots), spawns at its base and
// stands there.
// What the game's records and the bots' tracks add up to, with the report that lists them.
struct CoopTotals {
    int fired = 0, damaging = 0, kills = 0, deaths = 0, attacks = 0, far = 0, inVehicles = 0, sent = 0;
    float boatOnWater = 0;
    std::string skipper = "-";
    const CoopBotTrack* lander = nullptr;  // the boat's driver that got out in a landing zone and walked on farthest
    int teamDeaths[2] = {0, 0}, sentOfTeam[2] = {0, 0};
    std::vector<int> clientDeaths, clientIds;
    std::map<std::string, int> crossings;
};

CoopTotals totalsOf(const CoopFigures& figures, const CoopLevel& level, bool twoClients,
                    world::TeamScore* const (&scores)[2], const int (&ticketsAtStart)[2], std::ostream& report) {
    CoopTotals t;
    int &fired = t.fired, &damaging = t.damaging, &kills = t.kills, &deaths = t.deaths, &attacks = t.attacks;
    int &far = t.far, &inVehicles = t.inVehicles, &sent = t.sent;
    float& boatOnWater = t.boatOnWater;
    std::string& skipper = t.skipper;
    const CoopBotTrack*& lander = t.lander;
    int(&teamDeaths)[2] = t.teamDeaths;
    int(&sentOfTeam)[2] = t.sentOfTeam;
    std::vector<int>&clientDeaths = t.clientDeaths, &clientIds = t.clientIds;
    std::map<std::string, int>& crossings = t.crossings;
    report << "bot (team): lives, farthest from its spawn (m), vehicles, steps on blocked ground, sent to the hill, "
              "detail\n";
    vosk::qv::rules::forEachPlayer([&](world::IPlayer& player, vosk::qv::QVPlayer& record) {
        if (!player.getIsAIPlayer()) {
            clientDeaths.push_back(record.getTotDeaths());
            clientIds.push_back(record.getId());
            report << "client " << player.getName() << " (" << record.getTeam() << "): deaths " << record.getTotDeaths()
                   << "\n";
            return;
        }
        for (const auto& [templateId, count] : record.getTotBulletsFired()) fired += count;
        for (const auto& [templateId, count] : record.getTotBulletsGivingDamage()) damaging += count;
        kills += record.getTotKills();
        deaths += record.getTotDeaths();
        if (record.getTeam() == 1 || record.getTeam() == 2) teamDeaths[record.getTeam() - 1] += record.getTotDeaths();
        attacks += record.getTotAttacks();
    });
    for (const auto& [id, bot] : figures.bots) {
        far += bot.farthest >= 50.0f ? 1 : 0;
        inVehicles += bot.vehicles.empty() ? 0 : 1;
        if (bot.boatOnWater > boatOnWater) boatOnWater = bot.boatOnWater, skipper = bot.name;
        if (!bot.landedIn.empty() && (lander == nullptr || bot.walkedOn > lander->walkedOn)) lander = &bot;
        sent += bot.sentToTheHill ? 1 : 0;
        if (bot.sentToTheHill && (bot.team == 1 || bot.team == 2)) ++sentOfTeam[bot.team - 1];
        report << "  " << bot.name << " (" << bot.team << "): " << bot.lives << ", " << bot.farthest << ", "
               << (bot.vehicles.empty() ? "-" : bot.vehicles) << ",";
        for (const ObstacleBox& box : level.obstacles) {
            const auto steps = bot.onBlocked.find(box.name);
            const int n = steps != bot.onBlocked.end() ? steps->second : 0;
            report << " " << box.name << " " << n;
            crossings[box.name] += n > 0 ? 1 : 0;
        }
        report << ", " << (bot.sentToTheHill ? "yes" : "no") << ", seconds at full/medium/light/no detail "
               << bot.secondsAtDetail[0] << "/" << bot.secondsAtDetail[1] << "/" << bot.secondsAtDetail[2] << "/"
               << bot.secondsAtDetail[3] << "\n";
    }
    report << "bots 50 m or more from a spawn point: " << far << " of " << figures.bots.size()
           << "; in a vehicle: " << inVehicles << "\n";
    if (level.waterMap != nullptr) {
        report << "the boat driven on the water: at most " << boatOnWater << " m from where it was taken, by "
               << skipper << "\n";
        if (lander != nullptr)
            report << "the boat's driver " << lander->name << " got out in " << lander->landedIn << " at "
                   << lander->landedX << "/" << lander->landedZ << " and walked on " << lander->walkedOn
                   << " m from there\n";
        else
            report << "no driver got out of the boat in a landing zone\n";
    }
    report << "bots that stood on blocked ground:";
    for (const ObstacleBox& box : level.obstacles) report << " " << box.name << " " << crossings[box.name];
    report << "\n";
    report << "shots fired " << fired << ", doing damage " << damaging << " ("
           << (fired > 0 ? 100.0 * damaging / fired : 0.0) << "%), kills " << kills << ", deaths " << deaths << "\n";
    report << "hill point's owner (team@second):";
    for (const std::string& owner : figures.owners) report << " " << owner;
    report << "; bots credited with taking it (attacks) " << attacks
           << (figures.bothSidesAtThePoint ? "; bots of both sides stood at it together" : "") << "\n";
    for (int side = 0; side < 2; ++side) {
        report << "side " << side + 1 << "'s strategies (answers):";
        for (const auto& [name, count] : figures.strategies[side]) report << " " << name << " " << count;
        report << "\n";
    }
    report << "bots whose goal lay by the hill point: " << sent << " (team 1 " << sentOfTeam[0] << ", team 2 "
           << sentOfTeam[1] << ")\n";
    for (const PlaneFlight& f : figures.flights)
        report << "plane flown by " << f.pilot << " from " << f.startX << "/" << f.startZ << ": highest " << f.highest
               << " m above the ground, farthest " << f.farthest << " m, back within " << f.nearestBack
               << " m, last at " << f.endX << "/" << f.endZ << " " << f.endAbove << " m above the ground\n";
    report << "tickets: team 1 " << ticketsAtStart[0] << " -> " << scores[0]->tickets << ", team 2 "
           << ticketsAtStart[1] << " -> " << scores[1]->tickets << "; rounds won: team 1 " << scores[0]->wins
           << ", team 2 " << scores[1]->wins << "\n";
    if (!level.clientSpots.empty()) report << "client lives put in the open " << figures.clientLivesPlaced << "; ";
    for (int range = 0; range < 2 && twoClients; ++range) {
        const int shots = figures.shotsAtClients[range], hits = figures.hitsOnClients[range];
        report << (range == 0 ? "shots of bots at a client within 50 m " : ", farther ") << shots << ", doing damage "
               << hits << " (" << (shots > 0 ? 100.0 * hits / shots : 0.0) << "%)" << (range == 0 ? "" : "\n");
    }
    return t;
}

void playFiveMinutes(const CoopLevel& level, bool twoClients = false) {
    korrin_test::PlayOptions options;
    options.prepare = [&](const fs::path& dir) { playEightBotsASide(dir, level.name); };
    if (twoClients) options.maxPlayers = 18;
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    std::vector<korrin_test::PlayClients*> clients;
    if (twoClients)
        for (const char* team : {"1", "2"}) {
            korrin_test::PlayClients& client =
                server.join(std::string("--team ") + team + " --spawn-group " + team +
                            " --kit 1 --seconds 400 --levelcheck " + level.levelCheck + " --name Stand" + team);
            ASSERT_TRUE(client.started()) << client.error();
            clients.push_back(&client);
        }
    ASSERT_TRUE(server.waitForOutput(std::string("\nSTREAM_LOG: Level:korrin/levels/") + level.name + "/coop.con"))
        << server.out();
    int status = -1;
    std::string printed;
    const SoldiersBlockedPixels map{korrin_test::localMapLevelZero(
        server.dir() / "korrin/levels" / level.name / "Pathfinding/InfantryLevel0Map.raw", status, printed)};
    ASSERT_EQ(status, 0) << printed;
    SoldiersBlockedPixels water;
    if (level.waterMap != nullptr) {
        water.rows = korrin_test::localMapLevelZero(
            server.dir() / "korrin/levels" / level.name / "Pathfinding" / level.waterMap, status, printed);
        ASSERT_EQ(status, 0) << printed;
    }
    for (const ObstacleBox& box : level.obstacles) {
        int blocked = 0;
        for (float z = box.z0; z < box.z1; ++z)
            for (float x = box.x0; x < box.x1; ++x) blocked += map.blocked(x, z) ? 1 : 0;
        ASSERT_GE(blocked, 6) << box.name;
    }
    server.send("game.setMinNrOfPlayers 0\n");
    ASSERT_TRUE(server.waitForOutput(" alive '", 16, 120)) << server.out();
    world::TeamScore* scores[2] = {world::scoreManager->getTeamScore(1), world::scoreManager->getTeamScore(2)};
    ASSERT_TRUE(scores[0] != nullptr && scores[1] != nullptr);
    const int ticketsAtStart[2] = {scores[0]->tickets, scores[1]->tickets};

    CoopFigures figures;
    const double start = server.seconds();
    double nextQuestion = start;
    while (server.seconds() < start + 300.0) {
        ASSERT_TRUE(server.step());
        sampleTheGame(figures, level, map, water, server.seconds() - start);
        if (twoClients) watchTheClients(figures, level);
        if (server.seconds() >= nextQuestion) {
            askTheAI(figures, level);
            nextQuestion += 1.0;
        }
    }

    // The figures.
    std::ostringstream report;
    CoopTotals totals = totalsOf(figures, level, twoClients, scores, ticketsAtStart, report);
    auto& [fired, damaging, kills, deaths, attacks, far, inVehicles, sent, boatOnWater, skipper, lander, teamDeaths,
           sentOfTeam, clientDeaths, clientIds, crossings] = totals;
    std::printf("%s:\n%s", level.name, report.str().c_str());

    // What holds now: sixteen bots, eight a side, each of which lived and got 50 m from where it
    // spawned or into a vehicle; each commander follows the level's strategy; no soldier on foot
    // stands on an obstacle's blocked ground; both commanders send bots to the point, which with
    // clients in the game changes owner, crediting a bot with taking it, and where bots alone of
    // both sides meet. Bots alone (all served at light detail, no human near) lose a ticket a team
    // per death and, while nobody holds the point, nothing more. On Tiny some
    // bot takes the jeep on its way to the hill, whose worth beats walking, a bot seated in the
    // plane by the airfield's spawn point flies it off the airfield and back over it, and a bot of
    // the second side spawned into the boat moored by the lake drives it over the water towards the
    // lake's beach, at least 10 m from where it got in.
    // With two clients standing at their bases (on Outpost: on the hill's slopes, put there at each
    // life) the bots near them are served at full detail: they fire, some of their bullets do damage
    // (some of those aimed at a client within 50 m among them), and each client is killed (and both
    // are told of both kills).
    ASSERT_EQ(figures.bots.size(), 16u) << report.str();
    int perTeam[2] = {0, 0};
    for (const auto& [id, bot] : figures.bots) {
        if (bot.team == 1 || bot.team == 2) ++perTeam[bot.team - 1];
        EXPECT_GE(bot.lives, 1) << bot.name;
    }
    EXPECT_EQ(perTeam[0], 8) << report.str();
    EXPECT_EQ(perTeam[1], 8) << report.str();
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(figures.strategies[side].count("(none)"), 0u) << report.str();
        EXPECT_GT(figures.strategies[side].count(level.strategy), 0u) << report.str();
    }
    for (const ObstacleBox& box : level.obstacles)
        EXPECT_EQ(crossings[box.name], 0) << box.name << "\n" << report.str();
    for (int team = 0; team < 2; ++team) EXPECT_GE(sentOfTeam[team], 1) << "team " << team + 1 << "\n" << report.str();
    if (twoClients) {
        EXPECT_GT(figures.owners.size(), 1u) << report.str();
        EXPECT_GE(attacks, 1) << report.str();
    } else {
        // Bots alone are all served at light detail, where a simulated round between two riflemen
        // does about one hit point: the sides meet at the point and stand there together, and it
        // need not change owner (it did while bots took wrecked jeeps and died in them).
        EXPECT_TRUE(figures.bothSidesAtThePoint) << report.str();
    }
    if (std::string(level.name) == "Tiny") {
        EXPECT_GE(inVehicles, 1) << report.str();
        // A bot takes the plane on its airfield, flies it off more than 300 m and back over the
        // place it took it from, and keeps it in the air.
        const bool offAndBack = std::any_of(figures.flights.begin(), figures.flights.end(),
                                            [](const PlaneFlight& f) { return f.cameBack() && f.highest > 50.0f; });
        EXPECT_TRUE(offAndBack) << report.str();
        EXPECT_GE(boatOnWater, 10.0f) << report.str();
        // Bots alone: the boat carried at light detail runs onto the lake's beach, where its driver
        // gets out and walks on.
        if (!twoClients) {
            ASSERT_NE(lander, nullptr) << report.str();
            EXPECT_EQ(lander->landedIn, "LakeBeach") << report.str();
            EXPECT_GE(lander->walkedOn, 20.0f) << report.str();
        }
    }
    // Every bot gets somewhere: 50 m from where it spawned (Tiny's hill lies some 68 m from the
    // bases' spawn points, Outpost's some 390 m) or into a vehicle.
    for (const auto& [id, bot] : figures.bots) {
        EXPECT_TRUE(bot.farthest >= 50.0f || !bot.vehicles.empty()) << bot.name << "\n" << report.str();
    }
    if (twoClients) {
        ASSERT_EQ(clientDeaths.size(), 2u) << report.str();
        for (int died : clientDeaths) EXPECT_GE(died, 1) << report.str();
        EXPECT_GT(damaging, 0) << report.str();
        EXPECT_GT(figures.hitsOnClients[0], 0) << report.str();  // shots at a client within 50 m hit it
        // Both clients were told of both kills.
        for (korrin_test::PlayClients* client : clients) {
            const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(client->stop());
            ASSERT_EQ(lines.size(), 1u);
            const std::string kills = " " + lines[0].field("kills") + " ";
            for (int id : clientIds) {
                EXPECT_TRUE(contains(kills, ">" + std::to_string(id) + " ")) << lines[0].text;
            }
        }
    } else {
        const bool pointHeld = figures.owners.size() > 1 || figures.lastOwner > 0;
        for (int team = 0; team < 2; ++team) {
            const int lost = ticketsAtStart[team] - scores[team]->tickets;
            if (pointHeld) {
                EXPECT_GE(lost, teamDeaths[team]) << "team " << team + 1 << "\n" << report.str();
            } else {
                EXPECT_EQ(lost, teamDeaths[team]) << "team " << team + 1 << "\n" << report.str();
            }
        }
    }

    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

TEST(CooperativeGameProgram, EightBotsASidePlayTinyForFiveMinutes) { playFiveMinutes(kTinyCoopLevel); }

TEST(CooperativeGameProgram, EightBotsASidePlayOutpostForFiveMinutes) { playFiveMinutes(kOutpostCoopLevel); }

TEST(CooperativeGameProgram, TwoClientsStandingAtTheirBasesInTinysGameAreShotDead) {
    playFiveMinutes(kTinyCoopLevel, true);
}

TEST(CooperativeGameProgram, TwoClientsStandingOnOutpostsHillAreShotDead) {
    playFiveMinutes(kOutpostCoopLevelInTheOpen, true);
}
