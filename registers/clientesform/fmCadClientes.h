#pragma once

#include <memory>
#include <vector>

#include "core/bundle/IBundle.h"
#include "registers/frames/frEndereco.h"
#include "shell/forms/fmCadBizObj.h"
#include "shell/main/FormRegistry.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;
class TBancos;
class TContas;
class TDataSource;
class IConsulta;
class QLabel;
class QRadioButton;
class QToolButton;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class TClientesMD;
class TDataLink;
class TEditFieldLink;
class TkwDBGrid;
class TkwDbValueCombobox;
class TFieldControlLink;

// The register of clients with their addresses, contacts, attachments, references and employer.
// The checks before saving, the attachments and the registry fill are plain classes of this
// folder; the form reads the clerk's choices and shows what they answer.
class TfrmCadClientes : public TfrmCadBizObj, public ILocateRecord {
    Q_OBJECT
public:
    explicit TfrmCadClientes(QWidget* parent = nullptr);
    ~TfrmCadClientes() override;

    static const QString CodigoPrograma;  // "CLIENTES"

    TClientesMD& Clientes() const;

    QComboBox* cbxTipoPessoa;
    TkwEdit* edtNome;
    TkwEdit* edtApelido;
    TkwEdit* edtCPF;
    TkwEdit* edtCNPJ;
    TkwDbValueCombobox* cbxIndIE;
    TkwEdit* edtIE;
    TkwEdit* edtRG;
    QToolButton* btnReceita;
    QComboBox* cbxTipoCadastro;
    // "Geral": salesperson and broker with their name boxes, and the client's flags.
    TkwEdit* edtVendedor;
    QToolButton* spdVendedor;
    TkwEdit* edtNomeVendedor;
    TkwEdit* edtCorretor;
    QToolButton* spdCorretor;
    TkwEdit* edtNomeCorretor;
    QComboBox* cbxCRT;
    QCheckBox* chkContribuinteIPI;
    QCheckBox* chkOrgaoPublico;
    TkwEdit* edtDataNascimento;
    TkwEdit* edtDocEstrangeiro;
    QCheckBox* chkInativo;
    QCheckBox* chkBloqueado;
    QRadioButton* rbMasculino;
    QRadioButton* rbFeminino;
    TkwEdit* edtAcrescimo;
    TkwEdit* edtSuframa;
    QTabWidget* pgcDados;
    // Address 1 (billing/work, with its route) and address 2 (collection).
    TfmeEndereco* fmeEndereco1;
    TfmeEndereco* fmeEndereco2;
    TkwDBGrid* grdEnderecos;
    TkwEdit* edtFone;
    TkwEdit* edtCelular;
    TkwEdit* edtEmail;
    TkwEdit* edtFax;
    TkwEdit* edtContato;
    TkwEdit* edtCargo;
    TkwEdit* edtSite;
    TkwEdit* edtEmailNFe;
    QLabel* lblEmailNFe;
    TkwEdit* edtInstagram;
    TkwEdit* edtFacebook;
    TkwEdit* edtTwitter;
    TkwEdit* edtWhatsApp;
    TkwEdit* edtFormaTratamento;
    TkwEdit* edtAssunto;
    TkwEdit* edtAnexo;
    QToolButton* btnAnexo;
    QTableView* grdAnexos;
    QAction* actConsultarSituacao = nullptr;
    QAction* actCriarForn = nullptr;
    QToolButton* tbSituacao;
    QToolButton* tbCriarForn;
    QAction* actInserirAnexo;
    QAction* actAbrirAnexo;
    QAction* actExcluirAnexo;
    TkwDBGrid* grdRefComerciais;
    QPlainTextEdit* memObservacoes;

    // "&Outros", "Dados do Empregador" and the hidden "Aprovação de Crédito" page.
    TkwEdit* edtNomeMae;
    TkwEdit* edtReferencias;
    TkwEdit* edtConvenio;
    QToolButton* spdConvenio;
    TkwEdit* edtNomeConvenio;
    TkwEdit* edtDescConv;
    TkwEdit* edtTransportadora;
    QToolButton* spdTransportadora;
    TkwEdit* edtNomeTransportadora;
    TkwEdit* edtNaturalidade;
    TkwEdit* edtDataCadastro;
    QCheckBox* chkNaoDestacRefProd;
    TkwEdit* edtGrupo;
    QToolButton* spdGrupo;
    TkwEdit* edtNomeGrupo;
    TkwEdit* edtEmpRazaoSocial;
    TkwEdit* edtEmpFantasia;
    TkwEdit* edtEmpCNPJ;
    TkwEdit* edtEmpIE;
    TkwEdit* edtEmpIM;
    TkwEdit* edtEmpCEP;
    TkwEdit* edtEmpEndereco;
    TkwEdit* edtEmpNumero;
    TkwEdit* edtEmpBairro;
    TkwEdit* edtEmpUF;
    TkwEdit* edtEmpCidade;
    TkwEdit* edtEmpFone;
    TkwEdit* edtEmpFax;
    TkwEdit* edtEmpEmail;
    TkwEdit* edtEmpSite;
    QWidget* tsAprovacaoCredito;
    QComboBox* cbxPagamento;
    TkwEdit* edtRendimentos;
    QComboBox* cbxBanco;
    TkwEdit* edtAgencia;
    TkwEdit* edtConta;
    QComboBox* cbxContaCredito;
    TkwEdit* edtContaCredito;
    TkwEdit* edtPerfilPgto;
    QTableView* grdFormasPgto;
    QPushButton* btnAprovarCredito;
    QPushButton* btnConta;
    QLabel* lblTabelaPreco;
    QComboBox* cbxTabelaPreco;
    QAction* actIncluirFPsAvistaAuto = nullptr;
    QAction* actExcluirFormaPgto = nullptr;
    // Every name box beside a code: salesperson, broker, group, agreement, carrier.
    void AtualizarNomes();
    void AtualizarNomeConvenio();
    void AtualizarNomeTransportadora();
    // The credit account box: number "-" name, or nothing.
    void AtualizarContaCredito();
    void PesquisarConvenio();
    void PesquisarTransportadora();
    void PesquisarGrupo();
    // Leaving the group code: its description, or the error box and the focus back.
    void SairGrupo();
    // Leaving the employer's city: it must be a city on file.
    void SairCidadeEmpregador();
    // F3 in the payment-form grid: the chosen form goes into the current row.
    void PesquisarFormaPgto();
    void ExcluirFormaPgto();

    // The steps of saving and deleting.
    virtual void CreateClientesModule();
    void BeforeDeleteRecord() override;
    bool DeleteRecord() override;
    void CancelRecord() override;
    void InsertRecord() override;

    // Attachments, through the rules class; the opener is the program's default for the file.
    void InserirAnexo();
    void AbrirAnexo();
    void ExcluirAnexo();
    void CarregarReceita();
    // The situation dialog of the client shown.
    void ConsultarSituacao();
    // Makes a supplier of the client shown, after the checks and the clerk's yes.
    void CriarFornecedor();
    void UpdateActions() override;
    // The main window's request to show one client.
    void LocateRecord(TFormLocateRequest* request) override;
    // Address 1 ("") or 2 ("2") filled from its postal code, or cleared when it is not on file.
    void CompletarEndereco(const QString& sufixo);
    // The CPF or the CNPJ edit, whichever fits the person type.
    void AjustarDocumento();
    // The name box of the salesperson (corretor false) or the broker from the row's code.
    void AtualizarNomeVendedor(bool corretor);
    // The salesperson (corretor false) or broker search; the chosen code goes into the row.
    void PesquisarVendedor(bool corretor);

    // Address frames (fmCadClientesEnderecos.cpp).
    // The client row's columns of address 1 ("") or 2 ("2"); only address 1 has a route.
    static TCamposEndereco CamposEndereco(const QString& sufixo);
    // A frame's postal-code search chose a code: it goes into the row, the completion follows.
    void CEPEscolhido(TfmeEndereco& frame, const IBundlePtr& cep);
    // A city chosen for address 1 ("") or 2 ("2"): the municipality code follows the frame's city list.
    void CidadeEscolhida(const QString& sufixo);

    // Editable grids of further addresses and commercial references (fmCadClientesGrades.cpp).
    void ConfigurarGrades();
    // The postal-code search for the current row of the address grid; the choice goes into ACEP.
    void PesquisarCEPGrade();
    bool GradeEnderecosComFoco() const;
    bool GradeRefComerciaisComFoco() const;
    bool KeyPreview() const override;

protected:
    QWidget* FirstDataField() const override;
    QVariant CodigoDigitado() const override;
    bool BeforeSave() override;
    bool FormKeyDown(QKeyEvent& event) override;
    // A right refused is the error "Acesso negado".
    bool CheckRight(TRegisterRight right) const override;

private:
    void Pesquisar();
    void PesquisarCliente();
    void LimparAnexo();
    void ValidarDocumento(TkwEdit* edit, bool cpf);
    TkwEdit* Edit(QWidget* parent, const char* name, const char* field, int maxLength = 0);
    TkwDBGrid* GradeEditavel(QWidget* parent, const char* name, TDataSource* source);
    // editable: a TkwDBGrid the clerk types into (columns and lists set by the caller).
    QTableView* Grade(QWidget* parent, const char* name, TDataSource* source, bool editable = false);

    // The pages and searches of the further data; true when the focused control had its search.
    void CriarPaginaOutros();
    void CriarPaginaEmpregador();
    void CriarPaginaCredito();
    bool PesquisarOutros(QWidget* focused);
    void AtualizarAcoesCredito();
    TkwEdit* EditDe(TDataSource* source, QWidget* parent, const char* name, const char* field, int maxLength = 0);

    std::vector<std::unique_ptr<TEditFieldLink>> links_;
    // The lists of the credit page: accounts, banks and the default payment forms.
    std::unique_ptr<TContas> contas_;
    std::unique_ptr<TBancos> bancos_;
    std::shared_ptr<IConsulta> formasPgtoPadrao_;
    std::vector<std::unique_ptr<TDataLink>> outrosLinks_;
    std::unique_ptr<TDataLink> tipoLink_;
    bool completando_ = false;

    // Address frames: built on the "Endereços" page, the route list, the F3 on their postal codes.
    void CriarEnderecos(QWidget* pagina, QGridLayout* layout);
    void CarregarRotas();
    bool PesquisarCEP(QWidget* focused);
};

// Opens the file with the program the computer uses for its kind (replaced by tests).
void SetAbridorDeArquivo(std::function<void(const QString& path)> abridor);

// Registers the form for the main window's menu.
void RegisterFormClientes();
