#pragma once

#include <QByteArray>
#include <QString>

#include "fiscal/framework/CustomECF.h"

// The driver of the Daruma fiscal printers, over the maker's library "DarumaFramework.dll". Every
// instance of the process shares one load of the library: the first one loads and binds it, the
// last one frees it. Nearly every command is judged by ChecarComRepeticao or Checar, which read the
// status of the last command, show the printer's warnings and, when PerguntarRepetir is on, ask
// whether to repeat a failed command.
class TDarumaEcf : public TCustomECF {
public:
    // Raises "Impossível carregar DLL: DarumaFramework.dll" or "Impossivel carregar função %s".
    TDarumaEcf();
    ~TDarumaEcf() override;

    // The instances of the process holding the library.
    static int Instancias();

protected:
    void DoAbrirPortaSerial(const QString& porta) override;
    void DoFecharPortaSerial() override;
    void DoAbrirCupom(const IDadosConsumidorPtr& consumidor, QString& coo) override;
    void DoVenderItem(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
        int aliquota, double quantidade, const QString& unidade, double precoUnitario,
        TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao) override;
    void DoVenderItemCodAliquota(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
        const QString& aliquota, double quantidade, const QString& unidade, double precoUnitario,
        TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao) override;
    void DoCancelarItem(int item) override;
    void DoCancelarCupom() override;
    void DoEstornarVinculado(const QString& texto1, const QString& texto2, const QString& texto3,
        const QString& texto4, const QString& texto5, const QString& texto6, const QString& texto7) override;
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
    // Judges one library call; true: the caller repeats it with fresh arguments.
    bool ChecarComRepeticao(const QString& operacao, int retorno);
    // Judges the last command without asking.
    void Checar(int retorno);
    // Calls until ChecarComRepeticao lets it pass; the call prepares its arguments each time.
    template <class TChamada>
    void Repetir(const QString& operacao, const TChamada& chamada)
    {
        while (ChecarComRepeticao(operacao, chamada())) {
        }
    }
    // Asks to repeat (true) or ends silently, or raises EECFError when PerguntarRepetir is off.
    bool PerguntarOuFalhar(const QString& texto, const QString& mensagem, int retorno);
    // An information read of rRetornarInformacao_ECF_Daruma, repeated under its description.
    QString Informacao(const char* indice, int tamanho, const QString& operacao);
    // The folder where the library writes its report files.
    QString PastaRelatorios();
    // Moves a report file of the library to the program's folder; caminho receives the new path.
    void MoverArquivoRelatorio(const QString& origem, const QString& destino, QString& caminho);
};
