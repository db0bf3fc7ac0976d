#pragma once
// TKey: the type of every name (stimuli, tasks, primitives, agent types,
// dictionary keys). A text of at most 30 characters: a longer text is cut on
// construction. Comparison is exact and case-sensitive.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace volmi {

class TKey {
public:
    static constexpr std::size_t maxLength = 30;

    TKey() : hash_(hashOf(text_)) {}
    TKey(std::string_view text) : text_(text.substr(0, maxLength)), hash_(hashOf(text_)) {}
    TKey(const char* text) : TKey(std::string_view(text)) {}
    TKey(const std::string& text) : TKey(std::string_view(text)) {}

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    bool empty() const { return text_.empty(); }
    // The hash that comparisons use, computed once with the text.
    std::uint64_t hash() const { return hash_; }

    // Names are compared very often (tasks, stimuli, dictionaries): the hash
    // settles most unequal pairs without comparing the texts, and equal ones
    // compare their texts at once rather than character by character.
    friend bool operator==(const TKey& a, const TKey& b) {
        return a.hash_ == b.hash_ && a.text_ == b.text_;
    }
    friend bool operator<(const TKey& a, const TKey& b) { return a.text_ < b.text_; }
    friend std::ostream& operator<<(std::ostream& out, const TKey& key) { return out << key.text_; }

private:
    static std::uint64_t hashOf(std::string_view text) {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
        return hash;
    }

    std::string text_;
    std::uint64_t hash_;
};

inline std::string operator+(const std::string& a, const TKey& b) { return a + b.str(); }
inline std::string operator+(const char* a, const TKey& b) { return a + b.str(); }

} // namespace volmi
