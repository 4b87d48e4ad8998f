// Runs arbitrary sequences of adds and lookups on one server record and checks every step against
// a plain model: the five lists keep their pairs in the order of first insertion from the front, a
// value is replaced in place, a lookup takes the first match from the front, and the record's
// lookups ask basic, info, players, rules and teams in turn. The texts (from players and from listed
// servers) are drawn from a small alphabet so that keys meet, with blanks, signs and digits for the
// number reading, and a NUL byte that ends a stored text but not a looked-up one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Matchmaking/ServerData.h"

using vosk::matchmaking::DataPair;
using vosk::matchmaking::DataStorage;
using vosk::matchmaking::ServerData;

namespace {

struct Entry {
    bool indexed;
    std::string index;
    std::string key;
    std::string value;
};
using Model = std::vector<Entry>;  // front first

class Input {
public:
    Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool empty() const { return mAt >= mSize; }
    uint8_t byte() { return mAt < mSize ? mData[mAt++] : 0; }
    unsigned int number() {
        unsigned int n = 0;
        for (int i = 0; i < 4; ++i) n = n << 8 | byte();
        return n;
    }
    std::string text() {
        static const char alphabet[] = {' ', '-', '+', '0', '1',  '2', '3', '7',
                                        'a', 'b', 'k', 'x', '\t', '.', 'Z', '\0'};
        std::string t;
        for (size_t n = byte() % 8; n > 0; --n) t += alphabet[byte() % sizeof alphabet];
        return t;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
};

const char* const kCategories[] = {"basic", "info", "players", "teams", "rules", "Info", "", "rule"};

std::string stored(const std::string& text) { return std::string(text.c_str()); }  // up to a NUL

std::string numberText(unsigned int index) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(index));
    return text;
}

void modelAdd(Model& model, bool indexed, const std::string& index, const std::string& key, const std::string& value) {
    for (Entry& e : model)
        if (e.key == key && (!indexed || (e.indexed && e.index == index))) {
            e.value = value;
            return;
        }
    model.insert(model.begin(), Entry{indexed, index, key, value});
}

std::string modelFind(const Model& model, bool indexed, const std::string& index, const std::string& key) {
    for (const Entry& e : model)
        if (e.key == key && (!indexed || (e.indexed && e.index == index))) return e.value;
    return "";
}

// The list must hold exactly the model's pairs, in its order, with sound links and count.
void check(const DataStorage& list, const Model& model) {
    const DataPair* previous = nullptr;
    size_t n = 0;
    for (const DataPair* pair = list.getFirst(); pair != nullptr; pair = pair->getNext(), ++n) {
        if (n >= model.size() || pair->getPrevious() != previous || pair->getOwner() != &list) __builtin_trap();
        const Entry& e = model[n];
        if ((pair->getIndex() != nullptr) != e.indexed) __builtin_trap();
        if (e.indexed && e.index != pair->getIndex()) __builtin_trap();
        if (e.key != pair->getKey() || e.value != pair->getValue()) __builtin_trap();
        previous = pair;
    }
    if (n != model.size() || list.getLast() != previous || list.getCount() != static_cast<int>(n)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2048) return 0;  // a few hundred steps reach every path; longer inputs only slow the run
    Input in(data, size);
    ServerData record;
    DataStorage* lists[] = {&record.basicData, &record.infoData, &record.playersData, &record.teamsData,
                            &record.rulesData};
    Model models[5];
    const int lookupOrder[] = {0, 1, 2, 4, 3};  // basic, info, players, rules, teams
    while (!in.empty()) {
        const uint8_t op = in.byte();
        const int kind = op % 6;
        if (kind < 3) {
            const int category = (op / 6) % 8;
            std::string index;
            unsigned int number = 0;
            if (kind == 1) index = in.text();
            if (kind == 2) number = in.number();
            const std::string key = in.text();
            const std::string value = in.text();
            if (kind == 0) record.addData(kCategories[category], key.c_str(), value.c_str());
            if (kind == 1) record.addData(kCategories[category], index.c_str(), key.c_str(), value.c_str());
            if (kind == 2) record.addData(kCategories[category], number, key.c_str(), value.c_str());
            if (category < 5)
                modelAdd(models[category], kind != 0, kind == 2 ? numberText(number) : stored(index), stored(key),
                         stored(value));
            for (int l = 0; l < 5; ++l) check(*lists[l], models[l]);
            continue;
        }
        std::string index;
        unsigned int number = 0;
        if (kind == 4) index = in.text();
        if (kind == 5) number = in.number();
        if (kind == 5) index = numberText(number);
        const std::string key = in.text();
        std::string expected;
        for (int l : lookupOrder) {
            const std::string answer = modelFind(models[l], kind != 3, index, key);
            // Each list answers on its own as the model does.
            std::string got = kind == 3   ? lists[l]->getStringData(key)
                              : kind == 4 ? lists[l]->getStringData(index, key)
                                          : lists[l]->getStringData(number, key);
            if (got != answer) __builtin_trap();
            if (expected.empty()) expected = answer;
        }
        const std::string got = kind == 3   ? record.getStringData(key)
                                : kind == 4 ? record.getStringData(index, key)
                                            : record.getStringData(number, key);
        if (got != expected) __builtin_trap();
        const int readNumber = static_cast<int>(std::strtol(expected.c_str(), nullptr, 10));
        if (kind == 3 && record.getIntData(key) != readNumber) __builtin_trap();
        if (kind == 4 && record.getIntData(index, key) != readNumber) __builtin_trap();
    }
    return 0;
}
