#pragma once
// What the stream fuzz targets share: the split of an input into received packets and quiet
// channel output.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"

namespace korrinfuzz {

// Each packet is a length byte and that many bytes (fewer at the end of the input). `take` gets
// every packet as a stream ready for reading and returns false to stop.
template <class Take>
void forEachPacket(const uint8_t* data, size_t size, Take take) {
    size_t pos = 0;
    while (pos < size) {
        size_t length = data[pos++];
        if (length > size - pos) length = size - pos;
        vosk::zarn::io::BitStream in(256);
        in.loadReceived(data + pos, static_cast<uint32_t>(length));
        pos += length;
        if (!take(in)) return;
    }
}

// Sends channel output nowhere for one input.
struct QuietChannels {
    QuietChannels() {
        sink().str("");
        vosk::zarn::setChannelStream(&sink());
    }
    ~QuietChannels() { vosk::zarn::setChannelStream(nullptr); }
    static std::ostringstream& sink() {
        static std::ostringstream s;
        return s;
    }
};

}  // namespace korrinfuzz
