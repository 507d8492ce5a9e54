#pragma once

#include <QString>
#include <memory>

#include "fiscal/framework/CustomECF.h"
#include "fiscal/retorno/ChecadorRetorno.h"

// The driver of the Elgin printers over the maker's library Elgin.dll, loaded by the first instance
// of the process and freed by the last. The port and its speed live in elgin.ini, in the program's
// folder. The reversal of a linked voucher and the one-step non-fiscal receipt stay unimplemented.
class TElginEcf : public TCustomECF {
public:
    TElginEcf();
    ~TElginEcf() override;

    bool GetRetornoEstendido() const { return checador_.RetornoEstendido; }
    // The elgin.ini of the program's folder; a missing file raises "Arquivo %s não encontrado".
    static QString CaminhoIni();

protected:
    // Every driver operation TCustomECF leaves to its drivers (ECF_OPERACOES_DRIVER, CustomECF.h).
    ECF_OPERACOES_DRIVER(ECF_OPERACAO_SOBRESCRITA)
    void DoEntrarModoTEF() override;
    void DoSairModoTEF() override;

private:
    class TFonte;
    friend class TFonte;

    // The repeating call: made again, its arguments prepared again, while the check answers true.
    template <class TChamada>
    void Repetir(const QString& operacao, TChamada&& chamada)
    {
        while (checador_.ChecarComRepeticao(operacao, chamada())) {
        }
    }
    // The single call with the question: a "Yes" does not repeat it.
    void PerguntarUmaVez(const QString& operacao, int retorno);
    void Vender(const QString& codigo, const QString& descricao, const QString& codigoTributo, double quantidade,
                double precoUnitario, TDescontoAcrescimo tipo, double valor, bool opcao);
    // A text read into a buffer of `tamanho` characters filled with `preenchimento`, repeating;
    // inteiro: the whole buffer, else up to its first NUL.
    QString Ler(const QString& operacao, int (*entrada)(char*), int tamanho, char preenchimento = ' ',
                bool inteiro = false);
    // A counter read as Ler does, as a whole number written with `digitos` digits.
    QString Contador(const QString& operacao, int (*entrada)(char*), int tamanho, int digitos, bool aparar = false);
    void MarcaModeloTipo(QString& marca, QString& tipo);
    void SoftwareBasico(const QString& operacao, int tamanho, QString& data, QString& hora);
    int Inteiro(const QString& operacao, int (*entrada)(int*));
    double TotalParcial(int indice);

    std::unique_ptr<TFonte> fonte_;
    TChecadorRetorno checador_;
};
