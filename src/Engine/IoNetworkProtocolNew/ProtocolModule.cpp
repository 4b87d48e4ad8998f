/*
 * Appends one entry each for the client and the server class, pairing class id, name and create
 * function; entries already in the list stay.
 */
#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"

#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"

namespace vosk::zarn::io {

void ProtocolModule::getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) {
    classes.push_back({CID_NetClient, "vosk.zarn.io.NetClient.Standard", &NetClient::create});
    classes.push_back({CID_NetServer, "vosk.zarn.io.NetServer.Standard", &NetServer::create});
}

}  // namespace vosk::zarn::io
