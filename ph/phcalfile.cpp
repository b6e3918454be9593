/*
 * Writes and reads the pH calibration file and keeps track of which file counts as the latest.
 * phCalibrationFileBytes and parsePhCalibrationFile mirror each other: four header values per
 * electrode, then each electrode's (pH, mV) pairs up to its count. OpenPhCalibrationFile parses
 * into copies of the shared calibration and serials and takes them only after the whole parse
 * succeeds. SavePhCalibrationFile writes the shared calibration and records the path in the
 * settings file, and latestPhCalibrationFile reads that path back, falling back to the shipped
 * default. fncCheckPhCalibration, phCalibrationInMemory and electrodeCalibrated inspect the
 * in-memory calibration without changing it.
 */
#include "ph/phcalfile.h"
#include "core/filetext.h"
#include "core/freeformat.h"
#include "core/inifile.h"
#include "core/numtext.h"
#include "core/textline.h"
#include "platform/busy.h"
#include "platform/prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <limits>

namespace ph {

namespace {

// The errors the parser can return, each with its number and message text, which openingErrorText
// turns into the shown warning.
const core::FileError kPastEnd{62, QStringLiteral("Input past end of file")};
const core::FileError kBadFormat{321, QStringLiteral("Invalid file format")};
const core::FileError kOverflow{6, QStringLiteral("Overflow")};
const core::FileError kTypeMismatch{13, QStringLiteral("Type mismatch")};

// Double quotes become single quotes so a value cannot close its own quoted field. For example,
// 5"a is written as "5'a" and then CR LF.
QString quotedLine(const QString& value)
{
    QString v = core::oneLine(value);
    v.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + v + QStringLiteral("\"\r\n");
}

QString numberLine(float value) { return quotedLine(core::shortNumber(value)); }

// An index outside the row gives 0, so writing a count larger than a row writes zeros and does not
// fail.
float pointAt(const QList<float>& row, int i) { return i >= 0 && i < row.size() ? row[i] : 0.0f; }

// Electrode 1 selects PhPoints1, and any other value selects PhPoints2.
std::array<QList<float>, 3>& pointsOf(core::PhCalibration& cal, int e) { return e == 1 ? cal.PhPoints1 : cal.PhPoints2; }
const std::array<QList<float>, 3>& pointsOf(const core::PhCalibration& cal, int e)
{
    return e == 1 ? cal.PhPoints1 : cal.PhPoints2;
}

// The path of a name chosen without a folder: in the program folder.
QString withFolder(const QString& path)
{
    // Only '/' counts as a folder separator; any other name is prefixed with AppFolder.
    return path.contains(QLatin1Char('/')) ? path : core::state().paths.AppFolder + path;
}

} // namespace

QByteArray phCalibrationFileBytes(const core::PhCalibration& cal, const std::array<QString, 3>& serialNumbers)
{
    QString out;
    for (int e = 1; e <= 2; ++e) {
        out += quotedLine(cal.PhCalDate[std::size_t(e)]);
        out += numberLine(cal.PhCalTemperature[std::size_t(e)]);
        out += quotedLine(serialNumbers[std::size_t(e)]);
        out += quotedLine(core::shortNumber(double(cal.PhPointCount[std::size_t(e)])));
    }
    // Points are written for indices 1..count, and index 0 of each row never is. This matches the
    // parser, which fills rows from index 1.
    for (int e = 1; e <= 2; ++e) {
        const auto& pts = pointsOf(cal, e);
        for (int i = 1; i <= cal.PhPointCount[std::size_t(e)]; ++i) {
            out += numberLine(pointAt(pts[1], i));
            out += numberLine(pointAt(pts[2], i));
        }
    }
    return core::fileBytes(out);
}

std::optional<core::FileError> parsePhCalibrationFile(const QByteArray& bytes, core::PhCalibration& cal,
                                                      std::array<QString, 3>& serials)
{
    // A file that is no text, or holds other than a number where a number belongs,
    // is no calibration: refused before any value is taken.
    if (!core::holdsText(bytes))
        return kBadFormat;
    // Fields are consumed strictly in order through the cursor next. take fails once they run out,
    // which gives the past-end error.
    const QStringList fields = core::readFreeFormatFields(bytes);
    qsizetype next = 0;
    auto take = [&](QString* out) {
        if (next >= fields.size())
            return false;
        *out = fields[next++];
        return true;
    };
    QString f;
    // A value beyond single precision is the overflow the old reader raised.
    auto single = [&](float* out) {
        if (!take(&f))
            return std::optional<core::FileError>(kPastEnd);
        if (!core::isNumberText(f))
            return std::optional<core::FileError>(kTypeMismatch);
        *out = core::leadingSingle(f);
        return std::isinf(*out) ? std::optional<core::FileError>(kOverflow) : std::nullopt;
    };
    for (int e = 1; e <= 2; ++e) {
        const auto k = std::size_t(e);
        if (!take(&cal.PhCalDate[k]))
            return kPastEnd;
        if (const auto err = single(&cal.PhCalTemperature[k]))
            return err;
        if (!take(&serials[k]))
            return kPastEnd;
        if (!take(&f))
            return kPastEnd;
        if (!core::isNumberText(f))
            return kTypeMismatch;
        // The count must fit qint16 and lie in 0..kMaxBuffers. A count of 5 or -1 gives bad
        // format, not overflow.
        const std::optional<qint16> count = core::toInt16(core::leadingNumber(f));
        if (!count || *count < 0 || *count > kMaxBuffers)
            return kBadFormat;
        cal.PhPointCount[k] = *count;
    }
    for (int e = 1; e <= 2; ++e) {
        const int n = cal.PhPointCount[std::size_t(e)];
        if (n == 0)
            continue; // the electrode's points stay as they were
        auto& pts = pointsOf(cal, e);
        // Rows are sized n+1 so indices 1..n hold the points. A nonzero count replaces the
        // electrode's old points entirely.
        pts[1] = QList<float>(n + 1, 0.0f);
        pts[2] = QList<float>(n + 1, 0.0f);
        for (int i = 1; i <= n; ++i) {
            if (const auto err = single(&pts[1][i]))
                return err;
            if (const auto err = single(&pts[2][i]))
                return err;
        }
    }
    return std::nullopt;
}

bool OpenPhCalibrationFile(const QString& fileName)
{
    core::State& s = core::state();
    QString path = fileName;
    // An empty name opens the file dialog. Cancel or an empty reply returns false with no message.
    if (path.isEmpty()) {
        const plat::FileReply reply =
            plat::prompts().openFile({QString(), kCalibrationFilter, s.paths.DialogFolder, QString()});
        if (!reply.accepted || reply.path.isEmpty())
            return false;
        path = withFolder(reply.path);
    }
    // The hourglass while the file is read; the normal pointer before any message.
    plat::BusyPointer busy;
    // A missing file is reported with its own text before any opening is tried.
    if (!QFileInfo::exists(path)) {
        busy.release();
        plat::showMessage(core::fileNotFoundText(path), plat::kAppTitle, plat::Icon::Warning);
        return false;
    }
    // Every later failure releases the busy pointer before the warning and returns false with the
    // shared state untouched.
    auto refuse = [&path, &busy](const core::FileError& e) {
        busy.release();
        plat::showMessage(core::openingErrorText(e, path), plat::kAppTitle, plat::Icon::Warning);
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(core::fileErrorOf(file));
    const QByteArray bytes = file.readAll();
    // A read error after a successful open is refused too, so a partly read file is never parsed.
    if (file.error() != QFileDevice::NoError)
        return refuse(core::fileErrorOf(file));
    file.close();

    // Read into copies and take them only when the whole file is sound, so a bad
    // file never leaves a count ahead of its points.
    core::PhCalibration cal = s.ph;
    std::array<QString, 3> serials = s.calInfo.CalSerials;
    if (const auto error = parsePhCalibrationFile(bytes, cal, serials))
        return refuse(*error);
    cal.PhPointCount[0] = s.ph.PhPointCount[0];
    s.ph = std::move(cal);
    // Only serial slots 1 and 2 are taken from the file; slot 0 stays as it was.
    s.calInfo.CalSerials[1] = serials[1];
    s.calInfo.CalSerials[2] = serials[2];
    return true;
}

bool SavePhCalibrationFile()
{
    core::State& s = core::state();
    const plat::FileRequest request{QString(), kCalibrationFilter, s.paths.DialogFolder, QString()};
    QString path;
    // Answering No to the replace question shows the Save dialog again. Only cancel or an empty
    // name leaves without writing.
    for (;;) {
        const plat::FileReply reply = plat::prompts().saveFile(request);
        if (!reply.accepted || reply.path.isEmpty())
            return false;
        path = withFolder(reply.path);
        // The extension goes by the file's own name, never by its folder's.
        if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
            path += QStringLiteral(".CLI");
        if (!QFileInfo::exists(path))
            break;
        const plat::Answer replace = plat::prompts().message(
            {path + kReplaceQuestion, QString(), plat::Buttons::YesNo, plat::Answer::Yes, plat::Icon::None});
        if (replace == plat::Answer::Yes)
            break;
    }
    plat::BusyPointer busy;
    // A failed write shows the saving error and returns before LastCaliFile is touched.
    if (const auto error = core::writeWholeFile(path, phCalibrationFileBytes(s.ph, s.calInfo.CalSerials))) {
        busy.release();
        core::showFileError(*error, QStringLiteral("Saving"), path, plat::kAppTitle);
        return false;
    }
    busy.release();
    // The settings file is updated only after the calibration file was written.
    core::WriteIniString(kCalibrationSection, kLastCaliFileKey, path, s.paths.IniPath);
    return true;
}

qint16 fncCheckPhCalibration(qint16 electrode, qint16 bufferCount)
{
    const core::PhCalibration& cal = core::state().ph;
    bool usable = false;
    // Only electrode 1 or 2 with at least two buffers is examined; anything else falls through to
    // the message.
    if ((electrode == 1 || electrode == 2) && bufferCount >= 2) {
        const auto& pts = pointsOf(cal, electrode);
        const int b = bufferCount;
        const int a = bufferCount - 1;
        // Only the last two buffers are examined.
        const float d = pointAt(pts[1], b) - pointAt(pts[1], a);
        // Equal buffer pH values would divide by zero and count as unusable. For example, pH 7
        // then 4 with 0 and 180 mV gives d = -3 and slope = (0 - 180) / -3 = 60, which is usable.
        if (d != 0.0f) {
            const float slope = (pointAt(pts[2], a) - pointAt(pts[2], b)) / d;
            // A zero slope (equal mV) or a non-finite one is unusable.
            usable = slope != 0.0f && std::isfinite(slope);
        }
    }
    if (usable)
        return 1;
    plat::prompts().message({kBadCalibration, QString(), plat::Buttons::Ok, plat::Answer::Ok, plat::Icon::None});
    return 0;
}

bool phCalibrationInMemory()
{
    const core::PhCalibration& cal = core::state().ph;
    // One buffer on either electrode counts as in memory, though electrodeCalibrated still wants
    // two.
    return cal.PhPointCount[1] != 0 || cal.PhPointCount[2] != 0;
}

bool electrodeCalibrated(int electrode)
{
    if (electrode != 1 && electrode != 2)
        return false;
    // Any electrode other than 1 or 2 is not calibrated.
    return core::state().ph.PhPointCount[std::size_t(electrode)] >= 2;
}

QString latestPhCalibrationFile()
{
    const QString ini = core::state().paths.IniPath;
    QString name = core::fncReadIniString(kCalibrationSection, kLastCaliFileKey, ini);
    // An empty LastCaliFile, or one that names no existing file, falls back to the default. The
    // default path is not checked; opening it reports a missing file.
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        QString shipped = core::fncReadIniString(kCalibrationSection, kDefaultFileKey, ini);
        // A settings file that could not take the key still has the shipped file beside the program.
        if (shipped.isEmpty())
            shipped = kDefaultCalibrationName;
        name = core::state().paths.AppFolder + shipped;
    }
    return name;
}

void LoadLatestPhCalibration() { OpenPhCalibrationFile(latestPhCalibrationFile()); }

void ProvideDefaultCalibrationKey()
{
    core::IniDocument ini(core::state().paths.IniPath);
    // An existing non-empty DefaultFile is kept as it is.
    if (ini.unreadable() || !ini.value(kCalibrationSection, kDefaultFileKey).isEmpty())
        return;
    ini.setValue(kCalibrationSection, kDefaultFileKey, kDefaultCalibrationName);
    // A read-only program folder keeps its file; the loading then reports the
    // missing default calibration when it is needed.
    (void)core::writeWholeFile(ini.path(), ini.bytes());
}

QString bufferListText(const QList<float>& phRow, int count)
{
    QStringList values;
    // The loop stops at count or at the row's end, whichever comes first, and skips index 0. A
    // count of 0 gives an empty text.
    for (int i = 1; i <= count && i < phRow.size(); ++i)
        values << core::shortNumber(phRow[i]);
    return values.join(QStringLiteral(", "));
}

} // namespace ph
