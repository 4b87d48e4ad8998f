// Arbitrary text read as the AI's list arguments, its brush, its map cells and the bots', plans' and
// game's enumerations (levels of detail, statement kinds, kinds of information, player inputs,
// radio messages). Each reader stays inside its buffers and gives a value of its form; what is
// written from that value reads back to the same value (a point list to as many points, its numbers
// being printed to six digits). A list a command accepts is the list the stream reads, and its
// written form is accepted again; a map cell accepted reads back from its numbers. Every value's
// name, from each table, reads back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "AI/BotLodLevel.h"
#include "AI/Module/AIConsoleTypes.h"
#include "AIBotActionPlan/BAPStatementType.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIPathFinding/Main/Brush.h"
#include "AIUtils/ListTextForms.h"
#include "Engine/Core/Debug.h"

using namespace vosk::qv::ai;
using vosk::zarn::Vec2;

namespace {

template <class E>
E readAs(const std::string& text) {
    std::istringstream in(text);
    E value{};
    in >> value;
    return value;
}

template <class E>
std::string writtenAs(E value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Reads the word as E; `low` to `high` are the values the reader may give; a value it gave that is
// written as a name reads back as that value.
template <class E>
void roundTrip(const std::string& word, int low, int high) {
    const E value = readAs<E>(word);
    if (int(value) < low || int(value) > high) abort();
    const std::string written = writtenAs(value);
    if (!written.empty() && readAs<E>(written) != value) abort();
}

// Every value from low to high that has a name reads back from it.
template <class E>
void namesReadBack(int low, int high) {
    for (int v = low; v <= high; ++v) {
        const std::string name = writtenAs(E(v));
        if (!name.empty() && int(readAs<E>(name)) != v) abort();
    }
}

// The list the text reads as: never empty, and no longer than one element a character and one more.
template <class List>
List readList(const std::string& text) {
    std::istringstream in(text);
    List list;
    vosk::qv::ai::operator>>(in, list);
    if (list.empty() || list.size() > text.size() + 1) abort();
    return list;
}

template <class List>
std::string writtenList(const List& list) {
    std::ostringstream out;
    vosk::qv::ai::operator<<(out, list);
    return out.str();
}

// A list a command accepts is the stream's list, no longer than the limit, and its written form is
// accepted too (as a list of as many elements).
template <class List>
void commandList(const std::string& text, const List& streamed) {
    List list;
    if (!readListArg(text, list)) return;
    if (list.size() != streamed.size() || list.size() > kMaxListArgElements) abort();
    if (writtenList(list) != writtenList(streamed)) abort();
    List again;
    if (!readListArg(writtenList(list), again) || again.size() != list.size()) abort();
}

void mapCell(const std::string& text) {
    MapPos cell(1, 2, 3);
    if (!readMapPosText(text, cell)) return;
    MapPos again;
    const std::string written =
        std::to_string(cell.getX()) + "/" + std::to_string(cell.getY()) + "/" + std::to_string(cell.getZ());
    if (!readMapPosText(written, again) || !again.isEqualTo(cell)) abort();
}

void listsAndBrush(const std::string& text) {
    const auto values = readList<std::vector<unsigned>>(text);
    if (readList<std::vector<unsigned>>(writtenList(values)) != values) abort();
    commandList(text, values);
    const auto points = readList<std::list<Vec2>>(text);
    if (readList<std::list<Vec2>>(writtenList(points)).size() != points.size()) abort();
    commandList(text, points);
    mapCell(text);

    std::istringstream brushIn(text);
    Brush brush;
    brushIn >> brush;
    if (brush.getWidth() == 0 || brush.getBits().getSize() != brush.getWidth() * brush.getHeight()) abort();
    std::ostringstream brushOut;
    brushOut << brush;
    std::istringstream brushBack(brushOut.str());
    Brush again2;
    brushBack >> again2;
    if (again2.getWidth() != brush.getWidth() || again2.getHeight() != brush.getHeight() ||
        again2.getBits().getWords() != brush.getBits().getWords())
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    static const bool tablesChecked = [] {
        namesReadBack<BotLodLevel>(-2, 5);
        namesReadBack<BAPStatementType>(-2, kBAPStatementTypeCount + 1);
        namesReadBack<InformationType>(-2, ITNumberOfTypes + 1);
        for (int v = -2; v <= vosk::zarn::io::PINone + 1; ++v) {
            const std::string name = playerInputMapText(v);
            if (!name.empty() && readPlayerInputMap(name) != v) abort();
        }
        for (const EnumText& entry : radioMessageTexts()) {
            vosk::qv::menu::RadioMessage message{};
            vosk::zarn::ConsoleType<vosk::qv::menu::RadioMessage>::parse(entry.text, message);
            if (message != entry.value) abort();
        }
        return true;
    }();
    (void)tablesChecked;
    const std::string all(reinterpret_cast<const char*>(data), size);
    channels.str(std::string());
    listsAndBrush(all);
    std::istringstream text(all);
    std::string word;
    for (int words = 0; words < 64 && text >> word; ++words) {
        channels.str(std::string());
        roundTrip<BotLodLevel>(word, 0, 3);
        roundTrip<BAPStatementType>(word, 0, kBAPStatementTypeCount);
        roundTrip<InformationType>(word, -1, ITNumberOfTypes - 1);
        const vosk::zarn::io::PlayerInputMap input = readPlayerInputMap(word);
        if (input < -1 || input > vosk::zarn::io::PINone) abort();
        if (const std::string name = playerInputMapText(input); !name.empty() && readPlayerInputMap(name) != input)
            abort();
        vosk::qv::menu::RadioMessage message{};
        vosk::zarn::ConsoleType<vosk::qv::menu::RadioMessage>::parse(word, message);
        if (message < 0 || message > vosk::qv::menu::RMNumberOfRadioMessages) abort();
        listsAndBrush(word);
    }
    channels.str(std::string());
    return 0;
}
