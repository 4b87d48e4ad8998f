/*
 * Owns the menu's nine pages and passes the menu system's calls on to them. The constructor makes
 * the pages, so init and both registrations can visit them through one shared list, while update
 * reaches two directly.
 */
#include "QvMenu/MenuPages.h"

namespace vosk::qv::menu {

// ---- The page manager ----

MenuManager::MenuManager(QvMenu* menu) {
    menuManager = this;
    mProfile = new Profile();
    mGeneralOptions = new GeneralOptions();
    mSoundOptions = new SoundOptions();
    mVideoOptions = new VideoOptions();
    mControls = new Controls();
    // Made before the internet and LAN pages, which take its pointer; it fetches those two itself
    // in init, once they exist.
    mServerInfo = new ServerInfo(menu);
    mInternetMenu = new InternetMenu(menu, mServerInfo);
    mLanMenu = new LanMenu(menu, mServerInfo);
    mSingleplayerMenu = new SingleplayerMenu();
}

MenuManager::~MenuManager() {
    // Each through its own class: the pages have no virtual destructor.
    delete mProfile;
    delete mGeneralOptions;
    delete mSoundOptions;
    delete mVideoOptions;
    delete mControls;
    delete mServerInfo;
    delete mInternetMenu;
    delete mLanMenu;
    delete mSingleplayerMenu;
    // If a second manager has since taken the global, deleting this one leaves it set.
    if (menuManager == this) menuManager = nullptr;
}

template <class F>
void MenuManager::forEachPage(F f) {
    // A new page must be added here too, or it gets no system and no registration.
    IMenuObject* const pages[] = {mProfile,    mGeneralOptions, mSoundOptions, mVideoOptions,    mControls,
                                  mServerInfo, mInternetMenu,   mLanMenu,      mSingleplayerMenu};
    for (IMenuObject* page : pages) f(*page);
}

void MenuManager::init(zarn::menu::ZarnSystem* system) {
    mSystem = system;
    forEachPage([system](IMenuObject& page) { page.init(system); });
}

bool MenuManager::registerMenuData() {
    // A page's result is dropped, so one that fails does not stop those after it.
    forEachPage([](IMenuObject& page) { page.registerMenuData(); });
    return true;
}

bool MenuManager::registerMenuFunctions() {
    forEachPage([](IMenuObject& page) { page.registerMenuFunctions(); });
    return true;
}

// The internet and LAN pages' timers do not advance from here.
void MenuManager::update(void* data) {
    mSoundOptions->update(data);
    mVideoOptions->update(data);
}

}  // namespace vosk::qv::menu
