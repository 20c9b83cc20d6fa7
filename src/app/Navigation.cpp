#include "app/Navigation.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/Kontenarten.h"
#include "app/Rechte.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Abfrage;

QString BereichsartText(int bereichsart)
{
    switch (bereichsart) {
    case 1: return QStringLiteral("Kasse");
    case 2: return QStringLiteral("Bank");
    case 3: return QStringLiteral("Wareneingang");
    case 4: return QStringLiteral("Rechnungsausgang");
    case 5: return QStringLiteral("Kosten");
    case kBereichKlaeren: return QStringLiteral("Erfassungen klären");
    case kBereichWiederkehrend: return QStringLiteral("Wiederk. Erfassungen");
    default: return QStringLiteral("Sonstige");
    }
}

QList<tBuchungsbereich> BuchungsbereicheLaden(ProgrammStatus& status, storage::TDataModule1& dm)
{
    QList<tBuchungsbereich> liste;
    storage::Datenbank& daten = dm.Daten();
    const QDate monatsanfang(status.ArbeitsJahr, status.ArbeitsMonat, 1);
    Abfrage a(daten, QStringLiteral("SELECT * FROM Buchungsbereiche WHERE Buchungsbereiche.Aktiv <> 0 ORDER BY Bereichsart, BereichID"));
    while (a.naechste()) {
        tBuchungsbereich b;
        b.BereichID = int(a.ganzzahl(QStringLiteral("BereichID")));
        if (!HatRecht(dm.Bereich(), status.MNr, status.BenutzerID, status.UserStatus, b.BereichID, Recht::Buchungsbereich))
            continue;
        b.Konto = int(a.ganzzahl(QStringLiteral("Konto")));
        b.Bereichsart = int(a.ganzzahl(QStringLiteral("Bereichsart")));
        {
            Abfrage saldo(daten, QStringLiteral("SELECT Datum, Saldo FROM Salden WHERE Konto=? ORDER BY Datum"));
            saldo.binden(1, b.Konto);
            if (saldo.naechste()) {
                b.Eroeffnungsdatum = saldo.datum(0);
                b.Eroeffnungssaldo = saldo.betrag(1);
            }
        }
        // A money account is offered from the month of its opening balance on
        // (also in that month itself, when the balance is dated after the 1st).
        const bool rechnungsbereich = IstRechnungsbereich(b.Bereichsart);
        if (!rechnungsbereich && b.Eroeffnungsdatum.isValid()
            && monatsanfang < QDate(b.Eroeffnungsdatum.year(), b.Eroeffnungsdatum.month(), 1))
            continue;
        b.Bezeichnung = a.text(QStringLiteral("Bezeichnung"));
        b.Aktiv = true;
        const int vergabe = int(a.ganzzahl(QStringLiteral("BelegNrVergabe"), 0));
        b.BelegNrVergabe = vergabe != 0 ? vergabe : (a.janein(QStringLiteral("AutoBeleg"), true) ? 1 : 3);
        b.BelegNrNeuBeginnen = int(a.ganzzahl(QStringLiteral("BelegNrNeuBeginnen"), 0));
        b.BelegMaske = a.text(QStringLiteral("BelegMaske"));
        b.S_H = a.text(QStringLiteral("S_H"));
        b.KeinHinweisDoppelteBNr = a.janein(QStringLiteral("KeinHinweisDoppelteBNr"), false);
        b.BelegMaskeAendern = a.janein(QStringLiteral("BelegMaskeAendern"), false);
        b.BNrAlsRNr = a.janein(QStringLiteral("BNrAlsRNr"), false);
        {
            Abfrage st(daten, QStringLiteral("SELECT Status FROM BuchungsbereicheStatus WHERE Monat=? AND Jahr=? AND BereichID=?"));
            st.bindenAlle({status.ArbeitsMonat, status.ArbeitsJahr, b.BereichID});
            const int s = st.naechste() ? int(st.ganzzahl(0, 0)) : 0;
            b.Status = (s == -1 || s == -2) ? 0 : s;
        }
        liste << b;
    }
    tBuchungsbereich klaeren;
    klaeren.BereichID = kBereichKlaeren;
    klaeren.Bereichsart = kBereichKlaeren;
    klaeren.Bezeichnung = BereichsartText(kBereichKlaeren);
    liste << klaeren;
    if (status.Optionen.WiederkErfassungenAktiv) {
        tBuchungsbereich wiederkehrend;
        wiederkehrend.BereichID = kBereichWiederkehrend;
        wiederkehrend.Bereichsart = kBereichWiederkehrend;
        wiederkehrend.Bezeichnung = BereichsartText(kBereichWiederkehrend);
        liste << wiederkehrend;
    }
    status.Buchungsbereiche = liste;
    return liste;
}

int AnzahlKlaerungen(ProgrammStatus& status, storage::TDataModule1& dm)
{
    const QDate von(status.ArbeitsJahr, status.ArbeitsMonat, 1);
    return ErfassungenSpeicher(dm.Daten()).anzahlZuKlaeren(von, von.addMonths(1));
}

QString KlaerenBeschriftung(int anzahl)
{
    const QString text = BereichsartText(kBereichKlaeren);
    return anzahl > 0 ? QStringLiteral("%1 (%2)").arg(text).arg(anzahl) : text;
}

QString WiederkehrendBeschriftung(int anzahl, int monat, int jahr)
{
    return QStringLiteral("%1 (%2 fällige für %3/%4)").arg(BereichsartText(kBereichWiederkehrend)).arg(anzahl).arg(monat).arg(jahr);
}

} // namespace kivo
