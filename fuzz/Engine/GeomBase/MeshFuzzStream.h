#pragma once
// The fuzz input as a memory stream positioned at its start.
#include <cstddef>
#include <cstdint>

#include "Engine/Io/MemStream.h"

inline vosk::zarn::io::IMemStream* fuzzStreamOf(const uint8_t* data, size_t size) {
    auto* stream = static_cast<vosk::zarn::io::IMemStream*>(new vosk::zarn::io::MemStream());
    if (size != 0) stream->write(data, static_cast<uint32_t>(size));
    stream->seek(vosk::zarn::io::Begin, 0);
    return stream;
}
