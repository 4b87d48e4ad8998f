#pragma once
// A page's menu functions as a table: each entry runs one page operation under its name and
// directory.
#include <cstddef>

#include "Engine/GameMenu/ZarnSystem.h"
#include "menuframework/Function.h"

namespace vosk::qv::menu {

template <class T>
struct PageFunction {
    const char* directory;  // "" for the root
    const char* name;
    bool (T::*member)();
};

// Each entry becomes a MemberFunction of the page in the name tree; one the tree refuses (it has
// said why) is deleted. Nothing without a system.
template <class T, std::size_t N>
void registerPageFunctions(zarn::menu::ZarnSystem* system, T* page, const PageFunction<T> (&table)[N]) {
    if (system == nullptr) return;
    for (const PageFunction<T>& f : table) {
        auto* function = new mosk::MemberFunction<T>(f.name, page, f.member);
        if (system->registerFunction(function, f.directory) == nullptr) delete function;
    }
}

}  // namespace vosk::qv::menu
