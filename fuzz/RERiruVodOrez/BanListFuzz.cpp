// Arbitrary bytes as the ban list file at the host start, against a game server stand-in that
// keeps the addresses it is given. A file without a zero byte runs as a script; one with a zero
// byte is never run as one: only its readable ban lines are taken, the file is kept byte for byte
// as banlist.con.bad and the new banlist.con holds exactly the taken bans, which a second start
// loads again to the same list. The settings folder is held in memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <sstream>
#include <string>

#include "../../tests/NullGameServer.h"
#include "../../tests/TestGame.h"
#include "Engine/Core/IBase.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Game.h"
#include "MemorySetup.h"

namespace {

korrin_fuzz::MemoryFolder* gFolder = nullptr;

class BanListGame final : public korrin_test::TestGame,
                          public korrin_test::NullGameServer,
                          public vosk::zarn::RefCounted {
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
        out = banned;
        return true;
    }
    void addAddressToBanList(const std::string& address) override { banned.push_back(address); }
    std::list<std::string> banned;
};

// The lines of an input that the list holds: more lines only repeat the same work.
constexpr int MaxInputLines = 64;

size_t firstLines(const uint8_t* data, size_t size, int maxLines) {
    size_t end = 0;
    for (int lines = 0; lines < maxLines && end < size; ++lines) {
        const void* feed = std::memchr(data + end, '\n', size - end);
        end = feed == nullptr ? size : static_cast<size_t>(static_cast<const uint8_t*>(feed) - data) + 1;
    }
    return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::qv::Setup& setup = korrin_fuzz::memorySetup(gFolder);
    static BanListGame server;
    vosk::qv::game = &server;
    const std::string list = setup.mSettingsPath + "Settings/banlist.con";
    const std::string input(reinterpret_cast<const char*>(data), firstLines(data, size, MaxInputLines));
    gFolder->clear();
    gFolder->put(list, input.data(), input.size());
    server.banned.clear();
    setup.loadBanList();
    if (input.find('\0') != std::string::npos) {
        if (gFolder->content(list + ".bad") != input) std::abort();
        // The new file holds the taken bans, each once a line, and reads back to the same list.
        const std::list<std::string> taken = server.banned;
        const std::string written = gFolder->content(list);
        if (written.find('\0') != std::string::npos) std::abort();
        server.banned.clear();
        setup.loadBanList();
        std::list<std::string> safe;
        for (const std::string& address : taken)
            if (vosk::qv::isScriptSafeValue(address, false)) safe.push_back(address);
        if (server.banned != safe) std::abort();
    }
    vosk::qv::game = nullptr;
    return 0;
}
