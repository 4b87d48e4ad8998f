/*
 * Streams CombatStrengthType values as text through one table that both operators hand to the
 * shared enum helpers, so a further spelling for reading needs only a new row.
 */
#include "AI/Module/CombatStrengthTypeText.h"

#include "AIUtils/EnumText.h"

namespace vosk::qv::ai {

namespace {

// Each value has exactly one row without the Read flag, its full name. The digits stop at 5: "6"
// has no row, so it is read like an unknown word and gives CSTNumberOfTypes with the warning,
// unlike "All".
constexpr EnumText kCombatStrengthTypeTexts[] = {
    {"CSTInfantry", CSTInfantry},
    {"0", CSTInfantry, EnumText::Read},
    {"CSTInfantery", CSTInfantry, EnumText::Read},
    {"Infantry", CSTInfantry, EnumText::Read},
    {"Infantery", CSTInfantry, EnumText::Read},
    {"CSTLightArmour", CSTLightArmour},
    {"1", CSTLightArmour, EnumText::Read},
    {"LightArmour", CSTLightArmour, EnumText::Read},
    {"CSTHeavyArmour", CSTHeavyArmour},
    {"2", CSTHeavyArmour, EnumText::Read},
    {"HeavyArmour", CSTHeavyArmour, EnumText::Read},
    {"CSTNavalArmour", CSTNavalArmour},
    {"3", CSTNavalArmour, EnumText::Read},
    {"NavalArmour", CSTNavalArmour, EnumText::Read},
    {"CSTSubmarine", CSTSubmarine},
    {"4", CSTSubmarine, EnumText::Read},
    {"Submarine", CSTSubmarine, EnumText::Read},
    {"CSTAir", CSTAir},
    {"5", CSTAir, EnumText::Read},
    {"Air", CSTAir, EnumText::Read},
    {"CSTNumberOfTypes", CSTNumberOfTypes},
    {"All", CSTNumberOfTypes, EnumText::Read},
};

}  // namespace

std::istream& operator>>(std::istream& in, CombatStrengthType& type) {
    return readEnum(in, type, kCombatStrengthTypeTexts, CSTNumberOfTypes, " is an unknown Combat Strength Type.");
}

std::ostream& operator<<(std::ostream& out, CombatStrengthType type) {
    return writeEnum(out, type, kCombatStrengthTypeTexts, " is an unknown Combat Strength Type");
}

}  // namespace vosk::qv::ai
