// Parameter texts that links and commands must carry through unchanged,
// and how the tests compare and show them.
#pragma once

#include <string>

#include "Records.h"

namespace kirvo::cli {

inline bool SameTexts(const ParameterTexts& a, const ParameterTexts& b) {
    return a.DemeCount == b.DemeCount && a.DemeSize == b.DemeSize && a.InitialQ == b.InitialQ &&
           a.Generations == b.Generations;
}

inline std::string Shown(const ParameterTexts& t) {
    return "[" + t.DemeCount + "|" + t.DemeSize + "|" + t.InitialQ + "|" + t.Generations + "]";
}

// Texts with blanks, URL and shell characters, non-ASCII UTF-8 and nothing.
inline const ParameterTexts kAwkward[] = {
    {"10", "20", "0.5", "100"},
    {"", "", "", ""},
    {" 1 0 ", "a&b=c", "#x%y+z", "100%"},
    {"%41", "+", "=&=", "##"},
    {"0٫5", "Größe", "日本", "\xF0\x9F\x98\x80"},
    {"it's", "\"q\"", "$14", "a\nb\tc"},
    {"%", "%2", "%zz", "~-._"},
};

}  // namespace kirvo::cli
