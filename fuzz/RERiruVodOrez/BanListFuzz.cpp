// Arbitrary bytes as the ban list file at the host start, against a game server stand-in that
// keeps the addresses it is given. A file without a zero byte runs as a script; one with a zero
// byte is never run as one: only its readable ban lines are taken, the file is kept byte for byte
// as banlist.con.bad and the new banlist.con holds exactly the taken bans, which a second start
// loads again to the same list. Where every other line is a ban line or blank, the lines without
// a zero byte run as a script ban exactly what the line by line reading took. The settings folder
// is held in memory.
#include <strings.h>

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

// The input's lines without a zero byte, when each of them is blank or begins with the ban
// command (any case); false when another line is among them.
bool banLinesOnly(const std::string& input, std::string& clean) {
    std::istringstream lines(input);
    clean.clear();
    for (std::string line; std::getline(lines, line);) {
        if (line.find('\0') != std::string::npos) continue;
        std::string first;
        if (std::istringstream(line) >> first && strcasecmp(first.c_str(), "admin.addAddressToBanList") != 0)
            return false;
        clean += line + "\n";
    }
    return true;
}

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
        // The file holds each address without a port after it (":" and digits).
        std::list<std::string> safe;
        for (std::string address : taken) {
            const size_t colon = address.rfind(':');
            if (colon != std::string::npos && colon + 1 < address.size() &&
                address.find_first_not_of("0123456789", colon + 1) == std::string::npos)
                address.resize(colon);
            if (vosk::qv::isScriptSafeValue(address, false)) safe.push_back(address);
        }
        if (server.banned != safe) std::abort();
        // The same lines read by the console.
        std::string clean;
        if (banLinesOnly(input, clean)) {
            gFolder->clear();
            gFolder->put(list, clean.data(), clean.size());
            server.banned.clear();
            setup.loadBanList();
            if (server.banned != taken) std::abort();
        }
    }
    vosk::qv::game = nullptr;
    return 0;
}
