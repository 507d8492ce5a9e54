#pragma once

#include "core/bizobj/CodDescBizObj.h"

// The product classes (groups) with their commissions and maximum discounts (table CLASSES).
class TProdClasses : public TCodDescBizObj {
    Q_OBJECT
public:
    explicit TProdClasses(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                          TIBTransaction* transaction = nullptr);

    // The class of that code, any company; a Null or empty key looks for a class without code.
    bool OpenByKey(const QVariant& key) override;
    bool OpenAll(const QString& orderBy, int filter) override;
    bool Exists(const QVariant& key) override;
    void qryDadosAfterOpen(TDataSet& dataSet) override;

    // Largest discount (percent) of a cash sale, and of a sale on instalments.
    double GetDescontoMax();
    double GetDescontoMaxAP();

    // The largest discount of a class for the order's payment: 0 when the class is not found.
    static double DescontoMaximoDaClasse(const QVariant& classe, bool pagamentoAVista);

private:
    void qryDadosNewRecord(TDataSet& dataSet);
    void qryDadosBeforePost(TDataSet& dataSet);
};
