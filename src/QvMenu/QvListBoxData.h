#pragma once
// A named list of columns of cells, as the menu keeps its data for list boxes, with the look of its
// text: outlined or not, and the two blend factors. A row is the cells of one index in every
// column; the number of rows is the number of cells of the first column. A cell holds a text with
// its colour, or a picture handle with its placement (always white). The server draws nothing:
// the cells, the focus and the look are kept and read.
#include <string>
#include <vector>

#include "Engine/GameMenu/BlendFunc.h"

namespace vosk::mosk {

class System;

class QvListBoxData {
public:
    struct Colour {
        float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
        bool operator==(const Colour&) const = default;
    };
    struct Cell {
        std::u16string text;
        Colour colour;
        bool picture = false;
        int pictureHandle = 0;
        float width = 0.0f, height = 0.0f, xOffset = 0.0f, yOffset = 0.0f;
    };

    // Makes the first column, visible.
    explicit QvListBoxData(std::string name);
    virtual ~QvListBoxData() = default;
    QvListBoxData(const QvListBoxData&) = delete;
    QvListBoxData& operator=(const QvListBoxData&) = delete;

    const std::string& getName() const { return mName; }
    // Further columns, in index order; a hidden one holds data only.
    void addColumn() { mColumns.push_back(Column{}); }
    void addHiddenColumn() { mColumns.push_back(Column{true, 0.0f, {}}); }
    int getNumberOfColumns() const { return static_cast<int>(mColumns.size()); }
    bool isColumnHidden(int column) const { return hasColumn(column) && mColumns[index(column)].hidden; }
    // A column's width as the menu lays it out (0 until set); nothing for a column the list lacks.
    void setColumnWidth(int column, float width) {
        if (hasColumn(column)) mColumns[index(column)].width = width;
    }
    float getColumnWidth(int column) const { return hasColumn(column) ? mColumns[index(column)].width : 0.0f; }

    int getNumberOfRows() const { return static_cast<int>(mColumns[0].cells.size()); }
    // The cells of one column (it may have more or fewer than the first).
    int getNumberOfCells(int column) const {
        return hasColumn(column) ? static_cast<int>(mColumns[index(column)].cells.size()) : 0;
    }

    // Each appends one cell at the end of the column; nothing for a column the list does not have.
    void addCellData(int column, const std::string& text, float red, float green, float blue, float alpha);
    void addCellData(int column, const std::u16string& text, float red, float green, float blue, float alpha);
    void addCellData(int column, int pictureHandle, float width, float height, float xOffset, float yOffset);
    // Each rewrites the cell as a cell of its kind, or appends one when the column has no such row.
    void replaceCellData(int column, int row, const std::string& text, float red, float green, float blue,
                         float alpha);
    void replaceCellData(int column, int row, const std::u16string& text, float red, float green, float blue,
                         float alpha);
    void replaceCellData(int column, int row, int pictureHandle, float width, float height, float xOffset,
                         float yOffset);
    // Removes every cell; the first visible row becomes 0. Always true.
    bool clearAll();
    // Removes the cell of that index from every column that has one. Always true.
    bool removeRow(int row);
    // The first row whose cells in both columns equal the texts; -1 when none or a column is missing.
    int findRow(int column1, const std::string& text1, int column2, const std::string& text2) const;

    // The cell; null when the list does not have it.
    const Cell* getCell(int column, int row) const;
    // A cell's text with each character narrowed to a byte ("?" for one above 255); the empty text
    // for a cell the list does not have.
    std::string getCellData(int column, int row) const;
    const std::u16string& getWCellData(int column, int row) const;
    // The cell of the column in the focused row.
    std::string getActiveCellData(int column) const { return getCellData(column, mFocusIndex); }

    // The focused (highlighted) row; the first at the start.
    int getFocusIndex() const { return mFocusIndex; }
    virtual void setFocusIndex(int row) { mFocusIndex = row; }
    // The first visible row. Without a list box showing the list the server has nothing to scroll:
    // the row is kept all the same, for what reads it.
    int getScrollIndex() const { return mScrollIndex; }
    void setScrollIndex(int row) { mScrollIndex = row; }

    // The handle the menu system gives the picture.
    static int getPictureHandle(System* system, const std::string& picturePath);

    // ---- Rows of text cells, as the chat lists keep them ----
    // Keeps that many rows in every column: rows beyond it go, new cells are empty. Below 0 is 0.
    void setNumberOfRows(int rows);
    // Sets a text cell of an existing row, making the column (visible) when the list has none yet.
    void setWCellData(int column, int row, std::u16string text);
    // Empties every cell of the row.
    void clearRow(int row);
    // Copies the row's cells over the other row's (a cell the other row lacks is appended) and
    // empties the row; the number of rows stays. Always true.
    bool moveRow(int from, int to);
    // The lines of text the list's cache holds (0 until set); the server draws nothing, so the
    // number is all it keeps.
    void enableCache(int lines) { mCacheLines = lines; }
    int getCacheLines() const { return mCacheLines; }
    // The drawing of the list's text: outlined or not, and the alpha test's function and reference.
    bool getOutline() const { return mOutline; }
    void setOutline(bool on) { mOutline = on; }
    int getAlphaFunction() const { return mAlphaFunction; }
    void setAlphaFunction(int function) { mAlphaFunction = function; }
    float getAlphaReference() const { return mAlphaReference; }
    void setAlphaReference(float reference) { mAlphaReference = reference; }

    bool getChatOutline() const { return mChatOutline; }
    void setChatOutline(bool on) { mChatOutline = on; }
    BlendFunc getSourceFunc() const { return mSourceFunc; }
    void setSourceFunc(BlendFunc f) { mSourceFunc = f; }
    BlendFunc getDestFunc() const { return mDestFunc; }
    void setDestFunc(BlendFunc f) { mDestFunc = f; }
    // The selected row, -1 for none.
    int getSelectedRow() const { return mSelectedRow; }
    void setSelectedRow(int row) { mSelectedRow = row; }

private:
    struct Column {
        bool hidden = false;
        float width = 0.0f;
        std::vector<Cell> cells;
    };
    static size_t index(int value) { return static_cast<size_t>(value); }
    bool hasColumn(int column) const { return column >= 0 && index(column) < mColumns.size(); }
    Cell* cell(int column, int row);
    // The cell to rewrite, or a new one at the end of the column; null without the column.
    Cell* cellToReplace(int column, int row);
    void setText(int column, int row, std::u16string text, Colour colour, bool append);
    void setPicture(int column, int row, int handle, float width, float height, float x, float y, bool append);

    std::string mName;
    std::vector<Column> mColumns;
    int mFocusIndex = 0;
    int mScrollIndex = 0;
    bool mChatOutline = false;
    BlendFunc mSourceFunc = BF_SRC_ALPHA;
    BlendFunc mDestFunc = BF_ONE_MINUS_SRC_ALPHA;
    int mSelectedRow = -1;
    int mCacheLines = 0;
    bool mOutline = false;
    int mAlphaFunction = -1;  // no comparison
    float mAlphaReference = 0.0f;
};

}  // namespace vosk::mosk
