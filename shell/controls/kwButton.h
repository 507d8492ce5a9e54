#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

class QKeyEvent;

// The program's owner-drawn gradient button. It keeps its own default and cancel rules (the form
// passes it Enter and Esc, see TFormKeyFilter) and gives its ModalResult to its dialog on a click.
class TkwButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TkwButton(QWidget* parent = nullptr);
    TkwButton(const QString& caption, QWidget* parent);

    QColor GradientStartColor() const { return gradientStart_; }
    void SetGradientStartColor(const QColor& color);
    QColor GradientEndColor() const { return gradientEnd_; }
    void SetGradientEndColor(const QColor& color);
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

    bool Hot() const { return hot_; }
    // Visible and enabled, so it could take the focus.
    bool CanFocus() const;

    // The click of every input path: the form's modal result becomes ModalResult, the click
    // handlers run (they may put mrNone back), then a dialog with a result closes.
    void Click();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PaintFace(QPainter& painter) const;
    void PaintCaptionAndFocus(QPainter& painter) const;
    void PaintCaption(QPainter& painter, const QRect& area, const QColor& color, int shift) const;

    // The caption's measures, taken again only when its text or font changes: a button is
    // repainted far more often (default, hover, focus) than its caption changes.
    struct TCaptionLayout {
        QString Text;
        QFont Font;
        QString Caption;
        int Advance = 0;
        int Height = 0;
        int Ascent = 0;
        int UnderlineFrom = -1;
        int UnderlineTo = -1;
    };
    const TCaptionLayout& CaptionLayout() const;
    mutable TCaptionLayout captionLayout_;
    mutable bool captionMeasured_ = false;

    QColor gradientStart_{253, 253, 253};
    QColor gradientEnd_{205, 204, 223};
    bool default_ = false;
    bool cancel_ = false;
    int modalResult_ = 0;
    bool transparent_ = false;
    bool hot_ = false;
    bool inClick_ = false;
};

// The caption without its first "&", and the position of the underlined letter (-1: none).
QString StripAccelerator(const QString& caption, int* underlined = nullptr);

// The form's answer to Enter and Esc: Enter clicks the focused button (ours, or a push or tool
// button of Qt's) or else the default one, Esc without modifiers clicks the cancel button. True
// when a button was clicked.
bool DispatchDialogKey(QWidget* form, const QKeyEvent& event);
