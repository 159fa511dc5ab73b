// The option table as plain lines, for the tests that check what was made from it.
#include "option_docs.h"
#include "options/option_table.h"

namespace option_docs {

std::string tableListing()
{
    std::string text;
    for (const options::Option& option : options::optionTable()) {
        text += std::string(option.name) + "\t" + std::string(option.shortName) + "\t" + std::string(option.valueName) + "\t" +
                std::string(options::groupTitle(option.group)) + "\t" + (option.repeatable ? "yes" : "no") + "\t" +
                std::string(option.help) + "\n";
    }
    return text;
}

}  // namespace option_docs
