// Arbitrary bytes as the ban list file at the host start, against a game server stand-in that
// keeps the addresses it is given. A file without a zero byte runs as a script; one with a zero
// byte is never run as one: only its readable ban lines are taken, the file is kept byte for byte
// as banlist.con.bad and the new banlist.con holds exactly the taken bans, which a second start
// loads again to the same list. The settings folder is held in memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <sstream>
#include <string>

#include "../../tests/support/BanListGame.h"
#include "../ScriptLines.h"
#include "MemorySetup.h"

namespace {

korrin_fuzz::MemoryFolder* gFolder = nullptr;

using korrin_test::BanListGame;

// The lines of an input that the list holds: more lines only repeat the same work.
constexpr int MaxInputLines = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::qv::Setup& setup = korrin_fuzz::memorySetup(gFolder);
    static BanListGame server;
    vosk::qv::game = &server;
    const std::string list = setup.mSettingsPath + "Settings/banlist.con";
    const std::string input(reinterpret_cast<const char*>(data), korrin_fuzz::lengthOfLines(data, size, MaxInputLines));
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
