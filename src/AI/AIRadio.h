#pragma once
// The bots' radio: for each radio message, one strength per bot that the message raises and time
// fades. The AI's settings create it when they are given the maximum number of bots, which sizes
// its per-bot rows, and delete it with themselves; the game server hands it every radio message.
#include <array>
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIRadio {
public:
    // Radio message numbers are below this; the radio knows no other.
    static constexpr int kMessageCount = 60;

    // Rows for the settings' maximum number of bots (none while there are no settings).
    AIRadio();
    // Inline, like every virtual operation here, so that the game server calling through the
    // instance needs no symbol of the AI library.
    virtual ~AIRadio() {
        if (m_instance == this) m_instance = nullptr;
    }
    AIRadio(const AIRadio&) = delete;
    AIRadio& operator=(const AIRadio&) = delete;

    // A message of the player of the team from the position: the bots of that team hear it,
    // within the radius unless it is a broadcast.
    // The bots hear messages once the bot manager serves bots; until then a message reaches none.
    virtual void sendMessage(int /*message*/, int /*side*/, int /*senderPlayerId*/, const zarn::Pos3& /*position*/,
                             float /*radius*/, bool /*broadcast*/) {}

    // Once per AI frame: when at least half a second of game time has passed since the last
    // update, every subscribed message's strengths fade by that time and the fade rate.
    void update();

    // The last update time becomes the AI's game time, or the given time.
    void setLastUpdateTime();
    void setLastUpdateTime(float time);
    double getLastUpdateTime() const { return mLastUpdateTime; }

    // Every strength 0 and every message unsubscribed; true.
    bool reset();

    int getBotCount() const { return int(mStrengths.size()); }
    // 0 for a bot or message outside the tables.
    float getMessageStrength(int message, int botId) const;
    bool isSubscribed(int message) const { return message >= 0 && message < kMessageCount && mSubscriptions[message].subscribed; }

    // The one radio; null when the AI has none.
    inline static AIRadio* m_instance = nullptr;

private:
    struct Subscription {
        bool subscribed = false;
        float fadeRate = 0.0f;
        float gain = 0.0f;
    };
    void reportBotCount() const;

    std::array<Subscription, kMessageCount> mSubscriptions{};
    std::vector<std::array<float, kMessageCount>> mStrengths;
    double mLastUpdateTime = 0.0;
};

}  // namespace vosk::qv::ai
