/*
 * The common base of the stream managers: it counts references, answers interface ids and asks the
 * connection's log limit before a line about the peer.
 */
#include "REZudizUruruz/IStreamManager.h"

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/StreamLogLimit.h"

namespace vosk::qv {

bool StreamManagerBase::peerLineAllowed() { return mLogLimit == nullptr || mLogLimit->allow(mConnectionId); }

int32_t StreamManagerBase::release() {
    // Kept in a local, as the member is gone after the delete.
    int32_t n = --mRefCount;
    if (n == 0) delete this;
    return n;
}

zarn::IBase* StreamManagerBase::queryInterface(uint32_t iid) const {
    if (iid == zarn::IID_IBase || iid == IID_IStreamManager)
        return static_cast<IStreamManager*>(const_cast<StreamManagerBase*>(this));
    return nullptr;
}

}  // namespace vosk::qv
