#include "ph/windows/frmPset.h"
#include "core/evaluation.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "core/temperaturetext.h"
#include "core/windows/screenparts.h"
#include "link/linkservice.h"
#include "link/windows/frmPortSettings.h"
#include "platform/prompts.h"
#include "platform/qt/typedkey.h"
#include "platform/system.h"

#include <QKeyEvent>
#include <QStyle>
#include <QTextOption>
#include <cmath>

namespace ph {

namespace {

const QString kOutOfRange = QStringLiteral("Data out of range, please try again");
const QString kSans = QStringLiteral("MS Sans Serif");

QTextEdit* numberBox(QWidget* parent, const QString& text, double points)
{
    auto* box = new QTextEdit(parent);
    box->setAcceptRichText(false);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    box->setFont(core::designFont(kSans, points, true));
    box->setPlainText(text);
    // A number box takes no Tab character: the key goes on to the next control.
    box->setTabChangesFocus(true);
    return box;
}

QLabel* label(QWidget* parent, const QString& text, double points, const char* style)
{
    auto* l = new QLabel(text, parent);
    l->setFont(core::designFont(kSans, points, true));
    l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

float numberOf(const QString& text) { return core::leadingSingle(text); }

// What a box shows while it has no reading.
const QString kNoReading = QStringLiteral("----");

// A box's text is set only when it changes: setting it resets the box's cursor and
// repaints it.
void setBoxText(QTextEdit* box, const QString& text)
{
    if (box->toPlainText() != text)
        box->setPlainText(text);
}

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

frmPset::frmPset()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(core::designFont(kSans, 8.25, true));
    const char* blueOnGrey = "color: #0000ff; background: #c0c0c0;";
    const char* blackOnWhite = "color: black; background: white;";

    m_ui.lblph[0] = label(this, QStringLiteral(" "), 8.25, "");
    placeTwips(m_ui.lblph[0], 600, 60, 4335, 765);
    m_ui.lblph[0]->setWordWrap(true);
    m_ui.Picture1 = new QLabel(this);
    placeTwips(m_ui.Picture1, 0, 120, 495, 495);
    m_ui.Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_ui.lblph[5] = label(this, QStringLiteral("Buffer pH ="), 12, blueOnGrey);
    placeTwips(m_ui.lblph[5], 120, 960, 1575, 495);

    m_ui.txtph0 = new QLineEdit(QStringLiteral("ph"), this);
    placeTwips(m_ui.txtph0, 1680, 960, 1095, 495);
    m_ui.txtph0->setAlignment(Qt::AlignHCenter);
    m_ui.txtph0->setFont(core::designFont(kSans, 13.5, true));
    m_ui.txtph[1] = numberBox(this, QStringLiteral("mv"), 13.5);
    placeTwips(m_ui.txtph[1], 1680, 1560, 1095, 495);
    plat::makeReadout(m_ui.txtph[1]); // the live reading
    m_ui.lblph[1] = label(this, QStringLiteral(" mV"), 9.75, blackOnWhite);
    placeTwips(m_ui.lblph[1], 2760, 1800, 405, 255);

    m_ui.lblph[4] = label(this, QStringLiteral("              Default Value: Change if you wish"), 9.75, blueOnGrey);
    placeTwips(m_ui.lblph[4], 120, 2160, 1575, 1095);
    m_ui.lblph[4]->setWordWrap(true);
    m_ui.lblph[4]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ui.txtph[2] = numberBox(this, QStringLiteral("22.5"), 9.75);
    placeTwips(m_ui.txtph[2], 1680, 2160, 1095, 495);
    m_ui.lblph[2] = label(this, QStringLiteral("\u00B0C"), 9.75, blackOnWhite);
    placeTwips(m_ui.lblph[2], 2760, 2400, 255, 255);
    m_ui.txtph[3] = numberBox(this, QStringLiteral("22.5"), 9.75);
    placeTwips(m_ui.txtph[3], 1680, 2760, 1095, 480);
    m_ui.lblph[3] = label(this, QStringLiteral("\u00B0F"), 9.75, blackOnWhite);
    placeTwips(m_ui.lblph[3], 2760, 3000, 255, 255);

    const char* captions[2] = {"OK", "Cancel"};
    const int tops[2] = {1320, 2400};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        placeTwips(b, 3360, tops[i], 1215, 495);
        b->setFont(core::designFont(kSans, 13.5, true));
        // Enter on a focused button clicks it; Enter in the pH box only moves the focus.
        plat::pressOnEnter(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdph_Click(i); });
        m_ui.cmdph[std::size_t(i)] = b;
    }
    m_temperatures = new core::TemperaturePair(m_ui.txtph[2], m_ui.txtph[3], core::TemperatureForm::OneDecimal);
    m_ui.txtph0->installEventFilter(this);
    m_ui.txtph[2]->installEventFilter(this);
    m_ui.txtph[3]->installEventFilter(this);

    m_ui.Timer1 = new QTimer(this);
    m_ui.Timer1->setInterval(1000);
    connect(m_ui.Timer1, &QTimer::timeout, this, &frmPset::Timer1_Timer);
    if (lnk::LinkService* link = lnk::LinkService::installed()) {
        connect(link, &lnk::LinkService::frameAccepted, &m_reading, &lnk::AveragedReading::frameAccepted);
        connect(link, &lnk::LinkService::cycleFailed, &m_reading, &lnk::AveragedReading::cycleFailed);
    }
    // Last: it sees Enter on a button before the button's own press does.
    m_waitingOk = new core::WaitingOk(m_ui.cmdph[0]);
}

void frmPset::onLoad()
{
    const plat::ScreenTwips screen = plat::screenTwips();
    setGeometryTwips((screen.width - 5010) / 2, (screen.height - 3360) / 2, 5010, 3360);
    const core::PhCalibration& cal = core::state().ph;
    m_ui.txtph0->clear();
    setWindowTitle(cal.BufferDialogCaption);
    m_ui.lblph[0]->setText(cal.BufferDialogPrompt);
    m_reading.setOptions(lnk::AveragingOptions::electrode(
        cal.BufferDialogCaption == QLatin1String("Electrode 2") ? 2 : 1));
    m_reading.start();
    // Nothing is read yet: no potential on show, and nothing for OK to take.
    setBoxText(m_ui.txtph[1], kNoReading);
    m_ui.cmdph[0]->setEnabled(false);
    m_waitingOk->reset();
    m_ui.Timer1->start();
    m_ui.txtph0->setFocus();
}

bool frmPset::MeasuresTemperature(int electrode)
{
    return core::state().hw.ChannelEnabled[electrode == 1 ? 2 : 4] == 1;
}

void frmPset::PresetTemperature(const QString& celsius)
{
    const float c = numberOf(celsius);
    m_temperatures->show(celsius, core::formatNumber(core::fncCelsiusToFahrenheit(c), u"#0.0"));
}

void frmPset::HideDefaultNote()
{
    m_ui.lblph[4]->hide();
    // The sensor's temperature is not read yet either.
    m_temperatures->show(kNoReading, kNoReading);
}

void frmPset::HideTemperature()
{
    for (int i : {2, 3, 4})
        m_ui.lblph[std::size_t(i)]->hide();
    m_ui.txtph[2]->hide();
    m_ui.txtph[3]->hide();
}

float frmPset::BufferPh() const { return numberOf(m_ui.txtph0->text()); }
float frmPset::Millivolts() const { return numberOf(m_ui.txtph[1]->toPlainText()); }
float frmPset::Celsius() const { return numberOf(m_ui.txtph[2]->toPlainText()); }

void frmPset::Timer1_Timer()
{
    const QString caption = windowTitle();
    if (caption == QLatin1String("Electrode 1"))
        m_inputBase = 0;
    else if (caption == QLatin1String("Electrode 2"))
        m_inputBase = 2;
    const int electrode = m_inputBase == 0 ? 1 : 2;
    // Only a frame that arrived since the last tick is a new reading.
    const lnk::AveragedReading::Outcome outcome = m_reading.tick();
    if (outcome == lnk::AveragedReading::Outcome::Missing) {
        // No reading arrives: nothing measured is on show, and OK cannot take it.
        m_ui.cmdph[0]->setEnabled(false);
        setBoxText(m_ui.txtph[1], kNoReading);
        if (MeasuresTemperature(electrode))
            m_temperatures->show(kNoReading, kNoReading);
        return;
    }
    if (!lnk::AveragedReading::fresh(outcome))
        return;
    const core::State& s = core::state();
    const auto& now = s.readings.CurrentReadings;
    if (s.ph.PhPointCount[std::size_t(electrode)] != 0) {
        setBoxText(m_ui.txtph[1], core::formatNumber(now[std::size_t(m_inputBase)], u"#.0"));
        if (MeasuresTemperature(electrode)) {
            const float t = core::fncSensorToCelsius(now[std::size_t(m_inputBase + 1)]);
            // Electrode 2's Celsius box shows no digit before the point below 1 degree.
            const QString celsius = core::formatNumber(t, electrode == 1 ? u"#0.0" : u"#.0");
            m_temperatures->show(celsius, core::formatNumber(core::fncCelsiusToFahrenheit(numberOf(celsius)), u"#0.0"));
        }
        // The boxes hold this showing's reading: OK may take it.
        m_ui.cmdph[0]->setEnabled(true);
    }
    m_reading.advance();
}

bool frmPset::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return plat::Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_ui.txtph0) {
        if (isEnter(key)) {
            m_waitingOk->ask();
            return true; // the dialog must not take it as a click on OK
        }
        m_waitingOk->forget(); // the user goes on typing
        return false;
    }
    // Keys that type something (Enter and Backspace among them), as a key press does.
    if (plat::typedCharacter(key) != 0) {
        if (watched == m_ui.txtph[2])
            return m_temperatureKeys.keyPressed(m_ui.txtph[2], true, key);
        if (watched == m_ui.txtph[3])
            return m_temperatureKeys.keyPressed(m_ui.txtph[3], false, key);
    }
    return false;
}

void frmPset::cmdph_Click(int index)
{
    core::State& s = core::state();
    // A number beyond single precision is no buffer: refused as the overflow it is,
    // and the dialog goes on reading.
    // OK takes only a reading of this showing.
    if (index == 0 && !m_ui.cmdph[0]->isEnabled())
        return;
    // A decimal comma is refused the same way, never read as the number before it.
    // The temperature boxes are judged while they are asked (the first buffer):
    // hidden from the second on, they hold a default nobody can change there, and
    // only the first buffer's temperature is taken.
    if (index == 0) {
        const bool asked = !m_ui.txtph[2]->isHidden();
        const bool celsiusRefused = asked && !core::typedTemperature(m_ui.txtph[2]->toPlainText(), true);
        const bool fahrenheitRefused = asked && !core::typedTemperature(m_ui.txtph[3]->toPlainText(), false);
        if (celsiusRefused || fahrenheitRefused || std::isinf(BufferPh()) || std::isinf(Millivolts())
            || !core::typedNumber(m_ui.txtph0->text())) {
            // Typing over the refused temperature brings no second message.
            if (celsiusRefused)
                m_temperatureKeys.refusalShown(m_ui.txtph[2]);
            if (fahrenheitRefused)
                m_temperatureKeys.refusalShown(m_ui.txtph[3]);
            plat::showMessage(kOutOfRange);
            return;
        }
    }
    m_reading.stop();
    m_ui.Timer1->stop();
    QList<float>& window = s.readings.AverageWindow;
    if (!window.isEmpty())
        std::fill(window.begin() + 1, window.end(), 0.0f);
    if (index == 0) {
        if (s.ph.PhPointCount[0] > 0)
            --s.ph.PhPointCount[0];
        // Hidden, not unloaded: the caller reads the boxes and then unloads it.
        hide();
        return;
    }
    s.nav.ActiveFormNumber = core::form::PhCalibrationCancelled;
    unloadSelf();
}

void frmPset::showEvent(QShowEvent* event)
{
    plat::Form::showEvent(event);
    // A port set-up that reports the port unavailable must not stay covered by us.
    lnk::frmPortSettings::keepAboveModal();
}

PELLARO_REGISTER_FORM(frmPset);

} // namespace ph
