#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kivo {

// The review panel of the import pool: the pool's commands, the colour
// legend and the posting progress.
class TfrmErfassungenImport : public QWidget {
    Q_OBJECT
public:
    explicit TfrmErfassungenImport(QWidget* eltern = nullptr);

    // Collector bookings exist in bank areas only.
    void bereichsartSetzen(int bereichsart);
    // While posting runs only "Verbuchung stoppen" is offered.
    void verbuchungLaeuft(bool laeuft);

    QPushButton* btImportieren = nullptr;
    QPushButton* btLoeschen = nullptr;
    QPushButton* btSammler = nullptr;
    QPushButton* btAutomatisch = nullptr;
    QPushButton* btEinzelschritt = nullptr;
    QPushButton* btManuell = nullptr;
    QPushButton* btStoppen = nullptr;
    QProgressBar* pbVerbuchung = nullptr;

signals:
    void importieren();
    void loeschen();
    void sammler();
    // sofortSpeichern, weiter: automatic (true, true), one step (true, false), by hand (false, true).
    void verbuchen(bool sofortSpeichern, bool weiter);
    void stoppen();

private:
    int m_bereichsart = 0;
};

} // namespace kivo
