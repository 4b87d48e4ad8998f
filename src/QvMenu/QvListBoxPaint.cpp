// The list box's paint: background, border, row bands, the rows of every visible column with the
// focus row's bar, the text cache of the chat style, the scrollbar thumb and the tooltip of a cut
// text; it also keeps the row counts and the thumb that the input handling reads.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/GameMenu/Texture.h"
#include "Engine/Math/MathUtils.h"
#include "QvMenu/QvListBoxData.h"
#include "QvMenu/QvListBoxNode.h"
#include "menuframework/Effect.h"
#include "menuframework/System.h"

namespace vosk::mosk {

namespace {

const Color kBlackOpaque{0, 0, 0, 1};

// A quad from (x, y), width by height, in one colour at depth.
void fillQuad(PaintData& quad, Rectangle* clip, float x, float y, float width, float height, float depth,
              const Color& color) {
    // Starts from a fresh PaintData, so fields not set here hold their defaults. The corners run
    // from top left to top right, bottom right and bottom left.
    quad = PaintData();
    quad.clip = clip;
    const float xs[4] = {x, x + width, x + width, x};
    const float ys[4] = {y, y, y + height, y + height};
    for (int corner = 0; corner < 4; ++corner) {
        quad.vertices[corner].position = Coordinate3(xs[corner], ys[corner], depth);
        quad.vertices[corner].color = color;
    }
}

// How far the pen moves for one character. gather and paintText both use it, so a measured width
// matches the drawn one.
float listAdvance(System& system, int character, int font) {
    CharacterMetrics metrics;
    system.charMetrics(character, font, metrics);
    return metrics.before + metrics.width + metrics.after;
}

}  // namespace

// What the painting helpers share during one onPaint call. It owns nothing: the clip and the pipe
// belong to the caller and must outlive it.
struct QvNewListBoxNode::Pen {
    Rectangle* clip;
    EffectPipe* pipe;
    float depth;

    // One glyph with the pen at (x, baseline).
    void glyph(System& system, int character, int font, int position, float x, float baseline, const Color& color,
               float behind = 0, int alphaTest = -1) {
        CharacterMetrics metrics;
        system.charMetrics(character, font, metrics);
        PaintData quad;
        // The metrics place the glyph against the baseline: with the baseline at 124 and
        // metrics.baseline 10, the quad's top is at 114.
        fillQuad(quad, clip, x + metrics.before, baseline - metrics.baseline, metrics.width, metrics.height,
                 depth + behind, color);
        // Set after fillQuad, which resets the whole quad.
        quad.reserved0 = alphaTest;
        pipe->charPaint(system, character, font, position, quad);
    }
};

// Picture 0 is what the callers pass for a plain coloured area.
void QvNewListBoxNode::quad(System& system, Pen& pen, int picture, float x, float y, float width, float height,
                            const Color& color) {
    PaintData quad;
    fillQuad(quad, pen.clip, x, y, width, height, pen.depth, color);
    pen.pipe->picturePaint(system, picture, quad);
}

// The caller must set the active column first, since the data is asked for characters by row and
// position only. With a limit of 50 and advances of 8, six characters make 48 and the seventh
// makes 56, so seven are kept and the width is 56. A limited call also raises the data's largest
// string width, counting the character that passed the limit; a call with a negative limit leaves
// that value alone.
int QvNewListBoxNode::gather(System& system, QvListBoxData& data, int row, int* buffer, float limit, float& width) {
    int count = 0;
    width = 0;
    while (count < kCellCharacters) {
        const int c = data.character(system, row, count);
        if (c == 0) break;
        buffer[count++] = c;
        width += listAdvance(system, c, m_font);
        if (limit < 0) continue;
        if (width > static_cast<float>(data.getMaxStringWidth())) data.setMaxStringWidth(zarn::wholeNumberOf(width));
        if (width > limit) break;
    }
    buffer[count] = 0;
    return count;
}

void QvNewListBoxNode::paintText(System& system, Pen& pen, QvListBoxData& data, const int* text, int count, float x,
                                 float y, const Color& color) {
    // The outline takes the text's alpha, so both fade together.
    const Color black{0, 0, 0, color.alpha};
    // The chat outline's distance shrinks as the screen gets wider: at a width of 1600 it is 0.5.
    // A width of 0 falls back to 1, which avoids the division.
    const float scale = data.getScrWidth() != 0 ? 800.0f / static_cast<float>(data.getScrWidth()) : 1.0f;
    static const float kOutline[7][2] = {{0, -1}, {-1, 0}, {2, 0}, {1, -1}, {1, 1}, {0, 1}, {1, 2}};
    const float chat[8][2] = {{scale, scale},   {scale, 0},  {scale, -scale}, {0, -scale},
                              {-scale, -scale}, {-scale, 0}, {-scale, scale}, {0, scale}};
    for (int k = 0; k < count; ++k) {
        const int c = text[k];
        if (data.getOutline())
            for (const auto& o : kOutline) pen.glyph(system, c, m_font, k, x + o[0], y + o[1], black);
        if (data.getNewOutline()) {
            pen.glyph(system, c, m_outlineFont, k, x, y, black);
            pen.glyph(system, c, m_invertedOutlineFont, k, x, y, color);
        } else if (data.getChatOutline()) {
            pen.glyph(system, c, m_font, k, x, y, color, 0, data.getAlphaTest());
            // These copies are drawn after the coloured glyph, so it is the added depth, not the
            // order, that puts them behind it.
            for (const auto& o : chat) pen.glyph(system, c, m_font, k, x + o[0], y + o[1], black, 0.001f);
        } else {
            pen.glyph(system, c, m_font, k, x, y, color);
        }
        // Advances by m_font even when the outline fonts were drawn, which keeps the spacing that
        // gather measured.
        x += listAdvance(system, c, m_font);
    }
}

void QvNewListBoxNode::paintRows(System& system, Pen& pen, QvListBoxData& data, Rectangle& rectangle) {
    const float x = rectangle.position.x, y = rectangle.position.y;
    const float w = rectangle.size.x, h = rectangle.size.y;
    const float rh = m_rowHeight;
    const int count = data.indexCount(system);
    // Never negative, because it also sizes the vector below.
    const int rowsToDraw = std::max(std::min(data.getNumberOfElementsToDraw(), count), 0);
    const int f = focus();
    // Marks rows whose band is drawn, so that later columns do not paint it again over the texts
    // of earlier ones.
    std::vector<char> banded(static_cast<size_t>(rowsToDraw), 0);
    int text[kCellCharacters + 1];
    m_visibleCount = 0;
    for (int c = 0; c < data.getNumberOfCols(); ++c) {
        // The baseline of the first row, started anew for each column. With a top of 100, a height
        // of 200 and rows of 12 it is 124, and rows are drawn while p is at most 288, which makes
        // 14 when there is no text offset.
        float p = y + 2 * rh;
        for (int i = 0; i < rowsToDraw; ++i) {
            const int r = m_scrollIndex + i;
            if (r < 0 || r >= count) continue;
            float band[7];
            if (banded[static_cast<size_t>(i)] == 0 && data.hasBackground(r)) {
                data.getBackgroundInfo(r, &band[0], &band[1], &band[2], &band[3], &band[4], &band[5], &band[6]);
                quad(system, pen, 0, x + band[4], p + band[5], w, band[6], Color(band[0], band[1], band[2], band[3]));
                banded[static_cast<size_t>(i)] = 1;
            }
            // Must come before isVisible, getColWidth and gather are used for this cell, as the
            // width and the characters are those of the active column.
            data.setActiveCol(c);
            QvListBoxData::ColData* column = data.getColData(c);
            QvListBoxData::CellData* cell = data.getCellData(column, r);
            if (p > y + h - rh || !data.isVisible(c) || cell == nullptr) continue;
            float width = 0;
            const int n = gather(system, data, r, text, static_cast<float>(data.getColWidth()) - 10.0f, width);
            // Drawn once, with column 0, so the bar lies under the texts of all columns. p is a
            // baseline, so the bar starts almost a row height above it.
            if (c == 0 && r == f && m_selectable)
                quad(system, pen, 0, x + 2, p - rh + 2, w - 2 * m_scrollbarOffset - m_scrollbarWidth - 6, rh,
                     m_selectColor);
            const Color color(cell->red, cell->green, cell->blue, cell->alpha);
            if (cell->isPicture) {
                if (cell->picture != 0)
                    quad(system, pen, cell->picture, x + 10 + cell->pictureXOffset, p - cell->pictureYOffset,
                         cell->pictureWidth, cell->pictureHeight, color);
            } else if (!(data.getChatOutline() && c == 1 && cell->cacheBlock != -1)) {
                // In the chat style a text in column 1 is painted only while its cell has no cache
                // block; the number stored after the capture makes later paints skip it, and
                // onPaint calls the cache's render after the rows.
                zarn::menu::QuadOutputCache* cache = data.getTextCache();
                if (cache != nullptr) cache->beginCapture();
                p += data.getYTextOffset();
                paintText(system, pen, data, text, n, x + 10 + static_cast<float>(column->offset), p, color);
                if (cache != nullptr) cell->cacheBlock = cache->endCapture();
            }
            // Counts rows through column 0 alone, so that further columns do not multiply the
            // number.
            if (c == 0) ++m_visibleCount;
            p += rh;
        }
    }
}

void QvNewListBoxNode::paintScrollbar(System& system, Pen& pen, Rectangle& rectangle) {
    const float y = rectangle.position.y, h = rectangle.size.y;
    const float margin = m_scrollbarMargin;
    if (m_count > m_visibleCount) {
        // The thumb is to the track as the visible rows are to all rows, but at least 4 high. With
        // a height of 209, a margin of 25, rows of 12 and 10 of 40 rows visible, it is 160 * 10 /
        // 40 = 40.
        m_thumbHeight = std::max(
            4.0f, (h - margin - 2 * m_rowHeight) * static_cast<float>(m_visibleCount) / static_cast<float>(m_count));
        // Continuing those numbers, scroll index 10 of at most 30 puts the top at y + 25 + 117 *
        // 10 / 30 = y + 64. The divisor cannot be 0, since this branch has more rows than visible
        // ones.
        m_thumbTop =
            y + margin +
            (h - m_thumbHeight - 52) * static_cast<float>(m_scrollIndex) / static_cast<float>(m_count - m_visibleCount);
    } else if (m_visibleCount > 0) {
        // All rows fit, so the thumb fills the track.
        m_thumbTop = y + margin;
        m_thumbHeight = h - margin - 1.5f * m_rowHeight - 5;
    } else {
        return;
    }
    const float right = rectangle.position.x + rectangle.size.x;
    quad(system, pen, 0, right - m_scrollbarWidth - m_scrollbarOffset, m_thumbTop, m_scrollbarWidth, m_thumbHeight,
         Color(1, 1, 1, 1));
}

void QvNewListBoxNode::paintTooltip(System& system, Pen& pen, QvListBoxData& data) {
    if (!m_tooltipActive || !m_showTooltip) return;
    data.setActiveCol(m_tooltipColumn);
    const QvListBoxData::CellData* cell = data.getCellData(data.getColData(m_tooltipColumn), m_tooltipRow);
    if (cell == nullptr || cell->isPicture) return;
    int text[kCellCharacters + 1];
    float width = 0;
    // The negative limit gathers the uncut text, up to the buffer's size, to learn its real width.
    const int n = gather(system, data, m_tooltipRow, text, -1, width);
    // The same limit at which paintRows cuts: in a column 100 wide, a text of 90 fits and gets no
    // tooltip.
    if (!(width > static_cast<float>(data.getColWidth()) - 10.0f)) return;
    const Coordinate2 p = system.pointerPosition();
    const float rh = m_rowHeight;
    // The black area is slightly larger than the grey one painted over it, so its edge shows as a
    // frame.
    quad(system, pen, 0, p.x - 1, p.y + 19, width + 5, rh + 1, kBlackOpaque);
    quad(system, pen, 0, p.x, p.y + 20, width + 3, rh - 2, Color(0.8f, 0.8f, 0.8f, 1));
    float penX = p.x + 2;
    for (int k = 0; k < n; ++k) {
        pen.glyph(system, text[k], m_font, k, penX, p.y + 18 + rh, Color(0.2f, 0.2f, 0.2f, 1));
        penX += listAdvance(system, text[k], m_font);
    }
}

void QvNewListBoxNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip,
                               EffectPipe& pipe) {
    Pen pen{clip, &pipe, rectangle.depth};
    const float x = rectangle.position.x, y = rectangle.position.y;
    const float w = rectangle.size.x, h = rectangle.size.y;
    const float rh = m_rowHeight;
    const float right = x + w;
    quad(system, pen, 0, x, y, w, h - 12, m_backgroundColor);
    if (m_border) {
        quad(system, pen, 0, x, y + rh, w, 2, m_frameColor);
        quad(system, pen, 0, right - 2, y + rh + 2, 2, h - 2 * rh - 2, m_frameColor);
        quad(system, pen, 0, x, y + h - rh - 2, w - 2, 2, m_frameColor);
        quad(system, pen, 0, x, y + rh + 2, 2, h - 2 * rh - 2, m_frameColor);
    }
    if (m_listBoxData == nullptr) return;
    // Stored before the rows are painted; paintRows then sets m_visibleCount, and the scrollbar
    // and the scroll request below need both.
    m_count = m_listBoxData->indexCount(system);
    QvListBoxData* data = rows();
    if (data == nullptr) {
        m_visibleCount = 0;
        return;
    }
    paintRows(system, pen, *data, rectangle);
    if (zarn::menu::QuadOutputCache* cache = data->getTextCache()) cache->render();
    if (data->getShowScrollbar()) paintScrollbar(system, pen, rectangle);
    paintTooltip(system, pen, *data);
    // Handled last, when both counts are fresh, so the new index shows from the next paint on.
    // With 40 rows and 14 visible, a wish for 35 becomes 26 and one for -3 becomes 0.
    if (m_scrollRequest) {
        m_scrollRequest = false;
        m_scrollIndex = std::min(std::max(data->getScrollIndex(), 0), std::max(m_count - m_visibleCount, 0));
    }
}

}  // namespace vosk::mosk
