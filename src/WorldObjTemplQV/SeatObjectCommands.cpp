// The seat template's commands, in their registration order: on the active template while it is a
// seat template.
#include <string>

#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/SeatObject.h"

namespace vosk::zarn::world {

GameBindingList seatObjectTemplateCommands;

namespace {

using Seat = SeatObjectTemplate;
constexpr uint32_t kSeat = CID_SeatObjectTemplate;
constexpr const ConsoleBindingOptions& kOnSeat = kOnTemplateOf<kSeat>;
// The script form writes the animation names back: a text that could not read back is refused.
constexpr const ConsoleBindingOptions& kOnSeatText = kOnTemplateOfScriptText<kSeat>;
GameBindingList& seatRun = seatObjectTemplateCommands;

// Adds the bits; the query form reports them all.
void setSeatFlags(int bits) {
    if (Seat* t = activeTemplateOf<Seat, kSeat>()) t->setSeatFlags(bits);
}

SetConsoleClassDefaults sSeatTemplateDefaults("ObjectTemplate", c_fullAccess);

ConsoleProperty<int> s_seatFlags(seatRun, "seatFlags", &getOfActiveTemplate<Seat, kSeat, int, &Seat::getSeatFlags>,
                                 &setSeatFlags, kOnSeat);
ConsoleProperty<std::string> s_seatAnimationUpperBody(
    seatRun, "seatAnimationUpperBody", &getOfActiveTemplate<Seat, kSeat, std::string, &Seat::getSeatAnimationUpperBody>,
    &setOnActiveTemplate<Seat, kSeat, std::string, &Seat::setSeatAnimationUpperBody>, kOnSeatText);
ConsoleProperty<std::string> s_seatAnimationLowerBody(
    seatRun, "seatAnimationLowerBody", &getOfActiveTemplate<Seat, kSeat, std::string, &Seat::getSeatAnimationLowerBody>,
    &setOnActiveTemplate<Seat, kSeat, std::string, &Seat::setSeatAnimationLowerBody>, kOnSeatText);

}  // namespace

}  // namespace vosk::zarn::world
