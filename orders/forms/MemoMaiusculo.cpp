/*
 * Passes each key's converted text to QPlainTextEdit as a substitute event, leaving cursor, undo
 * and selection to the base class. Typing and pasting share one limit, which comes from Cabem.
 */
#include "orders/forms/MemoMaiusculo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <algorithm>
#include <limits>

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

qsizetype TMemoMaiusculo::Cabem() const
{
    if (tamanhoMaximo_ <= 0)
        return std::numeric_limits<qsizetype>::max();
    // With a limit of 10, 8 characters held and 3 of them selected, 10 - (8 - 3) = 5 fit. Text
    // loaded beyond the limit makes this negative.
    return tamanhoMaximo_ - (toPlainText().size() - textCursor().selectedText().size());
}

void TMemoMaiusculo::keyPressEvent(QKeyEvent* event)
{
    const QString texto = event->text();
    const bool atalho = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Enter arrives as a carriage return, which is not printable yet adds a character; Backspace
    // passes even when the memo is full.
    const bool insere = !atalho && !texto.isEmpty() && (texto[0].isPrint() || texto[0] == u'\r');
    if (insere && texto.size() > Cabem())
        return;
    const QString convertido = regra_ ? regra_(texto) : texto;
    if (texto.isEmpty() || convertido == texto) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent maiusculo(event->type(), event->key(), event->modifiers(), convertido, event->isAutoRepeat(),
                        static_cast<ushort>(event->count()));
    QPlainTextEdit::keyPressEvent(&maiusculo);
    // Qt reads acceptance from the original event, so the substitute's answer is copied back.
    event->setAccepted(maiusculo.isAccepted());
}

void TMemoMaiusculo::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    // left() with a negative count returns the whole text, hence the floor of 0.
    insertPlainText(source->text().left(std::max<qsizetype>(0, Cabem())));
}
