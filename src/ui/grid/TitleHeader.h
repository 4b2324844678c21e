#pragma once

#include <QColor>
#include <QHeaderView>

// A horizontal header that draws the title image of title-click sorting on
// one section: image 0, the descending mark, or image 1, the ascending mark.
class TitleHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TitleHeader(QWidget* parent = nullptr);
    // section -1 clears the image.
    void setTitleImage(int section, int image);
    // The image shown on a section: 0, 1, or -1 for none.
    int titleImage(int section) const { return section == m_section ? m_image : -1; }
    // The colour the marks are drawn in.
    static QColor markColour() { return QColor(0x1f, 0x5f, 0xa8); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    int m_section = -1;
    int m_image = -1;
};
