/*
 * Turns the bytes of an animation file into run-length encoded tracks, one per bone, and writes
 * sampled poses into a skeleton. Loading parses into local variables through Reader, has checkRuns
 * approve each channel, then registers the bone names and moves the result into the members.
 * Playback leans on that check: GetValue and GetKeyPair walk the runs without testing for the end
 * of the data. applyOnSkeleton turns a time into two key frames and a fraction, fetches both keys
 * of each mapped bone and interpolates them. Its first call trades the registered name indexes for
 * skeleton positions, which later calls reuse.
 */
#include "Engine/BoneAnimation/BoneAnimation.h"

#include <cmath>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/Io/File.h"

namespace vosk::anim {

namespace {

constexpr uint32_t kVersion = 3;
constexpr int kMaxBones = 255;          // playback keeps the bone count in 8 bits
constexpr uint32_t kMaxFrames = 65535;  // and the frame count in 16
constexpr int kMaxNameBytes = 256;
// The decoding scale is (1 << bits) - 1 in 32-bit unsigned arithmetic, and a shift by 32 would be
// undefined, so 31 is the highest precision it can take.
constexpr int kMaxPrecisionBits = 31;
// The largest sound file: every bone with the longest name and a track of 65535 words.
constexpr size_t kMaxFileBytes =
    4 + 2 + 4 + 1 + size_t(kMaxBones) * (2 + kMaxNameBytes + 2 + 2 * CompressedAnim::kChannels + 2 * 65535);

const char* const kSourcePath = "Engine/BoneAnimation/CompressedAnimation";
const char* const kMemoryCategory = "Animation";

// Reads little-endian fields from a file's bytes; every read says whether the bytes were there.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    size_t left() const { return mSize - mAt; }
    bool u8(uint8_t& v) {
        if (left() < 1) return false;
        v = mData[mAt++];
        return true;
    }
    bool u16(uint16_t& v) {
        if (left() < 2) return false;
        // The low byte comes first: the bytes 34 12 (hex) read as 0x1234.
        v = static_cast<uint16_t>(mData[mAt] | (mData[mAt + 1] << 8));
        mAt += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        uint16_t lo = 0, hi = 0;
        // All four bytes are asked for before either half is read, so a failed read leaves the
        // position where it was.
        if (left() < 4 || !u16(lo) || !u16(hi)) return false;
        v = lo | (uint32_t(hi) << 16);
        return true;
    }
    // Hands out a pointer into the caller's buffer rather than a copy, so it is good only while
    // that buffer lives. Asking for more than is left moves nothing and gives nullptr.
    const uint8_t* bytes(size_t n) {
        if (left() < n) return nullptr;
        const uint8_t* p = mData + mAt;
        mAt += n;
        return p;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
};

// The reason a channel's runs do not cover its frames safely, or empty when they do: every run
// covers 1 to 127 frames, holds its values (one for a constant run, one per frame otherwise) and
// ends inside the channel, and together they cover every frame.
std::string checkRuns(const uint16_t* words, uint32_t count, uint32_t frames) {
    // Both counters are 32 bits wide, so adding a run's length (at most 255) to a position within
    // a 16-bit word count cannot wrap.
    uint32_t pos = 0, covered = 0;
    while (covered < frames) {
        if (pos >= count)
            return "its runs cover " + std::to_string(covered) + " of " + std::to_string(frames) + " frames";
        const uint16_t header = words[pos];
        const uint32_t runFrames = header & 0x7Fu;
        const uint32_t length = header >> 8;
        // Header 0x0403 covers 3 frames in 4 words: itself and three values. Header 0x0285 has bit
        // 7 set and covers 5 frames in 2 words: itself and the one shared value.
        const uint32_t needed = (header & 0x80u) != 0 ? 2 : 1 + runFrames;
        const std::string at = "the run at word " + std::to_string(pos);
        if (runFrames == 0) return at + " covers no frame";
        // A length above the need is accepted, and the walk steps over the extra words. A length
        // below it would let a value be read from the next run. As the need is at least 2, pos
        // moves forward on every pass and the loop ends.
        if (length < needed)
            return at + " is " + std::to_string(length) + " words long, below the " + std::to_string(needed) +
                   " it needs";
        if (pos + length > count) return at + " reaches past the channel's " + std::to_string(count) + " words";
        // The last run may cover more frames than remain; words after it are not examined, because
        // playback stops at or before that run.
        covered += runFrames;
        pos += length;
    }
    return std::string();
}

}  // namespace

// ---- Key data ------------------------------------------------------------------------------------

float CompressedAnim::GetValue(int32_t bone, int32_t frame, int32_t channel) const {
    if (bone < 0 || bone >= mNoBones || static_cast<size_t>(bone) >= mTracks.size() || channel < 0 ||
        channel >= kChannels || mNoFrames == 0)
        return 0.0f;
    if (frame < 0) frame = 0;
    if (frame >= mNoFrames) frame = mNoFrames - 1;
    const Track& track = mTracks[static_cast<size_t>(bone)];
    // Channel 0 starts at word 0 and has no stored offset, so the offset of channel c sits at
    // index c - 1.
    const uint16_t* base = track.data.data() + (channel == 0 ? 0 : track.offsets[channel - 1]);
    // The loader made sure the runs cover every frame inside the channel.
    int32_t f = frame;
    uint32_t pos = 0;
    // Skips whole runs until f, the frame counted from the current run's start, falls inside one.
    // With the runs 0x0403 and 0x0285, frame 5 passes the first (f becomes 2, pos becomes 4) and
    // takes the constant at word 5, while frame 1 stays in the first and takes word 2.
    while (f > static_cast<int32_t>(base[pos] & 0x7Fu) - 1) {
        f -= base[pos] & 0x7F;
        pos += base[pos] >> 8;
    }
    const uint16_t word = (base[pos] & 0x80u) != 0 ? base[pos + 1] : base[pos + 1 + static_cast<uint32_t>(f)];
    // The stored word is signed and the scale is the largest value of mPrecisionBits bits. At 15
    // bits the scale is 32767, so 32767 decodes to 1.0 and -32767 to -1.0; fewer bits give a wider
    // range in coarser steps.
    const float scale = static_cast<float>((uint32_t(1) << mPrecisionBits) - 1);
    return static_cast<float>(static_cast<int16_t>(word)) / scale;
}

void CompressedAnim::GetKeyPair(int32_t bone, int32_t first, int32_t second, float (&a)[kChannels],
                                float (&b)[kChannels]) const {
    // Unlike GetValue, nothing is checked here: the bone must have a track, and both frames must
    // lie in 0 to mNoFrames - 1, or the walk runs off the channel.
    const Track& track = mTracks[static_cast<size_t>(bone)];
    const float scale = static_cast<float>((uint32_t(1) << mPrecisionBits) - 1);
    for (int channel = 0; channel < kChannels; ++channel) {
        const uint16_t* base = track.data.data() + (channel == 0 ? 0 : track.offsets[channel - 1]);
        uint32_t pos = 0;
        int32_t f = first;
        while (f >= static_cast<int32_t>(base[pos] & 0x7Fu)) {
            f -= base[pos] & 0x7F;
            pos += base[pos] >> 8;
        }
        a[channel] =
            static_cast<float>(static_cast<int16_t>(base[pos + 1 + ((base[pos] & 0x80u) != 0 ? 0u : uint32_t(f))])) /
            scale;
        if (second >= first) {
            // f is still relative to the run at pos, so adding the distance between the frames
            // continues the walk from there. For first 2 and second 3 with the runs 0x0403 and
            // 0x0285, f goes from 2 to 3, which leaves the first run and lands on f = 0 in the
            // second.
            f += second - first;
        } else {
            pos = 0;
            f = second;
        }
        while (f >= static_cast<int32_t>(base[pos] & 0x7Fu)) {
            f -= base[pos] & 0x7F;
            pos += base[pos] >> 8;
        }
        b[channel] =
            static_cast<float>(static_cast<int16_t>(base[pos + 1 + ((base[pos] & 0x80u) != 0 ? 0u : uint32_t(f))])) /
            scale;
    }
}

bool CompressedAnim::checkFrame(int32_t frame, int line) const {
    if (frame < mNoFrames) return true;
    zarn::Debug::constdebug(zarn::DTAssert, kSourcePath, line, "frame < mNoFrames")
        << "Trying to play frame number " << frame << " of an animation with " << mNoFrames;
    return false;
}

void CompressedAnim::GetQuat(int32_t bone, int32_t frame, zarn::Quat& quat) const {
    // Without any frames this makes the frame -1, which does no harm because GetValue gives 0
    // before it uses the frame. A negative frame passes checkFrame and is raised to 0 in GetValue.
    if (!checkFrame(frame, 17)) frame = mNoFrames - 1;
    quat.x = GetValue(bone, frame, 0);
    quat.y = GetValue(bone, frame, 1);
    quat.z = GetValue(bone, frame, 2);
    quat.w = GetValue(bone, frame, 3);
}

void CompressedAnim::GetTrans(int32_t bone, int32_t frame, zarn::Vec3& trans) const {
    if (!checkFrame(frame, 26)) frame = mNoFrames - 1;
    trans.x = GetValue(bone, frame, 4);
    trans.y = GetValue(bone, frame, 5);
    trans.z = GetValue(bone, frame, 6);
}

// ---- Loading -------------------------------------------------------------------------------------

BoneAnimation::BoneAnimation(const std::string& name, bool* ok, zarn::io::IStream* stream) : mName(name) {
    // Failure is set first, so the early returns below need not report it themselves.
    if (ok != nullptr) *ok = false;
    if (stream != nullptr) {
        const bool read = this->read(stream);
        if (ok != nullptr) *ok = read;
        return;
    }
    zarn::io::File file;
    if (!file.open(name, zarn::io::Open, zarn::io::Read, 0)) return;
    const int32_t size = file.getSize();
    // The limit is tested before the buffer is allocated, so a huge file costs no memory. The
    // negative test has to come first, as the cast would turn a negative size into a very large
    // one.
    if (size < 0 || static_cast<size_t>(size) > kMaxFileBytes) {
        zarn::streamError() << "BoneAnimation file " << mName << " refused: its size of " << size
                            << " bytes is more than any animation file holds";
        return;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    // An empty file skips the read and goes on to loadFromMemory, which refuses it for lacking a
    // version.
    if (size > 0 && file.read(buffer.data(), static_cast<uint32_t>(size)) != static_cast<uint32_t>(size)) {
        zarn::streamError() << "BoneAnimation file " << mName << " refused: it could not be read whole";
        return;
    }
    const bool loaded = loadFromMemory(buffer.data(), buffer.size());
    if (ok != nullptr) *ok = loaded;
}

BoneAnimation::~BoneAnimation() { releaseTracks(); }

void BoneAnimation::releaseTracks() {
    // The report must be given back under the same category, name and byte count it was registered
    // with. Setting the count to zero afterwards keeps a second call, such as the destructor's
    // after clear, from unregistering twice.
    if (mRegisteredBytes != 0) {
        zarn::MemoryInfoCenter::unregisterMemory(kMemoryCategory, "BoneAnimation", mName,
                                                 static_cast<unsigned>(mRegisteredBytes));
        mRegisteredBytes = 0;
    }
    mAnim.mTracks.clear();
}

// Resets what a load fills in. The name, the looping flag and the removed axes are settings of the
// object and stay as they are.
void BoneAnimation::clear() {
    releaseTracks();
    mMapped = false;
    mBonePositions.clear();
    mBoneNames.clear();
    mAnim.mNoFrames = 0;
    mAnim.mNoBones = 0;
    mAnim.mPrecisionBits = 15;
}

bool BoneAnimation::loadFromMemory(const uint8_t* data, size_t size) {
    clear();
    Reader in(data, size);
    std::string reason;
    std::vector<std::string> names;
    uint32_t frames = 0;
    uint8_t bits = 0;
    std::vector<CompressedAnim::Track> tracks;
    // Parsing fills only locals, so a file refused at any point leaves the members as clear set
    // them. The lambda lets each check return early while the error is reported in one place after
    // it.
    const bool parsed = [&] {
        uint32_t version = 0;
        if (!in.u32(version)) {
            reason = "the file ends before its version";
            return false;
        }
        if (version != kVersion) {
            // This message is written directly and reason stays empty, so the general refusal
            // message below is not added to it.
            zarn::streamError() << "BoneAnimation file " << mName << " wrong file version " << version << "\n";
            return false;
        }
        uint16_t boneCount = 0;
        if (!in.u16(boneCount)) {
            reason = "the file ends before its bone count";
            return false;
        }
        if (boneCount > kMaxBones) {
            reason = "bone count " + std::to_string(boneCount) + " is above " + std::to_string(kMaxBones);
            return false;
        }
        for (int i = 0; i < boneCount; ++i) {
            const std::string at = "bone " + std::to_string(i) + ": ";
            uint16_t length = 0;
            if (!in.u16(length)) {
                reason = at + "the file ends before its name";
                return false;
            }
            if (length > kMaxNameBytes) {
                reason =
                    at + "name of " + std::to_string(length) + " bytes is longer than " + std::to_string(kMaxNameBytes);
                return false;
            }
            const uint8_t* bytes = in.bytes(length);
            if (bytes == nullptr) {
                reason = at + "the file ends inside its name";
                return false;
            }
            names.push_back(BoneManager::nameFromFile(reinterpret_cast<const char*>(bytes), length));
        }
        if (!in.u32(frames)) {
            reason = "the file ends before its frame count";
            return false;
        }
        // The frame count is checked before the tracks are read because checkRuns needs it.
        // Refusing zero also means that each channel must hold at least one run.
        if (frames == 0 || frames > kMaxFrames) {
            reason = "frame count " + std::to_string(frames) + " is not between 1 and " + std::to_string(kMaxFrames);
            return false;
        }
        if (!in.u8(bits)) {
            reason = "the file ends before its precision";
            return false;
        }
        if (bits < 1 || bits > kMaxPrecisionBits) {
            reason = "precision of " + std::to_string(bits) + " bits is not between 1 and " +
                     std::to_string(kMaxPrecisionBits);
            return false;
        }
        tracks.resize(boneCount);
        for (int b = 0; b < boneCount; ++b) {
            CompressedAnim::Track& track = tracks[static_cast<size_t>(b)];
            const std::string at = "track " + std::to_string(b) + ": ";
            uint16_t dataWords = 0;
            if (!in.u16(dataWords)) {
                reason = at + "the file ends before its data size";
                return false;
            }
            // The buffer is sized from the track's declared word count. Channels may fill less of
            // it; the remaining words stay zero and no offset or run leads to them.
            track.data.assign(dataWords, 0);
            uint32_t total = 0;
            for (int c = 0; c < CompressedAnim::kChannels; ++c) {
                const std::string channel = "track " + std::to_string(b) + ", channel " + std::to_string(c) + ": ";
                uint16_t words = 0;
                if (!in.u16(words)) {
                    reason = channel + "the file ends before it";
                    return false;
                }
                // Keeps the copy below inside track.data. It also holds total to 65535 at most, so
                // the cast to a 16-bit offset loses nothing.
                if (total + words > dataWords) {
                    reason = channel + "it ends past the track's " + std::to_string(dataWords) + " words";
                    return false;
                }
                const uint8_t* bytes = in.bytes(size_t(words) * 2);
                if (bytes == nullptr) {
                    reason = channel + "the file ends inside it";
                    return false;
                }
                uint16_t* into = track.data.data() + total;
                for (uint32_t w = 0; w < words; ++w)
                    into[w] = static_cast<uint16_t>(bytes[2 * w] | (bytes[2 * w + 1] << 8));
                const std::string runs = checkRuns(into, words, frames);
                if (!runs.empty()) {
                    reason = channel + runs;
                    return false;
                }
                total += words;
                // The end of channel c is the start of channel c + 1, which is stored at index c.
                // The last channel has no successor to record.
                if (c + 1 < CompressedAnim::kChannels) track.offsets[c] = static_cast<uint16_t>(total);
            }
        }
        return true;
    }();
    if (!parsed) {
        if (!reason.empty()) zarn::streamError() << "BoneAnimation file " << mName << " refused: " << reason;
        return false;
    }
    std::vector<int16_t> indexes;
    for (const std::string& name : names) {
        // addBoneName is called only once the whole file has parsed, so a malformed file adds no
        // names through it.
        const int16_t index = BoneManager::getInstance().addBoneName(name);
        if (index < 0) {
            zarn::streamError() << "BoneAnimation file " << mName << " refused: its bone name \"" << name
                                << "\" cannot be registered";
            return false;
        }
        indexes.push_back(index);
    }
    mBoneNames = std::move(indexes);
    // Names, positions and tracks share one order: entry i of each belongs to track i.
    // applyOnSkeleton depends on this when it looks up positions.
    mBonePositions.assign(names.size(), kNotMapped);
    mAnim.mNoFrames = static_cast<uint16_t>(frames);
    mAnim.mNoBones = static_cast<uint8_t>(names.size());
    mAnim.mPrecisionBits = bits;
    mAnim.mTracks = std::move(tracks);
    // Counts each Track structure plus two bytes per data word. An animation without bones counts
    // zero and is not registered, which matches the zero test in releaseTracks.
    mRegisteredBytes = mAnim.mTracks.size() * sizeof(CompressedAnim::Track);
    for (const CompressedAnim::Track& track : mAnim.mTracks) mRegisteredBytes += track.data.size() * sizeof(uint16_t);
    if (mRegisteredBytes != 0)
        zarn::MemoryInfoCenter::registerMemory(kMemoryCategory, "BoneAnimation", mName,
                                               static_cast<unsigned>(mRegisteredBytes));
    return true;
}

// ---- Playback ------------------------------------------------------------------------------------

bool BoneAnimation::applyOnSkeleton(Skeleton& skeleton, float time, float weight, int32_t boneSelector) {
    if (!mMapped) {
        mMapped = true;
        for (size_t i = 0; i < mBonePositions.size(); ++i) {
            if (mBonePositions[i] != kNotMapped) continue;
            const int32_t position = i < mBoneNames.size() ? skeleton.getBoneIndex(mBoneNames[i]) : -1;
            mBonePositions[i] = position < 0 ? kNotInSkeleton : static_cast<uint16_t>(position);
        }
        // The name indexes have served their purpose once the positions are known. Emptying them
        // is why getBoneNames gives nothing after the first application.
        mBoneNames.clear();
    }
    // A time that is not a number (or infinite) plays as 0.
    if (!std::isfinite(time)) time = 0.0f;
    // Taken after the replacement above, so a time that is not finite gives false.
    const bool result = !mLooping && time > 0.0f;
    const int32_t frames = mAnim.mNoFrames;
    if (frames == 0) return result;

    // The two key frames and the fraction between them, both frames inside 0..frames - 1.
    int32_t first = 0, second = 0;
    float u = 0.0f;
    if (!mLooping && time >= 1.0f) {
        // At or past the end, the last pair is used with u = 1, which lands on the last frame.
        // With a single frame both indexes are 0.
        first = frames >= 2 ? frames - 2 : 0;
        second = frames - 1;
        u = 1.0f;
    } else if (!mLooping && time < 0.0f) {
        first = 0;
        second = frames >= 2 ? 1 : 0;
    } else {
        // trunc rounds toward zero, so a negative time leaves a negative fraction, and adding 1
        // wraps it: -0.25 becomes 0.75.
        float p = time - std::trunc(time);
        if (p < 0.0f) p += 1.0f;
        // Looping counts one more interval, from the last frame back to the first. With 11 frames,
        // time 0.25 gives x = 2.5 without looping: frames 2 and 3, u = 0.5. Looping at 0.95 gives
        // x = 10.45: frames 10 and 0, u about 0.45.
        const int32_t last = mLooping ? frames : frames - 1;
        const float x = static_cast<float>(last) * p;
        const auto k = static_cast<int32_t>(x);
        // A tiny negative time can round p up to exactly 1, making k equal to frames when looping;
        // the remainder brings it back to frame 0.
        first = k % frames;
        second = (first + 1) % frames;
        u = x - static_cast<float>(k);
    }

    bool direct = false;
    // The test for above 0 matters because a negative selector such as -1 also has bit 16 set, yet
    // means no depth limit. The selector 0x10003 gives direct mode with depth limit 3.
    if (boneSelector > 0 && (boneSelector & kDirectMode) != 0) {
        boneSelector &= ~kDirectMode;
        direct = true;
    }
    const int32_t depthLimit = boneSelector;

    for (int track = 0; track < mAnim.mNoBones; ++track) {
        const uint16_t b = mBonePositions[static_cast<size_t>(track)];
        // A skeleton with fewer bones than the one the animation was mapped against is not written
        // past its end.
        if (b == kNotInSkeleton || b == kNotMapped || b >= skeleton.getBoneCount()) continue;
        Skeleton::Bone& bone = skeleton.getBone(b);
        if (depthLimit >= 0 && bone.depth > depthLimit) continue;
        Mat4& local = bone.localMatrix;
        // Direct mode takes the key at `first` alone; the fraction u and the weight play no part.
        if (direct) {
            zarn::Quat q1;
            zarn::Vec3 t1;
            mAnim.GetQuat(track, first, q1);
            mAnim.GetTrans(track, first, t1);
            q1.toMat(local);
            local[12] = t1.x, local[13] = t1.y, local[14] = t1.z;
            continue;
        }
        float k1[CompressedAnim::kChannels], k2[CompressedAnim::kChannels];
        mAnim.GetKeyPair(track, first, second, k1, k2);
        zarn::Quat q;
        q.slerp(zarn::Quat(k1[0], k1[1], k1[2], k1[3]), zarn::Quat(k2[0], k2[1], k2[2], k2[3]), u);
        const zarn::Vec3 t(k1[4] + (k2[4] - k1[4]) * u, k1[5] + (k2[5] - k1[5]) * u, k1[6] + (k2[6] - k1[6]) * u);
        if (weight >= 1.0f) {
            q.toMat(local);
            local[12] = t.x, local[13] = t.y, local[14] = t.z;
        } else {
            zarn::Quat current;
            current.fromMat(local);
            // The old translation is copied before toMat writes to local, so the blend starts from
            // the bone's previous place whatever toMat does to these entries. At weight 0.25,
            // moving from 4 toward 8 gives 5.
            const zarn::Vec3 t0(local[12], local[13], local[14]);
            zarn::Quat blended;
            blended.slerp(current, q, weight);
            blended.toMat(local);
            local[12] = t0.x + (t.x - t0.x) * weight;
            local[13] = t0.y + (t.y - t0.y) * weight;
            local[14] = t0.z + (t.z - t0.z) * weight;
        }
    }
    return result;
}

}  // namespace vosk::anim
