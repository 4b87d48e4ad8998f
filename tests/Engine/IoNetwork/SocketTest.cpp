#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/SocketDebug.h"
#include "Engine/IoNetwork/UDPSocket.h"

using vosk::network::ISocket;
using vosk::network::SocketDebug;
using vosk::network::SocketManager;
using vosk::network::UDPSocket;
using Address = ISocket::Address;

namespace {

const uint32_t kLoopback = 0x7F000001;

// Reads from a socket until a datagram arrives or a generous time-out passes.
int receiveWithin(ISocket* socket, unsigned char* buffer, int size, double seconds = 5.0) {
    SocketManager manager;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int n = socket->receiveFrom(buffer, size);
        if (n > 0) return n;
        std::vector<ISocket*> sockets{socket};
        manager.sleep(sockets, 0.05f);
    }
    return 0;
}

// Counts datagrams that arrive until the socket stays quiet for a while.
int drain(ISocket* socket) {
    unsigned char buffer[2048];
    int count = 0;
    while (receiveWithin(socket, buffer, sizeof(buffer), 0.5) > 0) ++count;
    return count;
}

struct LoopbackPair {
    SocketManager manager;
    std::unique_ptr<ISocket> server{manager.listen("127.0.0.1:0", false)};
    std::unique_ptr<ISocket> client;
    Address serverAddress;
    LoopbackPair() {
        auto* udp = dynamic_cast<UDPSocket*>(server.get());
        serverAddress = Address::ipv4Address(kLoopback, udp ? udp->getLocalPort() : 0);
        std::string text = "127.0.0.1:" + std::to_string(serverAddress.port());
        client.reset(manager.connect(text, false));
    }
};

}  // namespace

TEST(UDPSocket, SplitsAndResolvesAddressTexts) {
    UDPSocket socket;
    struct Split {
        const char* text;
        const char* host;
        unsigned short port;
    };
    for (const Split& c : std::vector<Split>{{"10.0.0.1:14567", "10.0.0.1", 14567},
                                             {"10.0.0.1", "10.0.0.1", 0},
                                             {":7", "", 7},
                                             {"a:b:99", "a:b", 99},
                                             {"host:x1", "host", 0}}) {
        std::string host = "unset";
        unsigned short port = 1234;
        EXPECT_TRUE(socket.stringToNameAndPort(c.text, &host, &port));
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }

    Address out;
    EXPECT_EQ(socket.nameToAddress("1.2.3.4:0", &out, nullptr), 0);
    EXPECT_EQ(out.ipv4(), 0x01020304u);
    EXPECT_EQ(out.port(), 0);
    EXPECT_EQ(out.family(), AF_INET);
    EXPECT_EQ(socket.nameToAddress("127.0.0.1:80", &out, nullptr), 0);
    EXPECT_EQ(out.port(), 80);
    EXPECT_EQ(out.sockAddr[2], 0);  // port big-endian
    EXPECT_EQ(out.sockAddr[3], 80);
    Address untouched = out;
    EXPECT_EQ(socket.nameToAddress("0001.0002.0003.0004:80", &out, nullptr), 2);
    EXPECT_TRUE(out == untouched);

    std::string text;
    EXPECT_TRUE(socket.addressToString(Address::ipv4Address(0xC0A80114, 14567), &text));
    EXPECT_EQ(text, "192.168.1.20:14567");

    Address a = Address::ipv4Address(0x0A000001, 5), b = Address::ipv4Address(0x0A000001, 6);
    EXPECT_TRUE(socket.equalAddress(&a, &b));
    EXPECT_FALSE(socket.equalAddressAndPort(&a, &b));
    EXPECT_FALSE(a == b);
    unsigned int ip = socket.getChallengeIp(a);
    EXPECT_EQ(std::memcmp(&ip, a.sockAddr + 4, 4), 0);

    // Copying keeps at most 16 bytes and the source's length.
    Address shortAddress = a;
    shortAddress.length = 8;
    Address copy;
    copy = shortAddress;
    EXPECT_EQ(copy.length, 8);
    EXPECT_EQ(std::memcmp(copy.sockAddr, a.sockAddr, 8), 0);
}

TEST(UDPSocket, DropRatioClampsAndDropsTheDrawsAboveThePassPercentage) {
    UDPSocket socket;
    socket.setPacketDropRatio(1.5f);
    EXPECT_EQ(socket.getPacketDropRatio(), 1.0f);
    socket.setPacketDropRatio(-1.0f);
    EXPECT_EQ(socket.getPacketDropRatio(), 0.0f);

    LoopbackPair pair;
    ASSERT_TRUE(pair.server && pair.client);
    auto* client = dynamic_cast<UDPSocket*>(pair.client.get());
    client->setPacketDropRatio(0.25f);  // pass percentage 75: draws 76..99 drop
    const int kCount = 200;
    std::srand(4242);
    int expected = 0;
    for (int i = 0; i < kCount; ++i) expected += (std::rand() % 100) <= 75 ? 1 : 0;
    std::srand(4242);
    const unsigned char byte = 7;
    for (int i = 0; i < kCount; ++i) EXPECT_TRUE(client->send(&byte, 1));
    EXPECT_EQ(static_cast<int>(client->getNumSent()), expected);
    EXPECT_EQ(drain(pair.server.get()), expected);
}

TEST(UDPSocket, SendsReceivesAndWaitsOnLoopback) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.server && pair.client);
    unsigned char buffer[64];

    // An idle non-blocking socket returns 0 and keeps its peer address.
    Address before = pair.server->getPeerAddress();
    EXPECT_EQ(pair.server->receiveFrom(buffer, sizeof(buffer)), 0);
    EXPECT_TRUE(pair.server->getPeerAddress() == before);
    EXPECT_FALSE(pair.client->getBlockingMode());

    const unsigned char hello[5] = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_TRUE(pair.client->send(hello, 5));
    ASSERT_EQ(receiveWithin(pair.server.get(), buffer, sizeof(buffer)), 5);
    EXPECT_EQ(std::memcmp(buffer, hello, 5), 0);

    // The server answers whoever sent last.
    Address clientAddress = pair.server->getPeerAddress();
    EXPECT_EQ(clientAddress.ipv4(), kLoopback);
    EXPECT_EQ(clientAddress.port(), dynamic_cast<UDPSocket*>(pair.client.get())->getLocalPort());
    EXPECT_TRUE(pair.server->send(hello + 1, 4));
    ASSERT_EQ(receiveWithin(pair.client.get(), buffer, sizeof(buffer)), 4);

    // sleep reports a readable socket, and times out when there is none.
    std::vector<ISocket*> sockets{pair.server.get()};
    pair.client->send(hello, 1);
    EXPECT_EQ(pair.manager.sleep(sockets, 5.0f), 1);
    EXPECT_EQ(pair.server->receive(buffer, sizeof(buffer)), 1);
    std::vector<ISocket*> none;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pair.manager.sleep(none, 0.05f), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));

    // Bad listen texts and empty connect texts give no socket.
    EXPECT_EQ(pair.manager.listen("not-an-address:5", false), nullptr);
    EXPECT_EQ(pair.manager.connect("", false), nullptr);
    std::unique_ptr<ISocket> any(pair.manager.createSocket());
    EXPECT_NE(any, nullptr);
}

// One read takes what is waiting, in arrival order, each datagram with its own sender and cut to
// the batch's size as receiveFrom cuts it; a full batch leaves the rest for the next read, and a
// read of an empty socket keeps the peer address.
TEST(UDPSocket, BatchReadsTakeTheWaitingDatagramsInOrder) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.server && pair.client);
    SocketManager manager;
    std::unique_ptr<ISocket> other(manager.connect("127.0.0.1:" + std::to_string(pair.serverAddress.port()), false));
    ASSERT_TRUE(other);
    auto* server = dynamic_cast<UDPSocket*>(pair.server.get());
    const uint16_t clientPort = dynamic_cast<UDPSocket*>(pair.client.get())->getLocalPort();
    const uint16_t otherPort = dynamic_cast<UDPSocket*>(other.get())->getLocalPort();

    struct Sent {
        ISocket* from;
        uint16_t port;
        int length;
        int read;  // what the batch holds: cut to its 100 bytes
    };
    const Sent sent[] = {{pair.client.get(), clientPort, 7, 7}, {other.get(), otherPort, 0, 0},
                         {other.get(), otherPort, 100, 100},    {pair.client.get(), clientPort, 150, 100},
                         {pair.client.get(), clientPort, 1, 1}, {other.get(), otherPort, 2, 2}};
    std::vector<unsigned char> bytes(200);
    for (size_t i = 0; i < std::size(sent); ++i) {
        for (int k = 0; k < sent[i].length; ++k) bytes[k] = static_cast<unsigned char>(i * 16 + k);
        ASSERT_TRUE(sent[i].from->send(bytes.data(), sent[i].length));
    }
    std::vector<ISocket*> sockets{server};
    ASSERT_EQ(manager.sleep(sockets, 5.0f), 1);

    vosk::network::DatagramBatch batch(4, 100);
    size_t next = 0;
    for (int expected : {4, 2}) {
        ASSERT_EQ(server->receiveBatch(batch), expected);
        ASSERT_EQ(batch.count(), expected);
        for (int i = 0; i < expected; ++i, ++next) {
            SCOPED_TRACE(next);
            EXPECT_EQ(batch.length(i), sent[next].read);
            EXPECT_EQ(batch.sender(i).ipv4(), kLoopback);
            EXPECT_EQ(batch.sender(i).port(), sent[next].port);
            for (int k = 0; k < batch.length(i); ++k)
                ASSERT_EQ(batch.data(i)[k], static_cast<unsigned char>(next * 16 + k));
        }
        EXPECT_EQ(server->getPeerAddress().port(), sent[next - 1].port);
    }
    EXPECT_EQ(server->receiveBatch(batch), 0);
    EXPECT_EQ(batch.count(), 0);
    EXPECT_EQ(server->getPeerAddress().port(), otherPort);
}

namespace {

// What a socket has waiting, read without waiting: each datagram's first byte.
std::vector<int> waitingNumbers(ISocket* socket) {
    std::vector<int> numbers;
    unsigned char buffer[64];
    for (int n; (n = socket->receive(buffer, sizeof(buffer))) > 0;) numbers.push_back(buffer[0]);
    return numbers;
}

}  // namespace

// A socket that batches its sends holds what it sends while a batch is open and sends it when the
// outermost batch closes (or when it holds as much as one system call takes), in the order sent,
// each datagram to its own peer; one that does not batch, or no open batch, sends at once. A
// datagram the system refuses in the middle is counted and the rest still go; closing a socket
// sends what it holds. Datagrams held past the room its bytes had at first arrive whole.
TEST(UDPSocket, BatchedSendsLeaveWhenTheBatchClosesInTheOrderSent) {
    SocketManager manager;
    std::unique_ptr<ISocket> a(manager.listen("127.0.0.1:0", false)), b(manager.listen("127.0.0.1:0", false));
    ASSERT_TRUE(a && b);
    const Address toA = Address::ipv4Address(kLoopback, dynamic_cast<UDPSocket*>(a.get())->getLocalPort());
    const Address toB = Address::ipv4Address(kLoopback, dynamic_cast<UDPSocket*>(b.get())->getLocalPort());
    const Address nowhere = Address::ipv4Address(kLoopback, 0);  // the system refuses port 0
    auto sender = std::make_unique<UDPSocket>();
    ASSERT_TRUE(sender->create(false));
    auto send = [&](UDPSocket& socket, const Address& to, int number) {
        const unsigned char bytes[3] = {static_cast<unsigned char>(number), 1, 2};
        socket.setPeerAddress(to);
        ASSERT_TRUE(socket.send(bytes, 3));
    };

    // Not batching: at once, batch or not.
    {
        vosk::network::SendBatch batch;
        send(*sender, toA, 1);
        EXPECT_EQ(waitingNumbers(a.get()), std::vector<int>{1});
    }
    sender->setBatchedSends(true);
    send(*sender, toA, 2);  // no batch open
    EXPECT_EQ(waitingNumbers(a.get()), std::vector<int>{2});

    struct Case {
        const char* name;
        int count;    // datagrams, numbered from 0, to A and B in turn
        int refused;  // the one sent to port 0 instead (-1: none)
        bool nested;  // sent within a second batch inside the first
        bool held;    // nothing arrives until the batch closes
    };
    const Case cases[] = {
        {"a few to two peers", 6, -1, false, true},
        {"nested batches", 5, -1, true, true},
        {"one refused in the middle", 7, 3, false, true},
        {"more than one system call takes", 300, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned before = sender->getSendFailures();
        std::vector<int> expectA, expectB;
        {
            vosk::network::SendBatch batch;
            std::unique_ptr<vosk::network::SendBatch> inner(c.nested ? new vosk::network::SendBatch : nullptr);
            for (int i = 0; i < c.count; ++i) {
                const bool first = i % 2 == 0;
                send(*sender, i == c.refused ? nowhere : first ? toA : toB, i % 256);
                if (i != c.refused) (first ? expectA : expectB).push_back(i % 256);
            }
            inner.reset();
            if (c.held) {
                EXPECT_EQ(sender->heldSends(), c.count);
                EXPECT_TRUE(waitingNumbers(a.get()).empty());
                EXPECT_TRUE(waitingNumbers(b.get()).empty());
            }
        }
        EXPECT_EQ(sender->heldSends(), 0);
        EXPECT_EQ(waitingNumbers(a.get()), expectA);
        EXPECT_EQ(waitingNumbers(b.get()), expectB);
        EXPECT_EQ(sender->getSendFailures() - before, c.refused >= 0 ? 1u : 0u);
    }

    // Held datagrams whose bytes pass the room held at first (64 KiB) arrive whole and in order.
    {
        constexpr int kLarge = 60, kLargeSize = 1400;
        {
            vosk::network::SendBatch batch;
            sender->setPeerAddress(toA);
            std::vector<unsigned char> bytes(kLargeSize);
            for (int i = 0; i < kLarge; ++i) {
                for (int j = 0; j < kLargeSize; ++j) bytes[size_t(j)] = static_cast<unsigned char>(i * 7 + j);
                ASSERT_TRUE(sender->send(bytes.data(), kLargeSize));
            }
            EXPECT_EQ(sender->heldSends(), kLarge);
        }
        std::vector<unsigned char> buffer(kLargeSize + 1);
        int received = 0;
        for (int n; (n = a->receive(buffer.data(), int(buffer.size()))) > 0; ++received) {
            ASSERT_EQ(n, kLargeSize);
            for (int j = 0; j < kLargeSize; ++j)
                ASSERT_EQ(buffer[size_t(j)], static_cast<unsigned char>(received * 7 + j)) << received << " " << j;
        }
        EXPECT_EQ(received, kLarge);
    }

    // Closed while it holds datagrams: they go first.
    {
        vosk::network::SendBatch batch;
        send(*sender, toB, 7);
        send(*sender, toA, 8);
        sender.reset();
        EXPECT_EQ(waitingNumbers(b.get()), std::vector<int>{7});
        EXPECT_EQ(waitingNumbers(a.get()), std::vector<int>{8});
    }
}

// A socket that takes arrival times gives each datagram of a batch read the time it waited: no
// less than the time between its send and the read, no more than the time since just before the
// send; without them, no age. (The system starts noting arrival times for the machine a moment
// after the first socket asks; until then a datagram is stamped when it is read.)
TEST(UDPSocket, BatchReadsGiveHowLongEachDatagramWaited) {
    auto realNow = [] {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    for (const bool stamped : {false, true}) {
        SCOPED_TRACE(stamped);
        LoopbackPair pair;
        ASSERT_TRUE(pair.server && pair.client);
        auto* server = dynamic_cast<UDPSocket*>(pair.server.get());
        ASSERT_TRUE(server->setArrivalTimes(stamped));
        vosk::network::DatagramBatch batch(4, 16);
        const unsigned char bytes[4] = {1, 2, 3, 4};
        int64_t beforeSend = 0, afterSend = 0, beforeRead = 0, afterRead = 0;
        for (int attempt = 0; attempt < 10000; ++attempt) {
            beforeSend = realNow();
            ASSERT_TRUE(pair.client->send(bytes, 4));
            afterSend = realNow();
            ASSERT_TRUE(pair.client->send(bytes, 4));
            std::vector<ISocket*> sockets{server};
            ASSERT_EQ(pair.manager.sleep(sockets, 5.0f), 1);
            beforeRead = realNow();
            ASSERT_EQ(server->receiveBatch(batch), 2);
            afterRead = realNow();
            if (!stamped || batch.age(0) >= beforeRead - afterSend) break;
        }
        if (!stamped) {
            EXPECT_EQ(batch.age(0), 0);
            EXPECT_EQ(batch.age(1), 0);
            continue;
        }
        EXPECT_GE(batch.age(0), beforeRead - afterSend);
        EXPECT_LE(batch.age(0), afterRead - beforeSend);
        EXPECT_LE(batch.age(1), batch.age(0));
        EXPECT_GT(batch.age(1), 0);
    }
}

// A game port is held by one program only: a second bind of the same port fails and says where
// and why; every socket is closed on exec, so a restarted program inherits none.
TEST(UDPSocket, SecondBindOfAPortFailsWithItsReasonAndSocketsCloseOnExec) {
    std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    LoopbackPair pair;
    ASSERT_TRUE(pair.server && pair.client);
    const std::string text = "127.0.0.1:" + std::to_string(pair.serverAddress.port());
    EXPECT_EQ(pair.manager.listen(text, false), nullptr);
    EXPECT_NE(channels.str().find("\nSTREAM_ERROR: Cannot bind the UDP socket to " + text + ": Address already in use"),
              std::string::npos)
        << channels.str();
    for (ISocket* socket : {pair.server.get(), pair.client.get()}) {
        int fd = dynamic_cast<UDPSocket*>(socket)->getDescriptor();
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    }
    vosk::zarn::setChannelStream(nullptr);
}

namespace {

// The kinds (high four bits of byte 2) of what reaches the socket within a second, once it has
// `expected` of them or the second is over; a datagram too short for byte 2 counts as 16.
std::vector<int> kindsWithin(UDPSocket& socket, size_t expected) {
    SocketManager manager;
    vosk::network::DatagramBatch batch(32, 16);
    std::vector<int> kinds;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (kinds.size() < expected && std::chrono::steady_clock::now() < end) {
        std::vector<ISocket*> sockets{&socket};
        manager.sleep(sockets, 0.05f);
        socket.receiveBatch(batch);
        for (int i = 0; i < batch.count(); ++i) kinds.push_back(batch.length(i) > 2 ? batch.data(i)[2] >> 4 : 16);
    }
    return kinds;
}

}  // namespace

// Two sockets sharing a port by kind: each datagram goes to the one its kind names, one too short
// to have a kind to the first, in the order sent. The port stays theirs: a second program's bind
// fails as before, and a socket of this user that joins the port as they did is handed none of
// its datagrams. Both close on exec.
TEST(UDPSocket, SocketsSharingAPortByKindEachTakeTheirKinds) {
    std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    LoopbackPair pair;
    ASSERT_TRUE(pair.server && pair.client);
    auto* first = dynamic_cast<UDPSocket*>(pair.server.get());
    UDPSocket second;
    const uint16_t port = pair.serverAddress.port();
    ASSERT_TRUE(first->shareByKind(second, 2, (1u << 4) | (1u << 15)));
    EXPECT_EQ(first->getLocalPort(), port);
    EXPECT_EQ(second.getLocalPort(), port);
    EXPECT_EQ(pair.manager.listen("127.0.0.1:" + std::to_string(port), false), nullptr);
    const int joiner = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_NE(joiner, -1);
    const int on = 1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(kLoopback);
    ASSERT_EQ(::setsockopt(joiner, SOL_SOCKET, SO_REUSEPORT, &on, sizeof(on)), 0);
    ASSERT_EQ(::bind(joiner, reinterpret_cast<sockaddr*>(&at), sizeof(at)), 0);

    for (int kind : {15, 1, 4, 7, 9, 15, 0}) {
        const unsigned char datagram[] = {0, 0, static_cast<unsigned char>(kind << 4 | 5), 0};
        ASSERT_TRUE(pair.client->send(datagram, sizeof(datagram)));
    }
    const unsigned char tooShort[] = {0xF0, 0xF0};
    ASSERT_TRUE(pair.client->send(tooShort, sizeof(tooShort)));
    EXPECT_EQ(kindsWithin(*first, 5), (std::vector<int>{1, 7, 9, 0, 16}));
    EXPECT_EQ(kindsWithin(second, 3), (std::vector<int>{15, 4, 15}));
    unsigned char buffer[16];
    EXPECT_LT(::recv(joiner, buffer, sizeof(buffer), 0), 0);
    ::close(joiner);
    for (const UDPSocket* s : {first, &second}) EXPECT_NE(fcntl(s->getDescriptor(), F_GETFD) & FD_CLOEXEC, 0);
    vosk::zarn::setChannelStream(nullptr);
}

TEST(SocketDebug, QueuesDelaysAndDropsAsConfigured) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.server && pair.client);
    SocketDebug debug(pair.client.get());
    const unsigned char byte = 1;

    // Lag of exactly 1 s: nothing leaves before the clock reaches the due time, and a
    // packet due exactly at the clock value goes with that pulse.
    debug.setLagRange(1.0f, 1.0f);
    debug.setReorderRatio(1.0f);
    for (int i = 0; i < 12; ++i) debug.send(&byte, 1);
    EXPECT_EQ(debug.getQueuedCount(), 10);  // the 11th and 12th are discarded
    debug.pulse(0.5f);
    EXPECT_EQ(drain(pair.server.get()), 0);
    debug.pulse(0.5f);
    EXPECT_EQ(debug.getQueuedCount(), 0);
    EXPECT_EQ(drain(pair.server.get()), 10);

    // Total loss, then truncation.
    debug.setLagRange(0.0f, 0.0f);
    debug.setDropRatio(1.0f);
    debug.send(&byte, 1);
    EXPECT_EQ(debug.getQueuedCount(), 0);
    debug.setDropRatio(0.0f);
    debug.setSizeRatio(1.0f);
    const unsigned char ten[10] = {};
    debug.send(ten, 10);
    debug.pulse(0.0f);
    unsigned char buffer[32];
    int n = receiveWithin(pair.server.get(), buffer, sizeof(buffer));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 9);
}

// A watched descriptor (a plug-in's query socket, outside the sockets a wait is given) ends the
// wait without being counted as a readable socket; it is handed out once and left out of the
// waits until then, so a query nobody has read yet does not end every later wait at once; a
// socket readable beside it is counted as before.
TEST(SocketManager, WatchedDescriptorsEndTheWaitAndAreHandedOutOnce) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.server && pair.client);
    LoopbackPair queries;  // its server socket stands for the plug-in's query socket
    ASSERT_TRUE(queries.server && queries.client);
    const int watched = dynamic_cast<UDPSocket*>(queries.server.get())->getDescriptor();
    pair.manager.setWatched({watched});
    std::vector<ISocket*> sockets{pair.server.get()};
    const unsigned char query[1] = {'q'};
    unsigned char buffer[16];

    ASSERT_TRUE(queries.client->send(query, 1));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pair.manager.sleep(sockets, 5.0f), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "the query did not end the wait";
    // Not yet handed out: left out of the next wait, which times out on the socket alone.
    EXPECT_EQ(pair.manager.sleep(sockets, 0.01f), 0);
    EXPECT_EQ(pair.manager.takeReadableWatched(), std::vector<int>{watched});
    EXPECT_EQ(pair.manager.takeReadableWatched(), std::vector<int>{});

    // Still unread, it ends the next wait again; a datagram on the socket beside it is counted.
    ASSERT_TRUE(pair.client->send(query, 1));
    EXPECT_EQ(pair.manager.sleep(sockets, 5.0f), 1);
    EXPECT_EQ(pair.manager.takeReadableWatched(), std::vector<int>{watched});
    EXPECT_EQ(queries.server->receive(buffer, sizeof buffer), 1);
    EXPECT_EQ(pair.server->receive(buffer, sizeof buffer), 1);

    // Watched no more: the wait ends on its time.
    pair.manager.setWatched({});
    ASSERT_TRUE(queries.client->send(query, 1));
    EXPECT_EQ(pair.manager.sleep(sockets, 0.01f), 0);
    EXPECT_EQ(pair.manager.takeReadableWatched(), std::vector<int>{});
}
