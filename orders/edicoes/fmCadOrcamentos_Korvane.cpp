#include "orders/edicoes/fmCadOrcamentos_Korvane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "orders/edicoes/CadOrcamentosKorvane.h"
#include "platform/data/Field.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"

namespace {

const QString kCaptionKorvane = QStringLiteral("Vendaria 6.0 - Módulo de Serviços");

// The receptionist's code and name under the header; the name follows every change of the code.
template <class Controller>
void MontarRecepcionista(TfrmCadOrcamentos& form, TkwEdit*& codigo, TkwEdit*& nome, bool visivel)
{
    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Recepcionista:"), form.Panel2);
    codigo = TfrmCadOrcamentos::Campo(form.Panel2, QStringLiteral("edtRecepcionista"), &form.Controller().DSPedidos,
                         QStringLiteral("ACODUSUARIO"), true);
    nome = new TkwEdit(form.Panel2);
    nome->setObjectName(QStringLiteral("edtNomeRecepcionista"));
    nome->setReadOnly(true);
    nome->setFocusPolicy(Qt::NoFocus);
    QPalette prata = nome->palette();
    prata.setColor(QPalette::Base, QColor(192, 192, 192));
    nome->setPalette(prata);
    rotulo->setBuddy(codigo);
    linha->addWidget(rotulo);
    linha->addWidget(codigo);
    linha->addWidget(nome, 1);
    static_cast<QVBoxLayout*>(form.Panel2->layout())->insertLayout(1, linha);
    for (QWidget* w : std::initializer_list<QWidget*>{rotulo, codigo, nome})
        w->setVisible(visivel);

    TCustomCadOrcamentosController& controller = form.Controller();
    TkwEdit* caixa = nome;
    auto anterior = controller.DSPedidos.OnDataChange;
    controller.DSPedidos.OnDataChange = [anterior, caixa, &controller](TDataSource& source, TField* field) {
        if (anterior)
            anterior(source, field);
        if (field && field->FieldName.compare(QLatin1String("ACODUSUARIO"), Qt::CaseInsensitive) == 0)
            caixa->setText(static_cast<Controller&>(controller).GetNomeRecepcionista());
    };
}

void TitulosKorvane(TfrmCadOrcamentos& form)
{
    form.setWindowTitle(kCaptionKorvane);
    for (QLabel* rotulo : form.Panel2->findChildren<QLabel*>())
        if (rotulo->buddy() == form.dbeVendedor)
            rotulo->setText(QStringLiteral("Vendedor:"));
}

}  // namespace

TfrmCadOrcamentos_Korvane::TfrmCadOrcamentos_Korvane(QWidget* parent)
    : TfrmCadOrcamentos_Teslin(std::make_unique<TCadOrcamentosKorvaneController>(), parent)
{
    setObjectName(QStringLiteral("frmCadOrcamentos_Korvane"));
    TitulosKorvane(*this);
    MontarRecepcionista<TCadOrcamentosKorvaneController>(*this, edtRecepcionista, edtNomeRecepcionista, false);
}

TfrmCadOS_Korvane::TfrmCadOS_Korvane(QWidget* parent)
    : TfrmCadOS_Teslin(std::make_unique<TCadOSKorvaneController>(), parent)
{
    setObjectName(QStringLiteral("frmCadOS_Korvane"));
    TitulosKorvane(*this);
    MontarRecepcionista<TCadOSKorvaneController>(*this, edtRecepcionista, edtNomeRecepcionista, true);
}

REGISTER_SCREEN(TfrmCadOrcamentos_Korvane);
REGISTER_SCREEN(TfrmCadOS_Korvane);
