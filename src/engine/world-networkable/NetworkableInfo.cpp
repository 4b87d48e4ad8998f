/*
 * Converts prediction modes to and from their names and ends the life of reference-counted infos.
 * The name table is indexed by the mode's value, so its order must follow the enum.
 */
#include "engine/world-networkable/NetworkableInfo.h"

namespace vosk::zarn::io {

namespace {
const char* const kModeNames[] = {"PMNone", "PMLinear", "PMCubic", "PMUsePhysics"};
}

const char* predictionModeText(PredictionMode mode) {
    return mode >= PMNone && mode <= PMUsePhysics ? kModeNames[mode] : kModeNames[PMNone];
}

std::ostream& operator<<(std::ostream& out, PredictionMode mode) { return out << predictionModeText(mode); }

std::istream& operator>>(std::istream& in, PredictionMode& mode) {
    std::string word;
    in >> word;
    mode = PMNone;
    for (int m = PMNone; m <= PMUsePhysics; ++m)
        if (word == kModeNames[m]) mode = static_cast<PredictionMode>(m);
    return in;
}

}  // namespace vosk::zarn::io

namespace vosk::zarn::world {

int32_t NetworkableInfo::release() {
    // The count is kept in a local because the object, mRefCount included, is gone after the
    // delete.
    int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

IBase* NetworkableInfo::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == io::IID_INetworkableInfo) return const_cast<NetworkableInfo*>(this);
    return nullptr;
}

}  // namespace vosk::zarn::world
