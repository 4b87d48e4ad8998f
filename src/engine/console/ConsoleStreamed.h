#pragma once
// A console type read with operator>> and written with operator<< of its value: for the types
// that have a text form of their own (enumerations named by words, composite values), so that the
// commands read and write them exactly as everything else does. A specialisation derives from it
// and adds the type's name.
#include <sstream>
#include <string>

namespace vosk::zarn::detail {

template <class T>
struct StreamedConsoleType {
    static void parse(const std::string& text, T& value) {
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

}  // namespace vosk::zarn::detail
