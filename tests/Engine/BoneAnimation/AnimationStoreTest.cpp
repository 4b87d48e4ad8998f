// The animation store in a game folder of its own: animations loaded once by name, the cache file
// it writes, damaged caches refused whole, and a good cache closing the process to further files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "Engine/BoneAnimation/AnimationManager.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/BoneAnimation.h"

#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/IoFile/IoTestSupport.h"

using vosk::anim::AnimationManager;
using vosk::anim::AnimationStateMachine;
using vosk::anim::NamedAnimation;

namespace animation_store_cases {

// A 32-bit little-endian number's bytes.
std::string le32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
}
// A cache file's bytes: the count, then each name with its length.
std::string cache(int32_t count, std::initializer_list<std::string> names) {
    std::string bytes = le32(count);
    for (const std::string& name : names) bytes += le32(static_cast<int32_t>(name.size())) + name;
    return bytes;
}

class AnimationStoreTest : public ::testing::Test {
protected:
    AnimationStoreTest() {
        korrin_test::registerFileModule();
        static const std::string idle = korrin_test::skeletonBytes("anim-sample");
        korrin_test::writeText(mFolder / "Animations/Idle.anim", idle);
        korrin_test::writeText(mFolder / "Animations/Walk.anim", idle);
        std::filesystem::create_directories(mFolder / "cache");
    }
    std::string channels() { return mChannels.take(); }
    void writeCache(const std::string& bytes) { korrin_test::writeText(mFolder / vosk::anim::cacheFileName, bytes); }

    korrin_test::TempDir mFolder;  // the working folder while the test runs
    korrin_test::DiskFiles mDisk;
    korrin_test::ChannelLog mChannels;
};

TEST_F(AnimationStoreTest, NamesLoadOnceAndTheCacheListsThem) {
    AnimationManager store;
    NamedAnimation* idle = store.getAnimation("Animations/Idle.anim");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->mName, "Animations/Idle.anim");
    EXPECT_EQ(idle->mBoneAnimation->getCompressed().mNoFrames, 2);
    EXPECT_EQ(store.getAnimation("Animations/Idle.anim"), idle);
    // Another spelling of the same file is another record.
    NamedAnimation* other = store.getAnimation("animations/IDLE.anim");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, idle);
    EXPECT_EQ(store.getAnimation("Animations/None.anim"), nullptr);
    EXPECT_NE(store.getAnimation("Animations/Walk.anim"), nullptr);
    EXPECT_EQ(store.getNumAnimations(), 3);
    EXPECT_EQ(channels(), "");

    store.saveCache();
    EXPECT_EQ(korrin_test::readText(mFolder / vosk::anim::cacheFileName),
              cache(3, {"Animations/Idle.anim", "animations/IDLE.anim", "Animations/Walk.anim"}));
    // A cache file that cannot be opened is not written; the file layer says why.
    std::filesystem::remove_all(mFolder / "cache");
    std::filesystem::create_directories(mFolder / vosk::anim::cacheFileName);
    store.saveCache();
    EXPECT_TRUE(std::filesystem::is_directory(mFolder / vosk::anim::cacheFileName));
    EXPECT_EQ(channels(),
              "\nSTREAM_WARNING: Could not save \"cache/animationCache.dat\": it is not a plain file; the previous "
              "file is kept");
    EXPECT_FALSE(AnimationManager::isCacheLoaded());
}

TEST_F(AnimationStoreTest, MissingFileGivesNullAndAnEmptyStoreTriesTheCacheAgain) {
    AnimationManager store;
    writeCache(cache(-1, {}));
    const std::string refused =
        "\nSTREAM_ERROR: Animation cache cache/animationCache.dat refused: its count -1 is negative";
    EXPECT_EQ(store.getAnimation("Animations/None.anim"), nullptr);
    EXPECT_EQ(store.getNumAnimations(), 0);
    EXPECT_EQ(channels(), refused);
    EXPECT_EQ(store.getAnimation("Animations/None.anim"), nullptr);
    EXPECT_EQ(channels(), refused);
    // Once the store holds a record the cache is not read again.
    EXPECT_NE(store.getAnimation("Animations/Idle.anim"), nullptr);
    EXPECT_EQ(channels(), refused);
    EXPECT_EQ(store.getAnimation("Animations/None.anim"), nullptr);
    EXPECT_EQ(channels(), "");
}

TEST_F(AnimationStoreTest, DamagedCachesAreRefusedWholeAndFilesStillLoad) {
    const std::string good = cache(2, {"Animations/Idle.anim", "Animations/Walk.anim"});
    struct Case {
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"", "the file ends before its count"},
        {good.substr(0, 3), "the file ends before its count"},
        {cache(-7, {"a"}), "its count -7 is negative"},
        {good.substr(0, 6), "name 0: the file ends before its length"},
        {good.substr(0, good.size() - 1), "name 1: its length 20 is not between 0 and the 19 bytes left"},
        {cache(3, {"Animations/Idle.anim", "Animations/Walk.anim"}), "name 2: the file ends before its length"},
        {cache(2147483647, {"x"}), "name 1: the file ends before its length"},
        {le32(1) + le32(-5), "name 0: its length -5 is not between 0 and the 0 bytes left"},
        {le32(1) + le32(1000) + "abc", "name 0: its length 1000 is not between 0 and the 3 bytes left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        writeCache(c.bytes);
        AnimationManager store;
        NamedAnimation* idle = store.getAnimation("Animations/Idle.anim");
        EXPECT_EQ(channels(), "\nSTREAM_ERROR: Animation cache cache/animationCache.dat refused: " + c.reason);
        ASSERT_NE(idle, nullptr);
        EXPECT_EQ(idle->mBoneAnimation->getCompressed().mNoFrames, 2);
        EXPECT_EQ(store.getNumAnimations(), 1);
        EXPECT_FALSE(AnimationManager::isCacheLoaded());
    }
}

// Sets the process-wide switch: runs in a process of its own.
TEST_F(AnimationStoreTest, CacheClosesTheStore) {
    const std::string took = "\nSTREAM_WARNING: animation cache took this time to load:";
    {
        // A count of 0 still closes the store: no animation can be had at all.
        writeCache(cache(0, {}));
        AnimationManager store;
        EXPECT_EQ(store.getAnimation("Animations/Idle.anim"), nullptr);
        EXPECT_TRUE(AnimationManager::isCacheLoaded());
        EXPECT_EQ(channels().rfind(took, 0), 0u);
        EXPECT_EQ(store.getNumAnimations(), 0);
    }
    writeCache(cache(2, {"Animations/Idle.anim", "Cached/Only.anim"}));
    AnimationManager store;
    NamedAnimation* idle = store.getAnimation("Animations/Idle.anim");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(channels().rfind(took, 0), 0u);
    // A cached record has no key data: it poses nothing.
    EXPECT_EQ(idle->mBoneAnimation->getCompressed().mNoFrames, 0);
    ASSERT_NE(store.getAnimation("Cached/Only.anim"), nullptr);
    EXPECT_EQ(store.getAnimation("Animations/Walk.anim"), nullptr);  // its file exists
    EXPECT_EQ(store.getNumAnimations(), 2);
    // A machine made later reads the cache on its first request, and is closed too.
    AnimationStateMachine* machine = AnimationStateMachine::init();
    ASSERT_NE(machine->getAnimation("Cached/Only.anim"), nullptr);
    EXPECT_EQ(machine->getAnimation("Animations/Walk.anim"), nullptr);
    AnimationStateMachine::close();
    // Saved again, the cache lists the same names.
    store.saveCache();
    EXPECT_EQ(korrin_test::readText(mFolder / vosk::anim::cacheFileName),
              cache(2, {"Animations/Idle.anim", "Cached/Only.anim"}));
}

}  // namespace animation_store_cases
