#pragma once
#include "app/Ersteinrichtung.h"
#include "common/ProgrammStatus.h"
#include "common/SkriptDialoge.h"
#include "storage/DataModule.h"
#include "TestHilfen.h"

#include <memory>

namespace kivo::test {

// A data root with area "b1", company "50240" and main user "Chefin"
// (password "geheim"), and a data module on it.
class AppFixture : public TempVerzeichnisTest {
protected:
    ProgrammStatus status;
    SkriptDialoge dialoge;
    std::unique_ptr<storage::TDataModule1> dm;

    void SetUp() override;
    QString root() const { return status.KivoVerzeichnis; }
    // Adds a company to area b1 with its company file.
    void betriebAnlegen(const QString& mnr, const QString& firmenname, const QString& inhaber = QString());
    // Adds a user directly; returns its ID.
    int benutzerAnlegen(const QString& name, int userStatus, const QString& passwort = QString(), bool nurLesen = false);
    void rechtGeben(int id, const QString& mnr, int rid1, int rid2 = 0);
    // Opens area b1 / company 50240 as the login would, signed in as the given user.
    void oeffnen(int benutzerID = 1, int userStatus = 0);
};

} // namespace kivo::test
