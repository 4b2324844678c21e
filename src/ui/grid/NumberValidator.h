#pragma once

#include "ModelRoles.h"

#include <QValidator>

// Lets only a number of the given kind be typed: whole numbers for integers,
// at most four decimals for money, any decimals otherwise.
class NumberValidator : public QValidator {
    Q_OBJECT
public:
    NumberValidator(NumberKind kind, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    int m_maxDecimals;
};
