#pragma once

class QString;
class QWidget;

// A part of a window under a bold title: the title, then `extra` (a
// navigator, say) when given, then `content`, which takes the spare height.
QWidget* TitledPane(const QString& title, QWidget* content, QWidget* extra = nullptr);
