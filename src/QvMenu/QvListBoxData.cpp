#include "QvMenu/QvListBoxData.h"

#include <utility>

#include "menuframework/System.h"

namespace vosk::mosk {

namespace {

std::u16string widened(const std::string& text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text) wide.push_back(char16_t(static_cast<unsigned char>(c)));
    return wide;
}

}  // namespace

QvListBoxData::QvListBoxData(std::string name) : mName(std::move(name)), mColumns(1) {}

QvListBoxData::Cell* QvListBoxData::cell(int column, int row) {
    if (!hasColumn(column) || row < 0) return nullptr;
    std::vector<Cell>& cells = mColumns[index(column)].cells;
    return index(row) < cells.size() ? &cells[index(row)] : nullptr;
}

const QvListBoxData::Cell* QvListBoxData::getCell(int column, int row) const {
    return const_cast<QvListBoxData*>(this)->cell(column, row);
}

QvListBoxData::Cell* QvListBoxData::cellToReplace(int column, int row) {
    if (Cell* existing = cell(column, row)) return existing;
    if (!hasColumn(column)) return nullptr;
    return &mColumns[index(column)].cells.emplace_back();
}

void QvListBoxData::setText(int column, int row, std::u16string text, Colour colour, bool append) {
    Cell* target = append ? (hasColumn(column) ? &mColumns[index(column)].cells.emplace_back() : nullptr)
                          : cellToReplace(column, row);
    if (target == nullptr) return;
    if (target->text != text) target->text = std::move(text);
    target->colour = colour;
    target->picture = false;
}

void QvListBoxData::setPicture(int column, int row, int handle, float width, float height, float x, float y,
                               bool append) {
    Cell* target = append ? (hasColumn(column) ? &mColumns[index(column)].cells.emplace_back() : nullptr)
                          : cellToReplace(column, row);
    if (target == nullptr) return;
    target->picture = true;
    target->pictureHandle = handle;
    target->width = width;
    target->height = height;
    target->xOffset = x;
    target->yOffset = y;
    target->colour = Colour{};
}

void QvListBoxData::addCellData(int column, const std::string& text, float red, float green, float blue,
                                float alpha) {
    setText(column, 0, widened(text), Colour{red, green, blue, alpha}, true);
}

void QvListBoxData::addCellData(int column, const std::u16string& text, float red, float green, float blue,
                                float alpha) {
    setText(column, 0, text, Colour{red, green, blue, alpha}, true);
}

void QvListBoxData::addCellData(int column, int pictureHandle, float width, float height, float xOffset,
                                float yOffset) {
    setPicture(column, 0, pictureHandle, width, height, xOffset, yOffset, true);
}

void QvListBoxData::replaceCellData(int column, int row, const std::string& text, float red, float green,
                                    float blue, float alpha) {
    setText(column, row, widened(text), Colour{red, green, blue, alpha}, false);
}

void QvListBoxData::replaceCellData(int column, int row, const std::u16string& text, float red, float green,
                                    float blue, float alpha) {
    setText(column, row, text, Colour{red, green, blue, alpha}, false);
}

void QvListBoxData::replaceCellData(int column, int row, int pictureHandle, float width, float height,
                                    float xOffset, float yOffset) {
    setPicture(column, row, pictureHandle, width, height, xOffset, yOffset, false);
}

bool QvListBoxData::clearAll() {
    for (Column& column : mColumns) column.cells.clear();
    mScrollIndex = 0;
    return true;
}

bool QvListBoxData::removeRow(int row) {
    if (row < 0) return true;
    for (Column& column : mColumns)
        if (index(row) < column.cells.size()) column.cells.erase(column.cells.begin() + row);
    return true;
}

int QvListBoxData::findRow(int column1, const std::string& text1, int column2, const std::string& text2) const {
    if (!hasColumn(column1) || !hasColumn(column2)) return -1;
    const std::u16string wide1 = widened(text1), wide2 = widened(text2);
    for (int row = 0; row < getNumberOfRows(); ++row) {
        const Cell* first = getCell(column1, row);
        const Cell* second = getCell(column2, row);
        if (first != nullptr && second != nullptr && first->text == wide1 && second->text == wide2) return row;
    }
    return -1;
}

const std::u16string& QvListBoxData::getWCellData(int column, int row) const {
    static const std::u16string none;
    const Cell* found = getCell(column, row);
    return found != nullptr ? found->text : none;
}

std::string QvListBoxData::getCellData(int column, int row) const {
    std::string text;
    for (char16_t c : getWCellData(column, row)) text.push_back(c < 256 ? static_cast<char>(c) : '?');
    return text;
}

int QvListBoxData::getPictureHandle(System* system, const std::string& picturePath) {
    return system != nullptr ? system->pictureHandle(picturePath.c_str()) : 0;
}

void QvListBoxData::setNumberOfRows(int rows) {
    const size_t count = rows < 0 ? 0u : index(rows);
    for (Column& column : mColumns) column.cells.resize(count);
}

void QvListBoxData::setWCellData(int column, int row, std::u16string text) {
    if (row < 0 || row >= getNumberOfRows() || column < 0) return;
    while (!hasColumn(column)) addColumn();
    std::vector<Cell>& cells = mColumns[index(column)].cells;
    if (cells.size() <= index(row)) cells.resize(index(row) + 1);
    cells[index(row)].text = std::move(text);
    cells[index(row)].picture = false;
}

void QvListBoxData::clearRow(int row) {
    for (Column& column : mColumns)
        if (row >= 0 && index(row) < column.cells.size()) column.cells[index(row)] = Cell{};
}

bool QvListBoxData::moveRow(int from, int to) {
    if (from < 0 || to < 0 || from == to) return true;
    for (Column& column : mColumns) {
        if (index(from) >= column.cells.size()) continue;
        Cell moved = column.cells[index(from)];
        if (index(to) < column.cells.size())
            column.cells[index(to)] = std::move(moved);
        else
            column.cells.push_back(std::move(moved));
    }
    clearRow(from);
    return true;
}

}  // namespace vosk::mosk
