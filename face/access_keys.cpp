/*
 * Gives captions distinct access keys in menu order; shown undoes the marking, so handlers can
 * match the plain caption.
 */
#include "face/access_keys.h"

namespace AccessKeys {

QStringList marked(const QStringList& captions) {
    QString taken;
    QStringList out;
    for (const QString& caption : captions) {
        QString text = caption;
        // Doubled before the mark goes in, so a caption's own ampersand stays literal.
        text.replace(u'&', QStringLiteral("&&"));
        if (caption != u"-") {
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text[i].toLower();
                // Compared in lower case: once Copy has taken c, Clear becomes C&lear.
                if (!c.isLetterOrNumber() || taken.contains(c)) continue;
                taken += c;
                text.insert(i, u'&');
                break;
            }
        }
        out << text;
    }
    return out;
}

QString shown(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i; // "&&" shows one "&"
        out += text[i];
    }
    return out;
}

} // namespace AccessKeys
