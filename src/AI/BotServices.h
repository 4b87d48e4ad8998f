#pragma once
// What the game rules ask of the AI's bot services: how many bots the settings want, how many the
// bot manager runs, and whether the placement manager puts a bot of a team into the world itself.
// None exists until the AI is loaded.
namespace vosk::qv::ai {

class AISettings {
public:
    virtual int getMaxNBots() const = 0;
    inline static AISettings* m_instance = nullptr;

protected:
    ~AISettings() = default;
};

class IBotManager {
public:
    virtual int getBotCount() const = 0;
    // The bot with the player id died.
    virtual void setBotIsDead(int /*id*/) {}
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
