/*
 * Draws the calibration or sample page onto a twips surface from the shared program state: fit
 * curves first, then axes, calibration points and labels, then sample read-offs with a footer, and
 * the report through a Page. Graph coordinates come from the ise mappings; points and read-offs
 * are moved right by kPrintShift, while axes and labels stand at fixed twip positions. Calibration
 * lists are read from index 1 through a bounds check, sample lists from 0 up to the smallest of
 * their counts.
 */
#include "printing/graphprint.h"

#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "ise/graph.h"
#include "platform/system.h"
#include "printing/page.h"

#include <algorithm>
#include <cmath>

namespace printing {

namespace {
plat::FontSpec font(double points) { return Page::bodyFont(points); }

// A read with a bounds check: an index outside the list gives 0, so a count larger than the lists
// prints zeros instead of reading past them.
float at(const QList<float>& list, int i) { return i >= 0 && i < list.size() ? list[i] : 0.0f; }

// The selected ion's name, or an empty text when hw.IonIndex lies outside IonNames.
QString ionName()
{
    const auto& s = core::state();
    const int ion = s.hw.IonIndex;
    return ion >= 0 && ion < int(s.ions.IonNames.size()) ? s.ions.IonNames[ion] : QString();
}
} // namespace

// The y axis runs at x 980 from 400 to 6400 with 11 ticks 600 twips apart, the last at 6400; the x
// axis runs along y 6400 to 9580 with 9 ticks 1075 apart, the ninth at 980 + 8 × 1075 = 9580.
void PrintGraphAxes(plat::Surface& s)
{
    s.drawLine(980, 400, 980, 6400, 0);
    for (int i = 0; i <= 10; ++i)
        s.drawLine(900, 400 + 600 * i, 1000, 400 + 600 * i, 0);
    s.drawLine(980, 6400, 9580, 6400, 0);
    for (int i = 0; i <= 8; ++i)
        s.drawLine(980 + 1075 * i, 6400, 980 + 1075 * i, 6500, 0);
}

void PrintCalibrationPoints(plat::Surface& s)
{
    const auto& cal = core::state().ise;
    // Calibration points are stored from index 1 to CalibrationCount, so slot 0 is never drawn. A
    // point outside the graph box is skipped, and the box test uses the unshifted x.
    for (int i = 1; i <= cal.CalibrationCount; ++i) {
        const double x = ise::fncLogCToX(at(cal.CalibrationLogC, i));
        const double y = ise::fncMvToY(at(cal.CalibrationMv, i));
        if (ise::insideBox(x, y))
            s.drawPoint(x + kPrintShift, y, 0, 10);
    }
}

// Each mV label stands 50 twips above its tick (350 + 600i against 400 + 600i). Each LogC label
// stands 135 twips left of its tick (845 + 1075k against 980 + 1075k), except the first, which
// starts at 1000, just right of the y axis.
void PrintGraphAxisLabels(plat::Surface& s, int mvRange, int logCRange)
{
    const QStringList mv = ise::mvAxisLabels(mvRange);
    for (int i = 0; i < mv.size(); ++i)
        s.drawText(510, 350 + 600 * i, mv[i], font(8.25));
    s.drawText(550, 80, QStringLiteral("E (mV)"), font(12));
    const QStringList logC = ise::logCAxisLabels(logCRange);
    for (int k = 0; k < logC.size(); ++k)
        s.drawText(k == 0 ? 1000 : 845 + 1075 * k, 6220, logC[k], font(8.25));
    s.drawText(8900, 5930, ise::logCAxisTitle(core::state().hw.IonIndex), font(12));
}

void PrintSampleReadOff(plat::Surface& s, float mv, float logC, int colour)
{
    const double x = ise::fncLogCToX(logC);
    const double y = ise::fncMvToY(mv);
    // The horizontal dash runs from the y axis to x + 550, 50 twips past the shifted point at x +
    // 500; the vertical dash starts 50 above y and runs down to the x axis, so the two lines cross
    // at the point.
    s.drawLine(980, y, x + 550, y, colour, plat::Pen::Dash);
    s.drawLine(x + kPrintShift, y - 50, x + kPrintShift, 6400, colour, plat::Pen::Dash);
}

void PrintActiveFits(plat::Surface& s)
{
    const auto& cal = core::state().ise;
    // Each flag equal to 1 draws its model, so several fits can appear on one page.
    if (cal.LinearModel == 1)
        ise::drawFitLine(s, cal.Eo, cal.TotalSlope, cal.LogCRangeIndex, cal.MvRangeIndex, 0, kPrintShift);
    if (cal.PartlyLinearModel == 1)
        ise::DrawPartlyLinear(s, cal.CalibrationCount, kPrintShift);
    if (cal.BestFitModel == 1)
        ise::drawBestFitCurve(s, cal.CalibrationCount, 12, kPrintShift);
}

void PrintCalibrationReport(plat::Surface& s, float top)
{
    const auto& st = core::state();
    const auto& info = st.calInfo;
    const auto& cal = st.ise;
    Page page(s);
    page.setFont(12);
    page.CurrentX = 100;
    page.CurrentY = top;
    page.print(rule(QLatin1Char('='), 80));
    page.advance();
    page.CurrentX = 500;
    auto line = [&page](const QString& text) {
        page.print(text);
        page.advance();
        page.CurrentX = 500;
    };
    // The Fahrenheit line is converted from the leading number of the stored Celsius text, while
    // the Celsius line prints that text as stored.
    const float celsius = core::leadingSingle(info.CalTemperature);
    page.beginBlock();
    line(field(QStringLiteral("Calibration Operator:")) + kTab + info.CalOperator);
    line(field(QStringLiteral("Calibration date and time:")) + kTab + info.CalDateTime);
    line(field(QStringLiteral("Reference Electrode:")) + kTab + info.CalReference[0] + QLatin1Char(' ') +
         info.CalReference[1]);
    line(field(QStringLiteral("Electrode serial number:")) + kTab + info.CalSerials[0]);
    line(field(QStringLiteral("Total Slope:")) + kTab + core::formatNumber(cal.TotalSlope, u"#0.00"));
    line(field(QString::fromUtf8("°C:")) + kTab + info.CalTemperature);
    line(field(QString::fromUtf8("°F:")) + kTab + core::formatNumber(core::fncCelsiusToFahrenheit(celsius), u"#0.0"));
    line(field(QStringLiteral("Ion:")) + kTab + ionName());
    line(field(QStringLiteral("ISAB/Notes:")) + kTab + st.hw.ISAB);
    page.endBlock();
    page.print();
    page.CurrentX = 500;
    line(QStringLiteral("Calibration Data:"));
    // The heading's last field holds the whole "Partial Slope".
    QList<FieldLine> table{fieldLine({"Number", "mV", "ppm", "LogC", "Partial Slope"}, {15, 15, 15, 15, 13})};
    // The partial slope of point i is its mV rise over its LogC rise from point i − 1. For
    // example, −20 mV at LogC 0 and 39 mV at LogC 1 give 59.00; the first point has no slope.
    for (int i = 1; i <= cal.CalibrationCount; ++i) {
        QString slope;
        if (i >= 2) {
            const float dLogC = at(cal.CalibrationLogC, i) - at(cal.CalibrationLogC, i - 1);
            const float value = (at(cal.CalibrationMv, i) - at(cal.CalibrationMv, i - 1)) / dLogC;
            // Two points with the same LogC have no slope: the field stays blank.
            if (dLogC != 0.0f && std::isfinite(value))
                slope = core::formatNumber(value, u"00.00");
        }
        table.append(fieldLine({QString::number(i), core::formatNumber(at(cal.CalibrationMv, i), u"#0.0"),
                                core::formatNumber(at(cal.CalibrationPpm, i), u"0.00"),
                                core::formatNumber(at(cal.CalibrationLogC, i), u"0.00"), slope},
                               {15, 15, 15, 15, 15}));
    }
    // One set of places for the heading and every row, fitted from x 500 in the 12-point font. The
    // heading's fields stand at the same character columns as the rows' (0, 15, 30, 45, 60), so
    // each heading shares its column's place.
    page.setFieldColumns(page.fitFields(table, 500));
    for (const FieldLine& l : table) {
        page.printFields(l);
        page.advance();
        page.CurrentX = 500;
    }
    page.CurrentX = 100;
    page.advance();
    page.print(rule(QLatin1Char('='), 80));
    page.advance();
}

void PrintCalibrationGraphPage(plat::Surface& s, GraphPage which)
{
    const auto& st = core::state();
    const auto& cal = st.ise;
    Page page(s);
    page.setFont(18, true);
    page.CurrentX = 4000;
    page.CurrentY = 100;
    page.print(which == GraphPage::Calibration ? QStringLiteral("ISE Calibration")
                                               : QStringLiteral("ISE Sample Measurement"));
    page.advance();
    page.setFont(8.25);

    // The fits go down first; axes, points and labels are drawn over them.
    PrintActiveFits(s);
    PrintGraphAxes(s);
    PrintCalibrationPoints(s);
    PrintGraphAxisLabels(s, cal.MvRangeIndex, cal.LogCRangeIndex);

    if (which == GraphPage::Samples) {
        // The store holds 101 points; a larger count never reads past it.
        const int count = std::min({int(cal.SampleCount), kMaxSamples, int(cal.SampleMv.size()),
                                     int(cal.SampleLogC.size())});
        for (int i = 0; i < count; ++i)
            PrintSampleReadOff(s, cal.SampleMv[i], cal.SampleLogC[i], 0);
        // The footer is printed once, and only when at least one sample was drawn. It goes at y
        // 6900, and the report then starts at 7500 instead of 7000.
        if (count > 0) {
            page.setFont(12);
            page.CurrentX = 500;
            page.CurrentY = 6900;
            page.beginBlock();
            page.print(field(QStringLiteral("Operator Name:")) + kTab + st.hw.Operator);
            page.advance();
            page.CurrentX = 500;
            page.print(field(QStringLiteral("Experiment date and time:")) + kTab +
                       core::formatDateTime(plat::now(), core::dateTimePicture(st.hw.DateFormat)));
            page.endBlock();
        }
    }
    PrintCalibrationReport(s, which == GraphPage::Calibration ? 7000 : 7500);
}

} // namespace printing
