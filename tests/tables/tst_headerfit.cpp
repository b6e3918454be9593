/*
 * Checks, in four form modes, that each fixed caption lies wholly inside its label and clear of
 * every visible data box. It also checks that each grid column header is wide enough for its
 * heading plus the style's header margin on both sides, and that plain-text boxes 1, 2 and 5 show
 * all their lines without scroll bars. Each row builds pH or ISE state in a fresh fixture and sets
 * the active form and pH mode. It then shows frmQSave modelessly before any geometry is measured,
 * so the checks run on the laid-out window.
 */
#include "tablehelpers.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>

using namespace tabletest;

namespace {

// The rectangle the label's wrapped text takes, in its parent's coordinates.
QRect textRect(const QLabel* label)
{
    // Lays the text out at the label's width and a height of 10000, so wrapping follows the label
    // while the height never clips the result.
    const QFontMetrics fm(label->font());
    const QRect r = fm.boundingRect(QRect(0, 0, label->width(), 10000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                    label->text());
    // The bounding rect is relative to the label, so moving it by the label's position puts it in
    // the parent's coordinates, where geometry() and the boxes' rects live.
    return r.translated(label->pos());
}

} // namespace

// Captions, column headings and the calibration box show their whole text in the
// design fonts.
class HeaderFitTest : public QObject {
    Q_OBJECT
private slots:
    // afn becomes ActiveFormNumber and phMode becomes PhMode, and a phMode of -1 also selects the
    // pH setup instead of the ISE one.
    void wholeTextShows_data()
    {
        QTest::addColumn<int>("afn");
        QTest::addColumn<int>("phMode");
        QTest::addColumn<QList<int>>("captions"); // labels with a fixed caption
        QTest::newRow("pH display") << 6 << -1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("potentiometry") << 18 << 0 << QList<int>{0, 1, 2, 3, 4, 5, 10};
        QTest::newRow("sample addition") << 22 << 0 << QList<int>{0, 1, 2, 3, 4, 5, 10};
        QTest::newRow("standard addition") << 23 << 0 << QList<int>{0, 1, 2, 3, 4, 5, 10};
    }
    void wholeTextShows()
    {
        QFETCH(int, afn);
        QFETCH(int, phMode);
        QFETCH(QList<int>, captions);
        testing::Fixture fx;
        if (phMode == -1) {
            setPhBasics();
            // Sets the point count at index 2 to three and copies the first point set into the
            // second, so the second set has text to lay out too.
            core::state().ph.PhPointCount[2] = 3;
            core::state().ph.PhPoints2 = core::state().ph.PhPoints1;
        } else {
            setIseBasics();
            setSeveralPoints();
        }
        core::state().nav.ActiveFormNumber = qint16(afn);
        core::state().nav.PhMode = qint16(phMode);
        auto* t = table();
        plat::windows().showModeless(QStringLiteral("frmQSave"));

        for (int k : captions) {
            const QLabel* label = t->Label1[k];
            QVERIFY(!label->text().isEmpty());
            const QRect text = textRect(label);
            // The label must hold its whole wrapped text, and no visible data box may overlap that
            // text.
            QVERIFY2(label->geometry().contains(text), qPrintable(label->text()));
            for (QWidget* box : t->txtData)
                if (box->isVisible())
                    QVERIFY2(!box->geometry().intersects(text), qPrintable(label->text()));
        }

        auto* view = t->Grid1;
        const QHeaderView* header = view->horizontalHeader();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QFontMetricsF fm(header->font());
        // Column 0 is skipped, and the heading text comes from row 0 of the grid.
        for (int c = 1; c < t->grid().cols(); ++c) {
            const QString heading = t->grid().text(0, c);
            QVERIFY2(header->sectionSize(c) >= fm.horizontalAdvance(heading) + 2 * margin, qPrintable(heading));
        }

        for (int k : {1, 2, 5}) {
            auto* box = qobject_cast<QPlainTextEdit*>(t->txtData[k]);
            // Hidden or empty boxes have nothing to clip, so they are skipped.
            if (!box->isVisible() || box->toPlainText().isEmpty())
                continue;
            QVERIFY(!box->horizontalScrollBar()->isVisible());
            QVERIFY(!box->verticalScrollBar()->isVisible());
            const QRect port = box->viewport()->rect();
            for (QTextBlock b = box->document()->firstBlock(); b.isValid(); b = b.next()) {
                QTextCursor end(b);
                end.movePosition(QTextCursor::EndOfBlock);
                // If the cursor rect after a block's last character lies inside the viewport, that
                // line's end is not cut off on either side.
                const QRect r = box->cursorRect(end); // in the viewport, after the line's last character
                QVERIFY2(port.contains(r), qPrintable(b.text()));
            }
        }
    }
};

PELLARO_TEST(HeaderFitTest);
#include "tst_headerfit.moc"
