// Styles over a font of fixed metrics (before 1, width 6, after 1, height 10, top 8, line height
// 10): widths, glyph placement with and without snapping, and the three layouts that paint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/GameMenu/FontRenderer.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Style.h"

namespace {

using namespace vosk::mosk;
using vosk::zarn::menu::ZarnSystem;

struct Glyph {
    int character;
    float x, y, width, height;
};

// Records every glyph it paints and refuses those past a limit.
class GlyphFont : public vosk::zarn::menu::FontRenderer {
public:
    bool charPaint(int character, PaintData& quad) override {
        lastQuad = quad;
        const Vertex* v = quad.vertices;
        glyphs.push_back({character, v[0].position.x, v[0].position.y, v[2].position.x - v[0].position.x,
                          v[2].position.y - v[0].position.y});
        return static_cast<int>(glyphs.size()) < accepted;
    }
    float fontHeight() override { return 10; }
    bool charMetrics(int, CharacterMetrics& metrics) override {
        metrics = CharacterMetrics{0, 1, 6, 1, 10, 8};
        return true;
    }
    float charKerning(int, int) override { return 0; }

    std::vector<Glyph> glyphs;
    PaintData lastQuad;
    int accepted = 1 << 30;
};

struct StyleFixture {
    StyleFixture() : font(system.fontHandle("KORRIN.font")) { system.registerFontHandle(font, &renderer); }
    std::vector<Glyph> paint(Style& style, const char* text, Rectangle rectangle) {
        renderer.glyphs.clear();
        StringData data(text);
        EffectPipe pipe;
        style.onPaint(system, &data, 0, rectangle, nullptr, pipe);
        return renderer.glyphs;
    }
    ZarnSystem system{800, 600};
    GlyphFont renderer;
    int font;
};

// A style on an output grid of ratio to menu units.
class GridStyle : public Style {
public:
    GridStyle(float ratio, float inverse) {
        m_ratio = ratio;
        m_inverseRatio = inverse;
    }
};

void expectGlyphs(const std::vector<Glyph>& painted, const std::vector<Glyph>& expected) {
    ASSERT_EQ(painted.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(painted[i].character, expected[i].character);
        EXPECT_FLOAT_EQ(painted[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(painted[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(painted[i].width, expected[i].width);
        EXPECT_FLOAT_EQ(painted[i].height, expected[i].height);
    }
}

TEST(MenuStyles, WidthsAndGlyphPlacement) {
    StyleFixture f;
    Style style(nullptr, f.font);
    StringData hello("hello");
    EXPECT_EQ(style.characterWidth(f.system, 'h'), 8.0f);
    EXPECT_EQ(style.stringWidth(f.system, "hello"), 40.0f);
    EXPECT_EQ(style.stringWidth(f.system, &hello, 0), 40.0f);
    EXPECT_EQ(Style::stringWidth(f.system, nullptr, "hello"), 0.0f);
    EXPECT_EQ(Style::stringWidth(f.system, &style, static_cast<Data*>(nullptr), 0), 0.0f);
    Style unknownFont(nullptr, 0);
    EXPECT_EQ(unknownFont.stringWidth(f.system, "hello"), 0.0f);  // no renderer behind handle 0

    CharacterMetrics metrics{0, 1, 6, 1, 10, 12};
    struct Case {
        const char* what;
        float ratio, inverse, x, y;
        float xAfter, outX, outY;
    };
    const Case cases[] = {
        {"ratio 1 leaves x unsnapped", 1, 1, 10.3f, 20, 10.3f, 10.3f, 8},
        {"20.6 goes up to 21", 2, 0.5f, 10.3f, 20, 10.5f, 10.5f, 8},
        {"20.4 goes down to 20", 2, 0.5f, 10.2f, 20.3f, 10.0f, 10.0f, 8.5f},
        {"-20.4 goes down to -21", 2, 0.5f, -10.2f, -0.2f, -10.5f, -10.5f, -12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridStyle grid(c.ratio, c.inverse);
        Rectangle out;
        float x = c.x, y = c.y;
        grid.offsetRect(out, metrics, x, y);
        EXPECT_FLOAT_EQ(x, c.xAfter);
        EXPECT_EQ(y, c.y);
        EXPECT_FLOAT_EQ(out.position.x, c.outX);
        EXPECT_FLOAT_EQ(out.position.y, c.outY);
    }
    // The int form goes through the float one and truncates back.
    GridStyle grid(2, 0.5f);
    Rectangle out;
    int x = 3, y = 20;
    grid.offsetRect(out, metrics, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(out.position.y, 8.0f);
    // Every style starts unsnapped.
    for (Style* s : {static_cast<Style*>(new RightAlignedStyle), static_cast<Style*>(new SizeStyle)}) {
        float fx = 10.3f, fy = 20;
        s->offsetRect(out, metrics, fx, fy);
        EXPECT_EQ(fx, 10.3f);
        s->kill();
    }
}

TEST(MenuStyles, ScaledLinesGrowWithTheRectangleAndStopAtItsRightEdge) {
    StyleFixture f;
    ScaleYStyle scaled(nullptr, f.font);
    // Height 20 over line height 10: every glyph at twice its metrics, a line feed moves 20.
    expectGlyphs(f.paint(scaled, "ab\nc\rd", Rectangle(0, 0, 100, 20)), {
                                                                            {'a', 2, 4, 12, 20},
                                                                            {'b', 18, 4, 12, 20},
                                                                            {'c', 34, 24, 12, 20},
                                                                            {'d', 2, 24, 12, 20},
                                                                        });
    // The glyph that crosses the right edge is the last painted.
    expectGlyphs(f.paint(scaled, "abc", Rectangle(0, 0, 30, 20)), {{'a', 2, 4, 12, 20}, {'b', 18, 4, 12, 20}});
    const PaintData& quad = f.renderer.lastQuad;
    EXPECT_EQ(quad.enabled, 1);
    EXPECT_EQ(quad.sourceBlend, 7);
    EXPECT_EQ(quad.destinationBlend, 8);
    EXPECT_EQ(quad.vertices[3].position.x, 18.0f);
    EXPECT_EQ(quad.vertices[3].position.y, 24.0f);
    EXPECT_EQ(quad.vertices[1].color.alpha, 1.0f);

    CenterAlignedScaleYStyle centred(nullptr, f.font);
    // Advance 40 in width 100 from x 0: the pen starts at 30, the first glyph one further.
    std::vector<Glyph> painted = f.paint(centred, "abcde", Rectangle(0, 0, 100, 10));
    ASSERT_EQ(painted.size(), 5u);
    EXPECT_EQ(painted[0].x, 31.0f);
    EXPECT_EQ(painted[4].x, 63.0f);
    EXPECT_EQ(painted[0].y, 2.0f);
    EXPECT_TRUE(f.paint(centred, "", Rectangle(0, 0, 100, 10)).empty());
    // A text beyond the buffer paints its first 1,023 characters; a refusing pipe ends the text.
    EXPECT_EQ(f.paint(centred, std::string(2000, 'x').c_str(), Rectangle(0, 0, 100000, 10)).size(), 1023u);
    f.renderer.accepted = 2;
    EXPECT_EQ(f.paint(centred, "abcde", Rectangle(0, 0, 100, 10)).size(), 2u);
}

TEST(MenuStyles, RightAlignedTextStartsAtItsEndAndWrapsBelow) {
    StyleFixture f;
    RightAlignedStyle right(nullptr, f.font);
    // Width 15: c and b fit on the first line, a wraps below it.
    expectGlyphs(f.paint(right, "abc", Rectangle(0, 0, 15, 40)),
                 {{'c', 8, 2, 6, 10}, {'b', 0, 2, 6, 10}, {'a', 8, 12, 6, 10}});
    // The wrap reaches the bottom edge: painting ends there.
    EXPECT_EQ(f.paint(right, "abc", Rectangle(0, 0, 15, 20)).size(), 2u);
    // A line feed moves down, a carriage return back to the right edge.
    expectGlyphs(f.paint(right, "a\r\nb", Rectangle(0, 0, 100, 40)), {{'b', 93, 2, 6, 10}, {'a', 93, 12, 6, 10}});
    f.renderer.accepted = 1;
    EXPECT_EQ(f.paint(right, "abc", Rectangle(0, 0, 100, 40)).size(), 1u);
}

}  // namespace
