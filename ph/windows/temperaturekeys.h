#pragma once
// The keys typed into a pH window's temperature boxes (°C and °F). The other unit's
// box follows the text itself (core::TemperaturePair); here a text that holds no
// temperature (core::typedTemperature: a decimal comma, a value beyond single
// precision) is refused with the boxes' message. A key typed over such a text is
// judged on the text it makes, and a refusal already shown is not shown again
// while the text stays refused: the message would take the keys the user types next.
#include <QSet>

class QKeyEvent;
class QWidget;

namespace ph {

class TemperatureKeys {
public:
    // A key for `box` (a line edit or a text edit), before the box sees it;
    // `celsius` says whether `box` is the °C one. True when the key was delivered
    // here: the caller's event filter then stops it.
    bool keyPressed(QWidget* box, bool celsius, QKeyEvent* key);
    // The window refused the box's text itself (at OK, at Save Data).
    void refusalShown(QWidget* box) { m_refused.insert(box); }

private:
    // Whether the box's text holds a temperature; a refused one shows the message
    // only when `refuse` is set and it was not shown yet.
    bool judge(QWidget* box, bool celsius, bool refuse);

    QSet<const QWidget*> m_refused; // boxes whose refused text has had its message
    bool m_delivering = false;
};

} // namespace ph
