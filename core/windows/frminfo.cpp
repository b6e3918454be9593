#include "core/windows/frminfo.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"
#include "platform/prompts.h"
#include "platform/showntext.h"
#include "platform/system.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>

namespace core {

namespace {
constexpr int kGrey = 7;
constexpr int kBlack = 0;
constexpr int kDarkRed = 4; // RGB 128, 0, 0

void printLines(plat::TwipsCanvas* canvas, const QList<PrintedLine>& lines)
{
    for (const PrintedLine& l : lines) {
        plat::FontSpec font;
        font.points = l.points;
        font.underline = l.underline;
        canvas->drawText(l.x, l.y, l.text, font, kBlack);
    }
}

// Both pages draw the same triangle, one the mirror of the other, so the two
// arrows match whatever faces the system has.
void makePageTurn(QToolButton* b, bool forward)
{
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPolygonF triangle({QPointF(4, 2), QPointF(19, 11), QPointF(4, 20)});
    if (!forward)
        triangle = QTransform(-1, 0, 0, 1, 22, 0).map(triangle);
    p.drawPolygon(triangle);
    p.end();
    b->setIcon(QIcon(pm));
    b->setIconSize(pm.size());
}

void fitCanvas(plat::Form* form, plat::TwipsCanvas* canvas)
{
    canvas->setGeometry(0, 0, form->width(), form->height());
}
}

double printedLineHeight(double points)
{
    return QFontMetricsF(designFont(QStringLiteral("MS Sans Serif"), points, false)).height() * plat::kTwipsPerPixel;
}

frminfo::frminfo()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    canvas = new plat::TwipsCanvas(this);
    canvas->setBackgroundColour(kGrey);

    txtinfo = new QPlainTextEdit(this);
    placeTwips(txtinfo, 120, 360, 7935, 2175);
    txtinfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the note for Back and the page turn, as in the program's other
    // boxes; a typed Tab would only be a stray field separator in the note's file.
    txtinfo->setTabChangesFocus(true);
    // Ctrl+Tab too, as text areas of the desktop take it.
    txtinfo->installEventFilter(this);

    cmdback = new QPushButton(QStringLiteral("Back"), this);
    placeTwips(cmdback, 8160, 720, 1095, 375);
    connect(cmdback, &QPushButton::clicked, this, &frminfo::cmdback_Click);

    Image1 = new QToolButton(this);
    makePageTurn(Image1, true);
    Image1->setToolTip(QStringLiteral("Next page"));
    placeTwips(Image1, 8760, 6240, 480, 480);
    Image1->hide();
    connect(Image1, &QToolButton::clicked, this, &frminfo::Image1_Click);
}

void frminfo::resizeEvent(QResizeEvent* e)
{
    plat::Form::resizeEvent(e);
    fitCanvas(this, canvas);
}

bool frminfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtinfo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return plat::Form::eventFilter(watched, event);
}

void frminfo::onLoad()
{
    SizeFormToScreen(this, 0.82f);
    fitCanvas(this, canvas);
    sheet = helpSheetFor(state().nav);
    Image1->setVisible(sheet.hasPage2);
    fillHelpLines(sheet);
    printLines(canvas, helpPage1(sheet, state().help.HelpLines, printedLineHeight(sheet.points)));
    plat::FontSpec heading;
    heading.points = 9.75;
    canvas->drawText(240, 40, kNotePadHeading, heading, kDarkRed);
    LoadNotePad();
}

void frminfo::LoadNotePad()
{
    notePadPath = state().paths.TextFolder + sheet.notePadFile;
    m_loadedText = readNotePad(notePadPath, &m_loadedForm);
    // A line too long to lay out (a file not typed here) is shown cut; the pad then
    // takes no typing and Back leaves the file as it is, so nothing is cut from it.
    const QString shown = plat::shownLines(m_loadedText.value_or(QString()), plat::kShownLineLength, &m_shownCut);
    txtinfo->setPlainText(shown);
    txtinfo->setReadOnly(m_shownCut);
    if (m_shownCut)
        plat::showMessage(QStringLiteral("The note file ") + notePadPath
                              + QStringLiteral(" holds a line too long to show whole. The note pad shows it cut and "
                                               "cannot be changed; the file is left as it is."),
                          plat::kAppTitle, plat::Icon::Information);
}

namespace {
// Line breaks as the box keeps them (paragraph and line separators) become line feeds.
QString withLineFeeds(QString text)
{
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1))
            c = QLatin1Char('\n');
    return text;
}
}

// The box's text as typed: its plain-text form would turn no-break spaces into blanks.
QString frminfo::notePadText() const { return withLineFeeds(txtinfo->document()->toRawText()); }

bool frminfo::SaveNotePad()
{
    // A pad showing a cut line takes no typing: the file is left as it is.
    if (m_shownCut)
        return true;
    // An untouched note stays as its file holds it, byte for byte; a file that
    // could not be read is never replaced by an empty pad.
    const QString text = notePadText();
    if (m_loadedText ? text == withLineFeeds(*m_loadedText) : text.isEmpty())
        return true;
    if (!writeNotePad(notePadPath, text, m_loadedForm))
        return false;
    m_loadedText = text;
    return true;
}

void frminfo::cmdback_Click()
{
    // A note that could not be saved stays on show with what was typed.
    if (SaveNotePad())
        unloadSelf();
}

void frminfo::PrepareForTopic(int topic)
{
    setWindowTitle(state().help.MethodTitles[std::size_t(qBound(0, topic, 7))] + state().help.HelpSheetTitle);
    cmdback->setEnabled(true);
}

void frminfo::Image1_Click() { plat::windows().showModeless(QStringLiteral("frminfo2")); }

frminfo2::frminfo2()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    canvas = new plat::TwipsCanvas(this);
    canvas->setBackgroundColour(kGrey);
    Image1 = new QToolButton(this);
    makePageTurn(Image1, false);
    Image1->setToolTip(QStringLiteral("Back to the first page"));
    placeTwips(Image1, 8880, 6240, 480, 480);
    connect(Image1, &QToolButton::clicked, this, &frminfo2::Image1_Click);
}

void frminfo2::resizeEvent(QResizeEvent* e)
{
    plat::Form::resizeEvent(e);
    fitCanvas(this, canvas);
}

void frminfo2::onLoad()
{
    SizeFormToScreen(this, 0.82f);
    fitCanvas(this, canvas);
    Image1->show();
    // The second page belongs to the sheet on show; its topic was fixed when it loaded.
    auto* page1 = plat::FormRegistry::instance().findAs<frminfo>(QStringLiteral("frminfo"));
    const HelpSheet sheet = page1 ? page1->sheet : helpSheetFor(state().nav);
    if (page1)
        setWindowTitle(page1->windowTitle());
    printLines(canvas, helpPage2(sheet, state().help.HelpLines, printedLineHeight(8.25)));
}

void frminfo2::Image1_Click() { unloadSelf(); }

void ShowHelpSheet()
{
    const int topic = qBound(0, int(state().nav.MethodIndex), 7);
    auto* sheet = plat::FormRegistry::instance().get<frminfo>(QStringLiteral("frminfo"));
    if (!sheet)
        return;
    sheet->PrepareForTopic(topic);
    plat::windows().showModeless(QStringLiteral("frminfo"));
}

PELLARO_REGISTER_FORM(frminfo);
PELLARO_REGISTER_FORM(frminfo2);

} // namespace core
