/*
 * Keeps the networkable infos and finds them by name or by id. createNewInfo enters an info in
 * both tables and in the list of made infos and makes it the active one, while deleteInfo takes it
 * out of the tables only. A successful getInfo also marks the info as used, and
 * getAllUsedTemplates later collects the marked ones, so a lookup is more than a read.
 */
#include "engine/world-networkable/NetworkableInfoManager.h"

#include <new>

#include "Engine/Core/Debug.h"
#include "engine/console/Console.h"
#include "engine/world-networkable/NetworkableInfo.h"

namespace vosk::zarn::world {

NetworkableInfoManager::NetworkableInfoManager() { formatDebug("networkableinfomanager()"); }

NetworkableInfoManager::~NetworkableInfoManager() {
    mInfosByName.clear();
    for (NetworkableInfo* info : mMadeInfos) info->release();
}

IBase* NetworkableInfoManager::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<NetworkableInfoManager>(iid, outer);
}

int32_t NetworkableInfoManager::release() {
    // The count starts at 1 for the creator. The new value is kept in a local because the member
    // is gone once the object has deleted itself.
    int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

IBase* NetworkableInfoManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == io::IID_INetworkableInfoManager) return const_cast<NetworkableInfoManager*>(this);
    return nullptr;
}

const io::INetworkableInfo* NetworkableInfoManager::getInfo(const std::string& name) const {
    if (name.empty()) return nullptr;
    NetworkableInfo* const* found = mInfosByName.get(name);
    if (found == nullptr) return nullptr;
    (*found)->setUsed(true);
    return *found;
}

const io::INetworkableInfo* NetworkableInfoManager::getInfo(int id) const {
    auto it = mInfosById.find(id);
    if (it == mInfosById.end()) return nullptr;
    it->second->setUsed(true);
    return it->second;
}

void NetworkableInfoManager::deleteInfo(const std::string& name) { deleteInfo(getInfo(name)); }

void NetworkableInfoManager::deleteInfo(int id) { deleteInfo(getInfo(id)); }

void NetworkableInfoManager::deleteInfo(const io::INetworkableInfo* info) {
    if (info == nullptr) return;
    mInfosByName.remove(info->getName());
    mInfosById.erase(info->getID());
    mDefiningFiles.erase(info->getID());
}

io::INetworkableInfo* NetworkableInfoManager::createNewInfo(const std::string& name) {
    // A name already taken clears the active info, so commands that follow do not configure the
    // earlier info of that name.
    if (mInfosByName.exists(name)) {
        mActiveInfo = nullptr;
        return nullptr;
    }
    auto* info = new (std::nothrow) NetworkableInfo();
    if (info == nullptr) {
        mActiveInfo = nullptr;
        return nullptr;
    }
    mMadeInfos.push_back(info);
    info->setName(name);
    mInfosByName.add(name, info);
    // Ids count up from 0 and are not reused: with infos 0, 1 and 2 made and 2 deleted, the next
    // one still gets 3.
    info->setID(mNextId++);
    info->setUsed(false);
    mInfosById[info->getID()] = info;
    mActiveInfo = info;
    if (io::mainConsole != nullptr) {
        const std::string& file = io::mainConsole->getWorkingFile();
        if (!file.empty()) mDefiningFiles[info->getID()] = file;
    }
    return info;
}

const std::string& NetworkableInfoManager::getWorkingFolderAndFile(const std::string& name) const {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::string none;
    const io::INetworkableInfo* info = getInfo(name);
    if (info == nullptr) return none;
    auto it = mDefiningFiles.find(info->getID());
    return it == mDefiningFiles.end() ? none : it->second;
}

const std::list<const io::INetworkableInfo*>& NetworkableInfoManager::getAllUsedTemplates() const {
    // One list serves all calls: the next call empties and refills it, so a reference kept from
    // before shows the new content. The infos come in the order of their ids.
    static std::list<const io::INetworkableInfo*> used;
    used.clear();
    for (const auto& [id, info] : mInfosById)
        if (info->isUsed()) used.push_back(info);
    return used;
}

}  // namespace vosk::zarn::world
