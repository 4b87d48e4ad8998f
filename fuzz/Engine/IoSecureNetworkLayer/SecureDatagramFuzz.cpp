// Arbitrary datagrams fed to a secure layer in each handshake state, from its peer or from a stranger,
// interleaved with pulses. The two ends talk over an in-memory network.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoSecureNetworkLayer/SecureBlowfish.h"

using namespace vosk::network;
using Address = ISocket::Address;
using Bytes = std::vector<unsigned char>;

namespace {

// The state of the random bytes below.
uint64_t randomState = 0;

}  // namespace

// The layer's random bytes (keys, challenges, nonces, padding) come from here instead of the
// kernel: a fixed sequence started afresh for every input, so that an input does the same each
// time it runs, and its session keys are the ones earlier inputs had, whose key schedules the
// ciphers keep.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    auto* out = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < length; ++i) {
        // splitmix64
        uint64_t z = (randomState += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        out[i] = static_cast<unsigned char>(z ^ (z >> 31));
    }
    return static_cast<ssize_t>(length);
}

namespace {

struct AddressLess {
    bool operator()(const Address& a, const Address& b) const {
        return std::memcmp(a.sockAddr, b.sockAddr, Address::kSize) < 0;
    }
};

class MemorySocket;
using Network = std::map<Address, MemorySocket*, AddressLess>;

class MemorySocket : public ISocket {
public:
    MemorySocket(Network& net, const Address& self) : mNet(net), mSelf(self) { net[self] = this; }
    // The same address, peer and waiting datagrams on another network.
    MemorySocket(Network& net, const MemorySocket& other)
        : inbox(other.inbox), mNet(net), mSelf(other.mSelf), mPeer(other.mPeer) {
        net[mSelf] = this;
    }
    void close() override {}
    bool send(const unsigned char* data, int length) override {
        auto it = mNet.find(mPeer);
        if (it != mNet.end() && length >= 0) it->second->inbox.push_back({mSelf, Bytes(data, data + length)});
        return true;
    }
    int receiveFrom(unsigned char* buffer, int size) override {
        if (inbox.empty()) return 0;
        auto [from, bytes] = std::move(inbox.front());
        inbox.pop_front();
        mPeer = from;
        const int n = static_cast<int>(bytes.size()) < size ? static_cast<int>(bytes.size()) : size;
        if (n > 0) std::memcpy(buffer, bytes.data(), static_cast<size_t>(n));
        return n;
    }
    int receive(unsigned char* buffer, int size) override {
        if (inbox.empty()) return 0;
        const int n =
            static_cast<int>(inbox.front().second.size()) < size ? static_cast<int>(inbox.front().second.size()) : size;
        if (n > 0) std::memcpy(buffer, inbox.front().second.data(), static_cast<size_t>(n));
        inbox.pop_front();
        return n;
    }
    bool setBroadcast(unsigned short) override { return false; }
    void setPeerAddress(const Address& a) override { mPeer = a; }
    const Address& getPeerAddress() const override { return mPeer; }
    unsigned getChallengeIp(const Address& a) const override { return a.ipv4(); }
    int nameToAddress(const std::string&, Address*, std::list<Address>*) override { return 1; }
    bool addressToString(const Address&, std::string*) override { return false; }
    bool equalAddress(const Address* a, const Address* b) const override { return a->ipv4() == b->ipv4(); }
    bool equalAddressAndPort(const Address* a, const Address* b) const override { return *a == *b; }
    bool getPacketInfo(PacketInfo*) override { return true; }
    bool getBlockingMode() const override { return false; }
    bool setBlockingMode(bool) override { return false; }

    std::deque<std::pair<Address, Bytes>> inbox;

private:
    Network& mNet;
    Address mSelf;
    Address mPeer;
};

const crypto::Rsa::PrivateKey& fuzzKey() {
    static const crypto::Rsa::PrivateKey key = [] {
        // A fixed seed keeps runs reproducible; this key protects nothing.
        crypto::RsaRandom random;
        unsigned char seed[256];
        for (int i = 0; i < 256; ++i) seed[i] = static_cast<unsigned char>(i * 31 + 7);
        random.setRandom(seed, sizeof seed);
        crypto::Rsa::PublicKey pub;
        crypto::Rsa::PrivateKey priv;
        crypto::Rsa().generateKeys(&pub, &priv, crypto::Rsa::PrototypeKey{512, 1}, random);
        return priv;
    }();
    return key;
}

// The fuzz key's primes with every exponent 1: a correct key record whose RSA operations run the
// same code as the real one's in a few steps (c^1). The handshakes prepared once use the real key;
// what an input causes (new accepts, Accept datagrams, retries) uses this one.
const crypto::Rsa::PrivateKey& quickKey() {
    static const crypto::Rsa::PrivateKey key = [] {
        crypto::Rsa::PrivateKey k = fuzzKey();
        std::memset(k.publicExponent, 0, sizeof k.publicExponent);
        std::memset(k.exponent, 0, sizeof k.exponent);
        std::memset(k.primeExponent, 0, sizeof k.primeExponent);
        k.publicExponent[crypto::Rsa::NumberBytes - 1] = 1;
        k.exponent[crypto::Rsa::NumberBytes - 1] = 1;
        k.primeExponent[0][crypto::Rsa::PrimeBytes - 1] = 1;
        k.primeExponent[1][crypto::Rsa::PrimeBytes - 1] = 1;
        return k;
    }();
    return key;
}

struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

struct End {
    MemorySocket socket;
    SecureBlowfish layer;
    bool autoAccept;
    End(Network& net, const Address& self, bool listening) : socket(net, self), autoAccept(listening) {
        layer.init(&socket);
        layer.setPrivateKey(fuzzKey());
        layer.setTitleVersionId(3);
        if (listening) layer.listen();
    }
    // A copy of a prepared end on another network: its waiting datagrams and its whole layer state,
    // with the quick key from here on.
    End(Network& net, const End& prepared)
        : socket(net, prepared.socket), layer(prepared.layer), autoAccept(prepared.autoAccept) {
        layer.init(&socket);
        layer.setPrivateKey(quickKey());
    }
    // Processes one waiting datagram; checks the result against the datagram's length.
    bool step() {
        if (socket.inbox.empty()) return false;
        const size_t length = socket.inbox.front().second.size();
        unsigned char buffer[2048];
        const int n = layer.receiveFrom(buffer, sizeof buffer);
        if (n < 0 || static_cast<size_t>(n) > length) __builtin_trap();
        ISecure::Event e;
        while (layer.getNextEvent(&e))
            if (autoAccept && e.state == ISecure::ConnectRequest) layer.accept(e.address);
        return true;
    }
};

enum Scenario {
    ListeningStranger,  // a listening end, datagrams from a peer it does not know
    ClosedStranger,     // an end that does not listen
    ClientChallenging,  // connecting end waiting for ChallengeResponse
    ClientConnecting,   // connecting end waiting for Accept
    ClientConfirming,   // connecting end waiting for ConnectionConfirmed
    ClientConnected,
    ServerAccepting,  // accepting end waiting for AcceptConfirmation
    ServerConnected,
    ScenarioCount
};

// Both ends with the handshake of a scenario done as far as it goes. The handshake costs RSA work,
// so each scenario's is done once and every input starts from a copy of it.
struct Prepared {
    Network net;
    std::unique_ptr<End> server, client;
    End* target = nullptr;
    Address source;
};

const Address serverAddress = Address::ipv4Address(0x7F000001, 1000);
const Address clientAddress = Address::ipv4Address(0x7F000002, 2000);
const Address strangerAddress = Address::ipv4Address(0x7F000003, 3000);

std::unique_ptr<Prepared> prepare(Scenario scenario) {
    auto p = std::make_unique<Prepared>();
    p->server = std::make_unique<End>(p->net, serverAddress, scenario != ClosedStranger);
    p->client = std::make_unique<End>(p->net, clientAddress, false);
    End& server = *p->server;
    End& client = *p->client;

    // Counts of handshake datagrams to let through before the fuzzed ones, per scenario.
    int serverSteps = 0, clientSteps = 0;
    p->target = &server;
    p->source = strangerAddress;
    switch (scenario) {
        case ListeningStranger:
        case ClosedStranger: break;
        case ClientChallenging:
            p->target = &client;
            p->source = serverAddress;
            break;
        case ClientConnecting:
            serverSteps = 1;
            clientSteps = 1;
            p->target = &client;
            p->source = serverAddress;
            break;
        case ClientConfirming:
            serverSteps = 2;
            clientSteps = 2;
            p->target = &client;
            p->source = serverAddress;
            break;
        case ClientConnected:
            serverSteps = 3;
            clientSteps = 3;
            p->target = &client;
            p->source = serverAddress;
            break;
        case ServerAccepting:
            serverSteps = 2;
            clientSteps = 1;
            p->source = clientAddress;
            break;
        case ServerConnected:
            serverSteps = 3;
            clientSteps = 3;
            p->source = clientAddress;
            break;
        default: break;
    }
    if (scenario >= ClientChallenging) {
        client.layer.connect(serverAddress);
        // Alternate: the server answers, then the client, as far as the scenario goes.
        for (int round = 0; round < 3; ++round) {
            if (round < serverSteps) server.step();
            if (round < clientSteps) client.step();
        }
        if (scenario == ServerAccepting) client.socket.inbox.clear();  // the Accept never arrives
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NullBuffer nullBuffer;
    static std::ostream nullStream(&nullBuffer);
    vosk::zarn::setChannelStream(&nullStream);
    if (size < 1) return 0;
    const Scenario scenario = static_cast<Scenario>(data[0] % ScenarioCount);
    ++data;
    --size;

    static std::unique_ptr<Prepared> prepared[ScenarioCount];
    static const bool keeping = (crypto::Blowfish::keepSchedules(true), true);
    (void)keeping;
    if (!prepared[scenario]) {
        randomState = 1000 + scenario;  // its handshake the same whichever input comes first
        prepared[scenario] = prepare(scenario);
    }
    randomState = 0;
    const Prepared& ready = *prepared[scenario];
    Network net;
    End server(net, *ready.server);
    End client(net, *ready.client);
    End* target = ready.target == ready.server.get() ? &server : &client;
    const Address source = ready.source;

    // The rest: a pulse (op below 0x10) or a datagram (two length bytes and the bytes).
    size_t i = 0;
    while (i < size) {
        const uint8_t op = data[i++];
        if (op < 0x10) {
            server.layer.pulse(op * 0.1f);
            client.layer.pulse(op * 0.1f);
            continue;
        }
        size_t length = i < size ? data[i++] : 0;
        if (op & 1) length += 256 * (i < size ? data[i++] % 8 : 0);
        if (length > size - i) length = size - i;
        Bytes datagram(data + i, data + i + length);
        i += length;
        const Address from = (op & 2) ? strangerAddress : source;
        target->socket.inbox.push_back({from, datagram});
        while (target->step()) {
        }
        // Let the other end answer so the handshake can move on.
        End* other = target == &server ? &client : &server;
        while (other->step()) {
        }
        while (target->step()) {
        }
        if (op & 4) {
            // Sending through the target exercises the framing of whatever connection it selected.
            target->layer.setPeerAddress(source);
            target->layer.send(datagram.data(), static_cast<int>(datagram.size() > 1532 ? 1532 : datagram.size()));
        }
    }
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
