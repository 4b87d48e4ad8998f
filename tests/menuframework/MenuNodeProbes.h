#pragma once
// Nodes and an effect for the tests of the page, layout, tab-stop and effect nodes: a page and a
// node that write every record they get into a shared log, a node that notes what each paint walk
// hands it and paints one quad through the chain, and an effect that notes the level of the stage
// each quad reaches it through.
#include <string>
#include <vector>

#include "menuframework/Effect.h"
#include "menuframework/Event.h"
#include "menuframework/EventData.h"
#include "menuframework/Iterator.h"
#include "menuframework/Mode.h"
#include "menuframework/PathNode.h"
#include "menuframework/Types.h"

namespace menutest {

using Log = std::vector<std::string>;

// The handlers of every record kind write "<name> <kind>" into the log and leave the record to
// others.
template <class Base>
class LoggingNode : public Base {
public:
    LoggingNode(Log& log, const char* name) : m_log(log), m_label(name) { Base::setName(name); }
    using vosk::mosk::Node::onEvent;
    bool onEvent(vosk::mosk::System& system, vosk::mosk::Rectangle& rectangle, vosk::mosk::Mode& mode,
                 vosk::mosk::EventData& event) override {
        const char* kind = vosk::mosk::Event::name(event.eventType);
        m_log.push_back(m_label + " " + (kind != nullptr ? kind : "?"));
        return Base::onEvent(system, rectangle, mode, event);
    }

private:
    Log& m_log;
    std::string m_label;
};

// A named page that logs its records.
using LogPage = LoggingNode<vosk::mosk::NameNode>;

// What a paint walk handed a node.
struct PaintSeen {
    vosk::mosk::Rectangle rectangle;
    vosk::mosk::Rectangle clip;
    bool clipped = false;
    float showLevel = 0, direction = 0, paintDirection = 0, modeLevel = 0;
    float targetLevel = 0, currentLevel = 0;
    bool focus = false;
};

// Notes every paint, update and iterator visit; paints one quad of picture 1 over its rectangle.
class ProbeNode : public vosk::mosk::Node {
public:
    bool onUpdate(vosk::mosk::System&, vosk::mosk::Mode& mode, vosk::mosk::Rectangle& rectangle, float) override {
        ++updates;
        updateRectangle = rectangle;
        updateMode = mode;
        return true;
    }
    void onPaint(vosk::mosk::System& system, vosk::mosk::Mode& mode, vosk::mosk::Rectangle& rectangle,
                 vosk::mosk::Rectangle* clip, vosk::mosk::EffectPipe& pipe) override {
        PaintSeen seen;
        seen.rectangle = rectangle;
        seen.clipped = clip != nullptr;
        if (clip != nullptr) seen.clip = *clip;
        seen.showLevel = pipe.m_showLevel;
        seen.direction = pipe.m_direction;
        seen.paintDirection = pipe.m_paintDirection;
        seen.modeLevel = pipe.m_modeLevel;
        seen.targetLevel = mode.targetLevel();
        seen.currentLevel = mode.currentLevel();
        seen.focus = mode.focusFlag();
        paints.push_back(seen);
        if (order != nullptr) order->push_back(label);
        vosk::mosk::PaintData quad;
        quad.clip = clip;
        quad.vertices[0].position =
            vosk::mosk::Coordinate3(rectangle.position.x, rectangle.position.y, rectangle.depth);
        pipe.picturePaint(system, 1, quad);
    }

    int updates = 0;
    vosk::mosk::Rectangle updateRectangle;
    vosk::mosk::Mode updateMode;
    std::vector<PaintSeen> paints;
    // Where each paint is noted in turn, with the label.
    Log* order = nullptr;
    std::string label;
};

// Notes the effect level of the stage of every quad that reaches it.
class LevelEffect : public vosk::mosk::Effect {
public:
    bool picturePaint(vosk::mosk::System&, int, vosk::mosk::PaintData&, vosk::mosk::EffectPipe& stage) override {
        levels.push_back(stage.m_effectLevel);
        return true;
    }
    std::vector<float> levels;
};

// Notes the nodes a walk of a search mode visits.
class VisitIterator final : public vosk::mosk::Iterator {
public:
    explicit VisitIterator(SearchMode mode) : Iterator(mode) {}
    void iterateNext(vosk::mosk::System& system, vosk::mosk::Node*& node, vosk::mosk::Rectangle& rectangle,
                     vosk::mosk::Mode& mode) override {
        if (node == nullptr) return;
        visited.push_back(node);
        node->iterateIterator(system, mode, rectangle, *this);
    }
    std::vector<vosk::mosk::Node*> visited;
};

}  // namespace menutest
