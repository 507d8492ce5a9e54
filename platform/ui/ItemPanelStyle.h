#pragma once

#include <QProxyStyle>

// The application's style for item views, without the panels that would draw nothing: a row or
// cell neither selected, nor alternate, nor with a background of its own shows the view's
// background as it is. The style works its colours out at every panel asked for, and a grid asks
// for two panels per cell at every repaint. Everything else is the style's.
class TItemPanelStyle : public QProxyStyle {
public:
    // One for the application, made on first use and owned by it.
    static TItemPanelStyle* Shared();

    // True for a row or cell panel that leaves every pixel as it was.
    static bool PanelIsEmpty(PrimitiveElement element, const QStyleOption* option);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    explicit TItemPanelStyle(const QString& baseKey);
};
