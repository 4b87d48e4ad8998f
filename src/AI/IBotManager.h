#pragma once
// The bot manager as the game rules and the rest of the AI reach it: how many bots it runs, each
// bot by index, and what the game tells it of its bots.
#include "AIUtils/AISingleton.h"

namespace vosk::zarn::world {
class IPlayerControlObject;
}
namespace vosk::qv {
class QVPlayer;
}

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

    virtual int getBotCount() const = 0;
    // The bot at the index below getBotCount(); null where there is none.
    virtual Bot* getBot(int /*index*/) const { return nullptr; }
    // The bot of the id spawned or died.
    virtual void setBotIsAlive(int /*id*/) {}
    virtual void setBotIsDead(int /*id*/) {}
    // The bot's vehicle changed: the AI object of the vehicle it left, or null when it entered one.
    virtual void setBotChangedVehicle(int /*id*/, IAIObject* /*vehicle*/) {}
    // The position the bot asked to enter, or null.
    virtual zarn::world::IPlayerControlObject* getBotRequestedPlayerControlObject(QVPlayer* /*bot*/) { return nullptr; }
    // A human asks the bot to give up the position it holds.
    virtual void playerRequestPlayerControlObject(QVPlayer* /*human*/, QVPlayer* /*bot*/) {}
    // Forgets every bot; true.
    virtual bool reset() { return true; }

    static IBotManager* getInstance() { return instance; }
    // The bot manager's IBotManager part; null while none exists.
    inline static IBotManager* instance = nullptr;
};

}  // namespace vosk::qv::ai
