/*
 * Builds the word lists and joined strings that completions offer, reading the option table, the
 * key names and the recording endings afresh on each call. The functions share no state, and
 * recordingEndings() hands its list to joined().
 */
#include "completion_words.h"

#include "pc/key_script.h"

namespace option_docs {

std::vector<std::string> keyWords()
{
    std::vector<std::string> words;
    for (const std::string_view name : pc::keyNames()) words.emplace_back(name);
    words.emplace_back("ext:");
    return words;
}

std::vector<std::string> rangeWords(const options::Option& option)
{
    std::vector<std::string> words;
    // Both limits are included: least 1 and most 3 give "1", "2", "3". A least above the most
    // gives no words.
    for (int value = static_cast<int>(option.limits.least); value <= static_cast<int>(option.limits.most); ++value)
        words.push_back(std::to_string(value));
    return words;
}

std::string recordingEndings(std::string_view between)
{
    std::vector<std::string> words;
    for (const std::string_view ending : options::recordingEndings()) words.emplace_back(ending);
    return joined(words, between);
}

std::string joined(const std::vector<std::string>& words, std::string_view between)
{
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += between;
        text += word;
    }
    return text;
}

std::vector<std::string> excludedFrontends(const options::Option& option)
{
    std::vector<std::string> names;
    if (option.frontendChoice == 0) return names;
    for (const options::Option& other : options::optionTable()) {
        // Options with the same non-zero choice, the option itself among them, are left out: for
        // choice 2, those with 1 or 3 are listed, not 0 or 2.
        if (other.frontendChoice != 0 && other.frontendChoice != option.frontendChoice) names.emplace_back(other.name);
    }
    return names;
}

std::vector<std::string> optionNames(const options::Option& option)
{
    std::vector<std::string> names;
    if (!option.shortName.empty()) names.emplace_back(option.shortName);
    names.emplace_back(option.name);
    return names;
}

}  // namespace option_docs
