#pragma once
#include "payments/OPAusgleich.h"
#include "payments/OPAusgleichEingabe.h"
#include "payments/OPAuswertung.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The open items of the evaluation with the movements of the selected one.
// In settlement mode the items can be checked and their payment and
// discount edited against the amount to distribute.
class TfrmOffenePosten : public QWidget {
    Q_OBJECT
public:
    enum Spalte { Konto, Bezeichnung, RgNr, Belegnr, BelDatum, Faelligkeit, RgBetrag, SkontoBis, SkontoProzent, Skonto, Offen, Zahlbetrag, Anzahl };

    TfrmOffenePosten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, bool ausgleich, QWidget* eltern = nullptr);

    // The list's own filters (due date, settled, deleted, search) come on top of the given one.
    void OffenePostenEintragen(const OPFilter& filter);
    void neuLaden();
    // Settlement: the signed amount the booking distributes.
    void setAusgleichsbetrag(Betrag betrag);
    Betrag restzahlbetrag() const;
    QList<OPAusgleichWahl> wahl() const;
    const OPPosten* gewaehlterPosten() const;
    int gewaehlteBewegung() const;
    QList<const OPPosten*> markiertePosten() const;
    void setMehrfachauswahl(bool an);
    // The user's sort order (ZVSortierung, 0 to 3).
    void setSortierung(int sortierung) { m_sortierung = sortierung; }
    const QList<OPPosten>& posten() const { return m_posten; }

    // Settlement commands on the selected item: "Skontoeingabe" and
    // "Teilzahlung" open the editor over the rate or the payment amount;
    // "Restbetrag ist Skonto" takes the remaining amount into its discount.
    void skontoeingabe();
    void teilzahlung();
    bool restbetragIstSkontoMoeglich() const;
    void restbetragIstSkonto();
    // A typed cell of the item list, checked and applied as leaving the editor does; false after the message.
    bool zelleSetzen(QTreeWidgetItem* item, int spalte, const QString& text);

    QWidget* pnFilter = nullptr;
    QCheckBox* chkFaelligBis = nullptr;
    QDateEdit* deFaelligBis = nullptr;
    QCheckBox* chkAusgeglichene = nullptr;
    QCheckBox* chkGeloeschte = nullptr;
    QLineEdit* edSuche = nullptr;
    QTreeWidget* twPosten = nullptr;
    QTreeWidget* twBewegungen = nullptr;
    QLabel* laRest = nullptr;

signals:
    void restGeaendert(kivo::Betrag rest);

private:
    struct Bearbeitung {
        bool markiert = false;
        double satz = 0.0;
        Betrag skonto, zahlbetrag;
    };
    void zeileGeaendert(QTreeWidgetItem* item, int spalte);
    // The row's item with the values it shows (edited ones or the evaluation's).
    OPAusgleichZeile ausgleichsZeile(const QTreeWidgetItem* item) const;
    void zeileZeigen(QTreeWidgetItem* item, const OPAusgleichZeile& z);
    void bewegungenZeigen();
    void restZeigen();
    static QString schluessel(const OPPosten& p);

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    bool m_ausgleich;
    OPFilter m_filter;
    QList<OPPosten> m_posten;
    QHash<QString, Bearbeitung> m_bearbeitet;
    Betrag m_betrag;
    bool m_fuellen = false;
    int m_sortierung = 3;
};

} // namespace kivo
