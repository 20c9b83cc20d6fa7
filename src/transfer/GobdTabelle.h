#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QXmlStreamWriter;

namespace kivo {

// Stands for CR LF in the description until the document is complete: the
// writer cannot put character references, and raw CR LF would reach a
// reader as a bare LF.
inline constexpr char kZeilenendeMarke[] = "@@ZEILENENDE@@";

// One table of the audit export: its columns as the description declares them and its rows as text.
struct GobdSpalte {
    enum Art { Text, Zahl, Betrag, Datum };
    GobdSpalte(const QString& n, Art a = Text, bool s = false, const QString& b = {}) : name(n), art(a), schluessel(s), beschreibung(b) {}
    QString name;
    Art art = Text;
    bool schluessel = false;
    QString beschreibung;
};

struct GobdTabelle {
    QString datei;
    QString name;
    QString beschreibung;
    QList<GobdSpalte> spalten;
    QList<QStringList> zeilen = {};

    // The file's content: values separated by ";", texts in quotes (quotes
    // doubled), line breaks inside values turned into blanks, CR LF after each row.
    QByteArray csv() const;
    void beschreiben(QXmlStreamWriter& xml, const QString& von, const QString& bis) const;
};

} // namespace kivo
