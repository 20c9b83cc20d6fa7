/*
 * Text helpers for German input: upper-casing for name comparison, digit checks, lenient number
 * parsing and formatting, and decoding of files that other programs wrote.
 */
#include "common/Texte.h"

#include <QStringDecoder>

#include <QLocale>

namespace kivo {

QString GrossSchreiben(const QString& text)
{
    QString ergebnis = text;
    for (QChar& c : ergebnis) {
        const char16_t u = c.unicode();
        // a to z move down by 32 to A to Z; ß keeps its form, so "straße" becomes "STRAßE".
        if (u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - 32));
        else if (u == u'ä')
            c = QChar(u'Ä');
        else if (u == u'ö')
            c = QChar(u'Ö');
        else if (u == u'ü')
            c = QChar(u'Ü');
    }
    return ergebnis;
}

bool NurZiffern(QStringView text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // The loop has already rejected any non-digit, so only an empty text can fail here.
    return !text.isEmpty();
}

bool NamenGleich(const QString& a, const QString& b)
{
    return GrossSchreiben(a) == GrossSchreiben(b);
}

QString MitTrenner(const QString& verzeichnis)
{
    // An empty directory stays empty rather than becoming "/".
    if (verzeichnis.isEmpty() || verzeichnis.endsWith(QLatin1Char('/')))
        return verzeichnis;
    return verzeichnis + QLatin1Char('/');
}

int GanzzahlAusText(const QString& text, int ersatz)
{
    bool ok = false;
    const int wert = text.trimmed().toInt(&ok);
    return ok ? wert : ersatz;
}

double DezimalAusText(const QString& text)
{
    // Example: " 1.234,5 " is trimmed, loses its dots to give "1234,5", then gets a point:
    // "1234.5", which is 1234.5. A point typed as the decimal sign is lost the same way: "2.5"
    // becomes 25.
    QString t = text.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double wert = t.toDouble(&ok);
    return ok ? wert : 0.0;
}

QString DezimalText(double wert)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(wert, 'f', 2);
}

QString TextAusDateiInhalt(const QByteArray& inhalt)
{
    if (inhalt.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(inhalt.mid(3));
    // Invalid UTF-8 shows up through hasError once the whole buffer is decoded. Only then is
    // Windows-1252 tried, and Latin-1 when that codec is not available.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(inhalt);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    return ansi.isValid() ? QString(ansi.decode(inhalt)) : QString::fromLatin1(inhalt);
}

} // namespace kivo
