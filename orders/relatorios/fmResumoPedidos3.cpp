/*
 * Prints service-order items grouped by description, with a value sub-total per group and a grand
 * total, and provides the dialog that asks for period, client, class and item. Button1Click checks
 * the period and item, then passes the filter to Montar of a new report, which builds the SQL and
 * opens the query ahead of Preview. During printing, each printed line goes through ValorItem into
 * SubTotal and Total, which the footer labels read in callbacks. The lines show quantities while
 * the sums are discounted values, so the printed column does not add up to the figure under it.
 */
#include "orders/relatorios/fmResumoPedidos3.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "orders/relatorios/uServicosExecutados.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/uVD_Dialogs.h"

using namespace ResumoPedidos;

namespace {

// True when the text is blank or a number equal to zero, such as 0000. The flag is needed because
// toLongLong also returns 0 on failure: ABC gives false and counts as a product code.
bool SemItem(const QString& item)
{
    bool numero = false;
    const qint64 codigo = item.trimmed().toLongLong(&numero);
    return item.trimmed().isEmpty() || (numero && codigo == 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------- report

TqrpResumoPedidos3::TqrpResumoPedidos3() : qryDados(Connection().GetDatabase(), Connection().GetTransaction())
{
    DataSet = &qryDados;
    ReportTitle = QStringLiteral("Relatório de OS por Item");
    CriarCabecalho(*this, ReportTitle, QString());
    qrlPeriodo_ = &ControlAs<TReportLabel>(QStringLiteral("qrlPeriodo"));
    const double largura = ContentWidth();

    TReportBand& titulos = AddBand(TBandType::ColumnHeader, QStringLiteral("qrbTitulos"), 6);
    // These positions match the detail fields below, apart from PRODUTO, which stands over the
    // code printed in the group header.
    const struct {
        const char* nome;
        const char* titulo;
        double left, width;
        bool direita;
    } colunas[] = {{"produto", "PRODUTO", 0, 25, false},  {"cliente", "CLIENTE", 26, 80, false},
                   {"os", "OS", 107, 14, false},          {"emissao", "EMISSAO", 122, 20, false},
                   {"qtde", "QTDE", 143, 18, true}};
    for (const auto& coluna : colunas)
        Rotulo(titulos, QStringLiteral("qrlCol_") + QString::fromLatin1(coluna.nome), QString::fromLatin1(coluna.titulo),
               QRectF(coluna.left, 0.5, coluna.width, 4.5), true, coluna.direita ? Qt::AlignRight : Qt::AlignLeft);
    titulos.AddShape(QStringLiteral("qrsLinhaTitulos"), TReportShape::Kind::HorLine, QRectF(0, 5.5, largura, 0.5));

    TReportGroup& grupo = AddGroup(QStringLiteral("qrgItem"), 5);
    // The break is on the description stored with the item, so one product described in two ways
    // gives two groups.
    grupo.FieldName = QStringLiteral("DESCR_SERVICO");
    grupo.ReprintOnNewPage = true;
    grupo.AddDBText(QStringLiteral("qrdbProduto"), &qryDados, QStringLiteral("PRODUTO_ID"), QRectF(0, 0.5, 25, 4.5))
        .Font = Fonte(Font, 7, true);
    grupo.AddDBText(QStringLiteral("qrdbDescricao"), &qryDados, QStringLiteral("DESCR_SERVICO"),
                    QRectF(26, 0.5, largura - 26, 4.5))
        .Font = Fonte(Font, 7, true);
    // A header repeated on a new page must not clear the sum, or the sub-total would cover only
    // the lines after the page break.
    grupo.BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting())
            SubTotal = 0;
    };

    Detail().Height = 4.5;
    const struct {
        const char* nome;
        const char* campo;
        double left, width;
    } campos[] = {{"qrdbCliente", "NOMECLIENTE", 26, 80},
                  {"qrdbNumero", "NUMERO", 107, 14},
                  {"qrdbEmissao", "DATAEMISSAO", 122, 20},
                  {"qrdbQtde", "QTDE", 143, 18}};
    for (const auto& campo : campos)
        Detail()
            .AddDBText(QString::fromLatin1(campo.nome), &qryDados, QString::fromLatin1(campo.campo),
                       QRectF(campo.left, 0, campo.width, 4.5))
            .Font = Fonte(Font, 7, false);
    ControlAs<TReportDBText>(QStringLiteral("qrdbNumero")).OnPrint = [](TReportText&, QString& value) {
        value = NumeroPedido(value);
    };
    ControlAs<TReportDBText>(QStringLiteral("qrdbEmissao")).DateFormat = QStringLiteral("dd/MM/yyyy");
    TReportDBText& qtde = ControlAs<TReportDBText>(QStringLiteral("qrdbQtde"));
    qtde.Alignment = Qt::AlignRight;
    // Decimals print only where the quantity has them, up to three: 2 stays 2, and 2.5 shows one.
    qtde.Mask = QStringLiteral("###,##0.###");
    // ValorItem has to run here, while the query still stands on the record just printed.
    // Suppressed lines enter neither sum.
    Detail().AfterPrint = [this](TReportBand&, bool printed) {
        if (!printed)
            return;
        const double valor = ValorItem();
        SubTotal += valor;
        Total += valor;
    };

    TReportBand& rodape = AddGroupFooter(grupo, QStringLiteral("qrbRodapeItem"), 6);
    Rotulo(rodape, QStringLiteral("qrlRotSubTotal"), QStringLiteral("SUB TOTAL:"), QRectF(107, 0.5, 30, 4.5), true);
    Rotulo(rodape, QStringLiteral("qrlSubTotal"), QString(), QRectF(138, 0.5, 23, 4.5), true, Qt::AlignRight).OnPrint =
        [this](TReportText&, QString& value) { value = FormatFloat(QStringLiteral("###,##0.00"), SubTotal); };

    TReportBand& resumo = AddBand(TBandType::Summary, QStringLiteral("qrbTotal"), 7);
    resumo.AddShape(QStringLiteral("qrsLinhaTotal"), TReportShape::Kind::HorLine, QRectF(0, 0, largura, 0.5));
    Rotulo(resumo, QStringLiteral("qrlRotTotal"), QStringLiteral("TOTAL:"), QRectF(107, 1.5, 30, 4.5), true);
    Rotulo(resumo, QStringLiteral("qrlTotal"), QString(), QRectF(138, 1.5, 23, 4.5), true, Qt::AlignRight).OnPrint =
        [this](TReportText&, QString& value) { value = FormatFloat(QStringLiteral("###,##0.00"), Total); };
}

// Quantity times unit price less a percentage: 2 at 50 with a discount of 10 gives 2 * 50 * 0.9 =
// 90. Items are not rounded; only the formatted sums are. MontarSelecao turns nulls into 0, so a
// missing discount leaves the full price.
double TqrpResumoPedidos3::ValorItem() const
{
    return qryDados.FieldByName(QStringLiteral("QTDE")).AsFloat() *
           qryDados.FieldByName(QStringLiteral("VALORUNIT")).AsFloat() *
           (1 - qryDados.FieldByName(QStringLiteral("DESCONTO")).AsFloat() * 0.01);
}

// Without this reset, a second printing of the same report object would start from the previous
// Total.
void TqrpResumoPedidos3::DoBeforePrint(bool& print)
{
    SubTotal = Total = 0;
    TReport::DoBeforePrint(print);
}

// Builds and binds the query but leaves the opening to Montar. A zero or blank choice adds no
// condition, and each optional parameter is bound under the same test that added its condition.
void TqrpResumoPedidos3::MontarSelecao(TkwIBQuery& query, const TFiltroResumoPedidos3& filtro)
{
    query.Close();
    query.SelectFields = QStringLiteral(
        "p.cliente_id, p.nomecliente, p.dataemissao, p.id, p.numero, i.descr_servico, i.produto_id, "
        "coalesce(i.qtde, 0) as qtde, coalesce(i.valorunit, 0) as valorunit, coalesce(i.desconto, 0) as desconto");
    // The product is read only for its class.
    query.Table = QStringLiteral("pedidos p join itemspedido i on i.pedido_id = p.id");
    query.Where.clear();
    CondicoesComuns(query, QStringLiteral("p.dataemissao"));
    // In SQL a null status fails the <> test too, so those orders are left out along with the ones
    // marked C.
    query.Where << QStringLiteral("p.tipo = 'R'") << QStringLiteral("p.status <> 'C'");
    if (filtro.Cliente != 0)
        query.Where << QStringLiteral("p.cliente_id = :cliente_id");
    if (filtro.Classe != 0) {
        // The text from ProdutoDoItem must begin with its join and name the product pr, the alias
        // used in the condition. Items without a product have a null class and drop out despite
        // the left join.
        query.Table += QStringLiteral(" left ") + ServicosExecutados::ProdutoDoItem();
        query.Where << QStringLiteral("pr.aclasse = :classe");
    }
    const bool porItem = !SemItem(filtro.Item);
    if (porItem)
        query.Where << QStringLiteral("i.produto_id = :produto_id");
    // The description leads because it is the group key; within a group the lines follow the
    // client name.
    query.OrderBy = QStringLiteral("i.descr_servico, p.nomecliente");
    query.BuildSQL();
    BindComuns(query, filtro.Inicio, filtro.Fim);
    if (filtro.Cliente != 0)
        query.ParamByName(QStringLiteral("cliente_id")).SetAsVariant(filtro.Cliente);
    if (filtro.Classe != 0)
        query.ParamByName(QStringLiteral("classe")).SetAsVariant(filtro.Classe);
    // Bound as text, so the leading zeros of the code are kept.
    if (porItem)
        query.ParamByName(QStringLiteral("produto_id")).SetAsVariant(filtro.Item.trimmed());
}

void TqrpResumoPedidos3::Montar(const TFiltroResumoPedidos3& filtro, const QString& periodo)
{
    MontarSelecao(qryDados, filtro);
    qrlPeriodo_->Caption = periodo;
    qryDados.Open();
}

// ---------------------------------------------------------------------------------------- dialog

TfrmResumoPedidos3::TfrmResumoPedidos3(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* principal = IniciarDialogo(*this, QStringLiteral("frmResumoPedidos3"),
                                            QStringLiteral("Resumo de OS por Item"), fmePeriodo);

    auto* campos = new QGridLayout;
    // Adds one row to the grid. When descricao is not null, the label for the name is created
    // through it, so lblNomeClasse and lblNomeItem must not be used before their call.
    const auto novoCampo = [this, campos](int linha, const QString& rotulo, const char* nome, const QString& texto,
                                          QLabel** descricao) {
        auto* label = new QLabel(rotulo, this);
        auto* edit = new TkwEdit(this);
        edit->setObjectName(QLatin1String(nome));
        edit->setText(texto);
        edit->setMaximumWidth(110);
        label->setBuddy(edit);
        campos->addWidget(label, linha, 0);
        campos->addWidget(edit, linha, 1);
        if (descricao) {
            *descricao = new QLabel(this);
            (*descricao)->setMinimumWidth(280);
            campos->addWidget(*descricao, linha, 2);
        }
        return edit;
    };
    edtCliente = novoCampo(0, QStringLiteral("Cliente:"), "edtCliente", QStringLiteral("000000"), nullptr);
    edtClasse = novoCampo(1, QStringLiteral("Classe:"), "edtClasse", QStringLiteral("0"), &lblNomeClasse);
    lblNomeClasse->setObjectName(QStringLiteral("lblNomeClasse"));
    SomenteDigitos(*edtCliente, 6);
    SomenteDigitos(*edtClasse, 6);
    edtItem = novoCampo(2, QStringLiteral("Item:"), "edtItem", QString(), &lblNomeItem);
    lblNomeItem->setObjectName(QStringLiteral("lblNomeItem"));
    // Zero or less keeps the edit's default limit; setMaxLength(0) would let nothing be typed.
    const int digitos = Config().GetQtdeDigCodProduto();
    if (digitos > 0)
        edtItem->setMaxLength(digitos);
    edtClasse->setToolTip(QStringLiteral("F3 pesquisa a classe"));
    edtItem->setToolTip(QStringLiteral("F3 pesquisa o produto"));
    principal->addLayout(campos);
    principal->addWidget(new QLabel(
        QStringLiteral("OBS: Informe o código correspondente ou deixe \"0\" (Zero) para listar todos"), this));

    TerminarDialogo(*this, *principal, Button1, "Button1", QStringLiteral("Imprimir"),
                    Button2, "Button2", QStringLiteral("Fechar"));

    connect(Button1, &QPushButton::clicked, this, &TfrmResumoPedidos3::Button1Click);
    connect(edtClasse, &QLineEdit::editingFinished, this, &TfrmResumoPedidos3::edtClasseExit);
    // Leaving the field ignores the result; Button1Click is the caller that acts on it.
    connect(edtItem, &QLineEdit::editingFinished, this, [this] { edtItemExit(); });
    new TTeclasDialogo(*this, [this](QWidget* focado) {
        if (focado == edtClasse)
            PesquisarClasse();
        else if (focado == edtItem)
            PesquisarItem();
        else
            return false;
        return true;
    });
}

TfrmResumoPedidos3::~TfrmResumoPedidos3() = default;

// Client and class become 0 when blank, which means no filter. The item stays text, since a number
// would lose its leading zeros.
TFiltroResumoPedidos3 TfrmResumoPedidos3::Filtro() const
{
    TFiltroResumoPedidos3 filtro;
    filtro.Inicio = fmePeriodo->GetDataIni().toDate();
    filtro.Fim = fmePeriodo->GetDataFin().toDate();
    filtro.Cliente = edtCliente->text().trimmed().toInt();
    filtro.Classe = edtClasse->text().trimmed().toInt();
    filtro.Item = edtItem->text().trimmed();
    return filtro;
}

void TfrmResumoPedidos3::Button1Click()
{
    if (!ValidarPeriodo(*fmePeriodo))
        return;
    // Must come before Filtro: BuscarItem works on the edit itself, and Filtro reads what is left
    // there. A failure stops the print.
    if (!edtItemExit())
        return;
    relatorio_ = std::make_unique<TqrpResumoPedidos3>();
    relatorio_->Montar(Filtro(), LinhaPeriodo(*fmePeriodo));
    relatorio_->Preview();
}

// Shows the description of the class typed. Code 0 stands for every class, so it clears the label
// without a query or a warning.
void TfrmResumoPedidos3::edtClasseExit()
{
    const int codigo = edtClasse->text().trimmed().toInt();
    if (codigo == 0) {
        lblNomeClasse->clear();
        return;
    }
    TkwIBQuery classe(Connection().GetDatabase(), Connection().GetTransaction());
    classe.SetSQL(QStringLiteral("select adescricao from classes where acodclasse = :codigo"));
    classe.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
    classe.Open();
    if (classe.Eof()) {
        lblNomeClasse->clear();
        // The code is reset before the warning opens. The warning takes the focus, which can emit
        // editingFinished again; that call then finds 0 and returns without a second warning.
        edtClasse->setText(QStringLiteral("0"));
        ShowWarning(QStringLiteral("Classe não cadastrada"));
        return;
    }
    lblNomeClasse->setText(classe.FieldByName(QStringLiteral("ADESCRICAO")).AsString());
}

bool TfrmResumoPedidos3::edtItemExit()
{
    return BuscarItem(*edtItem, *lblNomeItem, true);
}

// A search that returns false, or a launcher that is not installed, resets the class to 0, so the
// next print covers every class. The salesperson search of TfrmResumoPedidos2 keeps the old code
// instead.
void TfrmResumoPedidos3::PesquisarClasse()
{
    int codigo = 0;
    QString descricao;
    if (DialogLaunchers().FindClasse && DialogLaunchers().FindClasse(codigo, descricao)) {
        edtClasse->setText(QString::number(codigo));
        lblNomeClasse->setText(descricao);
    } else {
        edtClasse->setText(QStringLiteral("0"));
        lblNomeClasse->clear();
    }
}

void TfrmResumoPedidos3::PesquisarItem()
{
    // The leading :: is required, because this method's own name hides the free function. Focus
    // moves to Button1 only after a successful search, ready for printing.
    if (::PesquisarItem(*edtItem, *lblNomeItem))
        Button1->setFocus(Qt::OtherFocusReason);
}

REGISTER_SCREEN(TfrmResumoPedidos3);
