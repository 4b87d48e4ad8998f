// Game.packetDropRatio: the share of the datagrams the game's transport discards on sending, at
// random, to try the game on a lossy link.
// Kept in a list of its own until the client-networking group of block 7 has its list.
#include "REZudizUruruz/IGameNetworked.h"
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/IGame.h"

namespace vosk::qv {

BindingList packetDropRatioCommand;

namespace {

using zarn::ConsoleProperty;

IGameNetworked* networkedGame() {
    return game != nullptr ? static_cast<IGameNetworked*>(game->queryInterface(IID_IGameNetworked)) : nullptr;
}

zarn::SetConsoleClassDefaults sPacketDropDefaults("Game", zarn::c_fullAccess);

ConsoleProperty<float> sPacketDropRatio(
    packetDropRatioCommand, "packetDropRatio",
    [] {
        IGameNetworked* networked = networkedGame();
        return networked != nullptr ? networked->getPacketDropRatio() : 0.0f;
    },
    [](float ratio) {
        if (IGameNetworked* networked = networkedGame()) networked->setPacketDropRatio(ratio);
    },
    kGameTest);

}  // namespace

}  // namespace vosk::qv
