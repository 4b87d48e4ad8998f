#include "QvMenu/GeneralOptions.h"

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "QvMenu/HudPages.h"
#include "RERiruVodOrez/IGame.h"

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
    zarn::streamDebug() << "setRadioToolTip: " << on;
    toolTipFlags()[1] = on;
    if (toolTipManager != nullptr) toolTipManager->setShowRadioToolTip(on);
}

void GeneralOptions::setConnection(int connection) {
    zarn::streamDebug() << "setConnection: " << connection;
    connectionSetting() = connection;
}

void GeneralOptions::setPercentage(const char* name, int which, int percentage) {
    zarn::streamDebug() << name << ": " << percentage;
    percentages()[which] = percentage;
}

void GeneralOptions::setCrossHairColor(int red, int green, int blue) {
    zarn::streamDebug() << "setCrossHairColor: " << red << " " << green << " " << blue;
    const int rgb[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) colours()[i] = static_cast<float>(std::clamp(rgb[i], 0, 255));
}

void GeneralOptions::setRadioToolTipColor(float red, float green, float blue) {
    colours()[3] = red;
    colours()[4] = green;
    colours()[5] = blue;
    if (game.get() != nullptr) saveGeneralOptionsFromCode();
}

void GeneralOptions::setStaticMinimap(bool on) {
    zarn::streamDebug() << "setStaticMinimap: " << on;
    minimap()[0] = on ? 1 : 0;
}

void GeneralOptions::setMinimapTransparency(int percent) {
    zarn::streamDebug() << "setmMinimapTransparency: " << percent;
    minimap()[1] = percent;
}

}  // namespace vosk::qv::menu
