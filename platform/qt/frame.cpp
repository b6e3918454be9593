/*
 * Draws a captioned frame as an etched rectangle whose top line runs through the middle of the
 * caption, which sits on a band of window colour that breaks the line. Also gives a window a
 * raised panel edge, refitted to the window's size by an event filter on each resize and show.
 */
#include "platform/qt/frame.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>

namespace plat {

void Frame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QFontMetrics fm(font());
    const QString caption = title();
    // Half the font height drops the top line to the caption's middle; with no caption the box
    // starts at the widget's top.
    const int top = caption.isEmpty() ? 0 : fm.height() / 2;
    // An etched line: a dark line with a light one just inside it.
    const QRect box = rect().adjusted(0, top, -1, -1);
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(pal.color(QPalette::Light));
    p.drawRect(box.adjusted(1, 1, 0, 0));
    if (caption.isEmpty())
        return;
    // The band starts 6 pixels in and is 4 wider than the text, so the centred caption clears the
    // broken line by 2 pixels each side.
    const QRect band(6, 0, fm.horizontalAdvance(caption) + 4, fm.height());
    p.fillRect(band, pal.color(QPalette::Window));
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(band, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
}

namespace {
class EdgeFitter : public QObject {
public:
    EdgeFitter(QWidget* window, QFrame* edge) : QObject(window), m_edge(edge) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
            m_edge->setGeometry(static_cast<QWidget*>(watched)->rect());
            // Lowering keeps the edge beneath the window's other children, which a refit would
            // otherwise leave it covering.
            m_edge->lower();
        }
        // Returning false lets the window handle its own resize and show as usual.
        return false;
    }

private:
    QFrame* m_edge;
};
} // namespace

void addWindowEdge(QWidget* window)
{
    auto* edge = new QFrame(window);
    edge->setFrameStyle(QFrame::Panel | QFrame::Raised);
    edge->setLineWidth(2);
    // Clicks pass through the edge to the controls beneath it.
    edge->setAttribute(Qt::WA_TransparentForMouseEvents);
    edge->setGeometry(window->rect());
    edge->lower();
    window->installEventFilter(new EdgeFitter(window, edge));
}

} // namespace plat
