/*
 * Prepares the network manager's pool of state-mask blocks when the module starts; it registers
 * nothing and leaves nothing to undo at close.
 */
#include "Engine/IoNetwork/NetworkModule.h"

#include "Engine/IoNetwork/NetworkManager.h"

namespace vosk::zarn::io {

void NetworkModule::getClassList(std::vector<vosk::zarn::ClassRegInfo>&) {}
void NetworkModule::getSingletonList(std::vector<vosk::zarn::SingletonRegInfo>&) {}

bool NetworkModule::init() {
    NetworkableStateMask::initMemory();
    return true;
}

bool NetworkModule::close() { return true; }

}  // namespace vosk::zarn::io
