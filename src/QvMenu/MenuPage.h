#pragma once
// The base of the menu's pages: a HUD page's defaults, with the menu system it keeps readable.
#include "QvMenu/HudPages.h"

namespace vosk::qv::menu {

class MenuPage : public HudPageBase {
public:
    zarn::menu::ZarnSystem* getSystem() const { return mSystem; }

protected:
    ~MenuPage() = default;
};

}  // namespace vosk::qv::menu
