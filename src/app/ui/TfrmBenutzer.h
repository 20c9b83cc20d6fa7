/*
 * Declares the user-list frame: the public list and button widgets, the private selection helpers
 * and click handlers, and references to the shared status, data module and dialog helper, which
 * must outlive the frame.
 */
#pragma once
#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// User administration frame: list of the area's users with new, edit, delete.
class TfrmBenutzer : public QWidget {
    Q_OBJECT
public:
    TfrmBenutzer(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // The constructor leaves the list empty, so this must be called to fill it the first time.
    void aktualisieren();

    QTreeWidget* lvBenutzer = nullptr;
    QPushButton* btnNeu = nullptr;
    QPushButton* btnBearbeiten = nullptr;
    QPushButton* btnLoeschen = nullptr;

private:
    int gewaehlteID() const;
    int gewaehlterStatus() const;
    void auswahlGeaendert();
    void neu();
    void bearbeiten();
    void loeschen();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
