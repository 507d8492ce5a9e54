#include "orders/edicoes/uRegistroEdicoes.h"

#include "orders/edicoes/fmCadOrcamentos_Korvane.h"
#include "orders/edicoes/fmCadOrcamentos_Marvesa.h"
#include "orders/edicoes/fmCadOrcamentos_Nexo.h"
#include "orders/edicoes/fmCadOrcamentos_Quental.h"
#include "orders/edicoes/fmCadOrcamentos_Teslin.h"
#include "shell/main/FormRegistry.h"

namespace {

template <class Form>
void Registrar(const char* nome)
{
    FormRegistry().RegisterForm(QLatin1String(nome), []() -> QWidget* { return new Form; });
}

}  // namespace

void RegisterEdicoes()
{
    Registrar<TfrmCadOrcamentos_Marvesa>("TfrmCadOrcamentos_Marvesa");
    Registrar<TfrmCadOS_Marvesa>("TfrmCadOS_Marvesa");
    Registrar<TfrmCadOrcamentos_Nexo>("TfrmCadOrcamentos_Nexo");
    Registrar<TfrmCadOS_Nexo>("TfrmCadOS_Nexo");
    Registrar<TfrmCadOrcamentos_Quental>("TfrmCadOrcamentos_Quental");
    Registrar<TfrmCadOS_Quental>("TfrmCadOS_Quental");
    Registrar<TfrmCadOrcamentos_Teslin>("TfrmCadOrcamentos_Teslin");
    Registrar<TfrmCadOS_Teslin>("TfrmCadOS_Teslin");
    Registrar<TfrmCadOrcamentos_Korvane>("TfrmCadOrcamentos_Korvane");
    Registrar<TfrmCadOS_Korvane>("TfrmCadOS_Korvane");
}
