#pragma once

#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"

// The payment forms of table FORMAS_PGTO, keyed by a two-character code ("00" is cash). The yes/no
// columns A_VISTA, PGT_FUT, CARTAO, DEBITO and PIX are mirrored in the bit mask FLAGS; saving
// checks the rules a form must keep.
class TFormasPgto : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TFormasPgto(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                         TIBTransaction* transaction = nullptr);

    // Bits of FLAGS.
    enum {
        fNova = 1,
        fRestrita = 2,
        fAVista = 4,
        fPgtFut = 8,
        fCartao = 16,
        fDebito = 32,
        fPix = 64,
        fPermiteDinheiroAPrazo = 128
    };

    // Set by the caller before opening: only active forms (OpenAll), no restricted forms.
    bool SomenteAtivas = false;
    bool OcultarRestritas = false;

    bool OpenByKey(const QVariant& codigo) override;
    // mask -1: every form; else the forms with any of the mask's bits. No company filter.
    bool OpenAll(const QString& orderBy, int mask) override;
    bool Exists(const QVariant& codigo) override;
    void qryDadosAfterOpen(TDataSet& dataSet) override;

    QString GetCodigo();
    QString GetDescricao();
    bool GetInativo();
    bool GetAVista();
    bool GetCartao();
    double GetNDescontoMax();

    // Whether the form of that code is paid on the spot; ERecNotFoundError when there is none.
    static bool IsAVista(const QString& codigo);

    // Raises EValidationError for a value that is not a fiscal payment code.
    static void ValidateCodFiscal(TField& field);
    // The mask with the bit set or cleared.
    static int SetBit(int flags, int bit, bool value);

private:
    void qryDadosNewRecord(TDataSet& dataSet);
    void qryDadosBeforePost(TDataSet& dataSet);
    void MirrorFlag(TField& field, int bit);
    void BandeiraIdChange(TField& field);
    void CodBandeiraChange(TField& field);
    bool OutraFormaDeposito(const QString& codigo);

    // Keep the two brand hooks from calling each other in a loop.
    bool copiandoCodBandeira_ = false;
    bool trocandoCodBandeira_ = false;
};
