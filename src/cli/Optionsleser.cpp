/*
 * Parses and checks single option values into variables the caller owns, for the command handlers.
 * Each reader returns true and leaves the output alone when its option is absent. It writes the
 * output only after every check passes. On failure it prints one line to err() as "--name: reason"
 * through falsch and returns false.
 */
#include "cli/Optionsleser.h"
#include "cli/Ausgabe.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace kivo::cli {

namespace {

// Returning false lets callers write return falsch(...) in a single step.
bool falsch(const char* name, const QString& grund)
{
    err() << QStringLiteral("--%1: %2").arg(QLatin1String(name), grund) << Qt::endl;
    return false;
}

QString zahlText(qint64 n) { return QLocale(QLocale::German).toString(n); }

} // namespace

bool GanzzahlLesen(const Argumente& a, const char* name, qint64 min, qint64 max, qint64& wert)
{
    if (!a.optionen.contains(QLatin1String(name)))
        return true;
    const QString text = a.optionen.value(QLatin1String(name)).trimmed();
    // At most 18 digits keeps every matching text inside qint64, so toLongLong cannot overflow and
    // the range check does the rest. Example: with min 0 and max 999, "1000" matches the pattern
    // but fails n > max.
    static const QRegularExpression ganzzahl(QStringLiteral("^-?\\d{1,18}$"));
    bool ok = ganzzahl.match(text).hasMatch();
    const qint64 n = ok ? text.toLongLong(&ok) : 0;
    if (!ok || n < min || n > max)
        return falsch(name, QStringLiteral("\"%1\" ist keine ganze Zahl von %2 bis %3.").arg(text, zahlText(min), zahlText(max)));
    wert = n;
    return true;
}

// n starts from wert, so without the option the int keeps its value. The narrowing stays in range
// because min and max are ints.
bool GanzzahlLesen(const Argumente& a, const char* name, int min, int max, int& wert)
{
    qint64 n = wert;
    if (!GanzzahlLesen(a, name, qint64(min), qint64(max), n))
        return false;
    wert = int(n);
    return true;
}

bool KontonummerLesen(const Argumente& a, const char* name, int& konto)
{
    if (!a.optionen.contains(QLatin1String(name)))
        return true;
    const QString text = a.optionen.value(QLatin1String(name)).trimmed();
    static const QRegularExpression ziffern(QStringLiteral("^\\d{1,8}$"));
    // A non-match and a value of zero both end as 0, so "abc" and "000" get the same message.
    const int n = ziffern.match(text).hasMatch() ? text.toInt() : 0;
    if (n <= 0)
        return falsch(name, QStringLiteral("\"%1\" ist keine Kontonummer (nur Ziffern, höchstens acht).").arg(text));
    konto = n;
    return true;
}

bool BetragLesen(const Argumente& a, const char* name, OhneKomma ohneKomma, Betrag& wert)
{
    if (!a.optionen.contains(QLatin1String(name)))
        return true;
    const QString text = a.optionen.value(QLatin1String(name)).trimmed();
    const auto b = Betrag::ausEingabeStreng(text, ohneKomma);
    if (!b)
        return falsch(name, QStringLiteral("\"%1\" ist kein gültiger Betrag.").arg(text));
    wert = *b;
    return true;
}

bool TextLesen(const Argumente& a, const char* name, const Textregeln& regeln, QString& wert)
{
    if (!a.optionen.contains(QLatin1String(name)))
        return true;
    const QString text = a.optionen.value(QLatin1String(name));
    // Tabs and line breaks are in the control category too.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return falsch(name, QStringLiteral("Zeilenumbrüche und Steuerzeichen sind nicht zulässig."));
    if (!regeln.semikolonErlaubt && text.contains(QLatin1Char(';')))
        return falsch(name, QStringLiteral("\";\" ist nicht zulässig."));
    if (!regeln.leerErlaubt && text.trimmed().isEmpty())
        return falsch(name, QStringLiteral("Der Text darf nicht leer sein."));
    // The limit applies to the untrimmed text, which is also what gets stored.
    if (text.size() > regeln.maxLaenge)
        return falsch(name, QStringLiteral("Der Text hat %1 Zeichen; erlaubt sind höchstens %2.").arg(text.size()).arg(regeln.maxLaenge));
    wert = text;
    return true;
}

} // namespace kivo::cli
