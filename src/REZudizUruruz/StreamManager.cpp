#include "REZudizUruruz/IStreamManager.h"

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/StreamLogLimit.h"

namespace vosk::qv {

bool StreamManagerBase::peerLineAllowed() { return mLogLimit == nullptr || mLogLimit->allow(mConnectionId); }

int32_t StreamManagerBase::release() {
    int32_t n = --mRefCount;
    if (n == 0) delete this;
    return n;
}

zarn::IBase* StreamManagerBase::queryInterface(uint32_t iid) const {
    if (iid == zarn::IID_IBase || iid == IID_IStreamManager)
        return static_cast<IStreamManager*>(const_cast<StreamManagerBase*>(this));
    return nullptr;
}

StreamByteBudget::StreamByteBudget(zarn::io::BitStream& stream, uint32_t budget)
    : mStream(stream), mSavedLimit(stream.getByteLimit()), mBytesBefore(stream.getByteSize()) {
    if (budget == 0) return;
    uint64_t lowered = uint64_t(mBytesBefore) + budget;
    if (mSavedLimit != 0 && lowered > mSavedLimit) lowered = mSavedLimit;
    mStream.setByteLimit(static_cast<uint32_t>(lowered));
}

StreamByteBudget::~StreamByteBudget() { mStream.setByteLimit(mSavedLimit); }

int StreamByteBudget::bytesAdded() const {
    return static_cast<int>(mStream.getByteSize()) - static_cast<int>(mBytesBefore);
}

bool SectionStart::reserve(zarn::io::BitStream& stream, uint32_t headerBits) {
    stream.getPosition(position);
    bitSize = stream.getBitSize();
    stream.beginMarkedWrite();
    stream.skipBits(headerBits);
    if (stream.hasError()) {
        stream.cancelMarkedWrite();
        return false;
    }
    stream.endMarkedWrite();
    return true;
}

}  // namespace vosk::qv
