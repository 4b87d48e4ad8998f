#pragma once
// The game server as the network manager and the hosted start see it. The game rules and the
// serving operations have bodies that ignore the call, so that a game that only stands in for a
// server (in tests) implements just what it uses.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "REZudizUruruz/IGameNetworked.h"

namespace vosk::zarn::io {
class NetworkableDescriptor;
}
namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv {

class TeamKillRules;

inline constexpr uint32_t IID_IGameServer = 120001;
inline constexpr uint32_t CID_GameServer = 121002;
inline constexpr uint32_t CID_GameClient = 121003;

class IGameServer : public IGameNetworked {
public:
    // A descriptor was registered as scopable (base priority above 0).
    virtual void addScopableGhost(vosk::zarn::io::NetworkableDescriptor* descriptor) = 0;
    // A descriptor is being removed.
    virtual void removeGhost(vosk::zarn::io::NetworkableDescriptor* descriptor) = 0;
    // A descriptor was registered as static.
    virtual void addStaticGhost(vosk::zarn::io::NetworkableDescriptor* descriptor) = 0;

    // ---- Game rules, handed over by the hosted start ----
    virtual void setGameInfo(int /*timeLimitSeconds*/, int /*scoreLimit*/, int /*value*/, int /*maxPlayers*/) {}
    virtual void setGameLevelPath(const std::string& /*path*/) {}
    virtual std::string getGameLevelPath() const { return std::string(); }
    virtual void setGameStartup(const std::string& /*fileName*/) {}
    virtual std::string getGameStartup() const { return std::string(); }
    virtual void setMaxNameTagDistance(float /*near*/, float /*far*/) {}
    virtual void setNrOfRounds(int) {}
    virtual void setTimeToNextWave(float) {}
    virtual void setSpawnDelay(float) {}
    virtual void setSoldierFFRatio(float) {}
    virtual void setVehicleFFRatio(float) {}
    // Sets the round delay too.
    virtual void setDelayBeforeStartingGame(float) {}
    virtual void setRoundDelayBeforeStartingGame(float) {}
    // Kept within 1 to 30 seconds; restarts the countdown.
    virtual void setTimeBeforeRestartMap(float) {}
    virtual float getTimeBeforeRestartMap() { return 0.0f; }
    // Also scales the maximum number of players.
    virtual void setTeamPercentage(float) {}
    virtual void setTicketRatio(float) {}
    virtual void setNumReconnectSlots(int) {}
    virtual void setTeamRatio(float /*team1*/, float /*team2*/) {}
    virtual void setPassword(const std::string&) {}
    virtual void setBandwidthChokeLimit(int) {}
    virtual void setMaxAllowedConnectionType(int /*ConnectionType*/) {}
    virtual void setAllowNoseCam(bool) {}
    virtual void setExternalViews(bool) {}
    virtual void setAutoBalanceTeam(bool) {}
    virtual void setKickBack(float) {}
    virtual void setKickBackOnSplash(float) {}
    virtual void setSoldierFFRatioOnSplash(float) {}
    virtual void setVehicleFFRatioOnSplash(float) {}
    virtual void setTKPunishMode(bool) {}
    virtual void setUniqueSessionString(const std::string&) {}
    // Applies damage to the target by the game server's damage rules.
    virtual void giveDamage(vosk::zarn::world::IObject* /*target*/, float /*damage*/, int, int, int,
                            vosk::zarn::Pos3 /*position*/, int, bool, bool) {}
    virtual std::string getUniqueSessionString() const { return std::string(); }

    // ---- Serving ----
    // Creates the transport server on the address and port and starts serving; false when it
    // cannot be created.
    virtual bool startServer(const std::string& /*address*/, int /*port*/, const std::string& /*text*/, int) {
        return false;
    }
    virtual std::string getServerAddress() { return std::string(); }
    // Ends the running game so that the program restarts for the level the map list names.
    virtual void restartServer() {}

    // ---- Team-kill rules and the fastest allowed connection type (running values) ----
    virtual TeamKillRules* getTeamKillRules() { return nullptr; }
    virtual int getMaxAllowedConnectionType() const { return 5; }

    // ---- Ban list (the transport server's) ----
    // False, with the list untouched, when there is no transport server.
    virtual bool getBanList(std::list<std::string>& /*out*/) { return false; }
    virtual void addAddressToBanList(const std::string&) {}
    virtual void removeAddressFromBanList(const std::string&) {}
    virtual void clearBanList() {}

protected:
    ~IGameServer() = default;
};

}  // namespace vosk::qv
