#pragma once
#include "booking/Textschluessel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kivo {
namespace storage { class Datenbank; }

// The one owner of the text-key tables of the archive file: Textschluessel
// and the ordered split accounts of a key (AufteilungskontenTextschluessel).
// It lives with the booking module because the mask applies keys and saving
// marks them used; the account forms create a key with each new account.
class TextschluesselSpeicher {
public:
    explicit TextschluesselSpeicher(storage::Datenbank& archiv) : m_db(archiv) {}

    // The key of exactly this name with its split accounts; false when there is none.
    bool lesen(const QString& name, tTextschluessel& ts);
    // A new key with its split accounts; returns its ID.
    int anlegen(const tTextschluessel& ts);
    // Writes the key's fields (all but Verwendet) and replaces its split accounts.
    void aendern(const tTextschluessel& ts);
    // The key, its split accounts and the learning entries that point at it.
    void loeschen(int id);
    // The keys and learning entries of a deleted account: all of them when
    // the account is gone for every company, else those the company sees.
    void zuKontoLoeschen(int konto, const QString& mnr, bool alle);

    // Whether another key (not ausserID) has the name, in any case.
    bool nameVergeben(const QString& name, int ausserID = -1);
    // Whether the company sees a key of that name (its own, public or without owner).
    bool sichtbarVorhanden(const QString& mnr, const QString& name);
    int anzahlZuKonto(int konto);
    // "Name  Buchungstext" of every key that books on the account, by name.
    QStringList zumKonto(int konto);
    // The distinct booking texts of the keys on that account or of that name.
    QStringList buchungstexte(int konto, const QString& name);
    void alsVerwendetMarkieren(const QString& name);
    int lerneintraege(int id);

    // The keys the company sees with the name of their account, by name; the
    // condition and its values narrow the list (in terms of "t.Konto"). A key
    // whose account is held twice comes once per holding.
    struct Listenzeile {
        tTextschluessel ts;
        QString kontoName;
    };
    QList<Listenzeile> liste(const QString& mnr, const QString& bedingung, const QVariantList& werte);

private:
    void aufteilungskontenSchreiben(int id, const QList<int>& konten);
    QList<int> aufteilungskonten(int id);
    storage::Datenbank& m_db;
};

} // namespace kivo
