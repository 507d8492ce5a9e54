#include "orders/forms/MemoMaiusculo.h"

#include <QKeyEvent>

TMemoMaiusculo::TMemoMaiusculo(TRegra regra, QWidget* parent) : QPlainTextEdit(parent), regra_(std::move(regra))
{
    setTabChangesFocus(true);
}

QString TMemoMaiusculo::SoLetrasSimples(const QString& texto)
{
    QString saida = texto;
    for (QChar& c : saida)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return saida;
}

QString TMemoMaiusculo::Todas(const QString& texto)
{
    return texto.toUpper();
}

void TMemoMaiusculo::keyPressEvent(QKeyEvent* event)
{
    const QString texto = event->text();
    const QString convertido = regra_ ? regra_(texto) : texto;
    if (texto.isEmpty() || convertido == texto) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent maiusculo(event->type(), event->key(), event->modifiers(), convertido, event->isAutoRepeat(),
                        static_cast<ushort>(event->count()));
    QPlainTextEdit::keyPressEvent(&maiusculo);
    event->setAccepted(maiusculo.isAccepted());
}
