/*
 * Paints two small pictures in memory with QPainter, a gauge dial and a check box, and returns
 * each by value. Neither function keeps state, so calls are independent. The dial's marks and its
 * needle use the same angle formula, which makes the needle point exactly at a mark.
 */
#include "orders/forms/NivelTanque.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

QImage ImagemNivelTanque(int posicao)
{
    posicao = std::clamp(posicao, 0, kPosicoesNivelTanque - 1);
    QImage imagem(120, 72, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QPointF centro(60, 62);
    const double raio = 50;
    pintor.setPen(QPen(Qt::black, 2));
    // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock, so 180 * 16
    // is the upper half circle.
    pintor.drawArc(QRectF(centro.x() - raio, centro.y() - raio, 2 * raio, 2 * raio), 0, 180 * 16);
    // One mark per position; the reserve (first mark) in red.
    for (int i = 0; i < kPosicoesNivelTanque; ++i) {
        // Position 0 gives pi (left), 3 gives pi / 2 (top) and 6 gives 0 (right). The sine is
        // subtracted because y grows downwards in an image.
        const double angulo = std::numbers::pi * (1.0 - double(i) / (kPosicoesNivelTanque - 1));
        const QPointF fora(centro.x() + raio * std::cos(angulo), centro.y() - raio * std::sin(angulo));
        const QPointF dentro(centro.x() + (raio - 9) * std::cos(angulo), centro.y() - (raio - 9) * std::sin(angulo));
        pintor.setPen(QPen(i == 0 ? Qt::red : Qt::black, 2));
        pintor.drawLine(dentro, fora);
    }
    pintor.setPen(Qt::black);
    QFont fonte = pintor.font();
    fonte.setPixelSize(12);
    fonte.setBold(true);
    pintor.setFont(fonte);
    pintor.drawText(QRectF(2, 54, 16, 16), Qt::AlignCenter, QStringLiteral("E"));
    pintor.drawText(QRectF(102, 54, 16, 16), Qt::AlignCenter, QStringLiteral("F"));
    const double angulo = std::numbers::pi * (1.0 - double(posicao) / (kPosicoesNivelTanque - 1));
    const QPointF ponta(centro.x() + (raio - 6) * std::cos(angulo), centro.y() - (raio - 6) * std::sin(angulo));
    pintor.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    pintor.drawLine(centro, ponta);
    // The hub is painted after the needle so that it covers the needle's inner end.
    pintor.setBrush(Qt::black);
    pintor.setPen(Qt::NoPen);
    pintor.drawEllipse(centro, 5, 5);
    return imagem;
}

QImage ImagemCaixaCheckList(bool marcada)
{
    QImage imagem(32, 32, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(Qt::black, 3));
    pintor.drawRect(QRectF(2.5, 2.5, 27, 27));
    if (marcada) {
        // The cross runs from 8 to 24, clear of the frame drawn from 2.5 to 29.5.
        pintor.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        pintor.drawLine(QPointF(8, 8), QPointF(24, 24));
        pintor.drawLine(QPointF(24, 8), QPointF(8, 24));
    }
    return imagem;
}
