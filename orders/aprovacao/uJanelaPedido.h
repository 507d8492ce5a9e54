#pragma once

#include <QString>
#include <functional>

class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class TIBXSQLVAR;
class TkwButton;
class TkwEdit;

// What the approval dialog and the emergency requisition share: both take an order by its number,
// show it in a read-only box and keep one look and one set of keys.

// The window's frame: the blue title band on top, the grid of fields under it and the row of
// buttons at the foot. The window fills both layouts.
struct TMolduraPedido {
    QGridLayout* Campos = nullptr;
    QHBoxLayout* Botoes = nullptr;
};
TMolduraPedido MontarMolduraPedido(QWidget* janela, const QString& titulo);

// "edtPedido": the order's number, six zeros until typed.
TkwEdit* CriarEdtPedido(QWidget* janela);
// The "..." search button, with the toolbar's magnifier when the image list has one.
QToolButton* CriarBotaoPesquisa(QWidget* janela, const char* nome, const QString& dica);
// A silver box that shows what was loaded and never takes the focus.
QPlainTextEdit* CriarResumoPedido(QWidget* janela, const char* nome);
TkwButton* CriarBotao(QWidget* janela, const char* nome, const QString& texto);
// "Fechar", the button Esc presses.
TkwButton* CriarBotaoFechar(QWidget* janela);

// The button's action, with a failure shown to the clerk.
void AoClicar(QAbstractButton* botao, QWidget* janela, const std::function<void()>& acao);
// Whether the focus is leaving for the close button, when a box's checks would only hold the clerk.
bool SaindoPara(const TkwButton* btnFechar);

// The program's title, over the requisition's window and the message boxes of both.
QString TituloPrograma();
// Text of a date or time column, empty for Null.
QString TextoDataPedido(const TIBXSQLVAR& campo);
// An information box under the program's title.
void MensagemPedido(const QString& texto);
