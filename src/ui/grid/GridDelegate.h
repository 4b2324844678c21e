#pragma once

#include "GridColumn.h"

#include <QComboBox>
#include <QHash>
#include <QStyledItemDelegate>
#include <functional>

// A combo box whose list is a small table; reports the list row under its
// cursor whenever the list closes, chosen or not.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    LookupCombo(const GridLookup& lookup, int charWidth, QWidget* parent);
    void hidePopup() override;
    void showPopup() override;
signals:
    void popupClosed(int lookupRow);
    // A key was typed that chooses no row of the list: the list is empty, or
    // no code starts with what was typed.
    void notInList(const QString& typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Shows the lookup's list fields with their titles and widths, and holds
    // the code field in the box.
    void showListFields();

    GridLookup m_lookup;
    int m_charWidth;
};

// Paints row colours, shows lookup names in place of codes and edits lookup
// columns through a LookupCombo.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using ColumnOf = std::function<const GridColumn*(int modelColumn)>;
    using RowColour = std::function<QColor(const QAbstractItemModel&, int sourceRow)>;
    using SourceRowOf = std::function<int(const QModelIndex& viewIndex)>;

    GridDelegate(ColumnOf columnOf, SourceRowOf sourceRowOf, QObject* parent);
    void setRowColour(RowColour colour) { m_rowColour = std::move(colour); }
    void setRowTextColour(RowColour colour) { m_rowTextColour = std::move(colour); }
    void setCharWidth(int w) { m_charWidth = w; }
    // The name a lookup shows for a code.
    static QString lookupText(const GridLookup& lookup, const QVariant& code);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void lookupClosed(int modelColumn, int lookupRow) const;
    // An edited value could not be taken (a pending row was refused on the
    // way); the text says why.
    void editFailed(const QString& text) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    ColumnOf m_columnOf;
    SourceRowOf m_sourceRowOf;
    RowColour m_rowColour;
    RowColour m_rowTextColour;
    int m_charWidth = 8;
};
