#include "Engine/Io/ControlsInput.h"

namespace vosk::qv::menu {

namespace {
const char* const kOnce = "c_CMNonRepetive";
const char* const kHeld = "c_CMPushAndHold";
const char* const kAxis = "";
}  // namespace

const ControlsInput commonGameInputs[7] = {
    {"c_GISayAll", kOnce, 2},       {"c_GISayTeam", kOnce, 3},         {"c_GIInGameMenu", kOnce, 60},
    {"c_GITogglePause", kOnce, 64}, {"c_GIShowScoreBoard", kHeld, 58}, {"c_GIToolTip", kOnce, 65},
    {"c_GIScreenShot", kOnce, 68},
};

const ControlsInput commonPlayerInputs[22] = {
    {"c_PISayAll", kOnce, 2},          {"c_PISayTeam", kOnce, 3},      {"c_PIUse", kHeld, 0},
    {"c_PIMenuSelect9", kOnce, 1},     {"c_PIMap", kOnce, 56},         {"c_PIZoomMap", kOnce, 57},
    {"c_PIShowScoreBoard", kHeld, 58}, {"c_PICameraMode1", kOnce, 4},  {"c_PICameraMode2", kOnce, 5},
    {"c_PICameraMode3", kOnce, 42},    {"c_PICameraMode4", kOnce, 61}, {"c_PIToggleCameraMode", kOnce, 66},
    {"c_PIRadio1", kOnce, 69},         {"c_PIRadio2", kOnce, 70},      {"c_PIRadio3", kOnce, 71},
    {"c_PIRadio4", kOnce, 72},         {"c_PIRadio5", kOnce, 73},      {"c_PIRadio6", kOnce, 74},
    {"c_PIRadio7", kOnce, 75},         {"c_PIRadio8", kOnce, 76},      {"c_PIScreenShot", kOnce, 68},
    {"c_PIToolTip", kOnce, 65},
};

const ControlsInput infantryInputs[18] = {
    {"c_PIThrottle", kAxis, 6},     {"c_PIYaw", kAxis, 8},          {"c_PIAction", kOnce, 10},
    {"c_PIWalk", kHeld, 11},        {"c_PIFire", kHeld, 13},        {"c_PIReload", kOnce, 14},
    {"c_PIAltFire", kHeld, 15},     {"c_PINextItem", kOnce, 16},    {"c_PIPrevItem", kOnce, 17},
    {"c_PIMenuSelect1", kOnce, 18}, {"c_PIMenuSelect2", kOnce, 19}, {"c_PIMenuSelect3", kOnce, 20},
    {"c_PIMenuSelect4", kOnce, 21}, {"c_PIMenuSelect5", kOnce, 22}, {"c_PIMenuSelect6", kOnce, 23},
    {"c_PICrouch", kHeld, 24},      {"c_PILie", kOnce, 25},         {"c_PIDrop", kOnce, 59},
};

const ControlsInput landSeaInputs[13] = {
    {"c_PIThrottle", kAxis, 26},    {"c_PIYaw", kAxis, 28},         {"c_PIPitch", kAxis, 30},
    {"c_PIAltFire", kHeld, 34},     {"c_PIMenuSelect1", kOnce, 35}, {"c_PIMenuSelect2", kOnce, 36},
    {"c_PIMenuSelect3", kOnce, 37}, {"c_PIMenuSelect4", kOnce, 38}, {"c_PIMenuSelect5", kOnce, 39},
    {"c_PIMenuSelect6", kOnce, 40}, {"c_PIFire", kHeld, 62},        {"c_PINextItem", kOnce, 16},
    {"c_PIPrevItem", kOnce, 17},
};

const ControlsInput airInputs[10] = {
    {"c_PIThrottle", kAxis, 43},    {"c_PIYaw", kAxis, 45},         {"c_PIPitch", kAxis, 47},
    {"c_PIRoll", kAxis, 49},        {"c_PIAltFire", kHeld, 51},     {"c_PIMenuSelect1", kOnce, 53},
    {"c_PIMenuSelect2", kOnce, 54}, {"c_PIMenuSelect3", kOnce, 55}, {"c_PIFire", kHeld, 63},
    {"c_PIMouseLook", kHeld, 67},
};

const ControlsInput* findControlsInput(const ControlsInput* table, int count, const std::string& inputName) {
    for (int i = 0; i < count; ++i)
        if (table[i].inputName == inputName) return &table[i];
    return nullptr;
}

}  // namespace vosk::qv::menu
