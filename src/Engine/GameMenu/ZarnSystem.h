#pragma once
// The engine's menu system: menu files under "menu/" through the file manager, pictures as menu
// textures under "Menu/Texture/", the framework's messages on standard output, the game's input
// turned into menu buttons with key repeat, and the render states of a menu paint.
#include <map>
#include <string>

#include "Engine/GameMenu/MenuStreams.h"
#include "Engine/Io/GameInput.h"
#include "menuframework/System.h"

namespace vosk::zarn::rend {
class IRenderView;
}  // namespace vosk::zarn::rend

namespace vosk::zarn::menu {

class FontRenderer;
class ILocale;
class Texture;

class ZarnSystem : public mosk::System {
    MOSK_RUNTIME_CLASS(ZarnSystem);

public:
    // The fifteen game-input actions the menus watch, each with its repeat timer.
    static constexpr int kWatchedActions = 15;
    static constexpr int kInputs = 4;
    using FontTable = std::map<std::string, FontRenderer*>;

    explicit ZarnSystem(float width = 0, float height = 0);
    ~ZarnSystem() override;

    // The framework's start, the font "KORRIN.font", a render view from the class manager,
    // cleared input records and timers, and a DynamicIndexPointer.
    bool init() override;
    // The framework's end, then the texture list.
    bool exit() override;
    // Switches bilinear filtering: off only at exactly 800 x 600.
    void setSize(float width, float height) override;
    // A step above a second counts as 0.
    bool update(float seconds) override;
    mosk::OStream* infoOStream() override { return &m_infoOStream; }
    // "menu/" + name, when the file manager has it.
    mosk::IStream* createIStream(const char* name) override;
    mosk::OStream* createOStream(const char* name) override;
    void deleteIStream(mosk::IStream* stream) override;
    void deleteOStream(mosk::OStream* stream) override;
    bool setPointerPosition(float& /*x*/, float& /*y*/) override { return true; }
    // The renderer of the handle (0: the first local font by name); false and zeroed metrics, or
    // 0, without one.
    bool charPaint(int character, int font, mosk::PaintData& quad) override;
    bool charMetrics(int character, int font, mosk::CharacterMetrics& metrics) override;
    float charKerning(int first, int second, int font) override;
    float fontHeight(int font) override;
    int fontHandle(const char* /*name*/) override { return 1; }
    const char* fontName(int /*font*/) override { return nullptr; }
    bool picturePaint(int picture, mosk::PaintData& quad) override;
    // The texture of that name in any case, loaded on first use; 0 when it cannot be.
    int pictureHandle(const char* name) override;
    const char* pictureName(int picture) override;
    float pictureWidth(int picture) override;
    float pictureHeight(int picture) override;
    bool soundPlay(int /*sound*/, float /*volume*/) override { return false; }
    int soundHandle(const char* /*name*/) override { return 0; }
    const char* soundName(int /*sound*/) override { return nullptr; }
    void onPrePaint() override;
    void onPostPaint() override;
    // Key repeat of the stored input records.
    bool onPreUpdate(float seconds) override;
    void onSetSize(mosk::Coordinate2& oldSize, mosk::Coordinate2& newSize) override;

    // Entry index (0 to 3) takes the record, or is zeroed; other indexes are ignored.
    void setGameInput(const io::GameInput* input, int index);
    void clearGameInput(int index);
    rend::IRenderView* getRenderView() { return m_renderView; }
    void unloadTextures();
    void unloadTextures(int group);
    void reloadTextures();
    void flushCache();
    void setLocale(ILocale* locale);
    ILocale* getLocale() { return m_locale; }
    void invalidateLocale();
    // Empty without a locale.
    std::u16string getLocaleString(unsigned id);
    std::u16string getLocaleString(const std::string& key);
    static void setRepeatStart(float start) { m_repeatStart = start; }
    static float getRepeatStart() { return m_repeatStart; }
    static void setRepeatRate(float rate) { m_repeatRate = rate; }
    static float getRepeatRate() { return m_repeatRate; }
    void setDeferredTextureLoading(bool deferred) { m_deferredTextureLoading = deferred; }
    void setTextureGroup(int group) { m_textureGroup = group; }
    FontTable& getLocalFonts() { return m_localFonts; }
    // The renderer a font handle stands for: 0 is the first local font by name, another handle
    // the renderer registered under it (registerFontHandle); null for none.
    FontRenderer* fontRenderer(int font);
    void registerFontHandle(int font, FontRenderer* renderer);
    Texture* textures() { return m_textures; }

    // The key-repeat threshold and rate of every engine menu system.
    static float m_repeatStart;
    static float m_repeatRate;
    static FontTable m_globalFonts;

private:
    Texture* texture(int picture);

    FontTable m_localFonts;
    Texture* m_textures = nullptr;
    InfoOStream m_infoOStream;
    io::GameInput m_gameInput[kInputs];
    float m_repeatTimers[kInputs][kWatchedActions] = {};
    // Bit t: timer t of the input runs (is not 0).
    unsigned m_runningTimers[kInputs] = {};
    float m_width, m_height;
    rend::IRenderView* m_renderView = nullptr;
    ILocale* m_locale = nullptr;
    bool m_deferredTextureLoading = false;
    int m_textureGroup = 0;
    // Picture handles: entry h - 1 is the texture of handle h (never reused).
    std::map<int, Texture*> m_pictures;
    int m_lastPicture = 0;
    std::map<int, FontRenderer*> m_fontHandles;
};

}  // namespace vosk::zarn::menu
