#pragma once
// The base of the menu's pages.
#include "QvMenu/HudPage.h"

namespace vosk::qv::menu {

// What a menu page shares with the HUD's: it keeps the menu system init gives it; registering
// nothing, showing, hiding and updating do nothing unless the page says otherwise.
class MenuPage : public IMenuObject {
public:
    void init(zarn::menu::ZarnSystem* system) override { mSystem = system; }
    bool registerMenuData() override { return true; }
    bool registerMenuFunctions() override { return true; }
    void show() override {}
    void hide() override {}
    void update(void*) override {}
    zarn::menu::ZarnSystem* getSystem() const { return mSystem; }

protected:
    ~MenuPage() = default;
    zarn::menu::ZarnSystem* mSystem = nullptr;
};

}  // namespace vosk::qv::menu
