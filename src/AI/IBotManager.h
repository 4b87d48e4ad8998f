#pragma once
// The bot manager as the game rules and the rest of the AI reach it: how many bots it runs, each
// bot by index, id, player id, name or vehicle, and what the game tells it of its bots' players
// (by game player id).
#include <string>

#include "AIUtils/AISingleton.h"

namespace vosk::zarn::world {
class IObject;
class IPlayer;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

class Bot;
class IAIObject;

class IBotManager {
public:
    IBotManager() {
        registerSingleton(instance, this, "AI/IBotManager", __LINE__, "instance == 0",
                          "IBotManager is a singleton interface");
    }
    virtual ~IBotManager() { instance = nullptr; }
    IBotManager(const IBotManager&) = delete;
    IBotManager& operator=(const IBotManager&) = delete;

    virtual unsigned int getBotCount() const = 0;
    // The bot count less the bots out of play, and the bots out of play.
    virtual int getNumberOfActiveBots() const { return int(getBotCount()); }
    virtual int getNumberOfDeactivedBots() const { return 0; }
    // The bot at the index below getBotCount(); null where there is none.
    virtual Bot* getBot(unsigned int /*index*/) const { return nullptr; }
    // Null for an id, player id or name that no bot has.
    virtual Bot* getBotFromId(unsigned int /*id*/) const { return nullptr; }
    virtual Bot* getBotFromPlayerId(int /*playerId*/) const { return nullptr; }
    virtual Bot* getBotFromName(const std::string& /*name*/) const { return nullptr; }
    // The bot whose current vehicle is the object; null for none.
    virtual Bot* getBot(IAIObject* /*object*/) const { return nullptr; }
    virtual Bot* getLastCreatedBot() const { return nullptr; }
    // The game player's vehicle changed: the AI object of what it controls now, or null.
    virtual void setBotChangedVehicle(int /*playerId*/, IAIObject* /*object*/) {}
    // The game player of a bot died or spawned.
    virtual void setBotIsDead(int /*playerId*/) {}
    // The game is about to destroy the player: the bot that serves it lets go of it and leaves play.
    virtual void playerLeaving(zarn::world::IPlayer* /*player*/) {}
    virtual void setBotIsAlive(int /*playerId*/) {}
    virtual void registerDamageOnBot(float /*damage*/, int /*botId*/, int /*attackerBotId*/) {}
    // The object the bot of the game player asked to enter, or null.
    virtual zarn::world::IObject* getBotRequestedPlayerControlObject(zarn::world::IPlayer* /*botPlayer*/) const {
        return nullptr;
    }
    // Whether the bot of the game player would get into the object (a position of a vehicle): not
    // into a wreck, a vehicle that has lost more than it has left. True for what the AI cannot weigh.
    virtual bool wouldBotGetInto(zarn::world::IPlayer* /*botPlayer*/, zarn::world::IObject* /*position*/) const {
        return true;
    }
    // A human asks the bot of a game player of his team to take him along.
    virtual void playerRequestPlayerControlObject(zarn::world::IPlayer* /*requester*/,
                                                  zarn::world::IPlayer* /*botPlayer*/) {}
    // Forgets every bot; true.
    virtual bool reset() { return true; }
    virtual void setRenderBotSensing(bool /*on*/) {}
    virtual bool getRenderBotSensing() const { return false; }
    virtual unsigned int getDecisionMakingBehaviourUpdateCount(unsigned int /*botId*/) const { return 0; }

    static IBotManager* getInstance() { return instance; }
    // The bot manager's IBotManager part; null while none exists.
    inline static IBotManager* instance = nullptr;
};

}  // namespace vosk::qv::ai
