#pragma once
#include <QString>
#include <QStringList>
#include <QList>
#include <utility>

namespace kivo {

// Settings files that other programs (installers, administrators) write.
// Read with the rules of the classic profile functions: section and key
// names are compared case-insensitively, the first match wins, values are
// trimmed. Files may be UTF-8 or Windows-1252.
class IniDatei {
public:
    // A missing or unreadable file gives an empty set of values.
    static IniDatei lesen(const QString& pfad);

    bool vorhanden() const { return m_vorhanden; }
    bool hatSchluessel(const QString& abschnitt, const QString& schluessel) const;
    QString wert(const QString& abschnitt, const QString& schluessel,
                 const QString& vorgabe = QString()) const;

    // Sets a value in memory (first match replaced, else appended).
    void setzen(const QString& abschnitt, const QString& schluessel, const QString& wert);
    // Writes the whole file as UTF-8 with CR LF line ends.
    bool schreiben(const QString& pfad) const;

private:
    struct Eintrag {
        QString abschnitt;
        QString schluessel;
        QString wert;
    };
    QList<Eintrag> m_eintraege;
    bool m_vorhanden = false;
};

} // namespace kivo
