/*
 * Gathers where-clause fragments and their bound values in the order they are added; whereClause()
 * joins the fragments, and params() gives the bindings for the caller to bind on the same
 * statement.
 */
#include "QueryConditions.h"

QueryConditions& QueryConditions::add(const QString& fragment, const SqlParams& params) {
    // Two conditions binding one name would silently share the last value.
    for ([[maybe_unused]] const auto& param : params)
        Q_ASSERT_X(!isBound(param.first), "QueryConditions::add", "a placeholder is bound by two conditions");
    m_fragments << fragment;
    m_params << params;
    return *this;
}

QString QueryConditions::whereClause() const {
    if (m_fragments.isEmpty())
        return QString();
    // Each fragment is parenthesised, so an "or" inside one cannot loosen the others.
    return QStringLiteral(" where (") + m_fragments.join(QStringLiteral(") and (")) + QLatin1Char(')');
}

bool QueryConditions::isBound(const QString& name) const {
    for (const auto& bound : m_params)
        if (bound.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
