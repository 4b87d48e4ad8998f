#pragma once
// Objects that can write the console script that creates them again.
#include <cstdint>
#include <string>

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

// The bytes the saveable writes into a memory stream of the class manager; empty when there is no
// saveable, no memory stream class or nothing was written.
std::string scriptOf(IConsoleSaveable* saveable);
// The saveable's script written into the file (created or emptied through the file manager);
// false when there is no saveable or file manager, the file cannot be opened or the write fails.
bool saveScriptFile(IConsoleSaveable* saveable, const std::string& path);

}  // namespace vosk::zarn::io
