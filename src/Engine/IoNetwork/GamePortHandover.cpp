#include "Engine/IoNetwork/GamePortHandover.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"

namespace vosk::network {

namespace {

// The game port's sockets: at most the listening one and the game data one.
constexpr size_t kMostHanded = 2;
// Milliseconds between two looks for other sockets on the game port.
constexpr uint32_t kSharingLookInterval = 10000;

bool gKeepAtShutDown = false;
std::vector<int> gKept;  // kept at the shut-down, for the restart
bool gKeptWarned = false;
std::vector<int> gHanded;  // taken at the start, for the transport
bool gHandedWarned = false;

// The IPv4 address and port a socket is bound to.
bool boundAddress(int descriptor, sockaddr_in& out) {
    socklen_t length = sizeof(out);
    out = sockaddr_in{};
    return ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&out), &length) == 0 && length >= sizeof(out) &&
           out.sin_family == AF_INET;
}

int socketOption(int descriptor, int option) {
    int value = -1;
    socklen_t length = sizeof(value);
    return ::getsockopt(descriptor, SOL_SOCKET, option, &value, &length) == 0 ? value : -1;
}

// Whether the descriptor is an IPv4 UDP socket bound to a port.
bool isBoundUdpSocket(int descriptor) {
    struct stat status {};
    sockaddr_in bound{};
    return ::fstat(descriptor, &status) == 0 && S_ISSOCK(status.st_mode) &&
           socketOption(descriptor, SO_DOMAIN) == AF_INET && socketOption(descriptor, SO_TYPE) == SOCK_DGRAM &&
           socketOption(descriptor, SO_PROTOCOL) == IPPROTO_UDP && boundAddress(descriptor, bound) &&
           bound.sin_port != 0;
}

void closeHanded() {
    for (int descriptor : gHanded) ::close(descriptor);
    gHanded.clear();
    gHandedWarned = false;
}

// Why the handed sockets cannot serve as the game port at `wanted` (port 0: any); empty when they can.
std::string unfit(const sockaddr_in& wanted) {
    if (gHanded.size() > kMostHanded) return "more than two sockets";
    sockaddr_in first{};
    if (!boundAddress(gHanded[0], first)) return "not bound";
    for (int descriptor : gHanded) {
        sockaddr_in bound{};
        if (!boundAddress(descriptor, bound) || bound.sin_port != first.sin_port ||
            bound.sin_addr.s_addr != first.sin_addr.s_addr)
            return "not bound to one address";
        // Two sockets on one port share it; one alone does not.
        if (gHanded.size() > 1 && socketOption(descriptor, SO_REUSEPORT) != 1) return "not sharing their port";
    }
    if (first.sin_addr.s_addr != wanted.sin_addr.s_addr || (wanted.sin_port != 0 && first.sin_port != wanted.sin_port))
        return "bound to another address or port";
    return std::string();
}

// The socket inode of a descriptor; 0 when it has none.
unsigned long inodeOf(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? static_cast<unsigned long>(status.st_ino) : 0;
}

// A UDP socket as the system lists it: its bound address (network order) and its inode.
struct ListedSocket {
    uint32_t address;
    unsigned long inode;
};

// The replies to a socket diagnostics request, up to the one that ends them; false on an error.
bool readDiagnoses(int link, std::vector<ListedSocket>& out) {
    alignas(nlmsghdr) char buffer[16384];
    for (;;) {
        const ssize_t got = ::recv(link, buffer, sizeof(buffer), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        size_t at = 0;
        while (at + sizeof(nlmsghdr) <= static_cast<size_t>(got)) {
            nlmsghdr header;
            std::memcpy(&header, buffer + at, sizeof(header));
            if (header.nlmsg_len < sizeof(nlmsghdr) || at + header.nlmsg_len > static_cast<size_t>(got)) return false;
            if (header.nlmsg_type == NLMSG_DONE) return true;
            if (header.nlmsg_type == NLMSG_ERROR) return false;
            if (header.nlmsg_type == SOCK_DIAG_BY_FAMILY && header.nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                inet_diag_msg listed;
                std::memcpy(&listed, buffer + at + NLMSG_HDRLEN, sizeof(listed));
                out.push_back({listed.id.idiag_src[0], listed.idiag_inode});
            }
            at += NLMSG_ALIGN(header.nlmsg_len);
        }
    }
}

// The IPv4 UDP sockets bound to `port` (network order), as the system's socket diagnostics
// report them: each port's sockets are listed together, as they stand at one moment. False where
// the system has no such report.
bool diagnosedSockets(uint16_t port, std::vector<ListedSocket>& out) {
    const int link = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (link < 0) return false;
    const timeval patience{1, 0};
    ::setsockopt(link, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof(ask);
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.request.sdiag_family = AF_INET;
    ask.request.sdiag_protocol = IPPROTO_UDP;
    ask.request.idiag_states = ~0u;
    ask.request.id.idiag_sport = port;
    ask.request.id.idiag_cookie[0] = ask.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    const bool listed =
        ::send(link, &ask, sizeof(ask), 0) == static_cast<ssize_t>(sizeof(ask)) && readDiagnoses(link, out);
    ::close(link);
    return listed;
}

}  // namespace

void setKeepGamePortAtShutDown(bool on) { gKeepAtShutDown = on; }
bool keepsGamePortAtShutDown() { return gKeepAtShutDown; }

void keepGamePort(const std::vector<int>& descriptors, bool sharingWarned) {
    gKept.clear();
    for (int descriptor : descriptors)
        if (descriptor >= 0) gKept.push_back(descriptor);
    gKeptWarned = sharingWarned;
    gKeepAtShutDown = false;
}

const std::vector<int>& keptGamePort() { return gKept; }

bool handGamePortToNextRun() {
    std::string value;
    for (int descriptor : gKept) {
        const int flags = ::fcntl(descriptor, F_GETFD);
        if (flags == -1 || ::fcntl(descriptor, F_SETFD, flags & ~FD_CLOEXEC) == -1) continue;
        if (!value.empty()) value += ',';
        value += std::to_string(descriptor);
    }
    if (value.empty()) {
        ::unsetenv(kGamePortVariable);
        return false;
    }
    if (gKeptWarned) value += ":shared";
    return ::setenv(kGamePortVariable, value.c_str(), 1) == 0;
}

void takeHandedGamePort() {
    const char* named = std::getenv(kGamePortVariable);
    if (named == nullptr) return;
    const std::string text = named;
    ::unsetenv(kGamePortVariable);
    closeHanded();
    size_t pos = 0;
    while (pos < text.size() && gHanded.size() <= kMostHanded) {
        size_t end = text.find_first_of(",:", pos);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(pos, end - pos);
        if (end < text.size() && text[end] == ':') {
            gHandedWarned = text.compare(end + 1, std::string::npos, "shared") == 0;
            end = text.size();
        }
        pos = end + 1;
        char* after = nullptr;
        errno = 0;
        const long descriptor = std::strtol(word.c_str(), &after, 10);
        // Standard input, output and error are never the game port's.
        const bool number = !word.empty() && after != nullptr && *after == 0 && errno == 0;
        if (!number || descriptor < 3 || descriptor > 65535 || !isBoundUdpSocket(static_cast<int>(descriptor))) {
            zarn::streamWarning() << kGamePortVariable << ": \"" << word
                                  << "\" is not a descriptor of a bound UDP socket: left alone";
            continue;
        }
        const int fd = static_cast<int>(descriptor);
        if (std::find(gHanded.begin(), gHanded.end(), fd) != gHanded.end()) continue;
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        gHanded.push_back(fd);
    }
}

std::vector<std::unique_ptr<UDPSocket>> adoptHandedGamePort(const std::string& address, bool& sharingWarned) {
    std::vector<std::unique_ptr<UDPSocket>> adopted;
    sharingWarned = false;
    if (gHanded.empty()) return adopted;
    ISocket::Address wantedAddress;
    sockaddr_in wanted{};
    if (UDPSocket::listenAddress(address, &wantedAddress)) {
        wanted.sin_family = AF_INET;
        std::memcpy(&wanted.sin_port, wantedAddress.sockAddr + 2, 2);
        std::memcpy(&wanted.sin_addr.s_addr, wantedAddress.sockAddr + 4, 4);
    }
    const std::string why = wanted.sin_family == AF_INET ? unfit(wanted) : "no address";
    if (!why.empty()) {
        zarn::streamLog() << "The game port's sockets of the run before are not taken over (" << why
                          << "): the game port " << address << " is bound anew";
        closeHanded();
        return adopted;
    }
    for (int descriptor : gHanded) {
        adopted.push_back(std::make_unique<UDPSocket>());
        if (!adopted.back()->adopt(descriptor)) ::close(descriptor);
    }
    sharingWarned = gHandedWarned;
    gHanded.clear();
    gHandedWarned = false;
    return adopted;
}

int otherSocketsOnPort(const std::vector<int>& own, std::vector<uint32_t>* preferred) {
    sockaddr_in bound{};
    if (own.empty() || !boundAddress(own[0], bound)) return -1;
    std::vector<unsigned long> inodes(own.size());
    std::transform(own.begin(), own.end(), inodes.begin(), inodeOf);
    std::vector<ListedSocket> listed;
    if (!diagnosedSockets(bound.sin_port, listed)) return -1;
    auto isOwn = [&](const ListedSocket& entry) {
        return std::find(inodes.begin(), inodes.end(), entry.inode) != inodes.end();
    };
    // A list without the server's own sockets is not of its network namespace.
    if (std::count_if(listed.begin(), listed.end(), isOwn) != static_cast<long>(inodes.size())) return -1;
    const uint32_t ours = bound.sin_addr.s_addr;
    int others = 0;
    for (const ListedSocket& entry : listed) {
        if (isOwn(entry) || (entry.address != ours && entry.address != INADDR_ANY && ours != INADDR_ANY)) continue;
        ++others;
        // Bound to one address where the server's are bound to any: the system looks for a socket
        // of the datagram's own address first.
        if (preferred != nullptr && ours == INADDR_ANY && entry.address != INADDR_ANY)
            preferred->push_back(entry.address);
    }
    return others;
}

void PortSharingWatch::start(const std::vector<int>& own, bool warned, uint32_t now) {
    mOwn = own;
    mWarned = warned;
    mNextLook = now;
}

void PortSharingWatch::look(uint32_t now) {
    if (mOwn.empty() || static_cast<int32_t>(now - mNextLook) < 0) return;
    mNextLook = now + kSharingLookInterval;
    std::vector<uint32_t> preferred;
    const int others = otherSocketsOnPort(mOwn, &preferred);
    if (others < 0) return;
    if (others == 0) {
        mWarned = false;
        return;
    }
    if (mWarned) return;
    mWarned = true;
    sockaddr_in bound{};
    boundAddress(mOwn[0], bound);
    auto& warning = zarn::streamWarning() << "Another socket shares the game port " << ntohs(bound.sin_port)
                                          << ": a program of this user bound it with SO_REUSEPORT";
    if (preferred.empty()) {
        warning << "; it gets none of the game's datagrams (the system steers those to the server's own two sockets)";
        return;
    }
    // The system prefers a socket bound to the very address a datagram is sent to.
    std::sort(preferred.begin(), preferred.end());
    preferred.erase(std::unique(preferred.begin(), preferred.end()), preferred.end());
    std::string addresses;
    for (uint32_t address : preferred) {
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address, text, sizeof(text));
        addresses += (addresses.empty() ? "" : ", ") + std::string(text);
    }
    warning << " to " << addresses
            << ", a more specific address than the server's, which the system prefers for datagrams sent to it: it "
               "may take the game's datagrams sent to "
            << addresses;
}

}  // namespace vosk::network
