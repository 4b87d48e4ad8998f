/*
 * Keeps key/value texts in a doubly linked list in which each pair manages its own membership. A
 * pair copies its texts and then links itself at the owner's front, and its destructor unlinks it,
 * so adding is a bare `new` and emptying is repeated `delete`. Writes search from the front first
 * and create a pair only when nothing matches. Number-index and integer forms convert their
 * argument or result and go through the text forms.
 */
#include "Matchmaking/DataStorage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "Matchmaking/LinkedList.h"

namespace vosk::matchmaking {

namespace {

// A copy of a text that free releases. A failed copy throws as a failed new does, before anything
// was linked, so the list stays as it was.
char* copyText(const char* text) {
    char* copy = strdup(text != nullptr ? text : "");
    if (copy == nullptr) throw std::bad_alloc();
    return copy;
}

// The null test comes first because a string_view must not be built from null; it also keeps a
// plain pair's null index from matching an empty index text.
bool sameText(const char* stored, const std::string& text) {
    return stored != nullptr && std::string_view(stored) == text;
}

}  // namespace

// ---- DataPair --------------------------------------------------------------------------------

DataPair::DataPair(DataStorage* owner, const char* key, const char* value)
    : mOwner(owner), mIndex(nullptr), mKey(copyText(key)), mValue(nullptr), mNext(nullptr), mPrevious(nullptr) {
    // The destructor does not run when a constructor throws, so the key must be freed here.
    try {
        mValue = copyText(value);
    } catch (...) {
        free(mKey);
        throw;
    }
    link();
}

DataPair::DataPair(DataStorage* owner, const char* index, const char* key, const char* value)
    : mOwner(owner), mIndex(copyText(index)), mKey(nullptr), mValue(nullptr), mNext(nullptr), mPrevious(nullptr) {
    // If the key copy fails, mKey is still null and freeing it does nothing.
    try {
        mKey = copyText(key);
        mValue = copyText(value);
    } catch (...) {
        free(mIndex);
        free(mKey);
        throw;
    }
    link();
}

void DataPair::link() {
    list::linkAtFront(this, &DataPair::mNext, &DataPair::mPrevious, mOwner->mFirst, mOwner->mLast, mOwner->mCount);
}

DataPair::~DataPair() {
    // Writes to the owner's ends and count, so the owner must still exist.
    list::unlink(this, &DataPair::mNext, &DataPair::mPrevious, mOwner->mFirst, mOwner->mLast, mOwner->mCount);
    free(mIndex);
    free(mKey);
    free(mValue);
}

void DataPair::setValue(const char* value) {
    // Copied before the old text is freed: a failed copy leaves the old value, and `value` may
    // point into that old text.
    char* copy = copyText(value);
    free(mValue);
    mValue = copy;
}

// ---- DataStorage -----------------------------------------------------------------------------

DataStorage::~DataStorage() { clear(); }

// Ends because each deleted pair's destructor moves mFirst on to the next one.
void DataStorage::clear() {
    while (mFirst != nullptr) delete mFirst;
    mCount = 0;
}

DataPair* DataStorage::find(const std::string& key) const {
    for (DataPair* pair = mFirst; pair != nullptr; pair = pair->mNext)
        if (sameText(pair->mKey, key)) return pair;
    return nullptr;
}

DataPair* DataStorage::find(const std::string& index, const std::string& key) const {
    for (DataPair* pair = mFirst; pair != nullptr; pair = pair->mNext)
        if (sameText(pair->mIndex, index) && sameText(pair->mKey, key)) return pair;
    return nullptr;
}

void DataStorage::addData(const char* key, const char* value) {
    // A null key is searched as "", the form copyText stores, so repeated null keys share one
    // pair.
    if (DataPair* pair = find(key != nullptr ? key : ""))
        pair->setValue(value);
    else
        new DataPair(this, key, value);
}

void DataStorage::addData(const char* index, const char* key, const char* value) {
    if (DataPair* pair = find(index != nullptr ? index : "", key != nullptr ? key : ""))
        pair->setValue(value);
    else
        new DataPair(this, index, key, value);
}

void DataStorage::addData(unsigned int index, const char* key, const char* value) {
    addData(indexText(index).c_str(), key, value);
}

std::string DataStorage::getStringData(const std::string& key) const {
    const DataPair* pair = find(key);
    return pair != nullptr ? pair->mValue : "";
}

std::string DataStorage::getStringData(unsigned int index, const std::string& key) const {
    return getStringData(indexText(index), key);
}

std::string DataStorage::getStringData(const std::string& index, const std::string& key) const {
    const DataPair* pair = find(index, key);
    return pair != nullptr ? pair->mValue : "";
}

int DataStorage::getIntData(const std::string& key) const { return readInt(getStringData(key)); }

int DataStorage::getIntData(unsigned int index, const std::string& key) const {
    return readInt(getStringData(index, key));
}

int DataStorage::getIntData(const std::string& index, const std::string& key) const {
    return readInt(getStringData(index, key));
}

// 4294967295 becomes "-1"; the longest result, "-2147483648", takes 12 bytes with its terminator.
std::string DataStorage::indexText(unsigned int index) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(index));
    return text;
}

// "12abc" gives 12.
int DataStorage::readInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace vosk::matchmaking
