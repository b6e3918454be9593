/*
 * Prints the active screen's data table onto a twips surface. The form number and pH mode choose a
 * layout: title, header kind and column headings. A TablePrint run then prints the page number,
 * title, a header block of label and value lines, the column headings and each data row through
 * one Page. Field places are fitted once over the headings and all rows, so columns line up on
 * every sheet. A new sheet starts when a row ends past kPageFoot and a later row has content.
 */
#include "printing/tableprint.h"

#include "core/state.h"
#include "printing/page.h"

#include <algorithm>
#include <array>

namespace printing {

namespace {

enum class Headings { Ph, IseCaption, Ise, Addition };

// Field widths in characters; rowFields builds rows with the same widths, so row and heading
// fields meet at the same character columns.
const QList<int> kAdditionWidths{11, 7, 7, 7, 7, 11, 11, 11, 11, 11, 11, 11};
const QList<int> kIseWidths{20, 12, 12, 12, 12, 12, 12};
const QList<int> kPhWidths{20, 12, 12, 12, 12, 12, 12, 12, 12, 12};

FieldLine additionLine(int line, bool sample)
{
    if (line == 1)
        return fieldLine({"Number", "Time", "Sample", "Sample", "Sample", "Standard", "Standard", "Standard",
                          sample ? "Standard" : "Sample", sample ? "Standard+" : "Sample+ ", "Sample", "Sample"},
                         kAdditionWidths);
    if (line == 2)
        return fieldLine({"", "", QString::fromUtf8("(°C)"), QString::fromUtf8("(°F)"), "(mL)", "(mL)", "(ppm)",
                          "(mol/L)", "(mV)", sample ? "Sample(mV)" : "Std.(mV)", "(ppm)", "(mol/L)"},
                         kAdditionWidths);
    return FieldLine();
}

FieldLine iseHeading()
{
    return fieldLine({"Number", "Time", "mV", "ppm", "mol/L", QString::fromUtf8("°C"), "pH"}, kIseWidths);
}

// The pH heading's fields are narrower than the rows' and a Tab follows the second:
// each heading field is placed at the column of the row field it names.
FieldLine phHeading()
{
    static const char* const names[] = {"No.",     "Time",    "E.1(pH)", "E.1(mV)",   "Temp.1 °C",
                                        "Temp.1 °F", "E.2(pH)", "E.2(mV)", "Temp.2 °C", "Temp.2 °F"};
    FieldLine line;
    int column = 0;
    for (int k = 0; k < 10; ++k) {
        if (k == 2)
            line.text += kTab;
        // For example, the third field starts at text offset 21 (two 10-character fields and the
        // Tab) but stands at column 32, the sum of the rows' widths 20 and 12.
        const int at = int(line.text.size());
        line.text += field(QString::fromUtf8(names[k]), 10);
        line.parts.append({at, 10, column, kPhWidths[k]});
        column += kPhWidths[k];
    }
    return line;
}

struct Layout {
    QString title;
    bool phTitle = false;
    bool twoElectrode = false;
    bool operatorFromLabel = false;
    Headings headings = Headings::Ise;
    QString caption;
    bool sampleAddition = false;
};

// Forms 6 and 15 give the pH headings with mode -1 and the captioned ISE headings with mode 0.
// Forms 22 and 23 give the addition headings. Anything else, including other modes of forms 6 and
// 15, gives the plain ISE headings.
Layout layoutFor(int a, int p)
{
    Layout l;
    if (a == 6)
        l.title = QStringLiteral("pH Measurement");
    else if (a == 15)
        l.title = p == -1 ? QStringLiteral("pH Continuous Recording") : QStringLiteral("ISE Continuous Recording");
    else if (a == 22)
        l.title = QStringLiteral("Sample Addition Method");
    else if (a == 23)
        l.title = QStringLiteral("Standard Addition Method");
    else
        l.title = QStringLiteral("ISE Sample Data Table");
    // A pH title (form 6, or form 15 with mode -1) adds one header entry through lastEntry.
    l.phTitle = l.title.startsWith(QLatin1String("pH "));
    l.twoElectrode = p == -1;
    const bool phScreen = a == 6 || a == 15;
    l.operatorFromLabel = phScreen && p == -1;
    if (phScreen && p == -1) {
        l.headings = Headings::Ph;
        l.caption = a == 6 ? QStringLiteral("pH Measurement Data:") : QStringLiteral("pH Continuous Recording Data:");
    } else if (phScreen && p == 0) {
        l.headings = Headings::IseCaption;
        l.caption = QStringLiteral("ISE Continuous Recording Data:");
    } else if (a == 22 || a == 23) {
        l.headings = Headings::Addition;
        l.sampleAddition = a == 22;
    }
    return l;
}

class TablePrint {
public:
    TablePrint(plat::Surface& s, const tables::DataTable& t, float top) : m_page(s), m_table(t), m_top(top)
    {
        const auto& nav = core::state().nav;
        m_layout = layoutFor(nav.ActiveFormNumber, nav.PhMode);
    }

    // Returns the number of the last sheet printed. The header lines are queued in one block and
    // drawn at endBlock, so their values share one column.
    int run()
    {
        pageNumber();
        m_page.setFont(18, true);
        m_page.CurrentX = 4000;
        m_page.CurrentY = 100;
        m_page.print(m_layout.title);
        m_page.advance();
        // The header block's rule stands below the title, clear of its descenders.
        m_page.CurrentY = std::max<double>(m_top, m_page.CurrentY);
        m_page.setFont(12);
        m_page.CurrentX = 10;
        m_page.print(rule(QLatin1Char('='), 80));
        line500();
        m_page.beginBlock();
        if (m_layout.twoElectrode)
            twoElectrodeHeader();
        else
            iseHeader();
        closingHeader();
        m_page.endBlock();
        fitColumns();
        firstHeadings();
        rows();
        return m_pageNumber;
    }

private:
    const QString& label(int n) const { return m_table.header().labels[n]; }
    const QString& box(int n) const { return m_table.header().boxes[n]; }
    // Header entries run from 0 to 4, or to 5 under a pH title; the experiment date is read from
    // the box after the last entry.
    int lastEntry() const { return m_layout.phTitle ? 5 : 4; }

    // print() leaves x at 0, so each header line is followed by the 60-twip advance and a return
    // to x 500.
    void line500()
    {
        m_page.advance();
        m_page.CurrentX = 500;
    }
    void headerLine(const QString& text)
    {
        m_page.print(text);
        line500();
    }

    void pageNumber()
    {
        m_page.CurrentX = 10000;
        m_page.CurrentY = 100;
        m_page.setFont(12);
        // The number in the short form: one blank before it.
        m_page.print(QStringLiteral("Page  ") + QString::number(m_pageNumber));
        m_page.advance();
    }

    void twoElectrodeHeader()
    {
        // Electrode 1's entries are 0 to 2 and Electrode 2's start at 3; each group opens with a
        // bold heading line.
        for (int n = 0; n <= lastEntry(); ++n) {
            if (n == 0 || n == 3) {
                m_page.setBold(true);
                headerLine(n == 0 ? QStringLiteral("Electrode 1 :") : QStringLiteral("Electrode 2 :"));
                m_page.setBold(false);
            }
            const QString& t = box(n);
            if ((n == 2 || n == 5) && !t.isEmpty()) {
                // "pH: " values CR LF "mV:" values; a part that cannot be taken leaves an empty line.
                const int p = t.indexOf(QLatin1String("\r\n")) + 1;
                headerLine(p - 5 >= 0 ? field(QStringLiteral("Calibration Buffers (pH):")) + kTab + t.mid(4, p - 5)
                                      : QString());
                const int rest = int(t.size()) - p - 4;
                headerLine(rest >= 0 ? field(QStringLiteral("Calibration Value (mV):")) + kTab + t.right(rest)
                                     : QString());
            } else {
                headerLine(field(label(n)) + kTab + t);
            }
        }
    }

    void iseHeader()
    {
        for (int n = 0; n <= lastEntry(); ++n) {
            if (n == 1) {
                calibrationLines(box(1));
                continue;
            }
            const QString caption = label(n) == QLatin1String("Calibration:") ? QStringLiteral("Calibration Date/Time :")
                                                                               : label(n);
            headerLine(field(caption) + kTab + box(n));
            if (n == 0) {
                // After entry 0 come the reference electrode (label 7 without its first 7
                // characters) and the serial number (label 9 without its first 11). A shorter
                // label prints an empty line, which only moves the position.
                const QString ref = label(7).trimmed();
                headerLine(ref.size() >= 7 ? field(QStringLiteral("Reference Electrode:")) + kTab + ref.mid(7)
                                           : QString());
                const QString serial = label(9).trimmed();
                headerLine(serial.size() >= 11
                               ? field(QStringLiteral("Electrode serial number:")) + kTab + serial.mid(11)
                               : QString());
            }
            if (n == 4)
                headerLine(field(label(10)) + kTab + box(7));
        }
    }

    void calibrationLines(const QString& c)
    {
        const QLatin1String crlf("\r\n");
        const int first = c.indexOf(crlf);
        // For example, "1 10\r\n50 -9\r\n59" gives standards "1 10", values "50 -9" and slopes
        // "59". With only one CR LF, the standards are kept and the other two lines print empty
        // values.
        const int second = first >= 0 ? c.indexOf(crlf, first + 2) : -1;
        const QString standards = first >= 0 ? c.left(first) : QString();
        const QString values = second >= 0 ? c.mid(first + 2, second - first - 2) : QString();
        // The addition tables hold the electrode slope alone, without line breaks:
        // it is the slopes line's value.
        const QString slopes = second >= 0 ? c.mid(second + 2) : first < 0 ? c : QString();
        headerLine(QStringLiteral("Calibration Standard (ppm):") + kTab + standards);
        headerLine(QStringLiteral("Calibration Value (mV):") + kTab + values);
        headerLine(QStringLiteral("Calibration Slopes:") + kTab + slopes);
    }

    void closingHeader()
    {
        m_page.print();
        line500();
        // The operator comes from label 9 on the pH screens in mode -1, otherwise from box 6, in
        // both cases without its first 10 characters. A shorter text prints an empty line.
        const QString op = m_layout.operatorFromLabel ? label(9) : box(6);
        m_page.print(op.size() >= 10 ? field(QStringLiteral("Operator Name:")) + kTab + op.mid(10) : QString());
        line500();
        line500();
        m_page.print(field(QStringLiteral("Experiment Date:")) + kTab + box(lastEntry() + 1));
        m_page.print();
        m_page.advance();
        m_page.CurrentX = 10;
        m_page.print(rule(QLatin1Char('='), 80));
        line500();
    }

    // Where the rows and their headings start, and their font.
    double rowX() const { return m_layout.headings == Headings::Addition ? 200 : 500; }
    // The size the field places are fitted from: 10 points for pH, 8.25 for addition, 12
    // otherwise. fitFields may choose a smaller size.
    double rowFont() const
    {
        return m_layout.headings == Headings::Ph ? 10 : m_layout.headings == Headings::Addition ? 8.25 : 12;
    }
    QList<FieldLine> headings() const
    {
        switch (m_layout.headings) {
        case Headings::Ph:
            return {phHeading()};
        case Headings::Addition:
            return {additionLine(1, m_layout.sampleAddition), additionLine(2, m_layout.sampleAddition)};
        default:
            return {iseHeading()};
        }
    }

    // One set of field places for the headings and every row of the table, so each
    // field stands at one x on every page. The rows' fields are kept for printing.
    void fitColumns()
    {
        m_rows.clear();
        // Row 0 of the table is never printed.
        for (int r = 1; r < m_table.rows(); ++r)
            m_rows.append(rowFields(r));
        // fitFields works in the page's current font, so the row font is set for it and the header
        // font is restored afterwards.
        const plat::FontSpec before = m_page.font();
        m_page.setFont(rowFont());
        m_page.setFieldColumns(m_page.fitFields(headings() + m_rows, rowX()));
        m_page.setFont(before.points, before.bold);
    }

    void firstHeadings()
    {
        switch (m_layout.headings) {
        case Headings::Ph:
        case Headings::IseCaption:
            m_page.CurrentX = 500;
            m_page.setFont(12);
            m_page.print(m_layout.caption);
            [[fallthrough]];
        case Headings::Ise:
            columnHeadings();
            break;
        case Headings::Addition:
            m_page.CurrentX = 200;
            m_page.setFont(8.25);
            m_page.advance();
            m_page.printFields(additionLine(1, m_layout.sampleAddition));
            m_page.CurrentX = 200;
            m_page.printFields(additionLine(2, m_layout.sampleAddition));
            // On the first page the addition headings stand without the advances columnHeadings
            // adds. Moving up one advance lifts the underscore rule 60 twips, and because
            // printFields left x at 0, the rule starts at the left edge.
            m_page.CurrentY -= kAdvance;
            m_page.print(rule(QLatin1Char('_'), 120));
            m_page.advance();
            m_page.CurrentX = 200;
            break;
        }
    }

    void nextPage()
    {
        // Each later sheet repeats the page number and the column headings, but not the title or
        // header block. The empty print drops the headings one 12-point line below the number.
        m_page.newPage();
        ++m_pageNumber;
        pageNumber();
        m_page.CurrentX = 1000;
        m_page.CurrentY = 100;
        m_page.print();
        m_page.advance();
        columnHeadings();
    }

    // The column headings over a page's rows, each line followed by an advance.
    void columnHeadings()
    {
        m_page.CurrentX = rowX();
        m_page.setFont(rowFont());
        m_page.advance();
        for (const FieldLine& heading : headings()) {
            m_page.printFields(heading);
            m_page.advance();
            m_page.CurrentX = rowX();
        }
    }

    FieldLine rowFields(int r) const
    {
        const int cols = m_table.cols();
        QStringList texts;
        QList<int> widths;
        const bool addition = m_layout.headings == Headings::Addition;
        const bool ise = !addition && m_layout.headings != Headings::Ph;
        for (int c = 1; c < cols; ++c) {
            if (ise && c == cols - 2) // the °F column of the ISE table is left out
                continue;
            texts << m_table.text(r, c);
            // The widths match the heading widths (addition: 11, four of 7, then 11; others: 20,
            // then 12), so each row field's character column matches its heading field's column.
            widths << (addition ? (c >= 2 && c <= 5 ? 7 : 11) : c == 1 ? 20 : 12);
        }
        return fieldLine(texts, widths);
    }

    bool rowHasContent(int r) const
    {
        for (int c = 1; c < m_table.cols(); ++c)
            if (!m_table.text(r, c).trimmed().isEmpty())
                return true;
        return false;
    }

    void rows()
    {
        const int rowCount = m_table.rows();
        // A page of headings alone is no page: the break waits for a row to print.
        int lastContent = 0;
        for (int r = 1; r < rowCount; ++r)
            if (rowHasContent(r))
                lastContent = r;
        for (int r = 1; r < rowCount; ++r) {
            m_page.CurrentX = rowX();
            m_page.printFields(m_rows[r - 1]);
            m_page.advance();
            // No break follows the last row with content, so empty rows after it stay on the
            // current sheet. For example, with content up to row 30, a break can follow only rows
            // 1 to 29.
            if (m_page.CurrentY > kPageFoot && r < lastContent)
                nextPage();
        }
    }

    Page m_page;
    const tables::DataTable& m_table;
    float m_top;
    Layout m_layout;
    int m_pageNumber = 1;
    QList<FieldLine> m_rows; // the fields of data rows 1, 2, ...
};

} // namespace

// The heading lines' texts alone, each field padded to its width; the pH line keeps its Tab.
QString fncHeadingLineISE() { return iseHeading().text; }
QString fncHeadingLinePH() { return phHeading().text; }
QString fncHeadingLineSampleAddition(int line) { return additionLine(line, true).text; }
QString fncHeadingLineStandardAddition(int line) { return additionLine(line, false).text; }

// The title the printed table would carry for the current screen.
QString dataTableTitle()
{
    const auto& nav = core::state().nav;
    return layoutFor(nav.ActiveFormNumber, nav.PhMode).title;
}

int PrintDataTable(plat::Surface& s, const tables::DataTable& table, float top)
{
    return TablePrint(s, table, top).run();
}

} // namespace printing
