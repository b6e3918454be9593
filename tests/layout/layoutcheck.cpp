/*
 * Walks a window's widget tree and reports each geometry fault as one readable line. layoutFaults
 * starts check at the window. check visits each visible child, tests it against its parent's
 * bounds, and uses cutText to test its caption against its size. It descends unless isLeaf marks
 * the control as the toolkit's own, then compares every pair of siblings. An overlap passes when
 * the caller allows the pair by controlName or when coversOnlyBlank finds that only blank area is
 * covered.
 */
#include "tests/layout/layoutcheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>

namespace layouttest {

namespace {

QString shownText(const QString& caption)
{
    // The doubled pair is parked as a control character, the lone ampersands are removed, then the
    // pair comes back as one: "&Save && Exit" becomes "Save & Exit".
    QString t = caption;
    t.replace(QLatin1String("&&"), QLatin1String("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// Controls whose inside belongs to the toolkit: their children are not ours.
bool isLeaf(const QWidget* w)
{
    // check() stops descending at these, so their internal parts are neither bounds-checked nor
    // compared for overlap.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QMenuBar*>(w)
        || qobject_cast<const QTabBar*>(w);
}

QString rectText(const QRect& r)
{
    // QRect(10, 20, 30, 40) gives "(10,20 30x40)".
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The caption does not fit its control.
QString cutText(const QWidget* w)
{
    // Returns an empty string when the caption fits, otherwise the needed and available pixels;
    // only labels and buttons are measured, and every other control passes.
    const QFontMetrics fm = w->fontMetrics();
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        const QString text = l->text();
        // Rich text is skipped, since the font metrics of the raw string would count its markup.
        if (text.trimmed().isEmpty() || Qt::mightBeRichText(text))
            return {};
        const QRect inside = l->contentsRect();
        if (l->wordWrap()) {
            // A wrapped label is judged by height: heightForWidth gives the height its text needs
            // at the label's current width.
            const int needed = l->heightForWidth(l->width());
            return needed > l->height() ? QStringLiteral("text needs %1 px of height, has %2").arg(needed).arg(l->height())
                                        : QString();
        }
        // Unwrapped text is as wide as its widest line, each line trimmed so leading or trailing
        // blanks do not count.
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, fm.horizontalAdvance(line.trimmed()));
        if (widest > inside.width())
            return QStringLiteral("text needs %1 px, has %2").arg(widest).arg(inside.width());
        return {};
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = shownText(b->text());
        if (text.trimmed().isEmpty())
            return {};
        // The width starts from the drawn caption. Check boxes and radio buttons add their
        // indicator and its spacing from the style, other buttons a flat 4 px. The total is
        // compared with the whole control width.
        int needed = fm.horizontalAdvance(text);
        if (qobject_cast<const QCheckBox*>(w))
            needed += w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                + w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        else if (qobject_cast<const QRadioButton*>(w))
            needed += w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
                + w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        else
            needed += 4;
        return needed > w->width() ? QStringLiteral("text needs %1 px, has %2").arg(needed).arg(w->width()) : QString();
    }
    return {};
}

// The part of a control that shows something: a label's text, a bare frame's
// edge, every other control whole. Null for a blank label.
QRect textRect(const QLabel* l)
{
    const QString text = l->text();
    if (text.trimmed().isEmpty())
        return {};
    const QRect inside = l->contentsRect();
    QRect r;
    // Wrapped text starts at the contents' top left at full width, no taller than the contents or
    // its needed height; otherwise the style places it by the label's alignment, so the rectangle
    // covers only where glyphs go.
    if (l->wordWrap())
        r = QRect(inside.topLeft(), QSize(inside.width(), qMin(inside.height(), l->heightForWidth(l->width()))));
    else
        r = l->style()->itemTextRect(l->fontMetrics(), inside, int(l->alignment()), l->isEnabled(), text);
    // Moved into the parent's coordinates so it can be intersected with sibling geometry.
    return r.translated(l->pos());
}

// A control above a label or a bare frame may cover its blank part: the caption
// and everything the upper control shows stay readable. A drawing area that fills
// its parent's corner below every other control is the page the controls stand on.
bool coversOnlyBlank(const QWidget* lower, const QWidget* upper)
{
    const QWidget* parent = lower->parentWidget();
    // Lower must sit at the parent's origin, wholly contain upper and be the parent's first direct
    // child.
    if (lower->pos() == QPoint(0, 0) && lower->geometry().contains(upper->geometry())
        && parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0) == lower)
        return true;
    if (const auto* l = qobject_cast<const QLabel*>(lower)) {
        const QRect text = textRect(l);
        // As in check(), a shared strip one pixel wide or high covers nothing; a blank label's
        // null rectangle yields an empty intersection and passes.
        const QRect common = text & upper->geometry();
        return common.width() <= 1 || common.height() <= 1;
    }
    // The class name is compared exactly, so a QFrame subclass is not a bare frame and its overlap
    // is reported.
    return QString::fromLatin1(lower->metaObject()->className()) == QLatin1String("QFrame");
}

void check(QWidget* parent, const QString& path, const Allowed& allowed, QStringList& faults)
{
    const QRect inside(QPoint(0, 0), parent->size());
    QList<QWidget*> shown;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Top-level windows and children hidden within this parent are left out of both the bounds
        // checks and the overlap pairs.
        if (!w || w->isWindow() || !w->isVisibleTo(parent))
            continue;
        shown << w;
        const QString name = path + QLatin1Char('/') + controlName(w);
        if (!inside.contains(w->geometry()))
            faults << QStringLiteral("%1 %2 outside %3").arg(name, rectText(w->geometry()), rectText(inside));
        const QString cut = cutText(w);
        if (!cut.isEmpty())
            faults << QStringLiteral("%1 cut: %2").arg(name, cut);
        // The recursion extends the path with this control's name, so nested faults read as
        // parent/child/grandchild.
        if (!isLeaf(w))
            check(w, name, allowed, faults);
    }
    // Only siblings are compared, each pair once, the earlier one as the lower.
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            // Edges that share one pixel (designed twips that round onto the same
            // pixel) cover nothing.
            const QRect common = shown[i]->geometry() & shown[j]->geometry();
            if (common.width() <= 1 || common.height() <= 1)
                continue;
            const QString a = controlName(shown[i]), b = controlName(shown[j]);
            // Either order of the names matches an allowed pair.
            if (allowed.contains({a, b}) || allowed.contains({b, a}))
                continue;
            // shown[] is in stacking order: the later one lies above.
            if (coversOnlyBlank(shown[i], shown[j]))
                continue;
            faults << QStringLiteral("%1: %2 %3 overlaps %4 %5")
                          .arg(path, a, rectText(shown[i]->geometry()), b, rectText(shown[j]->geometry()));
        }
}

} // namespace

QString controlName(const QWidget* w)
{
    // Names Qt gives its own widgets start with qt_ and fall through to class and caption.
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        return w->objectName();
    QString caption;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        caption = l->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        caption = shownText(b->text());
    // Whitespace collapses and the caption is cut to 24 characters, so allowed pairs must quote
    // captions at that length.
    caption = caption.simplified().left(24);
    // Namespace qualifiers are dropped: ns::Foo is reported as Foo.
    const QString cls = QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1);
    // A QLabel reading Ref. : with no object name becomes QLabel "Ref. :"; a control without a
    // caption is just its class.
    return caption.isEmpty() ? cls : cls + QStringLiteral(" \"") + caption + QLatin1Char('"');
}

QStringList layoutFaults(QWidget* window, const Allowed& allowed)
{
    QStringList faults;
    // The window's own name heads every path.
    check(window, controlName(window), allowed, faults);
    return faults;
}

} // namespace layouttest
