#pragma once
// Text typed by the user that goes into a Tab-separated cell or a one-line value,
// and the line ends of a text.
#include <QString>
#include <QStringView>

namespace core {

// Tab, CR, LF and every other control character become blanks, so the text stays
// one cell or one line and its file stays text (core::holdsText).
QString oneLine(QString text);

// Line ends rewritten in one pass over the text, so a text of millions of lines
// takes time in proportion to its length (QString::replace with a replacement of
// another length moves the rest of the text again and again).
// CR LF becomes LF; with `loneCr`, a CR on its own becomes LF too.
QString lineFeedEnds(QStringView text, bool loneCr);
// Every LF becomes CR LF.
QString crLfEnds(QStringView text);

} // namespace core
