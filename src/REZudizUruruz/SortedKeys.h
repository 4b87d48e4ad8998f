#pragma once
// The send queue's order of a batch of keys with the SSE2 operations of the x86-64 base set alone:
// a sorting network over 64 keys held in registers, each key carrying its place in its lowest bits
// (GhostTable.cpp ranks with AVX2 instead, where the processor has it).
#include <cstddef>
#include <cstdint>

namespace vosk::qv {

// The most keys sortedPlaces takes, and the fewest worth it: the heap's steps for fewer cost less
// than the network's.
inline constexpr size_t kMostSortedKeys = 64;
inline constexpr size_t kLeastSortedKeys = 16;

// Writes the places of the first `count` keys (at most kMostSortedKeys), highest key first, into
// places[0] on; its room runs to the next multiple of four. True when that is the order of the
// standard library's max-heap of the keys, which it is wherever every pair of keys compares one
// way (no two equal, none that is not a number) and the keys lie apart beyond their lowest six
// bits; false otherwise, places then holding anything.
bool sortedPlaces(const float* keys, size_t count, uint32_t* places);

}  // namespace vosk::qv
