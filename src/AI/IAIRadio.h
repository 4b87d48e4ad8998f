#pragma once
// The bots' radio as the game server reaches it: every radio message a player sends. Header-only,
// so that the game server calls through `instance` without needing a symbol of the AI library;
// null while the AI has no radio.
#include "Engine/Math/Vector.h"
#include "QvMenu/RadioMessage.h"

namespace vosk::qv::ai {

class IAIRadio {
public:
    // Radio message numbers are below this; the radio knows no other.
    static constexpr int kMessageCount = menu::RMNumberOfRadioMessages;

    IAIRadio() { instance = this; }
    virtual ~IAIRadio() {
        if (instance == this) instance = nullptr;
    }
    IAIRadio(const IAIRadio&) = delete;
    IAIRadio& operator=(const IAIRadio&) = delete;

    // A message of the sender (a game player id) of the side from the position: the side's bots
    // hear it, within the radius unless it is a broadcast.
    virtual void sendMessage(menu::RadioMessage message, int side, int senderPlayerId, const zarn::Pos3& position,
                             float radius, bool broadcast) = 0;
    // How strongly the bot (by bot id) hears the message, 0 to 1; 0 for a bot or message it does
    // not know.
    virtual float getMessageStrength(menu::RadioMessage /*message*/, int /*botId*/) const { return 0.0f; }

    inline static IAIRadio* instance = nullptr;
};

}  // namespace vosk::qv::ai
