// Arbitrary bytes as a skin file read from a stream: a file that does not fit is refused without
// reading or writing outside its arrays; what loads is mapped to the sample soldier's skeleton and
// every vertex is blended in both modes, with a number past the last vertex in the list as well.
#include <cstdint>
#include <sstream>
#include <vector>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/BoneAnimation/Skin.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/MemStream.h"
#include "SampleSkeleton.h"

using korrin_fuzz::sampleSkeleton;
using vosk::anim::Skeleton;
using vosk::anim::Skin;

namespace {

vosk::zarn::io::IMemStream* streamOver(const uint8_t* data, size_t size) {
    auto* stream = static_cast<vosk::zarn::io::IMemStream*>(new vosk::zarn::io::MemStream());
    if (size != 0) stream->write(data, static_cast<uint32_t>(size));
    stream->seek(vosk::zarn::io::Begin, 0);
    return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    static const bool ready =
        (vosk::zarn::setChannelStream(&sink), Skeleton::initMemory(), sampleSkeleton() != nullptr);
    (void)ready;
    sink.str("");

    vosk::zarn::io::IMemStream* stream = streamOver(data, size);
    bool ok = false;
    {
        Skin skin("fuzz.skin", &ok, stream);
        stream->release();
        if (ok) {
            const size_t count = skin.getVertexInformation(sampleSkeleton()).size();
            std::vector<uint32_t> all(count + 1);
            for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint32_t>(i);
            std::vector<vosk::zarn::Vec3> out;
            skin.getBlendedVertices(sampleSkeleton(), out, &all, false);
            skin.getBlendedVertices(sampleSkeleton(), out, &all, true);
        }
    }
    vosk::zarn::Debug::flushPending();
    return 0;
}
