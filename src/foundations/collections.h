#pragma once
// The program's containers. Every list holds object pointers it never owns;
// dictionaries own their associations and never the values. Searches are
// linear from the first item, and the first match wins: task selection
// relies on that order for its tie-breaks.
#include "foundations/tkey.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace volmi {

// Ordered list of non-owned pointers, in insertion order.
template <class T> class TNewCollection {
public:
    TNewCollection() = default;
    explicit TNewCollection(int aLimit) { items_.reserve(aLimit > 0 ? aLimit : 0); }
    virtual ~TNewCollection() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    T* At(int i) const { return items_[i]; }
    void AtInsert(int i, T* item) { items_.insert(items_.begin() + i, item); }
    void AtDelete(int i) { items_.erase(items_.begin() + i); }
    virtual void Insert(T* item) { items_.push_back(item); }
    // Removes the first occurrence of that very pointer.
    void Delete(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }
    void DeleteAll() { items_.clear(); }
    // Removes every item that passes the test, keeping the others in order.
    template <class Test> void DeleteThat(Test test) { std::erase_if(items_, test); }
    int IndexOf(const T* item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    bool contains(const T* item) const { return IndexOf(item) >= 0; }
    template <class Test> T* FirstThat(Test test) const {
        for (T* item : items_)
            if (test(item)) return item;
        return nullptr;
    }
    // Appends every item of the other collection, in its order, through Insert.
    void AddAll(const TNewCollection& other) {
        for (T* item : other.items_) Insert(item);
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    std::vector<T*> items_;
};

// A list kept in the order given by `before(item1, item2)`, which answers true
// when item1 must come before item2. An item goes before the first element it
// must precede, so equal items keep their insertion order.
template <class T> class TNewSortedCollection : public TNewCollection<T> {
public:
    using SortedFunction = std::function<bool(const T*, const T*)>;
    TNewSortedCollection(int aLimit, SortedFunction before)
        : TNewCollection<T>(aLimit), before_(std::move(before)) {}

    void Insert(T* item) override {
        auto& items = this->items_;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (before_(item, items[i])) {
                items.insert(items.begin() + i, item);
                return;
            }
        }
        items.push_back(item);
    }
    // Inserts the items as Insert would one after the other; into an empty
    // list in one stable sort, which keeps equal items in their order, and
    // none when they come in order.
    template <class Range> void InsertAll(const Range& items) {
        if (!this->items_.empty()) {
            for (T* item : items)
                Insert(item);
            return;
        }
        auto& list = this->items_;
        list.assign(std::begin(items), std::end(items));
        if (!std::is_sorted(list.begin(), list.end(), before_))
            std::stable_sort(list.begin(), list.end(), before_);
    }

private:
    SortedFunction before_;
};

// TKey -> pointer, in order of first insertion. Values belong to the user.
// Keys and values are kept apart: the walks over the values (an agent weighs
// every one of its tasks each cycle) then read a few cache lines instead of
// every key as well; and a search compares the keys' hashes, side by side,
// before it reads a key (an agent puts a task back at every task it stops).
template <class V> class TIdentityDictionary {
public:
    // An entry as the walk and At() hand it out.
    struct TAssoc {
        const TKey& key;
        V* value;
    };

    class Iterator {
    public:
        Iterator(const TIdentityDictionary& dictionary, std::size_t i)
            : dictionary_(&dictionary), i_(i) {}
        TAssoc operator*() const { return {dictionary_->keys_[i_], dictionary_->values_[i_]}; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return i_ != other.i_; }

    private:
        const TIdentityDictionary* dictionary_;
        std::size_t i_;
    };

    TIdentityDictionary() = default;
    explicit TIdentityDictionary(int aLimit) {
        keys_.reserve(aLimit > 0 ? aLimit : 0);
        hashes_.reserve(aLimit > 0 ? aLimit : 0);
        values_.reserve(aLimit > 0 ? aLimit : 0);
    }

    // Replaces the value of an existing key in place, or appends a new key.
    void atKeyPut(const TKey& aKey, V* aValue) {
        if (const auto i = find(aKey); i < keys_.size()) {
            values_[i] = aValue;
            return;
        }
        keys_.push_back(aKey);
        hashes_.push_back(aKey.hash());
        values_.push_back(aValue);
    }
    V* atKey(const TKey& aKey) const {
        const auto i = find(aKey);
        return i < keys_.size() ? values_[i] : nullptr;
    }
    void removeKey(const TKey& aKey) { eraseAt(find(aKey)); }
    // Removes the first entry holding that value, if any.
    void removeValue(const V* aValue) {
        eraseAt(static_cast<std::size_t>(std::find(values_.begin(), values_.end(), aValue) -
                                         values_.begin()));
    }
    int Count() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    TAssoc At(int i) const { return *Iterator(*this, static_cast<std::size_t>(i)); }

    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, keys_.size()); }
    // The values alone, in order.
    std::span<V* const> values() const { return values_; }

private:
    // The position of the key, or the count when it is missing.
    std::size_t find(const TKey& aKey) const {
        const std::uint64_t hash = aKey.hash();
        for (auto at = std::find(hashes_.begin(), hashes_.end(), hash); at != hashes_.end();
             at = std::find(at + 1, hashes_.end(), hash))
            if (const auto i = static_cast<std::size_t>(at - hashes_.begin()); keys_[i] == aKey)
                return i;
        return keys_.size();
    }
    void eraseAt(std::size_t i) {
        if (i >= keys_.size())
            return;
        keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
        hashes_.erase(hashes_.begin() + static_cast<std::ptrdiff_t>(i));
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::vector<TKey> keys_;
    std::vector<std::uint64_t> hashes_; // of keys_
    std::vector<V*> values_;
};

// Text -> floating value, in order of first insertion; -1.0 for a missing key.
class TStringDictionary {
public:
    struct TStrAssoc {
        std::string key;
        double value;
    };

    static constexpr double missing = -1.0;
    // Keys are cut to this length both when stored and when looked up.
    static constexpr std::size_t maxKeyLength = 255;

    TStringDictionary() = default;
    explicit TStringDictionary(int aLimit) { assocs_.reserve(aLimit > 0 ? aLimit : 0); }

    void atKeyPut(const std::string& aKey, double aValue) {
        std::string_view key = cut(aKey);
        for (TStrAssoc& a : assocs_)
            if (a.key == key) {
                a.value = aValue;
                return;
            }
        assocs_.push_back({std::string(key), aValue});
    }
    double atKey(const std::string& aKey) const {
        std::string_view key = cut(aKey);
        for (const TStrAssoc& a : assocs_)
            if (a.key == key) return a.value;
        return missing;
    }
    // Adds to the value of the key, a missing one counting as 0.
    void addAt(const std::string& aKey, double amount) {
        std::string_view key = cut(aKey);
        for (TStrAssoc& a : assocs_)
            if (a.key == key) {
                a.value = (a.value < 0 ? 0 : a.value) + amount;
                return;
            }
        assocs_.push_back({std::string(key), amount});
    }
    int Count() const { return static_cast<int>(assocs_.size()); }
    const TStrAssoc& At(int i) const { return assocs_[i]; }
    void clear() { assocs_.clear(); }

    auto begin() const { return assocs_.begin(); }
    auto end() const { return assocs_.end(); }

private:
    static std::string_view cut(const std::string& key) {
        return std::string_view(key).substr(0, maxKeyLength);
    }
    std::vector<TStrAssoc> assocs_;
};

} // namespace volmi
