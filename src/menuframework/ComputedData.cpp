#include "menuframework/ComputedData.h"

#include <cmath>

#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(LogicalData, Data, "vosk::mosk::LogicalData");
MOSK_RUNTIME_CLASS_DEFINE(EqualData, LogicalData, "vosk::mosk::EqualData");
MOSK_RUNTIME_CLASS_DEFINE(NotEqualData, LogicalData, "vosk::mosk::NotEqualData");
MOSK_RUNTIME_CLASS_DEFINE(LessEqualData, LogicalData, "vosk::mosk::LessEqualData");
MOSK_RUNTIME_CLASS_DEFINE(LessData, LogicalData, "vosk::mosk::LessData");
MOSK_RUNTIME_CLASS_DEFINE(OrData, LogicalData, "vosk::mosk::OrData");
MOSK_RUNTIME_CLASS_DEFINE(AndData, LogicalData, "vosk::mosk::AndData");
MOSK_RUNTIME_CLASS_DEFINE(ExclusiveOrData, LogicalData, "vosk::mosk::ExclusiveOrData");
MOSK_RUNTIME_CLASS_DEFINE(NotData, LogicalData, "vosk::mosk::NotData");
MOSK_RUNTIME_CLASS_DEFINE(OperatorData, Data, "vosk::mosk::OperatorData");
MOSK_RUNTIME_CLASS_DEFINE(AddData, OperatorData, "vosk::mosk::AddData");
MOSK_RUNTIME_CLASS_DEFINE(SubData, OperatorData, "vosk::mosk::SubData");
MOSK_RUNTIME_CLASS_DEFINE(MulData, OperatorData, "vosk::mosk::MulData");
MOSK_RUNTIME_CLASS_DEFINE(DivData, OperatorData, "vosk::mosk::DivData");
MOSK_RUNTIME_CLASS_DEFINE(DataListData, Data, "vosk::mosk::DataListData");
MOSK_RUNTIME_CLASS_DEFINE(IndexDataData, Data, "vosk::mosk::IndexDataData");
MOSK_RUNTIME_CLASS_DEFINE(IndexCountData, Data, "vosk::mosk::IndexCountData");
MOSK_RUNTIME_CLASS_DEFINE(ConcatenateListData, Data, "vosk::mosk::ConcatenateListData");
MOSK_RUNTIME_CLASS_DEFINE(PointerXData, Data, "vosk::mosk::PointerXData");
MOSK_RUNTIME_CLASS_DEFINE(PointerYData, Data, "vosk::mosk::PointerYData");

namespace {

float truth(bool holds) { return holds ? 1.0f : 0.0f; }

}  // namespace

// ---- logical data ----

bool BinaryData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamData(system, m_data1, "Data 1", nullptr) &&
           stream.streamData(system, m_data2, "Data 2", nullptr);
}
int LogicalData::character(System& system, int position) {
    return textCharacter(value(system) != 0.0f ? "true" : "false", position);
}

// Both operands present, both read, a first.
#define MOSK_COMPARISON(T, condition)                              \
    float T::value(System& system) {                               \
        if (m_data1 == nullptr || m_data2 == nullptr) return 0.0f; \
        const float a = m_data1->value(system);                    \
        const float b = m_data2->value(system);                    \
        return truth(condition);                                   \
    }
MOSK_COMPARISON(EqualData, a == b)
MOSK_COMPARISON(NotEqualData, a != b)
MOSK_COMPARISON(LessEqualData, a <= b)
MOSK_COMPARISON(LessData, a < b)
MOSK_COMPARISON(ExclusiveOrData, (a != 0.0f) != (b != 0.0f))
#undef MOSK_COMPARISON

float OrData::value(System& system) {
    if (m_data1 == nullptr || m_data2 == nullptr) return 0.0f;
    return truth(m_data1->value(system) != 0.0f || m_data2->value(system) != 0.0f);
}
float AndData::value(System& system) {
    if (m_data1 == nullptr || m_data2 == nullptr) return 0.0f;
    return truth(m_data1->value(system) != 0.0f && m_data2->value(system) != 0.0f);
}

bool NotData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamData(system, m_data1, "Data", nullptr);
}
float NotData::value(System& system) { return m_data1 != nullptr ? truth(m_data1->value(system) == 0.0f) : 0.0f; }

// ---- arithmetic ----

int OperatorData::character(System& system, int position) { return m_text.character(value(system), position); }
bool OperatorData::operands(System& system, float& a, float& b) {
    if (m_data1 == nullptr || m_data2 == nullptr) return false;
    a = m_data1->value(system);
    b = m_data2->value(system);
    return true;
}

#define MOSK_ARITHMETIC(T, op)                                             \
    float T::value(System& system) {                                       \
        float a = 0, b = 0;                                                \
        return operands(system, a, b) ? static_cast<float>(a op b) : 0.0f; \
    }
MOSK_ARITHMETIC(AddData, +)
MOSK_ARITHMETIC(SubData, -)
MOSK_ARITHMETIC(MulData, *)
MOSK_ARITHMETIC(DivData, /)
#undef MOSK_ARITHMETIC

// ---- lists ----

DataListData::DataListData(const char* name) : Data(name), m_list(Data::absoluteClass()) {}
bool DataListData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamList(system, m_list, "Data list");
}
bool DataListData::set(System& system, const char* text) {
    Data* first = dataAt(0);
    return first != nullptr && first->set(system, text);
}
bool DataListData::set(System& system, const char16_t* text) {
    Data* first = dataAt(0);
    return first != nullptr && first->set(system, text);
}
bool DataListData::set(System& system, float value) {
    Data* first = dataAt(0);
    return first != nullptr && first->set(system, value);
}
float DataListData::value(System& system) {
    Data* first = dataAt(0);
    return first != nullptr ? first->value(system) : 0.0f;
}
int DataListData::character(System& system, int position) {
    Data* first = dataAt(0);
    return first != nullptr ? first->character(system, position) : 0;
}
bool DataListData::set(System& system, int index, const char* text) {
    Data* element = dataAt(index);
    return element != nullptr && element->set(system, text);
}
bool DataListData::set(System& system, int index, const char16_t* text) {
    Data* element = dataAt(index);
    return element != nullptr && element->set(system, text);
}
bool DataListData::set(System& system, int index, float value) {
    Data* element = dataAt(index);
    if (element == nullptr) return false;
    element->set(system, value);
    return true;
}
float DataListData::value(System& system, int index) {
    Data* element = dataAt(index);
    return element != nullptr ? element->value(system) : 0.0f;
}
int DataListData::character(System& system, int index, int position) {
    Data* element = dataAt(index);
    return element != nullptr ? element->character(system, position) : 0;
}
int DataListData::indexCount(System& /*system*/) { return m_list.objectCount(); }
Data* DataListData::dataAt(int index) { return static_cast<Data*>(m_list.objectFromIndex(index)); }

bool IndexDataData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamData(system, m_data, "Data", nullptr) &&
           stream.streamData(system, m_index, "Index", nullptr);
}
int IndexDataData::index(System& system) { return truncateToInt(m_index->value(system)); }
bool IndexDataData::set(System& system, const char* text) {
    if (m_data != nullptr && m_index != nullptr) m_data->set(system, index(system), text);
    return true;
}
bool IndexDataData::set(System& system, const char16_t* text) {
    if (m_data == nullptr || m_index == nullptr) return true;
    return m_data->set(system, index(system), text);
}
bool IndexDataData::set(System& system, float value) {
    if (m_data == nullptr || m_index == nullptr) return true;
    return m_data->set(system, index(system), value);
}
float IndexDataData::value(System& system) {
    if (m_data == nullptr || m_index == nullptr) return 0.0f;
    return m_data->value(system, index(system));
}
int IndexDataData::character(System& system, int position) {
    if (m_data == nullptr || m_index == nullptr) return 0;
    return m_data->character(system, index(system), position);
}

bool IndexCountData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamData(system, m_data, "Data", nullptr);
}
float IndexCountData::value(System& system) {
    return m_data != nullptr ? static_cast<float>(m_data->indexCount(system)) : 0.0f;
}
int IndexCountData::character(System& system, int position) {
    if (m_data == nullptr) return 0;
    char text[kIntTextSize];
    Memory::intToString(m_data->indexCount(system), text);
    return textCharacter(text, position);
}

ConcatenateListData::ConcatenateListData() : m_list(Data::absoluteClass()) {}
bool ConcatenateListData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamList(system, m_list, "Data list");
}
int ConcatenateListData::character(System& system, int position) {
    if (position < 0) return 0;
    int total = 0;
    for (int handle = m_list.firstHandle(); handle != 0; handle = m_list.nextHandle(handle)) {
        auto* element = static_cast<Data*>(m_list.objectFromHandle(handle));
        if (element == nullptr) continue;
        const int length = element->stringLength(system);
        if (position < total + length) return element->character(system, position - total);
        total += length;
    }
    return 0;
}

// ---- the pointer ----

bool PointerCoordinateData::set(System& system, const char* text) { return set(system, stringToFloat(text)); }
bool PointerCoordinateData::set(System& system, float value) {
    (m_vertical ? system.pointerPosition().y : system.pointerPosition().x) = value;
    return true;
}
float PointerCoordinateData::value(System& system) {
    return m_vertical ? system.pointerPosition().y : system.pointerPosition().x;
}
int PointerCoordinateData::character(System& system, int position) { return m_text.character(value(system), position); }

}  // namespace vosk::mosk
