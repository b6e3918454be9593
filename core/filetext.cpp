#include "core/filetext.h"

#include <QStringDecoder>
#include <cstring>
#include <optional>

namespace core {

namespace {

QByteArray markedUtf8(const QString& text) { return kUtf8Mark + text.toUtf8(); }

// UTF-8 after the mark, or nothing when the bytes are not valid UTF-8. A further
// mark at their start is the text's first character: Qt's decoder would drop it.
std::optional<QString> utf8Text(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes); // the decoding runs on conversion
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

bool fitsLatin1(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

bool validUtf8(const QByteArray& bytes) { return utf8Text(bytes).has_value(); }

DecodedText decodeFileText(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8Mark)) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(kUtf8Mark.size());
        if (std::optional<QString> text = utf8Text(rest))
            return {std::move(*text), {true, true}};
        // A mark in front of bytes that are no UTF-8: a foreign file, kept as it came.
        return {QString::fromLatin1(rest), {true, false}};
    }
    return {QString::fromLatin1(bytes), {false, false}};
}

QString fileText(const QByteArray& bytes) { return decodeFileText(bytes).text; }

QByteArray fileBytes(const QString& text) { return fileBytes(text, TextForm{}); }

QByteArray fileBytes(const QString& text, TextForm form)
{
    if (form.utf8 || !fitsLatin1(text))
        return markedUtf8(text);
    const QByteArray latin1 = text.toLatin1();
    if (!form.mark)
        return latin1.startsWith(kUtf8Mark) ? markedUtf8(text) : latin1;
    // Behind the mark, Latin-1 reads back only while it is no valid UTF-8.
    return validUtf8(latin1) ? markedUtf8(text) : kUtf8Mark + latin1;
}

bool holdsText(const QByteArray& bytes)
{
    const auto allowed = [](unsigned char c) {
        return c >= 0x20 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == 0x1a;
    };
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Eight bytes at a time, so a file of many megabytes is checked at once: a word
    // with no byte below 20h needs no closer look.
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if (((w - 0x20 * ones) & ~w & highs) == 0)
            continue;
        for (int k = 0; k < 8; ++k)
            if (!allowed(static_cast<unsigned char>(p[i + k])))
                return false;
    }
    for (; i < n; ++i)
        if (!allowed(static_cast<unsigned char>(p[i])))
            return false;
    return true;
}

bool isUtf8Text(const QByteArray& bytes) { return decodeFileText(bytes).form.utf8; }

QByteArray appendedBytes(const QString& text, bool utf8File)
{
    return utf8File || !fitsLatin1(text) ? text.toUtf8() : text.toLatin1();
}

} // namespace core
