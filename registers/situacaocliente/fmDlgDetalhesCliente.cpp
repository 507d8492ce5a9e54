/*
 * Lists the open titles that tie the client to another party through a cheque, in both directions,
 * with one query joined by a union. The constructor prepares the query, its calculated fields and
 * the grid, but opens nothing. The caller sets the client parameter first and then opens qryDados.
 * Opening fires AfterOpen, which sets the display formats, totals the rows and hands the new
 * result to the grid. While painting, the grid's delegate asks CorDaLinha for the colour of each
 * row by its number.
 */
#include "registers/situacaocliente/fmDlgDetalhesCliente.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/connection/Connection.h"
#include "core/syslog/DescricoesCodigos.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "registers/situacaocliente/SituacaoClienteTextos.h"
#include "registers/situacaocliente/BotaoSituacao.h"
#include "shell/controls/kwButton.h"
#include "shell/regsearch/RowColors.h"
#include "shell/search/SearchGrid.h"

namespace {

// The other party is the sixth column: the union is ordered by it.
const char* const kSql =
    "select cr.documento, cr.desdobramento, cr.cheque_no, cr.data_vencto, cr.valor_nominal,\n"
    "  cast(o.acodcliente as varchar(10)) || ' - ' || coalesce(o.anome, '') outro,\n"
    "  p.placa, p.numero pedido_numero, n.documento nota_documento, cr.categoria_id, cr.situacao,\n"
    "  o.tipo_cadastro, cr.tipo_doc\n"
    "from contasreceber cr\n"
    "  join cliente o on o.acodcliente = cr.cliente_id\n"
    "  left join notas n on n.id = cr.venda_id\n"
    "  left join pedidos p on p.id = n.pedido_id\n"
    "where cr.emit_chq_id = :acodcliente and cr.status = 'A'\n"
    "union all\n"
    "select cr.documento, cr.desdobramento, cr.cheque_no, cr.data_vencto, cr.valor_nominal,\n"
    "  cast(o.acodcliente as varchar(10)) || ' - ' || coalesce(o.anome, '') outro,\n"
    "  p.placa, p.numero pedido_numero, n.documento nota_documento, cr.categoria_id, cr.situacao,\n"
    "  o.tipo_cadastro, cr.tipo_doc\n"
    "from contasreceber cr\n"
    "  join cliente o on o.acodcliente = cr.emit_chq_id\n"
    "  left join notas n on n.id = cr.venda_id\n"
    "  left join pedidos p on p.id = n.pedido_id\n"
    "where cr.cliente_id = :acodcliente and cr.emit_chq_id is not null and cr.status = 'A'\n"
    "order by 6";

}  // namespace

TfrmDlgDetalhesCliente::TfrmDlgDetalhesCliente(QWidget* parent)
    : TfrmDlgGeneric(parent), qryDados(Connection().Database1, Connection().IBTransaction1)
{
    setObjectName(QStringLiteral("frmDlgDetalhesCliente"));
    setWindowTitle(QStringLiteral("Detalhes do Cliente"));
    resize(900, 420);
    qryDados.Name = QStringLiteral("qryDados");
    qryDados.SetSQL(QString::fromLatin1(kSql));
    // These four fields are not in the SELECT. They hold texts and a day count worked out from its
    // columns, and the grid shows them like fetched ones.
    qryDados.AddField(QStringLiteral("DESC_SITUACAO"), TFieldType::ftString, 40);
    qryDados.AddField(QStringLiteral("DESC_TIPO_CLIENTE"), TFieldType::ftString, 30);
    qryDados.AddField(QStringLiteral("DESC_TIPO_DOC"), TFieldType::ftString, 30);
    qryDados.AddField(QStringLiteral("IDIASATRASO"), TFieldType::ftInteger);
    // Works on the current row of the dataset it receives, turning the coded columns into the
    // descriptions the grid shows. The situation code is trimmed before the lookup, so padding
    // does not get in the way of a match.
    qryDados.OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("DESC_SITUACAO"))
            .SetAsString(GetSituacaoChequeDesc(ds.FieldByName(QStringLiteral("SITUACAO")).AsString().trimmed()));
        ds.FieldByName(QStringLiteral("DESC_TIPO_CLIENTE"))
            .SetAsString(TextosSituacao::TipoCliente(ds.FieldByName(QStringLiteral("TIPO_CADASTRO")).AsString()));
        ds.FieldByName(QStringLiteral("DESC_TIPO_DOC"))
            .SetAsString(TextosSituacao::TipoDocTitulo(ds.FieldByName(QStringLiteral("TIPO_DOC")).AsString()));
        const QDate vencto = ds.FieldByName(QStringLiteral("DATA_VENCTO")).AsDate();
        // Counted from the due date to today, so late titles are positive: due on the 1st and seen
        // on the 11th gives 10, due in five days gives -5. A title with no due date gets 0.
        ds.FieldByName(QStringLiteral("IDIASATRASO"))
            .SetAsInteger(vencto.isValid() ? static_cast<int>(vencto.daysTo(HojeSituacao())) : 0);
    };
    // Uses grdDados and, through Totalizar, the two labels, all of which are created further down.
    // The query must therefore not be opened before the constructor has finished.
    qryDados.AfterOpen = [this](TDataSet& ds) {
        if (TField* f = ds.FindField(QStringLiteral("DATA_VENCTO")))
            f->DisplayFormat = QStringLiteral("dd/mm/yyyy");
        if (TField* f = ds.FindField(QStringLiteral("VALOR_NOMINAL")))
            f->DisplayFormat = QStringLiteral("###,###,##0.00");
        if (TField* f = ds.FindField(QStringLiteral("NOTA_DOCUMENTO")))
            f->DisplayFormat = QStringLiteral("000000");
        // The totals come first because Totalizar moves the cursor through the whole result and
        // leaves it on the first row; only then is the grid told to show it.
        Totalizar();
        grdDados->ShowNewResult();
    };
    dsDados.SetDataSet(&qryDados);

    auto* layout = new QVBoxLayout(this);
    grdDados = new TSearchGrid(&dsDados, this);
    grdDados->Columns = {{QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 90},
                         {QStringLiteral("DESDOBRAMENTO"), QStringLiteral("Parc"), 40},
                         {QStringLiteral("CHEQUE_NO"), QStringLiteral("Cheque Nº"), 80},
                         {QStringLiteral("DATA_VENCTO"), QStringLiteral("Vencto"), 75},
                         {QStringLiteral("VALOR_NOMINAL"), QStringLiteral("Valor"), 85},
                         {QStringLiteral("OUTRO"), QStringLiteral("Cliente / Emitente"), 200},
                         {QStringLiteral("PLACA"), QStringLiteral("Placa"), 70},
                         {QStringLiteral("PEDIDO_NUMERO"), QStringLiteral("Nº Pedido"), 80},
                         {QStringLiteral("NOTA_DOCUMENTO"), QStringLiteral("Nº Nota"), 70},
                         {QStringLiteral("CATEGORIA_ID"), QStringLiteral("Categoria"), 70},
                         {QStringLiteral("DESC_SITUACAO"), QStringLiteral("Situação"), 120},
                         {QStringLiteral("DESC_TIPO_CLIENTE"), QStringLiteral("Tipo Cliente"), 110},
                         {QStringLiteral("DESC_TIPO_DOC"), QStringLiteral("Tipo Doc"), 90},
                         {QStringLiteral("IDIASATRASO"), QStringLiteral("Dias Atraso"), 70}};
    // The delegate belongs to the grid and calls back into this dialog for each row's colour. The
    // second colour is left unset.
    grdDados->setItemDelegate(new TRowColorDelegate([this](int row) { return TRowColors{CorDaLinha(row), QColor()}; }, grdDados));
    layout->addWidget(grdDados, 1);
    auto* rodape = new QHBoxLayout();
    lblQtde = new QLabel(this);
    lblTotal = new QLabel(this);
    rodape->addWidget(lblQtde);
    rodape->addStretch(1);
    rodape->addWidget(lblTotal);
    btnFechar = BotaoSituacao(QStringLiteral("&Fechar"), this);
    // The dialog changes nothing, so its single button carries both the OK result and the cancel
    // role.
    btnFechar->SetModalResult(mrOk);
    btnFechar->SetCancel(true);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);
}

TfrmDlgDetalhesCliente::~TfrmDlgDetalhesCliente() = default;

// Returns an unset colour when the query is closed, the row is out of range or the title has no
// due date.
QColor TfrmDlgDetalhesCliente::CorDaLinha(int row) const
{
    if (!qryDados.Active() || row < 0 || row >= qryDados.RecordCount())
        return {};
    // Reads the value by row number instead of moving the cursor, since this runs during painting
    // and must not change the current record.
    const QVariant value = const_cast<TIBQuery&>(qryDados).ValueAt(row, qryDados.FieldByName(QStringLiteral("DATA_VENCTO")));
    const QDate vencto = value.toDate();
    if (!vencto.isValid())
        return {};
    // The same date source feeds IDIASATRASO, so colour and day count agree: red rows have a
    // positive count, blue rows 0 and green rows a negative one. A row without a due date also
    // shows 0 but has no colour.
    const QDate hoje = HojeSituacao();
    if (vencto < hoje)
        return QColor(Qt::red);
    if (vencto == hoje)
        return QColor(Qt::blue);
    return QColor(Qt::darkGreen);
}

// Walks the open result once to count and sum it. Controls stay disabled until the cursor is back
// on the first row, so the grid does not follow the walk. Titles of 150.00 and 50.00 give "Qtde:
// 2" and 200.00; an empty result gives "Qtde: 0" and a blank total.
void TfrmDlgDetalhesCliente::Totalizar()
{
    int qtde = 0;
    double total = 0;
    qryDados.DisableControls();
    for (qryDados.First(); !qryDados.Eof(); qryDados.Next()) {
        ++qtde;
        total += qryDados.FieldByName(QStringLiteral("VALOR_NOMINAL")).AsFloat();
    }
    qryDados.First();
    qryDados.EnableControls();
    lblQtde->setText(QStringLiteral("Qtde: %1").arg(qtde));
    lblTotal->setText(qtde > 0 ? FormatFloat(QStringLiteral("###,###,##0.00"), total) : QString());
}

// Builds the dialog for the screen catalogue with client 1, doing what a caller must do: parameter
// first, then Open.
REGISTER_SCREEN_WITH("TfrmDlgDetalhesCliente", []() -> QWidget* {
    auto* dialog = new TfrmDlgDetalhesCliente();
    dialog->qryDados.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(1);
    dialog->qryDados.Open();
    return dialog;
});
