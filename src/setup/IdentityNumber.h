#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// Resident identity numbers of 18 characters: six digits of the place of
// registration, the birth date as yyyyMMdd, three digits of sequence (odd
// for men, even for women) and a check character computed from the first 17
// digits (ISO 7064 MOD 11-2: weights 2^(17-i) mod 11; "X" stands for 10).
namespace IdentityNumber {

// The check character for 17 digits; a null QChar when they are not 17 digits.
QChar checkCharacter(const QString& first17);
// Builds the number from its parts; `sequence` is 0..999.
QString make(const QString& area, const QDate& birth, int sequence);
// 18 characters, digits with a correct check character and a real birth date.
bool isValid(const QString& number);
// The birth date the number carries; invalid when there is none.
QDate birthDate(const QString& number);
// True for an odd sequence digit (a man).
bool isMale(const QString& number);

} // namespace IdentityNumber
