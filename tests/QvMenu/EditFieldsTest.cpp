// The game's edit fields on a recording menu system (every character 10 wide, fonts 10 high): the
// buttons and characters of the three fields, the number field's bounds, the paste, the group
// field's index and its own click, the queued presses of the edit data, the painting, and the
// focus lock, which every case gives back (checked when its fixture goes). Then the edit data as
// the pages reach it: by name in the name tree, bound by the field visits of a menu file, and
// safe when its fields go first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QvMenu/Clipboard.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/QvEditNode.h"
#include "menuframework/Action.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "menuframework/NameTree.h"
#include "menuframework/PathNode.h"
#include "menuframework/Pointer.h"
#include "tests/menuframework/MenuRecordingSystem.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;

class NotingAction : public Action {
public:
    bool onEvent(System&, Rectangle&, Mode&, EventData& event) override {
        events.push_back(event.eventType);
        return true;
    }
    std::vector<int> events;
};

// A text field whose clipboard holds a text of the test's choice.
class ClipboardField : public QvEditNode {
public:
    std::string clipboard;

protected:
    std::string clipboardText() override { return clipboard; }
};

// Notes every press the fields post through the system.
class NotingPointer : public Pointer {
public:
    bool onButtonPress(System& system, int button, int inputIndex, int repeat) override {
        presses.push_back(std::to_string(button) + " " + std::to_string(inputIndex) + " " + std::to_string(repeat));
        return !post || Pointer::onButtonPress(system, button, inputIndex, repeat);
    }
    std::vector<std::string> presses;
    bool post = false;  // on to the message queue as well
};

// One case's system and fields in a rectangle 100 wide and 20 high at (0, 0). Every field holds
// the focus through takeFocus or a press, so the lock count is back at its start when the case
// ends.
struct EditFields {
    EditFields() {
        system.init();
        Pointer::clear(system, system.pointer());
        Object* made = nullptr;
        pointer = new NotingPointer;
        Object::create(system, made, static_cast<Object*>(pointer));
        system.pointer() = pointer;
        text.m_line.text = &textData;
        number.m_line.text = &numberText;
        number.m_number = &numberData;
        group.m_line.text = &groupText;
    }
    ~EditFields() {
        EXPECT_EQ(system.focusLockCount(), 0);
        system.exit();
    }
    bool press(Node& node, int button, float x = 50, float y = 10, int inputIndex = 1) {
        system.pointerPosition() = Coordinate2(x, y);
        return node.onButtonPress(system, rectangle, mode, button, inputIndex, 1);
    }
    bool type(Node& node, int character) { return node.onUnicodePress(system, rectangle, mode, character, 1, 1); }
    void typeAll(Node& node, const std::string& characters) {
        for (char c : characters) type(node, static_cast<unsigned char>(c));
    }
    void update(Node& node, float seconds = 0.1f) { node.onUpdate(system, mode, rectangle, seconds); }
    std::string textOf(Data& data) { return menutest::dataText(system, data); }

    menutest::RecordingSystem system;
    NotingPointer* pointer = nullptr;  // the system's
    Rectangle rectangle{0, 0, 100, 20};
    Mode mode{2, 2, true};
    StringData textData{""}, numberText{""}, groupText{""};
    FloatData numberData{0};
    FloatData currentIndex{0};
    ClipboardField text;
    QvEditNodeInt number;
    QvEditNodeNew group;
};

// A case of the buttons, characters and focus lock: what it checks and the check on fresh fields.
struct EditFieldCase {
    const char* what;
    std::function<void(EditFields&)> check;
};

// The cases of ButtonsCharactersAndTheFocusLock, each on fields of its own.
const EditFieldCase kEditFieldCases[] = {
    {"End on an empty text leaves the cursor at 0, on abc at 3; Home goes back",
     [](EditFields& f) {
         EXPECT_TRUE(f.press(f.text, Button::Select));
         EXPECT_TRUE(f.press(f.text, Button::End));
         EXPECT_EQ(f.text.m_line.cursor, 0);
         f.textData.set(f.system, "abc");
         EXPECT_TRUE(f.press(f.text, Button::End));
         EXPECT_EQ(f.text.m_line.cursor, 3);
         f.press(f.text, Button::Home);
         EXPECT_EQ(f.text.m_line.cursor, 0);
         f.text.releaseFocus(f.system);
     }},
    {"a press inside takes the focus once, a press outside gives it back and posts the press again",
     [](EditFields& f) {
         EXPECT_FALSE(f.press(f.text, Button::Select, 150, 10));  // outside and not focused: nothing
         EXPECT_EQ(f.system.focusLockCount(), 0);
         f.press(f.text, Button::Select);
         f.press(f.text, Button::Select, 30, 10);  // inside again: still one count
         EXPECT_EQ(f.system.focusLockCount(), 1);
         EXPECT_TRUE(f.text.hasFocus());
         EXPECT_FALSE(f.press(f.text, Button::Select, 100, 10));  // the edge is outside
         EXPECT_EQ(f.system.focusLockCount(), 0);
         EXPECT_FALSE(f.text.hasFocus());
         EXPECT_EQ(f.pointer->presses, std::vector<std::string>{"1 1 1"});
     }},
    {"presses of other inputs are not the field's",
     [](EditFields& f) {
         EXPECT_FALSE(f.press(f.text, Button::Select, 50, 10, 2));
         EXPECT_FALSE(f.press(f.group, Button::Select, 50, 10, 0));
         EXPECT_EQ(f.system.focusLockCount(), 0);
     }},
    {"Select puts the cursor under the pointer; Enter runs the select action and gives the focus up",
     [](EditFields& f) {
         NotingAction select;
         f.text.m_selectAction = &select;
         f.textData.set(f.system, "abcdef");
         f.press(f.text, Button::Select, 25, 10);  // within the third character
         EXPECT_EQ(f.text.m_line.cursor, 2);
         f.press(f.text, Button::Select, 95, 10);  // beyond the text
         EXPECT_EQ(f.text.m_line.cursor, 6);
         EXPECT_FALSE(f.press(f.text, Button::Enter));
         EXPECT_EQ(select.events, std::vector<int>{EventData::ButtonPress});
         EXPECT_FALSE(f.text.hasFocus());
     }},
    {"Delete and Backspace remove around the cursor; Tab is taken and changes nothing",
     [](EditFields& f) {
         f.textData.set(f.system, "abcd");
         f.press(f.text, Button::Select, 15, 10);  // cursor 1
         f.press(f.text, Button::Delete);
         EXPECT_EQ(f.textOf(f.textData), "acd");
         f.press(f.text, Button::Backspace);
         EXPECT_EQ(f.textOf(f.textData), "cd");
         EXPECT_EQ(f.text.m_line.cursor, 0);
         f.press(f.text, Button::Backspace);  // nothing before the cursor
         EXPECT_EQ(f.textOf(f.textData), "cd");
         EXPECT_TRUE(f.press(f.text, Button::Tab));
         f.text.releaseFocus(f.system);
     }},
    {"characters: 13, 27 and codes above 256 are refused, an empty clipboard pastes nothing",
     [](EditFields& f) {
         EXPECT_FALSE(f.type(f.text, 'x'));  // not focused
         f.text.m_line.takeFocus(f.system);
         for (int refused : {13, 27, 257}) EXPECT_FALSE(f.type(f.text, refused)) << refused;
         EXPECT_FALSE(f.type(f.text, 22));
         EXPECT_TRUE(f.type(f.text, 'x'));
         EXPECT_EQ(f.textOf(f.textData), "x");
         EXPECT_EQ(f.text.m_line.cursor, 1);
         EXPECT_EQ(vosk::qv::menu::Clipboard::getClipboard(), "");
         f.text.releaseFocus(f.system);
     }},
    {"double input turns a, a, b, b, c, c into abc",
     [](EditFields& f) {
         f.text.setDoubleInput(true);
         f.text.m_line.takeFocus(f.system);
         f.typeAll(f.text, "aabbcc");
         EXPECT_EQ(f.textOf(f.textData), "abc");
         f.text.releaseFocus(f.system);
     }},
    {"a paste into a field of 3 stops at abc; a 22 in the clipboard pastes nothing more",
     [](EditFields& f) {
         f.text.m_maxCharacters = 3;
         f.text.clipboard = "abcdef";
         f.text.m_line.takeFocus(f.system);
         EXPECT_FALSE(f.type(f.text, 22));
         EXPECT_EQ(f.textOf(f.textData), "abc");
         f.textData.set(f.system, "");
         f.text.m_line.cursor = 0;
         f.text.m_maxCharacters = -1;
         f.text.clipboard = "x\x16y";
         f.type(f.text, 22);
         EXPECT_EQ(f.textOf(f.textData), "xy");
         f.text.releaseFocus(f.system);
     }},
    {"a field not larger than its rectangle refuses the character that would fill it",
     [](EditFields& f) {
         f.text.setNotLargerThanNodeRect(true);
         f.text.m_line.takeFocus(f.system);
         f.typeAll(f.text, "0123456789");
         EXPECT_EQ(f.textOf(f.textData), "012345678");  // ten would leave no room
         f.text.releaseFocus(f.system);
     }},
    {"the scroll keeps the text from the first shown character to the cursor in the rectangle",
     [](EditFields& f) {
         f.text.m_line.takeFocus(f.system);
         f.typeAll(f.text, "0123456789ab");
         EXPECT_EQ(f.text.m_line.firstVisible, 3);
         f.press(f.text, Button::Home);
         EXPECT_EQ(f.text.m_line.firstVisible, 0);
         f.text.releaseFocus(f.system);
     }},
    {"hiding a field gives its focus up; the Focus flag and setLocked touch no count",
     [](EditFields& f) {
         f.press(f.number, Button::Select);
         f.number.onPostHide(f.system, f.rectangle, f.mode);
         EXPECT_FALSE(f.number.hasFocus());
         f.text.setLocked(true);
         f.text.onPostHide(f.system, f.rectangle, f.mode);  // gives back no count it did not take
         EXPECT_EQ(f.system.focusLockCount(), 0);
         f.press(f.text, Button::Select);
         f.text.setLocked(false);  // the count stays with the field until it lets go
         EXPECT_EQ(f.system.focusLockCount(), 1);
         f.press(f.text, Button::Select);
         f.text.releaseFocus(f.system);
     }},
    {"the number field: digits only, at most four, the number follows the text",
     [](EditFields& f) {
         f.number.m_line.takeFocus(f.system);
         for (int c : {int{'a'}, int{'-'}, int{' '}, 13}) EXPECT_FALSE(f.type(f.number, c)) << c;
         f.typeAll(f.number, "123456");
         EXPECT_EQ(f.textOf(f.numberText), "1234");
         EXPECT_EQ(f.numberData.value(f.system), 1234);
         f.press(f.number, Button::End);
         f.press(f.number, Button::Backspace);
         EXPECT_EQ(f.numberData.value(f.system), 123);
         f.number.m_minimum = 7;
         for (int i = 0; i < 3; ++i) f.press(f.number, Button::Backspace);
         EXPECT_EQ(f.numberData.value(f.system), 7);  // an emptied text gives the minimum
         f.number.releaseFocus(f.system);
     }},
    {"the number field with a minimum of 5 keeps 12 and raises 3 to 5",
     [](EditFields& f) {
         f.number.m_minimum = 5;
         f.numberData.set(f.system, 12.0f);
         f.update(f.number);
         EXPECT_EQ(f.numberData.value(f.system), 12);
         EXPECT_EQ(f.textOf(f.numberText), "12");
         f.numberData.set(f.system, 3.0f);
         f.update(f.number);
         EXPECT_EQ(f.numberData.value(f.system), 5);
         f.update(f.number);
         EXPECT_EQ(f.textOf(f.numberText), "5");
     }},
    {"the number field with a maximum of 10 lowers 12 to 10 and keeps -3",
     [](EditFields& f) {
         f.number.m_maximum = 10;
         f.numberData.set(f.system, 12.0f);
         f.update(f.number);
         EXPECT_EQ(f.numberData.value(f.system), 10);
         EXPECT_EQ(f.textOf(f.numberText), "10");
         f.numberData.set(f.system, -3.0f);
         f.update(f.number);
         EXPECT_EQ(f.numberData.value(f.system), -3);
         EXPECT_EQ(f.textOf(f.numberText), "-3");
     }},
    {"a number beyond the int range is written as the range's end",
     [](EditFields& f) {
         f.numberData.set(f.system, 1e20f);
         f.update(f.number);
         EXPECT_EQ(f.textOf(f.numberText), "2147483647");
     }},
    {"a Select outside a focused empty number field writes 0, or the minimum",
     [](EditFields& f) {
         for (int minimum : {-1, 8}) {
             f.number.m_minimum = minimum;
             f.press(f.number, Button::Select);
             f.numberText.set(f.system, "");
             f.press(f.number, Button::Select, 150, 10);
             EXPECT_EQ(f.textOf(f.numberText), minimum == -1 ? "0" : "8");
         }
     }},
    {"the group field: Downwards at the end appends A, Upwards z, Downwards on z gives a space",
     [](EditFields& f) {
         f.press(f.group, Button::Select);
         f.press(f.group, Button::Downwards);
         EXPECT_EQ(f.textOf(f.groupText), "A");
         f.press(f.group, Button::End);
         f.press(f.group, Button::Upwards);
         EXPECT_EQ(f.textOf(f.groupText), "Az");
         f.press(f.group, Button::Downwards);
         EXPECT_EQ(f.textOf(f.groupText), "A ");
         f.group.m_maxCharacters = 2;
         EXPECT_FALSE(f.type(f.group, 'q'));
         f.press(f.group, Button::Select, 5, 10);  // inside: the focus stays, the cursor moves
         EXPECT_TRUE(f.group.hasFocus());
         EXPECT_EQ(f.group.m_line.cursor, 0);
         EXPECT_TRUE(f.pointer->presses.empty());
         f.press(f.group, Button::Select, 150, 10);  // outside: the focus goes, the press is posted again
         EXPECT_FALSE(f.group.hasFocus());
         EXPECT_EQ(f.pointer->presses, std::vector<std::string>{"1 1 1"});
     }},
    {"Tab in a group of maximum 3 cycles the current index 1, 2, 3, 1",
     [](EditFields& f) {
         f.group.m_index = 2;
         f.group.m_maxIndex = 3;
         f.group.m_currentIndex = &f.currentIndex;
         std::vector<float> seen;
         for (int i = 0; i < 4; ++i) {
             EXPECT_TRUE(f.press(f.group, Button::Tab));
             seen.push_back(f.currentIndex.value(f.system));
         }
         EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 1}));
     }},
    {"a group field gives its focus up when the current index moves on",
     [](EditFields& f) {
         f.group.m_index = 2;
         f.group.m_currentIndex = &f.currentIndex;
         f.update(f.group);  // the first update resets the index
         f.press(f.group, Button::Select);
         EXPECT_EQ(f.currentIndex.value(f.system), 2);
         f.currentIndex.set(f.system, 3.0f);
         f.update(f.group);
         EXPECT_FALSE(f.group.hasFocus());
     }},
    {"the blink runs within +-0.4 s, +-0.8 s with double input",
     [](EditFields& f) {
         std::vector<float> plain, doubled;
         f.text.setDoubleInput(true);
         for (int i = 0; i < 5; ++i) {
             f.update(f.group, 0.25f);
             f.update(f.text, 0.25f);
             plain.push_back(f.group.m_line.blinkTimer);
             doubled.push_back(f.text.m_line.blinkTimer);
         }
         EXPECT_NEAR(plain[2], 0.35f, 1e-5);
         EXPECT_NEAR(plain[3], -0.4f, 1e-5);  // 0.6 reached the bound
         EXPECT_NEAR(doubled[3], 0.6f, 1e-5);
         EXPECT_NEAR(doubled[4], -0.8f, 1e-5);
     }},
};

TEST(QvEditFields, ButtonsCharactersAndTheFocusLock) {
    for (const EditFieldCase& c : kEditFieldCases) {
        SCOPED_TRACE(c.what);
        EditFields fields;
        c.check(fields);
    }
}

TEST(QvEditFields, TheEditDataForwardsToTheFieldOfItsKindAndQueuesPresses) {
    struct Case {
        const char* what;
        std::function<void(EditFields&, QvEditData&)> check;
    };
    const Case cases[] = {
        {"without a field every operation does nothing",
         [](EditFields& f, QvEditData& data) {
             data.buttonPress(Button::End);
             data.unicodePress('a');
             data.clear(f.system);
             data.setDoubleInput(true);
             data.setLocked(true);
             data.releaseFocus(f.system);
             data.releaseFocusMultiple(f.system);
             EXPECT_EQ(data.getEditNode(), nullptr);
         }},
        {"presses are queued and handled at the field's next update as presses of input 1",
         [](EditFields& f, QvEditData& data) {
             data.bind(&f.text);
             data.setLocked(true);
             data.unicodePress('a');
             data.unicodePress('b');  // replaces the first
             EXPECT_EQ(f.textOf(f.textData), "");
             f.update(f.text);
             EXPECT_EQ(f.textOf(f.textData), "b");
             data.buttonPress(Button::Home);
             f.update(f.text);
             EXPECT_EQ(f.text.m_line.cursor, 0);
             f.update(f.text);  // the queue is empty again
             data.clear(f.system);
             EXPECT_EQ(f.textOf(f.textData), "");
             data.setLocked(false);
             EXPECT_FALSE(f.text.hasFocus());
             EXPECT_EQ(f.system.focusLockCount(), 0);
         }},
        {"the options reach the field of the kind the is-int flag names",
         [](EditFields& f, QvEditData& data) {
             data.bind(&f.text);
             data.setIsInt(true);
             data.setDoubleInput(true);
             data.setIntMaxChar(5);
             data.setLocked(true);
             EXPECT_FALSE(f.text.m_doubleInput || f.text.hasFocus());
             data.setIsInt(false);
             data.setDoubleInput(true);
             data.setNotLargerThanNodeRect(true);
             EXPECT_TRUE(f.text.m_doubleInput && f.text.m_notLargerThanNodeRect);
             data.bind(&f.number);  // the last field that named the data is the target
             data.setIntMaxChar(5);
             data.setLocked(true);
             data.unicodePress('7');
             EXPECT_EQ(f.number.m_maxChar, 4);
             EXPECT_FALSE(f.number.hasFocus());
             EXPECT_EQ(f.number.m_pendingKind, 0);
             data.setIsInt(true);
             data.setDoubleInput(true);
             data.setIntMaxChar(5);
             EXPECT_TRUE(f.number.m_doubleInput);
             EXPECT_EQ(f.number.m_maxChar, 5);
         }},
        {"releaseFocusMultiple on a data named by two fields lowers the count once per focused field",
         [](EditFields& f, QvEditData& data) {
             ClipboardField second, third;
             data.bind(&f.text);
             data.bind(&second);
             data.bind(&second);  // a field stands once per visit
             data.bind(&third);
             EXPECT_EQ(data.getEditNodes().size(), 4u);
             f.text.m_line.takeFocus(f.system);
             second.m_line.takeFocus(f.system);
             data.releaseFocus(f.system);  // the last one only, which has no focus
             EXPECT_EQ(f.system.focusLockCount(), 2);
             data.releaseFocusMultiple(f.system);
             EXPECT_EQ(f.system.focusLockCount(), 0);
             EXPECT_FALSE(f.text.hasFocus() || second.hasFocus());
         }},
        {"a field that goes leaves the list and the target; the data stays safe to use",
         [](EditFields& f, QvEditData& data) {
             auto* gone = new QvEditNode;
             data.bind(&f.text);
             data.bind(gone);
             data.bind(gone);
             gone->m_line.takeFocus(f.system);
             gone->m_line.dropFocus(f.system);
             delete gone;
             EXPECT_EQ(data.getEditNode(), nullptr);
             EXPECT_EQ(data.getEditNodes(), std::vector<QvEditNode*>{&f.text});
             data.buttonPress(Button::End);
             data.releaseFocusMultiple(f.system);
             // Moved to another data, a field leaves the first one's list.
             QvEditData other("Other");
             other.bind(&f.text);
             EXPECT_TRUE(data.getEditNodes().empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditFields fields;
        QvEditData data("Field");
        c.check(fields, data);
    }
    // A data that goes first lets its fields forget it.
    auto* data = new QvEditData("Early");
    QvEditNode field;
    data->bind(&field);
    delete data;
}

TEST(QvEditFields, TheNumberAndGroupFieldsPaintTheirTextAndTheCursor) {
    EditFields f;
    f.numberData.set(f.system, 42.0f);
    f.update(f.number, 0.5f);  // first sync; the blink in its shown half
    EffectPipe root;
    f.system.painted.clear();
    f.number.onPaint(f.system, f.mode, f.rectangle, nullptr, root);
    EXPECT_EQ(f.system.text(), "42");
    ASSERT_EQ(f.system.painted.size(), 2u);  // no cursor without the focus
    EXPECT_EQ(f.system.painted[1].x(), 10);
    EXPECT_EQ(f.system.painted[1].y(), 2);  // baseline 10 less the character's 8
    EXPECT_EQ(f.system.painted[1].quad.clip, &f.rectangle);

    f.press(f.number, Button::Select, 15, 10);  // cursor 1
    f.system.painted.clear();
    f.number.onPaint(f.system, f.mode, f.rectangle, nullptr, root);
    ASSERT_EQ(f.system.painted.size(), 3u);
    const menutest::PaintedQuad& cursor = f.system.painted[2];
    EXPECT_EQ(cursor.picture, 0);
    EXPECT_EQ(cursor.character, 0);
    EXPECT_EQ(cursor.x(), 10);
    EXPECT_EQ(cursor.y(), 0);
    EXPECT_EQ(cursor.width(), 2);
    EXPECT_EQ(cursor.height(), 10);
    EXPECT_EQ(cursor.quad.clip, nullptr);
    f.press(f.number, Button::End);  // the cursor after the text
    f.system.painted.clear();
    f.number.onPaint(f.system, f.mode, f.rectangle, nullptr, root);
    EXPECT_EQ(f.system.painted.back().x(), 20);
    f.update(f.number, 0.5f);  // the blink's hidden half
    f.system.painted.clear();
    f.number.onPaint(f.system, f.mode, f.rectangle, nullptr, root);
    EXPECT_EQ(f.system.painted.size(), 2u);
    f.number.releaseFocus(f.system);

    // The text field paints nothing; the group field paints from its first shown character.
    f.textData.set(f.system, "abc");
    f.system.painted.clear();
    f.text.onPaint(f.system, f.mode, f.rectangle, nullptr, root);
    EXPECT_TRUE(f.system.painted.empty());
    f.groupText.set(f.system, "abcdefghijkl");
    f.group.m_line.firstVisible = 3;
    f.group.onPaint(f.system, f.mode, f.rectangle, nullptr, root);
    EXPECT_EQ(f.system.text(), "defghijkl");
    EXPECT_EQ(f.system.painted[0].x(), 0);
}

// A system of 100 by 20 with the pointer given, the group's current index registered as
// "Group/Current", and a tree of group fields added in order.
struct GroupTree {
    explicit GroupTree(Pointer* given) {
        system.init();
        system.setSize(100, 20);
        Pointer::clear(system, system.pointer());
        Object* taken = nullptr;
        Object::create(system, taken, static_cast<Object*>(given));
        system.pointer() = given;
        system.registerData(current, "Group");
    }
    ~GroupTree() { system.exit(); }
    QvEditNodeNew* add(int index, const char* text) {
        Object* made = nullptr;
        Object::create(system, made, QvEditNodeNew::absoluteClass());
        auto* field = static_cast<QvEditNodeNew*>(made);
        if (text != nullptr) field->m_line.text = new StringData(text);
        field->m_index = index;
        field->m_currentIndex = current;
        Node** link = &system.firstNode();
        while (*link != nullptr) link = &(*link)->nextNode();
        *link = field;
        return field;
    }

    menutest::RecordingSystem system;
    FloatData* current = new FloatData(0, "Current");
};

TEST(QvEditFields, AGroupFieldClicksItselfWhenItsIndexComesAndPutsThePointerBack) {
    // The engine's pointer: a press of input 0 reaches the menu as player 1's.
    GroupTree tree(new DynamicIndexPointer);
    System& system = tree.system;
    QvEditNodeNew* field = tree.add(2, "ab");
    tree.current->set(system, 2.0f);
    system.pointerPosition() = Coordinate2(30, 5);

    system.update(0.1f);  // the first update sets the current index to 0
    EXPECT_EQ(tree.current->value(system), 0);
    EXPECT_FALSE(field->hasFocus());
    tree.current->set(system, 2.0f);
    system.update(0.1f);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->m_line.cursor, 2);  // its own click puts the cursor at the end
    EXPECT_EQ(system.focusLockCount(), 1);
    EXPECT_EQ(system.pointerPosition().x, 30);
    EXPECT_EQ(system.pointerPosition().y, 5);
    system.update(0.1f);  // no second click
    EXPECT_EQ(system.focusLockCount(), 1);
    tree.current->set(system, 1.0f);
    system.update(0.1f);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(system.focusLockCount(), 0);
}

// Two group fields without a text under the pointer, in one tree: a Select ends within its update
// (found by fuzzing: the fields passed the press back and forth).
TEST(QvEditFields, TwoGroupFieldsUnderThePointerTakeASelectAndTheUpdateEnds) {
    GroupTree tree(new Pointer);
    System& system = tree.system;
    QvEditNodeNew* first = tree.add(0, nullptr);
    QvEditNodeNew* second = tree.add(0, nullptr);
    for (int i = 0; i < 3; ++i) {
        system.buttonPress(Button::Select, 1, 1);
        EXPECT_TRUE(system.update(0.1f));
    }
    EXPECT_TRUE(first->hasFocus() && second->hasFocus());
    system.buttonPress(Button::Select, 1, 1);
    system.pointerPosition() = Coordinate2(200, 0);
    EXPECT_TRUE(system.update(0.1f));
    EXPECT_EQ(system.focusLockCount(), 0);
}

// A click of its own that the field does not get (here the plain pointer keeps the input 0, which
// is no field's) is posted once, not again after every message of the update.
TEST(QvEditFields, AGroupFieldsOwnClickThatGoesElsewhereIsPostedOnce) {
    auto* pointer = new NotingPointer;
    pointer->post = true;
    GroupTree tree(pointer);
    System& system = tree.system;
    QvEditNodeNew* field = tree.add(1, "ab");
    field->m_needsReset = false;
    tree.current->set(system, 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(system.update(0.1f));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(pointer->presses, std::vector<std::string>{"1 0 1"});
    // When the index comes back, the field tries once more.
    tree.current->set(system, 2.0f);
    system.update(0.1f);
    tree.current->set(system, 1.0f);
    system.update(0.1f);
    EXPECT_EQ(pointer->presses.size(), 2u);
}

// A page of the three fields as a menu file names them, each after the Node base's field.
std::string editPage() {
    const std::string group = R"({"class": "vosk::mosk::QvEditNodeNew", "fields": [{"object": null}, {"font": null},
        {"object": {"class": "vosk::mosk::StringData", "fields": [{"string": "g"}]}}, {"int": 6}, {"int": 1},
        {"int": 2}, {"object": {"ref": "ConfirmEdit/Current"}}]})";
    const std::string number = R"({"class": "vosk::mosk::QvEditNodeInt", "fields": [{"object": )" + group +
                               R"(}, {"font": null}, {"object": {"ref": "ConfirmEdit/Port"}},
        {"object": {"class": "vosk::mosk::StringData", "fields": [{"string": ""}]}}, {"int": 1}, {"int": 65535},
        {"object": null}, {"object": {"ref": "ConfirmEdit/PortData"}}, {"bool": false}]})";
    return R"({"class": "vosk::mosk::QvEditNode", "fields": [{"object": )" + number + R"(}, {"font": null},
        {"object": {"class": "vosk::mosk::StringData", "fields": [{"string": "name"}]}}, {"int": 12},
        {"object": null}, {"object": {"ref": "ConfirmEdit/NameData"}}, {"bool": true}]})";
}

// The edit data as the pages keep them: registered under their names for the whole run, bound
// by the fields of a menu file while it is loaded, empty again once the menus go.
TEST(QvEditFields, AMenuFilesFieldsBindTheEditDataThePagesKeep) {
    QvEditData name("NameData"), port("PortData");
    {
        menutest::RecordingSystem system;
        system.init();
        auto* number = new IntData(27015, "Port");
        ASSERT_NE(system.registerData(number, "ConfirmEdit"), nullptr);
        ASSERT_NE(system.registerData(new FloatData(0, "Current"), "ConfirmEdit"), nullptr);
        for (QvEditData* data : {&name, &port}) ASSERT_EQ(system.registerData(data, "ConfirmEdit"), data);
        system.files["Edit/Page"] = menutest::writtenMenuFile(editPage());
        ASSERT_TRUE(system.load("Edit/Page", static_cast<const char*>(nullptr))) << system.printed();
        auto* text = classCast<QvEditNode>(system.firstNode());
        ASSERT_NE(text, nullptr);
        auto* integer = classCast<QvEditNodeInt>(text->nextNode());
        ASSERT_NE(integer, nullptr);
        auto* group = classCast<QvEditNodeNew>(integer->nextNode());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(text->m_maxCharacters, 12);
        EXPECT_TRUE(text->hasFocus());  // the label sets the flag, not the count
        EXPECT_EQ(system.focusLockCount(), 0);
        EXPECT_EQ(name.getEditNode(), text);
        EXPECT_EQ(port.getEditNode(), integer);
        EXPECT_EQ(integer->m_minimum, 1);
        EXPECT_EQ(integer->m_maximum, 65535);
        EXPECT_EQ(integer->m_number, number);
        EXPECT_EQ(group->m_maxCharacters, 6);
        EXPECT_EQ(group->m_index, 1);
        EXPECT_EQ(group->m_maxIndex, 2);
        system.update(0.1f);
        EXPECT_EQ(menutest::dataText(system, *integer->m_line.text), "27015");
        // A register visit binds again: the field stands in the list once per visit.
        RegisterStream visit(nullptr, nullptr);
        text->onRegister(system, visit);
        EXPECT_EQ(name.getEditNodes().size(), 2u);
        name.releaseFocus(system);
        EXPECT_FALSE(text->hasFocus());
        // The pages take their data back before the menus go.
        for (QvEditData* data : {&name, &port}) EXPECT_TRUE(system.removeNamedObject(data));
        system.exit();
    }
    System spare;
    for (QvEditData* data : {&name, &port}) {
        EXPECT_EQ(data->getEditNode(), nullptr);
        EXPECT_TRUE(data->getEditNodes().empty());
        data->buttonPress(Button::Select);
        data->releaseFocusMultiple(spare);
    }
}

// The edit data through the name tree, as the other data: found by its path, refused without a
// name, replaced in the fields that name it, freed with the tree.
TEST(QvEditFields, EditDataRegistration) {
    struct Case {
        const char* what;
        std::function<void(menutest::RecordingSystem&)> check;
    };
    const Case cases[] = {
        {"a null directory is the root, found by the bare name",
         [](menutest::RecordingSystem& s) {
             auto* data = new QvEditData("SayAllData");
             ASSERT_EQ(s.registerData(data, nullptr), data);
             EXPECT_EQ(s.findNamedObject("SayAllData"), data);
         }},
        {"a path makes its directories",
         [](menutest::RecordingSystem& s) {
             auto* data = new QvEditData("ConfirmEditJoinServerPort");
             ASSERT_EQ(s.registerData(data, "Menu/ConfirmEdit"), data);
             EXPECT_EQ(s.findNamedObject("Menu/ConfirmEdit/ConfirmEditJoinServerPort"), data);
             NameLink* menu = s.nameTree()->findLink("Menu");
             ASSERT_TRUE(menu != nullptr && menu->isDirectory());
             EXPECT_TRUE(menu->findLink("ConfirmEdit")->isDirectory());
         }},
        {"a nameless edit data is refused with its line",
         [](menutest::RecordingSystem& s) {
             QvEditData nameless;
             EXPECT_EQ(s.registerData(&nameless, "ConfirmEdit"), nullptr);
             EXPECT_EQ(s.printed(), "Mosk: Error: Cannot register objects without name\r\n");
             EXPECT_EQ(s.findNamedObject("ConfirmEdit"), nullptr);
         }},
        {"a re-registration puts the new data in the field that named the old one",
         [](menutest::RecordingSystem& s) {
             auto* old = new QvEditData("Chat");
             ASSERT_NE(s.registerData(old, "Edit"), nullptr);
             // A page of the game holding the field.
             Object* made = nullptr;
             ASSERT_TRUE(Object::create(s, made, QvEditNode::absoluteClass()));
             auto* field = static_cast<QvEditNode*>(made);
             field->m_editData = old;
             old->bind(field);
             auto* page = new NameNode("Page");
             page->nextNode() = field;
             ASSERT_NE(s.registerObject(page, "Edit"), nullptr);
             auto* replacement = new QvEditData("Chat");
             EXPECT_EQ(s.reRegisterObject(replacement, "Edit", true), nullptr);
             EXPECT_EQ(field->m_editData, replacement);
             EXPECT_EQ(replacement->getEditNode(), field);
             EXPECT_EQ(s.findNamedObject("Edit/Chat"), replacement);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int live = RuntimeClass::totalClassInstanceCount();
        {
            menutest::RecordingSystem system;
            system.init();
            c.check(system);
            system.exit();
        }
        EXPECT_EQ(RuntimeClass::totalClassInstanceCount(), live);
    }
}

}  // namespace
