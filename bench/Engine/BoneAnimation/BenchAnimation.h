#pragma once
// The animations of the animation benchmarks: a 60-frame animation of chosen bones of the sample
// skeleton whose channels are runs of mixed lengths, written as an animation file and loaded from
// memory, and the same key frames held as float arrays with the baseline's application of them:
// the same interpolation, slerp and blend as playback.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Engine/BoneAnimation/BoneAnimation.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Io/MemStream.h"

namespace bench_animation {

using vosk::anim::BoneAnimation;
using vosk::anim::BoneManager;
using vosk::anim::Skeleton;
using vosk::zarn::Mat4;
using vosk::zarn::Quat;
using vosk::zarn::Vec3;

constexpr int kFrames = 60;
constexpr int kChannels = 7;

// ---- The animation file ---------------------------------------------------------------------------

inline void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A channel's runs: equal neighbours in constant runs, the rest in per-frame runs whose longest
// length cycles through 3, 20, 7 and 30 frames.
inline std::vector<uint16_t> encode(const std::vector<int16_t>& values) {
    static const size_t limits[] = {3, 20, 7, 30};
    std::vector<uint16_t> words;
    size_t i = 0, turn = 0;
    while (i < values.size()) {
        const size_t limit = limits[turn++ % 4];
        size_t j = i + 1;
        while (j < values.size() && values[j] == values[i]) ++j;
        if (j - i >= 2) {
            words.push_back(static_cast<uint16_t>((j - i) | 0x80 | (2 << 8)));
            words.push_back(static_cast<uint16_t>(values[i]));
        } else {
            j = i + 1;
            while (j < values.size() && j - i < limit && values[j] != values[j - 1]) ++j;
            words.push_back(static_cast<uint16_t>((j - i) | ((1 + j - i) << 8)));
            for (size_t k = i; k < j; ++k) words.push_back(static_cast<uint16_t>(values[k]));
        }
        i = j;
    }
    return words;
}

// The key value of a bone's channel at a frame, at precision 15, as a walk cycle's keys are: the
// rotations turn every frame (some hold still for frames 20 to 25), the root and the pelvis move,
// and the other bones keep their length (a constant translation).
inline int16_t keyValue(int bone, int frame, int channel) {
    const bool holds = (bone + channel) % 4 == 0 && frame >= 20 && frame <= 25;
    const float angle = 0.05f * static_cast<float>(holds ? 20 : frame) + 0.3f * static_cast<float>(bone);
    float v = 0.0f;
    switch (channel) {
        case 0: v = 0.3f * std::sin(angle); break;
        case 1: v = 0.2f * std::cos(1.3f * angle); break;
        case 2: v = 0.25f * std::sin(0.7f * angle); break;
        case 3: v = 0.8f + 0.1f * std::cos(angle); break;
        default:
            v = bone <= 1 ? 0.1f * std::sin(angle + static_cast<float>(channel))
                          : 0.05f * static_cast<float>(channel - 3);
            break;
    }
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}

// An animation file of the given skeleton bones, with their key values.
inline std::string animationFile(const Skeleton& skeleton, const std::vector<int>& bones) {
    std::string out;
    put32(out, 3);
    put16(out, static_cast<uint32_t>(bones.size()));
    for (int b : bones) {
        const std::string& name = BoneManager::getInstance().getBoneName(skeleton.getBone(b).nameIndex);
        put16(out, static_cast<uint32_t>(name.size()));
        out += name;
    }
    put32(out, kFrames);
    out += static_cast<char>(15);
    for (int b : bones) {
        std::vector<std::vector<uint16_t>> channels;
        size_t words = 0;
        for (int c = 0; c < kChannels; ++c) {
            std::vector<int16_t> values;
            for (int f = 0; f < kFrames; ++f) values.push_back(keyValue(b, f, c));
            channels.push_back(encode(values));
            words += channels.back().size();
        }
        put16(out, static_cast<uint32_t>(words));
        for (const auto& channel : channels) {
            put16(out, static_cast<uint32_t>(channel.size()));
            for (uint16_t w : channel) put16(out, w);
        }
    }
    return out;
}

// The key frames of a set of bones as floats: [bone][frame][channel].
struct FloatKeys {
    std::vector<int> bones;
    std::vector<float> values;
    const float* at(size_t track, int frame) const {
        return &values[(track * kFrames + static_cast<size_t>(frame)) * kChannels];
    }
};

// The frame pair and fraction of a looping animation at `time`, as playback chooses them.
inline void framesAt(float time, int& first, int& second, float& u) {
    float p = time - std::trunc(time);
    if (p < 0.0f) p += 1.0f;
    const float x = static_cast<float>(kFrames) * p;
    const auto k = static_cast<int>(x);
    first = k % kFrames;
    second = (first + 1) % kFrames;
    u = x - static_cast<float>(k);
}

// The baseline's application of one set of keys at a weight: the same interpolation and blend.
inline void applyFloats(const FloatKeys& keys, Skeleton& s, float time, float weight) {
    int first, second;
    float u;
    framesAt(time, first, second, u);
    for (size_t i = 0; i < keys.bones.size(); ++i) {
        const float* a = keys.at(i, first);
        const float* b = keys.at(i, second);
        Quat q;
        q.slerp(Quat(a[0], a[1], a[2], a[3]), Quat(b[0], b[1], b[2], b[3]), u);
        const Vec3 t(a[4] + (b[4] - a[4]) * u, a[5] + (b[5] - a[5]) * u, a[6] + (b[6] - a[6]) * u);
        Mat4& local = s.getBone(keys.bones[i]).localMatrix;
        if (weight >= 1.0f) {
            q.toMat(local);
            local[12] = t.x, local[13] = t.y, local[14] = t.z;
        } else {
            Quat current, blended;
            current.fromMat(local);
            const Vec3 t0(local[12], local[13], local[14]);
            blended.slerp(current, q, weight);
            blended.toMat(local);
            local[12] = t0.x + (t.x - t0.x) * weight;
            local[13] = t0.y + (t.y - t0.y) * weight;
            local[14] = t0.z + (t.z - t0.z) * weight;
        }
    }
}

// The animation of the keys' bones of `skeleton`, looping, loaded from its file; the keys receive
// its decoded values. The program ends when it does not load.
inline std::unique_ptr<BoneAnimation> loadAnimation(const Skeleton& skeleton, FloatKeys& keys) {
    const std::string file = animationFile(skeleton, keys.bones);
    auto* none = static_cast<vosk::zarn::io::IMemStream*>(new vosk::zarn::io::MemStream());
    auto animation = std::make_unique<BoneAnimation>("bench.anim", nullptr, none);
    none->release();
    if (!animation->loadFromMemory(reinterpret_cast<const uint8_t*>(file.data()), file.size())) std::exit(1);
    animation->setLooping(true);
    for (size_t i = 0; i < keys.bones.size(); ++i)
        for (int f = 0; f < kFrames; ++f)
            for (int c = 0; c < kChannels; ++c)
                keys.values.push_back(animation->getCompressed().GetValue(static_cast<int32_t>(i), f, c));
    return animation;
}

}  // namespace bench_animation
