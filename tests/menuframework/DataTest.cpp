#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuframework/BoundData.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"
#include "menuframework/Action.h"
#include "menuframework/EventData.h"
#include "tests/menuframework/MenuTestSystem.h"

namespace {

using namespace vosk::mosk;
using menutest::FileSystem;

constexpr auto text = menutest::dataText;

TEST(MenuData, ValueClassesConvertAsTheMenusRead) {
    FileSystem s;
    struct Case {
        const char* what;
        Data* data;
        const char* textSet;  // or null: floatSet
        float floatSet;
        float value;
        const char* shown;
    };
    BoolData boolean;
    IntData integer;
    FloatData real;
    StringData string;
    WstringData wide;
    char buffer[4] = "";
    StaticStringData fixed(buffer, sizeof buffer, "Fixed");
    const Case cases[] = {
        {"bool from TRUE", &boolean, "TRUE", 0, 1, "true"},
        {"bool from 1", &boolean, "1", 0, 1, "true"},
        {"bool from yes", &boolean, "yes", 0, 0, "false"},
        {"bool from 01", &boolean, "01", 0, 0, "false"},
        {"bool from ' 1'", &boolean, " 1", 0, 0, "false"},
        {"bool from 1.0", &boolean, nullptr, 1.0f, 1, "true"},
        {"bool from 2.0", &boolean, nullptr, 2.0f, 0, "false"},
        {"bool from 0.5", &boolean, nullptr, 0.5f, 0, "false"},
        {"int from 2.5", &integer, "2.5", 0, 3, "3"},
        {"int from -2.5", &integer, "-2.5", 0, -3, "-3"},
        {"int from 2.49", &integer, nullptr, 2.49f, 2, "2"},
        {"int from abc", &integer, "abc", 0, 0, "0"},
        {"int from -7", &integer, nullptr, -7, -7, "-7"},
        {"int from a float beyond its range", &integer, nullptr, 3e38f, 2147483647.0f, "2147483647"},
        {"float 0.1 with nine digits", &real, nullptr, 0.1f, 0.1f, "0.100000001"},
        {"float's text follows its value", &real, "-2", 0, -2, "-2.000000000"},
        {"the largest float's text", &real, nullptr, 3e38f, 3e38f, "300000000549775575777803994281145270272.000000000"},
        {"string from 2.5", &string, nullptr, 2.5f, 2.5f, "2.5000000"},
        {"string from a text", &string, "12.5x", 0, 12.5f, "12.5x"},
        {"string from the largest float", &string, nullptr, -3e38f, -3e38f,
         "-300000000549775575777803994281145270272.0000000"},
        {"wide string from bytes above 127", &wide, "\xe9t\xe9", 0, 0, "\xe9t\xe9"},
        {"wide string from an empty text", &wide, "", 0, 0, ""},
        {"wide string from 0.25", &wide, nullptr, 0.25f, 0.25f, "0.2500000"},
        {"static string cut to its buffer", &fixed, "abcdef", 0, 0, "abc"},
        {"static string from 1.5", &fixed, nullptr, 1.5f, 1.5f, "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.textSet != nullptr ? c.data->set(s, c.textSet) : c.data->set(s, c.floatSet));
        EXPECT_EQ(c.data->value(s), c.value);
        EXPECT_EQ(text(s, *c.data), c.shown);
        EXPECT_EQ(c.data->stringLength(s), static_cast<int>(std::string(c.shown).size()));
    }
    wide.set(s, u"\x8001");
    EXPECT_EQ(wide.character(s, 0), -32767);  // sign-extended
    StringData none;
    EXPECT_EQ(none.value(s), 0);
    EXPECT_EQ(none.stringLength(s), 0);
}

TEST(MenuData, TextHelpersAndTheWideNarrowing) {
    FileSystem s;
    StringData five("abcde", nullptr), two("ab", nullptr), abc("abc", nullptr), abd("abd", nullptr);
    char small[4];
    EXPECT_EQ(five.stringCopy(s, small, 4), 4);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(two.stringCopy(s, small, 4), 2);
    EXPECT_STREQ(small, "ab");
    char16_t wideSmall[3];
    EXPECT_EQ(five.stringCopy(s, wideSmall, 3), 3);
    EXPECT_EQ(std::u16string(wideSmall), u"ab");
    EXPECT_EQ(abc.stringCompare(s, &abd), -1);
    EXPECT_EQ(two.stringCompare(s, &abc), -99);
    EXPECT_EQ(abc.stringCompare(s, &two), 99);
    EXPECT_EQ(abc.stringCompare(s, &abc), 0);
    EXPECT_EQ(abc.stringCompare(s, nullptr), -97);

    // The default wide set: 511 low bytes, one warning.
    std::u16string long600(600, u'\x141');  // low byte 'A'
    StringData target;
    Data& base = target;
    EXPECT_TRUE(base.set(s, long600.c_str()));
    EXPECT_EQ(s.printed(), "Mosk: Warning: Data::set, string is longer than buffer\r\n");
    EXPECT_EQ(text(s, target), std::string(511, 'A'));
    EXPECT_TRUE(base.set(s, 0, u"7"));  // the indexed form ignores the index
    EXPECT_EQ(target.value(s, 5), 7);
    EXPECT_EQ(target.dataAt(0), &target);
    EXPECT_EQ(target.dataAt(1), nullptr);

    float array[3] = {1, 2, 3};
    FloatArrayData floats(array, 3, "Floats");
    EXPECT_TRUE(floats.set(s, 3, 9.0f));
    EXPECT_TRUE(floats.set(s, -1, 9.0f));
    EXPECT_TRUE(floats.set(s, 1, "8"));
    EXPECT_EQ(array[1], 8);
    EXPECT_EQ(floats.value(s, 3), 0);
    EXPECT_EQ(floats.indexCount(s), 3);
}

TEST(MenuData, ToggleAndFocusLock) {
    FileSystem s;
    ToggleData toggle;
    EXPECT_STREQ(ToggleData::absoluteClass()->description(),
                 "If 'Toggle data' is 0 'Data 1' will be returned, otherwise 'Data 2'");
    EXPECT_FALSE(toggle.set(s, 1.0f));  // nothing selected
    // Fields filled as a menu file would: the toggle owns its parts.
    struct Fill : Stream {
        bool stream() override { return true; }
        bool streamObject(System&, Object*& object, const char*, RuntimeClass*) override {
            object = parts[next++ % 3];
            return true;
        }
        Object* parts[3] = {};
        int next = 0;
    } fill;
    auto* selector = new IntData(1, nullptr);
    auto* first = new StringData("one", nullptr);
    auto* second = new StringData("two", nullptr);
    fill.parts[0] = selector;
    fill.parts[1] = first;
    fill.parts[2] = second;
    ASSERT_TRUE(toggle.onStream(s, fill));
    EXPECT_EQ(text(s, toggle), "two");
    selector->set(s, 0.0f);
    EXPECT_EQ(text(s, toggle), "one");
    EXPECT_TRUE(toggle.set(s, "uno"));
    EXPECT_EQ(text(s, *first), "uno");
    ClearStream clear(false);
    toggle.onClear(s, clear);  // frees the three parts

    // Named toggles that refer to each other: the system's exit clears and frees each once.
    {
        FileSystem named;
        named.init();
        auto* left = new ToggleData;
        auto* right = new ToggleData;
        left->setName("Left");
        right->setName("Right");
        ASSERT_NE(named.registerData(left, "Toggles"), nullptr);
        ASSERT_NE(named.registerData(right, "Toggles"), nullptr);
        Fill leftFields, rightFields;
        leftFields.parts[0] = leftFields.parts[1] = right;
        rightFields.parts[0] = rightFields.parts[1] = left;
        ASSERT_TRUE(left->onStream(named, leftFields));
        ASSERT_TRUE(right->onStream(named, rightFields));
        EXPECT_TRUE(named.exit());
    }

    FocusLockedData locked("Locked");
    EXPECT_EQ(text(s, locked), "false");
    s.increaseLockCount();
    EXPECT_EQ(locked.value(s), 1);
    EXPECT_EQ(text(s, locked), "true");
}

TEST(MenuData, BoundDataReadsAndWritesTheGamesVariables) {
    FileSystem s;
    bool flag = false;
    BoolRefData boolean(&flag, "Flag");
    boolean.set(s, "True");
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_EQ(boolean.value(s), 0);
    EXPECT_EQ(text(s, boolean), "false");

    int count = 0;
    IntRefData integer(&count, "Count");
    for (auto [in, out] : std::vector<std::pair<float, int>>{{2.5f, 3}, {-0.5f, -1}, {0.49f, 0}, {-2.5f, -3}}) {
        integer.set(s, in);
        EXPECT_EQ(count, out) << in;
    }
    count = -123456;
    EXPECT_EQ(text(s, integer), "-123456");  // the game's change, read at once
    count = 7;
    EXPECT_EQ(text(s, integer), "7");

    IntRefData ownInt(nullptr, "Own");
    FloatRefData ownFloat;
    ownFloat.set(s, 4.0f);
    ownFloat.set(s, "5");
    ownInt.set(s, "5");
    EXPECT_EQ(text(s, ownFloat), "5.000000000");
    EXPECT_EQ(text(s, ownInt), "5");
    float speed = 1;
    FloatRefData real(&speed, "Speed");
    EXPECT_EQ(text(s, real), "1.000000000");
    speed = 2;
    EXPECT_EQ(text(s, real), "2.000000000");
    speed = -3e38f;
    EXPECT_EQ(text(s, real).size(), 50u);  // all of its digits, in the cached text

    char* name = nullptr;
    StringRefData string(&name, "Name");
    EXPECT_EQ(string.value(s), 0);
    EXPECT_EQ(string.stringLength(s), 0);
    string.set(s, "12.5");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "12.5");
    EXPECT_EQ(string.value(s), 12.5f);
    string.set(s, 1.25f);  // frees the first copy
    EXPECT_STREQ(name, "1.2500000");
    string.set(s, u"wide");
    EXPECT_STREQ(name, "wide");
    Memory::stringDelete(name);                                     // the game's to free
    RuntimeObject* made = FloatRefData::absoluteClass()->create();  // a menu file's: its own storage
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<FloatRefData*>(made)->value(s), 0);
    made->kill();
}

// An action that notes the record it is run with.
class NotingAction : public Action {
public:
    bool onEvent(System&, Rectangle& rectangle, Mode&, EventData& event) override {
        seen = event;
        width = rectangle.size.x;
        return true;
    }
    EventData seen;
    float width = -1;
};

bool answerFalse() { return false; }

TEST(MenuFunctions, CallsAnswerAsTheirKindSays) {
    FileSystem s;
    s.setSize(800, 600);
    Function exitFunction("Exit");
    Function anonymous;
    EXPECT_TRUE(exitFunction.call(s));
    EXPECT_TRUE(anonymous.call(s));
    EXPECT_EQ(s.printed(), "Mosk: FunctionCall: Exit\r\n");
    StaticFunction plain(answerFalse, "Plain");
    EXPECT_FALSE(plain.call(s));
    ActionFunction empty;
    EXPECT_TRUE(empty.call(s));
    NotingAction action;
    ActionFunction run("Run", &action);
    EXPECT_TRUE(run.call(s));
    EXPECT_EQ(action.seen.eventType, EventData::ButtonPress);
    EXPECT_EQ(action.seen.inputIndex, 0);
    EXPECT_EQ(action.seen.value0, Button::Select);
    EXPECT_EQ(action.seen.value1, 1);
    EXPECT_EQ(action.width, 800);
    EXPECT_EQ(plain.actualClass(), Function::absoluteClass());
}

}  // namespace
