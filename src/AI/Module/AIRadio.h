#pragma once
// The bots' radio: for each radio message the AI scripts subscribed to, one strength per bot that
// a team mate's message raises and time fades. The AI's settings create it when they are given
// the maximum number of bots, which sizes its per-bot rows, and delete it with themselves; the
// game server hands it every radio message, and the behaviours read the strengths.
#include <array>
#include <vector>

#include "AI/IAIRadio.h"

namespace vosk::qv::ai {

class AIRadio final : public IAIRadio {
public:
    // Rows for the settings' maximum number of bots (none while there are no settings).
    AIRadio();
    ~AIRadio() override;

    // Subscribed with the fade rate 0.1 a second and gain 0.5; with the rate 1 / fadeTime; and
    // with the given gain.
    void subscribeToMessage(menu::RadioMessage message);
    void subscribeToMessage(menu::RadioMessage message, float fadeTime);
    void subscribeToMessage(menu::RadioMessage message, float fadeTime, float gain);
    // Not subscribed; every bot's strength of the message becomes 0.
    void unsubscribeToMessage(menu::RadioMessage message);

    // Every bot of the side but the sender and the dead hears a subscribed message: a broadcast
    // wherever it is, any other within the radius of the position, the more strongly the nearer.
    void sendMessage(menu::RadioMessage message, int side, int senderPlayerId, const zarn::Pos3& position, float radius,
                     bool broadcast) override;
    // The bot's strength s of the message becomes s + (1 - s) x factor x gain, or for a
    // broadcast s + (1 - s) x gain.
    void receiveMessage(menu::RadioMessage message, float factor, int botId);
    void receiveBroadCast(menu::RadioMessage message, int botId);
    // 0 for a bot or message outside the tables.
    float getMessageStrength(menu::RadioMessage message, int botId) const override;
    // The bot's strengths of every message become 0.
    void clearMessagesForBot(int botId);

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
    bool isSubscribed(menu::RadioMessage message) const;

    // The one radio; null when the AI has none.
    inline static AIRadio* m_instance = nullptr;

private:
    struct Subscription {
        bool subscribed = false;
        float fadeRate = 0.0f;
        float gain = 0.0f;
    };
    // The strength of the message for the bot, or null when either lies outside the tables.
    float* strength(menu::RadioMessage message, int botId);
    void reportBotCount() const;

    std::array<Subscription, kMessageCount> mSubscriptions{};
    std::vector<std::array<float, kMessageCount>> mStrengths;
    double mLastUpdateTime = 0.0;
};

}  // namespace vosk::qv::ai
