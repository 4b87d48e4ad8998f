/*
 * Keeps list rows as parallel columns of cells and passes focus and scroll requests on to the node
 * that shows them. Callers fill the columns one at a time, so a row lines up only when each column
 * receives, inserts and loses cells in step; no method here evens them out. Cell access by number
 * runs through getColData and getCellData, which answer null outside the range, and the modifying
 * methods then quietly do nothing or append. A cell may own a block of the text cache, and the
 * methods that rewrite or remove content must release that block or flush the cache, or the number
 * would outlive the text it was made for.
 */
#include "QvMenu/QvListBoxData.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Engine/GameMenu/Texture.h"
#include "Engine/Math/MathUtils.h"
#include "QvMenu/QvListBoxNode.h"
#include "menuframework/Action.h"
#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(ListBoxData, Data, "vosk::mosk::ListBoxData");
MOSK_RUNTIME_CLASS_DEFINE(QvListBoxData, ListBoxData, "vosk::mosk::QvListBoxData");

namespace {

QvListBoxData::CellData textCell(std::string text, float red, float green, float blue, float alpha) {
    QvListBoxData::CellData cell;
    cell.text = std::move(text);
    cell.red = red, cell.green = green, cell.blue = blue, cell.alpha = alpha;
    return cell;
}

QvListBoxData::CellData wideCell(std::u16string text, float red, float green, float blue, float alpha) {
    QvListBoxData::CellData cell;
    cell.wideText = std::move(text);
    cell.isWide = true;
    cell.red = red, cell.green = green, cell.blue = blue, cell.alpha = alpha;
    return cell;
}

// Sets only the picture fields and the picture flag. Texts, colour and the wide flag stay, which
// is why the replacing form clears the wide flag itself.
void placePicture(QvListBoxData::CellData& cell, int picture, float width, float height, float x, float y) {
    cell.picture = picture;
    cell.pictureWidth = width, cell.pictureHeight = height, cell.pictureXOffset = x, cell.pictureYOffset = y;
    cell.isPicture = true;
}

QvListBoxData::CellData pictureCell(int picture, float width, float height, float x, float y) {
    QvListBoxData::CellData cell;
    placePicture(cell, picture, width, height, x, y);
    return cell;
}

}  // namespace

// Column 0 must always exist, because getNumberOfRows reads the front column without a check. No
// method removes a column, so making it here is enough.
QvListBoxData::QvListBoxData(const char* name) : ListBoxData(name) { addColumn(0); }

QvListBoxData::~QvListBoxData() {
    // The node may have been given other data since, so its pointer is cleared only while it still
    // names this object. A node that goes first must have been taken off with
    // setListBoxNode(nullptr), as it is read here.
    if (m_listBoxNode != nullptr && m_listBoxNode->getListBoxData() == this) m_listBoxNode->setListBoxData(nullptr);
}

bool QvListBoxData::addColumn(int offset) {
    // Each column is allocated on its own so that its address stays put when the vector grows;
    // m_activeCol keeps such a plain pointer across later additions. A new column starts without
    // cells, even when the others already have rows.
    auto column = std::make_unique<ColData>();
    column->index = getNumberOfCols();
    column->offset = offset;
    m_columns.push_back(std::move(column));
    return true;
}

// A hidden column keeps its number and takes cells like the others; getColWidth passes over it
// when it looks for the next column.
bool QvListBoxData::addHiddenColumn() {
    addColumn(0);
    m_columns.back()->visible = false;
    return true;
}

QvListBoxData::ColData* QvListBoxData::getColData(int column) const {
    return column >= 0 && column < getNumberOfCols() ? m_columns[static_cast<size_t>(column)].get() : nullptr;
}

bool QvListBoxData::isVisible(int column) const {
    const ColData* found = getColData(column);
    return found != nullptr && found->visible;
}

void QvListBoxData::setColWidth(int value) {
    if (m_activeCol != nullptr) m_activeCol->offset = value;
}

void QvListBoxData::setMaxStringWidth(int width) {
    if (m_activeCol != nullptr) m_activeCol->maxStringWidth = width;
}

// With the active column at 10 and the next visible one at 200, the answer is 200 - 10 - 10 = 180.
// Hidden columns between them are skipped. For the last visible column in a node 400 wide it is
// 370 - 10 - 10 = 350, and without a node -20.
int QvListBoxData::getColWidth() const {
    if (m_activeCol == nullptr) return -10;
    const int offset = m_activeCol->offset;
    for (int c = m_activeCol->index + 1; c < getNumberOfCols(); ++c)
        if (m_columns[static_cast<size_t>(c)]->visible) return m_columns[static_cast<size_t>(c)]->offset - offset - 10;
    const int edge = m_listBoxNode != nullptr ? zarn::wholeNumberOf(m_listBoxNode->getWidth() - 30) : 0;
    // The subtraction is done in long long and then clamped, since an extreme offset could
    // overflow an int.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(edge) - offset - 10, INT32_MIN, INT32_MAX));
}

// The pointer reaches into the column's vector, so it holds only until a cell of that column is
// added, inserted or erased. A null column is accepted, which lets callers pass the result of
// getColData straight in.
QvListBoxData::CellData* QvListBoxData::getCellData(ColData* column, int row) const {
    if (column == nullptr || row < 0 || static_cast<size_t>(row) >= column->cells.size()) return nullptr;
    return &column->cells[static_cast<size_t>(row)];
}

QvListBoxData::CellData* QvListBoxData::cellAt(int column, int row) const {
    return getCellData(getColData(column), row);
}

// Releases the cache block before the caller rewrites an existing cell. A negative row counts as
// missing as well, and a column of 3 cells asked for row 7 gets its new cell at row 3. The result
// must be used before the column changes again.
QvListBoxData::CellData* QvListBoxData::cellToReplace(int column, int row) {
    if (CellData* existing = cellAt(column, row)) {
        dropCacheBlock(*existing);
        return existing;
    }
    ColData* found = getColData(column);
    return found != nullptr ? &found->cells.emplace_back() : nullptr;
}

bool QvListBoxData::insertCell(int column, int row, CellData cell) {
    ColData* found = getColData(column);
    // A row equal to the number of cells is not an insertion point: nothing is added there, and
    // addCellData is the way to append. Only this column moves down, so the same row has to be
    // inserted in the others to keep rows together.
    if (getCellData(found, row) != nullptr) found->cells.insert(found->cells.begin() + row, std::move(cell));
    return true;
}

// -1 stands for no block. The number is reset even without a cache, so the cell never refers to a
// block it has given up.
void QvListBoxData::dropCacheBlock(CellData& cell) {
    if (cell.cacheBlock != -1 && m_textCache != nullptr) m_textCache->clearBlock(cell.cacheBlock);
    cell.cacheBlock = -1;
}

// Resets the numbers alone and leaves the cache untouched. It belongs after the cache has been
// emptied or exchanged, when an old number would point at a block that no longer holds this cell's
// text.
void QvListBoxData::forgetCacheBlocks() {
    for (auto& column : m_columns)
        for (CellData& cell : column->cells) cell.cacheBlock = -1;
}

// Appends to one column only; the row count grows only when that is column 0.
bool QvListBoxData::addCellData(int column, const std::string& text, float red, float green, float blue, float alpha) {
    if (ColData* found = getColData(column)) found->cells.push_back(textCell(text, red, green, blue, alpha));
    return true;
}

bool QvListBoxData::addCellData(int column, const std::u16string& text, float red, float green, float blue,
                                float alpha) {
    if (ColData* found = getColData(column)) found->cells.push_back(wideCell(text, red, green, blue, alpha));
    return true;
}

bool QvListBoxData::addCellData(int column, int picture, float width, float height, float xOffset, float yOffset) {
    if (ColData* found = getColData(column))
        found->cells.push_back(pictureCell(picture, width, height, xOffset, yOffset));
    return true;
}

bool QvListBoxData::insertCellData(int column, int row, const std::string& text, float red, float green, float blue,
                                   float alpha) {
    return insertCell(column, row, textCell(text, red, green, blue, alpha));
}

bool QvListBoxData::insertCellData(int column, int row, const std::u16string& text, float red, float green, float blue,
                                   float alpha) {
    return insertCell(column, row, wideCell(text, red, green, blue, alpha));
}

bool QvListBoxData::insertCellData(int column, int row, int picture, float width, float height, float xOffset,
                                   float yOffset) {
    return insertCell(column, row, pictureCell(picture, width, height, xOffset, yOffset));
}

bool QvListBoxData::replaceCellData(int column, int row, const std::string& text, float red, float green, float blue,
                                    float alpha) {
    // The wide text left behind can still be read with getWCellData; only the flags decide what
    // the cell counts as.
    if (CellData* cell = cellToReplace(column, row)) {
        cell->text = text;
        cell->red = red, cell->green = green, cell->blue = blue, cell->alpha = alpha;
        cell->isPicture = false;
        cell->isWide = false;
    }
    return true;
}

bool QvListBoxData::replaceCellData(int column, int row, const std::u16string& text, float red, float green, float blue,
                                    float alpha) {
    // The narrow text stays as it was, and findRow compares narrow texts, so a search still goes
    // by the earlier narrow content.
    if (CellData* cell = cellToReplace(column, row)) {
        cell->wideText = text;
        cell->red = red, cell->green = green, cell->blue = blue, cell->alpha = alpha;
        cell->isPicture = false;
        cell->isWide = true;
    }
    return true;
}

bool QvListBoxData::replaceCellData(int column, int row, int picture, float width, float height, float xOffset,
                                    float yOffset) {
    if (CellData* cell = cellToReplace(column, row)) {
        placePicture(*cell, picture, width, height, xOffset, yOffset);
        cell->isWide = false;
    }
    return true;
}

bool QvListBoxData::replaceCellData(int column, int row, const CellData* source) {
    CellData* cell = cellAt(column, row);
    // Copying a cell onto itself leaves before the block is dropped, so its cached text survives.
    if (cell == nullptr || source == nullptr || cell == source) return true;
    // The source's block number is deliberately absent from the copies below: a block belongs to
    // one cell, and sharing it would let one cell clear the other's text.
    dropCacheBlock(*cell);
    cell->picture = source->picture;
    cell->isPicture = source->isPicture;
    cell->text = source->text;
    cell->wideText = source->wideText;
    cell->red = source->red, cell->green = source->green, cell->blue = source->blue, cell->alpha = source->alpha;
    cell->pictureWidth = source->pictureWidth, cell->pictureHeight = source->pictureHeight;
    cell->pictureXOffset = source->pictureXOffset, cell->pictureYOffset = source->pictureYOffset;
    cell->hasBackground = source->hasBackground;
    cell->isWide = source->isWide;
    return true;
}

// A missing cell and an empty one both give an empty string. The text is returned for picture
// cells too.
std::string QvListBoxData::getCellData(int column, int row) const {
    const CellData* cell = cellAt(column, row);
    return cell != nullptr ? cell->text : std::string();
}

std::u16string QvListBoxData::getWCellData(int column, int row) const {
    const CellData* cell = cellAt(column, row);
    return cell != nullptr ? cell->wideText : std::u16string();
}

void QvListBoxData::getColor(int column, int row, float* red, float* green, float* blue, float* alpha) const {
    const CellData* cell = cellAt(column, row);
    // The outputs are left untouched for a missing cell, so callers should set them beforehand.
    // Null pointers are allowed for components that are not wanted.
    if (cell == nullptr) return;
    if (red != nullptr) *red = cell->red;
    if (green != nullptr) *green = cell->green;
    if (blue != nullptr) *blue = cell->blue;
    if (alpha != nullptr) *alpha = cell->alpha;
}

void QvListBoxData::setColor(int column, int row, float red, float green, float blue, float alpha) {
    if (CellData* cell = cellAt(column, row))
        cell->red = red, cell->green = green, cell->blue = blue, cell->alpha = alpha;
}

bool QvListBoxData::isPicture(int column, int row) const {
    const CellData* cell = cellAt(column, row);
    return cell != nullptr && cell->isPicture;
}

int QvListBoxData::getPicture(int column, int row) const {
    const CellData* cell = cellAt(column, row);
    return cell != nullptr && cell->isPicture ? cell->picture : 0;
}

// The member pointer picks the field, so the four public picture getters share one check for a
// picture cell.
float QvListBoxData::pictureValue(int column, int row, float CellData::*value) const {
    const CellData* cell = cellAt(column, row);
    return cell != nullptr && cell->isPicture ? cell->*value : 0.0f;
}

int QvListBoxData::getPictureHandle(System* system, const std::string& name) {
    return system != nullptr ? system->pictureHandle(name.c_str()) : 0;
}

bool QvListBoxData::addBackgroundToRow(int row, float red, float green, float blue, float alpha, float xOffset,
                                       float yOffset, float height) {
    for (auto& column : m_columns) {
        CellData* cell = getCellData(column.get(), row);
        if (cell == nullptr) continue;
        // The order must match the background array's layout, which getBackgroundInfo reads back
        // by the same positions.
        const float values[7] = {red, green, blue, alpha, xOffset, yOffset, height};
        std::copy(std::begin(values), std::end(values), cell->background);
        cell->hasBackground = true;
        // One cell carries the background for the whole row. For a row below getNumberOfRows that
        // is the cell in column 0, where hasBackground and getBackgroundInfo look.
        break;
    }
    return true;
}

bool QvListBoxData::hasBackground(int row) const {
    const CellData* cell = cellAt(0, row);
    return cell != nullptr && cell->hasBackground;
}

bool QvListBoxData::getBackgroundInfo(int row, float* red, float* green, float* blue, float* alpha, float* xOffset,
                                      float* yOffset, float* height) const {
    const CellData* cell = cellAt(0, row);
    // The answer is true even when nothing was written. An existing cell hands out its stored
    // values whether or not its flag is set, so hasBackground has to be asked first.
    if (cell == nullptr) return true;
    float* out[7] = {red, green, blue, alpha, xOffset, yOffset, height};
    for (int i = 0; i < 7; ++i)
        if (out[i] != nullptr) *out[i] = cell->background[i];
    return true;
}

// Columns too short to have the row are skipped; in the others the later cells move up by one.
// Focus and scroll index are not adjusted, and onPreShow is what later resets a focus that has
// fallen off the end.
bool QvListBoxData::removeRow(int row) {
    for (auto& column : m_columns) {
        CellData* cell = getCellData(column.get(), row);
        if (cell == nullptr) continue;
        // With a cache present the flush happens at most once per call, since it sets every cell's
        // block to -1, including those in the columns still to come.
        if (cell->cacheBlock != -1) flushTextCache();
        column->cells.erase(column->cells.begin() + row);
    }
    return true;
}

// Puts the cell back to its starting look but keeps it in the column, so row numbers do not
// change. The seven background values stay in place behind the cleared flag.
bool QvListBoxData::clearCellData(int column, int row) {
    CellData* cell = cellAt(column, row);
    if (cell == nullptr) return true;
    cell->text.clear();
    cell->wideText.clear();
    cell->picture = 0;
    cell->isPicture = false;
    cell->red = cell->green = cell->blue = cell->alpha = 1.0f;
    cell->pictureWidth = cell->pictureHeight = cell->pictureXOffset = cell->pictureYOffset = 0.0f;
    cell->hasBackground = false;
    cell->isWide = false;
    dropCacheBlock(*cell);
    return true;
}

bool QvListBoxData::clearRow(int row) {
    for (int column = 0; column < getNumberOfCols(); ++column) clearCellData(column, row);
    return true;
}

// Works column by column. A column without the source cell leaves its target as it was, and one
// without the target cell is skipped, because this form of replaceCellData never appends.
bool QvListBoxData::copyRow(int from, int to) {
    for (int column = 0; column < getNumberOfCols(); ++column)
        if (const CellData* source = cellAt(column, from)) {
            const CellData copy = *source;
            replaceCellData(column, to, &copy);
        }
    return true;
}

// With rows A, B, C, moving 0 to 2 gives an empty row, B, A: the old C is overwritten and nothing
// shifts. The target row must exist, since the source is emptied even when the copy found no place
// to go.
bool QvListBoxData::moveRow(int from, int to) {
    copyRow(from, to);
    clearRow(from);
    return true;
}

bool QvListBoxData::clearAll() {
    bool cached = false;
    for (auto& column : m_columns) {
        // Whether a block is in use has to be found out before the cells go. The cache is then
        // emptied only if needed, and no numbers have to be reset because no cells remain.
        for (const CellData& cell : column->cells) cached = cached || cell.cacheBlock != -1;
        column->cells.clear();
    }
    if (cached && m_textCache != nullptr) m_textCache->clean();
    setScrollIndex(0);
    return true;
}

int QvListBoxData::findRow(int column, const std::string& text) const {
    ColData* found = getColData(column);
    if (found == nullptr) return -1;
    for (size_t row = 0; row < found->cells.size(); ++row)
        if (found->cells[row].text == text) return static_cast<int>(row);
    return -1;
}

int QvListBoxData::findRow(int column1, const std::string& text1, int column2, const std::string& text2) const {
    ColData* first = getColData(column1);
    ColData* second = getColData(column2);
    if (first == nullptr || second == nullptr) return -1;
    // Stops at the shorter column, so neither is read past its end: with 5 and 3 cells only rows 0
    // to 2 are compared. Both texts must match in the same row.
    const size_t rows = std::min(first->cells.size(), second->cells.size());
    for (size_t row = 0; row < rows; ++row)
        if (first->cells[row].text == text1 && second->cells[row].text == text2) return static_cast<int>(row);
    return -1;
}

// Passes on the node's own answer to the command; without a node the request is dropped and not
// kept for later.
bool QvListBoxData::queue(int command) { return m_listBoxNode != nullptr && m_listBoxNode->setState(command); }

void QvListBoxData::setFocusIndex(int row) {
    // Compared before the base stores the new row, as afterwards the two would always be equal.
    // The command is queued only after storing, so the node finds the new focus when it asks. The
    // row is stored without a range check.
    const bool changed = row != focusIndex();
    ListBoxData::setFocusIndex(row);
    if (changed) queue(7);
}

void QvListBoxData::setScrollIndex(int row) {
    if (m_listBoxNode == nullptr) return;
    // This is the row last asked for, returned by getScrollIndex; scrollIndex asks the node where
    // it really stands, and the two can differ.
    m_scrollIndex = row;
    queue(8);
}

int QvListBoxData::scrollIndex() { return m_listBoxNode != nullptr ? m_listBoxNode->getScrollIndex() : 0; }

void QvListBoxData::update(System& system) {
    if (m_listBoxNode != nullptr) m_listBoxNode->update(system);
}

int QvListBoxData::getVisibleCount() const { return m_listBoxNode != nullptr ? m_listBoxNode->getVisibleCount() : 0; }

zarn::menu::QuadOutputCache* QvListBoxData::enableCache(int lines) {
    // The count starts at 0, so asking for 0 lines first returns null and creates nothing.
    if (lines == m_cacheLines) return m_textCache.get();
    m_cacheLines = lines;
    // The old cache is freed before the new one is allocated, so the two never exist together.
    m_textCache.reset();
    m_textCache = std::make_unique<zarn::menu::QuadOutputCache>(8100, lines);
    forgetCacheBlocks();
    return m_textCache.get();
}

// Takes ownership and leaves the line count alone, so a later enableCache with the same count
// returns this cache instead of building another.
void QvListBoxData::setTextCache(std::unique_ptr<zarn::menu::QuadOutputCache> cache) {
    m_textCache = std::move(cache);
    forgetCacheBlocks();
}

void QvListBoxData::flushTextCache() {
    if (m_textCache == nullptr) return;
    m_textCache->clean();
    // Emptying the cache and forgetting the numbers belong together: with only the first step,
    // cells would go on naming blocks that are now empty.
    forgetCacheBlocks();
}

// Needs setActiveCol first, as without an active column every position gives 0. Reading past the
// end also gives 0, so a caller can walk the text up to a terminator. A narrow byte 0xE9 comes
// back as -23, so callers that want the plain code must mask it.
int QvListBoxData::character(System& /*system*/, int row, int position) {
    const CellData* cell = getCellData(m_activeCol, row);
    if (cell == nullptr || cell->isPicture || position < 0) return 0;
    if (cell->isWide)
        return static_cast<size_t>(position) < cell->wideText.size()
                   ? static_cast<int16_t>(cell->wideText[static_cast<size_t>(position)])
                   : 0;
    return static_cast<size_t>(position) < cell->text.size()
               ? static_cast<signed char>(cell->text[static_cast<size_t>(position)])
               : 0;
}

int QvListBoxData::indexCount(System& /*system*/) { return getNumberOfRows(); }

// A focus on row 0 answers true even when no action is set. The action is run by handing it a
// made-up button press with an empty rectangle, and its own answer is ignored.
bool QvListBoxData::indexSelected(System& system) {
    if (focusIndex() != 0) return false;
    if (m_createNewAction != nullptr) {
        Rectangle rectangle(0, 0, 0, 0);
        Mode mode(1, 1, false);
        EventData event;
        event.eventType = EventData::ButtonPress;
        event.inputIndex = 1;
        m_createNewAction->onEvent(system, rectangle, mode, event);
    }
    return true;
}

bool QvListBoxData::onPreShow(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/) {
    // Calls the base's version directly, so the correction does not queue command 7 at the node.
    // In an empty list a focus of 0 also meets the test and simply stays 0.
    if (focusIndex() >= indexCount(system)) ListBoxData::setFocusIndex(0);
    return false;
}

// The visit starts at Object's and covers just the action and two data references; columns and
// cells are not part of it and have to be filled by code.
bool QvListBoxData::onStream(System& system, Stream& stream) {
    return Object::onStream(system, stream) &&
           stream.streamAction(system, m_createNewAction, "Create new action", nullptr) &&
           stream.streamData(system, m_createNewString, "Create new string", nullptr) &&
           stream.streamData(system, m_profileName, "Profile name", nullptr);
}

}  // namespace vosk::mosk
