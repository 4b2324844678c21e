#pragma once

#include <QDialog>

struct AppState;

// 关于: the program's name and version, the company the books are kept for
// and the open account set.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(const AppState& state, QWidget* parent = nullptr);
};
