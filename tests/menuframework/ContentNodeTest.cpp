// The content nodes: the slider's cursor from its range and data, its paging press, its clamped
// drag and its focus lock; the edit field's character wheel, deletions, scrolling and blinking
// cursor; the picture and text nodes' quads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuframework/ContentNode.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/Style.h"
#include "tests/menuframework/MenuNodeProbes.h"
#include "tests/menuframework/MenuRecordingSystem.h"

namespace {

using namespace vosk::mosk;

struct Content {
    Content() { system.init(); }
    ~Content() { system.exit(); }
    bool update(Node& node, float seconds = 0.1f) { return node.iterateUpdate(system, parent, rectangle, seconds); }
    void paint(Node& node) {
        EffectPipe root;
        node.iteratePaint(system, parent, rectangle, nullptr, root);
    }
    bool press(Node& node, int button, int repeat = 1, int input = 1) {
        return node.onButtonPress(system, rectangle, walk, button, input, repeat);
    }

    menutest::RecordingSystem system;
    Mode parent{2, 2, true};
    // The mode a press or a drag reaches the node with: it has the focus.
    Mode walk{2, 2, true};
    Rectangle rectangle{0, 0, 110, 20};
};

struct SliderFixture : Content {
    SliderFixture() {
        walk.setCurrentLevel(2, true);
        slider.m_minimum = 0;
        slider.m_maximum = 10;
        slider.m_numberVisible = 1;
        slider.m_data = &value;
        slider.m_cursorNode = &cursor;
    }
    ~SliderFixture() { slider.m_cursorNode = nullptr; }
    bool drag(float x) {
        system.pointerPosition() = Coordinate2(x, 10);
        return slider.onUpdate(system, walk, rectangle, 0.1f);
    }

    FloatData value{5};
    PictureNode cursor{7};
    SliderNode slider;
};

TEST(MenuContentNodes, SliderCursorComesFromTheRangeAndTheDragIsClampedAtTheEnds) {
    SliderFixture f;
    EXPECT_FLOAT_EQ(f.slider.sliderWidth(f.rectangle.size), 11);
    ASSERT_TRUE(f.update(f.slider));
    EXPECT_FLOAT_EQ(f.slider.m_cursorOffset, 49.5f);
    f.paint(f.slider);
    ASSERT_EQ(f.system.painted.size(), 1u);
    EXPECT_EQ(f.system.painted[0].picture, 7);
    EXPECT_FLOAT_EQ(f.system.painted[0].x(), 49.5f);
    EXPECT_FLOAT_EQ(f.system.painted[0].width(), 11);

    // A press on the cursor grabs it where it was hit; the drag follows the pointer.
    f.system.pointerPosition() = Coordinate2(55, 10);
    EXPECT_FALSE(f.press(f.slider, Button::Select, 2));  // repeat 2 is ignored
    EXPECT_EQ(f.system.focusLockCount(), 0);
    ASSERT_TRUE(f.press(f.slider, Button::Select));
    EXPECT_EQ(f.system.focusLockCount(), 1);
    EXPECT_FLOAT_EQ(f.slider.m_grabOffset, 5.5f);
    struct Row {
        float pointer, value;
    };
    const Row rows[] = {{104.5f, 10}, {500, 10}, {5.5f, 0}, {-300, 0}, {55, 5}};
    for (const Row& row : rows) {
        f.drag(row.pointer);
        EXPECT_FLOAT_EQ(f.value.value(f.system), row.value) << row.pointer;
    }
    // A second press while dragging finds the focus locked.
    EXPECT_FALSE(f.press(f.slider, Button::Select));
    EXPECT_EQ(f.system.focusLockCount(), 1);
    EXPECT_FALSE(f.slider.onButtonRelease(f.system, f.rectangle, f.walk, Button::Select, 1));
    EXPECT_EQ(f.system.focusLockCount(), 0);
    EXPECT_FALSE(f.slider.onButtonReleaseOutside(f.system, f.rectangle, f.walk, Button::Select, 1));
    EXPECT_EQ(f.system.focusLockCount(), 0);  // never below 0
}

TEST(MenuContentNodes, SliderPressBesidePagesByCursorWidthsAndTheLockOutlivesHiding) {
    SliderFixture f;
    f.update(f.slider);
    // Cursor at 49.5 to 60.5: a press at 100 moves it by 11 four times, to 93.5.
    f.system.pointerPosition() = Coordinate2(100, 10);
    ASSERT_TRUE(f.press(f.slider, Button::Select));
    EXPECT_FLOAT_EQ(f.slider.m_cursorOffset, 93.5f);
    EXPECT_FLOAT_EQ(f.slider.m_grabOffset, 6.5f);
    EXPECT_NEAR(f.value.value(f.system), 93.5f * 10 / 99, 1e-5);
    // Hiding the slider does not give the lock back.
    for (int kind : {EventData::PreHide, EventData::PostHide}) {
        EventData event{kind, 0, 0, 0, 0};
        f.slider.onEvent(f.system, f.rectangle, f.walk, event);
    }
    EXPECT_EQ(f.system.focusLockCount(), 1);
    f.slider.onButtonRelease(f.system, f.rectangle, f.walk, Button::Select, 1);
    // A press left of the cursor past the track's start takes it to 0.
    f.value.set(f.system, 5.0f);
    f.update(f.slider);
    f.system.pointerPosition() = Coordinate2(-40, 10);
    ASSERT_TRUE(f.press(f.slider, Button::Select));
    EXPECT_FLOAT_EQ(f.slider.m_cursorOffset, 0);
    EXPECT_FLOAT_EQ(f.value.value(f.system), 0);
    f.slider.onButtonRelease(f.system, f.rectangle, f.walk, Button::Select, 1);
    // A cursor far narrower than the track pages to the press in one go.
    f.slider.m_maximum = 1e30f;
    f.update(f.slider);
    f.system.pointerPosition() = Coordinate2(100, 10);
    ASSERT_TRUE(f.press(f.slider, Button::Select));
    EXPECT_NEAR(f.slider.m_cursorOffset, 100, 1e-3);
    EXPECT_NEAR(f.slider.m_grabOffset, 0, 1e-3);
}

TEST(MenuContentNodes, SliderWithoutARangeShowsNoCursorAndChangesNothing) {
    SliderFixture f;
    f.slider.m_maximum = 0;
    f.value.set(f.system, 3.0f);
    ASSERT_TRUE(f.update(f.slider));
    f.paint(f.slider);
    EXPECT_TRUE(f.system.painted.empty());
    f.system.pointerPosition() = Coordinate2(80, 10);
    EXPECT_FALSE(f.press(f.slider, Button::Select));
    EXPECT_EQ(f.system.focusLockCount(), 0);
    f.system.increaseLockCount();
    f.drag(100);
    EXPECT_FLOAT_EQ(f.value.value(f.system), 3);
    EXPECT_FLOAT_EQ(f.slider.m_cursorOffset, 0);
}

struct EditFixture : Content {
    EditFixture() {
        rectangle = Rectangle(0, 0, 100, 12);
        edit.m_string = &text;
    }
    std::string shown() { return menutest::dataText(system, text); }
    // The cursor quads of a paint (picture 0, 2 wide).
    int cursors() {
        system.painted.clear();
        paint(edit);
        int n = 0;
        for (const auto& q : system.painted) n += q.character == 0 && q.width() == 2 ? 1 : 0;
        return n;
    }

    StringData text;
    EditNode edit;
};

TEST(MenuContentNodes, EditFieldButtonsChangeTheTextByTheWrapRules) {
    struct Row {
        const char* text;
        int cursor;
        int button;
        const char* after;
        int cursorAfter;
    };
    const Row rows[] = {
        {"ab", 2, Button::Upwards, "abz", 2},   {"ab", 2, Button::Downwards, "abA", 2},
        {"z", 0, Button::Downwards, " ", 0},    {" ", 0, Button::Upwards, "z", 0},
        {"\x80", 0, Button::Upwards, "z", 0},   {"\x7f", 0, Button::Downwards, " ", 0},
        {"ab", 0, Button::Backspace, "ab", 0},  {"ab", 2, Button::Delete, "ab", 2},
        {"abc", 1, Button::Delete, "ac", 1},    {"abc", 1, Button::Backspace, "bc", 0},
        {"ab", 0, Button::Leftwards, "ab", 0},  {"ab", 2, Button::Rightwards, "ab", 2},
        {"ab", 1, Button::Rightwards, "ab", 2}, {"ab", 1, Button::Tab, "ab", 1},
    };
    for (const Row& row : rows) {
        EditFixture f;
        f.text.set(f.system, row.text);
        ASSERT_TRUE(f.press(f.edit, Button::Select));  // activates
        f.edit.m_cursor = row.cursor;
        EXPECT_TRUE(f.press(f.edit, row.button)) << row.text << " " << row.button;
        EXPECT_EQ(f.shown(), row.after) << row.text << " " << row.button;
        EXPECT_EQ(f.edit.m_cursor, row.cursorAfter) << row.text << " " << row.button;
    }
    // Not active, another input, or no data: nothing.
    EditFixture f;
    f.text.set(f.system, "ab");
    EXPECT_FALSE(f.press(f.edit, Button::Delete));
    EXPECT_FALSE(f.press(f.edit, Button::Select, 1, 2));
    EXPECT_FALSE(f.edit.onUnicodePress(f.system, f.rectangle, f.walk, 'x', 1, 1));
    EXPECT_EQ(f.shown(), "ab");
    EXPECT_EQ(f.system.focusLockCount(), 0);
}

TEST(MenuContentNodes, EditFieldTypingScrollsSoThatTheTextUpToTheCursorFits) {
    EditFixture f;
    ASSERT_TRUE(f.press(f.edit, Button::Select));
    const int firstVisible[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(f.edit.onUnicodePress(f.system, f.rectangle, f.walk, 0x100 + 'a' + i, 1, 1));
        EXPECT_EQ(f.edit.m_firstVisible, firstVisible[i]) << i + 1;
    }
    EXPECT_EQ(f.shown(), "abcdefghijkl");
    // The paint starts at the first visible character and stops at the right edge.
    f.system.painted.clear();
    f.paint(f.edit);
    EXPECT_EQ(f.system.text(), "defghijkl");
    EXPECT_FLOAT_EQ(f.system.painted.front().x(), 0);
    EXPECT_FLOAT_EQ(f.system.painted.front().y(), 10 - 8);
    // Leftwards back to the first visible character scrolls back with the cursor.
    for (int i = 0; i < 10; ++i) f.press(f.edit, Button::Leftwards);
    EXPECT_EQ(f.edit.m_cursor, 2);
    EXPECT_EQ(f.edit.m_firstVisible, 2);
}

TEST(MenuContentNodes, EditFieldCursorBlinksOnlyWhileActiveAndSelectTogglesTheLock) {
    EditFixture f;
    f.text.set(f.system, "abc");
    f.edit.m_cursor = 1;
    f.edit.onUpdate(f.system, f.walk, f.rectangle, 0.4f);
    EXPECT_EQ(f.cursors(), 0);  // not active
    ASSERT_TRUE(f.press(f.edit, Button::Select));
    EXPECT_EQ(f.system.focusLockCount(), 1);
    f.edit.m_blinkTimer = -EditNode::kBlink;
    struct Step {
        float seconds;
        int cursors;
    };
    const Step steps[] = {{0.2f, 0}, {0.2f, 1}, {0.3f, 1}, {0.1f, 0}, {0.39f, 0}, {0.02f, 1}};
    for (const Step& step : steps) {
        f.edit.onUpdate(f.system, f.walk, f.rectangle, step.seconds);
        EXPECT_EQ(f.cursors(), step.cursors) << f.edit.m_blinkTimer;
    }
    // The cursor stands before the character at its index, and after the text at its end.
    f.cursors();
    ASSERT_GE(f.system.painted.size(), 3u);
    EXPECT_FLOAT_EQ(f.system.painted[2].x(), 10);
    f.edit.m_cursor = 3;
    EXPECT_EQ(f.cursors(), 1);
    EXPECT_FLOAT_EQ(f.system.painted.back().x(), 30);
    // Hiding keeps the lock; the next Select gives it back and answers false.
    for (int kind : {EventData::PreHide, EventData::PostHide}) {
        EventData event{kind, 0, 0, 0, 0};
        f.edit.onEvent(f.system, f.rectangle, f.walk, event);
    }
    EXPECT_EQ(f.system.focusLockCount(), 1);
    EXPECT_FALSE(f.press(f.edit, Button::Select));
    EXPECT_EQ(f.system.focusLockCount(), 0);
    EXPECT_EQ(f.cursors(), 0);
}

TEST(MenuContentNodes, PictureCoversTheRectangleAndTextHandsItsStyleNothingToPaint) {
    Content c;
    c.rectangle = Rectangle(10, 20, 30, 40);
    c.rectangle.depth = 2;
    PictureNode picture(2);
    c.paint(picture);
    ASSERT_EQ(c.system.painted.size(), 1u);
    const PaintData& q = c.system.painted[0].quad;
    EXPECT_EQ(c.system.painted[0].picture, 2);
    EXPECT_FLOAT_EQ(q.vertices[PaintData::BottomRight].position.x, 40);
    EXPECT_FLOAT_EQ(q.vertices[PaintData::BottomRight].position.y, 60);
    EXPECT_FLOAT_EQ(q.vertices[PaintData::TopLeft].position.z, 2);
    EXPECT_EQ(q.sourceBlend, 7);
    EXPECT_EQ(q.destinationBlend, 8);
    StringData words("words");
    TextNode text;
    text.m_string = &words;
    c.paint(text);
    EXPECT_EQ(c.system.painted.size(), 1u);
}

}  // namespace
