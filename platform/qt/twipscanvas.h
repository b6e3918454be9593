#pragma once
// A widget with persistent drawing in twips: what is drawn stays on a backing
// image until clear(), so repaints never lose a graph. It keeps no record of what
// it drew, unless a test asks for one.
#include "platform/qt/paintersurface.h"

#include <QWidget>
#include <memory>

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
    // A drawing grown for a larger window: every position drawn is multiplied by
    // `zoom` (1 draws as designed); texts, dots and line widths keep their size.
    // The record keeps the positions as drawn. Set it before drawing.
    void setZoom(double zoom) { m_zoom = zoom; }
    double zoom() const { return m_zoom; }
    const QImage& image() const { return m_surface.image(); }

    // Tests: canvases made while this is on keep a record of what they drew since
    // their last clear(); record() is null on the others.
    static void setKeepRecords(bool keep);
    const RecordingSurface* record() const { return m_record.get(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    ImageSurface m_surface;
    std::unique_ptr<RecordingSurface> m_record;
    double m_zoom = 1.0;
};

} // namespace plat
