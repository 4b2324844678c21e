#pragma once

#include "ImportWindow.h"
#include "WindowContext.h"

// 导入产品工序信息: product processes with their standard unit prices from
// the first worksheet of a workbook.
class TFormImpGX : public ImportWindow {
    Q_OBJECT
public:
    TFormImpGX(WindowContext& context, QWidget* parent = nullptr);

protected:
    std::optional<QList<QVariantList>> importWorkbook(const QString& path) override;

private:
    WindowContext& m_context;
};
