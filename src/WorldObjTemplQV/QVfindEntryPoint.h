#pragma once
// The search for a vehicle to enter: the nearest free entry point of a usable vehicle of a side.
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

class IObject;
class IPlayerControlObject;

// The player-control object behind the nearest entry point (template class CID_EntryPointTemplate)
// near the position whose player-control object is free, whose vehicle is not destroyed, lies
// within the radius (its distance cut to whole centimetres) and belongs to the team or to no side
// (team 0); with useEntryRadius the position must also lie within the entry point's own entry
// radius. Null when there is none. `occupied`, when given, receives the first such position that
// another player holds (null when there is none). The last argument is not used.
IPlayerControlObject* QVfindEntryPoint(const Pos3& position, float radius, int team, bool useEntryRadius,
                                       IPlayerControlObject** occupied, bool);

// The entry again while the player-control object it belongs to is free, its vehicle is not
// destroyed and lies within the radius of the position (with useEntryRadius also within the
// entry point's own entry radius, when the entry is an entry point); else null.
IObject* validateQVEntryPoint(IObject* entry, const Pos3& position, float radius, bool useEntryRadius);

}  // namespace vosk::zarn::world
