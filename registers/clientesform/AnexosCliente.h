#pragma once

#include <QString>
#include <functional>
#include <memory>

class QTemporaryDir;
class TDataSet;

// A folder of this process alone under the system's temporary folder (owner-only), for opened
// attachments and resized pictures; removed with everything in it when the object goes.
class TPastaTemporaria {
public:
    TPastaTemporaria();
    ~TPastaTemporaria();
    QString Path() const;
    // A file of the folder under a clean base name (never a folder from outside).
    QString Arquivo(const QString& nome) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// The folder of the running program; removed at exit.
TPastaTemporaria& PastaTemporariaPrograma();

// The attachments of one client (rows of CLIENTE_ANEXOS in the client's detail set): the checks
// before a file is attached, the picture resizing, the size limit and the copy opened for reading.
class TAnexosCliente {
public:
    static constexpr qint64 TamanhoMaximo = 2097152;

    // The preview asks scale and compression (percent) for a picture; false cancels.
    using TPreview = std::function<bool(const QString& arquivo, int& escala, int& compressao)>;

    enum class TResultado { Anexado, Cancelado, Recusado };

    TAnexosCliente(TDataSet& anexos, TPastaTemporaria& pasta = PastaTemporariaPrograma());

    // ".jpg" or ".jpeg" in any letter case, nothing else.
    static bool IsJpeg(const QString& arquivo);
    // The file name alone, with every character that could leave the folder or trouble a shell
    // replaced; never empty.
    static QString NomeSeguro(const QString& nomeArquivo);

    // Subject, duplicate subject and file: EValidationError with the clerk's message.
    void Validar(const QString& assunto, const QString& arquivo) const;
    // Validates, lets a picture be resized through the preview, refuses a file over the limit
    // (its message box shown here) and appends and posts the row.
    TResultado Inserir(const QString& assunto, const QString& arquivo, const QVariant& clienteId,
                       const QVariant& usuarioId, const TPreview& preview);
    // The picture scaled and re-encoded (quality 100 - compression) into the private folder.
    QString RedimensionarJpeg(const QString& arquivo, int escala, int compressao,
                              const QString& sufixo = QStringLiteral(".tmp")) const;
    // Scales the picture to `escala` percent and re-encodes it with quality 100 - compressao.
    static void Recodificar(const QString& origem, const QString& destino, int escala, int compressao);
    // Writes the current attachment into the private folder and returns its path; the bytes come
    // from `conteudo` when given (contents read on demand), else from the row.
    QString GravarParaAbrir(const std::function<QByteArray()>& conteudo = {}) const;

private:
    TDataSet& anexos_;
    TPastaTemporaria& pasta_;
};
