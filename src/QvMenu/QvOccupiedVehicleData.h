#pragma once
// The seat dots of the vehicle HUD: one state per seat (any seat number), and the picture each
// state shows. States: 0 nothing, 1 the local player, 2 a free seat, 3 a teammate, 4 another team.
#include <map>

#include "menuframework/Data.h"

namespace vosk::mosk {

class QvOccupiedVehicleData : public Data {
    MOSK_RUNTIME_CLASS(QvOccupiedVehicleData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit QvOccupiedVehicleData(const char* name = nullptr) : Data(name) {}
    void setState(int seat, int state) { mStates[seat] = state; }
    // 0 for a seat never set.
    int getState(int seat) const;
    // The picture of a state; a state outside 0 to 4 shows the picture of 0.
    static const char* picture(int state);

private:
    std::map<int, int> mStates;
};

}  // namespace vosk::mosk
