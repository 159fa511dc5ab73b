// What the completions of every shell offer as values, from the option table
// and the rules that read the values.
#pragma once

#include <string>
#include <vector>

#include "options/option_table.h"

namespace option_docs {

// The keys a shell offers: the named ones, and "ext:" to go on with a scan code.
std::vector<std::string> keyWords();

// The numbers of a Range option, from its least to its most.
std::vector<std::string> rangeWords(const options::Option& option);

// "gif|png|mp4|webm|mkv": the recording endings, split by `between`.
std::string recordingEndings(std::string_view between);

// Words joined by `between`.
std::string joined(const std::vector<std::string>& words, std::string_view between);

// The options of the table that choose a front-end and cannot go with `option`.
std::vector<std::string> excludedFrontends(const options::Option& option);

// The option's names, as a shell lists them: "-h --help".
std::vector<std::string> optionNames(const options::Option& option);

}  // namespace option_docs
