#pragma once
// The resource manager: loads wanted resources and unloads the least valuable ones within a
// memory limit, one asynchronous load at a time; and its null variant.
#include <list>
#include <map>
#include <string>

#include "Engine/IoResource/ResourceInterfaces.h"

namespace vosk::zarn::io {

struct ResourceInfo {
    IResource* resource = nullptr;  // not counted
    std::string name;               // the name at registration
    float priority = 0.0f;
    unsigned int lastUsed = 0;  // frame of the last addPriority
    ResourceType type = RTNormal;
};

// The manager's order: type 1 above type 0; within a type, entries without priority above the
// others, later use above earlier, then higher priority above lower.
bool operator<(const ResourceInfo& a, const ResourceInfo& b);
// The negation of operator< (also true for equal entries).
bool operator>(const ResourceInfo& a, const ResourceInfo& b);

class ResourceManager : public IResourceManager, public IResourceStats, public RefCounted {
public:
    ResourceManager() = default;
    ~ResourceManager() override;
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void addPriority(IResource* resource, float priority) override;
    void update(float timeBudget) override;
    void registerResource(IResource* resource, ResourceType type) override;
    void unregisterResource(IResource* resource) override;
    void unloadAll() override;
    void setMemoryLimit(unsigned int kiloBytes) override;
    unsigned int getMemoryLimit() override;
    void tempPrintPriorityList() override;
    void setInstantLoading(bool on) override { mInstantLoading = on; }
    bool getInstantLoading() override { return mInstantLoading; }

    unsigned int getNumResources() override;
    unsigned int getResourcesSize() override { return mTotalSize; }
    unsigned int getNumLoadedResources() override { return mNumLoaded; }
    unsigned int getLoadedResourcesSize() override { return mLoadedSize; }

    ResourceInfo* getResourceInfo(IResource* resource);
    ResourceInfo* getResourceInfo(const std::string& name);

    // Entries in their current order (as the last sort left them).
    const std::list<ResourceInfo>& getEntries() const { return mEntries; }
    unsigned int getFrame() const { return mFrame; }
    bool isLoading() const { return mPendingResource != nullptr; }

private:
    using Entries = std::list<ResourceInfo>;

    void sortEntries();
    // Unloads from the least valuable end until more than amount bytes are gone; with a limit
    // entry, only entries strictly less valuable than it. True when enough was freed.
    bool freeMemory(int amount, const ResourceInfo* limit);

    Entries mEntries;
    std::map<IResource*, Entries::iterator> mLookup;
    unsigned int mFrame = 0;
    unsigned int mNumLoaded = 0;
    unsigned int mTotalSize = 0;
    unsigned int mLoadedSize = 0;
    IResource* mPendingResource = nullptr;
    IAsyncResult* mPendingResult = nullptr;
    unsigned int mMemoryLimit = 51200000;
    bool mInstantLoading = false;
};

// Manages nothing but keeps the limit it is given: the default class of the "ResourceManager"
// singleton.
class NullResourceManager : public IResourceManager, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void addPriority(IResource*, float) override {}
    void update(float) override {}
    void registerResource(IResource*, ResourceType) override {}
    void unregisterResource(IResource*) override {}
    void unloadAll() override {}
    void setMemoryLimit(unsigned int kiloBytes) override { mMemoryLimit = kiloBytes; }
    unsigned int getMemoryLimit() override { return mMemoryLimit; }
    void tempPrintPriorityList() override {}
    void setInstantLoading(bool) override {}
    bool getInstantLoading() override { return false; }

private:
    unsigned int mMemoryLimit = 50000;
};

}  // namespace vosk::zarn::io
