/*
 * Checks event filters against hand-made records and the static tables that go with them. The
 * first test sends pairs of filter and record through Event::check, with some filters built by
 * constructor and others read from bytes in their file form. The second covers the names of kinds
 * and buttons, the functions that step through the choices, and the class chain that casts follow.
 * The filters made with new belong to the test, which ends them with kill().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuframework/Event.h"
#include "tests/menuframework/MenuTestSystem.h"

namespace {

using namespace vosk::mosk;

// For button records value0 is the button and value1 the repeat count; for character records
// value0 is the code.
EventData record(int kind, int inputIndex, float value0, float value1 = 0) {
    return {kind, inputIndex, value0, value1};
}

// A filter loaded as a menu file gives it its fields, the repeat count included.
template <class Filter>
Filter* loaded(System& system, std::vector<unsigned char> fields) {
    // A failed load is reported but the filter is still returned, so the caller has an object to
    // kill in either case.
    menutest::ByteIStream in(std::move(fields));
    auto* filter = new Filter;
    EXPECT_TRUE(filter->onLoad(system, in));
    return filter;
}

TEST(MenuEvents, FiltersMatchTheirRecords) {
    menutest::PictureSystem s;
    const EventData selectPress = record(EventData::ButtonPress, 2, Button::Select, 1);
    // Repeat count 2 stands for a button still held, which a filter with repeat count 1 must turn
    // down.
    const EventData heldSelect = record(EventData::ButtonPress, 2, Button::Select, 2);
    const EventData selectOutside = record(EventData::ButtonReleaseOutside, 1, Button::Select);
    const EventData update = record(EventData::Update, 0, 0.03f);
    // Going through short makes 0x8000 into -32768, the value the character filter expects; the
    // next record carries +32768 and must not match.
    const EventData highUnit = record(EventData::UnicodePress, 1, static_cast<float>(static_cast<short>(0x8000)));
    const EventData highUnitPositive = record(EventData::UnicodePress, 1, 32768.0f);
    struct Case {
        const char* what;
        Event* filter;
        EventData event;
        bool matches;
    };
    // ExtendedButtonEvent's file form: input index, kind, button, repeat count 1.
    auto* firstPressOnly = loaded<ExtendedButtonEvent>(s, {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // Just the filter's index is cut to 8 bits: 258 is 256 + 2, so Event(258) matches input 2,
    // while a record from input 258 is compared whole and fails against a filter for 2. The NaN
    // row relies on NaN being unequal to every number, 0 included.
    const Case cases[] = {
        {"index 0 matches every index", new Event(0), record(EventData::ButtonPress, 0, 1), true},
        {"index 0 matches 258", new Event(0), record(EventData::ButtonPress, 258, 1), true},
        {"index 2 matches 2", new Event(2), selectPress, true},
        {"index 2 not 0", new Event(2), update, false},
        {"index 2 not 258", new Event(2), record(EventData::ButtonPress, 258, 1), false},
        {"an index is kept in 8 bits", new Event(258), selectPress, true},
        {"the update kind for every input", new TypeEvent(0, EventData::Update), update, true},
        {"the update kind of input 1", new TypeEvent(1, EventData::Update), update, false},
        {"a release is not a release outside", new ButtonEvent(0, EventData::ButtonRelease, Button::Select),
         selectOutside, false},
        {"a pressed-state filter skips a release outside",
         [] {
             auto* any = new AnyKeyEvent(0);
             return static_cast<Event*>(any);
         }(),
         selectOutside, false},
        {"the first press only: first", firstPressOnly, selectPress, true},
        {"the first press only: held", firstPressOnly, heldSelect, false},
        {"a high unit is negative", new UnicodeEvent(0, EventData::UnicodePress, 0x8000), highUnit, true},
        {"a high unit is not positive", new UnicodeEvent(0, EventData::UnicodePress, 0x8000), highUnitPositive, false},
        {"a NaN code matches no button", new ButtonEvent(0, EventData::ButtonPress, 0),
         record(EventData::ButtonPress, 0, __builtin_nanf("")), false},
    };
    for (const Case& c : cases) {
        // The rows are const but check takes a plain reference, so the cast holds only as long as
        // the filters just read the record.
        EXPECT_EQ(Event::check(s, c.filter, const_cast<EventData&>(c.event)), c.matches) << c.what;
    }
    EventData copy = selectOutside;
    EXPECT_FALSE(Event::check(s, nullptr, copy));
    // The states of AnyKeyEvent come from its file form.
    auto* outside = loaded<AnyKeyEvent>(s, {0, 3, 0, 0, 0});
    auto* pressed = loaded<AnyKeyEvent>(s, {0, 1, 0, 0, 0});
    auto* none = loaded<AnyKeyEvent>(s, {0, 0, 0, 0, 0});
    EventData characterOutside = record(EventData::UnicodeReleaseOutside, 1, 'a');
    EventData characterPress = record(EventData::UnicodePress, 1, 'a');
    EXPECT_TRUE(Event::check(s, outside, copy));
    EXPECT_TRUE(Event::check(s, outside, characterOutside));
    EXPECT_TRUE(Event::check(s, pressed, characterPress));
    EXPECT_FALSE(Event::check(s, none, characterPress));
    for (Object* o : {static_cast<Object*>(outside), static_cast<Object*>(pressed), static_cast<Object*>(none)})
        o->kill();
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        // Rows 10 and 11 share firstPressOnly, and killing it twice would touch a dead object. The
        // index is fixed, so it has to move when a row is inserted above.
        if (i == 11) continue;  // the same filter as the row before
        cases[i].filter->kill();
    }
}

TEST(MenuEvents, NamesEnumeratorsAndClassChains) {
    EXPECT_STREQ(Event::name(0), "No event");
    EXPECT_STREQ(Event::name(12), "PointerMoveOut");
    EXPECT_STREQ(Event::name(22), "Update");
    EXPECT_EQ(Event::name(23), nullptr);
    EXPECT_EQ(Event::name(-1), nullptr);
    EXPECT_STREQ(Button::buttonName(1), "Select");
    EXPECT_STREQ(Button::buttonName(3), "Back");
    EXPECT_STREQ(Button::buttonName(6), "Upwards");
    EXPECT_STREQ(Button::buttonName(20), "Scroll down");
    EXPECT_EQ(Button::buttonName(21), nullptr);
    EXPECT_STREQ(AnyKeyEvent::string(3), "released outside");
    EXPECT_EQ(AnyKeyEvent::string(0), nullptr);
    struct Walk {
        int (*next)(int);
        std::vector<int> from, to;
    };
    // A value outside a function's cycle leads back to 0, as 1 does for the character kinds, which
    // run 0, 4, 5, 6. Button 21 is part of its cycle although buttonName has no text for it.
    const Walk walks[] = {
        {TypeEvent::nextIndex, {0, 21, 22, 23, -1}, {1, 22, 23, 0, 0}},
        {ButtonEvent::buttonNextIndex, {0, 20, 21}, {1, 21, 0}},
        {ButtonEvent::eventNextIndex, {0, 1, 2, 3, 4}, {1, 2, 3, 0, 0}},
        {UnicodeEvent::eventNextIndex, {0, 4, 5, 6, 1}, {4, 5, 6, 0, 0}},
        {AnyKeyEvent::nextIndex, {0, 1, 2, 3}, {1, 2, 3, 0}},
    };
    for (const Walk& w : walks) {
        for (size_t i = 0; i < w.from.size(); ++i) EXPECT_EQ(w.next(w.from[i]), w.to[i]) << w.from[i];
    }
    // As the classes' records say: the extended filters hang below TypeEvent.
    EXPECT_EQ(ExtendedButtonEvent::absoluteClass()->parentClass(), TypeEvent::absoluteClass());
    EXPECT_EQ(ExtendedUnicodeEvent::absoluteClass()->parentClass(), TypeEvent::absoluteClass());
    ExtendedButtonEvent extended;
    EXPECT_EQ(classCast<ButtonEvent>(&extended), nullptr);
    EXPECT_NE(classCast<TypeEvent>(&extended), nullptr);
    EXPECT_EQ(RuntimeClass::findClass("AnyKeyEvent"), AnyKeyEvent::absoluteClass());
    // A new extended filter's repeat count is 0: it matches a record of repeat count 0.
    menutest::PictureSystem s;
    EventData zero = record(EventData::ButtonPress, 0, Button::Select, 0);
    EXPECT_TRUE(Event::check(s, &extended, zero));
}

}  // namespace
