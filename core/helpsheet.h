#pragma once
// The help sheet: its topic and pH stage, its text and how the text is laid out on
// the two pages, and the note pad kept per topic in the program folder.
#include "core/filetext.h"
#include "core/state.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace core {

struct HelpSheet {
    int topic = 0;          // MethodIndex 0..7
    int phStage = 0;        // topic 7: 1..4
    QString notePadFile;    // "info0.txt" .. "info10.txt"
    int lineCount = 0;
    int page1Last = 0;      // page 1 prints lines 0..page1Last
    bool hasPage2 = false;  // the page-turn picture
    int page2First = 0, page2Last = -1;
    QList<int> underlined;  // lines of page 2 printed underlined
    double points = 8.25;   // page 1 font size
    int firstX = 240, firstY = 2900, nextX = 200, gap = 60;
};

// The sheet for the navigation state of this moment. Topic 0 without the calibration
// stage shows the calibration help; topic 7 without a stage flag the measurement help.
HelpSheet helpSheetFor(const NavigationState& nav);

// The help text of a topic and pH stage, one entry per printed line.
QStringList helpTextLines(int topic, int phStage);

// Puts the sheet's text into HelpLines (lines past the text keep what they held).
void fillHelpLines(const HelpSheet& sheet);

struct PrintedLine {
    double x = 0, y = 0;
    QString text;
    double points = 8.25;
    bool underline = false;
};

// Lines as printed: the first at its position, each next one a line height plus the
// gap lower. lineHeight is the height of a line of the page's font, in twips.
QList<PrintedLine> helpPage1(const HelpSheet& sheet, const std::array<QString, 41>& lines, double lineHeight);
QList<PrintedLine> helpPage2(const HelpSheet& sheet, const std::array<QString, 41>& lines, double lineHeight);

inline const QString kNotePadHeading =
    QStringLiteral("                          User Note Pad for Special Application Notes");

// The note-pad file's lines joined by line feeds; empty when the file is missing.
// A file that exists but cannot be read is reported ("Opening", warning icon) and
// gives nothing. *form, when given, is the form the file held its text in.
std::optional<QString> readNotePad(const QString& path, TextForm* form = nullptr);
// Writes the text's lines, each ended by CR LF, replacing the file whole, in the
// form the file was read in (core/filetext.h); a failure is reported ("Saving",
// warning icon) and the old file stays.
bool writeNotePad(const QString& path, const QString& text, TextForm form = {});

} // namespace core
