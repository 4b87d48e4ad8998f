#pragma once
// The engine layer's own nodes: a chain painted only while two values are equal, a chain placed
// on a point of the parent's rectangle, a vertical list of nodes with one focused item, a chain in
// a scaled rectangle, and a picture whose name is put together from data texts every update.
#include "menuframework/List.h"
#include "menuframework/Node.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Data;

// Paints nothing of its chain while both data objects are set and their values differ.
class CullVariableNode : public Node {
    MOSK_RUNTIME_CLASS(CullVariableNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    Data* m_variable = nullptr;
    Data* m_data = nullptr;
};

// The chain gets a rectangle of width by height centred on (x, y), fractions of the parent's
// rectangle: without data a 1 x 1 rectangle on its top-left corner.
class CurserNode : public Node {
    MOSK_RUNTIME_CLASS(CurserNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    Rectangle childRectangle(System& system, const Rectangle& parent) const;

    Data* m_x = nullptr;
    Data* m_y = nullptr;
    Data* m_width = nullptr;
    Data* m_height = nullptr;
};

// Items every item height from the top, the list's focus painted and updated as pressed. Upwards
// and Downwards move the focus (no wrap), Select sends the focused item a press; every move stores
// the focused item's position in the index data.
class NodeListNode : public Node {
    MOSK_RUNTIME_CLASS(NodeListNode);

public:
    NodeListNode();
    ~NodeListNode() override;
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool onButtonPress(System& system, Rectangle& rectangle, Mode& mode, int button, int inputIndex,
                       int repeat) override;
    ObjectList& list() { return m_list; }
    Rectangle itemRectangle(const Rectangle& rectangle, int item) const;

    ObjectList m_list;
    float m_itemHeight = 15.0f;
    Data* m_index = nullptr;
    int m_selectSound = 0;
    int m_upDownSound = 0;

private:
    Mode itemMode(int handle);
};

// The chain gets the rectangle with its width and height scaled (1 without data).
class ScaleNode : public Node {
    MOSK_RUNTIME_CLASS(ScaleNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void iterateIterator(System& system, Mode& mode, Rectangle& rectangle, Iterator& iterator) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    bool iterateUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    Rectangle childRectangle(System& system, const Rectangle& parent) const;

    Data* m_widthScale = nullptr;
    Data* m_heightScale = nullptr;
};

// The picture named by the first, middle and last part's texts, asked for on every update.
class VariablePictureNode : public Node {
    MOSK_RUNTIME_CLASS(VariablePictureNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    int m_picture = 0;
    Data* m_firstPart = nullptr;
    Data* m_middlePart = nullptr;
    Data* m_lastPart = nullptr;
};

}  // namespace vosk::mosk
