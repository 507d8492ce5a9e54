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
class QLabel;
class QRadioButton;
class QToolButton;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class TClientesMD;
class TDataLink;
class TEditFieldLink;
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
    QTableView* grdEnderecos;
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
    QTableView* grdRefComerciais;
    QPlainTextEdit* memObservacoes;

    // The steps of saving and deleting.
    virtual void CreateClientesModule();
    virtual void AfterSave() {}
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

protected:
    QWidget* FirstDataField() const override;
    QVariant CodigoDigitado() const override;
    bool BeforeSave() override;
    bool FormKeyDown(QKeyEvent& event) override;

private:
    void Pesquisar();
    void PesquisarCliente();
    void LimparAnexo();
    void ValidarDocumento(TkwEdit* edit, bool cpf);
    TkwEdit* Edit(QWidget* parent, const char* name, const char* field, int maxLength = 0);
    QTableView* Grade(QWidget* parent, const char* name, TDataSource* source);

    std::vector<std::unique_ptr<TEditFieldLink>> links_;
    std::unique_ptr<TDataLink> tipoLink_;
    bool completando_ = false;

    // Address frames: built on the "Endereços" page, the route list, the F3 on their postal codes.
    void CriarEnderecos(QWidget* pagina, QGridLayout* layout);
    void CarregarRotas();
    bool PesquisarCEP(QWidget* focused);
    std::unique_ptr<TDataLink> enderecoLink_;
};

// Opens the file with the program the computer uses for its kind (replaced by tests).
void SetAbridorDeArquivo(std::function<void(const QString& path)> abridor);

// Registers the form for the main window's menu.
void RegisterFormClientes();
