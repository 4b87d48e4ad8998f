#pragma once
// The seat dots of the vehicle HUD. The data holds one state per seat (any seat number) and the
// picture each state shows: 0 nothing, 1 the local player, 2 a free seat, 3 a teammate, 4 another
// team. The vehicle page sets the states; menu files name the data and place one node per seat,
// which paints its seat's picture. Menu files store neither the states nor the pictures.
#include <map>
#include <string>

#include "menuframework/Data.h"
#include "menuframework/Node.h"

namespace vosk::mosk {

class QvOccupiedVehicleData : public Data {
    MOSK_RUNTIME_CLASS(QvOccupiedVehicleData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit QvOccupiedVehicleData(const char* name = nullptr);
    ~QvOccupiedVehicleData() override;
    // Replaces an earlier state of the seat; any seat and any state are taken.
    bool setState(int seat, int state);
    // 0 for a seat never set.
    int getState(int seat) const;
    // The system's handle of the seat's picture, asked anew on every call; 0, without asking, for
    // a seat never set or a state without a picture.
    int getPictureHandle(System& system, int seat) const;

private:
    std::map<int, int> m_seatStates;
    std::map<int, std::string> m_statePictures;
};

class QvOccupiedVehicleNode : public Node {
    MOSK_RUNTIME_CLASS(QvOccupiedVehicleNode);

public:
    bool onStream(System& system, Stream& stream) override;
    // One quad over the rectangle with the seat's picture, white; transparent with picture 0 for a
    // seat without one. Nothing without vehicle data.
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    QvOccupiedVehicleData* m_vehicleData = nullptr;
    int m_position = 0;
    bool m_drawDebugPicture = false;
};

}  // namespace vosk::mosk
