// Printing through a real CUPS queue: a scheduler of the test's own (its own
// configuration folder, spool and socket, no network port, so no printer of the
// machine is touched) with the CUPS-PDF printer as its default destination. The
// program prints as it does for a user with a configured printer; the pages that
// land are read back.
#include "core/hooks.h"
#include "core/state.h"
#include "ise/graph.h"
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
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
// The PDF printer reads an instance's settings only from here.
const QString kCupsPdfConfigDir = QStringLiteral("/etc/cups");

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

class Scheduler {
public:
    ~Scheduler() { stop(); }

    // Empty when the scheduler runs with the queue as its default; otherwise why not.
    QString start()
    {
        if (geteuid() != 0)
            return QStringLiteral("the PDF printer's backend runs only under a scheduler started as root");
        for (const char* t : {"cupsd", "lpadmin", "lpstat", "cupsenable", "cupsdisable", "pdfinfo", "pdftotext", "pdftoppm"})
            if (tool(QLatin1String(t)).isEmpty())
                return QStringLiteral("%1 is missing (packages cups, poppler-utils)").arg(QLatin1String(t));
        if (!QFile::exists(kBackend) || !QFile::exists(kPpd))
            return QStringLiteral("the PDF printer is missing (package printer-driver-cups-pdf)");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString d = m_dir.path();
        // The scheduler's filters run as the lp user: they must reach the spool.
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
        for (const char* sub : {"conf", "spool", "cache", "state", "log", "tmp", "out", "home", "pdfspool"})
            QDir(d).mkpath(QString::fromLatin1(sub));
        ::chmod(QFile::encodeName(path("tmp")).constData(), 01777);
        writeFile(path("conf/cupsd.conf"),
                  "LogLevel info\n"
                  "Listen " + socket().toUtf8() + "\n"
                  "Browsing No\nBrowseLocalProtocols none\nWebInterface No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        writeFile(path("conf/cups-files.conf"),
                  "ServerRoot " + path("conf").toUtf8() + "\nStateDir " + path("state").toUtf8() +
                      "\nCacheDir " + path("cache").toUtf8() + "\nRequestRoot " + path("spool").toUtf8() +
                      "\nTempDir " + path("tmp").toUtf8() + "\nErrorLog " + path("log/error_log").toUtf8() +
                      "\nAccessLog " + path("log/access_log").toUtf8() + "\nPageLog " +
                      path("log/page_log").toUtf8() + "\nPrintcap " + path("state/printcap").toUtf8() +
                      "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n");
        // The PDF printer's instance for this run writes into the test's folder.
        m_instance = QStringLiteral("pellaro-test-%1").arg(QCoreApplication::applicationPid());
        m_instanceConfig = kCupsPdfConfigDir + QStringLiteral("/cups-pdf-%1.conf").arg(m_instance);
        if (!writeFile(m_instanceConfig, "Out " + path("out").toUtf8() + "\nSpool " + path("pdfspool").toUtf8() +
                                             "\nLog " + path("log").toUtf8() + "\n"))
            return QStringLiteral("cannot write %1").arg(m_instanceConfig);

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
        if (!lpadmin({"-p", kQueue, "-v", "cups-pdf:/" + m_instance, "-P", kPpd, "-E"}) || !lpadmin({"-d", kQueue}))
            return QStringLiteral("lpadmin could not add the queue");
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
        if (!m_instanceConfig.isEmpty())
            QFile::remove(m_instanceConfig);
        m_instanceConfig.clear();
    }

    QString socket() const { return m_dir.path() + QStringLiteral("/cups.sock"); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    bool lpadmin(const QStringList& args) { return run(tool("lpadmin"), QStringList{"-h", socket()} + args); }
    bool pause(bool paused)
    {
        return run(tool(paused ? "cupsdisable" : "cupsenable"), {"-h", socket(), kQueue});
    }
    QStringList landed() const
    {
        QStringList files = QDir(path("out")).entryList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed);
        for (QString& f : files)
            f = path("out/" + f);
        return files;
    }
    // Waits until the queue holds no job and `count` PDF files have landed.
    bool waitForPdfs(int count, int ms = 60000) const
    {
        QDeadlineTimer deadline(ms);
        QByteArray jobs;
        while (!deadline.hasExpired()) {
            if (landed().size() >= count && run(tool("lpstat"), {"-h", socket(), "-o"}, &jobs, 5000) &&
                jobs.trimmed().isEmpty())
                return true;
            QThread::msleep(200);
        }
        return false;
    }
    QByteArray log() const { return readFile(path("log/error_log")).right(4000); }

private:
    static bool writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(name);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    static QByteArray readFile(const QString& name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_instance;
    QString m_instanceConfig;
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

// Page `page` as a grey image at 72 dots an inch.
QImage pageImage(const QString& pdf, int page, const QString& stem)
{
    run(tool("pdftoppm"), {"-r", "72", "-gray", "-png", "-singlefile", "-f", QString::number(page), "-l",
                           QString::number(page), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The share of inked pixels of either page with no ink on the other within a
// millimetre (two renderings of one glyph differ in their edges, not in place).
double differingInk(const QImage& a, const QImage& b)
{
    auto inkNear = [](const QImage& image, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.rect().contains(x + dx, y + dy) && qGray(image.pixel(x + dx, y + dy)) < 160)
                    return true;
        return false;
    };
    int inked = 0, alone = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool inkA = qGray(a.pixel(x, y)) < 160;
            const bool inkB = qGray(b.pixel(x, y)) < 160;
            inked += inkA || inkB;
            alone += (inkA && !inkNear(b, x, y)) || (inkB && !inkNear(a, x, y));
        }
    }
    return inked ? double(alone) / inked : 1.0;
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
    // program's printer path: no file dialog, the job runs through the scheduler's
    // filters into the PDF printer; the pages that land hold the print-out's words
    // where the print-out puts them.
    void printsThroughQueue_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("pageCount");
        QTest::newRow("calibration page") << int(core::CalibrationPrint::Calibration) << 1;
        QTest::newRow("sample page") << int(core::CalibrationPrint::SampleGraphics) << 1;
        QTest::newRow("data table") << int(core::CalibrationPrint::SampleDataTable) << 2;
    }
    void printsThroughQueue()
    {
        QFETCH(int, what);
        QFETCH(int, pageCount);
        testing::Fixture fx;
        threePointCalibration();
        thirtyRows();
        QVERIFY(printing::printerStatusReading() == printing::kReadyReading);
        const int before = int(m_scheduler->landed().size());
        core::hooks().printFromCalibrationWindow(core::CalibrationPrint(what)); // no prompt may show
        VERIFY_PROMPTS_DONE();
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY2(m_scheduler->waitForPdfs(before + 1), m_scheduler->log().constData());
        const QString landed = m_scheduler->landed().last();
        QCOMPARE(pages(landed), pageCount);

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
        // The scheduler turns the job into PostScript and the PDF printer back into
        // PDF; the fonts lose their Unicode names on the way (and words may split
        // differently), so the landed text is matched to the print-out's by its count
        // of characters (a character or so may merge on the way), and the pages by
        // their image.
        for (int page = 1; page <= pageCount; ++page) {
            qsizetype want = 0, got = 0;
            for (const Word& w : words(reference, page))
                want += w.text.size();
            for (const Word& w : words(landed, page))
                got += w.text.size();
            QVERIFY(want > 20);
            QVERIFY2(qAbs(got - want) <= 1 + want / 100, qPrintable(QStringLiteral("page %1: %2 characters of %3 landed")
                                                                 .arg(page).arg(got).arg(want)));
            const QImage a = pageImage(reference, page, fx.path("a"));
            const QImage b = pageImage(landed, page, fx.path("b"));
            QCOMPARE(b.size(), a.size());
            const double differ = differingInk(a, b);
            QVERIFY2(differ < 0.05, qPrintable(QStringLiteral("page %1: %2 of the ink differs").arg(page).arg(differ)));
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
        const int before = int(m_scheduler->landed().size());
        testing::prompts().expectMessage(printing::kNotReadyText);
        core::hooks().printFromCalibrationWindow(core::CalibrationPrint::Calibration);
        VERIFY_PROMPTS_DONE();
        QCOMPARE(testing::prompts().messages.last().title, QString());
        QVERIFY(!QApplication::overrideCursor());

        QVERIFY(m_scheduler->pause(false));
        QCOMPARE(tables::hooks().printerReady(3), 1);
        QVERIFY(m_scheduler->waitForPdfs(before));
        QCOMPARE(int(m_scheduler->landed().size()), before);
    }

private:
    std::unique_ptr<Scheduler> m_scheduler;
};

PELLARO_TEST(PrintQueueTest);
#include "tst_printqueue.moc"
