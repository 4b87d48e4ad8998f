#include "AIScripting/Script/ScriptTypeText.h"

#include <strings.h>

#include <string>

#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kFlowTypeNames[] = {"Call", "If", "Parallel", "Serial", "When", "While", "Unknown"};
constexpr int kFlowTypeNameCount = int(sizeof kFlowTypeNames / sizeof kFlowTypeNames[0]);

}  // namespace

std::ostream& operator<<(std::ostream& out, ScriptFlowType type) {
    const int value = static_cast<int>(type);
    if (value >= 0 && value < kFlowTypeNameCount)
        out << kFlowTypeNames[value];
    else
        zarn::streamWarning() << "Error: " << value << " is an unknown Script Command Type";
    return out;
}

std::istream& operator>>(std::istream& in, ScriptFlowType& type) {
    std::string word;
    in >> word;
    for (int value = 0; value < kFlowTypeNameCount; ++value)
        if (strcasecmp(word.c_str(), kFlowTypeNames[value]) == 0) {
            type = static_cast<ScriptFlowType>(value);
            return in;
        }
    zarn::streamWarning() << "Error: " << word << " is an unknown command type.";
    type = SFTUnknown;
    return in;
}

}  // namespace vosk::qv::ai
