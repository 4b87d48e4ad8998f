#pragma once
// The manager of the networkable infos, reached through the IO singleton
// vosk::zarn::io::networkableInfoManager: infos by name and by id, the active info that the
// "networkableInfo" commands configure, and the script file that defined each info.
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "Engine/Core/Hash.h"
#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn::world {

class NetworkableInfo;

class NetworkableInfoManager final : public io::INetworkableInfoManager {
public:
    static constexpr size_t kNameBuckets = 3011;

    NetworkableInfoManager();
    ~NetworkableInfoManager();
    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;

    const io::INetworkableInfo* getInfo(const std::string& name) const override;
    const io::INetworkableInfo* getInfo(int id) const override;
    void deleteInfo(const std::string& name) override;
    void deleteInfo(int id) override;
    void deleteInfo(const io::INetworkableInfo* info) override;
    const io::INetworkableInfo* getActiveNetworkableInfo() const override { return mActiveInfo; }
    void setActiveNetworkableInfo(const io::INetworkableInfo* info) override { mActiveInfo = info; }
    io::INetworkableInfo* createNewInfo(const std::string& name) override;
    const std::string& getWorkingFolderAndFile(const std::string& name) const override;
    const std::list<const io::INetworkableInfo*>& getAllUsedTemplates() const override;

private:
    int32_t mRefCount = 1;
    std::map<int, NetworkableInfo*> mInfosById;
    int mNextId = 0;
    StringHash<NetworkableInfo*> mInfosByName{StringHashFunc(), kNameBuckets};
    const io::INetworkableInfo* mActiveInfo = nullptr;
    std::map<int, std::string> mDefiningFiles;
    // Every info made, deleted ones too: they stay allocated for those that hold them and are
    // released with the manager.
    std::list<NetworkableInfo*> mMadeInfos;
};

}  // namespace vosk::zarn::world
