// Reads arbitrary bytes as a bit stream: the first bytes choose the sequence of typed reads,
// the rest is the stream. Every read must stay inside the buffer and keep the positions sane.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"

using vosk::zarn::io::BitStream;
using vosk::zarn::io::BSPosition;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    sink.str("");
    if (size < 1) return 0;
    size_t programSize = data[0] % 32;
    if (programSize + 1 > size) programSize = size - 1;
    const uint8_t* program = data + 1;
    const uint8_t* body = data + 1 + programSize;
    size_t bodySize = size - 1 - programSize;

    // An exact-size heap copy so that any read past the end is caught.
    std::vector<unsigned char> buffer(body, body + bodySize);
    BitStream s(buffer.data(), static_cast<uint32_t>(buffer.size()));
    s.loadReceived(body, static_cast<uint32_t>(bodySize));
    const float base[3] = {1.0f, -2.0f, 3.0f};
    for (size_t i = 0; i < programSize * 4; ++i) {
        uint8_t op = program[i % programSize];
        uint32_t bits = 1 + (op >> 3) % 32;
        float v[3], x, y, z, w;
        switch (op & 7) {
            case 0: s.readUInt(bits); break;
            case 1: s.readSInt(bits); break;
            case 2: s.readRanged(0, op); break;
            case 3: s.readSignedFloat(bits); break;
            case 4: s.readCompressedVector(v, base, 0.01f); break;
            case 5: s.readHighCompressedVector(v, base, 0.01f); break;
            case 6: s.readQuaternion(&x, &y, &z, &w, bits); break;
            case 7: {
                unsigned char out[8];
                s.readBits(out, 1 + op % 64);
                s.skipBits(op);
                break;
            }
        }
        if (s.getReadPos() > s.getBitSize()) abort();
    }
    // Write the same values back into a small stream with a limit; overruns must be refused.
    BitStream t(8);
    t.setByteLimit(5);
    for (size_t i = 0; i < bodySize && i < 64; ++i) {
        t.beginMarkedWrite();
        t.writeUInt(body[i], 1 + body[i] % 32);
        if (t.hasError())
            t.cancelMarkedWrite();
        else
            t.endMarkedWrite();
    }
    if (t.getBitSize() > 40) abort();
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
