#pragma once
// Waits for a server: polls its game port with server-info requests until it answers or the time
// runs out. Driven by update with the frame's time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/IoNetwork/ISocket.h"

namespace vosk::qv {

// What one received datagram is to the wait.
enum class ServerAnswer {
    TooSmall,           // 6 bytes or fewer
    ServerInfo,         // a server-info answer of its exact size
    ServerInfoOddSize,  // a server-info answer of another size: still an answer, reported
    Other,              // anything else
};

// Classifies the received bytes: more than 6 of them with kind 0xA (the high four bits of byte 2)
// make a server-info answer.
ServerAnswer classifyServerAnswer(const unsigned char* data, size_t size);

class WaitServer {
public:
    // The results of update.
    enum Result { Waiting = 0, Answered = 1, TimedOut = 2, Idle = 3, SendFailed = 4 };
    // The states.
    static constexpr int kStateWaiting = 0;
    static constexpr int kStateIdle = 3;
    static constexpr float kFirstRequestDelay = 16.0f;
    static constexpr size_t kBufferSize = 1472;
    static constexpr size_t kRequestSize = 8;

    WaitServer() = default;
    ~WaitServer() { close(); }
    WaitServer(const WaitServer&) = delete;
    WaitServer& operator=(const WaitServer&) = delete;

    // Opens the socket to the address ("host:port") through the socket manager and starts waiting
    // at most `timeout` seconds; the first request goes out 16 seconds later, then one every 3
    // seconds. False without a socket manager or when no socket could be made.
    bool waitForServer(const std::string& address, float timeout);
    // Takes in at most one datagram, then counts the time down and sends when a request is due.
    int update(float dt);
    // Idle again: the socket and the buffer go.
    void close();
    int getState() const { return m_state; }

    // The request: 8 bytes, kind 9 in the high four bits of byte 2, everything else zero.
    static void buildRequest(unsigned char (&request)[kRequestSize]);

private:
    network::ISocket* m_socket = nullptr;
    float m_timeLeft = 0.0f;
    float m_resendInterval = 3.0f;
    float m_timeToNextRequest = 0.0f;
    std::unique_ptr<unsigned char[]> m_buffer;
    int m_state = kStateIdle;
    // The server's address as connected: datagrams from anywhere else are no answer, and must not
    // redirect the requests.
    network::ISocket::Address m_server;
    bool m_strangerReported = false;
};

}  // namespace vosk::qv
