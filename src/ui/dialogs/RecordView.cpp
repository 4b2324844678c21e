/*
 * Shows one row of an item view as a form, with a box for each visible field. Move buttons step
 * through the rows and keep the view's current index in step. Text typed into editable boxes is
 * kept in m_pending, keyed by persistent model index, so edits survive moving between records.
 * writeEdits, called from accept, converts every pending text back to its original's type before
 * writing any of them, then writes them row by row. editText and valueFromText use the same
 * formats, so text that was not changed is recognised and skipped.
 */
#include "RecordView.h"

#include "CharacterLimit.h"
#include "DbError.h"
#include "FieldPane.h"
#include "LazyRows.h"

#include "Messages.h"
#include "ModelRoles.h"
#include "NumberText.h"

#include <QAbstractItemView>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// The text an edit value is edited as.
QString editText(const QVariant& value) {
    // Null and invalid values show as an empty box.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(kDateTimeFormat);
    case QMetaType::QDate:
        return value.toDate().toString(kDateFormat);
    case QMetaType::QTime:
        return value.toTime().toString(kTimeFormat);
    case QMetaType::Bool:
        // valueFromText accepts these two words back.
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
        return value.toString();
    }
}

// An edited text as a value of the type it replaces; nothing when it cannot
// be read as that type. Blank text clears a value that is not text.
std::optional<QVariant> valueFromText(const QString& text, const QVariant& original) {
    const int type = original.typeId();
    // Text columns, and cells whose value cannot be read, keep the typed text exactly as typed,
    // spaces included.
    if (!original.isValid() || type == QMetaType::QString)
        return QVariant(text);
    const QString trimmed = text.trimmed();
    // A value of the original's type with no value set, which clears the cell.
    if (trimmed.isEmpty())
        return QVariant(original.metaType());
    switch (type) {
    case QMetaType::QDateTime: {
        // Formats are tried from the most complete down: with seconds, without seconds, then a
        // date alone.
        for (const QString& format : {kDateTimeFormat, QStringLiteral("yyyy-MM-dd HH:mm"), kDateFormat}) {
            const QDateTime value = QDateTime::fromString(trimmed, format);
            if (value.isValid())
                return QVariant(value);
        }
        // ISO text, with its T separator, is the last form accepted.
        const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
        return iso.isValid() ? std::optional<QVariant>(QVariant(iso)) : std::nullopt;
    }
    case QMetaType::QDate: {
        const QDate value = QDate::fromString(trimmed, kDateFormat);
        return value.isValid() ? std::optional<QVariant>(QVariant(value)) : std::nullopt;
    }
    case QMetaType::QTime: {
        QTime value = QTime::fromString(trimmed, kTimeFormat);
        if (!value.isValid())
            value = QTime::fromString(trimmed, QStringLiteral("HH:mm"));
        return value.isValid() ? std::optional<QVariant>(QVariant(value)) : std::nullopt;
    }
    case QMetaType::Bool: {
        static const QStringList yes{QStringLiteral("是"), QStringLiteral("true"), QStringLiteral("1")};
        static const QStringList no{QStringLiteral("否"), QStringLiteral("false"), QStringLiteral("0")};
        // Case is ignored, so TRUE and False are read too.
        if (yes.contains(trimmed, Qt::CaseInsensitive))
            return QVariant(true);
        if (no.contains(trimmed, Qt::CaseInsensitive))
            return QVariant(false);
        return std::nullopt;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const auto value = numberFromText(trimmed);
        // Text numberFromText cannot read is refused.
        return value ? std::optional<QVariant>(QVariant(*value)) : std::nullopt;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const auto whole = wholeNumberFromText(trimmed);
        // The 0 only builds the variant; a missing number, or one that cannot be converted to the
        // original's type, is refused.
        QVariant value(whole.value_or(0));
        if (!whole || !value.convert(original.metaType()))
            return std::nullopt;
        return value;
    }
    default: {
        QVariant value(text);
        // Other types are converted from text when QVariant can do it, and otherwise kept as text.
        return value.convert(original.metaType()) ? value : QVariant(text);
    }
    }
}

} // namespace

RecordView::RecordView(QAbstractItemView& view, Messages& messages, QWidget* parent)
    : QDialog(parent), m_view(view), m_messages(messages), m_fields(visibleFields(view)) {
    setObjectName(QStringLiteral("recordView"));
    setWindowTitle(kDefaultTitle);
    const QAbstractItemModel* model = view.model();

    // Editable when the model lets a cell of a visible column be edited;
    // pictures and other binary values are never edited here.
    auto editableColumn = [&](const ViewField& field) {
        if (!model || model->rowCount() == 0)
            return false;
        // The current row, or row 0, is probed; that one cell's flags decide for the whole column.
        const QModelIndex index = model->index(qMax(0, view.currentIndex().row()), field.column);
        return model->flags(index).testFlag(Qt::ItemIsEditable) &&
               model->data(index, Qt::EditRole).typeId() != QMetaType::QByteArray;
    };

    QList<PaneField> pane;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        const ViewField& field = m_fields.at(i);
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("value_") + field.fieldName);
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * 26);
        if (editableColumn(field)) {
            // One editable column is enough to make the dialog editable, which shows 确定 and
            // renames the close button below.
            m_editable = true;
            // Typing stops at the column's width, as in the grid's cells.
            if (const int most = model->index(0, field.column).data(ModelRoles::MaxLengthRole).toInt();
                most > 0)
                limitCharacters(edit, most);
            // textEdited fires only on typing, so the texts showRow puts into the boxes are not
            // taken as edits.
            connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) { edited(i, text); });
        } else {
            edit->setReadOnly(true);
            QPalette palette = edit->palette();
            // Read-only boxes take the window colour, so they look different from editable ones.
            palette.setColor(QPalette::Base, palette.color(QPalette::Window));
            edit->setPalette(palette);
        }
        pane.append({field.fieldName, field.title, edit});
        m_edits.append(edit);
    }
    QScrollArea* scroll = makeFieldPane(pane, QStringLiteral("fieldsPane"), 10, parent);
    scroll->setObjectName(QStringLiteral("fieldsScroll"));

    auto makeMoveButton = [this](const QString& text, const QString& name, void (RecordView::*slot)()) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_first = makeMoveButton(QStringLiteral("第一条"), QStringLiteral("firstButton"), &RecordView::moveFirst);
    m_prior = makeMoveButton(QStringLiteral("上一条"), QStringLiteral("priorButton"), &RecordView::movePrior);
    m_next = makeMoveButton(QStringLiteral("下一条"), QStringLiteral("nextButton"), &RecordView::moveNext);
    m_last = makeMoveButton(QStringLiteral("最后一条"), QStringLiteral("lastButton"), &RecordView::moveLast);
    m_position = new QLabel;
    m_position->setObjectName(QStringLiteral("positionLabel"));
    auto* moves = new QHBoxLayout;
    moves->addWidget(m_first);
    moves->addWidget(m_prior);
    moves->addWidget(m_next);
    moves->addWidget(m_last);
    moves->addSpacing(12);
    moves->addWidget(m_position);
    moves->addStretch(1);

    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("okButton"));
    // 取消 when edits are possible, since leaving this way drops them; 关闭 otherwise.
    auto* cancel = new QPushButton(m_editable ? QStringLiteral("取消") : QStringLiteral("关闭"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    ok->setVisible(m_editable);
    (m_editable ? ok : cancel)->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &RecordView::accept);
    connect(cancel, &QPushButton::clicked, this, &RecordView::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(moves);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    const QModelIndex current = view.currentIndex();
    // Opens on the view's current row without moving the view; with no current row it moves to the
    // first one.
    if (current.isValid()) {
        m_row = current.row();
        showRow();
    } else {
        moveTo(0);
    }
}

void RecordView::moveFirst() {
    moveTo(0);
}
void RecordView::movePrior() {
    moveTo(m_row - 1);
}
void RecordView::moveNext() {
    if (QAbstractItemModel* model = m_view.model())
        ensureRow(*model, m_row + 1);
    moveTo(m_row + 1);
}
void RecordView::moveLast() {
    // The last record of a lazy list is the last of all its rows.
    if (QAbstractItemModel* model = m_view.model())
        fetchAllRows(*model);
    // With no model this becomes -1, which moveTo handles as having no rows.
    moveTo(m_view.model() ? m_view.model()->rowCount() - 1 : -1);
}

void RecordView::moveTo(int row) {
    QAbstractItemModel* model = m_view.model();
    const int count = model ? model->rowCount() : 0;
    if (count == 0) {
        m_row = -1;
        showRow();
        return;
    }
    // Out-of-range rows are clamped: movePrior on the first row stays on it.
    m_row = std::clamp(row, 0, count - 1);
    const QModelIndex current = m_view.currentIndex();
    // Keeps the view's current column, so stepping changes only the row; with nothing current, the
    // first visible field's column is used.
    int column = current.isValid() ? current.column() : (m_fields.isEmpty() ? 0 : m_fields.first().column);
    const QModelIndex index = model->index(m_row, column);
    // The view is set only when its current index actually changes.
    if (index != current)
        m_view.setCurrentIndex(index);
    m_view.scrollTo(index);
    showRow();
}

void RecordView::showRow() {
    const QAbstractItemModel* model = m_view.model();
    const int count = model ? model->rowCount() : 0;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        QLineEdit* edit = m_edits.at(i);
        if (m_row < 0) {
            edit->clear();
            continue;
        }
        const QModelIndex index = model->index(m_row, m_fields.at(i).column);
        // Read-only boxes show display text. Editable boxes show the pending text if there is any,
        // otherwise the edit value, so going back to an edited row shows its edits.
        if (edit->isReadOnly())
            edit->setText(model->data(index, Qt::DisplayRole).toString());
        else
            edit->setText(m_pending.value(index, editText(model->data(index, Qt::EditRole))));
        edit->setCursorPosition(0);
    }
    // A lazy list that has more rows to read says how many it has read so far.
    const bool more = model && model->canFetchMore({});
    // For example, the third row of 50 read so far, with more to fetch, shows 第 3 条，已读取 50 条.
    m_position->setText(m_row < 0 ? QStringLiteral("没有记录")
                        : more    ? QStringLiteral("第 %1 条，已读取 %2 条").arg(m_row + 1).arg(count)
                                  : QStringLiteral("第 %1 条，共 %2 条").arg(m_row + 1).arg(count));
    m_first->setEnabled(m_row > 0);
    m_prior->setEnabled(m_row > 0);
    // Next and last stay enabled on the last row read while the list can still fetch more.
    m_next->setEnabled(m_row >= 0 && (m_row < count - 1 || more));
    m_last->setEnabled(m_row >= 0 && (m_row < count - 1 || more));
}

void RecordView::edited(int field, const QString& text) {
    if (m_row < 0)
        return;
    // A persistent index follows its cell if rows move in the model; an emptied box is stored as a
    // pending empty text.
    m_pending.insert(m_view.model()->index(m_row, m_fields.at(field).column), text);
}

bool RecordView::writeEdits() {
    QAbstractItemModel* model = m_view.model();
    if (!model)
        return true;
    // Maps a model column to its box; pending edits exist only for visible fields, so the lookup
    // finds one.
    auto fieldOf = [this](int column) {
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            if (m_fields.at(i).column == column)
                return int(i);
        return -1;
    };
    auto titleOf = [this, &fieldOf](const QModelIndex& index) {
        return m_fields.at(fieldOf(index.column())).title;
    };
    // Shows the record and the box of a value that cannot be written.
    auto refuse = [this, &fieldOf](const QModelIndex& index, const QString& message) {
        const int field = fieldOf(index.column());
        moveTo(index.row());
        m_messages.warning(message);
        m_edits.at(field)->setFocus();
        m_edits.at(field)->selectAll();
    };

    // Every changed value is read first, so that one bad value writes nothing.
    struct Change {
        QPersistentModelIndex index;
        QVariant value;
    };
    QList<Change> changes;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        const QPersistentModelIndex& index = it.key();
        if (!index.isValid())
            continue;
        const QVariant original = model->data(index, Qt::EditRole);
        // Text equal to the value's own edit text is skipped, for example a box typed in and then
        // changed back.
        if (it.value() == editText(original))
            continue;
        const std::optional<QVariant> value = valueFromText(it.value(), original);
        if (!value) {
            // Nothing has been written yet when a value is refused here.
            refuse(index, QStringLiteral("“%1”的值“%2”不正确。").arg(titleOf(index), it.value()));
            return false;
        }
        changes.append({index, *value});
    }
    // Sorted by row, then by box order, so each row's values are written together and rows are
    // written in order.
    std::sort(changes.begin(), changes.end(), [&](const Change& a, const Change& b) {
        return a.index.row() != b.index.row() ? a.index.row() < b.index.row()
                                              : fieldOf(a.index.column()) < fieldOf(b.index.column());
    });
    QPersistentModelIndex previous;
    for (const Change& change : std::as_const(changes)) {
        // An index becomes invalid if an earlier write removed its row.
        if (!change.index.isValid())
            continue;
        try {
            if (!model->setData(change.index, change.value, Qt::EditRole)) {
                refuse(change.index, QStringLiteral("“%1”的值无法保存。").arg(titleOf(change.index)));
                return false;
            }
        } catch (const DbError& e) {
            // Moving on to this row stored the one before it, and the table
            // refused that row: show why and stay on it with its edits.
            const QModelIndex refused =
                previous.isValid() ? QModelIndex(previous) : QModelIndex(change.index);
            moveTo(refused.row());
            m_messages.show(e.text());
            return false;
        }
        previous = change.index;
        // Removed once written, so after a later failure only unwritten edits remain pending.
        // m_wrote is still set, and run reports it.
        m_pending.remove(change.index);
        m_wrote = true;
    }
    // Also drops entries that were skipped as unchanged or invalid.
    m_pending.clear();
    return true;
}

void RecordView::accept() {
    // The dialog closes only after every value is written; after a failure it stays open on the
    // refused record.
    if (writeEdits())
        QDialog::accept();
}

bool RecordView::run(QAbstractItemView& view, Messages& messages, QWidget* parent, const QString& title) {
    RecordView dialog(view, messages, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.exec();
    // True when any value was written, even if the dialog was left with 取消 after a partial write;
    // pending edits still unwritten are dropped.
    return dialog.m_wrote;
}
