#pragma once
// The game objects' enumerations that scripts write as words: each a 32-bit value with one word per
// named value (a prefix and a base word). The reader takes the prefixed word or the base word,
// exactly, and stores the value one past the last named value for any other word, with a warning;
// the writer writes the prefixed word and, for a value without a word, nothing but a warning.
#include <cstdint>
#include <iosfwd>

namespace vosk::zarn::world {

enum AmmoType : int32_t {
    ATNone,
    ATAmmoBar,
    ATIcon,
    ATIconAndStrengthBar,
    ATIconAndReloadBar,
    ATIconNoText,
    ATIconAndHeatBar,
    ATUnknown
};
enum AmmoBar : int32_t {
    ABNone,
    ABAmmoBarOnly,
    ABAmmoBarHeatBar,
    ABAmmoBarReloadBar,
    ABHeatBarOnly,
    ABReloadBarOnly,
    ABIconOnly,
    ABUnknown
};
enum CrossHairType : int32_t { CHTNone, CHTIcon, CHTCrossHair, CHTUnknown };
enum VehicleCategory : int32_t { VCLand, VCSea, VCAir, VCUnknown };
enum VehicleType : int32_t {
    VTHeavyTank,
    VTLightTank,
    VTArtillery,
    VTApc,
    VTScoutCar,
    VTFighter,
    VTDiveBomber,
    VTBomber,
    VTAAGun,
    VTStationaryMG,
    VTDestroyer,
    VTBattleship,
    VTCarrier,
    VTSubmarine,
    VTLcvp,
    VTDefGun,
    VTLevelBomber,
    VTArmoredCar,
    VTTankHunter,
    VTATGun,
    VTUnknown
};
enum ToolTipType : int32_t {
    TTHeavyTank,
    TTLightTank,
    TTArtillery,
    TTApc,
    TTScoutCar,
    TTFighter,
    TTDiveBomber,
    TTBomber,
    TTAAGun,
    TTStationaryMG,
    TTDestroyer,
    TTBattleship,
    TTCarrier,
    TTSubmarine,
    TTLcvp,
    TTDefGun,
    TTQV110,
    TTMosquito,
    TTATGun,
    TTArmoredCar,
    TTSturmGeschutz,
    TTM3GMC,
    TTUnknown
};

// What a control point serves (no command takes it): only the three prefixed words; the reader
// starts the value at CPSpawnGroup and keeps it for any other word, silently, and the writer writes
// nothing for another value.
enum ControlPointType : int32_t { CPSpawnGroup = 2, CPObjectSpawner = 4, CPAreaValue = 16 };

std::istream& operator>>(std::istream& in, AmmoType& value);
std::istream& operator>>(std::istream& in, AmmoBar& value);
std::istream& operator>>(std::istream& in, CrossHairType& value);
std::istream& operator>>(std::istream& in, VehicleCategory& value);
std::istream& operator>>(std::istream& in, VehicleType& value);
std::istream& operator>>(std::istream& in, ToolTipType& value);
std::ostream& operator<<(std::ostream& out, AmmoType value);
std::ostream& operator<<(std::ostream& out, AmmoBar value);
std::ostream& operator<<(std::ostream& out, CrossHairType value);
std::ostream& operator<<(std::ostream& out, VehicleCategory value);
std::ostream& operator<<(std::ostream& out, VehicleType value);
std::ostream& operator<<(std::ostream& out, ToolTipType value);
std::istream& operator>>(std::istream& in, ControlPointType& value);
std::ostream& operator<<(std::ostream& out, ControlPointType value);

}  // namespace vosk::zarn::world
