#pragma once
// A console type read with operator>> and written with operator<< of its value: for the types
// that have a text form of their own (enumerations named by words, composite values), so that the
// commands read and write them exactly as everything else does. A specialisation derives from it
// and adds the type's name.
#include <sstream>
#include <string>

namespace vosk::zarn::detail {

// One input stream per thread serves every text (making one costs more than most readings); it
// starts each text as a new stream would: the text alone, no error state, the default flags.
inline std::istringstream& argumentStream(const std::string& text) {
    thread_local std::istringstream in;
    in.clear();
    in.flags(std::ios_base::skipws | std::ios_base::dec);
    in.str(text);
    return in;
}

template <class T>
struct StreamedConsoleType {
    static void parse(const std::string& text, T& value) { argumentStream(text) >> value; }
    static std::string format(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

}  // namespace vosk::zarn::detail
