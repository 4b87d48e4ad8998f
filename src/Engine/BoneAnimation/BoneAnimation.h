#pragma once
// Bone animations: per animated bone a sequence of key frames (a rotation quaternion and a
// translation), stored as run-length encoded 16-bit fixed-point values, read from an animation file
// and applied to a skeleton's local transforms at a normalised time, alone or blended.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::anim {

class Skeleton;

// The key data of one animation. A track per bone holds seven channels (rotation x, y, z, w and
// translation x, y, z); a channel is a sequence of runs covering every frame. A run is a header
// word (bits 0-6 the frames it covers, bit 7 set for one value for all of them, bits 8-15 its
// length in words with the header) followed by its signed values.
class CompressedAnim {
public:
    static constexpr int kChannels = 7;

    struct Track {
        uint16_t offsets[kChannels - 1] = {};  // where channels 1 to 6 start, in words of data
        std::vector<uint16_t> data;
    };

    uint16_t mNoFrames = 0;
    uint8_t mNoBones = 0;
    uint8_t mPrecisionBits = 15;
    std::vector<Track> mTracks;

    // One decoded value. A frame past the last gives the last frame's value; a bone or channel
    // outside the animation, or an animation without frames, gives 0.
    float GetValue(int32_t bone, int32_t frame, int32_t channel) const;
    // The rotation (channels 0-3) and translation (channels 4-6) of a frame. A frame at or past the
    // frame count is reported as an assertion and the last frame's values are given.
    void GetQuat(int32_t bone, int32_t frame, zarn::Quat& quat) const;
    void GetTrans(int32_t bone, int32_t frame, zarn::Vec3& trans) const;

    // The seven values of a track at two frames, both inside the animation: one walk of each
    // channel's runs reaches the first frame and goes on to the second (from the channel's start
    // again when the second comes before it, as at a loop's wrap).
    void GetKeyPair(int32_t bone, int32_t first, int32_t second, float (&a)[kChannels], float (&b)[kChannels]) const;

private:
    bool checkFrame(int32_t frame, int line) const;
};

class BoneAnimation {
public:
    // Position entries: not looked up yet, and a bone the skeleton lacks.
    static constexpr uint16_t kNotMapped = 0xFFFF;
    static constexpr uint16_t kNotInSkeleton = 0xFFFE;
    // The bone selector's direct-mode bit: the first frame is set as it is, without blending.
    static constexpr int32_t kDirectMode = 0x10000;

    // With a stream: `read` from it (the animation stays empty). Without: loads the file `name`
    // through the file layer. *ok (when given) is true only when the animation was had whole.
    BoneAnimation(const std::string& name, bool* ok, zarn::io::IStream* stream);
    ~BoneAnimation();
    BoneAnimation(const BoneAnimation&) = delete;
    BoneAnimation& operator=(const BoneAnimation&) = delete;

    // An animation's stream form carries nothing: both transfer no byte and succeed.
    bool read(zarn::io::IStream*) { return true; }
    bool write(zarn::io::IStream*) const { return true; }

    // Parses the bytes of a whole animation file (as the file loader does after reading it); false,
    // after the error naming the file and the reason, when they are not a sound animation, which is
    // then left empty. Used on an empty animation only.
    bool loadFromMemory(const uint8_t* data, size_t size);

    void removeAxisMovement(bool x, bool y, bool z) {
        mRemoveX = x;
        mRemoveY = y;
        mRemoveZ = z;
    }
    // The axes whose movement is taken out: x, y and z as the bits 1, 2 and 4.
    int removedAxes() const { return (mRemoveX ? 1 : 0) | (mRemoveY ? 2 : 0) | (mRemoveZ ? 4 : 0); }
    void setLooping(bool looping) { mLooping = looping; }
    bool getLooping() const { return mLooping; }
    const std::string& getName() const { return mName; }
    const CompressedAnim& getCompressed() const { return mAnim; }
    // The registered name index of each animated bone until the first application maps them.
    const std::vector<int16_t>& getBoneNames() const { return mBoneNames; }
    const std::vector<uint16_t>& getBonePositions() const { return mBonePositions; }

    // Samples the animation at `time` (0 to 1 spans it; looping wraps) and writes, or at a weight
    // below 1 blends into, the local transforms of the skeleton's bones. `boneSelector` above 0 with
    // bit 16 set samples the first frame directly; the rest is a depth limit (negative: none). The
    // first call maps the animation's bones against that skeleton for good. True when the
    // animation does not loop and the time is above 0.
    bool applyOnSkeleton(Skeleton& skeleton, float time, float weight, int32_t boneSelector);

private:
    void clear();
    void releaseTracks();

    bool mRemoveX = false, mRemoveY = false, mRemoveZ = false;
    bool mMapped = false;
    std::vector<uint16_t> mBonePositions;
    std::string mName;
    std::vector<int16_t> mBoneNames;
    CompressedAnim mAnim;
    bool mLooping = false;
    size_t mRegisteredBytes = 0;  // what the memory report holds for the tracks
};

}  // namespace vosk::anim
