#pragma once
// Which character a key press types: the one rule every box's key check judges by.
class QKeyEvent;

namespace plat {

// The character code the key types into a box: 13 for Enter (either key), 8 for
// BackSpace, the key's own character otherwise (control codes such as Ctrl+C's 3
// included), and 0 for a key that types nothing: the arrows, Home, End, Tab (which
// moves the focus), a lone modifier, and Delete. X gives Delete the character 7Fh,
// but Delete only deletes: it reaches the box and is never judged as typed.
char16_t typedCharacter(const QKeyEvent* key);

} // namespace plat
