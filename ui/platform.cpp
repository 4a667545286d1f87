/*
 * Splits a file dialog's filter into its descriptions and patterns, names the application, and
 * converts between numbers and text. The integer conversion accepts only an optional sign and
 * digits within int's range, and throws HandlerError otherwise.
 */
#include "ui/platform.h"

#include <QCoreApplication>

#include <limits>

namespace veltrim {

HandlerError::HandlerError(const QString& message) : std::runtime_error(message.toStdString()) {}

QStringList FileDialog::Descriptions() const {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Even elements are descriptions and odd ones are patterns; a trailing element without a
    // pattern is dropped, so "a|*.a|b" gives only "a".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
    return out;
}

QStringList FileDialog::Patterns() const {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) out << parts[i + 1];
    return out;
}

QString ApplicationTitle() { return QStringLiteral("Veltrim"); }

int StrToInt(const QString& text) {
    const auto refuse = [&text] {
        return HandlerError(QCoreApplication::translate("Platform", "'%1' は整数ではありません").arg(text));
    };
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) i = 1;
    // An empty text or a lone sign has no digits and is refused.
    if (i == text.size()) throw refuse();
    // Accumulate as a negative number, whose range reaches one further.
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') throw refuse();
        // Accumulating negatively lets "-2147483648" end at exactly the int minimum, while
        // "2147483648" passes the loop and is refused below.
        value = value * 10 - (c - u'0');
        if (value < std::numeric_limits<int>::min()) throw refuse();
    }
    if (!negative) {
        if (value < -static_cast<long long>(std::numeric_limits<int>::max())) throw refuse();
        value = -value;
    }
    return static_cast<int>(value);
}

QString FloatToStr(double value) {
    QString text = QString::number(value, 'g', 15);
    // Only -0.0 formats as "-0"; it is shown as "0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

}  // namespace veltrim
