#pragma once
// The base of the bots' behaviours. Their owner, the AI's settings, destroys them through the
// virtual destructor; the urgency calculation comes with the behaviours themselves.
namespace vosk::qv::ai {

class BotBehaviour {
public:
    BotBehaviour(unsigned char id, unsigned char priority) : mId(id), mPriority(priority) {}
    virtual ~BotBehaviour() = default;
    BotBehaviour(const BotBehaviour&) = delete;
    BotBehaviour& operator=(const BotBehaviour&) = delete;

    // The index of the behaviour in a bot's behaviour array.
    unsigned char getId() const { return mId; }
    // The index in the bot's priority list.
    unsigned char getPriority() const { return mPriority; }

private:
    unsigned char mId;
    unsigned char mPriority;
};

}  // namespace vosk::qv::ai
