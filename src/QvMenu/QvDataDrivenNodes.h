#pragma once
// Numbers the game registers as data drive a menu: transform nodes that place their subtree at an
// offset (or with a size) read from data objects at every update, and timeout action nodes whose
// timeout is a data object (the second also keeps its elapsed time in one). Events never run the
// timeout nodes' action; only the elapsed time does.
#include "menuframework/ActionNode.h"
#include "menuframework/LayoutNode.h"

namespace vosk::mosk {

class Data;

class QvTransformNode : public TransformNode {
    MOSK_RUNTIME_CLASS(QvTransformNode);

public:
    // "X", "Y" data, then the file's width and height.
    bool onStream(System& system, Stream& stream) override;
    // The data objects there are give the offset and the size.
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void applyData(System& system);

    Data* m_xData = nullptr;
    Data* m_yData = nullptr;
    Data* m_widthData = nullptr;
    Data* m_heightData = nullptr;
};

class QvTransformNodeSize : public QvTransformNode {
    MOSK_RUNTIME_CLASS(QvTransformNodeSize);

public:
    // The file's offset, then "Width" and "Height" data.
    bool onStream(System& system, Stream& stream) override;
};

class QvVariableTimeoutActionNode : public ActionNode {
    MOSK_RUNTIME_CLASS(QvVariableTimeoutActionNode);

public:
    using Node::onEvent;
    bool onStream(System& system, Stream& stream) override;
    // False without its timeout data; a timeout not above the elapsed time runs the action.
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    bool onEvent(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) override {
        return false;
    }

    float m_elapsed = 0;
    Data* m_timeout = nullptr;
};

class QvVariableTimeoutActionNode2 : public QvVariableTimeoutActionNode {
    MOSK_RUNTIME_CLASS(QvVariableTimeoutActionNode2);

public:
    bool onStream(System& system, Stream& stream) override;
    // The elapsed time lives in "Current time", written at every update and 0 when it fires.
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;

    Data* m_currentTime = nullptr;
    Data* m_timeout2 = nullptr;
};

}  // namespace vosk::mosk
