#pragma once

#include <QString>
#include <memory>

#include "core/bundle/Bundle.h"
#include "reports/base/qrGenHeader.h"

class TQRCheckBox;

// The car inspection sheet: client, vehicle, accessories, sound system, battery, tyres, fuel and
// remarks, with the client's declaration and the signature lines. The caller fills its labels and
// boxes; the company's row is its only data.
class TqrCheckList : public TqrGenHeader {
public:
    TqrCheckList();

    // Empties the client, vehicle, sound, battery and tyre-make texts and the remarks.
    void ClearFields();

    // "Bom", "Médio", "Ruim" for "B", "M", "R"; anything else "(Não informado)".
    static QString EstadoPneu(const QString& letra);
    // Every "**" of the declaration becomes the company's trade name, or "Empresa" without one.
    static QString Declaracao(const QString& texto, const QString& fantasia);

    TReportLabel* qrlNome;
    TReportLabel* qrlCPF;
    TReportLabel* qrlEndereco;
    TReportLabel* qrlCep;
    TReportLabel* qrlTelefone;
    TReportLabel* qrlCelular;
    TReportLabel* qrlPlaca;
    TReportLabel* qrlTipoVeiculo;
    TReportLabel* qrlModelo;
    TReportLabel* qrlCor;
    TReportLabel* qrlAno;
    TReportLabel* qrlTipoCombustivel;
    TReportLabel* qrlOdometro;
    TReportLabel* qrlCombustivel;
    TReportLabel* qrlPneus;
    TReportLabel* qrlEstPneuDianteiro;
    TReportLabel* qrlEstPneuTraseiro;
    TReportLabel* qrlEstPneuEstepe;
    TReportLabel* qrlMarcaSom;
    TReportLabel* qrlModeloSom;
    TReportLabel* qrlMarcaBateria;
    TReportLabel* qrlNumeroBateria;
    TReportLabel* qrmObservacoes;
    TReportImage* imgNivelTanque;
    TReportLabel* lblDeclaracao;
    TQRCheckBox* chkExtintor;
    TQRCheckBox* chkMacaco;
    TQRCheckBox* chkEstepe;
    TQRCheckBox* chkDocumentos;
    TQRCheckBox* chkCalotas;
    TQRCheckBox* chkIsqueiro;
    TQRCheckBox* chkTapetes;
    TQRCheckBox* chkRetrovisores;
    TQRCheckBox* chkLuzes;
    TQRCheckBox* chkAlarme;
    TQRCheckBox* chkProtetorMotor;
    TQRCheckBox* chkProtetorCarter;
    TQRCheckBox* chkVidrosEletricos;
    TQRCheckBox* chkTravasEletricas;
    TQRCheckBox* chkArCondicionado;
    TQRCheckBox* chkTacografo;
    TQRCheckBox* chkChaves;
    TQRCheckBox* chkTriangulo;
    TQRCheckBox* chkOutros_1;
    TQRCheckBox* chkOutros_2;
    TQRCheckBox* chkSom;
    TQRCheckBox* chkBateria;
};

// The sheet the main window prints: the bundle's "titulo" and, with "limpar_campos", empty fields.
std::unique_ptr<TqrCheckList> CriarCheckListEmBranco(const IBundlePtr& args);
// Makes "TqrCheckList" a command of the main window.
void RegisterCheckList();
