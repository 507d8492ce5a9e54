/*
 * Builds the car inspection sheet in code. The constructor lays out one detail band from top to
 * bottom, with a row cursor that its helper lambdas read, and keeps pointers to the labels and
 * boxes so that a caller can fill them before printing. Tyre states and the declaration are
 * translated only at print time, through OnPrint handlers. The sheet can also be opened from a
 * registered command, which creates it from a bundle and previews it.
 */
#include "orders/forms/qrCheckList.h"

#include "orders/forms/FichaCheckList.h"
#include "orders/forms/qrCheckBox.h"
#include "reports/engine/ReportBand.h"
#include "reports/engine/ReportPage.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/main/FormRegistry.h"

// Places each control at the current value of linha, counted in rows of kLinhaFicha and not in
// page units; columns are counted in the same way, in steps of kColunaFicha. The lambdas capture
// linha by reference, so moving the cursor moves whatever is added next, and the order of the
// statements is the layout.
TqrCheckList::TqrCheckList()
{
    // Only the current company heads the sheet.
    qryDados.SetSQL(QStringLiteral("select * from CADEMP where ACODEMP = :EMPRESA"));
    qryDados.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(Empresas().GetCodigo().toInt());
    TReportBand& banda = Detail();
    // The layout has to stay within these 40 rows. As built, the signature block starts at row
    // 36.5, so added rows soon need a taller band.
    banda.Height = 40 * kLinhaFicha;
    double linha = 0;
    const auto titulo = [&](const char* nome, const QString& texto, double coluna = 0) {
        TituloFicha(banda, nome, texto, linha, coluna);
    };
    // Adds a fixed caption 22 wide and, right after it, an empty value label that takes the rest
    // of largura. The default width leaves a gap of 2 before the next column. The returned address
    // is what the caller later uses to set the text.
    const auto campo = [&](const char* nome, const QString& rotulo, double coluna, double largura = kColunaFicha - 2) {
        banda.AddLabel(QString::fromLatin1(nome) + QStringLiteral("_rotulo"), rotulo, CelulaFicha(coluna, linha, 22));
        TReportLabel& valor = banda.AddLabel(QString::fromLatin1(nome), QString(),
                                             QRectF(coluna * kColunaFicha + 22, linha * kLinhaFicha, largura - 22, kLinhaFicha - 0.5));
        return &valor;
    };
    const auto caixa = [&](const char* nome, const QString& legenda, double coluna) {
        return CaixaFicha(banda, nome, legenda, coluna, linha, Font);
    };

    titulo("lblCliente", QStringLiteral("CLIENTE"));
    ++linha;
    qrlNome = campo("qrlNome", QStringLiteral("Nome:"), 0, 2 * kColunaFicha);
    qrlCPF = campo("qrlCPF", QStringLiteral("CPF/CNPJ:"), 2);
    ++linha;
    qrlEndereco = campo("qrlEndereco", QStringLiteral("Endereço:"), 0, 3 * kColunaFicha);
    ++linha;
    qrlCep = campo("qrlCep", QStringLiteral("CEP:"), 0);
    qrlTelefone = campo("qrlTelefone", QStringLiteral("Telefone:"), 1);
    qrlCelular = campo("qrlCelular", QStringLiteral("Celular:"), 2);
    // One row for the line just filled and half a row of space before the next section title.
    linha += 1.5;
    titulo("lblVeiculo", QStringLiteral("VEÍCULO"));
    ++linha;
    qrlPlaca = campo("qrlPlaca", QStringLiteral("Placa:"), 0);
    qrlTipoVeiculo = campo("qrlTipoVeiculo", QStringLiteral("Tipo:"), 1);
    qrlModelo = campo("qrlModelo", QStringLiteral("Modelo:"), 2);
    ++linha;
    qrlCor = campo("qrlCor", QStringLiteral("Cor:"), 0);
    qrlAno = campo("qrlAno", QStringLiteral("Ano:"), 1);
    qrlTipoCombustivel = campo("qrlTipoCombustivel", QStringLiteral("Combustível:"), 2);
    ++linha;
    qrlOdometro = campo("qrlOdometro", QStringLiteral("Odômetro:"), 0);
    qrlCombustivel = campo("qrlCombustivel", QStringLiteral("Tanque:"), 1);
    imgNivelTanque = &banda.Add<TReportImage>(QStringLiteral("imgNivelTanque"), CelulaFicha(2, linha - 1, 30));
    imgNivelTanque->Rect.setHeight(2 * kLinhaFicha);
    linha += 1.5;
    titulo("lblAcessorios", QStringLiteral("ACESSÓRIOS"));
    ++linha;
    // caixas, nomes and legendas are parallel: index i takes the pointer, the name and the caption
    // of the same box. A box added or moved in one array must be added or moved in the other two,
    // and the loop count of 20 must follow.
    TQRCheckBox** caixas[] = {&chkExtintor, &chkMacaco, &chkEstepe, &chkDocumentos, &chkCalotas, &chkIsqueiro,
                              &chkTapetes, &chkRetrovisores, &chkLuzes, &chkAlarme, &chkProtetorMotor,
                              &chkProtetorCarter, &chkVidrosEletricos, &chkTravasEletricas, &chkArCondicionado,
                              &chkTacografo, &chkChaves, &chkTriangulo, &chkOutros_1, &chkOutros_2};
    const char* nomes[] = {"chkExtintor", "chkMacaco", "chkEstepe", "chkDocumentos", "chkCalotas", "chkIsqueiro",
                           "chkTapetes", "chkRetrovisores", "chkLuzes", "chkAlarme", "chkProtetorMotor",
                           "chkProtetorCarter", "chkVidrosEletricos", "chkTravasEletricas", "chkArCondicionado",
                           "chkTacografo", "chkChaves", "chkTriangulo", "chkOutros_1", "chkOutros_2"};
    const QString legendas[] = {QStringLiteral("Extintor"), QStringLiteral("Macaco"), QStringLiteral("Estepe"),
                                QStringLiteral("Documentos"), QStringLiteral("Calotas"), QStringLiteral("Isqueiro"),
                                QStringLiteral("Tapetes"), QStringLiteral("Retrovisores"), QStringLiteral("Luzes"),
                                QStringLiteral("Alarme"), QStringLiteral("Protetor Motor"),
                                QStringLiteral("Protetor Carter"), QStringLiteral("Vidros Elétricos"),
                                QStringLiteral("Travas Elétricas"), QStringLiteral("Ar Condicionado"),
                                QStringLiteral("Tacógrafo"), QStringLiteral("Chaves do Veículo"),
                                QStringLiteral("Triângulo"), QString(), QString()};
    // Fills three boxes per row. For i = 4 (chkCalotas), 4 / 3 = 1 and 4 % 3 = 1, so it goes to
    // the second row, middle column. The last box, i = 19, lands on the seventh row.
    for (int i = 0; i < 20; ++i) {
        const double antes = linha;
        // caixa takes its row from linha, so the cursor is moved for this one box and then put
        // back; without the restore the row offsets would add up.
        linha = antes + i / 3;
        *caixas[i] = caixa(nomes[i], legendas[i], i % 3);
        linha = antes;
    }
    // Seven rows of boxes plus half a row of space. A 22nd box would open an eighth row and run
    // into the titles below.
    linha += 7.5;
    titulo("lblSom", QStringLiteral("SOM"));
    // Column 1.5 is the middle of the three-column width, so two sections stand side by side and
    // share the same rows.
    titulo("lblBateria", QStringLiteral("BATERIA"), 1.5);
    ++linha;
    chkSom = caixa("chkSom", QString(), 0);
    chkBateria = caixa("chkBateria", QString(), 1.5);
    ++linha;
    qrlMarcaSom = campo("qrlMarcaSom", QStringLiteral("Marca:"), 0);
    qrlMarcaBateria = campo("qrlMarcaBateria", QStringLiteral("Marca:"), 1.5);
    ++linha;
    qrlModeloSom = campo("qrlModeloSom", QStringLiteral("Modelo:"), 0);
    qrlNumeroBateria = campo("qrlNumeroBateria", QStringLiteral("Número:"), 1.5);
    linha += 1.5;
    titulo("lblPneus", QStringLiteral("PNEUS"));
    titulo("lblEstadoPneus", QStringLiteral("ESTADO DOS PNEUS"), 1.5);
    ++linha;
    qrlPneus = campo("qrlPneus", QStringLiteral("Marca:"), 0);
    qrlEstPneuDianteiro = campo("qrlEstPneuDianteiro", QStringLiteral("Dianteiro:"), 1.5);
    ++linha;
    qrlEstPneuTraseiro = campo("qrlEstPneuTraseiro", QStringLiteral("Traseiro:"), 1.5);
    ++linha;
    qrlEstPneuEstepe = campo("qrlEstPneuEstepe", QStringLiteral("Estepe:"), 1.5);
    // The labels hold the stored letter and the handler swaps it for the word while printing. A
    // label left empty therefore prints "(Não informado)", not a blank.
    for (TReportLabel* estado : {qrlEstPneuDianteiro, qrlEstPneuTraseiro, qrlEstPneuEstepe})
        estado->OnPrint = [](TReportText&, QString& valor) { valor = EstadoPneu(valor); };
    linha += 1.5;
    titulo("lblObservacoes", QStringLiteral("OBSERVAÇÕES"));
    ++linha;
    qrmObservacoes = ObservacoesFicha(banda, "qrmObservacoes", linha);
    linha += 3;
    banda.AddLabel(QStringLiteral("lblObjetos"),
                   QStringLiteral("Obs.: NÃO NOS RESPONSABILIZAMOS POR OBJETOS PESSOAIS DEIXADOS DENTRO DO VEÍCULO"),
                   CelulaFicha(0, linha, 3 * kColunaFicha));
    ++linha;
    lblDeclaracao = &banda.AddLabel(
        QStringLiteral("lblDeclaracao"),
        QStringLiteral("Declaro estar de acordo com as informações contidas neste formulário. Declaro ter retirado "
                       "do interior do veículo todos os bens e valores pessoais não integrados ao automóvel. Fica a "
                       "** isenta de qualquer responsabilidade sobre os mesmos."),
        QRectF(0, linha * kLinhaFicha, 3 * kColunaFicha, 3 * kLinhaFicha));
    lblDeclaracao->WordWrap = true;
    // The trade name is asked for when the label prints, not when the sheet is built, so the "**"
    // must still be in the caption at that moment.
    lblDeclaracao->OnPrint = [](TReportText&, QString& valor) { valor = Declaracao(valor, Empresas().GetFantasia()); };
    // The declaration takes three rows; the other two are free space above the signatures.
    linha += 5;
    AssinaturasFicha(banda, linha);
}

// Clears only the captions in this list. The three tyre-state labels, the check boxes and the tank
// picture keep what they have, and a new value label must be added here to be emptied too.
void TqrCheckList::ClearFields()
{
    for (TReportLabel* label : {qrlNome, qrlCPF, qrlEndereco, qrlCep, qrlTelefone, qrlCelular, qrlPlaca, qrlTipoVeiculo,
                                qrlModelo, qrlCor, qrlAno, qrlTipoCombustivel, qrlOdometro, qrlCombustivel, qrlPneus,
                                qrlMarcaSom, qrlModeloSom, qrlMarcaBateria, qrlNumeroBateria, qrmObservacoes})
        label->Caption.clear();
}

// The match is exact: a lower-case "b" or a letter followed by a blank also falls through to "(Não
// informado)".
QString TqrCheckList::EstadoPneu(const QString& letra)
{
    if (letra == QLatin1String("B"))
        return QStringLiteral("Bom");
    if (letra == QLatin1String("M"))
        return QStringLiteral("Médio");
    if (letra == QLatin1String("R"))
        return QStringLiteral("Ruim");
    return QStringLiteral("(Não informado)");
}

QString TqrCheckList::Declaracao(const QString& texto, const QString& fantasia)
{
    // QString::replace changes the string it is called on, hence the copy. With an empty trade
    // name, "Fica a ** isenta" becomes "Fica a Empresa isenta".
    QString saida = texto;
    return saida.replace(QStringLiteral("**"), fantasia.isEmpty() ? QStringLiteral("Empresa") : fantasia);
}

// The caller owns the returned sheet. With a null bundle the title is left as the constructor set
// it and no field is cleared.
std::unique_ptr<TqrCheckList> CriarCheckListEmBranco(const IBundlePtr& args)
{
    auto sheet = std::make_unique<TqrCheckList>();
    if (args) {
        sheet->Titulo = args->GetString(QStringLiteral("titulo"), QString());
        if (args->GetBoolean(QStringLiteral("limpar_campos"), false))
            sheet->ClearFields();
    }
    return sheet;
}

void RegisterCheckList()
{
    // The sheet is a temporary of this expression and is destroyed as soon as Preview returns.
    FormRegistry().RegisterCommand(QStringLiteral("TqrCheckList"),
                                   [](const IBundlePtr& args) { CriarCheckListEmBranco(args)->Preview(); });
}
