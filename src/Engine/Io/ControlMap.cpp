#include "Engine/Io/ControlMap.h"

#include <utility>

#include "Engine/Core/ClassManager.h"

namespace vosk::zarn::io {

namespace {
// Device bits and buttons are unsigned; the list keeps them as their 32 bits.
template <class... T>
std::vector<int> ints(T... values) {
    return {static_cast<int>(values)...};
}
}  // namespace

IBase* ControlMap::create(uint32_t iid, IBase* outer) { return createInstanceOf<ControlMap>(iid, outer); }

IBase* ControlMap::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IControlMap) return const_cast<ControlMap*>(this);
    return nullptr;
}

void ControlMap::add(ControlMapping::Form form, int gameInput, std::vector<int> values, float time) {
    mMappings.push_back({form, gameInput, std::move(values), time});
}

void ControlMap::addAxisMapping(int gameInput, InputDeviceFlags device, InputDeviceAxes axis, bool invert,
                                bool relative) {
    add(ControlMapping::AxisFromAxis, gameInput, ints(device, axis, invert, relative));
}

void ControlMap::addAxisMapping(int gameInput, InputDeviceFlags device, InputDeviceButtons positive,
                                InputDeviceButtons negative, bool toggle) {
    add(ControlMapping::AxisFromButtons, gameInput, ints(device, positive, negative, toggle));
}

void ControlMap::addAxisMapping(int gameInput, InputDeviceFlags keyDevice, InputDeviceKeys positive,
                                InputDeviceFlags buttonDevice, InputDeviceButtons negative, bool toggle) {
    add(ControlMapping::AxisFromKeyAndButton, gameInput, ints(keyDevice, positive, buttonDevice, negative, toggle));
}

void ControlMap::addAxisMapping(int gameInput, InputDeviceFlags buttonDevice, InputDeviceButtons positive,
                                InputDeviceFlags keyDevice, InputDeviceKeys negative, bool toggle) {
    add(ControlMapping::AxisFromButtonAndKey, gameInput, ints(buttonDevice, positive, keyDevice, negative, toggle));
}

void ControlMap::addAxisMapping(int gameInput, InputDeviceFlags device, InputDeviceKeys positive,
                                InputDeviceKeys negative, bool toggle) {
    add(ControlMapping::AxisFromKeys, gameInput, ints(device, positive, negative, toggle));
}

void ControlMap::addTriggerMapping(int gameInput, InputDeviceFlags device, InputDeviceButtons button, float time,
                                   bool toggle) {
    add(ControlMapping::TriggerFromButton, gameInput, ints(device, button, toggle), time);
}

void ControlMap::addTriggerMapping(int gameInput, InputDeviceFlags device, InputDeviceKeys key, float time,
                                   bool toggle) {
    add(ControlMapping::TriggerFromKey, gameInput, ints(device, key, toggle), time);
}

void ControlMap::addTriggerMapping(int gameInput, int direction, InputDeviceFlags device, InputDeviceAxes axis,
                                   bool toggle) {
    add(ControlMapping::TriggerFromAxis, gameInput, ints(direction, device, axis, toggle));
}

ControlMapManager::~ControlMapManager() {
    for (auto& [name, map] : mMaps) map->release();
}

IBase* ControlMapManager::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<ControlMapManager>(iid, outer);
}

IBase* ControlMapManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IControlMapManager) return const_cast<ControlMapManager*>(this);
    return nullptr;
}

void ControlMapManager::create(const std::string& name) {
    auto* map = static_cast<IControlMap*>(classManager->createInstance(CID_ControlMap, IID_IControlMap, nullptr));
    if (map == nullptr) map = static_cast<IControlMap*>(ControlMap::create(IID_IControlMap, nullptr));
    auto it = mMaps.find(name);
    if (it != mMaps.end()) {
        it->second->release();
        it->second = map;
    } else {
        mMaps.emplace(name, map);
    }
    mActive = map;
}

void ControlMapManager::deleteControlMap(const std::string& name) {
    auto it = mMaps.find(name);
    if (it == mMaps.end()) return;
    if (it->second == mActive) mActive = nullptr;
    it->second->release();
    mMaps.erase(it);
}

}  // namespace vosk::zarn::io
