#include "QvMenu/GeneralOptions.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "QvMenu/HudPages.h"

namespace vosk::qv::menu {

void GeneralOptions::setToolTip(bool on) {
    zarn::streamDebug() << "setToolTip: " << on;
    toolTipFlags()[0] = on;
    ToolTipManager* manager = toolTipManager;
    if (manager == nullptr) return;
    if (!on) {
        manager->setShowToolTip(false);
        manager->setToolTipTime(0.0f);
        manager->setFadeToolTipText(true);
        return;
    }
    manager->setShowToolTipText(false);
    // The key that turns the tips off is not named until the control settings name their keys.
    manager->enableToolTipText(zarn::locale.getWideLocale("TOOLTIP_ON"),
                               u": " + zarn::locale.getWideLocale("TOOLTIP_TURN_OFF"));
}

void GeneralOptions::setRadioToolTip(bool on) {
    toolTipFlags()[1] = on;
    if (toolTipManager != nullptr) toolTipManager->setShowRadioToolTip(on);
}

}  // namespace vosk::qv::menu
