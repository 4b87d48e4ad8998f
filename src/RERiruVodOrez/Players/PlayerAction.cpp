#include "RERiruVodOrez/Players/PlayerAction.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>
#include <ostream>

#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv {

PlayerAction PlayerAction::neutral() {
    PlayerAction a;
    std::fill(std::begin(a.axes), std::end(a.axes), kNeutralAxis);
    return a;
}

namespace {

uint16_t encodeAxis(int axis, float v) {
    // A value that is no number cannot be clipped or converted: the control is taken as absent.
    if (!std::isfinite(v)) {
        zarn::streamDebug() << "playeraction, axis " << axis << " value " << v << " is not a number, ignored";
        return PlayerAction::kNeutralAxis;
    }
    const float range = PlayerAction::kAxisRange;
    if (v < -range || v > range)
        zarn::streamDebug() << "float value out of range, value clipped(-" << range << ", " << range << ") " << v;
    const float n = std::clamp(v / range, -1.0f, 1.0f);
    return static_cast<uint16_t>((n + 1.0f) * 0.5f * float(PlayerAction::kMaxAxis));
}

}  // namespace

void PlayerAction::setFromInput(const zarn::io::PlayerInput& input) {
    for (int k = 0; k < kNumAxes; ++k) axes[k] = encodeAxis(k, input.value(k));
    buttons = 0;
    buttonsHigh = 0;
    for (int c = kFirstButtonControl; c <= kLastButtonControl; ++c)
        if (input.isPressed(c)) buttons |= uint32_t(1) << (c - kFirstButtonControl);
    if (input.isPressed(kCommunicationControl)) {
        buttonsHigh |= uint32_t(1) << (kCommunicationBit - 32);
        zarn::streamError() << "playeraction, input out of range, only supports 32:buttons at the momemnt. bit:"
                            << kCommunicationBit;
    }
}

float PlayerAction::decodeAxis(uint16_t axis) {
    const double v = 16.0 * (2.0 * double(axis) / double(kMaxAxis) - 1.0);
    // To the nearest hundredth, ties to even; + 0.0 turns a rounded -0 into 0.
    return static_cast<float>(std::nearbyint(v * 100.0) / 100.0 + 0.0);
}

namespace {

// Every 12-bit axis decoded once: the simulation step decodes six a player.
struct DecodedAxes {
    float values[PlayerAction::kMaxAxis + 1];
    DecodedAxes() {
        for (int axis = 0; axis <= PlayerAction::kMaxAxis; ++axis)
            values[axis] = PlayerAction::decodeAxis(static_cast<uint16_t>(axis));
    }
    float operator[](uint16_t axis) const {
        return axis <= PlayerAction::kMaxAxis ? values[axis] : PlayerAction::decodeAxis(axis);
    }
};

// The button controls of every eight button bits: 1 for a set bit, else 0.
struct ButtonGroups {
    static constexpr int kBits = 8;
    static constexpr uint32_t kMask = (1u << kBits) - 1;
    float values[kMask + 1][kBits] = {};
    constexpr ButtonGroups() {
        for (uint32_t group = 0; group <= kMask; ++group)
            for (int b = 0; b < kBits; ++b) values[group][b] = (group >> b & 1u) != 0 ? 1.0f : 0.0f;
    }
};

}  // namespace

void PlayerAction::toInput(zarn::io::PlayerInput& input) const {
    static const DecodedAxes decoded;
    // The axes are controls 0..5: each given its value and marked present.
    static_assert(kNumAxes <= zarn::io::PINumInput);
    for (int k = 0; k < kNumAxes; ++k) input.mValues[k] = decoded[axes[k]];
    input.mMappedSet |= (uint64_t(1) << kNumAxes) - 1;
    // The button controls are one run of the record: each a 1 or a 0, every one of them present.
    constexpr int kButtons = kLastButtonControl - kFirstButtonControl + 1;
    static_assert(kLastButtonControl < zarn::io::PINumInput && kButtons < 32);
    static constexpr ButtonGroups groups;
    float* button = input.mValues + kFirstButtonControl;
    constexpr int kWhole = kButtons / ButtonGroups::kBits * ButtonGroups::kBits;
    for (int b = 0; b < kWhole; b += ButtonGroups::kBits)
        std::memcpy(button + b, groups.values[buttons >> b & ButtonGroups::kMask], sizeof(groups.values[0]));
    for (int b = kWhole; b < kButtons; ++b) button[b] = (buttons >> b & 1u) != 0 ? 1.0f : 0.0f;
    input.mMappedSet |= ((uint64_t(1) << kButtons) - 1) << kFirstButtonControl;
    input.set(kCommunicationControl, (buttonsHigh >> (kCommunicationBit - 32) & 1u) != 0 ? 1.0f : 0.0f);
}

void PlayerAction::print() const {
    std::ostream& out = zarn::streamDebug();
    out << "pa " << tick << ": ";
    for (uint16_t a : axes) out << ", " << a;
    out << ", flag " << buttonsHigh << buttons;
}

}  // namespace vosk::qv
