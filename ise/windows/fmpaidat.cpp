#include "ise/windows/fmpaidat.h"
#include "core/checked.h"
#include "core/evaluation.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "core/temperaturetext.h"
#include "core/windows/screenparts.h"
#include "ise/pointentry.h"
#include "link/averagesetting.h"
#include "link/linkservice.h"
#include "platform/prompts.h"
#include "platform/qt/typedkey.h"
#include "platform/system.h"

#include <QKeyEvent>
#include <cmath>

namespace ise {

namespace {

const QString kSans = QStringLiteral("MS Sans Serif");
const QColor kLightCyan(192, 255, 255);
const QColor kDarkRed(128, 0, 0);
const QString kImmerse = QString(67, QLatin1Char(' '))
                         + QStringLiteral("Immerse the electrode in the solution, when the reading is stable, click on 'OK'.");

float valueOf(const QString& text) { return core::leadingSingle(text); }

// What a box shows while it has no reading.
const QString kNoReading = QStringLiteral("----");

} // namespace

fmpaidat::fmpaidat()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::setWindowColour(this, qRgb(0x00, 0x00, 0x80));
    setFont(core::designFont(kSans, 8.25, true));
    QMenuBar* bar = core::addMenuBar(this);
    QMenu* option = bar->addMenu(QStringLiteral("&Option"));
    m_ui.mnuOption[0] = option->addAction(QStringLiteral("&Average Setting"));
    m_ui.mnuOption[1] = option->addAction(QStringLiteral("&Edit ASD"));
    m_ui.mnuOption[2] = option->addAction(QStringLiteral("ReadAvgData"));
    for (int i = 0; i < 3; ++i)
        connect(m_ui.mnuOption[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuOption_Click(i); });

    m_ui.labelmsg = new QLabel(this);
    m_ui.labelmsg->setWordWrap(true);
    m_ui.labelmsg->setFrameShape(QFrame::Box);
    m_ui.labelmsg->setFont(core::designFont(kSans, 9.75, true));
    m_ui.labelmsg->setStyleSheet(QStringLiteral("color: black; background: #c0c0c0;"));
    placeTwips(m_ui.labelmsg, 120, 360, 6600, 855);

    const char* unitStyle = "color: #ffffc0; background: transparent;";
    auto label = [&](int n, const char* text, int left, int top, int width) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setStyleSheet(QString::fromLatin1(unitStyle));
        placeTwips(l, left, top, width, 285);
        m_ui.Label[std::size_t(n)] = l;
    };
    // Rows: E, ppm, mol/L, LogC on the left; the temperature on the right.
    const int rowTop[4] = {1440, 1920, 2400, 2880};
    const int boxOfRow[4] = {0, 1, 2, 3};
    label(1, "E", 240, rowTop[0], 600);
    label(4, "C", 240, rowTop[1], 600);
    label(3, "C", 240, rowTop[2], 600);
    label(2, "LogC", 240, rowTop[3], 600);
    label(5, "mV", 2520, rowTop[0], 700);
    label(6, "ppm", 2520, rowTop[1], 700);
    label(7, "mol/L", 2520, rowTop[2], 700);
    for (int r = 0; r < 4; ++r) {
        auto* t = new QLineEdit(this);
        placeTwips(t, 900, rowTop[r], 1560, 315);
        m_ui.txtbox[std::size_t(boxOfRow[r])] = t;
    }
    label(8, "Default value: change if you wish", 3600, 1440, 3000);
    for (int i = 4; i <= 5; ++i) {
        auto* t = new QLineEdit(this);
        placeTwips(t, 3600, i == 4 ? 1920 : 2400, 1200, 315);
        m_ui.txtbox[std::size_t(i)] = t;
    }
    label(9, "\u00B0C", 4860, 1920, 500);
    label(10, "\u00B0F", 4860, 2400, 500);
    for (QLineEdit* t : m_ui.txtbox)
        t->installEventFilter(this);
    // °C and °F show one temperature: the one the first standard takes from °C.
    new core::TemperaturePair(m_ui.txtbox[4], m_ui.txtbox[5], core::TemperatureForm::OneDecimal);

    m_ui.cmdOK = new QPushButton(QStringLiteral("OK"), this);
    placeTwips(m_ui.cmdOK, 5520, 1860, 1095, 435);
    m_ui.cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    placeTwips(m_ui.cmdCancel, 5520, 2760, 1095, 435);
    plat::pressOnEnter(m_ui.cmdOK);
    plat::pressOnEnter(m_ui.cmdCancel);
    connect(m_ui.cmdOK, &QPushButton::clicked, this, &fmpaidat::cmdOK_Click);
    connect(m_ui.cmdCancel, &QPushButton::clicked, this, &fmpaidat::cmdCancel_Click);

    m_ui.Timer1 = new QTimer(this);
    m_ui.Timer1->setInterval(500);
    connect(m_ui.Timer1, &QTimer::timeout, this, &fmpaidat::Timer1_Timer);
    if (lnk::LinkService* link = lnk::LinkService::installed()) {
        connect(link, &lnk::LinkService::frameAccepted, &m_reading, &lnk::AveragedReading::frameAccepted);
        connect(link, &lnk::LinkService::cycleFailed, &m_reading, &lnk::AveragedReading::cycleFailed);
    }
    // Last: it sees Enter on a button before the button's own press does.
    m_waitingOk = new core::WaitingOk(m_ui.cmdOK);
}

void fmpaidat::onLoad()
{
    const int width = 6960, height = 3840;
    const plat::ScreenTwips screen = plat::screenTwips();
    setGeometryTwips((screen.width - width) / 2, (screen.height - height) / 2, width, height);
    setFixedSize(size());
    for (int i = 1; i <= 2; ++i) {
        m_ui.mnuOption[std::size_t(i)]->setVisible(false);
        m_ui.mnuOption[std::size_t(i)]->setEnabled(false);
    }
    m_ui.Timer1->stop();
}

void fmpaidat::Prepare(int point, bool online, const QString& caption, const QString& instruction)
{
    core::State& st = core::state();
    m_pointNumber = point;
    m_online = online;
    m_accepted = false;
    m_blinkRed = false;
    m_convertedTexts = {};
    m_waitingOk->reset();
    setWindowTitle(caption);
    m_ui.labelmsg->setText(instruction);
    for (QLineEdit* t : m_ui.txtbox)
        t->clear();
    // On line the potential is a reading, and so is the temperature a sensor measures.
    plat::makeReadout(m_ui.txtbox[0], online);
    for (int i = 4; i <= 5; ++i)
        plat::makeReadout(m_ui.txtbox[std::size_t(i)], online && st.hw.ChannelEnabled[2] == 1);
    st.reading.CurrentPoint = qint16(point);
    if (online) {
        // Each point is a new average.
        m_reading.start();
        // Nothing is read for this standard yet: no potential, and nothing for OK.
        setBox(0, kNoReading);
        m_ui.cmdOK->setEnabled(false);
        m_ui.Timer1->start();
        m_ui.Label[8]->hide();
        setTabOrder(m_ui.txtbox[1], m_ui.txtbox[2]);
        focusBox(1);
    } else {
        focusBox(0);
    }
    if (st.hw.ChannelEnabled[2] == 0) {
        m_ui.Label[8]->show();
        setBox(4, st.ise.CalibrationTemperature);
        setBox(5, core::formatNumber(core::fncCelsiusToFahrenheit(valueOf(st.ise.CalibrationTemperature)), u"#0.0"));
    } else if (online) {
        setBox(4, kNoReading);
        setBox(5, kNoReading);
    }
    if (point > 1) {
        // The temperature is asked with the first standard only.
        m_ui.txtbox[4]->hide();
        m_ui.txtbox[5]->hide();
        for (int n : {8, 9, 10})
            m_ui.Label[std::size_t(n)]->hide();
    }
}

QColor fmpaidat::temperatureBackground() const
{
    return m_ui.txtbox[4]->palette().color(QPalette::Base);
}

void fmpaidat::setTemperatureBackground(const QColor& c)
{
    for (int i = 4; i <= 5; ++i) {
        QPalette p = m_ui.txtbox[std::size_t(i)]->palette();
        p.setColor(QPalette::Base, c);
        m_ui.txtbox[std::size_t(i)]->setPalette(p);
    }
}

void fmpaidat::Timer1_Timer()
{
    if (!m_online)
        return;
    const lnk::AveragedReading::Outcome outcome = m_reading.tick();
    if (outcome == lnk::AveragedReading::Outcome::Missing) {
        // No reading arrives: nothing measured is on show, and OK cannot take it.
        m_ui.cmdOK->setEnabled(false);
        setBox(0, kNoReading);
        if (core::state().hw.ChannelEnabled[2] == 1) {
            setBox(4, kNoReading);
            setBox(5, kNoReading);
        }
        return;
    }
    if (lnk::AveragedReading::fresh(outcome)) {
        core::State& st = core::state();
        auto& now = st.readings.CurrentReadings;
        setBox(0, core::formatNumber(now[0], u"#0.00"));
        if (st.hw.ChannelEnabled[2] == 1) {
            const float t = core::fncSensorToCelsius(now[1]);
            if (t >= 0) {
                m_blinkRed = false;
                setTemperatureBackground(kLightCyan);
                setBox(4, core::formatNumber(t, u"#0.0"));
            } else {
                // A sensor that is not working never gives the calibration its
                // temperature: the point takes the default one, and the boxes blink.
                setBox(4, core::formatNumber(valueOf(st.ise.CalibrationTemperature), u"#0.0"));
                if (st.readings.SensorFaultShown == 0) {
                    st.readings.SensorFaultShown = 1;
                    plat::prompts().message(
                        {kSensorNotWorking, QString(), plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
                } else {
                    m_blinkRed = !m_blinkRed;
                    setTemperatureBackground(m_blinkRed ? kDarkRed : kLightCyan);
                }
            }
        } else {
            setBox(4, core::formatNumber(valueOf(st.ise.CalibrationTemperature), u"#0.0"));
        }
        setBox(5, core::formatNumber(core::fncCelsiusToFahrenheit(valueOf(box(4))), u"#0.0"));
        now[0] = 0;
        now[1] = 0;
        m_ui.cmdOK->setEnabled(true);
    }
    m_reading.advance();
}

// ---- Keys -------------------------------------------------------------------------

void fmpaidat::txtbox_KeyPress(int index, QChar key)
{
    if (key != QLatin1Char('\r')) {
        const bool kindOk = key == QLatin1Char('E') || key <= QLatin1Char('9') || index == 2;
        const bool charOk = key >= QLatin1Char('0') || key == QLatin1Char('\b') || key == QLatin1Char('-')
                            || key == QLatin1Char('.');
        if (!(kindOk && charOk))
            plat::showMessage(kInvalidPointKey);
        return;
    }
    // A decimal comma is refused as its key was, never read as the number before it.
    if (!core::enteredNumber(box(index))) {
        plat::showMessage(kInvalidPointKey);
        return;
    }
    try {
        switch (index) {
        case 0:
            focusBox(1);
            return;
        case 4: {
            const float celsius = core::toSingle(core::leadingNumber(box(4)));
            if (refuseTemperature(4, calibrationCelsiusInRange(celsius)))
                return;
            setBox(5, core::otherUnitText(box(4), true, core::TemperatureForm::OneDecimal));
            if (m_pointNumber == 1)
                focusOk();
            return;
        }
        case 5: {
            const float fahrenheit = core::toSingle(core::leadingNumber(box(5)));
            if (refuseTemperature(5, calibrationFahrenheitInRange(fahrenheit)))
                return;
            setBox(4, core::otherUnitText(box(5), false, core::TemperatureForm::OneDecimal));
            if (m_pointNumber == 1)
                focusOk();
            return;
        }
        default:
            enterConcentration(index);
            return;
        }
    } catch (const core::ArithmeticError&) {
        plat::showMessage(kDataOutOfRange);
    }
}

bool fmpaidat::refuseTemperature(int index, bool inRange)
{
    // A reading shown in the box is the sensor's, not typed; an empty box stays allowed.
    QLineEdit* b = m_ui.txtbox[std::size_t(index)];
    if (inRange || b->isReadOnly() || b->text().isEmpty())
        return false;
    plat::showMessage(kTemperatureOutOfRange, QString());
    plat::focusForRetyping(b);
    return true;
}

void fmpaidat::enterConcentration(int index)
{
    const double v = core::leadingNumber(box(index));
    if (v == 0) {
        if (index < 3) {
            focusBox(index + 1);
        } else if (box(1).isEmpty() && box(2).isEmpty() && box(3).isEmpty()) {
            plat::prompts().message({kIncompleteInput, QStringLiteral("Data Input"), plat::Buttons::Ok,
                                     plat::Answer::Ok, plat::Icon::None});
            focusBox(1);
        }
        return;
    }
    if (m_online)
        m_ui.labelmsg->setText(kImmerse);
    ConcentrationBoxes boxes{box(0), box(1), box(2), box(3)};
    ConcentrationValues values{};
    const bool ok = convertConcentration(index, v, core::state().hw.IonIndex, boxes, &values);
    for (int i = 1; i <= 3; ++i)
        setBox(i, boxes[std::size_t(i)]);
    if (!ok) {
        m_convertedTexts = {};
        plat::showMessage(kDataOutOfRange);
        return;
    }
    m_convertedTexts = boxes;
    m_convertedValues = values;
    if (m_pointNumber > 1 || m_online)
        focusOk();
    else
        focusBox(4);
}

bool fmpaidat::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < 6; ++i) {
            if (watched != m_ui.txtbox[std::size_t(i)])
                continue;
            const char16_t typed = plat::typedCharacter(static_cast<QKeyEvent*>(event));
            if (typed == 13) {
                txtbox_KeyPress(i, QLatin1Char('\r'));
                return true; // not a click on the default button
            }
            m_waitingOk->forget(); // the user goes on typing
            if (typed == 8)
                txtbox_KeyPress(i, QLatin1Char('\b'));
            else if (typed >= u' ')
                txtbox_KeyPress(i, QChar(typed));
            break;
        }
    }
    return plat::Form::eventFilter(watched, event);
}

// ---- OK, Cancel, Option -----------------------------------------------------------

void fmpaidat::cmdOK_Click()
{
    // On line OK takes only a reading of this standard.
    if (m_online && !m_ui.cmdOK->isEnabled())
        return;
    for (int i = 0; i <= 3; ++i) {
        if (!box(i).isEmpty())
            continue;
        if (box(1).isEmpty() && box(2).isEmpty() && box(3).isEmpty()) {
            plat::prompts().message({kIncompleteInput, QString(), plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
            focusBox(1);
        } else {
            for (int c = 1; c <= 3; ++c) {
                if (!box(c).isEmpty()) {
                    txtbox_KeyPress(c, QLatin1Char('\r'));
                    break;
                }
            }
        }
        return;
    }
    // The temperature is judged in both units while it is asked (the first
    // standard): hidden from the second on, its boxes hold a default nobody can
    // change there.
    const auto judged = [this](int i) { return i < 4 || !m_ui.txtbox[std::size_t(i)]->isHidden(); };
    for (int i = 0; i <= 5; ++i) {
        if (judged(i) && !core::enteredNumber(box(i))) {
            plat::showMessage(kInvalidPointKey);
            focusBox(i);
            return;
        }
    }
    // A value beyond single precision is refused as the overflow it is; the
    // dialog stays.
    for (int i = 0; i <= 5; ++i) {
        if (judged(i) && std::isinf(valueOf(box(i)))) {
            plat::showMessage(kDataOutOfRange);
            return;
        }
    }
    // The calibration temperature typed at the first standard, Enter pressed or
    // not. On line its box shows the sensor or the default, which the user does not type.
    if (m_pointNumber == 1 && !m_online && refuseTemperature(4, calibrationCelsiusInRange(valueOf(box(4)))))
        return;
    core::State& st = core::state();
    m_reading.stop();
    m_ui.Timer1->stop();
    QList<float>& window = st.readings.AverageWindow;
    if (!window.isEmpty())
        std::fill(window.begin() + 1, window.end(), 0.0f);
    st.reading.ContinueAcquisition = true;
    m_point.mv = valueOf(box(0));
    // A standard typed in mol/L or LogC keeps its concentration, not the ppm box's
    // one decimal; a box changed since the conversion counts as typed.
    const auto concentration = [this](int i) {
        const auto k = std::size_t(i);
        const double v = m_convertedValues[k];
        const bool converted = !box(i).isEmpty() && box(i) == m_convertedTexts[k];
        return converted && core::fitsSingle(v) ? float(v) : valueOf(box(i));
    };
    m_point.ppm = concentration(1);
    m_point.molar = concentration(2);
    m_point.logC = concentration(3);
    m_point.celsius = box(4);
    st.reading.StabilityWaitStarted = 0;
    m_accepted = true;
    // Hidden, not unloaded: the acquisition takes the point, then unloads it.
    hide();
}

void fmpaidat::cmdCancel_Click()
{
    core::State& st = core::state();
    m_reading.stop();
    m_ui.Timer1->stop();
    st.reading.ContinueAcquisition = false;
    for (QLineEdit* t : m_ui.txtbox)
        t->clear();
    st.reading.StabilityWaitStarted = 0;
    m_accepted = false;
    unloadSelf();
}

void fmpaidat::mnuOption_Click(int index)
{
    if (index == 0)
        lnk::AverageSetting();
}

PELLARO_REGISTER_FORM(fmpaidat);

} // namespace ise
