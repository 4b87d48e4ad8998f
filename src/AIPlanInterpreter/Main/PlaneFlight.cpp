/*
 * Finds the aircraft record and mobile plug-in a flying step needs, ending the step as failed
 * without them, and reads from the record the attitude remembered for the next step and the height
 * ahead.
 */
#include "AIPlanInterpreter/Main/PlaneFlight.h"

#include "AIBotActionPlan/BAPFlightMemory.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/FlightMath.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"

namespace vosk::qv::ai {

void storeFlightMemory(BAPFlightMemory& memory, Information& info, bool height) {
    const zarn::Mat4& m = info.getTransformation();
    memory.setLastDof(flight::row(m, 2));
    memory.setLastUp(flight::row(m, 1));
    memory.setLastRight(flight::row(m, 0));
    if (height) memory.setLastY(info.getPosition().y);
}

float planeHeightAhead(Information& info, const IPIMobile& mobile) {
    return info.getAltitude(flight::scaled(mobile.getSpeed(), 10.0f));
}

Information* flyingRecord(Bot* bot, bool withMobile, bool& success, bool& finished) {
    Information* info = vehicleInformationOf(bot);
    // On success both flags stay untouched, so an outcome already set by planeBreakRule survives
    // this lookup.
    if (info != nullptr && (!withMobile || planeMobile(*info) != nullptr)) return info;
    success = false;
    finished = true;
    return nullptr;
}

IPIMobile* planeMobile(Information& info) { return static_cast<IPIMobile*>(info.getPlugIn(IPTMobile)); }

}  // namespace vosk::qv::ai
