#pragma once
// A captioned frame drawn as the laboratory's screens were laid out: the caption
// sits on the top line, so the controls placed near the top of the frame clear
// the line instead of sitting on it.
#include <QGroupBox>

namespace plat {

class Frame : public QGroupBox {
public:
    explicit Frame(const QString& caption, QWidget* parent = nullptr) : QGroupBox(caption, parent) {}
    explicit Frame(QWidget* parent = nullptr) : QGroupBox(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The raised edge of a window shown without a title bar, kept to the window's
// size; without it a grey dialog melts into the grey window beneath it.
void addWindowEdge(QWidget* window);

} // namespace plat
