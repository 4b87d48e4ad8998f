#pragma once
// One simulation tick of a player's input in its compact form: six axes quantised to 12 bits and
// the button bits, stamped with the tick. Clients, the server's local players and the bots all
// make their actions with the one encoding below, so every consumer sees exactly what travels.
#include <cstdint>

namespace vosk::zarn::io {
struct PlayerInput;
}

namespace vosk::qv {

struct PlayerAction {
    static constexpr int kNumAxes = 6;
    static constexpr uint16_t kNeutralAxis = 2047;  // the encoding of 0
    static constexpr uint16_t kMaxAxis = 4095;
    static constexpr float kAxisRange = 16.0f;     // inputs -16..16 span the axis
    static constexpr int kFirstButtonControl = 8;  // controls 8..33 are button bits 0..25
    static constexpr int kLastButtonControl = 33;
    static constexpr int kCommunicationControl = 48;
    static constexpr int kCommunicationBit = 40;  // in buttonsHigh; never travels

    uint16_t axes[kNumAxes] = {};
    uint32_t buttons = 0;      // button bits 0 to 31
    uint32_t buttonsHigh = 0;  // button bits 32 to 63; never sent
    int32_t tick = 0;

    // All zero: axes 0, no buttons, tick 0.
    PlayerAction() = default;
    // The encoding of the input, tick 0.
    explicit PlayerAction(const zarn::io::PlayerInput& input) { setFromInput(input); }

    // Axes at 2047, no buttons, tick 0.
    static PlayerAction neutral();

    // Encodes the input's axes (controls 0 to 5) and buttons (controls 8 to 33 and 48); the tick
    // is left as it is. An axis value outside -16..16 is clipped with a debug line; a value that
    // is not a finite number counts as a control that is not present.
    void setFromInput(const zarn::io::PlayerInput& input);

    // The value an axis stands for: 16 x (2 x axis / 4095 - 1) to the nearest hundredth, so 2047
    // gives 0, 4095 gives 16 and 0 gives -16.
    static float decodeAxis(uint16_t axis);
    // Gives the input every axis and every button control of the action (1 for a set bit, else
    // 0), each marked present; other controls are left as they are.
    void toInput(zarn::io::PlayerInput& input) const;

    // "\nSTREAM_DEBUG: pa <tick>: , a0, a1, a2, a3, a4, a5, flag <buttonsHigh><buttons>"
    void print() const;

    bool operator==(const PlayerAction&) const = default;
};

}  // namespace vosk::qv
