/*
 * Runs every registered test class inside one QApplication and resets the shared program state
 * around each case. main prepares the environment before QApplication exists, then installs the
 * scripted prompts, the window registry, the link service and the wired hooks, and snapshots the
 * hook tables. After that it runs each factory's object through QTest::qExec. Fixture puts forms,
 * prompts, settings path, screen, clock, link and hooks back into a known state at both ends of a
 * case. A hook reported missing fails the running case, or the whole run when no case is running.
 */
#include "tests/common/testsupport.h"
#include "app/wiring.h"
#include "core/state.h"
#include "core/hooks.h"
#include "core/numtext.h"
#include "link/linkservice.h"
#include "platform/qt/qtprompts.h"
#include "platform/system.h"
#include "tables/hooks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace testing {

namespace {

// A function-local static, so registrations made by static objects in other files find the list
// already constructed, whatever order the files initialise in.
std::vector<std::pair<const char*, TestFactory>>& tests()
{
    static std::vector<std::pair<const char*, TestFactory>> list;
    return list;
}

plat::ScriptedPrompts g_prompts;

// Every case starts with the link stopped and without a serial port; a case that
// drives the real port switches simulation off.
void resetLink()
{
    lnk::LinkService& link = lnk::LinkService::instance();
    link.reset();
    link.setSimulated(true);
}

// The default modalHandler, put back by Fixture and after every onModal handler has run once.
void failUnexpectedModal(plat::Form* f)
{
    QTest::qFail(qPrintable(QStringLiteral("unexpected modal window %1").arg(f->formName())), __FILE__, __LINE__);
    f->unloadSelf();
}

QtMessageHandler g_previousHandler = nullptr;

bool g_hookMissedOutsideCase = false;

// Every hook table as the wiring left it.
struct WiredHooks {
    core::Hooks core;
    tables::TableHooks tables;
};
// Empty until main snapshots the hooks after app::installHooks; restoreWiredHooks dereferences it,
// so no Fixture may end before that point.
std::optional<WiredHooks> g_wired;

void restoreWiredHooks()
{
    core::hooks() = g_wired->core;
    tables::hooks() = g_wired->tables;
}

// A screen's hook that nobody installed fails the running case.
void failMissingHook(const char* hookName)
{
    const QString text = QStringLiteral("hook %1 called but never installed").arg(QLatin1String(hookName));
    // No test function is running between cases; there the flag makes main return 1 even if every
    // case passed.
    if (QTest::currentTestFunction()) {
        QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    } else {
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(text));
        g_hookMissedOutsideCase = true;
    }
}

void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    // Drops two known Qt warnings by substring and passes every other message on to the handler
    // installed before this one.
    if (msg.contains(QLatin1String("propagateSizeHints")) || msg.contains(QLatin1String("does not support raise()")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, msg);
}

} // namespace

void registerTest(const char* name, TestFactory factory) { tests().emplace_back(name, std::move(factory)); }

plat::ScriptedPrompts& prompts() { return g_prompts; }

Fixture::Fixture() : m_dir(std::make_unique<QTemporaryDir>())
{
    g_prompts.reset();
    plat::FormRegistry::instance().unloadAll();
    // Flushing deferred deletions right after unloadAll means objects queued for deletion are gone
    // before the case begins.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    plat::FormRegistry::instance().modalHandler = failUnexpectedModal;
    plat::setProgramFolder(m_dir->path());
    // A fresh per-user settings store for every case.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path() + QStringLiteral("/config"));
    plat::setScreenTwips(plat::ScreenTwips{12000, 9000});
    plat::setClock(QDateTime(QDate(2026, 12, 14), QTime(9, 30, 0)));
    core::resetState();
    resetLink();
}

Fixture::~Fixture()
{
    plat::FormRegistry::instance().unloadAll();
    resetLink();
    restoreWiredHooks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    plat::FormRegistry::instance().modalHandler = failUnexpectedModal;
    plat::setProgramFolder(std::nullopt);
}

QString Fixture::folder() const { return m_dir->path() + QLatin1Char('/'); }
QString Fixture::path(const QString& name) const { return folder() + name; }

void Fixture::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile f(path(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        QTest::qFail("cannot write fixture file", __FILE__, __LINE__);
}

QByteArray Fixture::readFile(const QString& name) const
{
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The handler runs for one modal window only. The next modal window after it falls back to failing
// the case.
void Fixture::onModal(std::function<void(plat::Form*)> handler)
{
    plat::FormRegistry::instance().modalHandler = [handler](plat::Form* f) {
        auto once = handler; // this lambda goes away with the reset below
        plat::FormRegistry::instance().modalHandler = failUnexpectedModal;
        once(f);
    };
}

plat::FormRegistry& Fixture::registry() { return plat::FormRegistry::instance(); }

void verifyPromptsDone(const char* file, int line)
{
    if (!g_prompts.done())
        QTest::qFail(qPrintable(QStringLiteral("prompts never shown: ") + g_prompts.pendingDescription()), file, line);
}

QByteArray goldenFile(const QString& relativePath)
{
    QFile f(QStringLiteral(PELLARO_SOURCE_DIR "/tests/") + relativePath);
    if (!f.open(QIODevice::ReadOnly))
        QTest::qFail(qPrintable(QStringLiteral("missing golden file ") + relativePath), __FILE__, __LINE__);
    return f.readAll();
}

} // namespace testing

int main(int argc, char** argv)
{
    QTemporaryDir runtime;
    // Owner-only permissions, because Qt warns about a runtime directory that others can read.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Offscreen is the default, but a platform chosen in the environment is kept, so a run can use
    // a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // Installed before QApplication is created, so warnings raised during its construction are
    // filtered too.
    testing::g_previousHandler = qInstallMessageHandler(testing::filterMessages);
    QApplication app(argc, argv);
    // A run under a chosen desktop locale (PELLARO_TEST_LOCALE) must really have it:
    // a locale the C library cannot load falls back to C without a word.
    const QByteArray wanted = qgetenv("PELLARO_TEST_LOCALE");
    // Compares the exact name the C library reports for LC_CTYPE against the requested locale.
    if (!wanted.isEmpty() && wanted != std::setlocale(LC_CTYPE, nullptr)) {
        std::fprintf(stderr, "FAIL: the locale %s is not in effect (LOCPATH %s)\n", wanted.constData(),
                     qgetenv("LOCPATH").constData());
        return 1;
    }
    core::useLocaleFreeNumbers();
    QApplication::setApplicationName(QStringLiteral("Pellaro"));
    plat::setPrompts(&testing::g_prompts);
    plat::setWindows(&plat::FormRegistry::instance());
    // The program's hourglass: cases see the pointer as the user would.
    plat::installBusyPointer();
    lnk::LinkService link;
    lnk::installInterfaceLink(link);
    app::installHooks();
    // The snapshot is taken after all wiring, and is what every Fixture destructor restores.
    testing::g_wired = testing::WiredHooks{core::hooks(), tables::hooks()};
    core::setMissingHookHandler(testing::failMissingHook);

    int failed = 0;
    for (auto& [name, factory] : testing::tests()) {
        std::unique_ptr<QObject> test(factory());
        // Counts failing classes, not failing functions: three classes, one with two failures,
        // give failed = 1 and exit code 1. Every class gets the same command-line arguments.
        failed += QTest::qExec(test.get(), argc, argv) != 0 ? 1 : 0;
    }
    return failed == 0 && !testing::g_hookMissedOutsideCase ? 0 : 1;
}
