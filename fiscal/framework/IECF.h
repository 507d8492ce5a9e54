#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "fiscal/framework/DadosUltimaRZ.h"
#include "fiscal/framework/MeiosPgto.h"

// Tax kind of a sold item.
enum TTributacaoItem : quint8 {
    ttICMS = 0,           // taxed at the ICMS rate given by its index
    ttNaoIncidencia = 1,  // "NN"
    ttIsento = 2,         // "II"
    ttSubstituicao = 3,   // "FF"
    ttISS = 4,            // service taxed at the ISS rate given by its index ("S" and the index)
};

// Discount or surcharge, by value or in percent.
enum TDescontoAcrescimo : quint8 {
    daDescontoValor = 0,        // "D$"
    daDescontoPercentual = 1,   // "D%"
    daAcrescimoValor = 2,       // "A$"
    daAcrescimoPercentual = 3,  // "A%"
};

// The document open in the printer.
enum TDocumentoAberto : quint8 {
    docNenhum = 0,
    docCupomFiscal = 1,
    docRecebimentoNaoFiscal = 2,
    docVinculado = 3,
    docRelatorioGerencial = 4,
};

// The report files the maker's library writes.
enum TArquivoRelatorio : quint8 {
    arqLeituraX = 0,
    arqRetorno1 = 1,
    arqRetorno2 = 2,
    arqEspelhoMFD = 3,
    arqMFData = 4,
    arqMFDData = 5,
    arqTDMData = 6,
};

// Fiscal flags: the bits every driver shares; the others are the driver's own.
using TFlagsFiscais = quint32;
constexpr TFlagsFiscais flgImpressoraDesligada = 2;  // only ObterStatus sets it
constexpr TFlagsFiscais flgCupomAberto = 4;
constexpr TFlagsFiscais flgGavetaAberta = 512;
constexpr TFlagsFiscais flgRZPendente = 2048;

using TDoubleArray = QList<double>;

// The consumer of a coupon. The drivers send the name cut to its first 30 characters.
class IDadosConsumidor {
public:
    virtual ~IDadosConsumidor() = default;
    virtual QString CPF() const = 0;  // CPF or CNPJ
    virtual QString Nome() const = 0;
    virtual QString Endereco() const = 0;
    virtual void SetNome(const QString& valor) = 0;
};
using IDadosConsumidorPtr = std::shared_ptr<IDadosConsumidor>;

// The one interface through which the program drives any fiscal printer. Money is in reais, texts
// are the program's; every operation runs on the main thread.
class IECF {
public:
    virtual ~IECF() = default;

    virtual bool GetExibirAvisos() const = 0;
    virtual int GetContadorItens() const = 0;
    virtual void SetExibirAvisos(bool valor) = 0;
    virtual void SetPerguntarRepetirFormasPgto(bool valor) = 0;
    virtual bool GetConsumidorIdentificado() const = 0;
    virtual bool GetPerguntarRepetirFormasPgto() const = 0;
    virtual int ObterCodigoFabricante() = 0;
    virtual void ObterNomeFabricante(QString& nome) = 0;
    virtual void ObterDescricaoDriver(QString& descricao) = 0;
    virtual void AbrirPortaSerial(const QString& porta) = 0;
    virtual void FecharPortaSerial() = 0;
    virtual void AbrirCupom(const IDadosConsumidorPtr& consumidor, QString& coo) = 0;
    // The last argument is accepted and not passed on: the driver always receives false.
    virtual void VenderItem(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
                            int aliquota, double quantidade, const QString& unidade, double precoUnitario,
                            TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo,
                            bool opcao) = 0;
    virtual void VenderItemCodAliquota(const QString& codigo, const QString& descricao,
                                       TTributacaoItem tributacao, const QString& aliquota, double quantidade,
                                       const QString& unidade, double precoUnitario,
                                       TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo,
                                       bool opcao) = 0;
    virtual void CancelarItem(int item) = 0;
    virtual void CancelarUltimoItem() = 0;
    virtual void CancelarCupom() = 0;
    virtual void EstornarVinculado(const QString& texto1, const QString& texto2, const QString& texto3,
                                   const QString& texto4, const QString& texto5, const QString& texto6,
                                   const QString& texto7) = 0;
    virtual void AplicarDescontoAcrescimoItem(int item, TDescontoAcrescimo tipo, double valor) = 0;
    virtual void EfetuarPagamento(const QString& formaPgto, double valor, const QString& descricaoAdicional) = 0;
    virtual void TotalizarCupom(TDescontoAcrescimo tipo, double valor) = 0;
    virtual void FecharCupom(const QString& mensagem) = 0;
    virtual void EstornarPagamento(const QString& formaOrigem, const QString& formaDestino, double valor) = 0;
    virtual void LeituraX(bool viaSerial) = 0;
    virtual void ReducaoZ() = 0;
    virtual void ReducaoZAjusteRelogio(const QDateTime& dataHora) = 0;
    virtual void LeituraMFData(bool completa, bool viaSerial, const QDateTime& dataInicial,
                               const QDateTime& dataFinal) = 0;
    virtual void LeituraMFReducao(const QString& reducaoInicial, const QString& reducaoFinal, bool completa,
                                  bool viaSerial) = 0;
    virtual void Sangria(double valor, const QString& observacao) = 0;
    virtual void Suprimento(const QString& formaPgto, double valor) = 0;
    virtual void AbrirRelatorioGerencial(int indice) = 0;
    // Sends the text in blocks of five lines.
    virtual void ImprimirRelatorioGerencial(const QString& texto) = 0;
    virtual void FecharRelatorioGerencial() = 0;
    virtual void AbrirComprovanteVinculado(const QString& formaPgto, int numeroParcelas, double valor,
                                           const QString& coo) = 0;
    virtual void ImprimirComprovanteVinculado(const QString& texto) = 0;
    virtual void FecharComprovanteVinculado() = 0;
    virtual void SegundaViaComprovanteVinculado() = 0;
    virtual void RecebimentoNaoFiscal(const QString& texto1, const QString& texto2, double valor) = 0;
    virtual void AbrirRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco) = 0;
    virtual void EfetuarRecebimentoNaoFiscal(int indice, double valor) = 0;
    virtual void IniciarFechamentoRecebimento(TDescontoAcrescimo tipo, double valor) = 0;
    virtual void EfetuarPagamentoRecebimento(const QString& formaPgto, double valor, const QString& mensagem,
                                             const QString& complemento) = 0;
    virtual void FecharRecebimentoNaoFiscal(const QString& mensagem) = 0;
    virtual void CancelarRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco) = 0;
    virtual QDateTime ObterDataMudancaSBUsuario() = 0;
    virtual QDateTime ObterDataSB() = 0;
    virtual void ObterMFAdicional(QString& mfAdicional) = 0;
    virtual void ObterMarca(QString& marca) = 0;
    virtual void ObterModelo(QString& modelo) = 0;
    virtual void ObterTipo(QString& tipo) = 0;
    virtual void ObterNumeroCOO(QString& coo) = 0;
    virtual void ObterNumeroSerie(QString& numeroSerie) = 0;
    virtual void ObterNumeroSerieMFD(QString& numeroSerie) = 0;
    virtual void ObterNumeroECF(QString& numero) = 0;
    virtual void ObterNumeroLoja(QString& numero) = 0;
    virtual void ObterVersaoFirmware(QString& versao) = 0;
    virtual void ObterNumeroUsuario(QString& numero) = 0;
    virtual void ObterCodigoNacionalECF(QString& codigo) = 0;
    virtual void ObterNumeroCCF(QVariant& ccf) = 0;
    virtual void ObterNumeroCDC(QVariant& cdc) = 0;
    virtual void ObterNumeroCRG(QVariant& crg) = 0;
    virtual void ObterNumeroCNF(QVariant& cnf) = 0;
    virtual void ObterNumeroCRZ(QString& crz) = 0;
    virtual void ObterNumeroCRO(QString& cro) = 0;
    virtual double ObterGT() = 0;
    virtual bool VerificarRZPendente() = 0;
    virtual QDateTime ObterDataHoraECF() = 0;
    virtual QDateTime ObterDataMovimento() = 0;
    virtual bool VerificarLigada() = 0;
    // The fiscal flags, with flgImpressoraDesligada when the printer is off.
    virtual TFlagsFiscais ObterStatus() = 0;
    virtual TFlagsFiscais ObterFlagsFiscais() = 0;
    virtual void ObterDadosUltimaRZ(IDadosUltimaRZPtr& dados) = 0;
    virtual QDateTime ObterDataHoraUltimaRZ() = 0;
    virtual double ObterVendaBruta() = 0;
    virtual double ObterTotalSangrias() = 0;
    virtual double ObterTotalSuprimentos() = 0;
    virtual double ObterSubtotalCupom() = 0;
    virtual void DownloadSB() = 0;
    virtual void ObterVersaoSB(QString& versao) = 0;
    virtual void LerMeiosPgto(IMeiosPgtoPtr& meios) = 0;
    virtual void ObterCOOInicialFinal(QString& cooInicial, QString& cooFinal) = 0;
    virtual void LerAliquotas(TDoubleArray& aliquotas) = 0;
    virtual TDocumentoAberto ObterDocumentoAtual() = 0;
    virtual bool VerificarDocumentoCancelavel() = 0;
    virtual void AbrirGaveta() = 0;
    virtual bool VerificarGavetaAberta() = 0;
    virtual bool PossuiGuilhotina() = 0;
    virtual void AcionarGuilhotina() = 0;
    virtual void ProgramarFormasPgto(const TFormasPgtoEcfArray& formas) = 0;
    virtual void ProgramarLinhasEntreCupons(int linhas) = 0;
    virtual void AbrirDia(const QString& formaPgto, double valor) = 0;
    virtual void EntrarModoTEF() = 0;
    virtual void SairModoTEF() = 0;
    virtual void GerarEspelhoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                     const QString& usuario) = 0;
    virtual void GerarEspelhoMFDCOO(QString& arquivo, const QString& cooInicial, const QString& cooFinal,
                                    const QString& usuario) = 0;
    // tipo: 0 MF, 1 MFD, 2 TDM.
    virtual void GerarArquivoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                     const QString& usuario, quint8 tipo, quint8 opcao) = 0;
    // tipo: 0 MF by CRZ range, 1 MFD by COO range.
    virtual void GerarArquivoMFDCOO(QString& arquivo, const QString& inicial, const QString& final,
                                    const QString& usuario, quint8 tipo) = 0;
    virtual void DownloadMF(const QString& arquivo) = 0;
    virtual void ObterNomeArquivoRelatorio(TArquivoRelatorio tipo, QString& arquivo) = 0;
    virtual bool GetPerguntarRepetir() const = 0;
    virtual qint64 GetDadoAuxiliar() const = 0;
    virtual void SetPerguntarRepetir(bool valor) = 0;
    virtual void SetDadoAuxiliar(qint64 valor) = 0;
    // Closes whatever document the printer has open.
    virtual void FecharDocumentoAnterior() = 0;
    virtual bool GetModoTEF() const = 0;
    virtual void ConfigurarPortaSerial(const QString& porta, const QString& velocidade) = 0;
};
using IECFPtr = std::shared_ptr<IECF>;
