/*
 * Builds the text lines of the calibration list from an IseCalibration and a temperature text:
 * three heading lines, a blank line, the column heading, then one row per point. The point count
 * comes from calibrationPointCount and the slopes from partialSlope, so the list matches the graph
 * and the fits. The temperature line is built only by temperatureListLine, so the window can
 * rebuild row kTemperatureListRow on its own.
 */
#include "ise/callist.h"
#include "core/numtext.h"
#include "ise/calslopes.h"

#include <cmath>

namespace ise {

namespace {

// A field of the point lines: left-aligned, padded with blanks, cut at its width.
QString field(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

// Pads with underscores but never cuts. field() cuts afterwards, so "12.5" becomes "12.5___" in
// the seven-character mV column.
QString underscored(const QString& text, int width) { return text.leftJustified(width, QLatin1Char('_')); }

// A temperature text in "#0.00" when it reads as a number; any other text as it is.
QString temperatureText(const QString& celsius)
{
    bool ok = false;
    // A text that does not parse, or that parses to infinity or NaN, is shown as given; "25"
    // becomes "25.00".
    const double v = celsius.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? core::formatNumber(v, u"#0.00") : celsius;
}

} // namespace

QString temperatureListLine(const QString& celsiusText)
{
    return QStringLiteral("Temperature:  ") + temperatureText(celsiusText);
}

QStringList calibrationListLines(const core::IseCalibration& cal, const QString& calTemperature)
{
    QStringList lines;
    lines << QStringLiteral("Calibration Data:")
          << QStringLiteral("Total Slope:   ") + core::formatNumber(cal.TotalSlope, u"#0.00")
          << temperatureListLine(calTemperature) << QString()
          << field(QStringLiteral("No._"), 4) + field(QStringLiteral("mV____"), 7)
                 + field(QStringLiteral("ppm_____"), 10) + field(QStringLiteral("Slope"), 6);
    const int n = calibrationPointCount(cal);
    for (int b = 1; b <= n; ++b) {
        QString slope;
        // Point 1 has no point before it. Its slope cell shows TotalSlope in a one-point
        // calibration and is otherwise blank.
        if (b == 1) {
            if (n == 1)
                slope = core::formatNumber(cal.TotalSlope, u"#0.00");
        } else if (cal.CalibrationLogC[b] - cal.CalibrationLogC[b - 1] != 0.0f
                   && cal.CalibrationMv[b] - cal.CalibrationMv[b - 1] != 0.0f) {
            if (const std::optional<float> s = partialSlope(cal, b))
                slope = QLatin1Char(' ') + core::formatNumber(*s, u"00.00");
        }
        // The number column is cut at four characters, giving "1___" and "10__".
        lines << field(QString::number(b) + QStringLiteral("___"), 4)
                     + field(underscored(core::formatNumber(cal.CalibrationMv[b], u"0.0"), 7), 7)
                     + field(underscored(core::formatNumber(cal.CalibrationPpm[b], u"0.00"), 9), 10)
                     + field(slope, 6);
    }
    return lines;
}

QStringList calibrationListLines()
{
    return calibrationListLines(core::state().ise, core::state().calInfo.CalTemperature);
}

} // namespace ise
