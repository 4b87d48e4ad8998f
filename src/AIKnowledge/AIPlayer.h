#pragma once
// A bot's seat at the controls: what the bot decides to do each tick reaches the simulation as a
// player action in the bot player's queue, encoded exactly as a human's input is. Only the input
// path so far.
#include "Engine/Io/PlayerInput.h"
#include "Engine/RendMisc/IRenderView.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "REZudizUruruz/ActionBuffer.h"
#include "REZudizUruruz/PlayerAction.h"

namespace vosk::qv::ai {

class AIPlayer {
public:
    explicit AIPlayer(QVPlayer* player) : mPlayer(player) {}

    // Encodes the input as an action with tick 0 and pushes it into the player's queue; a player
    // without a queue takes nothing.
    void addInput(const zarn::io::PlayerInput& input) {
        ActionBuffer* buffer = mPlayer ? mPlayer->getActionBuffer() : nullptr;
        if (buffer == nullptr) return;
        PlayerAction action(input);
        action.tick = 0;
        buffer->pushBack(action);
    }

    QVPlayer* getPlayer() const { return mPlayer; }

    // The far distance of the bot player's view; a player without a view takes nothing.
    void setViewDistance(float distance) {
        if (zarn::rend::IRenderView* view = mPlayer ? mPlayer->getRenderView() : nullptr)
            view->setViewDistance(distance);
    }

private:
    QVPlayer* mPlayer;
};

}  // namespace vosk::qv::ai
