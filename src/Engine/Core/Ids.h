/*
 * Fixed numbers by which a caller names the class to create and the interface to get back, as
 * Locale does with the two lexicon ids. Both aliases are plain uint32_t, so the compiler accepts
 * one where the other is meant.
 */
#pragma once
// Interface and class ids of the engine core.
#include <cstdint>

namespace vosk::zarn {

using InterfaceId = uint32_t;
using ClassId = uint32_t;

inline constexpr uint32_t IID_IBase = 1;
inline constexpr uint32_t IID_IPersist = 2;
inline constexpr uint32_t IID_IModule = 40000;
inline constexpr uint32_t IID_IClassServer = 40003;
inline constexpr uint32_t IID_IClassManager = 40004;
inline constexpr uint32_t IID_IMemoryPool = 40005;
inline constexpr uint32_t IID_ITime = 40006;
inline constexpr uint32_t IID_ITimer = 40007;
inline constexpr uint32_t IID_IStringInit = 40008;

inline constexpr uint32_t CID_MemoryPoolIndexable = 40050;
inline constexpr uint32_t CID_MemoryPool = 40051;
inline constexpr uint32_t CID_MemoryPoolNull = 40052;

}  // namespace vosk::zarn
