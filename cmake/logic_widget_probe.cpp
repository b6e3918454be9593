// Compiled against the logic library's include paths only; it must fail.
#include <QWidget>
int probe() { return sizeof(QWidget); }
