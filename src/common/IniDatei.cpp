/*
 * Reads, queries, changes and writes INI files held as an ordered list of section, key and value
 * entries. lesen parses the text once; hatSchluessel, wert and setzen match section and key
 * case-insensitively and act on the first match. schreiben regroups the entries under section
 * headers with CRLF line ends and saves through QSaveFile with rights taken from the folder.
 */
#include "common/IniDatei.h"
#include "common/Texte.h"
#include "common/Dateirechte.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kivo {


IniDatei IniDatei::lesen(const QString& pfad)
{
    IniDatei ini;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return ini;
    // Set only when the file opened, so a missing file gives an empty object that can still be
    // filled and written.
    ini.m_vorhanden = true;
    const QString text = TextAusDateiInhalt(datei.readAll());
    QString abschnitt;
    bool inAbschnitt = false;
    const auto zeilen = text.split(QLatin1Char('\n'));
    for (QString zeile : zeilen) {
        zeile = zeile.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')))
            continue;
        if (zeile.startsWith(QLatin1Char('['))) {
            const int ende = zeile.indexOf(QLatin1Char(']'));
            // A line starting with '[' but lacking ']' is skipped and keeps the current section.
            if (ende > 0) {
                abschnitt = zeile.mid(1, ende - 1).trimmed();
                inAbschnitt = true;
            }
            continue;
        }
        // Keys before the first section header are dropped.
        if (!inAbschnitt)
            continue;
        const int gleich = zeile.indexOf(QLatin1Char('='));
        // Lines without '=' or starting with it are ignored; the split is at the first '=', so a
        // value may contain more of them.
        if (gleich <= 0)
            continue;
        // Duplicate keys are all kept, and wert returns the first one.
        ini.m_eintraege.append({abschnitt, zeile.left(gleich).trimmed(), zeile.mid(gleich + 1).trimmed()});
    }
    return ini;
}

bool IniDatei::hatSchluessel(const QString& abschnitt, const QString& schluessel) const
{
    for (const auto& e : m_eintraege)
        if (e.abschnitt.compare(abschnitt, Qt::CaseInsensitive) == 0
            && e.schluessel.compare(schluessel, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString IniDatei::wert(const QString& abschnitt, const QString& schluessel, const QString& vorgabe) const
{
    for (const auto& e : m_eintraege)
        if (e.abschnitt.compare(abschnitt, Qt::CaseInsensitive) == 0
            && e.schluessel.compare(schluessel, Qt::CaseInsensitive) == 0)
            return e.wert;
    return vorgabe;
}

void IniDatei::setzen(const QString& abschnitt, const QString& schluessel, const QString& wert)
{
    for (auto& e : m_eintraege)
        if (e.abschnitt.compare(abschnitt, Qt::CaseInsensitive) == 0
            && e.schluessel.compare(schluessel, Qt::CaseInsensitive) == 0) {
            e.wert = wert;
            return;
        }
    // Keep the entries of one section together so the written file stays readable.
    int einfuegen = m_eintraege.size();
    for (int i = 0; i < m_eintraege.size(); ++i)
        if (m_eintraege[i].abschnitt.compare(abschnitt, Qt::CaseInsensitive) == 0)
            einfuegen = i + 1;
    // A new key goes after the last entry of its section, or at the end when the section is new.
    m_eintraege.insert(einfuegen, {abschnitt, schluessel, wert});
}

bool IniDatei::schreiben(const QString& pfad) const
{
    QString text;
    QString letzter;
    bool erster = true;
    for (const auto& e : m_eintraege) {
        // A header is written whenever the section changes between neighbouring entries, so a
        // section split in the list appears twice.
        if (erster || e.abschnitt.compare(letzter, Qt::CaseInsensitive) != 0) {
            if (!erster)
                text += QStringLiteral("\r\n");
            text += QLatin1Char('[') + e.abschnitt + QStringLiteral("]\r\n");
            letzter = e.abschnitt;
            erster = false;
        }
        text += e.schluessel + QLatin1Char('=') + e.wert + QStringLiteral("\r\n");
    }
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    datei.setPermissions(DateirechteImOrdner(QFileInfo(pfad).absolutePath()));
    // The text is written as UTF-8.
    datei.write(text.toUtf8());
    return datei.commit();
}

} // namespace kivo
