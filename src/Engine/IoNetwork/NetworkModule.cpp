#include "Engine/IoNetwork/NetworkModule.h"

#include "Engine/IoNetwork/NetworkManager.h"

namespace vosk::zarn::io {

vosk::zarn::IBase* NetworkModule::queryInterface(uint32_t iid) const {
    if (iid == vosk::zarn::IID_IBase || iid == vosk::zarn::IID_IClassServer || iid == vosk::zarn::IID_IModule)
        return const_cast<vosk::zarn::IModule*>(static_cast<const vosk::zarn::IModule*>(this));
    return nullptr;
}

void NetworkModule::getClassList(std::vector<vosk::zarn::ClassRegInfo>&) {}
void NetworkModule::getSingletonList(std::vector<vosk::zarn::SingletonRegInfo>&) {}

bool NetworkModule::init() {
    NetworkableStateMask::initMemory();
    return true;
}

bool NetworkModule::close() { return true; }

}  // namespace vosk::zarn::io
