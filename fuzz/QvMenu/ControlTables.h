#pragma once
// The five key-binding tables the line reader is offered, with the pattern group each is read with.
#include "Engine/Io/ControlsInput.h"

namespace control_fuzz {

struct Table {
    const vosk::qv::menu::ControlsInput* table;
    int rows;
    bool game;
};

inline const Table kTables[5] = {
    {vosk::qv::menu::commonGameInputs, 7, true}, {vosk::qv::menu::commonPlayerInputs, 22, false},
    {vosk::qv::menu::infantryInputs, 18, false}, {vosk::qv::menu::landSeaInputs, 13, false},
    {vosk::qv::menu::airInputs, 10, false},
};

}  // namespace control_fuzz
