#pragma once
// The base of the menu's pages: a HUD page's defaults, with the menu system it keeps readable.
#include <cstddef>

#include "Engine/GameMenu/ZarnSystem.h"
#include "QvMenu/HudPages.h"
#include "menuframework/Function.h"

namespace vosk::qv::menu {

class MenuPage : public HudPageBase {
public:
    zarn::menu::ZarnSystem* getSystem() const { return mSystem; }

protected:
    ~MenuPage() = default;
};

// One menu function of a page: its directory, its name and the member it runs.
template <class T>
struct PageFunction {
    const char* directory;
    const char* name;
    bool (T::*member)();
};

// Each function of the table given to the system for the page; one the system refuses is deleted.
template <class T, std::size_t N>
void registerPageFunctions(zarn::menu::ZarnSystem* system, T* page, const PageFunction<T> (&table)[N]) {
    if (system == nullptr) return;
    for (const PageFunction<T>& f : table) {
        auto* function = new mosk::MemberFunction<T>(f.name, page, f.member);
        if (system->registerFunction(function, f.directory) == nullptr) delete function;
    }
}

}  // namespace vosk::qv::menu
