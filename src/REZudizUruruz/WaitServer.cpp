/*
 * Polls a server over a datagram socket until it answers, the time runs out or a send fails.
 * waitForServer opens the socket and makes the buffer, then each update call reads at most one
 * datagram, classifies it, counts two timers down and sends a request when one is due. Each of the
 * three endings goes through close, so its result is returned once and later updates give Idle
 * until waitForServer is called again.
 */
#include "REZudizUruruz/WaitServer.h"

#include <new>
#include <ostream>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"

namespace vosk::qv {

namespace {

constexpr const char* kSource = "REZudizUruruz/WaitServer";
// Where the size of a server-info answer is checked, as its reports have always named it.
constexpr int kSizeCheckLine = 82;
// Must stay above 2, because kindOf reads byte 2 without a size check of its own.
constexpr size_t kMinimumAnswer = 7;
constexpr unsigned kKindShift = 4;  // the kind is the high four bits of byte 2

unsigned kindOf(const unsigned char* data) { return data[2] >> kKindShift; }

}  // namespace

ServerAnswer classifyServerAnswer(const unsigned char* data, size_t size) {
    if (data == nullptr || size < kMinimumAnswer) return ServerAnswer::TooSmall;
    if (kindOf(data) != zarn::io::KindServerInfo) return ServerAnswer::Other;
    return size == zarn::io::kServerInfoSize ? ServerAnswer::ServerInfo : ServerAnswer::ServerInfoOddSize;
}

void WaitServer::buildRequest(unsigned char (&request)[kRequestSize]) {
    for (unsigned char& byte : request) byte = 0;
    // Kind 9 becomes the byte 0x90; the low four bits stay zero.
    request[2] = static_cast<unsigned char>(zarn::io::KindServerInfoRequest << kKindShift);
}

bool WaitServer::waitForServer(const std::string& address, float timeout) {
    network::ISocketManager* sockets = zarn::io::socketManager;
    if (sockets == nullptr) return false;
    // A socket that is still open is kept together with its server address, so the address
    // argument counts only when there is none.
    if (m_socket == nullptr) {
        m_socket = sockets->connect(address, false);
        if (m_socket == nullptr) {
            zarn::formatWarning("Failed to create socket");
            close();
            return false;
        }
        m_server = m_socket->getPeerAddress();
    }
    m_timeLeft = timeout;
    m_timeToNextRequest = kFirstRequestDelay;
    m_buffer.reset(new (std::nothrow) unsigned char[kBufferSize]);
    if (m_buffer == nullptr) {
        zarn::streamError() << "Unable to allocate memory!";
        close();
        return false;
    }
    m_strangerReported = false;
    m_state = kStateWaiting;
    return true;
}

int WaitServer::update(float dt) {
    if (m_state == kStateIdle || m_socket == nullptr) return Idle;
    // Reading comes before the countdown, so an answer that arrives in the frame where the time
    // runs out still counts.
    const int received = m_socket->receiveFrom(m_buffer.get(), static_cast<int>(kBufferSize));
    if (received > 0) {
        if (!m_socket->equalAddressAndPort(&m_socket->getPeerAddress(), &m_server)) {
            // Not the server: its datagram answers nothing, and the requests keep their address.
            m_socket->setPeerAddress(m_server);
            if (!m_strangerReported) zarn::streamWarning() << "ignored a datagram from another address";
            m_strangerReported = true;
        } else {
            switch (classifyServerAnswer(m_buffer.get(), static_cast<size_t>(received))) {
                case ServerAnswer::TooSmall: zarn::streamWarning() << "received invalid small server response"; break;
                // The braces end the report's scope, since the later case labels may not jump past
                // its initialisation.
                case ServerAnswer::ServerInfoOddSize: {
                    zarn::Debug report(zarn::DTAssert, kSource, kSizeCheckLine, "size == sizeof(io::ServerInfoPacket)");
                }
                    [[fallthrough]];
                case ServerAnswer::ServerInfo: close(); return Answered;
                case ServerAnswer::Other: zarn::streamWarning() << "received invalid server response"; break;
            }
        }
    }
    m_timeLeft -= dt;
    // Tested before the request timer: with a timeout of 30 requests fall due at about 16, 19, 22,
    // 25 and 28 seconds, and with 16 or less none is sent.
    if (m_timeLeft <= 0.0f) {
        close();
        zarn::streamWarning() << "WaitServer timeout";
        return TimedOut;
    }
    m_timeToNextRequest -= dt;
    if (m_timeToNextRequest > 0.0f) return Waiting;
    zarn::streamWarning() << "Sending serverinfo req " << m_timeLeft;
    unsigned char request[kRequestSize];
    buildRequest(request);
    if (m_socket->send(request, static_cast<int>(kRequestSize))) {
        m_timeToNextRequest = m_resendInterval;
        return Waiting;
    }
    zarn::formatWarning("send failed");
    close();
    return SendFailed;
}

// Can be called repeatedly: the socket is owned here, and its pointer is cleared after the delete.
void WaitServer::close() {
    m_state = kStateIdle;
    if (m_socket != nullptr) {
        m_socket->close();
        delete m_socket;
        m_socket = nullptr;
    }
    m_buffer.reset();
}

}  // namespace vosk::qv
