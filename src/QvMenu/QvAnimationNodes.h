#pragma once
// Pictures that change over time. The animation node loads numbered frame pictures
// ("<name>_<n>.tga") one per update through the system's picture lookup and paints nothing. The
// video picture node stands where a video would play: while "Play" is not 0 it shows the still
// "<video name>.tga", cross-fading from the picture shown before over "Fade time"; otherwise a
// background picture. Names are held to the 127 characters of a picture name: a longer one gives
// no picture (handle 0).
#include <functional>
#include <string>

#include "menuframework/Node.h"

namespace vosk::mosk {

class Data;

class QvAnimationNode : public Node {
    MOSK_RUNTIME_CLASS(QvAnimationNode);

public:
    bool onStream(System& system, Stream& stream) override;
    // False when a non-looping animation has passed its last frame (it stops).
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;

    Data* m_pictureName = nullptr;
    int m_frames = 0;
    bool m_start = false;
    bool m_looping = false;
    int m_frame = 0;
    // The handle the last frame's name gave.
    int m_picture = 0;
};

class QvBinkNode : public Node {
    MOSK_RUNTIME_CLASS(QvBinkNode);

public:
    static constexpr int kNameLength = 127;

    // The game folder a video name is found under ("mods/<mod>/"), asked at a node's first field
    // visit; the start-up hands it in when it makes the menu. Without a source it is empty.
    static void setModPathSource(std::function<std::string()> source);
    static std::string modPath();

    // The first visit puts "../../" and the mod path before the video name, once per node.
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    int m_currentPicture = 0;
    int m_previousPicture = 0;
    Data* m_videoName = nullptr;
    Data* m_background = nullptr;
    Data* m_play = nullptr;
    float m_fadeTime = 0;
    std::string m_shownName;
    float m_fade = 0;
    bool m_firstVisit = true;

private:
    // The picture of name + suffix; 0 when the file name does not fit a picture name.
    static int picture(System& system, const std::string& name, const char* suffix);
};

}  // namespace vosk::mosk
