#pragma once
// The result of a command that names a result type but produces no value: it is registered under
// T's type name and always answers the empty text.
#include <string>

#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

template <class T>
struct NoValue {};

template <class T>
struct ConsoleType<NoValue<T>> {
    static constexpr const char* name = ConsoleType<T>::name;
    static void parse(const std::string&, NoValue<T>&) {}
    static std::string format(NoValue<T>) { return std::string(); }
};

}  // namespace vosk::zarn
