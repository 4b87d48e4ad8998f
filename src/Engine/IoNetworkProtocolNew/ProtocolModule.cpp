#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"

#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"

namespace vosk::zarn::io {

vosk::zarn::IBase* ProtocolModule::queryInterface(uint32_t iid) const {
    if (iid == vosk::zarn::IID_IBase || iid == vosk::zarn::IID_IClassServer || iid == vosk::zarn::IID_IModule)
        return const_cast<vosk::zarn::IModule*>(static_cast<const vosk::zarn::IModule*>(this));
    return nullptr;
}

void ProtocolModule::getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) {
    classes.push_back({CID_NetClient, "vosk.zarn.io.NetClient.Standard", &NetClient::create});
    classes.push_back({CID_NetServer, "vosk.zarn.io.NetServer.Standard", &NetServer::create});
}

}  // namespace vosk::zarn::io
