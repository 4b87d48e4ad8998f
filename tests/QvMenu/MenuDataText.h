#pragma once
// The text a named data object of a menu system holds, or "<none>" when it has no such object.
#include <string>

#include "menuframework/Data.h"
#include "menuframework/System.h"

namespace korrin_test {

inline std::string menuDataText(vosk::mosk::System& system, const char* path) {
    auto* data = dynamic_cast<vosk::mosk::Data*>(system.findNamedObject(path));
    if (data == nullptr) return "<none>";
    std::string text;
    for (int i = 0; int c = data->character(system, i); ++i) text += char(c);
    return text;
}

}  // namespace korrin_test
