/*
 * Joins the order, product, register and report modules to the main window and the start-up, so
 * that those two can open forms without including them. Most modules join through a Register call;
 * a few hooks are filled here directly, with a function or a lambda stored for later use. Nothing
 * is opened at this point: the stored functions do their work when they are called. The program's
 * main calls it after the application object exists and before RunOficinex, which relies on the
 * hooks being filled.
 */
#include "app/programa/RegistroPrograma.h"

#include "orders/aprovacao/uRegistroAprovacao.h"
#include "orders/conclusao/uRegistroMovOS.h"
#include "orders/edicoes/uRegistroEdicoes.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "orders/forms/fmDlgAbrirModelo.h"
#include "orders/forms/fmLanIncidenc.h"
#include "orders/forms/qrCheckList.h"
#include "orders/forms/qrCheckList_MOTO.h"
#include "orders/listas/uRegistroListas.h"
#include "orders/relatorios/fmDlgComissaoServicos.h"
#include "orders/relatorios/fmDlgComissaoServicos_Nexo.h"
#include "orders/relatorios/fmDlgComissoes_OS_Orcamentos.h"
#include "orders/relatorios/fmDlgParamRelTempoDeServico.h"
#include "orders/relatorios/fmIncidPadrao.h"
#include "orders/relatorios/fmIncidPadrao_RM_Marvesa.h"
#include "orders/relatorios/fmResDiarioMovEstoque.h"
#include "orders/relatorios/uRegistroResumoPedidos.h"
#include "platform/rtl/Variants.h"
#include "products/cotacoes/uRegistroCotacao.h"
#include "products/dialogs/fmDlgNovoProduto.h"
#include "products/estoquelojas/fmDlgConEstoqueLojas.h"
#include "products/fotos/fmDlgProductImageView.h"
#include "products/estatisticas/uRegistroEstatisticaProduto.h"
#include "products/inventario/uGeracaoInventarioTask.h"
#include "products/pesquisa/fmDlgPesquisaProduto.h"
#include "products/pesquisa/uRegistroPesquisaProduto.h"
#include "products/produtos/dmBaseProdutos.h"
#include "products/solicitacoes/uRegistroSolicitacao.h"
#include "registers/clientesform/fmCadClientes.h"
#include "registers/lugares/dmCEPs.h"
#include "registers/mecanicos/fmCadMecanicos.h"
#include "registers/situacaocliente/fmDlgConsultaSituacaoCliente.h"
#include "registers/situacaocliente/repSituacaoCliente.h"
#include "registers/situacoes/fmCadSituacoes.h"
#include "registers/veiculos/fmCadFrota.h"
#include "registers/veiculos/fmCadVeiculos.h"
#include "registers/veiculos/fmCadVeiculosSimplificado.h"
#include "registers/cadsimplificado/fmDlgCadClienteSimplificado.h"
#include "registers/vendedores/VendedorSenha.h"
#include "registers/veiculostipos/fmCadVeiculos_Tipos.h"
#include "reports/impressoras/fmDlgConfigImpressoras.h"
#include "shell/main/uVD_Dialogs.h"
#include "shell/startup/StartupRegistry.h"

void RegisterProgram()
{
    // The flag is read and written without a lock, so calls must come from one thread; the
    // program's main makes its call before RunOficinex.
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations, not after them: a call made from inside one of them returns at
    // once instead of starting the list again. If one throws, the later ones stay undone and a
    // second call does not resume them.
    registered = true;
    RegisterFormVeiculosTipos();
    RegisterFormSituacoes();
    RegisterVendedorSenha();
    RegisterFormMecanicos();
    RegisterFormVeiculos();
    RegisterCadVeiculosSimplificado();
    RegisterAbrirModelo();
    RegisterCheckList();
    RegisterCheckList_MOTO();
    RegisterCadClienteSimplificado();
    RegisterFormFrota();
    // The client search's situation request opens the situation dialog, which prints its report.
    RegisterSituacaoCliente();
    RegisterRelatorioSituacaoCliente();
    RegisterConfigImpressoras();
    RegisterFormClientes();
    // A launcher is one assignable slot, so this assignment replaces whatever InputNovoProduto
    // held before.
    DialogLaunchers().InputNovoProduto = ExecuteNovoProduto;
    RegisterPesquisaProduto();
    RegisterEnviarCotacao();
    RegisterEstoqueLojas();
    RegisterProductImageView();
    RegisterEstatisticaProduto();
    RegisterRelTempoDeServico();
    RegisterIncidPadrao();
    RegisterIncidPadrao_RM_Marvesa();
    // "6. Lançamento de Incidências Padrão".
    RegisterLanIncidenc();
    RegisterComissaoServicos();
    RegisterAprovacaoOrcamento();
    RegisterResDiarioMovEstoque();
    RegisterComissoes_OS_Orcamentos();
    RegisterComissaoServicos_Nexo();
    // The lambda captures nothing, so it can outlive this function without holding a dangling
    // reference; everything it needs comes in with each call.
    SetCarregadorSemelhantes([](TDataSet& destino, const QString& codigo, const IBundlePtr& opcoes,
                                const QString& empresa) {
        // A new TBaseProdutos is made for each load and destroyed when the call returns, so no
        // state passes from one load to the next. The caller gets its result through destino.
        TBaseProdutos produtos;
        produtos.CarregarSemelhantes(destino, codigo, nullptr, opcoes, empresa);
    });
    // The postal codes that the register forms fill addresses from, opened empty.
    StartupRegistry().CEPS = {[] {
                                  // The first of a pair: this function opens the postal codes and
                                  // FreeGlobalCEPS releases them. The new object must be handed
                                  // over before the next line, which reaches it through CEPS();
                                  // ownership moves with the unique_ptr.
                                  SetGlobalCEPS(std::make_unique<TCEPS>());
                                  CEPS().OpenByKey(VarNull());
                              },
                              FreeGlobalCEPS};
    // The monthly inventory of the current company, in the background.
    StartupRegistry().CreateGeracaoInventarioTask = [] { return CreateGeracaoInventarioTask(); };
    // "Arquivo > Solicitação de Compra".
    RegisterSolicitacaoCompra();
    // "Relatórios": the order summaries.
    RegisterResumoPedidos();
    // "&4. Concluir OS" (F9): the service-order conclusion.
    RegisterMovOS();
    // "&5. Cancelar/Estornar OS", "&7. Abrir OS" (Ctrl+F11) and "&8. Abrir Orcamento" (Ctrl+F10).
    RegisterListas();
    // The quote (form code 5) and service-order (form code 6) forms.
    RegisterCadOrcamentos();
    // The customer editions' quote and service-order forms, opened by the edition's form codes.
    RegisterEdicoes();
}
