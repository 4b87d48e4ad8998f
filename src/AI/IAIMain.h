#pragma once
// The AI main object as the world, the game rules and the rest of the AI reach it. The operations
// keep the main object's order; the defaults let a stand-in implement only what it needs.
#include <string>

#include "AIUtils/AISingleton.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {
class Frustum;
}
namespace vosk::zarn::world {
class IPlayer;
}
namespace vosk::zarn::rend {
class IRenderView;
class IFont;
}  // namespace vosk::zarn::rend

namespace vosk::qv::ai {

class IAIObject;
class ISAI;

class IAIMain {
public:
    IAIMain() { registerSingleton(instance, this, "AI/IAIMain", __LINE__, "!instance", "Singleton already created"); }
    virtual ~IAIMain() { instance = nullptr; }
    IAIMain(const IAIMain&) = delete;
    IAIMain& operator=(const IAIMain&) = delete;

    // A new bot player the AI is to control; popPlayer hands them out oldest first (null when
    // there is none).
    virtual void addNewPlayer(zarn::world::IPlayer*) {}
    virtual zarn::world::IPlayer* popPlayer() { return nullptr; }
    // Puts the bot player of the side under the AI's control; false when it takes none.
    virtual bool activateBot(zarn::world::IPlayer*, int /*side*/, const std::string& /*name*/) { return false; }
    // Takes one bot of the side out of play and gives its player id (-1 and false when none).
    virtual bool deactivateBot(int& playerId, int /*side*/) {
        playerId = -1;
        return false;
    }
    // Takes the bot of the player out of play (the teams are balanced); false when it has none.
    virtual bool deactivateBot(int /*playerId*/) { return false; }
    // Whether the AI has finished setting itself up; the world runs the AI's services only then.
    virtual bool isInitialised() const { return false; }
    virtual void resetGameTime() {}
    // Once per simulation step: advances the AI by the step time, then lets it act.
    virtual void tick(float) {}
    virtual bool action() { return false; }
    // The strategic AI switch and the side's strategic AI (null when it has none).
    virtual bool getSAIEnable() const { return false; }
    virtual ISAI* getSAI(int /*side*/) const { return nullptr; }
    virtual void draw(zarn::rend::IRenderView*) {}
    virtual bool isDrawEnabled() const { return false; }
    virtual void renderStats(zarn::rend::IFont*, zarn::rend::IFont*) {}
    virtual bool isRenderStatsEnabled() const { return false; }
    // Tells the AI that the AI object of a world object has moved.
    virtual void updateAIObject(IAIObject* object) = 0;
    virtual bool reset() { return true; }
    // A map restart: the AI starts the level afresh.
    virtual bool resetLevel() { return true; }
    virtual void queueSoundEffect(const zarn::Pos3&, int, int) {}
    virtual void playSoundEffects(const double&) {}
    // The AI's share of a simulation step, 0 to 1.
    virtual void setAISystemQuotient(const double&) {}
    virtual double getAISystemQuotient() const { return 0.0; }
    // A human left the vehicle of the AI object: its unit keeps the game time.
    virtual void setPlayerExitedVehicle(IAIObject*) {}
    // Queues a volume for the AI's debug drawing under an information handle; the server draws
    // nothing.
    virtual void addFrustumToDraw(unsigned int /*handle*/, const zarn::Frustum& /*frustum*/) {}

    static IAIMain* getInstance() { return instance; }
    // The AI main object's IAIMain part; null when the AI does not exist.
    inline static IAIMain* instance = nullptr;
    // The share of the step a hosted co-operative game gives every AI main object made while it
    // runs (the AI is made by the level's scripts after the host start); below 0: none.
    inline static double hostSystemQuotient = -1.0;
};

}  // namespace vosk::qv::ai
