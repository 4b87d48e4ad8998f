#pragma once
// The service that answers the world queries of bots and strategic AIs. Its queries come with the
// AI's knowledge of the world.
#include <vector>

#include "AIUtils/AISingleton.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;
class IAIInformationGridPredicate;
class Information;

class IAIEnvironment {
public:
    IAIEnvironment() {
        registerSingleton(instance, this, "AIKnowledge/IAIEnvironment", __LINE__, "!instance",
                          "Singleton already created");
    }
    virtual ~IAIEnvironment() { instance = nullptr; }
    IAIEnvironment(const IAIEnvironment&) = delete;
    IAIEnvironment& operator=(const IAIEnvironment&) = delete;

    // The height of the position above the ground beneath it; without a terrain the ground lies
    // at height 0.
    virtual float getAltitude(const zarn::Pos3& position) const { return position.y; }
    // Hands damage that bots did to the game, on the target's world object; an attacker of null
    // is none. Without a game nothing happens.
    virtual void giveDamage(Information* /*target*/, Bot* /*attacker*/, float /*damage*/) {}
    // Appends the handles of the records within the radius of the position (on the ground plane)
    // that the predicate accepts (all for none): of units when `unit`, else of other objects.
    virtual void getObjectsWithinRadius(std::vector<unsigned int>& /*results*/, const zarn::Pos3& /*position*/,
                                        float /*radius*/, int /*side*/, bool /*unit*/,
                                        const IAIInformationGridPredicate* /*predicate*/) const {}

    static IAIEnvironment* getInstance() { return instance; }
    // The environment; null until the AI main object is initialised.
    inline static IAIEnvironment* instance = nullptr;
};

}  // namespace vosk::qv::ai
