// The keyboard across the screens: which window takes it and where the Tab key goes.
#include "addition/windows/additionscreen.h"
#include "calculators/windows/frmacft.h"
#include "calculators/windows/frmcnvs.h"
#include "calculators/windows/frmselity.h"
#include "ise/windows/fmISEcli.h"
#include "navsupport.h"
#include "ph/windows/frmPset.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/userinput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace core;
using namespace navtest;

namespace {

// The main menu's screen of the ISE family at `index`, as the user opens it.
plat::Form* openIseScreen(testing::Fixture& fx, int index)
{
    // Starts the introduction with channels(1, 1, 1) and the shipped default calibration, and sets
    // an electrode slope before the screen opens.
    startAtIntroduction(fx, channels(1, 1, 1) + shippedDefaultCalibration(fx));
    state().ise.ElectrodeSlope = 57.5f;
    chooseFamily(fx, 1)->ui().cmdSub[std::size_t(index)]->click();
    // Maps index to the form that opens; index 0 has no screen, so callers pass 1 to 4, and 0
    // would look up an empty name.
    const char* names[] = {"", "frmsetup", "fmISEcli", "frmStanad01", "frmSampa"};
    return fx.registry().find(QLatin1String(names[index]));
}

// Only editable line, rich-text or plain-text edits take typing; a read-only edit or any other
// widget gives false.
bool takesTyping(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return !e->isReadOnly();
    return false;
}

// Text of the same three edit kinds; any other widget gives an empty string.
QString textOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText();
    return QString();
}

// Names a widget for failure messages, e.g. QLineEdit "txtv" at 120,40, with the position taken
// relative to its window; null reads "nothing".
QString describe(QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    const QString name = w->objectName();
    return QStringLiteral("%1 \"%2\" at %3,%4")
        .arg(QString::fromLatin1(w->metaObject()->className()), name)
        .arg(w->mapTo(w->window(), QPoint(0, 0)).x())
        .arg(w->mapTo(w->window(), QPoint(0, 0)).y());
}

} // namespace

class KeysTest : public QObject {
    Q_OBJECT
private slots:
    // File > Open > Data Table: the table the file went into comes to the front and
    // takes the keyboard, also when it was on show already behind the screen.
    void openedTableComesToFront_data()
    {
        // index picks the ISE screen, 2 to 4; tableBehind opens the same file once beforehand.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("tableBehind");
        for (const bool behind : {false, true}) {
            const char* tail = behind ? ", table on show behind" : ", first table";
            QTest::newRow(qPrintable(QStringLiteral("calibration window") + QLatin1String(tail))) << 2 << behind;
            QTest::newRow(qPrintable(QStringLiteral("standard addition") + QLatin1String(tail))) << 3 << behind;
            QTest::newRow(qPrintable(QStringLiteral("sample addition") + QLatin1String(tail))) << 4 << behind;
        }
    }
    void openedTableComesToFront()
    {
        QFETCH(int, index);
        QFETCH(bool, tableBehind);
        testing::Fixture fx;
        plat::Form* screen = openIseScreen(fx, index);
        QVERIFY(screen);
        QVERIFY(testing::showActive(screen));
        QAction* open = nullptr;
        // The calibration window and the addition screens keep their Open Data Table action under
        // different members.
        if (auto* cal = qobject_cast<ise::fmISEcli*>(screen))
            open = cal->ui().mnuOpen[1];
        else if (auto* add = qobject_cast<addition::AdditionScreen*>(screen))
            open = add->ui().mnuOpenTable;
        QVERIFY(open);
        fx.writeFile(QStringLiteral("points.Tab"), testing::goldenFile(QStringLiteral("tables/golden/ise_points.Tab")));
        const QString path = fx.path(QStringLiteral("points.Tab"));
        // The first opening shows the table, then the screen is made active again so the table
        // stands behind it.
        if (tableBehind) {
            testing::prompts().expectOpenFile(path);
            open->trigger();
            QVERIFY(testing::showActive(screen));
            QCOMPARE(QApplication::activeWindow(), screen);
        }
        testing::prompts().expectOpenFile(path);
        open->trigger();
        VERIFY_PROMPTS_DONE();
        auto* table = fx.registry().findAs<tables::frmQSave>(QStringLiteral("frmQSave"));
        QVERIFY(table && table->isVisible());
        QVERIFY(table->grid().rows() > 1);
        // Activation is asynchronous, so the check waits; the front window must then be the table
        // as well.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(table));
        QCOMPARE(plat::frontWindow(), static_cast<QWidget*>(table));
    }

    // The Tab key goes round the inputs of a window and never into a box that
    // shows a reading or a result; such a box takes no typing either.
    void tabPassesReadouts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("buffer dialog") << "frmPset";
        QTest::newRow("standard addition") << "frmStanad01";
        QTest::newRow("sample addition") << "frmSampa";
        QTest::newRow("conversion") << "frmcnvs";
        QTest::newRow("selectivity") << "frmselity";
        QTest::newRow("activity") << "frmacft";
    }
    void tabPassesReadouts()
    {
        QFETCH(QString, window);
        testing::Fixture fx;
        state().ise.ElectrodeSlope = 57.5f;
        // Windows are loaded by object name through the registry, not through the menus.
        plat::Form* w = fx.registry().touch(window);
        QVERIFY(w);
        QList<QWidget*> readouts;
        if (auto* d = qobject_cast<ph::frmPset*>(w)) {
            // Per window, the boxes that only show readings or results; for selectivity, each
            // row's four result boxes plus the sum.
            readouts << d->ui().txtph[1]; // the live mV
        } else if (auto* a = qobject_cast<addition::AdditionScreen*>(w)) {
            for (int k : {5, 6, 7, 16, 17})
                readouts << a->ui().txtbox[std::size_t(k)];
        } else if (auto* c = qobject_cast<calculators::frmcnvs*>(w)) {
            for (int k : {3, 4, 10, 11, 12})
                readouts << c->ui().txtv[std::size_t(k)];
        } else if (auto* s = qobject_cast<calculators::frmselity*>(w)) {
            for (std::size_t i = 0; i < s->ui().txtcf.size(); ++i)
                readouts << s->ui().txtion[i] << s->ui().txtseco[i] << s->ui().txtcoce[i] << s->ui().txtcf[i];
            readouts << s->ui().txtsum;
        } else if (auto* f = qobject_cast<calculators::frmacft*>(w)) {
            readouts << f->ui().txtac[2];
        }
        QVERIFY(!readouts.isEmpty());
        QVERIFY(testing::showActive(w));
        QWidget* first = testing::focused();
        QVERIFY(first);
        QSet<QWidget*> visited;
        // Eighty Tab presses must never stop in a readout, and must come round to the first widget
        // at least once.
        for (int i = 0; i < 80; ++i) {
            testing::press(Qt::Key_Tab);
            QWidget* now = testing::focused();
            QVERIFY2(!readouts.contains(now), qPrintable(QStringLiteral("Tab %1 lands in %2").arg(i + 1).arg(describe(now))));
            visited << now;
        }
        QVERIFY2(visited.contains(first), "the Tab key does not come round to where it started");
        // Clicked into, a readout shows its text and keeps it.
        for (QWidget* r : std::as_const(readouts)) {
            // Hidden or disabled readouts are skipped.
            if (!r->isVisible() || !r->isEnabled())
                continue;
            QVERIFY2(!takesTyping(r), qPrintable(describe(r)));
        }
        // Typing into the first readout after clicking it must leave its text as it was.
        QWidget* reading = readouts.first();
        testing::clickOn(reading);
        const QString before = textOf(reading);
        testing::type(QStringLiteral("4.01"));
        QCOMPARE(textOf(reading), before);
    }
};

PELLARO_TEST(KeysTest);
#include "tst_keys.moc"
