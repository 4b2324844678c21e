#pragma once

#include <QMdiArea>
#include <QPixmap>

class QLabel;

// The main window's client area: the frame for docked windows, showing behind
// them the company logo stretched to fit and centred, with three labels laid
// over it that share the picture's left edge and width. Without a logo a
// plain backdrop of the same place carries the labels.
class MainClientArea : public QMdiArea {
    Q_OBJECT
public:
    explicit MainClientArea(QWidget* parent = nullptr);

    // A null pixmap removes the logo.
    void setLogo(const QPixmap& logo);
    const QPixmap& logo() const { return m_logo; }
    // Where the picture is drawn, in viewport coordinates.
    QRect pictureRect() const;

    QLabel* label1() const { return m_label1; }
    QLabel* label2() const { return m_label2; }
    QLabel* label3() const { return m_label3; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLabels();

    QPixmap m_logo;
    QLabel* m_label1;
    QLabel* m_label2;
    QLabel* m_label3;
};
