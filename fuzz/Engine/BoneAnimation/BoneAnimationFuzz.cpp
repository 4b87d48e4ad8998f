// Arbitrary bytes as a bone animation file, read through the file layer: a file that does not fit
// is refused without reading or writing outside its tracks; what loads is applied to copies of the
// sample soldier's skeleton at times, weights and bone selectors drawn from the input's own bytes,
// looping and not, and the skeleton is transformed.
#include <cstdint>
#include <string>

#include "../IoFile/FileFuzzSupport.h"
#include "SampleSkeleton.h"
#include "Engine/BoneAnimation/BoneAnimation.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Io/FileManager.h"

using korrin_fuzz::sampleSkeleton;
using vosk::anim::BoneAnimation;
using vosk::anim::Skeleton;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrin_fuzz::setUpFileModule();
    static const bool ready = (Skeleton::initMemory(), sampleSkeleton() != nullptr);
    (void)ready;
    auto* disk = new korrin_fuzz::MemoryFileSystem(data, size);
    auto* files = new vosk::zarn::io::FileManager();
    files->setBaseSystem(disk);
    vosk::zarn::io::fileManager = files;
    {
        bool ok = false;
        BoneAnimation animation("fuzz.anim", &ok, nullptr);
        if (ok) {
            korrin_fuzz::ByteReader draw(data, size);
            Skeleton pose(*sampleSkeleton());
            static const int32_t selectors[] = {-1, 0, 1, 3, 7, 0x10000, 0x10003, -0x10000 - 2, 0x7FFFFFFF};
            for (int round = 0; round < 6; ++round) {
                animation.setLooping((draw.take<uint8_t>() & 1) != 0);
                const float time = static_cast<float>(draw.take<int8_t>()) / 32.0f;
                const float weight = static_cast<float>(draw.take<uint8_t>()) / 128.0f;
                const int32_t selector = selectors[draw.take<uint8_t>() % std::size(selectors)];
                animation.applyOnSkeleton(pose, time, weight, selector);
                pose.transform(nullptr, -1);
            }
            vosk::zarn::Quat q;
            vosk::zarn::Vec3 t;
            const auto& keys = animation.getCompressed();
            keys.GetQuat(keys.mNoBones - 1, keys.mNoFrames, q);
            keys.GetTrans(0, keys.mNoFrames + 5, t);
        }
    }
    vosk::zarn::io::fileManager = nullptr;
    files->release();
    disk->release();
    vosk::zarn::Debug::flushPending();
    return 0;
}
