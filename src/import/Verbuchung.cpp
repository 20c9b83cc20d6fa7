#include "import/Verbuchung.h"
#include "common/Schreibrecht.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/MaskenPruefung.h"
#include "booking/Pruefungen.h"
#include "booking/Saldenanzeige.h"
#include "booking/Speichern.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "import/ImportSpeicher.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

#include <QElapsedTimer>
#include <optional>

namespace kivo {

namespace {
// The opening-balance question; false when the user stops.
bool anfangssaldoPruefen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const tBuchungsbereich& bereich)
{
    Betrag erwartet;
    if (bereich.Bereichsart != 2 || !ImportSpeicher(dm.Daten()).anfangssaldo(bereich.BereichID, status.ArbeitsMonat, status.ArbeitsJahr, erwartet))
        return true;
    const SaldenWerte gezeigt = SaldenAnzeigeBerechnen(status, dm, bereich, true);
    if (!gezeigt.sichtbar || erwartet.text() == gezeigt.wert3.text())
        return true;
    return dialoge.frageJaNein(QStringLiteral("Der Anfangssaldo des Imports (%1) stimmt nicht mit dem aktuellen Saldo (%2) überein!\r\r"
                                              "Möchten Sie den Import trotzdem starten?")
                                   .arg(erwartet.text(), gezeigt.wert3.text()))
        == Antwort::Ja;
}

// Posted lines are committed together: one sync for many lines instead of
// one per line. Each line's save is a savepoint inside the batch, so a line
// is in the batch whole or not at all, and a crash before the commit leaves
// the batch's lines in the pool. The batch is committed before anything asks
// or tells the user, so that no other workstation waits on an open dialog.
class Stapel {
public:
    explicit Stapel(storage::Datenbank& db) : m_db(db) {}
    void oeffnen()
    {
        if (m_t)
            return;
        m_t.emplace(m_db);
        m_ebene = m_db.transaktionsTiefe();
        m_zeilen = 0;
        m_uhr.start();
    }
    // Commits when the batch is the innermost open transaction.
    void abschliessen()
    {
        if (!m_t || m_db.transaktionsTiefe() != m_ebene)
            return;
        m_t->bestaetigen();
        m_t.reset();
    }
    // After a posted line: a batch holds the write lock for a fraction of a second at most.
    void zeileGebucht()
    {
        if (++m_zeilen >= 1000 || m_uhr.elapsed() >= 200)
            abschliessen();
    }

private:
    storage::Datenbank& m_db;
    std::optional<storage::Transaktion> m_t;
    int m_ebene = 0;
    int m_zeilen = 0;
    QElapsedTimer m_uhr;
};

// The user's dialogs, with the batch committed before each.
class DialogeNachStapel : public Dialoge {
public:
    DialogeNachStapel(Dialoge& d, Stapel& s) : m_d(d), m_s(s) {}
    void meldung(MeldungsArt art, const QString& text) override
    {
        m_s.abschliessen();
        m_d.meldung(art, text);
    }
    Antwort frageJaNein(const QString& text, MeldungsArt art, Antwort vorgabe) override
    {
        m_s.abschliessen();
        return m_d.frageJaNein(text, art, vorgabe);
    }
    Antwort frageJaNeinAbbrechen(const QString& text, MeldungsArt art, Antwort vorgabe) override
    {
        m_s.abschliessen();
        return m_d.frageJaNeinAbbrechen(text, art, vorgabe);
    }
    Antwort frageJaNeinMitHaken(const QString& titel, const QString& text, const QString& hakenText, bool& haken, Antwort vorgabe) override
    {
        m_s.abschliessen();
        return m_d.frageJaNeinMitHaken(titel, text, hakenText, haken, vorgabe);
    }
    void meldungsFenster(const QString& titel, const QString& text) override
    {
        m_s.abschliessen();
        m_d.meldungsFenster(titel, text);
    }
    bool passwortAbfragen(const QString& titel, const QString& text, QString& passwort) override
    {
        m_s.abschliessen();
        return m_d.passwortAbfragen(titel, text, passwort);
    }

private:
    Dialoge& m_d;
    Stapel& m_s;
};

// The save's questions, with the batch committed before each.
class RueckfragenNachStapel : public SpeicherRueckfragen {
public:
    RueckfragenNachStapel(SpeicherRueckfragen& r, Stapel& s) : m_r(r), m_s(s) {}
    bool neuesKonto(int konto, int kontoArt, const QString& bezeichnung) override
    {
        m_s.abschliessen();
        return m_r.neuesKonto(konto, kontoArt, bezeichnung);
    }
    bool opAusgleich(int konto, const QDate& datum, Betrag betrag, tBuchung& buchung) override
    {
        m_s.abschliessen();
        return m_r.opAusgleich(konto, datum, betrag, buchung);
    }
    bool hinweisImportKundenrechnungen() override
    {
        m_s.abschliessen();
        return m_r.hinweisImportKundenrechnungen();
    }

private:
    SpeicherRueckfragen& m_r;
    Stapel& m_s;
};

} // namespace

Verbuchungsstand PoolVerbuchen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, SpeicherRueckfragen& rueckfragen,
                               const tBuchungsbereich& bereich, bool sofortSpeichern, bool weiter)
{
    Verbuchungsstand s;
    if (!AenderungErlaubt(status, dialoge)) {
        s.abgebrochen = true;
        return s;
    }
    ImportSpeicher pool(dm.Daten());
    auto reihenfolge = [&] { return pool.verbuchungsReihenfolge(bereich.BereichID, status.ArbeitsMonat, status.ArbeitsJahr); };
    QList<std::pair<int, bool>> zeilen = reihenfolge();
    if (zeilen.isEmpty())
        return s;
    if (!anfangssaldoPruefen(status, dm, dialoge, bereich)) {
        s.abgebrochen = true;
        s.verbleibend = int(zeilen.size());
        return s;
    }
    Stapel stapel(dm.Daten());
    DialogeNachStapel stapelDialoge(dialoge, stapel);
    RueckfragenNachStapel stapelRueckfragen(rueckfragen, stapel);
    Dialoge& fragen = stapelDialoge;
    const PruefKontext k{status, dm, fragen, Ansicht::ImportPool, bereich.Bereichsart};
    while (!zeilen.isEmpty()) {
        stapel.oeffnen();
        const auto [buchungsID, stop] = zeilen.first();
        tBuchung b;
        if (stop) {
            s.wartet = buchungsID;
            s.grund = QStringLiteral("Halte-Markierung");
            break;
        }
        if (!BuchungPruefenBuchungsID(k, ErfassungenSpeicher::kImport, buchungsID, b)) {
            s.wartet = buchungsID;
            s.grund = b.FehlerString;
            break;
        }
        if (!sofortSpeichern) {
            s.wartet = buchungsID;
            break;
        }
        const tBuchungsListenEintrag& h = b.BuchungsListe.first();
        QString doppelte;
        if (DoppelteErfassungSuchen(dm, b.BuchungsID, h.Konto, h.GKonto, h.Rechungsnummer, h.Betrag, h.BelegDatum, doppelte)
            && fragen.frageJaNein(QStringLiteral("Es wurden folgende Erfassungen bereits getätigt:\r\r%1\rMöchten Sie die Erfassung trotzdem speichern?")
                                       .arg(doppelte))
                != Antwort::Ja) {
            s.wartet = buchungsID;
            s.abgebrochen = true;
            break;
        }
        // A line of a collector booking books the collector: the link is written
        // in the booking's transaction, and whether the collector may still be
        // booked is decided inside it (the mask may have booked it meanwhile).
        SpeicherAuftrag auftrag;
        const int sammler = pool.sammler(buchungsID);
        std::optional<storage::Transaktion> sammlerTransaktion;
        if (sammler > 0) {
            // Its own transaction, as the mask's: the lines before it stand on their own.
            stapel.abschliessen();
            sammlerTransaktion.emplace(dm.Daten());
            if (!pool.sammlerBuchbar(sammler)) {
                s.wartet = buchungsID;
                s.grund = QStringLiteral("Der Sammler dieser Erfassung wurde inzwischen anders verbucht oder aus der Liste entfernt.");
                break;
            }
            auftrag.zvAusdruckID = sammler;
        }
        if (!AktuelleBuchungSpeichern(k, b, auftrag, stapelRueckfragen)) {
            s.wartet = buchungsID;
            s.grund = QStringLiteral("Die Erfassung wurde nicht gespeichert.");
            break;
        }
        if (sammlerTransaktion)
            sammlerTransaktion->bestaetigen();
        else
            stapel.zeileGebucht();
        ++s.gebucht;
        // The saved row left the pool with its booking; the order of the rest stands.
        zeilen.removeFirst();
        if (!weiter)
            break;
    }
    stapel.abschliessen();
    s.verbleibend = int(reihenfolge().size());
    return s;
}

} // namespace kivo
