/*
 * Prints or exports a report selected by a number or a description. Leaving the number field
 * decides which one the user edits: 0 opens the description for typing, while any other number
 * loads the description from ORCAMENTOS_MODELOS and locks it. Both actions pass the same pair,
 * Numero and the description text, to TqrIncidPadrao. Printing builds a report object and previews
 * it, whereas exporting opens qryExportacao_ and hands the model of a hidden grid to the export
 * dialog.
 */
#include "orders/relatorios/fmIncidPadrao.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/connection/Connection.h"
#include "core/connection/ConsultaFactory.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/repIncidPadrao.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/controls/kwGridExport.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

// dsExportacao_ is given the address of qryExportacao_, and the grid is given the data source in
// turn, so the query member must be declared before the data source.
TfrmIncidPadrao::TfrmIncidPadrao(QWidget* parent)
    : TfrmDlgGeneric(parent),
      qryExportacao_(Connection().GetDatabase(), Connection().GetTransaction()),
      dsExportacao_(std::make_unique<TDataSource>(&qryExportacao_))
{
    setObjectName(QStringLiteral("frmIncidPadrao"));
    setWindowTitle(QStringLiteral("Relatório de Incidências Padrão"));
    // Enter moves to the next control.
    SetKeyPreview(true);
    auto* rotuloCodigo = new QLabel(QStringLiteral("*Codigo:"), this);
    edtIncidencia = new TkwEdit(this);
    edtIncidencia->setObjectName(QStringLiteral("edtIncidencia"));
    edtIncidencia->SetOptions(foNumeric);
    edtIncidencia->setMaxLength(6);
    edtIncidencia->setText(QStringLiteral("000000"));
    edtIncidencia->setFixedWidth(80);
    rotuloCodigo->setBuddy(edtIncidencia);
    spdFindIncidencias = BotaoPesquisa(this, "spdFindIncidencias", edtIncidencia,
                                       [this] { GuardedCall([this] { spdFindIncidenciasClick(); }); });
    auto* rotuloDescricao = new QLabel(QStringLiteral("**Descrição:"), this);
    lblIncidencia = new TkwEdit(this);
    lblIncidencia->setObjectName(QStringLiteral("lblIncidencia"));
    lblIncidencia->setMaxLength(60);
    rotuloDescricao->setBuddy(lblIncidencia);
    // setText doesn't emit textEdited, so this can't call itself. It does move the cursor to the
    // end, so the position is put back; otherwise a letter typed in the middle would send the next
    // one to the end.
    connect(lblIncidencia, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = lblIncidencia->cursorPosition();
        lblIncidencia->setText(texto.toUpper());
        lblIncidencia->setCursorPosition(cursor);
    });
    auto* dica = new QLabel(QStringLiteral("** Deixe em branco para listar todas"), this);
    auto* memo = new QLabel(QStringLiteral("* Deixe (Zero) e no campo Descrição digite a descrição do Orçamento que deseja "
                                           "imprimir, para listar mais de uma basta digitar parte da descrição."),
                            this);
    memo->setWordWrap(true);
    Button1 = BotaoRelatorio(this, "Button1", QStringLiteral("&Imprimir"));
    btnExportar = BotaoRelatorio(this, "btnExportar", QStringLiteral("&Exportar"));
    Button2 = BotaoRelatorio(this, "Button2", QStringLiteral("&Fechar"));
    Button2->SetModalResult(mrCancel);

    // Kept hidden: it is here for its model, which btnExportarClick passes to the export dialog.
    dbgExportacao = new TkwDBGrid(dsExportacao_.get(), this);
    dbgExportacao->setObjectName(QStringLiteral("dbgExportacao"));
    dbgExportacao->SetReadOnly(true);
    std::vector<TkwDBGridColumn> colunas;
    // btnExportarClick sets titles for these same six field names, so a change here needs one
    // there.
    for (const char* campo : {"ACODPRODUTO", "ADESCRICAO1", "NQTDE", "ARAZAOSOCIAL", "PRECO_VENDA", "TIPOPRODUTO"})
    {
        TkwDBGridColumn coluna;
        coluna.FieldName = QString::fromLatin1(campo);
        colunas.push_back(coluna);
    }
    dbgExportacao->SetColumns(std::move(colunas));
    dbgExportacao->hide();

    auto* campos = new QGridLayout;
    campos->addWidget(rotuloCodigo, 0, 0);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(edtIncidencia);
    codigo->addWidget(spdFindIncidencias);
    campos->addLayout(codigo, 1, 0);
    campos->addWidget(rotuloDescricao, 0, 1);
    campos->addWidget(lblIncidencia, 1, 1);
    campos->setColumnStretch(1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Button1);
    botoes->addWidget(btnExportar);
    botoes->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(campos);
    layout->addWidget(dica);
    layout->addWidget(memo);
    layout->addStretch();
    layout->addLayout(botoes);
    setMinimumSize(520, 220);
    resize(minimumSizeHint().expandedTo(minimumSize()));
    QWidget::setTabOrder(edtIncidencia, lblIncidencia);
    QWidget::setTabOrder(lblIncidencia, Button1);
    QWidget::setTabOrder(Button1, btnExportar);
    QWidget::setTabOrder(btnExportar, Button2);

    // Skipped while the dialog is hidden and when focus goes to Button2. Otherwise closing would
    // run the lookup, and edtIncidenciaExit would take focus away from the close button.
    connect(edtIncidencia, &TkwCustomEdit::exited, this, [this] {
        if (isVisible() && focusWidget() != Button2)
            GuardedCall([this] { edtIncidenciaExit(); });
    });
    connect(Button1, &TkwButton::clicked, this, [this] { GuardedCall([this] { Button1Click(); }); });
    connect(btnExportar, &TkwButton::clicked, this, [this] { GuardedCall([this] { btnExportarClick(); }); });
    edtIncidencia->setFocus();
}

TfrmIncidPadrao::~TfrmIncidPadrao()
{
    // Runs before the members are destroyed, so the query is closed while dsExportacao_ still
    // exists.
    qryExportacao_.Close();
}

int TfrmIncidPadrao::Numero() const
{
    // Blank or non-numeric text gives 0; "000042" gives 42, as toInt reads base 10 despite the
    // leading zeros.
    return edtIncidencia->text().trimmed().toInt();
}

void TfrmIncidPadrao::edtIncidenciaExit()
{
    const int numero = Numero();
    if (numero == 0) {
        // Enabled first, because a disabled widget can't take focus.
        lblIncidencia->setEnabled(true);
        lblIncidencia->setFocus();
        return;
    }
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    consulta->SetSQL({QStringLiteral("select ADESCRICAO from ORCAMENTOS_MODELOS where ID = :ID")});
    consulta->ParamByName(QStringLiteral("ID")).SetAsInteger(numero);
    consulta->Open();
    // An unknown number empties the description, and the field is still locked below; leaving the
    // number field at 0 unlocks it again.
    lblIncidencia->setText(consulta->IsEmpty() ? QString()
                                               : consulta->FieldByName(QStringLiteral("ADESCRICAO")).AsString());
    lblIncidencia->setEnabled(false);
    Button1->setFocus();
}

void TfrmIncidPadrao::spdFindIncidenciasClick()
{
    QString id;
    QString descricao;
    // An unset launcher or a cancelled search leaves both fields as they were.
    if (!DialogLaunchers().FindIncidencia || !DialogLaunchers().FindIncidencia(id, descricao))
        return;
    // Pads to six digits: "42" becomes "000042", and text that isn't a number becomes "000000".
    edtIncidencia->setText(QStringLiteral("%1").arg(id.trimmed().toInt(), 6, 10, QLatin1Char('0')));
    lblIncidencia->setText(descricao);
}

void TfrmIncidPadrao::Button1Click()
{
    {
        // The inner block destroys the report before the pending events are processed.
        std::unique_ptr<TqrIncidPadrao> report = TqrIncidPadrao::Criar(Numero(), lblIncidencia->text());
        report->Preview();
    }
    QCoreApplication::processEvents();
}

void TfrmIncidPadrao::btnExportarClick()
{
    // Selecionar gets the query ready, so it precedes Open; the labels are set between Open and
    // the export.
    TqrIncidPadrao::Selecionar(qryExportacao_, Numero(), lblIncidencia->text());
    qryExportacao_.Open();
    const struct {
        const char* campo;
        const char* titulo;
    } titulos[] = {{"ACODPRODUTO", "Codigo"},     {"ADESCRICAO1", "Descrição"},   {"NQTDE", "Qtde"},
                   {"ARAZAOSOCIAL", "Fabricante"}, {"PRECO_VENDA", "Preço Unit."}, {"TIPOPRODUTO", "Tipo Produto"}};
    for (const auto& titulo : titulos)
        qryExportacao_.FieldByName(QString::fromLatin1(titulo.campo)).DisplayLabel = QString::fromUtf8(titulo.titulo);
    try {
        TfrmDlgExportarGrid::Executar(*dbgExportacao->model(), this);
    } catch (...) {
        // Closes the query when the export throws too, then passes the exception on to the
        // GuardedCall around the click.
        qryExportacao_.Close();
        throw;
    }
    qryExportacao_.Close();
}

void RegisterIncidPadrao()
{
    // The factory makes a new dialog on each call and hands its ownership to the caller.
    FormRegistry().RegisterDialog(QStringLiteral("TfrmIncidPadrao"),
                                  [] { return std::unique_ptr<QDialog>(new TfrmIncidPadrao()); });
}

REGISTER_SCREEN(TfrmIncidPadrao);
