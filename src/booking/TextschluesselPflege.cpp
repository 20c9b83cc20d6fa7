#include "booking/TextschluesselPflege.h"

#include "booking/Pruefungen.h"
#include "common/Datentypen.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

namespace kivo {

using storage::Abfrage;

bool TSNameVergeben(storage::TDataModule1& dm, const QString& name, int eigeneID)
{
    return dm.Archiv()
               .einzelwert(QStringLiteral("SELECT COUNT(*) FROM Textschluessel WHERE UPPER(TSName)=UPPER(?) AND ID<>?"), {name.trimmed(), eigeneID})
               .toLongLong() > 0;
}

QString SteuerAusEintrag(const QString& eintrag)
{
    // "  nicht belegt" starts with a blank: no key.
    return eintrag.section(QLatin1Char(' '), 0, 0).trimmed();
}

QString SeiteAusIndex(int index)
{
    return index == 1 ? QStringLiteral("E") : index == 2 ? QStringLiteral("A") : QString();
}

int IndexAusSeite(const QString& seite)
{
    const QString s = seite.trimmed().toUpper();
    return s == QStringLiteral("E") ? 1 : s == QStringLiteral("A") ? 2 : 0;
}

TSPruefung TextschluesselPruefen(storage::TDataModule1& dm, const QString& mnr, const tTextschluesselFormular& f)
{
    TSPruefung p;
    auto fehler = [&](TSFeld feld, const QString& text) {
        p.ok = false;
        p.feld = feld;
        p.fehler = text;
    };
    const QString name = f.TSName.trimmed();
    if (!name.isEmpty() && TSNameVergeben(dm, name, f.ID)) {
        fehler(TSFeld::Name, QStringLiteral("Dieser Textschlüsselname ist bereits vergeben!"));
        return p;
    }
    for (QChar c : {QLatin1Char('+'), QLatin1Char('-'), QLatin1Char('?'), QLatin1Char('*')})
        if (name.contains(c)) {
            fehler(TSFeld::Name, QStringLiteral("Folgdende Zeichen sind nicht erlaubt: + - ? *"));
            break;
        }
    if (name.isEmpty())
        fehler(TSFeld::Name, QStringLiteral("Geben Sie bitte einen Textschlüsselnamen ein!"));
    if (f.seiteIndex < 0)
        fehler(TSFeld::Seite, QStringLiteral("Ungültige Erfassungsseite!"));
    if (!f.steuerGewaehlt)
        fehler(TSFeld::Steuer, QStringLiteral("Ungültige Steuer!"));
    if (!p.ok)
        return p;
    if (f.Konto != 0 && !SachOderPersonenkontoVorhanden(dm, mnr, f.Konto)) {
        fehler(TSFeld::Konto, QStringLiteral("Das Konto ist nicht vorhanden!"));
        return p;
    }
    p.kostenkontoFragen = f.Aufteilungskonten.isEmpty() && IstKostenLieferantenkonto(f.Konto);
    return p;
}

int TextschluesselSpeichern(storage::TDataModule1& dm, const QString& mnr, const tTextschluesselFormular& f)
{
    storage::Transaktion t(dm.Archiv());
    const QVariantList werte{f.TSName.trimmed(), f.Stammtext ? QString() : f.Buchungstext, f.Betrag.wert(), SeiteAusIndex(f.seiteIndex),
                             SteuerAusEintrag(f.steuerEintrag), f.Konto, f.Oeffentlich, !f.ArchivAufteilungskontenAnzeigen,
                             f.ErstesAufteilungskontoHauptkonto, mnr, false};
    int id = f.ID;
    if (id < 0) {
        Abfrage a(dm.Archiv(), QStringLiteral("INSERT INTO Textschluessel (TSName, Buchungstext, Betrag, Buchungsseite, Steuer, Konto, Oeffentlich, "
                                              "ArchivAufteilungsKontenAusblenden, ErstesAufteilungskontoHauptkonto, AngelegtVonMNr, geaendert, "
                                              "Verwendet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
        a.bindenAlle(werte);
        a.ausfuehren();
        id = int(dm.Archiv().letzteId());
    } else {
        Abfrage a(dm.Archiv(), QStringLiteral("UPDATE Textschluessel SET TSName=?, Buchungstext=?, Betrag=?, Buchungsseite=?, Steuer=?, Konto=?, "
                                              "Oeffentlich=?, ArchivAufteilungsKontenAusblenden=?, ErstesAufteilungskontoHauptkonto=?, "
                                              "AngelegtVonMNr=?, geaendert=? WHERE ID=?"));
        a.bindenAlle(QVariantList(werte) << id);
        a.ausfuehren();
    }
    Abfrage weg(dm.Archiv(), QStringLiteral("DELETE FROM AufteilungskontenTextschluessel WHERE TSID=?"));
    weg.binden(1, id);
    weg.ausfuehren();
    Abfrage neu(dm.Archiv(), QStringLiteral("INSERT INTO AufteilungskontenTextschluessel (TSID, Aufteilungskonto, Reihenfolge) VALUES (?, ?, ?)"));
    for (int i = 0; i < f.Aufteilungskonten.size(); ++i) {
        neu.zuruecksetzen();
        neu.bindenAlle({id, f.Aufteilungskonten[i], i});
        neu.ausfuehren();
    }
    t.bestaetigen();
    return id;
}

bool TextschluesselFormularLesen(storage::TDataModule1& dm, const QString& name, tTextschluesselFormular& f)
{
    Abfrage a(dm.Archiv(), QStringLiteral("SELECT ID, TSName, Buchungstext, Betrag, Buchungsseite, Steuer, Konto, Oeffentlich, "
                                          "ArchivAufteilungsKontenAusblenden, ErstesAufteilungskontoHauptkonto FROM Textschluessel WHERE TSName=?"));
    a.binden(1, name);
    if (!a.naechste())
        return false;
    f = tTextschluesselFormular();
    f.ID = int(a.ganzzahl(0));
    f.TSName = a.text(1);
    f.Buchungstext = a.text(2);
    f.Stammtext = f.Buchungstext.isEmpty();
    f.Betrag = a.betrag(3);
    f.seiteIndex = IndexAusSeite(a.text(4));
    f.steuerEintrag = a.text(5);
    f.steuerGewaehlt = true;
    f.Konto = int(a.ganzzahl(6));
    f.Oeffentlich = a.janein(7, false);
    f.ArchivAufteilungskontenAnzeigen = !a.janein(8, false);
    f.ErstesAufteilungskontoHauptkonto = a.janein(9, false);
    Abfrage k(dm.Archiv(), QStringLiteral("SELECT Aufteilungskonto FROM AufteilungskontenTextschluessel WHERE TSID=? ORDER BY Reihenfolge"));
    k.binden(1, f.ID);
    while (k.naechste())
        f.Aufteilungskonten << int(k.ganzzahl(0));
    return true;
}

int LerneintraegeZumTextschluessel(storage::TDataModule1& dm, int tsID)
{
    return int(dm.Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM LernEintraege WHERE TSID=?"), {tsID}).toLongLong());
}

QString TextschluesselLoeschenFrage(const QString& name, int lerneintraege)
{
    QString text = QStringLiteral("Sind Sie sicher, dass Sie den Textschlüssel \"%1\" löschen möchten?").arg(name);
    if (lerneintraege > 0)
        text += QStringLiteral("\n\n(Achtung: Es wurden Lerneinträge gefunden, die auf\nden Textschlüssel \"%1\" verweisen. Diese werden auch gelöscht!)")
                    .arg(name);
    return text;
}

void TextschluesselLoeschen(storage::TDataModule1& dm, int tsID)
{
    storage::Transaktion t(dm.Archiv());
    for (const char* sql : {"DELETE FROM LernEintraege WHERE TSID=?", "DELETE FROM AufteilungskontenTextschluessel WHERE TSID=?",
                            "DELETE FROM Textschluessel WHERE ID=?"}) {
        Abfrage a(dm.Archiv(), QString::fromLatin1(sql));
        a.binden(1, tsID);
        a.ausfuehren();
    }
    t.bestaetigen();
}

QList<TextschluesselZeile> TextschluesselPflegeliste(storage::TDataModule1& dm, const QString& mnr, TSFilter filter, bool nurVerwendete,
                                                     const QString& suche, const QList<tKontenbereich>& verborgeneBereiche)
{
    QString sql = QStringLiteral(
        "SELECT t.ID, t.TSName, t.Buchungstext, t.Betrag, t.Buchungsseite, t.Steuer, t.Konto, t.Konto2, t.Oeffentlich, t.Verwendet, "
        "COALESCE(l.Bezeichnung, k.Bezeichnung, s.Bezeichnung, '') FROM Textschluessel t "
        "LEFT JOIN Lieferanten l ON l.Konto = t.Konto AND (l.Oeffentlich<>0 OR l.AngelegtVonMNr=?) "
        "LEFT JOIN Kunden k ON k.Konto = t.Konto AND (k.Oeffentlich<>0 OR k.AngelegtVonMNr=?) "
        "LEFT JOIN Sachkonten s ON s.Konto = t.Konto "
        "WHERE (t.Oeffentlich<>0 OR t.AngelegtVonMNr=? OR t.AngelegtVonMNr IS NULL OR t.AngelegtVonMNr='')");
    QVariantList werte{mnr, mnr, mnr};
    switch (filter) {
    case TSFilter::Lieferanten: sql += QStringLiteral(" AND t.Konto BETWEEN 90000 AND 99999"); break;
    case TSFilter::KostenLieferanten: sql += QStringLiteral(" AND t.Konto BETWEEN 80000 AND 89999"); break;
    case TSFilter::Kunden: sql += QStringLiteral(" AND t.Konto BETWEEN 10000 AND 69999"); break;
    case TSFilter::Sonstige: sql += QStringLiteral(" AND (t.Konto IS NULL OR t.Konto < 10000)"); break;
    case TSFilter::OhneKonto: sql += QStringLiteral(" AND (t.Konto IS NULL OR t.Konto = 0)"); break;
    case TSFilter::Alle: break;
    }
    if (nurVerwendete)
        sql += QStringLiteral(" AND t.Verwendet<>0");
    for (const auto& b : verborgeneBereiche) {
        sql += QStringLiteral(" AND NOT (COALESCE(t.Konto, 0) BETWEEN ? AND ?)");
        werte << b.KontoVon << b.KontoBis;
    }
    sql += QStringLiteral(" ORDER BY UPPER(t.TSName)");
    Abfrage a(dm.Archiv(), sql);
    a.bindenAlle(werte);
    QList<TextschluesselZeile> liste;
    // Several rows of one key can come back when an account is held twice; each key once.
    QSet<int> gesehen;
    const QString s = suche.trimmed();
    while (a.naechste()) {
        TextschluesselZeile z;
        z.ID = int(a.ganzzahl(0));
        if (gesehen.contains(z.ID))
            continue;
        z.TSName = a.text(1);
        const QString kontoName = a.text(10);
        z.Erfassungstext = a.text(2).isEmpty() ? kontoName : a.text(2);
        z.Betrag = a.betrag(3);
        z.Buchungsseite = a.text(4);
        z.Steuer = a.text(5);
        z.Konto = int(a.ganzzahl(6));
        z.Konto2 = int(a.ganzzahl(7));
        z.Oeffentlich = a.janein(8, false);
        z.Verwendet = a.janein(9, false);
        if (!s.isEmpty()) {
            const bool treffer = z.Erfassungstext.contains(s, Qt::CaseInsensitive) || z.TSName.contains(s, Qt::CaseInsensitive)
                                 || QString::number(z.Konto).contains(s) || kontoName.contains(s, Qt::CaseInsensitive);
            if (!treffer)
                continue;
        }
        gesehen.insert(z.ID);
        liste.append(z);
    }
    return liste;
}

bool TextschluesselInMaske(const ProgrammStatus& status, int bereichsart, bool aufteilungAktiv, int konto)
{
    if (aufteilungAktiv)
        return IstImKontenbereich(status, konto, Bereich::Sachkonten);
    switch (bereichsart) {
    case 3: return IstLieferantenkonto(konto);
    case 4: return IstKundenkonto(konto);
    case 5: return IstKostenLieferantenkonto(konto);
    default: return true;
    }
}

QList<int> AufteilungskontenBereichLesen(storage::TDataModule1& dm, int bereichID)
{
    QList<int> konten;
    Abfrage a(dm.Daten(), QStringLiteral("SELECT Aufteilungskonto FROM AufteilungskontenBereich WHERE BereichID=? ORDER BY Reihenfolge"));
    a.binden(1, bereichID);
    while (a.naechste())
        konten << int(a.ganzzahl(0));
    return konten;
}

void AufteilungskontenBereichSpeichern(storage::TDataModule1& dm, int bereichID, const QList<int>& konten)
{
    storage::Transaktion t(dm.Daten());
    Abfrage weg(dm.Daten(), QStringLiteral("DELETE FROM AufteilungskontenBereich WHERE BereichID=?"));
    weg.binden(1, bereichID);
    weg.ausfuehren();
    Abfrage neu(dm.Daten(), QStringLiteral("INSERT INTO AufteilungskontenBereich (BereichID, Aufteilungskonto, Reihenfolge) VALUES (?, ?, ?)"));
    for (int i = 0; i < konten.size(); ++i) {
        neu.zuruecksetzen();
        neu.bindenAlle({bereichID, konten[i], i + 1});
        neu.ausfuehren();
    }
    t.bestaetigen();
}

} // namespace kivo
