#pragma once
// The drag polls of the game's nodes: whether the input device of flag 1 reports its button 1 up
// (false without a device manager or device, as on the server).
#include "Engine/Io/InputDevice.h"

namespace vosk::mosk {

inline bool pointerButtonReleased() {
    zarn::io::IInputDevice* device =
        zarn::io::inputDeviceManager != nullptr
            ? zarn::io::inputDeviceManager->getInputDevice(static_cast<zarn::io::InputDeviceFlags>(1))
            : nullptr;
    return device != nullptr && !device->isButtonDown(static_cast<zarn::io::InputDeviceButtons>(1));
}

}  // namespace vosk::mosk
