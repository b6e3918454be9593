/*
 * Checks that formNameByNumber gives back each form:: constant's own name, and that
 * isKnownFormName accepts each name upper-cased as well, so the name check ignores case. Numbers
 * outside the table give an empty name, and every window name the registry reports must be a known
 * name.
 */
#include "core/forms.h"
#include "platform/qt/form.h"
#include "tests/common/testsupport.h"

using namespace core;

// The form numbers by name and the table of window names say the same thing, and
// every window the program registers is one the table knows.
class FormNumbersTest : public QObject {
    Q_OBJECT
private slots:
    void namesMatchNumbers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
// The one token gives the row label, the number and the expected text, so a misspelt entry cannot
// pass.
#define ROW(n) QTest::newRow(#n) << int(form::n) << QStringLiteral(#n)
        ROW(fmISEcli); ROW(fmpaidat); ROW(frmacft); ROW(frmcnvs); ROW(frmDsply); ROW(frmKARV);
        ROW(frmenu); ROW(frmHware); ROW(frminfo); ROW(frminfo2); ROW(frmknosp); ROW(frmMsg);
        ROW(frmtxt); ROW(frmPHMe); ROW(frmPHSe); ROW(frmPset); ROW(frmPtset); ROW(frmQSave);
        ROW(frmselity); ROW(frmsetup); ROW(frmSampa); ROW(frmStanad01); ROW(frmInput);
#undef ROW
    }
    void namesMatchNumbers()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QCOMPARE(formNameByNumber(number), name);
        QVERIFY(isKnownFormName(name.toUpper()));
    }

    void numbersWithoutWindow()
    {
        // These are the same numbers that unloadByNumber closes nothing for.
        for (int n : {-1, 0, 5, 25})
            QVERIFY2(formNameByNumber(n).isEmpty(), qPrintable(QString::number(n)));
        // A known name need not have a form number.
        QVERIFY(isKnownFormName(QStringLiteral("frmPortSettings")));
        QVERIFY(!isKnownFormName(QStringLiteral("frmMenu2")));
        QVERIFY(!isKnownFormName(QString()));
    }

    void everyRegisteredWindowIsKnown()
    {
        const QStringList names = plat::FormRegistry::registeredNames();
        // The registry must report at least 19 windows, so an empty list cannot pass the loop
        // below.
        QVERIFY(names.size() >= 19);
        for (const QString& n : names)
            QVERIFY2(isKnownFormName(n), qPrintable(n));
    }
};

PELLARO_TEST(FormNumbersTest);
#include "tst_forms.moc"
