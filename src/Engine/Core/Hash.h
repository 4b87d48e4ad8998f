#pragma once
// The engine's chained hash table and its string hash functor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vosk::zarn {

// Hash of a string with the letters a to z folded to upper case, so it ignores case.
uint32_t calcStringHashValueNoCase(const std::string& s);

// Hashes ignoring case but compares exactly (case-sensitive).
struct StringHashFunc {
    uint32_t hashFunction(const std::string& s) const { return calcStringHashValueNoCase(s); }
    bool equalFunction(const std::string& a, const std::string& b) const { return a == b; }
};

// Hashes ignoring case and compares ignoring case (as strcasecmp does).
struct StringHashNoCaseFunc {
    uint32_t hashFunction(const std::string& s) const { return calcStringHashValueNoCase(s); }
    bool equalFunction(const std::string& a, const std::string& b) const;
};

template <class K, class V, class F>
class Hash {
public:
    explicit Hash(F func = F(), size_t bucketCount = 1)
        : mFunc(func), mBuckets(bucketCount ? bucketCount : 1, nullptr) {}
    ~Hash() { clear(); }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    // Adds key and value at the head of the key's chain; false and no change when the key is present.
    bool add(const K& key, const V& value) {
        Node*& head = bucket(key);
        for (Node* n = head; n; n = n->next)
            if (mFunc.equalFunction(n->key, key)) return false;
        head = new Node{key, value, head};
        ++mSize;
        return true;
    }

    bool exists(const K& key) const { return find(key) != nullptr; }

    // Points at the stored value, or null when the key is absent.
    V* get(const K& key) {
        Node* n = find(key);
        return n ? &n->value : nullptr;
    }
    const V* get(const K& key) const {
        const Node* n = find(key);
        return n ? &n->value : nullptr;
    }

    bool remove(const K& key) {
        Node** link = &bucket(key);
        for (Node* n = *link; n; link = &n->next, n = n->next) {
            if (mFunc.equalFunction(n->key, key)) {
                *link = n->next;
                delete n;
                --mSize;
                return true;
            }
        }
        return false;
    }

    // Stops at the last entry: clearing an empty table costs nothing, however many buckets it has.
    void clear() {
        for (size_t i = 0; mSize != 0 && i < mBuckets.size(); ++i) {
            for (Node*& head = mBuckets[i]; head; --mSize) {
                Node* next = head->next;
                delete head;
                head = next;
            }
        }
    }

    size_t size() const { return mSize; }

    // Visits every entry; the order is unspecified.
    template <class Fn>
    void forEach(Fn&& fn) const {
        for (const Node* head : mBuckets)
            for (const Node* n = head; n; n = n->next) fn(n->key, n->value);
    }

private:
    struct Node {
        K key;
        V value;
        Node* next;
    };

    Node*& bucket(const K& key) { return mBuckets[mFunc.hashFunction(key) % mBuckets.size()]; }
    Node* find(const K& key) const {
        Node* n = mBuckets[mFunc.hashFunction(key) % mBuckets.size()];
        for (; n; n = n->next)
            if (mFunc.equalFunction(n->key, key)) return n;
        return nullptr;
    }

    F mFunc;
    std::vector<Node*> mBuckets;
    size_t mSize = 0;
};

// A name index hashed without regard to case whose keys are equal only when equal in case too, so
// names that differ only in case share a bucket but are different entries.
template <class V>
using StringHash = Hash<std::string, V, StringHashFunc>;

// A name index whose keys are equal when they differ only in letter case.
template <class V>
using StringHashNoCase = Hash<std::string, V, StringHashNoCaseFunc>;

}  // namespace vosk::zarn
