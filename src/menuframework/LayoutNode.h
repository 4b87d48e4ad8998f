#pragma once
// The nodes that place, clip, hide and switch the nodes after them: a transform node gives its
// child a rectangle and a mode of its own (the unit of pointer focus), windows can be dragged, a
// translate node moves the rest of its chain, a zoom node changes its depth, a split node adds a
// second chain, a clip node clips, a cull node fades the rest of its chain in and out, a disable
// node disables it and a sticky node holds it at the selected level.
#include "menuframework/Mode.h"
#include "menuframework/Node.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Data;

class TransformNode : public Node {
    MOSK_RUNTIME_CLASS(TransformNode);

public:
    bool onStream(System& system, Stream& stream) override;
    int nextNodeCount() override { return 2; }
    // 1 the child, any other the next node.
    Node*& nextNode(int index) override;
    void setNextNode(int index, Node* node) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void iterateFlushCache() override;
    Mode* mode() override { return &m_mode; }

    using Node::nextNode;
    Node*& transformedNode() { return m_transformed; }
    Coordinate2& position() { return m_position; }
    Coordinate2& size() { return m_size; }
    // The child's rectangle within the parent's.
    Rectangle childRectangle(const Rectangle& parent) const;

    Node* m_transformed = nullptr;
    Coordinate2 m_position{0, 0};
    Coordinate2 m_size{20, 20};
    Mode m_mode{1, 1, false};
};

class WindowNode : public TransformNode {
    MOSK_RUNTIME_CLASS(WindowNode);
};

// A window that follows the pointer from a press of Select on it to the release.
class DragWindowNode : public WindowNode {
    MOSK_RUNTIME_CLASS(DragWindowNode);

public:
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;
    bool onButtonRelease(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex) override;
    bool onPointerMove(System& system, Rectangle& rectangle, Mode& mode) override;
    bool onPointerMoveOutside(System& system, Rectangle& rectangle, Mode& mode) override;

    Coordinate2 m_dragPosition;
    bool m_dragging = false;
};

// Moves the rest of its chain by (X, Y); the pointer is tested against the rectangle unmoved.
class TranslateNode : public Node {
    MOSK_RUNTIME_CLASS(TranslateNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    Mode* mode() override { return &m_mode; }

    Data* m_x = nullptr;
    Data* m_y = nullptr;
    Mode m_mode{1, 1, false};

private:
    Rectangle moved(System& system, const Rectangle& rectangle) const;
};

// The rest of its chain at a depth raised by Z.
class ZoomNode : public Node {
    MOSK_RUNTIME_CLASS(ZoomNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;

    Data* m_z = nullptr;

private:
    Rectangle zoomed(System& system, const Rectangle& rectangle) const;
};

// A second chain, walked before the rest of its own.
class SplitNode : public Node {
    MOSK_RUNTIME_CLASS(SplitNode);

public:
    bool onStream(System& system, Stream& stream) override;
    int nextNodeCount() override { return 2; }
    Node*& nextNode(int index) override;
    void setNextNode(int index, Node* node) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void iterateFlushCache() override;

    using Node::nextNode;
    Node* m_split = nullptr;
};

// The rest of its chain is clipped to the node's own rectangle alone.
class ClipNode : public Node {
    MOSK_RUNTIME_CLASS(ClipNode);

public:
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
};

// Fades the rest of its chain out over Out time while its data is 0, in over In time otherwise;
// fully out, the chain is neither painted nor updated nor walked.
class CullNode : public Node {
    MOSK_RUNTIME_CLASS(CullNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;

    Data* m_data = nullptr;
    float m_inTime = 0;
    float m_outTime = 0;
    float m_visibility = 0;

private:
    bool culled(System& system) const;
};

// Disables the rest of its chain while its data is 0; enabled without data.
class DisableNode : public Node {
    MOSK_RUNTIME_CLASS(DisableNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onLoad(System& system, IStream& stream) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    Mode* mode() override { return &m_mode; }

    bool isEnabled() const { return m_enabled; }
    bool isDisabled() const { return !m_enabled; }

    Data* m_disableData = nullptr;
    bool m_enabled = true;
    Mode m_mode{1, 1, false};
};

// Holds the rest of its chain at level 4 while its variable equals its data.
class StickyNode : public Node {
    MOSK_RUNTIME_CLASS(StickyNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    Mode* mode() override { return &m_mode; }

    bool dataEqualsValue(System& system);

    Data* m_variable = nullptr;
    Data* m_data = nullptr;
    Mode m_mode{1, 1, false};
};

}  // namespace vosk::mosk
