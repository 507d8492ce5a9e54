#pragma once

#include "core/bundle/IBundle.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QLabel;
class QToolButton;
class TClientDataSet;
class TConsultaCNPJ;
class TDataLink;
class TDataSource;
class TfmeEndereco;
class TkwEdit;

// A client registered on the spot from another form: name, document, phones, e-mail, RG, contact,
// birth date and one address, filled from the company registry by CNPJ when asked. OK checks and
// saves the client (with the shop's cash payment forms); a refused check or a failed save keeps the
// dialog open with what was typed.
class TfrmDlgCadClienteSimplificado : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgCadClienteSimplificado(QWidget* parent = nullptr);
    ~TfrmDlgCadClienteSimplificado() override;

    // Shows the dialog; true when the client was saved, `resultado` then holds "codigo", "nome",
    // "apelido", "telefone", "celular", "cpf_cnpj", "cnpj", "cpf" and "rg".
    static bool Execute(const IBundlePtr& resultado, const QString& documento, bool criarFornecedor,
                        bool documentoObrigatorio, bool validarEndereco);

    bool DocumentoObrigatorio = false;
    bool CriarFornecedor = false;

    QLabel* lblCpfCnpj;
    TkwEdit* edtCpfCnpj;
    QToolButton* spdCarregarDadosSefaz;
    TkwEdit* edtNomeCliente;
    TkwEdit* edtTel;
    TkwEdit* edtTelCel;
    TkwEdit* edtRG;
    TkwEdit* edtContato;
    TkwEdit* edtDataNascimento;
    TkwEdit* edtEmail;
    // The address, edited through the frame on a one-row data set of the dialog (CEP, UF, CIDADE,
    // COD_MUNICIPIO, BAIRRO, LOGRADOURO, COD_PAIS, NUMERO, PONTO_REFERENCIA).
    TfmeEndereco* fmeEndereco1;
    TClientDataSet& Endereco() { return *cdsEndereco_; }
    // OK also needs a complete, consistent address.
    bool ValidarEnderecoAoConfirmar = false;

    // The label of the document field from the user's rights to register without CPF / CNPJ.
    static QString RotuloDocumento(bool semCpf, bool semCnpj);
    // Leaving the document: 11 digits a valid CPF, 14 a valid CNPJ, empty accepted, other lengths
    // emptied and refused.
    void CpfCnpjExit();
    // Fills name, mobile and address of an active company from the registry.
    void CarregarDadosSefaz();
    // The look-up the dialog uses (a test points it at its own server).
    void SetConsultaCNPJ(std::unique_ptr<TConsultaCNPJ> consulta);
    // The address check of OK; a refusal is logged and raised as the clerk's message.
    void ValidarEndereco();
    // The saved client's code (0 before a save).
    int CodigoSalvo() const { return codigoSalvo_; }
    const IBundlePtr& Resultado() const { return resultado_; }

private:
    void btnOkClick();
    // False when a check refused OK (the clerk was told).
    bool Validar();
    bool ValidarDocumento();
    bool Duplicado(const char* coluna, const QString& valor, const QString& pergunta);
    void Salvar();

    void CriarEndereco();
    // A changed postal code fills the address from the postal-code table, or empties it.
    void CompletarEndereco();
    // A chosen city: its municipality code follows the frame's city list.
    void CidadeEscolhida();
    QString TextoEndereco(const char* campo);

    std::unique_ptr<TClientDataSet> cdsEndereco_;
    std::unique_ptr<TDataSource> dsEndereco_;
    std::unique_ptr<TDataLink> enderecoLink_;
    bool completando_ = false;
    std::unique_ptr<TConsultaCNPJ> consulta_;
    IBundlePtr resultado_;
    int codigoSalvo_ = 0;
};

// The quick client registration behind CreateClienteSimplificado.
bool ExecuteCadClienteSimplificado(QString& nome, QString& fone, QString& celular, QString& cnpj, QString& rg,
                                   int& codigo);
// Registers it with the launchers.
void RegisterCadClienteSimplificado();
