// Arbitrary bytes as a skeleton file: a file that does not fit is refused without reading or
// writing outside the bone array; what loads is copied and posed with depth limits and root
// matrices, IK targets on its bones and one branch disabled, all drawn from the input's own bytes.
#include <cstdint>
#include <cstring>
#include <sstream>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/MemStream.h"

using vosk::anim::Skeleton;
using vosk::zarn::Mat4;
using vosk::zarn::Vec3;

namespace {

// Draws values from the input's bytes, starting again at its first byte when they run out.
class Draw {
public:
    Draw(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    uint8_t byte() { return mSize == 0 ? 0 : mData[mAt++ % mSize]; }
    int32_t small(int32_t below) { return static_cast<int32_t>(byte()) % below; }
    float value() { return (static_cast<float>(byte()) - 128.0f) / 32.0f; }
    Vec3 vec() {
        const float x = value(), y = value();
        return Vec3(x, y, value());
    }
    Mat4 matrix() {
        Mat4 m = Mat4::getIdentity();
        for (int i = 0; i < 15; ++i)
            if (i % 4 != 3) m[i] = value();
        return m;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    static const bool ready = (vosk::zarn::setChannelStream(&sink), Skeleton::initMemory(), true);
    (void)ready;
    sink.str("");

    auto* stream = static_cast<vosk::zarn::io::IMemStream*>(new vosk::zarn::io::MemStream());
    if (size != 0) stream->write(data, static_cast<uint32_t>(size));
    stream->seek(vosk::zarn::io::Begin, 0);
    bool ok = false;
    Skeleton* loaded = new Skeleton("fuzz.ske", &ok, stream);
    stream->release();
    if (loaded != nullptr && ok) {
        Draw draw(data, size);
        const int count = loaded->getBoneCount();
        Skeleton* copy = new Skeleton(*loaded);
        if (copy != nullptr && count > 0) {
            for (int round = 0; round < 4; ++round) {
                copy->applyIk(draw.small(count + 2) - 1, draw.vec(), draw.matrix());
                copy->disableBoneTree(copy->getBone(draw.small(count)).nameIndex);
                copy->setPostAbsoluteBoneTransform(draw.small(count), draw.matrix());
                const Mat4 root = draw.matrix();
                copy->transform(draw.byte() & 1 ? &root : nullptr, draw.small(6) - 1);
                if (draw.byte() & 1) copy->resetDisableBoneTree();
                if (draw.byte() & 1) copy->removeAllPostAbsoluteBoneTransforms();
            }
            copy->setSkeletonCollisionBone(copy->getBone(draw.small(count)).nameIndex, 0.1f, 0.2f, 3);
            Skeleton second(*copy);
            second.transform(nullptr, -1);
            copy->clearAllIk();
            copy->transform(nullptr, -1);
        }
        delete copy;
    }
    delete loaded;
    vosk::zarn::Debug::flushPending();
    return 0;
}
