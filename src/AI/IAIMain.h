#pragma once
// The AI main object: what the world and the game rules tell it.
#include <string>

namespace vosk::qv {
class QVPlayer;
}

namespace vosk::qv::ai {

class IAIObject;

class IAIMain {
public:
    // Tells the AI that the AI object of a world object has moved.
    virtual void updateAIObject(IAIObject* object) = 0;
    // Whether the AI has finished setting itself up; the world runs the AI's services only then.
    virtual bool isInitialized() const { return false; }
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

    // The one AI main object; null when the AI does not exist.
    inline static IAIMain* instance = nullptr;

protected:
    ~IAIMain() = default;
};

}  // namespace vosk::qv::ai
