#pragma once
// What the three calculators share: the texts of a window's boxes with the clearing
// rule that runs inside every write, the key filter, the messages, and the unit
// conversions that raise an arithmetic fault instead of giving inf.
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

namespace calculators {

// Where the input focus goes after a computation: the ion list or a box.
inline constexpr int kIonList = -1;

// The last ion a calculator's list offers ("SCN"); "pH(Hydrogen)" and the custom
// ion are not offered.
inline constexpr int kLastListedIon = 23;

class BoxModel {
public:
    explicit BoxModel(int count);
    virtual ~BoxModel() = default;
    BoxModel(const BoxModel&) = delete;
    BoxModel& operator=(const BoxModel&) = delete;

    int count() const { return int(m_texts.size()); }
    const QString& text(int box) const { return m_texts.at(box); }
    bool isEmpty(int box) const { return m_texts.at(box).isEmpty(); }
    bool isEnabled(int box) const { return m_enabled.at(box); }
    // The leading number of the box's text; an empty text reads as 0. A decimal
    // comma ("118,5") is never read as the number before it: it raises an arithmetic
    // fault, for the paths that compute without an Enter.
    double read(int box) const;
    // The first box the user types into whose text holds a decimal comma, or -1.
    // Enter refuses such an entry with the calculator's wrong-data message.
    int boxWithDecimalComma() const;

    // Writes a box's text, as the user's typing or a computation does. A change runs
    // the clearing rule at once; writing the text a box holds already changes nothing.
    void setText(int box, const QString& text);
    void setEnabled(int box, bool enabled);

    int ion() const { return m_ion; }
    int focus() const { return m_focus; }

    // Called after every change of a box's text or enabled state, so a window shows it
    // before any message that follows.
    std::function<void(int box)> changed;

protected:
    // Enter's refusal of a decimal comma in a box the user types into: the
    // window's wrong-data message, and the focus goes to that box. True when refused.
    bool refusedDecimalComma(const QString& message);

    // True for a box the user types a number into; the others hold the window's
    // results, which may group thousands with a comma.
    virtual bool typedInput(int box) const { (void)box; return true; }

    // The window's clearing rule for a box whose text has just become empty.
    virtual void emptied(int box) { (void)box; }

    int m_ion = -1;
    int m_focus = kIonList;

private:
    QList<QString> m_texts;
    QList<bool> m_enabled;
};

// A message with an OK button; calculator messages carry an empty title unless
// they name one.
void tell(const QString& text, const QString& title = QString());
// An arithmetic fault inside a computation: "Data out of range, please try again"
// with the program's title.
void reportArithmeticFault();

inline constexpr char16_t kEnter = 13;
inline constexpr char16_t kBackspace = 8;
// True when the key passes the filter without a word: Backspace, "." and the digits,
// plus any of `extra`.
bool keyPasses(char16_t key, QStringView extra = {});

// ppm to mol/L and back for an ion of the list, as the core conversions give them,
// but a result beyond its number type is an arithmetic fault.
float ppmToMolar(double ppm, int ion);
double molarToPpm(double molar, int ion);

// The picture formats of the calculators.
QString ppmText(double value);   // "#0.000"
QString molarText(float value);  // "#.000E-0"

} // namespace calculators
