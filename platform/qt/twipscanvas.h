#pragma once
// A widget with persistent drawing in twips: what is drawn stays on a backing
// image until clear(), so repaints never lose a graph.
#include "platform/surface.h"

#include <QImage>
#include <QWidget>

namespace plat {

class TwipsCanvas : public QWidget, public Surface {
    Q_OBJECT
public:
    explicit TwipsCanvas(QWidget* parent = nullptr);

    void drawLine(double x1, double y1, double x2, double y2, int colour, Pen pen = Pen::Solid,
                  int width = 1) override;
    void drawPoint(double x, double y, int colour, int width = 1) override;
    void drawText(double x, double y, const QString& text, const FontSpec& font, int colour = 0) override;
    void clear() override;

    void setBackgroundColour(int paletteIndex);
    const QImage& image() const { return m_image; }
    // Everything drawn since the last clear, for tests.
    RecordingSurface recorder;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void ensureImage();
    QImage m_image;
    QColor m_background = Qt::white;
};

} // namespace plat
