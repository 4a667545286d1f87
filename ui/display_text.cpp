#include "ui/display_text.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <optional>

namespace veltrim {
namespace {

// Decodes strictly.  When the bytes were cut at `limit`, a character cut in
// two at the end is left out rather than counted as an error.
std::optional<QString> Decode(QStringDecoder decoder, const QByteArray& bytes) {
    if (!decoder.isValid()) return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString ByteByByte(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 0x80 && byte < 0xA0 ? QChar(0xFFFD) : QChar(byte);
    }
    return text;
}

QString WithVisibleControls(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;  // CR LF breaks the line once
        if (c == u'\n' || c == u'\t') {
            shown += QChar(c);
        } else if (c < 0x20) {
            shown += QChar(char16_t(0x2400 + c));
        } else if (c == 0x7F) {
            shown += QChar(char16_t(0x2421));
        } else if (c >= 0x80 && c < 0xA0) {
            shown += QChar(0xFFFD);
        } else {
            shown += QChar(c);
        }
    }
    return shown;
}

}  // namespace

QString DisplayText(const QByteArray& bytes, qsizetype limit) {
    const bool cut = bytes.size() > limit;
    const QByteArray shown = cut ? bytes.left(limit) : bytes;
    // Stateful decoders keep an unfinished character at the end to themselves;
    // stateless ones count it as an error.
    const auto flags = cut ? QStringConverter::Flag::Default : QStringConverter::Flag::Stateless;
    std::optional<QString> text = Decode(QStringDecoder(QStringConverter::Utf8, flags), shown);
    if (!text) text = Decode(QStringDecoder("windows-31j", flags), shown);
    if (!text) text = ByteByByte(shown);
    return WithVisibleControls(*text);
}

QString CutNote(qsizetype shown, qsizetype whole) {
    return QCoreApplication::translate("DisplayText", "（大きいため、最初の%1バイトだけを表示しています。全体は%2バイトです。）").arg(shown).arg(whole);
}

}  // namespace veltrim
