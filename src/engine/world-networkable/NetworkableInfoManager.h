#pragma once
// The manager of the networkable infos, reached through the IO singleton
// vosk::zarn::io::networkableInfoManager.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

inline constexpr uint32_t IID_INetworkableInfoManager = 0x8E29A2FD;
inline constexpr uint32_t CID_NetworkableInfoManager = 0xCCCCE9FB;

class INetworkableInfoManager : public IBase {
protected:
    ~INetworkableInfoManager() = default;
};

}  // namespace vosk::zarn::io
