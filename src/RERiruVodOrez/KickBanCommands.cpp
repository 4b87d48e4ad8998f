// The Admin commands of votes, kicking, banning and map change. Each acts on the running game
// server and is found only while the game is one.
#include <string>

#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/GameBindings.h"

namespace vosk::qv {

BindingList kickBanCommands;

namespace {

using zarn::ConsoleMethod;

zarn::SetConsoleClassDefaults sKickBanDefaults("Admin", zarn::c_endUserAccess);

ConsoleMethod<void(const std::string&)> sAddAddressToBanList(
    kickBanCommands, "addAddressToBanList",
    [](const std::string& address) { runningGameServer()->addAddressToBanList(address); }, kGameServerTest);

}  // namespace

}  // namespace vosk::qv
