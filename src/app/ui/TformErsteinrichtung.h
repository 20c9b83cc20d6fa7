/*
 * Declares the first-run dialog that asks for the first data area, company and main user. The root
 * directory, password and version passed to the constructor are kept and later handed to the check
 * and creation functions. daten() builds the entered values, and Execute returns whether the setup
 * completed. The widgets are public members.
 */
#pragma once
#include "app/Ersteinrichtung.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace kivo {
class Dialoge;

// First run: sets up the first data area, company and main user.
class TformErsteinrichtung : public QDialog {
    Q_OBJECT
public:
    TformErsteinrichtung(const QString& root, const QString& passwort, const QString& version, Dialoge& dialoge,
                         QWidget* eltern = nullptr);
    // True when the area was created.
    bool Execute();
    // Reads all fields into a value; the entry start is an invalid QDate unless month and a
    // four-digit year were given.
    ErsteinrichtungsDaten daten() const;

    QLineEdit* edBereich = nullptr;
    QLineEdit* edMNr = nullptr;
    QLineEdit* edFirmenname = nullptr;
    QLineEdit* edInhaber = nullptr;
    QLineEdit* edErfassungsBeginn = nullptr;
    QComboBox* cbWirtschaftsbeginn = nullptr;
    QLineEdit* edBenutzerName = nullptr;
    QLineEdit* edKuerzel = nullptr;
    QLineEdit* edPasswort = nullptr;
    QLineEdit* edPasswortWiederholung = nullptr;
    QCheckBox* chkBeispieldaten = nullptr;
    QPushButton* btnEinrichten = nullptr;

    void btnEinrichtenClick();

private:
    QString m_root;
    QString m_passwort;
    QString m_version;
    Dialoge& m_dialoge;
    // Set only after the area was created; Execute clears it before every run.
    bool m_eingerichtet = false;
};

} // namespace kivo
