#pragma once
// The game's style classes (menu files name them for the game's texts; they paint nothing here),
// its text node (a style, a text and a type kept for the file, a colour effect and a quad cache of
// its own) and the outlined rectangle: a shade with a 2-unit light outline.
#include <memory>

#include "menuframework/Effect.h"
#include "menuframework/Node.h"
#include "menuframework/Style.h"

namespace vosk::zarn::menu {
class QuadOutputCache;
}

namespace vosk::mosk {

class Data;

#define KORRIN_GAME_STYLE(T)                                                                                           \
    class T : public Style {                                                                                           \
        MOSK_RUNTIME_CLASS(T);                                                                                         \
                                                                                                                       \
    public:                                                                                                            \
        explicit T(const char* name = nullptr, int fontHandle = 0) : Style(name, fontHandle) {}                        \
        void onPaint(System& /*system*/, Data* /*data*/, int /*index*/, Rectangle& /*rectangle*/, Rectangle* /*clip*/, \
                     EffectPipe& /*pipe*/) override {}                                                                 \
    }

KORRIN_GAME_STYLE(QvStyle);
KORRIN_GAME_STYLE(QvCenterStyle);
KORRIN_GAME_STYLE(QvStyle2);
KORRIN_GAME_STYLE(QvOutlineStyle);
KORRIN_GAME_STYLE(QvLeftOutlineStyle);
#undef KORRIN_GAME_STYLE

class QvTextNode : public Node {
    MOSK_RUNTIME_CLASS(QvTextNode);

public:
    QvTextNode();
    ~QvTextNode() override;
    QvTextNode(const QvTextNode&) = delete;
    QvTextNode& operator=(const QvTextNode&) = delete;

    // A visit that holds empties a quad cache that is not clean.
    bool onStream(System& system, Stream& stream) override;
    void onPaint(System& /*system*/, Mode& /*mode*/, Rectangle& /*rectangle*/, Rectangle* /*clip*/,
                 EffectPipe& /*pipe*/) override {}
    void onFlushCache() override;
    Data*& string() { return m_string; }
    zarn::menu::QuadOutputCache& quadCache() { return *m_cache; }

    Style* m_style = nullptr;
    Data* m_string = nullptr;
    Data* m_type = nullptr;
    ColorEffect m_colorEffect{0, 0, 0, 1};
    bool m_cacheClean = true;

private:
    std::unique_ptr<zarn::menu::QuadOutputCache> m_cache;
};

class QvRectangle : public Node {
    MOSK_RUNTIME_CLASS(QvRectangle);

public:
    bool onStream(System& system, Stream& stream) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    // The shade at alpha 0.4 and four 2-unit bars at the stage's show level; the outline is 2 units
    // whatever the thickness.
    void paint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe, float thickness);

    float m_thickness = 1;
};

}  // namespace vosk::mosk
