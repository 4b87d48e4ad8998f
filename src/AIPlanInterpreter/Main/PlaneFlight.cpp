#include "AIPlanInterpreter/Main/PlaneFlight.h"

#include "AIBotActionPlan/BAPFlightMemory.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/FlightMath.h"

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

IPIMobile* planeMobile(Information& info) { return static_cast<IPIMobile*>(info.getPlugIn(IPTMobile)); }

}  // namespace vosk::qv::ai
