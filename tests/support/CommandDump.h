#pragma once
// A module's command list as text, one line a binding: object, method, kind, argument counts,
// argument and result types, access, argument value kinds and whether it is dynamic. Tests compare
// it with the golden dump of the module's registration table.
#include <list>
#include <sstream>
#include <string>

#include "engine/console/ConsoleObject.h"

namespace korrin_test {

inline std::string commandDump(const std::list<vosk::zarn::ConsoleObject*>& commands) {
    std::ostringstream out;
    for (vosk::zarn::ConsoleObject* b : commands) {
        out << b->getObjectName() << "." << b->getFunctionName() << " kind " << b->getType() << " args "
            << b->getMinNoArgs() << "-" << b->getMaxNoArgs() << " (";
        for (int i = 0; i < b->getMaxNoArgs(); ++i) out << (i ? "," : "") << b->getArgType(i);
        out << ") -> " << b->getReturnType() << " access " << b->getAccess() << " value kinds";
        for (int i = 0; i < b->getMaxNoArgs(); ++i)
            out << " " << static_cast<vosk::zarn::ConsoleObjectBaseImpl*>(b)->getArgNeedsParsing(i);
        out << (b->isDynamic() ? " dynamic" : " static") << "\n";
    }
    return out.str();
}

}  // namespace korrin_test
