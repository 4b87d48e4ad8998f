/*
 * Finds bone animations by name and keeps them, filling the store from a cache file or from single
 * animation files. getAnimation tries the cache first while the store is empty, then searches the
 * records in order. loadCache has readCacheNames check the whole list of names before it creates
 * the first record. The flag gCacheLoaded is shared by every manager in the process: once it is
 * set, a name the store lacks gives null instead of a file load. saveCache writes the records in
 * store order.
 */
#include "Engine/BoneAnimation/AnimationManager.h"

#include "Engine/BoneAnimation/BoneAnimation.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/File.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/Io/System.h"

namespace vosk::anim {

const char* const cacheFileName = "cache/animationCache.dat";

namespace {

bool gCacheLoaded = false;

// The names a cache file lists, read whole before any is used; false, with the reason, when the
// file is damaged. `size` is the file's length, so no length is believed beyond it.
bool readCacheNames(zarn::io::IStream* in, uint32_t size, std::vector<std::string>& names, std::string& reason) {
    // Bytes not yet read, so a length is checked before memory is set aside for it. A file of 20
    // bytes with names of 5 and 3 letters goes from 20 to 16 after the count, then 12, 7, 3 and 0.
    // Bytes that remain after the last name are not an error.
    uint32_t left = size;
    int32_t count = 0;
    if (left < 4 || !zarn::io::safeRead(in, count)) {
        reason = "the file ends before its count";
        return false;
    }
    left -= 4;
    if (count < 0) {
        reason = "its count " + std::to_string(count) + " is negative";
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const std::string at = "name " + std::to_string(i) + ": ";
        int32_t length = 0;
        if (left < 4 || !zarn::io::safeRead(in, length)) {
            reason = at + "the file ends before its length";
            return false;
        }
        left -= 4;
        // The sign is tested first, because the cast would turn -1 into 4294967295.
        if (length < 0 || static_cast<uint32_t>(length) > left) {
            reason = at + "its length " + std::to_string(length) + " is not between 0 and the " + std::to_string(left) +
                     " bytes left";
            return false;
        }
        std::string name(static_cast<size_t>(length), '\0');
        if (length > 0 && in->read(name.data(), static_cast<uint32_t>(length)) != static_cast<uint32_t>(length)) {
            reason = at + "the file ends inside it";
            return false;
        }
        left -= static_cast<uint32_t>(length);
        names.push_back(std::move(name));
    }
    return true;
}

}  // namespace

NamedAnimation::NamedAnimation(const std::string& name, BoneAnimation* animation)
    : mName(name), mBoneAnimation(animation) {}

// Defined here, where BoneAnimation is a complete type; the header only declares it, and a delete
// there would not run its destructor.
NamedAnimation::~NamedAnimation() { delete mBoneAnimation; }

AnimationManager::~AnimationManager() = default;

bool AnimationManager::isCacheLoaded() { return gCacheLoaded; }

NamedAnimation* AnimationManager::getAnimation(const std::string& name) {
    if (mAnimations.empty()) loadCache();
    for (const auto& record : mAnimations)
        if (record->mName == name) return record.get();
    if (gCacheLoaded) return nullptr;
    bool ok = false;
    auto* animation = new BoneAnimation(name, &ok, nullptr);
    // A failed load leaves no record behind, so the next request for the name tries the file
    // again.
    if (!ok) {
        delete animation;
        return nullptr;
    }
    // The records sit behind unique_ptr, so a pointer handed out earlier stays valid when the
    // vector grows.
    mAnimations.push_back(std::make_unique<NamedAnimation>(name, animation));
    return mAnimations.back().get();
}

void AnimationManager::loadCache() {
    const double start = zarn::io::System::getExactTime();
    zarn::io::File file;
    if (!file.open(cacheFileName, zarn::io::Open, zarn::io::Read, 0)) return;
    zarn::SmartItf<zarn::io::IBufferedStream, &zarn::io::IID_IBufferedStream> bufferedStream;
    if (!bufferedStream.create(zarn::io::CID_BufferedStream)) {
        zarn::Debug::constdebug(zarn::DTAssert, "Engine/BoneAnimation/AnimationStateMachine", 1128,
                                "bufferedStream != __null");
        return;
    }
    bufferedStream->setStream(static_cast<zarn::io::IStream*>(file.getStream()->queryInterface(zarn::io::IID_IStream)));
    auto* in = static_cast<zarn::io::INonlinearStream*>(bufferedStream->queryInterface(zarn::io::IID_INonlinearStream));

    std::vector<std::string> names;
    std::string reason;
    const int32_t size = file.getSize();
    if (size < 0 || !readCacheNames(in, static_cast<uint32_t>(size), names, reason)) {
        // A negative size skips readCacheNames and so leaves the reason empty; this fills it in.
        if (reason.empty()) reason = "it is too large";
        zarn::streamError() << "Animation cache " << cacheFileName << " refused: " << reason;
        return;
    }
    for (const std::string& name : names) {
        bool ok = false;
        auto* animation = new BoneAnimation(name, &ok, in);
        if (!ok) zarn::streamError() << "Load from cache/animationCache.dat error";
        mAnimations.push_back(std::make_unique<NamedAnimation>(name, animation));
    }
    // Set only after the whole list was read. The early returns above leave it false, and
    // getAnimation then goes on to single files. A cache with a count of 0 sets it too.
    gCacheLoaded = true;
    zarn::streamWarning() << "animation cache took this time to load:" << zarn::io::System::getExactTime() - start;
}

void AnimationManager::saveCache() const {
    zarn::io::File file;
    if (!file.open(cacheFileName, zarn::io::Create, zarn::io::Write, 0)) return;
    zarn::io::IStream* out = file.getStream();
    zarn::io::write(out, static_cast<int>(mAnimations.size()));
    for (const auto& record : mAnimations) {
        zarn::io::write(out, record->mName);
        record->mBoneAnimation->write(out);
    }
}

}  // namespace vosk::anim
