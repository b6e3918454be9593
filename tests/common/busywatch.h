#pragma once
// Watches the hourglass pointer for its life: every change, in order, with the
// number of messages shown before it, so a case can tell that the pointer was
// back to normal before a message.
#include "platform/busy.h"
#include "tests/common/testsupport.h"

#include <QList>
#include <QString>

namespace testing {

class BusyWatch {
public:
    struct Change {
        bool busy;
        int messagesBefore;
    };
    BusyWatch()
        : m_previous(plat::setBusyPointerHandler(
              [this](bool busy) { changes.append({busy, int(testing::prompts().messages.size())}); }))
    {
    }
    ~BusyWatch() { plat::setBusyPointerHandler(m_previous); }
    BusyWatch(const BusyWatch&) = delete;
    BusyWatch& operator=(const BusyWatch&) = delete;

    // "+" for each hourglass shown, "-" for each normal pointer, in order.
    QString pattern() const
    {
        QString p;
        for (const Change& c : changes)
            p += c.busy ? QLatin1Char('+') : QLatin1Char('-');
        return p;
    }

    QList<Change> changes;

private:
    std::function<void(bool)> m_previous;
};

} // namespace testing
