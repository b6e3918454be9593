#include "core/textline.h"
#include "tests/common/testsupport.h"

#include <QTest>

class TextLineTest : public QObject {
    Q_OBJECT
private slots:
    // Line ends as the note pad and the header boxes take them, in one pass.
    void lineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineFeeds");    // CR LF and a lone CR made LF
        QTest::addColumn<QString>("crLfKept");     // CR LF made LF, a lone CR kept
        QTest::addColumn<QString>("crLf");         // the line feeds made CR LF again
        QTest::newRow("none") << "pH 7" << "pH 7" << "pH 7" << "pH 7";
        QTest::newRow("mixed") << "a\r\nb\rc\nd" << "a\nb\nc\nd" << "a\nb\rc\nd" << "a\r\nb\r\nc\r\nd";
        QTest::newRow("CR at the end") << "a\r" << "a\n" << "a\r" << "a\r\n";
        QTest::newRow("CR CR LF") << "\r\r\n" << "\n\n" << "\r\n" << "\r\n\r\n";
        const QString many = QStringLiteral("\r\n").repeated(2000000);
        QTest::newRow("two million lines") << many << QStringLiteral("\n").repeated(2000000)
                                           << QStringLiteral("\n").repeated(2000000) << many;
    }
    void lineEnds()
    {
        QFETCH(QString, text);
        QFETCH(QString, lineFeeds);
        QFETCH(QString, crLfKept);
        QFETCH(QString, crLf);
        QCOMPARE(core::lineFeedEnds(text, true), lineFeeds);
        QCOMPARE(core::lineFeedEnds(text, false), crLfKept);
        QCOMPARE(core::crLfEnds(lineFeeds), crLf);
    }
};

PELLARO_TEST(TextLineTest);
#include "tst_textline.moc"
