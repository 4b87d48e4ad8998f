#pragma once
// Objects that can write the console script that creates them again.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

class IStream;

inline constexpr uint32_t IID_IConsoleSaveable = 0x3709A4FF;

class IConsoleSaveable : public IBase {
public:
    // Writes the script lines; true when written.
    virtual bool makeScript(IStream* stream) = 0;

protected:
    ~IConsoleSaveable() = default;
};

}  // namespace vosk::zarn::io
