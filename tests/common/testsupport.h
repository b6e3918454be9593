#pragma once
// Shared by every test program: registration of test classes, the fixture that
// resets the shared state, the scripted prompts and a temporary program folder.
#include "core/hooks.h"
#include "platform/qt/form.h"
#include "tables/hooks.h"
#include "platform/testing/scriptedprompts.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace testing {

using TestFactory = std::function<QObject*()>;
void registerTest(const char* name, TestFactory factory);

template <class T> struct TestRegistration {
    explicit TestRegistration(const char* name) { registerTest(name, [] { return new T; }); }
};

// The scripted prompts every test program runs with.
plat::ScriptedPrompts& prompts();

// Per test case: shared state reset and started as at program start (with the
// settings file the case wrote before), prompts cleared, all windows unloaded, a
// fresh program folder, a 12000 x 9000-twip screen and a fixed clock. A modal
// window fails the test unless the case sets a handler. The installed link service
// is stopped and simulated (no serial port): see link/linkservice.h. At the end
// every hook table is put back as the wiring (app/wiring.h) left it, so a case's
// own hooks never reach the next; a hook that was never installed fails the case.
class Fixture {
public:
    Fixture();
    ~Fixture();
    QString folder() const;              // the program folder, with trailing '/'
    QString path(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    // The next modal window is handed to this function, which must close it.
    void onModal(std::function<void(plat::Form*)> handler);
    plat::FormRegistry& registry();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Fails the current test when the prompt script was not used up.
void verifyPromptsDone(const char* file, int line);

QByteArray goldenFile(const QString& relativePath); // from the source tree's tests/

} // namespace testing

#define PELLARO_TEST(Class) static const ::testing::TestRegistration<Class> pellaroTest_##Class(#Class)
#define VERIFY_PROMPTS_DONE() ::testing::verifyPromptsDone(__FILE__, __LINE__)
