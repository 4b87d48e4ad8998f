#pragma once
// The start-up module table: the engine's modules in start-up order, ended by a null entry.
#include <cstddef>

namespace vosk::zarn {
class IModule;
}

namespace vosk::qv {

inline constexpr size_t ModuleTableSize = 41;

// Built before main runs; each module is made with a count of 1 and never freed.
extern zarn::IModule* const moduleTable[ModuleTableSize + 1];

}  // namespace vosk::qv
