#include "payments/Sammler.h"

#include "storage/Abfrage.h"
#include "storage/DataModule.h"


namespace kivo {

using storage::Abfrage;

QList<SammlerZeile> SammlerLesen(storage::TDataModule1& dm, bool nurUnverbucht)
{
    QString sql = QStringLiteral(
        "SELECT b.ID, b.ErstelltAm, b.BereichsBezeichnung, b.ErstellerKontonummer, b.ErstellerIBAN, COALESCE(SUM(u.ZahlBetrag), 0), "
        "b.AusgefuehrtVon, COALESCE(b.BuchungID, 0) FROM ZVBegleitschreiben b LEFT JOIN ZVUeberweisungen u ON u.ID = b.ID");
    if (nurUnverbucht)
        sql += QStringLiteral(" WHERE COALESCE(b.BuchungID, 0) = 0");
    sql += QStringLiteral(" GROUP BY b.ID, b.ErstelltAm, b.BereichsBezeichnung, b.ErstellerKontonummer, b.ErstellerIBAN, b.AusgefuehrtVon, "
                          "b.BuchungID ORDER BY b.ID DESC");
    Abfrage a(dm.Daten(), sql);
    QList<SammlerZeile> liste;
    while (a.naechste()) {
        SammlerZeile z;
        z.ID = int(a.ganzzahl(0));
        z.ErstelltAm = a.zeitpunkt(1);
        z.BereichsBezeichnung = a.text(2);
        z.ErstellerKontonummer = a.text(3);
        z.ErstellerIBAN = a.text(4);
        z.SummevonZahlBetrag = a.betrag(5);
        z.AusgefuehrtVon = a.text(6);
        z.BuchungID = int(a.ganzzahl(7));
        z.ZahlArt = z.SummevonZahlBetrag.istNegativ() ? 0 : -1;
        liste.append(z);
    }
    return liste;
}

void SammlerEntfernen(storage::TDataModule1& dm, int id)
{
    Abfrage a(dm.Daten(), QStringLiteral("UPDATE ZVBegleitschreiben SET BuchungID=-1 WHERE ID=?"));
    a.binden(1, id);
    a.ausfuehren();
}

QString SammlerWahlPruefen(const SammlerZeile* sammler, bool mitBetrag, Betrag betrag)
{
    if (!sammler)
        return QStringLiteral("Wählen Sie bitte deb zu verbuchenden Sammler aus!");
    if (mitBetrag && sammler->SummevonZahlBetrag != -betrag)
        return QStringLiteral("Wählen Sie bitte den entsprechenden Sammler über \"%1\" aus!").arg((-betrag).textOhneTausender());
    return QString();
}

} // namespace kivo
