#include "accounts/Firmendaten.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"

namespace kivo {

tFirma FirmendatenLesen(storage::Datenbank& daten)
{
    tFirma f;
    storage::Abfrage a(daten, QStringLiteral("SELECT * FROM Firmendaten"));
    if (!a.naechste())
        return f;
    f.MNr = a.text(QStringLiteral("MNr"));
    f.Firmenname = a.text(QStringLiteral("Firmenname"));
    f.Inhaber = a.text(QStringLiteral("Inhaber"));
    f.Strasse = a.text(QStringLiteral("Strasse"));
    f.PLZ = a.text(QStringLiteral("PLZ"));
    f.Ort = a.text(QStringLiteral("Ort"));
    f.Telefonnummer = a.text(QStringLiteral("Telefonnummer"));
    f.Faxnummer = a.text(QStringLiteral("Faxnummer"));
    f.eMail = a.text(QStringLiteral("eMail"));
    f.eMailASPZV = a.text(QStringLiteral("eMailASPZV"));
    f.InternetAdresse = a.text(QStringLiteral("InternetAdresse"));
    f.Amtsgericht = a.text(QStringLiteral("Amtsgericht"));
    f.HRNummer = a.text(QStringLiteral("HRNummer"));
    f.SteuerNummer = a.text(QStringLiteral("SteuerNummer"));
    f.UmsatzIDNummer = a.text(QStringLiteral("UmsatzIDNummer"));
    f.GlaeubigerID = a.text(QStringLiteral("GlaeubigerID"));
    f.NiederlassungID = int(a.ganzzahl(QStringLiteral("NiederlassungID"), 0));
    f.FDBerater = a.text(QStringLiteral("FDBerater"));
    f.FDBeraterTelefon = a.text(QStringLiteral("FDBeraterTelefon"));
    f.FDBeraterEMail = a.text(QStringLiteral("FDBeraterEMail"));
    f.FDSachbearbeiter = a.text(QStringLiteral("FDSachbearbeiter"));
    f.FDSachbearbeiterTelefon = a.text(QStringLiteral("FDSachbearbeiterTelefon"));
    f.FDSachbearbeiterEMail = a.text(QStringLiteral("FDSachbearbeiterEMail"));
    f.FDLohnSachbearbeiter = a.text(QStringLiteral("FDLohnSachbearbeiter"));
    f.FDLohnSachbearbeiterTelefon = a.text(QStringLiteral("FDLohnSachbearbeiterTelefon"));
    f.FDLohnSachbearbeiterEMail = a.text(QStringLiteral("FDLohnSachbearbeiterEMail"));
    f.ErfassungsBeginn = a.datum(QStringLiteral("ErfassungsBeginn"));
    f.Wirtschaftsbeginn = int(a.ganzzahl(QStringLiteral("Wirtschaftsbeginn"), 1));
    f.Kontenplan = storage::KontenplanNormalisieren(int(a.ganzzahl(QStringLiteral("Kontenplan"), 0)));
    return f;
}

void FirmendatenLaden(ProgrammStatus& status, storage::TDataModule1& dm)
{
    status.Firma = FirmendatenLesen(dm.Daten());
    status.Kontenplan = status.Firma.Kontenplan;
}

tNiederlassung NiederlassungLesen(storage::Datenbank& stamm, int id)
{
    tNiederlassung n;
    storage::Abfrage a(stamm, QStringLiteral("SELECT * FROM Niederlassungen WHERE ID=?"));
    a.binden(1, id);
    if (!a.naechste())
        return n;
    n.ID = id;
    n.Bezeichnung = a.text(QStringLiteral("Bezeichnung"));
    n.Kennzeichen = a.text(QStringLiteral("Kennzeichen"));
    n.Strasse = a.text(QStringLiteral("Strasse"));
    n.PLZ = a.text(QStringLiteral("PLZ"));
    n.Ort = a.text(QStringLiteral("Ort"));
    n.Telefonnummer = a.text(QStringLiteral("Telefonnummer"));
    n.gefunden = true;
    return n;
}

} // namespace kivo
