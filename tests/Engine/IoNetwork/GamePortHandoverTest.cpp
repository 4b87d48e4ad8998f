// The game port's sockets handed from a run to the run its restart executes, through the
// environment: a named descriptor is taken only when it is a bound UDP socket, the handed sockets
// are adopted only where the game port is wanted (and closed otherwise), and sockets other than
// the server's own on its port are counted and warned of once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/GamePortHandover.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "support/TextCount.h"

namespace handover = vosk::network;
using vosk::network::UDPSocket;

namespace {

// The game port as the server opens it, on a port the system picks: the listening socket alone,
// or it and the game data socket sharing the port.
struct OpenedGamePort {
    UDPSocket listening, gameData;
    explicit OpenedGamePort(bool shared) {
        listening.listen("127.0.0.1:0", false);
        if (shared) listening.shareByKind(gameData, 2, 0x10);
    }
    uint16_t port() const { return listening.getLocalPort(); }
};

// What a restart does with them: the transport's shut-down keeps them, the restart names them in
// the environment, and the new run takes them at its start.
std::vector<int> handOn(OpenedGamePort& opened, bool warned) {
    std::vector<int> descriptors{opened.listening.release()};
    if (opened.gameData.getDescriptor() != -1) descriptors.push_back(opened.gameData.release());
    handover::keepGamePort(descriptors, warned);
    EXPECT_TRUE(handover::handGamePortToNextRun());
    for (int fd : descriptors) EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << fd;
    handover::takeHandedGamePort();
    EXPECT_EQ(std::getenv(handover::kGamePortVariable), nullptr);
    return descriptors;
}

// A UDP socket on the loopback port with SO_REUSEPORT, bound to `address` (host order).
int joinPort(uint16_t port, uint32_t address) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(address);
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof(on)) != 0 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

}  // namespace

// The sockets handed on are adopted, in order, with the warning's mark, where the game port is
// wanted on their address and port (port 0: any); anywhere else they are closed and none is.
TEST(GamePortHandover, HandedSocketsAreAdoptedOnlyWhereTheGamePortIsWanted) {
    std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    const struct {
        bool shared, warned;
        std::string wanted;  // "PORT" stands for the port the sockets hold
        bool adopted;
    } cases[] = {
        {true, false, "127.0.0.1:0", true},
        {true, true, "127.0.0.1:PORT", true},
        {false, false, "127.0.0.1:PORT", true},
        {true, false, "127.0.0.1:1", false},
        {true, false, ":0", false},
        {false, false, "127.0.0.2:PORT", false},
    };
    for (const auto& c : cases) {
        OpenedGamePort opened(c.shared);
        const uint16_t port = opened.port();
        ASSERT_NE(port, 0);
        std::string wanted = c.wanted;
        if (const size_t at = wanted.find("PORT"); at != std::string::npos) wanted.replace(at, 4, std::to_string(port));
        const std::vector<int> descriptors = handOn(opened, c.warned);
        bool warned = !c.warned;
        const std::vector<std::unique_ptr<UDPSocket>> adopted = handover::adoptHandedGamePort(wanted, warned);
        ASSERT_EQ(adopted.size(), c.adopted ? descriptors.size() : 0u) << wanted;
        for (size_t i = 0; i < adopted.size(); ++i) {
            EXPECT_EQ(adopted[i]->getDescriptor(), descriptors[i]);
            EXPECT_EQ(adopted[i]->getLocalPort(), port);
            EXPECT_NE(fcntl(descriptors[i], F_GETFD) & FD_CLOEXEC, 0);
        }
        EXPECT_EQ(warned, c.adopted && c.warned) << wanted;
        for (int fd : descriptors) EXPECT_EQ(isOpen(fd), c.adopted) << wanted;
        // Taken once: a second transport binds anew.
        EXPECT_TRUE(handover::adoptHandedGamePort(wanted, warned).empty());
    }
    vosk::zarn::setChannelStream(nullptr);
}

// A named descriptor that is not a bound UDP socket (standard input, a pipe, a TCP socket, an
// unbound UDP socket, a word that is no number) is left alone, with one warning each, and nothing
// is adopted.
TEST(GamePortHandover, NamedDescriptorsThatAreNotBoundUdpSocketsAreLeftAlone) {
    std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const int tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int unbound = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const std::vector<std::string> words = {"0", std::to_string(pipeEnds[0]), std::to_string(tcp),
                                            std::to_string(unbound), "x7"};
    std::string named;
    for (const std::string& word : words) named += (named.empty() ? "" : ",") + word;
    setenv(handover::kGamePortVariable, named.c_str(), 1);
    handover::takeHandedGamePort();
    EXPECT_EQ(std::getenv(handover::kGamePortVariable), nullptr);
    for (const std::string& word : words)
        EXPECT_EQ(
            korrin_test::occurrences(channels.str(), "\"" + word + "\" is not a descriptor of a bound UDP socket"), 1)
            << word << channels.str();
    bool warned = true;
    EXPECT_TRUE(handover::adoptHandedGamePort("127.0.0.1:0", warned).empty());
    EXPECT_FALSE(warned);
    for (int fd : {pipeEnds[0], pipeEnds[1], tcp, unbound}) {
        EXPECT_TRUE(isOpen(fd)) << fd;
        ::close(fd);
    }
    vosk::zarn::setChannelStream(nullptr);
}

// Sockets that join the shared port on its address or any address are counted, one on another
// address is not; the watch warns once, naming the port, while they stay, and again only after
// they have gone and another came; a watch that starts warned says nothing more.
TEST(GamePortHandover, OtherSocketsOnTheSharedPortAreCountedAndWarnedOfOnce) {
    std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    OpenedGamePort opened(true);
    ASSERT_NE(opened.gameData.getDescriptor(), -1);
    const std::vector<int> own{opened.listening.getDescriptor(), opened.gameData.getDescriptor()};
    const std::string warning = "Another socket shares the game port " + std::to_string(opened.port()) + ": ";
    auto warnings = [&] { return korrin_test::occurrences(channels.str(), warning); };
    EXPECT_EQ(handover::otherSocketsOnPort(own), 0);

    handover::PortSharingWatch watch;
    watch.start(own, false, 1000);
    watch.look(1000);
    EXPECT_EQ(warnings(), 0);
    const int sameAddress = joinPort(opened.port(), 0x7F000001);
    const int anyAddress = joinPort(opened.port(), INADDR_ANY);
    const int otherAddress = joinPort(opened.port(), 0x7F000002);
    for (int fd : {sameAddress, anyAddress, otherAddress}) ASSERT_NE(fd, -1);
    EXPECT_EQ(handover::otherSocketsOnPort(own), 2);
    watch.look(5000);  // not due yet
    EXPECT_EQ(warnings(), 0);
    watch.look(11000);
    watch.look(21000);
    EXPECT_EQ(warnings(), 1) << channels.str();
    EXPECT_TRUE(watch.warned());
    for (int fd : {sameAddress, anyAddress, otherAddress}) ::close(fd);
    watch.look(31000);
    EXPECT_FALSE(watch.warned());
    const int later = joinPort(opened.port(), 0x7F000001);
    watch.look(41000);
    EXPECT_EQ(warnings(), 2);

    handover::PortSharingWatch restarted;
    restarted.start(own, true, 0);
    restarted.look(0);
    EXPECT_EQ(warnings(), 2);
    ::close(later);
    vosk::zarn::setChannelStream(nullptr);
}
