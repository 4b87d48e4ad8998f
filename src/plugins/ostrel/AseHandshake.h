#pragma once
// The constants of the master verification handshake: the generator that shuffles the verification
// table and the starting values and addends of the answer. They are our own choice; no master
// server here checks them. tools/testtools/ase_probe.py reads them from this file.
#include <cstdint>

namespace vosk::matchmaking::ase {

constexpr uint32_t kGeneratorMultiplier = 0x2C9277B5u;
constexpr uint32_t kGeneratorIncrement = 0x6B2F1E3Du;
constexpr uint32_t kGeneratorSeed = 0x4B6F7272u;
constexpr uint32_t kAnswerStartFirst = 0x1D872B41u;
constexpr uint32_t kAnswerStartSecond = 0x8B3F6E25u;
constexpr uint32_t kAnswerAddendFirst = 0x5A3C9E17u;
constexpr uint32_t kAnswerAddendSecond = 0x2F71C0D3u;

}  // namespace vosk::matchmaking::ase
