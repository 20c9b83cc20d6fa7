#pragma once
#include "booking/ErfassungenSpeicher.h"

#include <QDate>
#include <QList>

namespace kivo {

class Dialoge;

namespace storage { class TDataModule1; }

// The next occurrence: weekly steps of 7 days, monthly steps of one month
// each keeping the day it starts from (the month's last day where that day
// does not exist), otherwise days.
// With a Stichtag (the day the monthly template began on) the day comes back
// in longer months: 31.01. -> 28.02. -> 31.03. -> 30.04.
QDate NaechstesDatum(int intervallOption, int intervallWert, const QDate& datum, int stichtag = 0);

// Copies every occurrence of the templates that is due up to heute into the
// pool (missed ones too) and moves each template to its first occurrence
// after heute. One transaction per template. Returns the entries made.
// More than kNachholGrenze missed occurrences of one template are created
// only after asking (all, only the last one, or none); without dialoge all are.
inline constexpr int kNachholGrenze = 60;
int DauerPoolAktualisieren(storage::TDataModule1& dm, const QDate& heute = QDate::currentDate(), Dialoge* dialoge = nullptr);
// The same for templates read before; a template whose date has moved on
// since (copied by another workstation) is left alone.
int DauerPoolAktualisieren(storage::TDataModule1& dm, const QDate& heute, const QList<ErfassungsZeile>& vorlagen, Dialoge* dialoge = nullptr);

// Due entries (main rows) of the pool in a month.
int DauerPoolAnzahl(storage::TDataModule1& dm, int monat, int jahr);

} // namespace kivo
