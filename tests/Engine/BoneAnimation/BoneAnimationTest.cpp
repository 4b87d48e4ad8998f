// Bone animations from animation files made by the skeleton file tool: the shipped sample, the
// refused files, decoding, the frame choice at every kind of time, weights, bone selectors, and the
// quaternion matrix and interpolation that playback uses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/BoneAnimation/BoneAnimation.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/MemoryInfoCenter.h"

#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/IoFile/IoTestSupport.h"

using vosk::anim::BoneAnimation;
using vosk::anim::BoneManager;
using vosk::anim::Skeleton;
using vosk::zarn::Mat4;
using vosk::zarn::Quat;
using vosk::zarn::Vec3;

namespace bone_animation_cases {

// The tests use these to index getBone(), and the mapping test expects the same numbers as the
// first entries of getBonePositions(), so they must follow the bone order of the tool's "sample"
// skeleton.
constexpr int kPelvis = 1, kSpine = 2, kHead = 7;  // positions in the sample skeleton

// The function-local static runs the tool once per process, and later calls return the same
// string. A failed run is reported only in the test that asked first, because the cached bytes are
// not made again.
const std::string& sampleSkeleton() {
    static const std::string bytes = korrin_test::skeletonBytes("sample");
    return bytes;
}
const std::string& sampleAnimation() {
    static const std::string bytes = korrin_test::skeletonBytes("anim-sample");
    return bytes;
}
// The tool's ramp of `frames` frames: frame f turns 10f degrees about z, tz = 1000 (f + 1) / 32767.
const std::string& ramp(int frames) {
    // Six slots allow frame counts 0 to 5, and the index is not checked, so a longer ramp needs a
    // larger array. An empty slot means "not made yet", so each count costs one run of the tool.
    static std::string bytes[6];
    if (bytes[frames].empty()) bytes[frames] = korrin_test::skeletonBytes("anim-ramp", std::to_string(frames));
    return bytes[frames];
}

// The ramp's key values of a fractional frame between `first` and `second`.
float rampZ(int first, int second, float u) {
    // For first 1, second 2 and u 0.2 the keys are 2000/32767 and 3000/32767, giving 2200/32767.
    // Passing the same frame twice gives that key itself, which the exact comparisons use.
    const float a = 1000.0f * static_cast<float>(first + 1) / 32767.0f;
    const float b = 1000.0f * static_cast<float>(second + 1) / 32767.0f;
    return a + (b - a) * u;
}
// The angle about z of a local transform, in degrees.
float angleOf(const Mat4& m) { return std::atan2(m(1, 0), m(0, 0)) * 57.29578f; }

class BoneAnimationTest : public ::testing::Test {
protected:
    // Reading empties the log, so each check sees just what was written since the previous one. A
    // test that expects silence must therefore not leave older text unread.
    std::string channels() { return mChannels.take(); }
    // An animation of these bytes, named "t.anim"; *ok receives whether it loaded.
    std::unique_ptr<BoneAnimation> load(const std::string& bytes, bool* ok = nullptr) {
        // The stream form of the constructor reads nothing and only gives the animation its name,
        // so an empty stream will do. The bytes go in through loadFromMemory() below.
        vosk::zarn::io::IMemStream* stream = korrin_test::skeletonStream("");
        auto animation = std::make_unique<BoneAnimation>("t.anim", nullptr, stream);
        stream->release();
        // With `ok` given, the caller judges the result and the log stays unread for it. Without
        // it, a refusal fails the test and the log's text, which holds the reason, becomes the
        // failure message.
        const bool loaded = animation->loadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (ok != nullptr)
            *ok = loaded;
        else
            EXPECT_TRUE(loaded) << channels();
        return animation;
    }
    // loadSkeleton() emplaces into mSkeleton, which destroys the skeleton held before. Each call
    // thus starts again from the file's pose, with nothing left of earlier playback.
    Skeleton& skeleton() {
        bool ok = false;
        korrin_test::loadSkeleton(mSkeleton, sampleSkeleton(), &ok, "s.ske");
        EXPECT_TRUE(ok);
        return *mSkeleton;
    }
    // Applies the ramp of `frames` frames to the sample skeleton and answers it.
    Skeleton& play(int frames, float time, bool looping, float weight = 1.0f, int32_t selector = -1) {
        // The fresh skeleton matters for weights below 1: they blend from the pose already there,
        // which here is the bind pose.
        Skeleton& s = skeleton();
        mAnimation = load(ramp(frames));
        mAnimation->setLooping(looping);
        mAnimation->applyOnSkeleton(s, time, weight, selector);
        return s;
    }

    // The pools come first because members are destroyed in reverse order: mSkeleton must give its
    // bones back before closeMemory() runs. The log stands before both engine objects, so it also
    // outlives them.
    korrin_test::SkeletonPools mPools;
    korrin_test::ChannelLog mChannels;
    std::optional<Skeleton> mSkeleton;
    std::unique_ptr<BoneAnimation> mAnimation;
};

TEST_F(BoneAnimationTest, ShippedSampleIsTheToolsOutput) {
    // The two are compared byte for byte, so a change to the tool's output or to the shipped file
    // alone fails here until the file is made again.
    EXPECT_EQ(korrin_test::readText(korrin_test::sourceDir() + "/sample/Animations/3P/Lb_Idle.anim"), sampleAnimation())
        << "remake it with: /usr/bin/python3 tools/testtools/skeleton_files.py anim-sample "
           "sample/Animations/3P/Lb_Idle.anim";
}

TEST_F(BoneAnimationTest, SampleDecodesItsRunsAndRegistersItsNames) {
    // The counter is compared with this starting value instead of with zero, once while the
    // animation is alive and once after the block has destroyed it.
    const auto before = vosk::zarn::getSystemMemory("Animation", "BoneAnimation", "t.anim").bytes;
    {
        auto a = load(sampleAnimation());
        const auto& k = a->getCompressed();
        EXPECT_EQ(k.mNoFrames, 2);
        EXPECT_EQ(k.mNoBones, 2);
        EXPECT_EQ(k.mPrecisionBits, 15);
        ASSERT_EQ(a->getBoneNames().size(), 2u);
        EXPECT_EQ(BoneManager::getInstance().getBoneName(a->getBoneNames()[0]), "bip01 pelvis");
        // The name is looked up in capitals and must give the index that loading registered, so
        // the registry ignores case.
        EXPECT_EQ(a->getBoneNames()[1], BoneManager::getInstance().getBoneNameIndex("BIP01 SPINE"));
        // Offsets count words within a track, so channel 3 starts at 2 + 2 + 3 = 7. Channels 0 to
        // 3 are the rotation and 4 to 6 the translation.
        EXPECT_EQ(k.mTracks[1].offsets[2], 7);  // after x, y (2 words each) and z (3 words)
        for (int f = 0; f < 2; ++f) {
            // A value is the stored integer divided by 2^15 - 1 = 32767. Both frames read the same
            // number because one constant run covers them.
            EXPECT_EQ(k.GetValue(0, f, 3), 1.0f);  // 32767 at precision 15, a constant run
            EXPECT_EQ(k.GetValue(1, f, 6), 3277.0f / 32767.0f);
        }
        EXPECT_EQ(k.GetValue(0, 1, 6), 29490.0f / 32767.0f);
        EXPECT_EQ(k.GetValue(1, 1, 2), 8481.0f / 32767.0f);
        // The registered size is the two track records plus their words: 15 + 16 words of 2 bytes
        // make 62 bytes of key data.
        EXPECT_EQ(vosk::zarn::getSystemMemory("Animation", "BoneAnimation", "t.anim").bytes - before,
                  2 * sizeof(vosk::anim::CompressedAnim::Track) + (15 + 16) * 2u);
        {
            const auto ramped = load(ramp(5));  // its ty alternates 32767 and -32767
            // Frames 0 and 3 fall on opposite sides of the alternation, so this pair shows that
            // the sign survives decoding at full scale.
            EXPECT_EQ(ramped->getCompressed().GetValue(2, 0, 5), 1.0f);
            EXPECT_EQ(ramped->getCompressed().GetValue(2, 3, 5), -1.0f);
        }
        // The log is checked here, before the deliberate out-of-range reads, so that it speaks
        // only for normal decoding.
        EXPECT_EQ(channels(), "");

        // Past the last frame: the assertion, then the last frame.
        korrin_test::AssertCapture capture;
        Quat q;
        Vec3 t;
        // The valid frames are 0 and 1. Both calls report and then carry on with frame 1, which is
        // why q.z and t.z below equal the GetValue() results for frame 1.
        k.GetQuat(1, 2, q);
        k.GetTrans(0, 7, t);
        const auto& reports = capture.get();
        // The reports are indexed below, so a wrong count must end the test here. They arrive in
        // call order, the rotation's first.
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0].expression, "frame < mNoFrames");
        EXPECT_EQ(reports[0].path, "Engine/BoneAnimation/CompressedAnimation");
        EXPECT_EQ(reports[0].line, 17);
        EXPECT_EQ(reports[0].message, "Trying to play frame number 2 of an animation with 2");
        EXPECT_EQ(reports[1].line, 26);
        EXPECT_EQ(reports[1].message, "Trying to play frame number 7 of an animation with 2");
        EXPECT_EQ(q.z, 8481.0f / 32767.0f);
        EXPECT_EQ(t.z, 29490.0f / 32767.0f);
    }
    // The animation went out of scope with the block, so its destructor must have taken the same
    // number of bytes off the counter again.
    EXPECT_EQ(vosk::zarn::getSystemMemory("Animation", "BoneAnimation", "t.anim").bytes, before);
}

TEST_F(BoneAnimationTest, DamagedFilesAreRefusedWithTheirReason) {
    // Every refusal but the one for the version starts with this text. The version message has its
    // own wording and ends with a line break.
    const std::string refused = "\nSTREAM_ERROR: BoneAnimation file t.anim refused: ";
    struct Case {
        const char* kind;
        std::string message;
    } cases[] = {
        {"version2", "\nSTREAM_ERROR: BoneAnimation file t.anim wrong file version 2\n"},
        {"bones256", refused + "bone count 256 is above 255"},
        {"frames0", refused + "frame count 0 is not between 1 and 65535"},
        {"frames65536", refused + "frame count 65536 is not between 1 and 65535"},
        {"bits0", refused + "precision of 0 bits is not between 1 and 31"},
        {"bits32", refused + "precision of 32 bits is not between 1 and 31"},
        {"name257", refused + "bone 1: name of 257 bytes is longer than 256"},
        {"wordsum", refused + "track 1, channel 4: it ends past the track's 10 words"},
        {"run0", refused + "track 0, channel 6: the run at word 0 covers no frame"},
        {"constshort", refused + "track 1, channel 6: the run at word 0 is 1 words long, below the 2 it needs"},
        {"frameshort", refused + "track 1, channel 2: the run at word 0 is 2 words long, below the 3 it needs"},
        {"runpast", refused + "track 0, channel 3: the run at word 0 reaches past the channel's 2 words"},
        {"uncovered", refused + "track 1, channel 3: its runs cover 1 of 2 frames"},
        {"emptychannel", refused + "track 0, channel 0: its runs cover 0 of 2 frames"},
        {"cut0", refused + "the file ends before its version"},
        {"cut5", refused + "the file ends before its bone count"},
        {"cut7", refused + "bone 0: the file ends before its name"},
        {"cut12", refused + "bone 0: the file ends inside its name"},
        {"cut37", refused + "the file ends before its frame count"},
        {"cut39", refused + "the file ends before its precision"},
        {"cut40", refused + "track 0: the file ends before its data size"},
        {"cut42", refused + "track 0, channel 0: the file ends before it"},
        {"cut46", refused + "track 0, channel 0: the file ends inside it"},
    };
    // The kinds are pushed in table order, so files[i] belongs to cases[i]. The two sound files at
    // the limits follow the table and are fetched by their place after it.
    std::vector<std::string> kinds;
    for (const Case& c : cases) kinds.push_back(c.kind);
    kinds.push_back("bones255");
    kinds.push_back("name256");
    const std::vector<std::string> files = korrin_test::damagedSkeletonBytes(kinds, true);
    ASSERT_EQ(files.size(), kinds.size());
    Skeleton& s = skeleton();
    // One skeleton serves the whole loop. Comparing it with this copy after each refused animation
    // shows that none of them has moved the pelvis.
    const Mat4 bind = s.getBone(kPelvis).localMatrix;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].kind);
        // Starting from true means that the false expected below must have been written by the
        // load.
        bool ok = true;
        auto a = load(files[i], &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(channels(), cases[i].message);
        // The refusal may come late, as in "wordsum", where track 1 is at fault after track 0 was
        // read. Even then no frames, bones, tracks or names may remain.
        EXPECT_EQ(a->getCompressed().mNoFrames, 0);
        EXPECT_EQ(a->getCompressed().mNoBones, 0);
        EXPECT_TRUE(a->getCompressed().mTracks.empty());
        EXPECT_TRUE(a->getBoneNames().empty());
        a->applyOnSkeleton(s, 0.5f, 1.0f, -1);  // nothing to play
        EXPECT_EQ(s.getBone(kPelvis).localMatrix, bind);
        // The && orders the two sides, so `ok` is read only after the load has set it. The sound
        // file shows that a refusal leaves nothing behind that spoils the next load.
        EXPECT_TRUE(load(sampleAnimation(), &ok)->getCompressed().mNoFrames == 2 && ok);
        EXPECT_EQ(channels(), "");
    }
    // This is "bones255", the largest count allowed, one below the refused "bones256".
    EXPECT_EQ(load(files[std::size(cases)])->getCompressed().mNoBones, 255);
    const auto named = load(files.back());
    EXPECT_EQ(BoneManager::getInstance().getBoneName(named->getBoneNames()[1]), std::string(255, 'n'));
}

TEST_F(BoneAnimationTest, FilesLoadThroughTheFileLayerAndAMissingOneIsSilent) {
    // The file module must be registered before DiskFiles is made, since DiskFiles builds its file
    // manager on it.
    korrin_test::registerFileModule();
    korrin_test::DiskFiles disk;
    bool ok = false;
    BoneAnimation sample(korrin_test::sourceDir() + "/sample/Animations/3P/Lb_Idle.anim", &ok, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(sample.getCompressed().mNoFrames, 2);
    // `ok` is still true from the sample, so the constructor has to clear it. The name is kept
    // although no file was found, and nothing is printed.
    BoneAnimation missing("Animations/None.anim", &ok, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(missing.getName(), "Animations/None.anim");
    EXPECT_EQ(channels(), "");

    // Made through its stream form: nothing read, no frames, no bones; playing it changes nothing.
    vosk::zarn::io::IMemStream* stream = korrin_test::skeletonStream(sampleAnimation());
    BoneAnimation empty("cached", &ok, stream);
    EXPECT_TRUE(ok);
    EXPECT_EQ(stream->getPosition(), 0u);
    // Writing answers true yet adds nothing: the stream keeps the size of the sample bytes it was
    // filled with.
    EXPECT_TRUE(empty.write(stream));
    EXPECT_EQ(stream->getSize(), sampleAnimation().size());
    stream->release();
    EXPECT_EQ(empty.getCompressed().mNoFrames, 0);
    EXPECT_EQ(empty.getCompressed().mNoBones, 0);
    Skeleton& s = skeleton();
    const Mat4 bind = s.getBone(kPelvis).localMatrix;
    empty.setLooping(false);
    // With no frames there is no key to apply, but the call still answers true, as it does for the
    // ramp when not looping at 0.5.
    EXPECT_TRUE(empty.applyOnSkeleton(s, 0.5f, 1.0f, -1));
    EXPECT_EQ(s.getBone(kPelvis).localMatrix, bind);
}

// Not looping, a time is clamped to 0..1 and spans frames - 1 steps: 0.3 * 4 = 1.2 gives frames 1
// and 2 at 0.2. Looping, it wraps and spans as many steps as frames: 0.9 * 5 = 4.5 gives frames 4
// and 0 at 0.5, and -0.25 wraps to 0.75, so 3.75. A time that is not a number acts as 0.
TEST_F(BoneAnimationTest, TimesChooseFramesAndFractions) {
    struct Case {
        int frames;
        float time;
        bool looping;
        int first, second;
        float u;
        bool result;
    } cases[] = {
        {5, 0.0f, false, 0, 1, 0.0f, false},  {5, 0.5f, false, 2, 3, 0.0f, true},
        {5, 0.3f, false, 1, 2, 0.2f, true},   {5, 1.0f, false, 3, 4, 1.0f, true},
        {5, 1.5f, false, 3, 4, 1.0f, true},   {5, -0.2f, false, 0, 1, 0.0f, false},
        {5, 1.0f, true, 0, 1, 0.0f, false},   {5, 1.25f, true, 1, 2, 0.25f, false},
        {5, 0.25f, true, 1, 2, 0.25f, false}, {5, -0.25f, true, 3, 4, 0.75f, false},
        {5, 0.9f, true, 4, 0, 0.5f, false},   {1, 1.0f, false, 0, 0, 1.0f, true},
        {1, -3.0f, false, 0, 0, 0.0f, false}, {1, 0.7f, true, 0, 0, 0.7f, false},
        {5, NAN, false, 0, 1, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.time) + (c.looping ? " looping" : ""));
        Skeleton& s = skeleton();
        auto a = load(ramp(c.frames));
        a->setLooping(c.looping);
        // In this table the answer is true just for the cases that do not loop and have a time
        // above 0. Looping, zero, negative and NAN times all answer false.
        EXPECT_EQ(a->applyOnSkeleton(s, c.time, 1.0f, -1), c.result);
        for (int bone : {kPelvis, kSpine, kHead}) {
            const Mat4& m = s.getBone(bone).localMatrix;
            EXPECT_NEAR(m[14], rampZ(c.first, c.second, c.u), 1e-6f);
            EXPECT_EQ(m[12], 3277.0f / 32767.0f);  // the constant run
            // The rotation turns evenly about one axis, so the expected angle is linear in u. On
            // the wrap from frame 4 to frame 0 at 0.5 it is 10 * (4 - 4 * 0.5) = 20 degrees,
            // halfway back from 40 to 0.
            EXPECT_NEAR(angleOf(m),
                        10.0f * (static_cast<float>(c.first) + static_cast<float>(c.second - c.first) * c.u), 2e-3f);
        }
        // With no fraction the first key must come through unchanged, so this comparison has no
        // tolerance.
        if (c.u == 0.0f) {
            EXPECT_EQ(s.getBone(kPelvis).localMatrix[14], rampZ(c.first, c.first, 0));
        }
    }
    // Time 1 not looping gives exactly the last frame, as time 1.5 does.
    EXPECT_EQ(play(5, 1.0f, false).getBone(kPelvis).localMatrix, play(5, 1.5f, false).getBone(kPelvis).localMatrix);
    EXPECT_EQ(channels(), "");
}

TEST_F(BoneAnimationTest, WeightsAndSelectors) {
    const Skeleton& bind = skeleton();
    // These are copies, not references, because each play() below replaces the skeleton they were
    // read from.
    const Mat4 bindPelvis = bind.getBone(kPelvis).localMatrix, bindHead = bind.getBone(kHead).localMatrix;
    // Weight 0 leaves the pose; 0.5 goes halfway in rotation and translation; 1 and more replace.
    EXPECT_EQ(play(5, 0.5f, false, 0.0f).getBone(kPelvis).localMatrix, bindPelvis);
    // The pelvis starts at 0 degrees with z = 1, and time 0.5 picks frame 2 exactly, at 20 degrees
    // and z = 3000/32767. Half the weight lands on 10 degrees and about 0.546.
    const Mat4 half = play(5, 0.5f, false, 0.5f).getBone(kPelvis).localMatrix;
    EXPECT_NEAR(angleOf(half), 10.0f, 1e-3f);
    EXPECT_NEAR(half[12], 0.5f * 3277.0f / 32767.0f, 1e-6f);
    EXPECT_NEAR(half[14], 0.5f * (1.0f + rampZ(2, 2, 0)), 1e-6f);
    const Mat4 full = play(5, 0.5f, false, 1.0f).getBone(kPelvis).localMatrix;
    // Weights above 1 act as 1 and do not overshoot the key, so the matrices are equal to the last
    // bit.
    EXPECT_EQ(play(5, 0.5f, false, 2.5f).getBone(kPelvis).localMatrix, full);
    EXPECT_NEAR(angleOf(full), 20.0f, 1e-3f);

    // 0x10005: the first frame as it is, down to depth 5; the head (depth 7) keeps its pose.
    Skeleton& direct = play(5, 0.3f, false, 0.5f, 0x10005);
    // Time 0.3 lies a fifth of the way from frame 1 to frame 2, and the weight is 0.5. Both are
    // ignored here: z is frame 1's stored 2000/32767.
    EXPECT_EQ(direct.getBone(kPelvis).localMatrix[14], rampZ(1, 1, 0));
    EXPECT_NEAR(angleOf(direct.getBone(kSpine).localMatrix), 10.0f, 1e-3f);
    EXPECT_EQ(direct.getBone(kHead).localMatrix, bindHead);
    // A depth limit alone interpolates down to it.
    Skeleton& limited = play(5, 0.3f, false, 1.0f, 1);
    // The same time without the 0x10000 bit blends the two frames, giving 2200/32767.
    EXPECT_NEAR(limited.getBone(kPelvis).localMatrix[14], rampZ(1, 2, 0.2f), 1e-6f);
    EXPECT_EQ(limited.getBone(kSpine).localMatrix, bind.getBone(kSpine).localMatrix);
    // A negative selector: no limit and interpolation, whatever other bits it has.
    Skeleton& all = play(5, 0.3f, false, 1.0f, -0x10000 - 3);
    // The head sits at depth 7 and still gets the blended key, so a negative selector is not read
    // as a depth plus flags.
    EXPECT_NEAR(all.getBone(kHead).localMatrix[14], rampZ(1, 2, 0.2f), 1e-6f);
}

TEST_F(BoneAnimationTest, MappingIsFixedByTheFirstSkeleton) {
    Skeleton& s = skeleton();
    auto a = load(ramp(5));
    a->setLooping(false);
    a->applyOnSkeleton(s, 0.0f, 1.0f, -1);
    // The first skeleton turns the names into bone positions and the name list is emptied, so no
    // later skeleton can be matched by name.
    EXPECT_TRUE(a->getBoneNames().empty());
    // The ramp's fourth bone has no counterpart in the sample skeleton. Its entry stays in the
    // list as kNotInSkeleton, so that entries and tracks keep the same order.
    const std::vector<uint16_t> expected = {kPelvis, kSpine, kHead, BoneAnimation::kNotInSkeleton};
    EXPECT_EQ(a->getBonePositions(), expected);
    // A smaller skeleton later is not written past its end (its bones keep their pose).
    std::optional<Skeleton> small;
    bool ok = false;
    // This chain has only bones 0 and 1, while the mapping still names positions 2 and 7. Those
    // tracks have to be skipped.
    korrin_test::loadSkeleton(small, korrin_test::skeletonBytes("chain", "2"), &ok, "c.ske");
    ASSERT_TRUE(ok);
    const Mat4 before = small->getBone(1).localMatrix;
    a->applyOnSkeleton(*small, 0.5f, 1.0f, -1);
    EXPECT_NE(small->getBone(1).localMatrix, before);  // position 1 is the pelvis's
    EXPECT_EQ(a->getBonePositions(), expected);
}

TEST(QuaternionPlayback, MatrixOfNonUnitQuaternionsAndInterpolationEnds) {
    const float s = std::sin(0.3f), c = std::cos(0.3f);
    Mat4 unit, scaled, zero;
    Quat(0.0f, 0.0f, s, c).toMat(unit);
    Quat(0.0f, 0.0f, 2 * s, 2 * c).toMat(scaled);
    // Both quaternions stand for the same turn, one at length 1 and one at length 2. Equal
    // matrices show that toMat() allows for the length.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(scaled[i], unit[i], 1e-6f) << i;
    Quat(0.0f, 0.0f, 0.0f, 1.0f).toMat(unit);
    EXPECT_EQ(unit, Mat4::getIdentity());
    Quat(0.0f, 0.0f, 0.0f, 0.0f).toMat(zero);  // no length: the identity rather than numbers that are none
    EXPECT_EQ(zero, Mat4::getIdentity());

    const Quat a(0.1f, 0.2f, 0.3f, 0.9f), b(-0.5f, 0.5f, 0.1f, 0.7f), negative(0.5f, -0.5f, -0.1f, -0.7f);
    Quat q;
    // At t = 0 and t = 1 the ends must come back exactly, although `a` is not of unit length. The
    // dot product of a and b is 0.71, so b keeps its sign here.
    q.slerp(a, b, 0.0f);
    EXPECT_TRUE(q.x == a.x && q.y == a.y && q.z == a.z && q.w == a.w);
    q.slerp(a, b, 1.0f);
    EXPECT_TRUE(q.x == b.x && q.y == b.y && q.z == b.z && q.w == b.w);
    q.slerp(Quat(0, 0, 0, 1), negative, 1.0f);  // a negative dot product ends at -b
    EXPECT_TRUE(q.x == -negative.x && q.y == -negative.y && q.z == -negative.z && q.w == -negative.w);
    // With equal ends the result stays at b for each t, even at 7, far outside the normal range.
    for (float t : {0.0f, 0.3f, 1.0f, 7.0f}) {
        q.slerp(b, b, t);
        EXPECT_NEAR(q.x, b.x, 1e-6f);
        EXPECT_NEAR(q.w, b.w, 1e-6f);
    }
    // Nearly equal: linear, and not normalised.
    q.slerp(Quat(0, 0, 0, 2), Quat(0, 0, 1e-5f, 2), 0.5f);
    // The ends are so close that their values are mixed directly: z is half of 1e-5, and w stays 2
    // where normalising would have made it 1.
    EXPECT_EQ(q.w, 2.0f);
    EXPECT_NEAR(q.z, 5e-6f, 1e-9f);
    // Far outside 0..1 the sine arguments are clamped: finite weights.
    q.slerp(a, b, 1e9f);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w));
}

}  // namespace bone_animation_cases
