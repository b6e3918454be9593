#include "tests/navigation/navsupport.h"

#include <QTest>

using navigation::frmtxt;

// "Use arrow keys and Enter": Down walks the buttons as they stand on screen,
// top to bottom, and Up walks back.
class IntroKeysTest : public QObject {
    Q_OBJECT
private slots:
    void arrowKeysFollowTheScreen()
    {
        testing::Fixture fx;
        frmtxt* intro = navtest::startAtIntroduction(fx);
        auto& ui = intro->ui();
        const QList<QWidget*> onScreen = {ui.cmdMain[3], ui.cmdMain[2], ui.cmdMain[1],
                                          ui.cmdMain[0], ui.cmdAdv3, ui.cmdtxt};
        QCOMPARE(intro->focusWidget(), onScreen.first());
        for (int i = 1; i < onScreen.size(); ++i) {
            QTest::keyClick(intro->focusWidget(), Qt::Key_Down);
            QCOMPARE(intro->focusWidget(), onScreen[i]);
        }
        for (int i = onScreen.size() - 2; i >= 0; --i) {
            QTest::keyClick(intro->focusWidget(), Qt::Key_Up);
            QCOMPARE(intro->focusWidget(), onScreen[i]);
        }
    }
};

PELLARO_TEST(IntroKeysTest);
#include "tst_introkeys.moc"
