/*
 * Builds a data table's header block from the shared program state: the labels and boxes of the
 * ISE, addition and pH layouts, and the file values. headIseContinuous() and headPh() set their
 * labels, clear boxes 0..6 and fill the file values. fillBoxes() fills the boxes that a given
 * layout owns. The calibration arrays are read from index 1, and pointCount() limits every loop to
 * the points the arrays really hold. The addition layouts take their boxes and slope from the
 * hooks' additionHeader().
 */
#include "tables/header.h"
#include "core/numtext.h"
#include "core/state.h"
#include "platform/system.h"
#include "tables/hooks.h"
#include "tables/layouts.h"

#include <algorithm>

namespace tables {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An index outside IonNames gives an empty name.
QString ionName(int index)
{
    const auto& names = core::state().ions.IonNames;
    return index >= 0 && index < int(names.size()) ? names[index] : QString();
}

// Points 1..n that the arrays really hold.
int pointCount(qint16 count, qsizetype a, qsizetype b, qsizetype c)
{
    // Each array is read from index 1, so size s holds s - 1 points: count 5 with sizes 4, 6 and 6
    // gives 3, and a negative count gives 0.
    const qsizetype held = std::min({a, b, c}) - 1;
    return int(std::clamp<qsizetype>(count, 0, std::max<qsizetype>(held, 0)));
}

} // namespace

QString standardText(float value)
{
    // A bare leading point gets a 0 before it: .5 becomes 0.5 and -.5 becomes -0.5; any other text
    // is kept as it is.
    QString t = core::trimmedNumber(value);
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    else if (t.startsWith(QLatin1String("-.")))
        t.insert(1, QLatin1Char('0'));
    return t;
}

namespace {

int isePointCount()
{
    const auto& ise = core::state().ise;
    return pointCount(ise.CalibrationCount, ise.CalibrationPpm.size(), ise.CalibrationMv.size(),
                      ise.CalibrationLogC.size());
}

} // namespace

QString calibrationBoxText()
{
    const auto& ise = core::state().ise;
    const int n = isePointCount();
    // There are three lines joined by CR LF: the standards, then the potentials, each Tab-joined
    // without a trailing Tab, then the slope line.
    QString t;
    for (int k = 1; k <= n; ++k)
        t += standardText(ise.CalibrationPpm[k]) + (k < n ? QStringLiteral("\t") : QString());
    t += kCrLf;
    for (int k = 1; k <= n; ++k)
        t += standardText(ise.CalibrationMv[k]) + (k < n ? QStringLiteral("\t") : QString());
    t += kCrLf;
    // With fewer than two points the slope line is the total slope alone; with two or more it
    // starts with a Tab and each hooked slope ends with one.
    if (n < 2) {
        t += core::formatNumber(ise.TotalSlope, u"#0.00");
    } else {
        t += QLatin1Char('\t');
        for (const QString& slope : hooks().calibrationSlopes())
            t += slope + QLatin1Char('\t');
    }
    return t;
}

void fillFileValues(HeaderBlock& h)
{
    const auto& st = core::state();
    const auto& ise = st.ise;
    FileValues& f = h.file;
    f.operatorName = st.hw.Operator;
    f.referenceElectrode = st.hw.ReferenceElectrode[0] + QLatin1Char(' ') + st.hw.ReferenceElectrode[1];
    f.electrodeSerial = st.hw.SerialNumbers[0];
    const int n = isePointCount();
    // These are cleared first, so a call with no calibration points leaves all three empty.
    f.standards.clear();
    f.values.clear();
    f.slopes.clear();
    // Unlike calibrationBoxText(), here every standard and value ends with a Tab, including the
    // last.
    for (int k = 1; k <= n; ++k) {
        f.standards += standardText(ise.CalibrationPpm[k]) + QLatin1Char('\t');
        f.values += standardText(ise.CalibrationMv[k]) + QLatin1Char('\t');
    }
    // One point takes the total slope and several take the hooked slopes; with none, slopes stays
    // empty.
    if (n == 1) {
        f.slopes = standardText(ise.TotalSlope) + QLatin1Char('\t');
    } else if (n > 1) {
        for (const QString& slope : hooks().calibrationSlopes())
            f.slopes += slope + QLatin1Char('\t');
    }
    // An addition table states the calibration its results used: the screen's
    // slope (its date is box 0), not whatever ISE calibration is in memory.
    const GridLayout layout = currentGridLayout();
    if (layout == GridLayout::SampleAddition || layout == GridLayout::StandardAddition) {
        const QString slope = hooks().additionHeader(layout == GridLayout::SampleAddition ? 22 : 23)[1].trimmed();
        f.standards.clear();
        f.values.clear();
        // An empty screen slope leaves slopes empty rather than a lone Tab.
        f.slopes = slope.isEmpty() ? QString() : slope + QLatin1Char('\t');
    }
}

QString buffersText(int electrode)
{
    const auto& ph = core::state().ph;
    // Only electrodes 1 and 2 have buffers; any other number gives empty text.
    if (electrode < 1 || electrode > 2)
        return QString();
    const auto& points = electrode == 1 ? ph.PhPoints1 : ph.PhPoints2;
    // Row 1 of the points holds the pH values and row 2 the potentials; the electrode's
    // calibration temperature follows in parentheses.
    const int n = pointCount(ph.PhPointCount[electrode], points[1].size(), points[2].size(), points[2].size());
    QStringList phs, mvs;
    for (int i = 1; i <= n; ++i) {
        phs << core::shortNumber(points[1][i]);
        mvs << core::shortNumber(points[2][i]);
    }
    return QStringLiteral("pH: ") + phs.join(QStringLiteral(", ")) + kCrLf + QStringLiteral("mV:")
           + mvs.join(QStringLiteral(", ")) + QLatin1Char('(') + core::shortNumber(ph.PhCalTemperature[electrode])
           + QStringLiteral("\u00b0C)");
}

QString experimentDate()
{
    // DateFormat 0 puts the day first; any other value puts the month first.
    return core::formatDateTime(plat::now(), core::state().hw.DateFormat == 0 ? u"dd/mm/yyyy" : u"mm/dd/yyyy");
}

void headIseContinuous(HeaderBlock& h)
{
    const auto& st = core::state();
    h.labels[0] = QStringLiteral("Calibration:");
    h.labels[1] = QStringLiteral("Stanard (ppm)  Value (mV)  Slopes  ");
    h.labels[2] = QStringLiteral("\u00b0C");
    h.labels[3] = QStringLiteral("\u00b0F");
    h.labels[4] = QStringLiteral("Ion:");
    h.labels[5] = QStringLiteral("Experiment:");
    // Labels 6 and 8 name the calibration's reference and serial, and labels 7 and 9 the current
    // hardware's.
    h.labels[6] = QStringLiteral("Ref. : ") + st.calInfo.CalReference[0] + QLatin1Char(' ') + st.calInfo.CalReference[1];
    h.labels[7] = QStringLiteral("Ref. : ") + st.hw.ReferenceElectrode[0] + QLatin1Char(' ') + st.hw.ReferenceElectrode[1];
    h.labels[8] = QStringLiteral("ISE Serial No. ") + st.calInfo.CalSerials[0];
    h.labels[9] = QStringLiteral("ISE Serial No. ") + st.hw.SerialNumbers[0];
    h.labels[10] = QStringLiteral("ISAB/Notes :");
    // Box 1 is written after this clear, so it holds the calibration text while boxes 0 and 2..6
    // stay empty.
    for (int k = 0; k <= 6; ++k)
        h.boxes[k].clear();
    h.boxes[7] = st.hw.ISAB;
    h.boxes[1] = calibrationBoxText();
    fillFileValues(h);
}

void headPh(HeaderBlock& h)
{
    // Labels 0..2 head electrode 1's boxes and labels 3..5 electrode 2's, matching the bases 0 and
    // 3 that fillBoxes() uses.
    h.labels[7] = QStringLiteral("Electrode 1");
    h.labels[0] = QStringLiteral("Calibration date/time:");
    h.labels[1] = QStringLiteral("Serial No.");
    h.labels[2] = QStringLiteral("Buffers:");
    h.labels[8] = QStringLiteral("Electrode 2");
    h.labels[3] = QStringLiteral("Calibration date/time:");
    h.labels[4] = QStringLiteral("Serial No.");
    h.labels[5] = QStringLiteral("Buffers:");
    h.labels[6] = QStringLiteral("Experiment Date:");
    h.labels[9] = QStringLiteral("Operator: ") + core::state().hw.Operator;
    for (int k = 0; k <= 6; ++k)
        h.boxes[k].clear();
    fillFileValues(h);
}

void fillBoxes(HeaderBlock& h, GridLayout layout)
{
    const auto& st = core::state();
    switch (layout) {
    case GridLayout::ISE:
        h.boxes[0] = st.calInfo.CalDateTime;
        h.boxes[2] = st.calInfo.CalTemperature;
        h.boxes[3] = core::calibrationFahrenheitText(st.calInfo.CalTemperature);
        h.boxes[4] = ionName(st.hw.IonIndex);
        h.boxes[5] = experimentDate();
        h.boxes[6] = QStringLiteral("Operator: ") + st.hw.Operator;
        h.boxes[7] = st.hw.ISAB;
        break;
    case GridLayout::SampleAddition:
    case GridLayout::StandardAddition: {
        // Boxes 0..4 are copied from the addition screen's header.
        const auto screen = hooks().additionHeader(layout == GridLayout::SampleAddition ? 22 : 23);
        for (int k = 0; k < 5; ++k)
            h.boxes[k] = screen[k];
        h.boxes[5] = experimentDate();
        h.boxes[6] = QStringLiteral("Operator: ") + st.hw.Operator;
        h.boxes[7] = st.hw.ISAB;
        break;
    }
    case GridLayout::PH:
        // A file view leaves every box as it is.
        if (st.table.FileViewMode == 1)
            break;
        for (int e = 1; e <= 2; ++e) {
            // Electrode 1 is channel 0 and electrode 2 is channel 3; a disabled electrode, or one
            // with no calibration points, leaves its three boxes untouched.
            const int channel = e == 1 ? 0 : 3;
            if (st.hw.ChannelEnabled[channel] == 1 && st.ph.PhPointCount[e] != 0) {
                const int base = e == 1 ? 0 : 3;
                h.boxes[base] = st.ph.PhCalDate[e];
                h.boxes[base + 1] = st.calInfo.CalSerials[e];
                h.boxes[base + 2] = buffersText(e);
            }
        }
        h.boxes[6] = experimentDate();
        break;
    }
}

void recaptionReferenceLabels(HeaderBlock& h)
{
    const auto& st = core::state();
    h.labels[6] = QStringLiteral("Ref. : ") + st.calInfo.CalReference[0] + QLatin1Char(' ') + st.calInfo.CalReference[1];
    h.labels[7] = QStringLiteral("Ref. : ") + st.hw.ReferenceElectrode[0] + QLatin1Char(' ') + st.hw.ReferenceElectrode[1];
    // The serial labels lack the ISE prefix that headIseContinuous() gives them.
    h.labels[8] = QStringLiteral("Serial No. ") + st.calInfo.CalSerials[0];
    h.labels[9] = QStringLiteral("Serial No. ") + st.hw.SerialNumbers[0];
}

TableHooks& hooks()
{
    // A single instance, built on the first call and shared by every caller.
    static TableHooks h;
    return h;
}

} // namespace tables
