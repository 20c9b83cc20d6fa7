#pragma once
#include "booking/Speichern.h"
#include "cli/Ausgabe.h"

namespace kivo::cli {

// Saving's forms have no place in a script: a missing account is created
// with konto-anlegen, open items are settled in the program.
class KonsolenRueckfragen final : public SpeicherRueckfragen {
public:
    bool neuesKonto(int konto, int, const QString&) override
    {
        err() << QStringLiteral("Das Konto %1 gibt es nicht. Legen Sie es zuerst mit konto-anlegen an.").arg(konto) << Qt::endl;
        return false;
    }
    bool opAusgleich(int konto, const QDate&, Betrag, tBuchung&) override
    {
        err() << QStringLiteral("Zahlungen auf das Konto %1 gleichen offene Posten aus; das ist nur im Programm möglich.").arg(konto) << Qt::endl;
        return false;
    }
};

} // namespace kivo::cli
