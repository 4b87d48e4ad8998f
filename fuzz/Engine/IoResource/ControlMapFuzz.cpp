// Key-binding lines from a profile or the remote console: arbitrary InputDevices and ControlMap
// lines run on a console against a fresh control map manager, then every map is updated for a few
// steps with a keyboard, a mouse and a game controller that the input's bytes move, and the
// player-input and game-input records are filled from the active map. Every entry of a map must
// own its record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/ControlMap.h"
#include "Engine/Io/GameInput.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/IoResource/IoModule.h"
#include "engine/console/OldConsole.h"
#include "../../../tests/Engine/Io/TestInputDevices.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

// The actions a line can name with a constant, and a margin on both sides for plain numbers.
constexpr int kFirstAction = -64, kEndAction = 128;

void checkEntries(const ControlMap& map) {
    std::set<const void*> records;
    for (int action = kFirstAction; action < kEndAction; ++action) {
        const ControlMap::AxisRemap* axis = map.getAxisRemap(action);
        const ControlMap::TriggerRemap* trigger = map.getTriggerRemap(action);
        if ((axis != nullptr) != map.axisExists(action) || (trigger != nullptr) != map.triggerExists(action))
            std::abort();
        if (axis != nullptr && !records.insert(axis).second) std::abort();
        if (trigger != nullptr && !records.insert(trigger).second) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        static std::ostringstream sink;
        setChannelStream(&sink);
        IModule* module = new Module();
        classManager->registerServer(module);
        classManager->initSingletons();
        module->init();
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto* maps = static_cast<ControlMapManager*>(ControlMapManager::create(IID_IControlMapManager, nullptr));
    IControlMapManager* previous = controlMapManager;
    controlMapManager = maps;
    {
        korrin_test::TestInputDeviceManager devices;
        korrin_test::TestInputDevice& keyboard = devices.add(IDFKeyboard, IDTKeyboard);
        korrin_test::TestInputDevice& mouse = devices.add(IDFMouse, IDTMouse);
        korrin_test::TestInputDevice& pad = devices.add(IDFGameController_0, IDTGameController, size % 2 == 0);

        // Line by line, at most 64 lines: a script run stops at nothing, and more lines only repeat.
        OldConsole console;
        console.setEchoErrors(false);
        size_t start = 0;
        for (int lines = 0; lines < 64 && start < size; ++lines) {
            size_t end = text.find('\n', start);
            end = end == std::string::npos ? size : end + 1;
            std::string result;
            console.executeLine(text.substr(start, end - start), result, false, false, false, false, false);
            start = end;
        }

        // A few steps with what the bytes hold down and where they put the axes and hat switches.
        PlayerInput player;
        GameInput game;
        for (size_t step = 0; step < 4; ++step) {
            const uint8_t a = size > 0 ? data[(step * 7) % size] : 0;
            const uint8_t b = size > 0 ? data[(step * 13 + 1) % size] : 0;
            keyboard.hold(static_cast<InputDeviceKeys>(a), (b & 1) != 0);
            mouse.hold(uint32_t(1) << (b % 32), (a & 1) != 0);
            pad.hold(uint32_t(b) << (a % 24));
            for (int axis = 0; axis < 4; ++axis) {
                mouse.setAxis(axis, (static_cast<int>(a) - 128) / 64.0f * float(axis + 1));
                pad.setAxis(axis + (b % 13), (static_cast<int>(b) - 128) / 32.0f);
            }
            pad.setPov(b % 3, a % 2 == 0 ? -1 : int(a) * 150);
            maps->update(step == 0 ? 0.0f : 0.05f * float(b % 5));
            devices.update(0.05f);
            getPlayerInput(player, getActiveControlMap());
            getGameInput(game, getActiveControlMap());
        }
        for (int id = 0; id < 8; ++id)
            if (IControlMap* map = maps->getControlMap(id)) checkEntries(*static_cast<ControlMap*>(map));
        if (IControlMap* active = getActiveControlMap()) checkEntries(*static_cast<ControlMap*>(active));
    }
    controlMapManager = previous;
    maps->release();
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    // The pending message would outlive the input and cost a leak check.
    Debug::flushPending();
    return 0;
}
