#pragma once
// Pictures whose extent or choice follows data: gauges paint a background picture and over it a
// fill picture cut to value / maximum (its length from the node, a fixed size or a size data
// object); the scroll picture moves a tall picture up by a value and cuts it to a window whose
// height another data object can follow; the variable picture shows the picture a data object
// names and loads it again on request.
#include "menuframework/EffectNode.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Data;

class QvPictureFillNode : public EffectNode {
    MOSK_RUNTIME_CLASS(QvPictureFillNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    // The filled length: 0 without a maximum, else value times the node's width less 4 (its height
    // when vertical) over the maximum.
    virtual float gaugeSize(Coordinate2& size, float value, float maximum);
    void calculateCursorRectangleFromNodeRect(Rectangle& rectangle, float value, float maximum);

    int m_picture = 0;
    int m_fillPicture = 0;
    Data* m_data = nullptr;
    Data* m_maximum = nullptr;
    bool m_horizontal = true;
    bool m_fillOrder = true;

protected:
    // The background over the rectangle, then the fill picture over it cut to the fill rectangle:
    // as long as the filled length g from the left edge, or g high with its top at fillTop.
    void paintGauge(System& system, EffectPipe& pipe, Rectangle& rectangle, Rectangle* clip, float g, float fillTop);
};

class QvVariablePictureFillNode : public QvPictureFillNode {
    MOSK_RUNTIME_CLASS(QvVariablePictureFillNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    // Value times "Size" over the maximum.
    float gaugeSize(Coordinate2& size, float value, float maximum) override;

    int m_size = 0;
};

// The pictures are named by text data objects, looked up at every paint; the size is a data
// object's value.
class QvVariablePictureFillNode2 : public QvPictureFillNode {
    MOSK_RUNTIME_CLASS(QvVariablePictureFillNode2);

public:
    bool onStream(System& system, Stream& stream) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    float gaugeSize(System& system, Coordinate2& size, float value, float maximum);
    void calculateCursorRectangleFromNodeRect(System& system, Rectangle& rectangle, float value, float maximum);

    QvVariablePictureFillNode2() {
        m_picture = -1;
        m_fillPicture = -1;
    }

    Data* m_pictureName = nullptr;
    Data* m_fillPictureName = nullptr;
    Data* m_sizeData = nullptr;

private:
    using QvPictureFillNode::calculateCursorRectangleFromNodeRect;
    using QvPictureFillNode::gaugeSize;
};

class QvScrollPictureNode : public EffectNode {
    MOSK_RUNTIME_CLASS(QvScrollPictureNode);

public:
    bool onStream(System& system, Stream& stream) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    int m_scrollPicture = 0;
    Data* m_data = nullptr;
    Data* m_maximum = nullptr;
    int m_yOffset = 0;
    int m_size = 0;
    Data* m_variableSize = nullptr;
    Data* m_maintain = nullptr;
    bool m_fromBottom = false;
};

class QvVariablePictureNode : public Node {
    MOSK_RUNTIME_CLASS(QvVariablePictureNode);

public:
    bool onStream(System& system, Stream& stream) override;
    // With "redraw" above 0: the picture is looked up again and "redraw" set to 0.
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void onPaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    int m_picture = 0;
    Data* m_pictureName = nullptr;
    Data* m_redraw = nullptr;
};

}  // namespace vosk::mosk
