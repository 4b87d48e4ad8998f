#pragma once
// Data that menu files compute from other data: comparisons and their logical combinations
// (1.0 or 0.0, read as "true" or "false"), arithmetic on two values, lists of data acting as one
// indexed value, one element picked by another value, element counts, joined texts and the
// pointer's coordinates. Operands are read anew on every call and are not owned.
#include "menuframework/Data.h"
#include "menuframework/List.h"

namespace vosk::mosk {

// Two operands, "Data 1" and "Data 2" in the file; the run-time classes report Data as the base.
class BinaryData : public Data {
public:
    using Data::character;
    using Data::set;
    using Data::value;

    bool onStream(System& system, Stream& stream) override;

    Data* m_data1 = nullptr;
    Data* m_data2 = nullptr;

protected:
    explicit BinaryData(const char* name) : Data(name) {}
};

class LogicalData : public BinaryData {
    MOSK_RUNTIME_CLASS(LogicalData);

public:
    using BinaryData::character;
    explicit LogicalData(const char* name = nullptr) : BinaryData(name) {}
    int character(System& system, int position) override;
};

// A subclass that computes its own value.
#define MOSK_COMPUTED_DATA(T, Base)                            \
    class T : public Base {                                    \
        MOSK_RUNTIME_CLASS(T);                                 \
                                                               \
    public:                                                    \
        using Base::value;                                     \
        explicit T(const char* name = nullptr) : Base(name) {} \
        float value(System& system) override;                  \
    }
#define MOSK_LOGICAL_DATA(T) MOSK_COMPUTED_DATA(T, LogicalData)

MOSK_LOGICAL_DATA(EqualData);
MOSK_LOGICAL_DATA(NotEqualData);
MOSK_LOGICAL_DATA(LessEqualData);
MOSK_LOGICAL_DATA(LessData);
// The second operand is read only while the first is 0.
MOSK_LOGICAL_DATA(OrData);
// The second operand is read only when the first is not 0.
MOSK_LOGICAL_DATA(AndData);
MOSK_LOGICAL_DATA(ExclusiveOrData);
#undef MOSK_LOGICAL_DATA

// 1.0 when Data 1 reads 0 (0.0 without it).
class NotData : public LogicalData {
    MOSK_RUNTIME_CLASS(NotData);

public:
    using LogicalData::value;
    explicit NotData(const char* name = nullptr) : LogicalData(name) {}
    bool onStream(System& system, Stream& stream) override;
    float value(System& system) override;
};

// a, then b, each as a float; division unguarded (a zero divisor gives an infinity or NaN).
class OperatorData : public BinaryData {
    MOSK_RUNTIME_CLASS(OperatorData);

public:
    using BinaryData::character;
    explicit OperatorData(const char* name = nullptr) : BinaryData(name) {}
    int character(System& system, int position) override;

protected:
    // False, leaving a and b alone, while an operand is missing.
    bool operands(System& system, float& a, float& b);

private:
    FloatText m_text;
};

#define MOSK_OPERATOR_DATA(T) MOSK_COMPUTED_DATA(T, OperatorData)
MOSK_OPERATOR_DATA(AddData);
MOSK_OPERATOR_DATA(SubData);
MOSK_OPERATOR_DATA(MulData);
MOSK_OPERATOR_DATA(DivData);
#undef MOSK_OPERATOR_DATA
#undef MOSK_COMPUTED_DATA

// Its data objects as the elements of one indexed value; unindexed, the first element.
class DataListData : public Data {
    MOSK_RUNTIME_CLASS(DataListData);

public:
    explicit DataListData(const char* name = nullptr);
    bool onStream(System& system, Stream& stream) override;
    bool set(System& system, const char* text) override;
    bool set(System& system, const char16_t* text) override;
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;
    bool set(System& system, int index, const char* text) override;
    bool set(System& system, int index, const char16_t* text) override;
    bool set(System& system, int index, float value) override;
    float value(System& system, int index) override;
    int character(System& system, int index, int position) override;
    int indexCount(System& system) override;
    Data* dataAt(int index) override;
    ObjectList& list() { return m_list; }

private:
    ObjectList m_list;
};

// Data's element at Index (truncated towards zero, read anew on every call).
class IndexDataData : public Data {
    MOSK_RUNTIME_CLASS(IndexDataData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit IndexDataData(const char* name = nullptr) : Data(name) {}
    bool onStream(System& system, Stream& stream) override;
    bool set(System& system, const char* text) override;
    bool set(System& system, const char16_t* text) override;
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

    Data* m_data = nullptr;
    Data* m_index = nullptr;

private:
    int index(System& system);
};

// The element count of Data.
class IndexCountData : public Data {
    MOSK_RUNTIME_CLASS(IndexCountData);

public:
    using Data::character;
    using Data::value;

    explicit IndexCountData(const char* name = nullptr) : Data(name) {}
    bool onStream(System& system, Stream& stream) override;
    float value(System& system) override;
    int character(System& system, int position) override;

    Data* m_data = nullptr;
};

// The texts of its data objects joined without separators.
class ConcatenateListData : public Data {
    MOSK_RUNTIME_CLASS(ConcatenateListData);

public:
    using Data::character;

    ConcatenateListData();
    bool onStream(System& system, Stream& stream) override;
    int character(System& system, int position) override;
    ObjectList& list() { return m_list; }

private:
    ObjectList m_list;
};

// One coordinate of the menu system's pointer position; setting it moves the stored position.
class PointerCoordinateData : public Data {
public:
    using Data::character;
    using Data::set;
    using Data::value;

    bool set(System& system, const char* text) override;
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

protected:
    PointerCoordinateData(const char* name, bool vertical) : Data(name), m_vertical(vertical) {}

private:
    bool m_vertical;
    FloatText m_text;
};

class PointerXData : public PointerCoordinateData {
    MOSK_RUNTIME_CLASS(PointerXData);

public:
    explicit PointerXData(const char* name = nullptr) : PointerCoordinateData(name, false) {}
    static const char* description() { return "Returns x coordinate from pointer"; }
};

class PointerYData : public PointerCoordinateData {
    MOSK_RUNTIME_CLASS(PointerYData);

public:
    explicit PointerYData(const char* name = nullptr) : PointerCoordinateData(name, true) {}
    static const char* description() { return "Returns y coordinate from pointer"; }
};

}  // namespace vosk::mosk
