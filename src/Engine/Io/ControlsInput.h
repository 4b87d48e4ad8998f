#pragma once
// The key-binding tables: the actions a user can bind on the controls pages, each with the line of
// the pages that shows it. The pages write each table's bindings into the control maps named with
// it, and find a row again by its action name when they read a binding line back.
#include <string>

namespace vosk::qv::menu {

// One line of a key-binding table.
struct ControlsInput {
    std::string inputName;  // the action's script constant: "c_PIFire", "c_GISayAll"
    std::string modeName;   // the trigger's timing constant; empty for an action bound as an axis
    int controlIndex;       // the line showing it (an axis shows its second key on the line after)
};

// Into "defaultGameControlMap".
extern const ControlsInput commonGameInputs[7];
// Into each of "defaultPlayerInputControlMap", "LandSeaPlayerInputControlMap" and
// "AirPlayerInputControlMap".
extern const ControlsInput commonPlayerInputs[22];
// Into "defaultPlayerInputControlMap".
extern const ControlsInput infantryInputs[18];
// Into "LandSeaPlayerInputControlMap".
extern const ControlsInput landSeaInputs[13];
// Into "AirPlayerInputControlMap".
extern const ControlsInput airInputs[10];

// The first of the count rows whose inputName is the name exactly (case included), or null.
const ControlsInput* findControlsInput(const ControlsInput* table, int count, const std::string& inputName);

}  // namespace vosk::qv::menu
