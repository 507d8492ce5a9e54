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
    void DoAbrirPortaSerial(const QString& porta) override;
    void DoFecharPortaSerial() override;
    void DoAbrirCupom(const IDadosConsumidorPtr& consumidor, QString& coo) override;
    void DoVenderItem(const QString& codigo, const QString& descricao, TTributacaoItem tributacao, int aliquota,
                      double quantidade, const QString& unidade, double precoUnitario,
                      TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao) override;
    void DoVenderItemCodAliquota(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
                                 const QString& aliquota, double quantidade, const QString& unidade,
                                 double precoUnitario, TDescontoAcrescimo tipoDescontoAcrescimo,
                                 double valorDescontoAcrescimo, bool opcao) override;
    void DoCancelarItem(int item) override;
    void DoCancelarCupom() override;
    void DoDescontoAcrescimoItem(int item, TDescontoAcrescimo tipo, double valor) override;
    void DoEfetuarPagamento(const QString& formaPgto, double valor, const QString& descricaoAdicional) override;
    void DoTotalizarCupom(TDescontoAcrescimo tipo, double valor) override;
    void DoFecharCupom(const QString& mensagem) override;
    void DoEstornarPagamento(const QString& formaOrigem, const QString& formaDestino, double valor) override;
    void DoLeituraX(bool viaSerial) override;
    void DoReducaoZ() override;
    void DoReducaoZAjusteRelogio(const QDateTime& dataHora) override;
    void DoLeituraMFData(bool completa, bool viaSerial, const QDateTime& dataInicial,
                         const QDateTime& dataFinal) override;
    void DoLeituraMFReducao(const QString& reducaoInicial, const QString& reducaoFinal, bool completa,
                            bool viaSerial) override;
    void DoSangria(double valor, const QString& observacao) override;
    void DoSuprimento(const QString& formaPgto, double valor) override;
    void DoAbrirRelatorioGerencial(int indice) override;
    void DoImprimirTextoGerencial(const QString& texto) override;
    void DoFecharRelatorioGerencial() override;
    void DoAbrirVinculado(const QString& formaPgto, int numeroParcelas, double valor, const QString& coo) override;
    void DoImprimirTextoVinculado(const QString& texto) override;
    void DoFecharVinculado() override;
    void DoSegundaViaVinculado() override;
    void DoAbrirRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco) override;
    void DoEfetuarRecebimentoNaoFiscal(int indice, double valor) override;
    void DoIniciarFechamentoRecebimento(TDescontoAcrescimo tipo, double valor) override;
    void DoEfetuarPagamentoRecebimento(const QString& formaPgto, double valor, const QString& mensagem,
                                       const QString& complemento) override;
    void DoFecharRecebimento(const QString& mensagem) override;
    void DoCancelarRecebimento(const QString& cpf, const QString& nome, const QString& endereco) override;
    QDateTime DoObterDataMudancaSBUsuario() override;
    QDateTime DoObterDataSB() override;
    void DoObterMFAdicional(QString& mfAdicional) override;
    void DoObterMarca(QString& marca) override;
    void DoObterModelo(QString& modelo) override;
    void DoObterTipo(QString& tipo) override;
    void DoObterNumeroCOO(QString& coo) override;
    void DoObterNumeroSerie(QString& numeroSerie) override;
    void DoObterNumeroSerieMFD(QString& numeroSerie) override;
    void DoObterNumeroECF(QString& numero) override;
    void DoObterNumeroLoja(QString& numero) override;
    void DoObterVersaoFirmware(QString& versao) override;
    void DoObterNumeroUsuario(QString& numero) override;
    void DoObterCodigoNacionalECF(QString& codigo) override;
    void DoObterNumeroCCF(QVariant& ccf) override;
    void DoObterNumeroCDC(QVariant& cdc) override;
    void DoObterNumeroCRG(QVariant& crg) override;
    void DoObterNumeroCNF(QVariant& cnf) override;
    void DoObterNumeroCRZ(QString& crz) override;
    void DoObterNumeroCRO(QString& cro) override;
    double DoObterGT() override;
    bool DoVerificarRZPendente() override;
    QDateTime DoObterDataHoraECF() override;
    QDateTime DoObterDataMovimento() override;
    bool DoVerificarLigada() override;
    TFlagsFiscais DoObterStatus() override;
    TFlagsFiscais DoObterFlagsFiscais() override;
    void DoObterDadosUltimaRZ(IDadosUltimaRZPtr& dados) override;
    QDateTime DoObterDataHoraUltimaRZ() override;
    double DoObterVendaBruta() override;
    double DoObterTotalSangrias() override;
    double DoObterTotalSuprimentos() override;
    double DoObterSubtotalCupom() override;
    void DoDownloadSB() override;
    void DoObterVersaoSB(QString& versao) override;
    void DoLerMeiosPgto(IMeiosPgtoPtr& meios) override;
    void DoObterCOOInicialFinal(QString& cooInicial, QString& cooFinal) override;
    void DoLerAliquotas(TDoubleArray& aliquotas) override;
    TDocumentoAberto DoObterDocumentoAtual() override;
    bool DoVerificarDocumentoCancelavel() override;
    void DoAbrirGaveta() override;
    bool DoVerificarGavetaAberta() override;
    bool DoPossuiGuilhotina() override;
    void DoAcionarGuilhotina() override;
    void DoProgramarFormasPgto(const TFormasPgtoEcfArray& formas) override;
    void DoProgramarLinhasEntreCupons(int linhas) override;
    void DoAbrirDia(const QString& formaPgto, double valor) override;
    void DoEntrarModoTEF() override;
    void DoSairModoTEF() override;
    void DoGerarEspelhoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                               const QString& usuario) override;
    void DoGerarEspelhoMFDCOO(QString& arquivo, const QString& cooInicial, const QString& cooFinal,
                              const QString& usuario) override;
    void DoGerarArquivoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                               const QString& usuario, quint8 tipo, quint8 opcao) override;
    void DoGerarArquivoMFDCOO(QString& arquivo, const QString& inicial, const QString& final,
                              const QString& usuario, quint8 tipo) override;
    void DoDownloadMF(const QString& arquivo) override;
    void DoGerarIdentificacaoPAFECF(const QVariantList& valores) override;
    void DoObterNomeArquivoRelatorio(TArquivoRelatorio tipo, QString& arquivo) override;
    void DoConfigurarPortaSerial(const QString& porta, const QString& velocidade) override;
    int DoObterCodigoFabricante() override;
    void DoObterNomeFabricante(QString& nome) override;
    void DoObterDescricaoDriver(QString& descricao) override;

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
