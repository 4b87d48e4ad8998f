/*
 * Chooses and draws the pictures of two menu nodes: one steps through numbered .tga frames, the
 * other fades from one still picture to the next. Stream calls read the settings, updates turn
 * names into picture handles, and the fading node's paint draws the handles its update left. A
 * handle of 0 stands for no picture. The mod path source is shared by all fading nodes and must be
 * set before such a node is first streamed, because the path is put in front of the video name
 * only then.
 */
#include "QvMenu/QvAnimationNodes.h"

#include <string>
#include <utility>

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Stream.h"
#include "menuframework/Style.h"
#include "menuframework/System.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvAnimationNode, Node, "vosk::mosk::QvAnimationNode");
MOSK_RUNTIME_CLASS_DEFINE(QvBinkNode, Node, "vosk::mosk::QvBinkNode");

namespace {

// A static inside a function exists from its first use on, so the source can be set from any
// start-up code. Setter and reader share this one object.
std::function<std::string()>& modPathSource() {
    static std::function<std::string()> source;
    return source;
}

// The data's text, read up to a length far beyond any picture name (a data object whose text
// never ends cannot hold the reader).
std::string animationText(System& system, Data& data) {
    constexpr size_t kLongest = 4096;
    std::string text;
    // The text's size is also the next index to read: for "ab" the indices 0 and 1 are stored and
    // index 2 returns the ending 0. The length is tested first, so no index past 4095 is asked
    // for.
    for (int c; text.size() < kLongest && (c = data.character(system, static_cast<int>(text.size()))) != 0;)
        text.push_back(static_cast<char>(c));
    return text;
}

// The quad is built first and its transparency then set on each corner, which lets the caller fade
// the picture as a whole.
void pictureQuad(System& system, EffectPipe& pipe, Rectangle& rectangle, Rectangle* clip, int picture, float alpha) {
    if (picture == 0) return;
    PaintData quad;
    Style::glyphQuad(quad, clip, rectangle, rectangle.position.x, rectangle.position.y, rectangle.size.x,
                     rectangle.size.y);
    for (Vertex& v : quad.vertices) v.color.alpha = alpha;
    pipe.picturePaint(system, picture, quad);
}

}  // namespace

// The order of the calls is the order of the values in the stream, and the first failure stops the
// reading.
bool QvAnimationNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) &&
           stream.streamData(system, m_pictureName, "Picture name (without extension)", nullptr) &&
           stream.streamInt(m_frames, "Frames") && stream.streamBool(m_start, "Start") &&
           stream.streamBool(m_looping, "Looping");
}

// Advances one frame per call, whatever time has passed. The frames run from 0 up to and including
// m_frames: with 3, the pictures 0, 1, 2 and 3 are shown. After that a looping node begins again
// at 0 in the same call, while any other clears m_start and returns false, ready to be started
// from 0 again.
bool QvAnimationNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& /*rectangle*/, float /*seconds*/) {
    if (m_pictureName == nullptr || !m_start) return true;
    if (m_frame > m_frames) {
        m_frame = 0;
        if (!m_looping) {
            m_start = false;
            return false;
        }
    }
    const std::string name = animationText(system, *m_pictureName) + "_" + std::to_string(m_frame) + ".tga";
    // A name longer than the limit is not looked up and leaves the node without a picture.
    m_picture = name.size() <= static_cast<size_t>(QvBinkNode::kNameLength) ? system.pictureHandle(name.c_str()) : 0;
    ++m_frame;
    return true;
}

void QvBinkNode::setModPathSource(std::function<std::string()> source) { modPathSource() = std::move(source); }

std::string QvBinkNode::modPath() { return modPathSource() ? modPathSource()() : std::string(); }

// The limit applies to the name together with its suffix.
int QvBinkNode::picture(System& system, const std::string& name, const char* suffix) {
    const std::string file = name + suffix;
    return file.size() <= static_cast<size_t>(kNameLength) ? system.pictureHandle(file.c_str()) : 0;
}

bool QvBinkNode::onStream(System& system, Stream& stream) {
    if (!Node::onStream(system, stream) ||
        !stream.streamData(system, m_videoName, "Bink filename (without extension)", nullptr) ||
        !stream.streamData(system, m_background, "Background picture", nullptr) ||
        !stream.streamFloat(m_fadeTime, "Fade time") || !stream.streamData(system, m_play, "Play", nullptr))
        return false;
    // The prefix is written into the data object itself, so adding it at every streaming would
    // pile it up: "../../" and the mod path would stand there twice after the second.
    if (m_firstVisit) {
        if (m_videoName != nullptr) {
            const std::string prefixed = "../../" + modPath() + animationText(system, *m_videoName);
            m_videoName->set(system, prefixed.c_str());
        }
        m_firstVisit = false;
    }
    return true;
}

// While play is 0 the background is followed, otherwise the video's still picture. Both share
// m_shownName, so a handle is looked up only when the name changes, and the first video picture
// fades in over the background that was current.
bool QvBinkNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& /*rectangle*/, float seconds) {
    if (m_play == nullptr) return true;
    if (m_play->value(system) == 0) {
        if (m_background != nullptr) {
            const std::string name = animationText(system, *m_background);
            if (name != m_shownName) {
                m_shownName = name;
                m_currentPicture = picture(system, name, "");
                m_fade = 0;
            }
        }
        return true;
    }
    if (m_videoName != nullptr) {
        const std::string name = animationText(system, *m_videoName);
        if (name != m_shownName) {
            m_shownName = name;
            m_previousPicture = m_currentPicture;
            m_currentPicture = picture(system, name, ".tga");
            m_fade = 0;
        }
    }
    if (m_fade < 1) {
        // A fade time of 0 or below shows the new picture at once.
        m_fade = m_fadeTime > 0 ? m_fade + seconds / m_fadeTime : 1;
        if (m_fade > 1) m_fade = 1;
    }
    return true;
}

// During a fade two quads are drawn, the new picture over the old: at 0.25 the old one has an
// alpha of 0.75 and the new one 0.25. The background and a finished fade need only the current
// picture.
void QvBinkNode::onPaint(System& system, Mode& /*mode*/, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    if (m_play == nullptr) return;
    if (m_play->value(system) == 0 || m_fade >= 1) {
        pictureQuad(system, pipe, rectangle, clip, m_currentPicture, 1);
        return;
    }
    pictureQuad(system, pipe, rectangle, clip, m_previousPicture, 1 - m_fade);
    pictureQuad(system, pipe, rectangle, clip, m_currentPicture, m_fade);
}

}  // namespace vosk::mosk
