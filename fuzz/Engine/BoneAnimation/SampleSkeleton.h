#pragma once
// The sample soldier's skeleton for the fuzz targets that pose or map against it: loaded once from
// the sample game's file (KORRIN_SAMPLE_SKELETON), which registers its bone names. The skeleton
// pools must exist.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Io/MemStream.h"

namespace korrin_fuzz {

inline vosk::anim::Skeleton* sampleSkeleton() {
    static vosk::anim::Skeleton* skeleton = [] {
        std::ifstream in(KORRIN_SAMPLE_SKELETON, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto* stream = static_cast<vosk::zarn::io::IMemStream*>(new vosk::zarn::io::MemStream());
        if (!bytes.empty()) stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        stream->seek(vosk::zarn::io::Begin, 0);
        bool ok = false;
        auto* loaded = new vosk::anim::Skeleton("Soldier.ske", &ok, stream);
        stream->release();
        if (!ok) std::abort();  // the sample skeleton must be there
        return loaded;
    }();
    return skeleton;
}

}  // namespace korrin_fuzz
