#pragma once
#include "app/Anmeldung.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kivo {

// Login dialog: data area, company, user and password.
class TformAnmeldung : public QDialog {
    Q_OBJECT
public:
    TformAnmeldung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge,
                   const QString& ersterParameter, QWidget* eltern = nullptr);

    // Fills the lists; false when there is no area to offer.
    bool vorbereiten();
    // Shows the dialog; true when a user signed in.
    bool Execute();

    QComboBox* cbBereich = nullptr;
    QLabel* laBereich = nullptr;
    QComboBox* cbBetrieb = nullptr;
    QLabel* laInhaber = nullptr;
    QListWidget* lbBenutzer = nullptr;
    QLineEdit* edPasswort = nullptr;
    QPushButton* btnAnmelden = nullptr;
    QPushButton* btnProgrammende = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void bereichGewaehlt();
    void betriebGewaehlt();
    void anmeldenClick();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    Anmeldung m_anmeldung;
    QString m_ersterParameter;
    QList<BetriebEintrag> m_betriebe;
    QList<BenutzerEintrag> m_benutzer;
    bool m_angemeldet = false;
};

} // namespace kivo
