#include "registers/cadsimplificado/fmDlgCadClienteSimplificado.h"
#include "platform/ui/ScreenCatalog.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/bundle/Bundle.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "core/validators/NumDoc.h"
#include "core/validators/Validador.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalResult.h"
#include "registers/clientes/dmClientesMD.h"
#include "registers/lugares/dmCidades.h"
#include "remote/receita/ConsultaCNPJ.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/forms/FieldControls.h"
#include "shell/forms/RegisterRights.h"
#include "shell/main/uVD_Dialogs.h"

namespace cliente_simplificado {

const QString kInformeValor = QStringLiteral("Informe um valor válido e tente novamente");

QString Digitos(const QString& text)
{
    QString digitos;
    for (QChar c : text)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

QString ComMascara(const QString& digitos)
{
    if (digitos.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(digitos.mid(0, 3), digitos.mid(3, 3), digitos.mid(6, 3), digitos.mid(9, 2));
    if (digitos.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(digitos.mid(0, 2), digitos.mid(2, 3), digitos.mid(5, 3), digitos.mid(8, 4), digitos.mid(12, 2));
    return digitos;
}

// The document shown with its mask, which is longer than the 14 digits typed.
void MostrarDocumento(TkwEdit* edit, const QString& digitos)
{
    edit->setMaxLength(18);
    edit->setText(ComMascara(digitos));
}

void Permitir(TkwEdit* edit, const QString& extras)
{
    edit->OnKeyPress = [extras](TkwCustomEdit&, QChar& key) {
        if (key.isDigit() || extras.contains(key) || key.unicode() < 32)
            return;
        QApplication::beep();
        key = QChar();
    };
}

int ContarClientes(const char* coluna, const QString& valor)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select count(*) from cliente where %1 = :valor").arg(QLatin1String(coluna)));
    query.ParamByName(QStringLiteral("valor")).SetAsString(valor);
    query.ExecQuery();
    const int total = query.Fields()[0].AsInteger();
    query.Close();
    return total;
}

}  // namespace cliente_simplificado

using namespace cliente_simplificado;

TfrmDlgCadClienteSimplificado::TfrmDlgCadClienteSimplificado(QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent),
      consulta_(std::make_unique<TConsultaCNPJ>(TConsultaCNPJ::FromLocalConfig(GetLocalConfig())))
{
    setObjectName(QStringLiteral("frmDlgCadClienteSimplificado"));
    setWindowTitle(QStringLiteral("Cadastro Simplificado de Clientes"));

    auto* dados = new QWidget(this);
    auto* grid = new QGridLayout(dados);
    grid->setContentsMargins(8, 4, 8, 4);
    auto edit = [dados](const char* name, int maxLength, const QString& hint) {
        auto* e = new TkwEdit(dados);
        e->setObjectName(QLatin1String(name));
        UpperCaseEdit(e, maxLength);
        e->setToolTip(hint);
        return e;
    };
    auto row = [grid, dados](int linha, int coluna, const QString& rotulo, QWidget* campo, int largura = 1) {
        auto* label = new QLabel(rotulo, dados);
        label->setBuddy(campo);
        grid->addWidget(label, linha, coluna);
        grid->addWidget(campo, linha, coluna + 1, 1, largura);
        return label;
    };

    edtCpfCnpj = edit("edtCpfCnpj", 14,
                      QStringLiteral("Informe o CPF (Cadastro de pessoa física) ou CNPJ (Cadastro nacional de pessoa "
                                     "jurídica)\n\nObs.1: Pressione F3 para pesquisar os dados junto a sefaz\nObs.2: Para "
                                     "CPF apenas o nome é carregado"));
    Permitir(edtCpfCnpj, QString());
    spdCarregarDadosSefaz = new QToolButton(dados);
    spdCarregarDadosSefaz->setObjectName(QStringLiteral("spdCarregarDadosSefaz"));
    spdCarregarDadosSefaz->setText(QStringLiteral("SEFAZ"));
    spdCarregarDadosSefaz->setToolTip(QStringLiteral("Carregar dados junto a SEFAZ"));
    lblCpfCnpj = row(0, 0, RotuloDocumento(HasRegisterRight(QStringLiteral("CAD_CLI_S_CPF"), TRegisterRight::Acessar),
                                           HasRegisterRight(QStringLiteral("CAD_CLI_S_CNPJ"), TRegisterRight::Acessar)),
                     edtCpfCnpj);
    grid->addWidget(spdCarregarDadosSefaz, 0, 2);
    edtNomeCliente = edit("edtNomeCliente", 45, QStringLiteral("Nome ou razão social"));
    row(1, 0, QStringLiteral("Nome*:"), edtNomeCliente, 3);
    edtTel = edit("edtTel", 20, QStringLiteral("Telefone fixo"));
    Permitir(edtTel, QStringLiteral("()*-x"));
    row(2, 0, QStringLiteral("Fone:"), edtTel);
    edtTelCel = edit("edtTelCel", 20, QStringLiteral("Telefone celular"));
    Permitir(edtTelCel, QStringLiteral("()*-x"));
    row(2, 2, QStringLiteral("Cel:"), edtTelCel);
    edtRG = edit("edtRG", 20, QStringLiteral("RG (Número do registro geral)"));
    Permitir(edtRG, QStringLiteral("-."));
    row(3, 0, QStringLiteral("RG:"), edtRG);
    edtDataNascimento = edit("edtDataNascimento", 10, QStringLiteral("Data de nascimento"));
    Permitir(edtDataNascimento, QStringLiteral("/"));
    row(3, 2, QStringLiteral("Data Nascimento:"), edtDataNascimento);
    edtContato = edit("edtContato", 30, QStringLiteral("Nome do contato"));
    row(4, 0, QStringLiteral("Contato:"), edtContato);
    edtEmail = edit("edtEmail", 100, QStringLiteral("E-Mail do cliente"));
    edtEmail->OnKeyPress = nullptr;
    row(4, 2, QStringLiteral("E-Mail:"), edtEmail);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* endereco = new QGroupBox(QStringLiteral("ENDEREÇO"), this);
    endereco->setObjectName(QStringLiteral("fmeEndereco1"));
    auto* gridEndereco = new QGridLayout(endereco);
    auto campo = [endereco](const char* name, int maxLength) {
        auto* e = new TkwEdit(endereco);
        e->setObjectName(QLatin1String(name));
        UpperCaseEdit(e, maxLength);
        return e;
    };
    auto linha = [gridEndereco, endereco](int l, int c, const QString& rotulo, QWidget* w) {
        auto* label = new QLabel(rotulo, endereco);
        label->setBuddy(w);
        gridEndereco->addWidget(label, l, c);
        gridEndereco->addWidget(w, l, c + 1);
    };
    edtCEP = campo("edtCEP", 10);
    Permitir(edtCEP, QStringLiteral("-"));
    linha(0, 0, QStringLiteral("CEP:"), edtCEP);
    edtUF = campo("edtUF", 2);
    linha(0, 2, QStringLiteral("UF:"), edtUF);
    edtLogradouro = campo("edtLogradouro", 45);
    linha(1, 0, QStringLiteral("Endereço:"), edtLogradouro);
    edtNumero = campo("edtNumero", 9);
    Permitir(edtNumero, QString());
    linha(1, 2, QStringLiteral("Número:"), edtNumero);
    edtBairro = campo("edtBairro", 72);
    linha(2, 0, QStringLiteral("Bairro:"), edtBairro);
    edtCidade = campo("edtCidade", 72);
    linha(2, 2, QStringLiteral("Cidade:"), edtCidade);
    edtCodMunicipio = campo("edtCodMunicipio", 10);
    Permitir(edtCodMunicipio, QString());
    linha(3, 0, QStringLiteral("Cód. Município:"), edtCodMunicipio);
    edtPontoReferencia = campo("edtPontoReferencia", 45);
    linha(3, 2, QStringLiteral("Ponto de referência:"), edtPontoReferencia);
    gridEndereco->setColumnStretch(1, 1);
    gridEndereco->setColumnStretch(3, 1);

    auto* obrigatoria = new QLabel(QStringLiteral("* Informação obrigatória"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 64, 0, 8 + 25 + 8);
    layout->addWidget(dados);
    layout->addWidget(endereco);
    layout->addWidget(obrigatoria);
    layout->addStretch();
    resize(640, 430);

    // The company's own state and city start the address; most clients live nearby.
    try {
        edtUF->setText(Empresas().GetUF());
        edtCidade->setText(Empresas().GetCidade());
    } catch (const Exception&) {
    }
    edtNumero->setText(QStringLiteral("0"));

    connect(edtCpfCnpj, &TkwCustomEdit::entered, this, [this] {
        edtCpfCnpj->setText(Digitos(edtCpfCnpj->text()));
        edtCpfCnpj->setMaxLength(14);
    });
    LookUpOnExit(edtCpfCnpj, [this] { CpfCnpjExit(); });
    connect(spdCarregarDadosSefaz, &QToolButton::clicked, this, [this] { GuardedCall([this] { CarregarDadosSefaz(); }); });
    auto* sefaz = new QAction(this);
    sefaz->setShortcut(Qt::Key_F3);
    addAction(sefaz);
    connect(sefaz, &QAction::triggered, this, [this] {
        if (edtCpfCnpj->hasFocus())
            GuardedCall([this] { CarregarDadosSefaz(); });
    });
    GuardOkClick([this] { btnOkClick(); });
    btnAjuda->setEnabled(false);
    edtCpfCnpj->setFocus();
}

TfrmDlgCadClienteSimplificado::~TfrmDlgCadClienteSimplificado() = default;

QString TfrmDlgCadClienteSimplificado::RotuloDocumento(bool semCpf, bool semCnpj)
{
    return QStringLiteral("Cpf%1/Cnpj%2").arg(semCpf ? QString() : QStringLiteral("*"),
                                             semCnpj ? QString() : QStringLiteral("*"));
}

void TfrmDlgCadClienteSimplificado::SetConsultaCNPJ(std::unique_ptr<TConsultaCNPJ> consulta)
{
    consulta_ = std::move(consulta);
}

void TfrmDlgCadClienteSimplificado::CpfCnpjExit()
{
    const QString digitos = Digitos(edtCpfCnpj->text());
    if (digitos.isEmpty())
        return;
    if (digitos.size() != 11 && digitos.size() != 14) {
        edtCpfCnpj->clear();
        edtCpfCnpj->setFocus();
        throw EValidationError(kInformeValor);
    }
    try {
        if (digitos.size() == 11)
            TCPF::Validate(digitos, false);
        else
            TCNPJ::Validate(digitos, false);
    } catch (const Exception&) {
        edtCpfCnpj->setFocus();
        throw;
    }
    MostrarDocumento(edtCpfCnpj, digitos);
}

void TfrmDlgCadClienteSimplificado::CarregarDadosSefaz()
{
    const QString digitos = Digitos(edtCpfCnpj->text());
    if (digitos.isEmpty())
        return;
    if (digitos.size() == 11 && !TCPF::IsValid(digitos, false))
        throw EValidationError(QStringLiteral("O CPF informado é inválido"));
    if (digitos.size() == 14 && !TCNPJ::IsValid(digitos, false))
        throw EValidationError(QStringLiteral("O CNPJ informado é inválido"));
    if (digitos.size() != 11 && digitos.size() != 14) {
        edtCpfCnpj->clear();
        throw EValidationError(kInformeValor);
    }
    if (digitos.size() != 14)
        throw Exception(QStringLiteral("Informe um CPF/CNPJ válido e tente novamente"));
    const TDadosCNPJ dados = consulta_->Consultar(digitos);
    if (!dados.Ativa) {
        ShowWarning(QStringLiteral("Empresa inativa"));
        return;
    }
    TCidades cidades;
    if (!cidades.OpenByDescricaoUF(dados.Cidade, TUFs::GetCodigoIBGE(dados.UF))) {
        ShowWarning(QStringLiteral("Cidade não localizada: %1-%2").arg(dados.Cidade, dados.UF));
        return;
    }
    edtNomeCliente->setText(dados.RazaoSocial.left(edtNomeCliente->maxLength()));
    edtTelCel->setText(dados.Telefone.left(edtTelCel->maxLength()));
    edtCEP->setText(dados.Cep);
    edtLogradouro->setText(dados.Logradouro.left(edtLogradouro->maxLength()));
    edtNumero->setText(QString::number(dados.Numero));
    edtBairro->setText(dados.Bairro.left(edtBairro->maxLength()));
    edtPontoReferencia->setText(dados.Complemento.left(edtPontoReferencia->maxLength()));
    edtCodMunicipio->setText(cidades.FieldByName(QStringLiteral("CIDADE_COD_IBGE")).AsString());
    edtCidade->setText(cidades.GetDescricao());
    edtUF->setText(dados.UF);
}

bool TfrmDlgCadClienteSimplificado::ValidarDocumento()
{
    const QString digitos = Digitos(edtCpfCnpj->text());
    try {
        if (digitos.size() == 14)
            TCNPJ::Validate(digitos, false);
        else if (digitos.size() == 11)
            TCPF::Validate(digitos, false);
    } catch (const Exception&) {
        edtCpfCnpj->setFocus();
        throw;
    }
    if (digitos.size() == 11 || digitos.size() == 14)
        return true;
    if (DocumentoObrigatorio) {
        edtCpfCnpj->setFocus();
        throw EValidationError(QStringLiteral("Informe um CPF/CNPJ válido e tente novamente"));
    }
    // Without a document the client is a person without CPF: the register's own rule.
    if (!HasRegisterRight(QStringLiteral("CAD_CLI_S_CPF"), TRegisterRight::Acessar)) {
        edtCpfCnpj->setFocus();
        throw EValidationError(QStringLiteral("Você não tem permissão para cadastrar um cliente s/ CPF."));
    }
    return AskYesNo(QStringLiteral("CPF não informado. Deseja continuar mesmo assim?"), QStringLiteral("Validar Dados"));
}

bool TfrmDlgCadClienteSimplificado::Duplicado(const char* coluna, const QString& valor, const QString& pergunta)
{
    const int total = ContarClientes(coluna, valor);
    return total > 0 && !AskYesNo(pergunta.arg(total), QStringLiteral("Cadastro de cliente"));
}

bool TfrmDlgCadClienteSimplificado::Validar()
{
    const QString email = edtEmail->text().trimmed();
    if (!email.isEmpty() && !TValidador::IsValidEmail(email)) {
        edtEmail->setFocus();
        throw EValidationError(QStringLiteral("E-Mail inválido"));
    }
    if (!ValidarDocumento())
        return false;
    bool seguir = true;
    const QString fone = edtTel->text().trimmed();
    if (!fone.isEmpty()) {
        if (Duplicado("afone", fone,
                      QStringLiteral("Já existe(m) %1 cliente(s) com este mesmo número de telefone, deseja continuar "
                                     "mesmo assim?")))
            return false;
    } else if (!AskYesNo(QStringLiteral("Atenção, o telefone não foi informado. Confirma mesmo assim?"),
                         QStringLiteral("Aviso"))) {
        edtTel->setFocus();
        seguir = false;
    }
    const QString nome = edtNomeCliente->text().trimmed();
    if (nome.isEmpty()) {
        edtNomeCliente->setFocus();
        throw EValidationError(QStringLiteral("Informe um nome válido e tente novamente"));
    }
    const QString nascimento = edtDataNascimento->text().trimmed();
    if (!nascimento.isEmpty() && !QDate::fromString(nascimento, QStringLiteral("dd/MM/yyyy")).isValid()) {
        edtDataNascimento->setFocus();
        throw EValidationError(QStringLiteral("Informe uma data de nascimento válida e tente novamente"));
    }
    if (Duplicado("anome", nome,
                  QStringLiteral("Já existe(m) %1 cliente(s) com este mesmo NOME, deseja continuar mesmo assim?")))
        return false;
    if (!email.isEmpty()
        && Duplicado("aemail", email,
                     QStringLiteral("Já existe(m) %1 cliente(s) com este mesmo E-MAIL, deseja continuar mesmo assim?")))
        return false;
    const QString celular = edtTelCel->text().trimmed();
    if (!celular.isEmpty()
        && Duplicado("acelular", celular,
                     QStringLiteral("Já existe(m) %1 cliente(s) com este mesmo número de celular, deseja continuar "
                                    "mesmo assim?")))
        return false;
    return seguir;
}

void TfrmDlgCadClienteSimplificado::Salvar()
{
    TClientesMD clientes(nullptr, Connection().GetDatabase(), Connection().GetTransaction());
    TSaveGuard guard(*Connection().GetTransaction());
    clientes.OpenByKey(QVariant());
    clientes.Insert();
    clientes.SetNome(edtNomeCliente->text().trimmed());
    const QString nascimento = edtDataNascimento->text().trimmed();
    if (!nascimento.isEmpty())
        clientes.SetDNascimento(QDate::fromString(nascimento, QStringLiteral("dd/MM/yyyy")));
    clientes.SetFone(edtTel->text().trimmed());
    clientes.SetACelular(edtTelCel->text().trimmed());
    const QString email = edtEmail->text().trimmed();
    if (!email.isEmpty()) {
        clientes.SetEmail(email);
        clientes.SetEmailNfe(email);
    }
    clientes.SetTipo(QStringLiteral("F"));
    const QString documento = Digitos(edtCpfCnpj->text());
    if (documento.size() == 14) {
        clientes.SetCGC(documento);
        clientes.SetTipo(QStringLiteral("J"));
    } else if (documento.size() == 11) {
        clientes.SetCPF(documento);
    }
    clientes.SetRG(edtRG->text().trimmed());
    clientes.SetContato(edtContato->text().trimmed());
    // The postal code first: its own look-up may fill the address, which what was typed then overrides.
    clientes.SetCEP(Digitos(edtCEP->text()));
    clientes.SetEndereco(edtLogradouro->text().trimmed());
    const QString municipio = edtCodMunicipio->text().trimmed();
    clientes.SetCodMunicipio(municipio.isEmpty() ? QVariant() : QVariant(municipio));
    clientes.SetCodPais(QStringLiteral("1058"));
    clientes.SetCidade(edtCidade->text().trimmed());
    clientes.SetBairro(edtBairro->text().trimmed());
    clientes.SetUF(edtUF->text().trimmed());
    clientes.SetPontoReferencia(edtPontoReferencia->text().trimmed());
    clientes.SetNumero(edtNumero->text().trimmed().toInt());
    clientes.SetNNumero2(QStringLiteral("0"));
    clientes.IncluirFormasPgtoAVista();
    clientes.Save();
    guard.Commit();
    if (CriarFornecedor)
        clientes.CriarFornecedor();

    auto texto = [&clientes](const char* campo) { return clientes.FieldByName(QLatin1String(campo)).AsString(); };
    const QVariant codigo = clientes.GetCodigo();
    codigoSalvo_ = codigo.isValid() && !codigo.isNull() ? codigo.toInt() : -1;
    resultado_ = TBundle::Create();
    resultado_->SetInteger(QStringLiteral("codigo"), codigoSalvo_);
    resultado_->SetString(QStringLiteral("nome"), texto("ANOME"));
    resultado_->SetString(QStringLiteral("apelido"), texto("AAPELIDO"));
    resultado_->SetString(QStringLiteral("telefone"), texto("AFONE"));
    resultado_->SetString(QStringLiteral("celular"), texto("ACELULAR"));
    resultado_->SetString(QStringLiteral("cpf_cnpj"), documento.size() == 11 || documento.size() == 14 ? documento : QString());
    resultado_->SetString(QStringLiteral("cnpj"), texto("ACGC"));
    resultado_->SetString(QStringLiteral("cpf"), texto("ACPF"));
    resultado_->SetString(QStringLiteral("rg"), texto("ARG"));
}

void TfrmDlgCadClienteSimplificado::btnOkClick()
{
    // Nothing is written before every check passed; a refused check or a failed save leaves the
    // dialog open with what was typed.
    if (!Validar()) {
        ::SetModalResult(this, mrNone);
        return;
    }
    Salvar();
}

bool TfrmDlgCadClienteSimplificado::Execute(const IBundlePtr& resultado, const QString& documento, bool criarFornecedor,
                                            bool documentoObrigatorio, bool validarEndereco)
{
    (void)validarEndereco;
    if (resultado)
        resultado->Clear();
    TfrmDlgCadClienteSimplificado dialog;
    dialog.CriarFornecedor = criarFornecedor;
    dialog.DocumentoObrigatorio = documentoObrigatorio;
    if (documento.size() == 11 || documento.size() == 14)
        MostrarDocumento(dialog.edtCpfCnpj, Digitos(documento));
    if (dialog.ShowModal() != mrOk || !dialog.Resultado())
        return false;
    if (resultado)
        resultado->Assign(*dialog.Resultado());
    return true;
}

bool ExecuteCadClienteSimplificado(QString& nome, QString& fone, QString& celular, QString& cnpj, QString& rg,
                                   int& codigo)
{
    TfrmDlgCadClienteSimplificado dialog;
    if (dialog.ShowModal() != mrOk || !dialog.Resultado())
        return false;
    const IBundlePtr& r = dialog.Resultado();
    nome = r->GetString(QStringLiteral("nome"));
    fone = r->GetString(QStringLiteral("telefone"));
    celular = r->GetString(QStringLiteral("celular"));
    cnpj = r->GetString(QStringLiteral("cnpj"));
    rg = r->GetString(QStringLiteral("rg"));
    codigo = r->GetInteger(QStringLiteral("codigo"));
    return true;
}

void RegisterCadClienteSimplificado()
{
    DialogLaunchers().CreateClienteSimplificado = ExecuteCadClienteSimplificado;
}

REGISTER_SCREEN(TfrmDlgCadClienteSimplificado);
