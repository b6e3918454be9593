/*
 * Runs the known-slope dialog, in which the user enters an electrode slope and the temperature it
 * holds at, in °C or °F. An event filter passes each key typed into the three boxes to
 * txtkslp_KeyPress. That handler warns on disallowed keys, and on Enter it moves focus slope → °C
 * → OK and rewrites the other temperature unit. onLoad centres the window and calls Prepare, which
 * clears the slope and fills both temperatures from the calibration temperature held in shared
 * state. OK checks every box again, sets the accepted flag and only hides the window, so the
 * caller then reads knownSlope and knownCelsius. Cancel clears the flag, sets ContinueAcquisition
 * false in shared state and unloads the form.
 */
#include "ise/windows/frmknosp.h"
#include "core/checked.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "core/temperaturetext.h"
#include "core/windows/screenparts.h"
#include "core/windows/temperaturepair.h"
#include "ise/pointentry.h"
#include "ise/windows/fmpaidat.h"
#include "platform/prompts.h"
#include "platform/qt/typedkey.h"
#include "platform/system.h"

#include <QKeyEvent>
#include <cmath>

namespace ise {

namespace {

const QString kSans = QStringLiteral("MS Sans Serif");

float valueOf(const QString& text) { return core::leadingSingle(text); }

// Every warning of this dialog goes through here, under its own title, with a single OK button and
// no icon.
void titled(const QString& text)
{
    plat::prompts().message({text, kKnownSlopeTitle, plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
}

} // namespace

frmknosp::frmknosp()
{
    setWindowTitle(QStringLiteral(" Known  Electrode  Slope"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(core::designFont(kSans, 9.75, true));
    // Each label is stored at its own number in Label, so slot 0 stays null; all labels share a
    // height of 315 twips.
    auto label = [&](int n, const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, this);
        placeTwips(l, left, top, width, 315);
        m_ui.Label[std::size_t(n)] = l;
    };
    label(1, QStringLiteral("Type in Electrode Slope :"), 240, 240, 3600);
    label(2, QStringLiteral("Slope"), 240, 840, 1500);
    label(3, QStringLiteral("mV/dec"), 3000, 840, 900);
    label(4, QStringLiteral("at  Temperature"), 240, 1320, 1500);
    label(5, QStringLiteral("\u00B0C"), 3000, 1320, 500);
    label(6, QStringLiteral("\u00B0F"), 3000, 1800, 500);
    // Slope, °C and °F boxes share one left edge, each on the row of its label.
    const int tops[3] = {840, 1320, 1800};
    for (int i = 0; i < 3; ++i) {
        auto* t = new QLineEdit(this);
        placeTwips(t, 1800, tops[i], 1080, 315);
        // With the filter installed, eventFilter sees each key before the box does.
        t->installEventFilter(this);
        m_ui.txtkslp[std::size_t(i)] = t;
    }
    // °C and °F show one temperature, written as Enter writes it: the slope's
    // temperature is taken from °C.
    new core::TemperaturePair(m_ui.txtkslp[1], m_ui.txtkslp[2], core::TemperatureForm::ShortNumber);
    m_ui.cmdOK = new QPushButton(QStringLiteral(" OK"), this);
    placeTwips(m_ui.cmdOK, 4200, 840, 1095, 435);
    m_ui.cmdcencel = new QPushButton(QStringLiteral(" Cancel"), this);
    placeTwips(m_ui.cmdcencel, 4200, 1560, 1095, 435);
    plat::pressOnEnter(m_ui.cmdOK);
    plat::pressOnEnter(m_ui.cmdcencel);
    connect(m_ui.cmdOK, &QPushButton::clicked, this, &frmknosp::cmdOK_Click);
    connect(m_ui.cmdcencel, &QPushButton::clicked, this, &frmknosp::cmdcencel_Click);
}

void frmknosp::onLoad()
{
    // Centred on the screen: on a screen 19200 twips wide the left edge is (19200 − 5640) / 2 =
    // 6780.
    const int width = 5640, height = 2640;
    const plat::ScreenTwips screen = plat::screenTwips();
    setGeometryTwips((screen.width - width) / 2, (screen.height - height) / 2, width, height);
    // Fixing the size to the geometry just set keeps the dialog from being resized.
    setFixedSize(size());
    Prepare(core::state().ise.NewCalibrationTemperature);
}

void frmknosp::Prepare(const QString& calibrationCelsius)
{
    // A dialog shown again starts unaccepted, so the caller never reads an earlier OK.
    m_accepted = false;
    m_ui.txtkslp[0]->clear();
    // °C is reformatted to one decimal and °F is derived from that rounded text, not from the raw
    // input, so the two boxes agree with what is shown.
    m_ui.txtkslp[1]->setText(core::formatNumber(valueOf(calibrationCelsius), u"#0.0"));
    m_ui.txtkslp[2]->setText(
        core::formatNumber(core::fncCelsiusToFahrenheit(valueOf(m_ui.txtkslp[1]->text())), u"#0.0"));
    m_ui.txtkslp[0]->setFocus();
}

float frmknosp::knownSlope() const { return valueOf(m_ui.txtkslp[0]->text()); }
float frmknosp::knownCelsius() const { return valueOf(m_ui.txtkslp[1]->text()); }

void frmknosp::outOfRange()
{
    titled(kKnownOutOfRange);
    plat::focusForRetyping(m_ui.txtkslp[1]);
}

void frmknosp::txtkslp_KeyPress(int index, QChar key)
{
    // Keys other than Enter only warn: digits, backspace, minus and point pass silently, whichever
    // box they are typed into.
    if (key != QLatin1Char('\r')) {
        const bool ok = (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('\b')
                        || key == QLatin1Char('-') || key == QLatin1Char('.');
        if (!ok)
            titled(kKnownWrongKey);
        return;
    }
    try {
        const QString text = m_ui.txtkslp[std::size_t(index)]->text();
        switch (index) {
        // Enter in the slope box only moves on; the slope itself is checked at OK.
        case 0:
            m_ui.txtkslp[1]->setFocus();
            return;
        case 1: {
            // An empty °C box hands Enter on to °F, where the temperature may be typed instead.
            if (text.isEmpty()) {
                m_ui.txtkslp[2]->setFocus();
                return;
            }
            const std::optional<double> typed = core::enteredNumber(text);
            if (!typed) {
                titled(kKnownWrongKey); // a decimal comma: not the degrees before it
                return;
            }
            const float t = core::toSingle(*typed);
            if (!knownCelsiusInRange(t)) {
                outOfRange();
                return;
            }
            // The °F box is rewritten from the typed Celsius text only after the range check
            // passes, and then focus goes to OK.
            m_ui.txtkslp[2]->setText(core::otherUnitText(text, true, core::TemperatureForm::ShortNumber));
            m_ui.cmdOK->setFocus();
            return;
        }
        case 2: {
            const std::optional<double> typed = core::enteredNumber(text);
            if (!typed) {
                titled(kKnownWrongKey);
                return;
            }
            const float t = core::toSingle(*typed);
            if (!knownFahrenheitInRange(t)) {
                outOfRange();
                return;
            }
            // The mirror of the °C case: the Celsius box, which the caller reads, is rewritten
            // from the Fahrenheit text.
            m_ui.txtkslp[1]->setText(core::otherUnitText(text, false, core::TemperatureForm::ShortNumber));
            m_ui.cmdOK->setFocus();
            return;
        }
        default:
            return;
        }
    } catch (const core::ArithmeticError&) {
        plat::showMessage(kDataOutOfRange);
    }
}

void frmknosp::cmdOK_Click()
{
    // A temperature that holds none (a decimal comma, a value beyond single
    // precision), typed in either unit, is refused as such before the other unit's
    // box, left empty by it, counts as missing.
    for (std::size_t i : {1u, 2u}) {
        const QString text = m_ui.txtkslp[i]->text();
        if (text.isEmpty())
            continue;
        if (!core::enteredNumber(text)) {
            titled(kKnownWrongKey);
            m_ui.txtkslp[i]->setFocus();
            return;
        }
        // The second argument tells typedTemperature whether the text is °C (true) or °F (false),
        // so each unit is held to its own range.
        if (!core::typedTemperature(text, i == 1)) {
            outOfRange();
            return;
        }
    }
    // Only once both temperatures parse must every box, the slope included, be non-empty.
    for (QLineEdit* t : m_ui.txtkslp) {
        if (t->text().isEmpty()) {
            plat::prompts().message({kIncompleteInput, QString(), plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
            return;
        }
    }
    // What Enter checks holds at OK too: a value typed without Enter is not taken
    // unchecked (-273.15 °C would divide by zero).
    if (!isSlopeNumber(m_ui.txtkslp[0]->text())) {
        titled(kKnownWrongKey);
        m_ui.txtkslp[0]->setFocus();
        return;
    }
    // A slope beyond single precision is the overflow Enter reports as well.
    if (std::isinf(knownSlope())) {
        titled(kDataOutOfRange);
        m_ui.txtkslp[0]->setFocus();
        return;
    }
    // The Celsius value is checked last even when the temperature was typed in °F, since that is
    // the value the caller takes.
    if (!knownCelsiusInRange(knownCelsius())) {
        outOfRange();
        return;
    }
    // The flag is set before hiding, so the caller finds it set once the window is gone.
    m_accepted = true;
    hide();
}

void frmknosp::cmdcencel_Click()
{
    m_accepted = false;
    // Cancelling here also stops the acquisition that opened the dialog, through the shared flag.
    core::state().reading.ContinueAcquisition = false;
    unloadSelf();
}

bool frmknosp::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is consumed after it is handled, so the box never receives it; backspace and printable
    // characters go to the handler and then on to the box; other control keys pass untouched.
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < 3; ++i) {
            if (watched != m_ui.txtkslp[std::size_t(i)])
                continue;
            const char16_t typed = plat::typedCharacter(static_cast<QKeyEvent*>(event));
            if (typed == 13) {
                txtkslp_KeyPress(i, QLatin1Char('\r'));
                return true;
            }
            if (typed == 8)
                txtkslp_KeyPress(i, QLatin1Char('\b'));
            else if (typed >= u' ')
                txtkslp_KeyPress(i, QChar(typed));
            // A key belongs to one box, so the search stops at the first match.
            break;
        }
    }
    return plat::Form::eventFilter(watched, event);
}

PELLARO_REGISTER_FORM(frmknosp);

} // namespace ise
