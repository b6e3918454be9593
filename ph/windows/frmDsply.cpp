#include "ph/windows/frmDsply.h"
#include "core/checked.h"
#include "core/evaluation.h"
#include "core/exit.h"
#include "core/forms.h"
#include "core/hooks.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "core/temperaturetext.h"
#include "core/windows/formsize.h"
#include "core/windows/screenparts.h"
#include "link/averagesetting.h"
#include "link/linkservice.h"
#include "ph/phcalfile.h"
#include "platform/prompts.h"
#include "platform/qt/typedkey.h"
#include "platform/system.h"
#include "tables/windows/frmQSave.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

namespace ph {

namespace {

const QString kSans = QStringLiteral("MS Sans Serif");
// What a box shows while it has no reading.
const QString kNoReading = QStringLiteral("----");
const QString kTable = QStringLiteral("frmQSave");
const QString kOutOfRange = QStringLiteral("Data out of range, please try again");
const QString kPhtFilter = QStringLiteral("All Data(*.pht)|*.pht");
const QString kNoReadingToSave =
    QStringLiteral("No reading arrives from the measuring interface: there is no measured value to save.");

// Design colours (RGB).
const char* const kNavyText = "color: #000080;";
const QRgb kNavy = qRgb(0, 0, 0x80);

float valueOf(const QString& text) { return core::leadingSingle(text); }

QString fahrenheitText(const QString& celsiusText)
{
    return core::formatNumber(core::fncCelsiusToFahrenheit(valueOf(celsiusText)), u"#0.0");
}

QLabel* label(QWidget* parent, double points, bool bold, const QString& style)
{
    auto* l = new QLabel(parent);
    l->setFont(core::designFont(kSans, points, bold));
    l->setStyleSheet(style);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

tables::frmQSave* loadedTable() { return plat::FormRegistry::instance().findAs<tables::frmQSave>(kTable); }

} // namespace

frmDsply::frmDsply()
{
    setWindowTitle(QStringLiteral("pH Measurement"));
    // No control box, no minimize or maximize: left through Back, Close or Exit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::setWindowColour(this, kNavy);
    setFont(core::designFont(kSans, 8.25, true));

    QMenuBar* bar = core::addMenuBar(this);
    m_ui.mnuFileMenu = bar->addMenu(QStringLiteral("File"));
    m_ui.mnuOpenMenu = m_ui.mnuFileMenu->addMenu(QStringLiteral("&Open"));
    m_ui.mnuFile[0] = m_ui.mnuOpenMenu->menuAction();
    m_ui.mnuOpen[0] = m_ui.mnuOpenMenu->addAction(QStringLiteral("&Data Table"));
    m_ui.mnuFile[2] = m_ui.mnuFileMenu->addAction(QStringLiteral("&Close"));
    m_ui.mnuFile[3] = m_ui.mnuFileMenu->addAction(QStringLiteral("&Exit"));
    // Opening the File menu or its Open submenu already stops the display; closed
    // without a choice, the display goes on (a paused display must not look live).
    for (QMenu* m : {m_ui.mnuFileMenu, m_ui.mnuOpenMenu}) {
        connect(m, &QMenu::aboutToShow, this, [this] {
            m_menuChose = false;
            m_ui.Timer1->stop();
        });
        // The chosen item runs after the menu hides: look once it has.
        connect(m, &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (!m_menuChose && m_reading.isRunning() && !m_ui.Timer1->isActive() && isVisible())
                    m_ui.Timer1->start();
            });
        });
    }
    connect(m_ui.mnuOpen[0], &QAction::triggered, this, [this] { mnuOpen_Click(0); });
    connect(m_ui.mnuFile[2], &QAction::triggered, this, [this] { mnuFile_Click(2); });
    connect(m_ui.mnuFile[3], &QAction::triggered, this, [this] { mnuFile_Click(3); });

    QMenu* options = bar->addMenu(QStringLiteral("O&ptions"));
    const char* settings[5] = {"&Change Cal&ibration", "&Average Setting", "ATC for Electrode &1",
                               "ATC for Electrode &2", "&View Data Table"};
    for (int i = 0; i < 5; ++i) {
        m_ui.mnuSetting[std::size_t(i)] = options->addAction(QString::fromLatin1(settings[i]));
        connect(m_ui.mnuSetting[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuSetting_Click(i); });
    }
    m_ui.mnuSetting[2]->setCheckable(true);
    m_ui.mnuSetting[3]->setCheckable(true);
    m_ui.mnuQsave = bar->addAction(QStringLiteral("&Save Data"));
    connect(m_ui.mnuQsave, &QAction::triggered, this, &frmDsply::mnuQsave_Click);
    core::addHelpMenu(bar);

    // Three columns: row titles, electrode 1, electrode 2.
    const int titleLeft = 120, titleWidth = 2400, e1 = 2640, e2 = 5940, colWidth = 3240;
    const QString title = QStringLiteral("color: #000080; background: #c0c0c0;");
    const QString heading = QStringLiteral("color: white; background: #000040;");
    const QString greyRow = QStringLiteral("color: #000080; background: #808080;");
    const QString value = QStringLiteral("color: black; background: white;");

    auto place = [this](QWidget* w, int left, int top, int width, int height) { placeTwips(w, left, top, width, height); };
    auto& t = m_ui.lbltxt;
    t[3] = label(this, 13.5, true, heading);
    t[3]->setText(QStringLiteral("Electrode 1:"));
    place(t[3], e1, 600, colWidth, 375);
    t[5] = label(this, 13.5, true, heading);
    t[5]->setText(QStringLiteral("Electrode 2:"));
    place(t[5], e2, 600, colWidth, 375);
    t[4] = label(this, 12, true, heading);
    place(t[4], e1, 975, colWidth, 330);
    t[6] = label(this, 12, true, heading);
    place(t[6], e2, 975, colWidth, 330);

    t[0] = label(this, 48, true, title);
    t[0]->setText(QStringLiteral("pH"));
    place(t[0], titleLeft, 1380, titleWidth, 1200);
    t[1] = label(this, 13.5, true, title);
    t[1]->setText(QStringLiteral("E (mV)"));
    place(t[1], titleLeft, 2640, titleWidth, 420);
    t[2] = label(this, 13.5, true, title);
    t[2]->setText(QStringLiteral("Temperature"));
    place(t[2], titleLeft, 3120, titleWidth, 420);
    t[7] = label(this, 8.25, true, title);
    t[7]->setText(QStringLiteral("Latest Calibration was on:"));
    place(t[7], titleLeft, 3600, titleWidth, 330);
    t[11] = label(this, 9.75, true, title);
    t[11]->setText(QStringLiteral("Calibration buffers (pH)"));
    place(t[11], titleLeft, 3990, titleWidth, 330);
    t[8] = label(this, 9.75, false, greyRow);
    place(t[8], e1, 3600, colWidth, 330);
    t[10] = label(this, 9.75, false, greyRow);
    place(t[10], e2, 3600, colWidth, 330);
    t[9] = label(this, 12, true, greyRow);
    place(t[9], e1, 3990, colWidth, 330);
    t[12] = label(this, 12, true, greyRow);
    place(t[12], e2, 3990, colWidth, 330);

    auto& d = m_ui.lbldata;
    d[0] = label(this, 48, true, value);
    place(d[0], e1, 1380, colWidth, 1200);
    d[2] = label(this, 48, true, value);
    place(d[2], e2, 1380, colWidth, 1200);
    d[1] = label(this, 13.5, true, value);
    place(d[1], e1, 2640, colWidth, 420);
    d[3] = label(this, 13.5, true, value);
    place(d[3], e2, 2640, colWidth, 420);
    // Temperature row: °C box and unit, °F box and unit, in each electrode's column.
    const struct { int box, unit, left; const char* text; } temps[4] = {
        {0, 4, e1, "\u00B0C"}, {1, 5, e1 + 1620, "\u00B0F"}, {2, 7, e2, "\u00B0C"}, {3, 6, e2 + 1620, "\u00B0F"}};
    for (const auto& tp : temps) {
        auto* box = new QLineEdit(this);
        box->setFont(core::designFont(kSans, 12, true));
        box->setAlignment(Qt::AlignCenter);
        box->installEventFilter(this);
        place(box, tp.left, 3120, 1200, 420);
        m_ui.txtTempt[std::size_t(tp.box)] = box;
        setBoxColour(tp.box, white());
        d[std::size_t(tp.unit)] = label(this, 12, true, value);
        d[std::size_t(tp.unit)]->setText(QString::fromUtf8(tp.text));
        place(d[std::size_t(tp.unit)], tp.left + 1200, 3120, 420, 420);
    }
    // Each electrode's °C and °F show one temperature: the one its compensation takes.
    for (std::size_t c : {0u, 2u})
        new core::TemperaturePair(m_ui.txtTempt[c], m_ui.txtTempt[c + 1], core::TemperatureForm::OneDecimal);

    // Below the buttons, with room for a long link status on three lines.
    m_ui.lblLink = label(this, 9.75, true, QStringLiteral("color: #800000; background: #c0c0c0;"));
    m_ui.lblLink->setWordWrap(true);
    place(m_ui.lblLink, titleLeft, 5400, e2 + colWidth - titleLeft, 780);
    m_ui.lblLink->hide();

    m_ui.Image1 = new QLabel(this);
    m_ui.Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    place(m_ui.Image1, titleLeft + 960, 600, 480, 480);

    const char* captions[3] = {"Re-start", "Stop", "Back"};
    const int lefts[3] = {titleLeft, e1 + 600, e2 + 600};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setFont(core::designFont(kSans, 18, true));
        b->setAutoDefault(false);
        place(b, i == 0 ? lefts[i] + 300 : lefts[i], 4680, 1935, 615);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdDsply_Click(i); });
        m_ui.cmdDsply[std::size_t(i)] = b;
    }

    m_ui.Timer1 = new QTimer(this);
    m_ui.Timer1->setInterval(1000);
    connect(m_ui.Timer1, &QTimer::timeout, this, &frmDsply::Timer1_Timer);
    if (lnk::LinkService* link = lnk::LinkService::installed()) {
        connect(link, &lnk::LinkService::frameAccepted, &m_reading, &lnk::AveragedReading::frameAccepted);
        connect(link, &lnk::LinkService::cycleFailed, &m_reading, &lnk::AveragedReading::cycleFailed);
    }
}

void frmDsply::onLoad()
{
    core::State& s = core::state();
    core::SizeFormToScreen(this, s.screen.ScreenScale == 1.0f ? 1.0f : 0.82f);
    s.table.endSeries();
    s.nav.ActiveFormNumber = core::form::frmDsply;
    s.readings.TemperatureWarning1 = 0;
    s.readings.TemperatureWarning2 = 0;
    ShowCalibrationLabels();
    for (int i = 0; i < 4; ++i) {
        m_ui.lbldata[std::size_t(i)]->clear();
        s.readings.CurrentReadings[std::size_t(i)] = 0.0f;
        setBoxColour(i, white());
    }
    // Until the first reading, what will be measured says that it is not yet.
    for (int e = 1; e <= 2; ++e) {
        if (showsElectrode(e)) {
            m_ui.lbldata[std::size_t(e == 1 ? 0 : 2)]->setText(kNoReading);
            m_ui.lbldata[std::size_t(e == 1 ? 1 : 3)]->setText(kNoReading);
        }
    }
    const auto& ch = s.hw.ChannelEnabled;
    for (int e = 1; e <= 2; ++e) {
        QLineEdit* c = m_ui.txtTempt[std::size_t(2 * e - 2)];
        QLineEdit* f = m_ui.txtTempt[std::size_t(2 * e - 1)];
        if (ch[e == 1 ? 2 : 4]) {
            c->setText(kNoReading);
            f->setText(kNoReading);
        } else {
            c->setText(s.hw.DefaultTemperatures[std::size_t(e)]);
            f->setText(fahrenheitText(c->text()));
        }
    }
    m_ui.mnuSetting[2]->setChecked(false);
    m_ui.mnuSetting[3]->setChecked(false);
    m_reading.start();
    showNotice(QString());
    m_ui.Timer1->start();
    m_ui.cmdDsply[0]->setEnabled(false);
    m_ui.cmdDsply[1]->setEnabled(true);
}

void frmDsply::ShowBufferLabels()
{
    const core::PhCalibration& ph = core::state().ph;
    m_ui.lbltxt[9]->setText(bufferListText(ph.PhPoints1[1], ph.PhPointCount[1]));
    m_ui.lbltxt[12]->setText(bufferListText(ph.PhPoints2[1], ph.PhPointCount[2]));
}

void frmDsply::ShowCalibrationLabels()
{
    const core::State& s = core::state();
    m_ui.lbltxt[4]->setText(s.hw.SerialNumbers[1]);
    m_ui.lbltxt[6]->setText(s.hw.SerialNumbers[2]);
    m_ui.lbltxt[7]->setText(QStringLiteral("Latest Calibration was on:"));
    m_ui.lbltxt[8]->setText(s.ph.PhCalDate[1]);
    m_ui.lbltxt[10]->setText(s.ph.PhCalDate[2]);
    ShowBufferLabels();
}

void frmDsply::stopTimer()
{
    // A new measurement is the way on once the calibration was found bad.
    m_reading.stop();
    m_ui.Timer1->stop();
    showStopped();
}

void frmDsply::resumeTimer()
{
    if (m_reading.isRunning())
        m_ui.Timer1->start();
}

void frmDsply::showStopped()
{
    m_ui.cmdDsply[0]->setEnabled(true);
    m_ui.cmdDsply[1]->setEnabled(false);
    showNotice(QStringLiteral("Stopped: the values shown are not measured any more. Click on 'Re-start' to go on."));
}

void frmDsply::showNotice(const QString& text)
{
    // Only a change reaches the label: the display ticks every second.
    if (m_ui.lblLink->text() != text)
        m_ui.lblLink->setText(text);
    if (m_ui.lblLink->isHidden() != text.isEmpty())
        m_ui.lblLink->setVisible(!text.isEmpty());
}

bool frmDsply::showsElectrode(int e) const
{
    // Fewer than two buffers is no calibration: nothing to show for it.
    return core::state().hw.ChannelEnabled[e == 1 ? 0 : 3] == 1 && electrodeCalibrated(e);
}

void frmDsply::showMissing()
{
    const core::State& s = core::state();
    const QString& none = kNoReading;
    for (int e = 1; e <= 2; ++e) {
        // Only the boxes that show a measured value: a default temperature stays.
        if (showsElectrode(e)) {
            m_ui.lbldata[std::size_t(e == 1 ? 0 : 2)]->setText(none);
            m_ui.lbldata[std::size_t(e == 1 ? 1 : 3)]->setText(none);
        }
    }
    const auto& ch = s.hw.ChannelEnabled;
    if (ch[2] == 1) {
        const int pair = ch[1] ? 2 : 0;
        setTempText(pair, none);
        setTempText(pair + 1, none);
    }
    if (ch[4] == 1 && ch[1] == 0) {
        setTempText(2, none);
        setTempText(3, none);
    }
    const QString& status = m_reading.lastFailure();
    showNotice(QStringLiteral("No reading arrives from the measuring interface.")
               + (status.isEmpty() ? QString() : QStringLiteral("  ") + status));
}

void frmDsply::setTempText(int index, const QString& text)
{
    QLineEdit* box = m_ui.txtTempt[std::size_t(index)];
    // Setting a line edit's text resets its cursor and repaints it, changed or not.
    if (box->text() != text)
        box->setText(text);
}

void frmDsply::setBoxColour(int index, const QColor& colour)
{
    // A new style sheet re-styles the box: only on a real change (the colour starts
    // invalid, so the first one always goes out).
    if (m_boxColour[std::size_t(index)] == colour)
        return;
    m_boxColour[std::size_t(index)] = colour;
    m_ui.txtTempt[std::size_t(index)]->setStyleSheet(
        QStringLiteral("color: black; background: %1;").arg(colour.name()));
}

void frmDsply::setPairColour(int first, const QColor& colour)
{
    setBoxColour(first, colour);
    setBoxColour(first + 1, colour);
}

void frmDsply::blinkPair(int first) { setPairColour(first, m_boxColour[std::size_t(first)] == white() ? red() : white()); }

// Temperature sensor 1 serves electrode 1, or electrode 2 while the ISE electrode
// takes electrode 1's input.
void frmDsply::sensorOne()
{
    core::State& s = core::state();
    const auto& ch = s.hw.ChannelEnabled;
    const int pair = ch[1] ? 2 : 0;
    if (ch[1]) {
        setTempText(0, QString());
        setTempText(1, QString());
    }
    if (ch[2] != 1) {
        setTempText(pair, s.hw.DefaultTemperatures[1]);
        setTempText(pair + 1, fahrenheitText(m_ui.txtTempt[std::size_t(pair)]->text()));
        return;
    }
    const float t = core::fncSensorToCelsius(s.readings.CurrentReadings[1]);
    setTempText(pair, core::formatNumber(t, u"#0.0"));
    setTempText(pair + 1, fahrenheitText(m_ui.txtTempt[std::size_t(pair)]->text()));
    if (t >= 0.0f) {
        setPairColour(pair, white());
    } else if (s.readings.TemperatureWarning1 == 0) {
        plat::showMessage(QStringLiteral("The Temperature sensor 1 is not working, please check the connection "
                                         "or re-configure the hardware setup."),
                          QString());
        s.readings.TemperatureWarning1 = 1;
    } else {
        blinkPair(pair);
    }
}

void frmDsply::sensorTwo()
{
    core::State& s = core::state();
    const auto& ch = s.hw.ChannelEnabled;
    if (ch[4] != 1 || ch[1] != 0)
        return;
    const float t = core::fncSensorToCelsius(s.readings.CurrentReadings[3]);
    setTempText(2, core::formatNumber(t, u"#.0"));
    setTempText(3, fahrenheitText(m_ui.txtTempt[2]->text()));
    if (t >= 0.0f) {
        setPairColour(2, white());
    } else if (s.readings.TemperatureWarning2 == 0) {
        plat::showMessage(QStringLiteral("The Temperature sensor 2 is not working, please check the connection "
                                         "or re-configure the hardware setup."),
                          QString());
        s.readings.TemperatureWarning2 = 1;
    } else {
        blinkPair(2);
    }
}

void frmDsply::electrode(int e)
{
    const core::State& s = core::state();
    QLabel* phLabel = m_ui.lbldata[std::size_t(e == 1 ? 0 : 2)];
    QLabel* mvLabel = m_ui.lbldata[std::size_t(e == 1 ? 1 : 3)];
    if (!showsElectrode(e)) {
        // setText, not clear(): an empty label stays as it is instead of being
        // laid out and repainted every tick.
        phLabel->setText(QString());
        mvLabel->setText(QString());
        return;
    }
    const float mv = s.readings.CurrentReadings[std::size_t(e == 1 ? 0 : 2)];
    float ph = core::fncPhFromMv(qint16(e), s.ph.PhPointCount[std::size_t(e)], mv);
    bool inRange = true;
    if (m_ui.mnuSetting[std::size_t(e == 1 ? 2 : 3)]->isChecked()) {
        const float tcal = (e == 2 && s.hw.ChannelEnabled[1] == 0) ? s.ph.PhCalTemperature[2] : s.ph.PhCalTemperature[1];
        // The temperature both boxes show; none (a decimal comma, a value beyond
        // single precision, in either unit) gives no pH to show.
        const std::size_t c = e == 1 ? 0 : 2;
        const std::optional<float> celsius = core::typedTemperature(m_ui.txtTempt[c]->text(), true);
        const bool fahrenheit = core::typedTemperature(m_ui.txtTempt[c + 1]->text(), false).has_value();
        try {
            if (celsius && fahrenheit)
                ph = core::fncPhTemperatureCorrection(ph, tcal, *celsius);
            else
                inRange = false;
        } catch (const core::ArithmeticError&) {
            inRange = false;
        }
    }
    inRange = inRange && ph >= 0.0f && ph <= 14.0f;
    phLabel->setText(inRange ? core::formatNumber(ph, u"#.00") : QStringLiteral("Error"));
    mvLabel->setText(core::formatNumber(mv, u"#.0"));
}

void frmDsply::Timer1_Timer()
{
    // A sensor message holds this tick open; the ticks meanwhile wait for it.
    if (m_inTick)
        return;
    const bool hadReading = m_reading.hasReading();
    const lnk::AveragedReading::Outcome outcome = m_reading.tick();
    if (outcome == lnk::AveragedReading::Outcome::Missing) {
        showMissing();
        return;
    }
    if (!lnk::AveragedReading::fresh(outcome))
        return;
    m_inTick = true;
    if (!hadReading)
        showNotice(QString());
    sensorOne();
    electrode(1);
    sensorTwo();
    electrode(2);
    m_inTick = false;
    auto& now = core::state().readings.CurrentReadings;
    std::fill(now.begin(), now.begin() + 4, 0.0f);
    m_reading.advance();
}

void frmDsply::cmdDsply_Click(int index)
{
    core::State& s = core::state();
    switch (index) {
    case 0:
        m_ui.cmdDsply[0]->setEnabled(false);
        m_ui.cmdDsply[1]->setEnabled(true);
        s.nav.ActiveFormNumber = core::form::frmDsply;
        m_reading.start();
        showNotice(QString());
        m_ui.Timer1->start();
        break;
    case 1:
        m_reading.stop();
        m_ui.Timer1->stop();
        showStopped();
        break;
    case 2:
        leave(true);
        break;
    default:
        break;
    }
}

// False while rows that were to be saved did not reach a file.
bool frmDsply::settleDataTable()
{
    core::DataTableState& t = core::state().table;
    if (t.TableInUse == 1 && !tables::SettleDataTable())
        return false;
    t.endSeries();
    return true;
}

// Back and Close: the rows settled, the stages cleared, back to the main menu. A
// save that fails keeps the display and its series, and the next leave asks again.
void frmDsply::leave(bool stopLink)
{
    m_ui.Timer1->stop();
    if (!settleDataTable()) {
        resumeTimer();
        return;
    }
    m_reading.stop();
    if (stopLink)
        core::hooks().stopInterfaceLink();
    core::State& s = core::state();
    s.nav.ActiveFormNumber = 0;
    plat::windows().unload(kTable);
    s.nav.IseStage.fill(0);
    s.nav.PhStage.fill(0);
    unloadSelf();
    plat::windows().showModeless(QStringLiteral("frmenu"));
}

QString frmDsply::RowText(int number) const
{
    QStringList cells;
    cells << core::shortNumber(float(number)) << QString()
          << core::formatDateTime(plat::now(), u"hh:mm") << m_ui.lbldata[0]->text() << m_ui.lbldata[1]->text()
          << m_ui.txtTempt[0]->text() << m_ui.txtTempt[1]->text() << m_ui.lbldata[2]->text()
          << m_ui.lbldata[3]->text() << m_ui.txtTempt[2]->text() << m_ui.txtTempt[3]->text();
    for (QString& c : cells)
        c.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return cells.join(QLatin1Char('\t'));
}

// The file Save Data keeps up to date, asked at the first row. False when Save
// Data is to end; a cancelled dialog declines the file and the row goes on.
bool frmDsply::chooseQuickSaveFile()
{
    core::State& s = core::state();
    plat::FileRequest req;
    req.filter = kPhtFilter;
    req.folder = s.paths.DialogFolder;
    req.fileName = QStringLiteral("*.pht");
    // A declined file is no failed one: leaving asks the plain save question.
    s.table.QuickSaveFailed = 0;
    plat::FileReply reply = plat::prompts().saveFile(req);
    if (!reply.accepted) {
        s.table.QuickSavePath = QString::fromLatin1(core::kNotSavedPath);
        return true;
    }
    QString path = reply.path;
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QStringLiteral(".pht");
    while (QFileInfo(path).exists()) {
        if (plat::askReplaceFile(path))
            break;
        req.fileName = path;
        reply = plat::prompts().saveFile(req);
        if (!reply.accepted) {
            s.table.QuickSavePath = QString::fromLatin1(core::kNotSavedPath);
            return true;
        }
        if (reply.path.isEmpty())
            return false;
        path = reply.path;
    }
    s.table.QuickSavePath = path;
    // Chosen, not yet written: the file holds the rows only once a quick save wrote them.
    s.table.QuickSaveFailed = 1;
    return true;
}

void frmDsply::mnuQsave_Click()
{
    // A row holds measured values only: none while no reading arrives.
    if (m_reading.isRunning() && !m_reading.hasReading()) {
        plat::showMessage(kNoReadingToSave);
        return;
    }
    // The row keeps the temperatures as their boxes show them: a typed one that
    // holds no temperature (a decimal comma, also one left at the end, a value
    // beyond single precision in either unit) is refused as at its keys. A text the
    // program wrote there (a stored default) is not the user's entry, and
    // electrode 1's is written again at every tick.
    for (std::size_t i = 0; i < m_ui.txtTempt.size(); ++i) {
        QLineEdit* box = m_ui.txtTempt[i];
        if (box->isModified()
            && (!core::enteredNumber(box->text()) || !core::typedTemperature(box->text(), i % 2 == 0))) {
            m_temperatureKeys.refusalShown(box);
            plat::showMessage(kOutOfRange);
            box->setFocus();
            return;
        }
    }
    m_ui.Timer1->stop();
    core::State& s = core::state();
    // Rows of a table opened before the first row stay in view: the new rows
    // follow them.
    if (s.table.QuickSavePath.isEmpty() && !chooseQuickSaveFile())
        return;
    s.table.TableInUse = 1;
    tables::DataTable& table = tables::dataTable();
    // A file viewed in the table window gives way to the series the row belongs to.
    if (tables::frmQSave* window = loadedTable())
        window->BackToSeries();
    table.addRow(RowText(table.rows() - 1));
    plat::windows().showModeless(kTable);
    if (table.rows() - 21 > 1)
        table.setTopRow(table.topRow() + 1);
    plat::windows().showModal(QStringLiteral("frmMsg"));
    // The first sample number cancelled: no row, no file written, nothing to
    // settle when the display is left; the next Save Data asks for a file again.
    if (tables::dataTable().fileRowCount() == 0 && s.table.QuickSaveFailed == 1) {
        s.table.TableInUse = 0;
        s.table.QuickSavePath.clear();
    }
}

void frmDsply::mnuSetting_Click(int index)
{
    core::State& s = core::state();
    switch (index) {
    case 0: {
        OpenPhCalibrationFile(QString());
        const auto& cal = s.calInfo.CalSerials;
        const auto& hw = s.hw.SerialNumbers;
        if (cal[1] != hw[1] || cal[2] != hw[2])
            plat::showMessage(QStringLiteral("The pH electrode serial number is different from calibration. "
                                             "Please use Option/View Data for more details"),
                              QStringLiteral("Warning"));
        ShowCalibrationLabels();
        // The rows measured so far stay in the table (and its file); its header
        // shows the calibration now in force.
        if (tables::frmQSave* table = loadedTable())
            table->RefreshHeader();
        break;
    }
    case 1:
        lnk::AverageSetting();
        break;
    case 2:
    case 3:
        // Checkable items already changed their mark on the click.
        break;
    case 4: {
        m_ui.Timer1->stop();
        plat::windows().showModeless(kTable);
        if (tables::frmQSave* table = loadedTable()) {
            table->PrepareForViewing(21);
        }
        break;
    }
    default:
        break;
    }
}

void frmDsply::mnuOpen_Click(int index)
{
    if (index != 0)
        return;
    m_menuChose = true;
    m_ui.Timer1->stop();
    // The series is settled first, and its rows go only once a file has been read
    // whole; the table's Back returns here. A cancelled or refused Open leaves the
    // display as it was, running unless the table is on show.
    tables::OpenDataTableOverSeries();
    if (!plat::windows().isVisible(kTable))
        resumeTimer();
}

void frmDsply::mnuFile_Click(int index)
{
    m_menuChose = true;
    m_ui.Timer1->stop();
    switch (index) {
    case 0:
        mnuOpen_Click(0);
        break;
    case 2:
        // Close leaves the display as Back does, serial link included.
        leave(true);
        break;
    case 3:
        if (core::confirmExit()) {
            core::EndProgram();
            return;
        }
        // Answered No: the display goes on as it was.
        resumeTimer();
        break;
    default:
        break;
    }
}

bool frmDsply::eventFilter(QObject* watched, QEvent* event)
{
    auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    if (key && plat::typedCharacter(key) != 0) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (watched != m_ui.txtTempt[i])
                continue;
            const bool celsius = i % 2 == 0;
            if (m_temperatureKeys.keyPressed(m_ui.txtTempt[i], celsius, key))
                return true;
        }
    }
    return plat::Form::eventFilter(watched, event);
}

PELLARO_REGISTER_FORM(frmDsply);

} // namespace ph
