#pragma once
// The printer-ready check. Readings come from the print target (the Qt side reads the
// default printer's state); the judgement of successive pairs is here, so tests give
// it readings directly.
#include <QString>
#include <functional>

namespace printing {

inline constexpr float kReadyReading = -4096.0f;
inline constexpr float kNotReadyReading = 0.0f;

using StatusReading = std::function<float()>;

// Takes samples + 1 readings (samples 0..3) and judges the pairs in order: two that
// differ give 0, two of 0 give -1, two of -4096 give 1; no deciding pair gives 0.
int fncPrinterReady(int samples, const StatusReading& reading);

inline const QString kNotReadyText = QStringLiteral(
    "The printer is not ready, please check the connection, or if you use Printer/Interface switch box, "
    "make sure it is switched to the Printer");
inline const QString kPrintFailedText = QStringLiteral("The graph could not be printed.");

} // namespace printing
