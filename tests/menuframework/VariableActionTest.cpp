// The variable actions on value data: steps with limits, toggles, soft and braking moves on
// update records, element and text writes, and the warning of the former sine name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menuframework/Data.h"
#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "menuframework/VariableAction.h"
#include "tests/menuframework/MenuTestSystem.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;
using menutest::FileSystem;

// Counts the writes a variable receives.
class WatchedFloat : public FloatData {
public:
    using FloatData::set;
    explicit WatchedFloat(float v) : FloatData(v) {}
    // Notes the value before passing it on, so a write that changes nothing is noted too. The
    // using line keeps the other overloads of set visible, which this override would hide.
    bool set(System& system, float value) override {
        writes.push_back(value);
        return FloatData::set(system, value);
    }
    std::vector<float> writes;
};

struct ActionRun {
    // The time passed travels in value0, where the moving actions read it on an update. The result
    // is the action's own; the actions here return false whether or not they write.
    bool run(Action& action, int eventType = EventData::ButtonPress, float dt = 0) {
        EventData event;
        event.eventType = eventType;
        event.value0 = dt;
        return action.onEvent(system, area, mode, event);
    }
    FileSystem system;
    Rectangle area;
    Mode mode{2, 2, true};
};

TEST(MenuVariableActions, StepsTogglesAndCopies) {
    ActionRun r;
    struct Step {
        float value, modify, limit, written;
    };
    // The sign of the step decides what the limit means: 8 + 5 stops at an upper limit of 10, 8 -
    // 5 at a lower limit of 4. A step of 0 has no direction, so 8 stays although the limit is 3.
    const Step steps[] = {{8, 5, 10, 10}, {8, -5, 4, 4}, {8, 0, 3, 8}, {8, 5, 20, 13}, {8, -5, 0, 3}};
    for (const Step& c : steps) {
        SCOPED_TRACE(testing::Message() << c.value << " + " << c.modify << " limit " << c.limit);
        FloatData variable(c.value);
        ModifyVariableAction modify;
        modify.m_variable = &variable;
        modify.m_modifyValue = c.modify;
        modify.m_limitValue = c.limit;
        EXPECT_FALSE(r.run(modify));
        EXPECT_EQ(variable.value(r.system), c.written);
    }
    // Only a value equal to 0 turns into 1. Everything else goes to 0, including NaN, which
    // compares unequal to 0.
    const float toggles[][2] = {{0, 1}, {1, 0}, {-3, 0}, {0.5f, 0}, {NAN, 0}};
    for (const auto& c : toggles) {
        FloatData variable(c[0]);
        ToggleVariableAction toggle;
        toggle.m_variable = &variable;
        EXPECT_FALSE(r.run(toggle));
        EXPECT_EQ(variable.value(r.system), c[1]) << c[0];
    }

    FloatData source(2.5f);
    WatchedFloat target(0);
    SetVariableAction set;
    set.m_variable = &target;
    EXPECT_FALSE(r.run(set));  // no source: nothing written
    set.m_data = &source;
    EXPECT_FALSE(r.run(set));
    // A single entry covers both runs: the one without a source left no trace.
    EXPECT_EQ(target.writes, std::vector<float>{2.5f});

    float elements[4] = {};
    FloatArrayData array(elements, 4, "array");
    // The index is truncated, so 2.7 means element 2; the check of element 3 would catch rounding.
    // The array data writes straight into the elements it was given.
    FloatData index(2.7f);
    SetVariableArrayAction element;
    element.m_variable = &array;
    element.m_data = &source;
    r.run(element);  // no index: nothing written
    element.m_index = &index;
    r.run(element);
    EXPECT_EQ(elements[2], 2.5f);
    EXPECT_EQ(elements[3], 0.0f);

    // Longer than the action copies: the text is cut to 1023 characters, and the action reports
    // nothing about it.
    StringData longText(std::string(2000, 'q').c_str());
    StringData copy;
    SetStringAction text;
    text.m_variable = &copy;
    text.m_data = &longText;
    EXPECT_FALSE(r.run(text));
    EXPECT_EQ(menutest::dataText(r.system, copy), std::string(1023, 'q'));
}

TEST(MenuVariableActions, SoftAndBrakingMovesOnUpdates) {
    ActionRun r;
    FloatData goal(25);
    WatchedFloat soft(0);
    SetVariableSoftAction softAction;
    softAction.m_variable = &soft;
    softAction.m_data = &goal;
    EXPECT_FALSE(r.run(softAction, EventData::ButtonPress, 0.1f));  // not an update: nothing
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(r.run(softAction, EventData::Update, 0.1f));
    // At the default speed of 100 an update of 0.1 moves by 10. After 10 and 20 only 5 is left, so
    // the third write is the goal itself, and the last two updates write nothing.
    ASSERT_EQ(soft.writes.size(), 3u);
    EXPECT_FLOAT_EQ(soft.writes[0], 10);
    EXPECT_FLOAT_EQ(soft.writes[1], 20);
    EXPECT_EQ(soft.writes[2], 25.0f);  // reached exactly, then nothing more
    goal.set(r.system, 0.0f);          // a target that moves is followed, downwards too
    r.run(softAction, EventData::Update, 0.1f);
    EXPECT_FLOAT_EQ(soft.value(r.system), 15);

    FloatData far(100);
    WatchedFloat braked(0);
    SetVariableSineAction sine;
    sine.m_variable = &braked;
    sine.m_data = &far;
    // From 0 in steps of 10, the move reaches the braking range at 50. There the factor is still
    // 1, so the sixth write is a full step to 60.
    sine.m_brakingDistance = 50;
    for (int i = 0; i < 12; ++i) r.run(sine, EventData::Update, 0.1f);
    ASSERT_EQ(braked.writes.size(), 12u);
    EXPECT_FLOAT_EQ(braked.writes[0], 10);  // distance 100 is not within 50: full speed
    EXPECT_FLOAT_EQ(braked.writes[5], 60);
    // Within the braking distance every step is shorter than the one before, and none passes 100.
    for (size_t i = 6; i < braked.writes.size(); ++i) {
        // The first pass compares the step from 60 with the full step of 10 before it, so braking
        // must already show there.
        EXPECT_LT(braked.writes[i] - braked.writes[i - 1], braked.writes[i - 1] - braked.writes[i - 2]) << i;
        // Close to the goal each step covers about a third of the distance left, so the value
        // nears 100 without reaching it in these updates.
        EXPECT_LT(braked.writes[i], 100.0f);
    }
    // At 60 the distance 40 gives the factor cos(1.57075 - 0.8 * 3.1415 * 0.5).
    const float factor = static_cast<float>(std::cos(1.57075 - static_cast<double>(40.0f / 50.0f) * 3.1415 * 0.5));
    // The factor is about 0.951, which makes the step about 9.51 and the value about 69.51.
    EXPECT_FLOAT_EQ(braked.writes[6], 60 + 0.1f * 100 * factor);
}

TEST(MenuVariableActions, TheFormerSineNameWarnsWhenMadeAndWhenLoaded) {
    const char* warning =
        "Mosk: Warning: DEPRECATED, SetVariableSinusAction should be replaced with SetVariableSineAction\r\n";
    FileSystem s;
    // The fields are read by position: two empty object references, then the speed and the braking
    // distance.
    s.files["Menu/sinus"] = menutest::writtenMenuFile(R"({"class": "vosk::mosk::SetVariableSinusAction", "fields": [
        {"object": null}, {"object": null}, {"float": 40}, {"float": 12.5}]})");
    s.init();
    Object* made = nullptr;
    // Making the object by its class, with no file involved, is enough to print the warning.
    ASSERT_TRUE(Object::create(s, made, SetVariableSinusAction::absoluteClass()));
    EXPECT_EQ(s.printed(), warning);
    Object* loaded = nullptr;
    ASSERT_TRUE(s.load("Menu/sinus", loaded));
    // The printed text accumulates, so the first warning is still in front. The load announces the
    // file before the object is made and warns.
    EXPECT_EQ(s.printed(), std::string(warning) + "Mosk: Loading: Menu/sinus\r\n" + warning);
    auto* sinus = classCast<SetVariableSinusAction>(loaded);
    ASSERT_NE(sinus, nullptr);
    EXPECT_EQ(sinus->m_speed, 40.0f);
    EXPECT_EQ(sinus->m_brakingDistance, 12.5f);
    // Both objects belong to the test and are cleared while the system is still running.
    Object::clear(s, made);
    Object::clear(s, loaded);
    s.exit();
}

}  // namespace
