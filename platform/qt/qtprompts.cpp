#include "platform/qt/qtprompts.h"
#include "platform/qt/form.h"
#include "platform/qt/questionwait.h"
#include "platform/system.h"
#include "platform/busy.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace plat {

namespace {

// The system puts the program's name in an empty title bar; a message asked
// with an empty title shows one.
QString shownTitle(const QString& title) { return title.isEmpty() ? QStringLiteral(" ") : title; }

QMessageBox::StandardButton toQt(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

Answer fromQt(int b)
{
    switch (b) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    default: return Answer::Ok;
    }
}

QMessageBox::StandardButtons buttonsOf(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(Icon i)
{
    switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString startPath(const FileRequest& r)
{
    if (r.fileName.isEmpty())
        return r.folder;
    return QDir(r.folder).filePath(r.fileName);
}

} // namespace

QString toQtFilter(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QLatin1String(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                   + QLatin1Char(')');
    return out.join(QLatin1String(";;"));
}

namespace {
const char kKeepClear[] = "keepClearOfPrompts";
}

void setKeepClearOfPrompts(QWidget* window, const QList<QWidget*>& controls)
{
    QVariantList list;
    for (QWidget* c : controls)
        list << QVariant::fromValue(QPointer<QObject>(c));
    window->setProperty(kKeepClear, list);
}

QRect keepClearArea(const QWidget* window)
{
    QRect area;
    for (const QVariant& v : window->property(kKeepClear).toList()) {
        auto* c = qobject_cast<QWidget*>(v.value<QPointer<QObject>>().data());
        if (c && c->isVisible())
            area |= QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
    }
    return area;
}

std::optional<QPoint> placeClearOf(const QSize& box, const QRect& owner, const QRect& keepClear,
                                   const QRect& screen)
{
    const int gap = 8;
    int left = owner.center().x() - box.width() / 2;
    left = qBound(screen.left(), left, qMax(screen.left(), screen.right() + 1 - box.width()));
    const int below = keepClear.bottom() + 1 + gap;
    if (below + box.height() <= screen.bottom() + 1)
        return QPoint(left, below);
    const int above = keepClear.top() - gap - box.height();
    if (above >= screen.top())
        return QPoint(left, above);
    return std::nullopt;
}

namespace {
// The window a prompt belongs to: the one in front, which a window just shown is
// before the system has made it active.
QWidget* promptOwner()
{
    if (QWidget* w = frontWindow())
        return w;
    return QApplication::activeWindow();
}

// Runs a prompt in front of everything; once it closes the keyboard goes back to
// the window in front, where no window manager hands it back.
int runPrompt(QDialog& dialog)
{
    activateOnShow(&dialog);
    const int result = dialog.exec();
    activateFront();
    return result;
}
} // namespace

namespace {
// A Yes/No question has no way out but its two answers, as on the desktop the
// questions were written for: Escape and the window's close would answer No, and
// for some questions No discards readings.
class AnswerRequired : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel);
    }
};
} // namespace

Answer QtPrompts::message(const Message& m)
{
    QWidget* owner = promptOwner();
    // Right after a modal window closed the screen below may not be active yet:
    // the question is still its own.
    if (!owner || !owner->isVisible())
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && keepClearArea(w).isValid())
                owner = w;
    QMessageBox box(iconOf(m.icon), shownTitle(m.title), m.text, buttonsOf(m.buttons), owner);
    box.setDefaultButton(toQt(m.defaultButton));
    AnswerRequired answerRequired;
    if (m.buttons == Buttons::YesNo)
        box.installEventFilter(&answerRequired);
    const QRect global = owner ? keepClearArea(owner) : QRect();
    if (global.isValid() && owner->screen()) {
        box.adjustSize();
        const QRect ownerRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        // The window frame adds its title bar above the box's own size: the window
        // manager puts it above the place a new window is given.
        const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const QSize withFrame = box.size() + QSize(0, titleBar);
        if (const auto at = placeClearOf(withFrame, ownerRect, global, owner->screen()->availableGeometry()))
            box.move(at->x(), at->y() + titleBar);
    }
    return fromQt(runPrompt(box));
}

namespace {
void wrapInputPrompt(QInputDialog* dialog)
{
    // A long prompt wraps within a box of a readable width instead of widening
    // the box to one line across the screen.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        label->setWordWrap(true);
        label->setMinimumWidth(qMin(label->sizeHint().width(), kInputPromptWidth));
        label->setMaximumWidth(kInputPromptWidth);
    }
}
} // namespace

InputReply QtPrompts::input(const InputRequest& r)
{
    QInputDialog dialog(promptOwner());
    dialog.setWindowTitle(shownTitle(r.title));
    dialog.setLabelText(r.prompt);
    dialog.setTextValue(r.defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    wrapInputPrompt(&dialog);
    const bool ok = runPrompt(dialog) == QDialog::Accepted;
    return {ok, ok ? dialog.textValue() : QString()};
}

namespace {
// A file name holding * or ? names a group of files, never a file of its own.
bool isNamePattern(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The patterns of one entry of the dialog's filter list: "All Data(*.Tab) (*.Tab)" gives *.Tab.
QStringList patternsOf(const QString& nameFilter)
{
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    const QString inside = open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter;
    return inside.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A name typed (or proposed) as a pattern lists the files it matches, as file
// dialogs do elsewhere, and the dialog stays for a name. A system dialog has no
// name box of ours: there the pattern is only the filter.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void listPattern(const QString& pattern)
    {
        QStringList filters = nameFilters();
        QString chosen;
        for (const QString& f : std::as_const(filters))
            if (patternsOf(f).contains(pattern, Qt::CaseInsensitive))
                chosen = f;
        if (chosen.isEmpty()) {
            chosen = pattern;
            filters.prepend(pattern);
            setNameFilters(filters);
        }
        selectNameFilter(chosen);
        // The pattern stays on show in the name box, selected: a name typed replaces it.
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->setText(pattern);
            name->selectAll();
        }
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        // A system dialog is closed already; its pattern is dealt with once it returns.
        if (!files.isEmpty() && isNamePattern(QFileInfo(files.constFirst()).fileName())
            && !testAttribute(Qt::WA_DontShowOnScreen)) {
            listPattern(QFileInfo(files.constFirst()).fileName());
            return;
        }
        QFileDialog::accept();
    }
};

FileReply runFileDialog(const FileRequest& r, QFileDialog::AcceptMode mode)
{
    // A proposed name that is a pattern ("*.pht") is where the list starts, not a
    // name to write.
    QString start = isNamePattern(r.fileName) ? r.folder : startPath(r);
    QString pattern = isNamePattern(r.fileName) ? r.fileName : QString();
    for (;;) {
        FileDialog dialog(promptOwner(), r.title, start, toQtFilter(r.filter));
        dialog.setAcceptMode(mode);
        if (mode == QFileDialog::AcceptOpen) {
            dialog.setFileMode(QFileDialog::ExistingFile);
        } else {
            dialog.setFileMode(QFileDialog::AnyFile);
            // The callers ask their own replace question, so the dialog must not.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        }
        if (!pattern.isEmpty())
            dialog.listPattern(pattern);
        if (runPrompt(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {false, QString()};
        const QString path = dialog.selectedFiles().constFirst();
        const QFileInfo chosen(path);
        if (!isNamePattern(chosen.fileName()))
            return {!path.isEmpty(), path};
        // A system dialog took the pattern as a name: it asks again, listing what it matches.
        start = chosen.absolutePath();
        pattern = chosen.fileName();
    }
}
} // namespace

FileReply QtPrompts::openFile(const FileRequest& r) { return runFileDialog(r, QFileDialog::AcceptOpen); }

FileReply QtPrompts::saveFile(const FileRequest& r) { return runFileDialog(r, QFileDialog::AcceptSave); }

void QtPrompts::afterQuestions(QObject* context, std::function<void()> action)
{
    static QuestionWait wait(&modalWindowUp);
    wait.add(context, std::move(action));
}

void installBusyPointer()
{
    setBusyPointerHandler([](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

void installQtPlatform()
{
    // Disabled captions and menu items in the system's grey text colour: the
    // style's own lighter grey vanishes on the grey windows.
    QPalette pal = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    QApplication::setPalette(pal);

    static QtPrompts prompts;
    setPrompts(&prompts);
    installBusyPointer();
    setWindows(&FormRegistry::instance());
    setScreenProvider([] {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s)
            return ScreenTwips{640 * kTwipsPerPixel, 480 * kTwipsPerPixel};
        QSize size = s->size();
        return ScreenTwips{size.width() * kTwipsPerPixel, size.height() * kTwipsPerPixel};
    });
}

} // namespace plat
