// The registry's lookups and the base class's execute contract.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <list>
#include <string_view>

#include "TestCommands.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;

namespace {

// A bare binding with settable kind and activity, recording how execute reached it.
class Probe : public ConsoleObjectBaseImpl {
public:
    // Sets up two arguments, a text and an int, so that one probe covers both ways in which
    // execute passes arguments.
    Probe(const char* object, const char* method, int type, bool active = true)
        : ConsoleObjectBaseImpl(object, method), mActiveFlag(active) {
        mType = type;
        mAccess = 2;
        mMaxNoArgs = 2;
        mArgTypes[0] = "std::string";
        mArgTypes[1] = "int";
        // The flag decides the route: 0 for std::string hands over a pointer to the caller's text,
        // while the int goes through setArgFromString.
        mArgNeedsParsing[0] = getValueForArgType(mArgTypes[0]);
        mArgNeedsParsing[1] = getValueForArgType(mArgTypes[1]);
    }
    bool isObjectActive() const override { return mActiveFlag; }
    // The index counts from 1, so the second argument arrives as 2.
    void setArgFromString(int index, const std::string& text) override { parsed.push_back({index, text}); }
    int executeObjectMethod() override {
        ++runs;
        // mArgs[0] is null when execute ran without arguments, so it is tested before the read.
        // Otherwise it points at the caller's string, which must live until execute returns.
        rawFirst = mArgs[0] ? *static_cast<std::string*>(mArgs[0]) : std::string("<none>");
        return 0;
    }
    std::string getReturnValueAsString() const override { return "result"; }

    // Left public so that a test can switch a probe off after it was registered.
    bool mActiveFlag;
    std::vector<std::pair<int, std::string>> parsed;
    std::string rawFirst;
    int runs = 0;
};

struct LookupCase {
    // A string_view keeps the zero bytes that some cases contain; a plain C string would lose
    // them.
    std::string_view object;
    std::string_view method;
    const char* expected;  // name of the probe found, or null
};

// Object and method are compared as one joined key, so "Deb" with "ugturnOnAllDebug" finds Debug's
// turnOnAllDebug. If no binding has the exact name, a get or set prefix leads to a property whose
// kind allows it: setX finds X, but setY fails on the read-only Y and getZ on the method Z.
TEST(ConsoleObjects, LookupIgnoresCaseHasNoSeparatorAndKnowsPropertyForms) {
    ConsoleObjects registry;
    Probe turnOn("Debug", "turnOnAllDebug", CTMethod);
    Probe rw("Obj", "X", CTProperty);
    Probe ro("Obj", "Y", CTReadOnlyProperty);
    Probe wo("Obj", "W", CTSetOnlyProperty);
    Probe method("Obj", "Z", CTMethod);
    Probe realGet("Obj", "getX", CTMethod);  // a binding named getX wins over the property X
    registry.registerConsoleObjects({&turnOn, &rw, &ro, &wo, &method, &realGet});

    // The joined key ends at its first zero byte. In the method name this cuts off just the junk,
    // but after "Obj" it cuts off the method as well, so X is not found.
    const LookupCase cases[] = {
        {"debug", "TURNONALLDEBUG", "turnOnAllDebug"},
        {"Deb", "ugturnOnAllDebug", "turnOnAllDebug"},
        {"Obj", "X", "X"},
        {"Obj", "setX", "X"},
        {"Obj", "GETX", "getX"},
        {"Obj", "Y", "Y"},
        {"Obj", "getY", "Y"},
        {"Obj", "setY", nullptr},
        {"Obj", "setW", "W"},
        {"Obj", "getW", nullptr},
        {"Obj", "getZ", nullptr},
        {"Obj", "setZ", nullptr},
        {"Obj", "", nullptr},
        {"", "X", nullptr},
        // A name is read as a C string: it ends at a zero byte.
        {"Obj", std::string_view("X\0junk", 6), "X"},
        {"Obj", std::string_view("getX\0", 5), "getX"},
        {std::string_view("Obj\0", 4), "X", nullptr},
        {std::string_view("Deb\0ug", 6), "turnOnAllDebug", nullptr},
    };
    for (const LookupCase& c : cases) {
        ConsoleObject* found = registry.getConsoleObject(c.object, c.method);
        SCOPED_TRACE(std::string(c.object) + "." + std::string(c.method));
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            // Must be fatal: the next line calls a method on found.
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->getFunctionName(), c.expected);
        }
    }
}

// The two names differ just in case, so both probes share one key. The lookup returns the first
// active one in registration order, and null once both are off.
TEST(ConsoleObjects, EqualKeysKeepRegistrationOrderAndSkipInactive) {
    ConsoleObjects registry;
    Probe first("A", "b", CTMethod);
    Probe second("a", "B", CTMethod);
    registry.registerConsoleObjects({&first, &second});
    EXPECT_EQ(registry.getConsoleObject("A", "b"), &first);
    first.mActiveFlag = false;
    EXPECT_EQ(registry.getConsoleObject("A", "b"), &second);
    second.mActiveFlag = false;
    EXPECT_EQ(registry.getConsoleObject("A", "b"), nullptr);
    // Unregistering reports false and removes nothing, so a registered object has to outlive the
    // use of its registry.
    EXPECT_FALSE(registry.unregisterConsoleObjects({&first}));
    EXPECT_EQ(registry.getConsoleObjects().size(), 2u);
}

// The first display name for a type stays, and a type without one is shown under its own name.
// Type names are case sensitive, unlike command names in a lookup.
TEST(ConsoleObjects, TypeConversionsKeepTheFirstDisplayName) {
    ConsoleObjects registry;
    EXPECT_TRUE(registry.registerTypeConversion("std::string", "string"));
    EXPECT_FALSE(registry.registerTypeConversion("std::string", "text"));
    EXPECT_EQ(registry.typeAsString("std::string"), "string");
    EXPECT_EQ(registry.typeAsString("STD::STRING"), "STD::STRING");  // compared exactly
    EXPECT_EQ(registry.typeAsString("never"), "never");
}

TEST(ConsoleObjectBaseImpl, ExecuteParsesOnlyFlaggedArgumentsAndHandsTextOver) {
    Probe p("P", "m", CTMethod);
    std::string args[2] = {"raw text", "12"};
    EXPECT_EQ(p.execute(args, 2), "result");
    ASSERT_EQ(p.parsed.size(), 1u);
    EXPECT_EQ(p.parsed[0], (std::pair<int, std::string>{2, "12"}));
    EXPECT_EQ(p.rawFirst, "raw text");

    Probe q("P", "m", CTMethod);
    // A null array is accepted with a count of 0: nothing is parsed, yet the operation runs once.
    EXPECT_EQ(q.execute(nullptr, 0), "result");
    EXPECT_TRUE(q.parsed.empty());
    EXPECT_EQ(q.runs, 1);
}

TEST(ConsoleObjectBaseImpl, DefaultsOfTheBase) {
    ConsoleObjectBaseImpl base;
    EXPECT_EQ(base.getObjectName(), nullptr);
    EXPECT_FALSE(base.isActive());
    EXPECT_FALSE(base.hasRange());
    EXPECT_EQ(base.getRange(), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(base.getRangeAsString(), (std::pair<std::string, std::string>{}));
    EXPECT_EQ(base.getObject(), nullptr);
    EXPECT_EQ(base.getArgType(10), nullptr);
    // The two spellings of the string type get different flags, so changing a binding's type name
    // can change how its text is passed.
    EXPECT_EQ(ConsoleObjectBaseImpl::getValueForArgType("std::string"), 0);
    EXPECT_EQ(ConsoleObjectBaseImpl::getValueForArgType("_STL::string"), -1);
}

// The constructor writes static members of ConsoleObject, so the first object's values must be
// checked before the second one overwrites them. Just the first letter of the dynamic name is
// lowered.
TEST(SetConsoleClassDefaults, LowerCasesTheDynamicNameAndBoundsIt) {
    SetConsoleClassDefaults d("ControlMap", 4);
    EXPECT_STREQ(ConsoleObject::mDefaultStaticObjectName, "ControlMap");
    EXPECT_STREQ(ConsoleObject::mDefaultDynamicObjectName, "controlMap");
    EXPECT_EQ(ConsoleObject::mDefaultAccess, 4u);
    // 36 characters long; the dynamic name keeps the first 31.
    const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";
    SetConsoleClassDefaults l(longName, 2);
    EXPECT_EQ(std::string(ConsoleObject::mDefaultDynamicObjectName), std::string("aBCDEFGHIJKLMNOPQRSTUVWXYZabcde"));
}

// ---- The typed family ----------------------------------------------------------------------

TEST(ConsoleBinding, CarriesNamesKindsCountsAndTypeNames) {
    testcmd::registerOnce();
    struct Expect {
        const char* object;
        const char* method;
        int type;
        int minArgs, maxArgs;
        const char* ret;
        std::vector<const char*> argTypes;
        unsigned access;
        bool dynamic;
    };
    const Expect cases[] = {
        {"Test", "add", CTMethod, 2, 2, "int", {"int", "int"}, 2, false},
        {"Test", "opt", CTMethod, 1, 2, "void", {"int", "_STL::string"}, 2, false},
        {"Test", "half", CTMethod, 1, 1, "float", {"float"}, 2, false},
        {"Test", "not", CTMethod, 1, 1, "bool", {"bool"}, 2, false},
        {"Test", "prop", CTProperty, 0, 1, "int", {"int"}, 2, false},
        {"Test", "ro", CTReadOnlyProperty, 0, 0, "int", {}, 2, false},
        {"Acc4", "m", CTMethod, 0, 0, "_STL::string", {}, 4, false},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(std::string(e.object) + "." + e.method);
        ConsoleObject* b = mainConsoleObjects.getConsoleObject(e.object, e.method);
        ASSERT_NE(b, nullptr);
        // The lookup ignores case, so the exact spelling of the stored name is checked separately.
        EXPECT_STREQ(b->getObjectName(), e.object);
        EXPECT_EQ(b->getType(), e.type);
        EXPECT_EQ(b->getMinNoArgs(), e.minArgs);
        EXPECT_EQ(b->getMaxNoArgs(), e.maxArgs);
        EXPECT_STREQ(b->getReturnType(), e.ret);
        for (size_t i = 0; i < e.argTypes.size(); ++i) EXPECT_STREQ(b->getArgType(int(i)), e.argTypes[i]);
        // The index after the last argument type gives null, which lets a caller walk the types
        // without knowing their count.
        EXPECT_EQ(b->getArgType(int(e.argTypes.size())), nullptr);
        EXPECT_EQ(b->getAccess(), e.access);
        EXPECT_EQ(b->isDynamic(), e.dynamic);
    }
    // A binding with an activity test takes the lower-case object name and is dynamic.
    testcmd::calls().dynamicActive = true;
    ConsoleObject* dyn = mainConsoleObjects.getConsoleObject("dyn", "m");
    ASSERT_NE(dyn, nullptr);
    EXPECT_STREQ(dyn->getObjectName(), "dyn");
    EXPECT_TRUE(dyn->isDynamic());
    // With the plain name kept: the name as given, not dynamic, yet inactive with its test.
    ConsoleObject* own = mainConsoleObjects.getConsoleObject("Own", "waiting");
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->getObjectName(), "Own");
    EXPECT_FALSE(own->isDynamic());
    // One flag drives the activity test of both bindings, so both vanish from the lookup although
    // they stay registered.
    testcmd::calls().dynamicActive = false;
    EXPECT_EQ(mainConsoleObjects.getConsoleObject("dyn", "m"), nullptr);
    EXPECT_EQ(mainConsoleObjects.getConsoleObject("Own", "waiting"), nullptr);
    // A registered result name on an operation with none: the name is listed, nothing printed.
    ConsoleObject* quiet = mainConsoleObjects.getConsoleObject("Own", "quiet");
    ASSERT_NE(quiet, nullptr);
    EXPECT_STREQ(quiet->getReturnType(), "float");
    std::string args[1] = {"0.25"};
    EXPECT_EQ(quiet->execute(args, 1), "");
    // 0.25 is exact in binary, so comparing floats for equality holds here.
    EXPECT_EQ(testcmd::calls().quiet, 0.25f);
}

struct ParseCase {
    const char* method;
    std::vector<std::string> args;
    const char* expected;
};

// An unreadable number counts as 0, so -7 + x gives -7. A bool is true just for the integer 1, so
// "not" answers 1 for both "true" and "2". Floats print with six significant digits: 2469134 / 2 =
// 1234567 becomes 1.23457e+06.
TEST(ConsoleBinding, ParsesAndFormatsByTypeName) {
    testcmd::registerOnce();
    const ParseCase cases[] = {
        {"add", {"2", "3"}, "5"},
        {"add", {"-7", "x"}, "-7"},       // no number gives 0
        {"add", {"  12abc", "1"}, "13"},  // leading blanks, digits up to the first other character
        {"not", {"1"}, "0"},
        {"not", {"true"}, "1"},  // "true" is not the integer 1
        {"not", {"2"}, "1"},
        {"half", {"1"}, "0.5"},
        {"half", {"200"}, "100"},
        {"half", {"2469134"}, "1.23457e+06"},
        {"half", {"0.0001"}, "5e-05"},
        {"half", {"abc"}, "0"},
        {"word", {"Hello world"}, "Hello"},  // a text argument keeps its first word
        {"word", {""}, ""},
        {"word", {"  x\ty"}, "x"},
        {"three", {"1", "2", "3"}, "123"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + (c.args.empty() ? "" : c.args[0]));
        ConsoleObject* b = mainConsoleObjects.getConsoleObject("Test", c.method);
        ASSERT_NE(b, nullptr);
        // execute takes a mutable array and the table is const, so it works on a copy.
        std::vector<std::string> args = c.args;
        EXPECT_EQ(b->execute(args.data(), int(args.size())), c.expected);
        EXPECT_TRUE(b->hasReturnValue());
    }
}

// Arguments read as a stream reads a value: the edges of each form.
TEST(ConsoleBinding, ArgumentTextReadsAsAStreamReadsIt) {
    // Values out of range clamp to the nearest limit: 2147483648 gives INT_MAX. Reading stops at
    // the first character that does not fit, so 0x1F gives 0. The \xA0 literal is split because a
    // hex escape would otherwise take in the 7 that follows.
    const std::pair<const char*, int> ints[] = {
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"+5", 5},
        {"+-5", 0},
        {"--5", 0},
        {"- 5", 0},
        {" \v\f\r\n\t7", 7},
        {"0x1F", 0},
        {"-0", 0},
        {"007", 7},
        {"", 0},
        {"\xA0"
         "7",
         0},
    };
    for (const auto& [text, expected] : ints) {
        // The starting 99 shows that failed input overwrites the value with 0 and does not leave
        // it alone.
        int value = 99;
        ConsoleType<int>::parse(text, value);
        EXPECT_EQ(value, expected) << "[" << text << "]";
    }
    // An exponent without digits spoils the whole number, so 1e gives 0 and not 1. Too large
    // clamps to FLT_MAX, too small becomes 0, and inf and nan are not read. 16777217 is 2^24 + 1,
    // which a float cannot hold, so it rounds to 16777216.
    const std::pair<const char*, float> floats[] = {
        {"1e", 0.0f},        {"1e+", 0.0f},       {"1.5e3x", 1500.0f},
        {".5", 0.5f},        {"5.", 5.0f},        {"-.25e-1", -0.025f},
        {"1e39", FLT_MAX},   {"-1e39", -FLT_MAX}, {"3.4028235e38", FLT_MAX},
        {"1e-50", 0.0f},     {"+2.5", 2.5f},      {"inf", 0.0f},
        {"nan", 0.0f},       {"0x10", 0.0f},      {"1.2.3", 1.2f},
        {"  -3.75", -3.75f}, {".", 0.0f},         {"e5", 0.0f},
        {"1E2", 100.0f},     {"0.1", 0.1f},       {"16777217", 16777216.0f},
    };
    for (const auto& [text, expected] : floats) {
        float value = 99.0f;
        ConsoleType<float>::parse(text, value);
        EXPECT_EQ(value, expected) << "[" << text << "]";
    }
    // Leading blanks are skipped and the next blank ends the word, but the byte \xA0 does not
    // count as a blank.
    const std::pair<const char*, const char*> words[] = {
        {"Hello world", "Hello"},
        {" \v\f\r\n\tx\ty", "x"},
        {"   ", ""},
        {"a\xA0"
         "b c",
         "a\xA0"
         "b"},
        {"", ""},
    };
    for (const auto& [text, expected] : words) {
        // Blank input must yield an empty string; "before" would show that the old value survived.
        std::string value = "before";
        ConsoleType<std::string>::parse(text, value);
        EXPECT_EQ(value, expected) << "[" << text << "]";
    }
}

TEST(ConsoleBinding, PropertiesReadAndSetAndOptionalArgumentsStartFresh) {
    testcmd::registerOnce();
    ConsoleObject* prop = mainConsoleObjects.getConsoleObject("Test", "prop");
    // With one argument the property is set and returns no text; with none it is read.
    // hasReturnValue follows the latest call, so it is checked after each execute.
    std::string one[1] = {"17"};
    EXPECT_EQ(prop->execute(one, 1), "");
    EXPECT_FALSE(prop->hasReturnValue());
    EXPECT_EQ(testcmd::calls().property, 17);
    EXPECT_EQ(prop->execute(nullptr, 0), "17");
    EXPECT_TRUE(prop->hasReturnValue());

    ConsoleObject* opt = mainConsoleObjects.getConsoleObject("Test", "opt");
    // The log is shared by the test commands, so entries from earlier calls have to go first.
    testcmd::calls().log.clear();
    std::string two[2] = {"4", "text"};
    opt->execute(two, 2);
    std::string first[1] = {"5"};
    opt->execute(first, 1);  // the missing text is empty, not the previous call's
    std::string many[3] = {"1", "2", "3"};
    opt->execute(many, 3);  // outside the range: nothing runs
    EXPECT_EQ(testcmd::calls().log, (std::vector<std::string>{"4|text", "5|"}));
}

}  // namespace
