#pragma once
// The keys typed into a pH window's temperature boxes (°C and °F). At every key
// that types something the other unit's box follows this box's text as it stood
// before the key, as these boxes always have. A text that holds no temperature (a
// decimal comma, a value beyond single precision) is refused with the boxes'
// message; a key typed over such a text is judged on the text it makes, and a
// refusal already shown is not shown again while the text stays refused: the
// message would take the keys the user types next.
#include <QSet>
#include <QString>
#include <optional>

class QKeyEvent;
class QWidget;

namespace ph {

class TemperatureKeys {
public:
    // A key for `box` (a line edit or a text edit), before the box sees it. `other`
    // is the other unit's box, `celsius` says whether `box` is the °C one. True when
    // the key was delivered here: the caller's event filter then stops it.
    bool keyPressed(QWidget* box, QWidget* other, bool celsius, QKeyEvent* key);
    // The window refused the box's text itself (at OK, at Save Data).
    void refusalShown(QWidget* box) { m_refused.insert(box); }
    // The temperature a box's text gives in the other unit; nothing for a text that
    // holds no temperature (a decimal comma, a value beyond single precision in
    // either unit). `celsius` says whether the text is in °C.
    static std::optional<float> otherUnit(const QString& text, bool celsius);

private:
    // Converts the box's text into the other box; false when the text is refused,
    // which shows the message only when `refuse` is set and it was not shown yet.
    bool judge(QWidget* box, QWidget* other, bool celsius, bool refuse);

    QSet<const QWidget*> m_refused; // boxes whose refused text has had its message
    bool m_delivering = false;
};

} // namespace ph
