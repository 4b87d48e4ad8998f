// Feeds arbitrary bytes to korrin_testclient's ghost-section reader (a client that holds no
// object) as a sequence of received sections: each is a length byte and that many bytes.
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
        const bool ok = korrin_test::readGhostSection(in, tally);
        if (in.hasError()) __builtin_trap();  // the reader clears what it reports
        if (ok == (tally.failures != failures)) __builtin_trap();
        return true;
    });
    return 0;
}
