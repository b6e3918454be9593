/*
 * Qt Test cases for the printing code, checked in two ways. Most slots fill the shared program
 * state in core::state() and a tables::DataTable, then call a printing function on a
 * plat::RecordingSurface and check the recorded text, line, point and new-page operations by kind,
 * order, position and font. The rest run a whole print command to a real PDF and read it back with
 * the poppler tools: pdfinfo for pages and title, pdftotext -bbox for word boxes, pdftoppm for
 * rendered pixels. The helpers in the anonymous namespace turn a recording or a PDF page into
 * strings, pages, lines of words or pixel runs. A command test must queue its expected prompts
 * before the command runs and end with VERIFY_PROMPTS_DONE, and most slots build a
 * testing::Fixture first.
 */
#include "core/state.h"
#include "ise/graph.h"
#include "platform/qt/form.h"
#include "platform/qt/paintersurface.h"
#include "platform/surface.h"
#include "printing/graphprint.h"
#include "printing/page.h"
#include "printing/readiness.h"
#include "printing/tableprint.h"
#include "printing/windows/printjob.h"
#include "tables/datatable.h"
#include "tables/hooks.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/testsupport.h"
#include "tests/printing/printsupport.h"

#include <QApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

using Op = plat::RecordingSurface::Op;

namespace {

// Keeps the recording order of the Text operations, so tests can compare slices of the result
// against golden lists and find a line by its index.
QStringList texts(const plat::RecordingSurface& s)
{
    QStringList out;
    for (const Op& op : s.ofKind(Op::Text))
        out << op.text;
    return out;
}

// Returns the first Text operation whose text matches exactly, or nullptr when there is none,
// which some tests assert. The pointer points into s.ops, so it is only good while that recording
// lives unchanged.
const Op* textOp(const plat::RecordingSurface& s, const QString& text)
{
    for (const Op& op : s.ops)
        if (op.kind == Op::Text && op.text == text)
            return &op;
    return nullptr;
}

// Ops after the n-th new page (0: the first page).
plat::RecordingSurface pageOf(const plat::RecordingSurface& s, int n)
{
    // The NewPage operations themselves are not copied, and only the ops are carried over. For
    // example, with the operations A, NewPage, B, page 0 holds A and page 1 holds B. Operations
    // before the first NewPage count as page 0.
    plat::RecordingSurface out;
    int page = 0;
    for (const Op& op : s.ops) {
        if (op.kind == Op::NewPage)
            ++page;
        else if (page == n)
            out.ops << op;
    }
    return out;
}

// The Tab that joins a header label to its value in the expected lines.
QString tab() { return QStringLiteral("\t"); }
// Decodes the literal as UTF-8 so that degree signs survive, then pads it through printing::field
// at that function's default width, the same way the printed header labels are padded.
QString f26(const char* s) { return printing::field(QString::fromUtf8(s)); }

// An ISE table with `rows` data rows and the header the table window gives it.
void iseTable(tables::DataTable& t, int rows, const QString& sample = QString())
{
    // The ISE layout has nine grid columns. The second header box holds the standards, the values
    // and the slopes as three CRLF-separated lines of Tab fields, and the printed header splits it
    // into three labelled lines, as iseTableTwoPages expects.
    t.setRows(2);
    t.setCols(9);
    tables::HeaderBlock h;
    h.labels = {"Calibration:", "Stanard (ppm)  Value (mV)  Slopes  ", QString::fromUtf8("°C"),
                QString::fromUtf8("°F"), "Ion:", "Experiment:", "Ref. : Ag/AgCl 12", "Ref. : Ag/AgCl 12",
                "ISE Serial No. K-77", "ISE Serial No. K-77", "ISAB/Notes :"};
    h.boxes = {"01/02/2026 10:15", "10\t100\t\r\n100\t157.2\t\r\n\t57.20\t", "25", "77.0", "K", "14/12/2026",
               "Operator: Ann", "None"};
    t.setHeader(h);
    // Rows are numbered from 1, and each row has nine Tab fields. The sample column is "S-<row>"
    // unless a sample text is given. Grid column 0 and column 7 are not printed in this layout,
    // which is why the expected row text skips them.
    for (int i = 1; i <= rows; ++i)
        t.addRow(QStringLiteral("%1\t%2\t09:31\t-12.5\t3.25\t1.41E-04\t25.0\t77.0\tN/A")
                     .arg(i)
                     .arg(sample.isEmpty() ? QStringLiteral("S-%1").arg(i) : sample));
}

// In the pH layout, label 9 supplies the operator's name and box 6 the experiment date. Box 2 is
// split at its CRLF into a buffers line and a value line, with the text before each colon dropped.
// Box 5 has no line break, so it yields only the value line.
tables::HeaderBlock phHeader()
{
    tables::HeaderBlock h;
    h.labels = {"Calibration date/time:", "Serial No.", "Buffers:", "Calibration date/time:", "Serial No.",
                "Buffers:", "Experiment Date:", "Electrode 1", "Electrode 2", "Operator: Cleo", ""};
    h.boxes = {"01/02/2026", "P-1", QString::fromUtf8("pH:  4,  7\r\nmV: 177,  0( 25°C)"), "02/02/2026", "P-2",
               "pH: 4", "14/12/2026", ""};
    return h;
}

// The calibration points sit at indices 1 to 3, and index 0 is left at zero: the report prints
// points 1, 2 and 3 from these values. The graph scale is set for ranges (2, 0) to match
// MvRangeIndex and LogCRangeIndex, and the calibration details are filled last. Tests call this
// before drawing so that every page reads the same state.
void threePointCalibration()
{
    auto& cal = core::state().ise;
    cal.CalibrationCount = 3;
    cal.CalibrationLogC = {0, -3, -2, 1.5f};
    cal.CalibrationMv = {0, 100, 157.2f, 300};
    cal.CalibrationPpm = {0, 39.1f, 391, 1.2e6f};
    cal.MvRangeIndex = 2;
    cal.LogCRangeIndex = 0;
    cal.TotalSlope = 57.2f;
    ise::SetCalibrationGraphScale(2, 0);
    testing::calibrationDetails();
}

// One measured sample of 120 mV at the given LogC.
void oneSample(float logC)
{
    // SampleCount must agree with the two lists. The 120 mV value is the one the read-off tests
    // find again through ise::fncMvToY(120).
    auto& cal = core::state().ise;
    cal.SampleMv = {120};
    cal.SampleLogC = {logC};
    cal.SampleCount = 1;
}

QByteArray run(const QString& program, const QStringList& args)
{
    // Waits up to 30 seconds and returns standard output only. If the program is absent or fails,
    // the result is empty, and the callers then find no pages or no words.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// Looks up pdftotext on the PATH and nothing else. The PDF tests fail early with a message when it
// returns false.
bool haveTools() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

int pdfPages(const QString& path)
{
    // The six characters of "Pages:" are skipped before the count is parsed. -1 means that no such
    // line came back, for instance when pdfinfo could not read the file.
    const QByteArray info = run(QStringLiteral("pdfinfo"), {path});
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The words of page `page` with their top left in points.
QList<std::tuple<QString, double, double>> pdfWords(const QString& path, int page)
{
    // Asks for a single page (-f and -l are equal) in the bbox form, written to stdout. The static
    // expression is compiled once; it takes xMin, yMin and the word's text, and skips the other
    // attributes through [^>]*. Coordinates are in points from the page's top left corner.
    const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"),
        {"-bbox", "-f", QString::number(page), "-l", QString::number(page), path, "-"}));
    QList<std::tuple<QString, double, double>> words;
    static const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        words << std::make_tuple(m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return words;
}

// One pdftotext word with the top left corner of its box, the unit that pdfLines groups.
struct PdfWord {
    QString text;
    double x, y;
};
using PdfLine = QList<PdfWord>;

// The page's words grouped into lines by their top, each line from left to right.
QList<PdfLine> pdfLines(const QString& path, int page)
{
    // A word joins the first line whose first word lies within 1 point of its top, and otherwise
    // starts a new line. For example, tops of 100.2 and 100.9 share a line, while 101.3 against
    // 100.2 starts another. The test is against the line's first word, not an average of its
    // words. Words are then sorted left to right within each line, and lines top to bottom.
    QList<PdfLine> lines;
    for (const auto& [w, x, y] : pdfWords(path, page)) {
        auto it = std::find_if(lines.begin(), lines.end(), [y = y](const PdfLine& l) { return qAbs(l[0].y - y) < 1; });
        if (it == lines.end())
            lines.append(PdfLine{{w, x, y}});
        else
            it->append({w, x, y});
    }
    for (PdfLine& l : lines)
        std::sort(l.begin(), l.end(), [](const PdfWord& a, const PdfWord& b) { return a.x < b.x; });
    std::sort(lines.begin(), lines.end(), [](const PdfLine& a, const PdfLine& b) { return a[0].y < b[0].y; });
    return lines;
}

// The first line whose words begin with those of `start`.
std::optional<PdfLine> lineStarting(const QList<PdfLine>& lines, const QString& start)
{
    // Compares whole words after collapsing blanks. "Operator Name:" therefore needs a line whose
    // first two words are "Operator" and "Name:". Lines are searched from the top, so the topmost
    // match wins, and a copy of that line is returned.
    const QStringList want = start.simplified().split(QLatin1Char(' '));
    for (const PdfLine& l : lines) {
        if (l.size() < want.size())
            continue;
        bool match = true;
        for (qsizetype i = 0; i < want.size() && match; ++i)
            match = l[i].text == want[i];
        if (match)
            return l;
    }
    return std::nullopt;
}

// The x of the first word of each non-empty field text, matched left to right
// along the line; nullopt for an empty field or one not found.
QList<std::optional<double>> fieldStarts(const PdfLine& line, const QStringList& fieldTexts)
{
    // Each field is matched by its first word only, searching from just after the previous match.
    // Repeated words therefore map to successive occurrences: for the words Sample (°C) Sample
    // (°F) and the fields "Sample", "Sample", the results are the x of the first and of the third
    // word. A field that is empty or not found gives nullopt and does not move the search start.
    QList<std::optional<double>> out;
    qsizetype next = 0;
    for (const QString& t : fieldTexts) {
        const QString first = t.simplified().section(QLatin1Char(' '), 0, 0);
        std::optional<double> x;
        if (!first.isEmpty()) {
            for (qsizetype i = next; i < line.size(); ++i) {
                if (line[i].text == first) {
                    x = line[i].x;
                    next = i + 1;
                    break;
                }
            }
        }
        out << x;
    }
    return out;
}

// A word's box in points from the page's top left corner.
struct PdfBox {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// Reads the same output as pdfWords but keeps all four edges. The expression requires xMin, yMin,
// xMax and yMax in that order, closed directly by '>'.
QList<PdfBox> pdfBoxes(const QString& path, int page)
{
    const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"),
        {"-bbox", "-f", QString::number(page), "-l", QString::number(page), path, "-"}));
    QList<PdfBox> boxes;
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        boxes.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return boxes;
}

// The printable area of the A4 page in points: the 6.35 mm edge all round.
const QRectF kPrintable(18, 18, 595.28 - 36, 841.89 - 36);

// The words of every page that reach past the printable area.
QStringList outsidePrintable(const QString& path)
{
    // Every page from 1 to the count that pdfinfo gives is checked. A word is reported when any
    // edge passes the area by more than 0.01 point, with its first 20 characters and its extents,
    // so that a failing test prints what spilled and where.
    QStringList out;
    for (int page = 1; page <= pdfPages(path); ++page)
        for (const PdfBox& b : pdfBoxes(path, page))
            if (b.xMin < kPrintable.left() - 0.01 || b.xMax > kPrintable.right() + 0.01 ||
                b.yMin < kPrintable.top() - 0.01 || b.yMax > kPrintable.bottom() + 0.01)
                out << QStringLiteral("page %1: \"%2\" %3..%4 x %5..%6")
                           .arg(page).arg(b.text.left(20)).arg(b.xMin).arg(b.xMax).arg(b.yMin).arg(b.yMax);
    return out;
}

// A print-out drawn on the pages of a PDF device of `dpi` dots an inch, as a
// printer driver of that resolution gets it.
void pdfAtResolution(const QString& path, int dpi, const std::function<void(plat::Surface&)>& draw)
{
    // The 6.35 mm margins equal the 18-point edge of kPrintable (6.35 / 25.4 × 72 = 18). The
    // drawing code therefore works in the same coordinates as the real print command, and endDoc
    // closes the document once draw returns, because the drawing functions leave that to their
    // caller.
    QPdfWriter pdf(path);
    pdf.setResolution(dpi);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    plat::PageSurface pages(pdf);
    draw(pages);
    pages.endDoc();
}

// A square of the first page around (x, y) twips, `half` twips each way, rendered
// in grey at `dpi`; its pixel size in millimetres is 25.4 / dpi.
QImage pageSquare(const QString& pdf, double x, double y, double half, int dpi, const QString& stem)
{
    // There are 1440 twips to the inch, and the 18-point margin is added in pixels. For example,
    // at 2400 dpi with x = 980 and half = 120: perTwip ≈ 1.667, left = round(860 × 1.667 + 600) =
    // 2033, and side = 400 px, which is about 4.23 mm. pdftoppm crops the page to that square, and
    // -singlefile writes stem.png without a page suffix.
    const double perTwip = dpi / 1440.0;
    const int left = qRound((x - half) * perTwip + 18 * dpi / 72.0);
    const int top = qRound((y - half) * perTwip + 18 * dpi / 72.0);
    const int side = qRound(2 * half * perTwip);
    run(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", "-f", "1", "-l",
                                     "1", "-x", QString::number(left), "-y", QString::number(top), "-W",
                                     QString::number(side), "-H", QString::number(side), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The run of pixels darker than mid-grey through the middle of the image, across
// (along a row) or down (along a column); 0 when the middle is not dark.
int darkRun(const QImage& image, bool across)
{
    // The run starts at the image's centre pixel and grows both ways while the neighbours stay
    // darker than 128. For example, a stroke of dark pixels 195..205 across a centre at 200 gives
    // 11. The square must therefore be centred on the mark being measured, or the result is 0.
    const int cx = image.width() / 2, cy = image.height() / 2;
    auto dark = [&](int i) {
        const int x = across ? i : cx, y = across ? cy : i;
        return qGray(image.pixel(x, y)) < 128;
    };
    const int mid = across ? cx : cy, end = across ? image.width() : image.height();
    if (!dark(mid))
        return 0;
    int from = mid, to = mid;
    while (from > 0 && dark(from - 1))
        --from;
    while (to + 1 < end && dark(to + 1))
        ++to;
    return to - from + 1;
}

std::optional<std::pair<double, double>> wordAt(const QString& path, int page, const QString& word)
{
    for (const auto& [w, x, y] : pdfWords(path, page))
        if (w == word)
            return std::make_pair(x, y);
    return std::nullopt;
}

} // namespace

// Each slot named with _data supplies the rows that the slot of the same name reads with QFETCH.
class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void printerReady_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<QList<float>>("readings");
        QTest::addColumn<int>("result");
        // The rows pin the rule that the readings follow, whatever the values stand for. Over the
        // consecutive pairs of readings, the first pair of two -4096 gives 1, two 0 give -1, and
        // two unequal values give 0. A pair of other equal values decides nothing, and 0 comes
        // back when no pair decides.
        QTest::newRow("ready pair") << 1 << QList<float>{-4096, -4096} << 1;
        QTest::newRow("not ready twice") << 1 << QList<float>{0, 0} << -1;
        QTest::newRow("differ") << 1 << QList<float>{0, -4096} << 0;
        QTest::newRow("neither, then differ") << 3 << QList<float>{5, 5, -4096, -4096} << 0;
        QTest::newRow("first pair decides") << 3 << QList<float>{-4096, -4096, 0, 7} << 1;
        QTest::newRow("no pair decides") << 3 << QList<float>{5, 5, 5, 5} << 0;
        QTest::newRow("one reading") << 0 << QList<float>{-4096} << 0;
    }
    void printerReady()
    {
        QFETCH(int, samples);
        QFETCH(QList<float>, readings);
        QFETCH(int, result);
        // The reader hands out the readings in order, 99 past the end, and counts its calls. The
        // second check proves that the function always takes samples + 1 readings; for example,
        // the "one reading" row takes exactly one.
        int taken = 0;
        QCOMPARE(printing::fncPrinterReady(samples, [&] { return readings.value(taken++, 99.0f); }), result);
        QCOMPARE(taken, samples + 1);
    }

    // A printer that is not ready: the message, no file asked, nothing drawn, the
    // pointer back. NetworkPrinter skips the check.
    void notReadyStartsNoJob()
    {
        testing::Fixture fx;
        int checks = 0;
        // The hook returns -1 only for the 3 that runPrintCommand passes, so the first call meets
        // a printer that is not ready. checks shows whether the command consulted it.
        tables::hooks().printerReady = [&checks](int samples) {
            ++checks;
            return samples == 3 ? -1 : 0;
        };
        bool drawn = false;
        // The expected message must be queued before the command runs, because the scripted
        // prompts answer in order.
        testing::prompts().expectMessage(printing::kNotReadyText);
        printing::runPrintCommand(3, QStringLiteral("Pellaro - test"), [&drawn](plat::Surface&) { drawn = true; });
        QVERIFY(!drawn);
        QCOMPARE(checks, 1);
        // The not-ready message is shown with an empty title.
        QCOMPARE(testing::prompts().messages.last().title, QString());
        QVERIFY(!QApplication::overrideCursor());

        // With NetworkPrinter set, the readiness hook is not called again (checks stays 1), and
        // the command goes straight to asking for the file name.
        core::state().hw.NetworkPrinter = 1;
        testing::prompts().expectSaveFile(QString()); // Cancel: nothing printed, nothing said
        printing::runPrintCommand(3, QStringLiteral("Pellaro - test"), [&drawn](plat::Surface&) { drawn = true; });
        QVERIFY(!drawn);
        QCOMPARE(checks, 1);
        QVERIFY(!QApplication::overrideCursor());
        VERIFY_PROMPTS_DONE();
    }

    // The hourglass shows while the program draws, never while the user is asked for
    // the PDF's name or whether to replace a file; an existing file is replaced only
    // after a Yes, a No asks for the name again.
    void busyOnlyWhileWorkingAndReplaceAsked()
    {
        testing::Fixture fx;
        fx.writeFile("old.pdf", "old");
        QList<bool> busyWhileAsked;
        // Attached through during() to each expected prompt, so that it records whether an
        // override cursor was up at the moment of asking.
        auto asked = [&busyWhileAsked] { busyWhileAsked << (QApplication::overrideCursor() != nullptr); };
        const QString replace = QStringLiteral("   This file already exists, would you like to replace it?");
        // The first name has no extension. The replace question names old.pdf, so .pdf is added
        // before the existence check. After the No, the dialog is asked again, and the empty
        // answer cancels.
        testing::prompts()
            .expectSaveFile(fx.path("old"))
            .during(asked)
            .expectMessage(fx.path("old.pdf") + replace, plat::Answer::No)
            .during(asked)
            .expectSaveFile(QString()) // Cancel: nothing printed
            .during(asked);
        bool drawn = false;
        printing::runPrintCommand(1, QStringLiteral("Pellaro - test"), [&drawn](plat::Surface&) { drawn = true; });
        QVERIFY(!drawn);
        QCOMPARE(fx.readFile("old.pdf"), QByteArray("old"));
        // The repeated request opens with the name that was just refused, extension included.
        QCOMPARE(testing::prompts().fileRequests.last().fileName, fx.path("old.pdf"));

        testing::prompts()
            .expectSaveFile(fx.path("old.pdf"))
            .during(asked)
            .expectMessage(replace, plat::Answer::Yes)
            .during(asked);
        // Read from inside the draw callback, where the hourglass must be showing.
        Qt::CursorShape whileDrawing = Qt::ArrowCursor;
        printing::runPrintCommand(1, QStringLiteral("Pellaro - test"), [&whileDrawing](plat::Surface& s) {
            whileDrawing = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            s.drawText(100, 100, QStringLiteral("new"), printing::Page::bodyFont(12));
        });
        VERIFY_PROMPTS_DONE();
        // Five prompts so far, none of them answered under a busy cursor.
        QCOMPARE(busyWhileAsked, QList<bool>(5, false));
        QCOMPARE(whileDrawing, Qt::WaitCursor);
        QVERIFY(fx.readFile("old.pdf").startsWith("%PDF"));
        QVERIFY(!QApplication::overrideCursor());

        // A job that fails: its message is not shown under the hourglass either.
        testing::prompts()
            .expectSaveFile(fx.path("no/such/folder/x.pdf"))
            .during(asked)
            .expectMessage(printing::kPrintFailedText)
            .during(asked);
        // The folder does not exist, so writing fails and the failure text is expected. The two
        // prompts make seven records in all, and they too were shown without the hourglass.
        printing::runPrintCommand(1, QStringLiteral("Pellaro - test"), [](plat::Surface&) {});
        VERIFY_PROMPTS_DONE();
        QCOMPARE(busyWhileAsked, QList<bool>(7, false));
        QVERIFY(!QApplication::overrideCursor());
    }

    // Without a printer the check passes (the PDF target is always ready).
    void noPrinterIsReady() { QCOMPARE(printing::printerStatusReading(), printing::kReadyReading); }

    void headingLines()
    {
        QCOMPARE(printing::fncHeadingLineISE().size(), 92);
        QCOMPARE(printing::fncHeadingLinePH().size(), 101);
        QCOMPARE(printing::fncHeadingLineSampleAddition(1).size(), 116);
        QCOMPARE(printing::fncHeadingLineStandardAddition(2).size(), 116);
        QCOMPARE(printing::fncHeadingLineSampleAddition(3), QString());
        QVERIFY(printing::fncHeadingLineStandardAddition(1).contains(QLatin1String("Sample+    Sample")));
    }

    // A table whose rows end exactly at the foot of a page prints no further page
    // of headings alone; one row more starts the next page with that row.
    void pageBreakOnlyBeforeARow_data()
    {
        QTest::addColumn<int>("extraRows"); // beyond the rows that fill page 1
        QTest::addColumn<int>("pages");
        // extraRows is added to perPage, which is the number of row lines that page 1 holds.
        QTest::newRow("one row short of a full page") << -1 << 1;
        QTest::newRow("page 1 full") << 0 << 1;
        QTest::newRow("one row more") << 1 << 2;
    }
    void pageBreakOnlyBeforeARow()
    {
        QFETCH(int, extraRows);
        QFETCH(int, pages);
        testing::Fixture fx;
        // The rows page 1 holds: the lines of page 1 of a longer table, less its
        // header block and headings (17 lines).
        int perPage = 0;
        {
            tables::DataTable t;
            iseTable(t, 40);
            plat::RecordingSurface s;
            printing::PrintDataTable(s, t, 400);
            perPage = int(pageOf(s, 0).ofKind(Op::Text).size()) - 17;
        }
        tables::DataTable t;
        iseTable(t, perPage + extraRows);
        plat::RecordingSurface s;
        // PrintDataTable returns the page count, and there is one NewPage less than there are
        // pages. With exactly perPage rows, the trailing empty row does not open a second page.
        QCOMPARE(printing::PrintDataTable(s, t, 400), pages);
        QCOMPARE(int(s.ofKind(Op::NewPage).size()), pages - 1);
        if (pages == 2) {
            const QList<Op> second = pageOf(s, 1).ofKind(Op::Text);
            QCOMPARE(second.size(), 4); // page number, headings, the last row, the empty row
            // Page 2 holds the page number, the headings, the one overflowing row and the empty
            // row. That row starts with its sample field, because grid column 0 is not printed.
            QVERIFY(second[2].text.startsWith(QStringLiteral("S-%1 ").arg(perPage + 1)));
        }
    }

    void iseTableTwoPages()
    {
        testing::Fixture fx;
        tables::DataTable t;
        iseTable(t, 30);
        plat::RecordingSurface s;
        // The title, the rule and the header block appear on page 1 only, while later pages repeat
        // just the page number and the headings.
        QCOMPARE(printing::PrintDataTable(s, t, 400), 2);
        QCOMPARE(s.ofKind(Op::NewPage).size(), 1);
        QCOMPARE(s.ofKind(Op::EndDoc).size(), 0); // the command ends the document

        const plat::RecordingSurface first = pageOf(s, 0);
        // The header block's labels are reworded on paper. The "Calibration:" box prints as the
        // date and time, the operator comes from a box as "Operator Name:", and the combined
        // calibration box becomes the standard, value and slope lines.
        const QStringList head = texts(first).mid(0, 17);
        const QStringList golden{
            "Page  1",
            "ISE Sample Data Table",
            QString(80, '='),
            f26("Calibration Date/Time :") + tab() + "01/02/2026 10:15",
            f26("Reference Electrode:") + tab() + "Ag/AgCl 12",
            f26("Electrode serial number:") + tab() + "No. K-77",
            "Calibration Standard (ppm):" + tab() + "10\t100\t",
            "Calibration Value (mV):" + tab() + "100\t157.2\t",
            "Calibration Slopes:" + tab() + "\t57.20\t",
            f26("°C") + tab() + "25",
            f26("°F") + tab() + "77.0",
            f26("Ion:") + tab() + "K",
            f26("ISAB/Notes :") + tab() + "None",
            f26("Operator Name:") + tab() + "Ann",
            f26("Experiment Date:") + tab() + "14/12/2026",
            QString(80, '='),
            printing::fncHeadingLineISE(),
        };
        QCOMPARE(head, golden);
        const Op* title = textOp(s, "ISE Sample Data Table");
        // The title is at (4000, 100) in bold 18 point, while the header block itself begins at
        // the 400 passed in.
        QCOMPARE(QPointF(title->x1, title->y1), QPointF(4000, 100));
        QVERIFY(title->font.bold && title->font.points == 18);
        // The rule below the title's line, though the block's top is 400.
        QCOMPARE(textOp(s, QString(80, '='))->y1, 100 + s.lineHeight(title->font) + 60);
        // The sample field is 20 wide and the six printed data fields 12 each: 20 + 6 × 12 = 92,
        // the row width checked below. Rows start at x 500.
        const Op* row1 = textOp(s, printing::field("S-1", 20) + printing::field("09:31", 12) +
                                       printing::field("-12.5", 12) + printing::field("3.25", 12) +
                                       printing::field("1.41E-04", 12) + printing::field("25.0", 12) +
                                       printing::field("N/A", 12));
        QVERIFY(row1);
        QCOMPARE(row1->x1, 500.0);

        // Every row line (the empty last row too) is 92 characters; the last one on
        // page 1 went past the foot, the next starts page 2 under its headings.
        const QList<Op> rows1 = first.ofKind(Op::Text).mid(17);
        // The header slice is 17 lines, so everything after it on page 1 is row lines, each 92
        // characters wide.
        for (const Op& op : rows1)
            QCOMPARE(op.text.size(), 92);
        // The last row on page 1 is still above kPageFoot, and its top plus 276 plus the 60-twip
        // advance passes it. That is why the next row had to go to page 2.
        QVERIFY(rows1.last().y1 <= printing::kPageFoot);
        QVERIFY(rows1.last().y1 + 276 + 60 > printing::kPageFoot);
        const plat::RecordingSurface second = pageOf(s, 1);
        const QList<Op> ops2 = second.ofKind(Op::Text);
        QCOMPARE(ops2[0].text, QStringLiteral("Page  2"));
        // On a later page the page number is at (10000, 100) and the headings come right after it.
        QCOMPARE(QPointF(ops2[0].x1, ops2[0].y1), QPointF(10000, 100));
        QCOMPARE(ops2[1].text, printing::fncHeadingLineISE());
        // Across both pages, 30 data rows plus the empty last row make 31 row lines.
        QCOMPARE(ops2.size() - 2 + rows1.size(), 31);
        QVERIFY(!textOp(second, "ISE Sample Data Table"));
    }

    void rowWidthsAndCuts_data()
    {
        QTest::addColumn<int>("afn");
        QTest::addColumn<int>("phMode");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("kept");
        // The columns are the layout's grid width, the printed row width and how many characters
        // of a 25-character sample field survive.
        QTest::newRow("ISE") << 0 << 0 << 9 << 92 << 20;
        QTest::newRow("pH") << 6 << -1 << 11 << 128 << 20;
        QTest::newRow("addition") << 23 << 0 << 13 << 116 << 11;
    }
    void rowWidthsAndCuts()
    {
        QFETCH(int, afn);
        QFETCH(int, phMode);
        QFETCH(int, cols);
        QFETCH(int, width);
        QFETCH(int, kept);
        testing::Fixture fx;
        // ActiveFormNumber and PhMode together select the layout: 6 with -1 is pH, 23 is an
        // addition table, and 0 with 0 is ISE.
        core::state().nav.ActiveFormNumber = qint16(afn);
        core::state().nav.PhMode = qint16(phMode);
        tables::DataTable t;
        t.setRows(2);
        t.setCols(cols);
        const QString number = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"); // 25 characters
        // The row carries more fields than any layout has columns, so each layout takes only the
        // fields it prints.
        t.addRow("1\t" + number + "\t09:31\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10");
        plat::RecordingSurface s;
        printing::PrintDataTable(s, t, 400);
        const QList<Op> all = s.ofKind(Op::Text);
        const Op& last = all.last(); // the empty last row, a line of blanks
        QCOMPARE(last.text, QString(width, ' '));
        const Op& data = all[all.size() - 2];
        QCOMPARE(data.text.size(), width);
        // In the addition layouts the sample field holds 11 characters, and the time follows with
        // no blank. The other layouts keep 20.
        QVERIFY(data.text.startsWith(number.left(kept) + (kept == 11 ? "09:31" : "")));
        // Addition rows start at x 200, and the others at 500.
        QCOMPARE(data.x1, afn == 23 ? 200.0 : 500.0);
    }

    // An addition table: its calibration box holds the slope alone, which is printed
    // on the slopes line; the two heading lines and the rule of "_".
    void additionTable()
    {
        testing::Fixture fx;
        // Form 22 selects the sample-addition titles and headings.
        core::state().nav.ActiveFormNumber = 22;
        tables::DataTable t;
        iseTable(t, 1);
        t.setCols(13);
        // With the slope alone in box 1, the standard and value lines print their labels with
        // nothing after the Tab.
        t.setBox(1, QStringLiteral("57.1"));
        plat::RecordingSurface s;
        printing::PrintDataTable(s, t, 400);
        const QStringList all = texts(s);
        QCOMPARE(all[1], QStringLiteral("Sample Addition Method"));
        QVERIFY(all.contains("Calibration Standard (ppm):" + tab()));
        QVERIFY(all.contains("Calibration Value (mV):" + tab()));
        QVERIFY(all.contains("Calibration Slopes:" + tab() + "57.1"));
        // The heading found must lie after the title, so index 0 would already be wrong.
        const int h1 = all.indexOf(printing::fncHeadingLineSampleAddition(1));
        QVERIFY(h1 > 0);
        QCOMPARE(all[h1 + 1], printing::fncHeadingLineSampleAddition(2));
        QCOMPARE(all[h1 + 2], QString(120, '_'));
        const Op* line1 = textOp(s, all[h1]);
        const Op* line2 = textOp(s, all[h1 + 1]);
        const Op* underline = textOp(s, all[h1 + 2]);
        // Addition headings are set in 8.25 point. The second line is exactly one line height
        // below the first, and the rule of underscores starts at x 0, 60 twips above where a third
        // line would stand.
        QCOMPARE(line1->font.points, 8.25);
        QCOMPARE(line2->y1 - line1->y1, s.lineHeight(line1->font)); // no advance between
        QCOMPARE(underline->x1, 0.0);
        QCOMPARE(underline->y1, line2->y1 + s.lineHeight(line1->font) - 60);
    }

    // The pH layout: two electrodes, buffers split into two lines, the operator from
    // label 9 and the date from box 6; a buffer text without a line break.
    void phTable()
    {
        testing::Fixture fx;
        // Form 6 with PhMode -1 selects the pH layout and its eleven grid columns.
        core::state().nav.ActiveFormNumber = 6;
        core::state().nav.PhMode = -1;
        tables::DataTable t;
        t.setRows(2);
        t.setCols(11);
        t.setHeader(phHeader());
        // A pH row of eleven fields, one per grid column.
        t.addRow("1\tA\t09:31\t4.01\t177\t25.0\t77.0\t7.00\t0\t25.0\t77.0");
        plat::RecordingSurface s;
        printing::PrintDataTable(s, t, 400);
        const QStringList all = texts(s);
        const QStringList golden{
            "Page  1",
            "pH Measurement",
            QString(80, '='),
            "Electrode 1 :",
            f26("Calibration date/time:") + tab() + "01/02/2026",
            f26("Serial No.") + tab() + "P-1",
            f26("Calibration Buffers (pH):") + tab() + " 4,  7",
            f26("Calibration Value (mV):") + tab() + QString::fromUtf8(" 177,  0( 25°C)"),
            "Electrode 2 :",
            f26("Calibration date/time:") + tab() + "02/02/2026",
            f26("Serial No.") + tab() + "P-2",
            f26("Calibration Value (mV):") + tab() + "4", // no line break: the first line is empty
            f26("Operator Name:") + tab() + "Cleo",
            f26("Experiment Date:") + tab() + "14/12/2026",
            QString(80, '='),
            "pH Measurement Data:",
            printing::fncHeadingLinePH(),
        };
        // Only the leading header lines are compared; the data row follows them.
        QCOMPARE(all.mid(0, golden.size()), golden);
        QVERIFY(textOp(s, "Electrode 1 :")->font.bold);
        QVERIFY(!textOp(s, f26("Serial No.") + tab() + "P-1")->font.bold);
        QCOMPARE(textOp(s, printing::fncHeadingLinePH())->font.points, 10.0);
        // The first line after the headings is the data row, 128 characters wide in this layout.
        QCOMPARE(all[golden.size()].size(), 128);
    }

    // The sample page for three points on ranges (2, 0) with three samples.
    void samplePage()
    {
        testing::Fixture fx;
        threePointCalibration();
        auto& cal = core::state().ise;
        // The 600 mV sample lies above the graph's top edge (see the check below), yet its
        // read-offs are still drawn. Each of the three samples adds two dashed lines.
        cal.SampleMv = {120, 600, 150};
        cal.SampleLogC = {-2.5f, -1, -4};
        cal.SampleCount = 3;
        plat::RecordingSurface s;
        printing::PrintCalibrationGraphPage(s, printing::GraphPage::Samples);

        const QList<Op> lines = s.ofKind(Op::Line);
        // Two axes, 11 mV ticks, 9 LogC ticks and 6 read-offs make 28 lines. Index 0 is the mV
        // axis, indexes 1 to 11 its ticks, index 12 the LogC axis and indexes 13 to 21 its ticks.
        QCOMPARE(lines.size(), 2 + 11 + 9 + 6);
        QCOMPARE(QLineF(lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2), QLineF(980, 400, 980, 6400));
        QCOMPARE(QLineF(lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2), QLineF(900, 400, 1000, 400));
        QCOMPARE(QLineF(lines[12].x1, lines[12].y1, lines[12].x2, lines[12].y2), QLineF(980, 6400, 9580, 6400));
        QCOMPARE(QLineF(lines[21].x1, lines[21].y1, lines[21].x2, lines[21].y2), QLineF(9580, 6400, 9580, 6500));
        // Read-offs: dashed, black, where the samples fall, outside the frame too.
        const double x0 = ise::fncLogCToX(-2.5f), y0 = ise::fncMvToY(120);
        // The horizontal read-off runs from the axis at 980 to the sample's x + 550, and the
        // vertical one from 50 above the sample's y down to the axis at 6400. The sample itself is
        // drawn 500 to the right of fncLogCToX.
        QCOMPARE(QLineF(lines[22].x1, lines[22].y1, lines[22].x2, lines[22].y2), QLineF(980, y0, x0 + 550, y0));
        QCOMPARE(QLineF(lines[23].x1, lines[23].y1, lines[23].x2, lines[23].y2),
                 QLineF(x0 + 500, y0 - 50, x0 + 500, 6400));
        QVERIFY(ise::fncMvToY(600) < 400);
        for (int i = 22; i < 28; ++i)
            QVERIFY(lines[i].pen == plat::Pen::Dash && lines[i].colour == 0);
        // Dots: the point on the frame's corner and the one inside; not the one outside.
        const QList<Op> dots = s.ofKind(Op::Point);
        // Only two dots are drawn, because the sample outside the frame gets its read-offs but no
        // dot. Dots are 10 wide.
        QCOMPARE(dots.size(), 2);
        QCOMPARE(QPointF(dots[0].x1, dots[0].y1), QPointF(980, 2800));
        QCOMPARE(dots[0].width, 10);

        const QStringList all = texts(s);
        QCOMPARE(all[0], QStringLiteral("ISE Sample Measurement"));
        // The mV labels run from 500 to -500 in steps of 100. The LogC labels drop a leading zero,
        // so -0.5 prints as "-.5".
        QCOMPARE(all.mid(1, 11), (QStringList{" 500", " 400", " 300", " 200", " 100", " 0", "-100", "-200", "-300",
                                              "-400", "-500"}));
        QCOMPARE(all[12], QStringLiteral("E (mV)"));
        QCOMPARE(all.mid(13, 9), (QStringList{"-3", "-2.5", "-2", "-1.5", "-1", "-.5", " 0", " .5", " 1"}));
        QCOMPARE(all[22], QStringLiteral("LogC(K) "));
        const Op* label = textOp(s, "-2.5");
        // Each LogC label sits at 6220, and the "-2.5" label at 845 + 1075 across.
        QCOMPARE(QPointF(label->x1, label->y1), QPointF(845 + 1075, 6220));
        QCOMPARE(textOp(s, " 500")->y1, 350.0);
        // The footer once, then the report from 7500.
        QCOMPARE(all.filter(QStringLiteral("Operator Name:")).size(), 1);
        const Op* footer = textOp(s, f26("Operator Name:") + tab() + "Bob");
        QCOMPARE(QPointF(footer->x1, footer->y1), QPointF(500, 6900));
        QVERIFY(textOp(s, f26("Experiment date and time:") + tab() + "14/12/2026 09:30") ||
                all.filter(QStringLiteral("Experiment date and time:")).size() == 1);
        const QList<Op> rules = [&] {
            QList<Op> r;
            for (const Op& op : s.ofKind(Op::Text))
                if (op.text == QString(80, '='))
                    r << op;
            return r;
        }();
        QCOMPARE(rules[0].y1, 7500.0);
        QCOMPARE(rules[0].x1, 100.0);
    }

    // More samples than the store holds: read-offs for 101 of them.
    void sampleCountClamped()
    {
        testing::Fixture fx;
        threePointCalibration();
        auto& cal = core::state().ise;
        cal.SampleMv = QList<float>(120, 100.0f);
        cal.SampleLogC = QList<float>(120, -2.0f);
        cal.SampleCount = 120;
        plat::RecordingSurface s;
        printing::PrintCalibrationGraphPage(s, printing::GraphPage::Samples);
        QCOMPARE(s.ofKind(Op::Line).size(), 2 + 11 + 9 + 2 * 101);
    }

    // The calibration page: no read-offs, no footer, the report from 7000 with its slopes.
    void calibrationReport()
    {
        testing::Fixture fx;
        threePointCalibration();
        auto& cal = core::state().ise;
        // Points 2 and 3 share a LogC, so no partial slope can be formed for point 3, and its
        // slope field prints blank. Point 2's slope is (157.2 − 100) / (−2 − (−3)) = 57.20.
        cal.CalibrationLogC[3] = -2; // same LogC as point 2: blank slope
        // A linear model with Eo makes the page draw its fit line, which comes before the axes and
        // starts from the printed axis at 980.
        cal.LinearModel = 1;
        cal.Eo = 271.6f;
        // Samples are present, yet the calibration page draws neither read-offs nor the footer.
        core::state().ise.SampleCount = 2;
        plat::RecordingSurface s;
        printing::PrintCalibrationGraphPage(s, printing::GraphPage::Calibration);
        const QStringList all = texts(s);
        QCOMPARE(all[0], QStringLiteral("ISE Calibration"));
        QVERIFY(all.filter(QStringLiteral("Operator Name:")).isEmpty());
        QCOMPARE(s.ofKind(Op::Line).first().x1, 980.0); // the fit line first, from the printed axis
        const int top = all.indexOf(QString(80, '='));
        // On the calibration page the report opens at 7000, against 7500 on the sample page.
        QCOMPARE(textOp(s, all[top])->y1, 7000.0);
        // The report table uses 15-wide fields, with mV to one decimal and ppm and LogC to two.
        // Point 1 has no slope.
        auto f15 = [](const char* t) { return printing::field(QString::fromUtf8(t), 15); };
        const QStringList golden{
            QString(80, '='),
            f26("Calibration Operator:") + tab() + "Ann",
            f26("Calibration date and time:") + tab() + "01/02/2026 10:15",
            f26("Reference Electrode:") + tab() + "Ag/AgCl 12",
            f26("Electrode serial number:") + tab() + "K-77",
            f26("Total Slope:") + tab() + "57.20",
            f26("°C:") + tab() + "25",
            f26("°F:") + tab() + "77.0",
            f26("Ion:") + tab() + "K",
            f26("ISAB/Notes:") + tab() + "None",
            "Calibration Data:",
            f15("Number") + f15("mV") + f15("ppm") + f15("LogC") + "Partial Slope",
            f15("1") + f15("100.0") + f15("39.10") + f15("-3.00") + f15(""),
            f15("2") + f15("157.2") + f15("391.00") + f15("-2.00") + f15("57.20"),
            f15("3") + f15("300.0") + f15("1200000.00") + f15("-2.00") + f15(""),
            QString(80, '='),
        };
        QCOMPARE(all.mid(top), golden);
        QCOMPARE(textOp(s, golden[1])->x1, 500.0);
    }

    // A calibration temperature that no number can hold prints no Fahrenheit value.
    void temperatureBeyondAnyNumberPrintsNoFahrenheit_data()
    {
        QTest::addColumn<QString>("celsius");
        // 1E39 exceeds the largest single-precision value (about 3.4E38), and 1E400 the largest
        // double (about 1.8E308).
        QTest::newRow("beyond single") << "1E39";
        QTest::newRow("beyond double") << "1E400";
    }
    void temperatureBeyondAnyNumberPrintsNoFahrenheit()
    {
        QFETCH(QString, celsius);
        testing::Fixture fx;
        threePointCalibration();
        core::state().calInfo.CalTemperature = celsius;
        plat::RecordingSurface s;
        printing::PrintCalibrationReport(s, 7000);
        const QStringList all = texts(s);
        // The Celsius text is printed exactly as entered, and the Fahrenheit line keeps its label
        // with an empty value.
        QVERIFY(all.contains(f26("°C:") + tab() + celsius));
        QVERIFY(all.contains(f26("°F:") + tab()));
    }

    void emptyTemperatureGivesFreezing()
    {
        testing::Fixture fx;
        threePointCalibration();
        // An empty temperature is converted as zero: 0 × 9 / 5 + 32 gives 32.0 °F. With no
        // calibration points, the table heading is the last line but one, just before the closing
        // rule.
        core::state().calInfo.CalTemperature.clear();
        core::state().ise.CalibrationCount = 0;
        plat::RecordingSurface s;
        printing::PrintCalibrationReport(s, 7000);
        const QStringList all = texts(s);
        QVERIFY(all.contains(f26("°C:") + tab()));
        QVERIFY(all.contains(f26("°F:") + tab() + "32.0"));
        QCOMPARE(all[all.size() - 2], printing::field("Number", 15) + printing::field("mV", 15) +
                                         printing::field("ppm", 15) + printing::field("LogC", 15) + "Partial Slope");
    }

    // The graph's marks on paper, from a 600-dpi and a 1200-dpi device alike: dots
    // and lines large enough to see, and the best-fit curve, light red, dark enough
    // as the grey a monochrome printer makes of it to stay a line.
    void pdfMarksSizedOnPaper()
    {
        // This test renders pixels, so it needs pdftoppm, not pdftotext.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(), "pdftoppm is needed");
        testing::Fixture fx;
        threePointCalibration();
        auto& cal = core::state().ise;
        cal.BestFitModel = 1;
        cal.BestFitA = 300; // a level curve at 300 mV
        // All positions are in twips. The axis spot is on the mV axis at x 980. The dot is
        // calibration point 2, taking the 500 offset that dots are drawn with, and the curve is
        // the level best-fit line at 300 mV.
        const double axisX = 980, axisY = 700;
        const double dotX = ise::fncLogCToX(-2) + 500, dotY = ise::fncMvToY(157.2f);
        const double curveX = ise::fncLogCToX(-2.5f) + 500, curveY = ise::fncMvToY(300);
        // At 2400 dpi a pixel is 25.4 / 2400 ≈ 0.0106 mm, and each 240-twip square is 400 pixels
        // wide.
        const int render = 2400; // a pixel of about 0.01 mm
        const double mm = 25.4 / render;
        QMap<int, QList<double>> sizes;
        for (int dpi : {600, 1200}) {
            const QString pdf = fx.path(QStringLiteral("marks%1.pdf").arg(dpi));
            pdfAtResolution(pdf, dpi, [](plat::Surface& s) {
                printing::PrintCalibrationGraphPage(s, printing::GraphPage::Calibration);
            });
            const QImage axis = pageSquare(pdf, axisX, axisY, 120, render, fx.path("axis"));
            const QImage dot = pageSquare(pdf, dotX, dotY, 120, render, fx.path("dot"));
            const QImage curve = pageSquare(pdf, curveX, curveY, 120, render, fx.path("curve"));
            QVERIFY(!axis.isNull() && !dot.isNull() && !curve.isNull());
            // The vertical axis and the level curve are measured across their strokes: the axis
            // along a row, the curve along a column. The dot is measured both ways.
            const QList<double> measured{darkRun(axis, true) * mm, darkRun(dot, true) * mm, darkRun(dot, false) * mm,
                                         darkRun(curve, false) * mm};
            qInfo("%d dpi: axis %.3f mm, dot %.3f x %.3f mm, best-fit curve %.3f mm", dpi, measured[0], measured[1],
                  measured[2], measured[3]);
            QVERIFY2(measured[0] >= 0.15, "axis line too thin");
            QVERIFY2(measured[1] >= 0.4 && measured[2] >= 0.4, "calibration point too small");
            QVERIFY2(measured[3] >= 0.15, "best-fit curve too thin or too light");
            sizes[dpi] = measured;
        }
        // The same page written for 600 and for 1200 dpi must give marks within 0.03 mm of each
        // other on paper.
        for (qsizetype i = 0; i < sizes[600].size(); ++i)
            QVERIFY2(qAbs(sizes[600][i] - sizes[1200][i]) <= 0.03, qPrintable(QString::number(i)));
    }

    // A sample number of 25 characters: its first 20 (11 in the addition tables) are
    // printed, every one of them, a blank clear of the next column; every word of
    // the pages inside the printable area, the title clear of the rule below it.
    void pdfLongSampleNumberWhole_data()
    {
        QTest::addColumn<int>("afn");
        QTest::addColumn<int>("phMode");
        QTest::addColumn<int>("kept");
        QTest::newRow("ISE") << 0 << 0 << 20;
        // Form 15 is checked in both its ISE and its pH states.
        QTest::newRow("ISE continuous") << 15 << 0 << 20;
        QTest::newRow("pH") << 6 << -1 << 20;
        QTest::newRow("pH continuous") << 15 << -1 << 20;
        QTest::newRow("sample addition") << 22 << 0 << 11;
        QTest::newRow("standard addition") << 23 << 0 << 11;
    }
    void pdfLongSampleNumberWhole()
    {
        QVERIFY2(haveTools(), "pdfinfo and pdftotext (poppler-utils) are needed to read the PDF back");
        QFETCH(int, afn);
        QFETCH(int, phMode);
        QFETCH(int, kept);
        testing::Fixture fx;
        core::state().nav.ActiveFormNumber = qint16(afn);
        core::state().nav.PhMode = qint16(phMode);
        // The command prints the program's own table, so the rows go into that table and not a
        // local one.
        tables::DataTable& t = tables::dataTable();
        iseTable(t, 0);
        if (phMode == -1)
            t.setHeader(phHeader());
        // A pH table has 11 grid columns, an addition table (forms 22 and up) 13, and any other 9.
        const int cols = phMode == -1 ? 11 : afn >= 22 ? 13 : 9;
        t.setCols(cols);
        // Three 25-character sample numbers of different glyph widths: all wide letters, digits
        // and letters, and runs split by hyphens.
        const QStringList numbers{QString(25, QLatin1Char('W')), QStringLiteral("0123456789ABCDEFGHIJKLMNO"),
                                  QStringLiteral("MMMMMMMMMM-mmmmmmmmmm-WWW")};
        for (int i = 0; i < numbers.size(); ++i) {
            // Each row's time differs, so the field that follows a number can be found by its own
            // text. The remaining cells are padded with one value.
            QStringList cells{QString::number(i + 1), numbers[i], QStringLiteral("09:3%1").arg(i)};
            while (cells.size() < cols)
                cells << QStringLiteral("12.34");
            t.addRow(cells.join(QLatin1Char('\t')));
        }
        const QString path = fx.path("long.pdf");
        // The save dialog's answer must be queued before the command asks for it.
        testing::prompts().expectSaveFile(path);
        printing::PrintSampleDataTableCommand();
        VERIFY_PROMPTS_DONE();

        const QList<PdfBox> boxes = pdfBoxes(path, 1);
        for (int i = 0; i < numbers.size(); ++i) {
            // The kept prefix must come back from pdftotext as one whole word. The time must stand
            // on the same line, within 1 point of its top, and start at least a point after the
            // number ends.
            const QString want = numbers[i].left(kept);
            const auto number =
                std::find_if(boxes.begin(), boxes.end(), [&](const PdfBox& b) { return b.text == want; });
            QVERIFY2(number != boxes.end(), qPrintable("not printed whole: " + want));
            const QString time = QStringLiteral("09:3%1").arg(i);
            const auto next = std::find_if(boxes.begin(), boxes.end(), [&](const PdfBox& b) { return b.text == time; });
            QVERIFY2(next != boxes.end(), qPrintable("no time after " + want));
            QVERIFY(qAbs(next->yMin - number->yMin) < 1);
            // A blank of the smallest size a table is set in is over a point.
            QVERIFY2(next->xMin - number->xMax >= 1,
                     qPrintable(QStringLiteral("%1 ends at %2, the next column starts at %3")
                                    .arg(want).arg(number->xMax).arg(next->xMin)));
        }
        // Every word on every page must lie inside the printable area.
        const QStringList outside = outsidePrintable(path);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));
        // The title is taken as the first word whose top lies within 30 points of the page edge,
        // and the rule as the first word made of "=". The title's bottom must not reach the rule's
        // top.
        const auto title = std::find_if(boxes.begin(), boxes.end(), [](const PdfBox& b) { return b.yMin < 30; });
        const auto rule =
            std::find_if(boxes.begin(), boxes.end(), [](const PdfBox& b) { return b.text.startsWith("=="); });
        QVERIFY(title != boxes.end() && rule != boxes.end());
        QVERIFY2(title->yMax <= rule->yMin, qPrintable(QStringLiteral("title down to %1, rule from %2")
                                                            .arg(title->yMax).arg(rule->yMin)));
    }

    // The graph pages' rules, labels and report inside the printable area, long
    // notes too.
    void pdfGraphPagesInsidePrintable()
    {
        QVERIFY2(haveTools(), "pdfinfo and pdftotext (poppler-utils) are needed to read the PDF back");
        testing::Fixture fx;
        threePointCalibration();
        oneSample(-2.5f);
        // Notes longer than the value column's room.
        core::state().hw.ISAB = QStringLiteral("TISAB II with CDTA, 1:1 by volume, stirred; ") + QString(20, 'W');
        // Each graph page goes to its own file, and each must stay within the printable area and
        // still show the report's rule.
        for (auto which : {printing::GraphPage::Calibration, printing::GraphPage::Samples}) {
            const QString path = fx.path(which == printing::GraphPage::Calibration ? "cal.pdf" : "samples.pdf");
            testing::prompts().expectSaveFile(path);
            printing::PrintCalibrationCommand(which);
            VERIFY_PROMPTS_DONE();
            const QStringList outside = outsidePrintable(path);
            QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));
            QVERIFY(wordAt(path, 1, QString(80, QLatin1Char('='))));
        }
    }

    // A PDF job carries the title a queue would list it by; the table's title
    // names the file the table came from.
    void pdfJobTitles()
    {
        QVERIFY2(haveTools(), "pdfinfo and pdftotext (poppler-utils) are needed to read the PDF back");
        testing::Fixture fx;
        threePointCalibration();
        iseTable(tables::dataTable(), 1);
        // Reads the PDF's Title entry from pdfinfo, skipping the six characters of "Title:". It
        // returns an empty string when there is none.
        auto title = [](const QString& pdf) {
            for (const QByteArray& line : run(QStringLiteral("pdfinfo"), {pdf}).split('\n'))
                if (line.startsWith("Title:"))
                    return QString::fromUtf8(line.mid(6).trimmed());
            return QString();
        };
        testing::prompts().expectSaveFile(fx.path("cal.pdf"));
        // A calibration page's title is the program name followed by the page's title.
        printing::PrintCalibrationCommand(printing::GraphPage::Calibration);
        QCOMPARE(title(fx.path("cal.pdf")), QStringLiteral("Pellaro - ISE Calibration"));
        // For a table, the title adds the name of the file the table came from, here the
        // quick-save path.
        core::state().nav.ActiveFormNumber = 22;
        core::state().table.QuickSavePath = fx.path("quick.txt");
        testing::prompts().expectSaveFile(fx.path("quick.pdf"));
        printing::PrintSampleDataTableCommand();
        QCOMPARE(title(fx.path("quick.pdf")), QStringLiteral("Pellaro - Sample Addition Method - quick.txt"));
        // Once the save window holds a file name, that name is used in the title in place of the
        // quick-save path, which is still set.
        plat::FormRegistry::instance().get<tables::frmQSave>(QStringLiteral("frmQSave"))
            ->setDialogFileName(fx.path("run 3.txt"));
        testing::prompts().expectSaveFile(fx.path("table.pdf"));
        printing::PrintSampleDataTableCommand();
        QCOMPARE(title(fx.path("table.pdf")), QStringLiteral("Pellaro - Sample Addition Method - run 3.txt"));
        // With no saved path and no dialog name, the title ends after the table's kind.
        core::state().table.QuickSavePath = QString::fromLatin1(core::kNotSavedPath);
        plat::FormRegistry::instance().get<tables::frmQSave>(QStringLiteral("frmQSave"))->setDialogFileName(QString());
        testing::prompts().expectSaveFile(fx.path("none.pdf"));
        printing::PrintSampleDataTableCommand();
        QCOMPARE(title(fx.path("none.pdf")), QStringLiteral("Pellaro - Sample Addition Method"));
        // The window's title has its " : " turned into " - " in the job title.
        QLabel window(QStringLiteral("x"));
        window.setWindowTitle(QStringLiteral("Pellaro : Activity Coefficients"));
        window.resize(100, 100);
        testing::prompts().expectSaveFile(fx.path("image.pdf"));
        printing::PrintFormScreenCommand(&window);
        QCOMPARE(title(fx.path("image.pdf")), QStringLiteral("Pellaro - Activity Coefficients"));
        VERIFY_PROMPTS_DONE();
    }

    // Real PDFs: the calibration window's Calibration page, a two-page table and a
    // window image, each named through the save dialog.
    void pdfCalibrationPage()
    {
        QVERIFY2(haveTools(), "pdfinfo and pdftotext (poppler-utils) are needed to read the PDF back");
        testing::Fixture fx;
        threePointCalibration();
        const QString path = fx.path("cal.pdf");
        // The name is given without .pdf, and the file is written as cal.pdf.
        testing::prompts().expectSaveFile(fx.path("cal"));
        printing::PrintCalibrationCommand(printing::GraphPage::Calibration);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(pdfPages(path), 1);
        // Positions in points from the page's corner: twips / 20 plus the 18-point margin.
        const auto title = wordAt(path, 1, "Calibration");
        QVERIFY(title);
        // Points are twips / 20 plus 18: 4000 / 20 + 18 = 218. Another 21 allows for the word "ISE
        // " before "Calibration", within 25.
        QVERIFY(qAbs(title->first - ((4000 / 20.0) + 18 + 21)) < 25); // "ISE " before it
        // The title's top is 100 / 20 + 18 = 23 points.
        QVERIFY(qAbs(title->second - (100 / 20.0 + 18)) < 6);
        // The report's opening rule at y 7000, its first line one text line and 60 twips below.
        const auto rule = wordAt(path, 1, QString(80, '='));
        QVERIFY(rule);
        // The rule starts at 100 / 20 + 18 = 23 points across and 7000 / 20 + 18 = 368 points
        // down.
        QVERIFY(qAbs(rule->first - (100 / 20.0 + 18)) < 2);
        QVERIFY(qAbs(rule->second - (7000 / 20.0 + 18)) < 4);
        const auto operatorLine = wordAt(path, 1, "Operator:");
        // The operator line is one text line plus 60 twips below the rule, which lands between 14
        // and 22 points lower.
        QVERIFY(operatorLine && operatorLine->second > rule->second + 14 && operatorLine->second < rule->second + 22);
        // The value after the label's Tab is printed on the label's line, to its right.
        const auto operatorName = wordAt(path, 1, "Ann");
        QVERIFY(operatorName);
        QVERIFY(operatorName->first > operatorLine->first && qAbs(operatorName->second - operatorLine->second) < 1);
        QVERIFY(wordAt(path, 1, "57.20"));
        const auto label = wordAt(path, 1, "E");
        // The "E" of the mV axis label sits at 550 / 20 + 18 = 45.5 points.
        QVERIFY(label && qAbs(label->first - (550 / 20.0 + 18)) < 4);
    }

    void pdfTwoPageTable()
    {
        QVERIFY2(haveTools(), "pdfinfo and pdftotext (poppler-utils) are needed to read the PDF back");
        testing::Fixture fx;
        iseTable(tables::dataTable(), 30);
        testing::prompts().expectSaveFile(fx.path("table.pdf"));
        printing::PrintSampleDataTableCommand();
        VERIFY_PROMPTS_DONE();
        // Thirty rows spill onto a second page, as in the recorded test.
        QCOMPARE(pdfPages(fx.path("table.pdf")), 2);
        const auto page = wordAt(fx.path("table.pdf"), 2, "2");
        QVERIFY(page);
        // The page number's digit is near 10000 / 20 + 18 = 518 points. The wide tolerance covers
        // the word "Page" before it.
        QVERIFY(qAbs(page->first - (10000 / 20.0 + 18)) < 60);
        QVERIFY(wordAt(fx.path("table.pdf"), 2, "S-30"));
        // The title's word "Sample" must not appear again on page 2.
        QVERIFY(!wordAt(fx.path("table.pdf"), 2, "Sample"));
    }

    // Every field of every row starts at the x of its heading's field, in the
    // printer's proportional face; the header block's values share one column and
    // the calibration values stand under their standards.
    void pdfColumnsLineUp_data()
    {
        QTest::addColumn<int>("afn");
        QTest::addColumn<int>("phMode");
        QTest::addColumn<QStringList>("headings"); // per field; "|" joins two heading lines
        QTest::addColumn<QStringList>("rows");     // grid rows, Tab-separated from column 0
        QTest::addColumn<QList<int>>("printed");   // the grid columns printed, in order
        // The ISE layout prints grid columns 1 to 6 and 8, skipping the index and column 7.
        QTest::newRow("ISE") << 0 << 0
                             << QStringList{"Number", "Time", "mV", "ppm", "mol/L", "°C", "pH"}
                             << QStringList{"1\tS-1\t09:31:05\t-123.4\t1000\t1.41E-04\t25.0\t77.0\t7.00",
                                            "2\tWater 12\t09:32:10\t1.5\t3.25\t2.2E-05\t8.5\t47.3\tN/A",
                                            "3\tMMMMMMMMMM\t10:00:00\t-99.9\t12345.67\t1.00E-01\t100.0\t212.0\t14.00"}
                             << QList<int>{1, 2, 3, 4, 5, 6, 8};
        QTest::newRow("pH") << 6 << -1
                            << QStringList{"No.", "Time", "E.1(pH)", "E.1(mV)", "Temp.1 °C", "Temp.1 °F", "E.2(pH)",
                                           "E.2(mV)", "Temp.2 °C", "Temp.2 °F"}
                            << QStringList{"1\tP-1\t09:31:05\t4.01\t177.0\t25.0\t77.0\t7.00\t0.5\t25.1\t77.2",
                                           "2\tBuffer 10\t09:40:00\t10.01\t-171.2\t24.9\t76.8\t9.99\t-170.0\t25.0\t77.0"}
                            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Both addition layouts use the same rows of thirteen fields and print columns 1 to 12.
        const QStringList additionRows{
            "1\tA-1\t09:31\t25.0\t77.0\t50.0\t0.5\t1000\t5.26E-02\t-12.3\t15.6\t12.34\t6.5E-04",
            "2\tLake 7\t10:02\t4.5\t40.1\t100.0\t10.25\t10\t5.26E-04\t101.5\t-88.8\t0.01\t5.3E-07"};
        const QList<int> all12{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        QTest::newRow("sample addition") << 22 << 0
                                         << QStringList{"Number", "Time", "Sample|(°C)", "Sample|(°F)", "Sample|(mL)",
                                                        "Standard|(mL)", "Standard|(ppm)", "Standard|(mol/L)",
                                                        "Standard|(mV)", "Standard+|Sample(mV)", "Sample|(ppm)",
                                                        "Sample|(mol/L)"}
                                         << additionRows << all12;
        QTest::newRow("standard addition") << 23 << 0
                                           << QStringList{"Number", "Time", "Sample|(°C)", "Sample|(°F)",
                                                          "Sample|(mL)", "Standard|(mL)", "Standard|(ppm)",
                                                          "Standard|(mol/L)", "Sample|(mV)", "Sample+|Std.(mV)",
                                                          "Sample|(ppm)", "Sample|(mol/L)"}
                                           << additionRows << all12;
    }
    void pdfColumnsLineUp()
    {
        QVERIFY2(haveTools(), "pdfinfo and pdftotext (poppler-utils) are needed to read the PDF back");
        QFETCH(int, afn);
        QFETCH(int, phMode);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, printed);
        testing::Fixture fx;
        core::state().nav.ActiveFormNumber = qint16(afn);
        core::state().nav.PhMode = qint16(phMode);
        tables::DataTable& t = tables::dataTable();
        iseTable(t, 0);
        if (phMode == -1)
            t.setHeader(phHeader());
        // The grid width comes from the first row's field count.
        t.setCols(int(rows[0].count(QLatin1Char('\t'))) + 1);
        for (const QString& r : rows)
            t.addRow(r);
        testing::prompts().expectSaveFile(fx.path("columns.pdf"));
        printing::PrintSampleDataTableCommand();
        VERIFY_PROMPTS_DONE();
        const QList<PdfLine> lines = pdfLines(fx.path("columns.pdf"), 1);

        // A fraction of a character at the smallest size (8.25 pt).
        const double tolerance = 1.0;
        // The text before "|" is a heading's first line and the text after it the second. A
        // heading without "|" has an empty second part, so fieldStarts gives it no x on the second
        // line.
        QStringList line1, line2;
        for (const QString& h : headings) {
            line1 << h.section(QLatin1Char('|'), 0, 0);
            line2 << h.section(QLatin1Char('|'), 1, 1);
        }
        const auto head1 = lineStarting(lines, line1[0]);
        QVERIFY(head1);
        const QList<std::optional<double>> x1 = fieldStarts(*head1, line1);
        // Without second heading lines, x2 stays all nullopt and only the first line is used.
        QList<std::optional<double>> x2(x1.size());
        if (!line2.join(QString()).isEmpty()) {
            // The second heading line is found as the first line below the first one that starts
            // with the third field's second part. Fields 0 and 1 (Number and Time) have one line
            // only.
            const auto head2 = std::find_if(lines.begin(), lines.end(), [&](const PdfLine& l) {
                return l[0].y > (*head1)[0].y && l[0].text == line2[2];
            });
            QVERIFY(head2 != lines.end());
            x2 = fieldStarts(*head2, line2);
        }
        // Each heading must be found on at least one of its lines. When it has both, the two parts
        // must start at the same x.
        for (qsizetype k = 0; k < headings.size(); ++k) {
            QVERIFY2(x1[k] || x2[k], qPrintable("heading not found: " + headings[k]));
            if (x1[k] && x2[k])
                QVERIFY2(qAbs(*x1[k] - *x2[k]) < tolerance, qPrintable("heading lines apart: " + headings[k]));
        }
        // A row is found by its first printed field, the sample number. Each printed cell must
        // start within the tolerance of its heading's x, taken from the first heading line or else
        // the second.
        for (const QString& r : rows) {
            const QStringList cells = r.split(QLatin1Char('\t'));
            QStringList fields;
            for (int c : printed)
                fields << cells[c];
            const auto row = lineStarting(lines, fields[0]);
            QVERIFY2(row, qPrintable("row not found: " + r));
            const QList<std::optional<double>> x = fieldStarts(*row, fields);
            for (qsizetype k = 0; k < fields.size(); ++k) {
                QVERIFY2(x[k], qPrintable("cell not found: " + fields[k]));
                const double heading = x1[k] ? *x1[k] : *x2[k];
                QVERIFY2(qAbs(*x[k] - heading) < tolerance,
                         qPrintable(QStringLiteral("%1 at %2, its heading %3 at %4")
                                        .arg(fields[k]).arg(*x[k]).arg(headings[k]).arg(heading)));
            }
        }

        // The header block: one value column; standards, values and slopes in step.
        const QStringList labels = phMode == -1
            ? QStringList{"Calibration date/time:", "Serial No.", "Calibration Buffers (pH):",
                          "Calibration Value (mV):", "Operator Name:", "Experiment Date:"}
            : QStringList{"Calibration Date/Time :", "Reference Electrode:", "Electrode serial number:",
                          "Calibration Standard (ppm):", "Calibration Value (mV):", "°C", "°F", "Ion:",
                          "ISAB/Notes :", "Operator Name:", "Experiment Date:"};
        // The first label's value fixes the column, and every later value is measured against it.
        std::optional<double> column;
        for (const QString& label : labels) {
            const auto line = lineStarting(lines, label);
            QVERIFY2(line, qPrintable("label not found: " + label));
            // The value is the word right after the label's words. For example, "Calibration Value
            // (mV):" has three words, so its value is word 3.
            const qsizetype n = label.simplified().split(QLatin1Char(' ')).size();
            QVERIFY2(line->size() > n, qPrintable("no value: " + label));
            if (!column)
                column = (*line)[n].x;
            // The buffer values begin with their own blank (" 4,  7").
            const double blank = label.startsWith(QLatin1String("Calibration B")) ||
                                         (phMode == -1 && label.startsWith(QLatin1String("Calibration V")))
                                     ? 4
                                     : 0;
            // A value may start up to the allowed blank right of the column, but never left of it.
            QVERIFY2((*line)[n].x - *column > -tolerance && (*line)[n].x - *column < blank + tolerance,
                     qPrintable("value out of column: " + label));
        }
        // In the ISE layout, words 3 and 4 of the standards and values lines are the two
        // calibration points. The slope, word 2 after "Calibration Slopes:", lies between points 1
        // and 2, so it stands under the second standard.
        if (phMode == 0 && afn < 22) {
            const auto standards = *lineStarting(lines, "Calibration Standard (ppm):");
            const auto values = *lineStarting(lines, "Calibration Value (mV):");
            const auto slopes = *lineStarting(lines, "Calibration Slopes:");
            QCOMPARE(values.size(), standards.size());
            QVERIFY(qAbs(values[3].x - standards[3].x) < tolerance);
            QVERIFY(qAbs(values[4].x - standards[4].x) < tolerance);
            QCOMPARE(slopes[2].text, QStringLiteral("57.20"));
            QVERIFY(qAbs(slopes[2].x - standards[4].x) < tolerance); // between points 1 and 2
        }
    }

    // The calibration report: one value column, and the table's fields under their headings.
    void pdfReportColumns()
    {
        QVERIFY2(haveTools(), "pdfinfo and pdftotext (poppler-utils) are needed to read the PDF back");
        testing::Fixture fx;
        threePointCalibration();
        oneSample(-2.5f);
        core::state().hw.ISAB = QStringLiteral("TISAB II");
        testing::prompts().expectSaveFile(fx.path("samples.pdf"));
        printing::PrintCalibrationCommand(printing::GraphPage::Samples);
        VERIFY_PROMPTS_DONE();
        const QList<PdfLine> lines = pdfLines(fx.path("samples.pdf"), 1);
        const double tolerance = 1.0;
        // The footer pair and the report's labels each form their own value column, checked
        // separately.
        for (const QStringList& block : {QStringList{"Operator Name:", "Experiment date and time:"},
                                         QStringList{"Calibration Operator:", "Calibration date and time:",
                                                     "Reference Electrode:", "Electrode serial number:",
                                                     "Total Slope:", "°C:", "°F:", "Ion:", "ISAB/Notes:"}}) {
            std::optional<double> column;
            for (const QString& label : block) {
                const auto line = lineStarting(lines, label);
                QVERIFY2(line, qPrintable("label not found: " + label));
                // The value is word n, the word after the label's own words.
                const qsizetype n = label.split(QLatin1Char(' ')).size();
                QVERIFY2(line->size() > n, qPrintable("no value: " + label));
                if (!column)
                    column = (*line)[n].x;
                QVERIFY2(qAbs((*line)[n].x - *column) < tolerance, qPrintable("value out of column: " + label));
            }
        }
        // Row words are compared with heading words by position. Row 1 has four words because its
        // slope is blank, and row 2's fifth word, the slope, must stand under "Partial".
        const auto heading = lineStarting(lines, "Number mV ppm LogC Partial Slope");
        QVERIFY(heading);
        for (const char* start : {"1 100.0 39.10 -3.00", "2 157.2 391.00 -2.00 57.20", "3 300.0 1200000.00"}) {
            const auto row = lineStarting(lines, QString::fromLatin1(start));
            QVERIFY2(row, start);
            for (qsizetype k = 0; k < row->size(); ++k)
                QVERIFY2(qAbs((*row)[k].x - (*heading)[k].x) < tolerance, start);
        }
    }

    // The read-off lines on paper: dashes and gaps of a millimetre or more.
    void pdfReadOffDashesVisible()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(), "pdftoppm is needed");
        testing::Fixture fx;
        threePointCalibration();
        oneSample(0.5f);
        testing::prompts().expectSaveFile(fx.path("dash.pdf"));
        printing::PrintCalibrationCommand(printing::GraphPage::Samples);
        VERIFY_PROMPTS_DONE();
        // 300 dpi gives about 11.8 pixels to the millimetre, which is enough to measure dashes of
        // a millimetre.
        const int dpi = 300;
        run(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-gray", "-singlefile", "-png",
                                         fx.path("dash.pdf"), fx.path("dash")});
        QImage page(fx.path("dash.png"));
        QVERIFY(!page.isNull());
        // The horizontal read-off line: 18 pt margin, twips / 20 in points.
        const double y0 = ise::fncMvToY(120);
        // The row holds the horizontal read-off, in points converted to pixels. The scan runs from
        // 1200 twips, clear of the axis at 980, to the sample's x + 400, short of the line's end
        // at x + 550.
        const int row = qRound((y0 / 20.0 + 18) * dpi / 72.0);
        const int from = qRound((1200 / 20.0 + 18) * dpi / 72.0);
        const int to = qRound(((ise::fncLogCToX(0.5f) + 400) / 20.0 + 18) * dpi / 72.0);
        // A column counts as dark when any of the five pixels around the row is dark, which allows
        // for rounding of the line's position.
        auto dark = [&](int x) {
            for (int dy = -2; dy <= 2; ++dy)
                if (qGray(page.pixel(x, row + dy)) < 128)
                    return true;
            return false;
        };
        // run counts the pixels after the first in the current state, so each finished stretch is
        // stored as run + 1. The stretch still open at the end is not stored.
        QList<int> dashes, gaps;
        int run = 0;
        bool on = dark(from);
        for (int x = from + 1; x < to; ++x) {
            if (dark(x) == on) {
                ++run;
                continue;
            }
            (on ? dashes : gaps) << run + 1;
            on = !on;
            run = 0;
        }
        QVERIFY2(dashes.size() >= 5, qPrintable(QString::number(dashes.size())));
        // mm is pixels per millimetre. Dashes must reach 1.5 mm (about 17.7 px) and gaps 0.8 mm
        // (about 9.4 px).
        const double mm = dpi / 25.4;
        for (qsizetype i = 1; i < dashes.size(); ++i) // the first run may start inside a dash
            QVERIFY2(dashes[i] >= 1.5 * mm && gaps[i - 1] >= 0.8 * mm,
                     qPrintable(QStringLiteral("dash %1 px, gap %2 px").arg(dashes[i]).arg(gaps[i - 1])));
    }

    void pdfWindowImage()
    {
        QVERIFY2(haveTools(), "pdfinfo and pdftotext (poppler-utils) are needed to read the PDF back");
        testing::Fixture fx;
        // A plain widget stands in for a window. Its image goes through the same save dialog and
        // is written as a one-page PDF.
        QLabel window(QStringLiteral("Conversion"));
        window.resize(300, 200);
        testing::prompts().expectSaveFile(fx.path("image.pdf"));
        printing::PrintFormScreenCommand(&window);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(pdfPages(fx.path("image.pdf")), 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A PDF that cannot be written: the one failure message, no pointer left busy.
    void failedJobReportsOnce()
    {
        testing::Fixture fx;
        threePointCalibration();
        // The save path lies under a folder that does not exist, so writing fails. The failure
        // text must be the only message, and the cursor must be restored afterwards.
        testing::prompts()
            .expectSaveFile(fx.path("no/such/folder/cal.pdf"))
            .expectMessage(printing::kPrintFailedText);
        printing::PrintCalibrationCommand(printing::GraphPage::Calibration);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.size(), 1);
        QVERIFY(!QApplication::overrideCursor());
    }
};

PELLARO_TEST(PrintingTest);
#include "tst_printing.moc"
