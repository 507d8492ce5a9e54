/*
 * Builds the motorcycle inspection sheet and ties it to an order. The constructor sets the SQL of
 * three queries, starts them with a null order and lays out one band with a row cursor; order,
 * client and vehicle texts are bound to query fields, while boxes, tyre, battery and remark texts
 * are left for the caller to fill. SetPedidoId only stores the parameter, so it must be called
 * before printing starts. Just before printing, the order is read first, because its plate is the
 * key of the vehicle query. Tyre and declaration wording comes from the car sheet's static
 * functions.
 */
#include "orders/forms/qrCheckList_MOTO.h"

#include "core/connection/Connection.h"
#include "orders/forms/CheckListConsultas.h"
#include "orders/forms/FichaCheckList.h"
#include "orders/forms/qrCheckBox.h"
#include "orders/forms/qrCheckList.h"
#include "platform/data/Field.h"
#include "platform/data/Params.h"
#include "platform/rtl/Variants.h"
#include "reports/engine/ReportBand.h"
#include "reports/engine/ReportControls.h"
#include "reports/engine/ReportPage.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/main/FormRegistry.h"

// Both extra queries run on the shared connection's database and transaction. The field names
// given to the bound texts further down must match the columns and aliases selected here, such as
// tipo_veiculo for qrlTipoVeiculo.
TqrCheckList_MOTO::TqrCheckList_MOTO()
    : qryCheckList(Connection().GetDatabase(), Connection().GetTransaction()),
      qryVeiculo(Connection().GetDatabase(), Connection().GetTransaction())
{
    // One sheet per order: the body prints once, blank when there is no order.
    DataSet = nullptr;
    // Named columns: the order and the client share column names.
    qryDados.SetSQL(QStringLiteral(
        "select p.numero, p.dataemissao, p.nomecliente, p.placa, p.odometro, "
        "c.acpf, c.aendereco, c.acep, c.afone, c.acelular, c.acidade, c.abairro, c.auf "
        "from pedidos p left join cliente c on (p.cliente_id = c.acodcliente) where p.id = :pedido_id"));
    qryCheckList.SetSQL(QStringLiteral("select * from check_list where pedido_id = :pedido_id"));
    qryVeiculo.SetSQL(QStringLiteral("select v.*, vt.adescricao tipo_veiculo from veiculos v "
                                     "left join veiculos_tipos vt on (v.tipo_id = vt.id) where placa = :placa"));
    // Comes after the SQL, which is what defines the pedido_id parameters. In SQL a comparison
    // with null is never true, so until an order is set these queries return no row and the sheet
    // prints blank.
    SetPedidoId(VarNull());

    TReportBand& banda = Detail();
    // The cursor must end within these 40 rows; as built, the signature block starts at row 31.
    banda.Height = 40 * kLinhaFicha;
    double linha = 0;
    const auto titulo = [&](const char* nome, const QString& texto, double coluna = 0) {
        TituloFicha(banda, nome, texto, linha, coluna);
    };
    const auto rotulo = [&](const char* nome, const QString& texto, double coluna) {
        banda.AddLabel(QString::fromLatin1(nome) + QStringLiteral("_rotulo"), texto, CelulaFicha(coluna, linha, 24));
    };
    // Begins where the caption ends, so the 24 here and the 24 in rotulo must change together.
    const auto valor = [&](double coluna, double largura) {
        return QRectF(coluna * kColunaFicha + 24, linha * kLinhaFicha, largura - 24, kLinhaFicha - 0.5);
    };
    // A caption plus a text bound to a field of fonte. Nothing is read here: the datasets are
    // opened later, in qrGenericoBeforePrint, and only the name of the field is kept now.
    const auto dado = [&](const char* nome, const QString& texto, TDataSet* fonte, const char* campo, double coluna,
                          double largura = kColunaFicha - 2) {
        rotulo(nome, texto, coluna);
        return &banda.AddDBText(QString::fromLatin1(nome), fonte, QString::fromLatin1(campo), valor(coluna, largura));
    };
    // A caption plus an empty, unbound label, for values that the caller writes through the member
    // pointer.
    const auto campo = [&](const char* nome, const QString& texto, double coluna) {
        rotulo(nome, texto, coluna);
        return &banda.AddLabel(QString::fromLatin1(nome), QString(), valor(coluna, kColunaFicha - 2));
    };
    const auto caixa = [&](const char* nome, const QString& legenda, double coluna) {
        return CaixaFicha(banda, nome, legenda, coluna, linha, Font);
    };

    titulo("lblCliente", QStringLiteral("CLIENTE"));
    ++linha;
    qrlNome = dado("qrlNome", QStringLiteral("Nome:"), &qryDados, "NOMECLIENTE", 0, 2 * kColunaFicha);
    qrlCPF = dado("qrlCPF", QStringLiteral("CPF/CNPJ:"), &qryDados, "ACPF", 2);
    ++linha;
    qrlEndereco = dado("qrlEndereco", QStringLiteral("Endereço:"), &qryDados, "AENDERECO", 0, 2 * kColunaFicha);
    qrlCep = dado("qrlCep", QStringLiteral("CEP:"), &qryDados, "ACEP", 2);
    ++linha;
    qrlBairro = dado("qrlBairro", QStringLiteral("Bairro:"), &qryDados, "ABAIRRO", 0);
    qrlCidade = dado("qrlCidade", QStringLiteral("Cidade:"), &qryDados, "ACIDADE", 1);
    qrlUF = dado("qrlUF", QStringLiteral("UF:"), &qryDados, "AUF", 2);
    ++linha;
    qrlTelefone = dado("qrlTelefone", QStringLiteral("Telefone:"), &qryDados, "AFONE", 0);
    qrlCelular = dado("qrlCelular", QStringLiteral("Celular:"), &qryDados, "ACELULAR", 1);
    linha += 1.5;
    titulo("lblVeiculo", QStringLiteral("VEÍCULO"));
    ++linha;
    qrlPlaca = dado("qrlPlaca", QStringLiteral("Placa:"), &qryDados, "PLACA", 0);
    qrlTipoVeiculo = dado("qrlTipoVeiculo", QStringLiteral("Tipo:"), &qryVeiculo, "TIPO_VEICULO", 1);
    qrlModelo = dado("qrlModelo", QStringLiteral("Modelo:"), &qryVeiculo, "MODELO", 2);
    ++linha;
    qrlAno = dado("qrlAno", QStringLiteral("Ano:"), &qryVeiculo, "ANO", 0);
    qrlChassi = dado("qrlChassi", QStringLiteral("Nº Chassi:"), &qryVeiculo, "NUM_CHASSI", 1);
    qrlOdometro = dado("qrlOdometro", QStringLiteral("Odômetro:"), &qryDados, "ODOMETRO", 2);
    ++linha;
    qrlDescricao = dado("qrlDescricao", QStringLiteral("Descrição:"), &qryVeiculo, "DESCR_VEICULO", 0);
    qrlTipoCombustivel =
        dado("qrlTipoCombustivel", QStringLiteral("Tipo Combustível:"), &qryVeiculo, "TIPO_COMBUSTIVEL", 1);
    // The stored code is trimmed first, so blanks padding the column do not take part in the
    // lookup of its description.
    qrlTipoCombustivel->OnPrint = [](TReportText&, QString& texto) { texto = DescricaoCombustivel(texto.trimmed()); };
    imgNivelTanque = &banda.Add<TReportImage>(QStringLiteral("imgNivelTanque"), CelulaFicha(2, linha - 1, 30));
    imgNivelTanque->Rect.setHeight(2 * kLinhaFicha);
    imgNivelTanque->Stretch = true;
    linha += 1.5;
    titulo("lblAcessorios", QStringLiteral("ACESSÓRIOS"));
    ++linha;
    // Each entry keeps the member to fill, the control name and the caption together, so a box can
    // be added or moved by editing one line. The order of the entries is the order on paper, from
    // left to right and then down. The last three have no caption, which leaves it to the caller.
    const struct {
        TQRCheckBox** caixa;
        const char* nome;
        QString legenda;
    } caixas[] = {
        {&chkFarolAlto, "chkFarolAlto", QStringLiteral("Farol Alto")},
        {&chkFarolBaixo, "chkFarolBaixo", QStringLiteral("Farol Baixo")},
        {&chkFarolMilha, "chkFarolMilha", QStringLiteral("Farol de Milha")},
        {&chkBuzina, "chkBuzina", QStringLiteral("Buzina")},
        {&chkRetrovisorEsq, "chkRetrovisorEsq", QStringLiteral("Retrovisor Esquerdo")},
        {&chkRetrovisorDir, "chkRetrovisorDir", QStringLiteral("Retrovisor Direito")},
        {&chkKitFerramentas, "chkKitFerramentas", QStringLiteral("Kit Ferramentas")},
        {&chkDocumentos, "chkDocumentos", QStringLiteral("Documentos")},
        {&chkLanternaTras, "chkLanternaTras", QStringLiteral("Lanterna Traseira")},
        {&chkAlarme, "chkAlarme", QStringLiteral("Alarme")},
        {&chkProtetorMotor, "chkProtetorMotor", QStringLiteral("Protetor Motor MC")},
        {&chkProtetorCarter, "chkProtetorCarter", QStringLiteral("Protetor Carter")},
        {&chkPiscaDE, "chkPiscaDE", QStringLiteral("Pisca Diant. Esq.")},
        {&chkPiscaDD, "chkPiscaDD", QStringLiteral("Pisca Diant. Dir.")},
        {&chkPiscaTE, "chkPiscaTE", QStringLiteral("Pisca Tras. Esq.")},
        {&chkPiscaTD, "chkPiscaTD", QStringLiteral("Pisca Tras. Dir.")},
        {&chkChaves, "chkChaves", QStringLiteral("Chaves da Moto")},
        {&chkOutros_1, "chkOutros_1", QString()},
        {&chkOutros_2, "chkOutros_2", QString()},
        {&chkOutros_3, "chkOutros_3", QString()},
    };
    // Position of the box in a grid of three columns. For chkPiscaDE, i = 12: 12 / 3 = 4 and 12 %
    // 3 = 0, so it opens the fifth row.
    int i = 0;
    for (const auto& item : caixas) {
        const double antes = linha;
        // A temporary move, since caixa reads linha by reference; it is undone below so that the
        // next offset again counts from the first row of boxes.
        linha = antes + i / 3;
        *item.caixa = caixa(item.nome, item.legenda, i % 3);
        linha = antes;
        ++i;
    }
    // Room for seven rows of boxes and half a row of space, enough for 21 entries. One more would
    // start an eighth row and overlap the titles that follow.
    linha += 7.5;
    titulo("lblEstadoPneus", QStringLiteral("ESTADO DOS PNEUS"));
    titulo("lblMarcaPneus", QStringLiteral("MARCA DOS PNEUS"), 1);
    titulo("lblBateria", QStringLiteral("BATERIA"), 2);
    ++linha;
    qrlEstadoPneuDiant = campo("qrlEstadoPneuDiant", QStringLiteral("Dianteiro:"), 0);
    qrlMarcaPneuDiant = campo("qrlMarcaPneuDiant", QStringLiteral("Dianteiro:"), 1);
    qrlMarca_Bateria = campo("qrlMarca_Bateria", QStringLiteral("Marca:"), 2);
    ++linha;
    qrlEstadoPneuTras = campo("qrlEstadoPneuTras", QStringLiteral("Traseiro:"), 0);
    qrlMarcaPneuTras = campo("qrlMarcaPneuTras", QStringLiteral("Traseiro:"), 1);
    qrlNumero_Bateria = campo("qrlNumero_Bateria", QStringLiteral("Número:"), 2);
    // The caller writes the letters "B", "M" or "R" and the word appears only in print; an empty
    // label prints "(Não informado)".
    for (TReportLabel* estado : {qrlEstadoPneuDiant, qrlEstadoPneuTras})
        estado->OnPrint = [](TReportText&, QString& texto) { texto = TqrCheckList::EstadoPneu(texto); };
    linha += 1.5;
    titulo("lblObservacoes", QStringLiteral("OBSERVAÇÕES"));
    ++linha;
    QRMemo1 = ObservacoesFicha(banda, "QRMemo1", linha);
    linha += 3;
    lblDeclaracao = &banda.AddLabel(QStringLiteral("lblDeclaracao"),
                                    QStringLiteral("Declaro estar de acordo com as informações contidas neste formulário. "),
                                    QRectF(0, linha * kLinhaFicha, 3 * kColunaFicha, 2 * kLinhaFicha));
    lblDeclaracao->WordWrap = true;
    // Works on the caption as it stands at print time. The text set above has no "**" and passes
    // unchanged; a caption assigned later with that mark would receive the trade name.
    lblDeclaracao->OnPrint = [](TReportText&, QString& texto) {
        texto = TqrCheckList::Declaracao(texto, Empresas().GetFantasia());
    };
    linha += 5;
    AssinaturasFicha(banda, linha);
}

// Gives the same order to the order query and the check-list query, so the two cannot point at
// different orders. It opens nothing: the new value takes effect the next time the queries are
// opened. The vehicle query is left out because it depends on the plate, which is known only after
// the order has been read.
void TqrCheckList_MOTO::SetPedidoId(const QVariant& pedidoId)
{
    for (TkwIBQuery* consulta : {&qryDados, &qryCheckList}) {
        TParam& parametro = consulta->ParamByName(QStringLiteral("pedido_id"));
        // An empty value has to become a null parameter; toInt would turn it into 0 and search for
        // an order with that id.
        if (VarIsClear(pedidoId))
            parametro.Clear();
        else
            parametro.SetAsInteger(pedidoId.toInt());
    }
}

void TqrCheckList_MOTO::qrGenericoBeforePrint(bool& printReport)
{
    // Must run first: the base class opens qryDados, and the plate is read from it below.
    TqrGenHeader::qrGenericoBeforePrint(printReport);
    // Closed before being opened so that a sheet printed again reads the rows of the present
    // parameter and not those of the last run.
    qryCheckList.Close();
    qryCheckList.Open();
    qryVeiculo.Close();
    TParam& placa = qryVeiculo.ParamByName(QStringLiteral("placa"));
    // Without an order row there is no plate to read. The null parameter then matches no vehicle,
    // so the vehicle texts stay blank and no plate from an earlier order is reused.
    if (qryDados.Active() && !qryDados.IsEmpty())
        placa.SetAsString(qryDados.FieldByName(QStringLiteral("PLACA")).AsString().trimmed());
    else
        placa.Clear();
    qryVeiculo.Open();
}

// Does not call SetPedidoId, so the order stays null as the constructor left it. The caller owns
// the sheet, and a null bundle leaves the title untouched.
std::unique_ptr<TqrCheckList_MOTO> CriarCheckListMotoEmBranco(const IBundlePtr& args)
{
    auto sheet = std::make_unique<TqrCheckList_MOTO>();
    if (args)
        sheet->Titulo = args->GetString(QStringLiteral("titulo"), QString());
    return sheet;
}

void RegisterCheckList_MOTO()
{
    // The sheet lives only until Preview returns, being a temporary of this expression.
    FormRegistry().RegisterCommand(QStringLiteral("TqrCheckList_MOTO"),
                                   [](const IBundlePtr& args) { CriarCheckListMotoEmBranco(args)->Preview(); });
}
