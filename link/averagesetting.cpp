#include "link/averagesetting.h"
#include "core/numtext.h"
#include "core/state.h"
#include "platform/prompts.h"

namespace lnk {

std::optional<qint16> averageCountOfAnswer(const QString& answer)
{
    // A decimal comma ("2,5") is out of range, never the 2 before it.
    const std::optional<double> typed = core::typedNumber(answer);
    if (!typed)
        return std::nullopt;
    const double value = *typed;
    if (value == 0.0)
        return qint16(1);
    const std::optional<qint16> rounded = core::toInt16(value);
    if (!rounded)
        return value < 0.0 ? std::optional<qint16>(qint16(1)) : std::nullopt;
    return qint16(qMax<qint16>(1, *rounded));
}

bool AverageSetting()
{
    core::Readings& r = core::state().readings;
    // Cancel returns an empty text, which counts as 1 like any answer without a number.
    const plat::InputReply reply =
        plat::prompts().input({kAveragePrompt, kAverageTitle, core::shortNumber(double(r.AverageCount))});
    const std::optional<qint16> count = averageCountOfAnswer(reply.accepted ? reply.text : QString());
    if (!count) {
        plat::showMessage(kAverageOutOfRange, QString());
        return false;
    }
    r.AverageCount = *count;
    r.AverageWindow = QList<float>(*count + 1, 0.0f);
    for (auto& row : r.AverageHistory)
        row = QList<float>(*count + 1, 0.0f);
    // Zeros are no readings: the next reading fills the new window as a first one does.
    r.AverageReseed = true;
    return true;
}

} // namespace lnk
