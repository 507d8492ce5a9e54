/*
 * Lists the functions bound from Elgin.dll as an X-macro: each line pairs an exported name with
 * the parameter types of its call. The list yields no code until a macro is passed in as ENTRADA,
 * so name and signature are written once. A const char* parameter is a text handed to the library,
 * while char* and int* leave room for an answer to be written back, so the caller must supply
 * storage large enough for it. The order of the lines is the order of lookup, and
 * TBibliotecaEcf::Vincular stops at the first name it cannot find.
 */
#pragma once

#include "fiscal/framework/EntradasEcf.h"

// The binding list of Elgin.dll, in binding order: 259 entries. The driver calls 80 of them; the
// others are bound without arguments, since a missing one still stops the loading.
#define ELGIN_ENTRADAS(ENTRADA, DE_NOVO) \
    ENTRADA(Elgin_AberturaDoDia, const char*, const char*) \
    ENTRADA(Elgin_AbreComprovanteNaoFiscalVinculado, const char*, const char*, const char*) \
    ENTRADA(Elgin_AbreComprovanteNaoFiscalVinculadoMFD) \
    ENTRADA(Elgin_AbreCupom) \
    ENTRADA(Elgin_AbreCupomMFD, const char*, const char*, const char*) \
    ENTRADA(Elgin_AbrePortaSerial) \
    ENTRADA(Elgin_AbreRecebimentoNaoFiscalMFD, const char*, const char*, const char*) \
    ENTRADA(Elgin_AbreRelatorioGerencial) \
    ENTRADA(Elgin_AbreRelatorioGerencialMFD, const char*) \
    ENTRADA(Elgin_AcionaGaveta) \
    ENTRADA(Elgin_AcionaGuilhotinaMFD, int) \
    ENTRADA(Elgin_AcrescimoDescontoItemMFD, const char*, const char*, const char*, const char*) \
    ENTRADA(Elgin_AcrescimoDescontoSubtotalMFD) \
    ENTRADA(Elgin_AcrescimoDescontoSubtotalRecebimentoMFD) \
    ENTRADA(Elgin_AcrescimoItemNaoFiscalMFD) \
    ENTRADA(Elgin_Acrescimos) \
    ENTRADA(Elgin_AlteraSimboloMoeda) \
    ENTRADA(Elgin_AtivaDesativaVendaUmaLinhaMFD) \
    ENTRADA(Elgin_AumentaDescricaoItem) \
    ENTRADA(Elgin_Autenticacao) \
    ENTRADA(Elgin_AutenticacaoMFD) \
    ENTRADA(Elgin_CancelaAcrescimoDescontoItemMFD) \
    ENTRADA(Elgin_CancelaAcrescimoDescontoSubtotalMFD) \
    ENTRADA(Elgin_CancelaAcrescimoDescontoSubtotalRecebimentoMFD) \
    ENTRADA(Elgin_CancelaAcrescimoNaoFiscalMFD) \
    ENTRADA(Elgin_CancelaCupom) \
    ENTRADA(Elgin_CancelaCupomMFD) \
    ENTRADA(Elgin_CancelaImpressaoCheque) \
    ENTRADA(Elgin_CancelaItemAnterior) \
    ENTRADA(Elgin_CancelaItemGenerico, const char*) \
    ENTRADA(Elgin_CancelaItemNaoFiscalMFD) \
    ENTRADA(Elgin_CancelaLeituraBinario) \
    ENTRADA(Elgin_Cancelamentos) \
    ENTRADA(Elgin_CancelaRecebimentoNaoFiscalMFD, const char*, const char*, const char*) \
    ENTRADA(Elgin_CGC_IE) \
    ENTRADA(Elgin_ClicheProprietario) \
    ENTRADA(Elgin_CNPJ_IE) \
    ENTRADA(Elgin_CNPJMFD) \
    ENTRADA(Elgin_CodigoBarrasCODABARMFD) \
    ENTRADA(Elgin_CodigoBarrasCODE128MFD) \
    ENTRADA(Elgin_CodigoBarrasCODE39MFD) \
    ENTRADA(Elgin_CodigoBarrasCODE93MFD) \
    ENTRADA(Elgin_CodigoBarrasEAN13MFD) \
    ENTRADA(Elgin_CodigoBarrasEAN8MFD) \
    ENTRADA(Elgin_CodigoBarrasISBNMFD) \
    ENTRADA(Elgin_CodigoBarrasITFMFD) \
    ENTRADA(Elgin_CodigoBarrasMSIMFD) \
    ENTRADA(Elgin_CodigoBarrasPLESSEYMFD) \
    ENTRADA(Elgin_CodigoBarrasUPCAMFD) \
    ENTRADA(Elgin_CodigoBarrasUPCEMFD) \
    ENTRADA(Elgin_ComprovantesNaoFiscaisNaoEmitidosMFD) \
    ENTRADA(Elgin_ConfiguraCodigoBarrasMFD) \
    ENTRADA(Elgin_ContadorComprovantesCreditoMFD, char*) \
    ENTRADA(Elgin_ContadorCupomFiscalMFD, char*) \
    ENTRADA(Elgin_ContadoresTotalizadoresNaoFiscais) \
    ENTRADA(Elgin_ContadoresTotalizadoresNaoFiscaisMFD) \
    ENTRADA(Elgin_ContadorFitaDetalheMFD) \
    ENTRADA(Elgin_ContadorOperacoesNaoFiscaisCanceladasMFD) \
    ENTRADA(Elgin_ContadorRelatoriosGerenciaisMFD, char*) \
    ENTRADA(Elgin_ConverteATO17ParaPAFRJ) \
    ENTRADA(Elgin_CupomAdicionalMFD) \
    ENTRADA(Elgin_DadosSintegra) \
    ENTRADA(Elgin_DadosUltimaReducao) \
    ENTRADA(Elgin_DadosUltimaReducaoMFD, char*) \
    ENTRADA(Elgin_DataHoraImpressora, char*, char*) \
    ENTRADA(Elgin_DataHoraReducao, char*, char*) \
    ENTRADA(Elgin_DataHoraSoftwareBasico, char*, char*) \
    ENTRADA(Elgin_DataHoraUltimoDocumentoMFD) \
    ENTRADA(Elgin_DataMovimento, char*) \
    ENTRADA(Elgin_DataMovimentoUltimaReducaoMFD) \
    ENTRADA(Elgin_Descontos) \
    ENTRADA(Elgin_DownloadMF) \
    ENTRADA(Elgin_DownloadMFD, const char*, const char*, const char*, const char*, const char*) \
    ENTRADA(Elgin_EfetuaFormaPagamento, const char*, const char*) \
    ENTRADA(Elgin_EfetuaFormaPagamentoDescricaoForma) \
    ENTRADA(Elgin_EfetuaFormaPagamentoMFD, const char*, const char*, const char*, const char*) \
    ENTRADA(Elgin_EfetuaRecebimentoNaoFiscalMFD, const char*, const char*) \
    ENTRADA(Elgin_EspacoEntreLinhas) \
    ENTRADA(Elgin_EstornoFormasPagamento, const char*, const char*, const char*) \
    ENTRADA(Elgin_EstornoNaoFiscalVinculadoMFD) \
    ENTRADA(Elgin_ExecutaComando) \
    ENTRADA(Elgin_ExecutaLeitura) \
    ENTRADA(Elgin_FechaComprovanteNaoFiscalVinculado) \
    ENTRADA(Elgin_FechaCupom) \
    ENTRADA(Elgin_FechaCupomResumido) \
    ENTRADA(Elgin_FechamentoDoDia) \
    ENTRADA(Elgin_FechaPortaSerial) \
    ENTRADA(Elgin_FechaRecebimentoNaoFiscalMFD, const char*) \
    ENTRADA(Elgin_FechaRelatorioGerencial) \
    ENTRADA(Elgin_FlagsFiscais, int*) \
    ENTRADA(Elgin_FlagsFiscaisStr) \
    ENTRADA(Elgin_FormatoDadosMFD, const char*, const char*, const char*, const char*, const char*, const char*, const char*) \
    ENTRADA(Elgin_GeraArquivoATO17Binario) \
    ENTRADA(Elgin_GeraRFDBinario, const char*, const char*, int, int, const char*) \
    ENTRADA(Elgin_GeraRFDBinarioRJ) \
    ENTRADA(Elgin_GrandeTotal, char*) \
    ENTRADA(Elgin_GrandeTotalUltimaReducaoMFD) \
    ENTRADA(Elgin_HabilitaDesabilitaRetornoEstendidoMFD, const char*) \
    ENTRADA(Elgin_IdentificaConsumidor) \
    ENTRADA(Elgin_ImprimeCheque) \
    ENTRADA(Elgin_ImprimeChequeMFD) \
    ENTRADA(Elgin_ImprimeConfiguracoesImpressora) \
    ENTRADA(Elgin_ImprimeCopiaCheque) \
    ENTRADA(Elgin_ImprimeDepartamentos) \
    ENTRADA(Elgin_IncluiCidadeFavorecido) \
    ENTRADA(Elgin_IniciaFechamentoCupom, const char*, const char*, const char*) \
    ENTRADA(Elgin_IniciaFechamentoCupomMFD) \
    ENTRADA(Elgin_IniciaFechamentoRecebimentoNaoFiscalMFD, const char*, const char*, const char*, const char*) \
    ENTRADA(Elgin_InicioFimCOOsMFD, char*, char*) \
    ENTRADA(Elgin_InicioFimGTsMFD) \
    ENTRADA(Elgin_InscricaoEstadualMFD) \
    ENTRADA(Elgin_InscricaoMunicipalMFD) \
    ENTRADA(Elgin_LeArquivoRetorno) \
    ENTRADA(Elgin_LeCodigoNacionalIdentificacaoECF, char*) \
    ENTRADA(Elgin_LeIndicadores) \
    ENTRADA(Elgin_LeituraCheque) \
    ENTRADA(Elgin_LeituraMemoriaFiscalData, const char*, const char*, const char*) \
    ENTRADA(Elgin_LeituraMemoriaFiscalReducao, const char*, const char*, const char*) \
    ENTRADA(Elgin_LeituraMemoriaFiscalSerialData, const char*, const char*, const char*) \
    ENTRADA(Elgin_LeituraMemoriaFiscalSerialReducao, const char*, const char*, const char*) \
    ENTRADA(Elgin_LeituraX) \
    ENTRADA(Elgin_LeituraXSerial) \
    ENTRADA(Elgin_LeMemoriasBinario) \
    ENTRADA(Elgin_LeNomeRelatorioGerencial) \
    ENTRADA(Elgin_LeParametrosPAF) \
    ENTRADA(Elgin_LeStatusGeraBinario) \
    ENTRADA(Elgin_LinhasEntreCupons, int) \
    ENTRADA(Elgin_MapaResumo) \
    ENTRADA(Elgin_MapaResumoMFD) \
    ENTRADA(Elgin_MarcaModeloTipoImpressoraMFD, char*, char*, char*) \
    ENTRADA(Elgin_MinutosEmitindoDocumentosFiscaisMFD) \
    ENTRADA(Elgin_MinutosImprimindo) \
    ENTRADA(Elgin_MinutosLigada) \
    ENTRADA(Elgin_ModeloImpressora, char*) \
    ENTRADA(Elgin_NomeiaDepartamento) \
    ENTRADA(Elgin_NomeiaRelatorioGerencialMFD) \
    ENTRADA(Elgin_NomeiaTotalizadorNaoSujeitoIcms) \
    ENTRADA(Elgin_NumeroCaixa, char*) \
    ENTRADA(Elgin_NumeroCupom, char*) \
    ENTRADA(Elgin_NumeroCuponsCancelados) \
    ENTRADA(Elgin_NumeroIntervencoes, char*) \
    ENTRADA(Elgin_NumeroLoja, char*) \
    ENTRADA(Elgin_NumeroOperacoesNaoFiscais, char*) \
    ENTRADA(Elgin_NumeroReducoes, char*) \
    ENTRADA(Elgin_NumeroSerie, char*) \
    ENTRADA(Elgin_NumeroSerieCriptografado) \
    ENTRADA(Elgin_NumeroSerieDescriptografado) \
    ENTRADA(Elgin_NumeroSerieMemoriaMFD, char*) \
    ENTRADA(Elgin_NumeroSubstituicoesProprietario, char*) \
    ENTRADA(Elgin_PercentualLivreMFD) \
    ENTRADA(Elgin_ProgramaAliquota) \
    ENTRADA(Elgin_ProgramaArredondamento) \
    ENTRADA(Elgin_ProgramaBaudRate) \
    ENTRADA(Elgin_ProgramaCaracterAutenticacao) \
    ENTRADA(Elgin_ProgramaFormaPagamentoMFD, const char*, const char*) \
    ENTRADA(Elgin_ProgramaHorarioVerao) \
    ENTRADA(Elgin_ProgramaIdAplicativoMFD) \
    ENTRADA(Elgin_ProgramaMoedaPlural) \
    ENTRADA(Elgin_ProgramaMoedaSingular) \
    ENTRADA(Elgin_ProgramaOperador) \
    ENTRADA(Elgin_ProgramaTruncamento) \
    ENTRADA(Elgin_RecebimentoNaoFiscal) \
    ENTRADA(Elgin_ReducaoZ, const char*, const char*) \
    ENTRADA(Elgin_ReducoesRestantesMFD) \
    ENTRADA(Elgin_RegistrosTipo60) \
    ENTRADA(Elgin_ReimpressaoNaoFiscalVinculadoMFD) \
    ENTRADA(Elgin_RelatorioGerencial) \
    ENTRADA(Elgin_RelatorioSintegraMFD) \
    ENTRADA(Elgin_RelatorioTipo60Analitico) \
    ENTRADA(Elgin_RelatorioTipo60AnaliticoMFD) \
    ENTRADA(Elgin_RelatorioTipo60Mestre) \
    ENTRADA(Elgin_ResetaImpressora) \
    ENTRADA(Elgin_RetornoAliquotas) \
    ENTRADA(Elgin_RetornoImpressora, int*, char*) \
    ENTRADA(Elgin_Sangria, const char*) \
    ENTRADA(Elgin_SegundaViaNaoFiscalVinculadoMFD) \
    ENTRADA(Elgin_SimboloMoeda) \
    ENTRADA(Elgin_StatusEstendidoMFD, int*) \
    ENTRADA(Elgin_SubTotal, char*) \
    ENTRADA(Elgin_SubTotalComprovanteNaoFiscalMFD) \
    ENTRADA(Elgin_Suprimento, const char*, const char*) \
    ENTRADA(Elgin_TamanhoTotalMFD) \
    ENTRADA(Elgin_TempoOperacionalMFD) \
    ENTRADA(Elgin_TerminaFechamentoCupom, const char*) \
    ENTRADA(Elgin_TerminaFechamentoCupomCodigoBarrasMFD) \
    ENTRADA(Elgin_TotalDiaTroco) \
    ENTRADA(Elgin_TotalDocTroco) \
    ENTRADA(Elgin_TotalIcmsCupom) \
    ENTRADA(Elgin_TotalLivreMFD) \
    ENTRADA(Elgin_UltimoItemVendido) \
    ENTRADA(Elgin_UsaComprovanteNaoFiscalVinculado, const char*) \
    ENTRADA(Elgin_UsaRelatorioGerencialMFD, const char*) \
    ENTRADA(Elgin_ValorFormaPagamento) \
    ENTRADA(Elgin_ValorFormaPagamentoMFD) \
    ENTRADA(Elgin_ValorPagoUltimoCupom) \
    ENTRADA(Elgin_ValorTotalizadorNaoFiscal) \
    ENTRADA(Elgin_ValorTotalizadorNaoFiscalMFD) \
    ENTRADA(Elgin_VendaBruta, char*) \
    ENTRADA(Elgin_VendaLiquida) \
    ENTRADA(Elgin_VendeItem, const char*, const char*, const char*, const char*, const char*, int, const char*, const char*, const char*) \
    ENTRADA(Elgin_VendeItemDepartamento) \
    ENTRADA(Elgin_VerificaAliquotasICMS, char*) \
    ENTRADA(Elgin_VerificaAliquotasIss) \
    ENTRADA(Elgin_VerificaDepartamentos) \
    ENTRADA(Elgin_VerificaEstadoGaveta, int*) \
    ENTRADA(Elgin_VerificaEstadoGavetaStr) \
    ENTRADA(Elgin_VerificaEstadoImpressora, int*, int*, int*) \
    ENTRADA(Elgin_VerificaEstadoImpressoraMFD, int*, int*, int*, int*) \
    ENTRADA(Elgin_VerificaEstadoImpressoraStr) \
    ENTRADA(Elgin_VerificaFormasPagamento) \
    ENTRADA(Elgin_VerificaFormasPagamentoMFD, char*) \
    ENTRADA(Elgin_VerificaImpressoraLigada) \
    ENTRADA(Elgin_VerificaIndiceAliquotasICMS) \
    ENTRADA(Elgin_VerificaIndiceAliquotasIss, char*) \
    ENTRADA(Elgin_VerificaModoOperacao) \
    ENTRADA(Elgin_VerificaRecebimentoNaoFiscal) \
    ENTRADA(Elgin_VerificaRecebimentoNaoFiscalMFD) \
    ENTRADA(Elgin_VerificaReducaoZAutomatica) \
    ENTRADA(Elgin_VerificaRelatorioGerencialMFD) \
    ENTRADA(Elgin_VerificaSensorPoucoPapelMFD) \
    ENTRADA(Elgin_VerificaStatusCheque) \
    ENTRADA(Elgin_VerificaTipoImpressora, int*) \
    ENTRADA(Elgin_VerificaTipoImpressoraStr) \
    ENTRADA(Elgin_VerificaTotalizadoresNaoFiscais) \
    ENTRADA(Elgin_VerificaTotalizadoresNaoFiscaisMFD) \
    ENTRADA(Elgin_VerificaTotalizadoresParciais, char*) \
    ENTRADA(Elgin_VerificaTotalizadoresParciaisMFD) \
    ENTRADA(Elgin_VerificaTruncamento) \
    ENTRADA(Elgin_VerificaZPendente, int*) \
    ENTRADA(Elgin_VersaoFirmware, char*) \
    ENTRADA(Wind_AcionaGaveta) \
    ENTRADA(Wind_AcionaGuilhotina) \
    ENTRADA(Wind_AcionaGuilhotinaParcial) \
    ENTRADA(Wind_AjustaLarguraPapel) \
    ENTRADA(Wind_ConfiguraCodigoBarras) \
    ENTRADA(Wind_EnviaBuffer) \
    ENTRADA(Wind_EnviaBufferFormatado) \
    ENTRADA(Wind_EnviaComando) \
    ENTRADA(Wind_ImprimeBitmap) \
    ENTRADA(Wind_ImprimeBmpEspecial) \
    ENTRADA(Wind_ImprimeCodigoBarrasCODABAR) \
    ENTRADA(Wind_ImprimeCodigoBarrasCODE128) \
    ENTRADA(Wind_ImprimeCodigoBarrasCODE39) \
    ENTRADA(Wind_ImprimeCodigoBarrasCODE93) \
    ENTRADA(Wind_ImprimeCodigoBarrasEAN13) \
    ENTRADA(Wind_ImprimeCodigoBarrasEAN8) \
    ENTRADA(Wind_ImprimeCodigoBarrasISBN) \
    ENTRADA(Wind_ImprimeCodigoBarrasITF) \
    ENTRADA(Wind_ImprimeCodigoBarrasMSI) \
    ENTRADA(Wind_ImprimeCodigoBarrasPDF417) \
    ENTRADA(Wind_ImprimeCodigoBarrasPLESSEY) \
    ENTRADA(Wind_ImprimeCodigoBarrasUPCA) \
    ENTRADA(Wind_ImprimeCodigoBarrasUPCE) \
    ENTRADA(Wind_VerificaEstadoGaveta) \
    ENTRADA(Wind_VerificaFimPapel) \
    ENTRADA(Wind_VerificaPoucoPapel) \
    ENTRADA(RFD_ConvertedaMFD) \
    ENTRADA(RFD_ConvertedaMFDData) \
    ENTRADA(Elgin_GeraRegistrosSpedMFD)

// Turns the list above into TEntradasElgin, whose parameter types come from the list and not from
// the library itself. Neither the compiler nor dlsym can compare the two, since dlsym finds a
// function by name alone: a wrong type or a missing argument still builds and binds, and shows
// only when the call is made. Before calling an entry listed by its bare name, check the maker's
// signature and write its types there. Elgin_VendeItem, for example, takes nine arguments, and the
// sixth is an int among texts, so swapping neighbours changes what the printer receives.
ECF_DEFINIR_ENTRADAS(TEntradasElgin, ELGIN_ENTRADAS)
