/*
 * Gives named access to the text fields of the current person row, through the inherited Text and
 * SetText with a fixed field name for each accessor. Opening the query puts input masks on the
 * document fields. LoadFoto takes the row's picture or falls back to a process-wide provider,
 * which a mutex guards because it may be replaced while another thread asks for an image.
 */
#include "core/bizobj/Pessoas.h"

#include <mutex>

#include "core/logger/Logger.h"

namespace {
std::mutex semFotoMutex;
TSemFotoProvider semFotoProvider;
}  // namespace

void SetSemFotoProvider(TSemFotoProvider provider)
{
    std::lock_guard lock(semFotoMutex);
    semFotoProvider = std::move(provider);
}

QImage SemFotoUsuario()
{
    // The lock is held while the provider runs and isn't recursive, so a provider must not call
    // SemFotoUsuario or SetSemFotoProvider itself: it would wait for its own lock.
    std::lock_guard lock(semFotoMutex);
    return semFotoProvider ? semFotoProvider() : QImage();
}

void TPessoas::qryDadosAfterOpen(TDataSet& dataSet)
{
    // The inherited set-up runs first, so the masks below have the last word. FindField answers
    // null for a missing column, which lets statements without these fields open too.
    TAddrBizObj::qryDadosAfterOpen(dataSet);
    // The masks' literal characters are not stored with the value.
    if (TField* cgc = dataSet.FindField(QStringLiteral("ACGC")))
        cgc->EditMask = QStringLiteral("99.999.999/9999-99;0;_");
    // With 12345678909 in the field, the editor shows 123.456.789-09 while the stored value keeps
    // its 11 digits.
    if (TField* cpf = dataSet.FindField(QStringLiteral("ACPF")))
        cpf->EditMask = QStringLiteral("999.999.999-99;0;_");
}

void TPessoas::SetRazaoSocial(const QString& value) { SetText("ARazaoSocial", value); }
QString TPessoas::GetRazaoSocial() { return Text("ARazaoSocial"); }
void TPessoas::SetFantasia(const QString& value) { SetText("AFantasia", value); }
QString TPessoas::GetFantasia() { return Text("AFantasia"); }
void TPessoas::SetApelido(const QString& value) { SetText("AApelido", value); }
QString TPessoas::GetApelido() { return Text("AApelido"); }
void TPessoas::SetTipo(const QString& value) { SetText("ATipo", value); }
QString TPessoas::GetTipo() { return Text("ATipo"); }
void TPessoas::SetCGC(const QString& value) { SetText("ACGC", value); }
QString TPessoas::GetCGC() { return Text("ACGC"); }
void TPessoas::SetCGF(const QString& value) { SetText("ACGF", value); }
QString TPessoas::GetCGF() { return Text("ACGF"); }
void TPessoas::SetCPF(const QString& value) { SetText("ACPF", value); }
QString TPessoas::GetCPF() { return Text("ACPF"); }
void TPessoas::SetRG(const QString& value) { SetText("ARG", value); }
QString TPessoas::GetRG() { return Text("ARG"); }
// This field name has no leading A, unlike those of the other text accessors here.
void TPessoas::SetObservacoes(const QString& value) { SetText("Observacoes", value); }
QString TPessoas::GetObservacoes() { return Text("Observacoes"); }
void TPessoas::SetCodBanco(const QString& value) { SetText("ACodBanco", value); }
QString TPessoas::GetCodBanco() { return Text("ACodBanco"); }
void TPessoas::SetAgencia(const QString& value) { SetText("AAgencia", value); }
QString TPessoas::GetAgencia() { return Text("AAgencia"); }
void TPessoas::SetConta(const QString& value) { SetText("AConta", value); }
QString TPessoas::GetConta() { return Text("AConta"); }
void TPessoas::SetContato(const QString& value) { SetText("AContato", value); }
QString TPessoas::GetContato() { return Text("AContato"); }

void TPessoas::LoadFoto(QImage& bitmap)
{
    GetLogger()->Debug(QStringLiteral("Carregando foto do usuário..."));
    // The data set must be open on the wanted row. For a stored picture the image format is
    // recognised from the bytes themselves.
    TField& foto = FieldByName(QStringLiteral("GFoto"));
    if (foto.IsNull())
        bitmap = SemFotoUsuario();
    else
        bitmap.loadFromData(foto.AsBytes());
    GetLogger()->Debug(QStringLiteral("Foto carregada com sucesso"));
}
