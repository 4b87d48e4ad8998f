#include "Engine/GameMenu/ZarnSystem.h"

#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

#include "Engine/Core/ClassManager.h"
#include "Engine/GameMenu/FontRenderer.h"
#include "Engine/GameMenu/ILocale.h"
#include "Engine/GameMenu/LocaleStream.h"
#include "Engine/GameMenu/Texture.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Rend/States.h"
#include "Engine/RendMisc/RenderView.h"
#include "menuframework/EventData.h"
#include "menuframework/Node.h"
#include "menuframework/Pointer.h"

namespace vosk::zarn::menu {

MOSK_RUNTIME_CLASS_DEFINE(ZarnSystem, mosk::System, "vosk::zarn::menu::ZarnSystem");

float ZarnSystem::m_repeatStart = 3.0f;
float ZarnSystem::m_repeatRate = 10.0f;
ZarnSystem::FontTable ZarnSystem::m_globalFonts;

namespace {

// The watched actions in the order they are examined: the action, the button it raises, its
// timer and whether a held action repeats.
struct WatchedAction {
    int action;
    int button;
    int timer;
    bool repeats;
};
constexpr WatchedAction kWatchedActionTable[ZarnSystem::kWatchedActions] = {
    {io::GIOk, mosk::Button::Select, 0, false},
    {io::GIEnter, mosk::Button::Enter, 1, true},
    {io::GITab, mosk::Button::Tab, 2, true},
    {io::GICancel, mosk::Button::Back, 3, true},
    {io::GIUp, mosk::Button::Upwards, 7, true},
    {io::GIDown, mosk::Button::Downwards, 6, true},
    {io::GIPageUp, mosk::Button::PageUp, 13, true},
    {io::GIPageDown, mosk::Button::PageDown, 14, true},
    {io::GIMouseWheelUp, mosk::Button::ScrollUp, 9, true},
    {io::GIMouseWheelDown, mosk::Button::ScrollDown, 10, true},
    {io::GILeft, mosk::Button::Leftwards, 4, true},
    {io::GIRight, mosk::Button::Rightwards, 5, true},
    {io::GIDelete, mosk::Button::Delete, 11, true},
    {io::GIBack, mosk::Button::Back, 12, true},
    {io::GIInGameMenu, mosk::Button::Start, 8, false},
};

// The menus' screen: an orthographic view of 800 x 600.
constexpr float kMenuWidth = 800;
constexpr float kMenuHeight = 600;

// The mask bits of the watched actions.
constexpr uint64_t watchedActionBits() {
    uint64_t bits = 0;
    for (const WatchedAction& watched : kWatchedActionTable) bits |= uint64_t{1} << watched.action;
    return bits;
}
constexpr uint64_t kWatchedActionBits = watchedActionBits();

bool actionActive(const io::GameInput& input, int action) {
    return (input.mMappedSet >> action & 1u) != 0 && input.mValues[action] > 0.5f;
}

// Integer part of a timer that stays within the range of an int.
int timerSteps(float timer) { return std::isfinite(timer) && std::fabs(timer) < 2.0e9f ? static_cast<int>(timer) : 0; }

}  // namespace

ZarnSystem::ZarnSystem(float width, float height) : System(width, height), m_width(width), m_height(height) {}

ZarnSystem::~ZarnSystem() {
    if (m_locale != nullptr) m_locale->release();
    if (m_renderView != nullptr) m_renderView->release();
    m_localFonts.clear();
    delete m_textures;  // what a system that was never ended still holds
}

bool ZarnSystem::init() {
    const bool started = System::init();
    fontHandle("KORRIN.font");
    if (m_renderView != nullptr) m_renderView->release();
    m_renderView = classManager != nullptr ? static_cast<rend::IRenderView*>(classManager->createInstance(
                                                 rend::CID_RenderView, rend::IID_IRenderView, nullptr))
                                           : nullptr;
    for (int input = 0; input < kInputs; ++input) {
        clearGameInput(input);
        for (float& timer : m_repeatTimers[input]) timer = 0;
        m_runningTimers[input] = 0;
    }
    mosk::Object* made = pointer();
    mosk::Object::create(*this, made, mosk::DynamicIndexPointer::absoluteClass());
    pointer() = static_cast<mosk::Pointer*>(made);
    return started;
}

bool ZarnSystem::exit() {
    const bool ended = System::exit();
    delete m_textures;  // the head takes the rest of the list
    m_textures = nullptr;
    m_pictures.clear();
    return ended;
}

void ZarnSystem::setSize(float width, float height) {
    quadDrawerEnableBilinearFiltering(!(width == kMenuWidth && height == kMenuHeight));
}

bool ZarnSystem::update(float seconds) { return System::update(seconds > 1.0f ? 0.0f : seconds); }

mosk::IStream* ZarnSystem::createIStream(const char* name) {
    if (name == nullptr || io::fileManager == nullptr) return nullptr;
    const std::string path = std::string("menu/") + name;
    if (!io::fileManager->fileExists(path)) return nullptr;
    return new IStream(path.c_str());
}

mosk::OStream* ZarnSystem::createOStream(const char* name) {
    if (name == nullptr) return nullptr;
    return new OStream((std::string("menu/") + name).c_str());
}

void ZarnSystem::deleteIStream(mosk::IStream* stream) { delete stream; }
void ZarnSystem::deleteOStream(mosk::OStream* stream) { delete stream; }

// ---- fonts ----

FontRenderer* ZarnSystem::fontRenderer(int font) {
    if (font == 0) return m_localFonts.empty() ? nullptr : m_localFonts.begin()->second;
    auto found = m_fontHandles.find(font);
    return found != m_fontHandles.end() ? found->second : nullptr;
}

void ZarnSystem::registerFontHandle(int font, FontRenderer* renderer) {
    if (renderer == nullptr) {
        m_fontHandles.erase(font);
    } else {
        m_fontHandles[font] = renderer;
    }
}

bool ZarnSystem::charPaint(int character, int font, mosk::PaintData& quad) {
    FontRenderer* renderer = fontRenderer(font);
    return renderer != nullptr && renderer->charPaint(character, quad);
}

bool ZarnSystem::charMetrics(int character, int font, mosk::CharacterMetrics& metrics) {
    FontRenderer* renderer = fontRenderer(font);
    if (renderer == nullptr) {
        metrics = mosk::CharacterMetrics{};
        return false;
    }
    return renderer->charMetrics(character, metrics);
}

float ZarnSystem::charKerning(int first, int second, int font) {
    FontRenderer* renderer = fontRenderer(font);
    return renderer != nullptr ? renderer->charKerning(first, second) : 0.0f;
}

float ZarnSystem::fontHeight(int font) {
    FontRenderer* renderer = fontRenderer(font);
    return renderer != nullptr ? renderer->fontHeight() : 0.0f;
}

// ---- pictures ----

Texture* ZarnSystem::texture(int picture) {
    auto found = m_pictures.find(picture);
    return found != m_pictures.end() ? found->second : nullptr;
}

bool ZarnSystem::picturePaint(int picture, mosk::PaintData& quad) {
    return Texture::paint(texture(picture), quad) != 0;
}

int ZarnSystem::pictureHandle(const char* name) {
    if (name == nullptr) return 0;
    for (const auto& [handle, known] : m_pictures) {
        if (strcasecmp(known->name().c_str(), name) == 0) return handle;
    }
    Texture* made = Texture::load(name, "Menu/Texture/", m_deferredTextureLoading);
    if (made == nullptr) return 0;
    made->setGroup(m_textureGroup);
    made->next() = m_textures;
    m_textures = made;
    m_pictures[++m_lastPicture] = made;
    return m_lastPicture;
}

const char* ZarnSystem::pictureName(int picture) {
    Texture* found = texture(picture);
    return found != nullptr ? found->name().c_str() : nullptr;
}

float ZarnSystem::pictureWidth(int picture) {
    Texture* found = texture(picture);
    return found != nullptr ? static_cast<float>(found->width()) : 0.0f;
}

float ZarnSystem::pictureHeight(int picture) {
    Texture* found = texture(picture);
    return found != nullptr ? static_cast<float>(found->height()) : 0.0f;
}

void ZarnSystem::unloadTextures() {
    for (Texture* t = m_textures; t != nullptr; t = t->next()) t->unload();
}

void ZarnSystem::unloadTextures(int group) {
    // Only a texture that holds a renderer texture has anything to give back; none does here.
    for (Texture* t = m_textures; t != nullptr; t = t->next()) {
        if (t->group() == group && t->holdsRendererTexture()) t->unload();
    }
}

void ZarnSystem::reloadTextures() {
    for (Texture* t = m_textures; t != nullptr; t = t->next()) t->reload();
}

void ZarnSystem::flushCache() {
    if (firstNode() != nullptr) firstNode()->iterateFlushCache();
}

// ---- locale ----

void ZarnSystem::setLocale(ILocale* locale) {
    if (locale != nullptr) locale->addRef();
    if (m_locale != nullptr) m_locale->release();
    m_locale = locale;
}

void ZarnSystem::invalidateLocale() { mosk::LocaleStream::streamSystem(*this); }

std::u16string ZarnSystem::getLocaleString(unsigned id) {
    return m_locale != nullptr ? m_locale->getLocaleString(id) : std::u16string();
}

std::u16string ZarnSystem::getLocaleString(const std::string& key) {
    return m_locale != nullptr ? m_locale->getLocaleString(key) : std::u16string();
}

// ---- input ----

void ZarnSystem::setGameInput(const io::GameInput* input, int index) {
    if (input == nullptr || index < 0 || index >= kInputs) return;
    m_gameInput[index] = *input;
}

void ZarnSystem::clearGameInput(int index) {
    if (index < 0 || index >= kInputs) return;
    m_gameInput[index] = io::GameInput{};
}

bool ZarnSystem::onPreUpdate(float seconds) {
    for (int input = 0; input < kInputs; ++input) {
        const io::GameInput& record = m_gameInput[input];
        // Nothing held and nothing to release: the usual frame (always so on the server).
        if ((record.mMappedSet & kWatchedActionBits) == 0 && m_runningTimers[input] == 0) continue;
        for (const WatchedAction& watched : kWatchedActionTable) {
            float& timer = m_repeatTimers[input][watched.timer];
            if (actionActive(record, watched.action)) {
                if (timer == 0.0f) {
                    timer = 1.0f;
                    m_runningTimers[input] |= 1u << watched.timer;
                    buttonPress(watched.button, input + 1, 1);
                } else if (watched.repeats) {
                    const int old = timerSteps(timer);
                    timer += seconds * m_repeatRate;
                    const int now = timerSteps(timer);
                    if (m_repeatStart < static_cast<float>(now) && now != old) {
                        buttonPress(watched.button, input + 1, timerSteps(timer - m_repeatStart + 1.0f));
                    }
                }
            } else if (timer != 0.0f) {
                timer = 0.0f;
                m_runningTimers[input] &= ~(1u << watched.timer);
                buttonRelease(watched.button, input + 1);
            }
        }
    }
    return true;
}

void ZarnSystem::onSetSize(mosk::Coordinate2& oldSize, mosk::Coordinate2& newSize) {
    if (newSize.x != oldSize.x || newSize.y != oldSize.y) {
        m_width = newSize.x;
        m_height = newSize.y;
    }
}

// ---- painting ----

void ZarnSystem::onPrePaint() {
    using rend::States;
    States::push();
    States::setCullMode(1);
    States::setAlphaBlendEnable(true);
    States::setDepthBufferMode(0);
    States::setDepthWriteEnable(false);
    States::setTextureAddressMode(0, 4, 4, 4);
    if (m_renderView != nullptr) {
        m_renderView->setTransformation(Mat4::getIdentity());
        States::setViewMatrix(m_renderView->getViewMatrix());
        m_renderView->setProjectionType(static_cast<rend::ProjectionType>(1));
        m_renderView->setNearPlane(0.01f);
        m_renderView->setViewDistance(1.0f);
        m_renderView->setOrthoWidth(kMenuWidth);
        m_renderView->setOrthoHeight(kMenuHeight);
        States::setProjectionMatrix(m_renderView->getProjectionMatrix());
    }
    // Turned by pi about x, moved 0.02 along z.
    const float angle = 3.1415927f;
    Mat4 world = Mat4::getIdentity();
    world(1, 1) = std::cos(angle);
    world(1, 2) = std::sin(angle);
    world(2, 1) = -std::sin(angle);
    world(2, 2) = std::cos(angle);
    world(3, 2) = 0.02f;
    States::setWorldMatrix(world);
    States::beginIM();
    resetBatchedQuadStates();
}

void ZarnSystem::onPostPaint() {
    flushBatchedQuads();
    rend::States::endIM();
    restoreBatchedQuadStates();
    rend::States::pop();
}

}  // namespace vosk::zarn::menu
