#pragma once
// TKey: the type of every name (stimuli, tasks, primitives, agent types,
// dictionary keys). A text of at most 30 characters: a longer text is cut on
// construction. Comparison is exact and case-sensitive.
#include <ostream>
#include <string>
#include <string_view>

namespace volmi {

class TKey {
public:
    static constexpr std::size_t maxLength = 30;

    TKey() = default;
    TKey(std::string_view text) : text_(text.substr(0, maxLength)) {}
    TKey(const char* text) : TKey(std::string_view(text)) {}
    TKey(const std::string& text) : TKey(std::string_view(text)) {}

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    bool empty() const { return text_.empty(); }

    friend bool operator==(const TKey& a, const TKey& b) { return a.text_ == b.text_; }
    friend bool operator<(const TKey& a, const TKey& b) { return a.text_ < b.text_; }
    friend std::ostream& operator<<(std::ostream& out, const TKey& key) { return out << key.text_; }

private:
    std::string text_;
};

inline std::string operator+(const std::string& a, const TKey& b) { return a + b.str(); }
inline std::string operator+(const char* a, const TKey& b) { return a + b.str(); }

} // namespace volmi
