#pragma once
// The row store of every list of the game's menus: columns of cells, a row being the cells of one
// index in every column and the number of rows the number of cells of column 0. A cell holds a
// narrow text and a wide text (the is-wide flag says which one shows), or a picture with its
// placement, a colour and a row background. The list box node that shows the data is told of
// focus and scroll requests through its command queue; every operation works without one.
#include <memory>
#include <string>
#include <vector>

#include "Engine/GameMenu/BlendFunc.h"
#include "menuframework/Data.h"

namespace vosk::zarn::menu {
class QuadOutputCache;
}

namespace vosk::mosk {

class Action;
class Mode;
class QvNewListBoxNode;
class Rectangle;

// The comparison of the alpha test; -1 for none.
using AlphaFunc = int;

// The framework's base of list data: the focus row.
class ListBoxData : public Data {
    MOSK_RUNTIME_CLASS(ListBoxData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit ListBoxData(const char* name = nullptr) : Data(name) {}
    int character(System& /*system*/, int /*index*/, int /*position*/) override { return 0; }
    int indexCount(System& /*system*/) override { return 0; }
    virtual void setFocusIndex(int index) { m_focusIndex = index; }
    virtual bool indexSelected(System& /*system*/) { return false; }
    virtual bool onPreShow(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/) { return false; }
    int focusIndex() const { return m_focusIndex; }

private:
    int m_focusIndex = 0;
};

class QvListBoxData : public ListBoxData {
    MOSK_RUNTIME_CLASS(QvListBoxData);

public:
    using ListBoxData::character;
    using ListBoxData::set;
    using ListBoxData::value;

    struct CellData {
        std::string text;
        std::u16string wideText;
        bool isWide = false;
        float red = 1, green = 1, blue = 1, alpha = 1;
        int picture = 0;
        float pictureWidth = 0, pictureHeight = 0, pictureXOffset = 0, pictureYOffset = 0;
        bool isPicture = false;
        bool hasBackground = false;
        // Red, green, blue, alpha, then the band's x offset, y offset and height.
        float background[7] = {0, 0, 0, 0, 0, 0, 0};
        int cacheBlock = -1;
    };
    struct ColData {
        int index = 0;
        std::vector<CellData> cells;
        int offset = 0;
        bool visible = true;
        int maxStringWidth = 0;
    };

    // Makes column 0, visible at offset 0.
    explicit QvListBoxData(const char* name = nullptr);
    ~QvListBoxData() override;

    // ---- Columns ----
    bool addColumn(int offset);
    bool addHiddenColumn();
    int getNumberOfCols() const { return static_cast<int>(m_columns.size()); }
    ColData* getColData(int column) const;
    bool isVisible(int column) const;
    // The column the column accessors, character and getColWidth work on; none for a missing one.
    void setActiveCol(int column) { m_activeCol = getColData(column); }
    // The active column's offset (the name notwithstanding).
    void setColWidth(int value);
    int getColOffset() const { return m_activeCol != nullptr ? m_activeCol->offset : 0; }
    void setMaxStringWidth(int width);
    int getMaxStringWidth() const { return m_activeCol != nullptr ? m_activeCol->maxStringWidth : 0; }
    // The next visible column's offset - the active column's - 10; the node's width - 30 for the
    // last visible one (0 without a node); -10 without an active column.
    int getColWidth() const;

    // ---- Cells: every modifying form answers true, also when it did nothing ----
    bool addCellData(int column, const std::string& text, float red, float green, float blue, float alpha);
    bool addCellData(int column, const std::u16string& text, float red, float green, float blue, float alpha);
    bool addCellData(int column, int picture, float width, float height, float xOffset, float yOffset);
    // Before the cell at row; nothing when the column has no cell there.
    bool insertCellData(int column, int row, const std::string& text, float red, float green, float blue, float alpha);
    bool insertCellData(int column, int row, const std::u16string& text, float red, float green, float blue,
                        float alpha);
    bool insertCellData(int column, int row, int picture, float width, float height, float xOffset, float yOffset);
    // A missing cell is appended at the column's end (not at row). The text forms keep the wide or
    // narrow text of the other kind, the picture and the background; the picture form keeps the texts
    // and the colour.
    bool replaceCellData(int column, int row, const std::string& text, float red, float green, float blue, float alpha);
    bool replaceCellData(int column, int row, const std::u16string& text, float red, float green, float blue,
                         float alpha);
    bool replaceCellData(int column, int row, int picture, float width, float height, float xOffset, float yOffset);
    // Takes the source's content but not its seven background values; a missing cell stays missing.
    bool replaceCellData(int column, int row, const CellData* source);

    std::string getCellData(int column, int row) const;
    std::u16string getWCellData(int column, int row) const;
    std::string getActiveCellData(int column) const { return getCellData(column, focusIndex()); }
    std::u16string getWActiveCellData(int column) const { return getWCellData(column, focusIndex()); }
    CellData* getCellData(ColData* column, int row) const;
    void getColor(int column, int row, float* red, float* green, float* blue, float* alpha) const;
    void setColor(int column, int row, float red, float green, float blue, float alpha);
    bool isPicture(int column, int row) const;
    int getPicture(int column, int row) const;
    float getPictureWidth(int column, int row) const { return pictureValue(column, row, &CellData::pictureWidth); }
    float getPictureHeight(int column, int row) const { return pictureValue(column, row, &CellData::pictureHeight); }
    float getPictureXoffset(int column, int row) const { return pictureValue(column, row, &CellData::pictureXOffset); }
    float getPictureYoffset(int column, int row) const { return pictureValue(column, row, &CellData::pictureYOffset); }
    // The menu system's handle of the picture; 0 without a system.
    static int getPictureHandle(System* system, const std::string& name);

    // ---- Backgrounds ----
    // To the first column (in order) that has the row.
    bool addBackgroundToRow(int row, float red, float green, float blue, float alpha, float xOffset, float yOffset,
                            float height);
    bool hasBackground(int row) const;
    bool getBackgroundInfo(int row, float* red, float* green, float* blue, float* alpha, float* xOffset, float* yOffset,
                           float* height) const;

    // ---- Rows ----
    int getNumberOfRows() const { return static_cast<int>(m_columns.front()->cells.size()); }
    bool removeRow(int row);
    bool clearCellData(int column, int row);
    bool clearRow(int row);
    bool copyRow(int from, int to);
    // Copies, then empties the source row; the number of rows stays.
    bool moveRow(int from, int to);
    // Every cell goes (the columns stay), the scroll index is set to 0; the focus stays.
    bool clearAll();
    // The first row whose narrow text equals text; -1 when none or the column is missing.
    int findRow(int column, const std::string& text) const;
    int findRow(int column1, const std::string& text1, int column2, const std::string& text2) const;

    // ---- Focus, scrolling and the node ----
    int getActiveRow() const { return focusIndex(); }
    int getFocusIndex() const { return focusIndex(); }
    // Queues command 7 at the node when the row changed.
    void setFocusIndex(int row) override;
    // With a node: stores row and queues command 8; without one nothing changes.
    void setScrollIndex(int row);
    int getScrollIndex() const { return m_scrollIndex; }
    // The node's first visible row, 0 without a node.
    virtual int scrollIndex();
    // Commands 1 to 6 at the node; false without one.
    bool moveUp() { return queue(1); }
    bool moveDown() { return queue(2); }
    bool scrollUp() { return queue(3); }
    bool scrollDown() { return queue(4); }
    bool pageUp() { return queue(5); }
    bool pageDown() { return queue(6); }
    void update(System& system);
    int getVisibleCount() const;
    void setListBoxNode(QvNewListBoxNode* node) { m_listBoxNode = node; }
    QvNewListBoxNode* getListBoxNode() const { return m_listBoxNode; }

    // ---- Style ----
    void setOutline(bool on) { m_outline = on; }
    bool getOutline() const { return m_outline; }
    void setNewOutline(bool on) { m_newOutline = on; }
    bool getNewOutline() const { return m_newOutline; }
    void setChatOutline(bool on) { m_chatOutline = on; }
    bool getChatOutline() const { return m_chatOutline; }
    void setShowScrollbar(bool on) { m_showScrollbar = on; }
    bool getShowScrollbar() const { return m_showScrollbar; }
    void setYTextOffset(float offset) { m_yTextOffset = offset; }
    float getYTextOffset() const { return m_yTextOffset; }
    void setNumberOfElementsToDraw(int count) { m_elementsToDraw = count; }
    int getNumberOfElementsToDraw() const { return m_elementsToDraw; }
    void setScrollModifier(float modifier) { m_scrollModifier = modifier; }
    float getScrollModifier() const { return m_scrollModifier; }
    void setSourceFunc(BlendFunc f) { m_sourceFunc = f; }
    BlendFunc getSourceFunc() const { return m_sourceFunc; }
    void setDestFunc(BlendFunc f) { m_destFunc = f; }
    BlendFunc getDestFunc() const { return m_destFunc; }
    void setAlphaTest(AlphaFunc f) { m_alphaTest = f; }
    AlphaFunc getAlphaTest() const { return m_alphaTest; }
    void setAlphaRef(unsigned char ref) { m_alphaRef = ref; }
    unsigned char getAlphaRef() const { return m_alphaRef; }
    void setScrWidth(int width) { m_scrWidth = width; }
    int getScrWidth() const { return m_scrWidth; }

    // ---- Text cache ----
    // A new cache of that many lines, only when the number changed; every cell loses its block.
    zarn::menu::QuadOutputCache* enableCache(int lines);
    void flushTextCache();
    int getNrOfCahcheLines() const { return m_cacheLines; }
    zarn::menu::QuadOutputCache* getTextCache() const { return m_textCache.get(); }
    // Puts cache in the place of the text cache (same number of lines); every cell loses its block.
    void setTextCache(std::unique_ptr<zarn::menu::QuadOutputCache> cache);

    // ---- The data-object interface ----
    // The active column's character at row and position, sign-extended; 0 for a picture cell.
    int character(System& system, int row, int position) override;
    int indexCount(System& system) override;
    // Row 0 runs the create-new action; false for another focus row.
    bool indexSelected(System& system) override;
    // A focus at or beyond the rows becomes 0.
    bool onPreShow(System& system, Rectangle& rectangle, Mode& mode) override;
    bool onStream(System& system, Stream& stream) override;

private:
    CellData* cellAt(int column, int row) const;
    // A picture cell's value, 0 for another cell or none.
    float pictureValue(int column, int row, float CellData::*value) const;
    // The cell to rewrite, else a new one at the end of the column; null without the column.
    CellData* cellToReplace(int column, int row);
    bool insertCell(int column, int row, CellData cell);
    void dropCacheBlock(CellData& cell);
    void forgetCacheBlocks();
    bool queue(int command);

    QvNewListBoxNode* m_listBoxNode = nullptr;
    Action* m_createNewAction = nullptr;
    Data* m_createNewString = nullptr;
    Data* m_profileName = nullptr;
    bool m_outline = false, m_newOutline = false, m_chatOutline = false;
    bool m_showScrollbar = true;
    float m_yTextOffset = 0;
    int m_scrollIndex = 0;
    int m_elementsToDraw = 20;
    float m_scrollModifier = 1.0f;
    BlendFunc m_sourceFunc = BF_SRC_ALPHA;
    BlendFunc m_destFunc = BF_ONE_MINUS_SRC_ALPHA;
    AlphaFunc m_alphaTest = -1;
    unsigned char m_alphaRef = 0;
    int m_scrWidth = 800;
    std::unique_ptr<zarn::menu::QuadOutputCache> m_textCache;
    int m_cacheLines = 0;
    std::vector<std::unique_ptr<ColData>> m_columns;
    ColData* m_activeCol = nullptr;
};

}  // namespace vosk::mosk
