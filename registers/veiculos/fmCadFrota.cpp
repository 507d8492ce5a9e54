/*
 * Lists one client's vehicles, holds new and changed rows in memory and saves them together.
 * Leaving the client code loads linhas_ through TVeiculos; btnLancarClick then looks the typed
 * plate up in the database and either offers to move the vehicle to this client or hands the
 * fields to EntrarLinha, which puts a pending row into linhas_. PostRecord writes the pending rows
 * in one guarded transaction and reads the list again, while CancelRecord drops them. The grid and
 * the Save and Cancel buttons both follow linhas_, so each change to it ends in ShowLinhas, which
 * also calls UpdateActions.
 */
#include "registers/veiculos/fmCadFrota.h"
#include "platform/ui/ScreenCatalog.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "registers/veiculos/ClienteEmpresa.h"
#include "registers/veiculos/dmVeiculos.h"
#include "registers/veiculostipos/dmVeiculos_Tipos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/FieldControls.h"
#include "shell/forms/RecordAction.h"
#include "shell/forms/RegisterRights.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

// The same code as in TfrmCadVeiculos, so one set of rights covers both screens: Acessar is
// checked before this form opens, Gravar before PostRecord writes.
const QString TfrmCadFrota::CodigoPrograma = QStringLiteral("S_CAD_VEICULO");

namespace {

const QString kCaption = QStringLiteral("Cadastro de Veículos");

// Digits and '/' pass, and so do control characters below 32, or Backspace (8) could not correct
// the text. Other keys beep and are replaced by the null character: 'a' is 97, so it is refused.
void AnoFrotaKeyPress(TkwCustomEdit&, QChar& key)
{
    if (key.isDigit() || key == QLatin1Char('/') || key.unicode() < 32)
        return;
    QApplication::beep();
    key = QChar();
}

// The owner of a registered plate: (registered, owner id or null).
std::pair<bool, QVariant> DonoDaPlaca(const QString& placa)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select v.cliente_id, c.anome from veiculos v "
                                "left join cliente c on v.cliente_id = c.acodcliente where v.placa = :placa"));
    query.ParamByName(QStringLiteral("placa")).SetAsString(placa);
    query.ExecQuery();
    std::pair<bool, QVariant> dono{false, QVariant()};
    // Only the first row is read. A plate on file without a client gives (true, null), which the
    // caller must tell apart from an unknown plate, (false, empty).
    if (!query.Eof())
        dono = {true, query.Fields()[0].IsNull() ? VarNull() : QVariant(query.Fields()[0].AsInteger())};
    query.Close();
    return dono;
}

}  // namespace

// Builds the controls before connecting them, then loads the types and runs FormCreate.
// UpdateActions comes after both, so that Save and Cancel start disabled while linhas_ is empty.
TfrmCadFrota::TfrmCadFrota(QWidget* parent)
    : TfrmCadDataSet(parent), tipos_(std::make_unique<TVeiculos_Tipos>()), veiculos_(std::make_unique<TVeiculos>())
{
    setObjectName(QStringLiteral("frmCadFrota"));
    setWindowTitle(QStringLiteral("Cadastro da Frota de Veículos"));
    for (QToolButton* hidden : {tbIncluir, tbExcluir, ToolButton1, ToolButton2, tbImprimir, tbLocalizar})
        SetToolButtonVisible(hidden, false);

    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    // The cast is unchecked: it relies on the base form having a vertical box layout.
    static_cast<QVBoxLayout*>(layout())->addWidget(panel, 1);
    // For a field that is not upper case, maxLength 0 means no limit is set; the integer fields
    // and the disabled name boxes use it.
    auto edit = [panel](const char* name, int maxLength, bool upper) {
        auto* e = new TkwEdit(panel);
        e->setObjectName(QLatin1String(name));
        if (upper)
            UpperCaseEdit(e, maxLength);
        else if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    auto label = [panel](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, panel);
        l->setBuddy(buddy);
        return l;
    };
    auto button = [panel](const char* name, const QString& hint) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QLatin1String(name));
        b->setText(QStringLiteral("..."));
        b->setToolTip(hint);
        return b;
    };

    edtCodigo = edit("edtCodigo", 0, false);
    edtCodigo->SetEditStyle(esInteger);
    edtCodigo->setPlaceholderText(QStringLiteral("00000"));
    spdFindCliente = button("spdFindCliente", QStringLiteral("Pesquisar cliente (F3)"));
    edtNome = edit("edtNome", 0, false);
    edtNome->setEnabled(false);
    grid->addWidget(label(QStringLiteral("&Código:"), edtCodigo), 0, 0);
    grid->addWidget(edtCodigo, 0, 1);
    grid->addWidget(spdFindCliente, 0, 2);
    grid->addWidget(label(QStringLiteral("Nome/Razão Social do Cliente:"), edtNome), 0, 3);
    grid->addWidget(edtNome, 0, 4, 1, 3);

    edtPlaca = edit("edtPlaca", 7, true);
    grid->addWidget(label(QStringLiteral("&Placa:"), edtPlaca), 1, 0);
    grid->addWidget(edtPlaca, 1, 1);
    edtTipo_ID = edit("edtTipo_ID", 0, false);
    edtTipo_ID->SetEditStyle(esInteger);
    edtTipo_ID->setPlaceholderText(QStringLiteral("00000"));
    spdFindTipo = button("spdFindTipo", QStringLiteral("Pesquisar tipo (F3)"));
    edtDescricao = edit("edtDescricao", 0, false);
    edtDescricao->setEnabled(false);
    grid->addWidget(label(QStringLiteral("&Tipo Veic."), edtTipo_ID), 2, 0);
    grid->addWidget(edtTipo_ID, 2, 1);
    grid->addWidget(spdFindTipo, 2, 2);
    grid->addWidget(label(QStringLiteral("Descrição:"), edtDescricao), 2, 3);
    grid->addWidget(edtDescricao, 2, 4, 1, 3);
    edtAno = edit("edtAno", 10, false);
    edtAno->OnKeyPress = AnoFrotaKeyPress;
    edtModelo = edit("edtModelo", 30, true);
    grid->addWidget(label(QStringLiteral("&Ano:"), edtAno), 3, 0);
    grid->addWidget(edtAno, 3, 1);
    grid->addWidget(label(QStringLiteral("&Modelo:"), edtModelo), 3, 3);
    grid->addWidget(edtModelo, 3, 4, 1, 3);
    edtObservacoes = edit("edtObservacoes", 250, true);
    grid->addWidget(label(QStringLiteral("&Observações:"), edtObservacoes), 4, 0);
    grid->addWidget(edtObservacoes, 4, 1, 1, 5);
    btnLancar = new QPushButton(QStringLiteral("&Lançar"), panel);
    btnLancar->setObjectName(QStringLiteral("btnLancar"));
    grid->addWidget(btnLancar, 4, 6);

    DBGrid1 = new QTableWidget(0, 5, panel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Placa"), QStringLiteral("Descrição"), QStringLiteral("Ano"),
                                        QStringLiteral("Modelo"), QStringLiteral("Observações")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setVisible(false);
    grid->addWidget(DBGrid1, 5, 0, 1, 7);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(4, 1);

    connect(edtCodigo, &TkwCustomEdit::exited, this, [this] { CodigoExit(); });
    connect(edtTipo_ID, &TkwCustomEdit::exited, this, [this] { TipoExit(); });
    connect(edtPlaca, &TkwCustomEdit::exited, this, [this] { PlacaExit(); });
    connect(btnLancar, &QPushButton::clicked, this, [this] { btnLancarClick(); });
    connect(actPesquisa, &QAction::triggered, this, [this] { Pesquisar(); });
    // Pesquisar picks its search by the focused field, so the focus must be on the code before it
    // is called; the type button below does the same.
    connect(spdFindCliente, &QToolButton::clicked, this, [this] {
        edtCodigo->setFocus();
        Pesquisar();
    });
    connect(spdFindTipo, &QToolButton::clicked, this, [this] {
        edtTipo_ID->setFocus();
        Pesquisar();
    });
    // The fleet's rows are its own; the base's table is not used.
    DSDados->SetDataSet(nullptr);
    LoadTipos();
    FormCreate();
    UpdateActions();
    edtCodigo->setFocus();
}

// Defined here because the header only forward-declares TVeiculos and TVeiculos_Tipos, and
// unique_ptr needs the complete types to delete them.
TfrmCadFrota::~TfrmCadFrota() = default;

// Acts when the window becomes active, not when it loses activation. The grid is redrawn from
// linhas_ with the fresh descriptions, without reading the vehicles again, so pending rows survive
// switching windows.
void TfrmCadFrota::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        LoadTipos();
        ShowLinhas();
    }
    TfrmCadDataSet::changeEvent(event);
}

// False for an empty list. CodigoExit, UpdateActions and PostRecord all rely on this one test.
bool TfrmCadFrota::HasPendingRows() const
{
    return std::any_of(linhas_.begin(), linhas_.end(), [](const TLinha& l) { return l.Pendente; });
}

// The base runs first and the four states are set after it, so that pending rows decide them and
// not the base, whose data source has no dataset here.
void TfrmCadFrota::UpdateActions()
{
    TfrmCadDataSet::UpdateActions();
    const bool pending = HasPendingRows();
    actDataSetPost->setEnabled(pending);
    actDataSetCancel->setEnabled(pending);
    tbSalvar->setEnabled(pending);
    tbCancelar->setEnabled(pending);
}

// Fills the in-memory list that DescricaoTipo searches, so drawing the grid needs no query per
// row. The list is cleared first, or each activation would add every type again.
void TfrmCadFrota::LoadTipos()
{
    descricoesTipo_.clear();
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("SELECT ID, ADESCRICAO FROM VEICULOS_TIPOS ORDER BY ID"));
    query.ExecQuery();
    for (; !query.Eof(); query.Next())
        descricoesTipo_.emplace_back(query.Fields()[0].AsInteger(), query.Fields()[1].AsString());
    query.Close();
}

QString TfrmCadFrota::DescricaoTipo(const QVariant& tipoId) const
{
    // The null test keeps a missing type from matching an id 0, which toInt would give for it.
    // Null and unknown ids both end in an empty text, which EntrarLinha takes as a type that is
    // not registered.
    for (const auto& [id, descricao] : descricoesTipo_)
        if (!VarIsClear(tipoId) && id == tipoId.toInt())
            return descricao;
    return QString();
}

// Replaces linhas_ with what the database holds for clienteId_. Pending rows are lost here, so
// callers must have saved them, mean to drop them, or have checked that there are none, as
// CodigoExit does.
void TfrmCadFrota::LoadLinhas()
{
    linhas_.clear();
    if (veiculos_->OpenByCliente(clienteId_)) {
        for (veiculos_->First(); !veiculos_->Eof(); veiculos_->Next()) {
            TLinha linha;
            linha.Id = veiculos_->GetId();
            linha.Placa = veiculos_->FieldByName(QStringLiteral("PLACA")).AsString();
            linha.TipoId = veiculos_->GetTipoId();
            linha.Ano = veiculos_->GetAno();
            linha.Modelo = veiculos_->GetModelo();
            linha.Observacoes = veiculos_->GetObservacoes();
            linhas_.push_back(linha);
        }
    }
    veiculos_->Close();
    ShowLinhas();
}

// Grid row n is linhas_[n]. The table owns its items and setItem deletes the one it replaces, so
// redrawing does not pile them up.
void TfrmCadFrota::ShowLinhas()
{
    DBGrid1->setRowCount(static_cast<int>(linhas_.size()));
    for (int row = 0; row < static_cast<int>(linhas_.size()); ++row) {
        const TLinha& linha = linhas_[static_cast<size_t>(row)];
        const QString cells[] = {linha.Placa, DescricaoTipo(linha.TipoId), linha.Ano, linha.Modelo, linha.Observacoes};
        for (int column = 0; column < 5; ++column)
            DBGrid1->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    UpdateActions();
}

// Pending rows block the change of client because LoadLinhas would discard them. A blank or
// unknown code returns early and leaves clienteId_ and the list on the previous client, so the
// code on screen can differ from clienteId_; EntrarLinha checks for that.
void TfrmCadFrota::CodigoExit()
{
    if (HasPendingRows()) {
        ShowWarning(QStringLiteral("É necessário gravar/cancelar antes de prosseguir"));
        edtCodigo->setFocus();
        return;
    }
    if (edtCodigo->text().trimmed().isEmpty())
        return;
    const int codigo = static_cast<int>(edtCodigo->GetAsInteger());
    const std::optional<QString> nome = NomeClienteDaEmpresa(codigo);
    if (!nome)
        return;
    edtNome->setText(*nome);
    // Set before LoadLinhas, which reads the client from this member.
    clienteId_ = codigo;
    LoadLinhas();
}

// A blank or unknown type clears the description, so no text of an earlier type stays beside the
// new code.
void TfrmCadFrota::TipoExit()
{
    const bool vazio = edtTipo_ID->text().trimmed().isEmpty();
    edtDescricao->setText(!vazio && tipos_->OpenByKey(static_cast<int>(edtTipo_ID->GetAsInteger()))
                              ? tipos_->GetDescricao()
                              : QString());
}

// Copies the registered data of a known plate into the fields, whichever client owns it; an
// unknown plate leaves what was typed. The values are read before Close, and TipoExit then looks
// up the description for the new type.
void TfrmCadFrota::PlacaExit()
{
    const QString placa = edtPlaca->text().trimmed();
    if (placa.isEmpty() || !veiculos_->OpenByPlaca(placa))
        return;
    edtTipo_ID->SetAsInteger(veiculos_->GetTipoId());
    edtAno->setText(veiculos_->GetAno());
    edtModelo->setText(veiculos_->GetModelo());
    edtObservacoes->setText(veiculos_->GetObservacoes());
    veiculos_->Close();
    TipoExit();
}

// Decides what a typed plate means: new, already this client's, another client's or without an
// owner. Code 0 stands for no client chosen.
void TfrmCadFrota::btnLancarClick()
{
    const QString placa = edtPlaca->text().trimmed();
    if (placa.isEmpty()) {
        ShowWarning(QStringLiteral("Digite a Placa do Veículo"));
        edtPlaca->setFocus();
        return;
    }
    const int codigo = edtCodigo->text().trimmed().isEmpty() ? 0 : static_cast<int>(edtCodigo->GetAsInteger());
    const auto [registrada, dono] = DonoDaPlaca(placa);
    // A plate already on file is never entered twice: it is moved to this client or left alone.
    if (registrada && (VarIsClear(dono) || dono.toInt() != codigo)) {
        if (VarIsClear(dono) && codigo == 0) {
            ShowWarning(QStringLiteral("Escolha o cliente"));
            edtCodigo->setFocus();
            return;
        }
        const QString pergunta = VarIsClear(dono)
                                     ? QStringLiteral("Deseja colocar este veículo no nome deste cliente?")
                                     : QStringLiteral("Este veículo já está cadastrado no nome de outro cliente. "
                                                      "Deseja transferí-lo?");
        if (AskYesNo(pergunta, kCaption))
            Transferir(placa);
        else
            ShowWarning(QStringLiteral("Esta placa já está cadastrada. Para usá-la neste cliente, transfira o veículo."));
        return;
    }
    EntrarLinha(placa);
}

// Checks the client, the plate, the year and the type before touching linhas_, so a refused entry
// changes neither the list nor the typed fields. Nothing is written to the database until
// PostRecord.
void TfrmCadFrota::EntrarLinha(const QString& placa)
{
    const int codigo = edtCodigo->text().trimmed().isEmpty() ? 0 : static_cast<int>(edtCodigo->GetAsInteger());
    // The code must also be the client whose list is loaded, since PostRecord writes the rows
    // under clienteId_. With client 5 listed and 9 typed but not loaded, the entry is refused
    // instead of going to 5.
    if (codigo == 0 || !NomeClienteDaEmpresa(codigo) || codigo != clienteId_) {
        ShowWarning(QStringLiteral("Escolha o cliente"));
        edtCodigo->setFocus();
        return;
    }
    TLinha entrada;
    entrada.Placa = placa;
    // Null rather than 0 for a blank type, so that the checks below can tell a missing type from
    // an unregistered one.
    entrada.TipoId = edtTipo_ID->text().trimmed().isEmpty() ? VarNull() : QVariant(edtTipo_ID->GetAsInteger());
    entrada.Ano = edtAno->text();
    entrada.Modelo = edtModelo->text();
    entrada.Observacoes = edtObservacoes->text();
    entrada.Pendente = true;
    // The vehicle rules of the register, told now rather than at Save.
    try {
        TVeiculos::ValidarPlaca(entrada.Placa);
        TVeiculos::ValidarAno(entrada.Ano);
        if (VarIsClear(entrada.TipoId) || DescricaoTipo(entrada.TipoId).isEmpty())
            throw Exception(VarIsClear(entrada.TipoId)
                                ? QStringLiteral("É necessário informar o tipo do veículo")
                                : QStringLiteral("tipo de veículo não cadastrado. Verifique e tente novamente"));
    } catch (const Exception& e) {
        ShowWarning(e.Message());
        return;
    }
    auto found = std::find_if(linhas_.begin(), linhas_.end(), [&](const TLinha& l) { return l.Placa == placa; });
    if (found != linhas_.end()) {
        // A plate already in the list replaces its row but keeps the Id. A saved row with Id 40 is
        // then edited at Save, while a row not yet saved keeps its null Id and is inserted once.
        entrada.Id = found->Id;
        *found = entrada;
    } else {
        linhas_.push_back(entrada);
    }
    ShowLinhas();
}

// Changes only the owner and does so in its own guarded run, without waiting for Save or including
// the pending rows. The client is checked first, because the code may have been typed without
// being accepted by CodigoExit.
void TfrmCadFrota::Transferir(const QString& placa)
{
    const int codigo = static_cast<int>(edtCodigo->GetAsInteger());
    if (!NomeClienteDaEmpresa(codigo)) {
        ShowWarning(QStringLiteral("Escolha o cliente"));
        edtCodigo->setFocus();
        return;
    }
    const bool done = TryRecordAction([&] {
        TSaveGuard::Run(*Connection().GetTransaction(), [&] {
            TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
            query.SetSQL(QStringLiteral("UPDATE VEICULOS SET CLIENTE_ID = :CLIENTE_ID WHERE PLACA = :PLACA"));
            query.ParamByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(codigo);
            query.ParamByName(QStringLiteral("PLACA")).SetAsString(placa);
            query.ExecQuery();
            query.Close();
        });
    });
    if (!done)
        return;
    // Passing the focus through the code field makes leaving it run CodigoExit, which lists the
    // client's vehicles again with the moved one, unless rows are pending.
    edtCodigo->setFocus();
    edtPlaca->setFocus();
}

// With nothing pending it returns true before the right is checked. False means that the right was
// refused or the write failed, and linhas_ is then left as it was.
bool TfrmCadFrota::PostRecord()
{
    if (!HasPendingRows())
        return true;
    if (!CheckRegisterRight(CodigoPrograma, TRegisterRight::Gravar))
        return false;
    // All rows or none: the first row refused rolls every write back and the rows stay pending.
    const bool saved = TryRecordAction([&] {
        TSaveGuard::Run(*Connection().GetTransaction(), [&] {
            // A separate object from veiculos_, so the form's own dataset is not moved while the
            // rows are written.
            TVeiculos gravar;
            for (const TLinha& linha : linhas_) {
                if (!linha.Pendente)
                    continue;
                if (VarIsClear(linha.Id)) {
                    // The result is not tested, unlike in the edit below: the key serves only to
                    // open the dataset so that Insert can add a row.
                    gravar.OpenByKey(-1);
                    gravar.Insert();
                } else {
                    if (!gravar.OpenByKey(linha.Id))
                        throw EDatabaseError(QStringLiteral("Veículo %1 não encontrado").arg(linha.Placa));
                    gravar.Edit();
                }
                gravar.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(clienteId_);
                gravar.FieldByName(QStringLiteral("PLACA")).SetAsString(linha.Placa);
                gravar.FieldByName(QStringLiteral("TIPO_ID")).SetValue(linha.TipoId);
                gravar.FieldByName(QStringLiteral("ANO")).SetAsString(linha.Ano);
                gravar.FieldByName(QStringLiteral("MODELO")).SetAsString(linha.Modelo);
                gravar.FieldByName(QStringLiteral("OBSERVACOES")).SetAsString(linha.Observacoes);
                gravar.Save();
            }
        });
    });
    if (!saved)
        return false;
    // Reading again gives the new rows the ids they were saved with and clears their pending
    // marks; without it a second Save would insert them again.
    LoadLinhas();
    return true;
}

// Undoes entries and changes by reading the saved rows again. Without a client there is nothing to
// read, so the list is just emptied.
void TfrmCadFrota::CancelRecord()
{
    if (clienteId_ != 0)
        LoadLinhas();
    else {
        linhas_.clear();
        ShowLinhas();
    }
}

// Searches for a client or a type by the focused field and does nothing elsewhere. A chosen client
// goes straight through CodigoExit, so the same pending-row check applies as for a typed code.
void TfrmCadFrota::Pesquisar()
{
    if (edtCodigo->hasFocus()) {
        int codigo = 0;
        QString tipo, nome, documento;
        if (FindCliente(codigo, tipo, nome, documento)) {
            edtCodigo->SetAsInteger(codigo);
            edtNome->setText(nome);
            CodigoExit();
        } else {
            edtNome->clear();
        }
    } else if (edtTipo_ID->hasFocus()) {
        int id = 0;
        QString descricao;
        if (FindTipoVeiculo(id, descricao)) {
            edtTipo_ID->SetAsInteger(id);
            edtDescricao->setText(descricao);
            edtTipo_ID->setFocus();
        }
    }
}

// The right is checked each time the form is asked for, not at registration; a refusal gives a
// null widget, which callers must expect.
void RegisterFormFrota()
{
    FormRegistry().RegisterForm(QStringLiteral("TfrmCadFrota"), []() -> QWidget* {
        if (!CheckRegisterRight(TfrmCadFrota::CodigoPrograma, TRegisterRight::Acessar))
            return nullptr;
        return new TfrmCadFrota;
    });
}

REGISTER_SCREEN(TfrmCadFrota);
