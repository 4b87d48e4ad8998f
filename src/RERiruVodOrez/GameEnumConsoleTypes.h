#pragma once
// The kit type as a command argument and result: one reading and writing, by the game's kit words
// ("KTMedic", "Medic" or "3"; an unknown word is 5 with a warning, and a value outside 0 to 4 writes
// nothing and warns). The game layer's commands show its type as "KitType", the kit template's
// command as "qv::KitType".
#include <sstream>
#include <string>

#include "RERiruVodOrez/GameEnums.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::qv {
// A kit type under its qualified type name.
struct QualifiedKitType {
    KitType value = KTUnknown;
};
}  // namespace vosk::qv

namespace vosk::zarn {

template <>
struct ConsoleType<qv::KitType> {
    static constexpr const char* name = "KitType";
    static void parse(const std::string& text, qv::KitType& value) {
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(qv::KitType value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

template <>
struct ConsoleType<qv::QualifiedKitType> {
    static constexpr const char* name = "qv::KitType";
    static void parse(const std::string& text, qv::QualifiedKitType& kit) {
        ConsoleType<qv::KitType>::parse(text, kit.value);
    }
    static std::string format(const qv::QualifiedKitType& kit) { return ConsoleType<qv::KitType>::format(kit.value); }
};

}  // namespace vosk::zarn
