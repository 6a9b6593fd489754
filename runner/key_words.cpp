/*
 * Turns a text of words into key presses by their index on the keyboard. Presses splits the text
 * and tries each word as a key name first; only a word that gives no press that way goes to
 * NumberKeys, whose key names are then looked up one by one in the same way. The first word that
 * is neither ends the work with a message, and the presses of the words before it stay in the
 * output.
 */
#include "runner/key_words.h"

#include "ground/key_codes.h"
#include "ground/text_util.h"
#include "persist/format/key_names.h"
#include "runner/safe_text.h"

namespace KeyWords {

namespace {

constexpr std::string_view kPoint = ".", kEex = "EEX", kChs = "CHS";

// The digits of text from i on, as key names; i moves past them.
void digits(std::string_view text, size_t& i, std::vector<std::string>& keys) {
    for (; i < text.size() && Util::isDigit(text[i]); ++i)
        keys.emplace_back(1, text[i]);
}

} // namespace

std::optional<std::vector<std::string>> NumberKeys(std::string_view w) {
    std::vector<std::string> keys;
    size_t i = 0;
    const bool negative = !w.empty() && w[0] == '-';
    if (!w.empty() && (w[0] == '-' || w[0] == '+')) ++i;
    const size_t mantissa = i;
    digits(w, i, keys);
    size_t mantissaDigits = keys.size();
    if (i < w.size() && w[i] == '.') {
        keys.emplace_back(kPoint);
        ++i;
        const size_t before = keys.size();
        digits(w, i, keys);
        mantissaDigits += keys.size() - before;
    }
    // The keys may hold a lone point by now, so digits are counted apart from it: "." and "E5" are
    // refused, while "5." and ".0" pass.
    if (mantissaDigits == 0 || i == mantissa) return std::nullopt;
    // The mantissa's sign is keyed before EEX: after it, CHS changes the exponent's.
    if (negative) keys.emplace_back(kChs);
    if (i < w.size() && (w[i] == 'E' || w[i] == 'e')) {
        ++i;
        const bool negativeExponent = i < w.size() && w[i] == '-';
        if (i < w.size() && (w[i] == '-' || w[i] == '+')) ++i;
        keys.emplace_back(kEex);
        const size_t before = keys.size();
        digits(w, i, keys);
        if (keys.size() == before) return std::nullopt;
        if (negativeExponent) keys.emplace_back(kChs);
    }
    // Text left over means no number: "1.2.3" stops at its second point.
    if (i != w.size()) return std::nullopt;
    return keys;
}

int KeyIndexOf(int code) {
    return Keys::indexOf(code);
}

std::optional<std::string> Presses(std::string_view keys, std::vector<Press>& out) {
    // Each press carries the word it came from, so the presses of "2E4" (2, EEX, 4) bear the name
    // "2E4".
    auto add = [&](const std::string& name, const std::string& word) {
        const KeyNames::KeyName* k = KeyNames::Find(name);
        const int index = k ? KeyIndexOf(k->key) : -1;
        if (index >= 0) out.push_back(Press{k->shift, index, word});
        return index >= 0;
    };
    for (const std::string& word : KeyNames::Split(keys)) {
        if (add(word, word)) continue;
        const std::optional<std::vector<std::string>> number = NumberKeys(word);
        if (!number) return "--keys: no key named '" + SafeText::Escape(word, SafeText::kQuotedChars) + "'";
        for (const std::string& key : *number)
            add(key, word);
    }
    return std::nullopt;
}

} // namespace KeyWords
