#pragma once
// The client game's own interface beside the networked one, in the order of its table: the
// connection to a server and its settings, the client's view of the transport, chat, the
// corrected state of the object the local player controls (which the ghost stream reads from the
// server), remote commands and kit changes. The client game implements every operation.
#include <cstdint>
#include <string>

#include "REZudizUruruz/IGameNetworked.h"

namespace vosk::zarn::io {
class BitStream;
struct ConnectionStatus;
}  // namespace vosk::zarn::io

namespace vosk::qv {

class QVPlayer;

inline constexpr uint32_t IID_IGameClient = 120002;

// connectToServer's result: 0 when nothing went wrong.
inline constexpr int kConnectOk = 0;

class IGameClient : public IGameNetworked {
public:
    virtual void setCommandRate(float) = 0;
    virtual float getCommandRate() = 0;
    // Joins the server at the address and port with the password, giving up after the time.
    virtual int connectToServer(const std::string& address, int port, const std::string& password, float timeout) = 0;
    virtual void setClientsidePrediction(bool) = 0;
    virtual bool getClientsidePrediction() = 0;
    virtual void setClientsideSleepingPhysics(bool) = 0;
    virtual bool getClientsideSleepingPhysics() = 0;
    virtual void setClientsideSleepingPhysicsDist(float) = 0;
    virtual float getClientsideSleepingPhysicsDist() = 0;
    // The connection's figures into `out`; 0.
    virtual int getConnectionStatus(zarn::io::ConnectionStatus& out) = 0;
    virtual void setStatsGatheringEnabled(bool) = 0;
    virtual bool getStatsGatheringEnabled() = 0;
    virtual std::string getUniqueSessionString() = 0;
    virtual void sayTeam(std::string& text) = 0;
    virtual void sayAll(std::string& text) = 0;
    virtual void localMessage(int) = 0;
    virtual void radioMessage(int) = 0;
    // The server's state of the controlled object `objectId` as of its tick, with the last action
    // index it processed from this client and the simulation's frame time; false fails the read.
    virtual bool handleCorrection(zarn::io::BitStream* stream, uint16_t objectId, int actionIndex, uint32_t tick,
                                  float frameTime) = 0;
    // Asks the server to run the console line.
    virtual bool execRemoteCommand(const std::string& line) = 0;
    virtual void changeKit(QVPlayer* player, uint8_t kit) = 0;
    virtual void clearReconnect() = 0;

protected:
    ~IGameClient() = default;
};

}  // namespace vosk::qv
