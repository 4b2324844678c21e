#pragma once

#include <QByteArray>
#include <QLabel>
#include <QPixmap>

class TableModel;

// Shows a picture scaled to fit, keeping its proportions; empty when cleared.
class PicturePane : public QLabel {
    Q_OBJECT
public:
    explicit PicturePane(QWidget* parent = nullptr);
    // False (and the pane cleared) when the bytes are no image.
    bool setImageData(const QByteArray& data);
    void clearPicture();
    bool hasPicture() const { return !m_picture.isNull(); }
    const QPixmap& picture() const { return m_picture; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();
    QPixmap m_picture;
};

// Picture kinds stored in blob fields.
enum class PictureKind { Bitmap = 1, Jpeg = 2 };

// Whether the bytes are a whole picture of the kind (1 bitmap, 2 JPEG), as a
// picture field must hold before it is stored.
bool IsPictureOfKind(const QByteArray& data, int kind);

// Shows the picture stored in a blob value: cleared for null, a kind other
// than 1 (bitmap) or 2 (JPEG), or bytes that are no picture of that kind.
void LoadPictureFromField(PicturePane* pane, const QVariant& blob, int kind);
// The same for a field of the current row of an editable table.
void LoadPictureFromField(PicturePane* pane, const TableModel& table, int kind, const QString& field);
