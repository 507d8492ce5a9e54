/*
 * Takes a file into a client's attachment rows and brings a stored one back out as a file that can
 * be opened. Inserir drives the way in: Validar first, then the preview and RedimensionarJpeg for
 * JPEGs, then the size limit, and only after that is a row appended and posted. GravarParaAbrir is
 * the way out and works on the row the dataset currently stands on. Files written on either path
 * get their names from TPastaTemporaria::Arquivo, which runs them through NomeSeguro. The dataset
 * and the folder are held by reference, so both must outlive the TAnexosCliente.
 */
#include "registers/clientesform/AnexosCliente.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/errors/Errors.h"
#include "core/text/FileUtils.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/WholeFile.h"
#include "platform/ui/ModalSeam.h"

TPastaTemporaria::TPastaTemporaria()
    : dir_(std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("oficinex-XXXXXX"))))
{
    // QTemporaryDir reports a failed creation only through isValid, so it becomes an exception
    // here and a constructed object has its folder.
    if (!dir_->isValid())
        throw EAplicacaoLocalError(QStringLiteral("Não foi possível criar a pasta temporária do programa"));
}

// Defined here because the header only forward-declares QTemporaryDir, and unique_ptr needs the
// complete type to delete it.
TPastaTemporaria::~TPastaTemporaria() = default;

QString TPastaTemporaria::Path() const
{
    return dir_->path();
}

QString TPastaTemporaria::Arquivo(const QString& nome) const
{
    return QDir(dir_->path()).filePath(TAnexosCliente::NomeSeguro(nome));
}

TPastaTemporaria& PastaTemporariaPrograma()
{
    // Created on the first call, so a failure to make the folder surfaces there and the next call
    // tries again.
    static TPastaTemporaria pasta;
    return pasta;
}

TAnexosCliente::TAnexosCliente(TDataSet& anexos, TPastaTemporaria& pasta) : anexos_(anexos), pasta_(pasta) {}

bool TAnexosCliente::IsJpeg(const QString& arquivo)
{
    const QString nome = QFileInfo(arquivo).fileName();
    const int ponto = nome.lastIndexOf(u'.');
    if (ponto < 0)
        return false;
    // Taken from the last dot: "foto.casa.JPG" gives ".JPG" and matches.
    const QString extensao = nome.mid(ponto);
    return extensao.compare(QStringLiteral(".jpg"), Qt::CaseInsensitive) == 0
           || extensao.compare(QStringLiteral(".jpeg"), Qt::CaseInsensitive) == 0;
}

QString TAnexosCliente::NomeSeguro(const QString& nomeArquivo)
{
    QString nome = nomeArquivo;
    // With backslashes turned into slashes, a Windows path is cut on every platform: "C:\docs\nota
    // 1.pdf" leaves "nota 1.pdf".
    nome.replace(u'\\', u'/');
    nome = nome.mid(nome.lastIndexOf(u'/') + 1);
    QString limpo;
    for (const QChar c : nome)
        limpo += (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u' ') ? c : QChar(u'_');
    // Leading dots would hide the file on Unix and a leading hyphen could be read as an option:
    // "..-a:b.pdf" is "..-a_b.pdf" by now and ends as "a_b.pdf".
    while (limpo.startsWith(u'.') || limpo.startsWith(u' ') || limpo.startsWith(u'-'))
        limpo.remove(0, 1);
    limpo = limpo.trimmed().left(120);
    return limpo.isEmpty() ? QStringLiteral("anexo") : limpo;
}

void TAnexosCliente::Validar(const QString& assunto, const QString& arquivo) const
{
    const QString texto = assunto.trimmed();
    // Counted after trimming, so five characters are the minimum: " nota " is refused and "notas"
    // passes.
    if (texto.size() <= 4)
        throw EValidationError(QStringLiteral("Informe um assunto/descrição válido e tente novamente."));
    if (anexos_.Active()) {
        TField& descricao = anexos_.FieldByName(QStringLiteral("DESCRICAO"));
        // The search moves the dataset's own cursor, so the caller's row is bookmarked and linked
        // controls are frozen until it is restored.
        const auto bookmark = anexos_.GetBookmark();
        bool repetido = false;
        anexos_.DisableControls();
        for (anexos_.First(); !anexos_.Eof() && !repetido; anexos_.Next())
            repetido = descricao.AsString().trimmed().compare(texto, Qt::CaseInsensitive) == 0;
        if (anexos_.BookmarkValid(bookmark))
            anexos_.GotoBookmark(bookmark);
        anexos_.EnableControls();
        // Thrown only after the cursor and the controls are back in place.
        if (repetido)
            throw EValidationError(
                QStringLiteral("Já existe um anexo com este mesmo assunto/descrição, informe outro e tente novamente."));
    }
    if (arquivo.trimmed().isEmpty() || !QFileInfo(arquivo).isFile())
        throw EValidationError(QStringLiteral("O arquivo a ser anexado não foi localizado"));
}

QString TAnexosCliente::RedimensionarJpeg(const QString& arquivo, int escala, int compressao,
                                          const QString& sufixo) const
{
    // completeBaseName drops just the last extension: "foto.casa.jpg" with the default suffix
    // becomes "foto.casa.tmp".
    const QString destino = pasta_.Arquivo(QFileInfo(arquivo).completeBaseName() + sufixo);
    Recodificar(arquivo, destino, escala, compressao);
    return destino;
}

void TAnexosCliente::Recodificar(const QString& origem, const QString& destino, int escala, int compressao)
{
    // The scaled picture passes through a file beside the target, in the private folder.
    const QString escalado = destino + QStringLiteral(".escala.jpg");
    try {
        ResizeJPEG(origem, escalado, escala);
        // The last argument is a quality, the inverse of compression: compressao 60 gives quality
        // 40.
        CompressJPEG(escalado, destino, 100 - compressao);
    } catch (...) {
        QFile::remove(escalado);
        throw;
    }
    QFile::remove(escalado);
}

TAnexosCliente::TResultado TAnexosCliente::Inserir(const QString& assunto, const QString& arquivo,
                                                   const QVariant& clienteId, const QVariant& usuarioId,
                                                   const TPreview& preview)
{
    Validar(assunto, arquivo);
    QString anexar = arquivo;
    QString temporario;
    // Without a preview function a JPEG is attached unchanged, like any other file.
    if (IsJpeg(arquivo) && preview) {
        int escala = 100;
        int compressao = 60;
        if (!preview(arquivo, escala, compressao))
            return TResultado::Cancelado;
        temporario = RedimensionarJpeg(arquivo, escala, compressao);
        anexar = temporario;
    }
    // Deletes the resized copy on every exit from here on, refusals and exceptions included. The
    // path stays empty when no copy was made, so the user's own file is not touched.
    struct TRemove {
        QString path;
        ~TRemove()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } remove{temporario};

    // Measured on the file that will be stored, so a large picture can pass once reduced. The
    // limit is 2 * 1024 * 1024 bytes, and a file of exactly that size is accepted.
    if (QFileInfo(anexar).size() > TamanhoMaximo) {
        TMessageRequest box;
        box.Title = QStringLiteral("Anexar arquivos");
        box.Text = QStringLiteral("O arquivo selecionado excede o limite de tamanho de %1 MB").arg(2);
        box.Icon = QMessageBox::Critical;
        ShowMessageBox(box);
        return TResultado::Recusado;
    }
    QFile file(anexar);
    if (!file.open(QIODevice::ReadOnly))
        throw EValidationError(QStringLiteral("O arquivo a ser anexado não foi localizado"));
    const QByteArray conteudo = file.readAll();
    file.close();

    anexos_.Append();
    try {
        anexos_.FieldByName(QStringLiteral("CLIENTE_ID")).SetValue(clienteId);
        anexos_.FieldByName(QStringLiteral("USUARIO_ID")).SetValue(usuarioId);
        anexos_.FieldByName(QStringLiteral("DATA_HORA")).SetAsDateTime(QDateTime::currentDateTime());
        anexos_.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(assunto);
        anexos_.FieldByName(QStringLiteral("CONTEUDO")).SetValue(conteudo);
        // The name comes from the chosen file, not the resized copy, so "foto.jpg" is not stored
        // as "foto.tmp".
        anexos_.FieldByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(QFileInfo(arquivo).fileName());
        anexos_.Post();
    } catch (...) {
        // Drops the half-filled row so that the dataset does not stay in insert state, then passes
        // the error on.
        anexos_.Cancel();
        throw;
    }
    return TResultado::Anexado;
}

QString TAnexosCliente::GravarParaAbrir(const std::function<QByteArray()>& conteudo) const
{
    const QString destino = pasta_.Arquivo(anexos_.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString());
    // The path depends only on the stored name, so opening the same attachment again replaces its
    // earlier copy.
    QFile::remove(destino);
    const QByteArray bytes = conteudo ? conteudo() : anexos_.FieldByName(QStringLiteral("CONTEUDO")).AsBytes();
    // A cut copy (full disk) is not opened as if it were the attachment: none is left.
    if (!WriteWholeFile(destino, bytes))
        throw EAplicacaoLocalError(QStringLiteral("Não foi possível gravar o anexo na pasta temporária"));
    return destino;
}
