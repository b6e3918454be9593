#pragma once
// How much of a very long line a control shows. The toolkit lays a line out whole at
// every repaint and keystroke, which takes seconds for a line of millions of
// characters, so beyond these lengths a line is shown cut, ending in "…". The text
// itself stays whole wherever it is kept; only what is on screen is cut.
#include <QString>

namespace plat {

// A grid cell or a header box: wider than any column or box shows.
inline constexpr qsizetype kShownCellLength = 1000;
// A line of a multi-line text box: several pages of text without a line break.
inline constexpr qsizetype kShownLineLength = 32767;

// The cell's text as shown: cut to kShownCellLength characters and "…" added when longer.
QString shownCell(const QString& text);

// The text with every line (ended by LF) longer than `limit` cut to it and "…"
// added; `cut`, when given, tells whether any line was.
QString shownLines(const QString& text, qsizetype limit, bool* cut = nullptr);

} // namespace plat
