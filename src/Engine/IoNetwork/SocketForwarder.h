#pragma once
// The base of a socket decorator: the address operations go to the wrapped socket, and answer
// as a missing socket would while nothing is wrapped.
#include "Engine/IoNetwork/ISocket.h"

namespace vosk::network {

template <class Interface>
class SocketForwarder : public Interface {
public:
    using Address = ISocket::Address;
    using PacketInfo = ISocket::PacketInfo;

    unsigned int getChallengeIp(const Address& address) const override {
        return mWrapped ? mWrapped->getChallengeIp(address) : 0;
    }
    int nameToAddress(const std::string& text, Address* out, std::list<Address>* others) override {
        return mWrapped ? mWrapped->nameToAddress(text, out, others) : 1;
    }
    bool addressToString(const Address& address, std::string* out) override {
        return mWrapped && mWrapped->addressToString(address, out);
    }
    bool equalAddress(const Address* a, const Address* b) const override {
        return mWrapped && mWrapped->equalAddress(a, b);
    }
    bool equalAddressAndPort(const Address* a, const Address* b) const override {
        return mWrapped && mWrapped->equalAddressAndPort(a, b);
    }
    bool getPacketInfo(PacketInfo* info) override { return mWrapped && mWrapped->getPacketInfo(info); }

protected:
    ISocket* mWrapped = nullptr;
};

}  // namespace vosk::network
