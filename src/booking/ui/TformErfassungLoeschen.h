#pragma once
#include "booking/Pruefungen.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kivo {

// Asks before bookings are deleted and takes the justification that
// customer invoices require.
class TformErfassungLoeschen : public QDialog {
    Q_OBJECT
public:
    TformErfassungLoeschen(const PruefKontext& kontext, QWidget* eltern = nullptr);

    // Shows the bookings and deletes them on "Ja"; true when deleted.
    bool ExecuteListe(const QList<int>& loeschListe);
    // Steps of the form without its modal loop, for tests: fill it, then answer.
    bool vorbereiten(const QList<int>& loeschListe);
    bool jaClick();

    QLabel* laFrage = nullptr;
    QLabel* laBelegdatum = nullptr;
    QLabel* laBetrag = nullptr;
    QLabel* laErfassungstext = nullptr;
    QPlainTextEdit* memBegruendung = nullptr;
    QPushButton* btnJa = nullptr;
    QPushButton* btnNein = nullptr;

private:
    void jaFreigeben();

    PruefKontext m_k;
    QList<int> LoeschListe;
    bool Begruendungspflicht = false;
    bool OKiDO = false;
};

} // namespace kivo
