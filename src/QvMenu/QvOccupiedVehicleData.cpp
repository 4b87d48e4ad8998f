#include "QvMenu/QvOccupiedVehicleData.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvOccupiedVehicleData, Data, "vosk::mosk::QvOccupiedVehicleData");

int QvOccupiedVehicleData::getState(int seat) const {
    auto found = mStates.find(seat);
    return found != mStates.end() ? found->second : 0;
}

const char* QvOccupiedVehicleData::picture(int state) {
    static const char* const pictures[] = {"empty.tga", "Icon_vehicledot_local.tga", "Icon_vehicledot_empty.tga",
                                           "Icon_vehicledot_friend.tga", "Icon_vehicledot_enemy.tga"};
    return state >= 0 && state < 5 ? pictures[state] : pictures[0];
}

}  // namespace vosk::mosk
