#include "face/clip_number.h"

#include "ground/settings.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace ClipNumber {

QString copyText(double v) {
    if (std::isnan(v))
        v = 0.0;
    else if (std::isinf(v))
        v = v > 0 ? DBL_MAX : -DBL_MAX;
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? QString::fromLatin1(buf.data(), int(end - buf.data())) : QStringLiteral("0");
}

namespace {

// A plain number: optional sign, digits with at most one ".", optional exponent; nothing else. The
// standard reader would also take "inf", "nan" and hexadecimal, which a user never means on a calculator.
std::optional<double> readPlain(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || text.size() != bytes.size()) return std::nullopt;
    for (char c : bytes) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) return std::nullopt;
    }
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (*first == '+') ++first;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> readLocale(const QLocale& locale, const QString& text) {
    bool ok = false;
    const double v = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A number grouped with the calculator's thousands separator, as the display writes it: "1,234.5" while
// "." is the decimal point, "1.234,5" while it is ",". A first group of one to three digits, then groups of
// exactly three; anything else is not a grouped number.
std::optional<double> readGrouped(const QString& text) {
    const QString group = QString::fromStdString(Settings_Vars::thSep);
    const QString point = QString::fromStdString(Settings_Vars::decSep);
    if (group.size() != 1 || point.size() != 1 || group == point) return std::nullopt;
    const QRegularExpression grouped(
        QStringLiteral("^[+-]?[0-9]{1,3}(?:%1[0-9]{3})+(?:%2[0-9]+)?$")
            .arg(QRegularExpression::escape(group), QRegularExpression::escape(point)));
    if (!grouped.match(text).hasMatch()) return std::nullopt;
    QString plain = text;
    return readPlain(plain.remove(group).replace(point, QLatin1String(".")));
}

} // namespace

std::optional<double> parse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (auto v = readPlain(trimmed)) return v;
    QLocale user;
    user.setNumberOptions(QLocale::RejectGroupSeparator);
    if (auto v = readLocale(user, trimmed)) return v;
    const QString sep = QString::fromStdString(Settings_Vars::decSep);
    if (!sep.isEmpty() && sep != QLatin1String(".") && trimmed.contains(sep)) {
        QString swapped = trimmed;
        if (!swapped.contains(QLatin1Char('.'))) return readPlain(swapped.replace(sep, QLatin1String(".")));
    }
    return readGrouped(trimmed);
}

} // namespace ClipNumber
