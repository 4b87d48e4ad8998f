// Arbitrary bytes read as an AI mesh file from a memory stream: a file is taken whole, as nine
// finite floats a face for exactly 2 + 36 bytes a face of its count, or refused with nothing read;
// the reader never reads past the bytes it was given.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "AI/Module/AIMeshFile.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/MemStream.h"

using namespace vosk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        static std::ostringstream sink;
        zarn::setChannelStream(&sink);
        return true;
    }();
    (void)setUp;
    if (size > 4 * 1024 * 1024) return 0;
    auto* stream = static_cast<zarn::io::IMemStream*>(new zarn::io::MemStream());
    if (size != 0) stream->write(data, static_cast<uint32_t>(size));
    stream->seek(zarn::io::Begin, 0);
    std::vector<float> faces{1.0f};
    const bool read = qv::ai::readAIMeshFile(stream, "fuzz.aim", faces);
    stream->release();
    const size_t count = size >= 2 ? size_t(data[0]) | (size_t(data[1]) << 8) : 0;
    const bool whole = size >= 2 && size == 2 + 36 * count;
    // A file of the right length is read when every value in it is a finite number.
    bool finite = true;
    for (size_t i = 0; whole && i < 9 * count; ++i) {
        float value;
        std::memcpy(&value, data + 2 + 4 * i, 4);
        finite = finite && std::isfinite(value);
    }
    if (read != (whole && finite) || faces.size() != (read ? 9 * count : 0)) abort();
    for (size_t i = 0; i < faces.size(); ++i) {
        if (std::memcmp(&faces[i], data + 2 + 4 * i, 4) != 0) abort();
    }
    std::vector<float> decoded;
    if (qv::ai::decodeAIMeshFile(data, size, decoded) != whole || decoded.size() != (whole ? 9 * count : 0)) abort();
    return 0;
}
