#pragma once
#include "syscheck/Systempruefung.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kivo {

// "zhk.KIVO-Online System-Check": five rows with their state pictures, the
// overall result, "System-Check starten", "KIVO-Online starten", "Schließen".
class TformSystemCheck : public QWidget {
    Q_OBJECT
public:
    // autostart hides "KIVO-Online starten".
    TformSystemCheck(const QString& programmVerzeichnis, bool autostart, QWidget* eltern = nullptr);

    // Runs the check once and records it in the result file.
    void pruefen();
    // Where the facts come from (tests hand in their own).
    std::function<Systemfakten()> fakten;

    QLabel* Label1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QLabel* ergLabel = nullptr;
    QPushButton* Button2 = nullptr;   // "System-Check starten"
    QPushButton* Button3 = nullptr;   // "KIVO-Online starten"
    QPushButton* Button1 = nullptr;   // "Schließen"

private:
    void kivoStarten();
    QString hauptprogramm() const;

    QString m_verzeichnis;
};

} // namespace kivo
