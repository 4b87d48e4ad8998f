// Arbitrary bytes as a mesh's ".samples" file, then drained in batches: what loads must hand out
// each filled sample exactly once, write light bytes only inside its lightmap, and smooth and hand
// the lightmap on when it is destroyed; what is refused must leave the sampler empty.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/StandardMeshLightSampling.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    setChannelStream(&sink);
    sink.str("");

    auto* input = static_cast<io::IMemStream*>(new io::MemStream());
    if (size != 0) input->write(data, static_cast<uint32_t>(size));
    input->seek(io::Begin, 0);
    auto* sampling = new StandardMeshLightSampling();
    if (sampling->load(input, "fuzz.samples")) {
        const size_t count = sampling->getSampleList().size();
        if (uint64_t(sampling->getWidth()) * sampling->getHeight() != count) std::abort();
        if (sampling->getLightmap().size() != count || sampling->getRealSampleCount() > count) std::abort();
        if (sampling->getBlock(0).numSamples != sampling->getRealSampleCount()) std::abort();
        // Batch sizes and light values come from the input's first bytes.
        const uint32_t max = size > 0 ? 1 + data[0] % 7 : 1;
        std::vector<LightSample> out(max);
        uint64_t handed = 0;
        for (size_t round = 0;; ++round) {
            const uint32_t n = sampling->getSamples(0, max, out.data());
            if (n > max) std::abort();
            for (uint32_t i = 0; i < n; ++i) out[i].result[0] = float(data[(round + i) % size]) / 100.0f - 0.5f;
            sampling->updateSamples();
            handed += n;
            if (n == 0) break;
        }
        if (handed != sampling->getRealSampleCount()) std::abort();
    } else if (!sampling->getSampleList().empty() || !sampling->getLightmap().empty()) {
        std::abort();
    }
    sampling->release();
    input->release();
    Debug::flushPending();
    setChannelStream(nullptr);
    return 0;
}
