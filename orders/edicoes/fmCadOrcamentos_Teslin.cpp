#include "orders/edicoes/fmCadOrcamentos_Teslin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "orders/edicoes/CadOrcamentosTeslin.h"
#include "orders/edicoes/EdicoesOS.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "products/produtos-register/dmProdutos.h"
#include "platform/ui/ScreenCatalog.h"

TfrmCadOrcamentos_Teslin::TfrmCadOrcamentos_Teslin(QWidget* parent)
    : TfrmCadOrcamentos_Teslin(std::make_unique<TCadOrcamentosTeslinController>(), parent)
{
}

TfrmCadOrcamentos_Teslin::TfrmCadOrcamentos_Teslin(std::unique_ptr<TCustomCadOrcamentosController> controller,
                                                   QWidget* parent)
    : TfrmCadOrcamentos(std::move(controller), parent)
{
    setObjectName(QStringLiteral("frmCadOrcamentos_Teslin"));
    Itens().PerguntarReferenciaMae = [] {
        return Edicoes::Perguntar(QStringLiteral("Atenção"), QStringLiteral("Pesquisar por Referência Mãe?"));
    };
}

void TfrmCadOrcamentos_Teslin::edtCodigoProdutoExit()
{
    bool achou = false;
    bool servico = false;
    NaLinha([&] {
        TCadOrcamentosItens& itens = Itens();
        itens.CodigoProdutoSaida();
        achou = itens.ProdutoCarregado();
        servico = achou && itens.Produtos().IsServico();
        if (servico)
            itens.Linha.DescricaoEditavel = true;
    });
    if (!achou)
        return;
    PintarDescricao(servico ? QColor(Qt::white) : QColor(192, 192, 192));
    if (servico)
        edtDescricao->setFocus();
}

void TfrmCadOrcamentos_Teslin::LancarItem()
{
    TfrmCadOrcamentos::LancarItem();
    PintarDescricao(QColor(192, 192, 192));
}

void TfrmCadOrcamentos_Teslin::PintarDescricao(const QColor& cor)
{
    QPalette fundo = edtDescricao->palette();
    fundo.setColor(QPalette::Base, cor);
    edtDescricao->setPalette(fundo);
}

TfrmCadOS_Teslin::TfrmCadOS_Teslin(QWidget* parent) : TfrmCadOS_Teslin(std::make_unique<TCadOSTeslinController>(), parent)
{
}

TfrmCadOS_Teslin::TfrmCadOS_Teslin(std::unique_ptr<TCustomCadOrcamentosController> controller, QWidget* parent)
    : TfrmCadOrcamentos_Teslin(std::move(controller), parent)
{
    setObjectName(QStringLiteral("frmCadOS_Teslin"));
    MontarOS(true);
    lblOrcamento->setText(QStringLiteral("Serviço Nº:"));
    pnlTitulo->setText(QStringLiteral(" Lançamento de Ordem de Serviços"));
}

bool TfrmCadOS_Teslin::CarregarPorNumero(int numero)
{
    if (CarregarOS(numero))
        return true;
    edtOrcamento->setEnabled(true);
    return false;
}

REGISTER_SCREEN(TfrmCadOrcamentos_Teslin);
REGISTER_SCREEN(TfrmCadOS_Teslin);
