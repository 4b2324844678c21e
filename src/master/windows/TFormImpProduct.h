#pragma once

#include "ImportWindow.h"
#include "WindowContext.h"

// 导入产品信息: products from the first worksheet of a workbook.
class TFormImpProduct : public ImportWindow {
    Q_OBJECT
public:
    TFormImpProduct(WindowContext& context, QWidget* parent = nullptr);

protected:
    std::optional<QList<QVariantList>> importWorkbook(const QString& path) override;

private:
    WindowContext& m_context;
};
