#pragma once
// A template's 32-bit control set, widened with its sign to the 64 bits of a statement's controls
// (a set with the top bit on fills the upper half too, as the plan scripts expect).

namespace vosk::qv::ai {

inline unsigned long long widenedControls(int mask) {
    return static_cast<unsigned long long>(static_cast<long long>(mask));
}

}  // namespace vosk::qv::ai
