/*
 * Builds an explorer-style side bar: a scroll area whose canvas stacks group boxes in a column,
 * each a GroupHeader over a body of item buttons. addGroup and addItem append to m_groups, and
 * every group's body is shown only while its header is checked and at least one item is not
 * hidden; updateBody applies that rule after a toggle, after each added item, and, through the
 * event filter, whenever an item is shown or hidden. Items copy their action's icon, enabled state
 * and tool tip whenever the action changes, and trigger it when clicked.
 */
#include "NavigationBar.h"

#include <QAction>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A group's header: a rounded, shaded bar with the title on the left and a
// round button with a chevron on the right that points the way the group
// will move when clicked.
class GroupHeader : public QToolButton {
    // Room left and right of the title: its indent and the chevron button.
    static constexpr int kTextMargins = 40;
    // The same flags serve measuring in heightForWidth and drawing in paintEvent, so the measured
    // height fits the drawn text.
    static constexpr int kTextFlags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWrapAnywhere;

public:
    explicit GroupHeader(QWidget* parent) : QToolButton(parent) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // A long title wraps onto more lines rather than being cut when the
        // bar is narrow (as it is when its scroll bar shows).
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Hover events are needed for the repaint in event() when the mouse enters or leaves.
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override {
        // The width of the bold title on one line plus the margins and a little slack; the height
        // follows from that width.
        const int width = QFontMetrics(headerFont()).horizontalAdvance(text()) + kTextMargins + 8;
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {60, sizeHint().height()}; }
    bool hasHeightForWidth() const override { return true; }
    // Measures the title wrapped to the width left after the margins, in a box tall enough never
    // to clip it. One line of 16 pixels gives max(26, 26) = 26; two such lines give 42.
    int heightForWidth(int width) const override {
        const QRect text = QFontMetrics(headerFont())
                               .boundingRect(QRect(0, 0, std::max(1, width - kTextMargins), 100000),
                                             kTextFlags, this->text());
        return std::max(26, text.height() + 10);
    }

protected:
    // The layouts around the bar do not ask for heights by width, so the
    // header sets its own height whenever its width changes.
    void resizeEvent(QResizeEvent* event) override {
        QToolButton::resizeEvent(event);
        const int height = heightForWidth(event->size().width());
        // setFixedHeight sets the minimum and maximum together, so comparing with the minimum
        // skips a resize when the height is already right.
        if (height != minimumHeight())
            setFixedHeight(height);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the one-pixel outline on pixel centres so it is drawn sharp.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
        QPainterPath shape;
        const qreal radius = 5;
        // Only the top corners are rounded; the bottom edge is square so the bar meets its group
        // body below.
        shape.moveTo(r.left(), r.bottom());
        shape.lineTo(r.left(), r.top() + radius);
        shape.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
        shape.lineTo(r.right() - radius, r.top());
        shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
        shape.lineTo(r.right(), r.bottom());
        shape.closeSubpath();

        // The shading and the text colour both change under the mouse.
        const bool hot = underMouse();
        QLinearGradient shade(r.topLeft(), r.topRight());
        shade.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
        shade.setColorAt(1.0, hot ? QColor(0xb9, 0xd1, 0xf4) : QColor(0xc6, 0xd8, 0xf5));
        p.fillPath(shape, shade);
        p.setPen(QColor(0x9d, 0xb6, 0xe0));
        p.drawPath(shape);

        QFont font = headerFont();
        p.setFont(font);
        p.setPen(hot ? QColor(0x42, 0x8e, 0xff) : QColor(0x21, 0x5d, 0xc6));
        // The text starts 10 pixels in and stops 30 short of the right edge, leaving width minus
        // kTextMargins, the same width heightForWidth measures with.
        const QRectF textRect = r.adjusted(10, 0, 10 - kTextMargins, 0);
        p.drawText(textRect, kTextFlags, text());

        // The round chevron button.
        const QPointF c(r.right() - 15, r.center().y());
        p.setPen(QPen(QColor(0xa8, 0xbe, 0xe6), 1));
        p.setBrush(QColor(0xff, 0xff, 0xff));
        p.drawEllipse(c, 8, 8);
        QPen chevron(hot ? QColor(0x42, 0x8e, 0xff) : QColor(0x21, 0x5d, 0xc6), 1.6, Qt::SolidLine,
                     Qt::RoundCap, Qt::RoundJoin);
        p.setPen(chevron);
        p.setBrush(Qt::NoBrush);
        const qreal dir = isChecked() ? -1 : 1; // open: points up, closed: points down
        // Two stacked V strokes, 4 pixels apart, form a double chevron inside the circle.
        for (qreal offset : {-2.0, 2.0}) {
            QPainterPath v;
            v.moveTo(c.x() - 3.5, c.y() + offset - dir * 1.8);
            v.lineTo(c.x(), c.y() + offset + dir * 1.8);
            v.lineTo(c.x() + 3.5, c.y() + offset - dir * 1.8);
            p.drawPath(v);
        }
    }

    bool event(QEvent* e) override {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        return QToolButton::event(e);
    }

private:
    QFont headerFont() const {
        QFont f = font();
        f.setBold(true);
        return f;
    }
};

// The property that carries an item's action from addItem to itemAction.
const char* const kActionProperty = "navigationAction";

} // namespace

NavigationBar::NavigationBar(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("NavigationBar"));
    // The canvas is resized to the viewport's width, and the horizontal bar is turned off, so
    // group boxes never scroll sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);

    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("NavigationCanvas"));
    canvas->setAutoFillBackground(true);
    QPalette palette = canvas->palette();
    // A vertical gradient over the first 900 pixels of the canvas, set as its window brush so it
    // fills the canvas background.
    QLinearGradient ground(0, 0, 0, 900);
    ground.setColorAt(0.0, QColor(0x7b, 0xa2, 0xe7));
    ground.setColorAt(1.0, QColor(0x63, 0x77, 0xd6));
    palette.setBrush(QPalette::Window, ground);
    canvas->setPalette(palette);

    m_column = new QVBoxLayout(canvas);
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(12);
    // The trailing stretch keeps the groups packed at the top; addGroup inserts each new box just
    // before it.
    m_column->addStretch(1);
    setWidget(canvas);
    setMinimumWidth(200);
}

int NavigationBar::addGroup(const QString& title, bool expanded, const QString& hint) {
    QWidget* canvas = widget();
    auto* box = new QWidget(canvas);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);

    auto* header = new GroupHeader(box);
    header->setText(title);
    header->setToolTip(hint.isEmpty() ? title : hint);
    header->setChecked(expanded);
    boxLayout->addWidget(header);

    auto* body = new QWidget(box);
    body->setObjectName(QStringLiteral("NavigationGroupBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(
        QStringLiteral("#NavigationGroupBody { background: #d6dff7; border: 1px solid #ffffff;"
                       " border-top: none; }"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 6, 8, 6);
    bodyLayout->setSpacing(1);
    // Starts hidden; updateBody decides when it shows.
    body->setVisible(false);
    boxLayout->addWidget(body);

    m_column->insertWidget(m_column->count() - 1, box);
    // Groups are only ever appended, so the index captured for the toggle handler stays valid.
    const int index = int(m_groups.size());
    m_groups.append(Group{header, body, bodyLayout, {}});
    connect(header, &QToolButton::toggled, this, [this, index](bool open) {
        updateBody(index);
        emit groupToggled(index, open);
    });
    return index;
}

// `group` must be an index addGroup returned; m_groups is indexed without a check.
QToolButton* NavigationBar::addItem(int group, QAction* action, const QString& caption) {
    Group& g = m_groups[group];
    auto* item = new QToolButton(g.body);
    item->setAutoRaise(true);
    item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    item->setIconSize(QSize(20, 20));
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    item->setCursor(Qt::PointingHandCursor);
    item->setText(caption.isEmpty() ? action->text() : caption);
    // Stored as a QObject pointer so itemAction can get it back with qobject_cast.
    item->setProperty(kActionProperty, QVariant::fromValue(static_cast<QObject*>(action)));
    item->setStyleSheet(
        QStringLiteral("QToolButton { color: #215dc6; border: none; padding: 2px 2px; text-align: left; }"
                       "QToolButton:hover { color: #428eff; text-decoration: underline; }"
                       "QToolButton:disabled { color: #8a96b4; }"));
    followAction(item, action);
    // The item is the connection's context, so the link ends when the item is destroyed.
    connect(action, &QAction::changed, item, [item, action] { followAction(item, action); });
    connect(item, &QToolButton::clicked, action, [action] { action->trigger(); });
    g.bodyLayout->addWidget(item);
    g.items.append(item);
    // Read back by the event filter to find which group's body to recheck.
    item->setProperty("navigationGroup", group);
    // Shown until hidden on purpose, whether or not the bar is on screen yet.
    item->setVisible(true);
    item->installEventFilter(this);
    updateBody(group);
    return item;
}

bool NavigationBar::eventFilter(QObject* watched, QEvent* event) {
    // These come when an item itself is shown or hidden by a call, so hiding a group's last shown
    // item hides its body, and showing one brings the body back.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        const QVariant group = watched->property("navigationGroup");
        if (group.isValid())
            updateBody(group.toInt());
    }
    return QScrollArea::eventFilter(watched, event);
}

void NavigationBar::updateBody(int group) {
    const Group& g = m_groups[group];
    // isHidden reflects the item's own show or hide, not whether it is on screen, so items inside
    // a hidden body still count.
    const bool anyItem = std::any_of(g.items.cbegin(), g.items.cend(),
                                     [](const QToolButton* item) { return !item->isHidden(); });
    g.body->setVisible(g.header->isChecked() && anyItem);
}

void NavigationBar::followAction(QToolButton* item, const QAction* action) {
    item->setIcon(action->icon());
    item->setEnabled(action->isEnabled());
    item->setToolTip(action->toolTip());
}

QString NavigationBar::groupTitle(int group) const {
    return m_groups[group].header->text();
}

bool NavigationBar::isGroupExpanded(int group) const {
    return m_groups[group].header->isChecked();
}

void NavigationBar::setGroupExpanded(int group, bool expanded) {
    m_groups[group].header->setChecked(expanded);
}

QToolButton* NavigationBar::groupHeader(int group) const {
    return m_groups[group].header;
}

QList<QToolButton*> NavigationBar::items(int group) const {
    return m_groups[group].items;
}

QAction* NavigationBar::itemAction(const QToolButton* item) {
    return qobject_cast<QAction*>(item->property(kActionProperty).value<QObject*>());
}
