#pragma once
// Interface and class ids of the transport.
#include <cstdint>

namespace vosk::zarn::io {

inline constexpr uint32_t IID_INetServer = 0x2B9243FF;
inline constexpr uint32_t CID_NetServer = 0x68EC88FE;
inline constexpr uint32_t IID_INetClient = 0x49BFF6FE;
inline constexpr uint32_t CID_NetClient = 0x4381BDFE;

}  // namespace vosk::zarn::io
