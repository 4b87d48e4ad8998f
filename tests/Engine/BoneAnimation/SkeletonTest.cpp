// Skeletons from skeleton files made by the skeleton file tool: the shipped sample and its bind
// pose, refused files, the bone name registry, the pools, the copy, the forward pass with its depth
// limit, post-absolute transforms and disabled branches, and the two-bone IK.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/BoneAnimation/AnimModule.h"
#include "Engine/BoneAnimation/IkSolver.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"

#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/IoFile/IoTestSupport.h"

using vosk::anim::BoneManager;
using vosk::anim::Skeleton;
using vosk::zarn::Mat4;
using vosk::zarn::Vec3;

namespace skeleton_cases {

// This is the tool's "sample" skeleton, which stands along +z, while the shipped Soldier.ske comes
// from "soldier" and stands along -z. Expected heights therefore differ in sign between the tests.
// The bytes are made once per process.
const std::string& sampleBytes() {
    static const std::string bytes = korrin_test::skeletonBytes("sample");
    return bytes;
}

// The lookup ignores case and answers -1 for a name never registered. The tests pass that -1 on to
// show that the setters ignore an unknown bone.
int16_t nameIndex(const std::string& name) { return BoneManager::getInstance().getBoneNameIndex(name); }

// The position is read from the absolute matrix, so it is only as fresh as the last load or
// transform().
Vec3 at(const Skeleton& s, int position) {
    const Mat4& m = s.getBone(position).absoluteMatrix;
    return Vec3(m[12], m[13], m[14]);
}
// Row r of the rotation is where the bone's own axis r points: row 0 for x, row 1 for y, row 2 for
// z.
Vec3 row(const Skeleton& s, int position, int r) {
    const Mat4& m = s.getBone(position).absoluteMatrix;
    return Vec3(m(r, 0), m(r, 1), m(r, 2));
}
// The *= scales in place, so the work is done on a copy and the direction passed in can be used
// again.
Vec3 along(const Vec3& d, float length) {
    Vec3 v = d;
    v *= length;
    return v;
}
float distance(const Vec3& a, const Vec3& b) { return (a - b).getMagnitude(); }
Vec3 direction(const Vec3& from, const Vec3& to) { return vosk::zarn::normalisedByEngineRule(to - from); }

// Each argument is evaluated once into a local, as callers pass function calls. The do/while makes
// the macro a single statement, so it can stand under an unbraced `if` or `for`, and #a names the
// failing expression.
#define EXPECT_NEAR_VEC(a, b, tolerance)                    \
    do {                                                    \
        const Vec3 expectA = (a), expectB = (b);            \
        EXPECT_NEAR(expectA.x, expectB.x, tolerance) << #a; \
        EXPECT_NEAR(expectA.y, expectB.y, tolerance) << #a; \
        EXPECT_NEAR(expectA.z, expectB.z, tolerance) << #a; \
    } while (0)

// A quarter turn about y: x goes to -z, z goes to x, and y stays. For example, (0, 2, 3) becomes
// (3, 2, 0).
Mat4 rotationY() {
    Mat4 m = Mat4::getIdentity();
    m(0, 0) = 0, m(0, 2) = -1, m(2, 0) = 1, m(2, 2) = 0;
    return m;
}
// The matrix comes in by value, so the caller's own stays unchanged. Only the translation is
// replaced, and the rotation is kept.
Mat4 moved(Mat4 m, float x, float y, float z) {
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}

// All 16 values of each absolute matrix are looked at, since a position check alone would miss a
// bad rotation. A skeleton with no bones passes.
bool finite(const Skeleton& s) {
    for (int i = 0; i < s.getBoneCount(); ++i)
        for (float v : s.getBone(i).absoluteMatrix.m)
            if (!std::isfinite(v)) return false;
    return true;
}

class SkeletonTest : public ::testing::Test {
protected:
    std::string channels() { return mChannels.take(); }
    // Loads bytes as "t.ske"; expects the load to succeed.
    Skeleton& load(const std::string& bytes) {
        bool ok = false;
        // The new skeleton replaces the one in mSkeleton, so references from an earlier load()
        // must not be used for the old pose.
        korrin_test::loadSkeleton(mSkeleton, bytes, &ok, "t.ske");
        EXPECT_TRUE(ok);
        return *mSkeleton;
    }

    // Members are destroyed in reverse order, so mSkeleton returns its bones before the pools
    // close. The log lies between them and also outlives the skeleton.
    korrin_test::SkeletonPools mPools;
    korrin_test::ChannelLog mChannels;
    std::optional<Skeleton> mSkeleton;
};

TEST_F(SkeletonTest, ShippedSampleIsTheToolsOutput) {
    EXPECT_EQ(korrin_test::readText(korrin_test::sourceDir() + "/sample/Animations/Soldier.ske"),
              korrin_test::skeletonBytes("soldier"))
        << "remake it with: /usr/bin/python3 tools/testtools/skeleton_files.py soldier sample/Animations/Soldier.ske";
}

TEST_F(SkeletonTest, SampleLoadsFromItsFileInTheBindPose) {
    // The file module must be registered before DiskFiles is built, and both must be in place
    // before a skeleton is loaded by path.
    korrin_test::registerFileModule();
    korrin_test::DiskFiles disk;
    {
        const std::string path = korrin_test::sourceDir() + "/sample/Animations/Soldier.ske";
        bool ok = false;
        Skeleton s(path, &ok, nullptr);
        EXPECT_TRUE(ok);
        EXPECT_EQ(channels(), "");
        EXPECT_EQ(s.getName(), path);
        ASSERT_EQ(s.getBoneCount(), 22);
        // The root bone's half turn about x stands the body along -z.
        EXPECT_NEAR_VEC(at(s, 7), Vec3(0, 0, -1.7f), 1e-6f);
        EXPECT_NEAR_VEC(at(s, 11), Vec3(0.7f, -0.15f, -1.6f), 1e-6f);
        EXPECT_NEAR_VEC(at(s, 18), Vec3(0.1f, 0, -0.1f), 1e-6f);
        EXPECT_EQ(row(s, 11, 0), Vec3(0.8f, -0.6f, 0));  // the forearm's turn, carried to the hand
        // The root has no parent, so with no root matrix given its absolute matrix is its local
        // one, without any rounding.
        EXPECT_EQ(s.getBone(0).absoluteMatrix, s.getBone(0).localMatrix);
        // Depth is the number of bones above a bone, not its position: bone 7 is at depth 7, while
        // bone 18 on another branch is at depth 4.
        EXPECT_EQ(s.getBone(7).depth, 7);
        EXPECT_EQ(s.getBone(18).depth, 4);
        EXPECT_EQ(s.getBone(15).parent, &s.getBone(14));
        EXPECT_EQ(BoneManager::getInstance().getBoneName(s.getBone(8).nameIndex), "bip01 l clavicle");
        // getBoneIndex() goes from the registry's name index to the position in this skeleton. The
        // two numbers are unrelated, and -1 passes through as "no such bone".
        EXPECT_EQ(s.getBoneIndex(nameIndex("Bip01 R Hand")), 15);
        EXPECT_EQ(s.getBoneIndex(-1), -1);

        // `ok` is still true from the first load, so the constructor must clear it. Unlike a
        // loaded skeleton, this one does not keep the name it was given.
        Skeleton missing("Animations/Missing.ske", &ok, nullptr);
        EXPECT_FALSE(ok);
        EXPECT_EQ(channels(), "\nSTREAM_WARNING: Skeleton (.SKE) file not found \"Animations/Missing.ske\"");
        EXPECT_EQ(missing.getBoneCount(), 0);
        EXPECT_EQ(missing.getName(), "");
        missing.transform(nullptr, -1);  // an empty skeleton poses safely
    }
}

TEST_F(SkeletonTest, DamagedFilesAreRefusedAndTheNextLoadWorks) {
    const std::string refused = "\nSTREAM_ERROR: Skeleton file t.ske refused: ";
    struct Case {
        const char* kind;
        std::string message;
    } cases[] = {
        {"version2", "\nSTREAM_WARNING: Skeleton file t.ske wrong file version 2\n"},
        {"count81", refused + "bone count 81 is not between 0 and 80"},
        {"countneg", refused + "bone count -1 is not between 0 and 80"},
        {"countmax", refused + "bone count 2147483647 is not between 0 and 80"},
        {"name257", refused + "bone 1: name of 257 bytes is longer than 256"},
        {"selfparent", refused + "bone 1: parent 1 does not come before it"},
        {"laterparent", refused + "bone 1: parent 2 does not come before it"},
        {"parentpastn", refused + "bone 2: parent 50 does not come before it"},
        {"cutname", refused + "bone 1: the file ends inside its name"},
        {"nanmatrix", refused + "bone 2: its matrix holds a value that is not a finite number"},
        {"infmatrix", refused + "bone 0: its matrix holds a value that is not a finite number"},
        {"cut0", refused + "the file ends before its version"},
        {"cut6", refused + "the file ends before its bone count"},
        {"cut8", refused + "bone 0: the file ends before its name"},
        {"cut17", refused + "bone 0: the file ends before its parent"},
        {"cut30", refused + "bone 0: the file ends inside its matrix"},
    };
    // The kinds follow the table, so files[i] belongs to cases[i]. The sound "name256" goes last
    // and is loaded after the loop.
    std::vector<std::string> kinds;
    for (const Case& c : cases) kinds.push_back(c.kind);
    kinds.push_back("name256");
    const std::vector<std::string> files = korrin_test::damagedSkeletonBytes(kinds);
    ASSERT_EQ(files.size(), kinds.size());
    // The loop stops one short of the end, because the last file is the sound one and has no row
    // in the table.
    for (size_t i = 0; i + 1 < files.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.kind);
        bool ok = true;
        korrin_test::loadSkeleton(mSkeleton, files[i], &ok, "t.ske");
        EXPECT_FALSE(ok);
        EXPECT_EQ(channels(), c.message);
        EXPECT_EQ(mSkeleton->getBoneCount(), 0);
        // The replaced skeleton and the refused one must both have returned their bone blocks.
        // This includes refusals that come late, such as the matrix of bone 2.
        EXPECT_EQ(Skeleton::smallBoneBlocksOut() + Skeleton::largeBoneBlocksOut(), 0);
        // Posing a refused skeleton must do nothing, even with a depth limit above 0.
        mSkeleton->transform(nullptr, 2);
        // A sound load follows each refusal, so anything a damaged file left behind would show at
        // once beside its kind.
        EXPECT_EQ(load(sampleBytes()).getBoneCount(), 22);
        EXPECT_EQ(channels(), "");
    }
    // A name field of exactly 256 bytes is sound.
    Skeleton& s = load(files.back());
    EXPECT_EQ(BoneManager::getInstance().getBoneName(s.getBone(1).nameIndex), std::string(255, 'n'));
}

TEST_F(SkeletonTest, NamesAreRegisteredTrimmedAndInLowerCase) {
    // Each bone is given as name, parent, rotation and translation, with "-" for no parent. The
    // spaces in the names are there to be trimmed.
    Skeleton& s = load(korrin_test::skeletonBytes("bones", "'Bip01:-:I:0,0,0;Left GUN  :0:I:1,0,0;   :0:I:0,1,0'"));
    BoneManager& names = BoneManager::getInstance();
    const int16_t gun = s.getBone(1).nameIndex;
    EXPECT_EQ(names.getBoneName(gun), "left gun");
    // Adding a known name in another case answers the index it already has, so two files that
    // spell a bone differently share one entry.
    EXPECT_EQ(names.addBoneName("LEFT GUN"), gun);
    EXPECT_EQ(names.getBoneNameIndex("Left Gun"), gun);
    EXPECT_EQ(names.getBoneName(s.getBone(2).nameIndex), " ");  // the first character stays
    EXPECT_EQ(names.getBoneNameIndex("no bone of that name"), -1);
    EXPECT_EQ(names.getBoneName(-1), "Invalid bone name index");
    // The count is one past the last valid index, so this is the smallest index that is too high.
    // It gets the same text as -1.
    EXPECT_EQ(names.getBoneName(static_cast<int16_t>(names.getNameCount())), "Invalid bone name index");

    // A registry of its own numbers its names from 0, whatever the shared one already holds. The
    // listing shows each name in the spelling it was added with, capital included.
    BoneManager own;
    own.addBoneName("Spine");
    own.addBoneName("hand");
    own.debugInfo();
    EXPECT_EQ(channels(), "\nSTREAM_DEBUG: 0 = \"Spine\"\nSTREAM_DEBUG: 1 = \"hand\"");
}

TEST_F(SkeletonTest, FullRegistryRefusesNewNamesAndTheFilesThatNeedThem) {
    BoneManager own;
    // Indices are handed out in order from 0 to 32767, which is also the largest value an int16_t
    // index can hold.
    for (int i = 0; i < BoneManager::kMaxNames; ++i) ASSERT_EQ(own.addBoneName("n" + std::to_string(i)), i);
    EXPECT_EQ(channels(), "");
    EXPECT_EQ(own.addBoneName("one more"), -1);
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: Bone name \"one more\" not registered: the registry holds 32768 names");
    // A full registry still answers for the names it has, in either case. Only a new name is
    // turned away.
    EXPECT_EQ(own.addBoneName("N32767"), 32767);
    EXPECT_EQ(own.getBoneName(32767), "n32767");

    // The process-wide registry, filled in a child process.
    const std::string bytes = korrin_test::skeletonBytes("bones", "'Bip01:-:I:0,0,0;Never Seen Before:0:I:1,0,0'");
    // The shared registry would stay full for every later test, so the filling happens in a child
    // process that ends afterwards. "bip01" goes in first, so that bone 0 is accepted and the
    // refusal falls on bone 1. The log is emptied before the load, and the exit code carries the
    // verdict back to the parent.
    EXPECT_EXIT(
        {
            BoneManager& names = BoneManager::getInstance();
            names.addBoneName("bip01");
            for (int i = 0; names.getNameCount() < BoneManager::kMaxNames; ++i)
                names.addBoneName("fill " + std::to_string(i));
            channels();
            bool ok = true;
            korrin_test::loadSkeleton(mSkeleton, bytes, &ok, "t.ske");
            const bool refused =
                !ok && mSkeleton->getBoneCount() == 0 &&
                channels() ==
                    "\nSTREAM_ERROR: Bone name \"never seen before\" not registered: the registry holds "
                    "32768 names\nSTREAM_ERROR: Skeleton file t.ske refused: bone 1: its name \"never "
                    "seen before\" cannot be registered";
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Up to 10 bones come from the small pool and 11 to 80 from the large one. The table tests both
// sides of that border and both ends of the range.
TEST_F(SkeletonTest, BoneArraysComeFromThePoolTheCountChooses) {
    struct Case {
        int bones;
        bool large;
    } cases[] = {{1, false}, {10, false}, {11, true}, {80, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bones);
        Skeleton& s = load(korrin_test::skeletonBytes("chain", std::to_string(c.bones)));
        EXPECT_EQ(s.getBone(0).largePool, c.large);
        EXPECT_EQ(Skeleton::largeBoneBlocksOut(), c.large ? 1 : 0);
        EXPECT_EQ(Skeleton::smallBoneBlocksOut(), c.large ? 0 : 1);
        {
            // The copy takes a second block from the same pool. The inner braces destroy it, so
            // that the reset below has just the original's block left to return.
            Skeleton copy(s);
            EXPECT_EQ(copy.getBone(0).largePool, c.large);
            EXPECT_EQ(Skeleton::largeBoneBlocksOut() + Skeleton::smallBoneBlocksOut(), 2);
        }
        mSkeleton.reset();
        EXPECT_EQ(Skeleton::largeBoneBlocksOut() + Skeleton::smallBoneBlocksOut(), 0);
    }
    // The length is given because the bytes contain zeros, at which a plain string constructor
    // would stop. They are version 1 followed by a bone count of 0.
    EXPECT_EQ(load(std::string("\1\0\0\0\0\0\0\0", 8)).getBoneCount(), 0);  // no bones, no block
    EXPECT_EQ(Skeleton::smallBoneBlocksOut(), 0);
}

TEST_F(SkeletonTest, PoolsOutliveACloseWhileBlocksAreOut) {
    // The animation module makes and releases them.
    auto* module = new vosk::zarn::animationTools::AnimModule();
    // The fixture has already made the pools, so this close releases those. It can do so because
    // no skeleton has been made yet.
    EXPECT_TRUE(module->close());
    EXPECT_FALSE(Skeleton::hasMemory());
    EXPECT_TRUE(module->init());
    EXPECT_TRUE(Skeleton::hasMemory());
    // Releasing the module leaves the pools in place, as the skeleton made next draws on them.
    module->release();

    bool ok = false;
    vosk::zarn::io::IMemStream* stream = korrin_test::skeletonStream(sampleBytes());
    // `new` takes the skeleton object itself from a pool, and its 22 bones take one large block. A
    // skeleton in the fixture's optional is built in the optional's own storage instead.
    Skeleton* s = new Skeleton("t.ske", &ok, stream);
    stream->release();
    // `new` on this class can answer null, as the end of this test shows, so the pointer is
    // checked before use.
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Skeleton::skeletonBlocksOut(), 1);
    EXPECT_EQ(Skeleton::largeBoneBlocksOut(), 1);
    Skeleton::closeMemory();  // only the small-bone pool has no block out
    // hasMemory() needs all the pools, so losing the small one is enough to make it false while
    // the other two still serve the live skeleton.
    EXPECT_FALSE(Skeleton::hasMemory());
    Skeleton::initMemory();  // makes it again and keeps the others
    EXPECT_TRUE(Skeleton::hasMemory());
    Skeleton::closeMemory();
    // The pools have been closed twice by now, yet the skeleton must still pose, since pools with
    // blocks out are kept.
    s->transform(nullptr, -1);
    delete s;
    EXPECT_EQ(Skeleton::skeletonBlocksOut(), 0);
    EXPECT_EQ(Skeleton::largeBoneBlocksOut(), 0);
    // With every block returned, the same call now releases all the pools.
    Skeleton::closeMemory();
    EXPECT_FALSE(Skeleton::hasMemory());

    // Without pools nothing is made.
    EXPECT_EQ(new Skeleton(), nullptr);
    // The optional supplies the object's storage, so the constructor does run, and it fails only
    // when it asks for the bones.
    korrin_test::loadSkeleton(mSkeleton, sampleBytes(), &ok, "t.ske");
    EXPECT_FALSE(ok);
    // The log has not been read before in this test, so this also shows that closing the pools
    // with blocks out printed nothing.
    EXPECT_EQ(channels(),
              "\nSTREAM_ERROR: mem err\nSTREAM_ERROR: mem err\nSTREAM_ERROR: Skeleton file t.ske refused: no "
              "memory for its bones");
    mSkeleton.reset();
    // The pools are made anew so that the next load can succeed and the fixture's own close has
    // the usual state to work on.
    Skeleton::initMemory();
    EXPECT_EQ(load(sampleBytes()).getBoneCount(), 22);
}

TEST_F(SkeletonTest, CopyHasItsOwnBonesAndNoIkTargets) {
    Skeleton& s = load(sampleBytes());
    // Each call sets a kind of state that the copy treats in its own way: collision bones, the
    // disabled branch and the post transform are carried over, while the IK target is not.
    s.setSkeletonCollisionBone(nameIndex("bip01 r forearm"), 0.04f, 0.1f, 7);
    s.disableBoneTree(nameIndex("bip01 l upperarm"));
    s.setPostAbsoluteBoneTransform(3, rotationY());
    s.applyIk(15, Vec3(-0.45f, -0.35f, 1.45f), Mat4::getIdentity());
    Skeleton copy(s);
    ASSERT_EQ(copy.getBoneCount(), 22);
    EXPECT_NE(copy.getBones(), s.getBones());
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(i);
        const Skeleton::Bone& bone = copy.getBone(i);
        // The expected parent has the same offset in the copy's own array. A pointer taken over
        // unchanged would lead into the original's bones and dangle once the original is gone.
        const Skeleton::Bone* expected =
            s.getBone(i).parent == nullptr ? nullptr : copy.getBones() + (s.getBone(i).parent - s.getBones());
        EXPECT_EQ(bone.parent, expected);
        EXPECT_EQ(bone.ikHandle, -1);
        EXPECT_EQ(bone.disabledTreeSource, s.getBone(i).disabledTreeSource);
    }
    // This pointer refers to storage inside the same bone, so it too must be set anew for the
    // copy.
    EXPECT_EQ(copy.getBone(3).postAbsoluteMatrix, &copy.getBone(3).postAbsoluteStorage);
    EXPECT_EQ(copy.getCollisionBones(), std::vector<int32_t>{14});
    EXPECT_FLOAT_EQ(copy.getBone(14).collisionRadius, 0.04f);
    EXPECT_EQ(copy.getName(), "t.ske");
    EXPECT_EQ(copy.getDisabledBoneTree(), 9);
    EXPECT_TRUE(copy.getIkHandles().empty());

    // Posed alike once the original drops its target.
    s.clearAllIk();
    s.transform(nullptr, -1);
    copy.transform(nullptr, -1);
    for (int i = 0; i < 22; ++i) EXPECT_EQ(copy.getBone(i).absoluteMatrix, s.getBone(i).absoluteMatrix) << i;
}

// A root at (1, 2, 3) turned half about z, a child one along its x turned by E, a grandchild half
// along that: bind positions (1, 2, 3), (0, 2, 3) and (-0.4, 1.7, 3).
TEST_F(SkeletonTest, ForwardPassCases) {
    // The root's half turn sends the child's (1, 0, 0) to (-1, 0, 0), hence x = 1 - 1 = 0. The
    // child's x axis then points along (-0.8, -0.6, 0), and half of it added to (0, 2, 3) gives
    // (-0.4, 1.7, 3).
    const std::string bytes = korrin_test::skeletonBytes("bones", "'R:-:Z:1,2,3;C:0:E:1,0,0;G:1:I:0.5,0,0'");
    const Mat4 post = moved(rotationY(), 5, 5, 5);
    struct Case {
        const char* what;
        void (*pose)(Skeleton&, const Mat4& post);
        Vec3 child, grandchild;
        void (*more)(const Skeleton&, const Mat4& bindChild);  // further checks, or null
    } cases[] = {
        {"bind pose", [](Skeleton& s, const Mat4&) { s.transform(nullptr, -1); }, Vec3(0, 2, 3), Vec3(-0.4f, 1.7f, 3),
         [](const Skeleton& s, const Mat4&) { EXPECT_EQ(s.getBone(0).absoluteMatrix, s.getBone(0).localMatrix); }},
        {"root matrix",
         [](Skeleton& s, const Mat4&) {
             // The quarter turn takes the child's (0, 2, 3) to (3, 2, 0), and the move by 10 makes
             // it (13, 2, 0). The grandchild follows in the same way.
             const Mat4 root = moved(rotationY(), 10, 0, 0);
             s.transform(&root, -1);
         },
         Vec3(13, 2, 0), Vec3(13, 1.7f, 0.4f), nullptr},
        {"depth limit 0 follows the parents' positions",
         [](Skeleton& s, const Mat4&) {
             const Mat4 root = moved(rotationY(), 10, 0, 0);
             s.transform(&root, -1);
             // The first pass leaves turned rotations behind. This one stops below depth 0, so the
             // deeper bones take only their parent's new position and keep those rotations.
             s.transform(nullptr, 0);
         },
         Vec3(1, 2, 3), Vec3(1, 2, 3),
         [](const Skeleton& s, const Mat4&) {
             EXPECT_EQ(s.getBone(0).absoluteMatrix, s.getBone(0).localMatrix);  // roots are still computed
             EXPECT_NEAR_VEC(row(s, 1, 0), Vec3(0, -0.6f, 0.8f), 1e-6f);        // the rotation of the last pass
         }},
        {"a child's post transform turns it in place",
         [](Skeleton& s, const Mat4& p) {
             // Only the rotation of p counts for a bone with a parent: its translation (5, 5, 5)
             // leaves the child at (0, 2, 3). The grandchild swings to (0, 2, 3) + 0.5 * (0, -0.6,
             // 0.8) = (0, 1.7, 3.4).
             s.setPostAbsoluteBoneTransform(1, p);
             s.transform(nullptr, -1);
         },
         Vec3(0, 2, 3), Vec3(0, 1.7f, 3.4f),
         [](const Skeleton& s, const Mat4&) { EXPECT_NEAR_VEC(row(s, 1, 0), Vec3(0, -0.6f, 0.8f), 1e-6f); }},
        {"a root's post transform moves it",
         [](Skeleton& s, const Mat4&) {
             // For a root the translation does count: (1, 2, 3) becomes (6, 7, 8), and the bones
             // below move along with it.
             s.setPostAbsoluteBoneTransform(0, moved(Mat4::getIdentity(), 5, 5, 5));
             s.transform(nullptr, -1);
         },
         Vec3(5, 7, 8), Vec3(4.6f, 6.7f, 8), nullptr},
        {"removed post transforms",
         [](Skeleton& s, const Mat4& p) {
             s.setPostAbsoluteBoneTransform(0, p);
             s.setPostAbsoluteBoneTransform(1, p);
             s.removeAllPostAbsoluteBoneTransforms();
             s.transform(nullptr, -1);
         },
         Vec3(0, 2, 3), Vec3(-0.4f, 1.7f, 3), nullptr},
        {"a disabled branch copies its root",
         [](Skeleton& s, const Mat4&) {
             s.disableBoneTree(nameIndex("c"));
             // The first branch stays in force and this call is ignored, so getDisabledBoneTree()
             // still answers 1, the position of "C".
             s.disableBoneTree(nameIndex("r"));  // one branch at a time
             s.transform(nullptr, -1);
         },
         Vec3(0, 2, 3), Vec3(0, 2, 3),
         [](const Skeleton& s, const Mat4& bindChild) {
             EXPECT_EQ(s.getBone(2).absoluteMatrix, s.getBone(1).absoluteMatrix);
             EXPECT_EQ(s.getBone(1).absoluteMatrix, bindChild);  // the branch's root is still computed
             EXPECT_EQ(s.getDisabledBoneTree(), 1);
         }},
        {"a branch enabled again",
         [](Skeleton& s, const Mat4&) {
             s.disableBoneTree(nameIndex("c"));
             s.resetDisableBoneTree();
             // A name the skeleton lacks must not disable anything, so after the reset the value
             // stays -1.
             s.disableBoneTree(nameIndex("no such bone"));
             s.transform(nullptr, -1);
         },
         Vec3(0, 2, 3), Vec3(-0.4f, 1.7f, 3),
         [](const Skeleton& s, const Mat4&) { EXPECT_EQ(s.getDisabledBoneTree(), -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row loads the skeleton anew, so post transforms and disabled branches never carry
        // over to the next row.
        Skeleton& s = load(bytes);
        // The load already computes the absolute matrices, so the bind pose can be read before any
        // transform(). It is copied because pose() overwrites it.
        const Mat4 bindChild = s.getBone(1).absoluteMatrix;
        c.pose(s, post);
        EXPECT_NEAR_VEC(at(s, 1), c.child, 1e-5f);
        EXPECT_NEAR_VEC(at(s, 2), c.grandchild, 1e-5f);
        if (c.more != nullptr) c.more(s, bindChild);
    }
}

TEST_F(SkeletonTest, CollisionBonesNeedAParentAndMayRepeat) {
    Skeleton& s = load(sampleBytes());
    // A collision bone needs a parent, so the root is ignored: the list stays empty and the radius
    // keeps its unset value of -1.
    s.setSkeletonCollisionBone(nameIndex("bip01"), 1.0f, 0.0f, 1);  // the root
    s.setSkeletonCollisionBone(nameIndex("no such bone"), 1.0f, 0.0f, 1);
    EXPECT_TRUE(s.getCollisionBones().empty());
    EXPECT_FLOAT_EQ(s.getBone(0).collisionRadius, -1.0f);
    s.setSkeletonCollisionBone(nameIndex("bip01 head"), 0.04f, 0.25f, 3);
    // Setting the same bone again adds a second entry to the list, but the bone has one set of
    // values and keeps the latest.
    s.setSkeletonCollisionBone(nameIndex("bip01 head"), 0.09f, 0.5f, 4);
    EXPECT_EQ(s.getCollisionBones(), (std::vector<int32_t>{7, 7}));
    EXPECT_FLOAT_EQ(s.getBone(7).collisionRadius, 0.09f);
    EXPECT_FLOAT_EQ(s.getBone(7).collisionExtension, 0.5f);
    EXPECT_EQ(s.getBone(7).collisionPartNumber, 4);
    s.addHitPoint(1, Vec3(0, 0, 0));
}

// ---- Inverse kinematics -------------------------------------------------------------------------

TEST_F(SkeletonTest, ReachableTargetPutsTheHandOnIt) {
    Skeleton& s = load(sampleBytes());
    // The target is about 0.456 from the start of the arm at (-0.2, 0, 1.6). That lies between
    // 0.05 and 0.55, the difference and the sum of the two bones, so the hand can reach it.
    const Vec3 target(-0.45f, -0.35f, 1.45f);
    Mat4 turned = rotationY();
    // This first target and rotation must leave no trace: the next call for the same bone replaces
    // both in the existing handle.
    s.applyIk(15, Vec3(0, 0, 0), turned);
    s.applyIk(15, target, Mat4::getIdentity());  // the same handle, a new target
    ASSERT_EQ(s.getIkHandles().size(), 1u);
    s.transform(nullptr, -1);
    EXPECT_NEAR_VEC(at(s, 15), target, 1e-5f);
    // The hand takes the rotation given with the target as its absolute one, whatever the arm
    // does, so the comparison is exact.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(row(s, 15, r), Vec3(float(r == 0), float(r == 1), float(r == 2)));
    // Solving may only turn the bones. The distances between the joints must stay at 0.3 and 0.25.
    EXPECT_NEAR(distance(at(s, 13), at(s, 14)), 0.3f, 1e-5f);
    EXPECT_NEAR(distance(at(s, 14), target), 0.25f, 1e-5f);
    EXPECT_NEAR_VEC(at(s, 13), Vec3(-0.2f, 0, 1.6f), 1e-6f);  // the chain turns about its start

    // The handle persists until cleared; then the arm is back in its bind pose.
    s.transform(nullptr, -1);
    // A second pass gives the same pose, so the solve starts afresh from the local matrices and
    // does not build on the last result.
    EXPECT_NEAR_VEC(at(s, 15), target, 1e-5f);
    s.clearAllIk();
    EXPECT_TRUE(s.getIkHandles().empty());
    // Clearing must also reset the index held by each bone, or a bone would refer to a handle that
    // is no longer in the list.
    for (int i = 0; i < s.getBoneCount(); ++i) EXPECT_EQ(s.getBone(i).ikHandle, -1);
    s.transform(nullptr, -1);
    EXPECT_NEAR_VEC(at(s, 15), Vec3(-0.7f, -0.15f, 1.6f), 1e-6f);
}

TEST_F(SkeletonTest, ChainCases) {
    // On the sample's right arm (start 13 at (-0.2, 0, 1.6), bones of 0.3 and 0.25) and on a
    // straight chain of bones 0.1 long along x (start 1 at (0.1, 0, 0)).
    const std::string chain = korrin_test::skeletonBytes("chain", "4");
    const Vec3 start(-0.2f, 0, 1.6f);
    // A unit vector, so that the lengths in the table are true distances from the start. Beyond
    // reach, the joints lie at 0.3 and 0.3 + 0.25 = 0.55 along it. Folded, the lower bone points
    // back and ends at 0.3 - 0.25 = 0.05.
    const Vec3 away = vosk::zarn::normalisedByEngineRule(Vec3(-1, -1, -0.5f));
    struct Case {
        const char* what;
        bool sample;
        Vec3 target;
        Vec3 middle, end;              // expected positions
        std::vector<Vec3> middleRows;  // expected rows of the middle bone, when given
    } cases[] = {
        {"beyond reach: one line toward the target",
         true,
         start + along(away, 2.0f),
         start + along(away, 0.3f),
         start + along(away, 0.55f),
         {}},
        {"closer than the bones' difference: folded",
         true,
         start + along(away, 0.01f),
         start + along(away, 0.3f),
         start + along(away, 0.05f),
         {}},
        {"a straight chain turns without bending",
         false,
         Vec3(0.1f, 0, 0.15f),
         Vec3(0.1f, 0, 0.1f),
         Vec3(0.1f, 0, 0.2f),
         {Vec3(0, 0, 1), Vec3(0, -1, 0), Vec3(1, 0, 0)}},
        {"a target straight above the middle joint",
         false,
         Vec3(0.1f, 0.15f, 0),
         Vec3(0.1f, 0.1f, 0),
         Vec3(0.1f, 0.2f, 0),
         {Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 0)}},
        {"a target on the middle joint",
         false,
         Vec3(0.1f, 0.1f, 0),
         Vec3(0.1f, 0.1f, 0),
         Vec3(0.1f, 0.1f, 0),
         {Vec3(0, 0, 0), Vec3(0, -1, 0), Vec3(0, 0, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Skeleton& s = load(c.sample ? sampleBytes() : chain);
        // The handle goes on the last bone of the chain. The joint that bends is its parent, and
        // the chain starts one bone above that.
        const int end = c.sample ? 15 : 3;
        s.applyIk(end, c.target, Mat4::getIdentity());
        s.transform(nullptr, -1);
        // Several targets leave an axis or a direction undefined, and this catches any value that
        // is not a number in the whole skeleton, not just in the arm.
        EXPECT_TRUE(finite(s));
        EXPECT_NEAR_VEC(at(s, end - 1), c.middle, 1e-5f);
        EXPECT_NEAR_VEC(at(s, end), c.end, 1e-5f);
        for (size_t r = 0; r < c.middleRows.size(); ++r)
            EXPECT_NEAR_VEC(row(s, end - 1, int(r)), c.middleRows[r], 1e-6f);
        // Reached or not, the lower bone must point at the target. Only the sample's rows are
        // checked, since one straight-chain row puts the target on the middle joint, where no such
        // direction exists.
        if (c.sample)
            EXPECT_NEAR_VEC(direction(at(s, end - 1), at(s, end)), direction(at(s, end - 1), c.target), 1e-5f);
    }
}

TEST_F(SkeletonTest, HandlesWithoutAChainOrOnBonesOfNoLengthChangeNothing) {
    // Bone 3 of this chain sits on bone 2: its lower bone has no length.
    const std::string bytes = korrin_test::skeletonBytes("bones", "'A:-:I:0,0,0;B:0:I:1,0,0;C:1:I:1,0,0;D:2:I:0,0,0'");
    Skeleton& s = load(bytes);
    std::vector<Mat4> bind;
    // The absolute matrices are copied before any handle is set, so that the comparison below
    // covers rotation as well as position.
    for (int i = 0; i < 4; ++i) bind.push_back(s.getBone(i).absoluteMatrix);
    // Valid positions are 0 to 3, so these two lie just outside either end and must not create a
    // handle.
    s.applyIk(-1, Vec3(5, 5, 5), rotationY());
    s.applyIk(4, Vec3(5, 5, 5), rotationY());
    EXPECT_TRUE(s.getIkHandles().empty());
    // Bones 0 and 1 have fewer than two bones above them, so no chain can be formed. Their handles
    // are still stored, as the count of 3 shows, but the pass leaves the bones alone, rotation
    // included.
    s.applyIk(0, Vec3(5, 5, 5), rotationY());
    s.applyIk(1, Vec3(5, 5, 5), rotationY());
    s.applyIk(3, Vec3(0, 3, 0), Mat4::getIdentity());
    EXPECT_EQ(s.getIkHandles().size(), 3u);
    s.transform(nullptr, -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.getBone(i).absoluteMatrix, bind[size_t(i)]) << i;

    Mat4 startRotation, middleRotation;
    // All the joints lie on one point, so there is no length to solve with. The solver answers
    // false and the start rotation comes out as the identity.
    EXPECT_FALSE(maya::applyIK2BoneSolver(Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0),
                                          startRotation, middleRotation));
    EXPECT_EQ(startRotation, Mat4::getIdentity());
}

// Each chain here starts at the origin and is straight, so the whole answer lies in the start
// rotation. When the target lies directly opposite, the shortest turn has no axis of its own and
// the solver must choose a perpendicular one.
TEST_F(SkeletonTest, SolveIsRightHandedAndTurnsOppositeTargetsAboutAPerpendicular) {
    struct Case {
        Vec3 middle, effector, handle;
        Vec3 startRow0;  // where the start rotation takes (1, 0, 0)
    } cases[] = {
        {Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(0, 2, 0), Vec3(0, 1, 0)},     // a quarter about +z
        {Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(-2, 0, 0), Vec3(-1, 0, 0)},   // half about the perpendicular (0, 1, 0)
        {Vec3(1, 1, 0), Vec3(2, 2, 0), Vec3(-2, -2, 0), Vec3(-1, 0, 0)},  // x and y tie: y gives (0, 0, 1)
        {Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(2, 0, 0), Vec3(1, 0, 0)},     // already there
    };
    for (const Case& c : cases) {
        Mat4 startRotation, middleRotation;
        ASSERT_TRUE(maya::applyIK2BoneSolver(Vec3(0, 0, 0), Vec3(0, 0, 0), c.middle, c.effector, c.handle,
                                             startRotation, middleRotation));
        // Row 0 is the image of (1, 0, 0). For the first row of the table, a quarter about +z
        // takes it to (0, 1, 0), and a left-handed turn would give (0, -1, 0).
        EXPECT_NEAR_VEC(Vec3(startRotation(0, 0), startRotation(0, 1), startRotation(0, 2)), c.startRow0, 1e-6f);
        EXPECT_EQ(middleRotation, Mat4::getIdentity());  // a straight chain is not bent
        EXPECT_EQ(startRotation(3, 3), 1.0f);
    }
    // A bent chain (0,0,0)-(1,0,0)-(1,1,0) reaching (2, 0, 0): the lower bone is turned a quarter
    // about -z onto the upper one's line, and the straightened chain already points at the handle.
    Mat4 startRotation, middleRotation;
    // Both bones have length 1 and the target is 2 away, so the chain has to be stretched out
    // completely.
    ASSERT_TRUE(maya::applyIK2BoneSolver(Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(2, 0, 0),
                                         startRotation, middleRotation));
    // Row 1 is where the middle rotation takes (0, 1, 0), the lower bone's first direction. It
    // must come out along the upper bone, (1, 0, 0).
    EXPECT_NEAR_VEC(Vec3(middleRotation(1, 0), middleRotation(1, 1), middleRotation(1, 2)), Vec3(1, 0, 0), 1e-6f);
    EXPECT_NEAR_VEC(Vec3(startRotation(0, 0), startRotation(0, 1), startRotation(0, 2)), Vec3(1, 0, 0), 1e-6f);
}

}  // namespace skeleton_cases
