#pragma once
#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace kivo {

// The booking line: a header row and one input row of ten cells laid out
// as the column table says; the last cell takes the remaining width.
class TBuchungsZeile : public QWidget {
    Q_OBJECT
public:
    explicit TBuchungsZeile(QWidget* eltern = nullptr);

    QLineEdit* zelle(int spalte) const { return m_zellen.value(spalte); }
    QString text(int spalte) const;
    void setText(int spalte, const QString& text);
    // A disabled column cannot take the cursor; a hidden one is not shown.
    void setSpalteAktiv(int spalte, bool aktiv);
    bool spalteAktiv(int spalte) const;
    void setSpalteSichtbar(int spalte, bool sichtbar);
    void setKopf(int spalte, const QString& text);
    QString kopf(int spalte) const;
    // The column holding the cursor, -1 when none.
    int aktuelleSpalte() const;
    void spalteFokussieren(int spalte);
    // The next or previous column that takes input; -1 when none.
    int naechsteSpalte(int spalte, int richtung = 1) const;
    void leeren();

private:
    QList<QLabel*> m_koepfe;
    QList<QLineEdit*> m_zellen;
    QList<bool> m_aktiv;
};

} // namespace kivo
