#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>

// A money amount in whole ten-thousandths of a yuan, the precision of the
// database's currency columns. Sums are exact; a double only enters or leaves
// through fromDouble/toDouble, rounded half away from zero at four decimals.
class Money {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static Money fromDouble(double yuan);
    // Parses "12.34", "-0.5", "3"; more than four decimals are rounded.
    // ok is false for text that is not a number.
    static Money fromString(const QString& text, bool* ok = nullptr);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / kScale; }
    // Fixed notation with the given number of decimals (0..4), rounded half
    // away from zero, no thousands separators.
    QString toString(int decimals = 2) const;
    // Rounded to 0 (yuan), 1 (jiao) or 2 (fen) decimals, half away from zero.
    Money rounded(int decimals) const;
    // quantity × this price, rounded to four decimals.
    Money times(double quantity) const;

    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    constexpr Money operator-() const { return Money(-m_units); }
    Money& operator+=(Money o) {
        m_units += o.m_units;
        return *this;
    }
    Money& operator-=(Money o) {
        m_units -= o.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};
