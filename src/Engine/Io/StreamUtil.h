#pragma once
// Typed values in the engine's stream encodings: little-endian scalars, length-prefixed strings
// and element vectors. read/write report a short transfer as an assertion and go on;
// safeRead/safeWrite only say through their result whether the whole value moved.
#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Io/Stream.h"

namespace vosk::zarn::io {

// The scalar types besides bool (which travels as one byte 0 or 1); X is applied to each.
#define KORRIN_STREAM_SCALAR_TYPES(X) \
    X(char)                           \
    X(short)                          \
    X(int)                            \
    X(float)                          \
    X(double)                         \
    X(unsigned char)                  \
    X(unsigned short)                 \
    X(unsigned int)                   \
    X(long long)                      \
    X(unsigned long long)

#define KORRIN_STREAM_SCALAR(T)               \
    void write(IStream* stream, T value);     \
    void read(IStream* stream, T& value);     \
    bool safeWrite(IStream* stream, T value); \
    bool safeRead(IStream* stream, T& value);
KORRIN_STREAM_SCALAR(bool)
KORRIN_STREAM_SCALAR_TYPES(KORRIN_STREAM_SCALAR)
#undef KORRIN_STREAM_SCALAR

void write(IStream* stream, const std::string& value);
void read(IStream* stream, std::string& value);
void write(IStream* stream, const std::u16string& value);
void read(IStream* stream, std::u16string& value);
void write(IStream* stream, std::ostringstream& value);
void write(IStream* stream, const void* data, uint32_t size);
void read(IStream* stream, void* data, uint32_t size);

bool safeWrite(IStream* stream, const std::string& value);
bool safeRead(IStream* stream, std::string& value);
bool safeWrite(IStream* stream, const std::u16string& value);
bool safeRead(IStream* stream, std::u16string& value);
bool safeWrite(IStream* stream, std::ostringstream& value);
bool safeWrite(IStream* stream, const void* data, uint32_t size);
bool safeRead(IStream* stream, void* data, uint32_t size);

// The shared seek rule of the in-memory streams; position changes only on success.
bool calcSeek(SeekOrigin origin, int offset, uint32_t size, uint32_t& position);

// Reports a short transfer of a block (the array blocks and bounding boxes use it).
void reportShortTransfer(int line, const char* expression);

}  // namespace vosk::zarn::io
