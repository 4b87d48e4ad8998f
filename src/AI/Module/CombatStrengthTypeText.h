#pragma once
// The combat strength classes by name, as the template commands read and write them: the full
// name, the digit, the short name and the old spellings of infantry; "All" is CSTNumberOfTypes
// without a warning, any other word CSTNumberOfTypes with one. A value outside 0 to 6 writes
// nothing and warns.
#include <iosfwd>

#include "AIKnowledge/Knowledge/AITemplates.h"

namespace vosk::qv::ai {

std::istream& operator>>(std::istream& in, CombatStrengthType& type);
std::ostream& operator<<(std::ostream& out, CombatStrengthType type);

}  // namespace vosk::qv::ai
