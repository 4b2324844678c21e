#pragma once

#include <QStringList>
#include <QWidget>

class QTableView;

// The footer row under a grid: one text per column, aligned with the
// columns as they are resized, moved and scrolled. A column too narrow for
// its text is widened when the texts are set.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(QTableView* view, QWidget* parent = nullptr);
    // Texts by logical (model) column of the view's model.
    void setTexts(const QHash<int, QString>& texts);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kPadding = 4;
    QFont textFont() const;

    QTableView* m_view;
    QHash<int, QString> m_texts;
};
