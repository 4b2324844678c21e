/*
 * Checks typed text against a decimal limit chosen from the number kind: 0 for integers, 4 for
 * money and -1 otherwise.
 */
#include "NumberValidator.h"

#include "NumberText.h"

NumberValidator::NumberValidator(NumberKind kind, QObject* parent)
    : QValidator(parent), m_maxDecimals(kind == NumberKind::Integer    ? 0
                                        : kind == NumberKind::Currency ? 4
                                                                       : -1) {}

QValidator::State NumberValidator::validate(QString& input, int&) const {
    // Text that isNumberBeingTyped rejects is refused outright; text it allows but isNumberText
    // does not read as a number is held as Intermediate.
    if (!isNumberBeingTyped(input, m_maxDecimals))
        return Invalid;
    return isNumberText(input) ? Acceptable : Intermediate;
}
