// The list-box data: its rows and cells, backgrounds, row copies and moves, the node's command
// queue and the text cache, on lists built for each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/GameMenu/MenuModule.h"
#include "Engine/GameMenu/Texture.h"
#include "QvMenu/QvListBoxData.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/QvListBoxNode.h"
#include "QvMenu/QvLocaleData.h"
#include "menuframework/Action.h"
#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "menuframework/Stream.h"
#include "menuframework/Types.h"
#include "tests/menuframework/MenuTestStreams.h"

namespace {

using vosk::mosk::QvListBoxData;
using vosk::mosk::QvNewListBoxNode;

// Three columns of three rows: texts "r<row>c<column>" in colour (0.5, row, column, 1).
QvListBoxData* threeByThree(QvListBoxData& list) {
    list.addColumn(100);
    list.addColumn(200);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            list.addCellData(column, "r" + std::to_string(row) + "c" + std::to_string(column), 0.5f, float(row),
                             float(column), 1);
    return &list;
}

std::vector<std::string> column(const QvListBoxData& list, int c) {
    std::vector<std::string> texts;
    const QvListBoxData::ColData* found = list.getColData(c);
    for (const QvListBoxData::CellData& cell : found->cells) texts.push_back(cell.text);
    return texts;
}

std::vector<float> background(const QvListBoxData& list, int row) {
    std::vector<float> v(7, -1.0f);
    list.getBackgroundInfo(row, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    return v;
}

TEST(QvListBoxData, ANewListHasOneVisibleColumnNoRowsAndTheDefaults) {
    QvListBoxData list("Rows");
    EXPECT_STREQ(list.name(), "Rows");
    EXPECT_STREQ(list.actualClass()->fullName(), "vosk::mosk::QvListBoxData");
    EXPECT_STREQ(list.actualClass()->parentClass()->fullName(), "vosk::mosk::ListBoxData");
    EXPECT_EQ(list.getNumberOfCols(), 1);
    EXPECT_TRUE(list.isVisible(0));
    EXPECT_EQ(list.getColData(0)->offset, 0);
    EXPECT_EQ(list.getNumberOfRows(), 0);
    EXPECT_EQ(list.getFocusIndex(), 0);
    EXPECT_EQ(list.getNumberOfElementsToDraw(), 20);
    EXPECT_TRUE(list.getShowScrollbar());
    EXPECT_EQ(list.getSourceFunc(), 7);
    EXPECT_EQ(list.getDestFunc(), 8);
    EXPECT_EQ(list.getAlphaTest(), -1);
    EXPECT_EQ(list.getScrWidth(), 800);
    EXPECT_EQ(list.getScrollModifier(), 1.0f);
    EXPECT_EQ(list.getNrOfCahcheLines(), 0);
    EXPECT_EQ(list.getTextCache(), nullptr);
    // A cell for a column the list lacks is not made.
    EXPECT_TRUE(list.addCellData(1, std::string("lost"), 1, 1, 1, 1));
    EXPECT_EQ(list.getColData(1), nullptr);
    EXPECT_EQ(list.getNumberOfRows(), 0);
}

TEST(QvListBoxData, CellsAreInsertedReplacedAndReadByTheirKind) {
    QvListBoxData list;
    threeByThree(list);
    // replaceCellData on row 5 of a column of 3 cells appends at index 3.
    EXPECT_TRUE(list.replaceCellData(1, 5, std::string("late"), 1, 1, 1, 1));
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"r0c1", "r1c1", "r2c1", "late"}));
    EXPECT_EQ(list.getNumberOfRows(), 3);
    // insertCellData goes before the row's cell, and inserts nothing at the end or into an empty column.
    list.addHiddenColumn();
    list.insertCellData(0, 1, std::string("ins"), 1, 1, 1, 1);
    list.insertCellData(0, 4, std::string("end"), 1, 1, 1, 1);
    list.insertCellData(3, 0, 7, 16, 16, 0, 0);
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"r0c0", "ins", "r1c0", "r2c0"}));
    EXPECT_TRUE(list.getColData(3)->cells.empty());
    EXPECT_FALSE(list.isVisible(3));

    // A wide replacement keeps the cell's narrow text, which getCellData and findRow still see.
    list.replaceCellData(2, 0, std::u16string(u"w\u00e9"), 0, 0, 1, 1);
    EXPECT_EQ(list.getWCellData(2, 0), u"w\u00e9");
    EXPECT_EQ(list.getCellData(2, 0), "r0c2");
    EXPECT_EQ(list.findRow(2, "r0c2"), 0);
    EXPECT_TRUE(list.getCellData(list.getColData(2), 0)->isWide);
    // A picture replacement keeps the texts and the colour; a text replacement ends the picture.
    list.replaceCellData(1, 1, 9, 8, 6, 2, 3);
    EXPECT_TRUE(list.isPicture(1, 1));
    EXPECT_EQ(list.getPicture(1, 1), 9);
    EXPECT_EQ(list.getPictureYoffset(1, 1), 3.0f);
    EXPECT_EQ(list.getCellData(1, 1), "r1c1");
    float red = 0, green = 0, blue = 0, alpha = 0;
    list.getColor(1, 1, &red, &green, &blue, &alpha);
    EXPECT_EQ(std::vector<float>({red, green, blue, alpha}), (std::vector<float>{0.5f, 1, 1, 1}));
    list.replaceCellData(1, 1, std::string("back"), 1, 1, 1, 1);
    EXPECT_FALSE(list.isPicture(1, 1));
    EXPECT_EQ(list.getPicture(1, 1), 0);
    EXPECT_EQ(list.getPictureWidth(1, 1), 0.0f);
    // Missing cells read as nothing.
    EXPECT_EQ(list.getCellData(0, -1), "");
    EXPECT_EQ(list.getCellData(9, 0), "");
    EXPECT_EQ(list.getCellData(nullptr, 0), nullptr);
    EXPECT_EQ(list.findRow(9, ""), -1);
}

TEST(QvListBoxData, FindRowSeesOnlyNarrowTextsAndTheRowsBothColumnsHave) {
    QvListBoxData list;
    list.addColumn(50);
    for (const char16_t* text : {u"x", u"y"}) list.addCellData(0, std::u16string(text), 1, 1, 1, 1);
    EXPECT_EQ(list.findRow(0, "x"), -1);
    EXPECT_EQ(list.findRow(0, ""), 0);
    list.addCellData(1, std::string("a"), 1, 1, 1, 1);
    EXPECT_EQ(list.findRow(0, "", 1, "a"), 0);
    EXPECT_EQ(list.findRow(0, "", 1, ""), -1);  // row 1 is not in column 1
    EXPECT_EQ(list.findRow(0, "", 4, "a"), -1);
}

TEST(QvListBoxData, RowsAreCopiedMovedClearedAndRemoved) {
    QvListBoxData list;
    threeByThree(list);
    list.addBackgroundToRow(0, 1, 2, 3, 4, 5, 6, 7);
    list.addBackgroundToRow(2, 9, 9, 9, 9, 9, 9, 9);
    list.replaceCellData(0, 0, 4, 16, 16, 0, 0);
    // moveRow(0, 2): row 0 empty and white, row 2 its copy with row 2's own background values.
    EXPECT_TRUE(list.moveRow(0, 2));
    EXPECT_EQ(list.getNumberOfRows(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(list.getCellData(c, 0), "") << c;
        float red = 0, green = 0, blue = 0, alpha = 0;
        list.getColor(c, 0, &red, &green, &blue, &alpha);
        EXPECT_EQ(std::vector<float>({red, green, blue, alpha}), (std::vector<float>{1, 1, 1, 1})) << c;
        EXPECT_EQ(list.getCellData(c, 2), "r0c" + std::to_string(c)) << c;
    }
    EXPECT_FALSE(list.isPicture(0, 0));
    EXPECT_TRUE(list.isPicture(0, 2));
    EXPECT_FALSE(list.hasBackground(0));
    EXPECT_EQ(background(list, 0), (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));  // cleared cells keep them
    EXPECT_TRUE(list.hasBackground(2));
    EXPECT_EQ(background(list, 2), (std::vector<float>{9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(background(list, 7), (std::vector<float>(7, -1.0f)));

    // A row that only a later column has takes the background there.
    list.addCellData(2, std::string("extra"), 1, 1, 1, 1);
    list.addBackgroundToRow(3, 1, 1, 1, 1, 0, 0, 12);
    EXPECT_TRUE(list.getCellData(list.getColData(2), 3)->hasBackground);
    EXPECT_FALSE(list.hasBackground(3));

    // removeRow(1): the former third row moves up; columns without the row are left alone.
    EXPECT_TRUE(list.removeRow(1));
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"", "r0c0"}));
    EXPECT_EQ(column(list, 2), (std::vector<std::string>{"", "r0c2", "extra"}));

    // clearAll keeps the columns and the focus.
    list.setFocusIndex(1);
    EXPECT_TRUE(list.clearAll());
    EXPECT_EQ(list.getNumberOfRows(), 0);
    EXPECT_EQ(list.getNumberOfCols(), 3);
    EXPECT_EQ(list.getFocusIndex(), 1);
}

TEST(QvListBoxData, ColumnWidthComesFromTheNextVisibleColumnOrTheNode) {
    QvListBoxData list;
    list.addHiddenColumn();
    list.addColumn(250);
    list.getColData(1)->offset = 100;
    EXPECT_EQ(list.getColWidth(), -10);  // no active column
    list.setActiveCol(0);
    EXPECT_EQ(list.getColWidth(), 240);
    list.setActiveCol(2);
    EXPECT_EQ(list.getColWidth(), -260);  // the last visible column without a node: edge 0
    QvNewListBoxNode node;
    node.setListBoxData(&list);
    node.setWidth(600.5f);
    EXPECT_EQ(list.getColWidth(), 570 - 250 - 10);
    list.setColWidth(300);
    list.setMaxStringWidth(44);
    EXPECT_EQ(list.getColOffset(), 300);
    EXPECT_EQ(list.getMaxStringWidth(), 44);
    list.setActiveCol(5);
    EXPECT_EQ(list.getColOffset(), 0);
    EXPECT_EQ(list.getMaxStringWidth(), 0);
}

TEST(QvListBoxData, FocusAndScrollRequestsGoToTheNodeAsCommands) {
    menutest::PictureSystem system;
    QvListBoxData list;
    threeByThree(list);
    // Without a node: false and nothing stored.
    EXPECT_FALSE(list.moveUp());
    EXPECT_FALSE(list.pageDown());
    list.setScrollIndex(4);
    EXPECT_EQ(list.getScrollIndex(), 0);
    EXPECT_EQ(list.scrollIndex(), 0);
    EXPECT_EQ(list.getVisibleCount(), 0);
    list.update(system);

    {
        QvNewListBoxNode node;
        node.setListBoxData(&list);
        EXPECT_EQ(list.getListBoxNode(), &node);
        EXPECT_TRUE(list.moveUp() && list.moveDown() && list.scrollUp() && list.scrollDown() && list.pageUp() &&
                    list.pageDown());
        list.setFocusIndex(0);  // unchanged: nothing
        list.setFocusIndex(2);
        list.setScrollIndex(4);
        EXPECT_EQ(list.getScrollIndex(), 4);
        EXPECT_EQ(node.commands(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

        // update runs the scroll and page commands at once and drops the rest.
        node.setShownRows(3, 2);
        list.scrollDown();
        list.moveDown();
        list.scrollDown();
        list.update(system);
        EXPECT_TRUE(node.commands().empty());
        EXPECT_EQ(list.scrollIndex(), 1);  // count 3 - visible 2
        EXPECT_EQ(list.getVisibleCount(), 2);
    }
    // The node has gone: the list no longer refers to it.
    EXPECT_EQ(list.getListBoxNode(), nullptr);
    EXPECT_FALSE(list.scrollUp());
}

TEST(QvListBoxData, TheDataInterfaceReadsTheActiveColumnAndTheFocusRow) {
    menutest::PictureSystem system;
    QvListBoxData list;
    list.addColumn(40);
    list.addCellData(0, std::string("a\xe9"), 1, 1, 1, 1);
    list.addCellData(1, std::u16string(u"\uff01z"), 1, 1, 1, 1);
    list.addCellData(0, 3, 16, 16, 0, 0);
    struct Case {
        int column, row, position, expected;
    };
    for (const Case& c : {Case{0, 0, 0, 'a'}, Case{0, 0, 1, -23}, Case{0, 0, 2, 0}, Case{0, 0, -1, 0},
                          Case{1, 0, 0, -255}, Case{1, 0, 1, 'z'}, Case{0, 1, 0, 0}, Case{1, 1, 0, 0}}) {
        list.setActiveCol(c.column);
        EXPECT_EQ(list.character(system, c.row, c.position), c.expected)
            << c.column << " " << c.row << " " << c.position;
    }
    list.setActiveCol(7);
    EXPECT_EQ(list.character(system, 0, 0), 0);
    EXPECT_EQ(list.indexCount(system), 2);

    // onPreShow: a focus at or beyond the rows becomes 0.
    vosk::mosk::Rectangle rectangle;
    vosk::mosk::Mode mode;
    for (int row = 2; row < 7; ++row) list.addCellData(0, std::string("r"), 1, 1, 1, 1);
    for (auto [focus, after] : {std::pair{7, 0}, {6, 6}, {-1, -1}}) {
        list.setFocusIndex(focus);
        EXPECT_FALSE(list.onPreShow(system, rectangle, mode));
        EXPECT_EQ(list.getFocusIndex(), after) << focus;
    }
    list.setFocusIndex(6);
    EXPECT_EQ(list.getActiveCellData(0), "r");
    EXPECT_EQ(list.getWActiveCellData(1), u"");
}

// An action that keeps the events it was given.
class RecordingAction : public vosk::mosk::Action {
public:
    bool onEvent(vosk::mosk::System&, vosk::mosk::Rectangle& rectangle, vosk::mosk::Mode& mode,
                 vosk::mosk::EventData& event) override {
        events.push_back(event);
        sizes.push_back(rectangle.size.x + rectangle.size.y + rectangle.position.x + rectangle.position.y);
        levels.push_back(mode.targetLevel() + mode.currentLevel());
        return true;
    }
    std::vector<vosk::mosk::EventData> events;
    std::vector<float> sizes, levels;
};

// A stream that answers every visit and keeps the labels of the data and action fields.
class LabelStream : public vosk::mosk::Stream {
public:
    bool stream() override { return true; }
    bool streamAction(vosk::mosk::System&, vosk::mosk::Action*& object, const char* label,
                      vosk::mosk::RuntimeClass*) override {
        labels.push_back(label);
        object = action;
        return true;
    }
    bool streamData(vosk::mosk::System&, vosk::mosk::Data*&, const char* label, vosk::mosk::RuntimeClass*) override {
        labels.push_back(label);
        return labels.size() < failAt;
    }
    std::vector<std::string> labels;
    vosk::mosk::Action* action = nullptr;
    size_t failAt = 99;
};

TEST(QvListBoxData, RowZeroRunsTheCreateNewActionThatTheFieldsName) {
    menutest::PictureSystem system;
    QvListBoxData list;
    list.addCellData(0, std::string("new"), 1, 1, 1, 1);
    EXPECT_TRUE(list.indexSelected(system));  // no action
    RecordingAction action;
    LabelStream fields;
    fields.action = &action;
    EXPECT_TRUE(list.onStream(system, fields));
    EXPECT_EQ(fields.labels, (std::vector<std::string>{"Create new action", "Create new string", "Profile name"}));
    list.setFocusIndex(2);
    EXPECT_FALSE(list.indexSelected(system));
    EXPECT_TRUE(action.events.empty());
    list.setFocusIndex(0);
    EXPECT_TRUE(list.indexSelected(system));
    ASSERT_EQ(action.events.size(), 1u);
    EXPECT_EQ(action.events[0].eventType, vosk::mosk::EventData::ButtonPress);
    EXPECT_EQ(action.events[0].inputIndex, 1);
    EXPECT_EQ(action.events[0].value0, 0.0f);
    EXPECT_EQ(action.sizes[0], 0.0f);
    EXPECT_EQ(action.levels[0], 2.0f);

    LabelStream failing;
    failing.failAt = 2;
    EXPECT_FALSE(list.onStream(system, failing));
    EXPECT_EQ(failing.labels.size(), 2u);  // the third field is not visited
    fields.action = nullptr;
    EXPECT_TRUE(list.onStream(system, fields));
}

TEST(QvListBoxData, TheTextCacheIsMadeOnlyForANewLineCountAndChangedCellsDropTheirBlocks) {
    QvListBoxData list;
    threeByThree(list);
    vosk::zarn::menu::QuadOutputCache* first = list.enableCache(20);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.enableCache(20), first);
    EXPECT_EQ(list.getTextCache(), first);
    for (int row = 0; row < 3; ++row) list.getCellData(list.getColData(1), row)->cacheBlock = row + 1;
    EXPECT_NE(list.enableCache(30), nullptr);
    EXPECT_EQ(list.getNrOfCahcheLines(), 30);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) EXPECT_EQ(list.getCellData(list.getColData(c), row)->cacheBlock, -1);

    // A replaced or cleared cell and every cell of a flushed cache lose their block.
    auto block = [&](int row) { return list.getCellData(list.getColData(1), row)->cacheBlock; };
    for (int row = 0; row < 3; ++row) list.getCellData(list.getColData(1), row)->cacheBlock = 5;
    list.replaceCellData(1, 0, std::string("new"), 1, 1, 1, 1);
    list.clearCellData(1, 1);
    EXPECT_EQ(std::vector<int>({block(0), block(1), block(2)}), (std::vector<int>{-1, -1, 5}));
    list.flushTextCache();
    EXPECT_EQ(block(2), -1);
}

// Every menu class of this program is asked for by one of the two modules' lists, so that no
// program linking the static libraries drops the unit that registers it.
TEST(GameMenuClasses, EveryMenuClassIsKeptByAModule) {
    const auto& engine = vosk::zarn::menu::menuClasses();
    const auto& game = vosk::qv::menu::gameMenuClasses();
    for (vosk::mosk::RuntimeClass* c = vosk::mosk::RuntimeClass::firstClass(nullptr); c != nullptr;
         c = vosk::mosk::RuntimeClass::nextClass(c, nullptr)) {
        const std::string name = c->fullName();
        if (name.rfind("vosk::mosk::", 0) != 0 && name.rfind("vosk::zarn::menu::", 0) != 0) continue;
        EXPECT_TRUE(std::find(engine.begin(), engine.end(), c) != engine.end() ||
                    std::find(game.begin(), game.end(), c) != game.end())
            << name;
    }
    EXPECT_NE(std::find(game.begin(), game.end(), vosk::mosk::QvLocaleNode::absoluteClass()), game.end());
}

}  // namespace
