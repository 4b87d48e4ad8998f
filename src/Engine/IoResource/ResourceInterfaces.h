#pragma once
// The cache and resource services: interfaces, ids and the singletons that hold them.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Io/IResourcePriority.h"

namespace vosk::zarn::io {

class IStream;
class IAsyncStream;
class IAsyncResult;
class IFileSystem;

inline constexpr uint32_t IID_ICacheManager = 0x485D1EFE;
inline constexpr uint32_t IID_IResourceManager = 0x90C80FFD;
inline constexpr uint32_t IID_IResourceStats = 0x8B578BFD;
inline constexpr uint32_t IID_IResource = 0x189A92FF;

inline constexpr uint32_t CID_CacheManager = 0x453855FE;
inline constexpr uint32_t CID_ResourceManager = 0x209AECFF;
inline constexpr uint32_t CID_NullCacheManager = 0x4A07C0FE;
inline constexpr uint32_t CID_NullResourceManager = 0x67E0CEFE;

// Derived data kept in named files "Cache/<name>.cache" of a file system.
class ICacheManager : public IBase {
public:
    // The stream to write the cache file (one reference for the caller), or null.
    virtual IStream* create(const std::string& name) = 0;
    // The cache file for reading (one reference for the caller), or null.
    virtual IAsyncStream* open(const std::string& name) = 0;
    virtual bool isCached(const std::string& name) = 0;
    virtual void invalidate(const std::string& name) = 0;
    virtual void invalidateAll() = 0;
    virtual void setFileSystem(IFileSystem* fileSystem) = 0;

protected:
    ~ICacheManager() = default;
};

// Types 1 are loaded before and unloaded after types 0.
enum ResourceType : int { RTNormal = 0, RTImportant = 1 };

// An object whose data can be loaded asynchronously and unloaded again.
class IResource : public IBase {
public:
    virtual bool isLoaded() = 0;
    // A new result the caller owns, or null when the load cannot start.
    virtual IAsyncResult* beginLoad() = 0;
    virtual void endLoad(IAsyncResult* result) = 0;
    virtual bool load() = 0;
    virtual bool reload() = 0;
    virtual bool save() = 0;
    virtual bool isModified() = 0;
    virtual bool unload() = 0;
    virtual std::string getName() = 0;
    virtual uint32_t getSize() = 0;
    virtual bool canLoad() = 0;
    // True while the data is not in memory.
    virtual bool isLost() = 0;

protected:
    ~IResource() = default;
};

class IResourceManager : public IBase {
public:
    virtual void addPriority(IResource* resource, float priority) = 0;
    virtual void update(float timeBudget) = 0;
    virtual void registerResource(IResource* resource, ResourceType type) = 0;
    virtual void unregisterResource(IResource* resource) = 0;
    virtual void unloadAll() = 0;
    virtual void setMemoryLimit(unsigned int kiloBytes) = 0;
    virtual unsigned int getMemoryLimit() = 0;
    virtual void tempPrintPriorityList() = 0;
    virtual void setInstantLoading(bool on) = 0;
    virtual bool getInstantLoading() = 0;

protected:
    ~IResourceManager() = default;
};

class IResourceStats : public IBase {
public:
    virtual unsigned int getNumResources() = 0;
    virtual unsigned int getResourcesSize() = 0;
    virtual unsigned int getNumLoadedResources() = 0;
    virtual unsigned int getLoadedResourcesSize() = 0;

protected:
    ~IResourceStats() = default;
};

// The singletons (set by the class manager from the IO module's list).
extern IResourceManager* resourceManager;
extern ICacheManager* cacheManager;

}  // namespace vosk::zarn::io
