#pragma once
// Where the game's projectiles meet the bots. From what the game tells it of shots, hits, misses
// and damage, the handler tells enemy bots near the line of fire or near the shooter that they are
// under fire, refreshes what their side knows of the shooter, follows the last projectile of each
// shooting bot so that the bot can correct its aim, and counts the bot's hits and the damage it
// fired at and dealt to its target. The AI main object makes it, runs updateBotProjectiles once a
// frame and removeAllProjectiles at a level reset.
#include <cstdint>
#include <memory>
#include <vector>

#include "AI/IAICollisionHandler.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
class IPlayer;
class Projectile;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

class Bot;
class IAIObject;

class AICollisionHandler final : public IAICollisionHandler {
public:
    // One inactive tracking record per bot id below the settings' maximum number of bots.
    AICollisionHandler();
    ~AICollisionHandler() override;

    void handleCollision(zarn::world::IObject* projectile, zarn::world::IObject* target,
                         const zarn::Vec3& position) override;
    void handleProjectileTimeout(zarn::world::IObject* projectile) override;
    void handleProjectileFire(zarn::world::IObject* projectile) override;
    void handleProjectileDamage(zarn::world::IObject* damaged, float damage, int attackerPlayerId,
                                unsigned int projectileTemplateId, zarn::Vec3 position) override;
    void handleProjectileMiss(int playerId, int projectileId, const zarn::Vec3& position) override;
    void updateBotProjectiles() override;
    bool reset() override;
    // Every record replaced by a new inactive one (a level restarts); false when one could not be made.
    bool removeAllProjectiles();

    // The shooter fired from the position; the projectile may be null (simulated fire).
    void handleProjectileFire(const zarn::Pos3& position, zarn::world::Projectile* projectile,
                              zarn::world::IPlayer* shooter) override;
    // Enemy bots within 10 m of the ground line from the shooter's object to the impact learn of
    // the fire; the last argument has no effect.
    void handleIndirectProjectileHit(zarn::world::IPlayer* shooter, IAIObject* shooterObject,
                                     zarn::world::Projectile* projectile, int playerId);
    void handleIndirectProjectileHit(zarn::world::IPlayer* shooter, IAIObject* shooterObject, const zarn::Pos3& impact,
                                     int playerId) override;

    // Tracking of a bot's projectile; bot ids outside the records are ignored (and read as an
    // inactive record).
    void addBotProjectile(int botId, zarn::world::Projectile* projectile, const zarn::Vec3& target);
    void removeBotProjectile(int botId) override;
    bool botProjectilePassedPoint(int botId) const override;
    void botProjectilePrePostPoints(int botId, zarn::Vec3& pre, zarn::Vec3& post) const;
    const zarn::Vec3& botProjectilePrePoint(int botId) override;
    const zarn::Vec3& botProjectilePostPoint(int botId) override;
    const zarn::Vec3& botProjectileTargetPoint(int botId) override;
    float botProjectileMaxHeight(int botId) override;
    // Whether the bot's record follows a projectile (for the tests and the debug output).
    bool isBotProjectileActive(int botId) const;
    int getSlotCount() const { return int(mRecords.size()); }

    // The ground (x, z) distance from the point to the segment from a to b; a segment without
    // ground length measures the distance to a.
    static float objFireLineDist(const zarn::Pos3& point, const zarn::Pos3& a, const zarn::Pos3& b);

private:
    struct Record {
        zarn::world::Projectile* projectile = nullptr;  // not owned
        uint32_t projectileId = 0;                      // its object id, to see that it still exists
        bool active = false;
        bool passed = false;
        zarn::Vec3 prePoint{0.0f, 0.0f, 0.0f};
        zarn::Vec3 postPoint{0.0f, 0.0f, 0.0f};
        zarn::Vec3 startPosition{0.0f, 0.0f, 0.0f};
        zarn::Vec3 targetPoint{0.0f, 0.0f, 0.0f};
        float targetDistance = 0.0f;
        float maxHeight = 0.0f;
    };
    Record* record(int botId) const;
    // Tells the bot of fire from the shooter's object S: refreshes what the bot's side knows of S
    // and hands the bot a fire record with S's battle strengths.
    void tellOfFire(Bot* bot, IAIObject* shooterObject, const zarn::Pos3& from, const zarn::Pos3& to, bool direct);

    std::vector<std::unique_ptr<Record>> mRecords;
};

}  // namespace vosk::qv::ai
