#pragma once

#include <QVariant>
#include <memory>

#include "core/bundle/Bundle.h"
#include "core/connection/kwIBQuery.h"
#include "reports/base/qrGenHeader.h"

class TQRCheckBox;

// The motorcycle inspection sheet: the order with its client, the vehicle of its plate, the
// accessories, tyres, battery, fuel and remarks. Order, client and vehicle come from its own
// queries; the dialog fills the boxes and the remaining texts.
class TqrCheckList_MOTO : public TqrGenHeader {
public:
    TqrCheckList_MOTO();

    // The order the sheet reads; Null prints it blank.
    void SetPedidoId(const QVariant& pedidoId);

    // Opens the order, then its check-list and the vehicle of the order's plate.
    void qrGenericoBeforePrint(bool& printReport) override;

    TkwIBQuery qryCheckList;
    TkwIBQuery qryVeiculo;

    TReportDBText* qrlNome;
    TReportDBText* qrlCPF;
    TReportDBText* qrlEndereco;
    TReportDBText* qrlCep;
    TReportDBText* qrlTelefone;
    TReportDBText* qrlCelular;
    TReportDBText* qrlCidade;
    TReportDBText* qrlBairro;
    TReportDBText* qrlUF;
    TReportDBText* qrlPlaca;
    TReportDBText* qrlOdometro;
    TReportDBText* qrlTipoVeiculo;
    TReportDBText* qrlModelo;
    TReportDBText* qrlAno;
    TReportDBText* qrlChassi;
    TReportDBText* qrlDescricao;
    TReportDBText* qrlTipoCombustivel;
    TReportLabel* qrlEstadoPneuDiant;
    TReportLabel* qrlEstadoPneuTras;
    TReportLabel* qrlMarcaPneuDiant;
    TReportLabel* qrlMarcaPneuTras;
    TReportLabel* qrlMarca_Bateria;
    TReportLabel* qrlNumero_Bateria;
    TReportLabel* QRMemo1;
    TReportImage* imgNivelTanque;
    TReportLabel* lblDeclaracao;
    TQRCheckBox* chkFarolAlto;
    TQRCheckBox* chkFarolBaixo;
    TQRCheckBox* chkFarolMilha;
    TQRCheckBox* chkBuzina;
    TQRCheckBox* chkRetrovisorEsq;
    TQRCheckBox* chkRetrovisorDir;
    TQRCheckBox* chkKitFerramentas;
    TQRCheckBox* chkDocumentos;
    TQRCheckBox* chkLanternaTras;
    TQRCheckBox* chkAlarme;
    TQRCheckBox* chkProtetorMotor;
    TQRCheckBox* chkProtetorCarter;
    TQRCheckBox* chkPiscaDE;
    TQRCheckBox* chkPiscaDD;
    TQRCheckBox* chkPiscaTE;
    TQRCheckBox* chkPiscaTD;
    TQRCheckBox* chkChaves;
    TQRCheckBox* chkOutros_1;
    TQRCheckBox* chkOutros_2;
    TQRCheckBox* chkOutros_3;
};

// The sheet the main window prints: the bundle's "titulo", no order.
std::unique_ptr<TqrCheckList_MOTO> CriarCheckListMotoEmBranco(const IBundlePtr& args);
// Makes "TqrCheckList_MOTO" a command of the main window.
void RegisterCheckList_MOTO();
