// The rule names the bench tools take on their command lines.
#pragma once

#include <cstring>
#include <utility>

#include "board/rule_tables.h"

namespace vantrel::bench {

// The rule named `word` into `rule`; false for a name of no rule.
inline bool rule_of_word(const char* word, Rule& rule) {
    const std::pair<const char*, Rule> words[] = {{"freestyle", Rule::FreeStyle},
                                                  {"standard", Rule::Standard},
                                                  {"renju", Rule::Renju},
                                                  {"caro", Rule::Caro},
                                                  {"caro-exact", Rule::CaroExact}};
    for (const auto& [name, r] : words) {
        if (std::strcmp(word, name) == 0) {
            rule = r;
            return true;
        }
    }
    return false;
}

}  // namespace vantrel::bench
