#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace kivo {

// How a product of an amount and a rate is brought back to whole cents.
enum class Rundung {
    Kaufmaennisch,   // halves away from zero (0,125 -> 0,13; -0,125 -> -0,13)
    HalbGerade,      // halves to the even cent (0,125 -> 0,12; 0,135 -> 0,14)
};

// How a typed amount without a comma is meant.
enum class OhneKomma {
    Cent,   // the entry mask: "1234" is 12,34
    Euro,   // lists, forms and files: "1234" is 1.234,00
};

// An amount of money in whole cents. Sums and comparisons are exact;
// rates are applied with a named rounding rule. Stored columns are
// DOUBLE PRECISION: ausDouble/alsDouble are the only crossings.
class Betrag {
public:
    // The largest amount the program takes: 999.999.999.999,99 (far inside
    // the range a double holds to the cent, so stored values read back exactly).
    static constexpr qint64 kMaxCent = 99'999'999'999'999LL;

    constexpr Betrag() = default;
    static constexpr Betrag ausCent(qint64 cent) { return Betrag(cent); }
    // A stored or computed double to the nearest cent; binary noise such as
    // 0.285 held as 0.28499999 does not decide the rounding.
    static Betrag ausDouble(double wert);
    double alsDouble() const { return double(m_cent) / 100.0; }
    // For bound statement values; the database layer writes it as a double.
    QVariant wert() const;
    constexpr qint64 cent() const { return m_cent; }

    constexpr bool istNull() const { return m_cent == 0; }
    constexpr bool istNegativ() const { return m_cent < 0; }
    constexpr bool istPositiv() const { return m_cent > 0; }
    constexpr Betrag abs() const { return Betrag(m_cent < 0 ? -m_cent : m_cent); }
    constexpr bool imBereich() const { return m_cent <= kMaxCent && m_cent >= -kMaxCent; }

    // This amount times a rate in percent (2 for 2 %), back to cents by the rule.
    // Rates are taken to six decimals.
    Betrag mitProzent(double prozent, Rundung rundung) const;
    // This amount times zaehler / nenner, back to cents by the rule.
    Betrag anteil(qint64 zaehler, qint64 nenner, Rundung rundung) const;
    // The rate in percent this amount is of the base, to two decimals by the rule; 0 for a zero base.
    double prozentVon(Betrag basis, Rundung rundung) const;

    // "1.234,56", with "-" before negative amounts.
    QString text() const;
    // "1234.56": for files and SQL-free exchange formats that want a point.
    QString textMitPunkt() const;
    // "1234,56" without thousands separators.
    QString textOhneTausender() const;

    // A German amount as typed: "." groups thousands, "," separates at most
    // two decimals, a leading "-" makes it negative. Without a comma the
    // number counts in cents or in euros, as the caller says. Nothing but
    // digits and those signs; no exponent; nothing above kMaxCent.
    static std::optional<Betrag> ausEingabe(const QString& text, OhneKomma ohneKomma);
    // Like ausEingabe, but dots must group by three ("1.000", "12.345.678,00"):
    // for files whose writer might have meant the dot as a decimal point.
    static std::optional<Betrag> ausEingabeStreng(const QString& text, OhneKomma ohneKomma);

    constexpr Betrag operator-() const { return Betrag(-m_cent); }
    constexpr Betrag operator+(Betrag b) const { return Betrag(m_cent + b.m_cent); }
    constexpr Betrag operator-(Betrag b) const { return Betrag(m_cent - b.m_cent); }
    constexpr Betrag& operator+=(Betrag b) { m_cent += b.m_cent; return *this; }
    constexpr Betrag& operator-=(Betrag b) { m_cent -= b.m_cent; return *this; }
    constexpr Betrag operator*(qint64 n) const { return Betrag(m_cent * n); }
    constexpr auto operator<=>(const Betrag&) const = default;

private:
    constexpr explicit Betrag(qint64 cent) : m_cent(cent) {}
    qint64 m_cent = 0;
};

// Shorthands at the edges.
inline Betrag Cent(qint64 cent) { return Betrag::ausCent(cent); }

} // namespace kivo

Q_DECLARE_METATYPE(kivo::Betrag)
