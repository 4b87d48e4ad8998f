#pragma once
// Layout constants of the ZPK archive format. The test tools read the two archive-kind constants
// from this file, so it is the one place where they are defined: keep each on one line in the
// form "inline constexpr uint32_t NAME = 0x........;".
#include <cstdint>

namespace vosk::zarn::io::zpk {

// Added to the sum of the header's random bytes to form its check word.
inline constexpr uint32_t kArchiveKindStandard = 0x5A4B9D13;
// Used instead while the expansion mod "Elmor1" runs; both are accepted on reading.
inline constexpr uint32_t kArchiveKindExpansion = 0x3E61C0A7;

inline constexpr uint32_t kHeaderSize = 156;
inline constexpr uint32_t kRandomOffset = 8;
inline constexpr uint32_t kRandomSize = 143;
inline constexpr uint32_t kCheckOffset = 152;
inline constexpr uint32_t kRecordSize = 24;      // csize, size, offset, time (64-bit), reserved
inline constexpr uint32_t kBlockEntrySize = 12;  // csize, size, offset
inline constexpr uint32_t kBlockSize = 32768;    // uncompressed bytes per LZO block
inline constexpr uint32_t kBlockBufferSize = 32772;
inline constexpr uint32_t kMaxNameLength = 999999;
inline constexpr uint8_t kAlignmentFill = 0xDE;

enum FACompression : uint32_t { FACNone = 0, FACLZO = 1 };

}  // namespace vosk::zarn::io::zpk
