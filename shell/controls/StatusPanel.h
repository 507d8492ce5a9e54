#pragma once

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QString>

class QEvent;
class QPaintEvent;
class QPainter;

// A panel of a status bar: one framed line of plain text, looking as a framed label does. It
// paints its own background (its window colour, as the window under it), so a new text is painted
// without the window under it, and it keeps the picture of its last two texts: a message a screen
// shows again and again ("Aguarde, processando..." while each search runs) is copied to the
// screen, not laid out and drawn anew.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look {
        QString text;
        int frame = 0, lineWidth = 0, midLineWidth = 0, margin = 0, indent = 0;
        Qt::Alignment alignment;
        QPalette::ColorGroup group = QPalette::Active;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;
    const QPixmap& Picture();
    void Draw(QPainter& painter);
    void Forget();

    struct Kept {
        Look look;
        QPixmap picture;
    };
    Kept kept_[2];
    int next_ = 0;
};
