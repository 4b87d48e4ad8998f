#pragma once
// A game that is a game server holding a ban list and nothing else: it takes the addresses the game
// server takes (four dotted numbers, a port left out, each address once), in order, and refuses the
// others as the game server does; its list is answered while it is `serving` (a transport server runs).
#include <algorithm>
#include <list>
#include <string>

#include "NullGameServer.h"
#include "REZudizUruruz/BanAddress.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Base/Game.h"
#include "TestGame.h"

namespace korrin_test {

class BanListGame final : public TestGame, public NullGameServer, public vosk::zarn::RefCounted {
public:
    std::string getGameLevelPath() const override { return std::string(); }
    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<BanListGame*>(this);
        if (iid == vosk::qv::IID_IGameServer) return static_cast<vosk::qv::IGameServer*>(self);
        return iid == vosk::qv::IID_IGame ? static_cast<vosk::qv::IGame*>(self) : nullptr;
    }
    void addScopableGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    void removeGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    void addStaticGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    bool getBanList(std::list<std::string>& out) override {
        if (!serving) return false;
        out = banned;
        return true;
    }
    void addAddressToBanList(const std::string& address) override {
        const std::string host = vosk::qv::bannableHost(address);
        if (!host.empty() && std::find(banned.begin(), banned.end(), host) == banned.end()) banned.push_back(host);
    }
    bool serving = true;
    std::list<std::string> banned;
};

}  // namespace korrin_test
