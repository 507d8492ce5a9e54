/*
 * Runs the search dialog for quotes and service orders. A radio item or function key goes through
 * SetItemIndex, which stores the field and lets FieldChanged set up the text box. A search first
 * passes BeforeSearch, which checks rights, the salesperson and the typed text, and then BuildSQL
 * turns field, status, kind and salesperson into the query. The flag unlocked_ ties the two steps
 * together: RequireSalesperson sets it and the one-second timer clears it after idle time.
 * OrdemServico and StatusOptions have to be set before the dialog is shown, as Execute does.
 */
#include "shell/ordersearch/fmDlgPesquisaOrcamento.h"

#include "platform/ui/ScreenCatalog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>

#include "core/config/Config.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/data/Field.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "shell/auth/fmDlgPedeSenhaVendedor.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/search/SearchGrid.h"
#include "shell/users/dmUsuarios.h"

namespace {

constexpr int kTempoBloqueioMs = 15000;

// The right each field needs and the refusal; the plate and the number need none.
struct TDireitoCampo {
    const char16_t* Codigo;
    const char16_t* Mensagem;
};

const TDireitoCampo* DireitoDoCampo(int campo)
{
    // Indexed by the value of TCampoOrcamento, so the rows must stay in the order of that enum:
    // coCliente is 1 and finds S_PESQ_NOME_CLI. A null code marks a field that needs no right.
    static const TDireitoCampo direitos[] = {
        {nullptr, nullptr},
        {u"S_PESQ_NOME_CLI", u"Usuário sem permissão para pesquisar pelo nome do cliente"},
        {u"S_PESQ_DATA", u"Usuário sem permissão para pesquisar pela data de emissão"},
        {nullptr, nullptr},
        {u"S_PESQ_TIPO_VEI", u"Usuário sem permissão para pesquisar pelo tipo de veículo"},
        {u"S_PESQ_CHAS_VEI", u"Usuário sem permissão para pesquisar pelo chassi do veículo"},
        {u"S_PESQ_DESC_VEI", u"Usuário sem permissão para pesquisar pela descrição do veículo"},
        {u"S_PESQ_MOD_VEI", u"Usuário sem permissão para pesquisar pelo modelo do veículo"},
        {u"S_PESQ_SITU_OS", u"Usuário sem permissão para pesquisar pela modelo da(o) OS/Orçamento"},
    };
    // Gives null both for an index outside the table and for a field without a right, so the
    // caller has a single test for "nothing to check".
    return campo >= 0 && campo < int(std::size(direitos)) && direitos[campo].Codigo ? &direitos[campo] : nullptr;
}

bool UsuarioPodeAcessar(const QString& codigo)
{
    // With no user module assigned the answer is no, so each field that needs a right is then
    // refused.
    return UsuariosAssigned() && Usuarios().Permissoes().CanAcessar(codigo);
}

bool UsuarioSupervisor()
{
    try {
        return UsuariosAssigned() && Usuarios().GetLSupervisor();
    } catch (const Exception&) {
        return false;  // nobody logged on
    }
}

QPixmap LockImage(bool locked)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = locked ? QColor(192, 0, 0) : QColor(0, 140, 0);
    painter.setPen(QPen(colour, 2));
    // Qt measures arcs in sixteenths of a degree: 180 * 16 is the upper half circle of the
    // shackle. The left leg is drawn only for the locked image, which makes the other one look
    // open.
    painter.drawArc(QRect(4, 1, 8, 9), 0, 180 * 16);
    if (locked)
        painter.drawLine(4, 5, 4, 8);
    painter.drawLine(12, 5, 12, 8);
    painter.fillRect(QRect(2, 8, 12, 7), colour);
    return image;
}

}  // namespace

TfrmDlgPesquisaOrcamento::TfrmDlgPesquisaOrcamento(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisa(parent, database), IdleClock(InputIdleClock())
{
    setObjectName(QStringLiteral("frmDlgPesquisaOrcamento"));
    setWindowTitle(QStringLiteral("Pesquisa Orcamentos/Ordens de Serviços"));
    resize(727, 614);
    // The generic field list stays alive but hidden: SetRadioItems keeps filling it through
    // SetSearchFields, and the radio group takes its place on screen.
    Label7->hide();
    cboCampo->hide();

    rgCampo = new QGroupBox(QStringLiteral("Pesquisando por..."), this);
    rgCampo->setObjectName(QStringLiteral("rgCampo"));
    campoItems_ = new QButtonGroup(this);
    // idClicked comes only from a click by the user, not from setChecked. Code that changes the
    // item must therefore call SetItemIndex itself if the field rules are to run.
    connect(campoItems_, &QButtonGroup::idClicked, this, [this](int index) { SetItemIndex(index); });

    rgStatus = new QGroupBox(QStringLiteral("Status..."), this);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    statusItems_ = new QButtonGroup(this);
    auto* statusLayout = new QGridLayout(rgStatus);
    const QStringList status = {QStringLiteral("Aberto "), QStringLiteral("Pendente "), QStringLiteral("Concluido"),
                                QStringLiteral("Ag. Pgto Serviços"), QStringLiteral("Todos")};
    for (int i = 0; i < status.size(); ++i) {
        auto* button = new QRadioButton(status[i], rgStatus);
        statusItems_->addButton(button, i);
        statusLayout->addWidget(button, i % 3, i / 3);
    }
    SetStatusIndex(soTodos);

    SetRadioItems({QStringLiteral("F3 - Placa"), QStringLiteral("F4 - Cliente"), QStringLiteral("F5 - Data Emissão"),
                   QStringLiteral("F6 - No Controle"), QStringLiteral("F7 - Tipo Veículo"),
                   QStringLiteral("F8 - Chassi"), QStringLiteral("F9 - Desc. do Veículo"),
                   QStringLiteral("F10 - Modelo Veículo"), QStringLiteral("F11 - Situação")},
                  {coPlaca, coCliente, coDataEmissao, coControle, coTipoVeiculo, coChassi, coDescVeiculo,
                   coModeloVeiculo, coSituacao});

    SetColumns({{QStringLiteral("NUMERO"), QStringLiteral("Número"), 56, true},
                {QStringLiteral("ID"), QStringLiteral("Número Anterior"), 56, false},
                {QStringLiteral("PLACA"), QStringLiteral("Placa"), 66, true},
                {QStringLiteral("ACODCLIENTE"), QStringLiteral("Cliente"), 43, true},
                {QStringLiteral("NOMECLIENTE"), QStringLiteral("Nome"), 200, true},
                {QStringLiteral("DATAEMISSAO"), QStringLiteral("Data Emi."), 67, true},
                {QStringLiteral("VALORPEDIDO"), QStringLiteral("Valor"), 80, true},
                {QStringLiteral("ASTATUS"), QStringLiteral("Status"), 120, true},
                {QStringLiteral("ATIPO"), QStringLiteral("Tipo"), 100, true},
                {QStringLiteral("NUM_CHASSI"), QStringLiteral("Chassi"), 120, true},
                {QStringLiteral("DESCR_VEICULO"), QStringLiteral("Descrição Veículo"), 150, true},
                {QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 120, true}});
    DBGrid1->setItemDelegate(new TRowColorDelegate([this](int row) { return ColorsOfRow(row); }, DBGrid1));

    imgControleSenhaVendedor = {LockImage(false), LockImage(true)};
    pnlCadeado = new QLabel(StatusBar1);
    pnlCadeado->setFixedWidth(25);
    pnlCadeado->setFrameShape(QFrame::StyledPanel);
    pnlCadeado->setContentsMargins(1, 1, 0, 0);
    pnlCadeado->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pnlVendedor = new QLabel(StatusBar1);
    pnlVendedor->setFixedWidth(300);
    pnlVendedor->setFrameShape(QFrame::StyledPanel);
    // The two panels join the status bar's layout only if it is a horizontal box; the cast gives
    // null for another layout and they are then left out of it.
    if (auto* status = qobject_cast<QHBoxLayout*>(StatusBar1->layout())) {
        status->addWidget(pnlCadeado);
        status->addWidget(pnlVendedor);
    }
    // Only set up here. RequireSalesperson starts it after a successful identification, so no tick
    // runs before the first unlock.
    tmrProtecaoSenhaVendedor = new QTimer(this);
    tmrProtecaoSenhaVendedor->setInterval(1000);
    connect(tmrProtecaoSenhaVendedor, &QTimer::timeout, this, &TfrmDlgPesquisaOrcamento::tmrProtecaoSenhaVendedorTimer);

    // The handler already on the query is kept and called after the formats are set. Assigning the
    // new one without this copy would drop whatever the base class does when the query opens.
    TDataSetNotifyEvent afterOpen = Query1->AfterOpen;
    Query1->AfterOpen = [this, afterOpen](TDataSet& dataSet) {
        ApplyDisplayFormats();
        if (afterOpen)
            afterOpen(dataSet);
    };
}

TfrmDlgPesquisaOrcamento::~TfrmDlgPesquisaOrcamento() = default;

void TfrmDlgPesquisaOrcamento::SetRadioItems(const QStringList& captions, const QList<TCampoOrcamento>& campos)
{
    // Deleting a layout does not delete the widgets in it, so the old buttons go first. The loop
    // runs over the copy that buttons() returns, which makes it possible to remove them from the
    // group on the way.
    for (QAbstractButton* button : campoItems_->buttons()) {
        campoItems_->removeButton(button);
        delete button;
    }
    // A widget takes a new layout only when it has none, so the old one must be gone before the
    // next line. This matters when a derived constructor calls the method a second time.
    delete rgCampo->layout();
    auto* layout = new QGridLayout(rgCampo);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], rgCampo);
        campoItems_->addButton(button, i);
        layout->addWidget(button, i % 3, i / 3);
    }
    // Button ids are positions in this list, not enum values, and CampoAtual translates one into
    // the other. Captions and fields must therefore have the same length and order, and there must
    // be at least one, because button 0 is used below.
    campos_ = campos;
    // The hidden generic field list follows the radio group: it is what the last search remembers.
    SetSearchFields(captions);
    SetCampo(0);
    campoItems_->button(0)->setChecked(true);
}

QString TfrmDlgPesquisaOrcamento::FieldHint() const
{
    QString hint = QStringLiteral("Campo de Pesquisa. Use as teclas:");
    for (QAbstractButton* item : campoItems_->buttons()) {
        // "F3 - Placa": the key, then the field.
        const QString caption = item->text();
        // For "F3 - Placa" the dash is found at 2, so left(2) gives "F3" and mid(5) gives "Placa",
        // and the hint line reads "<F3> - Placa". A caption without the separator is shown whole.
        const qsizetype dash = caption.indexOf(QStringLiteral(" - "));
        hint += dash < 0 ? QStringLiteral("\n") + caption
                         : QStringLiteral("\n<%1> - %2").arg(caption.left(dash), caption.mid(dash + 3));
    }
    return hint;
}

// The two radio groups under the header band, the search text under them, then the grid.
void TfrmDlgPesquisaOrcamento::resizeEvent(QResizeEvent* event)
{
    // The base class places its controls first; the code below moves some of them and takes the
    // grid's left edge, width and bottom from that result.
    TfrmDlgPesquisa::resizeEvent(event);
    const int w = width();
    // The status box is as wide as its two columns of choices need.
    const int statusWidth = std::max(204, rgStatus->sizeHint().width());
    // At a width of 727 with a status box of 204, this box is 727 - 16 - 8 - 204 = 499 wide and
    // ends at 507. The status box starts at 515, which leaves a gap of 8.
    rgCampo->setGeometry(8, 46, w - 16 - 8 - statusWidth, 96);
    rgStatus->setGeometry(w - 8 - statusWidth, 46, statusWidth, 96);
    Label8->setGeometry(8, 146, 200, 14);
    edtWhat->setGeometry(8, 161, w - 16 - 86, 21);
    btnPesquisar->setGeometry(w - 88, 159, 80, 25);
    const QRect grid = DBGrid1->geometry();
    // The grid's top moves to 190 while its lower edge stays about where the base class put it.
    // The minimum of 40 keeps the height from reaching zero or less in a very low window.
    DBGrid1->setGeometry(grid.left(), 190, grid.width(), std::max(40, grid.bottom() - 190));
}

void TfrmDlgPesquisaOrcamento::showEvent(QShowEvent* event)
{
    TfrmDlgPesquisa::showEvent(event);
    // The setup below waits for the first show because OrdemServico is assigned after the
    // constructor. It runs once: SetItemIndex may write today's date into the text box, and a
    // later show must not replace what the user typed.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    setWindowTitle(OrdemServico ? QStringLiteral("Pesquisa Ordens de Serviços") : QStringLiteral("Pesquisa Orçamentos"));
    SetItemIndex(ItemIndex());
    UpdateLockPanel();
}

int TfrmDlgPesquisaOrcamento::ItemIndex() const
{
    return campoItems_->checkedId();
}

void TfrmDlgPesquisaOrcamento::SetItemIndex(int index)
{
    // An index without a button leaves the checked item as it is. The field is then stored again
    // from ItemIndex and its rules still run.
    if (QAbstractButton* button = campoItems_->button(index))
        button->setChecked(true);
    SetCampo(ItemIndex());
    FieldChanged();
}

int TfrmDlgPesquisaOrcamento::StatusIndex() const
{
    return statusItems_->checkedId();
}

void TfrmDlgPesquisaOrcamento::SetStatusIndex(int index)
{
    if (QAbstractButton* button = statusItems_->button(index))
        button->setChecked(true);
}

TfrmDlgPesquisaOrcamento::TCampoOrcamento TfrmDlgPesquisaOrcamento::CampoAtual() const
{
    const int index = ItemIndex();
    // checkedId gives -1 when no item is checked, and that ends in this exception as well.
    // FieldChanged tests for it beforehand and simply returns.
    if (index < 0 || index >= campos_.size())
        throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
    return campos_[index];
}

void TfrmDlgPesquisaOrcamento::LoadLastSearch()
{
    TfrmDlgPesquisa::LoadLastSearch();
    // Copies the field index held by the base class to the visible radio group. setChecked does
    // not run FieldChanged, so the limits of the text box are not touched here.
    if (QAbstractButton* button = campoItems_->button(Campo()))
        button->setChecked(true);
}

bool TfrmDlgPesquisaOrcamento::FormKeyDown(QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_F2 && key <= Qt::Key_F8 && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        SetPesquisarDefault(true);  // what the generic keys do on the hidden field list
    if (key >= Qt::Key_F3 && key <= Qt::Key_F11) {
        // The distance from F3 is the item's position: F7 gives 4, the vehicle type. With a
        // shorter list the surplus keys pick the last item: with three items, F9 gives min(6, 2) =
        // 2.
        SetItemIndex(std::min<int>(key - Qt::Key_F3, campoItems_->buttons().size() - 1));
        // Must follow SetItemIndex, since FieldChanged has just written today's date if the key
        // chose the date field. In this dialog F5 thus leaves an empty box, while a click on the
        // same item keeps the date.
        if (key == Qt::Key_F5 || key == Qt::Key_F6)
            edtWhat->clear();
        return true;
    }
    // Enter searches first, then goes on to the default button; in the grid it only confirms the
    // chosen row, which a new search would move back to the first one.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusWidget() != DBGrid1)
        btnPesquisar->Click();
    return false;
}

void TfrmDlgPesquisaOrcamento::FieldChanged()
{
    // Back to the widest settings first, because each case below changes only what its field
    // needs. Otherwise the digits-only rule of the control number would remain after a switch to
    // the client name.
    edtWhat->SetAcceptChars(QString());
    edtWhat->SetOptions(foAlpha | foNumeric | foChar);
    edtWhat->setMaxLength(60);
    edtWhat->SetEditStyle(esGeneral);
    if (campos_.isEmpty() || ItemIndex() < 0)
        return;
    switch (CampoAtual()) {
    case coPlaca: edtWhat->setMaxLength(8); break;
    case coCliente: edtWhat->setMaxLength(55); break;
    case coDataEmissao:
        edtWhat->SetOptions(foAlpha | foNumeric);
        edtWhat->SetAcceptChars(QStringLiteral("/"));
        edtWhat->setMaxLength(10);
        edtWhat->SetEditStyle(esDateTime);
        edtWhat->setText(DateToStr(QDate::currentDate()));
        break;
    case coControle:
        edtWhat->SetOptions(foNumeric);
        edtWhat->setMaxLength(10);
        edtWhat->SetEditStyle(esInteger);
        break;
    case coTipoVeiculo: edtWhat->setMaxLength(100); break;
    case coChassi:
        edtWhat->SetOptions(foAlpha | foNumeric);
        edtWhat->setMaxLength(20);
        break;
    case coDescVeiculo:
    case coModeloVeiculo:
    case coSituacao: edtWhat->setMaxLength(30); break;
    }
}

bool TfrmDlgPesquisaOrcamento::UsaSenhaVendedor()
{
    // Without a loaded configuration the salesperson password counts as switched off, which also
    // removes the salesperson condition from the query.
    return ConfigAssigned() && Config().GetUsarSenhaParaVendedor();
}

// The checks run before any database access, so a refusal keeps the previous result. The refusal
// is shown here and the search ends silently.
void TfrmDlgPesquisaOrcamento::BeforeSearch()
{
    try {
        CheckAccess();
        ValidateText();
    } catch (const EAbort&) {
        // An abort passes through without a message. Every other Exception is shown once and then
        // becomes an EAbort, so the caller sees only that the search has ended.
        throw;
    } catch (const Exception& error) {
        ApplicationShowException(error);
        throw EAbort();
    }
}

void TfrmDlgPesquisaOrcamento::CheckAccess()
{
    // The right comes before the salesperson, so a user who may not search this field is refused
    // without being asked for a password. Supervisors skip the password but still need the right
    // for the field.
    if (const TDireitoCampo* direito = DireitoDoCampo(CampoAtual());
        direito && !UsuarioPodeAcessar(QString::fromUtf16(direito->Codigo)))
        throw ESecurityError(QString::fromUtf16(direito->Mensagem));
    if (UsaSenhaVendedor() && !UsuarioSupervisor() && !RequireSalesperson())
        throw ESecurityError(QStringLiteral("Acesso negado"));
}

// A date or number that cannot be read is told before the query runs.
void TfrmDlgPesquisaOrcamento::ValidateText() const
{
    // The converted values are thrown away; only the exception counts. BuildSQL converts the same
    // trimmed text again, so both places must accept the same input. An empty text passes and
    // means a search without a field condition.
    const QString text = edtWhat->text().trimmed();
    if (text.isEmpty())
        return;
    if (CampoAtual() == coDataEmissao)
        StrToDateTime(text);
    else if (CampoAtual() == coControle)
        StrToInt(text);
}

void TfrmDlgPesquisaOrcamento::AddKindCondition(ICriteria& criteria) const
{
    criteria.Add(Restricoes().Eq(QStringLiteral("p.tipo"), OrdemServico ? QStringLiteral("R") : QStringLiteral("X")));
}

void TfrmDlgPesquisaOrcamento::BuildSQL()
{
    // STATUS is selected next to the readable AStatus because ColorsOfRow decides by the stored
    // letter. Removing p.status here would break the row colours.
    Query1->SelectFields = QStringLiteral(
        "p.id, p.numero, c.anome, p.dataemissao, vt.adescricao, p.status, "
        "case p.status  when 'A' then 'Aberto' when 'B' then 'Baixado' when 'C' then 'Cancelado' "
        "when 'X' then 'Bx. no Caixa' when 'Y' then 'Ag. Pgto Serviços' when 'P' then 'Ag. Pagamento' end as AStatus, "
        "p.placa, p.nomecliente, p.valorpedido, c.acodcliente, p.tipo, "
        "case p.tipo when 'X' then 'Orcamento' when 'R' then 'Ordem de Serviço' end ATipo, "
        "v.num_chassi, v.descr_veiculo, s.descricao situacao, p.vendedor_id");
    // Left joins keep a document in the list when its client, vehicle or situation is not found.
    // Once a condition on such a table is added, for example on the chassis, those documents drop
    // out, since a null never matches.
    Query1->Table = QStringLiteral(
        "pedidos p\n"
        "  left join cliente c on p.cliente_id = c.acodcliente\n"
        "  left join veiculos v on p.placa = v.placa\n"
        "  left join veiculos_tipos vt on v.tipo_id = vt.id\n"
        "  left join situacoes s on p.situacao = s.id");

    IRestricoesFactory& r = Restricoes();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    const TCampoOrcamento campo = CampoAtual();
    if (const QString text = edtWhat->text(); !text.trimmed().isEmpty()) {
        // Searches by the beginning in capitals: "gol" becomes "GOL%". Blanks typed before or
        // after the word stay in the pattern, and only a text made of nothing but blanks counts as
        // no text.
        const QString prefix = text.toUpper() + u'%';
        switch (campo) {
        case coPlaca: criteria->Add(r.Like(QStringLiteral("p.placa"), prefix)); break;
        case coCliente: criteria->Add(r.Like(QStringLiteral("p.nomecliente"), prefix)); break;
        case coDataEmissao: {
            // The whole typed day.
            const QDateTime day = StrToDateTime(text.trimmed()).date().startOfDay();
            criteria->Add(r.Ge(QStringLiteral("p.dataemissao"), day, TCritDataType::ftDateTime));
            // Up to the day's last millisecond: the next day's midnight does not exist after 31/12/9999.
            criteria->Add(r.Le(QStringLiteral("p.dataemissao"), day.date().endOfDay(), TCritDataType::ftDateTime));
            break;
        }
        case coControle: criteria->Add(r.Eq(QStringLiteral("p.numero"), StrToInt(text.trimmed()))); break;
        case coTipoVeiculo: criteria->Add(r.Like(QStringLiteral("vt.adescricao"), prefix)); break;
        case coChassi: criteria->Add(r.Like(QStringLiteral("v.num_chassi"), prefix)); break;
        case coDescVeiculo: criteria->Add(r.Like(QStringLiteral("v.descr_veiculo"), prefix)); break;
        case coModeloVeiculo: criteria->Add(r.Like(QStringLiteral("v.modelo"), prefix)); break;
        case coSituacao: criteria->Add(r.Like(QStringLiteral("s.descricao"), prefix)); break;
        }
    }

    // With either of these two values the radio group decides the status; with others the flags
    // decide and the radio choice has no effect on the query.
    if (StatusOptions == -1 || StatusOptions == 0x5F) {
        static const char* const porItem[] = {"A", "P", "B", "Y"};
        // The letters are in the order of TStatusOrcamento, so soConcluido, 2, becomes "B".
        // soTodos is outside the tested range and adds no condition, as does having no item
        // checked.
        if (const int item = StatusIndex(); item >= soAberto && item <= soAgPgtoServicos)
            criteria->Add(r.Eq(QStringLiteral("p.status"), QString::fromLatin1(porItem[item])));
    } else {
        QStringList statuses;
        const std::pair<int, const char*> bits[] = {{0x08, "C"}, {0x01, "A"}, {0x02, "P"}, {0x20, "Y"}, {0x04, "B"}};
        // Each set bit adds its letter: 0x03 lists "A" and "P", 0x24 lists "Y" and "B". Flags with
        // none of the five bits, zero included, leave the status unrestricted.
        for (const auto& [bit, status] : bits)
            if (StatusOptions & bit)
                statuses << QString::fromLatin1(status);
        if (!statuses.isEmpty())
            criteria->Add(r.In(QStringLiteral("p.status"), statuses));
    }
    AddKindCondition(*criteria);
    if (UsaSenhaVendedor() && !UsuarioSupervisor()) {
        // Refuses instead of asking, because identification belongs to BeforeSearch. The flag has
        // to be tested rather than the code: codVendedor_ keeps the last person's code after the
        // dialog locks again.
        if (!unlocked_)
            throw ESecurityError(QStringLiteral("Acesso negado"));
        criteria->Add(r.Eq(QStringLiteral("p.vendedor_id"), codVendedor_));
    }

    // The conditions of the previous search are still in the list; without clearing it the new
    // ones would be added to them.
    Query1->Where.clear();
    if (const QString where = criteria->GetWhere(); !where.isEmpty())
        Query1->Where.append(where);
}

QString TfrmDlgPesquisaOrcamento::OrderFieldOfColumn(int column)
{
    const QString field = TfrmDlgPesquisa::OrderFieldOfColumn(column).toUpper();
    // ID and PLACA exist in more than one joined table and would be ambiguous without a prefix.
    // ASTATUS is sorted by the stored letter, so "Ag. Pagamento", stored as P, comes after
    // "Baixado", stored as B.
    static const QHash<QString, QString> qualified = {{QStringLiteral("ID"), QStringLiteral("P.ID")},
                                                      {QStringLiteral("PLACA"), QStringLiteral("P.PLACA")},
                                                      {QStringLiteral("ASTATUS"), QStringLiteral("P.STATUS")},
                                                      {QStringLiteral("NUM_CHASSI"), QStringLiteral("V.NUM_CHASSI")}};
    // The fallback is the base class's own text, not the upper-cased copy, which serves only for
    // the lookup.
    return qualified.value(field, TfrmDlgPesquisa::OrderFieldOfColumn(column));
}

bool TfrmDlgPesquisaOrcamento::RequireSalesperson()
{
    if (unlocked_)
        return true;
    // Ticks stop while the password is being asked for. If the person cancels, the timer stays
    // stopped and the dialog stays locked, so there is nothing left for it to do.
    tmrProtecaoSenhaVendedor->stop();
    int codigo = 0;
    QString nome;
    if (!TfrmDlgPedeSenhaVendedor::Execute(codigo, &nome))
        return false;
    codVendedor_ = codigo;
    // The code is padded to three digits: 7 is shown as "007", followed by a dash and the name.
    pnlVendedor->setText(QStringLiteral("Acesso liberado para: %1-%2").arg(codigo, 3, 10, QLatin1Char('0')).arg(nome));
    lockTimeMs_ = kTempoBloqueioMs;
    // Set before UpdateLockPanel, which picks the open or closed image from this flag.
    unlocked_ = true;
    tmrProtecaoSenhaVendedor->start();
    UpdateLockPanel();
    return true;
}

int TfrmDlgPesquisaOrcamento::IdleSeconds() const
{
    // Without a clock the user counts as active, so the dialog does not lock by itself.
    return IdleClock ? IdleClock->IdleSeconds() : 0;
}

void TfrmDlgPesquisaOrcamento::tmrProtecaoSenhaVendedorTimer()
{
    if (!UsaSenhaVendedor())
        return;
    UpdateLockPanel();
    // 15000 / 1000 gives 15. The clock cuts off fractions, so 14.9 idle seconds count as 14 and do
    // not lock; the first tick at 15 or more does.
    if (IdleSeconds() >= lockTimeMs_ / 1000)
        unlocked_ = false;  // the timer keeps running; the person's name stays until the next unlock
    UpdateLockPanel();
}

void TfrmDlgPesquisaOrcamento::UpdateLockPanel()
{
    // An empty pixmap clears the panel when the password is not in use. repaint draws at once
    // instead of waiting for the event loop.
    pnlCadeado->setPixmap(UsaSenhaVendedor() ? imgControleSenhaVendedor[unlocked_ ? 0 : 1] : QPixmap());
    StatusBar1->repaint();
}

TRowColors TfrmDlgPesquisaOrcamento::ColorsOfRow(int row) const
{
    // A row can be asked for while the query is closed or holds fewer rows; an empty result leaves
    // the grid's own colours.
    if (!Query1->Active() || row < 0 || row >= Query1->RecordCount())
        return {};
    const QString status = Query1->ValueAt(row, Query1->FieldByName(QStringLiteral("STATUS"))).toString();
    if (status == QStringLiteral("C"))
        return {QColor(Qt::white), QColor(255, 128, 128)};
    if (status == QStringLiteral("B"))
        return {QColor(Qt::red), QColor()};
    if (status == QStringLiteral("P"))
        return {QColor(Qt::green), QColor()};
    return {};
}

void TfrmDlgPesquisaOrcamento::ApplyDisplayFormats()
{
    const std::pair<const char*, const char*> formats[] = {
        {"NUMERO", "000000"}, {"ACODCLIENTE", "00000"}, {"VALORPEDIDO", "##,###,##0.00"},
        // the day alone: the time of issue does not fit its column
        {"DATAEMISSAO", "dd/mm/yyyy"}};
    for (const auto& [field, format] : formats)
        if (TField* found = Query1->FindField(QString::fromLatin1(field)))
            found->DisplayFormat = QString::fromLatin1(format);
}

bool TfrmDlgPesquisaOrcamento::Execute(bool ordemServico, int statusOptions, int& id, int& numero)
{
    TfrmDlgPesquisaOrcamento dialog;
    // Both values go in before ShowModal, because the first show and BuildSQL read them.
    dialog.OrdemServico = ordemServico;
    dialog.StatusOptions = statusOptions;
    if (dialog.ShowModal() != mrOk)
        return false;
    // Read while the dialog, and with it the query, still exists. On any result but OK the
    // caller's id and numero stay unchanged.
    id = dialog.Query1->FieldByName(QStringLiteral("id")).AsInteger();
    numero = dialog.Query1->FieldByName(QStringLiteral("numero")).AsInteger();
    return true;
}

REGISTER_SCREEN(TfrmDlgPesquisaOrcamento);
