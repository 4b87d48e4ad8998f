/*
 * Turns a seat's state into the dot painted for it. A state set for a seat stays in the data's
 * map, and the node asks the data for its seat's picture on each paint, so a change shows at the
 * next paint without the node being told. Two lookups lie between seat and picture: seat to state,
 * then state to file name.
 */
#include "QvMenu/QvOccupiedVehicleData.h"

#include "QvMenu/QvDataField.h"
#include "QvMenu/QvNodePaint.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvOccupiedVehicleData, Data, "vosk::mosk::QvOccupiedVehicleData");
MOSK_RUNTIME_CLASS_DEFINE(QvOccupiedVehicleNode, Node, "vosk::mosk::QvOccupiedVehicleNode");

QvOccupiedVehicleData::QvOccupiedVehicleData(const char* name)
    : Data(name), m_statePictures{{0, "empty.tga"},
                                  {1, "Icon_vehicledot_local.tga"},
                                  {2, "Icon_vehicledot_empty.tga"},
                                  {3, "Icon_vehicledot_friend.tga"},
                                  {4, "Icon_vehicledot_enemy.tga"}} {}

QvOccupiedVehicleData::~QvOccupiedVehicleData() {
    m_seatStates.clear();
    m_statePictures.clear();
}

bool QvOccupiedVehicleData::setState(int seat, int state) {
    m_seatStates[seat] = state;
    return true;
}

int QvOccupiedVehicleData::getState(int seat) const {
    auto found = m_seatStates.find(seat);
    return found != m_seatStates.end() ? found->second : 0;
}

int QvOccupiedVehicleData::getPictureHandle(System& system, int seat) const {
    auto state = m_seatStates.find(seat);
    // A seat set to state 0 and a seat never set look alike through getState but differ here: the
    // first goes on to ask for the handle of empty.tga, the second ends with 0.
    if (state == m_seatStates.end()) return 0;
    auto picture = m_statePictures.find(state->second);
    if (picture == m_statePictures.end()) return 0;
    return system.pictureHandle(picture->second.c_str());
}

bool QvOccupiedVehicleNode::onStream(System& system, Stream& stream) {
    if (!Node::onStream(system, stream) || !stream.streamInt(m_position, "Position") ||
        !stream.streamBool(m_drawDebugPicture, "Draw debug pic"))
        return false;
    return streamDataOf(system, stream, m_vehicleData, "QvOccupiedVehicleData");
}

void QvOccupiedVehicleNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                                    EffectPipe& pipe) {
    if (m_vehicleData == nullptr) return;
    // m_position is the seat number used as the map key; where the dot lands comes from the
    // rectangle.
    const int handle = m_vehicleData->getPictureHandle(system, m_position);
    paintQuad(system, pipe, handle, clip, rectangle, handle != 0 ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0));
}

}  // namespace vosk::mosk
