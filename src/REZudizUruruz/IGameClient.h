#pragma once
// The client game's own interface beside the networked one, in the order of its table: the
// connection to a server and its settings, the client's view of the transport, chat, the
// corrected state of the object the local player controls (which the ghost stream reads from the
// server), remote commands and kit changes. The bodies answer neutral values.
#include <cstdint>
#include <string>

#include "REZudizUruruz/IGameNetworked.h"

namespace vosk::zarn::io {
class BitStream;
struct ConnectionStatus;
}

namespace vosk::qv {

class QVPlayer;

inline constexpr uint32_t IID_IGameClient = 120002;

// connectToServer's result: 0 when nothing went wrong.
inline constexpr int kConnectOk = 0;

class IGameClient : public IGameNetworked {
public:
    virtual void setCommandRate(float) {}
    virtual float getCommandRate() { return 0.0f; }
    // Joins the server at the address and port with the password, giving up after the time.
    virtual int connectToServer(const std::string& /*address*/, int /*port*/, const std::string& /*password*/,
                                float /*timeout*/) {
        return kConnectOk;
    }
    virtual void setClientsidePrediction(bool) {}
    virtual bool getClientsidePrediction() { return false; }
    virtual void setClientsideSleepingPhysics(bool) {}
    virtual bool getClientsideSleepingPhysics() { return false; }
    virtual void setClientsideSleepingPhysicsDist(float) {}
    virtual float getClientsideSleepingPhysicsDist() { return 0.0f; }
    // The connection's figures into `out`; 0.
    virtual int getConnectionStatus(zarn::io::ConnectionStatus& /*out*/) { return 0; }
    virtual void setStatsGatheringEnabled(bool) {}
    virtual bool getStatsGatheringEnabled() { return false; }
    virtual std::string getUniqueSessionString() { return std::string(); }
    virtual void sayTeam(std::string& /*text*/) {}
    virtual void sayAll(std::string& /*text*/) {}
    virtual void localMessage(int) {}
    virtual void radioMessage(int) {}
    // The server's state of the controlled object `objectId` as of its tick, with the last action
    // index it processed from this client and the simulation's frame time; false fails the read.
    virtual bool handleCorrection(zarn::io::BitStream* stream, uint16_t objectId, int actionIndex, uint32_t tick,
                                  float frameTime) = 0;
    // Asks the server to run the console line.
    virtual bool execRemoteCommand(const std::string& /*line*/) { return false; }
    virtual void changeKit(QVPlayer* /*player*/, uint8_t /*kit*/) {}
    virtual void clearReconnect() {}

protected:
    ~IGameClient() = default;
};

}  // namespace vosk::qv
