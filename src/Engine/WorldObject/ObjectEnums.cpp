/*
 * Reads and writes enumerations as script words through two shared helpers, driven by one table
 * per enumeration. The stream operators of six types pass their table to readWord or writeWord, so
 * the matching rule and the warnings are the same for them. A word's position in its table is its
 * numeric value, so a table and its enumerators must change together. ControlPointType has gaps
 * between its values and uses a list of value and word pairs instead.
 */
#include "Engine/WorldObject/ObjectEnums.h"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "Engine/Core/Debug.h"

namespace vosk::zarn::world {

namespace {

// One enumeration's words: the prefix, the base words by value and the name its warnings use.
struct EnumWords {
    std::string_view prefix;
    const std::string_view* bases;
    // Must equal the length of bases, since it bounds the index into it. It is also what readWord
    // returns for an unknown word, so it has to match the enumeration's Unknown value: 7 for
    // AmmoType, 22 for ToolTipType.
    int32_t count;
    const char* name;
};

constexpr std::string_view kAmmoTypes[] = {
    "None", "AmmoBar", "Icon", "IconAndStrengthBar", "IconAndReloadBar", "IconNoText", "IconAndHeatBar"};
constexpr std::string_view kAmmoBars[] = {"None",        "AmmoBarOnly",   "AmmoBarHeatBar", "AmmoBarReloadBar",
                                          "HeatBarOnly", "ReloadBarOnly", "IconOnly"};
constexpr std::string_view kCrossHairs[] = {"None", "Icon", "CrossHair"};
constexpr std::string_view kCategories[] = {"Land", "Sea", "Air"};
constexpr std::string_view kVehicleTypes[] = {"HeavyTank", "LightTank",   "Artillery",  "Apc",        "ScoutCar",
                                              "Fighter",   "DiveBomber",  "Bomber",     "AAGun",      "StationaryMG",
                                              "Destroyer", "Battleship",  "Carrier",    "Submarine",  "Lcvp",
                                              "DefGun",    "LevelBomber", "ArmoredCar", "TankHunter", "ATGun"};
// Agrees with kVehicleTypes up to DefGun at 15, then differs: ATGun is 18 here but 19 there, and
// ArmoredCar is 19 here but 17 there. The two types' numbers can't be exchanged.
constexpr std::string_view kToolTips[] = {
    "HeavyTank", "LightTank",    "Artillery", "Apc",        "ScoutCar",      "Fighter",   "DiveBomber", "Bomber",
    "AAGun",     "StationaryMG", "Destroyer", "Battleship", "Carrier",       "Submarine", "Lcvp",       "DefGun",
    "QV110",     "Mosquito",     "ATGun",     "ArmoredCar", "SturmGeschutz", "M3GMC"};

constexpr EnumWords kAmmoTypeWords{"AT", kAmmoTypes, 7, "AmmoType"};
constexpr EnumWords kAmmoBarWords{"AB", kAmmoBars, 7, "AmmoBar"};
constexpr EnumWords kCrossHairWords{"CHT", kCrossHairs, 3, "CrossHairType"};
constexpr EnumWords kCategoryWords{"VC", kCategories, 3, "VehicleCategory"};
constexpr EnumWords kVehicleTypeWords{"VT", kVehicleTypes, 20, "VehicleType"};
constexpr EnumWords kToolTipWords{"TT", kToolTips, 22, "ToolTipType"};

// A failed read leaves the word empty, which matches no base and so also ends in the warning and
// the value count.
int32_t readWord(std::istream& in, const EnumWords& words) {
    std::string word;
    in >> word;
    const std::string_view w(word);
    for (int32_t value = 0; value < words.count; ++value) {
        const std::string_view base = words.bases[value];
        // The length test comes first, so substr runs only on words long enough for it. For
        // VehicleType, VTApc has 2 + 3 characters, starts with VT and ends in Apc, giving 3; plain
        // Apc gives 3 too.
        if (w == base || (w.size() == words.prefix.size() + base.size() &&
                          w.substr(0, words.prefix.size()) == words.prefix && w.substr(words.prefix.size()) == base))
            return value;
    }
    streamWarning() << "Error: " << word << " is an unknown " << words.name << ".";
    return words.count;
}

std::ostream& writeWord(std::ostream& out, int32_t value, const EnumWords& words) {
    // Both ends are tested because the enumerations can hold any 32-bit value, including the
    // Unknown value stored by an earlier read.
    if (value >= 0 && value < words.count)
        out << words.prefix << words.bases[value];
    else
        streamWarning() << "Error: " << value << " is an unknown " << words.name;
    return out;
}

}  // namespace

std::istream& operator>>(std::istream& in, AmmoType& value) {
    value = AmmoType(readWord(in, kAmmoTypeWords));
    return in;
}
std::istream& operator>>(std::istream& in, AmmoBar& value) {
    value = AmmoBar(readWord(in, kAmmoBarWords));
    return in;
}
std::istream& operator>>(std::istream& in, CrossHairType& value) {
    value = CrossHairType(readWord(in, kCrossHairWords));
    return in;
}
std::istream& operator>>(std::istream& in, VehicleCategory& value) {
    value = VehicleCategory(readWord(in, kCategoryWords));
    return in;
}
std::istream& operator>>(std::istream& in, VehicleType& value) {
    value = VehicleType(readWord(in, kVehicleTypeWords));
    return in;
}
std::istream& operator>>(std::istream& in, ToolTipType& value) {
    value = ToolTipType(readWord(in, kToolTipWords));
    return in;
}
std::ostream& operator<<(std::ostream& out, AmmoType value) { return writeWord(out, value, kAmmoTypeWords); }
std::ostream& operator<<(std::ostream& out, AmmoBar value) { return writeWord(out, value, kAmmoBarWords); }
std::ostream& operator<<(std::ostream& out, CrossHairType value) { return writeWord(out, value, kCrossHairWords); }
std::ostream& operator<<(std::ostream& out, VehicleCategory value) { return writeWord(out, value, kCategoryWords); }
std::ostream& operator<<(std::ostream& out, VehicleType value) { return writeWord(out, value, kVehicleTypeWords); }
std::ostream& operator<<(std::ostream& out, ToolTipType value) { return writeWord(out, value, kToolTipWords); }

namespace {
constexpr std::pair<ControlPointType, std::string_view> kControlPointWords[] = {
    {CPSpawnGroup, "CPSpawnGroup"}, {CPObjectSpawner, "CPObjectSpawner"}, {CPAreaValue, "CPAreaValue"}};
}  // namespace

std::istream& operator>>(std::istream& in, ControlPointType& value) {
    // Assigned before the read, so a failed extraction leaves the same default as an unknown word.
    value = CPSpawnGroup;
    std::string word;
    in >> word;
    for (const auto& [type, text] : kControlPointWords)
        if (word == text) value = type;
    return in;
}

std::ostream& operator<<(std::ostream& out, ControlPointType value) {
    // Each value stands once in the table, so at most one word is written.
    for (const auto& [type, text] : kControlPointWords)
        if (value == type) out << text;
    return out;
}

}  // namespace vosk::zarn::world
