/*
 * Maps cache names to files under the cache folder and passes the work on to a file system. That
 * is the one given to setFileSystem or, failing that, the global file manager, looked up on first
 * use and then held with a reference. With neither, opening returns null, isCached returns false
 * and invalidating does nothing.
 */
#include "Engine/IoResource/CacheManager.h"

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/Stream.h"

namespace vosk::zarn::io {

CacheManager::~CacheManager() {
    if (mFileSystem) mFileSystem->release();
}

IBase* CacheManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<CacheManager>(iid, outer); }

IBase* CacheManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ICacheManager) return const_cast<CacheManager*>(this);
    return nullptr;
}

std::string CacheManager::getCacheFileName(const std::string& name) { return "Cache/" + name + ".cache"; }

IFileSystem* CacheManager::currentFileSystem() {
    // Once adopted, the file manager stays in use even if the global pointer changes later.
    if (mFileSystem == nullptr && fileManager != nullptr) {
        mFileSystem = fileManager;
        mFileSystem->addRef();
    }
    return mFileSystem;
}

IStream* CacheManager::create(const std::string& name) {
    IFileSystem* fs = currentFileSystem();
    if (name.empty() || fs == nullptr) return nullptr;
    return fs->open(getCacheFileName(name), FileMode::Create, FileAccess::Write, 0);
}

IAsyncStream* CacheManager::open(const std::string& name) {
    IFileSystem* fs = currentFileSystem();
    if (name.empty() || fs == nullptr) return nullptr;
    // Flags 1: the raw file stream, which can be read asynchronously.
    IStream* stream = fs->open(getCacheFileName(name), FileMode::Open, FileAccess::Read, 1);
    if (stream == nullptr) return nullptr;
    auto* async = static_cast<IAsyncStream*>(stream->queryInterface(IID_IAsyncStream));
    // On success the open stream is left to the caller; without the async interface nobody would
    // receive it.
    if (async == nullptr) stream->release();
    return async;
}

bool CacheManager::isCached(const std::string& name) {
    IFileSystem* fs = currentFileSystem();
    return fs != nullptr && fs->fileExists(getCacheFileName(name));
}

void CacheManager::invalidate(const std::string& name) {
    if (IFileSystem* fs = currentFileSystem()) fs->deleteFile(getCacheFileName(name));
}

void CacheManager::invalidateAll() {
    if (IFileSystem* fs = currentFileSystem()) fs->deleteFile("Cache");
}

void CacheManager::setFileSystem(IFileSystem* fileSystem) {
    // Reported under the line number the report has always carried.
    if (fileSystem == nullptr)
        Debug::constdebug(DTAssert, "Engine/IoResource/CacheManager", 113, "fileSystem != __null");
    // The new one is referenced before the old one is released, so setting the same file system
    // again cannot drop its last reference in between. Null empties the member, and the next use
    // falls back to the file manager.
    if (fileSystem) fileSystem->addRef();
    if (mFileSystem) mFileSystem->release();
    mFileSystem = fileSystem;
}

IBase* NullCacheManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<NullCacheManager>(iid, outer); }

IBase* NullCacheManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ICacheManager) return const_cast<NullCacheManager*>(this);
    return nullptr;
}

}  // namespace vosk::zarn::io
