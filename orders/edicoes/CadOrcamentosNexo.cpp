#include "orders/edicoes/CadOrcamentosNexo.h"

#include <QDateTime>
#include <array>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/validators/Validador.h"
#include "orders/documentos/repOrcamento_Nexo.h"
#include "orders/edicoes/EdicoesOS.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "products/produtos/dmBaseProdutos.h"
#include "shell/controls/kwDialogs.h"

namespace {

bool Coringa(const QString& codigo)
{
    return codigo == QLatin1String("99") || codigo == QLatin1String("88");
}

}  // namespace

void TCadOrcamentosNexoController::PedidoNewRecord(TDataSet& dataSet)
{
    preenchendoNovo_ = true;
    struct TFim {
        bool& flag;
        ~TFim() { flag = false; }
    } fim{preenchendoNovo_};
    dataSet.FieldByName(QStringLiteral("PLACA")).SetAsString(QLatin1String(kPlacaNexo));
    TCustomCadOrcamentosController::PedidoNewRecord(dataSet);
}

void TCadOrcamentosNexoController::DescreverCampoNexo(TField& campo)
{
    struct TConsulta {
        const char* Campo;
        const char* Sql;
        const char* Erro;
        std::array<const char*, 2> Destinos;  // the header fields the columns fill, in order
    };
    static const TConsulta consultas[] = {
        {"SITUACAO", "select descricao from situacoes where id = :id", "Situação não cadastrada", {"DESC_SITUACAO"}},
        {"CLIENTE_ID", "select anome, afone from cliente where acodcliente = :acodcliente", "Cliente não cadastrado",
         {"NOMECLIENTE", "AFONE"}},
        {"VENDEDOR_ID", "select anome from vendedores where acodvendedor = :id", "Recepcionista não cadastrado",
         {"NOME_VEND"}},
    };
    for (const TConsulta& consulta : consultas) {
        if (campo.FieldName.compare(QLatin1String(consulta.Campo), Qt::CaseInsensitive) != 0)
            continue;
        const QVariant valor = campo.Value();
        const auto limpar = [this, &consulta] {
            for (const char* destino : consulta.Destinos)
                if (destino)
                    Pedido.FieldByName(QLatin1String(destino)).Clear();
        };
        if (VarIsNull(valor) || VarIsClear(valor)) {
            limpar();
            return;
        }
        TIBSQL select(Database(), Transaction());
        select.SetSQL(QLatin1String(consulta.Sql));
        // The situation is a two-digit text; the other codes go as they are.
        if (campo.FieldName.compare(QLatin1String("SITUACAO"), Qt::CaseInsensitive) == 0)
            select.Params()[0].SetAsString(campo.AsString());
        else
            select.Params()[0].SetAsVariant(valor);
        select.ExecQuery();
        if (select.Eof()) {
            // The shop's initial situation is left for the clerk to correct, as in every edition.
            if (preenchendoNovo_) {
                limpar();
                return;
            }
            ShowError(QString::fromUtf8(consulta.Erro));
            throw EAbort();
        }
        int coluna = 0;
        for (const char* destino : consulta.Destinos)
            if (destino)
                Pedido.FieldByName(QLatin1String(destino)).SetAsString(select.Fields()[coluna++].AsString());
        return;
    }
}

void TCadOrcamentosNexoController::CheckItemNexo(TBaseProdutos& produtos, const TLancamentoNexo& linha)
{
    if (linha.Desconto < 0 || linha.Desconto > 100)
        throw EValidationError(QStringLiteral("Desconto inválido"));
    if (linha.Preco < 0)
        throw EValidationError(QStringLiteral("Preço inválido"));
    if (!TValidador::IsValidPlaca(Pedido.FieldByName(QStringLiteral("PLACA")).AsString()))
        throw EValidationError(QStringLiteral("Por favor, digite o numero da placa do veiculo!"));
    if (linha.Qtde < 0)
        throw EValidationError(QStringLiteral("Quantidade inválida"));
    if (Coringa(linha.CodigoDigitado))
        return;
    if (!produtos.IsTipoVendavel())
        throw EValidationError(QStringLiteral("Esse item não é um item vendável do estoque"));
    if (!produtos.IsEstoqueInicializado())
        throw EValidationError(QStringLiteral("Não é possivel vender um produto com estoque não inicializado"));
    if (produtos.GetInativo())
        throw EValidationError(QStringLiteral("Produto Inativo!"));
}

bool TCadOrcamentosNexoController::LancarItemNexo(const TLancamentoNexo& linha)
{
    Items.CheckBrowseMode();
    const bool coringa = Coringa(linha.CodigoDigitado);
    bool existe = false;
    if (!coringa) {
        TField& produto = Items.FieldByName(QStringLiteral("PRODUTO_ID"));
        for (int row = 0; row < Items.RecordCount() && !existe; ++row)
            if (Items.ValueAt(row, produto).toString().trimmed() == linha.ProdutoId.trimmed())
                existe = Items.Locate(QStringLiteral("PRODUTO_ID"), Items.ValueAt(row, produto));
    }
    if (existe && linha.Qtde == 0) {
        Items.Delete();
        return false;
    }
    if (existe) {
        Items.Edit();
    } else {
        Items.Append();
        Items.FieldByName(QStringLiteral("PRODUTO_ID")).SetAsString(coringa ? linha.CodigoDigitado : linha.ProdutoId);
        // What the standard entry gives a new line, when its own hooks did not.
        const auto padrao = [this](const char* campo, const QVariant& valor) {
            TField& field = Items.FieldByName(QLatin1String(campo));
            if (VarIsNull(field.Value()) || VarIsClear(field.Value()))
                field.SetValue(valor);
        };
        padrao("ITEM_ID", GetProximoItemId());
        padrao("ACODEMPRESA", GetCodEmpresaAtualText());
        padrao("STATUS", QStringLiteral("E"));
        padrao("ACRESCIMO_DESCONTO", QStringLiteral("D"));
        padrao("DATAINCLUSAO", QDateTime::currentDateTime());
        padrao("AUNIDADE", linha.Unidade);
        padrao("TIPOPRODUTO", linha.TipoProduto);
    }
    Items.FieldByName(QStringLiteral("DESCR_SERVICO")).SetAsString(linha.Descricao);
    Items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(linha.Qtde);
    Items.FieldByName(QStringLiteral("VALORUNIT")).SetAsFloat(linha.Preco);
    Items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(linha.Desconto);
    Items.FieldByName(QStringLiteral("VR_DESCONTO")).SetAsFloat(TCadOrcamentosItens::CalcVrDesconto(Items));
    Items.FieldByName(QStringLiteral("AREFERENCIA")).SetAsString(linha.Referencia);
    Items.FieldByName(QStringLiteral("SERVICO_TERC")).SetAsString(linha.ServTerc ? QStringLiteral("1") : QStringLiteral("0"));
    if (!linha.Mecanico.trimmed().isEmpty())
        Items.FieldByName(QStringLiteral("MECANICO_ID")).SetAsString(linha.Mecanico.trimmed());
    Items.Post();
    return true;
}

void TCadOrcamentosNexoController::ImprimirOS()
{
    struct TLimparFlags {
        TCadOrcamentosNexoController& form;
        ~TLimparFlags() { form.ImprimirTecnica = form.ImprimirViaCliente = false; }
    } limpar{*this};
    if (!CabecalhoAberto() || !Pedido.Active() || Pedido.IsEmpty()) {
        ShowWarning(QStringLiteral("Não é possível imprimir no momento"));
        return;
    }
    // Printing stores the reprint mark; changes the clerk has not saved are never stored with it.
    if (TemAlteracoes() || !Gravado) {
        ShowWarning(QStringLiteral("Não é possível imprimir no momento, salve as alterações e tente novamente."));
        return;
    }
    const int pedidoId = Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger();
    const int numero = Pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger();
    {
        TqrOrcamento_Nexo layout;
        layout.SemValores = ImprimirTecnica;
        layout.ViaCliente = ImprimirViaCliente;
        TMessageRequest copia;
        copia.Title = QStringLiteral("Imprimindo...");
        copia.Text = QStringLiteral("Deseja imprimir a cópia?");
        copia.Icon = QMessageBox::Question;
        copia.Buttons = QMessageBox::Yes | QMessageBox::No;
        layout.ImprimirCopia = ShowMessageBox(copia) == QMessageBox::Yes;
        layout.PedidoId = pedidoId;
        layout.Preview();
    }
    AlternarReimpressao(pedidoId);
    // The order on screen shows the mark as stored.
    CarregarPedido(numero);
}

void TCadOrcamentosNexoController::AlternarReimpressao(int pedidoId)
{
    if (!Transaction()->InTransaction())
        Transaction()->StartTransaction();
    TSaveGuard guard(*Transaction());
    TIBSQL update(Database(), Transaction());
    update.SetSQL(QStringLiteral("update pedidos set reimpressao = case when reimpressao = 'S' then 'N' else 'S' end "
                                 "where id = :id"));
    update.ParamByName(QStringLiteral("id")).SetAsInteger(pedidoId);
    update.ExecQuery();
    guard.Commit();
}

bool TCadOSNexoController::Salvar()
{
    if (!CabecalhoAberto()) {
        ShowWarning(QStringLiteral("Não é possível gravar no momento"));
        return false;
    }
    if (Pedido.FieldByName(QStringLiteral("STATUS")).AsString().trimmed() != QLatin1String("A")) {
        ShowWarning(QStringLiteral("Não é possível gravar uma OS/Orçamento que não esteja aberto(a)!"));
        return false;
    }
    const TField& situacao = Pedido.FieldByName(QStringLiteral("SITUACAO"));
    if (VarIsNull(situacao.Value()) || VarIsClear(situacao.Value()) || situacao.AsString().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Não é possível gravar sem informar a situação!"));
        return false;
    }
    // As the standard save: the item discounts written, the goods check sent to the warehouse
    // once the order is committed.
    return GravarSemChecagens();
}

void TCadOSNexoController::AfterSave()
{
    OrdemServico::RefazerReservas(Pedido, Database(), Transaction(), false);
}

bool TCadOSNexoController::CheckEstoqueItem(TBaseProdutos&, bool)
{
    return true;
}

void TCadOSNexoController::Aprovar(const QString& numeroDigitado)
{
    if (Edicoes::PodeConcluir(CabecalhoAberto(), false))
        TCadOSPolicy::Aprovar(numeroDigitado);
}

QStringList TCadOSNexoController::GetTextosStatus() const
{
    return Edicoes::TextosStatus(false);
}
