#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// Resident identity numbers of 18 characters: six digits of the place of
// registration, the birth date as yyyyMMdd, three digits of sequence (odd
// for men, even for women) and a check character computed from the first 17
// digits (ISO 7064 MOD 11-2: weights 2^(17-i) mod 11; "X" stands for 10).
// The demo books are made with it, and the employee windows and the import
// check what clerks type or bring in with it.
namespace IdentityNumber {

// Why a number is not a sound 18-character identity number.
enum class Problem {
    None,
    Length,         // not 18 characters
    NotDigits,      // other than 17 digits and a digit or X
    Region,         // the first six digits name no province or no district
    BirthDate,      // no real date, or one in the future
    CheckCharacter, // the last character does not match the others
};

// The check character for 17 digits; a null QChar when they are not 17 digits.
QChar checkCharacter(const QString& first17);
// Builds the number from its parts; `sequence` is 0..999.
QString make(const QString& area, const QDate& birth, int sequence);
// The first thing wrong with the number, judged on `today`.
Problem check(const QString& number, const QDate& today = QDate::currentDate());
// The warning shown for a problem; empty for None.
QString problemText(Problem problem);
// No problem at all.
bool isValid(const QString& number, const QDate& today = QDate::currentDate());
// Whether six digits can be a place of registration: a province (or Taiwan,
// Hong Kong, Macao) followed by a district other than 0000.
bool isPlausibleRegion(const QString& area);
// The birth date the number carries; invalid when there is none.
QDate birthDate(const QString& number);
// True for an odd sequence digit (a man).
bool isMale(const QString& number);

} // namespace IdentityNumber
