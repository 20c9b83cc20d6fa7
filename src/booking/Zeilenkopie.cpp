/*
 * Copies a booking's rows between two tables with one INSERT … SELECT built from the columns both
 * tables share, and uses that copy to archive a booked entry in Erfassungen_Verlauf before a
 * direct change. Column names on both sides pass through GrossSchreiben before they are compared,
 * so they are matched in the same normalised form.
 */
#include "booking/Zeilenkopie.h"
#include "common/Texte.h"

#include <QSet>

namespace kivo {

using storage::Datenbank;

void ZeilenKopieren(Datenbank& db, const QString& quelle, const QString& ziel, int buchungsID,
                    const QList<QPair<QString, QVariant>>& zusatz)
{
    QSet<QString> zielSpalten;
    for (const auto& s : db.spalten(ziel))
        zielSpalten.insert(GrossSchreiben(s.name));
    QSet<QString> ersetzt;
    for (const auto& z : zusatz)
        ersetzt.insert(GrossSchreiben(z.first));
    // A column given in zusatz is left out of the copied list so it is not named twice in the
    // INSERT; for Erfassungen_Dauer the source ID is skipped as well.
    QStringList spalten;
    for (const auto& s : db.spalten(quelle))
        if (zielSpalten.contains(GrossSchreiben(s.name)) && !ersetzt.contains(GrossSchreiben(s.name))
            && !(ziel == QStringLiteral("Erfassungen_Dauer") && GrossSchreiben(s.name) == QStringLiteral("ID")))
            spalten << Datenbank::Bezeichner(s.name);
    QStringList auswahl = spalten;
    QVariantList werte;
    // Each extra column is selected as a placeholder with its value bound in order, and buchungsID
    // goes last for the WHERE. Example: zusatz {("Status", 1)} gives INSERT INTO ziel (a, b,
    // Status) SELECT a, b, ? FROM quelle WHERE BuchungsID=? with values [1, id].
    for (const auto& z : zusatz) {
        spalten << Datenbank::Bezeichner(z.first);
        auswahl << QStringLiteral("?");
        werte << z.second;
    }
    werte << buchungsID;
    db.ausfuehren(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE BuchungsID=?")
                      .arg(Datenbank::Bezeichner(ziel), spalten.join(QStringLiteral(", ")), auswahl.join(QStringLiteral(", ")),
                           Datenbank::Bezeichner(quelle)),
                  werte);
}

void StandImVerlaufSichern(Datenbank& db, int buchungsID, const QString& kuerzel, const QDateTime& zeitpunkt)
{
    // The copy runs before the update, so the history keeps the state before this change; COALESCE
    // lets a NULL counter start at 1.
    ZeilenKopieren(db, QStringLiteral("Erfassungen"), QStringLiteral("Erfassungen_Verlauf"), buchungsID);
    db.ausfuehren(QStringLiteral("UPDATE Erfassungen SET AnzahlAenderungen=COALESCE(AnzahlAenderungen, 0) + 1, LetzteAenderung=?, "
                                 "AenderungVon=?, AenderungSteuerRelevant=? WHERE BuchungsID=?"),
                  {zeitpunkt, kuerzel, true, buchungsID});
}

} // namespace kivo
