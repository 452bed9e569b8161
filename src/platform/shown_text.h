// Marks a text that is shown later, after it was kept in a variable or a table, so the text
// catalogue (tools/texts/scan_texts.py) finds it. It changes nothing: where it is shown, the text
// still goes through TranslateString.
#pragma once

namespace kinovar {

constexpr const char* shownText(const char* text) { return text; }

}  // namespace kinovar
