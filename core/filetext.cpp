#include "core/filetext.h"

#include <QStringDecoder>

namespace core {

bool fitsLatin1(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

QByteArray fileBytes(const QString& text) { return fileBytes(text, false); }

QByteArray fileBytes(const QString& text, bool utf8File)
{
    return utf8File || !fitsLatin1(text) ? text.toUtf8() : text.toLatin1();
}

bool validUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // the decoding runs on conversion
    return !decoder.hasError();
}

namespace {

bool hasHighByte(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7f)
            return true;
    return false;
}

} // namespace

bool isUtf8Text(const QByteArray& bytes) { return hasHighByte(bytes) && validUtf8(bytes); }

QString fileText(const QByteArray& bytes)
{
    if (!hasHighByte(bytes))
        return QString::fromLatin1(bytes);
    // One decoding both checks the bytes and gives the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace core
