#pragma once
// The bots' radio: what the game server tells it of the players' radio messages. No instance
// exists until the AI creates one, and the game server then skips it.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIRadio {
public:
    // Radio message numbers are below this; the radio knows no other.
    static constexpr int kMessageCount = 60;

    // A message of the player of the team from the position: the bots of that team hear it,
    // within the radius unless it is a broadcast.
    virtual void sendMessage(int message, int side, int senderPlayerId, const zarn::Pos3& position, float radius,
                             bool broadcast) = 0;

    // The one radio; null when the AI has none.
    inline static AIRadio* m_instance = nullptr;

protected:
    ~AIRadio() = default;
};

}  // namespace vosk::qv::ai
