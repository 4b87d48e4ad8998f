/*
 * Turns the words of script commands into typed values, and player inputs back into words.
 * Enumerations go through constant tables of name and value, which other code can view as spans.
 * Lists and map cells are scanned, and their readers report by a bool whether the text was sound.
 * The parse functions at the end link these readers to the console: since they return nothing, a
 * refused list or cell is reported through noteInvalidArg, while an unknown enumeration word
 * becomes a fallback value.
 */
#include "AI/Module/AIConsoleTypes.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "AIUtils/ListTextForms.h"
#include "engine/console/ConsoleStreamed.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

using namespace zarn::io;
using menu::RadioMessage;

// One table serves both directions, reading by word and writing by value, so a row added or
// changed here alters both. A value without a row can't be written as text.
constexpr EnumText kPlayerInputMapTexts[] = {
    {"PIYaw", PIYaw},
    {"PIPitch", PIPitch},
    {"PIRoll", PIRoll},
    {"PIThrottle", PIThrottle},
    {"PIMouseLookX", PIMouseLookX},
    {"PIMouseLookY", PIMouseLookY},
    {"PICameraX", PICameraX},
    {"PICameraY", PICameraY},
    {"PIFire", PIFire},
    {"PIAction", PIAction},
    {"PIUse", PIUse},
    {"PIMouseLook", PIMouseLook},
    {"PIWalk", PIWalk},
    {"PIRun", PIRun},
    {"PIMenuSelect1", PIMenuSelect1},
    {"PIMenuSelect2", PIMenuSelect2},
    {"PIMenuSelect3", PIMenuSelect3},
    {"PIMenuSelect4", PIMenuSelect4},
    {"PIMenuSelect5", PIMenuSelect5},
    {"PIMenuSelect6", PIMenuSelect6},
    {"PIMenuSelect7", PIMenuSelect7},
    {"PIMenuSelect8", PIMenuSelect8},
    {"PIMenuSelect9", PIMenuSelect9},
    {"PIAltFire", PIAltFire},
    {"PIReload", PIReload},
    {"PIDrop", PIDrop},
    {"PIToggleCameraMode", PIToggleCameraMode},
    {"PIToggleCamera", PIToggleCamera},
    {"PILie", PILie},
    {"PICrouch", PICrouch},
    {"PISayAll", PISayAll},
    {"PISayTeam", PISayTeam},
    {"PINextItem", PINextItem},
    {"PIPrevItem", PIPrevItem},
    {"PICommunication", PICommunication},
    {"PIMap", PIMap},
    {"PIZoomMap", PIZoomMap},
    {"PINone", PINone},
};

// RMNone has no row: it is what parse falls back to for an unknown word. The rows are marked Read,
// in line with the console type, which has a parse and no format.
constexpr EnumText kRadioMessageTexts[] = {
    {"RMRoger", menu::RMRoger, EnumText::Read},
    {"RMNegative", menu::RMNegative, EnumText::Read},
    {"RMPickup", menu::RMPickup, EnumText::Read},
    {"RMReinforcement", menu::RMReinforcement, EnumText::Read},
    {"RMAntitankSupport", menu::RMAntitankSupport, EnumText::Read},
    {"RMNavalSupport", menu::RMNavalSupport, EnumText::Read},
    {"RMAirSupport", menu::RMAirSupport, EnumText::Read},
    {"RMArtilleryReady", menu::RMArtilleryReady, EnumText::Read},
    {"RMArmorSpotted", menu::RMArmorSpotted, EnumText::Read},
    {"RMInfantrySpotted", menu::RMInfantrySpotted, EnumText::Read},
    {"RMUnitSpotted", menu::RMUnitSpotted, EnumText::Read},
    {"RMShipSpotted", menu::RMShipSpotted, EnumText::Read},
    {"RMSubmarineSpotted", menu::RMSubmarineSpotted, EnumText::Read},
    {"RMAirplaneSpotted", menu::RMAirplaneSpotted, EnumText::Read},
    {"RMScoutSpotted", menu::RMScoutSpotted, EnumText::Read},
    {"RMControlPoint1", menu::RMControlPoint1, EnumText::Read},
    {"RMControlPoint2", menu::RMControlPoint2, EnumText::Read},
    {"RMControlPoint3", menu::RMControlPoint3, EnumText::Read},
    {"RMControlPoint4", menu::RMControlPoint4, EnumText::Read},
    {"RMControlPoint5", menu::RMControlPoint5, EnumText::Read},
    {"RMControlPoint6", menu::RMControlPoint6, EnumText::Read},
    {"RMControlPoint7", menu::RMControlPoint7, EnumText::Read},
    {"RMLocalDefending", menu::RMLocalDefending, EnumText::Read},
    {"RMLocalAttacking", menu::RMLocalAttacking, EnumText::Read},
    {"RMLocalRoger", menu::RMLocalRoger, EnumText::Read},
    {"RMLocalNegative", menu::RMLocalNegative, EnumText::Read},
    {"RMLocalWait", menu::RMLocalWait, EnumText::Read},
    {"RMLocalFire", menu::RMLocalFire, EnumText::Read},
    {"RMLocalHoldFire", menu::RMLocalHoldFire, EnumText::Read},
    {"RMLocalFireInHole", menu::RMLocalFireInHole, EnumText::Read},
    {"RMLocalMedic", menu::RMLocalMedic, EnumText::Read},
    {"RMLocalTakeCover", menu::RMLocalTakeCover, EnumText::Read},
    {"RMLocalBailOut", menu::RMLocalBailOut, EnumText::Read},
    {"RMLocalCoverMe", menu::RMLocalCoverMe, EnumText::Read},
    {"RMLocalHoldPosition", menu::RMLocalHoldPosition, EnumText::Read},
    {"RMLocalYouTakePoint", menu::RMLocalYouTakePoint, EnumText::Read},
    {"RMLocalFallBack", menu::RMLocalFallBack, EnumText::Read},
    {"RMLocalStickTogether", menu::RMLocalStickTogether, EnumText::Read},
    {"RMLocalFollowMe", menu::RMLocalFollowMe, EnumText::Read},
    {"RMLocalGo", menu::RMLocalGo, EnumText::Read},
    {"RMControlPointAuto", menu::RMControlPointAuto, EnumText::Read},
    {"RMLocalGetIn", menu::RMLocalGetIn, EnumText::Read},
    {"RMLocalCheckYourSix", menu::RMLocalCheckYourSix, EnumText::Read},
    {"RMLocalAbandonShip", menu::RMLocalAbandonShip, EnumText::Read},
    {"RMLocalNeedRepairs", menu::RMLocalNeedRepairs, EnumText::Read},
    {"RMArtillerySupport", menu::RMArtillerySupport, EnumText::Read},
    {"RMNumberOfRadioMessages", menu::RMNumberOfRadioMessages, EnumText::Read},
};

// A scanned number as a map cell's component: truncated toward zero; 0 and false when it is not
// finite or its integer part lies outside the int range.
bool mapCellComponent(float number, int& component) {
    // A double holds every float and both limits exactly; as a float, -2147483649 would round to
    // -2147483648, and that valid number would be refused. The test must precede the cast, which
    // is undefined for NaN or a value outside the int range. So -2147483648 passes and 2147483648
    // does not.
    const double value = number;
    if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0) {
        component = 0;
        return false;
    }
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    component = int(value);
    return true;
}

}  // namespace

// The span views a table with static lifetime, so it may be kept.
std::span<const EnumText> playerInputMapTexts() { return kPlayerInputMapTexts; }
std::span<const EnumText> radioMessageTexts() { return kRadioMessageTexts; }

PlayerInputMap readPlayerInputMap(const std::string& text) {
    return PlayerInputMap(
        readEnumText(zarn::detail::argumentStream(text), kPlayerInputMapTexts, -1, " is not a known PlayerInputMap"));
}

std::string playerInputMapText(int input) {
    // Takes a plain int so that the console types of both PlayerInputMap names can share it.
    // enumName gives null for a value without a row.
    if (const char* name = enumName(kPlayerInputMapTexts, input)) return name;
    zarn::streamWarning() << "Error: Unknown PlayerInputMap";
    return std::string();
}

bool readMapPosText(const std::string& text, MapPos& cell) {
    std::string word;
    // Skips leading white space and stops at the next, so "1/2/3 rest" is read as "1/2/3". An
    // empty text leaves the word empty.
    std::istringstream(text) >> word;
    float numbers[3] = {0.0f, 0.0f, 0.0f};
    int ends[3] = {-1, -1, -1};  // where each number read ended
    // %n stores how many characters have been used so far and is not counted in the result, so
    // read is the number of floats alone, or EOF for an empty word.
    const int read = std::sscanf(word.c_str(), "%f%n/%f%n/%f%n", &numbers[0], &ends[0], &numbers[1], &ends[1],
                                 &numbers[2], &ends[2]);
    int components[3] = {0, 0, 0};
    // The test of read comes first because it guards the index: 0 or EOF would reach before the
    // array. The last number must end where the word ends. "1/2" has 2 numbers ending at 3, its
    // length, and gives 1/2/0; "1/2x" and "1/2/" also end at 3 but are 4 long, so they are
    // refused.
    bool sound = read >= 1 && read <= 3 && ends[read - 1] == int(word.size());
    // Goes on after a failure so that the other components are still filled: "1e20/5" gives 0/5/0
    // and false.
    for (int i = 0; i < 3; ++i)
        if (!mapCellComponent(numbers[i], components[i])) sound = false;
    // The cell is written even when the text is refused, so a caller must go by the result and not
    // by the cell.
    cell = MapPos(components[0], components[1], components[2]);
    return sound;
}

}  // namespace vosk::qv::ai

namespace vosk::zarn {

void ConsoleType<qv::menu::RadioMessage>::parse(const std::string& text, qv::menu::RadioMessage& value) {
    // An unknown word gives RMNone, and this function does not call noteInvalidArg for it, unlike
    // the parsers below.
    value = qv::menu::RadioMessage(qv::ai::readEnumText(detail::argumentStream(text), qv::ai::kRadioMessageTexts,
                                                        qv::menu::RMNone, " is an unknown RadioMessage"));
}

void ConsoleType<std::vector<unsigned>>::parse(const std::string& text, std::vector<unsigned>& values) {
    // An unsound list is refused as an argument, not replaced by a default.
    if (!qv::ai::readListArg(text, values)) noteInvalidArg();
}

void ConsoleType<std::list<Vec2>>::parse(const std::string& text, std::list<Vec2>& points) {
    if (!qv::ai::readListArg(text, points)) noteInvalidArg();
}

void ConsoleType<qv::ai::MapPos>::parse(const std::string& text, qv::ai::MapPos& cell) {
    // The cell has already been overwritten when the argument is refused.
    if (!qv::ai::readMapPosText(text, cell)) noteInvalidArg();
}

}  // namespace vosk::zarn
