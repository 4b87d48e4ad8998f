/*
 * Sets each connection type's limits, which never fall from row to row: from 4 packets of 260
 * bytes to 20 of 640.
 */
#include "REZudizUruruz/ConnectionTypes.h"

namespace vosk::qv {

const std::array<ConnectionTypeInfo, CTNumTypes> g_connectionTypes = {{
    {CTConnecting, 4, 0, 260, 0, 0},
    {CTModem28Kbps, 4, 0, 260, 0, 0},
    {CTModem56Kbps, 10, 0, 350, 0, 0},
    {CTCable128Kbps, 20, 0, 400, 0, 0},
    {CTCable256Kbps, 20, 0, 512, 0, 0},
    {CTLanT1, 20, 0, 640, 0, 0},
}};

}  // namespace vosk::qv
