#pragma once
// A bot as the rest of the AI holds it. Its state and work come with the bot main object.
namespace vosk::qv::ai {

class AIPlayer;

class Bot {
public:
    virtual ~Bot() = default;
    // A deactivated bot is out of play until it is activated again.
    virtual bool isDeactivated() const = 0;
    // The bot's seat at the controls; null while it has none.
    virtual AIPlayer* getAIPlayer() const = 0;
    // Its place in the bot manager's list.
    virtual int getBotId() const = 0;
    // The id of its game player; -1 while it has none.
    virtual int getPlayerId() const = 0;
    virtual int getSide() const = 0;
    // The information handle of what it uses (0xFFFFFFFF: nothing).
    virtual unsigned int getCurrentEquipment() const = 0;
};

}  // namespace vosk::qv::ai
