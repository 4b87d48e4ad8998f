/*
 * Keeps registered resources in a ranked list and fits their data into a byte limit. Callers raise
 * priorities between updates; update then closes a finished load, recounts sizes, sorts the list,
 * unloads from its tail and starts loads from its head. mLookup maps a resource to its list entry
 * for addPriority, so both containers have to change together. The entries hold plain pointers, so
 * a resource must be unregistered before it is destroyed.
 */
#include "Engine/IoResource/ResourceManager.h"

#include <ostream>

#include "Engine/Core/Debug.h"
#include "Engine/Io/Stream.h"
#include "Engine/Io/System.h"

namespace vosk::zarn::io {

bool operator<(const ResourceInfo& a, const ResourceInfo& b) {
    if (a.type == 0 && b.type == 1) return true;
    if (b.type == 0 && a.type == 1) return false;
    if (b.priority == 0.0f) return a.priority != 0.0f || a.lastUsed < b.lastUsed;
    if (a.priority == 0.0f) return false;
    // Both priorities are nonzero here, and the frame counts first: frame 5 with priority 1 ranks
    // above frame 4 with priority 9.
    return a.lastUsed < b.lastUsed || (a.lastUsed == b.lastUsed && a.priority < b.priority);
}

bool operator>(const ResourceInfo& a, const ResourceInfo& b) { return !(a < b); }

ResourceManager::~ResourceManager() {
    if (mPendingResult) mPendingResult->release();
    if (mPendingResource) mPendingResource->release();
    mLookup.clear();
    mEntries.clear();
}

IBase* ResourceManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<ResourceManager>(iid, outer); }

IBase* ResourceManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IResourceManager)
        return const_cast<IResourceManager*>(static_cast<const IResourceManager*>(this));
    if (iid == IID_IResourceStats) return const_cast<IResourceStats*>(static_cast<const IResourceStats*>(this));
    return nullptr;
}

void ResourceManager::registerResource(IResource* resource, ResourceType type) {
    if (resource == nullptr) {
        Debug::constdebug(DTAssert, "Engine/IoResource/ResourceManager", 66, "resource != __null");
        return;
    }
    // A second registration replaces the first, so that no entry outlives the lookup.
    unregisterResource(resource);
    ResourceInfo info;
    info.resource = resource;
    info.name = resource->getName();
    info.type = type;
    mEntries.push_back(std::move(info));
    // List iterators survive sorting and the removal of other entries, so the stored one stays
    // valid until this entry is erased.
    mLookup[resource] = std::prev(mEntries.end());
    // A whole update runs, so it also advances the frame and clears the priorities, unless a load
    // is still pending.
    if (mInstantLoading) update(1024.0f);
}

void ResourceManager::unregisterResource(IResource* resource) {
    mLookup.erase(resource);
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->resource == resource) {
            mEntries.erase(it);
            break;
        }
    }
}

void ResourceManager::addPriority(IResource* resource, float priority) {
    auto it = mLookup.find(resource);
    if (it == mLookup.end()) return;
    ResourceInfo& info = *it->second;
    // Keeps the highest request since the last full update; as priorities start at 0, a negative
    // one changes only lastUsed.
    if (priority > info.priority) info.priority = priority;
    info.lastUsed = mFrame;
}

void ResourceManager::sortEntries() {
    mEntries.sort([](const ResourceInfo& a, const ResourceInfo& b) { return a > b; });
}

bool ResourceManager::freeMemory(int amount, const ResourceInfo* limit) {
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it) {
        // operator> also holds for equal entries, so the walk stops at the limit entry itself and
        // does not go on to the ones ranked above it.
        if (limit != nullptr && *it > *limit) return false;
        IResource* resource = it->resource;
        if (!resource->isLost()) {
            unsigned int size = resource->getSize();
            bool unloaded = resource->unload();
            streamDebug() << "Unloading resource: \"" << resource->getName() << "\" (priority: " << it->priority
                          << ", size: " << size << "), tmpResult: " << (unloaded ? 1 : 0);
            if (unloaded) {
                // With 100 left, a size of 150 gives -50 and ends the walk; a size of exactly 100
                // gives 0 and the walk goes on.
                amount = int(unsigned(amount) - size);
                mLoadedSize -= size;
                mNumLoaded -= 1;
            }
        }
        if (amount < 0) return true;
    }
    return false;
}

void ResourceManager::update(float timeBudget) {
    const double start = System::getExactTime();

    if (mPendingResource != nullptr) {
        // Until the load completes the call does nothing more, so priorities and the frame number
        // carry over to the next call.
        if (mPendingResult != nullptr && !mPendingResult->isCompleted()) return;
        mPendingResource->endLoad(mPendingResult);
        if (mPendingResult) mPendingResult->release();
        mPendingResource->release();
        mPendingResult = nullptr;
        mPendingResource = nullptr;
    }

    mNumLoaded = 0;
    mTotalSize = 0;
    mLoadedSize = 0;
    for (const ResourceInfo& info : mEntries) {
        unsigned int size = info.resource->getSize();
        mTotalSize += size;
        if (!info.resource->isLost()) {
            mLoadedSize += size;
            mNumLoaded += 1;
        }
    }

    sortEntries();

    if (mLoadedSize > mMemoryLimit) freeMemory(int(mLoadedSize - mMemoryLimit), nullptr);

    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        IResource* resource = it->resource;
        if (!resource->isLost()) continue;
        unsigned int size = resource->getSize();
        // Unsigned wrap turns spare room into a negative int: with limit 200 and size 50, 100
        // loaded gives -50 and frees nothing, while 180 loaded gives 30.
        int need = int(mLoadedSize + size - mMemoryLimit);
        // Stops instead of trying the next entry, so a lower-ranked resource does not take the
        // room refused to a higher-ranked one.
        if (need > 0 && !freeMemory(need, &*it)) break;
        if (!resource->canLoad()) continue;

        IAsyncResult* result = resource->beginLoad();
        if (mPendingResult) mPendingResult->release();
        mPendingResult = result;
        if (result == nullptr) {
            streamDebug() << "Error starting async load of resource \"" << resource->getName() << "\"";
            break;
        }
        if (!result->isCompleted()) {
            // The entry's pointer is not counted; this reference keeps the resource alive for
            // endLoad even if it is unregistered meanwhile.
            resource->addRef();
            if (mPendingResource) mPendingResource->release();
            mPendingResource = resource;
            break;
        }
        resource->endLoad(result);
        mNumLoaded += 1;
        mLoadedSize += size;
        // Checked only after a finished load, so even a zero budget allows one.
        if (!(System::getExactTime() - start < double(timeBudget))) break;
    }

    for (ResourceInfo& info : mEntries) info.priority = 0.0f;
    ++mFrame;
}

void ResourceManager::unloadAll() {
    // The loaded count and size keep their old values until the next update recounts them.
    for (auto& [resource, entry] : mLookup) resource->unload();
}

void ResourceManager::setMemoryLimit(unsigned int kiloBytes) { mMemoryLimit = uint32_t(kiloBytes * 1024u); }

unsigned int ResourceManager::getMemoryLimit() { return mMemoryLimit / 1024u; }

void ResourceManager::tempPrintPriorityList() {
    sortEntries();
    for (const ResourceInfo& info : mEntries) {
        IResource* resource = info.resource;
        std::ostream& out = streamInfo();
        out << "Resource: ";
        if (resource->isLost()) out << "LOST: ";
        out << '"' << resource->getName() << "\", lastUsed: " << info.lastUsed << ", priority: " << info.priority
            << ", size: " << resource->getSize();
    }
}

unsigned int ResourceManager::getNumResources() {
    unsigned int count = 0;
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) ++count;
    return count;
}

ResourceInfo* ResourceManager::getResourceInfo(IResource* resource) {
    auto it = mLookup.find(resource);
    return it == mLookup.end() ? nullptr : &*it->second;
}

ResourceInfo* ResourceManager::getResourceInfo(const std::string& name) {
    for (ResourceInfo& info : mEntries)
        if (info.name == name) return &info;
    return nullptr;
}

IBase* NullResourceManager::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<NullResourceManager>(iid, outer);
}

// IID_IResourceStats gives null here, unlike in ResourceManager, so callers that want statistics
// must expect none.
IBase* NullResourceManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IResourceManager) return const_cast<NullResourceManager*>(this);
    return nullptr;
}

}  // namespace vosk::zarn::io
