// The Admin commands of votes, kicking, banning and map change. Each acts on the running game
// server and is found only while the game is one.
#include <string>

#include "Engine/Core/Debug.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "engine/console/ConsoleStrictTypes.h"

namespace vosk::qv {

BindingList kickBanCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

IGameServer& admin() { return *runningGameServer(); }

// The answer of a kick or a ban of an id that no connection has: it acts on nobody.
void noSuchPlayer(const char* command, bool acted, int id) {
    if (!acted)
        zarn::streamWarning() << "admin." << command << ": \"" << id
                              << "\" refused: no player or connection has that id; nothing is done";
}

zarn::SetConsoleClassDefaults sKickBanDefaults("Admin", zarn::c_endUserAccess);

// ---- Votes ----
ConsoleProperty<float> sVoteMapMajority(
    kickBanCommands, "voteMapMajority", [] { return admin().getVoteMapMajority(); },
    [](float v) { admin().setVoteMapMajority(v); }, kGameServerTest);
ConsoleProperty<float> sVoteKickPlayerMajority(
    kickBanCommands, "voteKickPlayerMajority", [] { return admin().getVoteKickPlayerMajority(); },
    [](float v) { admin().setVoteKickPlayerMajority(v); }, kGameServerTest);
ConsoleProperty<float> sVoteKickTeamPlayerMajority(
    kickBanCommands, "voteKickTeamPlayerMajority", [] { return admin().getVoteKickTeamPlayerMajority(); },
    [](float v) { admin().setVoteKickTeamPlayerMajority(v); }, kGameServerTest);
ConsoleProperty<bool> sEnableMapVote(
    kickBanCommands, "enableMapVote", [] { return admin().getEnableMapVote(); },
    [](bool v) { admin().setEnableMapVote(v); }, kGameServerTest);
ConsoleProperty<bool> sEnableKickPlayerVote(
    kickBanCommands, "enableKickPlayerVote", [] { return admin().getEnableKickPlayerVote(); },
    [](bool v) { admin().setEnableKickPlayerVote(v); }, kGameServerTest);
ConsoleProperty<bool> sEnableKickTeamPlayerVote(
    kickBanCommands, "enableKickTeamPlayerVote", [] { return admin().getEnableKickTeamPlayerVote(); },
    [](bool v) { admin().setEnableKickTeamPlayerVote(v); }, kGameServerTest);
ConsoleProperty<float> sVotingTime(
    kickBanCommands, "votingTime", [] { return admin().getVotingTime(); }, [](float v) { admin().setVotingTime(v); },
    kGameServerTest);

// ---- Kicking, banning and map change ----
// A player id that is not a whole number is refused, and so is one that no connection has: the
// command acts on nobody.
ConsoleMethod<void(zarn::WholeNumber)> sKickPlayer(
    kickBanCommands, "kickPlayer",
    [](zarn::WholeNumber id) { noSuchPlayer("kickPlayer", admin().kickPlayer(id.value), id.value); }, kGameServerTest);
ConsoleMethod<void(zarn::WholeNumber)> sBanPlayer(
    kickBanCommands, "banPlayer",
    [](zarn::WholeNumber id) { noSuchPlayer("banPlayer", admin().banPlayer(id.value), id.value); }, kGameServerTest);
// Two commands of one name: a level name, or an index into the map list.
ConsoleMethod<void(const std::string&)> sChangeMapByName(
    kickBanCommands, "changeMap",
    [](const std::string& name) {
        if (setup == nullptr || setup->levelNameAllowed("admin.changeMap", name)) admin().changeMap(name);
    },
    kGameServerTest);
ConsoleMethod<void(int)> sChangeMapByIndex(
    kickBanCommands, "changeMap", [](int index) { admin().changeMap(index); }, kGameServerTest);
ConsoleMethod<void(const std::string&)> sAddAddressToBanList(
    kickBanCommands, "addAddressToBanList", [](const std::string& address) { admin().addAddressToBanList(address); },
    kGameServerTest);
ConsoleMethod<void(const std::string&)> sRemoveAddressFromBanList(
    kickBanCommands, "removeAddressFromBanList",
    [](const std::string& address) { admin().removeAddressFromBanList(address); }, kGameServerTest);
ConsoleMethod<std::string()> sListBannedAddresses(
    kickBanCommands, "listBannedAddresses", [] { return admin().listBannedAddresses(); }, kGameServerTest);
ConsoleMethod<void()> sClearBanList(
    kickBanCommands, "clearBanList", [] { admin().clearBanList(); }, kGameServerTest);
ConsoleProperty<float> sBanTime(
    kickBanCommands, "banTime", [] { return admin().getBanTime(); }, [](float v) { admin().setBanTime(v); },
    kGameServerTest);

}  // namespace

}  // namespace vosk::qv
