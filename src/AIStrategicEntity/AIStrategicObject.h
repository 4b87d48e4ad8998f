#pragma once
// What the strategic AI can own, defend, attack and send bots to. So far it gives the marks an
// object can carry (an area keeps them as bits, 1 << type), which the scripts name with the words
// of the stream operators below; the objects themselves grow from the strategic areas.
#include <iosfwd>

#include "AIUtils/EnumText.h"

namespace vosk::qv::ai {

class AIStrategicObject {
public:
    // 0, 21 and 25 mark nothing; Unknown is what an unknown word reads as.
    enum StrategicObjectType : int {
        Flank = 1,
        Centre = 2,
        Base = 3,
        Close = 4,
        Remote = 5,
        AirSpawner = 6,
        LandSpawner = 7,
        NavalSpawner = 8,
        SoldierSpawner = 9,
        StrongPoint = 10,
        ChokePoint = 11,
        Bridge = 12,
        AirField = 13,
        SupplyPoint = 14,
        Route = 15,
        ControlPoint = 16,
        North = 17,
        West = 18,
        South = 19,
        East = 20,
        Front = 22,
        Safe = 23,
        Enemy = 24,
        Neutral = 26,
        Unknown = 27
    };

    // The marks by name; the same words are read and written.
    static constexpr EnumText kTypeTexts[] = {
        {"Flank", Flank},
        {"Centre", Centre},
        {"Base", Base},
        {"Close", Close},
        {"Remote", Remote},
        {"AirSpawner", AirSpawner},
        {"LandSpawner", LandSpawner},
        {"NavalSpawner", NavalSpawner},
        {"SoldierSpawner", SoldierSpawner},
        {"StrongPoint", StrongPoint},
        {"ChokePoint", ChokePoint},
        {"Bridge", Bridge},
        {"AirField", AirField},
        {"SupplyPoint", SupplyPoint},
        {"Route", Route},
        {"ControlPoint", ControlPoint},
        {"North", North},
        {"West", West},
        {"South", South},
        {"East", East},
        {"Front", Front},
        {"Safe", Safe},
        {"Enemy", Enemy},
        {"Neutral", Neutral}};
};

inline std::istream& operator>>(std::istream& in, AIStrategicObject::StrategicObjectType& type) {
    return readEnum(in, type, AIStrategicObject::kTypeTexts, AIStrategicObject::Unknown,
                    " is an unknown StrategicObjectType.");
}
inline std::ostream& operator<<(std::ostream& out, AIStrategicObject::StrategicObjectType type) {
    return writeEnum(out, type, AIStrategicObject::kTypeTexts, " is an unknown StrategicObjectType");
}

}  // namespace vosk::qv::ai
