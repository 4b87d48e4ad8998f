#pragma once
// A command record as the golden command lists write it: object method type access min-args
// max-args return-type argument-types value-kinds dynamic (argument types and value kinds joined
// by ",", "-" for none).
#include <sstream>
#include <string>
#include <vector>

#include "engine/console/ConsoleObject.h"

namespace korrin_test {

inline std::string joinedOrDash(const std::vector<std::string>& parts) {
    if (parts.empty()) return "-";
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ",") + p;
    return text;
}

inline std::string commandDescriptor(vosk::zarn::ConsoleObject* b) {
    std::vector<std::string> types;
    std::vector<std::string> kinds;
    auto* impl = dynamic_cast<vosk::zarn::ConsoleObjectBaseImpl*>(b);
    for (int i = 0; i < b->getMaxNoArgs(); ++i) {
        types.push_back(b->getArgType(i) ? b->getArgType(i) : "<null>");
        kinds.push_back(impl ? std::to_string(impl->getArgNeedsParsing(i)) : "<none>");
    }
    std::ostringstream out;
    out << b->getObjectName() << ' ' << b->getFunctionName() << ' ' << b->getType() << ' ' << b->getAccess() << ' '
        << b->getMinNoArgs() << ' ' << b->getMaxNoArgs() << ' ' << b->getReturnType() << ' ' << joinedOrDash(types)
        << ' ' << joinedOrDash(kinds) << ' ' << (b->isDynamic() ? 1 : 0);
    return out.str();
}

}  // namespace korrin_test
