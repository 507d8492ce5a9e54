/*
 * Fills the client row with company data looked up by CNPJ. Carregar checks the number, runs the
 * lookup and finds the city's code before it touches the row, so each early return shows a message
 * and leaves the row as it was. On success the fields are set through Preencher, and the row stays
 * in edit or insert state for the caller to post or cancel.
 */
#include "registers/clientesform/CargaReceita.h"

#include <QCoreApplication>

#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "core/validators/Validador.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalSeam.h"
#include "registers/lugares/dmCidades.h"
#include "remote/receita/ConsultaCNPJ.h"

namespace {

const QString kCaption = QStringLiteral("Cadastro de clientes");

void Caixa(const QString& titulo, const QString& texto, QMessageBox::Icon icone)
{
    TMessageRequest box;
    box.Title = titulo;
    box.Text = texto;
    box.Icon = icone;
    ShowMessageBox(box);
}

}  // namespace

TCargaReceita::TCargaReceita(TDataSet& cliente, TConsulta consulta)
    : cliente_(cliente), consulta_(std::move(consulta))
{
    // The default builds its TConsultaCNPJ at each call, so the local configuration is read when a
    // lookup runs, not when this object is constructed. A function given by the caller replaces it
    // entirely.
    if (!consulta_)
        consulta_ = [](const QString& cnpj) { return TConsultaCNPJ::FromLocalConfig(GetLocalConfig()).Consultar(cnpj); };
}

void TCargaReceita::Preencher(const QString& campo, const QVariant& valor)
{
    TField& field = cliente_.FieldByName(campo);
    // Text is trimmed and cut to the field's size: with Size 60, an answer of 75 characters keeps
    // its first 60. Other types, and fields with no size, get the value as it is.
    if (valor.typeId() == QMetaType::QString && field.Size > 0)
        field.SetAsString(valor.toString().trimmed().left(field.Size));
    else
        field.SetValue(valor);
}

bool TCargaReceita::Carregar(bool pessoaFisica, const QString& cnpj)
{
    if (pessoaFisica) {
        Caixa(QCoreApplication::applicationName(),
              QStringLiteral("Atenção! A Receita federal desativou este serviço. Consequentemente, não é possível "
                             "realizar a consulta de CPF por este canal"),
              QMessageBox::Information);
        return false;
    }
    // Compared with the caught message to choose the icon, information for this text and critical
    // for other validation errors, so the wording here must match the one thrown.
    const QString branco = QStringLiteral("Informe um CNPJ válido e tente novamente");
    TDadosCNPJ dados;
    try {
        // Called only for its check, the result is dropped: an EValidationError from it skips the
        // lookup.
        TConsultaCNPJ::Digitos(cnpj);
        dados = consulta_(cnpj);
    } catch (const EValidationError& error) {
        const bool vazio = error.Message() == branco;
        Caixa(kCaption, error.Message(), vazio ? QMessageBox::Information : QMessageBox::Critical);
        return false;
    } catch (const Exception& error) {
        // Network failures, time-outs and odd answers: told as they come, nothing changes.
        Caixa(QStringLiteral("Erro"), error.Message(), QMessageBox::Critical);
        return false;
    }

    if (!dados.Ativa) {
        Caixa(QCoreApplication::applicationName(), QStringLiteral("Empresa inativa"), QMessageBox::Warning);
        return false;
    }
    TCidades cidades;
    // Searched by name together with the state's code, because cities in different states can
    // share a name.
    if (!cidades.OpenByDescricaoUF(dados.Cidade, TUFs::GetCodigoIBGE(dados.UF))) {
        Caixa(QStringLiteral("Aviso"), QStringLiteral("Cidade não localizada: %1-%2").arg(dados.Cidade, dados.UF),
              QMessageBox::Warning);
        return false;
    }
    const QString municipio = cidades.GetDataSet().FieldByName(QStringLiteral("CIDADE_COD_IBGE")).AsString();

    // A row already being inserted or edited is kept in that state, along with whatever was typed
    // in fields not filled below.
    if (cliente_.State() == TDataSetState::dsBrowse)
        cliente_.Edit();
    // The CNPJ is stored as the caller passed it, not reduced to digits here.
    Preencher(QStringLiteral("ACGC"), cnpj);
    Preencher(QStringLiteral("ANOME"), dados.RazaoSocial);
    Preencher(QStringLiteral("AAPELIDO"), dados.Fantasia);
    Preencher(QStringLiteral("ACEP"), dados.Cep);
    Preencher(QStringLiteral("AENDERECO"), dados.Logradouro);
    Preencher(QStringLiteral("NNUMERO"), dados.Numero);
    Preencher(QStringLiteral("ABAIRRO"), dados.Bairro);
    Preencher(QStringLiteral("APONTO_REFERENCIA"), dados.Complemento);
    Preencher(QStringLiteral("COD_MUNICIPIO"), municipio);
    Preencher(QStringLiteral("AUF"), dados.UF);
    return true;
}
