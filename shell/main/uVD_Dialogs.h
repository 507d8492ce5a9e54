#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The routines through which a form finds or creates a record without knowing the dialog behind
// it. Each shows its dialog modally and, only on OK, copies the chosen values into the outputs;
// the result tells whether the user confirmed, and the outputs stay untouched otherwise.

bool FindProduto(int opcoes, QString& codigo, QString& codBarras, QString& referencia, QString& descricao,
                 double& estoqueAtual, double& precoVenda);
bool FindCEP(QString& ACEP, QString& ALogradouro, QString& AComplement, QString& Nome_Bairro,
             QString& Nome_Cidade, QString& AUF, QString& cidade_cod_ibge);
// The document is the CPF of a natural person ("F") and the CNPJ of a company.
bool FindCliente(int& ACodCliente, QString& ATipo, QString& ANome, QString& documento);
bool FindMecanico(int& acodmecanico, QString& anome);
bool FindTipoVeiculo(int& ID, QString& ADESCRICAO);
bool FindVeiculo(int& id, QString& placa, QString& modelo, QString& adescricao, QString& anome,
                 QString& num_chassi, QString& ano);
bool FindVendedor(int opcoes, int& ACodVendedor, QString& ANome);
bool FindClasse(int& codigo, QString& descricao);
bool FindSituacao(QString& codigo, QString& descricao);
bool FindIncidencia(QString& id, QString& descricao);
// ordemServico: true for service orders, false for quotes.
bool FindOrcamento(bool ordemServico, int opcoesStatus, int& id, int& numero);
bool FindOrcamentoNexo(bool ordemServico, int opcoesStatus, int& id, int& numero);
// The chosen template's id, and the product codes to launch into `itens`.
bool OpenModeloOrcamento(QStringList& itens, int& idModelo);
// tipo: 1 "Produto", 3 "Serviço".
bool InputNovoProduto(QString& descricao, QString& unidade, int& tipo);
bool CreateVeiculoSimplificado(QString& placa);
bool CreateClienteSimplificado(QString& nome, QString& fone, QString& celular, QString& cnpj, QString& rg,
                               int& codigo);
// True when the logon succeeded.
bool ShowLogon();
// The supervisor consent, CheckSupervisor, lives with the password dialog (shell/auth/SupervisorConsent.h).

// The dialog behind each launcher, registered by the folder that owns the dialog. A launcher
// whose dialog is not registered raises EInvalidOperation; Available tells the menu beforehand.
struct TDialogLaunchers {
    std::function<bool(int, QString&, QString&, QString&, QString&, double&, double&)> FindProduto;
    std::function<bool(QString&, QString&, QString&, QString&, QString&, QString&, QString&)> FindCEP;
    std::function<bool(int&, QString&, QString&, QString&)> FindCliente;
    std::function<bool(int&, QString&)> FindMecanico;
    std::function<bool(int&, QString&)> FindTipoVeiculo;
    std::function<bool(int&, QString&, QString&, QString&, QString&, QString&, QString&)> FindVeiculo;
    std::function<bool(int, int&, QString&)> FindVendedor;
    std::function<bool(int&, QString&)> FindClasse;
    std::function<bool(QString&, QString&)> FindSituacao;
    std::function<bool(QString&, QString&)> FindIncidencia;
    std::function<bool(bool, int, int&, int&)> FindOrcamento;
    std::function<bool(bool, int, int&, int&)> FindOrcamentoNexo;
    std::function<bool(QStringList&, int&)> OpenModeloOrcamento;
    std::function<bool(QString&, QString&, int&)> InputNovoProduto;
    std::function<bool(QString&)> CreateVeiculoSimplificado;
    std::function<bool(QString&, QString&, QString&, QString&, QString&, int&)> CreateClienteSimplificado;
    std::function<bool()> ShowLogon;
};

// The process-wide launchers; the ones whose dialogs exist in this module are set from the start.
TDialogLaunchers& DialogLaunchers();
