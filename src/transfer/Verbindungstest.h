#pragma once
#include "common/Datentypen.h"

#include <QList>
#include <QString>
#include <functional>

namespace kivo {

class FtpKlient;

// One line of the connection test's log with its state picture.
struct TestZeile {
    enum class Zustand { Laeuft, Fertig, Fehler, Leer };
    QString text;
    Zustand zustand = Zustand::Fertig;
};

// The connection test of the options dialog: connect with the firm's
// account, create and enter /ftp/<MNr>, upload a small test file, disconnect.
// Never throws; every step is reported through aktualisiert (the whole log so
// far) so the dialog can redraw. Returns true when the test file arrived.
bool VerbindungTesten(FtpKlient& klient, const tEndpunkte& endpunkte, const TFTPUebertragung& optionen,
                      const QString& mnr, const QString& testDatei, QList<TestZeile>& protokoll,
                      const std::function<void(const QList<TestZeile>&)>& aktualisiert = {});

} // namespace kivo
