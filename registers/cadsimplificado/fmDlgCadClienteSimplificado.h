#pragma once

#include "core/bundle/IBundle.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QLabel;
class QToolButton;
class TConsultaCNPJ;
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
    // The address.
    TkwEdit* edtCEP;
    TkwEdit* edtLogradouro;
    TkwEdit* edtNumero;
    TkwEdit* edtBairro;
    TkwEdit* edtCidade;
    TkwEdit* edtUF;
    TkwEdit* edtCodMunicipio;
    TkwEdit* edtPontoReferencia;

    // The label of the document field from the user's rights to register without CPF / CNPJ.
    static QString RotuloDocumento(bool semCpf, bool semCnpj);
    // Leaving the document: 11 digits a valid CPF, 14 a valid CNPJ, empty accepted, other lengths
    // emptied and refused.
    void CpfCnpjExit();
    // Fills name, mobile and address of an active company from the registry.
    void CarregarDadosSefaz();
    // The look-up the dialog uses (a test points it at its own server).
    void SetConsultaCNPJ(std::unique_ptr<TConsultaCNPJ> consulta);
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

    std::unique_ptr<TConsultaCNPJ> consulta_;
    IBundlePtr resultado_;
    int codigoSalvo_ = 0;
};

// The quick client registration behind CreateClienteSimplificado.
bool ExecuteCadClienteSimplificado(QString& nome, QString& fone, QString& celular, QString& cnpj, QString& rg,
                                   int& codigo);
// Registers it with the launchers.
void RegisterCadClienteSimplificado();
