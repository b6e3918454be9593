// Printing through a real CUPS queue, as an ordinary user: a scheduler of the
// test's own (its own folders and socket, no network port, so no printer of the
// machine is touched and nothing is written outside the test's folder) with a
// queue on a file device and the generic PDF driver as its default destination.
// The program prints as it does for a user with a configured printer; the pages
// that land are read back and compared with the same print-out written straight
// into a PDF file.
#include "core/hooks.h"
#include "core/state.h"
#include "ise/graph.h"
#include "platform/qt/form.h"
#include "platform/qt/paintersurface.h"
#include "platform/surface.h"
#include "printing/graphprint.h"
#include "printing/readiness.h"
#include "printing/tableprint.h"
#include "printing/windows/printjob.h"
#include "tables/datatable.h"
#include "tables/hooks.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/testsupport.h"
#include "tests/printing/printsupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kQueue = QStringLiteral("PellaroTestPDF");
// The generic PDF printer's driver that CUPS's filters ship.
const QString kPpd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

QString tool(const QString& name)
{
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
}

// A program run to its end, never longer than `ms`.
bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr, int ms = 20000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(2000);
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The driver with A4 as its paper and the whole sheet printable, so the program's
// own margins place the print-out as on a PDF written directly.
QByteArray a4WholePage(QByteArray ppd)
{
    static const QList<std::pair<QRegularExpression, QString>> edits{
        {QRegularExpression(QStringLiteral("^\\*(DefaultPageSize|DefaultPageRegion|DefaultImageableArea|"
                                           "DefaultPaperDimension):.*$"),
                            QRegularExpression::MultilineOption),
         QStringLiteral("*\\1: A4")},
        {QRegularExpression(QStringLiteral("^\\*ImageableArea A4/A4:.*$"), QRegularExpression::MultilineOption),
         QStringLiteral("*ImageableArea A4/A4: \"0 0 595 842\"")},
    };
    QString text = QString::fromLatin1(ppd);
    for (const auto& [re, to] : edits)
        text.replace(re, to);
    return text.toLatin1();
}

class Scheduler {
public:
    ~Scheduler() { stop(); }

    // Empty when the scheduler runs with the queue as its default; otherwise why not.
    QString start()
    {
        for (const char* t :
             {"cupsd", "lpadmin", "lpstat", "cupsenable", "cupsdisable", "pdfinfo", "pdftotext", "pdftoppm"})
            if (tool(QLatin1String(t)).isEmpty())
                return QStringLiteral("%1 is missing (packages cups, poppler-utils)").arg(QLatin1String(t));
        if (!QFile::exists(kPpd))
            return QStringLiteral("the generic PDF driver is missing (package cups-filters)");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString d = m_dir.path();
        // A scheduler started as root runs its filters as the lp user: they must
        // reach the spool and the temporary folder.
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
        for (const char* sub : {"conf", "spool", "cache", "state", "log", "tmp", "out", "home"})
            QDir(d).mkpath(QString::fromLatin1(sub));
        ::chmod(QFile::encodeName(path("tmp")).constData(), 01777);
        writeFile(path("conf/cupsd.conf"),
                  "LogLevel info\n"
                  "Listen " + socket().toUtf8() + "\n"
                  "Browsing No\nBrowseLocalProtocols none\nWebInterface No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        // FileDevice: the queue writes into a file of the test's folder.
        writeFile(path("conf/cups-files.conf"),
                  "ServerRoot " + path("conf").toUtf8() + "\nStateDir " + path("state").toUtf8() +
                      "\nCacheDir " + path("cache").toUtf8() + "\nRequestRoot " + path("spool").toUtf8() +
                      "\nTempDir " + path("tmp").toUtf8() + "\nErrorLog " + path("log/error_log").toUtf8() +
                      "\nAccessLog " + path("log/access_log").toUtf8() + "\nPageLog " +
                      path("log/page_log").toUtf8() + "\nPrintcap " + path("state/printcap").toUtf8() +
                      "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice Yes\n");
        if (!writeFile(path("conf/pdf.ppd"), a4WholePage(readFile(kPpd))))
            return QStringLiteral("cannot copy the driver");

        m_cupsd.setProgram(tool("cupsd"));
        m_cupsd.setArguments({"-f", "-c", path("conf/cupsd.conf"), "-s", path("conf/cups-files.conf")});
        m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
        // The scheduler ends with the test, however the test ends.
        m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_cupsd.start();
        if (!m_cupsd.waitForStarted(10000))
            return QStringLiteral("cupsd did not start");
        QDeadlineTimer deadline(20000);
        QByteArray answer;
        while (!(QFile::exists(socket()) && run(tool("lpstat"), {"-h", socket(), "-r"}, &answer, 5000) &&
                 answer.contains("is running"))) {
            if (deadline.hasExpired() || m_cupsd.state() != QProcess::Running)
                return QStringLiteral("cupsd did not answer: ") + QString::fromUtf8(readFile(path("log/error_log")));
            QThread::msleep(100);
        }
        if (!lpadmin({"-p", kQueue, "-v", QStringLiteral("file://") + landing(), "-P", path("conf/pdf.ppd"), "-E"}) ||
            !lpadmin({"-d", kQueue}))
            return QStringLiteral("lpadmin could not add the queue: ") + QString::fromUtf8(log());
        return QString();
    }

    void stop()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(5000);
            }
        }
    }

    QString socket() const { return m_dir.path() + QStringLiteral("/cups.sock"); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    bool lpadmin(const QStringList& args) { return run(tool("lpadmin"), QStringList{"-h", socket()} + args); }
    bool pause(bool paused)
    {
        return run(tool(paused ? "cupsdisable" : "cupsenable"), {"-h", socket(), kQueue});
    }
    bool idle() const
    {
        QByteArray jobs;
        return run(tool("lpstat"), {"-h", socket(), "-o"}, &jobs) && jobs.trimmed().isEmpty();
    }
    // Waits until the queue holds no job and the job's pages have landed; moves
    // them aside (the device writes every job into one file) and gives their path.
    QString takeLanded(int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (QFile::exists(landing()) && idle()) {
                const QString to = path(QStringLiteral("out/job-%1.pdf").arg(++m_taken));
                return QFile::rename(landing(), to) ? to : QString();
            }
            QThread::msleep(100);
        }
        return QString();
    }
    bool anyLanded() const { return QFile::exists(landing()); }
    QByteArray pageLog() const { return readFile(path("log/page_log")); }
    QByteArray log() const { return readFile(path("log/error_log")).right(4000); }

private:
    QString landing() const { return path(QStringLiteral("out/landed.pdf")); }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    int m_taken = 0;
};

struct Word {
    QString text;
    double x, y;
};

QList<Word> words(const QString& pdf, int page)
{
    QByteArray out;
    run(tool("pdftotext"), {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"}, &out);
    QList<Word> list;
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(QString::fromUtf8(out)); it.hasNext();) {
        const auto m = it.next();
        list.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return list;
}

int pages(const QString& pdf)
{
    QByteArray info;
    run(tool("pdfinfo"), {pdf}, &info);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromLatin1(info));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The run of pixels darker than mid-grey through the middle of a square of
// page 1 around (x, y) twips, `half` twips each way, across or down, in millimetres.
double darkRun(const QString& pdf, double x, double y, double half, bool across, const QString& stem)
{
    const int dpi = 2400;
    const double perTwip = dpi / 1440.0;
    const int side = qRound(2 * half * perTwip);
    run(tool("pdftoppm"), {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", "-x",
                           QString::number(qRound((x - half) * perTwip + 18 * dpi / 72.0)), "-y",
                           QString::number(qRound((y - half) * perTwip + 18 * dpi / 72.0)), "-W",
                           QString::number(side), "-H", QString::number(side), pdf, stem});
    const QImage image = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull())
        return 0;
    auto dark = [&](int i) {
        return qGray(across ? image.pixel(i, side / 2) : image.pixel(side / 2, i)) < 128;
    };
    int from = side / 2, to = side / 2;
    if (!dark(from))
        return 0;
    while (from > 0 && dark(from - 1))
        --from;
    while (to + 1 < side && dark(to + 1))
        ++to;
    return (to - from + 1) * 25.4 / dpi;
}

void threePointCalibration()
{
    auto& cal = core::state().ise;
    cal.CalibrationCount = 3;
    cal.CalibrationLogC = {0, -3, -2, -1};
    cal.CalibrationMv = {0, 100, 157.2f, 214};
    cal.CalibrationPpm = {0, 39.1f, 391, 3910};
    cal.TotalSlope = 57.2f;
    cal.LinearModel = 1;
    cal.Eo = 271.6f;
    cal.SampleMv = {120, 180};
    cal.SampleLogC = {-2.6f, -1.6f};
    cal.SampleCount = 2;
    ise::SetCalibrationGraphScale(2, 0);
    testing::calibrationDetails();
}

void thirtyRows()
{
    tables::DataTable& t = tables::dataTable();
    t.setRows(2);
    t.setCols(9);
    for (int i = 1; i <= 30; ++i)
        t.addRow(QStringLiteral("%1\tS-%1\t09:31\t-12.5\t3.25\t1.41E-04\t25.0\t77.0\tN/A").arg(i));
}

// The same print-out written straight into a PDF file, as on a machine without a printer.
void referencePdf(const QString& path, const std::function<void(plat::Surface&)>& draw)
{
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    plat::PageSurface pages(pdf);
    draw(pages);
    pages.endDoc();
}

} // namespace

class PrintQueueTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Before anything asks for a printer: the client talks to this scheduler
        // alone and reads no user's or machine's printer choices.
        m_scheduler = std::make_unique<Scheduler>();
        qputenv("CUPS_SERVER", m_scheduler->socket().toUtf8());
        qputenv("CUPS_SERVERROOT", m_scheduler->path("conf").toUtf8());
        qputenv("HOME", m_scheduler->path("home").toUtf8());
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        // Without its own queue the test cannot print anything: that is a failure.
        const QString why = m_scheduler->start();
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("No print queue of the test's own: ") + why));
    }
    void cleanupTestCase() { m_scheduler.reset(); }

    // The calibration page, the sample page and a two-page data table through the
    // program's printer path: no file dialog, the job is titled for the queue's list
    // and runs through the scheduler's filters into the PDF printer; every word of
    // the pages that land stands where the same print-out written straight into a
    // PDF file puts it.
    void printsThroughQueue_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QString>("title");
        QTest::newRow("calibration page") << int(core::CalibrationPrint::Calibration) << 1
                                          << "Pellaro - ISE Calibration";
        QTest::newRow("sample page") << int(core::CalibrationPrint::SampleGraphics) << 1
                                     << "Pellaro - ISE Sample Measurement";
        QTest::newRow("data table") << int(core::CalibrationPrint::SampleDataTable) << 2
                                    << "Pellaro - ISE Sample Data Table - series 7.txt";
    }
    void printsThroughQueue()
    {
        QFETCH(int, what);
        QFETCH(int, pageCount);
        QFETCH(QString, title);
        testing::Fixture fx;
        threePointCalibration();
        thirtyRows();
        plat::FormRegistry::instance().get<tables::frmQSave>(QStringLiteral("frmQSave"))
            ->setDialogFileName(fx.path("series 7.txt"));
        QVERIFY(printing::printerStatusReading() == printing::kReadyReading);
        core::hooks().printFromCalibrationWindow(core::CalibrationPrint(what)); // no prompt may show
        VERIFY_PROMPTS_DONE();
        QVERIFY(!QApplication::overrideCursor());
        const QString landed = m_scheduler->takeLanded();
        QVERIFY2(!landed.isEmpty(), m_scheduler->log().constData());
        QCOMPARE(pages(landed), pageCount);
        // The scheduler lists the job by its title.
        const QList<QByteArray> logged = m_scheduler->pageLog().trimmed().split('\n');
        QVERIFY2(logged.last().contains(" " + title.toUtf8() + " "), logged.last().constData());

        const QString reference = fx.path("reference.pdf");
        referencePdf(reference, [what](plat::Surface& s) {
            if (what == int(core::CalibrationPrint::SampleDataTable))
                printing::PrintDataTable(s, tables::dataTable(), 400);
            else
                printing::PrintCalibrationGraphPage(s, what == int(core::CalibrationPrint::Calibration)
                                                           ? printing::GraphPage::Calibration
                                                           : printing::GraphPage::Samples);
        });
        QCOMPARE(pages(reference), pageCount);
        if (what != int(core::CalibrationPrint::SampleDataTable)) {
            // The printer's driver works at its own resolution: the marks keep their size on paper.
            const double dot = darkRun(landed, ise::fncLogCToX(-2) + 500, ise::fncMvToY(157.2f), 120, false,
                                           fx.path("dot"));
            const double axis = darkRun(landed, 980, 700, 120, true, fx.path("axis"));
            qInfo("through the queue: calibration point %.3f mm, axis %.3f mm", dot, axis);
            QVERIFY2(dot >= 0.4 && axis >= 0.15,
                     qPrintable(QStringLiteral("point %1 mm, axis %2 mm").arg(dot).arg(axis)));
        }
        for (int page = 1; page <= pageCount; ++page) {
            const QList<Word> want = words(reference, page);
            const QList<Word> got = words(landed, page);
            QVERIFY(want.size() > 20);
            QCOMPARE(got.size(), want.size());
            for (qsizetype i = 0; i < want.size(); ++i) {
                const Word& a = want[i];
                const Word& b = got[i];
                QVERIFY2(a.text == b.text && qAbs(a.x - b.x) <= 1 && qAbs(a.y - b.y) <= 1,
                         qPrintable(QStringLiteral("page %1: \"%2\" at (%3, %4) landed as \"%5\" at (%6, %7)")
                                        .arg(page).arg(a.text).arg(a.x).arg(a.y).arg(b.text).arg(b.x).arg(b.y)));
            }
        }
    }

    // The readiness check against the queue: ready while it is enabled; paused, the
    // printer reads as not ready, the command says so and nothing is printed.
    void readinessOfRealQueue()
    {
        testing::Fixture fx;
        threePointCalibration();
        QCOMPARE(tables::hooks().printerReady(3), 1);
        QCOMPARE(tables::hooks().printerReady(1), 1);

        QVERIFY(m_scheduler->pause(true));
        QCOMPARE(printing::printerStatusReading(), printing::kNotReadyReading);
        QCOMPARE(tables::hooks().printerReady(3), -1);
        testing::prompts().expectMessage(printing::kNotReadyText);
        core::hooks().printFromCalibrationWindow(core::CalibrationPrint::Calibration);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().title, QString());
        QVERIFY(!QApplication::overrideCursor());

        QVERIFY(m_scheduler->pause(false));
        QCOMPARE(tables::hooks().printerReady(3), 1);
        // Nothing was queued that could print now.
        QVERIFY(m_scheduler->idle());
        QTest::qWait(500);
        QVERIFY(!m_scheduler->anyLanded());
    }

private:
    std::unique_ptr<Scheduler> m_scheduler;
};

PELLARO_TEST(PrintQueueTest);
#include "tst_printqueue.moc"
