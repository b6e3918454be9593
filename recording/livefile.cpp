/*
 * Turns a recording's readings into the Tab-separated cells of a data-table line, writes those
 * lines to the live file, and reads a saved file's cells back into RecordingData. liveLineCells
 * writes the column order that loadRecordedRows reads back. createLiveFile writes the header once;
 * each later reading goes through appendLiveLine, and both open, write, flush and close the file
 * on every call.
 */
#include "recording/livefile.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/tables.h"
#include "tables/tablefile.h"

#include <QFile>

#include <cmath>

namespace recording {

namespace {

// A non-negative number gets a leading space in place of a sign: 5 gives " 5", -1 gives "-1".
QString plain(int n) { return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n); }
QString f2(float v) { return core::formatNumber(v, u"#0.00"); }
QString f1(float v) { return core::formatNumber(v, u"#0.0"); }
QString na() { return QStringLiteral("N/A"); }

std::optional<core::FileError> writeBytes(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QFile f(path);
    if (!f.open(mode))
        return core::pathAccessError(path).value_or(core::fileErrorOf(f));
    // A short write or a failed flush can leave the device reporting no error, so WriteError is
    // reported in that case rather than a success code.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const core::FileError err =
            f.error() == QFileDevice::NoError ? core::fileErrorOf(QFileDevice::WriteError) : core::fileErrorOf(f);
        f.close();
        return err;
    }
    f.close();
    return std::nullopt;
}

} // namespace

QString liveLineCells(const RecordingData& d, int k, bool fileView)
{
    const auto& st = core::state();
    // A reading number outside the held rows gives a default row and an empty time, not an
    // out-of-range read.
    const RecordedRow row = k >= 0 && k < d.RecordedData.size() ? d.RecordedData[k] : RecordedRow{};
    const QString time = k >= 0 && k < d.ReadingTimes.size() ? d.ReadingTimes[k] : QString();
    QStringList c;
    // The first cell counts from 1 and the data-number cell from 0, so reading 0 starts " 1", "
    // 0".
    c << plain(k + 1);
    if (d.PhMode) {
        const auto& ch = st.hw.ChannelEnabled;
        // An electrode left unticked for this recording has no values, whatever
        // its channel: never 0.00.
        const auto recorded = [&](int e) {
            // Electrode 0 answers to channel slot 0 and electrode 1 to slot 3.
            return fileView || (ch[std::size_t(e == 0 ? 0 : 3)] == 1 && d.ElectrodeOn[std::size_t(e)]);
        };
        c << plain(k) << time;
        if (recorded(0) && !isMissing(row[Value1]))
            c << f2(row[Value1]) << f2(row[Mv1]);
        else
            c << na() << na();
        if (!isMissing(row[Celsius1]))
            c << f1(row[Celsius1]) << f1(core::fncCelsiusToFahrenheit(row[Celsius1]));
        else
            c << na() << na();
        if (recorded(1) && !isMissing(row[Value2]))
            c << f2(row[Value2]) << f2(row[Mv2]);
        else
            c << na() << na();
        if (ch[1] == 0 && !isMissing(row[Celsius2]))
            c << f1(row[Celsius2]) << f1(core::fncCelsiusToFahrenheit(row[Celsius2]));
        else
            c << na() << na();
        return c.join(QLatin1Char('\t'));
    }
    // An IonIndex outside the names list gives an empty name, so the cell reads " - " and the data
    // number.
    const qint16 ion = st.hw.IonIndex;
    const QString ionName = ion >= 0 && ion < qint16(st.ions.IonNames.size()) ? st.ions.IonNames[std::size_t(ion)] : QString();
    c << ionName + QStringLiteral(" - ") + plain(k) << time;
    c << (isMissing(row[Mv1]) ? na() : f2(row[Mv1]));
    core::IseCalibration cal = st.ise;
    const float ppm = fncConcentrationFromMv(cal, row[Mv1]);
    // ppm and molar are both N/A when either the ppm cannot be worked out or the reading's own
    // value is missing.
    if (isMissing(ppm) || isMissing(row[Value1]))
        c << na() << na();
    else
        c << core::formatNumber(ppm, u"#.00") << core::formatNumber(core::fncPpmToMolar(ppm, ion), u"0.00E-00");
    if (!isMissing(row[Celsius1]))
        c << f1(row[Celsius1]) << f1(core::fncCelsiusToFahrenheit(row[Celsius1]));
    else
        c << na() << na();
    // The ninth cell is always N/A, and the line ends with a Tab.
    c << na();
    return c.join(QLatin1Char('\t')) + QLatin1Char('\t');
}

qint16 intervalCountForLast(int last)
{
    // For example, a last data number of 37 gives 50 and 201 gives 0.
    for (qint16 n : {qint16(20), qint16(50), qint16(100), qint16(200)})
        if (last <= n)
            return n;
    return 0;
}

float cellValue(const QString& cell)
{
    if (cell == QLatin1String("N/A"))
        return MissingValue;
    // A value beyond single precision is no reading the recording could have made.
    const float v = core::leadingSingle(cell);
    return std::isinf(v) ? MissingValue : v;
}

bool loadRecordedRows(RecordingData& d, const QList<QStringList>& rows)
{
    if (rows.size() > kMaxFileLines)
        return false;
    const int last = int(rows.size()) - 1;
    // An empty file (last -1) is sized for 20 intervals.
    d.IntervalCount = intervalCountForLast(qMax(0, last));
    d.ValueSpan = d.PhMode ? 14.0f : 10000.0f;
    d.PlottedCount = qint16(last); // -1 for a file without data lines: nothing to redraw
    d.dimension();
    d.ElectrodeOn = {false, false};
    const auto cell = [](const QStringList& r, int c) { return c < r.size() ? r[c] : QString(); };
    // The pH columns 3, 4, 5, 7, 8, 9 are where liveLineCells puts value, mV and °C for each
    // electrode; column 6 (°F) is derived and skipped.
    for (int i = 0; i <= last; ++i) {
        const QStringList& r = rows[i];
        d.ReadingTimes[i] = cell(r, 2);
        RecordedRow& row = d.RecordedData[i];
        if (d.PhMode) {
            row[Value1] = cellValue(cell(r, 3));
            row[Mv1] = cellValue(cell(r, 4));
            row[Celsius1] = cellValue(cell(r, 5));
            row[Value2] = cellValue(cell(r, 7));
            row[Mv2] = cellValue(cell(r, 8));
            row[Celsius2] = cellValue(cell(r, 9));
            // An electrode is switched on by any row whose value cell is not N/A.
            if (cell(r, 3) != QLatin1String("N/A"))
                d.ElectrodeOn[0] = true;
            if (cell(r, 7) != QLatin1String("N/A"))
                d.ElectrodeOn[1] = true;
        } else {
            // In ISE mode, column 4 is the ppm cell and column 6 the °C cell.
            row[Value1] = cellValue(cell(r, 4));
            row[Celsius1] = cellValue(cell(r, 6));
        }
    }
    return true;
}

std::optional<core::FileError> createLiveFile(const QString& path, const QByteArray& headerBytes)
{
    return writeBytes(path, headerBytes, QIODevice::WriteOnly | QIODevice::Truncate);
}

std::optional<core::FileError> appendLiveLine(const QString& path, const QString& cells, bool utf8File)
{
    return writeBytes(path, tables::dataLine(cells, utf8File), QIODevice::WriteOnly | QIODevice::Append);
}

} // namespace recording
