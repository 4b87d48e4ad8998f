#pragma once
// How plans and interpreter entries touch a bot's input: the controls-mask bit of an input, and the
// one write of an input value.
#include <cmath>

#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

// Bit n of a statement's controls mask for input n; 0 for a number outside 0..63 (an input word a
// script misspelt reads as -1, and a shift by it would be undefined).
constexpr unsigned long long inputMaskBit(int input) { return input >= 0 && input < 64 ? 1ull << input : 0ull; }

// Writes a value into the bot's input through the record's guarded setter (a number outside the
// inputs is reported there, an input the bot does not drive keeps its value). A value that is not
// a finite number is written as 0, so a broken steering value never reaches the regulators that
// read the record back.
inline void writeBotInput(zarn::io::PlayerInput& input, int control, float value) {
    input.setInput(control, std::isfinite(value) ? value : 0.0f);
}

}  // namespace vosk::qv::ai
