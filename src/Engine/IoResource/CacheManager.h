#pragma once
// The cache manager and its null variant.
#include <string>

#include "Engine/IoResource/ResourceInterfaces.h"

namespace vosk::zarn::io {

class CacheManager : public ICacheManager, public RefCounted {
public:
    CacheManager() = default;
    ~CacheManager() override;
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    IStream* create(const std::string& name) override;
    IAsyncStream* open(const std::string& name) override;
    bool isCached(const std::string& name) override;
    void invalidate(const std::string& name) override;
    void invalidateAll() override;
    void setFileSystem(IFileSystem* fileSystem) override;

    // "Cache/" + name + ".cache"
    static std::string getCacheFileName(const std::string& name);

private:
    // Falls back to the file manager singleton when no file system was set.
    IFileSystem* currentFileSystem();

    IFileSystem* mFileSystem = nullptr;
};

// Caches nothing: the default class of the "CacheManager" singleton.
class NullCacheManager : public ICacheManager, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    IStream* create(const std::string&) override { return nullptr; }
    IAsyncStream* open(const std::string&) override { return nullptr; }
    bool isCached(const std::string&) override { return false; }
    void invalidate(const std::string&) override {}
    void invalidateAll() override {}
    void setFileSystem(IFileSystem*) override {}
};

}  // namespace vosk::zarn::io
