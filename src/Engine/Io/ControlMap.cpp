/*
 * Binds integer actions to axes, buttons, keys and hat switches, and turns device readings into
 * axis values and trigger states. The add methods fill a primary or secondary mapping in a record
 * per action, and mapType notes which kind of source it has. Each update resolves the mappings
 * through the global inputDeviceManager and stores the results in the records, so the getters
 * report the state of the last update. ControlMapManager creates the maps, finds them by name or
 * number, updates the registered ones and keeps its references until it is destroyed.
 */
#include "Engine/Io/ControlMap.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"

namespace vosk::zarn::io {

namespace {

constexpr float kOncePerPress = 10000.0f;  // the repeat time of a trigger that fires once per press
constexpr double kRadiansPerDegree = 0.017453292;
// Keeps rounding from counting as a direction: with the shortened constant above, the sine of 180
// degrees comes out near 0.00000009 instead of 0, which would otherwise read as a push to the
// side.
constexpr double kHatThreshold = 0.001;

// Gives null without a manager, so a map can be updated before input exists and its mappings read
// as 0 or off.
IInputDevice* deviceFor(InputDeviceFlags flags) {
    return inputDeviceManager != nullptr ? inputDeviceManager->getInputDevice(flags) : nullptr;
}

IAdvancedInputDevice* advancedOf(IInputDevice* device) {
    return static_cast<IAdvancedInputDevice*>(device->queryInterface(IID_IAdvancedInputDevice));
}

unsigned char keyByte(InputDeviceKeys key) { return static_cast<unsigned char>(key); }

// The entry's mapping to write: a new record for a primary add, none for a secondary add
// without an entry.
template <class Record, class Table>
auto* mappingIn(Table& table, int action, bool secondary) {
    auto entry = table.find(action);
    if (entry == table.end()) {
        // The cast gives this return the same pointer type as the one below, which the deduced
        // return type requires.
        if (secondary) return static_cast<decltype(&entry->second->primary)>(nullptr);
        // An existing record is reused, so binding the primary again keeps the secondary. Fields
        // the new kind of mapping does not set also keep their values, among them currentValue,
        // from which a ramp goes on.
        entry = table.emplace(action, std::make_unique<Record>()).first;
    }
    return secondary ? &entry->second->secondary : &entry->second->primary;
}

}  // namespace

IBase* ControlMap::create(uint32_t iid, IBase* outer) { return createInstanceOf<ControlMap>(iid, outer); }

// The pointer is handed out without adding a reference here.
IBase* ControlMap::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IControlMap) return const_cast<ControlMap*>(this);
    return nullptr;
}

// ---- Adding mappings ------------------------------------------------------------------------

ControlMap::AxisMapping* ControlMap::axisMappingFor(int action, bool secondary) {
    return mappingIn<AxisRemap>(mAxes, action, secondary);
}

ControlMap::TriggerMapping* ControlMap::triggerMappingFor(int action, bool secondary) {
    return mappingIn<TriggerRemap>(mTriggers, action, secondary);
}

// Binds one analogue axis, whole or one half of it. The numbers put in mapType here and in the
// overloads below are the cases of resolveAxisMapping: 1 an axis, 2 two buttons, 3 two keys, 4 a
// hat switch, 5 a button paired with a key.
bool ControlMap::addAxisMapping(AxisToAxisOptions option, int action, InputDeviceFlags device, InputDeviceAxes axis,
                                bool invert, bool secondary) {
    AxisMapping* mapping = axisMappingFor(action, secondary);
    if (mapping == nullptr) return false;
    mapping->mapType = 1;
    mapping->device = device;
    mapping->axisOption = option;
    mapping->axis = axis;
    mapping->invert = invert;
    return true;
}

// Splits one axis over two actions: a reading of -0.4 gives the negative action 0.4 and the
// positive action 0. Both halves are tried even if the first is refused, so a false result can
// leave one of them bound.
bool ControlMap::addAxisMapping(int positiveAction, int negativeAction, InputDeviceFlags device, InputDeviceAxes axis,
                                bool invert, bool secondary) {
    const bool positive = addAxisMapping(PositiveHalf, positiveAction, device, axis, invert, secondary);
    const bool negative = addAxisMapping(NegativeHalf, negativeAction, device, axis, invert, secondary);
    return positive && negative;
}

bool ControlMap::addAxisMapping(int action, InputDeviceFlags device, InputDeviceAxes axis, bool invert,
                                bool secondary) {
    return addAxisMapping(WholeAxis, action, device, axis, invert, secondary);
}

bool ControlMap::addAxisMapping(int action, InputDeviceFlags device, InputDeviceButtons positive,
                                InputDeviceButtons negative, bool secondary) {
    AxisMapping* mapping = axisMappingFor(action, secondary);
    if (mapping == nullptr) return false;
    mapping->mapType = 2;
    mapping->device = device;
    mapping->positiveButton = positive;
    mapping->negativeButton = negative;
    // Cleared because the record may have held an inverted axis before; buttons get their
    // direction from which one is positive.
    mapping->invert = false;
    return true;
}

bool ControlMap::addAxisMapping(int action, InputDeviceFlags device, InputDeviceKeys positive, InputDeviceKeys negative,
                                bool secondary) {
    AxisMapping* mapping = axisMappingFor(action, secondary);
    if (mapping == nullptr) return false;
    mapping->mapType = 3;
    mapping->device = device;
    mapping->positiveKey = positive;
    mapping->negativeKey = negative;
    mapping->invert = false;
    return true;
}

// Binds one direction pair of a hat switch: left and right if horizontal is set, up and down
// otherwise.
bool ControlMap::addAxisMapping(int action, InputDeviceFlags device, InputDevicePOVs pov, bool horizontal, bool invert,
                                bool secondary) {
    AxisMapping* mapping = axisMappingFor(action, secondary);
    if (mapping == nullptr) return false;
    mapping->mapType = 4;
    mapping->device = device;
    mapping->pov = pov;
    mapping->horizontal = horizontal;
    mapping->invert = invert;
    return true;
}

// Binds both direction pairs of one hat as primary mappings, with the same invert for both. The
// two unnamed flags have no effect.
bool ControlMap::addAxisMapping(int horizontalAction, int verticalAction, InputDeviceFlags device, InputDevicePOVs pov,
                                bool, bool, bool invert) {
    const bool horizontal = addAxisMapping(horizontalAction, device, pov, true, invert, false);
    const bool vertical = addAxisMapping(verticalAction, device, pov, false, invert, false);
    if (!(horizontal && vertical)) return false;
    streamDebug() << "Pov mapping added ok";
    return true;
}

// Pairs a button on one device with a key on another. keyFirst decides the signs: if set, the key
// pushes towards 1 and the button towards -1, otherwise the reverse. Each order has its own pair
// of fields, and buttonsToAxis picks between them by positiveDevice and negativeDevice.
bool ControlMap::_addAxisMapping(int action, InputDeviceFlags buttonDevice, InputDeviceButtons button,
                                 InputDeviceFlags keyDevice, InputDeviceKeys key, bool secondary, bool keyFirst) {
    AxisMapping* mapping = axisMappingFor(action, secondary);
    if (mapping == nullptr) return false;
    mapping->mapType = 5;
    // The button's device in both orders, since buttonsToAxis reads buttons from this one and
    // resolveAxisMapping gives 0 if it cannot be found.
    mapping->device = buttonDevice;
    if (keyFirst) {
        mapping->positiveDevice = keyDevice;
        mapping->keyFirstPositiveKey = key;
        mapping->negativeDevice = buttonDevice;
        mapping->keyFirstNegativeButton = button;
    } else {
        mapping->positiveDevice = buttonDevice;
        mapping->buttonFirstPositiveButton = button;
        mapping->negativeDevice = keyDevice;
        mapping->buttonFirstNegativeKey = key;
    }
    mapping->invert = false;
    return true;
}

bool ControlMap::addAxisMapping(int action, InputDeviceFlags buttonDevice, InputDeviceButtons button,
                                InputDeviceFlags keyDevice, InputDeviceKeys key, bool secondary) {
    return _addAxisMapping(action, buttonDevice, button, keyDevice, key, secondary, false);
}

bool ControlMap::addAxisMapping(int action, InputDeviceFlags keyDevice, InputDeviceKeys key,
                                InputDeviceFlags buttonDevice, InputDeviceButtons button, bool secondary) {
    return _addAxisMapping(action, buttonDevice, button, keyDevice, key, secondary, true);
}

// The repeat time picks the behaviour in buttonsToTrigger: 0 is on while held, kOncePerPress is on
// at the press, and another value fires again at that interval while held.
bool ControlMap::addTriggerMapping(int action, InputDeviceFlags device, InputDeviceButtons button, float repeat,
                                   bool secondary) {
    TriggerMapping* mapping = triggerMappingFor(action, secondary);
    if (mapping == nullptr) return false;
    mapping->mapType = 2;
    mapping->device = device;
    mapping->button = button;
    mapping->repeatTime = repeat;
    return true;
}

bool ControlMap::addTriggerMapping(int action, InputDeviceFlags device, InputDeviceKeys key, float repeat,
                                   bool secondary) {
    TriggerMapping* mapping = triggerMappingFor(action, secondary);
    if (mapping == nullptr) return false;
    mapping->mapType = 3;
    mapping->device = device;
    mapping->key = key;
    mapping->repeatTime = repeat;
    return true;
}

// The repeat argument is ignored, because axisToTrigger accepts no repeat time but 0.
bool ControlMap::addTriggerMapping(AxisToAxisOptions option, int action, InputDeviceFlags device, InputDeviceAxes axis,
                                   bool secondary, float) {
    TriggerMapping* mapping = triggerMappingFor(action, secondary);
    if (mapping == nullptr) return false;
    mapping->mapType = 1;
    mapping->device = device;
    mapping->axisOption = option;
    mapping->axis = axis;
    mapping->repeatTime = 0.0f;  // an axis trigger is on for as long as the axis leans its way
    return true;
}

bool ControlMap::addTriggerMapping(int positiveAction, int negativeAction, InputDeviceFlags device,
                                   InputDeviceAxes axis, bool secondary, float positiveRepeat, float negativeRepeat) {
    const bool positive = addTriggerMapping(PositiveHalf, positiveAction, device, axis, secondary, positiveRepeat);
    const bool negative = addTriggerMapping(NegativeHalf, negativeAction, device, axis, secondary, negativeRepeat);
    return positive && negative;
}

// ---- Removing and reading -------------------------------------------------------------------

void ControlMap::removeMapping(unsigned int action) {
    const int number = static_cast<int>(action);
    // Triggers go first: an action number present in both tables loses its trigger on the first
    // call and its axis on the second.
    if (mTriggers.erase(number) == 0) mAxes.erase(number);
}

void ControlMap::reset() {
    mTriggers.clear();
    mAxes.clear();
}

// The record stays owned by the map; the pointer is good until the action is removed or the map is
// reset.
const ControlMap::AxisRemap* ControlMap::getAxisRemap(int action) const {
    auto entry = mAxes.find(action);
    return entry != mAxes.end() ? entry->second.get() : nullptr;
}

const ControlMap::TriggerRemap* ControlMap::getTriggerRemap(int action) const {
    auto entry = mTriggers.find(action);
    return entry != mTriggers.end() ? entry->second.get() : nullptr;
}

// An unbound action reads 0, the same as an axis at rest; getAxisRemap tells the two apart.
float ControlMap::getAxisValue(int action) const {
    const AxisRemap* remap = getAxisRemap(action);
    return remap ? remap->value : 0.0f;
}

bool ControlMap::isAxisValueAnalogue(int action) const {
    const AxisRemap* remap = getAxisRemap(action);
    return remap && remap->analogue;
}

bool ControlMap::getTriggerState(int action) const {
    const TriggerRemap* remap = getTriggerRemap(action);
    return remap && remap->state;
}

bool ControlMap::validate() {
    formatWarning("Unimplemented method");
    return true;
}

// ---- Update ---------------------------------------------------------------------------------

void ControlMap::update(float dt) {
    for (auto& [action, record] : mAxes) {
        AxisRemap* current = record.get();
        VOSK_ASSERT_MSG(current, "Engine/Io/ControlMap", "IO Error");
        if (current == nullptr) continue;
        // A primary without a device skips the whole record, secondary included, and the value of
        // the last update stays.
        if (current->primary.device == IDFNone) {
            formatDebug("No valid mapping exists for %d", action);
            continue;
        }
        float value = resolveAxisMapping(current->primary, dt);
        // Only a real axis counts as analogue; buttons, keys and hats are ramped on and off.
        bool analogue = current->primary.mapType == 1;
        if (current->secondary.device != IDFNone) {
            // Resolved on every update, so that its ramp keeps moving.
            const float other = resolveAxisMapping(current->secondary, dt);
            // The stronger push wins whatever its sign: 0.3 against -0.8 gives -0.8. On a tie the
            // primary stays.
            if (std::fabs(other) > std::fabs(value)) {
                value = other;
                analogue = current->secondary.mapType == 1;
            }
        }
        current->value = value;
        current->analogue = analogue;
    }
    for (auto& [action, record] : mTriggers) {
        TriggerRemap* current = record.get();
        VOSK_ASSERT_MSG(current, "Engine/Io/ControlMap", "IO Error");
        if (current == nullptr) continue;
        if (current->primary.device == IDFNone) {
            formatDebug("No valid mapping exists for %d", action);
            continue;
        }
        bool state = resolveTriggerMapping(current->primary, dt);
        // The secondary's repeat countdown runs on every update too.
        if (current->secondary.device != IDFNone) state = resolveTriggerMapping(current->secondary, dt) || state;
        current->state = state;
    }
}

// Reads one mapping as a signed value. The device is looked up on each call, so one that appears
// later starts to work without a new binding. A missing device gives 0 and leaves the ramp where
// it was.
float ControlMap::resolveAxisMapping(AxisMapping& mapping, float dt) {
    IInputDevice* device = deviceFor(mapping.device);
    if (device == nullptr) return 0.0f;
    float result = 0.0f;
    switch (mapping.mapType) {
        case 1: result = axisToAxis(mapping, device); break;
        case 2:
        case 3: result = buttonsToAxis(mapping, device, nullptr, nullptr, dt); break;
        case 4: result = povToAxis(mapping, device, dt); break;
        case 5: {
            // Both devices must exist before the call, since buttonsToAxis uses their pointers
            // without a test.
            IInputDevice* positive = deviceFor(mapping.positiveDevice);
            IInputDevice* negative = deviceFor(mapping.negativeDevice);
            if (positive == nullptr || negative == nullptr)
                streamWarning() << "device not found";
            else
                result = buttonsToAxis(mapping, device, positive, negative, dt);
            break;
        }
        default: streamDebug() << "invalid mapType detected"; break;
    }
    // Only the returned value is flipped. currentValue keeps its own sign, so a ramp at 0.5
    // returns -0.5 here and still goes on from 0.5 at the next update.
    return mapping.invert ? -result : result;
}

// Passes the axis reading on without a ramp. A half mapping gives 0 on the far side and a positive
// strength on its own, so NegativeHalf turns -0.4 into 0.4.
float ControlMap::axisToAxis(AxisMapping& mapping, IInputDevice* device) {
    IAdvancedInputDevice* advanced = advancedOf(device);
    if (advanced == nullptr) return 0.0f;
    const float v = advanced->getAxis(mapping.axis, true);
    float result = v;
    if (mapping.axisOption == PositiveHalf)
        result = v < 0.0f ? 0.0f : v;
    else if (mapping.axisOption == NegativeHalf)
        result = v > 0.0f ? 0.0f : -v;
    mapping.currentValue = result;
    return result;
}

// Reduces two switches to a positive and a negative flag and leaves the value to ramp.
// positiveDevice and negativeDevice are null except for mapType 5, the one branch that uses them.
float ControlMap::buttonsToAxis(AxisMapping& mapping, IInputDevice* device, IInputDevice* positiveDevice,
                                IInputDevice* negativeDevice, float dt) {
    bool positive = false;
    bool negative = false;
    if (mapping.mapType == 5) {
        // The keyboard flag shows which order _addAxisMapping stored, and so which of the two
        // positive fields was filled.
        positive = mapping.positiveDevice == IDFKeyboard
                       ? positiveDevice->isKeyDown(keyByte(mapping.keyFirstPositiveKey))
                       : device->isButtonDown(mapping.buttonFirstPositiveButton);
        negative = mapping.negativeDevice == IDFKeyboard
                       ? negativeDevice->isKeyDown(keyByte(mapping.buttonFirstNegativeKey))
                       : device->isButtonDown(mapping.keyFirstNegativeButton);
    } else if (device->getDeviceType() == IDTKeyboard) {
        // The device's kind, not the mapping's, tells whether keys or buttons are read.
        positive = device->isKeyDown(keyByte(mapping.positiveKey));
        negative = device->isKeyDown(keyByte(mapping.negativeKey));
    } else {
        positive = device->isButtonDown(mapping.positiveButton);
        negative = device->isButtonDown(mapping.negativeButton);
    }
    return ramp(mapping, positive, negative, dt);
}

// Treats the hat as two switches, so it ramps like buttons. The reading is an angle in hundredths
// of a degree and -1 means centred. For example, 9000 has sine 1 and pushes horizontal positive,
// while 0 has cosine 1 and pushes vertical negative. At 4500 both happen, so a diagonal moves both
// actions.
float ControlMap::povToAxis(AxisMapping& mapping, IInputDevice* device, float dt) {
    IAdvancedInputDevice* advanced = advancedOf(device);
    if (advanced == nullptr) return 0.0f;
    const int reading = advanced->getPOV(mapping.pov);
    bool positive = false;
    bool negative = false;
    if (reading != -1) {
        // Readings of a full circle stay below 6.3 radians, so the clamp changes only values far
        // outside it.
        const double theta = std::clamp(reading / 100.0 * kRadiansPerDegree, -1000.0, 1000.0);
        if (mapping.horizontal) {
            positive = std::sin(theta) > kHatThreshold;
            negative = std::sin(theta) < -kHatThreshold;
        } else {
            // The signs are turned round against the horizontal case: down, at 18000, is the
            // positive direction.
            positive = std::cos(theta) < -kHatThreshold;
            negative = std::cos(theta) > kHatThreshold;
        }
    }
    return ramp(mapping, positive, negative, dt);
}

// Moves currentValue towards 1, -1 or 0 by the share of the rise or fall time that dt covers. With
// a rise time of 0.5 and a dt of 0.1 each update adds 0.2, so full deflection from rest takes
// five. A time of 0 makes the step infinite and the limits turn that into an immediate jump.
float ControlMap::ramp(AxisMapping& mapping, bool positive, bool negative, float dt) const {
    // A step of no time over a time of 0 (0 / 0) moves nothing, rather than poisoning the value.
    auto step = [dt](float time) {
        const float s = dt / time;
        return std::isnan(s) ? 0.0f : s;
    };
    float v = mapping.currentValue;
    // With both switches down the positive one wins. A push against the current lean climbs from
    // where the value stands, without a jump to 0.
    if (positive) {
        v = std::min(v + step(mRiseTime), 1.0f);
    } else if (negative) {
        v = std::max(v - step(mRiseTime), -1.0f);
    } else {
        const float sign = v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
        // Shrinking the size and putting the sign back stops the fall at 0: -0.3 with a step of
        // 0.4 ends at rest, not at 0.1.
        v = sign * std::max(std::fabs(v) - step(mFallTime), 0.0f);
    }
    mapping.currentValue = v;
    return v;
}

// A missing device reads as off, and its repeat countdown stands still meanwhile.
bool ControlMap::resolveTriggerMapping(TriggerMapping& mapping, float dt) {
    IInputDevice* device = deviceFor(mapping.device);
    if (device == nullptr) return false;
    switch (mapping.mapType) {
        case 1: return axisToTrigger(mapping, device);
        case 2:
        case 3: return buttonsToTrigger(mapping, device, dt);
        default: return false;
    }
}

bool ControlMap::buttonsToTrigger(TriggerMapping& mapping, IInputDevice* device, float dt) {
    const bool keyboard = device->getDeviceType() == IDTKeyboard;
    const bool held = keyboard ? device->isKeyDown(keyByte(mapping.key)) : device->isButtonDown(mapping.button);
    const bool pressed =
        keyboard ? device->isKeyPressed(keyByte(mapping.key)) : device->isButtonPressed(mapping.button);
    // Both special times are compared exactly, so a binding must pass precisely 0 or 10000 to get
    // them.
    if (mapping.repeatTime == 0.0f) return held;
    if (mapping.repeatTime == kOncePerPress) return pressed;
    bool on = false;
    // Fires on a new press or once the countdown has run out. With a repeat of 0.5 and a dt of
    // 0.2, the press fires and leaves 0.3, the next two updates leave 0.1 and -0.1 without firing,
    // and the fourth fires again.
    if (held && (mapping.repeatCountdown <= 0.0 || pressed)) {
        on = true;
        mapping.repeatCountdown = mapping.repeatTime;
    }
    // Runs while the button is up too, after the test above, so the update that fires already
    // counts towards the next interval.
    mapping.repeatCountdown -= dt;
    return on;
}

bool ControlMap::axisToTrigger(TriggerMapping& mapping, IInputDevice* device) {
    if (mapping.repeatTime != 0.0f) return false;
    switch (device->getDeviceType()) {
        case IDTMouse: {
            IAdvancedInputDevice* advanced = advancedOf(device);
            if (advanced == nullptr) return false;
            const float v = advanced->getAxis(mapping.axis, true);
            // A whole axis behaves like its positive half here: both need a reading above 0.
            return mapping.axisOption == NegativeHalf ? v < 0.0f : v > 0.0f;
        }
        case IDTGameController: return device->isButtonDown(mapping.button);
        case IDTKeyboard: return device->isKeyDown(keyByte(mapping.key));
        default: return false;
    }
}

// ---- The manager ----------------------------------------------------------------------------

ControlMapManager::ControlMapManager() : mByName(StringHashFunc(), 3011) {}

ControlMapManager::~ControlMapManager() {
    // Covers deleted maps as well, since deleteControlMap leaves them in mMade.
    for (IControlMap* map : mMade) map->release();
}

IBase* ControlMapManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<ControlMapManager>(iid, outer); }

IBase* ControlMapManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IControlMapManager) return const_cast<ControlMapManager*>(this);
    return nullptr;
}

// Updates each registered map, not just the active one, so ramps and countdowns keep moving in
// maps that are not in use.
void ControlMapManager::update(float dt) {
    for (auto& [id, map] : mById) map->update(dt);
}

// Makes the named map active, creating it if needed. The manager owns the reference from
// createInstance; callers get a plain pointer.
IControlMap* ControlMapManager::create(const std::string& name) {
    // A name in use makes that map the active one again: a script that creates its map and binds
    // to it can be run any number of times.
    if (IControlMap* existing = getControlMap(name)) {
        mActive = existing;
        return existing;
    }
    IControlMap* map = nullptr;
    if (classManager != nullptr)
        map = static_cast<IControlMap*>(classManager->createInstance(CID_ControlMap, IID_IControlMap, nullptr));
    // Set before the null test, so a failed creation leaves no map active instead of the former
    // one.
    mActive = map;
    if (map == nullptr) return nullptr;
    mMade.push_back(map);
    map->setName(name);
    mByName.add(name, map);
    // The number must be set before the next line, which files the map under what getID returns.
    // Numbers count up and are not handed out again after a deletion.
    map->setID(mNextId++);
    mById[map->getID()] = map;
    return map;
}

IControlMap* ControlMapManager::getControlMap(const std::string& name) const {
    // The table returns a pointer to its stored entry, or null for an unknown name, hence the
    // extra dereference.
    const IControlMap* const* map = mByName.get(name);
    return map ? const_cast<IControlMap*>(*map) : nullptr;
}

IControlMap* ControlMapManager::getControlMap(int id) const {
    auto entry = mById.find(id);
    return entry != mById.end() ? entry->second : nullptr;
}

void ControlMapManager::deleteControlMap(const std::string& name) { deleteControlMap(getControlMap(name)); }

void ControlMapManager::deleteControlMap(int id) { deleteControlMap(getControlMap(id)); }

// Takes the map out of both lookups, which also ends its updates, but does not release it.
// Pointers held elsewhere, mActive among them, stay valid until the manager goes. Null does
// nothing, so the overloads above can pass on a failed lookup.
void ControlMapManager::deleteControlMap(const IControlMap* map) {
    if (map == nullptr) return;
    // Only the map's own entries: a map deleted before keeps its name, which a newer map may have.
    if (getControlMap(map->getName()) == map) mByName.remove(map->getName());
    auto entry = mById.find(map->getID());
    // The pointer is compared as well as the number, so deleting a map twice cannot remove another
    // map's entry.
    if (entry != mById.end() && entry->second == map) mById.erase(entry);
}

}  // namespace vosk::zarn::io
