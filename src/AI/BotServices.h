#pragma once
// What the game rules ask of the AI's bot services: how many bots the settings want and how far
// bots see, how many the bot manager runs, and whether the placement manager puts a bot of a team
// into the world itself. None exists until the AI is loaded.
namespace vosk::zarn::world {
class IPlayerControlObject;
}
namespace vosk::qv {
class QVPlayer;
}

namespace vosk::qv::ai {

class IAIObject;

class AISettings {
public:
    virtual int getMaxNBots() const = 0;
    // The view distance of bots: the far distance of every bot player's render view. The AI
    // hands a new value on to its bots and its level of detail; this form keeps it.
    virtual float getViewDistance() const { return mViewDistance; }
    virtual void setViewDistance(float distance) { mViewDistance = distance; }
    static constexpr float kDefaultViewDistance = 600.0f;
    inline static AISettings* m_instance = nullptr;

protected:
    ~AISettings() = default;

private:
    float mViewDistance = kDefaultViewDistance;
};

class IBotManager {
public:
    virtual int getBotCount() const = 0;
    // The bot of the id spawned or died.
    virtual void setBotIsAlive(int /*id*/) {}
    virtual void setBotIsDead(int /*id*/) {}
    // The bot's vehicle changed: the AI object of the vehicle it left, or null when it entered one.
    virtual void setBotChangedVehicle(int /*id*/, IAIObject* /*vehicle*/) {}
    // The position the bot asked to enter, or null.
    virtual zarn::world::IPlayerControlObject* getBotRequestedPlayerControlObject(QVPlayer* /*bot*/) { return nullptr; }
    // A human asks the bot to give up the position it holds.
    virtual void playerRequestPlayerControlObject(QVPlayer* /*human*/, QVPlayer* /*bot*/) {}
    inline static IBotManager* m_instance = nullptr;

protected:
    ~IBotManager() = default;
};

class BotPlacementManager {
public:
    // False when it places no bot for the team.
    virtual bool spawnBot(int team) = 0;
    inline static BotPlacementManager* m_instance = nullptr;

protected:
    ~BotPlacementManager() = default;
};

}  // namespace vosk::qv::ai
