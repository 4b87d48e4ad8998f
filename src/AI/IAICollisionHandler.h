#pragma once
// The AI's collision handler as the rest of the AI reaches it: the bots ask it about the tracked
// projectile of their last shot. Until the handler tracks projectiles, none has passed its point.
#include "AIUtils/AISingleton.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class IAICollisionHandler {
public:
    IAICollisionHandler() { registerSingleton(instance, this, "AI/IAICollisionHandler", __LINE__, "!instance", "Singleton already created"); }
    virtual ~IAICollisionHandler() { instance = nullptr; }
    IAICollisionHandler(const IAICollisionHandler&) = delete;
    IAICollisionHandler& operator=(const IAICollisionHandler&) = delete;

    // The bot's tracked projectile: whether it passed the target's point, the points before and
    // after the target, the target point and the highest point of its flight; and forgetting it.
    virtual bool botProjectilePassedPoint(int /*botId*/) const { return false; }
    virtual const zarn::Vec3& botProjectilePrePoint(int /*botId*/) { return mNoPoint; }
    virtual const zarn::Vec3& botProjectilePostPoint(int /*botId*/) { return mNoPoint; }
    virtual const zarn::Vec3& botProjectileTargetPoint(int /*botId*/) { return mNoPoint; }
    virtual float botProjectileMaxHeight(int /*botId*/) { return 0.0f; }
    virtual void removeBotProjectile(int /*botId*/) {}

    static IAICollisionHandler* getInstance() { return instance; }
    // The implementing object's IAICollisionHandler part; null while none exists.
    inline static IAICollisionHandler* instance = nullptr;

private:
    zarn::Vec3 mNoPoint{0.0f, 0.0f, 0.0f};
};

}  // namespace vosk::qv::ai
