#pragma once
#include "common/Datentypen.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kivo {
class Dialoge;

// "FTP-Optionen": the transfer settings other than passive mode and proxy
// (those are on the options page itself).
class TformFTPOptionen : public QDialog {
    Q_OBJECT
public:
    TformFTPOptionen(Dialoge& dialoge, QWidget* parent = nullptr);
    // Shows the settings; they are taken back only on "OK".
    bool Execute(TFTPUebertragung& ftp);
    void standard();

    QLineEdit* edAccount = nullptr;
    QComboBox* cbAuthCmd = nullptr;
    QSpinBox* edDataPort = nullptr;
    QSpinBox* edDataPortMax = nullptr;
    QSpinBox* edDataPortMin = nullptr;
    QComboBox* cbDataPortProtection = nullptr;
    QLineEdit* edExternalIP = nullptr;
    QComboBox* cbIPVersion = nullptr;
    QSpinBox* edListenTimeout = nullptr;
    QSpinBox* edPort = nullptr;
    QSpinBox* edReadTimeout = nullptr;
    QSpinBox* edTransferTimeout = nullptr;
    QComboBox* cbUseTLS = nullptr;
    QCheckBox* chkAutoLogin = nullptr;
    QCheckBox* chkPassiveUseControlHost = nullptr;
    QCheckBox* chkTryNATFastTrack = nullptr;
    QCheckBox* chkUseCCC = nullptr;
    QCheckBox* chkUseExtensionDataPort = nullptr;
    QCheckBox* chkUseHost = nullptr;
    QCheckBox* chkUseMLIS = nullptr;

private:
    void anzeigen(const TFTPUebertragung& f);
    void uebernehmen(TFTPUebertragung& f) const;

    Dialoge& m_dialoge;
};

} // namespace kivo
