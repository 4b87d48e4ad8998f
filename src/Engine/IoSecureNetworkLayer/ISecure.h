#pragma once
// A datagram socket that can secure the traffic of each peer: connect, listen, accept and reject peers,
// and report the outcome of each handshake as events.
#include <cstdint>

#include "Engine/IoNetwork/ISocket.h"

namespace vosk::network {

class ISecure : public ISocket {
public:
    enum State : std::int32_t {
        Connected = 2,       // the handshake with the peer completed (either end)
        ConnectRequest = 3,  // accepting end: a peer asks to connect; answer with accept or reject
        AcceptFailed = 4,    // accepting end: the peer never confirmed; its connection is gone
        Rejected = 5,        // connecting end: the peer refused; the reason says why
        NoReply = 6,         // connecting end: the peer never answered the challenges
        ConnectFailed = 7,   // raised by transports, never by a secure layer
        Unknown = 9,
    };

    struct Event {
        Address address;
        State state = Unknown;
        unsigned char reason = 0;
    };

    using ISocket::close;

    virtual bool init(ISocket* wrapped) = 0;
    virtual bool connect(const Address& peer) = 0;
    virtual bool listen() = 0;
    virtual void close(const Address& peer) = 0;
    virtual bool pulse(float seconds) = 0;
    virtual bool getNextEvent(Event* out) = 0;
    virtual bool accept(const Address& peer) = 0;
    virtual bool reject(const Address& peer, signed char reason) = 0;
    virtual State getState(const Address& peer) = 0;
};

}  // namespace vosk::network
