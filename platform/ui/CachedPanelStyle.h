#pragma once

#include <QProxyStyle>

// The application's style, with an edit's panel (its background and frame, rounded and smoothed
// by the style) drawn once per look and kept: a look is the panel's size, state, palette and
// frame. An edit repaints its panel at every key typed into it. Everything else is the style's.
class TCachedPanelStyle : public QProxyStyle {
public:
    // One for the application, made on first use and owned by it.
    static TCachedPanelStyle* Shared();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    explicit TCachedPanelStyle(const QString& baseKey);
};
