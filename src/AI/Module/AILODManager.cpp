/*
 * Grades bots by how near and how fast they are relative to the human players, spreading the work
 * over many frames. AIMain::action calls updatePlayers and then updateBots, so bots are measured
 * against player records refreshed just before. Both passes keep a cursor between calls, a player
 * id and a bot index, and continue from there. Ids met during the player pass collect in
 * m_seenPlayers, and updatePlayerMap drops the records whose id is not among them.
 */
#include "AI/Module/AILODManager.h"

#include <cmath>
#include <new>

#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv::ai {

namespace {

// How fast the object of the record moves (0 for an object without mobility).
float speedOf(const Information* information) {
    const auto* mobile = static_cast<const IPIMobile*>(information->getPlugIn(IPTMobile));
    return mobile != nullptr ? mobile->getSpeedMagnitude() : 0.0f;
}

float distance(const zarn::Vec3& a, const zarn::Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// ---- PlayerLODStats ----

PlayerLODStats::PlayerLODStats(AIPlayer* player) : m_player(player) {}

// Builds a second AIPlayer on the same game player, because the unique_ptr cannot be shared. If
// that allocation fails the copy keeps its position and reach, but update() then leaves them as
// they are.
PlayerLODStats::PlayerLODStats(const PlayerLODStats& other)
    : m_position(other.m_position), m_lodDistance(other.m_lodDistance) {
    if (other.m_player != nullptr) m_player.reset(new (std::nothrow) AIPlayer(other.m_player->getPlayer()));
}

PlayerLODStats& PlayerLODStats::operator=(const PlayerLODStats& other) {
    if (this == &other) return *this;
    m_position = other.m_position;
    m_lodDistance = other.m_lodDistance;
    m_player.reset(other.m_player != nullptr ? new (std::nothrow) AIPlayer(other.m_player->getPlayer()) : nullptr);
    return *this;
}

// Defined here because the header only forward-declares AIPlayer, and unique_ptr needs the
// complete type to delete it.
PlayerLODStats::~PlayerLODStats() { zarn::streamDebug() << "destroying lodStats"; }

void PlayerLODStats::update(float basicLODDistance, float speedFactor) {
    if (m_player == nullptr) return;
    float speed = 0.0f;
    // A dead player has no controlled object here, so its record falls through to the camera
    // position with speed 0.
    IAIObject* controlled = m_player->getIsAlive() ? m_player->getCurrentVehicle() : nullptr;
    Information* known =
        controlled != nullptr ? informationOf(controlled->getInformation(m_player->getSide())) : nullptr;
    if (known != nullptr) {
        m_position = zarn::Vec3(known->getPosition());
        speed = speedOf(known);
    } else {
        // Elements 12 to 14 hold the translation of the camera matrix.
        const zarn::Mat4& camera = m_player->getCameraTransformation();
        m_position = zarn::Vec3(camera[12], camera[13], camera[14]);
    }
    // With a basic distance of 100, a factor of 2, a speed of 10 and a modifier of 1, the reach is
    // 120.
    m_lodDistance = (basicLODDistance + speedFactor * speed) * m_player->getFieldOfViewModifier();
}

// ---- AILODManager ----

AILODManager::AILODManager(float basicLODDistance, float speedFactor)
    : m_basicLODDistance(basicLODDistance), m_startingLODDistance(basicLODDistance), m_speedFactor(speedFactor) {
    if (m_instance == nullptr) m_instance = this;
    updateAllPlayers();
}

AILODManager::~AILODManager() {
    // A later manager that never became the instance must not clear the pointer to the first one.
    if (m_instance == this) m_instance = nullptr;
}

bool AILODManager::reset() {
    updatePlayers();
    m_playerStats.clear();
    m_enabled = true;
    return true;
}

// The result steers updatePlayers: true uses up one of the step's three places, false lets the
// step move on to another player. While disabled it returns true without touching a record.
bool AILODManager::updatePlayer(zarn::world::IPlayer* player) {
    if (!m_enabled) return true;
    if (player == nullptr) return false;
    // The static_cast below is valid only for this class, so the check has to come first.
    if (player->getClassID() != zarn::world::CID_QVPlayer) {
        reportAIAssertion("AI/AILODManager", __LINE__, "player->getClassID() == world::CID_QVPlayer",
                          "Tried to lod against a player that does not support QVPlayer.");
        return false;  // nothing of a game player can be read from it
    }
    auto* human = static_cast<QVPlayer*>(player);
    if (player->getIsAIPlayer() || !human->getIsConnected()) return false;
    auto found = m_playerStats.find(player->getId());
    if (found == m_playerStats.end()) {
        auto* view = new (std::nothrow) AIPlayer(human);
        if (view == nullptr) {
            zarn::streamError() << "AI::Allocation failed";
            return false;
        }
        // The record takes ownership of the view and is built in place, so no second AIPlayer is
        // made by copying.
        found = m_playerStats.try_emplace(player->getId(), view).first;
    }
    found->second.update(m_basicLODDistance, m_speedFactor);
    m_seenPlayers.insert(player->getId());
    return true;
}

void AILODManager::updatePlayers() {
    zarn::world::IPlayerManager* players = zarn::world::playerManager;
    if (players == nullptr) return;
    // An id that no longer resolves, like -1, restarts the pass at the front of the list.
    zarn::world::IPlayer* start = m_nextPlayerId != -1 ? players->getPlayerFromId(m_nextPlayerId) : nullptr;
    if (start == nullptr) {
        if (players->getPlayers().empty()) {
            m_seenPlayers.clear();
            return;
        }
        start = players->getPlayers().front();
    }
    zarn::world::IPlayer* p = start;
    int tracked = 0;
    do {
        if (updatePlayer(p)) ++tracked;
        p = players->getNextPlayerFromId(p->getId());
    } while (p != nullptr && p != start && tracked < 3);
    if (p == nullptr) {
        updatePlayerMap();
        m_seenPlayers.clear();
        m_nextPlayerId = -1;
        return;
    }
    m_nextPlayerId = p->getId();
    // Stale records go only when a step ends on the front player. With five humans in a list that
    // wraps round, steps end on the 4th, 2nd, 5th, 3rd and then the 1st, where the purge runs.
    if (!players->getPlayers().empty() && p == players->getPlayers().front()) {
        updatePlayerMap();
        m_seenPlayers.clear();
    }
}

void AILODManager::updatePlayerMap() {
    // Equal sizes are taken to mean that no record is stale, which spares the walk.
    if (m_playerStats.size() == m_seenPlayers.size()) return;
    for (auto it = m_playerStats.begin(); it != m_playerStats.end();)
        it = m_seenPlayers.count(it->first) == 0 ? m_playerStats.erase(it) : std::next(it);
}

void AILODManager::updateAllPlayers() {
    if (!m_enabled) return;
    m_seenPlayers.clear();
    if (zarn::world::playerManager != nullptr)
        for (zarn::world::IPlayer* player : zarn::world::playerManager->getPlayers()) updatePlayer(player);
    updatePlayerMap();
    m_seenPlayers.clear();
}

bool AILODManager::updateBot(Bot* bot) {
    // Read before the level is overwritten, since the thresholds below depend on it.
    const BotLodLevel previous = bot->getLodLevel();
    bot->setLodLevel(BLLLight);
    if (bot->isDead()) return false;
    Information* equipment = informationOf(bot->getCurrentEquipment());
    if (equipment == nullptr) return false;
    const zarn::Vec3 position(equipment->getPosition());
    const float speed = speedOf(equipment);
    // The thresholds shift with the previous level so that a bot near a border does not flicker.
    // At q = 1.02 a full bot stays full (below 1.05), a medium one stays medium (not below 0.95)
    // and a light one rises only to medium.
    float fullThreshold = 1.0f, mediumThreshold = 1.425f;
    if (previous == BLLFull) {
        fullThreshold = 1.05f;
        mediumThreshold = 1.5f;
    } else if (previous == BLLMedium) {
        fullThreshold = 0.95f;
        mediumThreshold = 1.575f;
    }
    for (const auto& [id, stats] : m_playerStats) {
        // The bot's own speed shortens the distance: 122 away at speed 10 with factor 2 and a
        // reach of 100 gives q = 1.02.
        const float q = (distance(stats.getPosition(), position) - speed * m_speedFactor) / stats.getLODDistance();
        if (q < fullThreshold) {
            bot->setLodLevel(BLLFull);
            return true;
        }
        // Medium does not end the loop, because a later player may still be near enough for full.
        if (bot->getLodLevel() > BLLMedium && q < mediumThreshold) bot->setLodLevel(BLLMedium);
    }
    return true;
}

void AILODManager::updateBots() {
    IBotManager* bots = IBotManager::instance;
    if (bots == nullptr || bots->getBotCount() == 0) return;
    const unsigned int count = bots->getBotCount();
    // The bot count may have shrunk since the last step, leaving the index past the end.
    if (!(m_nextBotIndex < count)) m_nextBotIndex = 0;
    Bot* first = bots->getBot(m_nextBotIndex++);
    if (m_enabled) {
        int updated = first != nullptr && updateBot(first) ? 1 : 0;
        // Dead bots and those without equipment do not count towards the four. The step stops at
        // the last bot instead of wrapping: ten live bots take steps of 4, 4 and 2.
        while (updated < 4 && m_nextBotIndex < count) {
            Bot* bot = bots->getBot(m_nextBotIndex++);
            if (bot != nullptr && updateBot(bot)) ++updated;
        }
    } else if (first != nullptr) {
        // While disabled, each step raises a single bot to full, so reaching them all takes as
        // many steps as there are bots.
        first->setLodLevel(BLLFull);
    }
    if (!(m_nextBotIndex < count)) m_nextBotIndex = 0;
}

// The id is read through the pointer, so the player must still exist when this is called. Clearing
// the cursor makes the next step start at the front.
void AILODManager::removePlayer(zarn::world::IPlayer* player) {
    if (player == nullptr) return;
    if (player->getId() == m_nextPlayerId) m_nextPlayerId = -1;
    m_playerStats.erase(player->getId());
    m_seenPlayers.erase(player->getId());
}

}  // namespace vosk::qv::ai
