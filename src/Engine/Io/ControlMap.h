#pragma once
// Control maps and their manager. The server has no input device class, so no device is ever
// returned; control maps keep the mappings scripts give them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/InputDevice.h"

namespace vosk::zarn::io {

inline constexpr uint32_t IID_IControlMap = 0x6B9A32FE;
inline constexpr uint32_t IID_IControlMapManager = 0x355FC2FF;
inline constexpr uint32_t CID_ControlMap = 0xC4CD20FB;
inline constexpr uint32_t CID_ControlMapManager = 0xC90479FB;

class IControlMap : public IBase {
public:
    virtual void setButtonRiseTime(float seconds) = 0;
    virtual void setButtonFallTime(float seconds) = 0;
    virtual void addAxisMapping(int gameInput, InputDeviceFlags device, InputDeviceAxes axis, bool invert,
                                bool relative) = 0;
    virtual void addAxisMapping(int gameInput, InputDeviceFlags device, InputDeviceButtons positive,
                                InputDeviceButtons negative, bool toggle) = 0;
    virtual void addAxisMapping(int gameInput, InputDeviceFlags keyDevice, InputDeviceKeys positive,
                                InputDeviceFlags buttonDevice, InputDeviceButtons negative, bool toggle) = 0;
    virtual void addAxisMapping(int gameInput, InputDeviceFlags buttonDevice, InputDeviceButtons positive,
                                InputDeviceFlags keyDevice, InputDeviceKeys negative, bool toggle) = 0;
    virtual void addAxisMapping(int gameInput, InputDeviceFlags device, InputDeviceKeys positive,
                                InputDeviceKeys negative, bool toggle) = 0;
    virtual void addTriggerMapping(int gameInput, InputDeviceFlags device, InputDeviceButtons button, float time,
                                   bool toggle) = 0;
    virtual void addTriggerMapping(int gameInput, InputDeviceFlags device, InputDeviceKeys key, float time,
                                   bool toggle) = 0;
    virtual void addTriggerMapping(int gameInput, int direction, InputDeviceFlags device, InputDeviceAxes axis,
                                   bool toggle) = 0;

protected:
    ~IControlMap() = default;
};

class IControlMapManager : public IBase {
public:
    virtual void create(const std::string& name) = 0;
    virtual void deleteControlMap(const std::string& name) = 0;
    // The active control map, or null.
    virtual IControlMap* getActive() = 0;

protected:
    ~IControlMapManager() = default;
};

// One mapping a script gave a control map: its form and its values in command order.
struct ControlMapping {
    enum Form { AxisFromAxis, AxisFromButtons, AxisFromKeyAndButton, AxisFromButtonAndKey, AxisFromKeys,
                TriggerFromButton, TriggerFromKey, TriggerFromAxis };
    Form form;
    int gameInput;
    std::vector<int> values;  // device, control and flag numbers in command order
    float time = 0.0f;
};

class ControlMap : public IControlMap, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void setButtonRiseTime(float seconds) override { mRiseTime = seconds; }
    void setButtonFallTime(float seconds) override { mFallTime = seconds; }
    void addAxisMapping(int gameInput, InputDeviceFlags device, InputDeviceAxes axis, bool invert,
                        bool relative) override;
    void addAxisMapping(int gameInput, InputDeviceFlags device, InputDeviceButtons positive,
                        InputDeviceButtons negative, bool toggle) override;
    void addAxisMapping(int gameInput, InputDeviceFlags keyDevice, InputDeviceKeys positive,
                        InputDeviceFlags buttonDevice, InputDeviceButtons negative, bool toggle) override;
    void addAxisMapping(int gameInput, InputDeviceFlags buttonDevice, InputDeviceButtons positive,
                        InputDeviceFlags keyDevice, InputDeviceKeys negative, bool toggle) override;
    void addAxisMapping(int gameInput, InputDeviceFlags device, InputDeviceKeys positive, InputDeviceKeys negative,
                        bool toggle) override;
    void addTriggerMapping(int gameInput, InputDeviceFlags device, InputDeviceButtons button, float time,
                           bool toggle) override;
    void addTriggerMapping(int gameInput, InputDeviceFlags device, InputDeviceKeys key, float time,
                           bool toggle) override;
    void addTriggerMapping(int gameInput, int direction, InputDeviceFlags device, InputDeviceAxes axis,
                           bool toggle) override;

    float getButtonRiseTime() const { return mRiseTime; }
    float getButtonFallTime() const { return mFallTime; }
    const std::vector<ControlMapping>& getMappings() const { return mMappings; }

private:
    void add(ControlMapping::Form form, int gameInput, std::vector<int> values, float time = 0.0f);

    float mRiseTime = 0.0f;
    float mFallTime = 0.0f;
    std::vector<ControlMapping> mMappings;
};

// Control maps by name (ignoring case); the last one created is the active one.
class ControlMapManager : public IControlMapManager, public RefCounted {
public:
    ~ControlMapManager() override;
    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void create(const std::string& name) override;
    void deleteControlMap(const std::string& name) override;
    IControlMap* getActive() override { return mActive; }

private:
    std::map<std::string, IControlMap*, LessIgnoreCase> mMaps;  // one reference each
    IControlMap* mActive = nullptr;
};

}  // namespace vosk::zarn::io
