#pragma once
// The store of loaded bone animations: each animation file is loaded once, under the name by which
// it was asked for, and the same record is handed to every user of that name. The store's names can
// be written to and read from a cache file; once a cache has been read, the process loads no
// further animation files and only names from a cache are had.
#include <memory>
#include <string>
#include <vector>

namespace vosk::anim {

class BoneAnimation;

// The cache file, relative to the game folder.
extern const char* const cacheFileName;

struct NamedAnimation {
    NamedAnimation(const std::string& name, BoneAnimation* animation);
    ~NamedAnimation();
    NamedAnimation(const NamedAnimation&) = delete;
    NamedAnimation& operator=(const NamedAnimation&) = delete;

    std::string mName;
    BoneAnimation* mBoneAnimation;  // owned; never null
};

class AnimationManager {
public:
    AnimationManager() = default;
    virtual ~AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

    // The record of that name (compared byte for byte), loaded from the file of that name when the
    // store lacks it; null when the file does not load, or when a cache has been read in this
    // process. An empty store first reads the cache.
    NamedAnimation* getAnimation(const std::string& name);
    // Appends a record for each name of the cache file (an animation without key data) and closes
    // the process to further files. A damaged cache is refused whole with an error and changes
    // nothing; a missing one is silent.
    void loadCache();
    // Writes the cache file: the number of records and each record's name.
    void saveCache() const;

    int getNumAnimations() const { return static_cast<int>(mAnimations.size()); }
    NamedAnimation* getAnimationAt(int index) const { return mAnimations[static_cast<size_t>(index)].get(); }

    // The process-wide switch: set by the first cache that was read, never cleared.
    static bool isCacheLoaded();

private:
    std::vector<std::unique_ptr<NamedAnimation>> mAnimations;  // in the order added
};

}  // namespace vosk::anim
