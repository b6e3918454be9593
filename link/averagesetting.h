#pragma once
// Average Setting: the input box every on-line screen offers for the number of
// readings averaged per measurement.
#include <QString>
#include <optional>

namespace lnk {

inline const QString kAveragePrompt = QStringLiteral(
    "For experienced operators using on-line measurement only!         Please type in the "
    "number of readings (taken at 1 sec. intervals) to be averaged for each measurement, "
    "in the box below");
inline const QString kAverageTitle = QStringLiteral("Average Setup");
inline const QString kAverageOutOfRange = QStringLiteral("Data out of range, please re-enter");

// The count an answer gives: its leading number rounded (halves to even); 0, no
// number, an empty answer and a result of 0 or less give 1. Nothing when the count
// would pass 32767 or the answer holds a decimal comma ("2,5").
std::optional<qint16> averageCountOfAnswer(const QString& answer);

// Asks for the count with the present AverageCount as default answer. A usable
// answer becomes AverageCount, the averaging buffers are cleared for it, and the
// running measurement refills them from its next reading (ReadingCounter kept).
// An answer beyond 32767 is refused with a message and the old count kept; the
// result is false then.
bool AverageSetting();

} // namespace lnk
