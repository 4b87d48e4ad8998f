// Feeds arbitrary bytes to korrin_testclient's ghost-section reader (a client that holds no
// object) as a sequence of received sections: each is a length byte and that many bytes. The
// update records and the control-object state are copied out to readers that touch every byte.
#include <cstddef>
#include <cstdint>

#include "Engine/IoNetwork/BitStream.h"
#include "FuzzPackets.h"
#include "GhostReader.h"

using vosk::zarn::io::BitStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrinfuzz::QuietChannels quiet;
    korrin_test::GhostTally tally;
    korrinfuzz::forEachPacket(data, size, [&](BitStream& in) {
        const int failures = tally.failures;
        volatile unsigned sink = 0;
        const auto touch = [&sink](const unsigned char* state, uint32_t length) {
            if (length == 0) __builtin_trap();  // nothing empty is handed on
            for (uint32_t i = 0; i < (length + 7) / 8; ++i) sink = sink + state[i];
        };
        const bool ok = korrin_test::readGhostSection(
            in, tally,
            [&](uint16_t, const unsigned char* state, uint32_t length, const float*) { touch(state, length); },
            [&](uint16_t, const float(&)[3], uint32_t, const unsigned char* state, uint32_t length) {
                touch(state, length);
            });
        if (in.hasError()) __builtin_trap();  // the reader clears what it reports
        if (ok == (tally.failures != failures)) __builtin_trap();
        return true;
    });
    return 0;
}
