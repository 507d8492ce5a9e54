#pragma once

#include <QPointF>
#include <map>

#include "reports/base/qrGenerico.h"

// The report with the program's common header and footer. The title band shows the current
// company (logo, trade name, address, phone, e-mail), the date and time, the report's title and a
// period line that descendants fill; the page footer shows the program version, the page number
// and the credit line. Construction chooses the station's reports printer (EPrinter when it is not
// installed). The report is not printed when qryDados is empty. Before every printing the header and
// footer lay themselves out on the report's own paper and orientation; any of their hooks may show
// the page count (PageCountText) and the report's date (Now).
class TqrGenHeader : public TqrGenerico {
public:
    TqrGenHeader();
    ~TqrGenHeader() override;

    QString Titulo;  // printed in place of the design title when not blank
    QString VersaoSistema;

    // Runs before every printing: refreshes the company data, lays the company block out and opens
    // qryDados when it has SQL (an error is shown as a warning and printing goes on). Descendants
    // that prepare data of their own override it and call this one.
    virtual void qrGenericoBeforePrint(bool& printReport);

    TReportBand& TitleBand() const { return *titleBand_; }
    TReportBand& PageFooterBand() const { return *footerBand_; }

    TReportDBImage* QRDBImage1;
    TReportDBText* QRDBText5;  // trade name
    TReportDBText* QRDBText4;  // address
    TReportLabel* QRLabel6;    // "Fone:"
    TReportDBText* QRDBText6;  // phone
    TReportDBText* qrdbEmail;
    TReportLabel* QRLabel3;    // "Data/Hora:"
    TReportSysData* QRSysData1;
    TReportLabel* qrlTitulo;
    TReportLabel* qrlPeriodo;
    TReportLabel* qrlVersaoSistema;
    TReportLabel* QRLabel14;   // "Pagina:"
    TReportSysData* QRSysData2;
    TReportLabel* QRLabel15;   // credit line

protected:
    void DoBeforePrint(bool& print) override;
    // The company texts and logo bound to the current company's data, reopened first unless told not to.
    void BindCompany(bool reopen = true);
    // An empty logo hidden and the texts moved to its place; the e-mail line as the station says.
    void LayCompanyBlock();

private:
    void LayOnPaper();

    TReportBand* titleBand_;
    TReportBand* footerBand_;
    std::map<TReportControl*, QPointF> designPositions_;
    double laidWidth_ = 0;  // the printable width the header and footer are laid out for
};
