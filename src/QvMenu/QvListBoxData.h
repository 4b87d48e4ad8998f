#pragma once
// A list of rows of text cells, as the menu keeps its data for list boxes, with the look of its
// text: outlined or not, and the two blend factors. The server draws nothing: the rows and the look
// are kept and read, so far for the chat message list "ChatMessages".
#include <string>
#include <vector>

#include "Engine/GameMenu/BlendFunc.h"

namespace vosk::mosk {

class QvListBoxData {
public:
    explicit QvListBoxData(std::string name) : mName(std::move(name)) {}

    const std::string& getName() const { return mName; }
    int getNumberOfRows() const { return static_cast<int>(mRows.size()); }
    // Keeps that many rows: rows beyond it go, new rows are empty. Below 0 is taken as 0.
    void setNumberOfRows(int rows) { mRows.resize(rows < 0 ? 0u : static_cast<size_t>(rows)); }
    // The text of a cell; the empty text for a cell the list does not have.
    const std::u16string& getWCellData(int row, int column) const {
        static const std::u16string none;
        if (row < 0 || row >= getNumberOfRows() || column < 0) return none;
        const std::vector<std::u16string>& cells = mRows[static_cast<size_t>(row)];
        return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)] : none;
    }
    // The cell's text with each character narrowed to a byte ("?" for one above 255).
    std::string getActiveCellData(int row, int column) const {
        std::string text;
        for (char16_t c : getWCellData(row, column)) text.push_back(c < 256 ? static_cast<char>(c) : '?');
        return text;
    }
    // Sets a cell of an existing row; a row the list does not have is left alone.
    void setWCellData(int row, int column, std::u16string text) {
        if (row < 0 || row >= getNumberOfRows() || column < 0) return;
        std::vector<std::u16string>& cells = mRows[static_cast<size_t>(row)];
        if (static_cast<size_t>(column) >= cells.size()) cells.resize(static_cast<size_t>(column) + 1);
        cells[static_cast<size_t>(column)] = std::move(text);
    }
    // Empties every cell of the row.
    void clearRow(int row) {
        if (row >= 0 && row < getNumberOfRows()) mRows[static_cast<size_t>(row)].clear();
    }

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
    std::string mName;
    bool mChatOutline = false;
    BlendFunc mSourceFunc = BF_SRC_ALPHA;
    BlendFunc mDestFunc = BF_ONE_MINUS_SRC_ALPHA;
    int mSelectedRow = -1;
    std::vector<std::vector<std::u16string>> mRows;
};

}  // namespace vosk::mosk
