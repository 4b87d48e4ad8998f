#pragma once
// The controls page: so far the settings of its four control categories (common, infantry,
// land/sea and air) that the category files set through the menu commands. The entries, the key
// bindings and the category pages come with the control settings.
#include "QvMenu/MenuPage.h"

namespace vosk::qv::menu {

// One category's mouse and keyboard settings, with their start values.
struct ControlCategorySettings {
    float mouseSensitivitySaved = 0.5f;  // the effective mouse sensitivity
    float mouseSensitivity = -1.0f;      // the menu's editing copy, -1 while unset
    bool mouseInvert = false;
    float keyboardSensitivity = 0.5f;
};

class Controls final : public MenuPage {
public:
    Controls() { mCommon.mouseSensitivitySaved = 0.2f; }

    void setCommonMouseSensitivity(float s) { mCommon.mouseSensitivitySaved = s; }
    float getCommonMouseSensitivity() const { return mCommon.mouseSensitivitySaved; }
    void setInfMouseSensitivity(float s) { mInfantry.mouseSensitivitySaved = s; }
    float getInfMouseSensitivity() const { return mInfantry.mouseSensitivitySaved; }
    void setInfMouseInvert(bool on) { mInfantry.mouseInvert = on; }
    bool getInfMouseInvert() const { return mInfantry.mouseInvert; }
    void setLandSeaMouseSensitivity(float s) { mLandSea.mouseSensitivitySaved = s; }
    float getLandSeaMouseSensitivity() const { return mLandSea.mouseSensitivitySaved; }
    void setLandSeaMouseInvert(bool on) { mLandSea.mouseInvert = on; }
    bool getLandSeaMouseInvert() const { return mLandSea.mouseInvert; }
    void setLandSeaKeyboardSensitivity(float s) { mLandSea.keyboardSensitivity = s; }
    float getLandSeaKeyboardSensitivity() const { return mLandSea.keyboardSensitivity; }
    void setAirMouseSensitivity(float s) { mAir.mouseSensitivitySaved = s; }
    float getAirMouseSensitivity() const { return mAir.mouseSensitivitySaved; }
    void setAirKeyboardSensitivity(float s) { mAir.keyboardSensitivity = s; }
    float getAirKeyboardSensitivity() const { return mAir.keyboardSensitivity; }
    void setAirMouseInvert(bool on) { mAir.mouseInvert = on; }
    bool getAirMouseInvert() const { return mAir.mouseInvert; }

private:
    ControlCategorySettings mCommon;
    ControlCategorySettings mInfantry;
    ControlCategorySettings mLandSea;
    ControlCategorySettings mAir;
};

}  // namespace vosk::qv::menu
