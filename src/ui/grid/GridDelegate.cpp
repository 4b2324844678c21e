#include "GridDelegate.h"

#include "CharacterLimit.h"
#include "DateText.h"
#include "DbError.h"
#include "ModelRoles.h"
#include "NumberValidator.h"
#include "OptionalDateEdit.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>

namespace {

constexpr qsizetype kMostPaintedCharacters = 300;

int fieldColumn(const QAbstractItemModel* model, const QString& field) {
    if (!model)
        return -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal, ModelRoles::FieldName)
                .toString()
                .compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant raw(const QAbstractItemModel* model, int row, int column) {
    return model->data(model->index(row, column), ModelRoles::RawValue);
}

const QColor kInvalidColour(0xd0, 0x10, 0x10);

// A memo shows its first line in a cell.
QString firstLine(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r'))
            return text.left(i);
    return text;
}

} // namespace

LookupCombo::LookupCombo(const GridLookup& lookup, int charWidth, QWidget* parent)
    : QComboBox(parent), m_lookup(lookup), m_charWidth(charWidth) {
    auto* list = new QTableView(this);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(lookup.model);
    setView(list);
    showListFields();
    // A list read again loses the view's column set-up with its reset.
    connect(lookup.model, &QAbstractItemModel::modelReset, this, &LookupCombo::showListFields);
}

void LookupCombo::showListFields() {
    auto* list = qobject_cast<QTableView*>(view());
    QAbstractItemModel* model = m_lookup.model;
    setModelColumn(std::max(0, fieldColumn(model, m_lookup.codeField)));
    int width = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        list->setColumnHidden(c, true);
    for (const auto& lc : m_lookup.listFields) {
        const int c = fieldColumn(model, lc.field);
        if (c < 0)
            continue;
        list->setColumnHidden(c, false);
        list->setColumnWidth(c, lc.widthChars * m_charWidth + 12);
        model->setHeaderData(c, Qt::Horizontal, lc.title, Qt::DisplayRole);
        width += lc.widthChars * m_charWidth + 12;
    }
    list->setMinimumWidth(std::min(width + 30, 900));
}

void LookupCombo::showPopup() {
    QComboBox::showPopup();
    if (auto* list = qobject_cast<QTableView*>(view()))
        list->resizeRowsToContents();
}

void LookupCombo::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    const int before = currentIndex();
    QComboBox::keyPressEvent(event);
    // The box holds codes of the list only: a typed code it cannot find
    // would otherwise vanish without a word.
    if (printable && (count() == 0 || (currentIndex() == before && findText(typed, Qt::MatchStartsWith) < 0)))
        emit notInList(typed);
}

void LookupCombo::hidePopup() {
    const QModelIndex at = view()->currentIndex();
    QComboBox::hidePopup();
    emit popupClosed(at.isValid() ? at.row() : -1);
}

GridDelegate::GridDelegate(ColumnOf columnOf, SourceRowOf sourceRowOf, QObject* parent)
    : QStyledItemDelegate(parent), m_columnOf(std::move(columnOf)), m_sourceRowOf(std::move(sourceRowOf)) {}

QString GridDelegate::lookupText(const GridLookup& lookup, const QVariant& code) {
    if (!lookup.model || code.isNull())
        return QString();
    const int codeColumn = fieldColumn(lookup.model, lookup.codeField);
    const int showColumn = fieldColumn(lookup.model, lookup.showField);
    if (codeColumn < 0 || showColumn < 0)
        return code.toString();
    for (int r = 0; r < lookup.model->rowCount(); ++r)
        if (raw(lookup.model, r, codeColumn).toString() == code.toString())
            return lookup.model->data(lookup.model->index(r, showColumn), Qt::DisplayRole).toString();
    return QString();
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (const GridColumn* column = m_columnOf(index.column());
        column && column->lookup.model && !column->lookup.showField.isEmpty())
        option->text = lookupText(column->lookup, index.data(ModelRoles::RawValue));
    // A cell paints the start of a long text (exports and the record view
    // keep all of it): laying out tens of thousands of characters per cell
    // would stall every list that holds one.
    if (option->text.size() > kMostPaintedCharacters)
        option->text = option->text.left(kMostPaintedCharacters) + QStringLiteral("…");
    if (m_rowColour || m_rowTextColour) {
        const QAbstractItemModel* model = index.model();
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model);
        const QAbstractItemModel* source = proxy ? proxy->sourceModel() : model;
        const int sourceRow = m_sourceRowOf(index);
        if (const QColor c = m_rowColour ? m_rowColour(*source, sourceRow) : QColor(); c.isValid())
            option->backgroundBrush = c;
        if (const QColor c = m_rowTextColour ? m_rowTextColour(*source, sourceRow) : QColor(); c.isValid())
            option->palette.setColor(QPalette::Text, c);
    }
}

// Text cells are drawn as a record grid draws them: one line, cut at the
// cell's edge. The style still draws the background, selection and focus
// frame; the text is laid out once instead of being measured, elided and laid
// out again, which is most of the cost of painting a screen of rows.
void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QString text = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    // A value that cannot be stored shows as typed, red on pink in a red
    // frame, selected or not.
    const bool invalid = index.data(ModelRoles::InvalidValueRole).toBool();
    if (invalid) {
        painter->save();
        painter->fillRect(opt.rect, QColor(0xff, 0xe0, 0xe0));
        painter->setPen(QPen(kInvalidColour, 1));
        painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
    if (text.isEmpty())
        return;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(invalid ? kInvalidColour
                            : opt.palette.color(group, (opt.state & QStyle::State_Selected)
                                                           ? QPalette::HighlightedText
                                                           : QPalette::Text));
    painter->setClipRect(textRect, Qt::IntersectClip);
    // Placed by hand rather than through a formatted drawText, which would
    // run a full text layout for every cell.
    const QFontMetrics& metrics = opt.fontMetrics;
    const QString line = firstLine(text);
    int x = textRect.left();
    if (opt.displayAlignment & (Qt::AlignRight | Qt::AlignHCenter)) {
        const int free = textRect.width() - metrics.horizontalAdvance(line);
        x += (opt.displayAlignment & Qt::AlignRight) ? free : free / 2;
    }
    const int baseline = textRect.top() + (textRect.height() - metrics.height()) / 2 + metrics.ascent();
    painter->drawText(QPoint(x, baseline), line);
    painter->restore();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const GridColumn* column = m_columnOf(index.column());
    if (column && column->readOnly)
        return nullptr;
    if (column && column->date) {
        auto* edit = new OptionalDateEdit(parent);
        edit->setAutoFillBackground(true);
        return edit;
    }
    if (!column || !column->lookup.model) {
        // Numbers are typed as text and checked as typed: Qt's own editor for
        // a stored decimal is a spin box with two decimals, which would
        // silently round a price of 0.125 to 0.13.
        const auto kind = NumberKind(index.data(ModelRoles::NumberKindRole).toInt());
        if (kind != NumberKind::None) {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            line->setValidator(new NumberValidator(kind, line));
            return line;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Typing stops at the column's width instead of being refused at 保存.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            if (const int most = index.data(ModelRoles::MaxLengthRole).toInt(); most > 0)
                limitCharacters(line, most);
        return editor;
    }
    auto* combo = new LookupCombo(column->lookup, m_charWidth, parent);
    const int modelColumn = index.column();
    // The cell's value changes only when a row is chosen; the row under the
    // list's cursor is reported whenever the list closes, chosen or not.
    connect(combo, &LookupCombo::popupClosed, this,
            [this, modelColumn](int row) { emit lookupClosed(modelColumn, row); });
    connect(combo, &LookupCombo::notInList, this, [this, combo](const QString& typed) {
        emit editFailed(combo->count() == 0
                            ? QStringLiteral("下拉列表中还没有可选的代码，请先在对应的设置窗口中增加。")
                            : QStringLiteral("下拉列表中没有以“%1”开头的代码，请从列表中选择。").arg(typed));
    });
    // A chosen row is stored at once, not only when the editor closes.
    auto* self = const_cast<GridDelegate*>(this);
    connect(combo, &QComboBox::activated, self, [self, combo] { emit self->commitData(combo); });
    return combo;
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    // Qt drops an unfinished number ("-", "1.") without a word when its
    // editor loses the focus. It is handed over as typed instead, so that the
    // grid shows it, marked, and saving says why it cannot be stored.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        if (auto* line = qobject_cast<QLineEdit*>(object);
            line && line->validator() && !line->text().isEmpty() && !line->hasAcceptableInput() &&
            !line->isAncestorOf(QApplication::focusWidget()))
            emit commitData(line);
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* edit = qobject_cast<OptionalDateEdit*>(editor)) {
        const QVariant v = index.data(ModelRoles::RawValue);
        edit->setDate(v.metaType().id() == QMetaType::QDateTime ? v.toDate()
                                                                : DateText::toDateTime(v.toString()).date());
        return;
    }
    if (auto* combo = qobject_cast<LookupCombo*>(editor)) {
        const QString code = index.data(ModelRoles::RawValue).toString();
        const int codeColumn = combo->modelColumn();
        for (int r = 0; r < combo->model()->rowCount(); ++r)
            if (raw(combo->model(), r, codeColumn).toString() == code) {
                combo->setCurrentIndex(r);
                return;
            }
        combo->setCurrentIndex(-1);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor);
        line && NumberKind(index.data(ModelRoles::NumberKindRole).toInt()) != NumberKind::None) {
        // The number as shown, with every decimal it has.
        line->setText(index.data(Qt::DisplayRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // Called from the view's event handling, where an exception must not go.
    try {
        if (auto* edit = qobject_cast<OptionalDateEdit*>(editor)) {
            // Read from the text as it stands: the box may not have taken it yet.
            const QString text = edit->lineEdit()->text().trimmed();
            const QDate day = OptionalDateEdit::parse(text);
            if (!text.isEmpty() && !day.isValid()) {
                emit editFailed(
                    QStringLiteral("“%1”不是有效的日期，请按2024-05-06的格式录入或从日历中选择。").arg(text));
                return;
            }
            model->setData(index, day.isValid() ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant(),
                           Qt::EditRole);
            return;
        }
        if (auto* combo = qobject_cast<LookupCombo*>(editor)) {
            if (combo->currentIndex() >= 0)
                model->setData(index, raw(combo->model(), combo->currentIndex(), combo->modelColumn()),
                               Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    } catch (const DbError& e) {
        emit editFailed(e.text());
    }
}
