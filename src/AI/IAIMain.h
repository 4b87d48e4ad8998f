#pragma once
// The AI main object: what the world and the game rules tell it.
#include <string>

#include "AIUtils/AISingleton.h"

namespace vosk::qv {
class QVPlayer;
}

namespace vosk::qv::ai {

class IAIObject;

class IAIMain {
public:
    IAIMain() { registerSingleton(instance, this, "AI/IAIMain", __LINE__, "!instance", "Singleton already created"); }
    virtual ~IAIMain() { instance = nullptr; }
    IAIMain(const IAIMain&) = delete;
    IAIMain& operator=(const IAIMain&) = delete;

    // Tells the AI that the AI object of a world object has moved.
    virtual void updateAIObject(IAIObject* object) = 0;
    // Whether the AI has finished setting itself up; the world runs the AI's services only then.
    virtual bool isInitialised() const { return false; }
    // Once per simulation step: advances the AI by the step time, then lets it act; the answer of
    // action is the step's result.
    virtual void tick(float) {}
    virtual bool action() { return false; }
    // A map restart: the AI starts the level afresh.
    virtual void resetLevel() {}
    // Puts the new AI player of the team under the AI's control.
    virtual void activateBot(QVPlayer*, int /*team*/, const std::string& /*name*/) {}
    // A new bot player the AI is to control.
    virtual void addNewPlayer(QVPlayer*) {}
    // A human left the vehicle of the AI object.
    virtual void setPlayerExitedVehicle(IAIObject*) {}
    // Takes the bot with the player id out of play (the teams are balanced).
    virtual void deactivateBot(int /*id*/) {}

    static IAIMain* getInstance() { return instance; }
    // The AI main object's IAIMain part; null when the AI does not exist.
    inline static IAIMain* instance = nullptr;
};

}  // namespace vosk::qv::ai
