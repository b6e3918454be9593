/*
 * Writes the data table as text with CR LF lines and Tab-separated fields, and reads such a file
 * back into a copy of the header plus a list of rows. Writing goes through headerText, which holds
 * the ISE or pH header lines and then row 0 as the heading line, then rowLine for each data row,
 * then core::fileBytes. dataLine encodes a single line to append during a live recording. Reading
 * walks the lines by position only, in the same order iseHeader and phHeader emit them, so the
 * writer and the reader must change together. A file that ends inside its header throws PastEnd
 * internally and is returned as a read error.
 */
#include "tables/tablefile.h"
#include "core/filetext.h"
#include "core/textline.h"

namespace tables {

namespace {

const QString kTab = QStringLiteral("\t");
const QString kCrLf = QStringLiteral("\r\n");

// Any character below 0x20 counts, including Tab, CR and LF.
bool hasControl(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20)
            return true;
    return false;
}

// Only text holding a control character goes through core::oneLine, so a typed line break cannot
// split a header line or a row.
QString cell(const QString& s) { return hasControl(s) ? core::oneLine(s) : s; }

// A two-line buffer box stays two lines in the file, whatever was typed into it.
QString twoLines(const QString& box)
{
    // The text returned by core::lineFeedEnds is split at its first LF, and each part is made one
    // line. With no LF the second line is empty: box "7.00" gives "7.00\r\n", and line() then adds
    // the closing CR LF.
    const QString t = core::lineFeedEnds(box, true);
    const qsizetype nl = t.indexOf(QLatin1Char('\n'));
    if (nl < 0)
        return core::oneLine(t) + kCrLf;
    return core::oneLine(t.left(nl)) + kCrLf + core::oneLine(t.mid(nl + 1));
}

// Eleven lines in a fixed order, which the ISE branch of readTableFile reads back by position. The
// three calibration lines skip cell() because they already hold Tabs between their values. Label 4
// with box 4 and label 10 with box 7 share one line.
QString iseHeader(const HeaderBlock& h)
{
    const auto& L = h.labels;
    const auto& B = h.boxes;
    const FileValues& f = h.file;
    QString t;
    auto line = [&t](const QString& s) { t += s + kCrLf; };
    line(QStringLiteral("Operator Name:\t") + cell(f.operatorName));
    line(cell(L[0]) + kTab + cell(B[0]));
    line(QStringLiteral("Reference Electrode:\t") + cell(f.referenceElectrode));
    line(QStringLiteral("Electrode serial number:\t") + cell(f.electrodeSerial));
    line(QStringLiteral("Calibration Standard:\t") + f.standards);
    line(QStringLiteral("Calibration Value (mV):\t") + f.values);
    line(QStringLiteral("Calibration Slopes:\t") + f.slopes);
    line(cell(L[2]) + kTab + cell(B[2]));
    line(cell(L[3]) + kTab + cell(B[3]));
    line(cell(L[4]) + kTab + cell(B[4]) + kTab + cell(L[10]) + kTab + cell(B[7]));
    line(cell(L[5]) + kTab + cell(B[5]));
    return t;
}

// Twelve lines, since each buffers box always gives two lines. An empty box still writes "pH:"
// after its label and "mV:" on the next line, so the line count does not depend on what was typed.
QString phHeader(const HeaderBlock& h)
{
    const auto& L = h.labels;
    const auto& B = h.boxes;
    QString t;
    auto line = [&t](const QString& s) { t += s + kCrLf; };
    auto buffers = [&](int k) {
        if (B[k].isEmpty()) {
            line(cell(L[k]) + QStringLiteral("\tpH:"));
            line(QStringLiteral("mV:"));
        } else {
            line(cell(L[k]) + kTab + twoLines(B[k]));
        }
    };
    // Labels 7 and 8 head the electrode 1 and electrode 2 sections and carry no value.
    line(cell(L[7]) + QStringLiteral(" :"));
    line(cell(L[0]) + kTab + cell(B[0]));
    line(cell(L[1]) + kTab + cell(B[1]));
    buffers(2);
    line(cell(L[8]) + QStringLiteral(" :"));
    line(cell(L[3]) + kTab + cell(B[3]));
    line(cell(L[4]) + kTab + cell(B[4]));
    buffers(5);
    line(QStringLiteral("Operator Name\t") + cell(h.file.operatorName));
    line(cell(L[6]) + kTab + cell(B[6]));
    return t;
}

// Covers every column including column 0, so the heading line starts with the empty cell at row 0,
// column 0.
QString rowLine(const DataTable& grid, int row)
{
    QString t;
    const int n = grid.cols();
    for (int c = 0; c < n; ++c) {
        if (c > 0)
            t += kTab;
        t += cell(grid.text(row, c));
    }
    return t + kCrLf;
}

// Lines of a file's text, each without its CR LF or LF; a last line without an end
// counts. Lines are views into the text, so a very long one is copied only where
// it is kept.
class LineCursor {
public:
    // m_text is a member copy, so the views returned by next() stay valid for as long as the
    // cursor lives, even when it was built from a temporary.
    explicit LineCursor(const QString& text) : m_text(text) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    std::optional<QStringView> next()
    {
        if (atEnd())
            return std::nullopt;
        // "a\r\nb" gives "a" and then "b"; "a\n\nb" gives "a", "" and "b". A final LF moves m_pos
        // to the end, so it yields no extra empty line.
        qsizetype nl = m_text.indexOf(QLatin1Char('\n'), m_pos);
        qsizetype end = nl < 0 ? m_text.size() : nl;
        qsizetype stop = end;
        if (stop > m_pos && m_text[stop - 1] == QLatin1Char('\r'))
            --stop;
        const QStringView line = QStringView(m_text).sliced(m_pos, stop - m_pos);
        m_pos = nl < 0 ? m_text.size() : nl + 1;
        return line;
    }

private:
    const QString m_text;
    qsizetype m_pos = 0;
};

QString valueOf(QStringView line)
{
    // The text after the first Tab; a line with no Tab is returned whole.
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return (tab < 0 ? line : line.sliced(tab + 1)).toString();
}

struct PastEnd {};

// The header lines (ISE or pH, as the table says) and the heading line.
QString headerText(const DataTable& table)
{
    const QString header = table.phHeader() ? phHeader(table.header()) : iseHeader(table.header());
    return header + rowLine(table, 0);
}

} // namespace

QByteArray headerAndHeading(const DataTable& table) { return core::fileBytes(headerText(table)); }

QByteArray dataLine(const QString& tabJoinedCells, bool utf8File)
{
    QString t = tabJoinedCells;
    // Every control character except Tab becomes a blank, so the appended text stays one line
    // while its fields stay apart.
    for (QChar& c : t)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    t += kCrLf;
    return core::appendedBytes(t, utf8File);
}

QByteArray tableFileBytes(const DataTable& table)
{
    QString t = headerText(table);
    // Starts at row 1 because row 0 already went out as the heading line in headerText.
    for (int r = 1; r <= table.fileRowCount(); ++r)
        t += rowLine(table, r);
    return core::fileBytes(t);
}

ReadOutcome readTableFile(const QByteArray& bytes, const HeaderBlock& current, bool phHeaderLayout)
{
    // The error text and number are returned as given; no line is read.
    if (!core::holdsText(bytes))
        return {std::nullopt, {321, QStringLiteral("Invalid file format")}};
    LineCursor in(core::fileText(bytes));
    // Starts from the current header, so any label or box the file does not fill keeps its value.
    ReadTable out{current, {}};
    auto next = [&in]() {
        auto line = in.next();
        if (!line)
            throw PastEnd{};
        return *line;
    };
    auto& B = out.header.boxes;
    auto& L = out.header.labels;
    const QString crlf = kCrLf;
    try {
        if (phHeaderLayout) {
            // Trace of the 12 pH lines: i = 0 and i = 3 first skip the section line of label 7 or
            // 8. i = 2 and i = 5 add the buffers' second line whole, since it was written with no
            // label. Once box 5 is read, the operator line goes into label 9.
            for (int i = 0; i <= 6; ++i) {
                if (i == 0 || i == 3)
                    next();
                B[i] = valueOf(next());
                if (i == 2 || i == 5)
                    B[i] += crlf + next().toString();
                if (i == 5)
                    L[9] = QStringLiteral("Operator: ") + valueOf(next());
            }
        } else {
            // One box line of step i: the one-line calibration form, the three
            // calibration lines at step 1, or the line's value.
            auto boxLine = [&](int i) {
                const QStringView line = next();
                // A line containing "slope" in any case stands for the one-line calibration form.
                // The box becomes "N/A", "N/A" and the line's value, on three lines.
                if (line.contains(QLatin1String("slope"), Qt::CaseInsensitive)) {
                    B[i] = QStringLiteral("N/A") + crlf + QStringLiteral("N/A") + crlf + valueOf(line);
                } else if (i == 1) {
                    B[1] = valueOf(line);
                    B[1] += crlf + valueOf(next());
                    B[1] += crlf + valueOf(next());
                } else {
                    B[i] = valueOf(line);
                }
            };
            // The ISE file-only values land in box 6 and labels 7 and 9 with new prefixes, and
            // labels 6 and 8 are emptied.
            B[6] = QStringLiteral("Operator: ") + valueOf(next());
            boxLine(0);
            L[6].clear();
            L[7] = QStringLiteral("Ref. : ") + valueOf(next());
            L[8].clear();
            L[9] = QStringLiteral("ISE Serial No. ") + valueOf(next());
            boxLine(1);
            boxLine(2);
            boxLine(3);
            {
                // This line holds label 4, box 4, label 10 and box 7, split by Tab. Without a
                // second Tab, box 4 takes everything after the first Tab (the whole line when
                // there is none) and box 7 becomes "None". "T\t25\tIon\tF" gives box 4 "25" and
                // box 7 "F", and label 10's field is skipped.
                const QStringView line = next();
                const qsizetype t1 = line.indexOf(QLatin1Char('\t'));
                const qsizetype t2 = t1 < 0 ? -1 : line.indexOf(QLatin1Char('\t'), t1 + 1);
                if (t2 < 0) {
                    B[4] = line.sliced(t1 + 1).toString();
                    B[7] = QStringLiteral("None");
                } else {
                    B[4] = line.sliced(t1 + 1, t2 - t1 - 1).toString();
                    const qsizetype t3 = line.indexOf(QLatin1Char('\t'), t2 + 1);
                    B[7] = (t3 < 0 ? line : line.sliced(t3 + 1)).toString();
                }
            }
            boxLine(5);
        }
        next(); // the heading line: the grid keeps its own
    } catch (const PastEnd&) {
        // Any header or heading line that is missing ends here as a read error.
        return {std::nullopt, core::fileErrorOf(QFileDevice::ReadError)};
    }
    // Every line after the heading becomes a row, blank lines included.
    while (auto line = in.next())
        out.rows << line->toString();
    return {std::move(out), {}};
}

} // namespace tables
