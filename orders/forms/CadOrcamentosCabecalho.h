#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class TContas;
class TCustomCadOrcamentosController;

// The header rules of the quote and service-order form: the client's situation and credit, the
// restrictions found through the plate or the CPF, the fiscal operation of the client's state,
// the plate typed, and the loading of an order by its number. The window calls them from its
// boxes; the checks raise the sentence the clerk sees.
class TCadOrcamentosCabecalho {
public:
    explicit TCadOrcamentosCabecalho(TCustomCadOrcamentosController& form);
    ~TCadOrcamentosCabecalho();
    TCadOrcamentosCabecalho(const TCadOrcamentosCabecalho&) = delete;
    TCadOrcamentosCabecalho& operator=(const TCadOrcamentosCabecalho&) = delete;

    // What the window does for the rules; every member may stay empty.
    std::function<void()> FocarCliente;
    std::function<void()> FocarPlaca;
    // The form is cancelling or saving: the plate and client steps keep quiet.
    bool Cancelando = false;

    // The clerk answered No to the question on the client's bad situation (since last cleared).
    bool SituacaoRecusada = false;

    // The "Limite" and "Saldo Rest." boxes.
    double Limite = 0;
    double SaldoRestante = 0;

    // The situation typed: a number stored two digits wide; an empty text is ignored.
    void SetSituacaoTexto(const QString& texto);
    // Leaving the client box: the situation check, then carrier, salesperson and the fiscal
    // operation of the client's state.
    void ClienteSaida();

    bool CheckSituacaoCliente();
    bool ConfirmarSituacaoCliente(int modo, int clienteId);
    bool CheckRestricoesPlaca();
    bool CheckRestricaoCPF(const QString& cpf);

    bool CfopCadastrado(const QString& cfop);
    bool IsFormaPgtoAPrazo(const QString& codigo);
    bool ExisteVeiculo(const QString& placa);
    // The vehicle of a plate as the order keeps it.
    struct TVeiculo {
        QVariant ClienteId;
        QVariant Id;
        QVariant TipoId;
        QString Descricao;
        QString Modelo;
        QString Ano;
        QString Combustivel;
        QString Chassi;
    };
    // The vehicle of a plate as the header's memo shows it (type; model, colour and description;
    // fuel, year and chassis) and as the order keeps it; false when no vehicle has that plate.
    bool DescreverVeiculo(const QString& placa, QString& texto, TVeiculo& veiculo);
    // The order being edited takes the vehicle's id, type, description, model, year, fuel and
    // chassis, as its documents and reports print them.
    void CopiarVeiculo(const TVeiculo& veiculo);
    // A technician code above 0 must be an active technician of the company, else it raises.
    void CheckMecanico(int codigo);

    // The vehicle-not-registered choice for an empty plate of a quote: 0 cancelled, 1 register,
    // 2 the temporary vehicle.
    std::function<int()> EscolherVeiculoNaoCadastrado;

    // A plate typed: false refuses it; a plate registered on the spot may replace it.
    bool ValidarPlaca(QString& placa);
    // Leaving the plate box: the restrictions of the plate, a vehicle for an empty plate, and the
    // client's situation.
    void PlacaSaida();

    // Loads the order of that number; false (after the warning) when there is none.
    bool CarregarPorNumero(int numero);

private:
    int Edicao() const;
    bool EdicaoExigeConta() const;
    // The account's limit boxes and its block; true when a blocked account only warned.
    bool TratarConta(const QVariant& clienteId, bool& temConta, bool& apenasAvisou);

    TCustomCadOrcamentosController& form_;
    std::unique_ptr<TContas> contas_;
};
