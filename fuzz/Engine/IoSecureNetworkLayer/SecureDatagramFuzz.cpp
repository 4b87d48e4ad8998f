// Arbitrary datagrams fed to a secure layer in each handshake state, from its peer or from a stranger,
// interleaved with pulses. The two ends talk over an in-memory network.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <ostream>
#include <streambuf>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoSecureNetworkLayer/SecureBlowfish.h"

using namespace vosk::network;
using Address = ISocket::Address;
using Bytes = std::vector<unsigned char>;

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
    void close() override {}
    bool send(const unsigned char* data, int length) override {
        auto it = mNet.find(mPeer);
        if (it != mNet.end() && length >= 0) it->second->inbox.push_back({mSelf, Bytes(data, data + length)});
        return true;
    }
    int receiveFrom(unsigned char* buffer, int size) override {
        if (inbox.empty()) return 0;
        auto [from, bytes] = inbox.front();
        inbox.pop_front();
        mPeer = from;
        const int n = static_cast<int>(bytes.size()) < size ? static_cast<int>(bytes.size()) : size;
        if (n > 0) std::memcpy(buffer, bytes.data(), static_cast<size_t>(n));
        return n;
    }
    int receive(unsigned char* buffer, int size) override {
        if (inbox.empty()) return 0;
        const int n = static_cast<int>(inbox.front().second.size()) < size ? static_cast<int>(inbox.front().second.size()) : size;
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

struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

struct End {
    MemorySocket socket;
    SecureBlowfish layer;
    bool autoAccept;
    End(Network& net, const Address& self, bool listening)
        : socket(net, self), autoAccept(listening) {
        layer.init(&socket);
        layer.setPrivateKey(fuzzKey());
        layer.setTitleVersionId(3);
        if (listening) layer.listen();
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
    ServerAccepting,    // accepting end waiting for AcceptConfirmation
    ServerConnected,
    ScenarioCount
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NullBuffer nullBuffer;
    static std::ostream nullStream(&nullBuffer);
    vosk::zarn::setChannelStream(&nullStream);
    if (size < 1) return 0;
    const Scenario scenario = static_cast<Scenario>(data[0] % ScenarioCount);
    ++data;
    --size;

    Network net;
    const Address serverAddress = Address::ipv4Address(0x7F000001, 1000);
    const Address clientAddress = Address::ipv4Address(0x7F000002, 2000);
    const Address strangerAddress = Address::ipv4Address(0x7F000003, 3000);
    End server(net, serverAddress, scenario != ClosedStranger);
    End client(net, clientAddress, false);

    // Counts of handshake datagrams to let through before the fuzzed ones, per scenario.
    int serverSteps = 0, clientSteps = 0;
    End* target = &server;
    Address source = strangerAddress;
    switch (scenario) {
        case ListeningStranger:
        case ClosedStranger: break;
        case ClientChallenging: clientSteps = 0; serverSteps = 0; target = &client; source = serverAddress; break;
        case ClientConnecting: serverSteps = 1; clientSteps = 1; target = &client; source = serverAddress; break;
        case ClientConfirming: serverSteps = 2; clientSteps = 2; target = &client; source = serverAddress; break;
        case ClientConnected: serverSteps = 3; clientSteps = 3; target = &client; source = serverAddress; break;
        case ServerAccepting: serverSteps = 2; clientSteps = 1; target = &server; source = clientAddress; break;
        case ServerConnected: serverSteps = 3; clientSteps = 3; target = &server; source = clientAddress; break;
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
