// Skins from skin files made by the skeleton file tool: the influences sorted, limited and
// normalised as they load, damaged files refused, the memory report, the mapping against the first
// skeleton, and the blended positions on the sample soldier's skeleton.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/BoneAnimation/Skin.h"
#include "Engine/Core/MemoryInfoCenter.h"

#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/IoFile/IoTestSupport.h"

using vosk::anim::BoneManager;
using vosk::anim::Skeleton;
using vosk::anim::Skin;
using vosk::zarn::Mat4;
using vosk::zarn::Vec3;

namespace skin_cases {

// The function-local static asks the tool for these bytes on the first call; later calls in the
// same test process return the same string.
const std::string& sampleSkeleton() {
    static const std::string bytes = korrin_test::skeletonBytes("sample");
    return bytes;
}
// The tool's sample skin: bones "Bip01 R Hand", "Bip01 R Forearm", "BIP01 HEAD", "Skin Only Bone".
const std::string& sampleSkin() {
    // The cut position lies far past the end of the file. The sample is 367 bytes long, so this
    // yields the whole, undamaged file.
    static const std::string bytes = korrin_test::skeletonBytes("skin-bad cut100000");
    return bytes;
}

// The do/while (0) makes the macro a single statement, so it can stand in an if without braces.
// Each argument is evaluated once into a local, and #a puts the caller's expression into the
// failure text. An argument such as Vec3(1, 2, 3) passes as one because its commas are inside
// parentheses.
#define EXPECT_NEAR_VEC(a, b, tolerance)                    \
    do {                                                    \
        const Vec3 expectA = (a), expectB = (b);            \
        EXPECT_NEAR(expectA.x, expectB.x, tolerance) << #a; \
        EXPECT_NEAR(expectA.y, expectB.y, tolerance) << #a; \
        EXPECT_NEAR(expectA.z, expectB.z, tolerance) << #a; \
    } while (0)

// Each test gets a fresh fixture, so a pose or a log left by one test does not reach the next.
// Skins are locals of the test bodies and therefore die before the fixture's members.
class SkinTest : public ::testing::Test {
protected:
    // Taking the log also empties it, so each check sees just what was written since the previous
    // call. A bare channels() call throws away messages a test does not care about.
    std::string channels() { return mChannels.take(); }
    // The skin of these bytes, named "t.skin"; *ok receives whether it loaded.
    std::unique_ptr<Skin> load(const std::string& bytes, bool* ok) {
        // The constructor reads the stream and sets *ok before it returns, so the release has to
        // come after it.
        vosk::zarn::io::IMemStream* stream = korrin_test::skeletonStream(bytes);
        auto skin = std::make_unique<Skin>("t.skin", ok, stream);
        stream->release();
        return skin;
    }
    // ok starts false, so a constructor that left it untouched would fail here. The check is
    // EXPECT_TRUE because gtest's ASSERT macros need a function returning void.
    std::unique_ptr<Skin> loadSound(const std::string& bytes) {
        bool ok = false;
        auto skin = load(bytes, &ok);
        EXPECT_TRUE(ok);
        return skin;
    }
    // Loads the skeleton on first use and then hands out the same object, so a pose set through
    // transform() lasts for the rest of the test. Loading it also registers its bone names; a test
    // that wants a skin's names resolved must call this before loading the skin.
    Skeleton& soldier() {
        if (!mSoldier) {
            bool ok = false;
            korrin_test::loadSkeleton(mSoldier, sampleSkeleton(), &ok, "Soldier.ske");
            EXPECT_TRUE(ok);
        }
        return *mSoldier;
    }

    // Members are destroyed in reverse order: the skeleton goes first, then the log, and the pools
    // last. Keep mPools above mSoldier.
    korrin_test::SkeletonPools mPools;
    korrin_test::ChannelLog mChannels;
    std::optional<Skeleton> mSoldier;
};

// The cases pin down the loading rules. At most four influences are taken from a vertex, those
// below 0.01 are dropped if a heavier one is present, the rest are sorted by falling weight and
// two are kept. If more than two were there, the first weight becomes 1 minus the second: 0.2,
// 0.5, 0.3 sorts to 0.5, 0.3, 0.2 and ends as 0.7, 0.3.
TEST_F(SkinTest, InfluencesAreSortedLimitedAndNormalisedAsTheyCome) {
    struct Kept {
        uint16_t bone;
        float weight;
    };
    // Influences are written "/bone:weight:x,y,z". When all are light, each weighs 1/n, where n is
    // the count in the file and not the number taken: five light ones give 1/5 each, so the kept
    // pair is 1 - 0.2 = 0.8 and 0.2, not 0.75 and 0.25.
    struct Case {
        const char* what;
        const char* influences;
        std::vector<Kept> kept;
    } cases[] = {
        {"the heaviest two, the first 1 - the second", "/0:0.2:0,0,0/1:0.5:1,0,0/2:0.3:0,1,0", {{1, 0.7f}, {2, 0.3f}}},
        {"two keep the file's weights", "/3:0.6:0,0,0/4:0.3:0,0,0", {{3, 0.6f}, {4, 0.3f}}},
        {"light ones at 1/n in file order",
         "/5:0.005:0,0,0/2:0.005:0,0,0/0:0.005:0,0,0",
         {{5, 2.0f / 3.0f}, {2, 1.0f / 3.0f}}},
        {"four fill the vertex", "/0:0.1:0,0,0/1:0.4:0,0,0/2:0.2:0,0,0/3:0.3:0,0,0", {{1, 0.7f}, {3, 0.3f}}},
        {"past four are ignored",
         "/0:0.1:0,0,0/1:0.2:0,0,0/2:0.3:0,0,0/3:0.15:0,0,0/4:0.9:0,0,0/5:0.8:0,0,0",
         {{2, 0.8f}, {1, 0.2f}}},
        {"equal weights keep file order", "/4:0.5:0,0,0/1:0.5:0,0,0", {{4, 0.5f}, {1, 0.5f}}},
        {"light ones go when a heavier one comes", "/1:0.009:0,0,0/2:0.01:0,0,0", {{2, 0.01f}}},
        {"one keeps its weight", "/5:0.25:0,0,0", {{5, 0.25f}}},
        {"five light ones: four taken", "/0:0:0,0,0/1:0:0,0,0/2:0:0,0,0/3:0:0,0,0/4:0:0,0,0", {{0, 0.8f}, {1, 0.2f}}},
        {"no influence", "", {}},
    };
    std::string vertices;
    // All cases become vertices of a single skin, in table order, so loaded[i] answers to
    // cases[i].
    for (const Case& c : cases) vertices += std::string(vertices.empty() ? "" : ";") + "1,2,3" + c.influences;
    auto skin = loadSound(korrin_test::skeletonBytes("skin", "'a;b;c;d;e;f' '" + vertices + "'"));
    // The limit warning already comes at four influences, while the cases with three stay silent.
    // A vertex without influences logs an error, yet the skin still counts as loaded.
    EXPECT_EQ(channels(),
              "\nSTREAM_WARNING: t.skin, max 4 bones per vertex in skin, this skin=4"
              "\nSTREAM_WARNING: t.skin, max 4 bones per vertex in skin, this skin=6"
              "\nSTREAM_WARNING: t.skin, max 4 bones per vertex in skin, this skin=5"
              "\nSTREAM_ERROR: Skin t.skin contains a vertex that doesn't connect to any bone.");
    // With no skeleton given nothing is mapped, so the bone numbers compared below are still
    // indices into the file's own name list.
    const std::vector<Skin::VerBlend>& loaded = skin->getVertexInformation(nullptr);
    ASSERT_EQ(loaded.size(), std::size(cases));
    for (size_t i = 0; i < loaded.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(loaded[i].position, Vec3(1, 2, 3));
        ASSERT_EQ(loaded[i].influences.size(), cases[i].kept.size());
        for (size_t k = 0; k < cases[i].kept.size(); ++k) {
            EXPECT_EQ(loaded[i].influences[k].bone, cases[i].kept[k].bone);
            // A tolerant comparison is needed because weights such as 1 - 0.3f are computed and
            // may differ from the literal in the last bits.
            EXPECT_FLOAT_EQ(loaded[i].influences[k].weight, cases[i].kept[k].weight);
        }
    }
    EXPECT_EQ(loaded[0].influences[0].offset, Vec3(1, 0, 0));  // offsets travel with their influence
    EXPECT_EQ(loaded[0].influences[1].offset, Vec3(0, 1, 0));
    EXPECT_FALSE(skin->isMapped());
}

TEST_F(SkinTest, DamagedFilesAreRefusedAndTheSkinStaysEmpty) {
    const std::string refused = "\nSTREAM_ERROR: Skin file t.skin refused: ";
    // A vertex takes at least 13 bytes: 12 for its position and 1 for its influence count. For
    // countmax, 2147483647 * 13 = 27917287411 does not fit 32 bits, so the size check needs wider
    // arithmetic. For countbig, 28 * 13 = 364 exceeds the 359 bytes after the 8-byte header, while
    // 27 would pass this check. The bone count occupies bytes 302 and 303, so cut303 splits it and
    // cut304 ends just before the first name.
    struct Case {
        const char* kind;
        std::string message;
    } cases[] = {
        {"version2", "\nSTREAM_WARNING: Skin file t.skinwrong file version 2\n"},
        {"countneg", refused + "vertex count -1 is negative"},
        {"countmax", refused + "vertex count 2147483647 needs at least 27917287411 bytes, 96 are left"},
        {"countbig", refused + "vertex count 28 needs at least 364 bytes, 359 are left"},
        {"boneK", refused + "vertex 2, influence 1: bone 4 is not below the file's 4 bone names"},
        {"name257", refused + "bone name 1: its 257 bytes are more than 256"},
        {"cutinfluence", refused + "vertex 1, influence 1: the file ends inside it"},
        {"nanposition", refused + "vertex 1: its position holds a value that is not a finite number"},
        {"infweight",
         refused + "vertex 1, influence 0: its weight or offset holds a value that is not a finite number"},
        {"cut0", refused + "the file ends before its version"},
        {"cut6", refused + "the file ends before its vertex count"},
        {"cut303", refused + "the file ends before its bone count"},
        {"cut304", refused + "bone name 0: the file ends before it"},
        {"cut310", refused + "bone name 0: the file ends inside it"},
    };
    std::vector<std::string> kinds;
    for (const Case& c : cases) kinds.push_back(c.kind);
    // The sound file goes last so that files[i] and cases[i] stay in step; the loop below stops
    // one short of it.
    kinds.push_back("name256");
    const std::vector<std::string> files = korrin_test::toolFileSet("skin-badset", ".skin", kinds);
    ASSERT_EQ(files.size(), kinds.size());
    for (size_t i = 0; i + 1 < files.size(); ++i) {
        SCOPED_TRACE(cases[i].kind);
        // Starts true, so the check proves that a refusal actively clears it.
        bool ok = true;
        auto skin = load(files[i], &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(channels(), cases[i].message);
        EXPECT_EQ(skin->getName(), "");
        // Queries on a refused skin must also stay silent: anything they logged would turn up in
        // the next round's message comparison, or in the last channels() check of this test.
        EXPECT_TRUE(skin->getVertexInformation(&soldier()).empty());
        EXPECT_TRUE(skin->getSkeletonBonePositions().empty());
        EXPECT_EQ(skin->getReportedBytes(), 0u);
        EXPECT_EQ(vosk::zarn::getSystemMemory("BoneAnimation", "Skin", "t.skin").count, 0);
        std::vector<Vec3> out;
        const std::vector<uint32_t> all = {0, 1};
        EXPECT_FALSE(skin->getBlendedVertices(&soldier(), out, &all, false));
        // The output still gets one zero position for each requested vertex, although the call
        // answers false.
        EXPECT_EQ(out, std::vector<Vec3>(2, Vec3(0, 0, 0)));
    }
    // A name field of exactly 256 bytes is sound: 255 letters and the zero byte.
    auto skin = loadSound(files.back());
    // All four names arriving shows that reading continued at the right place after the longest
    // allowed one.
    EXPECT_EQ(skin->getBoneNames().size(), 4u);
    EXPECT_EQ(skin->getBoneNames()[1], BoneManager::getInstance().getBoneNameIndex(std::string(255, 'n')));
    EXPECT_EQ(channels(), "");
}

TEST_F(SkinTest, OddButSoundVertices) {
    const std::vector<std::string> files =
        korrin_test::toolFileSet("skin-badset", ".skin", {"influences0", "influences255"});
    // Loaded before the skins so that the sample's bone names are registered, which leaves one
    // bone for the mapping to warn about.
    soldier();
    auto none = loadSound(files[0]);
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: Skin t.skin contains a vertex that doesn't connect to any bone.");
    // A vertex without influences blends to the origin in both modes.
    std::vector<Vec3> out;
    // Vertex 1 is the one the tool alters in both files.
    const std::vector<uint32_t> second = {1};
    for (bool firstBoneOnly : {false, true}) {
        EXPECT_TRUE(none->getBlendedVertices(&soldier(), out, &second, firstBoneOnly));
        EXPECT_EQ(out, std::vector<Vec3>{Vec3(0, 0, 0)});
    }
    channels();  // the mapping's warning for "Skin Only Bone"

    // 255 influences: the first four taken, the rest read past, so the bone names still load.
    auto many = loadSound(files[1]);
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: t.skin, max 4 bones per vertex in skin, this skin=255");
    const Skin::VerBlend& vertex = many->getVertexInformation(nullptr)[1];
    // Of the four taken, 0.013 and 0.012 are the heaviest. The second keeps its 0.012 and the
    // first becomes 1 - 0.012 = 0.988.
    ASSERT_EQ(vertex.influences.size(), 2u);
    EXPECT_FLOAT_EQ(vertex.influences[1].weight, 0.012f);  // of 0.010, 0.011, 0.012 and 0.013
    EXPECT_EQ(many->getBoneNames().size(), 4u);
}

TEST_F(SkinTest, MemoryReportHoldsTheSkinWhileItLives) {
    {
        auto skin = loadSound(sampleSkin());
        // The sample has four bone names and six vertices, so the report is 6 + 16 + 600 = 622
        // bytes above sizeof(Skin). A change to what the skin stores or how it counts must be
        // matched here.
        const unsigned bytes = unsigned(sizeof(Skin)) + 6 /* "t.skin" */ + 4 * 2 * 2 + 6 * 100;
        EXPECT_EQ(skin->getReportedBytes(), bytes);
        const vosk::zarn::SystemMemory& entry = vosk::zarn::getSystemMemory("BoneAnimation", "Skin", "t.skin");
        EXPECT_EQ(entry.bytes, bytes);
        EXPECT_EQ(entry.count, 1);
    }
    // The entry can still be looked up after the skin's destructor has run; its byte and instance
    // counts are back at zero.
    const vosk::zarn::SystemMemory& entry = vosk::zarn::getSystemMemory("BoneAnimation", "Skin", "t.skin");
    EXPECT_EQ(entry.bytes, 0u);
    EXPECT_EQ(entry.count, 0);
}

TEST_F(SkinTest, BonesMapOnceAgainstTheFirstSkeleton) {
    soldier();  // registers the sample's bone names, which the skin looks up as it loads
    auto again = loadSound(sampleSkin());
    EXPECT_EQ(again->getBoneNames()[0], BoneManager::getInstance().getBoneNameIndex("Bip01 R Hand"));
    EXPECT_EQ(again->getBoneNames()[3], -1);
    EXPECT_EQ(BoneManager::getInstance().getBoneNameIndex("skin only bone"), -1);  // never registered

    // The first call with a skeleton does the mapping: it rewrites each influence's bone from a
    // file index to a position in the skeleton, then gives up the names. The heaviest influence of
    // vertex 1 thus goes from file bone 0 to 15.
    const std::vector<Skin::VerBlend>& vertices = again->getVertexInformation(&soldier());
    EXPECT_EQ(channels(),
              "\nSTREAM_WARNING: bone not found: \"Skin Only Bone\" in skinfile:t.skin "
              "skeletonfile:Soldier.ske");
    EXPECT_TRUE(again->isMapped());
    EXPECT_TRUE(again->getBoneNames().empty());
    // "BIP01 HEAD" maps though written in other letters.
    EXPECT_EQ(again->getSkeletonBonePositions(), (std::vector<uint16_t>{15, 14, 7, Skin::kNotInSkeleton}));
    EXPECT_EQ(vertices[1].influences[0].bone, 15);
    EXPECT_EQ(vertices[1].influences[1].bone, 14);
    EXPECT_EQ(vertices[3].influences[0].bone, Skin::kNotInSkeleton);
    EXPECT_EQ(vertices[3].influences[1].bone, 7);

    // Another skeleton later changes nothing.
    std::optional<Skeleton> chain;
    bool ok = false;
    korrin_test::loadSkeleton(chain, korrin_test::skeletonBytes("chain", "3"), &ok, "chain.ske");
    // The reference taken earlier is read again afterwards, so this checks the stored vertices
    // themselves. An empty log shows that no second mapping was tried.
    again->getVertexInformation(&*chain);
    EXPECT_EQ(vertices[1].influences[0].bone, 15);
    EXPECT_EQ(channels(), "");
}

TEST_F(SkinTest, BlendedPositionsOnTheSampleSkeleton) {
    soldier();
    auto skin = loadSound(sampleSkin());
    std::vector<Vec3> out;
    // Vertex 1 blends 0.75 * -0.78 + 0.25 * -0.74 = -0.77 in x. Vertex 3 has the missing bone as
    // its heaviest influence; the head's 0.4 is not scaled up to make good the lost weight, which
    // gives 0.4 * 1.75 in z.
    const std::vector<uint32_t> list = {0, 1, 3, 5};
    // Blending maps the skin first.
    ASSERT_TRUE(skin->getBlendedVertices(&soldier(), out, &list, false));
    EXPECT_TRUE(skin->isMapped());
    channels();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NEAR_VEC(out[0], Vec3(-0.78f, -0.21f, 1.6f), 1e-5f);      // the hand alone
    EXPECT_NEAR_VEC(out[1], Vec3(-0.77f, -0.2025f, 1.6f), 1e-5f);    // 0.75 hand, 0.25 forearm
    EXPECT_NEAR_VEC(out[2], Vec3(0.0f, 0.0f, 0.4f * 1.75f), 1e-5f);  // a missing bone adds nothing
    EXPECT_NEAR_VEC(out[3], Vec3(-0.74f, -0.18f, 1.6f), 1e-5f);      // one influence: its weight unused

    // First bone only: the heaviest influence, its weight unused.
    ASSERT_TRUE(skin->getBlendedVertices(&soldier(), out, &list, true));
    EXPECT_NEAR_VEC(out[1], Vec3(-0.78f, -0.21f, 1.6f), 1e-5f);
    EXPECT_EQ(out[2], Vec3(0, 0, 0));  // its first bone is the missing one

    // A posed skeleton: the whole soldier one unit along x.
    Mat4 root = Mat4::getIdentity();
    // Element 12 holds the x translation. Blending uses the skeleton's current pose, so the
    // already mapped skin follows without reloading, and x goes from -0.77 to 0.23.
    root[12] = 1.0f;
    soldier().transform(&root, -1);
    ASSERT_TRUE(skin->getBlendedVertices(&soldier(), out, &list, false));
    EXPECT_NEAR_VEC(out[1], Vec3(0.23f, -0.2025f, 1.6f), 1e-5f);

    // A vertex number outside the skin answers false; the others are still computed.
    const std::vector<uint32_t> outside = {1, 6, 0xFFFFFFFFu};
    EXPECT_FALSE(skin->getBlendedVertices(&soldier(), out, &outside, false));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR_VEC(out[0], Vec3(0.23f, -0.2025f, 1.6f), 1e-5f);
    EXPECT_EQ(out[1], Vec3(0, 0, 0));
    EXPECT_EQ(out[2], Vec3(0, 0, 0));

    // An empty list answers false and leaves the output empty; no list is not supported.
    const std::vector<uint32_t> empty;
    EXPECT_FALSE(skin->getBlendedVertices(&soldier(), out, &empty, false));
    EXPECT_TRUE(out.empty());
    // Filled beforehand to show that the call without a list returns before resizing the output.
    out.assign(2, Vec3(5, 5, 5));
    EXPECT_FALSE(skin->getBlendedVertices(&soldier(), out, nullptr, false));
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: not supported");
    EXPECT_EQ(out.size(), 2u);
    // A skeleton is required for every blend, even when the skin has been mapped already.
    EXPECT_FALSE(skin->getBlendedVertices(nullptr, out, &list, false));

    // A skeleton with fewer bones than the one mapped against: its missing bones add nothing.
    std::optional<Skeleton> chain;
    bool ok = false;
    korrin_test::loadSkeleton(chain, korrin_test::skeletonBytes("chain", "3"), &ok, "chain.ske");
    // The skin keeps the soldier's positions 15, 14 and 7, which lie outside this short chain, so
    // they must be checked against the skeleton passed in and not the one used for mapping.
    ASSERT_TRUE(skin->getBlendedVertices(&*chain, out, &list, false));
    EXPECT_EQ(out, std::vector<Vec3>(4, Vec3(0, 0, 0)));
}

TEST_F(SkinTest, UnmappableSkinDoesNotBlend) {
    auto skin = loadSound(sampleSkin());
    std::vector<Vec3> out;
    const std::vector<uint32_t> list = {0};
    // Without a skeleton an unmapped skin gives up before it sizes the output, unlike a refused
    // skin blended with a skeleton, which fills it with zeros.
    EXPECT_FALSE(skin->getBlendedVertices(nullptr, out, &list, false));
    EXPECT_FALSE(skin->isMapped());
    EXPECT_TRUE(out.empty());
}

TEST_F(SkinTest, FilesAsTheBundleBuilderWritesThemLoad) {
    const std::string bytes = korrin_test::skeletonBytes("skin-built", "2 '1,2,3/1:0,0,0.5;4,5,6/0:1,1,1'");
    // Header 8 bytes, then two vertices of 13 bytes plus one 18-byte influence each, a 2-byte bone
    // count, and two names of 8 bytes: a 2-byte length, five letters and the zero byte. That makes
    // 88.
    EXPECT_EQ(bytes.size(), 8u + 2 * 31 + 2 + 2 * 8);
    auto skin = loadSound(bytes);
    const std::vector<Skin::VerBlend>& vertices = skin->getVertexInformation(nullptr);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(vertices[0].position, Vec3(1, 2, 3));
    ASSERT_EQ(vertices[0].influences.size(), 1u);
    EXPECT_EQ(vertices[0].influences[0].bone, 1);
    EXPECT_EQ(vertices[0].influences[0].weight, 1.0f);
    EXPECT_EQ(vertices[0].influences[0].offset, Vec3(0, 0, 0.5f));
    EXPECT_EQ(vertices[1].influences[0].bone, 0);
    // The position table has one slot per bone in the file even before any mapping.
    EXPECT_EQ(skin->getSkeletonBonePositions().size(), 2u);

    // Mapped to a skeleton with those bone names.
    std::optional<Skeleton> built;
    bool ok = false;
    korrin_test::loadSkeleton(built, korrin_test::skeletonBytes("bones", "'bone0:-:I:0,0,0;bone1:-:I:0,0,2'"), &ok);
    // Loaded a second time because names are looked up during loading, and the skeleton that
    // registers bone0 and bone1 has just been created.
    auto again = loadSound(bytes);
    std::vector<Vec3> out;
    const std::vector<uint32_t> list = {0, 1};
    ASSERT_TRUE(again->getBlendedVertices(&*built, out, &list, false));
    // Vertex 0 hangs on bone1, which sits at z = 2, so its offset 0.5 lands at 2.5. Vertex 1 hangs
    // on bone0 at the origin and keeps its offset. These values are exact in binary, so no
    // tolerance is needed.
    EXPECT_EQ(out, (std::vector<Vec3>{Vec3(0, 0, 2.5f), Vec3(1, 1, 1)}));
    EXPECT_EQ(channels(), "");
}

TEST_F(SkinTest, LoadsThroughTheFileLayer) {
    korrin_test::registerFileModule();
    korrin_test::DiskFiles disk;
    korrin_test::TempDir dir;
    const std::string path = dir / "Soldier.skin";
    korrin_test::writeText(path, sampleSkin());
    bool ok = false;
    {
        // With a null stream the skin opens the file itself, using its name as the path.
        Skin skin(path, &ok, nullptr);
        EXPECT_TRUE(ok);
        EXPECT_EQ(skin.getName(), path);
        EXPECT_EQ(skin.getVertexInformation(nullptr).size(), 6u);
    }
    // ok is still true from the load above, so the failed one must overwrite it. A file that
    // cannot be found leaves the skin nameless, just like a damaged one.
    Skin missing(dir / "Missing.skin", &ok, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: skin file not found\"" + dir / "Missing.skin" + "\"");
    EXPECT_EQ(missing.getName(), "");
}

}  // namespace skin_cases
