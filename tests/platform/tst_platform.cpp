#include "platform/prompts.h"
#include "platform/qt/qtprompts.h"
#include "platform/qt/form.h"
#include "platform/qt/paintersurface.h"
#include "platform/qt/twipscanvas.h"
#include "tests/common/detours.h"
#include "tests/common/testsupport.h"
#include "tests/common/userinput.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfWriter>
#include <QTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>

namespace {

// A window that counts its load and unload handling.
class ProbeForm : public plat::Form {
    Q_OBJECT
public:
    static inline int loads = 0;
    static inline int unloads = 0;
    void onLoad() override { ++loads; }
    void onUnload() override { ++unloads; }
};

// A modal window over it, with a box of its own.
class ProbeDialog : public plat::Form {
    Q_OBJECT
public:
    ProbeDialog() { box = new QLineEdit(this); }
    QLineEdit* box = nullptr;
};

} // namespace

PELLARO_REGISTER_FORM(ProbeForm);
PELLARO_REGISTER_FORM(ProbeDialog);

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    // A watched box that goes away while it holds the focus (its window unloaded
    // before the next one is active) is no box any more when its focus leaves:
    // nothing of it is touched then.
    void watchedBoxDeletedWithTheFocus()
    {
        testing::Fixture fx;
        QWidget window;
        auto* other = new QLineEdit(QStringLiteral("x"), &window);
        auto* box = new QLineEdit(QStringLiteral("12.5"), &window);
        plat::watchBoxes(&window);
        QVERIFY(testing::showActive(&window));
        box->setFocus();
        box->setCursorPosition(2);
        QVERIFY(QTest::qWaitFor([box] { return box->hasFocus(); }));
        delete box;
        QVERIFY(other->isVisible());
    }

    void registryLoadsOnTouchAndUnloads()
    {
        testing::Fixture fx;
        ProbeForm::loads = ProbeForm::unloads = 0;
        auto& reg = fx.registry();
        QVERIFY(!reg.isLoaded("ProbeForm"));
        auto* f = reg.get<ProbeForm>("probeform"); // names are case-blind
        QVERIFY(f);
        QCOMPARE(ProbeForm::loads, 1);
        QCOMPARE(reg.get<ProbeForm>("ProbeForm"), f); // a second touch does not load again
        QCOMPARE(ProbeForm::loads, 1);
        QVERIFY(!f->isVisible());
        reg.showModeless("ProbeForm");
        QVERIFY(reg.isVisible("ProbeForm"));
        reg.unload("ProbeForm");
        QCOMPARE(ProbeForm::unloads, 1);
        QVERIFY(!reg.isLoaded("ProbeForm"));
        reg.unload("ProbeForm"); // unloading an unloaded window does nothing
        QCOMPARE(ProbeForm::unloads, 1);
        reg.showModeless("ProbeForm"); // showing loads afresh
        QCOMPARE(ProbeForm::loads, 2);
    }

    void modalShowReturnsWhenClosed()
    {
        testing::Fixture fx;
        bool handled = false;
        fx.onModal([&](plat::Form* f) {
            handled = true;
            QVERIFY(f->isModal());
            f->hide();
        });
        fx.registry().showModal("ProbeForm");
        QVERIFY(handled);
        QVERIFY(fx.registry().isLoaded("ProbeForm")); // hidden, not unloaded
    }

    void canvasKeepsDrawingUntilCleared()
    {
        plat::TwipsCanvas canvas;
        QVERIFY(!canvas.record()); // a screen canvas keeps no record of its drawing
        canvas.resize(200, 200);
        canvas.drawLine(150, 1500, 2850, 1500, 12); // light red across, in twips
        canvas.drawText(300, 300, "E (mV)", plat::FontSpec{});
        QCOMPARE(canvas.image().pixelColor(100, 100), QColor(0xff, 0, 0));
        canvas.resize(300, 300); // a resize keeps what was drawn
        QCOMPARE(canvas.image().pixelColor(100, 100), QColor(0xff, 0, 0));
        canvas.clear();
        QCOMPARE(canvas.image().pixelColor(100, 100), QColor(Qt::white));

        plat::TwipsCanvas::setKeepRecords(true);
        plat::TwipsCanvas recorded;
        plat::TwipsCanvas::setKeepRecords(false);
        recorded.drawText(300, 300, "E (mV)", plat::FontSpec{});
        QCOMPARE(recorded.record()->ofKind(plat::RecordingSurface::Op::Text).first().text, QString("E (mV)"));
        recorded.clear();
        QVERIFY(recorded.record()->ops.isEmpty());
    }

    // Labels padded with blanks to one length put their values in one column,
    // however wide the label's own letters are.
    void paddedLabelsShareTheValueColumn()
    {
        auto valueLeft = [](const QString& label) {
            const QString padded = label.leftJustified(26, QLatin1Char(' '));
            plat::ImageSurface bare(QSize(600, 40)), full(QSize(600, 40));
            bare.drawText(0, 0, padded + QLatin1Char('\t'), plat::FontSpec{}, 0);
            full.drawText(0, 0, padded + QStringLiteral("\tX"), plat::FontSpec{}, 0);
            for (int x = 0; x < 600; ++x)
                for (int y = 0; y < 40; ++y)
                    if (full.image().pixel(x, y) != bare.image().pixel(x, y))
                        return x;
            return -1;
        };
        const int narrow = valueLeft(QStringLiteral("Total Slope:"));
        QVERIFY(narrow > 0);
        QCOMPARE(valueLeft(QStringLiteral("Calibration Operator:")), narrow);
        QCOMPARE(valueLeft(QStringLiteral("WWW MMM:")), narrow);
    }

    // Lines and text land where the twips say, text with its top at y and at its
    // design size (a point size would shrink it to nothing under the twips scale).
    void imageSurfaceDrawsInTwips()
    {
        plat::ImageSurface s(QSize(200, 100)); // 96 dpi: 15 twips a pixel
        s.drawLine(0, 150, 3000, 150, 9);       // pixel row 10, light blue
        s.drawLine(1500, 300, 1500, 1500, 0, plat::Pen::Solid, 3);
        s.drawText(1800, 450, QStringLiteral("E"), plat::FontSpec{}, 0); // top at pixel (120, 30)
        const QImage& img = s.image();
        QCOMPARE(img.pixelColor(50, 10), QColor(0, 0, 0xff));
        QCOMPARE(img.pixelColor(50, 11), QColor(Qt::white));
        QCOMPARE(img.pixelColor(100, 25), QColor(Qt::black));
        int wide = 0;
        for (int x = 90; x < 110; ++x)
            wide += img.pixelColor(x, 25) == QColor(Qt::black) ? 1 : 0;
        QCOMPARE(wide, 3); // 3 dots wide
        // The ink of the "E".
        int top = -1, bottom = -1;
        for (int y = 15; y < img.height(); ++y) // below the blue line
            for (int x = 115; x < 140; ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        QVERIFY2(top >= 30 && top <= 33, qPrintable(QString::number(top)));
        const int capHeight = bottom - top + 1; // 11-pixel font: a cap of about 8
        QVERIFY2(capHeight >= 7 && capHeight <= 9, qPrintable(QString::number(capHeight)));
        s.clear();
        QCOMPARE(img.pixelColor(50, 10), QColor(Qt::white));
    }

    void pagesMakeAPdf_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::newRow("PDF writer at 1440 dpi") << false;
        QTest::newRow("printer writing PDF") << true;
    }
    void pagesMakeAPdf()
    {
        QFETCH(bool, printer);
        QTemporaryDir dir;
        const QString path = dir.filePath("pages.pdf");
        std::unique_ptr<QPagedPaintDevice> device;
        if (printer) {
            auto* p = new QPrinter(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(path);
            device.reset(p);
        } else {
            auto* w = new QPdfWriter(path);
            w->setResolution(1440);
            device.reset(w);
        }
        {
            plat::PageSurface pages(*device);
            QVERIFY(pages.isActive());
            pages.drawText(1440, 1440, QStringLiteral("Page one"), plat::FontSpec{});
            pages.drawLine(1440, 2000, 5000, 2000, 0);
            pages.newPage();
            pages.drawText(1440, 1440, QStringLiteral("Page two"), plat::FontSpec{});
            pages.endDoc();
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/")
                     + pdf.count("/Type /Page "),
                 2);
        QCOMPARE(pdf.count("/Count 2"), 1);
    }

    // With no window manager to hand it back, the keyboard returns to the window
    // below once a modal window closes, to the box that had it.
    void keyboardReturnsAfterModal()
    {
        testing::Fixture fx;
        auto& reg = fx.registry();
        auto* below = reg.get<ProbeForm>("ProbeForm");
        auto* edit = new QLineEdit(below);
        reg.showModeless("ProbeForm");
        below->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(below));
        edit->setFocus();
        QCOMPARE(QApplication::focusWidget(), edit);
        fx.onModal([](plat::Form* f) {
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f));
            static_cast<ProbeDialog*>(f)->box->setFocus();
            f->hide();
        });
        reg.showModal("ProbeDialog");
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), below);
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    // A value refused behind a real message, answered with Enter: a box the program
    // rewrote or handed back for retyping meanwhile comes back selected, so the
    // keys typed next replace it; a box left as it was keeps the user's cursor.
    void refusedBoxAfterItsMessage_data()
    {
        QTest::addColumn<QString>("refusal"); // rewrite, retype, none
        QTest::addColumn<QString>("expected");
        QTest::newRow("rewritten") << "rewrite" << "22";
        QTest::newRow("handed back for retyping") << "retype" << "22";
        QTest::newRow("left as it was") << "none" << "222522";
    }
    void refusedBoxAfterItsMessage()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, expected);
        testing::Fixture fx;
        auto& reg = fx.registry();
        auto* form = reg.get<ProbeForm>("ProbeForm");
        auto* box = new QLineEdit(form);
        reg.showModeless("ProbeForm");
        QVERIFY(testing::showActive(form));
        box->setFocus();
        struct Refuse : QObject {
            QLineEdit* box;
            QString how;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Return)
                    return false;
                plat::showMessage(QStringLiteral("Data out of range, please re-enter"));
                if (how == QLatin1String("rewrite"))
                    box->setText(QStringLiteral("25.0"));
                else if (how == QLatin1String("retype"))
                    plat::focusForRetyping(box);
                return true;
            }
        } refuse;
        refuse.box = box;
        refuse.how = refusal;
        box->installEventFilter(&refuse);
        const testing::OnScreenPrompts onScreen;
        const testing::MessageAnswers answers(testing::MessageAnswers::How::Enter);
        QVERIFY(testing::keysPastMessages({QStringLiteral("2225"), QStringLiteral("!"), QStringLiteral("22")}));
        QCOMPARE(answers.texts().size(), 1);
        QCOMPARE(box->text(), expected);
    }

    // A Yes/No question is left only by its answers: Escape and the window's close
    // change nothing (No may discard readings); a question with Cancel takes
    // Escape as Cancel.
    void questionNeedsItsAnswer_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("expected");
        QTest::newRow("Yes/No") << int(plat::Buttons::YesNo) << int(plat::Answer::Yes);
        QTest::newRow("Yes/No/Cancel") << int(plat::Buttons::YesNoCancel) << int(plat::Answer::Cancel);
        QTest::newRow("OK/Cancel") << int(plat::Buttons::OkCancel) << int(plat::Answer::Cancel);
    }
    void questionNeedsItsAnswer()
    {
        QFETCH(int, buttons);
        QFETCH(int, expected);
        plat::QtPrompts qt;
        bool stayed = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box && testing::showActive(box));
            testing::press(Qt::Key_Escape);
            if (!box->isVisible())
                return;
            box->close();
            if (!box->isVisible())
                return;
            stayed = true;
            testing::clickOn(box->button(QMessageBox::Yes));
        });
        plat::Message m;
        m.text = QStringLiteral("Your data have not been saved.");
        m.buttons = plat::Buttons(buttons);
        m.defaultButton = m.buttons == plat::Buttons::OkCancel ? plat::Answer::Ok : plat::Answer::No;
        const plat::Answer answer = qt.message(m);
        QCOMPARE(stayed, plat::Buttons(buttons) == plat::Buttons::YesNo);
        QCOMPARE(int(answer), expected);
    }

    // A long prompt of the input box wraps: the box stays a readable width.
    void longInputPromptWraps()
    {
        const QString prompt = QStringLiteral(
            "For experienced operators using on-line measurement only!         Please type in the number of "
            "readings (taken at 1 sec. intervals) to be averaged for each measurement, in the box below");
        plat::QtPrompts qt;
        int width = 0;
        QString shownPrompt;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            width = d->width();
            for (QLabel* l : d->findChildren<QLabel*>())
                shownPrompt += l->text();
            d->reject();
        });
        const plat::InputReply r = qt.input({prompt, QStringLiteral("Average Setup"), QStringLiteral(" 10")});
        QVERIFY(!r.accepted);
        QCOMPARE(shownPrompt, prompt);
        QVERIFY2(width > 0 && width <= plat::kInputPromptWidth + 60, qPrintable(QString::number(width)));
    }

    // A message box goes below the area it must keep clear of, above it when the
    // screen ends first, and where the system puts it when neither fits.
    void messageKeepsClear_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QPoint>("expected"); // (-1, -1): no place of its own
        const QRect screen(0, 0, 1024, 768);
        const QRect owner(92, 69, 840, 630);
        QTest::newRow("below") << QRect(300, 430, 420, 80) << owner << QPoint(361, 518);
        QTest::newRow("above") << QRect(300, 600, 420, 80) << owner << QPoint(361, 472);
        QTest::newRow("neither") << QRect(0, 100, 1024, 600) << owner << QPoint(-1, -1);
        QTest::newRow("kept on the screen") << QRect(0, 100, 200, 80) << QRect(-200, 0, 300, 300) << QPoint(0, 188);
    }

    void messageKeepsClear()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, owner);
        QFETCH(QPoint, expected);
        const QSize box(300, 120);
        const QRect screen(0, 0, 1024, 768);
        const auto at = plat::placeClearOf(box, owner, area, screen);
        QCOMPARE(at.value_or(QPoint(-1, -1)), expected);
        if (at) {
            QVERIFY(!QRect(*at, box).intersects(area));
            QVERIFY(screen.contains(QRect(*at, box)));
        }
    }

    // The save dialogs of the program propose a pattern ("*.pht") for the name: it
    // lists the files it matches and is never the file to write. Enter on it keeps
    // the dialog open, so does a pattern typed by the user, which becomes the
    // list's filter; a name typed then is the file chosen.
    void patternNamesAreFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("listed"); // the name filter on show
        const auto row = [](const char* name, const char* filter, const char* proposed, const char* listed) {
            QTest::newRow(name) << QString::fromLatin1(filter) << QString::fromLatin1(proposed)
                                << QString::fromLatin1(listed);
        };
        row("pH display's Save Data", "All Data(*.pht)|*.pht", "*.pht", "All Data(*.pht) (*.pht)");
        row("quick save of a series", "All Data(*.Tab)|*.Tab", "*.TAB", "All Data(*.Tab) (*.Tab)");
        row("calibration", "All Data(*.ISE)|*.ISE", "*.ISE", "All Data(*.ISE) (*.ISE)");
        row("pH recording", "All Data(*.phc)|*.phc", "*.phc", "All Data(*.phc) (*.phc)");
        row("ISE recording", "All Data(*.Tab)|*.Tab", "*.Tab", "All Data(*.Tab) (*.Tab)");
        row("standard addition", "All Data(*.sdt)|*.sdt", "*.sdt", "All Data(*.sdt) (*.sdt)");
        row("sample addition", "All Data(*.smt)|*.smt", "*.smt", "All Data(*.smt) (*.smt)");
        row("a pattern of no filter", "All Data(*.Tab)|*.Tab", "run?.*", "run?.*");
    }
    void patternNamesAreFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, proposed);
        QFETCH(QString, listed);
        testing::Fixture fx;
        fx.writeFile(QStringLiteral("old.x"), "x");
        plat::QtPrompts qt;
        QStringList seen;
        bool driven = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(testing::activeWindowOf("QFileDialog"));
            if (!dialog) {
                seen << QStringLiteral("no dialog");
                if (auto* m = QApplication::activeModalWidget())
                    m->close();
                return;
            }
            auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            const auto nameBox = [&] {
                return name ? QStringLiteral("name \"%1\"").arg(name->selectedText()) : QStringLiteral("no name box");
            };
            seen << nameBox() << dialog->selectedNameFilter();
            testing::press(Qt::Key_Return);
            QCoreApplication::processEvents();
            seen << (dialog->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
            if (!dialog->isVisible())
                return;
            testing::type(QStringLiteral("*.x"));
            testing::press(Qt::Key_Return);
            QCoreApplication::processEvents();
            seen << (dialog->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"))
                 << dialog->selectedNameFilter() << nameBox();
            if (!dialog->isVisible())
                return;
            testing::type(QStringLiteral("run1"));
            driven = true;
            testing::press(Qt::Key_Return);
            QCoreApplication::processEvents();
            if (dialog->isVisible()) {
                seen << QStringLiteral("still open with ") + dialog->selectedFiles().join(QLatin1Char(','));
                dialog->reject();
            }
        });
        const plat::FileReply reply = qt.saveFile({QString(), filter, fx.folder(), proposed});
        // The proposed pattern on show, selected, listing its files; the typed one likewise.
        QCOMPARE(seen, (QStringList{QStringLiteral("name \"%1\"").arg(proposed), listed, QStringLiteral("open"),
                                    QStringLiteral("open"), QStringLiteral("*.x"), QStringLiteral("name \"*.x\"")}));
        QVERIFY(driven);
        QVERIFY(reply.accepted);
        QCOMPARE(reply.path, QDir(fx.folder()).filePath(QStringLiteral("run1")));
    }

    // The script stands for the dialog: an answer no dialog gives (a pattern as the
    // chosen file) fails the case, and nothing is chosen.
    void scriptRefusesPatternNames()
    {
        testing::Fixture fx;
        testing::prompts().expectSaveFile(fx.path(QStringLiteral("*.pht")));
        QEXPECT_FAIL("", "a pattern is no file a dialog returns", Continue);
        const plat::FileReply reply = plat::prompts().saveFile({QString(), QStringLiteral("All Data(*.pht)|*.pht"),
                                                                fx.folder(), QStringLiteral("*.pht")});
        QVERIFY(!reply.accepted);
        QVERIFY(reply.path.isEmpty());
    }

    void fileFilters()
    {
        QCOMPARE(plat::toQtFilter("All Data(*.Tab)|*.Tab"), QString("All Data(*.Tab) (*.Tab)"));
        QCOMPARE(plat::toQtFilter("Text|*.txt|All|*.*"), QString("Text (*.txt);;All (*.*)"));
    }
};

PELLARO_TEST(PlatformTest);
#include "tst_platform.moc"
