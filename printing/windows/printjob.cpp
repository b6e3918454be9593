#include "printing/windows/printjob.h"

#include "core/state.h"
#include "platform/busy.h"
#include "platform/prompts.h"
#include "platform/qt/form.h"
#include "platform/qt/paintersurface.h"
#include "printing/readiness.h"
#include "printing/tableprint.h"
#include "tables/hooks.h"
#include "tables/windows/frmQSave.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QWidget>
#include <memory>
#include <optional>

namespace printing {

namespace {

// The user is never asked under the hourglass: while a dialog or message waits for
// an answer, every busy pointer is lifted; the program's work resumes under it.
class UsersTurn {
public:
    UsersTurn()
    {
        while (const QCursor* c = QApplication::overrideCursor()) {
            m_lifted.prepend(*c);
            QApplication::restoreOverrideCursor();
        }
    }
    ~UsersTurn()
    {
        for (const QCursor& c : std::as_const(m_lifted))
            QApplication::setOverrideCursor(c);
    }
    UsersTurn(const UsersTurn&) = delete;
    UsersTurn& operator=(const UsersTurn&) = delete;

private:
    QList<QCursor> m_lifted;
};

void reportFailure()
{
    UsersTurn turn;
    plat::showMessage(kPrintFailedText);
}

// The PDF file for a machine without a printer: the name the user gives, with
// ".pdf" when it has no extension; an existing file is replaced only when the user
// says so, otherwise the name is asked again. Empty when the user cancels.
QString askPdfPath()
{
    UsersTurn turn;
    plat::FileRequest r;
    r.filter = QStringLiteral("PDF(*.pdf)|*.pdf");
    r.folder = core::state().paths.DialogFolder;
    for (;;) {
        const plat::FileReply reply = plat::prompts().saveFile(r);
        if (!reply.accepted || reply.path.isEmpty())
            return QString();
        QString path = reply.path;
        if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
            path += QStringLiteral(".pdf");
        if (!QFileInfo(path).isFile() || plat::askReplaceFile(path))
            return path;
        r.fileName = path;
    }
}

// The device of one job: the default printer, or a PDF file the user names.
struct Target {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPdfWriter> pdf;
    QPagedPaintDevice* device() const
    {
        return printer ? static_cast<QPagedPaintDevice*>(printer.get()) : pdf.get();
    }
    bool failed() const { return printer && printer->printerState() == QPrinter::Error; }
};

// A printer's unprintable edge, kept for the PDF too so both pages look alike.
const QMarginsF kMargins(6.35, 6.35, 6.35, 6.35);

std::optional<Target> openTarget(const QString& title)
{
    Target t;
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        t.printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        t.printer->setPageMargins(kMargins, QPageLayout::Millimeter);
        t.printer->setDocName(title);
        return t;
    }
    const QString path = askPdfPath();
    if (path.isEmpty())
        return std::nullopt;
    t.pdf = std::make_unique<QPdfWriter>(path);
    // A printer's resolution, at which the text sizes round as on paper.
    t.pdf->setResolution(600);
    t.pdf->setPageSize(QPageSize(QPageSize::A4));
    t.pdf->setPageMargins(kMargins, QPageLayout::Millimeter);
    t.pdf->setCreator(plat::kAppTitle);
    t.pdf->setTitle(title);
    return t;
}

bool printerReadyFor(int samples)
{
    if (core::state().hw.NetworkPrinter != 0)
        return true;
    return tables::hooks().printerReady(samples) == 1;
}

void notReady(plat::BusyPointer& busy)
{
    busy.release();
    plat::showMessage(kNotReadyText, QString());
}

// The table's file: the one it was last saved to or opened from, else the file
// its rows are quick-saved into.
QString tableFileName()
{
    const QString name = QStringLiteral("frmQSave");
    const auto& forms = plat::FormRegistry::instance();
    const auto* window = forms.isRegistered(name) ? forms.findAs<tables::frmQSave>(name) : nullptr;
    if (window && !window->dialogFileName().isEmpty())
        return window->dialogFileName();
    const QString& quick = core::state().table.QuickSavePath;
    return quick == QLatin1String(core::kNotSavedPath) ? QString() : quick;
}

QString tableJobTitle() { return jobTitle(dataTableTitle(), tableFileName()); }

QString windowJobTitle(const QWidget* window)
{
    QString caption = window ? window->windowTitle() : QString();
    // The calculators' captions begin with the program's name already.
    static const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(plat::kAppTitle) +
                                        QStringLiteral("\\s*:\\s*"));
    caption.remove(own);
    return jobTitle(caption.isEmpty() ? QStringLiteral("Window") : caption);
}

} // namespace

QString jobTitle(const QString& what, const QString& file)
{
    QString title = plat::kAppTitle + QStringLiteral(" - ") + what;
    if (!file.isEmpty())
        title += QStringLiteral(" - ") + QFileInfo(file).fileName();
    return title;
}

float printerStatusReading()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return kReadyReading;
    return info.state() == QPrinter::Error ? kNotReadyReading : kReadyReading;
}

bool printPages(const QString& title, const std::function<void(plat::Surface&)>& draw)
{
    std::optional<Target> target = openTarget(title);
    if (!target)
        return false;
    bool ok = false;
    {
        plat::PageSurface pages(*target->device());
        if (pages.isActive()) {
            draw(pages);
            pages.endDoc();
            ok = !target->failed();
        }
    }
    if (!ok)
        reportFailure();
    return ok;
}

void runPrintCommand(int samples, const QString& title, const std::function<void(plat::Surface&)>& draw)
{
    // The hourglass for the life of a command; every way out puts the pointer back.
    plat::BusyPointer busy;
    if (!printerReadyFor(samples)) {
        notReady(busy);
        return;
    }
    printPages(title, draw);
}

void PrintCalibrationCommand(GraphPage which)
{
    const QString what = which == GraphPage::Calibration ? QStringLiteral("ISE Calibration")
                                                         : QStringLiteral("ISE Sample Measurement");
    runPrintCommand(3, jobTitle(what), [which](plat::Surface& s) { PrintCalibrationGraphPage(s, which); });
}

void PrintSampleDataTableCommand()
{
    runPrintCommand(3, tableJobTitle(), [](plat::Surface& s) { PrintDataTable(s, tables::dataTable(), 400.0f); });
}

void PrintDataTableDocument(float top)
{
    printPages(tableJobTitle(), [top](plat::Surface& s) { PrintDataTable(s, tables::dataTable(), top); });
}

void PrintFormScreen(QWidget* window)
{
    const QPixmap image = window ? window->grab() : QPixmap();
    if (image.isNull()) {
        reportFailure();
        return;
    }
    std::optional<Target> target = openTarget(windowJobTitle(window));
    if (!target)
        return;
    QPainter painter;
    bool ok = painter.begin(target->device());
    if (ok) {
        // The whole window across the page's width, or its height when taller.
        const QRect page = painter.viewport();
        const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(QPoint(0, 0), size), image);
        ok = painter.end() && !target->failed();
    }
    if (!ok)
        reportFailure();
}

void PrintFormScreenCommand(QWidget* window)
{
    plat::BusyPointer busy;
    if (!printerReadyFor(1)) {
        notReady(busy);
        return;
    }
    PrintFormScreen(window);
}

} // namespace printing
