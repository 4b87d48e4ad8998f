#pragma once
// The key/value lists through which server-browser data travels between the game and the reporting
// plug-ins. The plug-ins read the pair list directly (first pair, then along next), so the field
// order of both classes is part of the plug-in interface.
#include <string>

namespace vosk::matchmaking {

class DataStorage;

// One key and value, and for per-player and per-team data an index text. Each text is a copy made
// with strdup and released with free.
class DataPair {
public:
    // Copies the texts and links the pair in at the front of the owner's list.
    DataPair(DataStorage* owner, const char* key, const char* value);
    DataPair(DataStorage* owner, const char* index, const char* key, const char* value);
    // Unlinks the pair from its owner's list and releases the texts.
    ~DataPair();
    DataPair(const DataPair&) = delete;
    DataPair& operator=(const DataPair&) = delete;

    DataStorage* getOwner() const { return mOwner; }
    const char* getIndex() const { return mIndex; }  // null for a plain pair
    const char* getKey() const { return mKey; }
    const char* getValue() const { return mValue; }
    DataPair* getNext() const { return mNext; }
    DataPair* getPrevious() const { return mPrevious; }

private:
    friend class DataStorage;
    void link();
    void setValue(const char* value);

    DataStorage* mOwner;
    char* mIndex;
    char* mKey;
    char* mValue;
    DataPair* mNext;
    DataPair* mPrevious;
};

// A list of pairs: new keys go to the front, a value is replaced in place, and pairs leave the list
// only all at once (clear, or the storage's end). Texts are compared exactly (same length, same
// bytes).
class DataStorage {
public:
    DataStorage() = default;
    ~DataStorage();
    DataStorage(const DataStorage&) = delete;
    DataStorage& operator=(const DataStorage&) = delete;

    // Replaces the value of the first pair with this key, whatever its index, or adds a plain pair.
    void addData(const char* key, const char* value);
    // Replaces the value of the first pair with this index and key, or adds an indexed pair.
    void addData(const char* index, const char* key, const char* value);
    void addData(unsigned int index, const char* key, const char* value);  // the index as "%i"
    // Removes every pair: the host side empties a list whose keys change from fill to fill (players
    // who left, rules of another mode) before it fills it again.
    void clear();

    // The value of the first pair from the front with this key, whatever its index; "" when none.
    std::string getStringData(const std::string& key) const;
    std::string getStringData(unsigned int index, const std::string& key) const;
    // The value of the first pair with this index and key; a plain pair never matches.
    std::string getStringData(const std::string& index, const std::string& key) const;
    // The matching text read as strtol reads it in base 10; 0 when it does not start with a number.
    int getIntData(const std::string& key) const;
    int getIntData(unsigned int index, const std::string& key) const;
    int getIntData(const std::string& index, const std::string& key) const;

    DataPair* getFirst() const { return mFirst; }
    DataPair* getLast() const { return mLast; }
    int getCount() const { return mCount; }

    // The index text of the number-index forms.
    static std::string indexText(unsigned int index);
    // A value as getIntData reads it.
    static int readInt(const std::string& text);

private:
    friend class DataPair;
    DataPair* find(const std::string& key) const;
    DataPair* find(const std::string& index, const std::string& key) const;

    DataPair* mFirst = nullptr;
    DataPair* mLast = nullptr;
    int mCount = 0;
};

}  // namespace vosk::matchmaking
