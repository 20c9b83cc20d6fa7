/*
 * Implements console dialogs for the command-line program. Every message and every question,
 * together with the answer given, goes to standard error through ausgeben. Questions return the
 * fixed answer set at construction, and only the password prompt reads input.
 */
#include "common/KonsolenDialoge.h"

#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace kivo {

namespace {
void ausgeben(const QString& text)
{
    // The texts use CR as line break.
    QString zeilen = text;
    // CR LF is replaced before a lone CR, so CR LF gives one line break and not two.
    zeilen.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextStream err(stderr);
    err << zeilen << Qt::endl;
}
} // namespace

void KonsolenDialoge::meldung(MeldungsArt art, const QString& text)
{
    switch (art) {
    case MeldungsArt::Fehler: ausgeben(QStringLiteral("Fehler: ") + text); break;
    case MeldungsArt::Warnung: ausgeben(QStringLiteral("Warnung: ") + text); break;
    default: ausgeben(text); break;
    }
}

Antwort KonsolenDialoge::frageJaNein(const QString& text, MeldungsArt, Antwort)
{
    // Any fixed answer other than Ja, such as Abbrechen, counts as Nein here.
    const Antwort a = m_antwort == Antwort::Ja ? Antwort::Ja : Antwort::Nein;
    ausgeben(text + (a == Antwort::Ja ? QStringLiteral(" -> Ja") : QStringLiteral(" -> Nein")));
    return a;
}

Antwort KonsolenDialoge::frageJaNeinAbbrechen(const QString& text, MeldungsArt, Antwort)
{
    ausgeben(text + QStringLiteral(" -> ") + (m_antwort == Antwort::Ja ? QStringLiteral("Ja") : QStringLiteral("Abbrechen")));
    return m_antwort == Antwort::Ja ? Antwort::Ja : Antwort::Abbrechen;
}

Antwort KonsolenDialoge::frageJaNeinMitHaken(const QString&, const QString& text, const QString&, bool&, Antwort)
{
    // The check box is left as the caller set it, and the title and default are ignored.
    return frageJaNein(text, MeldungsArt::Bestaetigung, Antwort::Ja);
}

bool KonsolenDialoge::passwortAbfragen(const QString&, const QString& text, QString& passwort)
{
    // Echo is switched off only when standard input is a terminal; piped input is read as it is,
    // without a prompt.
    const bool terminal = isatty(STDIN_FILENO);
    termios alt{};
    if (terminal) {
        ausgeben(text);
        tcgetattr(STDIN_FILENO, &alt);
        termios neu = alt;
        neu.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &neu);
    }
    std::string zeile;
    const bool gelesen = static_cast<bool>(std::getline(std::cin, zeile));
    if (terminal) {
        // The old settings come back even when reading failed, and a newline stands in for the one
        // the hidden Enter did not echo.
        tcsetattr(STDIN_FILENO, TCSANOW, &alt);
        std::fputc('\n', stderr);
    }
    if (!gelesen)
        return false;
    // A trailing CR from a CR LF line end is dropped.
    if (!zeile.empty() && zeile.back() == '\r')
        zeile.pop_back();
    passwort = QString::fromStdString(zeile);
    return true;
}

} // namespace kivo
