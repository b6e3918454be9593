/*
 * Derives the help sheet's layout from the navigation state, supplies its text line by line, lays
 * those lines out as positioned print lines for one or two pages, and loads and stores the
 * per-topic note pad. helpSheetFor comes first: its topic and stage choose the text for
 * fillHelpLines, and its page bounds and positions drive helpPage1 and helpPage2. Both page
 * functions read the caller's line array, not the text itself. The note pad reader drops one final
 * line end, and the writer always adds one.
 */
#include "core/helpsheet.h"
#include "core/fileerror.h"
#include "core/filetext.h"
#include "core/textline.h"
#include "platform/prompts.h"

#include <QFile>
#include <QFileInfo>

namespace core {

HelpSheet helpSheetFor(const NavigationState& nav)
{
    HelpSheet s;
    // A MethodIndex outside 0..7 is clamped, so 9 becomes topic 7 and -1 becomes topic 0.
    s.topic = qBound(0, int(nav.MethodIndex), 7);
    if (s.topic == 7) {
        // The highest stage whose flag is set wins: flags at 1 and 3 give stage 3, and no flag at
        // all gives stage 2, the measurement text.
        for (int k = 4; k >= 1; --k)
            if (nav.PhStage[std::size_t(k)] != 0) {
                s.phStage = k;
                break;
            }
        if (s.phStage == 0)
            s.phStage = 2;
        // Stages 1..4 map to info7.txt..info10.txt; the other topics use info0.txt..info6.txt.
        s.notePadFile = QStringLiteral("info%1.txt").arg(6 + s.phStage);
    } else {
        s.notePadFile = QStringLiteral("info%1.txt").arg(s.topic);
    }
    s.lineCount = int(helpTextLines(s.topic, s.phStage).size());
    s.page1Last = qMin(10, s.lineCount - 1);
    if (s.topic == 7) {
        // The recording stages (3 and 4) print 7 lines at 9.75 points, each one 200 plus a line
        // height below the one before.
        if (s.phStage >= 3) {
            s.points = 9.75;
            s.firstY = 3000;
            s.nextX = 240;
            s.gap = 200;
            s.page1Last = 6;
        } else {
            // Stages 1 and 2 start lower and print 12 lines (0..11) on page 1, one more than the
            // default limit.
            s.firstY = 3000;
            s.page1Last = 11;
        }
    }
    // Page 2 picks up where page 1 stops. Topic 1, with 19 lines, prints 0..10 and then 11..18;
    // stage 2, with 36 lines, prints 0..11 and then 12..35.
    s.hasPage2 = s.topic == 1 || s.topic == 5 || s.topic == 6 || (s.topic == 7 && s.phStage == 2);
    if (s.hasPage2) {
        s.page2First = s.page1Last + 1;
        s.page2Last = s.lineCount - 1;
        // These are absolute line numbers of the stage-2 text, so they stay right only while its
        // headings keep those positions.
        if (s.topic == 7)
            s.underlined = {15, 26, 31};
    }
    return s;
}

void fillHelpLines(const HelpSheet& sheet)
{
    const QStringList text = helpTextLines(sheet.topic, sheet.phStage);
    auto& lines = state().help.HelpLines;
    // Copies up to the shorter of the text and HelpLines, so 11 lines of text fill entries 0..10
    // only.
    for (int i = 0; i < text.size() && i < int(lines.size()); ++i)
        lines[std::size_t(i)] = text[i];
}

namespace {
// Only the first line starts at x0; every later line uses nextX, and y grows by lineHeight plus
// gap each time. With the defaults 240/2900, nextX 200, gap 60 and a line height of 195, the
// second line sits at (200, 3155).
QList<PrintedLine> layout(const std::array<QString, 41>& lines, int first, int last, double x0, double y0,
                          double nextX, double gap, double points, const QList<int>& underlined,
                          double lineHeight)
{
    QList<PrintedLine> out;
    double x = x0, y = y0;
    for (int i = first; i <= last && i < int(lines.size()); ++i) {
        out.append({x, y, lines[std::size_t(i)], points, underlined.contains(i)});
        x = nextX;
        y += lineHeight + gap;
    }
    return out;
}
}

QList<PrintedLine> helpPage1(const HelpSheet& s, const std::array<QString, 41>& lines, double lineHeight)
{
    // Page 1 never underlines; its position, spacing and size all come from the sheet.
    return layout(lines, 0, s.page1Last, s.firstX, s.firstY, s.nextX, s.gap, s.points, {}, lineHeight);
}

QList<PrintedLine> helpPage2(const HelpSheet& s, const std::array<QString, 41>& lines, double lineHeight)
{
    if (!s.hasPage2)
        return {};
    // Page 2 ignores the sheet's spacing: it always starts at (240, 80) and steps by line height
    // plus 60 at 8.25 points, so only its range and underlines vary.
    return layout(lines, s.page2First, s.page2Last, 240, 80, 200, 60, 8.25, s.underlined, lineHeight);
}

std::optional<QString> readNotePad(const QString& path, TextForm* form)
{
    // The form is reset first, so a missing or failed file leaves the caller with the default
    // form.
    if (form)
        *form = {};
    // A missing file gives an empty text, as for a new note pad; nullopt is kept for a file that
    // exists but fails to read.
    if (!QFileInfo::exists(path))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showFileError(fileErrorOf(file), QStringLiteral("Opening"), path, plat::kAppTitle);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showFileError(fileErrorOf(file), QStringLiteral("Opening"), path, plat::kAppTitle);
        return std::nullopt;
    }
    // Lines end at CR LF, LF or a lone CR; the last line's end adds no empty line.
    DecodedText decoded = decodeFileText(bytes);
    if (form)
        *form = decoded.form;
    QString text = lineFeedEnds(decoded.text, true);
    // Only one trailing line feed is dropped, so a file ending in an empty line keeps one.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

bool writeNotePad(const QString& path, const QString& text, TextForm form)
{
    // Any mix of line ends is brought to LF and then to CR LF, and one CR LF closes the last line;
    // readNotePad drops it again.
    QString body = crLfEnds(lineFeedEnds(text, true));
    body += QLatin1String("\r\n");
    if (const std::optional<FileError> error = writeWholeFile(path, fileBytes(body, form))) {
        showFileError(*error, QStringLiteral("Saving"), path, plat::kAppTitle);
        return false;
    }
    return true;
}

} // namespace core
