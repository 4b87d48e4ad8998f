#pragma once
// The sample soldier skeleton for the animation benchmarks, loaded from the shipped file; the
// program ends when it does not load.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Io/MemStream.h"

// Makes the skeleton pools and loads the sample skeleton from them.
inline vosk::anim::Skeleton* loadSampleSkeleton() {
    vosk::anim::Skeleton::initMemory();
    std::ifstream in(KORRIN_SOURCE_DIR "/sample/Animations/Soldier.ske", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* stream = static_cast<vosk::zarn::io::IMemStream*>(new vosk::zarn::io::MemStream());
    if (!bytes.empty()) stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->seek(vosk::zarn::io::Begin, 0);
    bool ok = false;
    auto* skeleton = new vosk::anim::Skeleton("Animations/Soldier.ske", &ok, stream);
    stream->release();
    if (skeleton == nullptr || !ok) {
        std::fprintf(stderr, "the sample skeleton did not load\n");
        std::exit(1);
    }
    return skeleton;
}
