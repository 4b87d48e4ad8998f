#pragma once
// The manager of the networkable infos, reached through the IO singleton
// vosk::zarn::io::networkableInfoManager.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

inline constexpr uint32_t IID_INetworkableInfoManager = 0x8E29A2FD;
inline constexpr uint32_t CID_NetworkableInfoManager = 0xCCCCE9FB;

class INetworkableInfo;

class INetworkableInfoManager : public IBase {
public:
    // The info registered under the name (ignoring case), which is marked used; null for an
    // empty or unknown name.
    virtual const INetworkableInfo* getInfo(const std::string& name) const = 0;

protected:
    ~INetworkableInfoManager() = default;
};

}  // namespace vosk::zarn::io
