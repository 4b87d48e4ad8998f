/*
 * Builds console methods and properties as static objects bound to small lambdas, and registers
 * them in one go. The bindings gather in gList, which registerOnce hands to mainConsoleObjects.
 * The callbacks leave their traces in the one object that calls() returns, so a test runs a
 * command and then looks there for what arrived. Statics in one file are built from top to bottom,
 * so the list stands first and a set of class defaults stands ahead of the bindings meant for it.
 */
#include "TestCommands.h"

#include <list>

#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleDouble.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleNoValue.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/ConsoleStrictTypes.h"

using namespace vosk::zarn;

namespace testcmd {

// Made on first use and kept until the program ends, so log entries and values carry over from one
// test to the next unless a test resets them.
Calls& calls() {
    static Calls c;
    return c;
}

namespace {

// Must stay above the bindings, whose constructors receive it while the program's statics are
// still being built. It holds plain pointers to static objects and owns none of them.
std::list<ConsoleObject*> gList;

SetConsoleClassDefaults sTest("Test", c_fullAccess);
ConsoleMethod<int(int, int)> sAdd(gList, "add", [](int a, int b) { return a + b; });
ConsoleMethod<std::string(const std::string&)> sWord(gList, "word", [](const std::string& s) { return s; });
ConsoleMethod<void(int, const std::string&)> sOpt(gList, "opt",
                                                  [](int a, const std::string& s) {
                                                      // The separator is written even when s is empty, so
                                                      // 5 with an empty string logs as "5|".
                                                      calls().log.push_back(std::to_string(a) + "|" + s);
                                                  },
                                                  {.minArgs = 1});
ConsoleMethod<void()> sNoop(gList, "noop", [] { calls().log.push_back("noop"); });
ConsoleMethod<float(float)> sHalf(gList, "half", [](float f) { return f / 2; });
ConsoleMethod<bool(bool)> sNot(gList, "not", [](bool b) { return !b; });
ConsoleProperty<int> sProp(
    gList, "prop", [] { return calls().property; }, [](int v) { calls().property = v; });
ConsoleReadOnlyProperty<int> sRo(gList, "ro", [] { return 42; });
ConsoleProperty<float> sFloatProp(
    gList, "fprop", [] { return calls().floatProperty; }, [](float v) { calls().floatProperty = v; });
// Each logs its arguments as the console writes them.
ConsoleMethod<void(int, float)> sScale(gList, "scale", [](int i, float f) {
    // std::to_string would print a float with six decimals, 0.5 as "0.500000", so the console's
    // own formatter is used for f.
    calls().log.push_back(std::to_string(i) + "|" + ConsoleType<float>::format(f));
});
ConsoleMethod<void(Vec3)> sAim(gList, "aim", [](Vec3 v) { calls().log.push_back(ConsoleType<Vec3>::format(v)); });
ConsoleMethod<void(double)> sPrecise(gList, "precise",
                                     [](double d) { calls().log.push_back(ConsoleType<double>::format(d)); });
// An id and a port that refuse any other text; a setter that keeps the whole number and says so.
ConsoleMethod<void(WholeNumber, const std::string&)> sPick(gList, "pick", [](WholeNumber id, const std::string& s) {
    calls().log.push_back(std::to_string(id.value) + "|" + s);
});
ConsoleProperty<PortNumber> sPort(
    gList, "port", [] { return PortNumber{calls().port}; }, [](PortNumber p) { calls().port = p.value; });
ConsoleMethod<void(float)> sWhole(gList, "whole", [](float f) {
    const int whole = static_cast<int>(f);
    // The cast cuts towards zero: 2.7 becomes 2, which differs from 2.7 when turned back, so the
    // value taken is reported; 3 comes back equal and stays silent.
    if (static_cast<float>(whole) != f) ConsoleBindingBase::warnCallTaken(1, std::to_string(whole));
    calls().log.push_back(std::to_string(whole));
});
ConsoleMethod<std::string(int, int, int)> sThree(gList, "three", [](int a, int b, int c) {
    // The digits run together, so 1 2 3 gives "123" and arguments in the wrong order show in the
    // text.
    return std::to_string(a) + std::to_string(b) + std::to_string(c);
});
// Two bindings under one key: the first answers only while shadowActive is set.
ConsoleMethod<std::string()> sShadowA(gList, "shadow", [] { return std::string("first"); },
                                      {.active = [] { return calls().shadowActive; }, .objectName = "Test"});
// Has no active condition, so it can answer once shadowActive is cleared; the flag starts out set.
ConsoleMethod<std::string()> sShadowB(gList, "shadow", [] { return std::string("second"); });
// A method whose name looks like a property form.
ConsoleMethod<std::string()> sGetMethod(gList, "getThing", [] { return std::string("method getThing"); });
ConsoleMethod<std::string()> sThingMethod(gList, "plain", [] { return std::string("plain"); });

SetConsoleClassDefaults sDyn("Dyn", c_fullAccess);
// The condition is a function and not a value, so a test can switch the method by changing
// dynamicActive, which starts out false.
ConsoleMethod<void()> sDynM(gList, "m", [] {}, {.active = [] { return calls().dynamicActive; }});
SetConsoleClassDefaults sOwn("Own", c_fullAccess);
// The module's own command that still waits for its target: the plain name, not dynamic.
ConsoleMethod<void()> sOwnWaiting(gList, "waiting", [] {},
                                  {.active = [] { return calls().dynamicActive; }, .plainName = true});
// A setter registered with a float result that prints nothing.
ConsoleMethod<NoValue<float>(float)> sQuiet(gList, "quiet", [](float f) {
    // Since no result is printed, the stored value is what shows that the setter ran.
    calls().quiet = f;
    return NoValue<float>{};
});

// Five classes take access values 0 to 4 and share the method name "m". The bodies return the same
// "ran", so a test can tell from the result whether a call got through. A defaults object has to
// stay directly above its method.
SetConsoleClassDefaults sAcc0("Acc0", 0);
ConsoleMethod<std::string()> sA0(gList, "m", [] { return std::string("ran"); });
SetConsoleClassDefaults sAcc1("Acc1", 1);
ConsoleMethod<std::string()> sA1(gList, "m", [] { return std::string("ran"); });
SetConsoleClassDefaults sAcc2("Acc2", 2);
ConsoleMethod<std::string()> sA2(gList, "m", [] { return std::string("ran"); });
SetConsoleClassDefaults sAcc3("Acc3", 3);
ConsoleMethod<std::string()> sA3(gList, "m", [] { return std::string("ran"); });
SetConsoleClassDefaults sAcc4("Acc4", 4);
ConsoleMethod<std::string()> sA4(gList, "m", [] { return std::string("ran"); });

// A set-only property and a raw-text argument are outside the typed family: written by hand on
// the base class.
class SetOnly : public ConsoleObjectBaseImpl {
public:
    SetOnly() : ConsoleObjectBaseImpl("Test", "setOnly") {
        mType = CTSetOnlyProperty;
        mAccess = c_fullAccess;
        mMinNoArgs = 0;
        mMaxNoArgs = 1;
        mArgTypes[0] = "std::string";
        // Worked out from the type name, so mArgTypes[0] has to be set first.
        mArgNeedsParsing[0] = getValueForArgType(mArgTypes[0]);
        gList.push_back(this);
    }
    bool isObjectActive() const override { return true; }
    int executeObjectMethod() override {
        // mArgs holds untyped pointers; the cast relies on the type named in the constructor. A
        // call without an argument is allowed by the minimum of 0, logs nothing and leaves
        // mArgs[0] unread.
        if (mNoArgs == 1) calls().log.push_back("setOnly|" + *static_cast<std::string*>(mArgs[0]));
        return 0;
    }
};
SetOnly sSetOnly;

}  // namespace

void registerOnce() {
    // The initialiser of a local static runs once, so later calls do not register the same objects
    // again.
    static bool done = mainConsoleObjects.registerConsoleObjects(gList);
    (void)done;
}

}  // namespace testcmd
