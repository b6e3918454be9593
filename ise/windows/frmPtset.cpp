#include "ise/windows/frmPtset.h"
#include "core/checked.h"
#include "core/evaluation.h"
#include "core/forms.h"
#include "core/hooks.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "core/windows/screenparts.h"
#include "link/averagesetting.h"
#include "link/linkservice.h"
#include "link/windows/frmPortSettings.h"
#include "platform/prompts.h"
#include "platform/surface.h"

#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>
#include <cmath>

namespace ise {

namespace {

const QString kName = QStringLiteral("frmPtset");
const QString kSans = QStringLiteral("MS Sans Serif");
constexpr int kWhite = 15, kYellow = 14, kRed = 4, kLightRed = 12;
// What the potential box shows while it has no reading.
const QString kNoReading = QStringLiteral("----");

// The colour goes through the palette: a style sheet would drop the window's bold face.
void setTextColour(QLabel* label, int index)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(plat::paletteRgb(index)));
    label->setPalette(p);
}

// One step of a blinking box: white becomes the warning colour, anything else white.
int blink(int current, int warning) { return current == kWhite ? warning : kWhite; }

} // namespace

frmPtset::frmPtset()
{
    setWindowTitle(QStringLiteral("Data Reading..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::setWindowColour(this, qRgb(0xC0, 0xC0, 0xC0));
    setFont(core::designFont(kSans, 8.25, true));

    QMenuBar* bar = core::addMenuBar(this);
    QMenu* option = bar->addMenu(QStringLiteral("&Option"));
    m_ui.mnuOption[0] = option->addAction(QStringLiteral("&Average Setting"));
    m_ui.mnuOption[1] = option->addAction(QStringLiteral("ATC for pH"));
    m_ui.mnuOption[1]->setCheckable(true);
    for (int i = 0; i < 2; ++i)
        connect(m_ui.mnuOption[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuOption_Click(i); });

    auto* area = new QWidget(this);
    const int top = bar->sizeHint().height();
    area->setGeometry(0, top, qRound(4095.0 / plat::kTwipsPerPixel), qRound(1770.0 / plat::kTwipsPerPixel));
    m_ui.Label1 = new QLabel(area);
    m_ui.Label1->setWordWrap(true);
    placeTwips(m_ui.Label1, 120, 60, 3855, 615);
    m_ui.Text1 = new QLineEdit(QStringLiteral("123.77"), area);
    m_ui.Text1->setAlignment(Qt::AlignHCenter);
    m_ui.Text1->setFont(core::designFont(kSans, 12, true));
    m_ui.Text1->setReadOnly(true);
    // The reading is only shown: the dialog opens with the focus on Ok, so Enter takes it.
    m_ui.Text1->setFocusPolicy(Qt::NoFocus);
    placeTwips(m_ui.Text1, 120, 780, 1455, 435);
    m_ui.lblCntDown = new QLabel(area);
    placeTwips(m_ui.lblCntDown, 120, 1290, 1455, 285);
    const char* captions[2] = {"Ok", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), area);
        placeTwips(b, 1800 + i * 1110, 780, 1035, 435);
        plat::pressOnEnter(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdset_Click(i); });
        m_ui.cmdset[std::size_t(i)] = b;
    }
    m_ui.Timer1 = new QTimer(this);
    m_ui.Timer1->setInterval(1000);
    connect(m_ui.Timer1, &QTimer::timeout, this, &frmPtset::Timer1_Timer);
    if (lnk::LinkService* link = lnk::LinkService::installed()) {
        connect(link, &lnk::LinkService::frameAccepted, &m_reading, &lnk::AveragedReading::frameAccepted);
        connect(link, &lnk::LinkService::cycleFailed, &m_reading, &lnk::AveragedReading::cycleFailed);
    }
    setFixedSize(area->width(), top + area->height());
    // Last: it sees Enter on a button before the button's own press does.
    m_waitingOk = new core::WaitingOk(m_ui.cmdset[0]);
}

frmPtset::~frmPtset() = default;

frmPtset* frmPtset::load() { return plat::FormRegistry::instance().get<frmPtset>(kName); }

void frmPtset::onLoad()
{
    auto& r = core::state().readings;
    r.TemperatureWarning1 = 0;
    r.TemperatureWarning2 = 0;
    if (r.AverageCount <= 0)
        r.AverageCount = 1;
    m_ui.mnuOption[1]->setChecked(false);
    m_reading.setOptions(lnk::AveragingOptions::allInputs());
    m_reading.start();
    setReadingText(kNoReading);
    showReadingState();
    m_ui.Timer1->start();
}

void frmPtset::beginShow()
{
    m_outcome = Outcome::Open;
    m_waitingOk->reset();
    m_reading.discardPending();
    // The last showing's potential is no reading for this one.
    setReadingText(kNoReading);
    showReadingState();
}

void frmPtset::setReadingText(const QString& text)
{
    if (m_ui.Text1->text() != text)
        m_ui.Text1->setText(text);
}

void frmPtset::showReadingState()
{
    const bool on = m_reading.hasReading();
    QPushButton* ok = m_ui.cmdset[0];
    if (ok->isEnabled() == on)
        return;
    ok->setEnabled(on);
    // The dialog waits on Ok, so Enter takes the reading once one arrives, unless the
    // user moved the focus meanwhile.
    if (on && !m_waitingOk->focusChosen())
        ok->setFocus(Qt::OtherFocusReason);
}

void frmPtset::onUnload()
{
    m_ui.Timer1->stop();
    m_reading.stop();
}

void frmPtset::SetPrompt(const QString& text, std::optional<int> colour)
{
    m_ui.Label1->setText(text);
    if (colour) {
        m_promptColour = *colour;
        setTextColour(m_ui.Label1, *colour);
    }
}

void frmPtset::ResetPrompt()
{
    SetPrompt(kImmersePrompt, 0);
    // A display stopped meanwhile runs again for the next sample.
    if (!m_ui.Timer1->isActive())
        m_ui.Timer1->start();
}

void frmPtset::PlaceAt(int leftTwips, int topTwips)
{
    move(qRound(double(leftTwips) / plat::kTwipsPerPixel), qRound(double(topTwips) / plat::kTwipsPerPixel));
}

void frmPtset::Timer1_Timer()
{
    auto& st = core::state();
    if (st.readings.ReadingCounter > lnk::ReadingLimit || m_inTick)
        return;
    // A message box shown by this tick must not let the next tick run inside it.
    const QScopedValueRollback<bool> guard(m_inTick, true);
    // Only a frame that arrived since the last tick is a new reading.
    const lnk::AveragedReading::Outcome outcome = m_reading.tick();
    if (outcome == lnk::AveragedReading::Outcome::Missing) {
        // No reading arrives: nothing on show may be taken.
        showReadingState();
        setReadingText(kNoReading);
        if (m_client)
            m_client->showReadingMissing();
        return;
    }
    if (!lnk::AveragedReading::fresh(outcome))
        return;
    m_ui.lblCntDown->clear();
    setReadingText(core::formatNumber(st.readings.CurrentReadings[0], u"#0.00"));
    showReadingState();
    showTemperatureAndPh();
    m_reading.advance();
}

void frmPtset::showTemperatureAndPh()
{
    if (!m_client)
        return;
    auto& st = core::state();
    auto& r = st.readings;
    const bool direct = st.nav.MethodIndex == core::method::Potentiometry;
    if (st.hw.ChannelEnabled[2] == 1) {
        const float t = core::fncSensorToCelsius(r.CurrentReadings[1]);
        const float calT = core::leadingSingle(st.calInfo.CalTemperature);
        int colour = -1;
        bool warn = false, fault = false;
        if (t >= 0) {
            if (std::fabs(calT - t) > 1.0f) {
                if (r.TemperatureWarning2 == 0) {
                    r.TemperatureWarning2 = 1;
                    warn = true;
                } else {
                    colour = blink(m_client->sampleTemperatureColour(), kYellow);
                }
            } else if (direct) {
                colour = kWhite;
            }
        } else if (r.TemperatureWarning1 == 0) {
            r.TemperatureWarning1 = 1;
            fault = true;
        } else {
            colour = blink(m_client->sampleTemperatureColour(), kRed);
        }
        m_client->showSampleTemperature(core::formatNumber(t, u"#0.0"), colour);
        // The flags are set first: the next tick may run while the message is up.
        if (warn)
            plat::prompts().message({kTemperatureWarning, QString(), plat::Buttons::Ok, plat::Answer::Ok,
                                     plat::Icon::Warning});
        if (fault)
            plat::showMessage(kSensorFault, QString());
    } else {
        m_client->showSampleTemperature(st.hw.DefaultTemperatures[1], -1);
    }
    if (!direct)
        return;
    // Electrode 2 without a two-buffer calibration has no pH to show.
    const qint16 buffers = st.ph.PhPointCount[2];
    if (st.hw.ChannelEnabled[3] != 1 || buffers < 2) {
        m_client->showSamplePh(QStringLiteral("N/A"));
        return;
    }
    // A bad calibration of electrode 2 shows its message once and "N/A"; the
    // reading of electrode 1 goes on.
    const quint64 failures = core::badCalibrationCount();
    float ph = core::fncPhFromMv(2, buffers, r.CurrentReadings[2]);
    if (core::badCalibrationCount() != failures) {
        m_client->showSamplePh(QStringLiteral("N/A"));
        return;
    }
    if (m_ui.mnuOption[1]->isChecked()) {
        try {
            ph = core::fncPhTemperatureCorrection(ph, st.ph.PhCalTemperature[1],
                                                  core::saturatedSingle(core::typedNumberOrFault(m_client->sampleTemperatureText())));
        } catch (const core::ArithmeticError&) {
            m_client->showSamplePh(QStringLiteral("N/A"));
            return;
        }
    }
    m_client->showSamplePh(core::formatNumber(ph, u"#0.00"));
}

void frmPtset::cmdset_Click(int index)
{
    auto& st = core::state();
    if (index == 0) {
        // Nothing fresh on show: the design text, a value from before this display
        // or from before a gap is no reading.
        if (!m_reading.hasReading())
            return;
        if (st.hw.ASD > 0) {
            if (st.reading.StabilityWaitStarted == 0) {
                SetPrompt(st.hw.ASD == 1 ? kWaitStablePrompt : kWaitTimePrompt, kLightRed);
                st.reading.StabilityWaitStarted = 1;
                return;
            }
            st.reading.StabilityWaitStarted = 0;
        }
        const QString reading = m_ui.Text1->text();
        if (st.nav.MethodIndex == core::method::Potentiometry) {
            st.readings.TemperatureWarning2 = 1;
            if (!m_client || !m_client->takeReading(reading))
                return;
        } else {
            st.reading.ReadingResult = reading;
        }
        m_outcome = Outcome::Taken;
        hide();
        return;
    }
    core::hooks().stopInterfaceLink();
    st.readings.ReadingCounter = qint16(lnk::ReadingLimit + 1);
    m_ui.Timer1->stop();
    m_reading.stop();
    st.reading.StabilityWaitStarted = 0;
    if (st.nav.MethodIndex == core::method::Potentiometry)
        st.nav.ActiveFormNumber = 0;
    else
        st.reading.ContinueAcquisition = false;
    m_outcome = Outcome::Cancelled;
    unloadSelf();
}

void frmPtset::mnuOption_Click(int index)
{
    if (index == 0)
        lnk::AverageSetting();
    // "ATC for pH" is a check item: Qt has toggled it already.
}

QString fncShowReadingDialog()
{
    frmPtset* d = frmPtset::load();
    if (!d)
        return QString();
    d->beginShow();
    plat::windows().showModal(kName);
    return core::state().reading.ReadingResult;
}

void ResetReadingDialog()
{
    if (frmPtset* d = plat::FormRegistry::instance().findAs<frmPtset>(kName))
        d->ResetPrompt();
}

void frmPtset::showEvent(QShowEvent* event)
{
    plat::Form::showEvent(event);
    // A port set-up that reports the port unavailable must not stay covered by us.
    lnk::frmPortSettings::keepAboveModal();
}

PELLARO_REGISTER_FORM(frmPtset);

} // namespace ise
