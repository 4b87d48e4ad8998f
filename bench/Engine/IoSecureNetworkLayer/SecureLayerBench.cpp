// One datagram sent and received over loopback through two secure layers (framing, check value and
// Blowfish both ways), against the same exchange over plain UDP sockets. The ratio is printed per size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoSecureNetworkLayer/SecureBlowfish.h"
#include "Engine/IoSecureNetworkLayer/SecureRandom.h"

using namespace vosk::network;
using Address = ISocket::Address;

namespace {

struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

Address addressOf(const UDPSocket& s) { return Address::ipv4Address(0x7F000001, s.getLocalPort()); }

// Two sockets on loopback, and two secure layers over them with a completed handshake.
struct Pair {
    UDPSocket clientSocket, serverSocket;
    SecureBlowfish client, server;
    bool connected = false;

    Pair() {
        static NullBuffer nullBuffer;
        static std::ostream nullStream(&nullBuffer);
        vosk::zarn::setChannelStream(&nullStream);  // the receive trace would flood the output
        clientSocket.listen("127.0.0.1:0", false);
        serverSocket.listen("127.0.0.1:0", false);
        crypto::RsaRandom random;
        unsigned char seed[256];
        SecureRandom::fill(seed, sizeof seed);
        random.setRandom(seed, sizeof seed);
        crypto::Rsa::PublicKey pub;
        crypto::Rsa::PrivateKey key;
        crypto::Rsa().generateKeys(&pub, &key, crypto::Rsa::PrototypeKey{512, 1}, random);
        for (SecureBlowfish* l : {&client, &server}) {
            l->init(l == &client ? static_cast<ISocket*>(&clientSocket) : &serverSocket);
            l->setPrivateKey(key);
            l->setTitleVersionId(1);
        }
        server.listen();
        client.connect(addressOf(serverSocket));
        int done = 0;
        unsigned char buffer[2048];
        for (int i = 0; i < 20000 && done < 2; ++i) {
            for (int k = 0; k < 4; ++k) {
                client.receiveFrom(buffer, sizeof buffer);
                server.receiveFrom(buffer, sizeof buffer);
            }
            ISecure::Event e;
            while (server.getNextEvent(&e)) {
                if (e.state == ISecure::ConnectRequest) server.accept(e.address);
                done += e.state == ISecure::Connected;
            }
            while (client.getNextEvent(&e)) done += e.state == ISecure::Connected;
            client.pulse(0.01f);
            server.pulse(0.01f);
            usleep(100);
        }
        connected = done == 2;
        client.setPeerAddress(addressOf(serverSocket));
    }
};

Pair& pair() {
    static Pair p;
    return p;
}

// Sends one datagram and spins until the other side has it.
int exchange(ISocket& from, ISocket& to, const std::vector<unsigned char>& payload) {
    unsigned char buffer[2048];
    from.send(payload.data(), static_cast<int>(payload.size()));
    for (int spins = 0; spins < 1000000; ++spins) {
        const int n = to.receiveFrom(buffer, sizeof buffer);
        if (n > 0) return n;
    }
    return -1;
}

void BM_Secure(benchmark::State& state) {
    Pair& p = pair();
    if (!p.connected) {
        state.SkipWithError("handshake failed");
        return;
    }
    const std::vector<unsigned char> payload(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) benchmark::DoNotOptimize(exchange(p.client, p.server, payload));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
}

void BM_PlainUdp(benchmark::State& state) {
    Pair& p = pair();
    p.clientSocket.setPeerAddress(addressOf(p.serverSocket));
    const std::vector<unsigned char> payload(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) benchmark::DoNotOptimize(exchange(p.clientSocket, p.serverSocket, payload));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
}

// Both in the same run; "secure/plain" is the cost of the layer.
void BM_Ratio(benchmark::State& state) {
    Pair& p = pair();
    const std::vector<unsigned char> payload(static_cast<size_t>(state.range(0)), 0x5A);
    double secure = 0, plain = 0;
    for (auto _ : state) {
        p.client.setPeerAddress(addressOf(p.serverSocket));
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 2000; ++i) exchange(p.client, p.server, payload);
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < 2000; ++i) exchange(p.clientSocket, p.serverSocket, payload);
        const auto t2 = std::chrono::steady_clock::now();
        secure += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    std::printf("payload %ld bytes: secure %.3f s, plain UDP %.3f s, ratio secure/plain %.2f\n",
                static_cast<long>(state.range(0)), secure, plain, plain > 0 ? secure / plain : 0.0);
}

}  // namespace

BENCHMARK(BM_Secure)->Arg(12)->Arg(1400);
BENCHMARK(BM_PlainUdp)->Arg(12)->Arg(1400);
BENCHMARK(BM_Ratio)->Arg(12)->Arg(1400)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
