// Arbitrary bytes as the server's command line: split into options and echoed without secrets.
#include <cstddef>
#include <cstdint>
#include <list>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/Program/SimpleParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const keys[] = {"restart", "game", "password", "playerName", "reconnectPassword", "config"};
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    sink.str(std::string());

    // A kilobyte holds dozens of options; the parser's work grows with the line, and longer lines
    // reach no other code.
    if (size > 1024) return 0;
    std::string line(reinterpret_cast<const char*>(data), size);
    vosk::qv::SimpleParser parser('+');
    for (int id = 0; id < 6; ++id) parser.add(id, keys[id]);
    parser.setHiddenIds({2, 4});
    std::list<std::pair<int, std::string>> options;
    parser.parseString(line, options);
    for (const auto& option : options) {
        if (option.second.size() > vosk::qv::SimpleParser::MaxValueLength) __builtin_trap();
    }
    std::string masked = parser.maskValues(line, {2, 4});
    if (masked.size() > line.size()) __builtin_trap();
    return 0;
}
