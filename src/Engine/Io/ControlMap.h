#pragma once
// Control maps turn the keys, buttons, axes and hat switches of the input devices into the values
// of numbered input actions: axis entries give a float, trigger entries on or off, each from a
// primary and an optional secondary mapping. The manager names, numbers and finds the maps and
// keeps the active one that the ControlMap commands fill. The server has no input device, so every
// mapping would resolve to 0 and off; nothing in its main loop updates the maps.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Hash.h"
#include "Engine/Core/IBase.h"
#include "Engine/Io/InputDevice.h"

namespace vosk::zarn::io {

inline constexpr uint32_t IID_IControlMap = 0xA4EE47FC;
inline constexpr uint32_t IID_IControlMapManager = 0x355FC2FF;
inline constexpr uint32_t CID_ControlMap = 0xC4CD20FB;
inline constexpr uint32_t CID_ControlMapManager = 0xC90479FB;

class IControlMap : public IBase {
public:
    virtual void setName(const std::string& name) = 0;
    virtual const std::string& getName() const = 0;
    virtual int getID() const = 0;
    virtual void setID(int id) = 0;
    virtual bool axisExists(int action) const = 0;
    virtual bool triggerExists(int action) const = 0;
    // Every add writes the primary mapping, making the entry when needed, or with secondary the
    // secondary mapping of an existing entry (false without one). The first action of a
    // two-action form takes the axis's positive half, the second its negative half.
    virtual bool addAxisMapping(int positiveAction, int negativeAction, InputDeviceFlags device, InputDeviceAxes axis,
                                bool invert, bool secondary) = 0;
    virtual bool addAxisMapping(int action, InputDeviceFlags device, InputDeviceAxes axis, bool invert,
                                bool secondary) = 0;
    virtual bool addAxisMapping(int action, InputDeviceFlags device, InputDeviceButtons positive,
                                InputDeviceButtons negative, bool secondary) = 0;
    virtual bool addAxisMapping(int action, InputDeviceFlags device, InputDeviceKeys positive, InputDeviceKeys negative,
                                bool secondary) = 0;
    // Primary mappings of both actions: the hat's left-right for the first, up-down for the second.
    virtual bool addAxisMapping(int horizontalAction, int verticalAction, InputDeviceFlags device, InputDevicePOVs pov,
                                bool, bool, bool invert) = 0;
    virtual bool addAxisMapping(int action, InputDeviceFlags buttonDevice, InputDeviceButtons button,
                                InputDeviceFlags keyDevice, InputDeviceKeys key, bool secondary) = 0;
    virtual bool addAxisMapping(int action, InputDeviceFlags keyDevice, InputDeviceKeys key,
                                InputDeviceFlags buttonDevice, InputDeviceButtons button, bool secondary) = 0;
    // The repeat time: 0 on while held, 10000 on once per press, else the auto-repeat interval.
    virtual bool addTriggerMapping(int action, InputDeviceFlags device, InputDeviceButtons button, float repeat,
                                   bool secondary) = 0;
    virtual bool addTriggerMapping(int action, InputDeviceFlags device, InputDeviceKeys key, float repeat,
                                   bool secondary) = 0;
    virtual bool addTriggerMapping(int positiveAction, int negativeAction, InputDeviceFlags device,
                                   InputDeviceAxes axis, bool secondary, float, float) = 0;
    // Removes the action's trigger entry, or else its axis entry.
    virtual void removeMapping(unsigned int action) = 0;
    virtual void reset() = 0;
    virtual void setButtonRiseTime(float seconds) = 0;
    virtual void setButtonFallTime(float seconds) = 0;
    virtual float getAxisValue(int action) const = 0;
    virtual bool isAxisValueAnalogue(int action) const = 0;
    virtual bool getTriggerState(int action) const = 0;
    virtual bool validate() = 0;
    virtual void update(float dt) = 0;

protected:
    ~IControlMap() = default;
};

class IControlMapManager : public IBase {
public:
    virtual void update(float dt) = 0;
    // A new map with the next id, made the active map; null (and no active map) for a name in use.
    virtual IControlMap* create(const std::string& name) = 0;
    virtual IControlMap* getControlMap(const std::string& name) const = 0;
    virtual IControlMap* getControlMap(int id) const = 0;
    // Takes the map out of the indexes; it stays valid, and stays the active map when it was.
    virtual void deleteControlMap(const std::string& name) = 0;
    virtual void deleteControlMap(int id) = 0;
    virtual void deleteControlMap(const IControlMap* map) = 0;
    virtual void setActive(const IControlMap* map) = 0;
    virtual IControlMap* getActive() = 0;

protected:
    ~IControlMapManager() = default;
};

class ControlMap : public IControlMap, public RefCounted {
public:
    // Which part of an axis a mapping reads.
    enum AxisToAxisOptions : int32_t { WholeAxis = 0, PositiveHalf = 1, NegativeHalf = 2 };

    // One source of an axis value; device IDFNone marks an empty mapping.
    struct AxisMapping {
        InputDeviceFlags device = IDFNone;
        int mapType = 0;  // 1 axis, 2 two buttons, 3 two keys, 4 hat switch, 5 one button and one key
        AxisToAxisOptions axisOption = WholeAxis;
        InputDeviceAxes axis{};
        InputDeviceButtons positiveButton{};
        InputDeviceButtons negativeButton{};
        InputDeviceKeys positiveKey = IDKey_Unknown;
        InputDeviceKeys negativeKey = IDKey_Unknown;
        InputDevicePOVs pov = IDPOV_0;
        bool horizontal = false;
        // Type 5: the device of each side, and the button and key of the button-first and of the
        // key-first form.
        InputDeviceFlags positiveDevice = IDFNone;
        InputDeviceFlags negativeDevice = IDFNone;
        InputDeviceButtons buttonFirstPositiveButton{};
        InputDeviceKeys buttonFirstNegativeKey = IDKey_Unknown;
        InputDeviceKeys keyFirstPositiveKey = IDKey_Unknown;
        InputDeviceButtons keyFirstNegativeButton{};
        float currentValue = 0.0f;  // the last result; the ramp's state for types 2 to 5
        bool invert = false;
    };
    struct AxisRemap {
        AxisMapping primary;
        AxisMapping secondary;
        bool analogue = false;
        float value = 0.0f;
    };

    // One source of a trigger state; device IDFNone marks an empty mapping.
    struct TriggerMapping {
        InputDeviceFlags device = IDFNone;
        int mapType = 0;  // 1 axis, 2 button, 3 key
        InputDeviceButtons button{};
        InputDeviceKeys key = IDKey_Unknown;
        AxisToAxisOptions axisOption = WholeAxis;
        InputDeviceAxes axis{};
        double repeatCountdown = 0.0;
        float repeatTime = 0.0f;
    };
    struct TriggerRemap {
        TriggerMapping primary;
        TriggerMapping secondary;
        bool state = false;
    };

    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    int getID() const override { return mId; }
    void setID(int id) override { mId = id; }
    bool axisExists(int action) const override { return mAxes.count(action) != 0; }
    bool triggerExists(int action) const override { return mTriggers.count(action) != 0; }

    bool addAxisMapping(AxisToAxisOptions option, int action, InputDeviceFlags device, InputDeviceAxes axis,
                        bool invert, bool secondary);
    bool addAxisMapping(int positiveAction, int negativeAction, InputDeviceFlags device, InputDeviceAxes axis,
                        bool invert, bool secondary) override;
    bool addAxisMapping(int action, InputDeviceFlags device, InputDeviceAxes axis, bool invert,
                        bool secondary) override;
    bool addAxisMapping(int action, InputDeviceFlags device, InputDeviceButtons positive, InputDeviceButtons negative,
                        bool secondary) override;
    bool addAxisMapping(int action, InputDeviceFlags device, InputDeviceKeys positive, InputDeviceKeys negative,
                        bool secondary) override;
    bool addAxisMapping(int action, InputDeviceFlags device, InputDevicePOVs pov, bool horizontal, bool invert,
                        bool secondary);
    bool addAxisMapping(int horizontalAction, int verticalAction, InputDeviceFlags device, InputDevicePOVs pov, bool,
                        bool, bool invert) override;
    bool addAxisMapping(int action, InputDeviceFlags buttonDevice, InputDeviceButtons button,
                        InputDeviceFlags keyDevice, InputDeviceKeys key, bool secondary) override;
    bool addAxisMapping(int action, InputDeviceFlags keyDevice, InputDeviceKeys key, InputDeviceFlags buttonDevice,
                        InputDeviceButtons button, bool secondary) override;
    bool addTriggerMapping(int action, InputDeviceFlags device, InputDeviceButtons button, float repeat,
                           bool secondary) override;
    bool addTriggerMapping(int action, InputDeviceFlags device, InputDeviceKeys key, float repeat,
                           bool secondary) override;
    bool addTriggerMapping(AxisToAxisOptions option, int action, InputDeviceFlags device, InputDeviceAxes axis,
                           bool secondary, float);
    bool addTriggerMapping(int positiveAction, int negativeAction, InputDeviceFlags device, InputDeviceAxes axis,
                           bool secondary, float, float) override;
    void removeMapping(unsigned int action) override;
    void reset() override;
    void setButtonRiseTime(float seconds) override { mRiseTime = seconds; }
    void setButtonFallTime(float seconds) override { mFallTime = seconds; }
    float getAxisValue(int action) const override;
    bool isAxisValueAnalogue(int action) const override;
    bool getTriggerState(int action) const override;
    bool validate() override;
    void update(float dt) override;

    float getButtonRiseTime() const { return mRiseTime; }
    float getButtonFallTime() const { return mFallTime; }
    // The entry's record, or null.
    const AxisRemap* getAxisRemap(int action) const;
    const TriggerRemap* getTriggerRemap(int action) const;

private:
    // Both one-button-one-key forms: keyFirst tells whether the key drives the value up.
    bool _addAxisMapping(int action, InputDeviceFlags buttonDevice, InputDeviceButtons button,
                         InputDeviceFlags keyDevice, InputDeviceKeys key, bool secondary, bool keyFirst);
    AxisMapping* axisMappingFor(int action, bool secondary);
    TriggerMapping* triggerMappingFor(int action, bool secondary);

    float resolveAxisMapping(AxisMapping& mapping, float dt);
    float axisToAxis(AxisMapping& mapping, IInputDevice* device);
    float buttonsToAxis(AxisMapping& mapping, IInputDevice* device, IInputDevice* positiveDevice,
                        IInputDevice* negativeDevice, float dt);
    float povToAxis(AxisMapping& mapping, IInputDevice* device, float dt);
    float ramp(AxisMapping& mapping, bool positive, bool negative, float dt) const;
    bool resolveTriggerMapping(TriggerMapping& mapping, float dt);
    bool buttonsToTrigger(TriggerMapping& mapping, IInputDevice* device, float dt);
    bool axisToTrigger(TriggerMapping& mapping, IInputDevice* device);

    std::string mName;
    int mId = 0;
    std::map<int, std::unique_ptr<AxisRemap>> mAxes;
    std::map<int, std::unique_ptr<TriggerRemap>> mTriggers;
    float mRiseTime = 0.001f;
    float mFallTime = 0.001f;
};

// Owns every map it makes: a deleted map leaves the indexes but lives on (it may still be the
// active map) until the manager itself goes.
class ControlMapManager : public IControlMapManager, public RefCounted {
public:
    ControlMapManager();
    ~ControlMapManager() override;
    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void update(float dt) override;
    IControlMap* create(const std::string& name) override;
    IControlMap* getControlMap(const std::string& name) const override;
    IControlMap* getControlMap(int id) const override;
    void deleteControlMap(const std::string& name) override;
    void deleteControlMap(int id) override;
    void deleteControlMap(const IControlMap* map) override;
    void setActive(const IControlMap* map) override { mActive = const_cast<IControlMap*>(map); }
    IControlMap* getActive() override { return mActive; }

private:
    std::map<int, IControlMap*> mById;
    int mNextId = 0;
    StringHash<const IControlMap*> mByName;  // 3011 buckets, hashed ignoring case, compared exactly
    IControlMap* mActive = nullptr;
    std::vector<IControlMap*> mMade;  // one reference each, released with the manager
};

}  // namespace vosk::zarn::io
