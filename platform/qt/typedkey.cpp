#include "platform/qt/typedkey.h"

#include <QKeyEvent>

namespace plat {

char16_t typedCharacter(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    const QString text = key->text();
    // 7Fh types nothing whichever key carries it (the keypad's Delete, say).
    if (text.isEmpty() || text.at(0) == QChar(0x7F))
        return 0;
    return text.at(0).unicode();
}

} // namespace plat
