// Arbitrary bytes read as a sequence of array blocks of every stored element type, as a geometry
// file's loader reads them: hostile counts must not allocate beyond the bytes present, and every
// block read whole must write back to the same bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Io/ArrayBlock.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

template <class T>
bool readAndCheck(IMemStream* in) {
    const uint32_t before = in->getPosition();
    std::vector<T> values;
    const bool whole = readBytes(in, values);
    const uint32_t read = in->getPosition() - before;
    // Never more elements than the bytes that arrived can hold.
    if (values.size() * BlockElement<T>::size > read) __builtin_trap();
    if (whole) {
        IMemStream* out = new MemStream();
        if (!writeBytes(out, values) || out->getSize() != read ||
            std::memcmp(out->getPtr(), in->getPtr() + before, read) != 0)
            __builtin_trap();
        out->release();
    }
    return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        setDebugCallback(DTAssert, [](DebugType, const std::string&, const std::string&, int, const std::string&,
                                      const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    IMemStream* stream = new MemStream();
    stream->write(data + 1, static_cast<uint32_t>(size - 1));
    stream->seek(Begin, 0);
    // The first byte picks the element types of the blocks in turn.
    for (unsigned choice = data[0], round = 0; round < 8; ++round, choice = choice >> 2 | choice << 6) {
        bool whole = false;
        switch ((choice + round) % 4) {
            case 0: whole = readAndCheck<uint8_t>(stream); break;
            case 1: whole = readAndCheck<uint16_t>(stream); break;
            case 2: whole = readAndCheck<uint32_t>(stream); break;
            default: whole = readAndCheck<Vec3>(stream); break;
        }
        if (!whole) break;
    }
    stream->release();
    Debug::flushPending();
    return 0;
}
