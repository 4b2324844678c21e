/*
 * Qt widget implementations of the message, file dialog and desktop shell services. Message boxes
 * and the option dialog are parented through DialogParent so they open in front of the right
 * window, run modally with exec and carry Chinese button texts, and textUnder decides whether a
 * long caption is repeated in the text. The file dialogs and the shell pass straight to
 * QFileDialog and QDesktopServices.
 */
#include "FileDialogs.h"
#include "Shell.h"
#include "WidgetMessages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace {

// MessageIcon::None, and any value the switch does not name, gives a box without an icon.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The text a box shows under `caption`: a title bar shows little of a long
// caption ("计件… 系统"), so one wider than the box repeats at the top of
// the text; a short one stays in the title bar only.
QString textUnder(const QString& caption, const QString& text) {
    const QFontMetrics metrics(QApplication::font());
    const int lineWidth = [&] {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    }();
    // The title bar loses room to the window's buttons and its icon.
    if (caption.isEmpty() || metrics.horizontalAdvance(caption) + 160 <= std::max(lineWidth, 300))
        return text;
    // With a 400-pixel caption and lines at most 200 wide, 400 + 160 exceeds max(200, 300) = 300,
    // so the caption comes first; a 100-pixel caption (260 ≤ 300) stays in the title bar alone.
    return caption + QStringLiteral("\n\n") + text;
}

} // namespace

QWidget* DialogParent() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // The first eligible window is taken and any later stay-on-top one replaces it, so the last
    // stay-on-top window listed wins; null when no top-level window qualifies.
    QWidget* chosen = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (!widget->isVisible() || widget->isMinimized() || type == Qt::Popup || type == Qt::ToolTip ||
            type == Qt::SplashScreen)
            continue;
        if (!chosen || widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            chosen = widget;
    }
    return chosen;
}

void WidgetMessages::showMessage(const QString& text, const QString& caption, MessageIcon icon) {
    QMessageBox box(boxIcon(icon), caption, textUnder(caption, text), QMessageBox::Ok, DialogParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool WidgetMessages::askQuestion(const QString& text, const QString& caption, MessageIcon icon) {
    QMessageBox box(boxIcon(icon), caption, textUnder(caption, text), QMessageBox::Yes | QMessageBox::No,
                    DialogParent());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    // No is the default, so Enter alone does not answer yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int WidgetMessages::chooseOption(const QString& text, const QStringList& options, const QString& caption) {
    bool ok = false;
    const QString chosen = QInputDialog::getItem(DialogParent(), caption, text, options, 0, false, &ok);
    // -1 when the dialog is cancelled; indexOf finds the first match, so among equal option texts
    // the first one's index is returned.
    return ok ? int(options.indexOf(chosen)) : -1;
}

QString WidgetFileDialogs::openFile(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString WidgetFileDialogs::saveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                                    const QString& filter) {
    // With DontConfirmOverwrite the dialog asks nothing when the chosen file exists.
    return QFileDialog::getSaveFileName(parent, caption, proposedPath, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString WidgetFileDialogs::chooseFolder(QWidget* parent, const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

bool DesktopShell::openFile(const QString& path) {
    // A relative path is made absolute against the current directory before it becomes a file URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool DesktopShell::openUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}
