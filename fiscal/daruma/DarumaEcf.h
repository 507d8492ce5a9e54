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
    // Every driver operation TCustomECF leaves to its drivers (ECF_OPERACOES_DRIVER, CustomECF.h).
    ECF_OPERACOES_DRIVER(ECF_OPERACAO_SOBRESCRITA)
    void DoEstornarVinculado(const QString& texto1, const QString& texto2, const QString& texto3,
                             const QString& texto4, const QString& texto5, const QString& texto6,
                             const QString& texto7) override;
    void DoEntrarModoTEF() override;
    void DoSairModoTEF() override;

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
