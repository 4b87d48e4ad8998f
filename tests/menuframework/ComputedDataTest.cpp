// Data that menus compute from other data: comparisons, logic with its short cuts, arithmetic,
// lists, indexes, counts, joined texts and the pointer's coordinates, alone and loaded from a file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menuframework/ComputedData.h"
#include "tests/menuframework/MenuTestSystem.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;
using menutest::FileSystem;

constexpr auto textOf = menutest::dataText;

// A value that counts how often it is read.
class CountedData : public Data {
public:
    using Data::value;
    explicit CountedData(float v) : m_value(v) {}
    // This override would hide the base's other value overloads, which is why the
    // using-declaration above brings them back. The count rises only when a read ends up in this
    // overload.
    float value(System& /*system*/) override {
        ++reads;
        return m_value;
    }
    // A new value, counted from 0.
    void reset(float v) {
        m_value = v;
        // The operators share two operands, so without this the reads of one case would carry over
        // into the next.
        reads = 0;
    }
    int reads = 0;

private:
    float m_value;
};

// Both operand families work here, as T only needs the members m_data1 and m_data2. Passing
// nullptr leaves that operand missing.
template <class T>
T* operandsOf(T* data, Data* a, Data* b) {
    data->m_data1 = a;
    data->m_data2 = b;
    return data;
}

TEST(ComputedData, LogicAndArithmeticReadTheirOperandsAsWritten) {
    FileSystem s;
    struct Case {
        const char* what;
        Data* data;
        float a, b;  // the operands' values
        float value;
        int readsOfB;  // -1: either operand missing
        const char* shown;
    };
    CountedData a(0), b(0);
    EqualData equal;
    NotEqualData notEqual;
    LessData less;
    LessEqualData lessEqual;
    OrData orData;
    AndData andData;
    ExclusiveOrData exclusive;
    NotData notData;
    AddData add;
    SubData sub;
    MulData mul;
    DivData div;
    // The list type is spelled out because pointers to different classes give a braced list no
    // common type to deduce.
    for (LogicalData* l :
         std::initializer_list<LogicalData*>{&equal, &notEqual, &less, &lessEqual, &orData, &andData, &exclusive}) {
        operandsOf(l, &a, &b);
    }
    for (OperatorData* o : std::initializer_list<OperatorData*>{&add, &sub, &mul, &div}) operandsOf(o, &a, &b);
    // Only the first operand is set, so the two rows for "not" expect 0 reads of b although they
    // give it the value 5.
    notData.m_data1 = &a;
    const float inf = INFINITY;
    // Logical results are 1 or 0 and not an operand's value: 0 exclusive-or 3 gives 1, and 1 and
    // -1 gives 1 because a negative number counts as true. Their text is a word, while arithmetic
    // shows nine decimals. Infinities can stand in this table since they compare equal to
    // themselves.
    const Case cases[] = {
        {"1 < 2", &less, 1, 2, 1, 1, "true"},
        {"2 < 1", &less, 2, 1, 0, 1, "false"},
        {"2 <= 2", &lessEqual, 2, 2, 1, 1, "true"},
        {"3 == 3", &equal, 3, 3, 1, 1, "true"},
        {"3 != 3", &notEqual, 3, 3, 0, 1, "false"},
        {"or with a non-zero first never reads the second", &orData, 2, 0, 1, 0, "true"},
        {"or with a zero first reads the second", &orData, 0, 0, 0, 1, "false"},
        {"and with a zero first never reads the second", &andData, 0, 1, 0, 0, "false"},
        {"and with a non-zero first reads the second", &andData, 1, -1, 1, 1, "true"},
        {"exclusive or of 1 and 1", &exclusive, 1, 1, 0, 1, "false"},
        {"exclusive or of 0 and 3", &exclusive, 0, 3, 1, 1, "true"},
        {"not of 0", &notData, 0, 5, 1, 0, "true"},
        {"not of 0.5", &notData, 0.5f, 5, 0, 0, "false"},
        {"5 - 7", &sub, 5, 7, -2, 1, "-2.000000000"},
        {"2.5 + 0.25", &add, 2.5f, 0.25f, 2.75f, 1, "2.750000000"},
        {"3 * -4", &mul, 3, -4, -12, 1, "-12.000000000"},
        {"1 / 0", &div, 1, 0, inf, 1, "inf"},
        {"-1 / 0", &div, -1, 0, -inf, 1, "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.reset(c.a);
        b.reset(c.b);
        EXPECT_EQ(c.data->value(s), c.value);
        // The first operand is read exactly once, even when it alone decides the result. The
        // counts are checked before the text is asked for, since making the text may read the
        // operands again.
        EXPECT_EQ(a.reads, 1);
        EXPECT_EQ(b.reads, c.readsOfB);
        EXPECT_EQ(textOf(s, *c.data), c.shown);
    }
    // 0 / 0 is not a number, and its text is defined all the same.
    a.reset(0);
    b.reset(0);
    // NaN is unequal to itself, so the table's EXPECT_EQ could not check this case.
    EXPECT_TRUE(std::isnan(div.value(s)));
    EXPECT_EQ(textOf(s, div), "nan");
    // The cached text follows the value when an operand changes.
    a.reset(1);
    b.reset(1);
    EXPECT_EQ(textOf(s, add), "2.000000000");
    // Only b changes: 1 + -3 is -2, and the text made for 1 + 1 must not come back.
    b.reset(-3);
    EXPECT_EQ(textOf(s, add), "-2.000000000");

    // A missing operand: 0.0 and nothing read.
    LessData halfLess;
    SubData halfSub;
    NotData emptyNot;
    operandsOf(&halfLess, nullptr, &b);
    operandsOf(&halfSub, &a, nullptr);
    // These values tell a missing operand from one that counts as 0: 0 < 5 would give 1 and -1 - 0
    // would give -1, yet both results must be 0. In the same way, "not" of nothing is 0 and not 1.
    a.reset(-1);
    b.reset(5);
    for (Data* d : std::initializer_list<Data*>{&halfLess, &halfSub, &emptyNot}) EXPECT_EQ(d->value(s), 0.0f);
    EXPECT_EQ(a.reads + b.reads, 0);
    EXPECT_EQ(textOf(s, emptyNot), "false");
    EXPECT_EQ(textOf(s, halfSub), "0.000000000");
}

TEST(ComputedData, ListsIndexesCountsAndJoinedTexts) {
    FileSystem s;
    s.init();
    FloatData first(1, "first"), second(2, "second"), third(3, "third");
    DataListData list;
    // The list refers to these objects themselves, so a write through it shows in first, second
    // and third.
    for (Data* d : {&first, &second, &third}) ASSERT_TRUE(list.list().appendObject(s, d));
    EXPECT_EQ(list.indexCount(s), 3);
    EXPECT_EQ(list.dataAt(2), &third);
    EXPECT_EQ(list.dataAt(3), nullptr);
    // Without an index, reads and writes go to element 0.
    EXPECT_EQ(list.value(s), 1.0f);
    EXPECT_EQ(list.value(s, 2), 3.0f);
    // Past the end, a read gives 0, the text is empty and a write is refused with false.
    EXPECT_EQ(list.value(s, 5), 0.0f);
    EXPECT_EQ(list.character(s, 5, 0), 0);
    EXPECT_FALSE(list.set(s, 5, 1.0f));
    EXPECT_TRUE(list.set(s, 1, 7.5f));
    EXPECT_EQ(second.value(s), 7.5f);
    EXPECT_TRUE(list.set(s, "4"));
    EXPECT_EQ(first.value(s), 4.0f);
    EXPECT_EQ(textOf(s, list), "4.000000000");
    DataListData empty;
    EXPECT_EQ(empty.indexCount(s), 0);
    // An empty list has no element 0, so the write without an index fails too.
    EXPECT_FALSE(empty.set(s, 1.0f));
    EXPECT_EQ(empty.value(s), 0.0f);
    EXPECT_EQ(empty.character(s, 0), 0);

    // The index is truncated towards zero and read again on every call.
    FloatData index(1.7f);
    IndexDataData picked;
    picked.m_data = &list;
    picked.m_index = &index;
    EXPECT_EQ(picked.value(s), 7.5f);
    // -0.5 becomes 0 and picks the 4 written above; rounding down would give -1 and no element.
    index.set(s, -0.5f);
    EXPECT_EQ(picked.value(s), 4.0f);
    // 2.9 becomes 2, the last element; rounding to nearest would give 3, which is past the end.
    index.set(s, 2.9f);
    EXPECT_EQ(picked.value(s), 3.0f);
    EXPECT_TRUE(picked.set(s, 9.0f));
    EXPECT_EQ(third.value(s), 9.0f);
    EXPECT_EQ(textOf(s, picked), "9.000000000");
    // Casting a float that does not fit into int is undefined in C++, so the range must be tested
    // before the cast.
    index.set(s, 4e9f);  // beyond the int range: no element, nothing written
    EXPECT_FALSE(picked.set(s, 1.0f));
    EXPECT_EQ(picked.value(s), 0.0f);
    IndexDataData unset;
    // With neither data nor index set, a write answers true though there is nothing to write to,
    // unlike the false for an index out of range.
    EXPECT_TRUE(unset.set(s, "1"));
    EXPECT_TRUE(unset.set(s, 1.0f));
    EXPECT_EQ(unset.value(s), 0.0f);

    float values[12] = {};
    FloatArrayData twelve(values, 12, "twelve");
    IndexCountData count;
    EXPECT_EQ(count.value(s), 0.0f);
    EXPECT_EQ(count.character(s, 0), 0);
    count.m_data = &twelve;
    EXPECT_EQ(count.value(s), 12.0f);
    // A count is shown as a whole number, without the nine decimals of other values.
    EXPECT_EQ(textOf(s, count), "12");
    EXPECT_EQ(count.character(s, -1), 0);
    EXPECT_EQ(count.character(s, 7), 0);

    // A null string adds nothing, so "ab" and "cde" join to five characters and index 5 is the end
    // of the text.
    StringData ab("ab", "ab"), none(nullptr, "none"), cde("cde", "cde");
    ConcatenateListData joined;
    for (Data* d : {&ab, &none, &cde}) ASSERT_TRUE(joined.list().appendObject(s, d));
    EXPECT_EQ(textOf(s, joined), "abcde");
    EXPECT_EQ(joined.character(s, 5), 0);
    EXPECT_EQ(joined.character(s, -1), 0);
    s.exit();
}

TEST(ComputedData, PointerCoordinatesReadAndMoveThePointer) {
    FileSystem s;
    PointerXData x;
    PointerYData y;
    s.pointerPosition() = Coordinate2(3.5f, -2);
    EXPECT_EQ(x.value(s), 3.5f);
    EXPECT_EQ(textOf(s, y), "-2.000000000");
    EXPECT_TRUE(x.set(s, 100.0f));
    EXPECT_TRUE(y.set(s, "40.25"));
    EXPECT_EQ(s.pointerPosition().x, 100.0f);
    EXPECT_EQ(s.pointerPosition().y, 40.25f);
    EXPECT_EQ(textOf(s, x), "100.000000000");
    // The position changes without a call to x.set, so the text "100.000000000" made just before
    // has to be renewed from the system.
    s.pointerPosition().x = 7;
    EXPECT_EQ(textOf(s, x), "7.000000000");
    EXPECT_STREQ(PointerXData::absoluteClass()->description(), "Returns x coordinate from pointer");
    EXPECT_STREQ(PointerYData::absoluteClass()->description(), "Returns y coordinate from pointer");
    // A class without a description returns a null pointer and not an empty text, hence the
    // pointer comparison.
    EXPECT_EQ(LessData::absoluteClass()->description(), nullptr);
    EXPECT_EQ(LessData::absoluteClass()->parentClass(), LogicalData::absoluteClass());
    EXPECT_EQ(PointerYData::absoluteClass()->parentClass(), Data::absoluteClass());
}

// A menu file of the independent writer whose computed data refer to inline and registered data.
TEST(ComputedData, MenuFileRecordsReadIntoTheirOperands) {
    // Fields carry no names, so their order decides: SubData's first object becomes m_data1 and
    // its second m_data2, giving 5 - 7 = -2.
    const std::vector<unsigned char> file =
        menutest::writtenMenuFile(R"({"class": "vosk::mosk::DataListData", "fields": [{"list": [
        {"class": "vosk::mosk::SubData", "fields": [{"object": {"ref": "Values/players"}},
            {"object": {"class": "vosk::mosk::FloatData", "fields": [{"float": 7}]}}]},
        {"class": "vosk::mosk::NotData", "fields": [{"object": {"ref": "Values/players"}}]},
        {"class": "vosk::mosk::OrData", "fields": [{"object": null}, {"object": {"ref": "Values/players"}}]},
        {"class": "vosk::mosk::IndexCountData", "fields": [{"object": {"ref": "Values/players"}}]},
        {"class": "vosk::mosk::ConcatenateListData", "fields": [{"list": [{"ref": "Values/players"},
            {"class": "vosk::mosk::StringData", "fields": [{"string": " left"}]}]}]}]}]})");
    FileSystem s;
    s.files["Menu/computed"] = file;
    s.init();
    auto* players = new FloatData(5, "players");
    // Registered before the load, so that the refs to "Values/players" can find it.
    ASSERT_NE(s.registerData(players, "Values"), nullptr);
    Object* root = nullptr;
    ASSERT_TRUE(s.load("Menu/computed", root));
    auto* list = classCast<DataListData>(root);
    ASSERT_NE(list, nullptr);
    // This has to stop the test on failure, because elements 0 to 4 are dereferenced below.
    ASSERT_EQ(list->indexCount(s), 5);
    auto* sub = classCast<SubData>(list->dataAt(0));
    ASSERT_NE(sub, nullptr);
    // A ref yields the registered object itself and not a copy, which lets one write to players
    // further down change several results.
    EXPECT_EQ(sub->m_data1, players);
    EXPECT_EQ(textOf(s, *sub), "-2.000000000");
    auto* notData = classCast<NotData>(list->dataAt(1));
    ASSERT_NE(notData, nullptr);
    EXPECT_EQ(notData->m_data1, players);
    EXPECT_EQ(notData->m_data2, nullptr);
    EXPECT_EQ(textOf(s, *notData), "false");
    // players is 5, so an empty first operand taken as 0 would give 1 here.
    EXPECT_EQ(list->value(s, 2), 0.0f);  // Data 1 missing
    EXPECT_EQ(textOf(s, *list->dataAt(3)), "1");
    EXPECT_EQ(textOf(s, *list->dataAt(4)), "5.000000000 left");
    players->set(s, 0.0f);
    EXPECT_EQ(textOf(s, *notData), "true");
    EXPECT_EQ(textOf(s, *list->dataAt(4)), "0.000000000 left");
    EXPECT_EQ(s.printed(), "Mosk: Loading: Menu/computed\r\n");
    // The loaded root belongs to the caller, who clears it before exit because clearing needs the
    // system.
    Object::clear(s, root);
    s.exit();
}

}  // namespace
